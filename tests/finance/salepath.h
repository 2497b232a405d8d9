#pragma once

// The steps of a sale through the windows a user works with, on the demo
// company, as the tests that walk that road share them: the goods received,
// the order typed and saved, billed and split at the cash desk, its invoice
// printed and its NF-e file written, the order put on a load, the duplicata
// received, the day closed and the cheque deposited. Each step checks what the
// user is told; the ones answering bool say whether every check held.

#include <QString>
#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>

class QWidget;
class PaymentPartsWindow;
class TfrmFaturamento;
class TfrmGeradorArqNFe;
class TfrmMotagemLote;
class TfrmParcelasPedido;
class TfrmServicosNQ;
class TfrmVendasNQ;

namespace salepath {

// Ten of product 1 at 18,50 received on the demo supplier's note 4512, into
// the physical and the fiscal stock.
bool receiveRings(QWidget *owner);

// A supplier's note received as the clerk types it from the paper: the
// supplier, number, series, issue date, CFOP and totals of the header (each
// left as the window proposes it when not given), the entry type ("Tipo:"
// item, 2 "Compra de Mercadoria") and one line. Saved with its stock updated.
struct ReceivedNote
{
    QString supplier;
    QString number;
    QDate issued;
    QString cfop;
    int type = 2;
    QString product; // internal code
    QString quantity;
    QString price;
    QString total; // the note's total as printed
};
bool receiveNote(QWidget *owner, const ReceivedNote &note);

// Cash today, a cheque a month on and a duplicata today: 30, 40 and 20.
void planCashChequeDuplicata(TfrmParcelasPedido &plan);

// A line typed on the sales order screen: the product's reference and the
// quantity, inserted.
void typeOrderLine(TfrmVendasNQ &order, const QString &reference, const QString &quantity);

// A sales order as the seller types it: the customer, the salesperson on
// commission (none: no commission) and the lines, each a reference and a
// quantity.
struct Order
{
    QString codcli;
    QList<std::pair<QString, QString>> lines;
    QString salesperson = {};
};

// The order typed and saved with its installments as `plan` types them (none:
// the cash desk takes the payment). Its number, 0 when a check failed.
qint64 saveOrder(QWidget *owner, const Order &typed, const std::function<void(TfrmParcelasPedido &)> &plan = {});

// A sales order of the customer for `quantity` of `reference`, saved so.
qint64 saveOrder(QWidget *owner, const QString &codcli, const QString &reference, const QString &quantity,
                 const std::function<void(TfrmParcelasPedido &)> &plan = {});

// The order billed at the open cash desk, confirmed.
bool billOrder(TfrmFaturamento &desk, qint64 numped);

// A payment part as the cashier types it in a window of payment parts (the
// checkout split, the reconciliation, the species exchange): the species, its
// due date and value; a cheque's number, of the bank 341; a card's document
// and authorization.
struct Part
{
    QString species;
    QDate due;
    QString value;
    QString cheque = {};
    QString document = {};
    QString authorization = {};
};
void addPart(PaymentPartsWindow &window, const Part &part);

// The order billed at the open cash desk and split there in the parts typed,
// confirmed.
bool billAndSplit(QWidget *owner, qint64 numped, const QList<Part> &parts);

// The billed order split at the cash desk with its plan as it stands, the
// cheque's number and bank (341) typed on the cheque's installment.
bool splitWithCheque(TfrmFaturamento &desk, const QString &chequeNumber);

// What the invoice window showed and the paper it printed.
struct PrintedInvoice
{
    QStringList lines;
    QString paper;
};

// The billed order's invoice emitted and printed on the form.
bool printInvoice(QWidget *owner, qint64 numped, PrintedInvoice *printed = nullptr);

// The invoice put on the NF-e work list and its file written.
bool writeNfeFile(TfrmGeradorArqNFe &nfe, const QVariant &invoice);

// The billed order put on the load `codlote`.
bool putOnLoad(TfrmMotagemLote &assembly, const QString &codlote, qint64 numped);

// The order's duplicata received: the duplicata and the cheque offered, not
// the cash paid at the checkout.
bool receiveDuplicata(QWidget *owner, qint64 numped);

// A receivable typed by hand in its window: the customer, the value, the due
// date as typed (ddMMyyyy), the history and the species. Saved; its key.
struct TypedReceivable
{
    QString codcli;
    QString value;
    QString due;
    QString history;
    QString species;
};
qint64 typeReceivable(QWidget *owner, const TypedReceivable &title);

// The day closed at the cash desk.
bool closeCashDay(QWidget *owner);

// The cheque title `codrec` deposited into the demo's bank.
bool depositCheque(QWidget *owner, const QVariant &codrec);

// A service order's line: customer 2, the product `reference`, the first kind
// of service on half a kilo.
void typeServiceLine(TfrmServicosNQ &order, const QString &reference);

} // namespace salepath
