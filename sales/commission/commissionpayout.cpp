#include "sales/commission/commissionpayout.h"

#include "core/finance/commissionpayable.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/numbers/clock.h"

#include <stdexcept>

using namespace platform;

namespace sales {

const char *const kCommissionList = R"(
select coalesce(nullif(trim(f.Apelido), ''), f.nome) nome, f.codfunc, sum(r.vlliq) Valor,
       sum(r.VLCOMISSAO) comissao, avg(r.PERCCOMISS) perc, f.cpf
from contasreceber r
join cadfunc f on f.codfunc = r.CodVendedor
where r.parcela > 0 and r.dtquitacao between :d1 and :d2 and r.dtpagcomissao is null
group by f.codfunc, f.Apelido, f.nome, f.cpf
order by nome, f.codfunc)";

const char *const kCommissionTotals = R"(
select coalesce(sum(r.vlliq), 0) Valor, coalesce(sum(r.VLCOMISSAO), 0) comissao,
       coalesce(avg(r.PERCCOMISS), 0) perc
from contasreceber r
join cadfunc f on f.codfunc = r.CodVendedor
where r.parcela > 0 and r.dtquitacao between :d1 and :d2 and r.dtpagcomissao is null)";

const char *const kCommissionTitles = R"(
select r.codrec, r.codcli, c.cliente, r.vlliq Valor, r.VLCOMISSAO comissao, r.PERCCOMISS perc,
       m.moeda, r.dtquitacao
from contasreceber r
left join cadcliente c on c.codcli = r.codcli
left join cadmoeda m on m.codmoeda = r.moedaorig
where r.CodVendedor = :codfunc and r.parcela > 0 and r.dtpagcomissao is null
  and r.dtquitacao between :d1 and :d2
order by r.dtquitacao, r.codrec)";

namespace {

constexpr auto kCounted = R"(
select codrec, VLCOMISSAO
from contasreceber
where CodVendedor = :codfunc and parcela > 0 and dtquitacao between :d1 and :d2
  and dtpagcomissao is null
for update)";

constexpr auto kMarked = R"(
update contasreceber set dtpagcomissao = :hoje where codrec = :codrec and dtpagcomissao is null)";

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
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> std::optional<Money> {
        Transaction transaction;
        // The payable's dates and the titles' mark carry one day of the server's clock.
        const QDate today = platform::ServerClock::today();
        Query counted(nullptr);
        counted.setSql(QString::fromLatin1(kCounted));
        counted.bind(QStringLiteral("codfunc"), payee.codfunc)
            .bind(QStringLiteral("d1"), period.first)
            .bind(QStringLiteral("d2"), period.last);
        counted.Open();
        if (counted.IsEmpty())
            return std::nullopt;
        QList<qint64> titles;
        QList<Money> commissions;
        for (counted.First(); !counted.Eof(); counted.Next()) {
            titles.append(counted.FieldByName(QStringLiteral("codrec")).AsInteger());
            commissions.append(counted.FieldByName(QStringLiteral("VLCOMISSAO")).AsMoney());
        }
        const Money amount = commissionToPay(commissions);

        finance::bookCommissionPayable(payee.codfunc, amount, commissionHistory(payee.nome), codconta,
                                       today);

        Query marked(nullptr);
        marked.setSql(QString::fromLatin1(kMarked));
        marked.bind(QStringLiteral("hoje"), today);
        for (const qint64 codrec : titles) {
            marked.bind(QStringLiteral("codrec"), codrec);
            if (marked.ExecSQL() != 1)
                throw std::runtime_error("O título " + std::to_string(codrec) +
                                         " já teve a comissão paga por outra estação.");
        }
        transaction.commit();
        return amount;
    });
}

} // namespace sales
