#pragma once

#include "platform/print/bands.h"

#include <QString>

// The orders list on paper: one line per order with its phones and value,
// and the count and total of every order the search matched.
struct OrderListReport
{
    QString period{};           // "dd/mm/yyyy a dd/mm/yyyy"
    QString kindTitle{};        // the titles the list's last search chose
    QString billingTitle{};
    QString salespersonTitle{};
};

// "Relação de Pedidos": 140 columns at 20 cpi, 8 lines per inch, 88 lines.
platform::PrintProfile orderListProfile();

// `rows` are the list's rows (dtpedido, numped, codcli, cliente, tel1..3,
// vlliquido); `totals` its one row of quantidade and Valor.
void printOrderList(platform::PrintJob &job, const OrderListReport &report,
                    const platform::ReportRows &rows, const platform::ReportRows &totals);
