#include "finance/payables/chequepayment.h"

#include "app/logincontext.h"
#include "app/parameters.h"
#include "finance/chequestates.h"
#include "finance/payables/settlement.h"
#include "platform/connection.h"
#include "core/finance/moneyplaces.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/numbers/format.h"

#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <utility>

using platform::Money;

namespace finance {

namespace {

// The cheque is added only while it is usable and pays in no line yet; the
// unique key on the line's cheque settles two workstations adding it at once.
constexpr auto kAddChequeLine = R"(
insert into pagtitulo (codrec, valor, numcheque, numbanco, codusuario, usuario, dtlancamento,
                       hrlancamento, coddebito)
select contasreceber.codrec, contasreceber.vlliq, contasreceber.numcheque,
       contasreceber.numbanco, :codusuario, :usuario, current_date, current_time, :coddebito
from contasreceber
where contasreceber.codrec = :codrec
  and %1
  and not exists (select 1 from pagtitulo where pagtitulo.codrec = :codrec))";

constexpr auto kAddCashLine = R"(
insert into pagtitulo (codrec, valor, numcheque, numbanco, codusuario, usuario, dtlancamento,
                       hrlancamento, coddebito)
values (0, :valor, '0', '0', :codusuario, :usuario, current_date, current_time, :coddebito))";

constexpr auto kLines = R"(
select CodPag, codrec, valor
from pagtitulo
where coddebito in (%1)
order by CodPag)";

constexpr auto kLockCheque = R"(
select contasreceber.codrec, contasreceber.vlliq
from contasreceber
where contasreceber.codrec = :codrec
  and %1
for update)";

constexpr auto kCredit = R"(
insert into pagtitulocred (valor, codusuario, usuario, dtlancamento, hrlancamento, coddebito)
values (:valor, :codusuario, :usuario, current_date, current_time, :coddebito))";

constexpr auto kPassToSupplier = R"(
update contasreceber
set TransfFornec = 'S', StatusCH = 'PF'
where codrec = :codrec)";

constexpr auto kSettleCheque = R"(
update contasreceber
set dtquitacao = current_date, codusurbaixa = :codusurbaixa
where codrec = :codrec)";

constexpr auto kLockTitles = R"(
select coddebito, dtpagamento, valor, codfornec
from contaspagar
where coddebito in (%1)
for update)";

constexpr auto kPayableOfLine = "select coddebito from pagtitulo where CodPag = :codpag";
constexpr auto kDeleteLine = "delete from pagtitulo where CodPag = :codpag";
constexpr auto kDeleteLines = "delete from pagtitulo where coddebito = :coddebito";

// Only processing hands a cheque of a line to the supplier: a line whose
// cheque did not go paid nothing.
constexpr auto kPaidNothing = R"(
(pagtitulo.codrec <> 0
 and not exists (select 1
                 from contasreceber
                 where contasreceber.codrec = pagtitulo.codrec
                   and contasreceber.TransfFornec = 'S')))";

constexpr auto kLineCount = "select count(*) as linhas from pagtitulo where coddebito = :coddebito";

constexpr auto kOpenPayables = R"(
select count(*) as abertos
from contaspagar
where coddebito in (%1)
  and dtpagamento is null)";

constexpr auto kLockPayable = R"(
select dtpagamento
from contaspagar
where coddebito = :coddebito
for update)";

// The lines of a payable settled otherwise: its cash lines too.
constexpr auto kDropLinesPayingNothing = R"(
delete from pagtitulo
where coddebito = :coddebito
  and (codrec = 0 or %1))";

// The cheques in hand of a settled payable; its cash lines stay.
constexpr auto kDropChequesInHand = R"(
delete from pagtitulo
where coddebito = :coddebito
  and %1)";

constexpr auto kDeleteLineInHand = R"(
delete from pagtitulo
where CodPag = :codpag
  and %1)";

constexpr auto kFirstChequeSpecies = R"(
select codmoeda
from cadmoeda
where tipo = 'CH'
order by codmoeda
limit 1)";

constexpr auto kSettleTitles = R"(
update contaspagar
set coddebitobaixa = :coddebitobaixa, dtpagamento = current_date, quitado = 'S', moeda = :moeda,
    codbanco = :codbanco, vlpago = valor, codusurbaixa = :codusurbaixa
where coddebito in (%1))";

// The lines of the several titles paid, kept under the payment's settlement code.
constexpr auto kLinesUnderSettlement = R"(
update pagtitulo
set coddebito = :settlement
where coddebito in (%1))";

constexpr auto kDiscountRow = R"(
insert into contaspagar (coddebitobaixa, dtpagamento, quitado, moeda, codbanco, vlpago,
                         codusurbaixa, codfornec)
values (:coddebitobaixa, current_date, 'S', :moeda, :codbanco, :vlpago, :codusurbaixa, :codfornec))";

// The other payables a payment settled under the same settlement code (its
// discount row has no value of its own).
constexpr auto kPaidWith = R"(
select other.coddebito, other.coddebitobaixa
from contaspagar title
join contaspagar other on other.coddebitobaixa = title.coddebitobaixa
where title.coddebito = :coddebito
  and other.coddebito <> title.coddebito
  and other.valor is not null
order by other.coddebito)";

// Who wrote a line; the statement stamps when, by the server's clock.
void bindUser(platform::Query &q)
{
    q.bind(QStringLiteral("codusuario"), CurrentUserCode.toLongLong()).bind(QStringLiteral("usuario"), CurrentLogin);
}

// The user's cash box the payment leaves from: a login without one, or with
// one the register lacks, pays nothing (finance::PlaceRefused).
QVariant cashBox()
{
    return userCashBox();
}

// Locks the payables; true when every one is there and still open. Their
// values are summed into `values`, and `ofSupplier` tells whether every one
// is still the supplier's.
bool lockOpen(const QList<qint64> &coddebitos, platform::Connection *connection,
              Money *values = nullptr, qint64 codfornec = 0, bool *ofSupplier = nullptr)
{
    platform::Query titles(nullptr, connection);
    setKeyList(titles, QString::fromLatin1(kLockTitles), coddebitos);
    titles.Open();
    bool open = titles.RecordCount() == coddebitos.size();
    for (titles.First(); open && !titles.Eof(); titles.Next()) {
        open = titles.FieldByName(QStringLiteral("dtpagamento")).IsNull();
        if (values)
            *values += titles.FieldByName(QStringLiteral("valor")).AsMoney();
        if (ofSupplier && titles.FieldByName(QStringLiteral("codfornec")).AsInteger() != codfornec)
            *ofSupplier = false;
    }
    return open;
}

void lockOpenOrRefuse(const QList<qint64> &coddebitos, platform::Connection *connection)
{
    if (!lockOpen(coddebitos, connection))
        throw SettlementRefused(kAlreadySettled);
}

} // namespace

const QString kChequeNoLongerUsable = QStringLiteral(
    "O cheque do lançamento %1 não pode mais ser usado neste pagamento: já foi depositado, "
    "custodiado ou passado a outro fornecedor. Exclua-o do pagamento para continuar.");
const QString kTitleOfAnotherSupplier = QStringLiteral(
    "Um título deste pagamento passou a outro fornecedor em outra estação: nada foi gravado e os "
    "cheques continuam em mãos. Selecione de novo os títulos a pagar.");
const QString kChequeValueChanged = QStringLiteral(
    " Exclua o cheque do pagamento e lance-o de novo pelo valor que tem agora.");

QString settlementNotThePayment(Money paid, Money settled)
{
    const QString mask = QStringLiteral("##,##0.00");
    return QStringLiteral("O valor a pagar deste título (%1) não é o que o pagamento com cheques paga "
                          "(%2): nada foi gravado e os cheques continuam em mãos. Escolha de novo a "
                          "moeda do cheque para acertar o pagamento; os lançamentos continuam nele.")
        .arg(platform::FormatFloat(mask, settled), platform::FormatFloat(mask, paid));
}

const QString kPaymentChangedElsewhere = QStringLiteral(
    "Este pagamento foi alterado em outra estação enquanto era processado: nada foi gravado. "
    "Confira os lançamentos e processe a baixa de novo.");

QString reversalRefusal(qint64 coddebito, platform::Connection *connection)
{
    platform::Query others(nullptr, connection);
    others.setSql(QString::fromLatin1(kPaidWith));
    others.bind(QStringLiteral("coddebito"), coddebito);
    others.Open();
    if (others.IsEmpty())
        return {};
    QStringList titles;
    for (others.First(); !others.Eof(); others.Next())
        titles << others.FieldByName(QStringLiteral("coddebito")).AsString();
    return QStringLiteral("Este título foi pago junto com o(s) título(s) %1 no pagamento %2, com os mesmos "
                          "cheques: estornado sozinho, os cheques desse pagamento ficariam com o fornecedor e "
                          "o título poderia ser pago de novo. Nada foi estornado.")
        .arg(titles.join(QStringLiteral(", ")), others.FieldByName(QStringLiteral("coddebitobaixa")).AsString());
}

qint64 settlementCode(const QList<qint64> &coddebitos)
{
    return coddebitos.isEmpty() ? 0 : *std::max_element(coddebitos.begin(), coddebitos.end());
}

Money paymentBalance(Money due, Money paid, Money discount)
{
    return due - paid - discount;
}

void setKeyList(platform::Query &query, const QString &sqlWithList, const QList<qint64> &keys)
{
    QStringList names;
    for (int i = 0; i < keys.size(); ++i)
        names << QStringLiteral(":k%1").arg(i);
    // No keys reads no rows.
    query.setSql(sqlWithList.arg(keys.isEmpty() ? QStringLiteral("null") : names.join(u", ")));
    for (int i = 0; i < keys.size(); ++i)
        query.bind(QStringLiteral("k%1").arg(i), keys.at(i));
}

namespace {

// The check in the insert reads the lines as its transaction may see them: on
// a server whose transactions read only committed rows, another workstation's
// line of the same cheque, not committed yet, is not seen, and the unique key
// on the line's cheque refuses this one when that line commits. The refusal
// means only that the cheque is taken: it is not shown in the server's words,
// the caller says so in its own. Any other error is shown as always.
bool chequeTaken(const platform::DatabaseError &error)
{
    return error.code() == 1062 && error.message() == error.serverText() &&
           error.serverText().contains(QLatin1String("ux_pagtitulo_cheque"));
}

int insertUnlessTaken(platform::Query &insert, platform::Connection *connection)
{
    platform::Connection *c = connection ? connection : platform::Connection::defaultConnection();
    const auto hook = std::exchange(c->onError, nullptr);
    const auto restore = qScopeGuard([&] { c->onError = hook; });
    try {
        return insert.ExecSQL();
    } catch (const platform::TransactionConflict &conflict) {
        // One to be run again is not shown, here as anywhere.
        if (conflict.shown() && hook)
            hook(conflict.message());
        throw;
    } catch (const platform::DatabaseError &error) {
        if (chequeTaken(error))
            return 0;
        if (hook)
            hook(error.message());
        throw;
    }
}

} // namespace

bool addChequeLine(const ChequeLine &line, platform::Connection *connection)
{
    return platform::retryOnConflict(connection, [&]() -> bool {
        platform::Transaction transaction(connection);
        lockOpenOrRefuse({line.coddebito}, connection);
        platform::Query insert(nullptr, connection);
        insert.setSql(QString::fromLatin1(kAddChequeLine).arg(chequestate::kSupplierPaymentPick));
        bindUser(insert);
        insert.bind(QStringLiteral("coddebito"), line.coddebito)
            .bind(QStringLiteral("codrec"), line.codrec);
        const bool added = insertUnlessTaken(insert, connection) == 1;
        transaction.commit();
        return added;
    });
}

namespace {

void insertCashLine(qint64 coddebito, Money valor, platform::Connection *connection)
{
    platform::Query insert(nullptr, connection);
    insert.setSql(QString::fromLatin1(kAddCashLine));
    bindUser(insert);
    insert.bind(QStringLiteral("valor"), valor.toDouble())
        .bind(QStringLiteral("coddebito"), coddebito);
    insert.ExecSQL();
}

} // namespace

void addCashLine(qint64 coddebito, Money valor, platform::Connection *connection)
{
    platform::retryOnConflict(connection, [&]() -> void {
        platform::Transaction transaction(connection);
        lockOpenOrRefuse({coddebito}, connection);
        insertCashLine(coddebito, valor, connection);
        transaction.commit();
    });
}

std::optional<Money> payBalanceInCash(const CashBalance &payment, platform::Connection *connection)
{
    return platform::retryOnConflict(connection, [&]() -> std::optional<Money> {
        platform::Transaction transaction(connection);
        QList<qint64> locked = payment.payables;
        if (!locked.contains(payment.lineKey))
            locked.append(payment.lineKey);
        lockOpenOrRefuse(locked, connection);
        const Money balance =
            paymentBalance(payment.due, linesTotal(payment.payables, connection), payment.discount);
        if (balance <= Money())
            return std::nullopt;
        insertCashLine(payment.lineKey, balance, connection);
        transaction.commit();
        return balance;
    });
}

namespace {

// Locks the payable; true when it is there and open.
bool lockOpenPayable(qint64 coddebito, platform::Connection *connection)
{
    platform::Query payable(nullptr, connection);
    payable.setSql(QString::fromLatin1(kLockPayable));
    payable.bind(QStringLiteral("coddebito"), coddebito);
    payable.Open();
    return !payable.IsEmpty() && payable.FieldByName(QStringLiteral("dtpagamento")).IsNull();
}

// Runs a delete of lines, with the lines that paid nothing for its %1 when it has one.
int deleteWhere(const char *sql, const char *key, qint64 value, platform::Connection *connection)
{
    QString text = QString::fromLatin1(sql);
    if (text.contains(u"%1"))
        text = text.arg(QString::fromLatin1(kPaidNothing));
    platform::Query statement(nullptr, connection);
    statement.setSql(text);
    statement.bind(QString::fromLatin1(key), value);
    return statement.ExecSQL();
}

int lineCount(qint64 coddebito, platform::Connection *connection)
{
    platform::Query lines(nullptr, connection);
    lines.setSql(QString::fromLatin1(kLineCount));
    lines.bind(QStringLiteral("coddebito"), coddebito);
    lines.Open();
    return int(lines.FieldByName(QStringLiteral("linhas")).AsInteger());
}

} // namespace

void dropLinesPayingNothing(qint64 coddebito, platform::Connection *connection)
{
    lockOpenPayable(coddebito, connection);
    deleteWhere(kDropLinesPayingNothing, "coddebito", coddebito, connection);
}

bool deleteLine(const platform::sql::RowAsRead &line, platform::Connection *connection)
{
    const qint64 codpag = line.key.toLongLong();
    return platform::retryOnConflict(connection, [&]() -> bool {
        platform::Transaction transaction(connection);
        platform::Query payable(nullptr, connection);
        payable.setSql(QString::fromLatin1(kPayableOfLine));
        payable.bind(QStringLiteral("codpag"), codpag);
        payable.Open();
        if (payable.IsEmpty())
            return true; // deleted already
        const bool open =
            lockOpenPayable(payable.FieldByName(QStringLiteral("coddebito")).AsInteger(), connection);
        platform::sql::holdAsRead({line}, {}, connection);
        const int deleted = deleteWhere(open ? kDeleteLine : kDeleteLineInHand, "codpag", codpag, connection);
        if (!open && deleted == 0)
            return false;
        transaction.commit();
        return true;
    });
}

bool deleteLinesOf(qint64 coddebito, platform::Connection *connection)
{
    return platform::retryOnConflict(connection, [&]() -> bool {
        platform::Transaction transaction(connection);
        const bool open = lockOpenPayable(coddebito, connection);
        deleteWhere(open ? kDeleteLines : kDropChequesInHand, "coddebito", coddebito, connection);
        const bool kept = !open && lineCount(coddebito, connection) > 0;
        transaction.commit();
        return !kept;
    });
}

bool payablesOpen(const QList<qint64> &coddebitos, platform::Connection *connection)
{
    platform::Query open(nullptr, connection);
    setKeyList(open, QString::fromLatin1(kOpenPayables), coddebitos);
    open.Open();
    return open.FieldByName(QStringLiteral("abertos")).AsInteger() == coddebitos.size();
}

void releaseChequesOfSettled(const QList<qint64> &coddebitos, platform::Connection *connection)
{
    for (const qint64 coddebito : coddebitos) {
        platform::retryOnConflict(connection, [&]() -> void {
            platform::Transaction transaction(connection);
            if (!lockOpenPayable(coddebito, connection))
                deleteWhere(kDropChequesInHand, "coddebito", coddebito, connection);
            transaction.commit();
        });
    }
}

Money linesTotal(const QList<qint64> &coddebitos, platform::Connection *connection)
{
    platform::Query lines(nullptr, connection);
    setKeyList(lines, QString::fromLatin1(kLines), coddebitos);
    lines.Open();
    Money total;
    for (lines.First(); !lines.Eof(); lines.Next())
        total += lines.FieldByName(QStringLiteral("valor")).AsMoney();
    return total;
}

void handOverCheques(const HolderLog &log, const ChequeHandOver &handOver,
                     platform::Connection *connection)
{
    // The lines are written only under their payable's lock (addChequeLine):
    // once it is held they are the ones the clerk processed, or the payment
    // is refused.
    lockOpenOrRefuse(handOver.coddebitos, connection);
    platform::Query lines(nullptr, connection);
    setKeyList(lines, QString::fromLatin1(kLines), handOver.coddebitos);
    lines.Open();
    Money total;
    for (lines.First(); !lines.Eof(); lines.Next())
        total += lines.FieldByName(QStringLiteral("valor")).AsMoney();
    if (!platform::sql::whatChanged({}, {{QStringLiteral("O total dos lançamentos"), handOver.confirmedTotal,
                                          [total] { return total; }}},
                                    connection)
             .isEmpty())
        throw SettlementRefused(kPaymentChangedElsewhere);
    platform::Query statement(nullptr, connection);

    // Every cheque first: custody, a deposit or another payment may have
    // taken one since it was added, and its value may have been corrected
    // since: the supplier gets the cheque as it is, so it must still be worth
    // what its line shows and the payment counted.
    for (lines.First(); !lines.Eof(); lines.Next()) {
        const qint64 codrec = lines.FieldByName(QStringLiteral("codrec")).AsInteger();
        if (codrec == 0)
            continue;
        platform::Query cheque(nullptr, connection);
        cheque.setSql(QString::fromLatin1(kLockCheque).arg(chequestate::kSupplierPaymentPick));
        cheque.bind(QStringLiteral("codrec"), codrec);
        cheque.Open();
        if (cheque.IsEmpty())
            throw SettlementRefused(kChequeNoLongerUsable.arg(codrec));
        const Money worth = cheque.FieldByName(QStringLiteral("vlliq")).AsMoney();
        const QString changed = platform::sql::whatChanged(
            {}, {{QStringLiteral("O valor do cheque do lançamento %1").arg(codrec),
                  lines.FieldByName(QStringLiteral("valor")).AsMoney(), [worth] { return worth; }}},
            connection);
        if (!changed.isEmpty())
            throw SettlementRefused(changed + kChequeValueChanged);
    }
    // What the settlement books as paid is what the payment pays: its lines
    // less the credit left to the supplier.
    if (handOver.settles && total - handOver.credit != *handOver.settles)
        throw SettlementRefused(settlementNotThePayment(total - handOver.credit, *handOver.settles));

    if (handOver.credit > Money()) {
        statement.setSql(QString::fromLatin1(kCredit));
        bindUser(statement);
        statement.bind(QStringLiteral("valor"), handOver.credit.toDouble())
            .bind(QStringLiteral("coddebito"), handOver.creditKey);
        statement.ExecSQL();
    }

    for (lines.First(); !lines.Eof(); lines.Next()) {
        const qint64 codrec = lines.FieldByName(QStringLiteral("codrec")).AsInteger();
        const Money valor = lines.FieldByName(QStringLiteral("valor")).AsMoney();
        log.write({.codrec = codrec,
                   .event = HolderEvent::SupplierPayment,
                   .detail = QString::number(handOver.logKey),
                   .holder = Holder::supplier(handOver.codfornec)});
        if (codrec != 0) {
            statement.setSql(QString::fromLatin1(kPassToSupplier));
            statement.bind(QStringLiteral("codrec"), codrec);
            statement.ExecSQL();
        }
        writeChequeHistory(codrec, valor, ChequeEvent::PaidToSupplier, handOver.fornecedor,
                           connection);
        if (handOver.settleCheques && codrec != 0) {
            statement.setSql(QString::fromLatin1(kSettleCheque));
            statement.bind(QStringLiteral("codusurbaixa"), CurrentUserCode.toLongLong())
                .bind(QStringLiteral("codrec"), codrec);
            statement.ExecSQL();
        }
    }
}

void payTitlesWithCheques(const HolderLog &log, const TitlesPayment &payment,
                          platform::Connection *connection)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(connection, [&]() -> void {
        platform::Transaction transaction(connection);
        Money values;
        bool ofSupplier = true;
        if (!lockOpen(payment.coddebitos, connection, &values, payment.handOver.codfornec, &ofSupplier))
            throw SettlementRefused(kAlreadySettled);
        // The cheques go to the supplier whose titles they pay.
        if (!ofSupplier)
            throw SettlementRefused(kTitleOfAnotherSupplier);
        // Each title is settled at its value: the lines were weighed against
        // the values read when the payment was opened.
        if (!platform::sql::whatChanged(
                 {}, {{QStringLiteral("O valor dos títulos"), payment.due, [values] { return values; }}}, connection)
                 .isEmpty())
            throw SettlementRefused(kPaymentChangedElsewhere);
        const qint64 highest = settlementCode(payment.coddebitos);

        // Handed over while the titles are still open, as the hand-over checks.
        ChequeHandOver handOver = payment.handOver;
        handOver.logKey = highest;
        handOver.creditKey = highest;
        // Each title settled at its value, the discount as a row of its own.
        handOver.settles = values - payment.discount;
        handOverCheques(log, handOver, connection);
        platform::Query rekey(nullptr, connection);
        setKeyList(rekey, QString::fromLatin1(kLinesUnderSettlement), payment.handOver.coddebitos);
        rekey.bind(QStringLiteral("settlement"), highest);
        rekey.ExecSQL();
        platform::Query species(nullptr, connection);
        species.setSql(QString::fromLatin1(kFirstChequeSpecies));
        species.Open();
        platform::Query settle(nullptr, connection);
        setKeyList(settle, QString::fromLatin1(kSettleTitles), payment.coddebitos);
        settle.bind(QStringLiteral("coddebitobaixa"), highest)
            .bind(QStringLiteral("moeda"), species.IsEmpty()
                                               ? QVariant()
                                               : species.FieldByName(QStringLiteral("codmoeda")).value())
            .bind(QStringLiteral("codbanco"), cashBox())
            .bind(QStringLiteral("codusurbaixa"), CurrentUserCode.toLongLong());
        settle.ExecSQL();

        if (payment.discount > Money()) {
            platform::Query *parameters = ParametersRow(nullptr, QStringLiteral("qryParametros"),
                                                        connection);
            std::unique_ptr<platform::Query> owned(parameters);
            parameters->Open();
            platform::Query discount(nullptr, connection);
            discount.setSql(QString::fromLatin1(kDiscountRow));
            discount.bind(QStringLiteral("coddebitobaixa"), highest)
                // The discount is booked in the cash species, which must name one.
                .bind(QStringLiteral("moeda"),
                      QString::number(finance::parameterSpecies(
                          parameters->FieldByName(QStringLiteral("moedadinheiro")).value(),
                          QStringLiteral("Moeda do Dinheiro"), connection)))
                .bind(QStringLiteral("codbanco"), cashBox())
                .bind(QStringLiteral("vlpago"), (-payment.discount).toDouble())
                .bind(QStringLiteral("codusurbaixa"), CurrentUserCode.toLongLong())
                .bind(QStringLiteral("codfornec"), payment.handOver.codfornec);
            discount.ExecSQL();
        }

        transaction.commit();
    });
}

} // namespace finance
