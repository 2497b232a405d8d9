/*
 * Prepares a label once for a return's total, then rewrites it on demand with the sum goodsreturn
 * gives for that return, two decimals.
 */
#include "sales/returns/returntotal.h"

#include "platform/numbers/format.h"
#include "sales/returns/goodsreturn.h"

#include <QLabel>

void prepareReturnTotal(QLabel *total)
{
    total->setMinimumWidth(total->fontMetrics().horizontalAdvance(QStringLiteral("999.999,99")));
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void showReturnTotal(QLabel *total, qint64 codtroca)
{
    total->setText(platform::FormatFloat(QStringLiteral("##,##0.00"), goodsreturn::returnTotal(codtroca)));
}
