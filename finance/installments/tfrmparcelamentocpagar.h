/*
 * Declares the window that turns one typed bill into a run of payables. The constructor builds the
 * controls, connects them and leaves the fields locked; the public handlers then carry the entry
 * from Novo through the field lookups to the booking or to Cancelar.
 */
#pragma once

#include "app/tfrmmodelo.h"

class FieldExits;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace platform {
class DateEdit;
}

// A supplier bill paid in installments, entered in one go: as many open
// payables as installments, each of the value typed, due a number of days or
// a calendar month after the one before.
class TfrmParcelamentoCPagar : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmParcelamentoCPagar(QWidget *owner = nullptr);

    // The control and query pointers are null until createControls() fills them from the
    // constructor.
    QPushButton *btnNovo = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tsDetalhes = nullptr;
    QLineEdit *edtCodFornec = nullptr;
    QPushButton *btnPesquisarFornecedor = nullptr;
    QLabel *lblFantasia = nullptr;
    QLabel *lblFornecedor = nullptr;
    QLineEdit *edtConta = nullptr;
    QPushButton *btnPesquisaConta = nullptr;
    QLabel *lblConta = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtDias = nullptr;
    QLineEdit *edtParcela = nullptr;
    QGroupBox *rgTipo = nullptr;
    QRadioButton *rbTipoA = nullptr;
    QRadioButton *rbTipoB = nullptr;
    QGroupBox *RadioGroup1 = nullptr;
    QRadioButton *rbIncluirDias = nullptr;
    QRadioButton *rbIncluirMes = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QLineEdit *edtNota = nullptr;
    QLineEdit *edtDuplicata = nullptr;
    platform::DateEdit *edtDtEmissao = nullptr;
    platform::DateEdit *edtVencimento = nullptr;
    QComboBox *lcbFilial = nullptr;
    QLabel *lblFilial = nullptr;
    QPushButton *btnInserir = nullptr;

    platform::Query *qryFornecedor = nullptr;
    platform::Query *qryContaGerencial = nullptr;
    // Its current record is the chosen branch, so moving this query changes what the next run
    // books.
    platform::Query *qryEmpresa = nullptr;

    void btnNovoClick();
    void btnCancelarClick();
    void btnSairClick();
    void btnInserirClick();
    void btnPesquisarFornecedorClick();
    void btnPesquisaContaClick();
    void edtCodFornecExit();
    void edtContaExit();
    void edtParcelaExit();
    void lcbFilialClick();

private:
    void createControls();
    void layOut();
    void connectHandlers();
    // True unlocks the fields for an entry, false locks them; neither changes their contents.
    void setEntering(bool entering);
    // Reads the companies again and selects the given code, or the first company when it is not
    // found.
    void openCompanies(const QVariant &codempresa);
    void warn(const QString &text, QWidget *field);

    // Created in connectHandlers(); holds the actions to run when a field is left.
    FieldExits *m_exits = nullptr;
};
