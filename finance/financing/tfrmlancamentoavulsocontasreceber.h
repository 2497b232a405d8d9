#pragma once

#include "app/registerwindow.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// Receivables typed by hand, not from a sales order: a customer's debt for a
// typed value, due date, species and account. The window lists the unsettled
// ones, reopens one to change or delete it, prints a simple bank slip for a
// duplicata and a receipt for a listed title.
class TfrmLancamentoAvulsoContasReceber : public RegisterWindow
{
    Q_OBJECT

public:
    explicit TfrmLancamentoAvulsoContasReceber(QWidget *owner = nullptr);

    platform::Query *tblContasRec = nullptr;
    platform::Query *qryLista = nullptr;
    platform::Query *qryCliente = nullptr;
    platform::Query *qryMoeda = nullptr;
    platform::Query *qryParamtros = nullptr;
    platform::Query *qryContaGerencial = nullptr;
    platform::Query *qryVerifica = nullptr;
    platform::Query *qryContaContabil = nullptr;
    platform::Query *qryEmpresa = nullptr;

    QLineEdit *edtCodCli = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtVencimento = nullptr;
    QComboBox *DBLookupComboBox1 = nullptr;
    QLineEdit *edtCodConta = nullptr;
    QLineEdit *DBEdit2 = nullptr;
    QLineEdit *edtNumCheque = nullptr;
    QLineEdit *edtNumBanco = nullptr;
    QPlainTextEdit *edtHistorico = nullptr;
    QLineEdit *edtOS = nullptr;
    QLineEdit *edtNossoNumero = nullptr;
    QGroupBox *DBRadioGroup1 = nullptr;
    QComboBox *lcbFilial = nullptr;
    QLineEdit *edtDocumento = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *btnImprimir = nullptr;
    QLabel *lblCodigo = nullptr, *lblData = nullptr, *lblUsuario = nullptr;
    QLabel *lblCliente = nullptr, *lblEndereco = nullptr, *lblBairro = nullptr,
           *lblCidade = nullptr, *lblUF = nullptr, *lblCNPJ = nullptr, *lblCPF = nullptr;
    QLabel *lblConta = nullptr, *lblContaContabil = nullptr, *lblEmpresa = nullptr;
    QGroupBox *RadioGroup1 = nullptr;
    QRadioButton *rbCliente = nullptr, *rbHistorico = nullptr;
    QLabel *lblFiltro = nullptr;
    QLineEdit *Edit1 = nullptr;
    QAction *EmitirRecibo1 = nullptr;

    // 1 while a new title is typed, 2 while a listed one is changed.
    int entryMode() const { return m_mode; }

    void btnNovoClick() override;
    void btnAlterarClick() override;
    void btnSalvarClick() override;
    void btnCancelarClick() override;
    void btnExcluirClick() override;
    void DBGrid1DblClick() override;
    void listSearch() override;
    void edtCodCliExit();
    void edtCodContaExit();
    void edtOSExit();
    void edtVencimentoExit();
    void RadioGroup1Click();
    void btnImprimirClick();
    void EmitirRecibo1Click();

protected:
    ButtonStates buttonStates(Mode mode) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void setFieldsEnabled(bool enabled) override;

private:
    void createFields();
    void layOutFields();
    void connectFields();
    void openRow(const QVariant &codrec);
    void showCustomer();
    void positionCompany();
    void readAccountingAccount(const QString &code);
    bool pickAccount(const QVariant &codconta);
    bool speciesIs(const QString &tipo);
    void rereadSpecies();
    void rereadCompanies();

    int m_mode = 0;
    bool m_keepExcluir = false;
    QVariant m_readAccount; // the account of the title being changed, as it was read
};
