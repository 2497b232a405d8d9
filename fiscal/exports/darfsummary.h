#pragma once

#include "platform/numbers/money.h"

#include <QString>

#include <array>

// The yearly summary of the invoices the federal tax payment is worked out
// from: each month's purchases, sales, internal consumption, other entries,
// other exits and services, and the month's total of sales and services.
namespace darf {

enum Column { Compras, Vendas, Consumo, OutEntradas, OutSaidas, Servicos, Total, ColumnCount };

// The column headings on screen and on paper, in column order.
QString heading(Column column);
QString monthName(int month); // 1 .. 12: "Janeiro" .. "Dezembro"

using Row = std::array<platform::Money, ColumnCount>;

struct Year
{
    std::array<Row, 12> months{}; // Janeiro .. Dezembro
    Row totals{};                 // each column's twelve months added up
};

// Adds the invoices of the year, each month to the cent. The Total column is
// Vendas plus Serviços; no other column enters it.
Year summarize(int year);

} // namespace darf
