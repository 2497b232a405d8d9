/*
 * Builds the SQL for a counter from its description, then runs a locking select and an update
 * inside one transaction. The table, key, columns and two flags decide both statements, so a new
 * series needs only another Counter. The invoice functions wrap take() in a transaction of their
 * own to read the series along with the number, while the barcode one only adapts its test and
 * result. Callers receive the values as they stood before the advance.
 */
#include "core/numbering/documentnumbers.h"

#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"

namespace numbering {

namespace {

QString quoted(const QString &name)
{
    // A backtick inside the name is doubled, so a`b becomes `a``b` and cannot end the identifier
    // early.
    return u'`' + QString(name).replace(u'`', QStringLiteral("``")) + u'`';
}

// The counter's row, locked until the transaction ends. The names are the
// counters' own, never typed by a user.
QString lockSql(const Counter &c)
{
    // The key goes first: take() reads it as field 0 and the counter's columns from field 1 on.
    QStringList columns{quoted(c.key)};
    for (const QString &column : c.columns)
        columns << quoted(column);
    return QStringLiteral("select %1 from %2 order by %3 limit 1 for update")
        .arg(columns.join(QStringLiteral(", ")), quoted(c.table), quoted(c.key));
}

QString advanceSql(const Counter &c)
{
    QStringList sets;
    // The placeholders are numbered by column position, :v0, :v1 and so on, and take() must bind
    // the same names.
    for (int i = 0; i < c.columns.size(); ++i)
        sets << (c.nextAsValue ? QStringLiteral("%1 = :v%2 + 1").arg(quoted(c.columns[i])).arg(i)
                               : QStringLiteral("%1 = %1 + 1").arg(quoted(c.columns[i])));
    QString sql = QStringLiteral("update %1 set %2").arg(quoted(c.table), sets.join(QStringLiteral(", ")));
    // With everyRow there is no where clause and so no :chave, which is why take() binds it only
    // in the other case.
    if (!c.everyRow)
        sql += QStringLiteral(" where %1 = :chave").arg(quoted(c.key));
    return sql;
}

} // namespace

const Counter &invoiceCounter()
{
    // The column order matters: takeInvoiceNumber reads the number at 0 and the seal at 1.
    static const Counter counter{QStringLiteral("cadparametos"), QStringLiteral("codempresa"),
                                 {QStringLiteral("numnota"), QStringLiteral("SeloFiscal")}, true};
    return counter;
}

const Counter &invoiceNumberOnlyCounter()
{
    static const Counter counter{QStringLiteral("cadparametos"), QStringLiteral("codempresa"),
                                 {QStringLiteral("numnota")}, true, true};
    return counter;
}

const Counter &barcodeCounter()
{
    static const Counter counter{QStringLiteral("cadparametos"), QStringLiteral("codempresa"),
                                 {QStringLiteral("BarrasAtual")}, false};
    return counter;
}

std::optional<QVariantList> take(const Counter &counter,
                                 const std::function<bool(const QVariantList &)> &usable,
                                 platform::Connection *connection)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> std::optional<QVariantList> {
        platform::Transaction transaction(connection);
        const auto row = platform::sql::rows(lockSql(counter), {}, connection);
        if (row->IsEmpty())
            return std::nullopt;
        QVariantList values;
        for (int i = 0; i < counter.columns.size(); ++i)
            values << row->fieldAt(i + 1).value();
        // The test runs while the row is locked and again on each retry, so it should be quick and
        // free of side effects.
        if (usable && !usable(values))
            return std::nullopt;
        platform::Query advance(nullptr, connection);
        advance.setSql(advanceSql(counter));
        if (!counter.everyRow)
            advance.bind(QStringLiteral("chave"), row->fieldAt(0).value());
        // With numnota at 41, v0 is bound to 41, the rows get 42 and the caller gets 41.
        if (counter.nextAsValue) {
            for (int i = 0; i < values.size(); ++i)
                advance.bind(QStringLiteral("v%1").arg(i), values.at(i).toLongLong());
        }
        advance.ExecSQL();
        transaction.commit();
        return values;
    });
}

std::optional<InvoiceNumber> takeInvoiceNumber(platform::Connection *connection)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> std::optional<InvoiceNumber> {
        platform::Transaction transaction(connection);
        const auto taken = take(invoiceCounter(), {}, connection);
        if (!taken)
            return std::nullopt;
        // Same ordering as the locking select, so the series comes from the row whose number was
        // taken.
        const QVariant series =
            platform::sql::value("select serienf from cadparametos order by codempresa limit 1", {}, connection);
        transaction.commit();
        return InvoiceNumber{taken->at(0).toLongLong(), taken->at(1).toLongLong(), series.toString()};
    });
}

std::optional<InvoiceNumber> takeInvoiceNumberOnly(platform::Connection *connection)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> std::optional<InvoiceNumber> {
        platform::Transaction transaction(connection);
        const auto taken = take(invoiceNumberOnlyCounter(), {}, connection);
        if (!taken)
            return std::nullopt;
        const QVariant series =
            platform::sql::value("select serienf from cadparametos order by codempresa limit 1", {}, connection);
        transaction.commit();
        // This counter has a single column, so there is no second value to read for the seal.
        return InvoiceNumber{taken->at(0).toLongLong(), 0, series.toString()};
    });
}

std::optional<qint64> takeBarcodeNumber(const std::function<bool(qint64)> &usable,
                                        platform::Connection *connection)
{
    // The lambda is never empty, so take() always calls it; `usable` must therefore hold a
    // function, or the call throws std::bad_function_call.
    const auto taken = take(
        barcodeCounter(), [&](const QVariantList &values) { return usable(values.at(0).toLongLong()); },
        connection);
    if (!taken)
        return std::nullopt;
    return taken->at(0).toLongLong();
}

} // namespace numbering
