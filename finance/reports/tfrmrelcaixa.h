#pragma once

#include "app/reportwindow.h"
#include "platform/numbers/money.h"

// The money received in cash in a period against the supplier payables paid
// in it, for every accounting account or for one, with the balance before
// the period; printed with a running balance.
class TfrmRelCaixa : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmRelCaixa(QWidget *owner = nullptr);

    DateEdit *dt1 = nullptr;
    DateEdit *dt2 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QLineEdit *edtConta = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblEntradas = nullptr;
    QLabel *lblSaidas = nullptr;
    QLabel *lblSaldoFinal = nullptr;
    QLabel *lblSaldoInicial = nullptr;
    QLabel *lblUltMov = nullptr;
    platform::Query *qryLista = nullptr;
    platform::Query *qryParametros = nullptr;

    void btnPesquisarClick();
    void SpeedButton1Click();
    void CheckBox2Click();

private:
    platform::Money m_entradas, m_saidas, m_anterior;
};
