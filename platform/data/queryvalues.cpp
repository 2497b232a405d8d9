/*
 * Converts and compares the values that the rest of the dataset works with, and checks them
 * against the limits of their columns. The converters do not fail: null or unreadable input gives
 * 0, empty text or an invalid moment, so callers that must tell these apart test isNull first.
 * Sorting and text search build on the same conversions, which keeps them in line with what a
 * field reads.
 */
#include "platform/data/queryvalues.h"

#include "platform/data/query.h"
#include "platform/numbers/format.h"

#include <QCollator>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::datasetvalues {

// A backtick inside the name is doubled, so that it cannot end the quoting: a`b becomes `a``b`.
QString quoteIdentifier(QString name)
{
    return u'`' + name.replace(u'`', QStringLiteral("``")) + u'`';
}

double toFloat(const QVariant &v)
{
    if (isNull(v))
        return 0;
    const int id = v.metaType().id();
    if (isFloatType(id) || isIntegerType(id))
        return v.toDouble();
    // Neither a whole number nor a float: a value held as text.
    const QString text = v.toString().trimmed();
    // The dot is tried before the comma, so text that reads as a number both ways takes the dot as
    // its decimal mark.
    if (auto d = TryStrToFloat(text, u'.')) // held as text
        return *d;
    if (auto d = TryStrToFloat(text, u',')) // held as text
        return *d;
    return 0;
}

qint64 toInteger(const QVariant &v)
{
    if (isNull(v))
        return 0;
    const int id = v.metaType().id();
    if (isIntegerType(id))
        return v.toLongLong();
    // A whole number asked of a float column, an exact half going to the even
    // neighbour: not a money figure (money is read as Money).
    if (isFloatType(id))
        return qint64(std::nearbyint(v.toDouble()));
    bool ok = false;
    // Neither a whole number nor a float: a value held as text.
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    return ok ? n : qint64(std::nearbyint(toFloat(v))); // not a money figure
}

QString toText(const QVariant &v)
{
    if (isNull(v))
        return {};
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStr(v.toDouble(), u',');
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid())
            return {};
        // Midnight is taken as "no time given", so a moment at exactly 00:00:00 shows as its date
        // alone.
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

// A date becomes the start of its day in local time, so it equals a moment read at that day's
// start. An invalid result means null or text in none of the forms below.
QDateTime toDateTime(const QVariant &v)
{
    if (isNull(v))
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return v.toDate().startOfDay();
    default: {
        const QString text = v.toString().trimmed();
        // Each form must fit the whole text, so a time without seconds is not read. The slashed
        // forms put the day first: "05/03/2024" is 5 March.
        for (const auto &format :
             {QStringLiteral("yyyy-MM-dd hh:mm:ss"), QStringLiteral("yyyy-MM-dd"),
              QStringLiteral("dd/MM/yyyy hh:mm:ss"), QStringLiteral("dd/MM/yyyy")}) {
            const QDateTime dt = QDateTime::fromString(text, format);
            if (dt.isValid())
                return dt;
        }
        return {};
    }
    }
}

// Goes by the column's declared type, in lower case, and not by the type the driver returned.
// sameStored uses it to compare whole numbers exactly instead of with a tolerance.
bool isIntegerColumn(const ColumnInfo &column)
{
    static const QStringList types{QStringLiteral("tinyint"),   QStringLiteral("smallint"),
                                   QStringLiteral("mediumint"), QStringLiteral("int"),
                                   QStringLiteral("integer"),   QStringLiteral("bigint"),
                                   QStringLiteral("year")};
    return types.contains(column.dataType);
}

// The values an integer column holds: its own type's range, or, for a field
// outside the update table, its driver type's.
std::pair<qint64, qint64> integerRange(const ColumnInfo *column, int metaTypeId)
{
    using L = std::numeric_limits<qint64>;
    // For 8 bits this gives 0 to 255 unsigned and -128 to 127 signed. The 64-bit cases are apart
    // because the shift would overflow; an unsigned one stops at the largest qint64, the most the
    // returned pair can hold.
    const auto span = [](int bits, bool isUnsigned) -> std::pair<qint64, qint64> {
        if (isUnsigned)
            return {0, bits >= 64 ? L::max() : (qint64(1) << bits) - 1};
        if (bits >= 64)
            return {L::min(), L::max()};
        return {-(qint64(1) << (bits - 1)), (qint64(1) << (bits - 1)) - 1};
    };
    if (column) {
        const QString &t = column->dataType;
        const bool u = column->isUnsigned;
        if (t == QLatin1String("tinyint"))
            return span(8, u);
        if (t == QLatin1String("smallint"))
            return span(16, u);
        if (t == QLatin1String("mediumint"))
            return span(24, u);
        if (t == QLatin1String("int") || t == QLatin1String("integer"))
            return span(32, u);
        if (t == QLatin1String("bigint"))
            return span(64, u);
        if (t == QLatin1String("year"))
            return {0, 2155};
    }
    // Also reached with a column whose declared type is none of those above.
    switch (metaTypeId) {
    case QMetaType::Char:
    case QMetaType::SChar:
        return span(8, false);
    case QMetaType::UChar:
        return span(8, true);
    case QMetaType::Short:
        return span(16, false);
    case QMetaType::UShort:
        return span(16, true);
    case QMetaType::Int:
        return span(32, false);
    case QMetaType::UInt:
        return span(32, true);
    case QMetaType::ULongLong:
        return span(64, true);
    case QMetaType::Bool:
        return {0, 1};
    default:
        return span(64, false);
    }
}

// Why a text does not fit its column, or "". Character columns count
// characters; the TEXT types count bytes of their character set.
QString lengthError(const ColumnInfo &column, const QString &text)
{
    // No character limit is known for the column, so any length passes.
    if (column.maxChars <= 0)
        return {};
    // Matches the whole family by its ending, "tinytext" and "longtext" among them.
    const bool byBytes = column.dataType.endsWith(QLatin1String("text"));
    const bool utf8 = column.charset.startsWith(QLatin1String("utf8"));
    if (byBytes && utf8) {
        // "ação" has four characters but takes six bytes, as ç and ã take two each.
        const qint64 bytes = text.toUtf8().size();
        if (bytes > column.maxBytes)
            return QStringLiteral("O texto é longo demais para este campo: cabem até %1 bytes e o "
                                  "texto tem %2 (um caractere acentuado ocupa mais de um).")
                .arg(column.maxBytes)
                .arg(bytes);
        return {};
    }
    // QString counts UTF-16 units, so a character outside the basic plane counts as two; dropping
    // the low surrogate counts it once.
    qint64 characters = text.size();
    for (const QChar c : text) {
        if (c.isLowSurrogate())
            --characters;
    }
    const qint64 limit = byBytes ? column.maxBytes : column.maxChars;
    if (characters > limit)
        return QStringLiteral("O texto é longo demais para este campo: cabem até %1 caracteres e "
                              "o texto tem %2.")
            .arg(limit)
            .arg(characters);
    return {};
}

namespace {

// Built once, since a sort asks for it at each comparison. Letter case is ignored, so "ana" and
// "ANA" are equal and the stable sort leaves them in their earlier order.
const QCollator &textCollator()
{
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Portuguese, QLocale::Brazil)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

} // namespace

// Order of two values of one column; nulls first.
int compareValues(const QVariant &a, const QVariant &b)
{
    const bool na = isNull(a), nb = isNull(b);
    // Two nulls must compare as equal: giving -1 both ways would break the strict ordering that
    // std::stable_sort needs.
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    // The type of `a` decides for both, which holds because the two come from the same column.
    const int id = a.metaType().id();
    if (isIntegerType(id) || isFloatType(id)) {
        const double x = toFloat(a), y = toFloat(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (id == QMetaType::QDate || id == QMetaType::QDateTime) {
        const QDateTime x = toDateTime(a), y = toDateTime(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return textCollator().compare(toText(a), toText(b));
}

} // namespace platform::datasetvalues
