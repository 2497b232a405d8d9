#pragma once

#include "platform/print/printdata.h"
#include "sales/orders/orderdata.h"

#include <QString>

#include <functional>

class QWidget;

// The lines of an order as a spreadsheet: a title row, then one row per line
// with the reference, section, description, weight, quantity, retail price,
// discount and net unit price, numbers as numbers.

// The order's lines with the product's weight and section, by the order's
// gross-sale kind.
platform::TableRows readExportLines(const ListedOrder &order);

// Writes the workbook (.xlsx). `perUnitDiscount`: the lines' discount is money
// per unit rather than a percentage. False, with the reason, when the file
// cannot be written.
bool writeOrderWorkbook(const QString &path, const platform::TableRows &lines, bool perUnitDiscount,
                        QString *error = nullptr);

// Opens a written workbook in the desktop's spreadsheet program; false when
// nothing opens it. Tests put their own function in its place.
std::function<bool(const QString &path)> &spreadsheetOpener();

// "Gerar Excel": the order's lines written to a new workbook in the temporary
// folder and opened for the user, who saves it where he wants.
void exportOrderLines(const ListedOrder &order, QWidget *owner);
