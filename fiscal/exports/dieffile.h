#pragma once

#include "core/fiscal/fixedrecord.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

// The state tax declaration file: the company, its accountant, every product,
// the simple-remittance incoming invoices of the period with their totals,
// and the closing record with the count of lines.
namespace dief {

struct Declaration
{
    QDate first;
    QDate last;
    bool inventory = false;  // "Inventário" chosen: type 3, else 1
    bool rectifying = false; // "Retificação": purpose 02, else 01
    QString reason = QStringLiteral("01");
};

struct Built
{
    QStringList lines; // the empty line before FIM included
    int products = 0;
    int invoices = 0;
};

// The file's lines from the database; `progress` is told the products written
// so far and their number. Throws std::runtime_error (a collection type that
// is not a number).
Built build(const Declaration &declaration, const std::function<void(int done, int total)> &progress = {});

} // namespace dief
