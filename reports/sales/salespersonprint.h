#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace platform {
class PrintJob;
class ReportRows;
}

// The two character-mode listings of the sales by salesperson.

// The summary: one line per salesperson (`nome`, `total`) and the period's total.
struct SalespersonSummary
{
    QString d1;
    QString d2;
    QString filtro; // "Dt. Faturamento" or "Dt. Pedido"
    QVariant valor; // the footer's total
};
void printSalespersonSummary(platform::PrintJob &job, const platform::ReportRows &salespeople,
                             const SalespersonSummary &summary);

// The orders of one salesperson (`dtpedido`, `numped`, `codcli`, `cliente`,
// `vlliquido`) with their count and total.
struct SalespersonOrders
{
    QString d1;
    QString d2;
    QString filtro;
    QString vendedor;
    QVariant quantidade;
    QVariant valor;
};
void printSalespersonOrders(platform::PrintJob &job, const platform::ReportRows &orders,
                            const SalespersonOrders &list);
