#pragma once

#include "app/reportwindow.h"
#include "platform/numbers/money.h"

#include <optional>

class ListLookup;

// The company's cash book for a period: every movement of money in and out
// that the finance tables record, day by day, with the balance before the
// period, its totals and the balance at its end; for every cash box and bank
// account or for one.
class TfrmLivroCaixa : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmLivroCaixa(QWidget *owner = nullptr);

    DateEdit *dt1 = nullptr;
    DateEdit *dt2 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    ListLookup *DBLookupComboBox1 = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblEntradas = nullptr;
    QLabel *lblSaidas = nullptr;
    QLabel *lblSaldoAtual = nullptr;
    QLabel *lblSaldoAnterior = nullptr;
    platform::Query *qryLista = nullptr;
    platform::Query *qryBancos = nullptr;
    platform::Query *qryEmpresa = nullptr;

    void btnPesquisarClick();
    void SpeedButton1Click();
    void CheckBox2Click();
    // The report of the last search, as Imprimir previews it.
    platform::GraphicReport report() const;

private:
    platform::Money m_entradas, m_saidas, m_anterior, m_saldo;
    std::optional<platform::QueryRows> m_rows;
};
