/*
 * Moves orders on and off delivery loads, puts goods on a load and cancels a load, each as one
 * transaction inside retryOnConflict. Joining and cancelling first call lockOpenLoad, and loading
 * goods first calls holdLoad, so the load is checked before a row is written. An order's load is
 * kept twice, in pedido and in pedidoitens, and the updates go in pairs to keep the two alike. The
 * affected row count that run returns decides most outcomes reported to the caller.
 */
#include "sales/loads/loads.h"

#include "core/sales/deliveryloads.h"
#include "core/session/logincontext.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/numbers/format.h"
#include "platform/numbers/typednumber.h"

using namespace platform;
using namespace Qt::StringLiterals;

namespace loads {

// A load fresh from the register has codos 0 and no dtconclusao, so it passes; one with codos 12
// or with a conclusion date does not.
const char *const kOpenLoadsByCode = R"sql(
select codlote, lote, CodFunc
from cadlote
where dtconclusao is null and (codos is null or codos = 0)
order by codlote)sql";

const char *const kOpenLoadsByName = R"sql(
select codlote, lote, CodFunc
from cadlote
where dtconclusao is null and (codos is null or codos = 0)
order by lote, codlote)sql";

namespace {

// Only an order in no load (null, or the 0 the sales order screens write)
// joins one: of two workstations putting it on two loads, the second finds it
// taken.
constexpr auto kJoinOrder =
    "update pedido set lote = :lote where numped = :numped and (lote is null or lote = 0)";
// Needs no test of the lines' current load: it runs only after kJoinOrder has changed the order's
// row in the same transaction.
constexpr auto kJoinLines = "update pedidoitens set lote = :lote where numped = :numped";

// The load is in the condition too, so an order that has moved from load 5 to load 7 is left alone
// when 5 tries to release it.
constexpr auto kLeaveOrder = "update pedido set lote = null where numped = :numped and lote = :lote";
constexpr auto kLeaveLines = "update pedidoitens set lote = null where numped = :numped and lote = :lote";

constexpr auto kReleaseOrders = "update pedido set lote = null where lote = :lote";
constexpr auto kReleaseLines = "update pedidoitens set lote = null where lote = :lote";
constexpr auto kDeleteLoad = "delete from cadlote where codlote = :lote";

// The key on (CodLote, CodProd) keeps the product once on the load, also
// against another workstation loading it at the same moment.
constexpr auto kLoadProduct = R"sql(
insert ignore into loteitens (CodProd, Data, Hora, CodUsuario, Usuario, Qtde, CodLote, Preco)
values (:codprod, current_date, current_time, :codusuario, :usuario, :qtde, :lote, :preco))sql";

// Returns the affected rows of one statement. The updates that join or leave change lote on the
// row they match, so 0 there means that no row met the condition.
int run(const char *sql, std::initializer_list<std::pair<QString, QVariant>> values)
{
    Query statement(nullptr);
    statement.setSql(QString::fromLatin1(sql));
    for (const auto &[name, value] : values)
        statement.bind(name, value);
    return statement.ExecSQL();
}

} // namespace

QString noLoadChosen()
{
    return u"É necessário selecionar um lote para que o processo seja feito."_s;
}

bool isLoad(const QString &code)
{
    // " 12 " is a load; "0", blanks, "-3" and "abc" are not, since toLongLong gives 0 for text
    // that is no number.
    const QString trimmed = code.trimmed();
    return !trimmed.isEmpty() && trimmed != u"0"_s && trimmed.toLongLong() > 0;
}

Joining assignOrder(qint64 codlote, qint64 numped)
{
    return retryOnConflict(nullptr, [&] {
        Transaction transaction;
        if (!orders::lockOpenLoad(codlote))
            return Joining::LoadNotOpen;
        // The conditional update is both the check and the claim; on 0 rows the body returns
        // before the lines are touched or anything is committed.
        if (run(kJoinOrder, {{u"lote"_s, codlote}, {u"numped"_s, numped}}) == 0)
            return Joining::OrderTaken;
        run(kJoinLines, {{u"lote"_s, codlote}, {u"numped"_s, numped}});
        transaction.commit();
        return Joining::Joined;
    });
}

bool releaseOrder(qint64 codlote, qint64 numped)
{
    return retryOnConflict(nullptr, [&] {
        Transaction transaction;
        if (run(kLeaveOrder, {{u"lote"_s, codlote}, {u"numped"_s, numped}}) == 0)
            return false;
        run(kLeaveLines, {{u"lote"_s, codlote}, {u"numped"_s, numped}});
        transaction.commit();
        return true;
    });
}

Cancelling cancelLoad(qint64 codlote)
{
    return retryOnConflict(nullptr, [&] {
        Transaction transaction;
        if (!orders::lockOpenLoad(codlote))
            return Cancelling::NotOpen;
        // Orders and lines are released and the load row deleted under one commit, so no other
        // workstation sees the load gone with its orders still pointing at it.
        run(kReleaseOrders, {{u"lote"_s, codlote}});
        run(kReleaseLines, {{u"lote"_s, codlote}});
        run(kDeleteLoad, {{u"lote"_s, codlote}});
        transaction.commit();
        return Cancelling::Cancelled;
    });
}

Loading loadProduct(qint64 codlote, qint64 codprod, double qtde, Money preco)
{
    return retryOnConflict(nullptr, [&] {
        Transaction transaction;
        // Held while the line goes in: a load cancelled meanwhile keeps no goods.
        if (!orders::holdLoad(codlote))
            return Loading::LoadGone;
        // insert ignore turns a duplicate product into 0 affected rows instead of an error, which
        // becomes AlreadyOnLoad; the quantity and price loaded first stay.
        const bool loaded = run(kLoadProduct, {{u"codprod"_s, codprod},
                                               {u"codusuario"_s, CurrentUserCode.toLongLong()},
                                               {u"usuario"_s, CurrentLogin},
                                               {u"qtde"_s, qtde},
                                               {u"lote"_s, codlote},
                                               {u"preco"_s, preco.toDouble()}}) > 0;
        transaction.commit();
        return loaded ? Loading::Loaded : Loading::AlreadyOnLoad;
    });
}

QString loadGone(qint64 codlote)
{
    return u"O carregamento %1 não existe mais: foi cancelado em outra estação. Nada foi gravado."_s.arg(codlote);
}

TypedNumber typedQuantityRule()
{
    TypedNumber rule = TypedNumber::quantity();
    rule.negative = true; // refused by the screen as "not above zero"
    return rule;
}

double typedQuantity(const QString &text)
{
    return readTypedNumber(text, typedQuantityRule());
}

} // namespace loads
