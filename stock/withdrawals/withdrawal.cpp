/*
 * Reads the typed quantity and lot, and carries out one withdrawal as a single transaction.
 * withdraw() locks the product, settles every reason to refuse that it can know beforehand, moves
 * the stock and, for damaged goods, writes a payable and a receivable of equal value, both already
 * settled. The commit is its last step, so a refusal by return value or by exception leaves before
 * anything is committed.
 */
#include "stock/withdrawals/withdrawal.h"

#include "app/logincontext.h"
#include "app/tfrmmodelo.h"
#include "core/finance/moneyplaces.h"
#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/data/columntext.h"
#include "platform/data/statement.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/typednumber.h"

namespace withdrawals {

namespace {

// The lock lasts until the transaction ends, so the cost tested is still the product's cost when
// the damage is valued, and another withdrawal of the same product waits here.
constexpr auto kProduct = R"(
select codprod, descricao, pcusto
from cadprod
where codprod = :codprod
for update)";

// One date fills entry, due date and payment, and one amount is both owed and paid, so the title
// is settled from the start and leaves no balance.
constexpr auto kPayable = R"(
insert into contaspagar
    (codcli, dtlancamento, dtvencimento, dtpagamento, valor, vlpago, moeda, historico, codconta, quitado,
     codusur, nomeusur, codbanco, codusurbaixa)
values
    (:codcli, :hoje, :hoje, :hoje, :valor, :valor, :moeda, :historico, :codconta, 'S',
     :codusur, :nomeusur, :codbanco, :codusur))";

// Settled on the day and already counted by a cash closing, so the loss
// reaches the accounts without moving the cash day; with the account that
// closing gives its titles, so that every report joining the titles to their
// account finds it beside the payable from the day it is written.
constexpr auto kReceivable = R"(
insert into contasreceber
    (codcli, parcela, vlliq, dtfaturamento, dtquitacao, acertado, dtvencimento, txadministrativa, moeda,
     codusur, nomeusur, moedaorig, cxencerrado, historico, avulso, codcaixa, codbanco, codconta)
values
    (:codcli, '1', :valor, :hoje, :hoje, 'S', :hoje, 0, :moeda,
     :codusur, :nomeusur, :moeda, :hoje, :historico, 'S', :caixa, :caixa, :codconta))";

} // namespace

// Returns nothing when the text is refused, with the reason in *refusal if the caller passed one.
// The sign is tested before the decimal places, so 0 and -2 get the "greater than zero" message.
std::optional<platform::Money> typedQuantity(const QString &text, QString *refusal)
{
    const QString typed = text.trimmed();
    const auto refuse = [refusal](const QString &why) -> std::optional<platform::Money> {
        if (refusal)
            *refusal = why;
        return std::nullopt;
    };
    // Read as every typed number is: "1.5" pasted is one and a half.
    const std::optional<QString> plain = platform::typedNumberText(typed);
    const auto qt = plain ? platform::Money::tryParse(*plain) : std::nullopt;
    if (!qt || *qt <= platform::Money())
        return refuse(QStringLiteral("Informe uma quantidade maior que zero para a retirada."));
    // Read, the text would be rounded to what the stock keeps: told instead.
    if (const QString error = platform::typedNumberError(typed, platform::TypedNumber::quantity(4)); !error.isEmpty())
        return refuse(error);
    return qt;
}

// Blank means lot 0 and "007" gives 7. "12a", "-1" and a number too large for 64 bits give
// nothing.
std::optional<qint64> typedLot(const QString &text)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return 0;
    bool ok = false;
    const qint64 lot = typed.toLongLong(&ok);
    if (!ok || lot < 0)
        return std::nullopt;
    return lot;
}

// Code 12, "PARAFUSO", "2,5" and login "CAIXA1" give "AVARIA DO PRODUTO: Cód. 12 - PARAFUSO- QTDE:
// 2,5 LANÇADO POR CAIXA1". The three texts go into one arg() call, which fills them in a single
// pass; chained calls would replace a "%3" that happened to stand in a description.
QString damageHistory(qint64 codprod, const QString &descricao, const QString &qtTyped, const QString &login)
{
    return QStringLiteral("AVARIA DO PRODUTO: Cód. %1 - %2- QTDE: %3 LANÇADO POR %4")
        .arg(codprod)
        .arg(platform::cutToChars(descricao, 30), qtTyped.trimmed(), login);
}

// Rounded once, after the multiplication: a cost of 0.125 for 4 units is 0.50, while a cost first
// rounded to 0.13 would give 0.52.
platform::Money damageValue(double pcusto, platform::Money qt)
{
    return (platform::Money::fromDouble(pcusto) * qt).atTheCent();
}

Outcome withdraw(const Request &request, const DamageAccounts &accounts)
{
    platform::Transaction transaction;
    auto product = platform::sql::rows(kProduct, {{"codprod", request.codprod}});
    if (product->Eof())
        return Outcome::NoProduct;
    // Taken from the locked row, not from what the window loaded at the pick. Only damage needs a
    // cost; an ordinary withdrawal goes through with 0.
    const double cost = product->FieldByName(QStringLiteral("pcusto")).AsFloat();
    if (request.damaged && cost == 0)
        return Outcome::NoCost;
    // The damage is charged and received at once through the user's cash box,
    // on the parameters' accounts: any of them naming nothing refuses it
    // (finance::PlaceRefused) before the stock moves.
    qint64 cashBox = 0, damageAccount = 0, salesAccount = 0, cash = 0;
    if (request.damaged) {
        cashBox = finance::userCashBox();
        cash = finance::parameterSpecies(accounts.moedaDinheiro, QStringLiteral("Moeda do Dinheiro"));
        damageAccount = finance::parameterAccount(accounts.contaAvaria, QStringLiteral("CONTA DE AVARIA"));
        salesAccount = finance::parameterAccount(accounts.contaVendas, QStringLiteral("CONTA DE VENDA DE MERCADORIAS"));
    }
    // The remark is used for damage alone; an ordinary withdrawal carries the fixed text whatever
    // the request holds.
    const QString reason = request.damaged ? TfrmModelo::StripAccents(request.remark)
                                           : QStringLiteral("RETIRADA AVULSA DO ALMOXARIFADO");
    if (!stock::takeRawMaterial({.codprod = request.codprod,
                                 .qt = request.qt,
                                 .tipomov = request.damaged ? stock::DamagedGoods : stock::WithdrawnFromStores,
                                 .lote = request.lote,
                                 .motivo = reason}))
        return Outcome::NoProduct;
    if (request.damaged) {
        // Worked out once, so payable and receivable carry the same amount and offset each other.
        const double value = damageValue(cost, request.qt).toDouble();
        const QString history = damageHistory(request.codprod, product->FieldByName(QStringLiteral("descricao")).AsString(),
                                              request.qtTyped, CurrentLogin);
        // Read once for both titles, so their dates agree even if midnight passes between the two
        // inserts.
        const QDate today = platform::ServerClock::today();
        platform::sql::run(kPayable, {{"codcli", accounts.codcliEmpresa},
                                      {"hoje", today},
                                      {"valor", value},
                                      {"moeda", cash},
                                      {"historico", history},
                                      {"codconta", damageAccount},
                                      {"codusur", CurrentUserCode.toInt()},
                                      {"nomeusur", CurrentLogin},
                                      {"codbanco", cashBox}});
        // The payable keeps the whole history; here it is cut to 100 characters. The fixed words
        // take 48 and the description up to 30, which leaves 22 for code, quantity and login. The
        // login stands last, so it is what a longer text loses.
        platform::sql::run(kReceivable, {{"codcli", accounts.codcliEmpresa},
                                         {"valor", value},
                                         {"hoje", today},
                                         {"moeda", cash},
                                         {"codusur", CurrentUserCode.toInt()},
                                         {"nomeusur", CurrentLogin},
                                         {"historico", platform::cutToChars(TfrmModelo::StripAccents(history), 100)},
                                         {"caixa", cashBox},
                                         {"codconta", salesAccount}});
    }
    // Stock movement and both titles become permanent together here; a return placed above this
    // line must mean that nothing was withdrawn.
    transaction.commit();
    return Outcome::Done;
}

} // namespace withdrawals
