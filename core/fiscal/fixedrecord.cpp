#include "core/fiscal/fixedrecord.h"

#include "platform/connection.h"
#include "platform/numbers/decimal.h"
#include "platform/numbers/format.h"
#include "platform/savefile.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>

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
    // for them, straight from their cents. The cents are a guess, tested at
    // once and used only when they give back the very figure read, so nothing
    // is rounded: not a money figure.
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

QString withoutPunctuation(const QVariant &value)
{
    if (value.isNull())
        return {};
    QString text = value.toString();
    text.remove(u'/').remove(u'-').remove(u'.');
    return text;
}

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

// Past this a count of the picture's decimals is more than a double's
// digits hold.
constexpr double kLargestCount = 9e15;

// |value| as a count of its picture's decimals, rounded half away from zero
// on its decimal figure, as the display masks round: 1,005 gives 101
// hundredths and 2,67499999999999 gives 267, whatever its binary neighbour.
// Nothing when the count is past kLargestCount (or the value is no number).
std::optional<unsigned long long> countOf(double value, int decimals)
{
    static constexpr double kScales[] = {1, 10, 100, 1000, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals >= int(std::size(kScales)) || !(std::abs(value) * kScales[decimals] < kLargestCount))
        return std::nullopt;
    const qint64 count =
        platform::Decimal::countOf(std::abs(value), decimals, platform::RoundingMode::HalfAwayFromZero);
    if (!(double(count) < kLargestCount))
        return std::nullopt;
    return static_cast<unsigned long long>(count);
}

Digits digitsOf(double value, int decimals)
{
    const double rounded = platform::RoundDecimal(std::abs(value), decimals);
    return {QString::number(rounded, 'f', decimals), value < 0 && rounded != 0};
}

void appendAscii(QString &out, const char *text, qsizetype length)
{
    out += QLatin1StringView(text, length);
}

void appendAscii(QByteArray &out, const char *text, qsizetype length)
{
    out.append(text, length);
}

// The number through its picture appended to `out`, as formatNumber gives
// it, with no text made on the way: a file of a hundred thousand lines has a
// dozen numbers on each. False, with nothing appended, when it needs more
// digits than the picture has (or more than a double holds exactly).
template <typename Out>
bool appendNumber(Out &out, double value, const Picture &p)
{
    const std::optional<unsigned long long> count = countOf(value, p.decimals);
    if (!count)
        return false;
    const unsigned long long whole = *count;
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, whole);
    const int length = int(end - digits);
    // The integer part has at least one digit: 0.05 is "0.05".
    const int integerLength = std::max(length - p.decimals, 1);
    const bool negative = value < 0 && whole != 0;
    const int room = p.integerDigits - (negative ? 1 : 0);
    if (integerLength > room)
        return false;
    // Laid out whole, then added at once: the picture's width is known.
    const int width = (negative ? 1 : 0) + room + (p.decimals > 0 ? 1 + p.decimals : 0);
    char shortText[64];
    std::unique_ptr<char[]> longText(width > int(sizeof shortText) ? new char[size_t(width)] : nullptr);
    char *text = longText ? longText.get() : shortText;
    char *at = text;
    if (negative)
        *at++ = '-';
    at = std::fill_n(at, room - integerLength, '0');
    const int padded = integerLength + p.decimals; // digits written, with leading zeros
    for (int i = 0; i < padded; ++i) {
        if (i == integerLength)
            *at++ = '.';
        const int from = i - (padded - length);
        *at++ = from < 0 ? '0' : digits[from];
    }
    appendAscii(out, text, at - text);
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

// `value` zero-filled to `width` digits at `at`; the end of what was written.
char *putDigits(char *at, int value, int width)
{
    char digits[12];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    at = std::fill_n(at, std::max(0, width - int(end - digits)), '0');
    return std::copy(digits, end, at);
}

enum class DateOrder { YearFirst, DayFirst, Other };

// The files' two pictures, known without parsing them at every line.
DateOrder orderOf(const QString &picture)
{
    if (picture == u"yyyyMMdd")
        return DateOrder::YearFirst;
    if (picture == u"ddMMyyyy")
        return DateOrder::DayFirst;
    return DateOrder::Other;
}

// The day of one of the two orders.
template <typename Out>
void appendDate(Out &out, int year, int month, int day, DateOrder order)
{
    char text[32];
    char *at = text;
    if (order == DateOrder::YearFirst) {
        at = putDigits(at, year, 4);
        at = putDigits(at, month, 2);
        at = putDigits(at, day, 2);
    } else {
        at = putDigits(at, day, 2);
        at = putDigits(at, month, 2);
        at = putDigits(at, year, 4);
    }
    appendAscii(out, text, at - text);
}

// The day through its picture.
void appendDate(QString &out, const QDate &day, const QString &picture)
{
    const DateOrder order = orderOf(picture);
    if (order == DateOrder::Other) {
        out += day.toString(picture);
        return;
    }
    int year = 0, month = 0, dayOfMonth = 0;
    day.getDate(&year, &month, &dayOfMonth);
    appendDate(out, year, month, dayOfMonth, order);
}

// One field of a line appended to it, from its value.
void appendField(QString &line, const Record &record, const Field &field, const QVariant &value,
                 const std::function<QString()> &rowLabel, Cuts &cuts)
{
    switch (field.kind) {
    case Kind::Plain: {
        // A plain field's text has the separator's letters blanked, in the
        // line itself: the value's own text is shared, and copying it for
        // the rare line break would cost every field.
        const bool oneLetter = record.separator.size() == 1;
        const bool severalLetters = record.separator.size() > 1;
        const QChar only = oneLetter ? record.separator.at(0) : QChar();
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
        QString text = value.isNull() ? QString() : value.toString();
        if (field.trimmed)
            text = std::move(text).trimmed();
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
}

template <typename ValueOf>
void layOut(QString &line, const Record &record, const ValueOf &valueOf, const std::function<QString()> &rowLabel,
            Cuts &cuts)
{
    line += record.lead;
    QVariant computed;
    for (const Field &field : record.fields) {
        appendField(line, record, field, valueOf(field, computed), rowLabel, cuts);
        if (record.lastSeparated || &field != &record.fields.constLast()) {
            if (record.separator.size() == 1)
                line += record.separator.front();
            else
                line += record.separator;
        }
    }
    line += record.tail;
}

bool isAscii(QByteArrayView text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// QString::trimmed's blanks among the ASCII letters.
bool isAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A number column's value as a double, as the value read from it gives it;
// false for a text the fast way does not read.
bool numberOf(const platform::TextCursor &row, int column, double &number)
{
    if (row.isNull(column)) {
        number = 0;
        return true;
    }
    const QByteArrayView text = row.text(column);
    const char *first = text.data();
    const char *last = first + text.size();
    switch (row.type(column).id()) {
    case QMetaType::Int:
    case QMetaType::LongLong: {
        long long n = 0;
        const auto [end, error] = std::from_chars(first, last, n);
        number = double(n);
        return error == std::errc() && end == last;
    }
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        unsigned long long n = 0;
        const auto [end, error] = std::from_chars(first, last, n);
        number = double(n);
        return error == std::errc() && end == last;
    }
    case QMetaType::Double: {
        const auto [end, error] = std::from_chars(first, last, number);
        return error == std::errc() && end == last && first != last;
    }
    default:
        return false;
    }
}

// The field written straight from the row's text, for the kinds and values
// that need no text made; false, with nothing written, for the rest.
bool appendRaw(QByteArray &line, const Field &field, const platform::TextCursor &row,
               const std::function<QString()> &rowLabel, Cuts &cuts)
{
    if (field.kind == Kind::Constant) {
        platform::appendWindows1252(line, field.picture);
        return true;
    }
    if (field.column < 0)
        return false;
    const int column = int(field.column);
    switch (field.kind) {
    case Kind::Number: {
        double number = 0;
        return numberOf(row, column, number) && appendNumber(line, number, pictureOf(field.picture));
    }
    case Kind::Text:
    case Kind::Tail:
    case Kind::Padded: {
        if (row.type(column).id() != QMetaType::QString || field.fill.unicode() >= 0x80)
            return false;
        QByteArrayView text = row.text(column);
        if (!isAscii(text))
            return false;
        if (field.trimmed) {
            while (!text.isEmpty() && isAsciiSpace(text.front()))
                text = text.sliced(1);
            while (!text.isEmpty() && isAsciiSpace(text.back()))
                text.chop(1);
        }
        const qsizetype length = text.size();
        if (length > field.width && field.kind != Kind::Padded) {
            cuts.add({cuts.keeps(false) ? rowLabel() : QString(), field.name, QString::fromLatin1(text), field.width});
            line.append(text.first(field.width));
        } else {
            line.append(text);
        }
        if (field.kind != Kind::Tail && length < field.width)
            line.resize(line.size() + field.width - length, char(field.fill.unicode()));
        return true;
    }
    case Kind::Date: {
        const int type = row.type(column).id();
        const DateOrder order = orderOf(field.picture);
        if ((type != QMetaType::QDate && type != QMetaType::QDateTime) || order == DateOrder::Other)
            return false;
        int year = 1899, month = 12, day = 30;
        if (!row.isNull(column)) {
            // "2024-03-05", and a time after it for a timestamp
            const QByteArrayView text = row.text(column);
            if (text.size() < 10 || text[4] != '-' || text[7] != '-')
                return false;
            int parts[3] = {};
            const qsizetype at[3] = {0, 5, 8}, width[3] = {4, 2, 2};
            for (int i = 0; i < 3; ++i) {
                const char *first = text.data() + at[i];
                const auto [end, error] = std::from_chars(first, first + width[i], parts[i]);
                if (error != std::errc() || end != first + width[i])
                    return false;
            }
            // A day no calendar has (a zero date) is read as none.
            if (QDate::isValid(parts[0], parts[1], parts[2])) {
                year = parts[0];
                month = parts[1];
                day = parts[2];
            }
        }
        appendDate(line, year, month, day, order);
        return true;
    }
    default:
        return false;
    }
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

void formatInto(QByteArray &line, const Record &record, const platform::TextCursor &row,
                const std::function<QString()> &rowLabel, Cuts &cuts)
{
    // The fields that need their value made (a text with accents, a value
    // worked out from the row) are laid out as text and encoded.
    thread_local QString made;
    platform::appendWindows1252(line, record.lead);
    for (const Field &field : record.fields) {
        if (!appendRaw(line, field, row, rowLabel, cuts)) {
            const QVariant value = field.column >= 0 ? row.value(int(field.column))
                                   : field.valueAt   ? field.valueAt(row.row())
                                                     : QVariant();
            made.truncate(0);
            appendField(made, record, field, value, rowLabel, cuts);
            platform::appendWindows1252(line, made);
        }
        if (record.lastSeparated || &field != &record.fields.constLast())
            platform::appendWindows1252(line, record.separator);
    }
    platform::appendWindows1252(line, record.tail);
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

bool writeWhole(const QString &path, const QStringList &lines, bool lastLineEnded, QString *reason)
{
    QByteArray content;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        platform::appendWindows1252(content, lines[i]);
        if (lastLineEnded || i + 1 < lines.size())
            content += "\r\n";
    }
    return writeWhole(path, content, reason);
}

bool writeWhole(const QString &path, const QByteArray &content, QString *reason)
{
    // The fixed folders of the files (C:\bkp\, C:\SYSPDV\) are made when missing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    platform::SaveFile file(path);
    const bool ok = file.open() && file.write(content) == content.size() && file.commit();
    if (!ok && reason)
        *reason = file.reason();
    return ok;
}

WholeFile::WholeFile(const QString &path) : m_file(std::make_unique<platform::SaveFile>(path))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_file->open();
}

WholeFile::~WholeFile() = default; // a file not committed leaves no trace

bool WholeFile::isOpen() const
{
    return m_file->isOpen();
}

void WholeFile::writeLine(const QString &line, bool ended)
{
    if (!m_file->isOpen())
        return;
    platform::appendWindows1252(m_bytes, line);
    if (ended)
        m_bytes.append("\r\n", 2);
    // The lines go to the file some tens of kilobytes at a time.
    if (m_bytes.size() >= 65536)
        flush();
}

void WholeFile::writeEncoded(QByteArrayView line, bool ended)
{
    if (!m_file->isOpen())
        return;
    m_bytes.append(line);
    if (ended)
        m_bytes.append("\r\n", 2);
    if (m_bytes.size() >= 65536)
        flush();
}

void WholeFile::flush()
{
    if (m_file->isOpen() && !m_bytes.isEmpty())
        m_file->write(m_bytes);
    m_bytes.truncate(0);
}

bool WholeFile::commit()
{
    flush();
    return m_file->commit();
}

QString WholeFile::reason() const
{
    return m_file->reason();
}

} // namespace fixedrecord
