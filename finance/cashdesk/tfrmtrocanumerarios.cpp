/*
 * Fills in the steps of PartsDialog that depend on the titles being exchanged. The titles given to
 * prepare are kept with their keys, and those keys are what later price the exchange and name the
 * rows to replace. The parts typed and the agreed value come back from the base dialog when
 * writeParts hands everything to writeExchange.
 */
#include "finance/cashdesk/tfrmtrocanumerarios.h"

#include "app/charcase.h"
#include "app/windownames.h"
#include "finance/cashdesk/replacetitles.h"
#include "finance/cashdesk/splitrules.h"
#include "core/finance/holderlog.h"
#include "platform/dialogs.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

using platform::Button;
using platform::Icon;
using platform::Money;
namespace cashdesk = finance::cashdesk;

namespace {


} // namespace

TfrmTrocaNumerarios::TfrmTrocaNumerarios(QWidget *owner)
    : PartsDialog(owner,
                  {.caption = QStringLiteral("Troca de Numerários"), .globalHistory = true, .colonCaptions = true})
{
    setObjectName(QStringLiteral("frmTrocaNumerarios"));
    setCharCase(edtDocumento, CharCase::Upper);
    setCharCase(edtAutorizacao, CharCase::Upper);
    for (QLineEdit *e : {edtNumCheque, edtNumBanco})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
}

void TfrmTrocaNumerarios::prepare(const TitlesToExchange &titles)
{
    m_titles = titles;
    // Emptied first, so preparing the window again does not add the new titles to the earlier
    // ones.
    m_keys.clear();
    for (const QVariant &key : titles.codrecs)
        m_keys << key.toLongLong();
    Edit1->setText(titles.historico);
    start(titles.numped, titles.codcli, titles.cliente, cashdesk::figuresOf(m_keys).value);
}

bool TfrmTrocaNumerarios::excessAccepted(int rows, Money listed, Money added)
{
    // The rule returns how many times to ask: at 0 nothing is asked and the parts are accepted,
    // and the first No refuses them.
    for (int i = cashdesk::excessQuestions(rows, listed, added, value()); i > 0; --i)
        if (!platform::Ask(this, QStringLiteral("O valor das parcelas supera ou já iguala ao valor do pedido. Deseja continuar?"), platform::titles::Atencao))
            return false;
    return true;
}

std::optional<Money> TfrmTrocaNumerarios::valueNow() const
{
    return cashdesk::figuresOf(m_keys).value;
}

bool TfrmTrocaNumerarios::writeParts()
{
    // The history is taken from Edit1, so the text as edited is written, not the one prepare
    // received.
    const cashdesk::ReplaceResult result =
        cashdesk::writeExchange(finance::HolderLog::forEveryUser(), {.numped = m_titles.numped, .codcli = m_titles.codcli,
                                       .codvendedor = m_titles.codvendedor, .historico = Edit1->text(),
                                       .codrecs = m_keys, .value = value(), .parts = partsShown(),
                                       .shown = m_titles.asShown});
    return replaced(result);
}

TARVELO_REGISTER_WINDOW(TfrmTrocaNumerarios)
