#pragma once

#include "app/reportwindow.h"

class QLabel;
class QTabWidget;

// The cash of a period: the invoices issued as money in, the payments to
// suppliers on non-expense accounts and on expense accounts as money out,
// from the balance everything before the period left.
class TfrmMovCaixa : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmMovCaixa(QWidget *owner = nullptr);

    DateEdit *D1 = nullptr;
    DateEdit *D2 = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    platform::DBGrid *grdReceitas = nullptr;
    platform::DBGrid *grdFornecedor = nullptr;
    platform::DBGrid *grdDespesas = nullptr;
    platform::Query *qryReceitas = nullptr;
    platform::Query *qryFornecedor = nullptr;
    platform::Query *qryDespesas = nullptr;
    platform::Query *qryAnterior = nullptr;
    platform::Query *qryTotais = nullptr;
    QLabel *lblSaldoInicial = nullptr;
    QLabel *lblResultado = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();

    struct Figures
    {
        platform::Money opening, revenue, suppliers, expenses;
        int revenueCount = 0, supplierCount = 0, expenseCount = 0;
        platform::Money closing() const { return opening + (revenue - (expenses + suppliers)); }
    };
    const Figures &figures() const { return m_figures; }

private:
    QLabel *figure(const QString &caption, const char *name);
    Figures m_figures;
    QLabel *m_revenueCount = nullptr, *m_revenue = nullptr, *m_supplierCount = nullptr, *m_suppliers = nullptr,
           *m_expenseCount = nullptr, *m_expenses = nullptr;
};
