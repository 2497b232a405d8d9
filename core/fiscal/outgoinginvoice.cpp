/*
 * Issues an outgoing goods invoice in one transaction and answers the questions later steps ask
 * about it. The path runs from locking the order, through taking a number and inserting the
 * header, to reading its generated key, writing the lines under that key, summing them back into
 * the header and marking the order. Each step needs what the one before produced, so their order
 * matters. Column names are matched without regard to case throughout, and checked against the
 * table before they enter a statement. The remaining functions settle direction, totals, own
 * return invoices, and whether an invoice was transmitted, cancelled or deleted meanwhile.
 */
#include "core/fiscal/outgoinginvoice.h"

#include "core/numbering/documentnumbers.h"
#include "core/session/logincontext.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/numbers/clock.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace invoicing {

namespace {

// The order is locked first, so that two workstations invoicing one order
// meet there and the second finds the first one's mark.
constexpr auto kLockOrder = R"(
select numnota, emissaonf from pedido where numped = :numped for update)";

// The server keeps this value per connection, so inserts made at other workstations don't disturb
// it. It has to be read on the connection that inserted the header, before another insert there
// replaces it.
constexpr auto kNewKey = "select last_insert_id()";

// The lines' figures are summed as the decimals they are, so the header's
// rounding meets 10,005 and not 10,00499...
constexpr auto kTotalsFromLines = R"(
update nfsaidas h
join (select sum(cast(bsicms as decimal(20, 6))) as bsicms,
             sum(cast(vlicms as decimal(20, 6))) as vlicms,
             sum(cast(qtsaida as decimal(20, 6)) * cast(prvenda as decimal(20, 6))) as vlprod,
             sum(cast(VlCofins as decimal(20, 6))) as VlCofins,
             sum(cast(VlPIS as decimal(20, 6))) as VlPIS,
             sum(cast(VlIPI as decimal(20, 6))) as VlIPI,
             sum(cast(qtsaida as decimal(20, 6))) as qtsaida
      from nfsaidasitens where numtranssaida = :chave) s
left join (select aliqicms from nfsaidasitens where numtranssaida = :chave
           order by numsaidas limit 1) f on true
set h.baseicms = if(:icms, round(coalesce(s.bsicms, 0), 4), 0),
    h.vlicms = if(:icms, round(coalesce(s.vlicms, 0), 4), 0),
    h.pericms = if(:icms, coalesce(f.aliqicms, 0), 0),
    h.vlprod = round(coalesce(s.vlprod, 0), 2),
    h.vlnota = round(coalesce(s.vlprod, 0), 2),
    h.VlCofins = round(coalesce(s.VlCofins, 0), 4),
    h.VlPIS = round(coalesce(s.VlPIS, 0), 4),
    h.VlIPI = round(coalesce(s.VlIPI, 0), 4),
    h.QtVolumes = if(:volumes, round(coalesce(s.qtsaida, 0)), h.QtVolumes)
where h.numtranssaida = :chave)";

// An order typed for its invoice (faturado 'S': a typed invoice, a supplier
// return, a "nota a negociar") is saved by this build, and dated billed by
// it; an order of the sales screens keeps the billing of its cash desk.
constexpr auto kMarkOrder = R"(
update pedido
set emissaonf = :hoje, numnota = :numnota,
    dtfatura = if(faturado = 'S' and dtfatura is null, :hoje, dtfatura)
where numped = :numped)";

// The key the database keeps over the invoices not cancelled: number,
// series and model (a row without a model is never compared).
constexpr auto kNumberInUse = R"(
select 1 from nfsaidas
where NumNotaValida = :numnota and serie = :serie and modelo = :modelo
limit 1)";

constexpr auto kTransmitted = R"(
select ProtocoloNFe is not null from nfsaidas where numtranssaida = :chave)";
// A locking read returns the latest committed row and holds it until the transaction ends; a plain
// read inside a transaction may answer from an older snapshot.
constexpr auto kTransmittedLocked = R"(
select ProtocoloNFe is not null from nfsaidas where numtranssaida = :chave for update)";

// A column the builder names must be a column of the table: the names go into
// the statement's text, never a value.
QString checkedColumn(const QString &table, const QString &name, platform::Connection *connection)
{
    // With no connection given, the columns are looked up through the default one.
    platform::Connection *c = connection ? connection : platform::Connection::defaultConnection();
    for (const platform::ColumnInfo &column : c->columns(table)) {
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return u'`' + column.name + u'`';
    }
    // Thrown while the column list is being put together, so a misspelt name stops the insert
    // before any of its SQL is sent.
    throw std::invalid_argument(QString(u"no column "_s + name + u" in "_s + table).toStdString());
}

// Tells a column that is named from one that is not, even when its value is null. The keys are
// walked because QVariantMap's own lookup distinguishes case, while the server's column names do
// not.
bool has(const QVariantMap &row, const QString &column)
{
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// An absent column gives an invalid QVariant, which reads as null, 0 or empty text. Callers that
// must tell absent from null ask has() first.
QVariant valueOf(const QVariantMap &row, const QString &column)
{
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

// One statement for every row: the columns any row names, a null where a row
// does not name one.
void insertRows(const QString &table, const QList<QVariantMap> &rows, platform::Connection *connection)
{
    // Without rows there would be no tuple after "values", which is not valid SQL; an invoice with
    // no lines passes through here.
    if (rows.isEmpty())
        return;
    // The union of the rows' columns in order of first appearance. Two spellings that differ only
    // in case count as one, since the server refuses a column listed twice.
    QStringList names;
    for (const QVariantMap &row : rows) {
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            bool known = false;
            for (const QString &n : std::as_const(names))
                known = known || n.compare(it.key(), Qt::CaseInsensitive) == 0;
            if (!known)
                names << it.key();
        }
    }
    QStringList columns;
    for (const QString &name : std::as_const(names))
        columns << checkedColumn(table, name, connection);
    // Placeholders carry the row and the column: two rows of two columns give (:r0c0, :r0c1),
    // (:r1c0, :r1c1). The binding loop below must build the same names.
    QStringList tuples;
    for (int r = 0; r < rows.size(); ++r) {
        QStringList marks;
        for (int c = 0; c < names.size(); ++c)
            marks << QStringLiteral(":r%1c%2").arg(r).arg(c);
        tuples << u'(' + marks.join(u", ") + u')';
    }
    platform::Query insert(nullptr, connection);
    insert.setSql(QStringLiteral("insert into %1 (%2) values %3")
                      .arg(table, columns.join(u", "), tuples.join(u", ")));
    // A column the row lacks is bound as an explicit null, so the table's default for that column
    // does not apply.
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < names.size(); ++c)
            insert.bind(QStringLiteral("r%1c%2").arg(r).arg(c), valueOf(rows[r], names[c]));
    }
    insert.ExecSQL();
}

// A column given as null counts as given and stays null; only an absent one is filled.
void setDefault(QVariantMap &row, const QString &column, const QVariant &value)
{
    if (!has(row, column))
        row.insert(column, value);
}

// Must run inside the transaction that writes the invoice, because the row lock lasts only as long
// as that transaction.
void checkOrder(qint64 numped, platform::Connection *connection)
{
    const auto order = platform::sql::rows(kLockOrder, {{"numped", numped}}, connection);
    // An order that does not exist is no obstacle: the marking at the end then updates no row.
    if (order->IsEmpty())
        return;
    // Both marks are needed to refuse: a number without an issue date, or a date with number 0,
    // leaves the order open for invoicing.
    const qint64 numnota = order->FieldByName(QStringLiteral("numnota")).AsInteger();
    if (numnota != 0 && !order->FieldByName(QStringLiteral("emissaonf")).IsNull())
        throw OrderAlreadyInvoiced(numnota);
}

} // namespace

// Expects the code as bare digits: "1202" is an entry, "5102" is not. Empty text converts to 0 and
// so counts as an entry.
bool isEntryCfop(const QString &cfop)
{
    return cfop.trimmed().toInt() < 5000;
}

// The comparison is exact after trimming, so an empty or differently cased direction gives -1, as
// an outgoing invoice does.
int fiscalSignAtIssue(const QString &entSai)
{
    return entSai.trimmed() == Incoming ? 1 : -1;
}

// The return's entry, saved, names the sale "a negociar", and the own invoice
// copies that sale's order under the entry's number. %1 the invoice header.
constexpr auto kOwnReturnInvoice = R"((%1.EntSai = 'ENTRADA'
 and exists (select 1
             from nfsaidas venda
             join nfentradas retorno on retorno.NumTransSaidaNfNegociar = venda.numtranssaida
             where venda.numped = %1.numped
               and retorno.numnota = %1.numnota
               and retorno.QtItens is not null)))";

constexpr auto kIsOwnReturnInvoice = R"(
select count(*)
from nfsaidas propria
where propria.numtranssaida = :chave
  and %1)";

// Goods 100, freight 10, IPI 5 and discount 15 give 100. Nothing stops the result at zero when the
// discount exceeds the rest. A part added here belongs in invoiceTotalSql too, or the two totals
// drift apart.
platform::Money invoiceTotal(const InvoiceFigures &f)
{
    return f.goods + f.substitution + f.freight + f.insurance + f.ipi + f.importTax + f.expenses - f.discount;
}

// With alias "h" the first term is cast(coalesce(h.vlprod, 0) as decimal(20, 6)). The alias goes
// into the text unchecked, so it must be a fixed name from the code.
QString invoiceTotalSql(const QString &alias, bool lessDiscount)
{
    const QString prefix = alias.isEmpty() ? QString() : alias + u'.';
    QStringList parts;
    for (const char *column :
         {"vlprod", "vlsubstituicao", "VlFrete", "VlSeguro", "VlIPI", "VlII", "vldespacessoria"})
        parts << QStringLiteral("cast(coalesce(%1%2, 0) as decimal(20, 6))").arg(prefix, QLatin1StringView(column));
    QString sum = u'(' + parts.join(QStringLiteral(" + ")) + u')';
    // The discount is subtracted outside the parentheses, so a caller that multiplies or negates
    // the result has to wrap it.
    if (lessDiscount)
        sum += QStringLiteral(" - cast(coalesce(%1VlDesconto, 0) as decimal(20, 6))").arg(prefix);
    return sum;
}

// Each %1 in the condition is replaced by the same alias. It must name an nfsaidas row of the
// enclosing query, as the inner select refers back to it.
QString ownReturnInvoiceSql(const QString &alias)
{
    return QString::fromLatin1(kOwnReturnInvoice).arg(alias);
}

// The key selects a single header, so the count is 0 or 1; an invoice that does not exist answers
// false.
bool isOwnReturnInvoice(qint64 numtranssaida, platform::Connection *connection)
{
    const auto found = platform::sql::rows(
        QString::fromLatin1(kIsOwnReturnInvoice).arg(ownReturnInvoiceSql(QStringLiteral("propria"))),
        {{"chave", numtranssaida}}, connection);
    return found->fieldAt(0).AsInteger() > 0;
}

// The lambda may run more than once, and writeLines and afterLines with it. Those callbacks should
// therefore work on this connection and not pile up results outside the transaction.
IssuedInvoice issueGoodsInvoice(const InvoiceDraft &draft, platform::Connection *connection)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> IssuedInvoice {
        platform::Transaction transaction(connection);
        // A header without numped reads as 0, which skips both the order's lock here and its mark
        // at the end.
        const qint64 numped = valueOf(draft.header, QStringLiteral("numped")).toLongLong();
        if (draft.markOrder && numped != 0)
            checkOrder(numped, connection);

        const bool withSeal = draft.numbering == InvoiceDraft::Numbering::NumberAndSeal;
        const auto number =
            withSeal ? numbering::takeInvoiceNumber(connection) : numbering::takeInvoiceNumberOnly(connection);
        if (!number)
            throw NoInvoiceNumber();
        // The key stays 0 until the header is inserted; the clock is read once, so the dates and
        // times filled in below agree.
        IssuedInvoice issued{0, number->number, number->seal, number->series, platform::ServerClock::now(connection)};

        const QDateTime now = issued.issuedAt;
        QVariantMap header = draft.header;
        // A series named by the header replaces the counter's before the duplicate check and the
        // lines use it.
        if (has(header, QStringLiteral("serie")))
            issued.series = valueOf(header, QStringLiteral("serie")).toString();
        header.insert(QStringLiteral("numnota"), issued.numnota);
        if (withSeal)
            header.insert(QStringLiteral("SeloFiscal"), issued.seal);
        setDefault(header, QStringLiteral("serie"), issued.series);
        // Read under the counter's lock, which every builder takes first.
        const QVariant model = valueOf(header, QStringLiteral("modelo"));
        // In SQL a null equals nothing, so without a model or series there is nothing to compare
        // and the query is skipped.
        if (!model.isNull() && !issued.series.isNull()
            && platform::sql::any(kNumberInUse,
                                  {{"numnota", issued.numnota}, {"serie", issued.series}, {"modelo", model}},
                                  connection))
            throw NumberInUse(issued.numnota, issued.series);
        setDefault(header, QStringLiteral("dtemissao"), now.date());
        setDefault(header, QStringLiteral("hremissao"), now.time().toString(QStringLiteral("HH:mm:ss")));
        setDefault(header, QStringLiteral("codusur"), CurrentUserCodeOrNull());
        setDefault(header, QStringLiteral("usuario"), CurrentLogin);
        setDefault(header, QStringLiteral("EntSai"), Outgoing);
        insertRows(QStringLiteral("nfsaidas"), {header}, connection);
        // Read straight after the header's insert, before the lines or a callback can insert rows
        // of their own.
        issued.numtranssaida = platform::sql::value(kNewKey, {}, connection).toLongLong();

        // A builder that writes its own lines gets none of the defaults below and must fill those
        // columns itself.
        if (draft.writeLines) {
            draft.writeLines(issued);
        } else {
            QList<QVariantMap> lines;
            for (QVariantMap line : draft.lines) {
                // Key, number and series overwrite what the line brought, to keep it tied to its
                // header; the columns after them are filled only when absent.
                line.insert(QStringLiteral("numtranssaida"), issued.numtranssaida);
                line.insert(QStringLiteral("numnota"), issued.numnota);
                line.insert(QStringLiteral("serie"), issued.series);
                setDefault(line, QStringLiteral("codcli"), valueOf(header, QStringLiteral("codcli")));
                setDefault(line, QStringLiteral("dtsaida"), valueOf(header, QStringLiteral("dtemissao")));
                setDefault(line, QStringLiteral("dtemissao"), valueOf(header, QStringLiteral("dtemissao")));
                setDefault(line, QStringLiteral("codusur"), valueOf(header, QStringLiteral("codusur")));
                setDefault(line, QStringLiteral("usuario"), valueOf(header, QStringLiteral("usuario")));
                // Quantity 3 at 2.5 gives 7.5, not rounded here. It has to be set before
                // vltotalnfger, which copies it.
                setDefault(line, QStringLiteral("vltotalnf"),
                           valueOf(line, QStringLiteral("qtsaida")).toDouble()
                               * valueOf(line, QStringLiteral("prvenda")).toDouble());
                setDefault(line, QStringLiteral("qtsaiger"), valueOf(line, QStringLiteral("qtsaida")));
                setDefault(line, QStringLiteral("vltotalnfger"), valueOf(line, QStringLiteral("vltotalnf")));
                lines << line;
            }
            insertRows(QStringLiteral("nfsaidasitens"), lines, connection);
        }
        // Runs before the totals, so changes it makes to the lines enter the sums, while header
        // columns the totals write are overwritten.
        if (draft.afterLines)
            draft.afterLines(issued);

        // A line of 3 at 3.335 sums to 10.005 exactly and gives vlprod 10.01. An invoice without
        // lines gets zeros.
        if (draft.totalsFromLines)
            platform::sql::run(kTotalsFromLines,
                               {{"chave", issued.numtranssaida}, {"icms", draft.icms}, {"volumes", draft.volumesFromLines}},
                               connection);
        // The mark carries the server's date even when the header brought a dtemissao of its own.
        if (draft.markOrder && numped != 0)
            platform::sql::run(kMarkOrder, {{"hoje", now.date()}, {"numnota", issued.numnota}, {"numped", numped}},
                               connection);
        transaction.commit();
        return issued;
    });
}

// A missing row is reported in either case; a cancellation only when the window had read the
// invoice as standing. An empty result means the edit may go on.
QString lostElsewhere(qint64 numtranssaida, bool cancelledWhenRead)
{
    const auto invoice =
        platform::sql::rows(QStringLiteral("select numnota, dtcancel from nfsaidas where numtranssaida = :chave"),
                            {{"chave", numtranssaida}});
    if (invoice->IsEmpty())
        return QStringLiteral("A nota fiscal foi excluída em outra estação; nada foi gravado.");
    if (cancelledWhenRead || invoice->FieldByName(QStringLiteral("dtcancel")).IsNull())
        return {};
    return QStringLiteral("A nota fiscal %1 foi cancelada em outra estação; nada foi gravado.")
        .arg(invoice->FieldByName(QStringLiteral("numnota")).AsString());
}

bool isTransmitted(qint64 numtranssaida, platform::Connection *connection)
{
    // The default connection is resolved here because the choice of query depends on whether that
    // connection is in a transaction.
    platform::Connection *c = connection ? connection : platform::Connection::defaultConnection();
    return platform::sql::value(c->inTransaction() ? kTransmittedLocked : kTransmitted,
                                {{"chave", numtranssaida}}, connection)
        .toBool();
}

} // namespace invoicing
