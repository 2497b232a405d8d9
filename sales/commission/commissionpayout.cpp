/*
 * Finds the commissions of settled titles in a period that are still unpaid, and pays those of one
 * salesperson. The public queries feed the lists and printouts; payCommission does the writing. It
 * locks the titles and shares concerned, adds them up again, has runOverRowAsRead compare the sums
 * with the figures confirmed, then books one payable and stamps what it locked. The stamping walks
 * the lists filled while locking, so the count has to come first. Throughout, a null dtpagcomissao
 * is what marks a commission as unpaid.
 */
#include "sales/commission/commissionpayout.h"

#include "core/finance/commissionpayable.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/numbers/clock.h"

#include <stdexcept>

using namespace platform;

namespace sales {

// Each title's commission is counted where it belongs: a title whose order
// several attendants sold through its shares, one per attendant, any other
// as its own salesperson's (the view comissaodetitulo).
const char *const kCommissionList = R"(
select coalesce(nullif(trim(f.Apelido), ''), f.nome) nome, f.codfunc, sum(r.vlbase) Valor,
       sum(r.vlcomissao) comissao, avg(r.perccomiss) perc, f.cpf
from comissaodetitulo r
join cadfunc f on f.codfunc = r.codfunc
where r.parcela > 0 and r.dtquitacao between :d1 and :d2 and r.dtpagcomissao is null
group by f.codfunc, f.Apelido, f.nome, f.cpf
order by nome, f.codfunc)";

// Join and conditions must stay the same as in kCommissionList, or the totals no longer match its
// lines. The average is taken over titles, not over salespeople: ten titles at 2% and one at 5%
// give 2.27%, not 3.5%. Without a group by there is one row even when no title is found, and
// coalesce turns its nulls into zeros.
const char *const kCommissionTotals = R"(
select coalesce(sum(r.vlbase), 0) Valor, coalesce(sum(r.vlcomissao), 0) comissao,
       coalesce(avg(r.perccomiss), 0) perc
from comissaodetitulo r
join cadfunc f on f.codfunc = r.codfunc
where r.parcela > 0 and r.dtquitacao between :d1 and :d2 and r.dtpagcomissao is null)";

// The left joins keep a title that has no matching customer or moeda row, so the lines still add
// up to the salesperson's figure. Value and commission come from the view, which for a shared
// title holds this salesperson's part and not the whole.
const char *const kCommissionTitles = R"(
select r.codrec, r.codcli, c.cliente, s.vlbase Valor, s.vlcomissao comissao, s.perccomiss perc,
       m.moeda, r.dtquitacao
from comissaodetitulo s
join contasreceber r on r.codrec = s.codrec
left join cadcliente c on c.codcli = r.codcli
left join cadmoeda m on m.codmoeda = r.moedaorig
where s.codfunc = :codfunc and r.parcela > 0 and s.dtpagcomissao is null
  and r.dtquitacao between :d1 and :d2
order by r.dtquitacao, r.codrec)";

namespace {

// The salesperson's own titles and his shares of others, locked.
constexpr auto kCounted = R"(
select codrec, VLCOMISSAO
from contasreceber
where CodVendedor = :codfunc and parcela > 0 and dtquitacao between :d1 and :d2
  and dtpagcomissao is null
  and not exists (select 1 from comissaotitulo s where s.codrec = contasreceber.codrec)
for update)";

// Complements kCounted, which skips a title that has shares, so no commission is counted by both.
// The for update names no table, so the joined titles are locked along with their shares.
constexpr auto kCountedShares = R"(
select s.codrec, s.vlcomissao
from comissaotitulo s
join contasreceber r on r.codrec = s.codrec
where s.codfunc = :codfunc and r.parcela > 0 and r.dtquitacao between :d1 and :d2
  and s.dtpagcomissao is null
for update)";

// What the salesperson's line of the list adds up to now, over the titles
// and shares just locked.
constexpr auto kCountedFigures = R"(
select ifnull(sum(vlcomissao), 0) comissao, ifnull(sum(vlbase), 0) Valor
from comissaodetitulo
where codfunc = :codfunc and parcela > 0 and dtquitacao between :d1 and :d2
  and dtpagcomissao is null)";

// The null test lets a title be stamped once: a second attempt changes no row, and the caller sees
// that in the count.
constexpr auto kMarked = R"(
update contasreceber set dtpagcomissao = :hoje where codrec = :codrec and dtpagcomissao is null)";

// A title has a share for each attendant, so codfunc is needed to leave the others' shares unpaid.
constexpr auto kShareMarked = R"(
update comissaotitulo set dtpagcomissao = :hoje
where codrec = :codrec and codfunc = :codfunc and dtpagcomissao is null)";

// A title whose every share is paid is stamped paid too.
constexpr auto kSharedTitleMarked = R"(
update contasreceber set dtpagcomissao = :hoje
where codrec = :codrec and dtpagcomissao is null
  and not exists (select 1 from comissaotitulo s
                  where s.codrec = contasreceber.codrec and s.dtpagcomissao is null))";

} // namespace

Money commissionToPay(const QList<Money> &commissions)
{
    Money total;
    for (const Money commission : commissions)
        total += commission;
    return total.roundTo(2, RoundingMode::HalfAwayFromZero);
}

QString commissionHistory(const QString &nome)
{
    return finance::commissionHistory(nome);
}

std::optional<Money> payCommission(const CommissionPayee &payee, const Period &period,
                                   const QVariant &codconta)
{
    // The two locking queries and the sum go through here, so they cover the same salesperson and
    // the same dates.
    const auto bound = [&](Query &q, const char *sql) {
        q.setSql(QString::fromLatin1(sql));
        q.bind(QStringLiteral("codfunc"), payee.codfunc)
            .bind(QStringLiteral("d1"), period.first)
            .bind(QStringLiteral("d2"), period.last);
        q.Open();
    };
    QList<qint64> titles;
    QList<qint64> shares;
    QList<Money> commissions;
    // The titles counted, locked; worked out again over them, the line must
    // add up to what the clerk confirmed.
    std::optional<std::pair<Money, Money>> now;
    // Keeps its result in now, so commission and sales value come from one count. The lists are
    // cleared first: a second run would otherwise add the same titles again, and stamping one
    // twice finds no row and throws.
    const auto figuresNow = [&] {
        if (!now) {
            titles.clear();
            shares.clear();
            commissions.clear();
            Query counted(nullptr);
            bound(counted, kCounted);
            for (counted.First(); !counted.Eof(); counted.Next()) {
                titles.append(counted.FieldByName(QStringLiteral("codrec")).AsInteger());
                commissions.append(counted.FieldByName(QStringLiteral("VLCOMISSAO")).AsMoney());
            }
            Query countedShares(nullptr);
            bound(countedShares, kCountedShares);
            for (countedShares.First(); !countedShares.Eof(); countedShares.Next()) {
                shares.append(countedShares.FieldByName(QStringLiteral("codrec")).AsInteger());
                commissions.append(countedShares.FieldByName(QStringLiteral("vlcomissao")).AsMoney());
            }
            // A sum without group by gives one row even when nothing is left, with zeros through
            // ifnull, so the fields can be read without an empty test.
            Query figures(nullptr);
            bound(figures, kCountedFigures);
            now = {figures.FieldByName(QStringLiteral("comissao")).AsMoney(),
                   figures.FieldByName(QStringLiteral("Valor")).AsMoney()};
        }
        return *now;
    };
    // Each run (again after a conflict) counts afresh at its first figure.
    const auto fresh = [&] {
        now.reset();
        return figuresNow();
    };
    // The commission goes first because its callback starts the new count, which the sales value
    // then reuses. A figure missing from payee is not compared.
    QList<sql::Figure> confirmed;
    if (payee.commission)
        confirmed.append({QStringLiteral("A comissão de %1").arg(payee.nome), *payee.commission,
                          [&] { return fresh().first; }});
    if (payee.sales)
        confirmed.append({QStringLiteral("O valor de venda de %1").arg(payee.nome), *payee.sales,
                          [&] { return figuresNow().second; }});
    return sql::runOverRowAsRead({}, confirmed, [&]() -> std::optional<Money> {
        // Without a confirmed commission no callback has restarted the count, so the lists could
        // be empty or left from an earlier run.
        if (!payee.commission)
            fresh();
        // The payable's dates and the titles' mark carry one day of the server's clock.
        const QDate today = platform::ServerClock::today();
        // Decided before the booking, so a period with nothing to pay leaves no payable behind.
        if (titles.isEmpty() && shares.isEmpty())
            return std::nullopt;
        // What the list showed and the receipt printed, when a list showed it.
        const Money amount = commissionToPay(payee.commission ? QList<Money>{*payee.commission} : commissions);

        // The stamps below can still throw after this booking, so both must stay inside the same
        // run to keep all or nothing.
        finance::bookCommissionPayable(payee.codfunc, amount, commissionHistory(payee.nome), codconta,
                                       today);

        Query marked(nullptr);
        marked.setSql(QString::fromLatin1(kMarked));
        marked.bind(QStringLiteral("hoje"), today);
        for (const qint64 codrec : titles) {
            marked.bind(QStringLiteral("codrec"), codrec);
            // Zero rows means the title already carries a date. Skipping it would leave the amount
            // booked larger than the titles stamped.
            if (marked.ExecSQL() != 1)
                throw std::runtime_error("O título " + std::to_string(codrec) +
                                         " já teve a comissão paga por outra estação.");
        }
        Query shareMarked(nullptr);
        shareMarked.setSql(QString::fromLatin1(kShareMarked));
        shareMarked.bind(QStringLiteral("hoje"), today).bind(QStringLiteral("codfunc"), payee.codfunc);
        Query titleMarked(nullptr);
        titleMarked.setSql(QString::fromLatin1(kSharedTitleMarked));
        titleMarked.bind(QStringLiteral("hoje"), today);
        for (const qint64 codrec : shares) {
            shareMarked.bind(QStringLiteral("codrec"), codrec);
            if (shareMarked.ExecSQL() != 1)
                throw std::runtime_error("O título " + std::to_string(codrec) +
                                         " já teve a comissão paga por outra estação.");
            titleMarked.bind(QStringLiteral("codrec"), codrec);
            // Must follow the share's own stamp, which would otherwise still count as unpaid.
            // Changing no row is normal here, so the count is not tested: with two attendants, the
            // first payment leaves the title open and the second one stamps it.
            titleMarked.ExecSQL();
        }
        return amount;
    });
}

} // namespace sales
