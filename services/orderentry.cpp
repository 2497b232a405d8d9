/*
 * Helpers for entering orders: they name the figures of an order line for messages, delete an
 * order not yet billed, and check and read the figures in edit boxes. A screen calls
 * figureAccepted first and lineFigure after it, since lineFigure reports no error to the user.
 */
#include "services/orderentry.h"

#include "app/fieldkit.h"
#include "app/tfrmmodelo.h"
#include "core/sales/orderdiscard.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/numbers/money.h"
#include "platform/numbers/typednumber.h"

#include <QLineEdit>

#include <utility>

namespace services {

namespace {

constexpr auto kLockOrder = R"(
select dtfatura
from pedido
where numped = :numped
for update)";

} // namespace

void declareLineFigures()
{
    // The names hold accented letters and are read as UTF-8; the column names are plain ASCII.
    for (const auto &[column, name] : {std::pair{"qt", "A quantidade do item"},
                                       std::pair{"punit", "O preço do item"},
                                       std::pair{"vldesc", "O desconto do item"},
                                       std::pair{"vlliq", "O total do item"}})
        platform::sql::declareFigureName(QStringLiteral("pedidoitens"), QString::fromLatin1(column),
                                         QString::fromUtf8(name));
}

// False means that the order was billed and nothing was deleted.
bool deleteUnbilledOrder(qint64 numped)
{
    return platform::retryOnConflict(nullptr, [numped] {
        platform::Transaction transaction;
        // Reads the billing date and locks the row, so the cash desk cannot bill the order between
        // this check and the delete.
        const QVariant billed = platform::sql::value(kLockOrder, {{"numped", numped}});
        // An order the cash desk billed meanwhile keeps its row and its title.
        if (billed.isValid() && !billed.isNull())
            return false;
        // Whatever the order's movement rows took goes back before they go.
        orders::discardOrder(numped);
        transaction.commit();
        return true;
    });
}

// An empty box is accepted, as lineFigure has a value for it. A refused one gets the focus with
// its text selected, so typing replaces it.
bool figureAccepted(QLineEdit *edit)
{
    const QString refused = edit->text().trimmed().isEmpty() ? QString() : typedFigureError(edit);
    if (refused.isEmpty())
        return true;
    platform::Warn(nullptr, refused, platform::titles::Atencao);
    edit->setFocus();
    edit->selectAll();
    return false;
}

platform::Money lineFigure(const QLineEdit *edit)
{
    if (edit->text().trimmed().isEmpty())
        return platform::Money();
    // A box with a figure rule is read by that rule.
    if (figureRule(edit))
        return typedMoney(edit);
    // A price or total the screen worked out, not typed, as it reads.
    return platform::Money::parse(TfrmModelo::StripDots(edit->text()).trimmed());
}

} // namespace services
