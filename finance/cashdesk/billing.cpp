#include "finance/cashdesk/billing.h"

#include "app/logincontext.h"
#include "app/parameters.h"
#include "core/finance/moneyplaces.h"
#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"

#include <QStringList>
#include <QTime>

#include <algorithm>
#include <tuple>

using platform::Money;
using platform::sql::runWithKeys;

namespace finance::cashdesk {

namespace {

// The order with what billing needs of its customer, locked until the end.
constexpr auto kLockOrder = R"(
select pedido.numped, pedido.codcli, pedido.vlliquido, pedido.dtfatura, pedido.numnota,
       pedido.VLCOMISSAO, pedido.PERCCOMISS, pedido.codfunc, pedido.tipopedido, pedido.Estatistica,
       cadcliente.ContaCorrente, cadcliente.PrazoContaCorrente
from pedido
left join cadcliente on cadcliente.codcli = pedido.codcli
where pedido.numped = :numped
for update)";

constexpr auto kOpenExchanges = R"(
select ifnull(sum(valor), 0)
from pedidotroca
where codcli = :codcli
  and dtprocessamento is null)";

constexpr auto kOpenCredits = R"(
select ifnull(sum(valor), 0)
from credcli
where codcli = :codcli
  and DtBaixaCredito is null)";

// Billing's own sums lock what they add up, so that nobody else nets it
// meanwhile.
const QByteArray kLockOpenExchanges = QByteArray(kOpenExchanges) + "\nfor update";
const QByteArray kLockOpenCredits = QByteArray(kOpenCredits) + "\nfor update";

constexpr auto kCommissionOrder = "update pedido set PedidoComiss = :numped where numped = :numped";

constexpr auto kLatestOpenDue = R"(
select max(dtvencimento)
from contasreceber
where codcli = :codcli
  and dtquitacao is null
  and dtvencimento > :hoje)";

constexpr auto kCreditReversal = R"(
insert into contaspagar (codcli, numped, dtlancamento, dtvencimento, dtpagamento, valor, vlpago,
                         moeda, historico, codconta, quitado, codusur, nomeusur, codbanco,
                         codusurbaixa)
values (:codcli, :numped, :hoje, :hoje, :hoje, :valor, :valor, :moeda, :historico, :conta, 'S',
        :codusur, :login, :caixa, :codusur))";

// The credits used point at the settled title and the reversal payable that
// booked their use, as the credit list shows them.
constexpr auto kUseCredits = R"(
update credcli
set DtBaixaCredito = current_date, UsuarioBaixaCredito = :login, CodUsuarioBaixaCredito = :codusur,
    NumPedDest = :numped, CodRecBaixaCredito = :codrec, CodDebitoBaixaCredito = :coddebito
where codcli = :codcli
  and DtBaixaCredito is null)";

constexpr auto kNettingTitle = R"(
insert into contasreceber (numped, codcli, parcela, vlliq, dtvencimento, acertado, moeda,
                           moedaorig, codusur, nomeusur, dtfaturamento, cxencerrado, dtquitacao,
                           codconta, historico)
values (:numped, :codcli, '1', :valor, :hoje, 'S', :moeda, :moeda, :codusur, :login, :hoje,
        :hoje, :hoje, :conta, :historico))";

constexpr auto kUsedOrders = R"(
select distinct pedidousadoitens.NumPedUsado
from pedidousadoitens
join pedidotroca on pedidotroca.NumPedUsado = pedidousadoitens.NumPedUsado
where pedidotroca.codcli = :codcli
  and pedidotroca.dtprocessamento is null
order by pedidousadoitens.NumPedUsado)";

// The used goods of the exchanges, product by product (%1: which exchanges),
// and of them what their lines record they put on the shelf (%2).
constexpr auto kUsedGoods = R"(
select pedidousadoitens.CodProd, sum(pedidousadoitens.Qt) qt,
       sum(case when %2 then pedidousadoitens.Qt else 0 end) moved
from pedidousadoitens
join pedidotroca on pedidotroca.NumPedUsado = pedidousadoitens.NumPedUsado
left join cadprod on cadprod.codprod = pedidousadoitens.CodProd
where pedidotroca.codcli = :codcli
  and %1
group by pedidousadoitens.CodProd
order by pedidousadoitens.CodProd)";

// Each line of a product records whether the product's stock moved.
constexpr auto kRecordUsedGoods = R"(
update pedidousadoitens
join pedidotroca on pedidotroca.NumPedUsado = pedidousadoitens.NumPedUsado
set pedidousadoitens.MovEstoque = :moved
where pedidotroca.codcli = :codcli
  and pedidousadoitens.CodProd = :codprod
  and %1)";

constexpr auto kExchangePayable = R"(
insert into contaspagar (codcli, numped, dtlancamento, dtvencimento, dtpagamento, valor, vlpago,
                         moeda, historico, codconta, quitado, codusur, nomeusur, codbanco,
                         codusurbaixa)
values (:codcli, :numped, :hoje, :hoje, :hoje, :valor, :valor, '1', :historico, :conta, 'S',
        :codusur, :login, :caixa, :codusur))";

constexpr auto kProcessExchanges = R"(
update pedidotroca
set dtprocessamento = :hoje, codusurproc = :codusur, usuarioproc = :login, numped = :numped
where codcli = :codcli
  and dtprocessamento is null)";

constexpr auto kPendingTitle = R"(
insert into contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado)
values (:numped, :codcli, '0', :valor, :hoje, 'N'))";

constexpr auto kAccountDebit = R"(
insert into contasreceber (numped, codcli, parcela, vlliq, dtvencimento, acertado, moeda,
                           moedaorig, codusur, nomeusur, dtfaturamento)
values (:numped, :codcli, '1', :valor, :vencimento, 'S', :moeda, :moeda, :codusur, :login,
        :hoje))";

constexpr auto kStamp = "update pedido set dtfatura = :data where numped = :numped";

constexpr auto kCommissionToTitles = R"(
update contasreceber
set VLCOMISSAO = :vlcomissao, PERCCOMISS = :perccomiss, CodVendedor = :vendedor
where numped = :numped)";

constexpr auto kTitlesOfOrder = "select count(*) from contasreceber where numped = :numped";

// The attendants of the order's lines (a line without one is the header's
// salesperson's), each with what his lines sold and earned.
constexpr auto kAttendants = R"(
select coalesce(nullif(pedidoitens.codfunc, 0), pedido.codfunc) codfunc,
       ifnull(sum(pedidoitens.vlliq), 0) liquido, ifnull(sum(pedidoitens.vlcomissao), 0) comissao
from pedidoitens
join pedido on pedido.numped = pedidoitens.numped
where pedidoitens.numped = :numped
group by 1
order by 1)";

constexpr auto kShare = R"(
insert into comissaotitulo (codrec, codfunc, vlbase, vlcomissao, perccomiss)
values (:codrec, :codfunc, :base, :comissao, :perc))";

// The titles billing leaves with the customer's debt in them (an account's
// debit, what was netted), each once.
constexpr auto kTitlesToShare = R"(
select codrec, vlliq
from contasreceber
where numped = :numped
  and parcela > 0
  and not exists (select 1 from comissaotitulo where comissaotitulo.codrec = contasreceber.codrec))";

constexpr auto kDropZeroPending = R"(
delete from contasreceber
where acertado <> 'S'
  and dtfaturamento is not null
  and vlliq = 0
  and parcela = 0)";

// ---- reversal

constexpr auto kDeletePending = R"(
delete from contasreceber
where numped = :numped
  and parcela = 0
  and acertado <> 'S')";

// Titles of the order other than billing's own: its pending title (no
// species yet) and the settled title of what it netted.
constexpr auto kSplitTitles = R"(
select count(*)
from contasreceber
where numped = :numped
  and not (parcela = 0 and acertado <> 'S' and ifnull(moeda, 0) = 0)
  and ifnull(historico, '') not in (:troca, :credito))";

constexpr auto kDeleteNettingTitle = R"(
delete from contasreceber
where numped = :numped
  and historico in (:troca, :credito))";

constexpr auto kDeleteNettingPayables = R"(
delete from contaspagar
where numped = :numped
  and (historico = :credito or historico like :troca))";

constexpr auto kReopenCredits = R"(
update credcli
set DtBaixaCredito = null, UsuarioBaixaCredito = null, CodUsuarioBaixaCredito = null,
    NumPedDest = null, CodRecBaixaCredito = null, CodDebitoBaixaCredito = null
where NumPedDest = :numped
  and DtBaixaCredito is not null)";

constexpr auto kReopenExchanges = R"(
update pedidotroca
set dtprocessamento = null, codusurproc = null, usuarioproc = null, numped = null
where numped = :numped
  and dtprocessamento is not null)";

// ---- split

constexpr auto kLockPending = R"(
select codrec, vlliq
from contasreceber
where codrec = :codrec
  and numped = :numped
  and parcela = 0
  and acertado <> 'S'
for update)";

// The order's parts are locked for writing; their species only shared: a
// lock for writing taken through the join would hold the species row (cash,
// cheque) itself, and every other cash desk splitting an order paid in the
// same species would wait for this split to commit.
constexpr auto kLockParts = R"(
select codforma
from cadformapag
where numped = :numped
  and tipo = 1
for update)";

constexpr auto kParts = R"(
select cadformapag.*, cadmoeda.tipo tipomoeda
from cadformapag
left join cadmoeda on cadmoeda.codmoeda = cadformapag.codmoeda
where cadformapag.numped = :numped
  and cadformapag.tipo = 1
order by cadformapag.dtvencimento, cadformapag.codforma
lock in share mode)";

constexpr auto kSplitOrder = R"(
select vlcomissao, vlliquido, codfunc, tipopedido
from pedido
where numped = :numped
for update)";

constexpr auto kExcessCredit = R"(
insert into credcli (NumPedOrig, codcli, valor, codusuario, usuario, dtlancamento, hrlancamento)
values (:numped, :codcli, :valor, :codusur, :login, current_date, current_time))";

constexpr auto kPointsSpent = R"(
insert into aprcred (Data, Hora, Usuario, CodUsur, CodCli, Pontos)
values (:hoje, :agora, :login, :codusur, :codcli, :pontos))";

// The part's cheque number goes into the title's 15 characters: the fields
// it is typed in take no more (paymentparts::fitDocumentField); a part
// typed by an earlier build may hold up to its row's 20.
constexpr auto kPartTitle = R"(
insert into contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado, dtvencimento,
                           txadministrativa, moeda, moedaorig, lote, codusur, nomeusur,
                           numerodocumento, autorizacao, numcheque, numbanco, VLCOMISSAO,
                           PERCCOMISS, CodVendedor, codbanco, codcaixa, NumPedOrig)
values (:numped, :codcli, :parcela, :valor, current_date, 'S', :vencimento, :taxa, :moeda, :moeda, '0',
        :codusur, :login, :documento, :autorizacao, left(:numcheque, 15), :numbanco, :vlcomissao,
        :perccomiss, :vendedor, :caixa, :caixa, :numped))";

// By the order's key: left to itself the server may take the index of the
// order kinds, where pre-sales are few, and lock every pre-sale of the shop
// with the gaps between them until this split commits.
constexpr auto kPreSaleToSale = R"(
update pedido force index (primary)
set tipopedido = 'E', NumPedOrig = :numped
where numped = :numped
  and tipopedido = 'P')";

constexpr auto kBorderoSpecies = "select codmoeda from cadmoeda where tipo = 'BD' order by codmoeda limit 1";

// Only the parts this split has just written: the order's other titles stay.
// They are named by key, so only they are locked: a range of keys from the
// first of them would lock every title after it up to the newest, and every
// other cash desk writing a title would wait for this one to commit.
constexpr auto kBorderoBack = R"(
update contasreceber
set parcela = '0', acertado = 'N'
where codrec in (:chaves)
  and numped = :numped
  and moedaorig = :bordero
  and parcela > 0)";

constexpr auto kDeleteParts = "delete from cadformapag where numped = :numped and tipo = 1";

constexpr auto kOrderState = "select dtfatura, Estatistica from pedido where numped = :numped";

constexpr auto kDeletePendingTitle = "delete from contasreceber where codrec = :codrec and parcela = 0";

constexpr auto kQuoteToSale = R"(
update pedido
set status = 'V', Estatistica = 'S', dtfatura = :hoje
where numped = :numped)";

constexpr auto kDropConsumerCredits = "delete from credcli where codcli = :consumidor";

constexpr auto kLastKey = "select last_insert_id()";

const QString kExchangeHistory = QStringLiteral("Lançamento ref. troca de mercadoria no pedido ");
const QString kCreditHistory =
    QStringLiteral("Lançamento ref. aproveitamento de crédito no caixa no pedido ");
const QString kCreditReversalHistory = QStringLiteral("ESTORNO DE CRÉDITO REFERENTE AO PEDIDO ");
const QString kExchangePayableHistory =
    QStringLiteral("LANÇAMENTO REF. A TROCA DE MERCADORIA USADA DO PEDIDO ");

QVariant field(const platform::Query &q, const char *name)
{
    return q.FieldByName(QString::fromLatin1(name)).value();
}

Money money(const platform::Query &q, const char *name)
{
    return q.FieldByName(QString::fromLatin1(name)).AsMoney();
}

QString text(const platform::Query &q, const char *name)
{
    return q.FieldByName(QString::fromLatin1(name)).AsString();
}

Money moneyOf(const QVariant &v)
{
    return Money::fromDouble(v.toDouble());
}

// A title of an order whose lines several attendants sold keeps, beside its
// one salesperson, each attendant's share of its commission: the part of the
// title's value his lines make of the order, and his commission on them in
// the same proportion. The customer's parts stay as he pays them; the
// commission lists read the shares. An order of one attendant needs none.
void writeCommissionShares(qint64 codrec, qint64 numped, Money value, platform::Connection *connection)
{
    const auto attendants = rows(kAttendants, {{"numped", numped}}, connection);
    Money net;
    int people = 0;
    for (attendants->First(); !attendants->Eof(); attendants->Next()) {
        if (attendants->FieldByName(QStringLiteral("codfunc")).AsInteger() == 0)
            continue;
        net += money(*attendants, "liquido");
        ++people;
    }
    if (people < 2 || net.isZero())
        return;
    for (attendants->First(); !attendants->Eof(); attendants->Next()) {
        const qint64 codfunc = attendants->FieldByName(QStringLiteral("codfunc")).AsInteger();
        if (codfunc == 0)
            continue;
        const Money sold = money(*attendants, "liquido");
        const Money earned = money(*attendants, "comissao");
        const Money percent = sold.isZero() ? Money()
                                            : (earned * Money(100) / sold).atTheCent();
        run(kShare,
            {{"codrec", codrec}, {"codfunc", codfunc}, {"base", (value * sold / net).atTheCent().toDouble()},
             {"comissao", (value * earned / net).atTheCent().toDouble()}, {"perc", percent.toDouble()}},
            connection);
    }
}

// The used goods of a netted exchange back on the shelf (sign 1) or off it
// again (-1), as the exchange's own document: no row. They go on the shelf
// of resale products, each line recording whether its product's stock
// moved, and come off it as their lines record it.
void moveUsedGoods(qint64 codcli, qint64 numped, const QString &which, int sign,
                   platform::Connection *connection)
{
    platform::Query goods(nullptr, connection);
    goods.setSql(QString::fromLatin1(kUsedGoods).arg(which, stock::movedSql(QStringLiteral("pedidousadoitens"))));
    goods.bind(QStringLiteral("codcli"), codcli);
    if (which.contains(u":numped"))
        goods.bind(QStringLiteral("numped"), numped);
    goods.Open();
    for (goods.First(); !goods.Eof(); goods.Next()) {
        const QVariant codprod = goods.FieldByName(QStringLiteral("CodProd")).value();
        if (sign < 0) {
            stock::move({.codprod = codprod, .qt = goods.FieldByName(QStringLiteral("moved")).AsMoney(),
                         .tipo = stock::TakenOffOrder},
                        {stock::Products::Every, stock::Log::NoRow}, connection);
            continue;
        }
        const bool moved = stock::move({.codprod = codprod, .qt = -goods.FieldByName(QStringLiteral("qt")).AsMoney(),
                                        .tipo = stock::TakenOffOrder},
                                       {.log = stock::Log::NoRow}, connection);
        platform::Query record(nullptr, connection);
        record.setSql(QString::fromLatin1(kRecordUsedGoods).arg(which));
        record.bind(QStringLiteral("moved"), moved ? stock::Moved : stock::NotMoved)
            .bind(QStringLiteral("codcli"), codcli)
            .bind(QStringLiteral("codprod"), codprod);
        if (which.contains(u":numped"))
            record.bind(QStringLiteral("numped"), numped);
        record.ExecSQL();
    }
}

} // namespace

const QString kAlreadyBilled = QStringLiteral("Esse pedido já está faturado");
const QString kOrderDeleted =
    QStringLiteral("Este pedido foi excluído em outra estação e não pode mais ser faturado.");
const QString kOrderWithdrawn =
    QStringLiteral("Este pedido foi cancelado em outra estação e não pode mais ser faturado.");
const QString kNoAccountSpecies =
    QStringLiteral("No cadastro de parâmetros não está informada a Moeda da Conta Corrente.");
const QString kInvoiced = QStringLiteral("Para este pedido já foi emitido uma nota fiscal.");
const QString kAlreadySplit =
    QStringLiteral("Este pedido já foi parcelado; o faturamento não pode mais ser estornado.");
const QString kSplitByAnother =
    QStringLiteral("O parcelamento deste pedido já foi feito em outro caixa.");
const QString kSplitOrderDeleted = QStringLiteral(
    "Este pedido foi excluído em outra estação; o parcelamento não foi gravado.");
const QString kSplitOrderWithdrawn = QStringLiteral(
    "Este pedido foi cancelado em outra estação; o parcelamento não foi gravado.");
const QString kSplitBillingReversed = QStringLiteral(
    "O faturamento deste pedido foi estornado em outro caixa; o parcelamento não foi gravado.");

QVariant orNull(const QString &text)
{
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text.trimmed());
}

std::unique_ptr<platform::Query> parametersRow(platform::Connection *connection)
{
    std::unique_ptr<platform::Query> q(ParametersRow(nullptr, QStringLiteral("qryParametros"), connection));
    q->Open();
    return q;
}

std::unique_ptr<platform::Query> parameterColumns(const char *columns, platform::Connection *connection)
{
    std::unique_ptr<platform::Query> q(ParametersColumns(columns, connection));
    q->Open();
    return q;
}

void dropZeroPending(platform::Connection *connection)
{
    run(kDropZeroPending, {}, connection);
}

Netting nettingOf(Money exchanges, Money credits, Money value)
{
    // What is netted is booked as titles and a payable: at the cent, also
    // for credits or exchanges kept with a fraction of one.
    exchanges = exchanges.atTheCent();
    credits = credits.atTheCent();
    Netting n;
    if (!exchanges.isZero())
        n = {NettingKind::Exchange, exchanges};
    else if (credits > Money())
        n = {NettingKind::Credit, credits};
    n.netted = n.kind != NettingKind::None && n.amount <= value;
    return n;
}

Netting openNetting(qint64 codcli, Money value, platform::Connection *connection)
{
    return nettingOf(moneyOf(cashdesk::value(kOpenExchanges, {{"codcli", codcli}}, connection)),
                     moneyOf(cashdesk::value(kOpenCredits, {{"codcli", codcli}}, connection)), value);
}

QString nettingMessage(const Netting &n)
{
    const QString amount = platform::FormatFloat(QStringLiteral("R$ ##,##0.00"), n.amount);
    if (n.kind == NettingKind::Exchange && n.amount > Money())
        return QStringLiteral("Para este cliente existe uma troca no valor de ") + amount +
               QStringLiteral(" a ser realizada!!!");
    if (n.kind == NettingKind::Credit)
        return QStringLiteral("Para este cliente existe um crédito no valor de ") + amount +
               QStringLiteral(" a ser aproveitado.");
    return {};
}

QDate accountDueDate(const QDate &latestOpenDue, const QDate &today, int termDays)
{
    return latestOpenDue.isValid() ? latestOpenDue : today.addDays(qMax(termDays, 0));
}

QString usedOrdersText(const QList<qint64> &numbers)
{
    if (numbers.size() == 1)
        return QString::number(numbers.first()) + u' ';
    QString all;
    for (qint64 n : numbers)
        all += u' ' + QString::number(n);
    return all;
}

QString exchangePayableHistory(qint64 numped, const QList<qint64> &used)
{
    constexpr qsizetype kWidth = 500; // contaspagar.historico
    const QString head =
        kExchangePayableHistory + QString::number(numped) + QStringLiteral(" DE PEDIDO DE TROCA Nº");
    const QString whole = head + usedOrdersText(used);
    if (whole.size() <= kWidth)
        return whole;
    const auto more = [](qsizetype count) {
        return QStringLiteral(" E MAIS %1 PEDIDOS").arg(count);
    };
    QString text = head;
    qsizetype listed = 0;
    while (listed < used.size()) {
        const QString next = text + u' ' + QString::number(used[listed]);
        const qsizetype left = used.size() - listed - 1;
        if (next.size() + (left > 0 ? more(left).size() : 0) > kWidth)
            break;
        text = next;
        ++listed;
    }
    return text + more(used.size() - listed);
}

// What stands in the way of billing the order as read (Billed: nothing).
static BillingOutcome refusalOf(const platform::Query &order)
{
    if (order.IsEmpty())
        return BillingOutcome::Deleted;
    // Cancelled with its invoice: the header stays, out of every list.
    if (text(order, "Estatistica") == u"N")
        return BillingOutcome::Withdrawn;
    if (!field(order, "dtfatura").isNull())
        return BillingOutcome::AlreadyBilled;
    return BillingOutcome::Billed;
}

BillingOutcome billingRefusal(qint64 numped, platform::Connection *connection)
{
    return refusalOf(*rows(kOrderState, {{"numped", numped}}, connection));
}

QString refusalMessage(BillingOutcome outcome)
{
    switch (outcome) {
    case BillingOutcome::AlreadyBilled:
        return kAlreadyBilled;
    case BillingOutcome::NoAccountSpecies:
        return kNoAccountSpecies;
    case BillingOutcome::Deleted:
        return kOrderDeleted;
    case BillingOutcome::Withdrawn:
        return kOrderWithdrawn;
    case BillingOutcome::Billed:
        break;
    }
    return {};
}

static BillingOutcome billOrderOnce(qint64 numped, const QList<platform::sql::RowAsRead> *shown,
                                    platform::Connection *connection)
{
    platform::Transaction transaction(connection);
    const auto order = rows(kLockOrder, {{"numped", numped}}, connection);
    if (const BillingOutcome refused = refusalOf(*order); refused != BillingOutcome::Billed)
        return refused;
    if (shown)
        platform::sql::holdAsRead(*shown, {}, connection);
    const auto parameters = parameterColumns(
        "MoedaContaCorrente, moedadinheiro, ContaEstornoCredito, codcontatroca, VerEstoque", connection);
    const bool account = text(*order, "ContaCorrente") == u"S";
    const qint64 accountSpecies = parameters->FieldByName(QStringLiteral("MoedaContaCorrente")).AsInteger();
    if (account && accountSpecies == 0)
        return BillingOutcome::NoAccountSpecies;
    // The debit is booked in that species: one the register lacks would keep
    // it from every list of open titles (finance::PlaceRefused).
    if (account)
        parameterSpecies(accountSpecies, QStringLiteral("Moeda da Conta Corrente"), connection);

    const qint64 codcli = order->FieldByName(QStringLiteral("codcli")).AsInteger();
    // What the cash desk collects stops at the cent, also for an order kept
    // with a fraction of one.
    const Money total = money(*order, "vlliquido").atTheCent();
    // The billing's own dates are the server's day, read once: the day the cash desk
    // and its closing go by.
    const QDate today = platform::ServerClock::today(connection);
    // What the netting books paid is booked in the cash species, asked only
    // when there is a netting.
    const auto cash = [&] {
        return QVariant(parameterSpecies(field(*parameters, "moedadinheiro"), QStringLiteral("Moeda do Dinheiro"),
                                         connection));
    };
    // What the netting books paid goes through the user's cash box, on the
    // parameters' accounts: either naming nothing refuses the billing.
    const auto cashBox = [&] { return QVariant(userCashBox(connection)); };
    const auto accountOf = [&](const char *column, const QString &words) {
        return QVariant(parameterAccount(field(*parameters, column), words, connection));
    };
    const QString creditWords = QStringLiteral("CONTA DE ESTORNO DE CRÉDITO");
    const QString exchangeWords = QStringLiteral("CONTA DE TROCA DE MERCADORIA");
    const QVariant user = CurrentUserCode;
    const QString login = CurrentLogin;
    run(kCommissionOrder, {{"numped", numped}}, connection);

    const Netting netting =
        nettingOf(moneyOf(value(kLockOpenExchanges.constData(), {{"codcli", codcli}}, connection)),
                  moneyOf(value(kLockOpenCredits.constData(), {{"codcli", codcli}}, connection)), total);
    const Money netted = netting.netted ? netting.amount : Money();
    const QString number = QString::number(numped);

    const bool credit = netting.netted && netting.kind == NettingKind::Credit;
    QVariant creditPayable;
    if (credit) {
        run(kCreditReversal,
            {{"codcli", codcli}, {"numped", numped}, {"hoje", today}, {"valor", (-netted).toDouble()},
             {"moeda", cash()}, {"historico", QString(kCreditReversalHistory + number)},
             {"conta", accountOf("ContaEstornoCredito", creditWords)}, {"codusur", user},
             {"login", login}, {"caixa", cashBox()}},
            connection);
        creditPayable = value(kLastKey, {}, connection);
    }
    if (netting.netted) {
        const bool exchange = netting.kind == NettingKind::Exchange;
        const QVariant history = account ? QVariant()
                                         : QVariant((exchange ? kExchangeHistory : kCreditHistory) + number);
        run(kNettingTitle,
            {{"numped", numped}, {"codcli", codcli}, {"valor", netted.toDouble()}, {"hoje", today},
             {"moeda", cash()}, {"codusur", user}, {"login", login},
             {"conta", exchange ? accountOf("codcontatroca", exchangeWords)
                                : accountOf("ContaEstornoCredito", creditWords)},
             {"historico", history}},
            connection);
        if (credit)
            run(kUseCredits,
                {{"login", login}, {"codusur", user}, {"numped", numped}, {"codcli", codcli},
                 {"codrec", value(kLastKey, {}, connection)}, {"coddebito", creditPayable}},
                connection);
    }
    if (netting.netted && netting.kind == NettingKind::Exchange) {
        QList<qint64> used;
        const auto usedOrders = rows(kUsedOrders, {{"codcli", codcli}}, connection);
        for (usedOrders->First(); !usedOrders->Eof(); usedOrders->Next())
            used << usedOrders->fieldAt(0).AsInteger();
        moveUsedGoods(codcli, numped, QStringLiteral("pedidotroca.dtprocessamento is null"), 1, connection);
        run(kExchangePayable,
            {{"codcli", codcli}, {"numped", numped}, {"hoje", today}, {"valor", netted.toDouble()},
             {"historico", exchangePayableHistory(numped, used)},
             {"conta", accountOf("codcontatroca", exchangeWords)}, {"codusur", user}, {"login", login},
             {"caixa", cashBox()}},
            connection);
        run(kProcessExchanges, {{"hoje", today}, {"codusur", user}, {"login", login},
                                {"numped", numped}, {"codcli", codcli}},
            connection);
    }

    if (account) {
        const QDate latest = value(kLatestOpenDue, {{"codcli", codcli}, {"hoje", today}}, connection).toDate();
        const QDate due = accountDueDate(
            latest, today, int(order->FieldByName(QStringLiteral("PrazoContaCorrente")).AsInteger()));
        run(kAccountDebit,
            {{"numped", numped}, {"codcli", codcli}, {"valor", (total - netted).toDouble()},
             {"vencimento", due}, {"moeda", accountSpecies}, {"codusur", user}, {"login", login},
             {"hoje", today}},
            connection);
    } else {
        const Money abs = netted.isNegative() ? -netted : netted;
        run(kPendingTitle, {{"numped", numped}, {"codcli", codcli}, {"valor", (total - abs).toDouble()},
                            {"hoje", today}},
            connection);
    }

    if (stock::billingTakesStock(text(*parameters, "VerEstoque"), text(*order, "tipopedido")))
        stock::billOrderStock(numped, codcli, {}, connection);

    run(kStamp, {{"data", today}, {"numped", numped}}, connection);
    run(kCommissionToTitles,
        {{"vlcomissao", money(*order, "VLCOMISSAO").toDouble()},
         {"perccomiss", money(*order, "PERCCOMISS").toDouble()},
         {"vendedor", order->FieldByName(QStringLiteral("codfunc")).AsInteger()}, {"numped", numped}},
        connection);
    const auto debts = rows(kTitlesToShare, {{"numped", numped}}, connection);
    for (debts->First(); !debts->Eof(); debts->Next())
        writeCommissionShares(debts->FieldByName(QStringLiteral("codrec")).AsInteger(), numped,
                              money(*debts, "vlliq"), connection);
    if (value(kTitlesOfOrder, {{"numped", numped}}, connection).toLongLong() == 0)
        run(kStamp, {{"data", QVariant()}, {"numped", numped}}, connection);
    dropZeroPending(connection);
    transaction.commit();
    return BillingOutcome::Billed;
}

BillingOutcome billOrder(qint64 numped, platform::Connection *connection)
{
    // A billing that lost a deadlock to another cash desk's is run again whole.
    return platform::retryOnConflict(connection, [&] { return billOrderOnce(numped, nullptr, connection); });
}

BillingOutcome billOrder(qint64 numped, const QList<platform::sql::RowAsRead> &shown,
                         platform::Connection *connection)
{
    return platform::retryOnConflict(connection, [&] { return billOrderOnce(numped, &shown, connection); });
}

static ReversalOutcome reverseBillingOnce(qint64 numped, const QList<platform::sql::RowAsRead> *shown,
                                         platform::Connection *connection)
{
    platform::Transaction transaction(connection);
    const auto order = rows(kLockOrder, {{"numped", numped}}, connection);
    if (order->IsEmpty())
        return ReversalOutcome::NotBilled;
    if (order->FieldByName(QStringLiteral("numnota")).AsInteger() != 0)
        return ReversalOutcome::Invoiced;
    if (field(*order, "dtfatura").isNull())
        return ReversalOutcome::NotBilled;
    const QString number = QString::number(numped);
    // After the split the titles are the customer's debt: undoing the billing
    // then would bill the order twice.
    if (value(kSplitTitles,
              {{"numped", numped}, {"troca", QString(kExchangeHistory + number)},
               {"credito", QString(kCreditHistory + number)}},
              connection)
            .toLongLong() > 0)
        return ReversalOutcome::AlreadySplit;
    if (shown)
        platform::sql::holdAsRead(*shown, {}, connection);
    const auto parameters = parametersRow(connection);
    run(kStamp, {{"data", QVariant()}, {"numped", numped}}, connection);
    run(kDeletePending, {{"numped", numped}}, connection);
    // What the billing's rows took, and only that, goes back (none when
    // the billing left the stock alone).
    stock::giveBackOrder(numped, {stock::BilledAtCashDesk}, connection);
    // What billing netted is opened again, so that billing again nets it once.
    run(kDeleteNettingTitle,
        {{"numped", numped}, {"troca", QString(kExchangeHistory + number)}, {"credito", QString(kCreditHistory + number)}},
        connection);
    run(kDeleteNettingPayables,
        {{"numped", numped}, {"credito", QString(kCreditReversalHistory + number)},
         {"troca", QString(kExchangePayableHistory + number + QStringLiteral(" DE PEDIDO DE TROCA%"))}},
        connection);
    moveUsedGoods(order->FieldByName(QStringLiteral("codcli")).AsInteger(), numped,
                  QStringLiteral("pedidotroca.numped = :numped and pedidotroca.dtprocessamento is not null"),
                  -1, connection);
    run(kReopenExchanges, {{"numped", numped}}, connection);
    run(kReopenCredits, {{"numped", numped}}, connection);
    transaction.commit();
    return ReversalOutcome::Reversed;
}

ReversalOutcome reverseBilling(qint64 numped, platform::Connection *connection)
{
    // Run again whole when it lost a deadlock to another workstation.
    return platform::retryOnConflict(connection, [&] { return reverseBillingOnce(numped, nullptr, connection); });
}

ReversalOutcome reverseBilling(qint64 numped, const QList<platform::sql::RowAsRead> &shown,
                               platform::Connection *connection)
{
    return platform::retryOnConflict(connection, [&] { return reverseBillingOnce(numped, &shown, connection); });
}

Money commissionPercent(Money vlcomissao, Money vlliquido)
{
    if (vlliquido.isZero())
        return Money();
    return (vlcomissao * Money(100) / vlliquido).atTheCent();
}

ShownParts partsOf(const platform::Query &parts)
{
    ShownParts shown;
    if (!parts.Active())
        return shown;
    const auto column = [&parts](const char *name) {
        const platform::Field *f = parts.FindField(QString::fromLatin1(name));
        return f ? f->index() : -1;
    };
    const int forma = column("forma"), due = column("dtvencimento"), valor = column("valor"),
              cheque = column("numcheque"), bank = column("numbanco"), document = column("documento"),
              authorisation = column("autorizacao");
    const auto at = [&parts](int row, int index) { return index < 0 ? QVariant() : parts.valueAt(row, index); };
    for (int row = 0; row < parts.RecordCount(); ++row)
        shown.append({at(row, forma).toString(), at(row, due).toDate(), moneyOf(at(row, valor)),
                      at(row, cheque).toString(), at(row, bank).toString(), at(row, document).toString(),
                      at(row, authorisation).toString()});
    return shown;
}

namespace {

QString describePart(const ShownPart &p)
{
    QString text = platform::FormatFloat(QStringLiteral("##,##0.00"), p.valor) + u' ' + p.forma + u' ' +
                   p.dtvencimento.toString(QStringLiteral("dd/MM/yyyy"));
    const auto given = [](const QString &v) { return !v.trimmed().isEmpty() && v.trimmed() != u"0"; };
    if (given(p.numcheque) || given(p.numbanco))
        text += QStringLiteral(" cheque nº %1 banco %2").arg(p.numcheque.trimmed(), p.numbanco.trimmed());
    if (given(p.documento))
        text += QStringLiteral(" documento ") + p.documento.trimmed();
    if (given(p.autorizacao))
        text += QStringLiteral(" autorização ") + p.autorizacao.trimmed();
    return text;
}

bool partBefore(const ShownPart &a, const ShownPart &b)
{
    return std::tie(a.dtvencimento, a.valor, a.forma, a.numcheque, a.numbanco, a.documento, a.autorizacao) <
           std::tie(b.dtvencimento, b.valor, b.forma, b.numcheque, b.numbanco, b.documento, b.autorizacao);
}

} // namespace

const QString kPartsReadAgain =
    QStringLiteral("As parcelas não estavam na tela: a conexão com o servidor caiu quando eram lidas. Elas "
                   "aparecem agora como estão gravadas; nada foi gravado. Confira e clique em Sair de novo.");

QString partsChanged(const ShownParts &shown, const ShownParts &now)
{
    ShownParts a = shown, b = now;
    std::sort(a.begin(), a.end(), partBefore);
    std::sort(b.begin(), b.end(), partBefore);
    if (a == b)
        return {};
    Money sumShown, sumNow;
    for (const ShownPart &p : a)
        sumShown += p.valor;
    for (const ShownPart &p : b)
        sumNow += p.valor;
    const QString mask = QStringLiteral("##,##0.00");
    if (sumShown != sumNow)
        return QStringLiteral("O valor das parcelas mudou em outra estação (%1 na tela, %2 agora); nada foi gravado.")
            .arg(platform::FormatFloat(mask, sumShown), platform::FormatFloat(mask, sumNow));
    // The parts each side has that the other has not.
    QStringList onlyShown, onlyNow;
    std::size_t i = 0, j = 0;
    while (i < std::size_t(a.size()) || j < std::size_t(b.size())) {
        if (j == std::size_t(b.size()) || (i < std::size_t(a.size()) && partBefore(a[i], b[j])))
            onlyShown << describePart(a[i++]);
        else if (i == std::size_t(a.size()) || partBefore(b[j], a[i]))
            onlyNow << describePart(b[j++]);
        else
            ++i, ++j;
    }
    return QStringLiteral("As parcelas mudaram em outra estação (na tela: %1; agora: %2); nada foi gravado.")
        .arg(onlyShown.join(QStringLiteral(", ")), onlyNow.join(QStringLiteral(", ")));
}

// %1: the table, %2: its key; names of the program, never typed text.
constexpr auto kLockCustomersOf = R"(
select %2 chave, codcli
from %1
where %2 in (:chaves)
order by %2
%3)";

constexpr auto kCustomerName = "select cliente from cadcliente where codcli = :codcli";

// A customer as a refusal names him: his code and name.
static QString customerNamed(const QVariant &codcli, platform::Connection *connection)
{
    if (codcli.isNull())
        return QStringLiteral("nenhum");
    const QString name = value(kCustomerName, {{"codcli", codcli}}, connection).toString().trimmed();
    return name.isEmpty() ? codcli.toString() : codcli.toString() + u' ' + name;
}

namespace {

// `locked`: read under the rows' locks, as the write that follows them
// holds them; else a plain look, which a write's own compare repeats.
QString customersChangedRead(const QList<CustomerShown> &shown, platform::Connection *connection, bool locked)
{
    for (const ShownRow kind : {ShownRow::Order, ShownRow::Title}) {
        QList<qint64> keys;
        for (const CustomerShown &row : shown) {
            if (row.row == kind && !keys.contains(row.key))
                keys << row.key;
        }
        if (keys.isEmpty())
            continue;
        std::sort(keys.begin(), keys.end());
        const bool order = kind == ShownRow::Order;
        const QByteArray sql = QString::fromLatin1(kLockCustomersOf)
                                   .arg(order ? QStringLiteral("pedido") : QStringLiteral("contasreceber"),
                                        order ? QStringLiteral("numped") : QStringLiteral("codrec"),
                                        locked ? QStringLiteral("for update") : QString())
                                   .toLatin1();
        const auto now = platform::sql::selectWithKeys(sql.constData(), keys, {}, connection);
        for (const CustomerShown &row : shown) {
            if (row.row != kind || !now->Locate(QStringLiteral("chave"), row.key))
                continue;
            const QVariant current = now->FieldByName(QStringLiteral("codcli")).value();
            if (row.codcli.isNull() == current.isNull() &&
                (current.isNull() || row.codcli.toLongLong() == current.toLongLong()))
                continue;
            return QStringLiteral("O cliente %1 %2 mudou em outra estação (%3 na tela, %4 agora); nada foi gravado.")
                .arg(order ? QStringLiteral("do pedido") : QStringLiteral("do título"), QString::number(row.key),
                     customerNamed(row.codcli, connection), customerNamed(current, connection));
        }
    }
    return {};
}

} // namespace

QString customersChanged(const QList<CustomerShown> &shown, platform::Connection *connection)
{
    return customersChangedRead(shown, connection, true);
}

// A look before a dialog opens takes no lock and commits nothing: the
// write the dialog ends in compares again under its locks, and a committed
// transaction here would count as the click's work kept when the
// connection is lost afterwards.
QString customersChangedNow(const QList<CustomerShown> &shown, platform::Connection *connection)
{
    return customersChangedRead(shown, connection, false);
}

QString changedTogether(const QStringList &changes)
{
    static const QString kNothing = QStringLiteral("; nada foi gravado.");
    QStringList given = changes;
    given.removeAll(QString());
    if (given.size() < 2)
        return given.value(0);
    QStringList told;
    for (const QString &change : std::as_const(given)) {
        QString words = change.endsWith(kNothing) ? change.chopped(kNothing.size()) : change;
        if (!told.isEmpty() && !words.isEmpty())
            words[0] = words[0].toLower();
        told << words;
    }
    return told.join(QStringLiteral("; ")) + kNothing;
}

std::unique_ptr<platform::Query> lockParts(qint64 numped, platform::Connection *connection)
{
    rows(kLockParts, {{"numped", numped}}, connection);
    return rows(kParts, {{"numped", numped}}, connection);
}

void bookExcessCredit(qint64 numped, qint64 codcli, Money excess, platform::Connection *connection)
{
    run(kExcessCredit, {{"numped", numped}, {"codcli", codcli}, {"valor", excess.toDouble()},
                        {"codusur", CurrentUserCode}, {"login", CurrentLogin}},
        connection);
}

qint64 writePartTitle(const platform::Query &part, const PartTitle &title, platform::Connection *connection)
{
    // Each part enters the user's cash day through his cash box: a login
    // with none, or one the register lacks, writes no title
    // (finance::PlaceRefused, the caller's transaction rolled back).
    const qint64 cashBox = userCashBox(connection);
    run(kPartTitle,
        {{"numped", title.numped}, {"codcli", title.codcli}, {"parcela", QString::number(title.parcela)},
         {"valor", money(part, "valor").toDouble()},
         {"vencimento", field(part, "dtvencimento")}, {"taxa", field(part, "txadministrativa")},
         {"moeda", field(part, "codmoeda")}, {"codusur", CurrentUserCode}, {"login", CurrentLogin},
         {"documento", field(part, "documento")}, {"autorizacao", field(part, "autorizacao")},
         {"numcheque", field(part, "numcheque")}, {"numbanco", field(part, "numbanco")},
         {"vlcomissao", title.vlcomissao.toDouble()}, {"perccomiss", title.perccomiss},
         {"vendedor", title.vendedor}, {"caixa", cashBox}},
        connection);
    return value(kLastKey, {}, connection).toLongLong();
}

bool borderoPartsBack(qint64 numped, const QList<qint64> &keys, platform::Connection *connection)
{
    const QVariant bordero = value(kBorderoSpecies, {}, connection);
    if (bordero.isNull())
        return false;
    runWithKeys(kBorderoBack, keys, {{"numped", numped}, {"bordero", bordero.toString()}}, connection);
    return true;
}

// What took the pending title away, as the order now shows it. A quote
// being turned into a sale has no billing of its own to have been reversed,
// and its header counts only once the split has turned it.
static QString whyPendingGone(const SplitOrder &order, platform::Connection *connection)
{
    const auto header = rows(kOrderState, {{"numped", order.numped}}, connection);
    if (header->IsEmpty())
        return kSplitOrderDeleted;
    if (order.quoteConversion)
        return kSplitByAnother;
    if (text(*header, "Estatistica") == u"N")
        return kSplitOrderWithdrawn;
    if (field(*header, "dtfatura").isNull())
        return kSplitBillingReversed;
    return kSplitByAnother;
}

static SplitResult writeSplitOnce(const SplitOrder &order, platform::Connection *connection)
{
    SplitResult result;
    platform::Transaction transaction(connection);
    const auto parameters = parameterColumns("CodCliConsumidor", connection);
    // The titles are written in the name of the customer the split was
    // opened for: the order or its pending title now naming another, the
    // split is refused.
    result.changed = customersChanged({{ShownRow::Order, order.numped, order.codcli},
                                       {ShownRow::Title, order.codrec, order.codcli}},
                                      connection);
    if (!result.changed.isEmpty()) {
        result.outcome = SplitOutcome::CustomerChanged;
        return result;
    }
    const auto pending = rows(kLockPending, {{"codrec", order.codrec}, {"numped", order.numped}}, connection);
    if (pending->IsEmpty()) {
        result.outcome = SplitOutcome::PendingGone;
        result.gone = whyPendingGone(order, connection);
        return result;
    }
    // A quote is turned into a sale as the conversion read it: its total
    // and its lines, whose stock the conversion takes.
    if (order.quoteConversion && order.lines) {
        const auto quote = rows(kSplitOrder, {{"numped", order.numped}}, connection);
        if (quote->IsEmpty()) {
            result.outcome = SplitOutcome::PendingGone;
            result.gone = kSplitOrderDeleted;
            return result;
        }
        result.changed = platform::sql::whatChanged(
            {}, {{QStringLiteral("O valor do pedido"), order.value, [&] { return money(*quote, "vlliquido"); }}},
            connection);
        if (result.changed.isEmpty())
            result.changed = orderlineset::linesChanged(*order.lines, orderlineset::orderLines(order.numped, connection));
        if (!result.changed.isEmpty()) {
            result.outcome = SplitOutcome::QuoteChanged;
            return result;
        }
    }
    // The title as it is now, not as the split was opened: the order edit
    // may have moved it to the order's new net meanwhile. It and the parts
    // are told together, so that the dialog shows both as they now are and
    // the next close is not refused for what this one left unsaid.
    result.pending = money(*pending, "vlliq");
    const QString pendingMoved = platform::sql::whatChanged(
        {}, {{QStringLiteral("O valor do pedido"), order.value, [&result] { return result.pending; }}}, connection);
    const auto parts = lockParts(order.numped, connection);
    const QString partsMoved = order.parts ? partsChanged(*order.parts, partsOf(*parts)) : QString();
    if (!pendingMoved.isEmpty() || !partsMoved.isEmpty()) {
        result.outcome = pendingMoved.isEmpty() ? SplitOutcome::PartsChanged : SplitOutcome::PendingChanged;
        result.changed = changedTogether({pendingMoved, partsMoved});
        return result;
    }
    if (parts->IsEmpty()) {
        run(kDropConsumerCredits, {{"consumidor", field(*parameters, "CodCliConsumidor")}}, connection);
        transaction.commit();
        result.outcome = SplitOutcome::NoParts;
        return result;
    }
    Money sum, points;
    for (parts->First(); !parts->Eof(); parts->Next()) {
        sum += money(*parts, "valor");
        if (text(*parts, "tipomoeda") == u"PO")
            points += money(*parts, "valor");
    }
    // The parts are compared with the value in cents: a title kept with a
    // fraction of one is covered by the parts that cover its cents, and
    // leaves no fraction of a centavo as credit.
    const Money value = order.value.atTheCent();
    sum = sum.atTheCent();
    if (sum < value) {
        result.outcome = SplitOutcome::Short;
        return result;
    }
    // The split's own dates are the server's, read once for all of them.
    const QDateTime moment = platform::ServerClock::now(connection);
    const QDate today = moment.date();
    const QTime now = moment.time();
    const QVariant user = CurrentUserCode;
    const QString login = CurrentLogin;
    result.excess = sum - value;
    if (result.excess > Money())
        bookExcessCredit(order.numped, order.codcli, result.excess, connection);
    if (points > Money())
        run(kPointsSpent, {{"hoje", today}, {"agora", now}, {"login", login}, {"codusur", user},
                           {"codcli", order.codcli}, {"pontos", points.toDouble()}},
            connection);

    const auto header = rows(kSplitOrder, {{"numped", order.numped}}, connection);
    const Money percent = commissionPercent(money(*header, "vlcomissao"), money(*header, "vlliquido"));
    QList<qint64> written;
    int k = 0;
    for (parts->First(); !parts->Eof(); parts->Next()) {
        const Money part = money(*parts, "valor");
        written << writePartTitle(*parts, {.numped = order.numped, .codcli = order.codcli, .parcela = ++k,
                                           .vlcomissao = part * percent / Money(100),
                                           .perccomiss = percent.toDouble(),
                                           .vendedor = field(*header, "codfunc")},
                                  connection);
        writeCommissionShares(written.last(), order.numped, part, connection);
    }
    run(kPreSaleToSale, {{"numped", order.numped}}, connection);
    result.noBordero = !borderoPartsBack(order.numped, written, connection);
    run(kDeleteParts, {{"numped", order.numped}}, connection);
    run(kDeletePendingTitle, {{"codrec", order.codrec}}, connection);
    if (order.quoteConversion) {
        run(kQuoteToSale, {{"hoje", today}, {"numped", order.numped}}, connection);
        // Each quantity once: what a Save took already stays.
        stock::settleOrder(order.numped, order.codcli, {}, connection);
    }
    run(kDropConsumerCredits, {{"consumidor", field(*parameters, "CodCliConsumidor")}}, connection);
    transaction.commit();
    return result;
}

SplitResult writeSplit(const SplitOrder &order, platform::Connection *connection)
{
    // Run again whole when it lost a deadlock to another workstation.
    return platform::retryOnConflict(connection, [&] { return writeSplitOnce(order, connection); });
}

} // namespace finance::cashdesk
