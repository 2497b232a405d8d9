#pragma once

#include "app/registerwindow.h"
#include "finance/payables/payablehandoffs.h"

#include <optional>

class DropDownLookup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The payables register: a supplier bill or any other expense typed as one
// open payable, corrected or deleted while open, or paid at once on Save in
// cash or with a leaf of an own cheque book.
class TfrmCadastroContasAPagar : public RegisterWindow
{
    Q_OBJECT

public:
    explicit TfrmCadastroContasAPagar(QWidget *owner = nullptr);

    QLabel *lblEmpresa = nullptr;
    QLabel *lblCodigo = nullptr;
    QLabel *lblDtLancamento = nullptr;
    QLabel *lblUsuario = nullptr;
    QLabel *lblCodUsuario = nullptr;
    QComboBox *DBLookupComboBox2 = nullptr; // company
    QGroupBox *rgTipo = nullptr;
    QLineEdit *edtCodFornec = nullptr;
    QPushButton *btnPesqFornecedor = nullptr;
    QLabel *lblFornecedor = nullptr;
    QLineEdit *edtContaGerencial = nullptr;
    QPushButton *btnPesqConta = nullptr;
    QLabel *lblConta = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QLineEdit *edtDtVenc = nullptr;
    QLabel *Label16 = nullptr; // "Data Menor que Atual"
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtNumNota = nullptr;
    QLineEdit *edtDtEmissao = nullptr;
    QLineEdit *edtDuplicata = nullptr;
    DropDownLookup *DBLookupComboBox1 = nullptr; // species of the payment at once
    QLabel *lblMoeda = nullptr;
    QLineEdit *MaskEdit1 = nullptr;

    platform::Query *qryAchaFornec = nullptr;
    platform::Query *qryContaGerencial = nullptr;
    platform::Query *qryMoeda = nullptr;
    platform::Query *qryEmpresa = nullptr;

    void btnNovoClick() override;
    void btnAlterarClick() override;
    void btnSalvarClick() override;
    void btnCancelarClick() override;
    void btnExcluirClick() override;
    void DBGrid1DblClick() override;
    void edtCodFornecExit();
    void edtContaGerencialExit();
    void edtDtVencExit();
    void edtValorExit();
    void edtDtEmissaoExit();
    // The species lookup dropped down by the user: false keeps it closed.
    bool DBLookupComboBox1DropDown();
    void DBLookupComboBox1CloseUp();

protected:
    ButtonStates buttonStates(Mode mode) const override;
    void setFieldsEnabled(bool enabled) override;

private:
    void createFields();
    void layOutFields();
    void connectFields();
    void PageControl1Change();
    void showDetailsPage();
    // The edited table on that payable alone.
    void openRow(const QVariant &coddebito);
    void reloadLookups();
    void closeSpecies();
    void openCompanies();
    bool paysAtOnce();
    bool writeLeaf(platform::Query &row);
    bool stillOpen(platform::Query &row);
    void openOwnCheques();
    void paintRequired(const QColor &colour);
    void warn(const QString &text);

    // The own-cheque leaf launched for the payable being typed.
    std::optional<OwnChequeLeaf> m_leaf;
    bool m_dueDateLocked = false;
    QString m_refusal; // why the last Post was refused, told after it
    QVariant m_readAccount; // the account of the payable being changed, as it was read
};
