/*
 * Settles one open card title: the receivable is closed as cash in a bank and the fee withheld
 * becomes a payable already paid. The work runs in one transaction that may be repeated whole, so
 * each attempt reads everything anew. It first compares the title with the row the list showed,
 * then locks it, then resolves supplier, cash species, bank and fee account. All these checks come
 * before the first write, so a refusal leaves both tables as they were. Refusals reach the caller
 * as returned text, or as finance::PlaceRefused when a bank or account names nothing.
 */
#include "finance/cards/cardsettlement.h"

#include "app/logincontext.h"
#include "app/parameters.h"
#include "core/finance/moneyplaces.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/numbers/money.h"

#include <memory>

namespace finance::cards {

// Decimal arithmetic, so that 100,00 at 2,5 % is 97,50 and not 97,49.
const char *const kNetOfTitle =
    "truncate(cast(contasreceber.vlliq as decimal(20,4)) * "
    "(100 - cast(coalesce(contasreceber.txadministrativa, 0) as decimal(20,6))) / 100, 2)";

namespace {

// The title as it is now, locked until the settlement ends: a second
// workstation settling it waits and then finds it closed.
constexpr auto kLockTitle = R"(
select contasreceber.codrec, contasreceber.vlliq, contasreceber.dtquitacao,
       cadmoeda.codmoeda, cadmoeda.moeda as cartao, cadmoeda.tipo, cadmoeda.codfornec,
       cadmoeda.codbanco, %1 as liquido
from contasreceber
left join cadmoeda on cadmoeda.codmoeda = contasreceber.moeda
where contasreceber.codrec = :codrec
for update)";

// A species may carry a codfornec whose row is missing in cadfornec, so the code is looked up and
// not just tested for null.
constexpr auto kSupplier = "select codfornec from cadfornec where codfornec = :codfornec";

// The update takes the title out of its own where clause: dtquitacao is filled and moeda leaves
// the 'CC' species, so running it twice changes no second row. vltotal receives the full vlliq,
// because the fee is booked apart as a payable.
constexpr auto kSettle = R"(
update contasreceber
set dtquitacao = :dia, moeda = :dinheiro, vltotal = vlliq, codbanco = :banco
where codrec = :codrec
  and dtquitacao is null
  and moeda in (select codmoeda from cadmoeda where tipo = 'CC'))";

// Born paid: the three dates are the same day, valor equals vlpago and quitado is 'S', so the fee
// never shows as an open debt.
constexpr auto kFee = R"(
insert into contaspagar (dtlancamento, dtvencimento, dtpagamento, valor, vlpago, moeda, historico,
                         codconta, quitado, codusur, nomeusur, codbanco, codusurbaixa, codfornec)
values (:dia, :dia, :dia, :taxa, :taxa, :dinheiro, :historico, :conta, 'S', :codusuario, :login,
        :banco, :codusuario, :codfornec))";

// One text for a title that was settled, deleted or moved to another kind of species, whichever
// check notices it first.
const QString kGone = QStringLiteral("Este lançamento já foi baixado ou excluído por outro usuário.");

const QString kNoSupplier = QStringLiteral(
    "Não foi encontrado o fornecedor desta moeda. Por favor, verifique no cadastro desta moeda.");

// The caller owns the query through the pointer, so it is freed on every way out of an attempt,
// early returns and exceptions included.
std::unique_ptr<platform::Query> statement(const QString &sql)
{
    auto q = std::make_unique<platform::Query>(nullptr);
    q->setSql(sql);
    return q;
}

} // namespace

// Takes the row by value, since the expectations added below belong to this call and not to the
// caller's copy.
std::optional<QString> settleCardTitle(platform::sql::RowAsRead shown, const QDate &day)
{
    const qint64 codrec = shown.key.toLongLong();
    // The title list filters on dtquitacao being null but does not select it, so the expectation
    // is added by hand here.
    shown.with(QStringLiteral("dtquitacao"), QVariant()).tellAs(QStringLiteral("dtquitacao"), kGone);
    shown.figure(QStringLiteral("vlliq"), QStringLiteral("O valor do lançamento"))
        .figure(QStringLiteral("txadministrativa"), QStringLiteral("A taxa administrativa do lançamento"));
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> std::optional<QString> {
        // commit() is reached only after both writes, and every refusal returns or throws before
        // it.
        platform::Transaction transaction;
        // A first comparison with what the clerk saw; an empty text means nothing differs. The
        // locked read below still checks the state again.
        if (const QString changed = platform::sql::whatChanged({shown}); !changed.isEmpty())
            return changed;
        auto title = statement(QString::fromLatin1(kLockTitle).arg(QString::fromLatin1(kNetOfTitle)));
        title->bind(QStringLiteral("codrec"), codrec);
        title->Open();
        const auto field = [&](const char *name) -> platform::Field & {
            return title->FieldByName(QString::fromLatin1(name));
        };
        // No row means the title was deleted. A null codmoeda is let through here, because the
        // left join gives it when the title's species is missing from cadmoeda, and the next check
        // has its own text for that.
        if (title->IsEmpty() || !field("dtquitacao").IsNull() ||
            (!field("codmoeda").IsNull() && field("tipo").AsString().trimmed() != u"CC"))
            return kGone;
        if (field("codmoeda").IsNull())
            return QStringLiteral("Não foi encontrada esta moeda.");
        if (field("codfornec").IsNull())
            return kNoSupplier;
        auto supplier = statement(QString::fromLatin1(kSupplier));
        supplier->bind(QStringLiteral("codfornec"), field("codfornec").value());
        supplier->Open();
        if (supplier->IsEmpty())
            return kNoSupplier;

        std::unique_ptr<platform::Query> parameters(ParametersRow(nullptr, {}));
        parameters->Open();
        // The fee is paid in the cash species, which must name one.
        const QVariant cash = QString::number(finance::parameterSpecies(
            parameters->FieldByName(QStringLiteral("moedadinheiro")).value(), QStringLiteral("Moeda do Dinheiro")));
        // Zero counts as unset just like null: a species with codbanco 0 and parameters naming
        // bank 3 settles into bank 3.
        QVariant bank = field("codbanco").value();
        if (bank.isNull() || field("codbanco").AsInteger() == 0)
            bank = parameters->FieldByName(QStringLiteral("bancorecebimentocartao")).value();
        // The card's money lands in a bank (the species', else the
        // parameters'); its fee is booked on the parameters' account: none
        // of them may name nothing.
        if (bank.toLongLong() == 0)
            throw finance::PlaceRefused(QStringLiteral(
                "Não há banco de recebimento de cartão na moeda nem no cadastro de parâmetros: informe um banco "
                "cadastrado. Nada foi gravado."));
        const qint64 feeAccount = finance::parameterAccount(
            parameters->FieldByName(QStringLiteral("contaadmcartao")).value(),
            QStringLiteral("CONTA DE TAXA ADMINISTRATIVA DE CARTÃO"));
        // The fee is the remainder, not a percentage of its own, so net and fee always add up to
        // the gross. At 2,5 % a title of 33,33 gives 32,49675, truncated to 32,49, and the fee is
        // 0,84. A null rate counts as 0 and gives a fee of 0,00.
        const platform::Money fee = field("vlliq").AsMoney() - field("liquido").AsMoney();

        auto settle = statement(QString::fromLatin1(kSettle));
        settle->bind(QStringLiteral("dia"), day);
        settle->bind(QStringLiteral("dinheiro"), cash);
        settle->bind(QStringLiteral("banco"), bank);
        settle->bind(QStringLiteral("codrec"), codrec);
        // Anything but one changed row means the title no longer met the conditions, and no
        // payable may be written for it.
        if (settle->ExecSQL() != 1)
            return kGone;

        auto payable = statement(QString::fromLatin1(kFee));
        payable->bind(QStringLiteral("dia"), day);
        payable->bind(QStringLiteral("taxa"), fee.toDouble());
        payable->bind(QStringLiteral("dinheiro"), cash);
        // The name is still the card's, although the title now carries the cash species, because
        // it was read before the update.
        payable->bind(QStringLiteral("historico"),
                      QString(QStringLiteral("LANÇAMENTO REF. TAXA ADMINISTRATIVA DO CARTÃO DE CRÉDITO ") +
                              field("cartao").AsString()));
        payable->bind(QStringLiteral("conta"), feeAccount);
        payable->bind(QStringLiteral("codusuario"), CurrentUserCode.toLongLong());
        payable->bind(QStringLiteral("login"), CurrentLogin);
        payable->bind(QStringLiteral("banco"), bank);
        payable->bind(QStringLiteral("codfornec"), field("codfornec").value());
        payable->ExecSQL();
        transaction.commit();
        return std::nullopt;
    });
}

} // namespace finance::cards
