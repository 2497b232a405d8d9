#pragma once

#include "app/tfrmmodelo.h"
#include "finance/reports/reporthandoffs.h"
#include "platform/numbers/money.h"

#include <QDate>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace platform {
class DateEdit;
}

// One bank account's statement as the company keeps it: the lines of a
// period with the balance before it and at its end, typed, changed and
// deleted here, and printed with a running balance.
class TfrmLancExtratoBancario : public TfrmModelo, public platform::Takes<BankStatementAccount>
{
    Q_OBJECT

public:
    explicit TfrmLancExtratoBancario(QWidget *owner = nullptr);
    void prepare(const BankStatementAccount &account) override;

    QPushButton *btnNovo = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnSair = nullptr;
    QLabel *lblBanco = nullptr;
    QLabel *lblAgencia = nullptr;
    QLabel *lblConta = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tsDetalhes = nullptr;
    QWidget *tsListagem = nullptr;
    QLineEdit *DBEdit1 = nullptr; // history
    QLineEdit *DBEdit2 = nullptr; // value
    QGroupBox *DBRadioGroup1 = nullptr;
    QButtonGroup *tipos = nullptr;
    platform::DateEdit *DBEdit3 = nullptr; // movement date
    QLabel *DBText1 = nullptr;             // user
    QLabel *DBText2 = nullptr;             // day typed
    QLabel *DBText3 = nullptr;             // time typed
    platform::DateEdit *d1 = nullptr;
    platform::DateEdit *d2 = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *Label8 = nullptr; // "Saldo até o dia ...:"
    QLabel *Label9 = nullptr; // "Saldo em ...:"
    QLabel *lblSaldoInicial = nullptr;
    QLabel *lblSaldoFinal = nullptr;
    platform::Query *tblExtrato = nullptr;
    platform::Query *qryLista = nullptr;
    platform::Query *qrySaldo = nullptr;

    void btnPesquisarClick();
    void btnNovoClick();
    void DBGrid1DblClick();
    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnExcluirClick();
    void btnSairClick();
    void SpeedButton1Click();

private:
    // "Salvar"'s step; false, the line still being typed, when it was refused.
    bool saveLine();
    void createControls();
    void layOut();
    void connectHandlers();
    void idleButtons();
    void editingButtons(bool deleting);
    // The list and the balances of the period last searched.
    void search(QDate first, QDate last);

    BankStatementAccount m_account;
    QDate m_first;
    QDate m_last;
    platform::Money m_before;
};
