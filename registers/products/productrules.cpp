/*
 * Works out a product's next reference, its counter barcode and its photo file name from plain
 * values, keeping no state between calls.
 */
#include "registers/products/productrules.h"

#include "platform/br/documents.h"

namespace productrules {

std::optional<QString> nextReference(const QString &abbreviation, const QString &highest)
{
    if (highest.trimmed().isEmpty())
        return abbreviation.left(2) + QStringLiteral("0001");
    // Up to six characters after the two of the prefix are read and dots dropped: AN1.234 reads as
    // 1234 and becomes AN1235.
    QString digits = highest.mid(2, 6);
    digits.remove(u'.');
    bool ok = false;
    const qint64 number = digits.trimmed().toLongLong(&ok);
    if (!ok || number < 0)
        return std::nullopt;
    return highest.left(2) + QStringLiteral("%1").arg(number + 1, 4, 10, QLatin1Char('0'));
}

QString barcodeFromCounter(qint64 counter)
{
    const QString digits = QString::number(counter);
    const int check = platform::ean13CheckDigit(digits);
    // Both tests are needed: a counter of zero or less is refused whatever check digit came back.
    if (counter <= 0 || check < 0)
        return {};
    return digits + QString::number(check);
}

std::optional<QString> photoFileName(const QString &reference)
{
    const QString name = reference.trimmed();
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(u':')
        || name.contains(QStringLiteral("..")))
        return std::nullopt;
    return name + QStringLiteral(".jpg");
}

} // namespace productrules
