#pragma once

#include <QVariant>

// The product whose sales and receipts the performance analysis shows
// (TfrmAnalisePerformance).
struct ProductPerformance
{
    QVariant codprod;
};
