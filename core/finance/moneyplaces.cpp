/*
 * Turns a code held by the login or the parameters row into one that its register is known to
 * have, or refuses it. codeOf reduces the value to a number, with 0 for none; userCashBox,
 * parameterAccount and parameterSpecies then reject 0, look the code up and throw PlaceRefused
 * with words for the user. The OrTell functions wrap two of these for windows, turning the
 * exception into a message box and nullopt. moneyColumns stands apart: a fixed table of which
 * money columns point at which register.
 */
#include "core/finance/moneyplaces.h"

#include "core/session/logincontext.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"

namespace finance {

namespace {

// These three serve as existence tests: the callers look at whether a row came back and return the
// code they already had. They share the name :codigo, which the callers bind.
constexpr auto kCashBox = "select codbanco from cadbanco where codbanco = :codigo";
constexpr auto kAccount = "select codconta from cadcontagerencial where codconta = :codigo";
constexpr auto kSpecies = "select codmoeda from cadmoeda where codmoeda = :codigo";

} // namespace

// A code as the login or the parameters row holds it: 0 when there is none.
qint64 codeOf(const QVariant &value)
{
    bool ok = false;
    // A value that is not text, such as a number read from a row, is converted directly. A null
    // one fails the conversion and so gives 0.
    if (value.typeId() != QMetaType::QString) {
        const qint64 code = value.toLongLong(&ok);
        return ok ? code : 0;
    }
    // The login keeps the user's cash box as its register's text: held as text.
    const qint64 code = value.toString().trimmed().toLongLong(&ok);
    // Text that is no whole number counts as none: " 3 " gives 3, while "" and "abc" give 0. The
    // callers then refuse it as missing, not as unregistered.
    return ok ? code : 0;
}

// Stored as UTF-8, which message() decodes again, so the accents reach the message box intact.
PlaceRefused::PlaceRefused(const QString &message) : std::runtime_error(message.toStdString()) {}

bool userHasCashBox()
{
    // True even when the register no longer has that cash box; userCashBox is the one that finds
    // this out and refuses.
    return codeOf(CurrentCashAccount) != 0;
}

qint64 userCashBox(platform::Connection *connection)
{
    // The message texts below tell the user that nothing was recorded. That holds only if the
    // caller asks before its first write, or rolls its transaction back when this throws.
    const qint64 code = codeOf(CurrentCashAccount);
    if (code == 0)
        throw PlaceRefused(QStringLiteral("O usuário %1 não tem caixa no cadastro de usuários: informe o caixa "
                                          "dele e entre de novo no sistema. Nada foi gravado.")
                               .arg(CurrentLogin));
    // Reached with a nonzero code only, so the two refusals stay distinct: a login without a cash
    // box is told to enter one, and a login naming 7 when cadbanco has no row 7 is told that 7 is
    // wrong.
    if (!platform::sql::any(kCashBox, {{"codigo", code}}, connection))
        throw PlaceRefused(QStringLiteral("O caixa %1 do usuário %2 não está no cadastro de caixas e bancos: "
                                          "corrija o caixa dele no cadastro de usuários. Nada foi gravado.")
                               .arg(code)
                               .arg(CurrentLogin));
    return code;
}

std::optional<qint64> userCashBoxOrTell(QWidget *window)
{
    // The lookup runs on the default connection. Only PlaceRefused is caught, so any other
    // exception, such as a database failure, passes on to the window's caller.
    try {
        return userCashBox();
    } catch (const PlaceRefused &refused) {
        platform::Warn(window, refused.message(), platform::titles::Atencao);
        return std::nullopt;
    }
}

qint64 parameterAccount(const QVariant &value, const QString &field, platform::Connection *connection)
{
    // The field name plays no part in the lookup; it is quoted in the refusal so the user can find
    // the entry to correct.
    const qint64 code = codeOf(value);
    if (code == 0)
        throw PlaceRefused(QStringLiteral("Não há conta gerencial informada em \"%1\" no cadastro de parâmetros: "
                                          "informe uma conta cadastrada. Nada foi gravado.")
                               .arg(field));
    // With value 12, the result is 12 if cadcontagerencial has that account; otherwise the refusal
    // names both 12 and the field.
    if (!platform::sql::any(kAccount, {{"codigo", code}}, connection))
        throw PlaceRefused(QStringLiteral("A conta gerencial %1 informada em \"%2\" no cadastro de parâmetros "
                                          "não está cadastrada: informe uma conta cadastrada. Nada foi gravado.")
                               .arg(code)
                               .arg(field));
    return code;
}

qint64 parameterSpecies(const QVariant &value, const QString &field, platform::Connection *connection)
{
    // Same steps as parameterAccount, against cadmoeda; a change to how one treats a missing code
    // most likely belongs in the other too.
    const qint64 code = codeOf(value);
    if (code == 0)
        throw PlaceRefused(QStringLiteral("Não há moeda informada em \"%1\" no cadastro de parâmetros: "
                                          "informe uma moeda cadastrada. Nada foi gravado.")
                               .arg(field));
    if (!platform::sql::any(kSpecies, {{"codigo", code}}, connection))
        throw PlaceRefused(QStringLiteral("A moeda %1 informada em \"%2\" no cadastro de parâmetros não está "
                                          "cadastrada: informe uma moeda cadastrada. Nada foi gravado.")
                               .arg(code)
                               .arg(field));
    return code;
}

std::optional<qint64> parameterSpeciesOrTell(QWidget *window, const QVariant &value, const QString &field)
{
    try {
        // Passes no connection, so the check does not run on a connection the caller may have
        // chosen for its own transaction.
        return parameterSpecies(value, field);
    } catch (const PlaceRefused &refused) {
        platform::Warn(window, refused.message(), platform::titles::Atencao);
        return std::nullopt;
    }
}

const std::vector<MoneyColumn> &moneyColumns()
{
    // Built on the first call and shared from then on; the entries point at string literals, so
    // they stay valid for the whole run. A column may appear twice with different registers, as
    // portador.CodBanco does for bancos and cadbanco, so a search by table and column must not
    // stop at its first match. The last value changes what 0 means: in contaspagar.codconta it is
    // no account, while in contasreceber.codconta it is account 0. The row words are not tied to
    // the table: contasreceber.numbanco speaks of received cheques.
    static const std::vector<MoneyColumn> columns{
        {"contasreceber", "codcli", "cadcliente", "contas a receber", true},
        {"contasreceber", "codfunc", "cadfunc", "contas a receber", true},
        {"contasreceber", "CodVendedor", "cadfunc", "contas a receber", true},
        {"contasreceber", "codconta", "cadcontagerencial", "contas a receber", false},
        {"contasreceber", "codbanco", "cadbanco", "contas a receber", false},
        {"contasreceber", "codcaixa", "cadbanco", "contas a receber", false},
        {"contasreceber", "numbanco", "bancos", "cheques recebidos", true},
        {"comissaotitulo", "codfunc", "cadfunc", "comissões de títulos", true},
        {"contaspagar", "codfornec", "cadfornec", "contas a pagar", true},
        {"contaspagar", "codfunc", "cadfunc", "contas a pagar", true},
        {"contaspagar", "codcli", "cadcliente", "contas a pagar", true},
        {"contaspagar", "codconta", "cadcontagerencial", "contas a pagar", true},
        {"contaspagar", "codbanco", "cadbanco", "contas a pagar", false},
        {"contaspagar", "codcaixa", "cadbanco", "contas a pagar", false},
        {"vale", "codfunc", "cadfunc", "vales", true},
        {"vale", "codconta", "cadcontagerencial", "vales", false},
        {"credcli", "codcli", "cadcliente", "créditos de cliente", true},
        {"aprcred", "CodCli", "cadcliente", "pontos usados", true},
        {"recibo", "codcliente", "cadcliente", "recibos", true},
        {"movcaixa", "CodConta", "cadcontagerencial", "movimentos de caixa", false},
        {"movcaixa", "CodBanco", "cadbanco", "movimentos de caixa", false},
        {"depositodinheiro", "NumBanco", "bancos", "depósitos em dinheiro", true},
        {"depositodinheiro", "CodBancoOrig", "cadbanco", "depósitos em dinheiro", true},
        {"depositodinheiro", "CodBancoDest", "cadbanco", "depósitos em dinheiro", true},
        {"extratobancario", "CodBanco", "cadbanco", "lançamentos de extrato bancário", false},
        {"cadsangria", "CodFuncDest", "cadfunc", "sangrias de caixa", true},
        {"cadabastecimento", "CodFuncOrigem", "cadfunc", "abastecimentos de caixa", true},
        {"portador", "CodFunc", "cadfunc", "registros de portador", true},
        {"portador", "CodCli", "cadcliente", "registros de portador", true},
        {"portador", "CodFornec", "cadfornec", "registros de portador", true},
        // A bank of the list (custody, deposit) or one of the shop's own.
        {"portador", "CodBanco", "bancos", "registros de portador", true},
        {"portador", "CodBanco", "cadbanco", "registros de portador", true},
        {"pagtitulo", "numbanco", "bancos", "pagamentos com cheques", true},
        {"custodia", "NumBanco", "bancos", "custódias de cheques", true},
        {"custodiaitens", "NumBanco", "bancos", "custódias de cheques", true},
        {"deposito", "NumBanco", "bancos", "depósitos de cheques", true},
        {"depositoitens", "NumBanco", "bancos", "depósitos de cheques", true},
        {"cadchequeproprio", "CodBanco", "bancos", "cheques próprios", true},
        {"cadformapag", "numbanco", "bancos", "parcelas de pagamento", true},
        // The payment species: none is null or 0.
        {"contaspagar", "moeda", "cadmoeda", "contas a pagar", true},
        {"cadformapag", "codmoeda", "cadmoeda", "parcelas de pagamento", true},
    };
    return columns;
}

} // namespace finance
