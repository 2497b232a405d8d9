#pragma once

#include "platform/numbers/money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <stdexcept>

namespace platform {
class Connection;
}

// Writing an outgoing goods invoice (nfsaidas and its nfsaidasitens lines),
// as every builder of one does it: the number and fiscal seal taken from the
// parameters under their lock, the header written first and its key given to
// every line, the header's totals summed from those lines, the order it comes
// from marked as invoiced, all of it in one transaction (the caller's when it
// has one). Two workstations issuing at once take two numbers; a build that
// fails half-way leaves no header, no line and no number taken.
namespace invoicing {

// ---- Which way an invoice takes the goods: one rule for its issue, its
// edits and its cancellation. Every builder writes the direction on the
// header (nfsaidas.EntSai) and everything after goes by it: the fiscal stock
// an edit or a cancellation moves, the stock rebuild, the extract, the files.
inline const QString Outgoing = QStringLiteral("SAIDA");
inline const QString Incoming = QStringLiteral("ENTRADA");

// An entry CFOP: the codes below 5000 (1xxx to 3xxx) bring goods in; 5000
// and above take them out, as the NF-e file's operation type reads them.
bool isEntryCfop(const QString &cfop);

// How the issue moved the fiscal stock by each line's quantity: +1 for an
// invoice that brings goods in (ENTRADA), -1 for any other. An edit of a line
// moves it by the same sign, the cancellation by the opposite one.
int fiscalSignAtIssue(const QString &entSai);

// The company's own entry invoice of goods sold "a negociar" coming back
// (written by the receipt of their return, copying the sale's lines): the
// receipt moves the fiscal stock by what really came back, its own lines, so
// this invoice moves none, at its issue, its edits or its cancellation. As a
// condition over the invoice header `alias`, and for one invoice.
QString ownReturnInvoiceSql(const QString &alias);
bool isOwnReturnInvoice(qint64 numtranssaida, platform::Connection *connection = nullptr);

// ---- An invoice's total (vlnota), one sum wherever a window works it out:
// its goods (vlprod), tax substitution (vlsubstituicao), freight (VlFrete),
// insurance (VlSeguro), IPI (VlIPI), import tax (VlII) and accessory expenses
// (vldespacessoria), less its discount (VlDesconto). So the invoice screen's
// figures and the NF-e work list's global discount leave the same total, the
// one the NF-e file states as the sum of its parts.
struct InvoiceFigures
{
    platform::Money goods, substitution, freight, insurance, ipi, importTax, expenses, discount;
};
platform::Money invoiceTotal(const InvoiceFigures &figures);
// The same over the header `alias` ("" for the table itself), in exact
// decimals, an empty column counting 0; before the discount, or after it.
QString invoiceTotalSql(const QString &alias, bool lessDiscount = true);

struct IssuedInvoice
{
    qint64 numtranssaida = 0;
    qint64 numnota = 0;
    qint64 seal = 0;
    QString series;
    // The moment of issue by the server's clock: the header's date and time,
    // the lines' dates and the order's mark.
    QDateTime issuedAt;
    // What the typing screens say once it is issued.
    QString message() const
    {
        return QStringLiteral("Nota fiscal: \r\r") + QString::number(numnota) + QStringLiteral("\r\rGerada com sucesso!!!");
    }
};

// What a builder gives: the columns it fills, by name. The writer adds the
// number, the seal, the series (unless the header names its own `serie`),
// the date and time of issue and the user (unless given); on the lines the
// header's key, number, series and customer, the dates, and the second copies
// qtsaiger and vltotalnfger.
struct InvoiceDraft
{
    QVariantMap header;
    QList<QVariantMap> lines;
    // Lines written by the builder itself (one INSERT ... SELECT from the
    // order's lines), once the header's key and number are known; used in
    // place of `lines` when set.
    std::function<void(const IssuedInvoice &)> writeLines;
    // What the builder does over the lines just written (its own totals, the
    // fiscal stock), before the totals below and in the same transaction.
    std::function<void(const IssuedInvoice &)> afterLines;
    // The header's baseicms, pericms (the first line's rate), vlicms, vlprod
    // and vlnota (quantity x price), VlCofins, VlPIS and VlIPI summed from its
    // lines (vlprod and vlnota to the cent). Without ICMS (tax regimes that
    // invoice without it) the ICMS columns are 0.
    bool totalsFromLines = true;
    bool icms = true;
    // QtVolumes as the sum of the lines' quantities.
    bool volumesFromLines = false;
    // The order whose invoice this is (header's numped): marked with the
    // date and number; refused when it already has a valid invoice.
    bool markOrder = true;
    // The number and the fiscal seal, as the goods builders take them; or the
    // number alone, written back as the next value (the NF-e made from an
    // order, which carries no seal).
    enum class Numbering { NumberAndSeal, NumberOnly };
    Numbering numbering = Numbering::NumberAndSeal;
};

// Nothing is written: the parameters have no row to number from.
class NoInvoiceNumber : public std::runtime_error
{
public:
    NoInvoiceNumber() : std::runtime_error("no invoice counter") {}
    // What the screens say of it.
    static QString message() { return QStringLiteral("Não há parâmetros cadastrados para numerar a nota fiscal."); }
};

// Nothing is written: the order has an invoice already (another workstation
// may have made it a moment ago).
class OrderAlreadyInvoiced : public std::runtime_error
{
public:
    explicit OrderAlreadyInvoiced(qint64 numnota)
        : std::runtime_error("order already invoiced"), numnota(numnota)
    {
    }
    // What the screens that issue an order's invoice say of it.
    QString message() const
    {
        return QStringLiteral("Este pedido já foi faturado com a nota %1 em outra estação.").arg(numnota);
    }
    qint64 numnota;
};

// Nothing is written: a valid invoice of the same series and model already
// holds the number the parameters give (they were set back by hand). The
// database keeps such a number once among the invoices not cancelled; this is
// said before the server has to refuse it.
class NumberInUse : public std::runtime_error
{
public:
    NumberInUse(qint64 numnota, QString series)
        : std::runtime_error("invoice number in use"), numnota(numnota), series(std::move(series))
    {
    }
    qint64 numnota;
    QString series;
};

// Writes the invoice (EntSai "SAIDA" unless the header names its direction);
// throws platform::DatabaseError (from the server),
// NoInvoiceNumber, OrderAlreadyInvoiced or NumberInUse, having written nothing.
IssuedInvoice issueGoodsInvoice(const InvoiceDraft &draft, platform::Connection *connection = nullptr);

// Whether the invoice was sent to the tax authority (ProtocoloNFe filled):
// then no screen may change it. Read under a lock of the row when inside a
// transaction, so a change acts on what it read.
bool isTransmitted(qint64 numtranssaida, platform::Connection *connection = nullptr);

// What became of an invoice a window holds in edit since it read it: the
// words saying it was cancelled or deleted at another workstation, empty
// while it stands (or, `cancelledWhenRead`, while it is still there: the
// window read it cancelled and refuses its changes itself).
QString lostElsewhere(qint64 numtranssaida, bool cancelledWhenRead);

} // namespace invoicing
