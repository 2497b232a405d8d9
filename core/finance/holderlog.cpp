/*
 * Records who holds a title or cheque after each event, in portador, and a cheque's own events in
 * extratocheque. A HolderLog from open or forEveryUser passes its entries through bindEntry, which
 * checks the user, settles the holder, reads the server's clock and has holderHistory word the
 * text. The user comes from the session's globals at the moment of writing, not from the writer.
 * writeChequeHistory is a separate path with its own texts and no check on the user, so an
 * operation on a cheque calls both.
 */
#include "core/finance/holderlog.h"

#include "core/session/logincontext.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/datetime.h"

namespace finance {

namespace {

// bindEntry fills each placeholder here except :codrec, and fills the same names in the template
// below. A column added to one statement therefore has to be added to the other and to bindEntry.
constexpr auto kInsertHolder = R"(
insert into portador (DtPorte, HrPorte, CodFunc, CodBanco, CodCli, CodFornec, Historico,
                      CodUsuario, Usuario, CodRec)
values (:dia, :hora, :codfunc, :codbanco, :codcli, :codfornec, :historico,
        :codusuario, :usuario, :codrec))";

// %1 and %2: the key column and the rest of a query of the program, never
// typed text.
constexpr auto kInsertHolderEach = R"(
insert into portador (DtPorte, HrPorte, CodFunc, CodBanco, CodCli, CodFornec, Historico,
                      CodUsuario, Usuario, CodRec)
select :dia, :hora, :codfunc, :codbanco, :codcli, :codfornec, :historico,
       :codusuario, :usuario, %1
%2)";

// The database supplies the date and time itself, so the text of this row quotes no moment, unlike
// the portador history.
constexpr auto kInsertChequeHistory = R"(
insert into extratocheque (valor, codrec, historico, data, hora, codusuario, usuario)
values (:valor, :codrec, :historico, current_date, current_time, :codusuario, :usuario))";

QString date(const QDateTime &at)
{
    return at.date().toString(QStringLiteral("dd/MM/yyyy"));
}

QString time(const QDateTime &at)
{
    // Without an AM/PM mark in the format, hh counts 24 hours: half past ten at night reads
    // 22:30:00.
    return at.time().toString(QStringLiteral("hh:mm:ss"));
}

// " dia 16/03/2026 às 10:30:00 por MARIA", or " no dia " where the history reads so.
QString tail(const QDateTime &at, const QString &login, const QString &day = QStringLiteral(" dia "))
{
    // The day words bring their own spaces on both sides, so the text or detail put before them
    // needs none at its end.
    return day + date(at) + QStringLiteral(" às ") + time(at) + QStringLiteral(" por ") + login;
}

// A typed history: "texto - 16/03/2026 às 10:30:00 por MARIA".
QString typed(const QString &text, const QDateTime &at, const QString &login)
{
    return text + QStringLiteral(" - ") + date(at) + QStringLiteral(" às ") + time(at) +
           QStringLiteral(" por ") + login;
}

bool noEmployee(const QString &code)
{
    // Blank text and "0" both mean no employee; trimming first makes " 0 " count as well.
    const QString trimmed = code.trimmed();
    return trimmed.isEmpty() || trimmed == u"0";
}

} // namespace

const QString kMissingEmployeeMessage = QStringLiteral(
    "No cadastro deste usuário falta colocar o código do funcionário. Vá ao cadastro dele e "
    "selecione um fincionário para ele para depois continuar com a operação");

// The text is kept as UTF-8, so what() has to be read back as UTF-8 for the accents to survive.
HolderLogRefused::HolderLogRefused() : std::runtime_error(kMissingEmployeeMessage.toStdString()) {}

Holder Holder::employee()
{
    // A missing code becomes 0 but the kind stays Employee, so the row's codfunc is 0 and not
    // empty.
    return {Kind::Employee, noEmployee(CurrentEmployeeCode) ? 0 : CurrentEmployeeCode.toLongLong()};
}

QString holderHistory(HolderEvent event, const QString &detail, const QDateTime &at,
                      const QString &login)
{
    // There is no default, so a compiler that checks enum switches can point out a new event left
    // without words. The empty text at the end is for a value outside the enum.
    switch (event) {
    case HolderEvent::FullReceipt:
        return QStringLiteral("Recebimento Total de Contas a Receber") +
               tail(at, login, QStringLiteral(" no dia "));
    case HolderEvent::PartialReceipt:
        return QStringLiteral("Recebimento Parcial de Contas a Receber") + tail(at, login);
    case HolderEvent::PartialReceiptBalance:
        return QStringLiteral("Lançamento de Saldo do Recebimento Parcial de Contas a Receber - "
                              "LANÇAMENTO ORIGINAL: ") +
               detail + tail(at, login, QStringLiteral(" no dia "));
    case HolderEvent::SpeciesExchange:
        return QStringLiteral("Troca de numerários") + tail(at, login);
    case HolderEvent::CashClosing:
        return QStringLiteral("Fechamento de caixa") + tail(at, login);
    case HolderEvent::LooseReceivable:
        // The leading space, here and in the conciliation text, is stored as part of the history;
        // a search on the start of the text has to include it.
        return QStringLiteral(" Inserção de Contas a Receber Avulsa") + tail(at, login);
    case HolderEvent::ChequeConciliation:
        return QStringLiteral(" Conciliação de Cheques") + tail(at, login);
    // With detail "12" this reads "Cheque enviado para Custódia ref. Custódia: 12 dia 16/03/2026
    // às 10:30:00 por MARIA".
    case HolderEvent::ChequeToCustody:
        return QStringLiteral("Cheque enviado para Custódia ref. Custódia: ") + detail +
               tail(at, login);
    case HolderEvent::ChequeToDeposit:
        return QStringLiteral("Cheque enviado para Depósito ref. Depósito: ") + detail +
               tail(at, login);
    case HolderEvent::FirstReturn:
        return QStringLiteral("Cheque devolvido pela 1ª vez. ") + tail(at, login);
    case HolderEvent::SecondReturn:
        return QStringLiteral("Cheque devolvido pela 2ª vez. ") + tail(at, login);
    case HolderEvent::ReceiptInHand:
        return QStringLiteral("Cheque recebido em mãos") + tail(at, login);
    case HolderEvent::WithdrawalFromDeposit:
        return QStringLiteral("Cheque retirado de Depósito: ") + detail + tail(at, login);
    case HolderEvent::WithdrawalFromCustody:
        return QStringLiteral("Cheque retirado da Custódia: ") + detail + tail(at, login);
    case HolderEvent::SupplierPayment:
        return QStringLiteral("Pagamento a Fornecedor ref. Lançamento: ") + detail +
               tail(at, login);
    // These two events have no words of their own: the detail is the whole text, and an empty one
    // leaves a history that starts with " - ".
    case HolderEvent::HandBackToCustomer:
    case HolderEvent::Transfer:
        return typed(detail, at, login);
    }
    return {};
}

bool holderIsEmployee(HolderEvent event)
{
    // False makes bindEntry insist on a holder from the caller. True does not forbid one: a holder
    // given in the entry still wins over the user's employee. A new event counts as the employee's
    // until it is listed here.
    switch (event) {
    case HolderEvent::ChequeToCustody:
    case HolderEvent::ChequeToDeposit:
    case HolderEvent::HandBackToCustomer:
    case HolderEvent::SupplierPayment:
    case HolderEvent::Transfer:
        return false;
    default:
        return true;
    }
}

bool employeeCodeRequired(HolderEvent event)
{
    // This rule is independent of holderIsEmployee. A transfer needs both a named holder and an
    // employee code, while sending a cheque to custody needs the holder alone.
    switch (event) {
    case HolderEvent::FullReceipt:
    case HolderEvent::PartialReceipt:
    case HolderEvent::PartialReceiptBalance:
    case HolderEvent::CashClosing:
    case HolderEvent::LooseReceivable:
    case HolderEvent::SupplierPayment:
    case HolderEvent::Transfer:
        return true;
    case HolderEvent::SpeciesExchange:
    case HolderEvent::ChequeConciliation:
    case HolderEvent::ChequeToCustody:
    case HolderEvent::ChequeToDeposit:
    case HolderEvent::FirstReturn:
    case HolderEvent::SecondReturn:
    case HolderEvent::ReceiptInHand:
    case HolderEvent::WithdrawalFromDeposit:
    case HolderEvent::WithdrawalFromCustody:
    case HolderEvent::HandBackToCustomer:
        return false;
    }
    // A value outside the enum gets the stricter answer, so it is refused for a user without an
    // employee code.
    return true;
}

bool HolderLog::userMayWrite()
{
    // User code 1 passes without an employee code. Both globals are read at each call, so the
    // answer follows the login of that moment.
    return CurrentUserCode.trimmed() == u"1" || !noEmployee(CurrentEmployeeCode);
}

std::optional<HolderLog> HolderLog::open(QWidget *parent, platform::Connection *connection)
{
    if (!userMayWrite()) {
        platform::Warn(parent, kMissingEmployeeMessage, platform::titles::Atencao);
        return std::nullopt;
    }
    // The writer keeps the connection but not the fact that the user passed, which is why
    // bindEntry asks again for each entry.
    return HolderLog(connection);
}

HolderLog HolderLog::forEveryUser(platform::Connection *connection)
{
    // Skipping the question here does not lift the rule: an event for which employeeCodeRequired
    // is true still makes write throw for a user without a code.
    return HolderLog(connection);
}

namespace {

// The holder's columns, the history, the user, the day and time: every value
// of a holder-log row but the title. The row's date and time and those its
// text quotes are one reading of the server's clock.
void bindEntry(platform::Query &insert, const HolderEntry &entry)
{
    // Both checks come before the clock is read and anything is bound, so a refused entry never
    // reaches ExecSQL.
    if (employeeCodeRequired(entry.event) && !HolderLog::userMayWrite())
        throw HolderLogRefused();
    // This is a mistake in the calling code, not in the user's data, hence logic_error: for
    // example a Transfer entry built without .holder.
    if (!entry.holder && !holderIsEmployee(entry.event))
        throw std::logic_error("holder log: this event names its holder");
    const Holder holder = entry.holder ? *entry.holder : Holder::employee();
    // Gives the code to the column of the holder's kind and an empty QVariant to the other three.
    // Holder::bank(45) sets codbanco to 45 and leaves codfunc, codcli and codfornec empty.
    const auto column = [&](Holder::Kind kind) {
        return holder.kind == kind ? QVariant(holder.code) : QVariant();
    };
    const QDateTime at = platform::ServerClock::now(insert.connection());
    insert.bind(QStringLiteral("dia"), at.date())
        .bind(QStringLiteral("hora"), at.time())
        .bind(QStringLiteral("codfunc"), column(Holder::Kind::Employee))
        .bind(QStringLiteral("codbanco"), column(Holder::Kind::Bank))
        .bind(QStringLiteral("codcli"), column(Holder::Kind::Customer))
        .bind(QStringLiteral("codfornec"), column(Holder::Kind::Supplier))
        .bind(QStringLiteral("historico"), holderHistory(entry.event, entry.detail, at, CurrentLogin))
        .bind(QStringLiteral("codusuario"), CurrentUserCode.toLongLong())
        .bind(QStringLiteral("usuario"), CurrentLogin);
}

} // namespace

void HolderLog::write(const HolderEntry &entry) const
{
    platform::Query insert(nullptr, m_connection);
    insert.setSql(QString::fromLatin1(kInsertHolder));
    bindEntry(insert, entry);
    insert.bind(QStringLiteral("codrec"), entry.codrec);
    insert.ExecSQL();
}

int HolderLog::writeEach(const QString &key, const QString &from, const HolderEntry &entry) const
{
    platform::Query insert(nullptr, m_connection);
    // Passing both texts to one arg call replaces the marks in a single pass, so a percent sign
    // and digit inside key is not taken for a mark. With key "c.codrec" and from "from
    // contasreceber c", the select ends in "c.codrec from contasreceber c"; from must therefore
    // bring its own FROM.
    insert.setSql(QString::fromLatin1(kInsertHolderEach).arg(key, from));
    // The entry is bound once for the whole statement, so the rows share one holder, one moment
    // and one history text.
    bindEntry(insert, entry);
    return insert.ExecSQL();
}

QString chequeHistory(ChequeEvent event, const QString &detail, const QString &login)
{
    // The detail is ignored for the two returns and for payment in hand, and the login is used
    // only for the hand-over: "CHEQUE ENTREGUE AO CLIENTE JOSE POR MARIA".
    switch (event) {
    case ChequeEvent::SentToCustody:
        return QStringLiteral("CHEQUE CUSTODIADO PARA O ") + detail;
    case ChequeEvent::Deposited:
        return QStringLiteral("CHEQUE DEPOSITADO PARA O ") + detail;
    case ChequeEvent::FirstReturn:
        return QStringLiteral("CHEQUE DEVOLVIDO PELA 1ª VEZ");
    case ChequeEvent::SecondReturn:
        return QStringLiteral("CHEQUE DEVOLVIDO PELA 2ª VEZ");
    case ChequeEvent::PaidInHand:
        return QStringLiteral("CHEQUE PAGO EM MÃOS");
    case ChequeEvent::WithdrawnFromDeposit:
        return QStringLiteral("CHEQUE RETIRADO DO DEPÓSITO: ") + detail;
    case ChequeEvent::WithdrawnFromCustody:
        return QStringLiteral("CHEQUE RETIRADO DA CUSTODIA: ") + detail;
    case ChequeEvent::HandedToCustomer:
        return QStringLiteral("CHEQUE ENTREGUE AO CLIENTE ") + detail + QStringLiteral(" POR ") +
               login;
    case ChequeEvent::PaidToSupplier:
        return QStringLiteral("PAGAMENTO DO FORNECEDOR ") + detail;
    }
    return {};
}

void writeChequeHistory(qint64 codrec, platform::Money valor, ChequeEvent event,
                        const QString &detail, platform::Connection *connection)
{
    // Nothing here touches portador. Use the same connection and transaction as the matching
    // HolderLog write, or a failure between the two leaves one record without the other.
    platform::Query insert(nullptr, connection);
    insert.setSql(QString::fromLatin1(kInsertChequeHistory));
    insert.bind(QStringLiteral("valor"), valor.toDouble())
        .bind(QStringLiteral("codrec"), codrec)
        .bind(QStringLiteral("historico"), chequeHistory(event, detail, CurrentLogin))
        .bind(QStringLiteral("codusuario"), CurrentUserCode.toLongLong())
        .bind(QStringLiteral("usuario"), CurrentLogin);
    insert.ExecSQL();
}

} // namespace finance
