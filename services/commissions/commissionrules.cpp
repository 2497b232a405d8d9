#include "services/commissions/commissionrules.h"

#include "core/finance/commissionpayable.h"
#include "core/session/logincontext.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/typednumber.h"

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

// The orders a settlement counts: confirmed, not settled, of a registered
// customer and of a salesperson who is an employee, each with what it still
// owes its salesperson (its commission, which "Alterar Comissão" may have set
// apart from its lines, less what the payable form already paid on its lines,
// never below nothing) and how many of its lines are still unpaid. The list
// (%1 true) and the settlement of one salesperson (under lock) read these same
// rows, so that what is paid is what was listed.
constexpr auto kOwedOrders = R"(
select p.numped, p.codfunc, p.vlliquido,
       greatest(ifnull(p.vlcomissao, 0)
                - ifnull(sum(if(i.dtpagcomissao is null, 0, i.vlcomissao)), 0), 0) devido,
       count(i.coditem) - count(i.dtpagcomissao) abertas
from pedidosalvo p
join cadcliente c on c.codcli = p.codcli
join cadfunc f on f.codfunc = p.codfunc
left join pedidoitens i on i.numped = p.numped
where p.situacao = 'C' and p.DtPagComissInicialVendedor is null
  and %1
group by p.numped)";

constexpr auto kSettledOrdersLock = "%1\nfor update";
constexpr auto kSalespersonOrders = "p.codfunc = :codfunc";

// What the salesperson's row of the list adds up to now, over the orders
// just locked.
constexpr auto kSalespersonFigures = R"(
select ifnull(sum(d.devido), 0) comissao, ifnull(sum(d.vlliquido), 0) valor
from (%1) d)";

// The lines the settlement has just paid: those still unpaid on its orders,
// whoever sold them, so that the payable form does not pay them again. Runs
// before the orders are marked settled.
constexpr auto kStampSettledLines = R"(
update pedidoitens
set dtpagcomissao = :hoje
where numped in (:chaves)
  and dtpagcomissao is null)";

constexpr auto kStampSettledOrders = R"(
update pedido
set DtPagComissInicialVendedor = :hoje
where numped in (:chaves))";

constexpr auto kBilledLines = R"(
select i.coditem, i.vlcomissao
from pedidoitens i
join pedidosalvo p on p.numped = i.numped
where i.codfunc = :codfunc and i.dtpagcomissao is null and p.dtfatura between :d1 and :d2
for update)";

constexpr auto kBilledLinesTotal = R"(
select ifnull(sum(i.vlcomissao), 0) total
from pedidoitens i
join pedidosalvo p on p.numped = i.numped
where i.codfunc = :codfunc and i.dtpagcomissao is null and p.dtfatura between :d1 and :d2)";

constexpr auto kStampBilledLines = R"(
update pedidoitens i
join pedidosalvo p on p.numped = i.numped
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

// One change in a transaction of its own, run again whole when another
// workstation's transaction took its place, so that the clerk is not told of a
// conflict the server settled and made to do it again.
int runAlone(const char *sql, const QVariantMap &values, const sql::RowAsRead *listed = nullptr)
{
    return platform::retryOnConflict(nullptr, [&]() -> int {
        Transaction transaction;
        if (listed)
            sql::holdAsRead({*listed});
        const int changed = run(sql, values);
        transaction.commit();
        return changed;
    });
}

// The rows the statement locks: their count, the amounts of their column
// `amount` and the sum of their column `count`, when they have them.
struct Locked
{
    int rows = 0;
    QList<Money> commissions;
    int counted = 0;
};

Locked lock(const char *sql, const QVariantMap &values, const QString &amount,
            const QString &count = {})
{
    Query rows(nullptr);
    rows.setSql(QString::fromLatin1(sql));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        rows.bind(it.key(), it.value());
    rows.Open();
    Locked locked;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        ++locked.rows;
        locked.commissions.append(rows.FieldByName(amount).AsMoney());
        if (!count.isEmpty())
            locked.counted += rows.FieldByName(count).AsInteger();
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

std::optional<double> askPercent(QWidget *parent, const QString &title, const QString &prompt)
{
    // A commission is a share of the sale, never below nothing nor above
    // all of it.
    static constexpr TypedNumber kPercent{4, false, 100};
    QString typed;
    for (;;) {
        typed = InputBox(title, prompt, typed, parent);
        if (typed.isEmpty())
            return std::nullopt;
        if (typed.trimmed().isEmpty()) {
            Warn(parent, QStringLiteral("Valor informado inválido"), titles::Atencao);
            return std::nullopt;
        }
        const QString refusal = typedNumberError(typed, kPercent);
        if (refusal.isEmpty())
            return readTypedNumber(typed, kPercent);
        Warn(parent, refusal, titles::Atencao);
    }
}

sql::RowAsRead listedOrder(const Query &list, qint64 numped)
{
    const QString order = QString::number(numped);
    return sql::RowAsRead::of(list, QStringLiteral("pedido"), QStringLiteral("numped"), QStringLiteral("p"))
        .with(QStringLiteral("DtPagComissInicialVendedor"), QVariant())
        .tellAs(QStringLiteral("DtPagComissInicialVendedor"),
                QStringLiteral("A comissão do pedido %1 já foi acertada em outra estação; nada foi gravado.").arg(order))
        .tellAs(QStringLiteral("situacao"),
                QStringLiteral("A situação do pedido %1 mudou em outra estação; nada foi gravado.").arg(order))
        .figure(QStringLiteral("vlliquido"), QStringLiteral("O valor do pedido %1").arg(order))
        .figure(QStringLiteral("vlcomissao"), QStringLiteral("A comissão do pedido %1").arg(order))
        .figure(QStringLiteral("PercComiss"), QStringLiteral("O percentual de comissão do pedido %1").arg(order));
}

bool confirmOrder(qint64 numped, const QDate &dtcaixa, const sql::RowAsRead *listed)
{
    return runAlone(kConfirm,
                    {{QStringLiteral("usuario"), CurrentUserCode.toInt()},
                     {QStringLiteral("dtcaixa"), dtcaixa},
                     {QStringLiteral("numped"), numped}},
                    listed) > 0;
}

bool setOrderPending(qint64 numped, const sql::RowAsRead *listed)
{
    return runAlone(kPending, {{QStringLiteral("numped"), numped}}, listed) > 0;
}

bool setOrderPercent(qint64 numped, double percent, const sql::RowAsRead *listed)
{
    return runAlone(kOrderPercent, {{QStringLiteral("perc"), percent}, {QStringLiteral("numped"), numped}},
                    listed) > 0;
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

QString settlementList()
{
    return QStringLiteral(R"(
select f.codfunc, ifnull(f.Apelido, f.nome) nome2, sum(d.devido) comissao,
       ifnull(sum(d.vlliquido), 0) valor, f.nome, f.cpf
from (%1) d
join cadfunc f on f.codfunc = d.codfunc
group by f.codfunc
order by nome2, f.codfunc)")
        .arg(QString::fromLatin1(kOwedOrders).arg(QStringLiteral("true")));
}

const char *const kSettlementTotals = R"(
select count(*) quantidade, ifnull(sum(p.vlliquido), 0) total
from pedidosalvo p
join cadcliente c on c.codcli = p.codcli
join cadfunc f on f.codfunc = p.codfunc
where p.situacao = 'C' and p.DtPagComissInicialVendedor is null)";

Payment settleSalesperson(const SettlementShown &shown, const QString &historico, const QVariant &codconta)
{
    const QString orders = QString::fromLatin1(kOwedOrders).arg(QString::fromLatin1(kSalespersonOrders));
    const QVariantMap who{{QStringLiteral("codfunc"), shown.codfunc}};
    QList<qint64> keys;
    int lines = 0;
    // The orders listed, locked: worked out again now, the salesperson's row
    // must add up to what the clerk confirmed.
    std::optional<std::pair<Money, Money>> now;
    const auto figuresNow = [&] {
        if (!now) {
            keys.clear();
            lines = 0;
            Query locked(nullptr);
            locked.setSql(QString::fromLatin1(kSettledOrdersLock).arg(orders));
            locked.bind(QStringLiteral("codfunc"), shown.codfunc);
            locked.Open();
            for (locked.First(); !locked.Eof(); locked.Next()) {
                keys.append(locked.FieldByName(QStringLiteral("numped")).AsInteger());
                lines += int(locked.FieldByName(QStringLiteral("abertas")).AsInteger());
            }
            Query figures(nullptr);
            figures.setSql(QString::fromLatin1(kSalespersonFigures).arg(orders));
            figures.bind(QStringLiteral("codfunc"), shown.codfunc);
            figures.Open();
            now = {figures.FieldByName(QStringLiteral("comissao")).AsMoney(),
                   figures.FieldByName(QStringLiteral("valor")).AsMoney()};
        }
        return *now;
    };
    return sql::runOverRowAsRead(
        {},
        // Each run (again after a conflict) locks and counts afresh.
        {{QStringLiteral("A comissão de %1").arg(shown.nome2), shown.commission,
          [&] {
              now.reset();
              return figuresNow().first;
          }},
         {QStringLiteral("O valor de venda de %1").arg(shown.nome2), shown.sales,
          [&] { return figuresNow().second; }}},
        [&]() -> Payment {
            // The payable's dates and the marks on the lines and orders carry
            // one day of the server's clock.
            const QDate today = ServerClock::today();
            // What the receipt printed from the list.
            const Payment payment{commissionToPay({shown.commission}), lines, int(keys.size())};
            if (!payment.amount.isZero())
                finance::bookCommissionPayable(shown.codfunc, payment.amount, historico, codconta, today);
            sql::runWithKeys(kStampSettledLines, keys, {{"hoje", today}});
            sql::runWithKeys(kStampSettledOrders, keys, {{"hoje", today}});
            return payment;
        });
}

std::optional<Payment> payBilledLines(qint64 codfunc, const QDate &first, const QDate &last,
                                      const QString &historico, const QVariant &codconta,
                                      std::optional<Money> shownTotal, const QString &nome)
{
    QVariantMap values{{QStringLiteral("codfunc"), codfunc},
                       {QStringLiteral("d1"), first},
                       {QStringLiteral("d2"), last}};
    Locked lines;
    // The lines locked; summed again over them, they must add up to the total
    // the clerk confirmed.
    const auto locked = [&] {
        lines = lock(kBilledLines, values, QStringLiteral("vlcomissao"));
        Query total(nullptr);
        total.setSql(QString::fromLatin1(kBilledLinesTotal));
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            total.bind(it.key(), it.value());
        total.Open();
        return total.FieldByName(QStringLiteral("total")).AsMoney();
    };
    QList<sql::Figure> confirmed;
    if (shownTotal)
        confirmed.append({QStringLiteral("A comissão de %1").arg(nome), *shownTotal, locked});
    return sql::runOverRowAsRead({}, confirmed, [&]() -> std::optional<Payment> {
        if (!shownTotal)
            locked();
        const QDate today = ServerClock::today(); // the payable's dates and the lines' mark
        if (lines.rows == 0)
            return std::nullopt;
        const Payment payment{commissionToPay(shownTotal ? QList<Money>{*shownTotal} : lines.commissions),
                              lines.rows, 0};
        finance::bookCommissionPayable(codfunc, payment.amount, historico, codconta, today);
        QVariantMap stamped = values;
        stamped.insert(QStringLiteral("hoje"), today);
        stamp(kStampBilledLines, stamped, lines.rows);
        return payment;
    });
}

} // namespace services
