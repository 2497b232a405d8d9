/*
 * Finds cells of an in-memory table by field name and turns variants into numbers or printed text.
 * Both conversions drop invalid and null values first, then test for Money, then for the built-in
 * number types. Text comes last: formatPrintValue goes back to printNumber to learn whether a mask
 * can apply to it.
 */
#include "platform/print/printdata.h"

#include "platform/numbers/format.h"

namespace platform {

// Ignores case and stops at the first match, so of two fields named alike only the earlier one can
// be read.
static qsizetype indexOf(const QStringList &fields, const QString &field)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool TableRows::hasField(const QString &field) const
{
    return indexOf(m_fields, field) >= 0;
}

QVariant TableRows::value(int row, const QString &field) const
{
    const qsizetype column = indexOf(m_fields, field);
    // append takes rows of any length, so the column is checked against this row too: a short row
    // reads as nothing in its missing columns.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_rows.at(row).size())
        return {};
    return m_rows.at(row).at(column);
}

static bool isNumberType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

std::optional<double> printNumber(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>().toDouble();
    if (isNumberType(value))
        return value.toDouble();
    if (value.typeId() == QMetaType::QString)
        return TryStrToFloat(value.toString().trimmed(), u'.'); // held as text
    return std::nullopt;
}

QString formatPrintValue(const QVariant &value, const QString &format)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<Money>()) {
        const Money money = value.value<Money>();
        return format.isEmpty() ? FloatToStr(money) : FormatFloat(format, money);
    }
    if (isNumberType(value)) {
        if (!format.isEmpty())
            return FormatFloat(format, value.toDouble());
        // Whole numbers skip the double, which would turn 9007199254740993 into 9007199254740992;
        // with a mask they do pass through it.
        return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float
                   ? FloatToStr(value.toDouble())
                   : value.toString();
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(format.isEmpty() ? QStringLiteral("dd/MM/yyyy") : format);
    // Without a format the time is dropped: 23:59 on 31 December 2024 prints as 31/12/2024.
    case QMetaType::QDateTime:
        return value.toDateTime().toString(format.isEmpty() ? QStringLiteral("dd/MM/yyyy")
                                                            : format);
    case QMetaType::QTime:
        return value.toTime().toString(format.isEmpty() ? QStringLiteral("HH:mm:ss") : format);
    default:
        // Decimal columns come as text: a mask still formats them.
        if (!format.isEmpty()) {
            // Text that doesn't read as a number falls through and prints unchanged, the mask
            // ignored.
            if (const std::optional<double> number = printNumber(value))
                return FormatFloat(format, *number);
        }
        return value.toString();
    }
}

} // namespace platform
