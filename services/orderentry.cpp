#include "services/orderentry.h"

#include "app/fieldkit.h"
#include "app/logincontext.h"
#include "app/tfrmmodelo.h"
#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/numbers/money.h"
#include "platform/numbers/typednumber.h"

#include <QLineEdit>
#include <QScopeGuard>

namespace services {

namespace {

constexpr auto kLockOrder = R"(
select dtfatura
from pedido
where numped = :numped
for update)";

constexpr auto kLockLostHeader = R"(
select count(*)
from pedido
where numped = :numped
  and tipopedido = :tipo
  and codusur = :codusur
  and usuariodig = :usuariodig
  and ifnull(codcli, 0) = 0
  and dtfatura is null
for update)";

constexpr auto kLostHeaderLines = R"(
select count(*)
from pedidoitens
where numped = :numped
for update)";

} // namespace

void postNewHeader(platform::Query *header, qint64 &lost, const std::function<void()> &gaveUp)
{
    qint64 given = 0;
    header->BeforeCommit = [&given](platform::Query &) {
        given = platform::sql::value("select last_insert_id()").toLongLong();
        return true;
    };
    const auto unhooked = qScopeGuard([header] { header->BeforeCommit = nullptr; });
    try {
        header->Post();
    } catch (...) {
        lost = given;
        header->Cancel();
        gaveUp();
        throw;
    }
}

void dropLostHeader(qint64 numped, const QString &kind)
{
    platform::retryOnConflict(nullptr, [&] {
        platform::Transaction transaction;
        if (platform::sql::value(kLockLostHeader, {{"numped", numped},
                                                   {"tipo", kind},
                                                   {"codusur", CurrentUserCode},
                                                   {"usuariodig", CurrentLogin}})
                    .toInt() > 0 &&
            platform::sql::value(kLostHeaderLines, {{"numped", numped}}).toInt() == 0)
            platform::sql::run("delete from pedido where numped = :numped", {{"numped", numped}});
        transaction.commit();
    });
}

bool deleteUnbilledOrder(qint64 numped)
{
    return platform::retryOnConflict(nullptr, [numped] {
        platform::Transaction transaction;
        const QVariant billed = platform::sql::value(kLockOrder, {{"numped", numped}});
        // An order the cash desk billed meanwhile keeps its row and its title.
        if (billed.isValid() && !billed.isNull())
            return false;
        // Whatever the order's movement rows took goes back before they go.
        stock::giveBackOrder(numped, {stock::PutOnOrder, stock::TakenOffOrder, stock::BilledAtCashDesk});
        for (const char *sql : {"delete from pedido where numped = :numped",
                                "delete from pedidoitens where numped = :numped",
                                "delete from extratoitens where numped = :numped"})
            platform::sql::run(sql, {{"numped", numped}});
        transaction.commit();
        return true;
    });
}

bool figureAccepted(QLineEdit *edit)
{
    const QString refused = edit->text().trimmed().isEmpty() ? QString() : typedFigureError(edit);
    if (refused.isEmpty())
        return true;
    platform::Warn(nullptr, refused, platform::titles::Atencao);
    edit->setFocus();
    edit->selectAll();
    return false;
}

platform::Money lineFigure(const QLineEdit *edit)
{
    if (edit->text().trimmed().isEmpty())
        return platform::Money();
    if (figureRule(edit))
        return typedMoney(edit);
    // A price or total the screen worked out, not typed, as it reads.
    return platform::Money::parse(TfrmModelo::StripDots(edit->text()).trimmed());
}

} // namespace services
