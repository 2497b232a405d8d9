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

// The account of the accounting plan whose children a level window of the plan
// lists (TfrmCadContaContabilN1 ... TfrmCadDescContGerencial): its code (the
// root's number at level 1, the dotted code below) and its description.
struct AccountingParent
{
    QVariant code;
    QString descricao;
};
