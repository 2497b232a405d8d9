/*
 * Writes rows to the stock movement log, either one from a filled Movement or one per line of an
 * order, the latter copied inside the database. Both ways stamp the logged-in user and a single
 * reading of the clock. Neither touches the product's stock nor opens a transaction, so the caller
 * has to do both.
 */
#include "app/stockmovements.h"

#include "app/logincontext.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/numbers/clock.h"

namespace stockmovements {

namespace {

constexpr auto kInsert = R"(
insert into extratoitens
    (codprod, qt, tipo, numped, codcli, numnota, codfornec, numinvent, codusur, usuario, dtmov, hora)
values
    (:codprod, :qt, :tipo, :numped, :codcli, :numnota, :codfornec, :numinvent, :codusur, :usuario,
     :dtmov, :hora))";

// The join drops order lines whose product is not in cadprod, and a null quantity is logged as 0.
// The note, supplier and inventory columns are not named, so they take the table's defaults.
constexpr auto kInsertOrderLines = R"(
insert into extratoitens (codprod, qt, tipo, numped, codcli, codusur, usuario, dtmov, hora)
select pedidoitens.codprod, ifnull(pedidoitens.qt, 0), :tipo, :numped, pedidoitens.codcli, :codusur,
       :usuario, :dtmov, :hora
from pedidoitens
join cadprod on cadprod.codprod = pedidoitens.codprod
where pedidoitens.numped = :numped
order by pedidoitens.coditem)";

} // namespace

void record(const Movement &movement, platform::Connection *connection)
{
    platform::Query insert(nullptr, connection);
    insert.setSql(QString::fromLatin1(kInsert));
    // The clock is read once, so the date and the hour belong to the same moment even around
    // midnight.
    const QDateTime now = platform::Clock::now();
    insert.bind(QStringLiteral("codprod"), movement.codprod)
        .bind(QStringLiteral("qt"), movement.qt)
        .bind(QStringLiteral("tipo"), movement.tipo)
        .bind(QStringLiteral("numped"), movement.numped)
        .bind(QStringLiteral("codcli"), movement.codcli)
        .bind(QStringLiteral("numnota"), movement.numnota)
        .bind(QStringLiteral("codfornec"), movement.codfornec)
        .bind(QStringLiteral("numinvent"), movement.numinvent)
        .bind(QStringLiteral("codusur"), CurrentUserCode.toInt())
        .bind(QStringLiteral("usuario"), CurrentLogin)
        .bind(QStringLiteral("dtmov"), now.date())
        .bind(QStringLiteral("hora"), now.time().toString(QStringLiteral("HH:mm:ss")));
    insert.ExecSQL();
}

int recordOrderLines(qint64 numped, const QString &tipo, platform::Connection *connection)
{
    platform::Query insert(nullptr, connection);
    insert.setSql(QString::fromLatin1(kInsertOrderLines));
    const QDateTime now = platform::Clock::now();
    insert.bind(QStringLiteral("tipo"), tipo)
        .bind(QStringLiteral("numped"), numped)
        .bind(QStringLiteral("codusur"), CurrentUserCode.toInt())
        .bind(QStringLiteral("usuario"), CurrentLogin)
        .bind(QStringLiteral("dtmov"), now.date())
        .bind(QStringLiteral("hora"), now.time().toString(QStringLiteral("HH:mm:ss")));
    return insert.ExecSQL();
}

} // namespace stockmovements
