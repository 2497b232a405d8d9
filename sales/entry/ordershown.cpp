/*
 * Turns the difference between the rows an order window showed and the rows as they now stand into
 * one Portuguese refusal, or an empty string when nothing differs. Every check passes through
 * changesOf, which compares one row and returns clauses plus any trailing words; told then joins
 * the results of one or several rows into a single sentence. The header and line checks only
 * supply the column names and wording. The last two functions lengthen a refusal already built.
 * Nothing is written here, and the caller's transaction must still be open, since the rows stay
 * locked until it ends.
 */
#include "sales/entry/ordershown.h"

#include "core/finance/pendingtitle.h"
#include "platform/connection.h"
#include "platform/data/queryvalues.h"
#include "platform/numbers/format.h"
#include "platform/numbers/money.h"

#include <QStringList>
#include <QVariantMap>

namespace ordershown {

namespace {

// The pointer returned points into the list passed in, so it is good only while that list lives.
const platform::ColumnInfo *columnNamed(const QList<platform::ColumnInfo> &columns, const QString &name)
{
    for (const platform::ColumnInfo &c : columns) {
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

QVariant valueNamed(const QVariantMap &values, const QString &name)
{
    // A map lookup is case-sensitive, so the keys are walked instead. A column that was not read
    // gives an invalid value, which is then shown as empty.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

// An empty value still has to read well inside a sentence: a code becomes “nenhum”, an amount
// becomes zero, and a text becomes a pair of quotes with nothing between them.
QString shown(const QVariant &value, Named::Kind kind)
{
    const bool empty = !value.isValid() || value.isNull();
    switch (kind) {
    case Named::Kind::Code:
        return empty ? QStringLiteral("nenhum") : value.toString();
    case Named::Kind::Money:
        return platform::FormatFloat(QStringLiteral("##,##0.00"),
                                     empty ? platform::Money()
                                           : platform::Money::fromDouble(
                                                 platform::datasetvalues::toFloat(value)));
    case Named::Kind::Text:
        break;
    }
    return QStringLiteral("“%1”").arg(empty ? QString() : value.toString());
}

// What changed in one row: each named column that changed as a clause of
// its own with both figures, else the row's own words (`changed`, with what
// the comparison names after them; `gone`). Nothing when the row holds.
struct Changes
{
    QStringList clauses;
    QString after; // sentences told after the clauses
};

// Starts in lower case because told puts it after a semicolon, as the last clause of the sentence.
const QString kNothingWritten = QStringLiteral("nada foi gravado.");

Changes changesOf(const platform::sql::RowAsRead &row, const QList<Named> &named, const QString &changed,
                  const QString &gone)
{
    QVariantMap now;
    // One call both decides whether the row changed and fills `now` with the current values, which
    // the clauses below quote.
    const QString meanwhile = platform::sql::whatChanged(row, now);
    if (meanwhile.isEmpty())
        return {};
    // A deleted row has no current figures to set against the old ones, so its only clause is
    // `gone`.
    if (meanwhile == platform::sql::kRowDeleted)
        return {{gone}, {}};
    const QList<platform::ColumnInfo> &columns =
        platform::Connection::defaultConnection()->columns(row.table);
    Changes found;
    for (const Named &n : named) {
        const QString column = QString::fromLatin1(n.column);
        const platform::ColumnInfo *info = columnNamed(columns, column);
        // A named column the table does not have is passed over; a change elsewhere in the row is
        // still told by the general words below.
        if (!info)
            continue;
        const QVariant asRead = valueNamed(row.columns, column);
        // `now` is looked up by the lower-case column name, unlike the row as read, whose keys are
        // searched in either case.
        const QVariant current = now.value(info->name.toLower());
        if (platform::sameStored(asRead, current, *info))
            continue;
        // All three arguments go in at one pass, so a percent sign inside a stored text is not
        // taken for a placeholder. A customer changed from 12 to 15 reads “O cliente do pedido
        // mudou em outra estação (12 na tela, 15 agora)”.
        found.clauses << QStringLiteral("%1 mudou em outra estação (%2 na tela, %3 agora)")
                             .arg(n.name, shown(asRead, n.kind), shown(current, n.kind));
    }
    // Once a named column is told, changes in the row's other columns are left unsaid.
    if (!found.clauses.isEmpty())
        return found;
    // Another column: named as the comparison names it, after the words
    // of the document.
    found.clauses << changed;
    // The comparison's fixed opening is cut off, since `changed` already says it in the document's
    // words; what remains names the columns and is told after the sentence.
    if (meanwhile.startsWith(platform::sql::kRowChanged))
        found.after = meanwhile.mid(platform::sql::kRowChanged.size()).trimmed();
    return found;
}

// The changes of several rows of one order as one refusal: every clause,
// then that nothing was written, then what the comparisons add.
QString told(const QList<Changes> &rows)
{
    // A row that holds adds nothing to either list. Trailing words come only with a clause, so
    // testing the clauses alone is enough to know that nothing changed.
    QStringList clauses, after;
    for (const Changes &c : rows) {
        clauses << c.clauses;
        if (!c.after.isEmpty())
            after << c.after;
    }
    if (clauses.isEmpty())
        return {};
    // One sentence: every clause after the first goes on in lower case.
    for (qsizetype i = 1; i < clauses.size(); ++i)
        clauses[i][0] = clauses[i][0].toLower();
    QString words = clauses.join(QStringLiteral("; ")) + QStringLiteral("; ") + kNothingWritten;
    // These stand after the full stop that closes kNothingWritten, as sentences of their own.
    if (!after.isEmpty())
        words += u' ' + after.join(u' ');
    return words;
}

Changes headerChanges(const platform::sql::RowAsRead &header)
{
    // The stamp is taken out of a copy, because the caller's row is const and keeps its own
    // columns.
    platform::sql::RowAsRead row = header;
    for (const QString &stamp : finance::billingStamp()) {
        for (auto it = row.columns.begin(); it != row.columns.end();) {
            // Erasing already gives the next position, so the iterator moves on by itself only
            // when the column stays.
            if (it.key().compare(stamp, Qt::CaseInsensitive) == 0)
                it = row.columns.erase(it);
            else
                ++it;
        }
    }
    using K = Named::Kind;
    // The order of this list is the order in which the clauses are told.
    return changesOf(row,
                     {{"codcli", QStringLiteral("O cliente do pedido"), K::Code},
                      {"codfunc", QStringLiteral("O vendedor do pedido"), K::Code},
                      {"vlliquido", QStringLiteral("O valor do pedido"), K::Money},
                      {"indice", QStringLiteral("O valor do ouro do pedido"), K::Money},
                      {"obs1", QStringLiteral("A observação do pedido"), K::Text}},
                     QStringLiteral("O pedido foi alterado em outra estação"),
                     QStringLiteral("O pedido foi excluído em outra estação"));
}

Changes lineChanges(const platform::sql::RowAsRead &line, const QString &reference)
{
    using K = Named::Kind;
    // The reference goes into every name, so that clauses of several lines can be told apart in
    // one sentence.
    const QString item = QStringLiteral("do item ") + reference;
    return changesOf(line,
                     {{"qt", QStringLiteral("A quantidade ") + item, K::Money},
                      {"punit", QStringLiteral("O preço ") + item, K::Money},
                      {"vldesc", QStringLiteral("O desconto ") + item, K::Money},
                      {"vlliq", QStringLiteral("O total ") + item, K::Money}},
                     QStringLiteral("O item %1 foi alterado em outra estação").arg(reference),
                     QStringLiteral("O item %1 foi excluído em outra estação").arg(reference));
}

} // namespace

QString whatChanged(const platform::sql::RowAsRead &row, const QList<Named> &named,
                    const QString &changed, const QString &gone)
{
    return told({changesOf(row, named, changed, gone)});
}

QString headerChanged(const platform::sql::RowAsRead &header)
{
    return told({headerChanges(header)});
}

QString lineChanged(const platform::sql::RowAsRead &line, const QString &reference)
{
    return told({lineChanges(line, reference)});
}

QString orderChanged(const platform::sql::RowAsRead *header, const QList<LineAsShown> &lines)
{
    // The header goes first, so its clauses open the sentence. Every line is compared even after a
    // difference is found, so that none is left for a second refusal.
    QList<Changes> rows;
    if (header)
        rows << headerChanges(*header);
    for (const LineAsShown &line : lines)
        rows << lineChanges(line.row, line.reference);
    return told(rows);
}

QString together(const QString &refusal, const QString &more)
{
    // The space is added only between two texts that are both there; two empty ones stay empty,
    // which still means no change.
    if (more.isEmpty())
        return refusal;
    if (refusal.isEmpty())
        return more;
    return refusal + u' ' + more;
}

QString shownAsNow(const QString &refusal)
{
    // The sentence is added even to an empty refusal, so test for a change before calling this.
    return refusal + QStringLiteral(" A tela já mostra o pedido como está agora.");
}

} // namespace ordershown
