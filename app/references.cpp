#include "app/references.h"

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
    return query->fieldAt(0).AsInteger() > 0;
}

QString firstReferenceTo(const QVariant &key, const QList<Reference> &references, QObject *owner, bool locked)
{
    for (const Reference &reference : references) {
        if (!columnExists(reference.table, reference.column, owner))
            continue;
        // The names come from the program's own list, never from the user.
        auto query = std::make_unique<platform::Query>(owner);
        query->setSql(QStringLiteral("select 1 from %1 where %2 = :chave limit 1%3")
                          .arg(quoted(reference.table), quoted(reference.column),
                               locked ? QStringLiteral(" lock in share mode") : QString()));
        query->bind(QStringLiteral("chave"), key);
        query->Open();
        if (!query->IsEmpty())
            return reference.message;
    }
    return {};
}
