#include "core/fiscal/fixedrecord.h"

#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace fixedrecord {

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

namespace {

struct Picture
{
    int decimals = 0;
    int integerDigits = 0;
};

Picture pictureOf(const QString &picture)
{
    const qsizetype point = picture.indexOf(u'.');
    return {point < 0 ? 0 : int(picture.size() - point - 1), int(point < 0 ? picture.size() : point)};
}

// The number's digits at the picture's decimals, without its sign, and
// whether it is below zero as written.
struct Digits
{
    QString text;
    bool negative = false;
};

// |value| at the picture's decimals, rounded half up as written in decimal:
// a hair above the exact product, so that 1.005 gives 101 hundredths. The
// hair is relative, but never a thousandth: a billion's would add a cent.
double scaledUp(double value, double scale)
{
    const double exact = std::abs(value) * scale;
    return std::round(exact + std::min(exact * 1e-12, 1e-3));
}

Digits digitsOf(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double rounded = scaledUp(value, scale) / scale;
    return {QString::number(rounded, 'f', decimals), value < 0 && rounded != 0};
}

// The number through its picture appended to `out`, as formatNumber gives
// it, with no text made on the way: a file of a hundred thousand lines has a
// dozen numbers on each. False, with nothing appended, when it needs more
// digits than the picture has (or more than a double holds exactly).
bool appendNumber(QString &out, double value, const Picture &p)
{
    static constexpr double kScales[] = {1, 10, 100, 1000, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (p.decimals >= int(std::size(kScales)))
        return false;
    const double scaled = scaledUp(value, kScales[p.decimals]);
    if (!(scaled < 9e15))
        return false;
    const auto whole = static_cast<unsigned long long>(scaled);
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, whole);
    const int length = int(end - digits);
    // The integer part has at least one digit: 0.05 is "0.05".
    const int integerLength = std::max(length - p.decimals, 1);
    const bool negative = value < 0 && whole != 0;
    const int room = p.integerDigits - (negative ? 1 : 0);
    if (integerLength > room)
        return false;
    if (negative)
        out += u'-';
    out.resize(out.size() + (room - integerLength), u'0');
    const int padded = integerLength + p.decimals; // digits written, with leading zeros
    for (int i = 0; i < padded; ++i) {
        if (i == integerLength)
            out += u'.';
        const int from = i - (padded - length);
        out += QChar(from < 0 ? u'0' : char16_t(digits[from]));
    }
    return true;
}

} // namespace

std::optional<QString> formatNumber(double value, const QString &picture)
{
    QString text;
    if (!appendNumber(text, value, pictureOf(picture)))
        return std::nullopt;
    return text;
}

QString wholeNumber(double value, const QString &picture)
{
    const auto [text, negative] = digitsOf(value, pictureOf(picture).decimals);
    return negative ? u'-' + text : text;
}

namespace {

// Characters as the file counts them: a pair of surrogates is one.
qsizetype characterCount(QStringView text)
{
    qsizetype count = text.size();
    for (const QChar c : text)
        if (c.isHighSurrogate())
            --count;
    return count;
}

// The first `count` characters, a pair of surrogates never split.
QStringView firstCharacters(QStringView text, qsizetype count)
{
    qsizetype units = 0;
    for (qsizetype taken = 0; taken < count && units < text.size(); ++taken)
        units += text[units].isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    return text.first(units);
}

} // namespace

void Cuts::add(Cut cut)
{
    const bool widened = cut.widened;
    if (keeps(widened))
        noted.append(std::move(cut));
    ++(widened ? numbers : texts);
}

void Cuts::append(const Cuts &other)
{
    for (const Cut &cut : other.noted)
        if (keeps(cut.widened))
            noted.append(cut);
    texts += other.texts;
    numbers += other.numbers;
}

namespace {

void appendDigits(QString &out, int value, int width)
{
    char digits[12];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    out.resize(out.size() + std::max(0, width - int(end - digits)), u'0');
    out += QLatin1StringView(digits, end - digits);
}

// The day through its picture; the files' two pictures without parsing them
// at every line.
void appendDate(QString &out, const QDate &day, const QString &picture)
{
    int year = 0, month = 0, dayOfMonth = 0;
    if (picture == u"yyyyMMdd" || picture == u"ddMMyyyy")
        day.getDate(&year, &month, &dayOfMonth);
    if (picture == u"yyyyMMdd") {
        appendDigits(out, year, 4);
        appendDigits(out, month, 2);
        appendDigits(out, dayOfMonth, 2);
    } else if (picture == u"ddMMyyyy") {
        appendDigits(out, dayOfMonth, 2);
        appendDigits(out, month, 2);
        appendDigits(out, year, 4);
    } else {
        out += day.toString(picture);
    }
}

template <typename ValueOf>
void layOut(QString &line, const Record &record, const ValueOf &valueOf, const std::function<QString()> &rowLabel,
            Cuts &cuts)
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
        case Kind::Tail:
        case Kind::Padded: {
            const QString text = value.isNull() ? QString() : value.toString();
            const qsizetype length = characterCount(text);
            if (length > field.width && field.kind != Kind::Padded) {
                cuts.add({cuts.keeps(false) ? rowLabel() : QString(), field.name, text, field.width});
                line += firstCharacters(text, field.width);
            } else {
                line += text;
            }
            if (field.kind != Kind::Tail && length < field.width)
                line.resize(line.size() + field.width - length, field.fill);
            break;
        }
        case Kind::Number: {
            const double number = value.isNull() ? 0.0 : value.toDouble();
            if (!appendNumber(line, number, pictureOf(field.picture))) {
                const QString whole = wholeNumber(number, field.picture);
                cuts.add({cuts.keeps(true) ? rowLabel() : QString(), field.name, whole, int(field.picture.size()), true});
                line += whole;
            }
            break;
        }
        case Kind::Date: {
            const QDate day = value.toDate();
            appendDate(line, day.isValid() ? day : QDate(1899, 12, 30), field.picture);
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
                const std::function<QString()> &rowLabel, Cuts &cuts)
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
                const std::function<QString()> &rowLabel, Cuts &cuts)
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

QString format(const Record &record, const QVariantMap &row, const QString &rowLabel, Cuts &cuts)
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
    Cuts cuts; // Plain fields are never cut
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
