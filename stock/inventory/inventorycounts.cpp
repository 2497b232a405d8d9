/*
 * Opens, fills, empties, deletes and applies counts for both table families with shared SQL, into
 * which the table names of a Family are put. Work on an existing count runs in a transaction that
 * first locks the header through lockCount and decides from the state read there, so two
 * workstations on the same count take turns. A header starts at 'N' and markApplied turns it to
 * 'S', after which the functions here refuse to change it. Applying goes through applyCount, which
 * runs the family's own stock step and the marking under one commit. Refusals come back as enum
 * values or false, before that commit.
 */
#include "stock/inventory/inventorycounts.h"

#include "core/session/logincontext.h"
#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"

#include <functional>

namespace inventory {

namespace {

// %1 the header table.
constexpr auto kOpen = R"(
insert into %1 (dtinvent, codusur, usuario, atualizado)
values (:dtinvent, :codusur, :usuario, 'N'))";
// last_insert_id() belongs to the connection, so inserts from other workstations do not disturb
// it, but it has to run on the connection that did the insert.
constexpr auto kNewKey = "select last_insert_id()";

// The row lock lasts until the transaction ends, so a second operation on the same count waits
// here and then reads the state the first one left.
constexpr auto kLockHeader = R"(
select atualizado
from %1
where codinvent = :codinvent
for update)";

// Read after the header is locked, so the answer still holds when addLine inserts.
constexpr auto kHasLine = R"(
select count(*)
from %1
where codinvent = :codinvent
  and codprod = :codprod)";

// Has no :codprod, so count() is called for it with an invalid QVariant.
constexpr auto kHasLines = "select count(*) from %1 where codinvent = :codinvent";

// %1 the lines, %2 their cost column. Stock and cost as the product holds them.
constexpr auto kInsertLine = R"(
insert into %1 (codinvent, codprod, qt, codfunccont, dtcont, codusurdig, usuariodig, qtantestoque, %2)
select :codinvent, codprod, :qt, :codfunc, current_date, :codusur, :usuario, ifnull(qtestoque, 0), ifnull(pcusto, 0)
from cadprod
where codprod = :codprod)";

// %1 the lines, %2 the header.
constexpr auto kDeleteLine = R"(
delete %1
from %1
join %2 on %2.codinvent = %1.codinvent
where %1.codinvent = :codinvent
  and %1.codprod = :codprod
  and %2.atualizado = 'N')";

// The state is tested again in the statement itself, so an applied header is left alone whatever
// the caller checked.
constexpr auto kDeleteCount = "delete from %1 where codinvent = :codinvent and atualizado = 'N'";

// Every product of the register without a line in the count, counted 0.
constexpr auto kZeroUncounted = R"(
insert into itensinventario (codinvent, codprod, qt, codfunccont, dtcont, codusurdig, usuariodig, qtantestoque,
                             pcusto)
select :codinvent, cadprod.codprod, 0, 0, current_date, :codusur, :usuario, ifnull(cadprod.qtestoque, 0), 0
from cadprod
where not exists (select 1
                  from itensinventario
                  where itensinventario.codinvent = :codinvent
                    and itensinventario.codprod = cadprod.codprod))";

// %1 the lines.
constexpr auto kCounted = "select codprod, qt from %1 where codinvent = :codinvent";

// Has no test of the old state: applyCount has already refused an applied count under the lock.
constexpr auto kMarkApplied = R"(
update %1
set dtatualiza = current_date, atualizado = 'S', codusuratualiza = :codusur, usuarioatualiza = :usuario
where codinvent = :codinvent)";

// Table and column names cannot be bound as parameters, so they go in as text and must come from a
// Family, never from something typed. arg() fills every occurrence of the marker.
QString sql(const char *text, const QString &a)
{
    return QString::fromLatin1(text).arg(a);
}

// Fills %1 and %2 in one pass. For the physical family kDeleteLine begins "delete itensinventario
// from itensinventario join cadinventario".
QString sql(const char *text, const QString &a, const QString &b)
{
    return QString::fromLatin1(text).arg(a, b);
}

// The user, where the statement names him; the day is the server's
// (current_date in the statement).
platform::Query &stamp(platform::Query &query)
{
    // The names are read from the statement, so setSql has to come before stamp.
    const QStringList named = query.paramNames();
    // The user is read at each call, so a line carries whoever is logged in when it is written.
    const std::pair<QString, QVariant> values[] = {{QStringLiteral("codusur"), CurrentUserCode.toInt()},
                                                   {QStringLiteral("usuario"), CurrentLogin}};
    for (const auto &[name, value] : values) {
        if (named.contains(name, Qt::CaseInsensitive))
            query.bind(name, value);
    }
    // Gives back the query it was handed, so callers go on binding their own parameters in the
    // same chain.
    return query;
}

// The count's state read under a lock of its header: "N", "S", or empty for
// a count that does not exist.
QString lockCount(const Family &family, qint64 codinvent, platform::Connection *connection)
{
    // Has to run inside the caller's transaction and on its connection; otherwise the lock would
    // not cover the statements that follow.
    platform::Query query(nullptr, connection);
    query.setSql(sql(kLockHeader, family.header));
    query.bind(QStringLiteral("codinvent"), codinvent).Open();
    if (query.IsEmpty())
        return {};
    const QString state = query.FieldByName(QStringLiteral("atualizado")).AsString();
    // Any state but "S" is reported as "N", which leaves callers three values to tell apart.
    return state == u"S" ? state : QStringLiteral("N");
}

// Runs a count(*) statement, which gives one row even when nothing matches, so the first field is
// read without an empty check. An invalid `codprod` is not bound.
int count(const QString &text, qint64 codinvent, const QVariant &codprod, platform::Connection *connection)
{
    platform::Query query(nullptr, connection);
    query.setSql(text);
    query.bind(QStringLiteral("codinvent"), codinvent);
    if (codprod.isValid())
        query.bind(QStringLiteral("codprod"), codprod);
    query.Open();
    return int(query.fieldAt(0).AsInteger());
}

// Starts no transaction of its own: the mark stands or falls with the stock change made before it
// by applyCount.
void markApplied(const Family &family, qint64 codinvent, platform::Connection *connection)
{
    platform::Query query(nullptr, connection);
    query.setSql(sql(kMarkApplied, family.header));
    stamp(query).bind(QStringLiteral("codinvent"), codinvent).ExecSQL();
}

} // namespace

// Built at the first call and kept until the program ends, so callers may hold a pointer to it, as
// the typing windows' Setup does.
const Family &physicalCounts()
{
    static const Family family{QStringLiteral("cadinventario"), QStringLiteral("itensinventario"),
                               QStringLiteral("pcusto")};
    return family;
}

const Family &fiscalCounts()
{
    static const Family family{QStringLiteral("inventario"), QStringLiteral("inventarioitens"),
                               QStringLiteral("custocont")};
    return family;
}

// Needs no lockCount, since no one else can know the new number before the commit. The key is read
// inside the retried block, so the number returned belongs to the attempt that was committed.
qint64 openCount(const Family &family, const QDate &dtinvent, platform::Connection *connection)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> qint64 {
        platform::Transaction transaction(connection);
        platform::Query query(nullptr, connection);
        query.setSql(sql(kOpen, family.header));
        stamp(query).bind(QStringLiteral("dtinvent"), dtinvent).ExecSQL();
        query.setSql(QString::fromLatin1(kNewKey));
        query.Open();
        const qint64 key = query.fieldAt(0).AsInteger();
        query.Close();
        transaction.commit();
        return key;
    });
}

// Tests in order that the count exists, that it is open and that the product has no line yet, then
// inserts. For a product whose qtestoque is null, a quantity of 12 is stored as qt 12 with
// qtantestoque 0.
Line addLine(const Family &family, qint64 codinvent, qint64 codprod, double qt, qint64 codfunc,
             platform::Connection *connection)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> Line {
        platform::Transaction transaction(connection);
        const QString state = lockCount(family, codinvent, connection);
        if (state.isEmpty())
            return Line::NoCount;
        if (state == u"S")
            return Line::CountApplied;
        // The header lock keeps a second addLine on this count from slipping in between this test
        // and the insert.
        if (count(sql(kHasLine, family.items), codinvent, codprod, connection) > 0)
            return Line::Duplicate;
        platform::Query insert(nullptr, connection);
        insert.setSql(sql(kInsertLine, family.items, family.cost));
        stamp(insert)
            .bind(QStringLiteral("codinvent"), codinvent)
            .bind(QStringLiteral("codprod"), codprod)
            .bind(QStringLiteral("qt"), qt)
            .bind(QStringLiteral("codfunc"), codfunc);
        // The insert selects from cadprod, so an unknown product gives no row to insert; the zero
        // row count serves as the test that the product exists.
        if (insert.ExecSQL() == 0)
            return Line::NoProduct;
        transaction.commit();
        return Line::Inserted;
    });
}

// Serves both deleteLine overloads; a null `shown` leaves out the comparison with the row as the
// user saw it.
static bool deleteLineOnce(const Family &family, qint64 codinvent, qint64 codprod,
                           const platform::sql::RowAsRead *shown, platform::Connection *connection)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> bool {
        platform::Transaction transaction(connection);
        // Covers a missing count (empty state) and an applied one ("S") together, since the caller
        // only gets false for either.
        if (lockCount(family, codinvent, connection) != u"N")
            return false;
        // Compared inside the transaction and before the delete, so a row changed since it was
        // shown stops the work while the line is still there.
        if (shown)
            platform::sql::holdAsRead({*shown}, {}, connection);
        platform::Query query(nullptr, connection);
        query.setSql(sql(kDeleteLine, family.items, family.header));
        const int deleted =
            query.bind(QStringLiteral("codinvent"), codinvent).bind(QStringLiteral("codprod"), codprod).ExecSQL();
        transaction.commit();
        // Zero means the count is open but has no line for this product.
        return deleted > 0;
    });
}

bool deleteLine(const Family &family, qint64 codinvent, qint64 codprod, platform::Connection *connection)
{
    return deleteLineOnce(family, codinvent, codprod, nullptr, connection);
}

bool deleteLine(const Family &family, qint64 codinvent, qint64 codprod, const platform::sql::RowAsRead &shown,
                platform::Connection *connection)
{
    return deleteLineOnce(family, codinvent, codprod, &shown, connection);
}

// An applied count is answered with NoCount, just like a missing one; HasLines is given only for
// an open count.
Deleted deleteCount(const Family &family, qint64 codinvent, platform::Connection *connection)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> Deleted {
        platform::Transaction transaction(connection);
        if (lockCount(family, codinvent, connection) != u"N")
            return Deleted::NoCount;
        // Under the header lock addLine cannot put a line in between this test and the delete,
        // which would leave lines without a header.
        if (count(sql(kHasLines, family.items), codinvent, {}, connection) > 0)
            return Deleted::HasLines;
        platform::Query query(nullptr, connection);
        query.setSql(sql(kDeleteCount, family.header));
        query.bind(QStringLiteral("codinvent"), codinvent).ExecSQL();
        transaction.commit();
        return Deleted::Deleted;
    });
}

namespace {

// A count applied once: locked, refused when gone or already applied, its
// figures settled by `settle` and marked applied, all in one transaction run
// again whole when another workstation's transaction took its place.
Applied applyCount(const Family &family, qint64 codinvent, platform::Connection *connection,
                   const std::function<void()> &settle)
{
    // `settle` may run more than once, because a conflict repeats the whole block. It must keep to
    // database work on this connection, which an abandoned attempt takes back with it.
    return platform::retryOnConflict(connection, [&]() -> Applied {
        platform::Transaction transaction(connection);
        const QString state = lockCount(family, codinvent, connection);
        if (state.isEmpty())
            return Applied::NoCount;
        if (state == u"S")
            return Applied::AlreadyApplied;
        // The stock is settled before the mark, so an exception here leaves the count open, to be
        // applied again.
        settle();
        markApplied(family, codinvent, connection);
        transaction.commit();
        return Applied::Applied;
    });
}

} // namespace

// The choice about uncounted products is carried out inside the settle step, so the zero lines are
// committed together with the stock they cause, or not at all.
Applied applyPhysical(qint64 codinvent, bool zeroUncounted, platform::Connection *connection)
{
    const Family &family = physicalCounts();
    return applyCount(family, codinvent, connection, [&] {
        // Must come before settlePhysical, which is given the lines by kCounted. With products 1,
        // 2 and 3 and a line only for 1, lines of 0 are added for 2 and 3, and the statement then
        // yields all three.
        if (zeroUncounted) {
            platform::Query zero(nullptr, connection);
            zero.setSql(QString::fromLatin1(kZeroUncounted));
            stamp(zero).bind(QStringLiteral("codinvent"), codinvent).ExecSQL();
        }
        stock::settlePhysical(sql(kCounted, family.items), {{QStringLiteral("codinvent"), codinvent}}, codinvent,
                              connection);
    });
}

// Has no step for uncounted products: kCounted yields only those with a line, so the rest are not
// part of the settling.
Applied applyFiscal(qint64 codinvent, platform::Connection *connection)
{
    const Family &family = fiscalCounts();
    return applyCount(family, codinvent, connection, [&] {
        stock::settleFiscal(sql(kCounted, family.items), {{QStringLiteral("codinvent"), codinvent}}, connection);
    });
}

} // namespace inventory
