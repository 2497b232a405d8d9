#pragma once

#include "core/fiscal/fixedrecord.h"

#include <QDate>
#include <QStringList>

// The incoming invoices of a period for the Líder accounting system: the
// company, each supplier with its address, the products and CFOP codes the
// period's invoices name, and each invoice of type A or AB with its items, in
// records of fields between bars.
namespace lider {

struct Built
{
    QStringList lines;
    int suppliers = 0;
    int products = 0;
    int cfops = 0;
    int invoices = 0;
    int items = 0;
};

Built build(const QDate &first, const QDate &last);

} // namespace lider
