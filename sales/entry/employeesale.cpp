/*
 * Books an employee's purchase in the database, from an empty order header through its lines to a
 * voucher with its paid payable. openOrder gives the number the other functions work on; each
 * insertLine then brings the line's money and the header's totals up to date, and closeOrder or
 * discardOrder ends the order. Those two first lock the header and look for a voucher, so an order
 * is ended once even when two workstations try together. Stock is settled at closing, in the same
 * transaction as the voucher, the payable and the billing date.
 */
#include "sales/entry/employeesale.h"

#include "app/logincontext.h"
#include "core/finance/moneyplaces.h"
#include "core/sales/orderstamps.h"
#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/numbers/clock.h"
#include "sales/entry/ordersave.h"
#include "sales/salesqueries.h"

namespace employeesale {

namespace {

constexpr auto kNewOrder = R"(
insert into pedido (dtpedido, dtvenc, codusur)
values (:hoje, :vencimento, :codusur))";

// Here punit is the product's list price; insertLine stores it in the line as ptabela.
constexpr auto kProduct = "select pcusto, punit from cadprod where codprod = :codprod";

// In the line, punit is the negotiated price and ptabela the list price. The money columns are
// left out because kLineMoney fills them from these values right after.
constexpr auto kInsertLine = R"(
insert into pedidoitens (numped, codfuncdeb, codprod, punit, qt, vldesc, dtpedido, pcusto, comanda,
                         ptabela)
values (:numped, :codfunc, :codprod, :punit, :qt, :vldesc, :hoje, :pcusto, 999999, :ptabela))";

// Cents cut off, not rounded, in decimal arithmetic.
constexpr auto kLineMoney = R"(
update pedidoitens
join cadprod on cadprod.codprod = pedidoitens.codprod
set pedidoitens.vlbruto = truncate(cast(pedidoitens.ptabela as decimal(20, 4))
                                   * cast(pedidoitens.qt as decimal(20, 4)), 2),
    pedidoitens.vlliq = truncate(cast(pedidoitens.punit as decimal(20, 4))
                                 * cast(pedidoitens.qt as decimal(20, 4)), 2),
    pedidoitens.vlcusto = truncate(cast(pedidoitens.pcusto as decimal(20, 4))
                                   * cast(pedidoitens.qt as decimal(20, 4)), 2)
where pedidoitens.numped = :numped
  and pedidoitens.codprod = :codprod)";

// The line count must stay the first column: closeOrder runs this statement through salesql::value
// and takes the result as the number of lines. The ifnull calls turn the sums of an order without
// lines into 0.
constexpr auto kTotals = R"(
select count(*) linhas, ifnull(sum(vlbruto), 0) bruto, ifnull(sum(vlliq), 0) liquido,
       ifnull(sum(vlcomissao), 0) comissao, ifnull(sum(vlcusto), 0) custo
from pedidoitens
where numped = :numped)";

// The billing date is the closing's: an order still being typed is counted
// by no report of billed orders (core/session/leftdocuments.h).
constexpr auto kHeaderTotals = R"(
update pedido
set vltotal = :bruto, vldesconto = :desconto, vlliquido = :liquido, vlcomissao = :comissao,
    codusur = :codusur, vlcusto = :custo, comanda = 0, codfuncdeb = :codfunc
where numped = :numped)";

constexpr auto kBilled = "update pedido set dtfatura = :hoje where numped = :numped";

constexpr auto kAccountRegistered = "select count(*) from cadcontagerencial where codconta = :conta";

// The row lock lasts until the transaction ends, so a second closing or cancelling of the same
// order waits here and then sees what the first one did.
constexpr auto kLockOrder = R"(
select numped
from pedido
where numped = :numped
for update)";

// A voucher carrying the order's number is what marks the order as closed.
constexpr auto kClosed = "select count(*) from vale where numped = :numped";

// With several companies on file, the parameters of the lowest codempresa are used.
constexpr auto kParameters = R"(
select contavale, moedadinheiro
from cadparametos
order by codempresa
limit 1)";

// The voucher starts unsettled ('N'), as the employee still owes it; the payable below is written
// as already paid.
constexpr auto kVoucher = R"(
insert into vale (codfunc, dtvale, dtvenc, valor, quitado, codconta, codusur, nomeusur, historico,
                  numped)
values (:codfunc, :hoje, :vencimento, :valor, 'N', :conta, :codusur, :login, :historico, :numped))";

// The payable is entered, due and paid on the same day, with the paid value equal to the full
// value, so nothing stays open on it.
constexpr auto kPaid = R"(
insert into contaspagar (codfunc, dtlancamento, dtvencimento, dtpagamento, valor, vlpago, moeda,
                         historico, codconta, quitado, codusur, nomeusur, codbanco, codusurbaixa,
                         NUMPED)
values (:codfunc, :hoje, :hoje, :hoje, :valor, :valor, :moeda, :historico, :conta, 'S', :codusur,
        :login, :caixa, :codusur, :numped))";

constexpr auto kDeleteLines = "delete from pedidoitens where numped = :numped";
constexpr auto kDeleteHeader = "delete from pedido where numped = :numped";

// Gives the amount itself as a double for binding, not a number of cents: 12.50 stays 12.5.
// Quantities and the discount percent pass through it as well.
double cents(Money value)
{
    return value.toDouble();
}

// A user code that is not a number becomes 0.
qint64 userCode()
{
    return CurrentUserCode.toLongLong();
}

// Locks the order; false when it is gone or already closed into a voucher.
bool lockOpen(qint64 numped)
{
    // The lock comes before the voucher count. Counting first would let another workstation close
    // the order between the two steps.
    if (salesql::value(kLockOrder, {{"numped", numped}}).isNull())
        return false;
    return salesql::value(kClosed, {{"numped", numped}}).toLongLong() == 0;
}

} // namespace

QDate voucherDueDate(const QDate &today)
{
    // Any day of January 2025 gives 5 February 2025, and any day of December 2024 gives 5 January
    // 2025, the year moving with the month.
    const QDate next = QDate(today.year(), today.month(), 1).addMonths(1);
    return QDate(next.year(), next.month(), 5);
}

qint64 openOrder()
{
    const QDate today = platform::ServerClock::today();
    salesql::run(kNewOrder,
                 {{"hoje", today}, {"vencimento", voucherDueDate(today)}, {"codusur", userCode()}});
    // MySQL keeps this number per connection, so orders opened by other workstations do not
    // disturb it. It must be read on the same connection, before another insert that generates a
    // number.
    return salesql::value("select last_insert_id()", {}).toLongLong();
}

void insertLine(const Line &line)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> void {
        platform::Transaction transaction;
        // The list price booked is the one the clerk saw.
        platform::sql::holdAsRead(line.shown);
        const QDate today = platform::ServerClock::today();
        platform::Query product(nullptr);
        product.setSql(QString::fromLatin1(kProduct));
        product.bind(QStringLiteral("codprod"), line.codprod).Open();
        // Belongs to the same transaction as the line, so a failure further on does not leave the
        // product stamped for a sale that was not written.
        ordersave::stampSaleDate(line.numped, line.codprod);
        salesql::run(kInsertLine,
                     {{"numped", line.numped},
                      {"codfunc", line.codfunc},
                      {"codprod", line.codprod},
                      {"punit", cents(line.price)},
                      {"qt", cents(line.quantity)},
                      {"vldesc", cents(line.discount)},
                      {"hoje", today},
                      {"pcusto", product.FieldByName(QStringLiteral("pcusto")).value()},
                      {"ptabela", product.FieldByName(QStringLiteral("punit")).value()}});
        // Needs the line already stored, since it computes from the stored columns. A price of
        // 3.333 for 3 pieces gives 9.999, kept as 9.99. Earlier lines of the same product in this
        // order are worked out again with the same result from the same values.
        salesql::run(kLineMoney, {{"numped", line.numped}, {"codprod", line.codprod}});
        // Summed after the line's money is written; read any earlier, the header would miss the
        // new line. The whole order is summed again instead of adding the line to the old totals,
        // so a repeated run does not count it twice.
        const Totals totals = totalsOf(line.numped);
        salesql::run(kHeaderTotals, {{"bruto", cents(totals.gross)},
                                     {"desconto", cents(totals.discount())},
                                     {"liquido", cents(totals.net)},
                                     {"comissao", cents(totals.commission)},
                                     {"codusur", userCode()},
                                     {"custo", cents(totals.cost)},
                                     {"codfunc", line.codfunc},
                                     {"numped", line.numped}});
        transaction.commit();
    });
}

Totals totalsOf(qint64 numped)
{
    platform::Query sums(nullptr);
    sums.setSql(QString::fromLatin1(kTotals));
    sums.bind(QStringLiteral("numped"), numped).Open();
    // Each sum is brought to the cent before use, so the discount, gross less net, is a difference
    // of whole cents.
    const auto money = [&sums](const char *field) {
        return sums.FieldByName(QString::fromLatin1(field)).AsMoney().atTheCent();
    };
    // The values fill Totals by position: gross, net, commission, cost. Reordering the struct's
    // fields means reordering this list.
    return {money("bruto"), money("liquido"), money("comissao"), money("custo")};
}

Outcome closeOrder(qint64 numped, const QVariant &codfunc, const QString &employeeName)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> Outcome {
        platform::Transaction transaction;
        if (!lockOpen(numped))
            return Outcome::Gone;
        // Reads the line count, not an amount, so an order whose lines sum to zero is still closed
        // normally.
        if (salesql::value(kTotals, {{"numped", numped}}).toLongLong() == 0) {
            salesql::run(kDeleteHeader, {{"numped", numped}});
            // The removal of the empty header is a real change and has to be committed, unlike the
            // refusals, which return without a commit.
            transaction.commit();
            return Outcome::Empty;
        }
        // Taken from the stored lines under the lock, and its net amount goes into both the
        // voucher and the payable, so the two agree.
        const Totals totals = totalsOf(numped);
        platform::Query parameters(nullptr);
        parameters.setSql(QString::fromLatin1(kParameters));
        parameters.Open();
        const QVariant account = parameters.FieldByName(QStringLiteral("contavale")).value();
        // The voucher and its paid payable are booked on this account, and the
        // cash book reads them through it: on none they would show nowhere.
        if (account.isNull() || account.toLongLong() == 0
            || salesql::value(kAccountRegistered, {{"conta", account}}).toLongLong() == 0)
            return Outcome::NoVoucherAccount;
        // The paid payable is booked in the cash species: one naming none is
        // counted as no kind of money (finance::PlaceRefused, nothing written).
        const qint64 cash = finance::parameterSpecies(parameters.FieldByName(QStringLiteral("moedadinheiro")).value(),
                                                      QStringLiteral("Moeda do Dinheiro"));
        const QDate today = platform::ServerClock::today();
        // Once committed, this row makes lockOpen answer false, so later calls to close or discard
        // the order return Gone.
        salesql::run(kVoucher,
                     {{"codfunc", codfunc},
                      {"hoje", today},
                      {"vencimento", voucherDueDate(today)},
                      {"valor", cents(totals.net)},
                      {"conta", account},
                      {"codusur", userCode()},
                      {"login", CurrentLogin},
                      {"historico", QString(QStringLiteral(" - PEDIDO DE FUNCIONÁRIO DE NÚMERO ") + QString::number(numped))},
                      {"numped", numped}});
        salesql::run(kPaid, {{"codfunc", codfunc},
                             {"hoje", today},
                             {"valor", cents(totals.net)},
                             {"moeda", QString::number(cash)},
                             {"historico", QString(QStringLiteral("LANÇAMENTO REF. VALE DO FUNCIONARIO ") + employeeName +
                                                       QStringLiteral(" - CONSUMO DA LOJA"))},
                             {"conta", account},
                             {"codusur", userCode()},
                             {"login", CurrentLogin},
                             {"caixa", finance::kCompanyCashBox},
                             {"numped", numped}});
        salesql::run(kBilled, {{"hoje", today}, {"numped", numped}});
        // Every line's quantity once, through the movement log, as a sales
        // order's Save takes it.
        stock::settleOrder(numped, QVariant());
        transaction.commit();
        return Outcome::Done;
    });
}

Outcome discardOrder(qint64 numped)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> Outcome {
        platform::Transaction transaction;
        if (!lockOpen(numped))
            return Outcome::Gone;
        // The stamps set by insertLine are given back while the order's lines are still there,
        // ahead of the deletes.
        orders::giveBackStamps(numped);
        salesql::run(kDeleteLines, {{"numped", numped}});
        salesql::run(kDeleteHeader, {{"numped", numped}});
        transaction.commit();
        return Outcome::Done;
    });
}

} // namespace employeesale
