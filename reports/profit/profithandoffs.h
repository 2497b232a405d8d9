#pragma once

#include <QVariant>

// The order whose lines the profit drill-down shows (TfrmAnPedido).
struct OrderProfit
{
    QVariant numped;
};
