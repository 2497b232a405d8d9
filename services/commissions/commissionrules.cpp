#include "services/commissions/commissionrules.h"

#include "core/finance/commissionpayable.h"
#include "core/session/logincontext.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/numbers/clock.h"

#include <stdexcept>

using namespace platform;

namespace services {

namespace {

constexpr auto kConfirm = R"(
update pedido set situacao = 'C', UsurConf = :usuario, dtcaixa = :dtcaixa
where numped = :numped and situacao = 'P' and DtPagComissInicialVendedor is null)";

constexpr auto kPending = R"(
update pedido set situacao = 'P', UsurConf = null, dtcaixa = null
where numped = :numped and situacao = 'C' and DtPagComissInicialVendedor is null)";

constexpr auto kOrderPercent = R"(
update pedido set PercComiss = :perc, vlcomissao = vlliquido * :perc / 100
where numped = :numped and DtPagComissInicialVendedor is null)";

constexpr auto kLinePercent = R"(
update pedidoitens set vlcomissao = vlliq * :perc / 100
where coditem = :coditem and dtpagcomissao is null)";

constexpr auto kOrderFromLines = R"(
update pedido p
join (select numped, ifnull(sum(vlcomissao), 0) total from pedidoitens
      where numped = (select numped from pedidoitens where coditem = :coditem)) l
  on l.numped = p.numped
set p.vlcomissao = l.total, p.PercComiss = l.total * 100 / nullif(p.vlliquido, 0))";

// The settlement's lines and orders, read under lock.
constexpr auto kSettledOrders = R"(
select numped from pedido
where codfunc = :codfunc and situacao = 'C' and DtPagComissInicialVendedor is null
for update)";

constexpr auto kSettledLines = R"(
select i.coditem, i.vlcomissao
from pedidoitens i
join pedido p on p.numped = i.numped
where i.codfunc = :codfunc and i.dtpagcomissao is null and p.situacao = 'C'
for update)";

constexpr auto kStampSettledLines = R"(
update pedidoitens i
join pedido p on p.numped = i.numped
set i.dtpagcomissao = :hoje
where i.codfunc = :codfunc and i.dtpagcomissao is null and p.situacao = 'C')";

constexpr auto kStampSettledOrders = R"(
update pedido set DtPagComissInicialVendedor = :hoje
where codfunc = :codfunc and situacao = 'C' and DtPagComissInicialVendedor is null)";

constexpr auto kBilledLines = R"(
select i.coditem, i.vlcomissao
from pedidoitens i
join pedido p on p.numped = i.numped
where i.codfunc = :codfunc and i.dtpagcomissao is null and p.dtfatura between :d1 and :d2
for update)";

constexpr auto kStampBilledLines = R"(
update pedidoitens i
join pedido p on p.numped = i.numped
set i.dtpagcomissao = :hoje
where i.codfunc = :codfunc and i.dtpagcomissao is null and p.dtfatura between :d1 and :d2)";

int run(const char *sql, const QVariantMap &values)
{
    Query statement(nullptr);
    statement.setSql(QString::fromLatin1(sql));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        statement.bind(it.key(), it.value());
    return statement.ExecSQL();
}

// The rows the statement locks: their count and the sum of their commissions.
struct Locked
{
    int rows = 0;
    QList<Money> commissions;
};

Locked lock(const char *sql, const QVariantMap &values)
{
    Query rows(nullptr);
    rows.setSql(QString::fromLatin1(sql));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        rows.bind(it.key(), it.value());
    rows.Open();
    Locked locked;
    const int commission = rows.FindField(QStringLiteral("vlcomissao")) ? 1 : 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        ++locked.rows;
        if (commission)
            locked.commissions.append(rows.FieldByName(QStringLiteral("vlcomissao")).AsMoney());
    }
    return locked;
}

// The marks must fall on exactly the rows read under lock.
void stamp(const char *sql, const QVariantMap &values, int expected)
{
    if (run(sql, values) != expected)
        throw std::runtime_error(
            "A comissão mudou em outra estação enquanto era paga. Pesquise novamente.");
}

} // namespace

std::optional<double> typedPercent(const QString &text)
{
    QString plain = text.trimmed();
    plain.replace(u',', u'.');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

bool confirmOrder(qint64 numped, const QDate &dtcaixa)
{
    return run(kConfirm, {{QStringLiteral("usuario"), CurrentUserCode},
                          {QStringLiteral("dtcaixa"), dtcaixa},
                          {QStringLiteral("numped"), numped}}) > 0;
}

bool setOrderPending(qint64 numped)
{
    return run(kPending, {{QStringLiteral("numped"), numped}}) > 0;
}

bool setOrderPercent(qint64 numped, double percent)
{
    return run(kOrderPercent,
               {{QStringLiteral("perc"), percent}, {QStringLiteral("numped"), numped}}) > 0;
}

bool setLinePercent(qint64 coditem, double percent, bool rewriteOrder)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> bool {
        Transaction transaction;
        const bool changed = run(kLinePercent, {{QStringLiteral("perc"), percent},
                                                {QStringLiteral("coditem"), coditem}}) > 0;
        if (changed && rewriteOrder)
            run(kOrderFromLines, {{QStringLiteral("coditem"), coditem}});
        transaction.commit();
        return changed;
    });
}

Money commissionToPay(const QList<Money> &commissions)
{
    Money total;
    for (const Money commission : commissions)
        total += commission;
    return total.roundTo(2, RoundingMode::HalfAwayFromZero);
}

const char *const kSettlementList = R"(
select f.codfunc, ifnull(f.Apelido, f.nome) nome2,
       ifnull((select sum(i.vlcomissao)
               from pedidoitens i
               join pedido c on c.numped = i.numped
               where i.codfunc = f.codfunc and i.dtpagcomissao is null and c.situacao = 'C'), 0)
           comissao,
       o.valor, f.nome, f.cpf
from (select p.codfunc, ifnull(sum(p.vlliquido), 0) valor
      from pedido p
      join cadcliente c on c.codcli = p.codcli
      where p.situacao = 'C' and p.DtPagComissInicialVendedor is null
      group by p.codfunc) o
join cadfunc f on f.codfunc = o.codfunc
order by nome2, f.codfunc)";

const char *const kSettlementTotals = R"(
select count(*) quantidade, ifnull(sum(p.vlliquido), 0) total
from pedido p
join cadcliente c on c.codcli = p.codcli
join cadfunc f on f.codfunc = p.codfunc
where p.situacao = 'C' and p.DtPagComissInicialVendedor is null)";

std::optional<Payment> settleSalesperson(qint64 codfunc, const QString &historico,
                                         const QVariant &codconta)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> std::optional<Payment> {
        const QDate today = Clock::today();
        const QVariantMap who{{QStringLiteral("codfunc"), codfunc}};
        QVariantMap stamped = who;
        stamped.insert(QStringLiteral("hoje"), today);
        Transaction transaction;
        const Locked orders = lock(kSettledOrders, who);
        const Locked lines = lock(kSettledLines, who);
        if (orders.rows == 0 && lines.rows == 0)
            return std::nullopt;
        Payment payment{commissionToPay(lines.commissions), lines.rows, orders.rows};
        if (!payment.amount.isZero())
            finance::bookCommissionPayable(codfunc, payment.amount, historico, codconta, today);
        stamp(kStampSettledLines, stamped, lines.rows);
        stamp(kStampSettledOrders, stamped, orders.rows);
        transaction.commit();
        return payment;
    });
}

std::optional<Payment> payBilledLines(qint64 codfunc, const QDate &first, const QDate &last,
                                      const QString &historico, const QVariant &codconta)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> std::optional<Payment> {
        const QDate today = Clock::today();
        QVariantMap values{{QStringLiteral("codfunc"), codfunc},
                           {QStringLiteral("d1"), first},
                           {QStringLiteral("d2"), last}};
        Transaction transaction;
        const Locked lines = lock(kBilledLines, values);
        if (lines.rows == 0)
            return std::nullopt;
        const Payment payment{commissionToPay(lines.commissions), lines.rows, 0};
        finance::bookCommissionPayable(codfunc, payment.amount, historico, codconta, today);
        values.insert(QStringLiteral("hoje"), today);
        stamp(kStampBilledLines, values, lines.rows);
        transaction.commit();
        return payment;
    });
}

} // namespace services
