#pragma once

#include <QVariant>

// The supplier's title chosen in the list of titles paid with cheques: its
// key and the key of the settlement that paid it.
struct SupplierChequePayment
{
    QVariant coddebito;
    QVariant coddebitobaixa;
};
