#include "core/fiscal/fixedrecord.h"

#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <charconv>
#include <cmath>

namespace fixedrecord {

NumberTooWide::NumberTooWide(QString record, QString field, QString value, QString picture)
    : std::runtime_error("number too wide"), m_record(std::move(record)), m_field(std::move(field)),
      m_value(std::move(value)), m_picture(std::move(picture))
{
}

QString NumberTooWide::message() const
{
    return QStringLiteral("O valor %1 do campo %2 (%3) não cabe em %4 posições no formato %5. "
                          "Nenhum arquivo %6 foi gravado.")
        .arg(m_value, m_field, m_record)
        .arg(m_picture.size())
        .arg(m_picture, m_record.section(u',', 0, 0));
}

namespace {

void appendDigits(QString &out, unsigned long long number)
{
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
    out += QLatin1StringView(digits, end - digits);
}

// The general form of a number appended to `out`, with no text made only to
// be appended: a line of an export file has dozens of them.
void appendGeneralNumber(QString &out, const QVariant &value, QChar decimalSeparator)
{
    if (value.isNull() || !value.isValid())
        return;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long: {
        const qlonglong number = value.toLongLong();
        if (number < 0)
            out += u'-';
        appendDigits(out, number < 0 ? 0ull - static_cast<unsigned long long>(number)
                                     : static_cast<unsigned long long>(number));
        return;
    }
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
        appendDigits(out, value.toULongLong());
        return;
    default:
        break;
    }
    bool ok = true;
    const double number =
        value.typeId() == QMetaType::Double ? *static_cast<const double *>(value.constData()) : value.toDouble(&ok);
    if (!ok) {
        out += value.toString();
        return;
    }
    // Amounts of whole cents, by far the most, are written at two decimals
    // without the zeros at the end, which is what 15 significant digits give
    // for them, straight from their cents.
    const double cents = std::round(number * 100);
    if (number != 0 && std::abs(number) < 1e12 && cents / 100 == number) {
        const auto whole = static_cast<long long>(cents);
        const unsigned long long magnitude =
            whole < 0 ? 0ull - static_cast<unsigned long long>(whole) : static_cast<unsigned long long>(whole);
        if (whole < 0)
            out += u'-';
        appendDigits(out, magnitude / 100);
        const unsigned fraction = unsigned(magnitude % 100);
        if (fraction != 0) {
            out += decimalSeparator;
            out += QChar(u'0' + fraction / 10);
            if (fraction % 10 != 0)
                out += QChar(u'0' + fraction % 10);
        }
        return;
    }
    QString text = QString::number(number, 'g', 15);
    text.replace(u'.', decimalSeparator);
    out += text;
}

} // namespace

QString generalNumber(const QVariant &value, QChar decimalSeparator)
{
    QString text;
    appendGeneralNumber(text, value, decimalSeparator);
    return text;
}

std::optional<QString> formatNumber(double value, const QString &picture)
{
    const qsizetype point = picture.indexOf(u'.');
    const int decimals = point < 0 ? 0 : int(picture.size() - point - 1);
    const int integerDigits = int(point < 0 ? picture.size() : point);
    const double scale = std::pow(10.0, decimals);
    // A hair above the exact product, so that 1.005 rounds up as written in decimal.
    const double rounded = std::round(std::abs(value) * scale * (1.0 + 1e-12)) / scale;
    QString text = QString::number(rounded, 'f', decimals);
    const bool negative = value < 0 && rounded != 0;
    const qsizetype intLength = decimals > 0 ? text.indexOf(u'.') : text.size();
    const int room = integerDigits - (negative ? 1 : 0);
    if (intLength > room)
        return std::nullopt;
    text = QString(room - intLength, u'0') + text;
    return negative ? u'-' + text : text;
}

namespace {

template <typename ValueOf>
void layOut(QString &line, const Record &record, const ValueOf &valueOf, const std::function<QString()> &rowLabel,
            QList<Cut> &cuts)
{
    line += record.lead;
    // A plain field's text has the separator's letters blanked: a one-letter
    // separator is compared straight, a longer one looked up.
    const bool oneLetter = record.separator.size() == 1;
    const bool severalLetters = record.separator.size() > 1;
    const QChar only = oneLetter ? record.separator.at(0) : QChar();
    QVariant computed;
    for (const Field &field : record.fields) {
        const QVariant &value = valueOf(field, computed);
        switch (field.kind) {
        case Kind::Plain: {
            // Blanked in the line itself: the value's own text is shared, and
            // copying it for the rare line break would cost every field.
            const qsizetype start = line.size();
            if (value.typeId() == QMetaType::QString)
                line += *static_cast<const QString *>(value.constData());
            else if (!value.isNull())
                line += value.toString();
            for (qsizetype i = start; i < line.size(); ++i) {
                const QChar c = line.at(i);
                if (c < u' ' || (oneLetter ? c == only : severalLetters && record.separator.contains(c)))
                    line[i] = u' ';
            }
            break;
        }
        case Kind::General:
            appendGeneralNumber(line, value, field.picture.isEmpty() ? u'.' : field.picture.at(0));
            break;
        case Kind::Text:
        case Kind::Tail: {
            const QString text = value.isNull() ? QString() : value.toString();
            if (text.size() > field.width)
                cuts.append({rowLabel(), field.name, text, field.width});
            line += QStringView(text).left(field.width);
            if (field.kind == Kind::Text && text.size() < field.width)
                line.resize(line.size() + field.width - text.size(), field.fill);
            break;
        }
        case Kind::Number: {
            const double number = value.isNull() ? 0.0 : value.toDouble();
            const auto text = formatNumber(number, field.picture);
            if (!text)
                throw NumberTooWide(rowLabel(), field.name, QString::number(number, 'f', 2), field.picture);
            line += *text;
            break;
        }
        case Kind::Date: {
            const QDate day = value.toDate();
            line += (day.isValid() ? day : QDate(1899, 12, 30)).toString(field.picture);
            break;
        }
        case Kind::Constant:
            line += field.picture;
            break;
        }
        if (record.lastSeparated || &field != &record.fields.constLast()) {
            if (record.separator.size() == 1)
                line += record.separator.front();
            else
                line += record.separator;
        }
    }
    line += record.tail;
}

} // namespace

void formatInto(QString &line, const Record &record, const QVariantMap &row,
                const std::function<QString()> &rowLabel, QList<Cut> &cuts)
{
    layOut(
        line, record,
        [&row](const Field &field, QVariant &computed) -> const QVariant & {
            computed = field.value ? field.value(row) : QVariant();
            return computed;
        },
        rowLabel, cuts);
}

void formatInto(QString &line, const Record &record, const QVariantList &row,
                const std::function<QString()> &rowLabel, QList<Cut> &cuts)
{
    layOut(
        line, record,
        [&row](const Field &field, QVariant &computed) -> const QVariant & {
            if (field.column >= 0)
                return row.at(field.column);
            computed = field.valueAt ? field.valueAt(row) : QVariant();
            return computed;
        },
        rowLabel, cuts);
}

QString format(const Record &record, const QVariantMap &row, const QString &rowLabel, QList<Cut> &cuts)
{
    QString line;
    formatInto(line, record, row, [&rowLabel] { return rowLabel; }, cuts);
    return line;
}

QString delimited(const QString &identifier, const QStringList &fields, bool closed)
{
    if (fields.isEmpty())
        return identifier;
    Record record;
    record.lead = identifier + u'|';
    record.separator = QStringLiteral("|");
    record.lastSeparated = closed;
    record.fields.reserve(fields.size());
    for (const QString &text : fields)
        record.fields.append({QString(), Kind::Plain, 0, {}, [text](const QVariantMap &) { return QVariant(text); }});
    QString line;
    QList<Cut> cuts; // Plain fields are never cut
    formatInto(line, record, QVariantMap(), [&identifier] { return identifier; }, cuts);
    return line;
}

bool writeWhole(const QString &path, const QStringList &lines, bool lastLineEnded)
{
    QByteArray content;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        content += platform::toWindows1252(lines[i]);
        if (lastLineEnded || i + 1 < lines.size())
            content += "\r\n";
    }
    return writeWhole(path, content);
}

bool writeWhole(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(content) == content.size() && file.commit();
}

WholeFile::WholeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_file = std::make_unique<QSaveFile>(path);
    if (!m_file->open(QIODevice::WriteOnly))
        m_file.reset();
}

WholeFile::~WholeFile() = default; // an uncommitted QSaveFile removes its temporary file

bool WholeFile::isOpen() const
{
    return m_file != nullptr;
}

void WholeFile::writeLine(const QString &line, bool ended)
{
    if (!m_file)
        return;
    platform::appendWindows1252(m_bytes, line);
    if (ended)
        m_bytes.append("\r\n", 2);
    // The lines go to the file some tens of kilobytes at a time.
    if (m_bytes.size() >= 65536)
        flush();
}

void WholeFile::flush()
{
    if (m_file && !m_bytes.isEmpty())
        m_file->write(m_bytes);
    m_bytes.truncate(0);
}

bool WholeFile::commit()
{
    flush();
    return m_file && m_file->commit();
}

} // namespace fixedrecord
