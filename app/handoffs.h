#pragma once

#include "core/sales/orderlines.h"
#include "platform/data/rowasread.h"
#include "platform/numbers/money.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// What windows take from their openers (platform::OpenWindowWith and
// platform::Takes), so that an opener and the window it opens share this
// header only, never each other's.

// The incoming invoice whose entry note is completed and printed
// (TfrmEmissaoNotaNegociar).
struct EntryNote
{
    QVariant numtransent;
};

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

// A new order left before its Save, to be finished on the screen it was
// started on (TfrmVendasNQ, TfrmVendaDeProdutos, TfrmOrcamentoNQ,
// TfrmServicosNQ).
struct UnsavedOrderToFinish
{
    qint64 numped = 0;
};

// The order whose installments are typed at its Save (TfrmParcelasPedido):
// its number, customer, the customer's name and the net total of its lines.
struct OrderInstallments
{
    qint64 numped = 0;
    QVariant codcli;
    QString cliente;
    platform::Money total;
};

// The sales order whose large labels are staged (TfrmEtiquetaGranVendas) and
// the product they are for.
struct OrderLabels
{
    qint64 numped = 0;
    QVariant codprod;
};

// A sale line priced below what its product allows, for a supervisor to
// release (TfrmLiberacaoPreco2, TfrmLiberacaoPreco): the order, the line as
// typed, the product's prices and the profit the price check found.
struct PriceRelease
{
    qint64 numped = 0;
    QVariant codcli;
    QVariant codprod;
    platform::Money price;    // typed
    platform::Money quantity; // typed
    platform::Money subtotal; // price x quantity: the line's total
    platform::Money listPrice;    // punit
    platform::Money minimumPrice; // vlmenorpreco
    platform::Money cost;         // pcusto
    platform::Money percomis;
    platform::Money vllucro, perlucro, vllucroreal, perlucroreal;
};

// The account of the accounting plan whose children a level window of the plan
// lists (TfrmCadContaContabilN1 ... TfrmCadDescContGerencial): its code (the
// root's number at level 1, the dotted code below) and its description.
struct AccountingParent
{
    QVariant code;
    QString descricao;
};

// The order whose payment the checkout split records (TfrmParcelamentoCaixa):
// the order, its customer, the pending title the split replaces and the value
// its parts must cover; a quote turned into a sale from the orders list
// completes its conversion when the split is written, over the quote's value
// and lines as the conversion read them (`lines`).
struct OrderPaymentSplit
{
    qint64 numped = 0;
    qint64 codcli = 0;
    QString cliente;
    qint64 codrec = 0;
    platform::Money value;
    bool quoteConversion = false;
    std::optional<orderlineset::OrderLines> lines = std::nullopt;
};

// The pending titles the cash desk reconciles together (TfrmParcelamentoConciliacao,
// TfrmParcelamentoConciliacaoSelecionado): the highlighted title gives the
// order, customer and salesperson of the new titles; the titles are the
// customer's, or the keys chosen.
struct TitlesToReconcile
{
    qint64 highlighted = 0;
    QVariantList codrecs; // empty: every pending title of the customer
};

// The open titles the receipts window exchanges for titles in other species
// (TfrmTrocaNumerarios): the keys highlighted and, from the highlighted row,
// the customer, the order the new titles go under, their history and
// salesperson.
struct TitlesToExchange
{
    QVariantList codrecs;
    qint64 codcli = 0;
    QString cliente;
    qint64 numped = 0;
    QString historico;
    QVariant codvendedor;
    // The titles as the list showed them (the customer each names): the
    // exchange writes only over those.
    QList<platform::sql::RowAsRead> asShown = {};
};

// The open title the receipts window hands to its partial receipt
// (TfrmQuitarParcial), as its highlighted row shows it.
struct TitleToReceive
{
    platform::sql::RowAsRead asShown; // the title as the receipts list read it
    qint64 codrec = 0;
    QString cliente;
    QVariant dtvencimento;
    platform::Money vlliq;
    QString moeda;
};

// A holder the cheque data dialog did not find, to be registered now
// (TfrmCadCorrentista): the CPF or the CNPJ typed for it, kept as typed.
struct NewHolder
{
    QString cpf;
    QString cnpj;
};

// The outgoing invoice the invoice screen shows (TfrmNotaFiscal): its number,
// customer and key, as the invoice generation keeps them.
struct ChosenInvoice
{
    qint64 numnota = 0;
    QVariant codcli;
    qint64 numtranssaida = 0;
};

// The component totals of a product that the raw-material list hands back to
// the cost sheet (TfrmCalcMateriaPrima): its acquisition value, the reference
// price, the cost of its components and, where the production model keeps
// one, their accounting cost.
struct ComponentCostTotals
{
    platform::Money acquisition;
    platform::Money reference;
    platform::Money cost;
    std::optional<platform::Money> accountingCost;
};

// The product of the cost sheet whose components a raw-material window shows
// (TfrmCalcMateriaPrima, TfrmProdutoInacabado): its code, description and kind
// ('S' raw material, 'I' unfinished, 'N' finished), and where the totals go
// when the user applies them.
struct CostSheetProduct
{
    qint64 codprod = 0;
    QString descricao;
    QString materiaprima;
    std::function<void(const ComponentCostTotals &)> applyTotals;
};

// The product whose accounting cost is corrected by hand (TfrmAlteraCustoCont)
// and what the cost sheet does once it is saved.
struct AccountingCostOfSheet
{
    qint64 codprod = 0;
    std::function<void()> saved;
};

// The raw material whose cost build-up is edited (TfrmCustoDaMateriaPrima).
struct RawMaterialCost
{
    qint64 codmateria = 0;
};

// The unfinished product whose raw materials are listed (TfrmMateriaPrima),
// in the production model its list was read in.
struct UnfinishedProductOfSheet
{
    qint64 codprodi = 0;
    QString descricao;
    bool newModel = false;
};

// The customer an invoice is typed for (TfrmDigitacaoNF) and whose movement
// is looked at first (TfrmMovCliente), as the customer query picked it; the
// customer whose orders an NF-e is made from (TfrmProcura).
struct InvoiceCustomer
{
    QVariant codcli;
};

// The stock-conference count picked in a list (TfrmDigInventario,
// TfrmRelacaoDigInventario).
struct ChosenCount
{
    qint64 codinvent = 0;
};

// The production sheet whose materials are listed and printed
// (TfrmControleMaterias, TfrmControleMateriaisNovo).
struct ProductionSheetInHand
{
    qint64 codproducao = 0;
};
