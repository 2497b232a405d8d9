#pragma once

#include <QString>
#include <QVariant>

// What windows take from their openers (platform::OpenWindowWith and
// platform::Takes), so that an opener and the window it opens share this
// header only, never each other's.

// The customer whose record card is shown (TfrmFichaDeCliente).
struct CustomerCard
{
    QVariant codcli;
};

// The sales order a receivable title belongs to (TfrmPedidoConsulta,
// TfrmPedidoConsulta2).
struct OrderOfTitle
{
    QVariant numped;
};

// Where the route map ends: the customer's address as the register shows it
// (TfrmMapaCliente).
struct RouteDestination
{
    QString destino;
};

// The order chosen in the orders list (TfrmConsultaOS, TfrmCondicaoPagamento,
// TfrmEdicaoPedidoVenda).
struct ChosenOrder
{
    QVariant numped;
    QVariant codcli;
};
