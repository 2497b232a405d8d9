/*
 * Settles a customer's pending titles together through PartsDialog: prepare fixes the list of
 * titles in m_titles and starts the dialog with their sum, excessAccepted decides on parts beyond
 * that sum, and writeParts hands the parts and the same list to writeReconciliation. valueNow
 * takes the sum from that list too, so prepare has to run first. The derived window keeps this
 * path and changes only its answers about an excess.
 */
#include "finance/cashdesk/tfrmparcelamentoconciliacao.h"

#include "app/windownames.h"
#include "finance/cashdesk/billing.h"
#include "finance/cashdesk/replacetitles.h"
#include "finance/cashdesk/splitrules.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"

using platform::Button;
using platform::Icon;
using platform::Money;
namespace cashdesk = finance::cashdesk;

namespace {

// The left join keeps the title's row, with an empty name, when its customer is not registered.
constexpr auto kHighlighted = R"(
select contasreceber.numped, contasreceber.codcli, contasreceber.CodVendedor, cadcliente.cliente
from contasreceber
left join cadcliente on cadcliente.codcli = contasreceber.codcli
where contasreceber.codrec = :codrec)";

const QString kExcess = QStringLiteral("O valor das parcelas supera ou já iguala ao valor do pedido.");

} // namespace

TfrmParcelamentoConciliacao::TfrmParcelamentoConciliacao(QWidget *owner)
    : TfrmParcelamentoConciliacao(owner, QStringLiteral("Parcelamento da Conciliação"))
{
    setObjectName(QStringLiteral("frmParcelamentoConciliacao"));
}

TfrmParcelamentoConciliacao::TfrmParcelamentoConciliacao(QWidget *owner, const QString &caption)
    : PartsDialog(owner, {.caption = caption})
{
}

void TfrmParcelamentoConciliacao::prepare(const TitlesToReconcile &titles)
{
    const auto highlighted = cashdesk::rows(kHighlighted, {{"codrec", titles.highlighted}});
    const qint64 codcli = highlighted->FieldByName(QStringLiteral("codcli")).AsInteger();
    // An empty list of keys means the customer's own pending titles are looked up; the flag goes
    // along to the write, so the two cases stay distinguishable there.
    m_customersTitles = titles.codrecs.isEmpty();
    if (m_customersTitles) {
        m_titles = cashdesk::pendingTitlesOf(codcli);
    } else {
        QList<qint64> keys;
        for (const QVariant &key : titles.codrecs)
            keys << key.toLongLong();
        // What pendingAmong returns is kept, not the keys as handed over.
        m_titles = cashdesk::pendingAmong(keys);
    }
    m_vendedor = highlighted->FieldByName(QStringLiteral("CodVendedor")).value();
    start(highlighted->FieldByName(QStringLiteral("numped")).AsInteger(), codcli,
          highlighted->FieldByName(QStringLiteral("cliente")).AsString(), cashdesk::figuresOf(m_titles).value);
}

bool TfrmParcelamentoConciliacao::excessAccepted(int rows, Money listed, Money added)
{
    // excessQuestions gives how many times to ask: at 2, both questions need a yes, and the first
    // no refuses the part; at 0 the part passes unasked.
    for (int i = cashdesk::excessQuestions(rows, listed, added, value()); i > 0; --i)
        if (!platform::Ask(this, kExcess + QStringLiteral(" Deseja continuar para gerar crédito?"), platform::titles::Atencao))
            return false;
    return true;
}

std::optional<Money> TfrmParcelamentoConciliacao::valueNow() const
{
    return cashdesk::figuresOf(m_titles).value;
}

bool TfrmParcelamentoConciliacao::writeParts()
{
    // creditAllowed comes from the virtual asksCreditOnClose, which the selected-titles window
    // answers with false.
    const cashdesk::ReplaceResult result = cashdesk::writeReconciliation(
        {.numped = numped(), .codcli = codcli(), .codvendedor = m_vendedor, .codrecs = m_titles,
         .creditAllowed = asksCreditOnClose(), .value = value(), .parts = partsShown(),
         .customersTitles = m_customersTitles});
    return replaced(result);
}

TfrmParcelamentoConciliacaoSelecionado::TfrmParcelamentoConciliacaoSelecionado(QWidget *owner)
    : TfrmParcelamentoConciliacao(owner, QStringLiteral("Conciliação dos Pedidos Selecionados"))
{
    setObjectName(QStringLiteral("frmParcelamentoConciliacaoSelecionado"));
}

bool TfrmParcelamentoConciliacaoSelecionado::excessAccepted(int rows, Money listed, Money added)
{
    // The same count that makes the base class ask is here a plain refusal: anything but zero
    // warns and turns the part down.
    if (cashdesk::excessQuestions(rows, listed, added, value()) == 0)
        return true;
    platform::Warn(this, kExcess, platform::titles::Atencao);
    return false;
}

TARVELO_REGISTER_WINDOW(TfrmParcelamentoConciliacao)
TARVELO_REGISTER_WINDOW(TfrmParcelamentoConciliacaoSelecionado)
