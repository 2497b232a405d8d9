/*
 * Goes through the unsaved orders one at a time and leads the clerk through a chain of questions:
 * finish it now, or else remove it. kindOf turns an order's type letter into the Portuguese
 * wording and the window to open, and the messages are put together from those pieces. An order
 * leaves the chain at the first step that settles it, so the removal is reached only after a no to
 * finishing, no holder found and a yes to removing.
 */
#include "app/unsavedorders.h"

#include "app/handoffs.h"
#include "app/windownames.h"
#include "core/sales/newheaders.h"
#include "core/sales/orderdiscard.h"
#include "platform/dialogs.h"
#include "platform/numbers/format.h"

namespace {

// How each kind of document is named, and the screen it is finished on.
struct Kind
{
    QString name;     // "O pedido"
    QString saved;    // "salvo"
    QString finishIt; // "terminá-lo"
    QString drop;     // "o pedido": its article also ends "excluído"
    // A view that owns no text: the name it points to must outlive the Kind.
    QStringView window;
};

// The type letter decides both wording and window. An empty type is a counter sale, and an
// unlisted letter falls through to the last return, which words it like "V" but opens another
// window.
Kind kindOf(const QString &tipopedido)
{
    if (tipopedido == u"S")
        return {QStringLiteral("A ordem de serviço"), QStringLiteral("salva"), QStringLiteral("terminá-la"),
                QStringLiteral("a ordem de serviço"), windows::TfrmServicosNQ};
    if (tipopedido == u"O")
        return {QStringLiteral("O orçamento"), QStringLiteral("salvo"), QStringLiteral("terminá-lo"),
                QStringLiteral("o orçamento"), windows::TfrmOrcamentoNQ};
    if (tipopedido == u"V")
        return {QStringLiteral("O pedido"), QStringLiteral("salvo"), QStringLiteral("terminá-lo"),
                QStringLiteral("o pedido"), windows::TfrmVendasNQ};
    if (tipopedido.isEmpty())
        return {QStringLiteral("A venda"), QStringLiteral("encerrada"), QStringLiteral("encerrá-la"),
                QStringLiteral("a venda"), windows::TfrmVendas};
    return {QStringLiteral("O pedido"), QStringLiteral("salvo"), QStringLiteral("terminá-lo"),
            QStringLiteral("o pedido"), windows::TfrmVendaDeProdutos};
}

} // namespace

void offerUnsavedOrders(QWidget *owner)
{
    // The list is taken once, before the first question, so an order may have changed elsewhere by
    // the time its turn comes; the Gone outcome below answers for that.
    for (const orders::UnsavedOrder &order : orders::unsavedOrdersToOffer()) {
        const Kind kind = kindOf(order.kind);
        // %2 and %3 touch because the customer part brings its own leading space: without a
        // customer, order 15 reads "O pedido 15, no valor de".
        const QString which =
            QStringLiteral("%1 %2%3, no valor de %4,")
                .arg(kind.name)
                .arg(order.numped)
                .arg(order.cliente.isEmpty() ? QString() : QStringLiteral(" do cliente ") + order.cliente)
                .arg(platform::FormatFloat(QStringLiteral("R$ ##,##0.00"), order.total));
        // The arg call binds to the literal on its right only, so a percent sign in the customer's
        // name, already inside which, is not taken for a placeholder.
        if (platform::Ask(owner,
                          which + QStringLiteral(" não foi %1. Deseja %2 agora?").arg(kind.saved, kind.finishIt),
                          platform::titles::Atencao)) {
            platform::OpenWindowWith(kind.window, owner, UnsavedOrderToFinish{order.numped});
            continue;
        }
        // The article doubles as the gender ending: "a venda" gives "a", hence "ela" and
        // "excluída"; "o pedido" gives "o", hence "ele" and "excluído".
        const QString article = kind.drop.left(1);
        const auto tellHeld = [&](const QString &by) {
            platform::Warn(owner,
                           QStringLiteral("Não é possível excluir %1 %2: %3 se refere a %4.")
                               .arg(kind.drop)
                               .arg(order.numped)
                               .arg(by, article == u"a" ? QStringLiteral("ela") : QStringLiteral("ele")),
                           platform::titles::Atencao);
        };
        // What another document made of it keeps it: the clerk is told
        // instead of being asked, and it is offered again to be finished.
        if (const QString held = orders::heldByOthers(order.numped); !held.isEmpty()) {
            tellHeld(held);
            continue;
        }
        if (!platform::Ask(owner,
                           QStringLiteral("Deseja excluir %1 %2, que não foi %3?")
                               .arg(kind.drop)
                               .arg(order.numped)
                               .arg(kind.saved),
                           platform::titles::Atencao, platform::Preset::No))
            continue;
        QString heldNow;
        // The order can become held while the question is open, so the removal may still answer
        // Held, with the holder in heldNow. Success is silent.
        switch (orders::dropUnsaved(order.numped, &heldNow)) {
        case orders::DropOutcome::Dropped:
            break;
        case orders::DropOutcome::Held:
            tellHeld(heldNow);
            break;
        case orders::DropOutcome::Gone:
            platform::Warn(owner,
                           QStringLiteral("%1 %2 foi %3 ou excluíd%4 em outra estação.")
                               .arg(kind.name)
                               .arg(order.numped)
                               .arg(kind.saved, article),
                           platform::titles::Atencao);
            break;
        }
    }
}
