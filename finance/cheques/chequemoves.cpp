/*
 * Carries out the moves of customers' cheques: return, receipt in hand, conciliation, and the way
 * into and out of a custody or deposit batch. A move on a single cheque locks its title, judges it
 * by a refusal rule, compares it with what the screen showed and only then writes, in one
 * transaction that is run again on a conflict. Custody and deposit share the batch functions, a
 * BatchKind supplying the tables, columns, state and messages. A batch is opened, filled and then
 * saved or cancelled; its titles keep their state until saveBatch(). Refusals reach the caller as
 * MoveRefused.
 */
#include "finance/cheques/chequemoves.h"

#include "app/logincontext.h"
#include "app/parameters.h"
#include "core/finance/moneyplaces.h"
#include "finance/chequestates.h"
#include "platform/connection.h"
#include "platform/data/query.h"

#include <functional>
#include <memory>

namespace finance::cheques {

namespace {

namespace state = finance::chequestate;

constexpr auto kLockTitle = R"(
select codrec, vlliq, StatusCH, QtDevolucao, CodCustodia, CodDeposito, dtquitacao
from contasreceber
where codrec = :codrec
for update)";

// Only titles with no state yet are touched, so running it again leaves the classified ones alone.
// The placeholder takes a comparison of the two dates; where either date is null neither
// comparison holds, and the title stays without a state.
constexpr auto kClassify = R"(
update contasreceber
set StatusCH = :estado
where StatusCH is null
  and moeda in (select codmoeda from cadmoeda where tipo = 'CH')
  and %1)";

// The settlement date is cleared, so a returned cheque counts as unpaid again. The number of
// returns is written as given, not incremented, so the caller must have read it under the title's
// lock.
constexpr auto kReturn = R"(
update contasreceber
set StatusCH = :estado, DtDevolucao = current_date, dtquitacao = null, UsuarioDevolucao = :login,
    CodUsuarioDevolucao = :codusuario, QtDevolucao = :vezes
where codrec = :codrec)";

constexpr auto kReceiveInHand = R"(
update contasreceber
set moeda = :moeda, StatusCH = 'RM', codbanco = :caixa, dtquitacao = current_date,
    CODUSURBAIXA = :codusuario, codconta = :conta, codcaixa = :caixa, historico = :historico
where codrec = :codrec)";

// The title keeps its custody or deposit code, so the code tells the batch it last went in, not
// that it is still there; the state tells that.
constexpr auto kBackToHand = "update contasreceber set StatusCH = 'CP' where codrec = :codrec";

// Only the row of the batch it was withdrawn from: the cheque may stand on
// another batch that is still being put together.
constexpr auto kDeleteItemOfTitle = "delete from %1 where CodRec = :codrec and %2 = :lote";

constexpr auto kConciliate = R"(
update contasreceber
set codbanco = :caixa, dtquitacao = current_date, codusurbaixa = :codusuario, codcaixa = :caixa
where codrec = :codrec)";

// Date and time come from the server's clock, not the workstation's. Bank, branch and account are
// left out here and filled in by kWriteHeader at the save.
constexpr auto kOpenBatch = R"(
insert into %1 (%2, DtReal, %3, Usuario, CodUsuario)
values (current_date, current_date, current_time, :login, :codusuario))";
// The server keeps this value per connection, so another workstation's insert cannot slip in, but
// it must be asked on the connection that made the insert and before that connection inserts
// anything else.
constexpr auto kNewKey = "select last_insert_id() as chave";

constexpr auto kLockBatch = "select * from %1 where %2 = :lote for update";

// The placeholder takes the same pick condition that kItemsToSave uses, so a cheque is judged by
// one rule when it is added and again when the batch is saved.
constexpr auto kEligible = R"(
select codrec, vlliq, numcheque, numbanco
from contasreceber
where codrec = :codrec
  and %1)";

constexpr auto kOnBatch = "select CodItem from %1 where %2 = :lote and CodRec = :codrec";

// Value, number and bank are copied from the title into the item. The copy is what the save later
// compares with the title to find out whether the cheque changed in between.
constexpr auto kInsertItem = R"(
insert into %1 (%2, CodRec, Valor, NumCheque, NumBanco)
values (:lote, :codrec, :valor, :numcheque, :numbanco))";

constexpr auto kDeleteItem = "delete from %1 where CodItem = :item";
constexpr auto kDeleteItems = "delete from %1 where %2 = :lote";
constexpr auto kDeleteBatch = "delete from %1 where %2 = :lote";

// Every row of the batch, with its title when the cheque may still go on it.
constexpr auto kItemsToSave = R"(
select i.CodItem, i.CodRec, i.Valor, i.NumCheque, i.NumBanco, contasreceber.codrec as disponivel
from %1 i
left join contasreceber on contasreceber.codrec = i.CodRec
  and %3
where i.%2 = :lote
order by i.CodItem
for update)";

// A sum over no rows is null in SQL; coalesce turns it into 0, so an empty batch has a total that
// can be compared.
constexpr auto kBatchTotal = "select coalesce(sum(Valor), 0) as Total from %1 where %2 = :lote";

// A save refused for a cheque changed meanwhile: the batch takes its cheques
// as they now are, read under their lock, for the clerk to check and save
// again.
constexpr auto kItemsAsTitlesNow = R"(
update %1 i straight_join contasreceber r on r.codrec = i.CodRec
set i.Valor = r.vlliq, i.NumCheque = r.numcheque, i.NumBanco = r.numbanco
where i.%2 = :lote)";

constexpr auto kWriteHeader = R"(
update %1
set NumBanco = :numbanco, Agencia = :agencia, ContaCorrente = :conta, %3 = :data
where %2 = :lote)";

// The batch's cheques from its items, then each title by its key: as
// "codrec in (select ...)" the server reads every title of the shop and locks
// each one it reads until the commit.
constexpr auto kMoveTitles = R"(
update %1 i straight_join contasreceber r on r.codrec = i.CodRec
set r.StatusCH = :estado, r.%2 = :lote
where i.%2 = :lote)";

// Shares :estado and :lote with kMoveTitles, so saveBatch() binds those for either statement and
// adds the cash box and user for this one. The cash box goes into both codbanco and codcaixa.
constexpr auto kMoveAndSettleTitles = R"(
update %1 i straight_join contasreceber r on r.codrec = i.CodRec
set r.StatusCH = :estado, r.%2 = :lote, r.codbanco = :caixa, r.dtquitacao = current_date,
    r.codusurbaixa = :codusuario, r.codcaixa = :caixa
where i.%2 = :lote)";

constexpr auto kBankName = "select banco from bancos where codbanco = :codbanco";

const QString kWithdrawnToCustomer = QStringLiteral("Este cheque foi devolvido para o cliente.");

// States are compared after trimming and upper-casing, so a stored " rm " is read as "RM". The
// refusal rules and lockTitle() both go through here, and doing it twice changes nothing.
QString normalState(const QString &text)
{
    return text.trimmed().toUpper();
}

// A statement on the given connection with the kind's names put in.
class Statement
{
public:
    Statement(platform::Connection *connection, const QString &sql) : m_query(nullptr, connection)
    {
        m_query.setSql(sql);
    }
    Statement &bind(const char *name, const QVariant &value)
    {
        m_query.bind(QString::fromLatin1(name), value);
        return *this;
    }
    int exec() { return m_query.ExecSQL(); }
    // The query returned belongs to the Statement and dies with it. Where rows are read after this
    // call, the Statement therefore has to be a named local; a temporary will do for exec().
    platform::Query &open()
    {
        m_query.Open();
        return m_query;
    }

private:
    platform::Query m_query;
};

// Fits only statements whose %1 is the items table and whose %2 is the key column. For custody,
// kOnBatch becomes "select CodItem from custodiaitens where CodCustodia = :lote and CodRec =
// :codrec". Statements on the batch table, or with a third name, fill their placeholders
// themselves.
QString sql(const char *text, const BatchKind &kind)
{
    return QString::fromLatin1(text).arg(kind.items, kind.key);
}

QVariant userCode()
{
    return CurrentUserCode.toLongLong();
}

// The user's cash box, into which a settled cheque goes: a login without
// one, or with one the register lacks, settles nothing
// (finance::PlaceRefused).
qint64 cashAccount(platform::Connection *connection)
{
    // The refusal is turned into a MoveRefused, keeping its message, so that callers of a move
    // have one kind of refusal to catch.
    try {
        return finance::userCashBox(connection);
    } catch (const finance::PlaceRefused &refused) {
        throw MoveRefused({refused.message()});
    }
}

// The sales account a cheque received in hand is closed on: one naming
// nothing settles nothing, refused as a move is.
qint64 salesAccount(const QVariant &contavendamerc, platform::Connection *connection)
{
    try {
        return finance::parameterAccount(contavendamerc, QStringLiteral("CONTA DE VENDA DE MERCADORIAS"), connection);
    } catch (const finance::PlaceRefused &refused) {
        throw MoveRefused({refused.message()});
    }
}

// The title as it is now, locked until the transaction ends.
struct Title
{
    qint64 codrec = 0;
    platform::Money vlliq;
    QString state;
    int returns = 0;
    QString custodia; // the batches it went in last
    QString deposito;
    bool settled = false;

    // Anything but the deposit key is taken for custody, so a third kind of batch would need its
    // own branch here and its own column in kLockTitle.
    QString batchOf(const BatchKind &kind) const
    {
        return kind.key.compare(u"CodDeposito", Qt::CaseInsensitive) == 0 ? deposito : custodia;
    }
};

Title lockTitle(qint64 codrec, platform::Connection *connection)
{
    Statement lock(connection, QString::fromLatin1(kLockTitle));
    platform::Query &q = lock.bind("codrec", codrec).open();
    if (q.IsEmpty())
        throw MoveRefused({QStringLiteral("Este cheque não foi encontrado. Ele pode ter sido "
                                          "excluído por outro usuário."),
                           platform::Icon::Warning});
    const auto field = [&](const char *name) -> platform::Field & {
        return q.FieldByName(QString::fromLatin1(name));
    };
    // The values go in by position and must follow the order in which Title declares its members.
    // A title counts as settled as soon as it has a settlement date, whatever its state.
    return {codrec,
            field("vlliq").AsMoney(),
            normalState(field("StatusCH").AsString()),
            int(field("QtDevolucao").AsInteger()),
            field("CodCustodia").AsString(),
            field("CodDeposito").AsString(),
            !field("dtquitacao").IsNull()};
}

void refuseIf(const Refusal &refusal)
{
    if (refusal)
        throw MoveRefused(refusal);
}

// The cheque as its screen showed it, locked: its state judged first by the
// move's own rule, in its words, then every other column shown, its value
// named.
Title lockAsShown(const platform::sql::RowAsRead &cheque, platform::Connection *connection,
                  const std::function<Refusal(const Title &)> &rule)
{
    const Title title = lockTitle(cheque.key.toLongLong(), connection);
    refuseIf(rule(title));
    // A copy is marked, because the caller's row is const and is used again unchanged if the
    // transaction is repeated. The comparison runs after lockTitle(), so another workstation
    // cannot alter the title between this check and the move's writes.
    platform::sql::RowAsRead shown = cheque;
    shown.figure(QStringLiteral("vlliq"), QStringLiteral("O valor do cheque"));
    if (const QString changed = platform::sql::whatChanged({shown}, {}, connection); !changed.isEmpty())
        throw MoveRefused({changed});
    return title;
}

// Settling is the default: without a parameters row, or with an empty or unknown value, the batch
// settles its cheques. Only an N, also written as " n ", turns it off.
bool settles(const BatchKind &kind, platform::Connection *connection)
{
    std::unique_ptr<platform::Query> parameters(ParametersRow(nullptr, {}, connection));
    parameters->Open();
    if (parameters->IsEmpty())
        return true;
    return normalState(parameters->FieldByName(kind.settleParameter).AsString()) != u"N";
}

} // namespace

// These names are put into the SQL text, not bound, so they must be the exact table and column
// names. The key serves three places: the batch table, its items table and the title in
// contasreceber, which carries a column of the same name.
const BatchKind Custody{
    .table = QStringLiteral("custodia"),
    .items = QStringLiteral("custodiaitens"),
    .key = QStringLiteral("CodCustodia"),
    .dateColumn = QStringLiteral("DtCustodia"),
    .timeColumn = QStringLiteral("HrCustodia"),
    .state = state::InCustody,
    .settleParameter = QStringLiteral("BaixaCHCustodia"),
    .toBatch = HolderEvent::ChequeToCustody,
    .chequeToBatch = ChequeEvent::SentToCustody,
    .outOfBatch = HolderEvent::WithdrawalFromCustody,
    .chequeOutOfBatch = ChequeEvent::WithdrawnFromCustody,
    .alreadyOnBatch = QStringLiteral("Cheque já incluso na custódia"),
    .notOnBatch = QStringLiteral("Este cheque não está em custódia."),
    .thisBatch = QStringLiteral("desta custódia"),
    .total = QStringLiteral("O total da custódia"),
};

// Title::batchOf() recognises a deposit by this key's text, so renaming the column here means
// changing the comparison there as well.
const BatchKind Deposit{
    .table = QStringLiteral("deposito"),
    .items = QStringLiteral("depositoitens"),
    .key = QStringLiteral("CodDeposito"),
    .dateColumn = QStringLiteral("DtDeposito"),
    .timeColumn = QStringLiteral("HrDeposito"),
    .state = state::Deposited,
    .settleParameter = QStringLiteral("BaixaCHDeposito"),
    .toBatch = HolderEvent::ChequeToDeposit,
    .chequeToBatch = ChequeEvent::Deposited,
    .outOfBatch = HolderEvent::WithdrawalFromDeposit,
    .chequeOutOfBatch = ChequeEvent::WithdrawnFromDeposit,
    .alreadyOnBatch = QStringLiteral("Cheque já incluso no depósito"),
    .notOnBatch = QStringLiteral("Este cheque não está em depósito."),
    .thisBatch = QStringLiteral("deste depósito"),
    .total = QStringLiteral("O total do depósito"),
};

// The base class gets the text for what(); the whole refusal is kept beside it so that its icon is
// not lost.
MoveRefused::MoveRefused(const Refusal &refusal)
    : std::runtime_error(refusal.text.toStdString()), m_refusal(refusal)
{
}

// The order decides which message the clerk reads: a cheque handed back to the customer after two
// returns is reported as handed back, not as returned twice. With one return behind it a cheque
// may still pass, which makes it the second; with two it is stopped. An empty refusal means the
// move is allowed.
Refusal returnRefusal(const QString &stateText, int returns)
{
    const QString s = normalState(stateText);
    if (s == state::HandedBack)
        return {kWithdrawnToCustomer};
    if (s == state::ReceivedInHand)
        return {QStringLiteral("Este cheque já foi recebido em mãos.")};
    if (s == state::ReceivedByDeposit)
        return {QStringLiteral("Este cheque já foi recebido em forma de depósito.")};
    if (returns >= 2)
        return {QStringLiteral("Este cheque foi devolvido duas vezes.")};
    if (s == state::PreDated)
        return {QStringLiteral("Este cheque não está em depósito ou em custódia")};
    return {};
}

// A cheque already received in hand, or on a deposit the bank credits, would
// be counted twice as money received.
Refusal receiptInHandRefusal(const QString &stateText)
{
    const QString s = normalState(stateText);
    if (s == state::HandedBack)
        return {kWithdrawnToCustomer};
    if (s == state::ReceivedInHand)
        return {QStringLiteral("Este cheque já foi recebido em mãos.")};
    // Of the two batch states only the deposit is stopped here; a cheque in custody falls through
    // and may be received in hand.
    if (s == state::Deposited)
        return {QStringLiteral("Este cheque está depositado. Retire-o do depósito antes de "
                               "recebê-lo em mãos.")};
    return {};
}

// The state must be the one of the batch kind asked for, so a deposited cheque cannot be withdrawn
// through custody. A cheque handed back would fail that test too, but is caught first to get its
// own message.
Refusal withdrawalRefusal(const QString &stateText, const BatchKind &from)
{
    const QString s = normalState(stateText);
    if (s == state::HandedBack)
        return {kWithdrawnToCustomer};
    if (s != from.state)
        return {from.notOnBatch, platform::Icon::Information};
    return {};
}

// Splits the cheques without a state by their dates: billed on 16/03 and due on 20/03 becomes
// pre-dated, billed and due on 16/03 becomes one for today. The conditions exclude each other, so
// the order of the two updates does not matter, and one commit covers both.
void classifyUnstatedCheques(platform::Connection *connection)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> void {
        platform::Transaction transaction(connection);
        Statement(connection, QString::fromLatin1(kClassify).arg(u"dtvencimento <> dtfaturamento"))
            .bind("estado", state::PreDated)
            .exec();
        Statement(connection, QString::fromLatin1(kClassify).arg(u"dtvencimento = dtfaturamento"))
            .bind("estado", state::ForToday)
            .exec();
        transaction.commit();
    });
}

int returnCheque(const HolderLog &log, const platform::sql::RowAsRead &cheque, platform::Connection *connection)
{
    const qint64 codrec = cheque.key.toLongLong();
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> int {
        platform::Transaction transaction(connection);
        const Title title = lockAsShown(cheque, connection,
                                        [](const Title &t) { return returnRefusal(t.state, t.returns); });
        // The rule has already refused two or more returns, so here 0 means the first return and 1
        // the second. The count comes from the locked title, and a repeated transaction reads it
        // anew, so a conflict cannot count one return twice.
        const bool second = title.returns != 0;
        Statement(connection, QString::fromLatin1(kReturn))
            .bind("estado", second ? state::SecondReturn : state::FirstReturn)
            .bind("login", CurrentLogin)
            .bind("codusuario", userCode())
            .bind("vezes", second ? 2 : 1)
            .bind("codrec", codrec)
            .exec();
        writeChequeHistory(codrec, title.vlliq,
                           second ? ChequeEvent::SecondReturn : ChequeEvent::FirstReturn, {},
                           connection);
        log.write(
            {.codrec = codrec, .event = second ? HolderEvent::SecondReturn : HolderEvent::FirstReturn});
        transaction.commit();
        return second ? 2 : 1;
    });
}

void receiveInHand(const HolderLog &log, const platform::sql::RowAsRead &cheque, platform::Connection *connection)
{
    const qint64 codrec = cheque.key.toLongLong();
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> void {
        platform::Transaction transaction(connection);
        const Title title = lockAsShown(cheque, connection,
                                        [](const Title &t) { return receiptInHandRefusal(t.state); });
        // Written before the lookups below, which may still refuse. A refusal leaves before the
        // commit, so the history line does not survive without the receipt it records.
        writeChequeHistory(codrec, title.vlliq, ChequeEvent::PaidInHand, {}, connection);
        std::unique_ptr<platform::Query> parameters(ParametersRow(nullptr, {}, connection));
        parameters->Open();
        // Without a parameters row this gives an empty value instead of reading a field of no
        // record; the lookups then refuse it as naming nothing.
        const auto parameter = [&](const char *name) {
            return parameters->IsEmpty() ? QVariant()
                                         : parameters->FieldByName(QString::fromLatin1(name)).value();
        };
        // Received in hand the cheque becomes cash: counted by the cash
        // species, which must name one.
        qint64 cash = 0;
        try {
            cash = finance::parameterSpecies(parameter("moedadinheiro"), QStringLiteral("Moeda do Dinheiro"),
                                             connection);
        } catch (const finance::PlaceRefused &refused) {
            throw MoveRefused({refused.message()});
        }
        // The cash box and the sales account are looked up while the values are being bound, so a
        // refusal from either comes before the update is executed.
        Statement(connection, QString::fromLatin1(kReceiveInHand))
            .bind("moeda", cash)
            .bind("caixa", cashAccount(connection))
            .bind("codusuario", userCode())
            .bind("conta", salesAccount(parameter("contavendamerc"), connection))
            .bind("historico", QString(QStringLiteral("CHEQUE RECEBIDO EM MÃOS POR ") + CurrentLogin))
            .bind("codrec", codrec)
            .exec();
        log.write({.codrec = codrec, .event = HolderEvent::ReceiptInHand});
        transaction.commit();
    });
}

void withdraw(const HolderLog &log, const platform::sql::RowAsRead &cheque, const BatchKind &from,
              platform::Connection *connection)
{
    const qint64 codrec = cheque.key.toLongLong();
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> void {
        platform::Transaction transaction(connection);
        const Title title = lockAsShown(cheque, connection,
                                        [&](const Title &t) { return withdrawalRefusal(t.state, from); });
        // The batch is taken from the locked title, by the kind being withdrawn from. The log, the
        // history and the deletion of the item use this same code, so they agree on which batch
        // the cheque left.
        const QString batch = title.batchOf(from);
        Statement(connection, QString::fromLatin1(kBackToHand)).bind("codrec", codrec).exec();
        log.write({.codrec = codrec, .event = from.outOfBatch, .detail = batch});
        writeChequeHistory(codrec, title.vlliq, from.chequeOutOfBatch, batch, connection);
        Statement(connection, sql(kDeleteItemOfTitle, from))
            .bind("codrec", codrec)
            .bind("lote", batch.toLongLong())
            .exec();
        transaction.commit();
    });
}

void conciliate(const HolderLog &log, const platform::sql::RowAsRead &cheque, platform::Connection *connection)
{
    const qint64 codrec = cheque.key.toLongLong();
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> void {
        platform::Transaction transaction(connection);
        // The rule looks at the settlement date, not at the state, which conciliation leaves as it
        // is. The title returned is not needed; the call is made for its lock and its checks.
        lockAsShown(cheque, connection, [](const Title &t) {
            return t.settled ? Refusal{QStringLiteral("Este cheque já foi baixado por outro usuário.")} : Refusal{};
        });
        Statement(connection, QString::fromLatin1(kConciliate))
            .bind("caixa", cashAccount(connection))
            .bind("codusuario", userCode())
            .bind("codrec", codrec)
            .exec();
        log.write({.codrec = codrec, .event = HolderEvent::ChequeConciliation});
        transaction.commit();
    });
}

qint64 openBatch(const BatchKind &kind, platform::Connection *connection)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> qint64 {
        platform::Transaction transaction(connection);
        Statement(connection,
                  QString::fromLatin1(kOpenBatch).arg(kind.table, kind.dateColumn, kind.timeColumn))
            .bind("login", CurrentLogin)
            .bind("codusuario", userCode())
            .exec();
        // Read before the commit and on the same connection as the insert. The batch is committed
        // empty, so from here on it exists for others too and stays until it is saved or deleted
        // by cancelBatch().
        Statement key(connection, QString::fromLatin1(kNewKey));
        const qint64 batch = key.open().FieldByName(QStringLiteral("chave")).AsInteger();
        transaction.commit();
        return batch;
    });
}

namespace {

// Adding, removing and saving take this lock first, so two of them on one batch wait for each
// other, and each works on the items the other left. The lock outlives the Statement and holds
// until the transaction ends. A batch deleted meanwhile is refused here.
void lockBatch(const BatchKind &kind, qint64 batch, platform::Connection *connection)
{
    Statement lock(connection, QString::fromLatin1(kLockBatch).arg(kind.table, kind.key));
    if (lock.bind("lote", batch).open().IsEmpty())
        throw MoveRefused({QStringLiteral("Este lote não existe mais.")});
}

} // namespace

// For a caller that knows only the title's code: the row carries its key and no shown columns to
// compare.
void addToBatch(const BatchKind &kind, qint64 batch, qint64 codrec, platform::Connection *connection)
{
    addToBatch(kind, batch,
               platform::sql::RowAsRead::byKey(QStringLiteral("contasreceber"), QStringLiteral("codrec"), codrec),
               connection);
}

void addToBatch(const BatchKind &kind, qint64 batch, const platform::sql::RowAsRead &shown,
                platform::Connection *connection)
{
    const qint64 codrec = shown.key.toLongLong();
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> void {
        platform::Transaction transaction(connection);
        lockBatch(kind, batch, connection);
        // The line takes the cheque's value: the one its window showed.
        platform::sql::holdAsRead({shown}, {}, connection);
        Statement eligible(connection,
                           QString::fromLatin1(kEligible).arg(state::kCustodyOrDepositPick));
        platform::Query &cheque = eligible.bind("codrec", codrec).open();
        // One message covers a code that does not exist and a cheque whose state keeps it off a
        // batch, since the query returns no row for either.
        if (cheque.IsEmpty())
            throw MoveRefused({QStringLiteral("Por favor digite um cheque válido.")});
        // The check relies on the batch lock above: without it two workstations could both find
        // the cheque absent and both insert it.
        Statement onBatch(connection, sql(kOnBatch, kind));
        if (!onBatch.bind("lote", batch).bind("codrec", codrec).open().IsEmpty())
            throw MoveRefused({kind.alreadyOnBatch});
        Statement(connection, sql(kInsertItem, kind))
            .bind("lote", batch)
            .bind("codrec", codrec)
            .bind("valor", cheque.FieldByName(QStringLiteral("vlliq")).AsMoney().toDouble())
            .bind("numcheque", cheque.FieldByName(QStringLiteral("numcheque")).AsString())
            .bind("numbanco", cheque.FieldByName(QStringLiteral("numbanco")).AsString())
            .exec();
        transaction.commit();
    });
}

// The row passed in is one of the items table, its key being CodItem, not the title's code. The
// title needs no change, because a cheque on an unsaved batch has not been moved yet.
void removeFromBatch(const BatchKind &kind, qint64 batch, const platform::sql::RowAsRead &item,
                     platform::Connection *connection)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> void {
        platform::Transaction transaction(connection);
        lockBatch(kind, batch, connection);
        platform::sql::holdAsRead({item}, {}, connection);
        Statement(connection, QString::fromLatin1(kDeleteItem).arg(kind.items))
            .bind("item", item.key)
            .exec();
        transaction.commit();
    });
}

// Deletes the items and then the batch in one transaction, so no item is left pointing at a batch
// that is gone. Titles are not touched. The batch is not locked or looked for first: if it no
// longer exists, the deletes find nothing and the call ends quietly.
void cancelBatch(const BatchKind &kind, qint64 batch, platform::Connection *connection)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> void {
        platform::Transaction transaction(connection);
        Statement(connection, sql(kDeleteItems, kind)).bind("lote", batch).exec();
        Statement(connection, QString::fromLatin1(kDeleteBatch).arg(kind.table, kind.key))
            .bind("lote", batch)
            .exec();
        transaction.commit();
    });
}

// Either the whole batch moves or none of it. When cheques are gone or changed, the main
// transaction is left without a commit and the reason is carried out in Outcome; a second
// transaction then corrects the items, and only after its commit is the refusal thrown. Throwing
// from inside would undo the correction along with the save, and the clerk would meet the same
// refusal again.
void saveBatch(const BatchKind &kind, qint64 batch, const BatchHeader &header, const HolderLog &log,
               platform::Money shownTotal, platform::Connection *connection)
{
    struct Outcome
    {
        QList<qint64> gone;
        QString changed;
    };
    // Run again whole when another workstation's transaction took its place.
    const Outcome outcome = platform::retryOnConflict(connection, [&]() -> Outcome {
        // Made anew on each run, so that a repeated transaction does not add to the list of the
        // run before.
        Outcome outcome;
        platform::Transaction transaction(connection);
        lockBatch(kind, batch, connection);
        Statement read(connection, QString::fromLatin1(kItemsToSave)
                                       .arg(kind.items, kind.key, state::kCustodyOrDepositPick));
        platform::Query &items = read.bind("lote", batch).open();
        struct Item
        {
            qint64 codrec;
            platform::Money valor;
        };
        QList<Item> cheques;
        // Each cheque as the batch shows it: its value, number and bank.
        QList<platform::sql::RowAsRead> shown;
        for (items.First(); !items.Eof(); items.Next()) {
            const qint64 codrec = items.FieldByName(QStringLiteral("CodRec")).AsInteger();
            // The left join keeps an item whose title no longer meets the pick condition, with a
            // null here. Such codes are collected to the end, so the clerk hears of them together
            // and not one at each save.
            if (items.FieldByName(QStringLiteral("disponivel")).IsNull()) {
                outcome.gone << codrec;
                continue;
            }
            cheques.append({codrec, items.FieldByName(QStringLiteral("Valor")).AsMoney()});
            // The item's copies stand for what the clerk saw. If the item holds 150.00 and the
            // title now says 180.00, the comparison below reports the value of that entry as
            // changed.
            shown.append(platform::sql::RowAsRead::byKey(QStringLiteral("contasreceber"), QStringLiteral("codrec"), codrec)
                             .with(QStringLiteral("vlliq"), items.FieldByName(QStringLiteral("Valor")).value())
                             .with(QStringLiteral("numcheque"), items.FieldByName(QStringLiteral("NumCheque")).value())
                             .with(QStringLiteral("numbanco"), items.FieldByName(QStringLiteral("NumBanco")).value())
                             .figure(QStringLiteral("vlliq"),
                                     QStringLiteral("O valor do cheque do lançamento %1").arg(codrec)));
        }
        // Missing cheques are dealt with before changed ones, so at most one of the two fields of
        // Outcome is filled.
        if (!outcome.gone.isEmpty())
            return outcome;
        // Catches what the comparison of single cheques cannot: items added or removed since the
        // window last showed its total. If it showed 300.00 and another workstation has put on a
        // cheque of 50.00, the sum is now 350.00 and the save is refused.
        const auto totalNow = [&] {
            Statement total(connection, QString::fromLatin1(kBatchTotal).arg(kind.items, kind.key));
            return total.bind("lote", batch).open().FieldByName(QStringLiteral("Total")).AsMoney();
        };
        outcome.changed = platform::sql::whatChanged(shown, {{kind.total, shownTotal, totalNow}}, connection);
        if (!outcome.changed.isEmpty())
            return outcome;
        // The bank the cheques go to, as typed at Salvar: one that names no
        // bank would hold them with nobody (a batch with no cheque moves none).
        Statement bank(connection, QString::fromLatin1(kBankName));
        platform::Query &bankRow = bank.bind("codbanco", header.numBanco).open();
        if (bankRow.IsEmpty() && !cheques.isEmpty())
            throw MoveRefused({QStringLiteral("Não foi encontrado o banco %1. Por favor, informe um banco "
                                              "cadastrado e salve novamente.")
                                   .arg(header.numBanco)});
        const QString bankName = bankRow.FieldByName(QStringLiteral("banco")).AsString();
        Statement(connection,
                  QString::fromLatin1(kWriteHeader).arg(kind.table, kind.key, kind.dateColumn))
            .bind("numbanco", header.numBanco)
            .bind("agencia", header.agencia)
            .bind("conta", header.contaCorrente)
            .bind("data", header.date)
            .bind("lote", batch)
            .exec();
        // Asked once for the batch, so its cheques are either settled together or left unsettled
        // together.
        const bool settle = settles(kind, connection);
        Statement move(connection, sql(settle ? kMoveAndSettleTitles : kMoveTitles, kind));
        move.bind("estado", kind.state).bind("lote", batch);
        // The cash box is looked up only when the batch settles, so a user without one can still
        // save a batch that does not.
        if (settle)
            move.bind("caixa", cashAccount(connection))
                            .bind("codusuario", userCode());
        move.exec();
        // The update above moved the titles in one statement; the log and the history need a line
        // for each. The list matches the titles moved, because the items were read under lock and
        // the save does not get this far with any of them unavailable.
        for (const Item &cheque : std::as_const(cheques)) {
            log.write({.codrec = cheque.codrec,
                       .event = kind.toBatch,
                       .detail = QString::number(batch),
                       .holder = Holder::bank(header.numBanco)});
            writeChequeHistory(cheque.codrec, cheque.valor, kind.chequeToBatch, bankName,
                               connection);
        }
        transaction.commit();
        return outcome;
    });
    if (!outcome.changed.isEmpty()) {
        // Nothing of the save was written; the batch shows its cheques as they
        // now are, for the clerk to check.
        platform::retryOnConflict(connection, [&]() -> void {
            platform::Transaction transaction(connection);
            Statement(connection, sql(kItemsAsTitlesNow, kind)).bind("lote", batch).exec();
            transaction.commit();
        });
        throw MoveRefused({outcome.changed + QStringLiteral(" Confira os cheques e salve novamente.")});
    }
    if (outcome.gone.isEmpty())
        return;
    // Another move took these cheques after they were put on the batch.
    platform::retryOnConflict(connection, [&]() -> void {
        platform::Transaction transaction(connection);
        for (const qint64 codrec : std::as_const(outcome.gone))
            Statement(connection, sql(kDeleteItemOfTitle, kind))
                .bind("codrec", codrec)
                .bind("lote", batch)
                .exec();
        transaction.commit();
    });
    // The items are already removed by now, yet the call still ends in a refusal: the batch has
    // become smaller than the one the clerk approved, and nothing moves until it is saved again.
    // The codes are listed in the message, as in "501, 502".
    QStringList codes;
    for (const qint64 codrec : std::as_const(outcome.gone))
        codes << QString::number(codrec);
    throw MoveRefused({QStringLiteral("Os cheques destes lançamentos já foram movimentados por "
                                      "outra operação e foram retirados %1: %2. Confira os "
                                      "cheques e salve novamente.")
                           .arg(kind.thisBatch, codes.join(QStringLiteral(", ")))});
}

} // namespace finance::cheques
