#pragma once

#include "platform/data/rowasread.h"
#include "platform/numbers/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class QWidget;

// The commission of a sale lives on its lines (pedidoitens.vlcomissao, with
// dtpagcomissao once paid) and, summed, on its order (pedido.vlcomissao,
// PercComiss), with the order's state: pending ('P'), confirmed ('C', with
// who confirmed it and the cash date) and settled (DtPagComissInicialVendedor).
// A commission is paid once, by whichever payment reaches it first: the
// payable form pays lines, the settlement an order's commission less what its
// lines were already paid; each locks what it pays, books its sum and marks
// exactly what it paid, in one transaction.
namespace services {

// ---- Maintenance

// Asks in an input box for a commission percent until what is typed or
// pasted reads as one, the way every typed figure reads ("2,5", "2.5"); no
// number, one below zero or one above 100 (a commission is a share of the
// sale, never more than all of it) is refused in words and the box opens
// again with that text, to be corrected. Nothing when the box is cancelled, or
// answered with blanks ("Valor informado inválido").
std::optional<double> askPercent(QWidget *parent, const QString &title, const QString &prompt);

// The order as the maintenance list showed it: its row of `pedido` (state,
// net value, commission), unsettled. Each change below made from the list is
// made only over it: one changed or settled at another workstation since
// writes nothing and throws platform::sql::RowChanged naming what changed.
platform::sql::RowAsRead listedOrder(const platform::Query &list, qint64 numped);

// Confirms a pending order with the day it passed the cash desk; an order that
// is not pending (or already settled) is left as it is. True when changed.
bool confirmOrder(qint64 numped, const QDate &dtcaixa, const platform::sql::RowAsRead *listed = nullptr);
// Puts a confirmed, unsettled order back to pending. True when changed.
bool setOrderPending(qint64 numped, const platform::sql::RowAsRead *listed = nullptr);
// The order's commission as a percentage of its net value; its lines keep
// theirs. A settled order keeps its commission. True when changed.
bool setOrderPercent(qint64 numped, double percent, const platform::sql::RowAsRead *listed = nullptr);
// A line's commission as a percentage of its net value, and its order again
// the sum of its lines; a line already paid keeps its commission. True when
// changed.
bool setLinePercent(qint64 coditem, double percent, bool rewriteOrder);

// ---- Payments

// What is paid for the commissions counted: their sum, in cents (half a cent
// up).
platform::Money commissionToPay(const QList<platform::Money> &commissions);

// The settlement list: per salesperson with confirmed orders not settled,
// of registered customers, what the settlement pays (each order's commission
// less what its lines were already paid) and the orders' net value; by name.
QString settlementList();
// Count and net value of the confirmed orders not settled.
extern const char *const kSettlementTotals;

struct Payment
{
    platform::Money amount;
    int lines = 0;
    int orders = 0;
};

// A salesperson's row of the settlement list, as the clerk confirmed it.
struct SettlementShown
{
    qint64 codfunc = 0;
    QString nome2;
    platform::Money commission; // "Comissão"
    platform::Money sales;      // "Valor Venda"
};

// Settles the salesperson: locks the orders the list counts for them (the
// same joins and conditions) with their lines and, when they still add up to
// the commission and sales value listed, books the commission listed as a
// paid payable (none when it is nothing) and marks exactly those orders
// settled and their unpaid lines paid today. Orders confirmed, changed or
// settled at another workstation since the list was read write nothing:
// platform::sql::RowChanged names the figure (no order left: the commission
// now 0,00).
Payment settleSalesperson(const SettlementShown &shown, const QString &historico,
                          const QVariant &codconta);

// Pays the salesperson's unpaid lines of the orders billed in the period:
// one paid payable of their sum, the same lines marked paid. Nothing when no
// line was left. With the total the list showed (`shownTotal`, named for
// `nome`), the lines locked must still add up to it, which is what is paid:
// lines billed, changed or paid elsewhere since write nothing
// (platform::sql::RowChanged names the figure).
std::optional<Payment> payBilledLines(qint64 codfunc, const QDate &first, const QDate &last,
                                      const QString &historico, const QVariant &codconta,
                                      std::optional<platform::Money> shownTotal = std::nullopt,
                                      const QString &nome = {});

} // namespace services
