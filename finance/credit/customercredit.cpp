/*
 * Reverses customer credits and hands cheques back to customers. Each operation runs in one
 * transaction that locks its row, judges it as it is now, writes the dependent rows and commits
 * last, so leaving early keeps nothing. The work sits inside retryOnConflict() and may run more
 * than once, which means it must not have effects outside the database. The refusal rules are
 * separate functions so that windows can apply them before a transaction starts.
 */
#include "finance/credit/customercredit.h"

#include "app/logincontext.h"
#include "app/parameters.h"
#include "finance/chequestates.h"
#include "core/finance/holderlog.h"
#include "core/finance/moneyplaces.h"
#include "platform/connection.h"
#include "platform/data/query.h"

#include <memory>

namespace finance::credit {

const QString kAlreadyReversed = QStringLiteral("Este crédito já está estornado.");
const QString kHandedBack = QStringLiteral("Este cheque foi devolvido para o cliente.");
const QString kNotACheque = QStringLiteral(
    "Este lançamento não é um cheque e não pode ser devolvido ao cliente como cheque.");
const QString kTitleGone = QStringLiteral("Este lançamento foi excluído por outro usuário.");

namespace {

// The row stays locked until the transaction ends, so the closing date tested after this read
// cannot change before the update.
constexpr auto kLockCredit = R"(
select CodCred, codcli, valor, NumPedOrig, DtBaixaCredito
from credcli
where CodCred = :codcred
for update)";

// The payable is entered already settled: issued, due and paid today, with the same amount in
// valor and vlpago.
constexpr auto kReversalPayable = R"(
insert into contaspagar (codcli, dtlancamento, dtvencimento, dtpagamento, valor, vlpago, moeda, historico,
                         codconta, quitado, codusur, nomeusur, codbanco, codusurbaixa)
values (:codcli, current_date, current_date, current_date, :valor, :valor, :moeda, :historico, :conta, 'S',
        :codusuario, :login, :banco, :codusuario))";

// Returns the last key generated on this connection, so it must run after the payable's insert and
// before another insert that generates a key.
constexpr auto kNewKey = "select last_insert_id() as chave";

constexpr auto kCloseCredit = R"(
update credcli
set DtBaixaCredito = current_date, UsuarioBaixaCredito = :login, CodUsuarioBaixaCredito = :codusuario,
    CodDebitoBaixaCredito = :coddebito
where CodCred = :codcred and DtBaixaCredito is null)";

constexpr auto kLockTitle = R"(
select codrec, codcli, vlliq, StatusCH, moedaorig
from contasreceber
where codrec = :codrec
for update)";

constexpr auto kSpeciesType = "select tipo from cadmoeda where codmoeda = :codmoeda";
constexpr auto kCustomer = "select cliente from cadcliente where codcli = :codcli";

// The null test is needed: in SQL, null <> 'CDC' is not true, so a title without a state would
// otherwise be skipped.
constexpr auto kHandBack = R"(
update contasreceber
set StatusCH = 'CDC', dtquitacao = current_date
where codrec = :codrec and (StatusCH is null or StatusCH <> 'CDC'))";

// The caller owns the query, and it is freed on leaving the scope. The text is read as Latin-1, so
// the SQL constants should stay plain ASCII.
std::unique_ptr<platform::Query> statement(const char *sql)
{
    auto q = std::make_unique<platform::Query>(nullptr);
    q->setSql(QString::fromLatin1(sql));
    return q;
}
} // namespace

Reversal reverseCredit(platform::sql::RowAsRead shown)
{
    const qint64 codcred = shown.key.toLongLong();
    shown.tellAs(QStringLiteral("DtBaixaCredito"), kAlreadyReversed)
        .figure(QStringLiteral("valor"), QStringLiteral("O valor do crédito"));
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> Reversal {
        // Created inside the lambda so that each retry starts its own transaction.
        platform::Transaction transaction;
        // There are three outcomes: a deleted row ends as Gone, an empty text means the row is as
        // shown, and other text is thrown to the caller. Deletion is tested first, or it would be
        // thrown as a mere change.
        const QString changed = platform::sql::whatChanged({shown});
        if (changed == platform::sql::kRowDeleted)
            return Reversal::Gone;
        if (!changed.isEmpty())
            throw platform::sql::RowChanged(changed);
        auto credit = statement(kLockCredit);
        credit->bind(QStringLiteral("codcred"), codcred);
        credit->Open();
        if (credit->IsEmpty())
            return Reversal::Gone;
        if (!credit->FieldByName(QStringLiteral("DtBaixaCredito")).IsNull())
            return Reversal::AlreadyClosed;

        std::unique_ptr<platform::Query> parameters(ParametersRow(nullptr, {}));
        parameters->Open();
        auto payable = statement(kReversalPayable);
        // The sign is turned: a credit of 150.00 becomes a payable of -150.00.
        payable->bind(QStringLiteral("codcli"), credit->FieldByName(QStringLiteral("codcli")).value())
            .bind(QStringLiteral("valor"),
                  (-credit->FieldByName(QStringLiteral("valor")).AsMoney()).toDouble())
            // Paid back in the cash species, which must name one.
            .bind(QStringLiteral("moeda"),
                  QString::number(finance::parameterSpecies(
                      parameters->FieldByName(QStringLiteral("moedadinheiro")).value(),
                      QStringLiteral("Moeda do Dinheiro"))))
            .bind(QStringLiteral("historico"),
                  QString(QStringLiteral("ESTORNO DE CRÉDITO REFERENTE AO PEDIDO ") +
                          credit->FieldByName(QStringLiteral("NumPedOrig")).AsString()))
            .bind(QStringLiteral("conta"),
                  finance::parameterAccount(parameters->FieldByName(QStringLiteral("ContaEstornoCredito")).value(),
                                            QStringLiteral("CONTA DE ESTORNO DE CRÉDITO")))
            .bind(QStringLiteral("codusuario"), CurrentUserCode.toLongLong())
            .bind(QStringLiteral("login"), CurrentLogin)
            // The money goes back from the user's cash box.
            .bind(QStringLiteral("banco"), finance::userCashBox());
        payable->ExecSQL();
        auto key = statement(kNewKey);
        key->Open();

        auto close = statement(kCloseCredit);
        close->bind(QStringLiteral("login"), CurrentLogin)
            .bind(QStringLiteral("codusuario"), CurrentUserCode.toLongLong())
            .bind(QStringLiteral("coddebito"), key->FieldByName(QStringLiteral("chave")).value())
            .bind(QStringLiteral("codcred"), codcred);
        // Anything but one updated row means the credit was not closed here. Throwing before the
        // commit also drops the payable inserted above.
        if (close->ExecSQL() != 1)
            throw platform::sql::RowChanged(kAlreadyReversed);
        transaction.commit();
        return Reversal::Done;
    });
}

// Text that is not blank counts as a closing date; it is not parsed.
std::optional<QString> creditEditRefusal(const QString &dtBaixaCredito)
{
    if (!dtBaixaCredito.trimmed().isEmpty())
        return QStringLiteral(
            "Este crédito já foi utilizado ou estornado e não pode ser alterado.");
    return std::nullopt;
}

// The state is tested before the species, so a cheque already handed back gets that message
// whatever its type. State "PF" with type "CH" passes, since "CDC" is the only state refused.
std::optional<QString> chequeReturnRefusal(const QString &statusCH, const QString &speciesType)
{
    if (statusCH.trimmed() == chequestate::HandedBack)
        return kHandedBack;
    if (speciesType.trimmed() != u"CH")
        return kNotACheque;
    return std::nullopt;
}

std::optional<QString> returnChequeToCustomer(const ChequeReturn &handBack, const HolderLog &log)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> std::optional<QString> {
        platform::Transaction transaction;
        auto title = statement(kLockTitle);
        title->bind(QStringLiteral("codrec"), handBack.codrec);
        title->Open();
        if (title->IsEmpty())
            return kTitleGone;
        auto species = statement(kSpeciesType);
        // Uses the species the title was created in, the same column the title search joins on, so
        // window and transaction judge alike.
        species->bind(QStringLiteral("codmoeda"),
                      title->FieldByName(QStringLiteral("moedaorig")).AsString().trimmed());
        species->Open();
        // Comes before the comparison with the shown row, so a cheque handed back meanwhile
        // returns its plain refusal and not a RowChanged exception.
        if (auto refusal =
                chequeReturnRefusal(title->FieldByName(QStringLiteral("StatusCH")).AsString(),
                                    species->FieldByName(QStringLiteral("tipo")).AsString()))
            return refusal;
        if (handBack.asShown) {
            // Works on a copy, so the caller's row stays as it was and a retry starts from it
            // again.
            platform::sql::RowAsRead shown = *handBack.asShown;
            platform::sql::holdAsRead({shown.figure(QStringLiteral("vlliq"), QStringLiteral("O valor do cheque"))});
        }
        // Read before the first write: a missing customer ends here, and the name found goes into
        // the cheque history.
        auto customer = statement(kCustomer);
        customer->bind(QStringLiteral("codcli"), handBack.codcli);
        customer->Open();
        if (customer->IsEmpty())
            return QStringLiteral("Por favor, informe um cliente para esta devolução.");

        log.write({.codrec = handBack.codrec,
                   .event = HolderEvent::HandBackToCustomer,
                   .detail = handBack.history,
                   .holder = Holder::customer(handBack.codcli)});
        writeChequeHistory(handBack.codrec, title->FieldByName(QStringLiteral("vlliq")).AsMoney(),
                           ChequeEvent::HandedToCustomer,
                           customer->FieldByName(QStringLiteral("cliente")).AsString());
        auto settle = statement(kHandBack);
        settle->bind(QStringLiteral("codrec"), handBack.codrec);
        // The log and history rows are already written at this point; returning without the commit
        // discards them with the rest.
        if (settle->ExecSQL() != 1)
            return kHandedBack;
        transaction.commit();
        return std::nullopt;
    });
}
} // namespace finance::credit
