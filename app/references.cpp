/*
 * Tells whether rows of other tables still hold a register row's key, so that a deletion can be
 * refused with a reason. moneyReferences builds the list to check, and firstReferenceTo walks it
 * in order, passing over columns that columnExists does not find. The list's order therefore
 * decides which message the user gets.
 */
#include "app/references.h"

#include "core/finance/moneyplaces.h"
#include "platform/data/query.h"

#include <memory>

namespace {

constexpr auto kColumnExists = R"(
select count(*)
from information_schema.columns
where table_schema = database()
  and table_name = :tabela
  and column_name = :coluna)";

QString quoted(const QString &identifier)
{
    QString escaped = identifier;
    // A backtick inside a name is doubled so that it cannot end the identifier: a`b becomes
    // `a``b`.
    escaped.replace(u'`', QStringLiteral("``"));
    return u'`' + escaped + u'`';
}

} // namespace

bool columnExists(const QString &table, const QString &column, QObject *owner)
{
    auto query = std::make_unique<platform::Query>(owner);
    query->setSql(QString::fromLatin1(kColumnExists));
    // Table names are folded to lower case by the server (lower_case_table_names).
    query->bind(QStringLiteral("tabela"), table.toLower());
    query->bind(QStringLiteral("coluna"), column);
    query->Open();
    // count(*) without grouping returns one row even when nothing matches, so the field can be
    // read without an emptiness check.
    return query->fieldAt(0).AsInteger() > 0;
}

QList<Reference> moneyReferences(const QString &registerTable, const QString &message)
{
    QList<Reference> references;
    for (const finance::MoneyColumn &c : finance::moneyColumns())
        if (registerTable.compare(QLatin1String(c.registerTable), Qt::CaseInsensitive) == 0)
            references.append({QString::fromLatin1(c.table), QString::fromLatin1(c.column),
                               message.contains(QLatin1String("%1")) ? message.arg(QString::fromUtf8(c.rows))
                                                                     : message});
    return references;
}

QString firstReferenceTo(const QVariant &key, const QList<Reference> &references, QObject *owner, bool locked)
{
    for (const Reference &reference : references) {
        if (!columnExists(reference.table, reference.column, owner))
            continue;
        // The names come from the program's own list, never from the user.
        auto query = std::make_unique<platform::Query>(owner);
        // One arg call fills all four places in a single pass, so a "%1" inside the condition
        // would stay as written. The lock clause has to follow the limit in MySQL's syntax.
        query->setSql(QStringLiteral("select 1 from %1 where %2 = :chave %3 limit 1%4")
                          .arg(quoted(reference.table), quoted(reference.column), reference.condition,
                               locked ? QStringLiteral(" lock in share mode") : QString()));
        query->bind(QStringLiteral("chave"), key);
        query->Open();
        // The first hit ends the walk, so with locked the later references are neither read nor
        // locked.
        if (!query->IsEmpty())
            return reference.message;
    }
    return {};
}
