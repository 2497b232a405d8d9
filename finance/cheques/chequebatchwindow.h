#pragma once

#include "app/tfrmmodelo.h"
#include "finance/cheques/chequemoves.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class DateEdit;
}

// A batch of customers' cheques handed to a bank: custody or deposit. "Novo"
// opens a batch in the database at once; the clerk names the bank, adds
// cheques by their title code and saves, which moves them all; "Cancelar"
// deletes the batch with its rows.
class ChequeBatchWindow : public TfrmModelo
{
    Q_OBJECT

public:
    QPushButton *btnNovo = nullptr;
    QPushButton *btnAlterar = nullptr; // custody only, always disabled
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QLabel *DBText1 = nullptr; // the batch number
    QLineEdit *edtNumBanco = nullptr;
    QLabel *DBText7 = nullptr; // the bank's name
    QLineEdit *edtAgencia = nullptr;
    QLineEdit *edtContaCorrente = nullptr;
    platform::DateEdit *edtData = nullptr; // edtDtCustodia / edtDtDeposito
    QLabel *DBText4 = nullptr;             // the batch's user: code
    QLabel *DBText5 = nullptr;             // and login
    QLineEdit *edtCodigo = nullptr;
    QLabel *DBText6 = nullptr;  // the cheque found: customer
    QLabel *DBText8 = nullptr;  // bank number
    QLabel *DBText9 = nullptr;  // cheque number
    QLabel *DBText10 = nullptr; // value
    QPushButton *btnInserir = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QAction *ExcluirItem1 = nullptr; // custody only
    QLabel *DBText2 = nullptr;       // count of the batch's cheques
    QLabel *DBText3 = nullptr;       // their total

    platform::Query *qryBanco = nullptr;
    platform::Query *qryCheque = nullptr;
    platform::Query *qryItens = nullptr;
    platform::Query *qryTotal = nullptr;

    // The open batch; 0 while none is.
    qint64 batch() const { return m_batch; }

    void btnNovoClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnSairClick();
    void edtNumBancoExit();
    void edtCodigoExit();
    void btnInserirClick();
    void ExcluirItem1Click();

protected:
    struct Setup
    {
        const finance::cheques::BatchKind *kind = nullptr;
        QString objectName;
        QString caption;
        const char *dateField = nullptr;
        QStringView bankSearch;
        QStringView chequeSearch;
        QString saveQuestion;
        bool custody = false; // Alterar, Excluir, "Excluir Item", the date's bank lookup
    };
    ChequeBatchWindow(QWidget *owner, const Setup &setup);

    bool eventFilter(QObject *watched, QEvent *event) override;
    // An open batch holds its cheques: the window is left only by Save or
    // Cancel (Sair is off meanwhile), not by its title bar or Esc.
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void setOpen(bool open);
    void refreshItems();
    void clearCheque();
    bool ask(const QString &question);
    void warn(const QString &text, platform::Icon icon = platform::Icon::Warning);

    Setup m_setup;
    qint64 m_batch = 0;
};
