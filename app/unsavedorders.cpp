#include "app/unsavedorders.h"

#include "app/handoffs.h"
#include "app/windownames.h"
#include "core/sales/newheaders.h"
#include "platform/dialogs.h"
#include "platform/numbers/format.h"

void offerUnsavedOrders(QWidget *owner)
{
    for (const orders::UnsavedOrder &order : orders::unsavedOrdersToOffer()) {
        const QString which =
            QStringLiteral("O pedido %1%2, no valor de %3,")
                .arg(order.numped)
                .arg(order.cliente.isEmpty() ? QString() : QStringLiteral(" do cliente ") + order.cliente)
                .arg(platform::FormatFloat(QStringLiteral("R$ ##,##0.00"), order.total));
        if (platform::Ask(owner, which + QStringLiteral(" não foi salvo. Deseja terminá-lo agora?"),
                          platform::titles::Atencao)) {
            platform::OpenWindowWith(windows::TfrmVendasNQ, owner, UnsavedOrderToFinish{order.numped});
            continue;
        }
        if (!platform::Ask(owner, QStringLiteral("Deseja excluir o pedido %1, que não foi salvo?").arg(order.numped),
                           platform::titles::Atencao, platform::Preset::No))
            continue;
        if (!orders::dropUnsaved(order.numped))
            platform::Warn(owner,
                           QStringLiteral("O pedido %1 foi salvo ou excluído em outra estação.").arg(order.numped),
                           platform::titles::Atencao);
    }
}
