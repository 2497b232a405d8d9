#pragma once

#include "app/reportwindow.h"
#include "reports/customers/customerhandoffs.h"

// The customers one salesperson positivated in the period, with their orders'
// count and value.
class TfrmPositivacao : public ReportWindow, public platform::Takes<SalespersonPositivation>
{
    Q_OBJECT

public:
    explicit TfrmPositivacao(QWidget *owner = nullptr);
    void prepare(const SalespersonPositivation &salesperson) override;

    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    DateEdit *D1 = nullptr;
    DateEdit *D2 = nullptr;
    QLabel *lblVendedor = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblPositivados = nullptr;
    QLabel *lblValor = nullptr;
    platform::Query *qryLista = nullptr;
    platform::Query *qryTotal = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();

private:
    // No salesperson handed over: nobody's customers.
    QVariant m_codfunc = 0;
};
