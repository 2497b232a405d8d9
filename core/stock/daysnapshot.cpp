#include "core/stock/daysnapshot.h"

#include "platform/connection.h"
#include "platform/data/statement.h"

namespace stock::snapshot {

namespace {

// The last day of the row still holding a product's figures.
#define STILL_HOLDING "'9999-12-31'"

// A row stands for its own day when it has no last day; one with a last day
// stands for the snapshot days from its first to its last, and reads with
// the day's user and time, as a row written that day would. %1: a further
// condition on e. %2: the alias.
constexpr auto kDayRows = R"(
(select e.codinventario, e.codprod, e.qt, e.dtestoque, e.codusur, e.usuario, e.hora, e.quota, e.vlcusto,
        e.custocont
 from estoque e
 where e.dtestoque = :dia and e.dtfinal is null%1
 union all
 select e.codinventario, e.codprod, e.qt, d.dia, d.codusur, d.usuario, d.hora, e.quota, e.vlcusto, e.custocont
 from estoquedias d
 join estoque e on e.dtfinal >= d.dia and e.dtestoque <= d.dia
 where d.dia = :dia%1) %2)";

constexpr auto kTakenToday = R"(
select 1 from estoquedias where dia = current_date
union all
select 1 from estoque where dtestoque = current_date and dtfinal is null
limit 1)";

// The day taken, or, when another workstation took it meanwhile, nothing
// (after waiting for its transaction).
constexpr auto kTakeDay = R"(
insert ignore into estoquedias (dia, codusur, usuario, hora)
values (current_date, :codusur, :usuario, current_time))";

// The products changed since the last snapshot read them (db/94), taken by
// this one: a product changed again while it runs waits for its end and is
// marked again, for the next.
constexpr auto kTakeChanged = "update estoquealterado set tomado = 'S'";
constexpr auto kForgetTaken = "delete from estoquealterado where tomado = 'S'";

// Today's row of each changed resale product whose figures differ from its
// row still holding (compared as the snapshot writes them, nulls as 0), or
// that has none (new, or for resale again), in product order: the changed
// products only, each with its row still holding through the index.
constexpr auto kWriteChanged = R"(
insert into estoque (codprod, qt, dtestoque, codusur, usuario, hora, quota, vlcusto, custocont, dtfinal)
select p.codprod, ifnull(p.qtestoque, 0), current_date, :codusur, :usuario, current_time,
       ifnull(p.quota, 0), ifnull(p.pcusto, 0), ifnull(p.custocont, 0), )" STILL_HOLDING R"(
from estoquealterado a
join cadprod p on p.codprod = a.codprod
left join estoque e force index (ix_estoque_produto_final)
       on e.codprod = p.codprod and e.dtfinal = )" STILL_HOLDING R"(
where a.tomado = 'S' and p.revenda = 'S'
  and (e.codinventario is null
       or not (e.qt <=> ifnull(p.qtestoque, 0) and e.quota <=> ifnull(p.quota, 0)
               and e.vlcusto <=> ifnull(p.pcusto, 0) and e.custocont <=> ifnull(p.custocont, 0)))
order by p.codprod)";

// The earlier row still holding of each product given a row today ends the
// day before, found from today's rows.
constexpr auto kEndReplaced = R"(
update estoque t force index (ix_estoque_dia_produto)
join estoque e force index (ix_estoque_produto_final)
  on e.codprod = t.codprod and e.dtfinal = )" STILL_HOLDING R"( and e.dtestoque < t.dtestoque
set e.dtfinal = current_date - interval 1 day
where t.dtestoque = current_date and t.dtfinal = )" STILL_HOLDING;

// The row still holding of a changed product no longer for resale ends the
// day before. (A product's row is read only with its product's register row,
// so a deleted product's row is never read again and is left as it is.)
constexpr auto kEndNotForResale = R"(
update estoquealterado a
join cadprod p on p.codprod = a.codprod
join estoque e force index (ix_estoque_produto_final)
  on e.codprod = p.codprod and e.dtfinal = )" STILL_HOLDING R"(
set e.dtfinal = current_date - interval 1 day
where a.tomado = 'S' and (p.revenda < 'S' or p.revenda > 'S' or p.revenda is null))";

// Keeping a day apart: the rows standing for it past their own first day or
// up to a later last day give those parts to rows of their own, and become
// the day's rows, as that day's snapshot wrote them. %1: a further
// condition on e.
constexpr auto kPartAfter = R"(
insert into estoque (codprod, qt, dtestoque, codusur, usuario, hora, quota, vlcusto, custocont, dtfinal)
select e.codprod, e.qt, d.dia + interval 1 day, e.codusur, e.usuario, e.hora, e.quota, e.vlcusto, e.custocont,
       e.dtfinal
from estoquedias d
join estoque e on e.dtfinal > d.dia and e.dtestoque <= d.dia
where d.dia = :dia%1
order by e.codprod)";
constexpr auto kPartBefore = R"(
insert into estoque (codprod, qt, dtestoque, codusur, usuario, hora, quota, vlcusto, custocont, dtfinal)
select e.codprod, e.qt, e.dtestoque, e.codusur, e.usuario, e.hora, e.quota, e.vlcusto, e.custocont,
       d.dia - interval 1 day
from estoquedias d
join estoque e on e.dtfinal >= d.dia and e.dtestoque < d.dia
where d.dia = :dia%1
order by e.codprod)";
constexpr auto kTheDaysOwn = R"(
update estoquedias d
join estoque e on e.dtfinal >= d.dia and e.dtestoque <= d.dia
set e.dtestoque = d.dia, e.dtfinal = null, e.codusur = d.codusur, e.usuario = d.usuario, e.hora = d.hora
where d.dia = :dia%1)";

} // namespace

QString dayRows(const QString &alias, const QString &condition)
{
    return QString::fromLatin1(kDayRows).arg(condition.isEmpty() ? QString() : QStringLiteral(" and ") + condition,
                                             alias);
}

bool takenToday(platform::Connection *connection)
{
    return platform::sql::any(kTakenToday, {}, connection);
}

bool takeToday(const QString &userCode, const QString &login, platform::Connection *connection)
{
    if (platform::sql::run(kTakeDay, {{"codusur", userCode}, {"usuario", login}}, connection) == 0)
        return false;
    platform::sql::run(kTakeChanged, {}, connection);
    platform::sql::run(kWriteChanged, {{"codusur", userCode}, {"usuario", login}}, connection);
    platform::sql::run(kEndReplaced, {}, connection);
    platform::sql::run(kEndNotForResale, {}, connection);
    platform::sql::run(kForgetTaken, {}, connection);
    return true;
}

void keepDayApart(const QDate &day, std::optional<qint64> codinventario, platform::Connection *connection)
{
    const QString only = codinventario ? QStringLiteral(" and e.codinventario = :codigo") : QString();
    for (const char *statement : {kPartAfter, kPartBefore, kTheDaysOwn}) {
        const QString sql = QString::fromLatin1(statement).arg(only);
        if (codinventario)
            platform::sql::run(sql, {{"dia", day}, {"codigo", *codinventario}}, connection);
        else
            platform::sql::run(sql, {{"dia", day}}, connection);
    }
}

} // namespace stock::snapshot
