#include "fiscal/typing/linefields.h"

#include "app/tfrmmodelo.h"
#include "platform/numbers/format.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace linefields {

std::optional<std::pair<double, platform::Money>> typedAmounts(const QLineEdit *quantity, const QLineEdit *price)
{
    const auto qt = platform::TryStrToFloat(TfrmModelo::StripDots(quantity->text()));
    const auto unit = platform::Money::tryParseTyped(TfrmModelo::StripDots(price->text()));
    if (!qt || !unit)
        return std::nullopt;
    return std::pair{*qt, *unit};
}

void showLineTotal(const QLineEdit *quantity, const QLineEdit *price, QLabel *total)
{
    if (const auto amounts = typedAmounts(quantity, price))
        total->setText(platform::FormatFloat(u"##,##0.00"_s, amounts->second * amounts->first));
}

void quantityAtLeastOne(QLineEdit *quantity)
{
    const QString text = quantity->text().trimmed();
    if (text.isEmpty() || platform::TryStrToFloat(TfrmModelo::StripDots(text)).value_or(0) == 0)
        quantity->setText(u"1"_s);
}

void priceAtLeastOne(QLineEdit *price)
{
    const QString text = price->text().trimmed();
    if (text.isEmpty()
        || platform::Money::tryParseTyped(TfrmModelo::StripDots(text)).value_or(platform::Money()).isZero())
        price->setText(u"1"_s);
}

} // namespace linefields
