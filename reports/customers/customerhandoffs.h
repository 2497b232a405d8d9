#pragma once

#include <QString>
#include <QVariant>

// What a customer report hands to the window it opens from one of its rows.

// The billed orders of the customer picked in the history (TfrmRelPedidos).
struct CustomerHistory
{
    QVariant codcli;
};

// The lines of the order picked in a customer's history (TfrmItensPedido).
struct HistoryOrder
{
    QVariant numped;
};

// What the customer picked bought (TfrmRelProdutosConsumidos).
struct ConsumingCustomer
{
    QVariant codcli;
    QString cliente;
};

// The customers one salesperson positivated over the analysis's period, as
// typed there (TfrmPositivacao).
struct SalespersonPositivation
{
    QString d1;
    QString d2;
    QVariant codfunc;
    QString nome;
};
