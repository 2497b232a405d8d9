#include "finance/cashdesk/cashday.h"

#include "finance/cashdesk/billing.h"
#include "core/finance/holderlog.h"
#include "core/finance/moneyplaces.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/numbers/clock.h"

namespace finance::cashdesk {

using platform::Money;

// The open cash day's titles are read from contasreceber first, through the
// index of the open closing date (straight_join): led by the species, the
// server would read every title of the history of each species.

const char *const kCashDayTitles =
    "select r.numped, r.codcli, c.cliente, m.moeda as nomemoeda, r.vlliq, r.parcela, "
    "r.dtvencimento, r.dtquitacao, r.dtfaturamento, r.CodRec "
    "from contasreceber r straight_join cadmoeda m on m.codmoeda = r.moeda "
    "join cadcliente c on c.codcli = r.codcli "
    "where r.parcela > 0 and ifnull(r.avulso, 'N') <> 'S' and r.cxencerrado is null "
    "order by m.moeda, r.dtvencimento, r.CodRec";

const char *const kCashDaySpecies =
    "select m.moeda as nomemoeda, sum(r.vlliq) as total "
    "from contasreceber r straight_join cadmoeda m on m.codmoeda = r.moeda "
    "where r.parcela > 0 and r.cxencerrado is null group by m.moeda order by m.moeda";

const char *const kCashDayTotal =
    "select ifnull(sum(r.vlliq), 0) from contasreceber r straight_join cadmoeda m on m.codmoeda = r.moeda "
    "where r.parcela > 0 and ifnull(r.avulso, 'N') <> 'S' and r.cxencerrado is null";

const char *const kOpenWithdrawals =
    "select s.DtSangria, s.HrSangria, f.nome, s.Historico, s.Valor "
    "from CadSangria s left join cadfunc f on f.CodFunc = s.CodFuncDest "
    "where s.DtEncerramentoCaixa is null order by s.CodSangria";

const char *const kOpenReplenishments =
    "select a.DtAbastecimento, a.HrAbastecimento, f.nome, a.Historico, a.Valor "
    "from CadAbastecimento a left join cadfunc f on f.CodFunc = a.CodFuncOrigem "
    "where a.DtEncerramentoCaixa is null order by a.CodAbastecimento";

namespace {

// The analytic list's titles in its order, from the FROM on.
constexpr auto kDayTitles =
    "from contasreceber r straight_join cadmoeda m on m.codmoeda = r.moeda "
    "join cadcliente c on c.codcli = r.codcli "
    "where r.parcela > 0 and ifnull(r.avulso, 'N') <> 'S' and r.cxencerrado is null "
    "order by m.moeda, r.dtvencimento, r.CodRec";
// Every adjusted title of the day takes the closing date and the sales
// account, in one pass over them: a cheque not yet moved its state by due
// date (one sent to custody, deposited or handed to a supplier that day keeps
// its state, so it leaves its batch only through the batch), a cash title its
// settlement.
constexpr auto kStampClosing =
    "update contasreceber "
    "set StatusCH = if(moeda in (select codmoeda from cadmoeda where tipo = 'CH') "
    "and ifnull(StatusCH, '') in ('', 'CP', 'CA'), "
    "if(dtvencimento > :hoje, 'CP', 'CA'), StatusCH), "
    "dtquitacao = if(dtquitacao is null and dtfaturamento is not null "
    "and moeda in (select codmoeda from cadmoeda where tipo = 'D'), :hoje, dtquitacao), "
    "cxencerrado = :hoje, codconta = :conta "
    "where acertado = 'S' and cxencerrado is null";
constexpr auto kCloseWithdrawals =
    "update CadSangria set DtEncerramentoCaixa = :hoje where DtEncerramentoCaixa is null";
constexpr auto kCloseReplenishments =
    "update CadAbastecimento set DtEncerramentoCaixa = :hoje where DtEncerramentoCaixa is null";
// The cash titles of earlier days and of titles not adjusted, after the
// day's own were settled by the stamp. Joined to the species, not filtered
// by a subquery: the open titles of the species are then found by their
// index instead of every open title read.
constexpr auto kSettleCash =
    "update contasreceber join cadmoeda on cadmoeda.codmoeda = contasreceber.moeda "
    "set contasreceber.dtquitacao = :hoje "
    "where contasreceber.dtquitacao is null and contasreceber.dtfaturamento is not null "
    "and cadmoeda.tipo = 'D'";
constexpr auto kSettleChequesOfToday =
    "update contasreceber join cadmoeda on cadmoeda.codmoeda = contasreceber.moeda "
    "set contasreceber.dtquitacao = :hoje "
    "where contasreceber.dtquitacao is null and contasreceber.dtfaturamento = :hoje "
    "and cadmoeda.tipo = 'CH'";
constexpr auto kWithdrawalsSum =
    "select ifnull(sum(Valor), 0) from CadSangria where DtEncerramentoCaixa is null";
constexpr auto kReplenishmentsSum =
    "select ifnull(sum(Valor), 0) from CadAbastecimento where DtEncerramentoCaixa is null";

Money moneyOf(const QVariant &v)
{
    return v.isNull() ? Money() : Money::fromDouble(v.toDouble());
}

} // namespace

CashDayTotals cashDayTotals(platform::Connection *connection)
{
    return {moneyOf(value(kCashDayTotal, {}, connection)), moneyOf(value(kWithdrawalsSum, {}, connection)),
            moneyOf(value(kReplenishmentsSum, {}, connection))};
}

static int closeCashDayOnce(const HolderLog &log, const QList<CustomerShown> &shown,
                            platform::Connection *connection)
{
    platform::Transaction transaction(connection);
    if (const QString changed = customersChanged(shown, connection); !changed.isEmpty())
        throw platform::sql::RowChanged(changed);
    // The day the closing closes: the server's, as every title of the day was
    // billed and received by it.
    const QDate today = platform::ServerClock::today(connection);
    const auto parameters = parameterColumns("contavendamerc, BaixaCHEncerramento", connection);
    // The day's titles are closed on the sales account: one naming nothing
    // closes nothing (finance::PlaceRefused).
    const qint64 salesAccount = parameterAccount(
        parameters->IsEmpty() ? QVariant() : parameters->FieldByName(QStringLiteral("contavendamerc")).value(),
        QStringLiteral("CONTA DE VENDA DE MERCADORIAS"), connection);
    const bool settleCheques =
        !parameters->IsEmpty() &&
        parameters->FieldByName(QStringLiteral("BaixaCHEncerramento")).AsString() == u"S";
    // One statement for the day's titles: a row each, in the list's order,
    // the titles locked as they are read, so a title written or closed by
    // another cash desk meanwhile waits for this closing.
    const int logged = log.writeEach(QStringLiteral("r.CodRec"), QString::fromLatin1(kDayTitles) +
                                                                     QStringLiteral(" for update"),
                                     {.event = HolderEvent::CashClosing});
    run(kStampClosing, {{"hoje", today}, {"conta", salesAccount}}, connection);
    run(kCloseWithdrawals, {{"hoje", today}}, connection);
    run(kCloseReplenishments, {{"hoje", today}}, connection);
    run(kSettleCash, {{"hoje", today}}, connection);
    if (settleCheques)
        run(kSettleChequesOfToday, {{"hoje", today}}, connection);
    transaction.commit();
    return logged;
}

int closeCashDay(const HolderLog &log, const QList<CustomerShown> &shown, platform::Connection *connection)
{
    // Run again whole when it lost a deadlock to another workstation.
    return platform::retryOnConflict(connection, [&] { return closeCashDayOnce(log, shown, connection); });
}

} // namespace finance::cashdesk
