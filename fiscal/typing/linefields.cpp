/*
 * Sets up the quantity and unit price edits of one line, reads them back as a pair, and tells the
 * clerk when either is refused. The field rules set first decide what typedFigureError() accepts,
 * and the other functions rest on that answer.
 */
#include "fiscal/typing/linefields.h"

#include "app/fieldkit.h"
#include "platform/dialogs.h"
#include "platform/numbers/format.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace linefields {

namespace {

// Empty, or a figure of zero.
bool emptyOrZero(const QLineEdit *field)
{
    // The error is asked before the figure, so a text that does not read counts as neither empty
    // nor zero and stays for refused().
    return field->text().trimmed().isEmpty()
           || (typedFigureError(field).isEmpty() && typedFigure(field) == 0);
}

} // namespace

void figureFields(QLineEdit *quantity, QLineEdit *price)
{
    decimalField(quantity, platform::TypedNumber::quantity());
    decimalField(price, platform::TypedNumber::amount());
}

void wholeQuantity(QLineEdit *quantity, bool whole)
{
    setFigureRule(quantity, platform::TypedNumber::quantity(whole ? 0 : 3));
}

std::optional<std::pair<double, platform::Money>> typedAmounts(const QLineEdit *quantity, const QLineEdit *price)
{
    if (!typedFigureError(quantity).isEmpty() || !typedFigureError(price).isEmpty())
        return std::nullopt;
    return std::pair{typedFigure(quantity), typedMoney(price)};
}

bool refused(QLineEdit *quantity, QLineEdit *price)
{
    // Quantity goes first: with both fields wrong, only its refusal is told.
    for (QLineEdit *field : {quantity, price}) {
        if (const QString refusal = typedFigureError(field); !refusal.isEmpty()) {
            platform::Warn(nullptr, refusal, platform::titles::Atencao);
            field->setFocus();
            field->selectAll();
            return true;
        }
    }
    return false;
}

void showLineTotal(const QLineEdit *quantity, const QLineEdit *price, QLabel *total)
{
    // With either figure unread, the label keeps its last total.
    if (const auto amounts = typedAmounts(quantity, price))
        total->setText(platform::FormatFloat(u"##,##0.00"_s, amounts->second * amounts->first));
}

void quantityAtLeastOne(QLineEdit *quantity)
{
    if (emptyOrZero(quantity))
        quantity->setText(u"1"_s);
}

void priceAtLeastOne(QLineEdit *price)
{
    if (emptyOrZero(price))
        price->setText(u"1"_s);
}

} // namespace linefields
