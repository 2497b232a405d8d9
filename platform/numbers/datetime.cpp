/*
 * Reads typed dates and writes dates and times by a mask made of runs of letters. Parsing first
 * brings the text to day, month and year parts, then completes a missing or short year from Clock,
 * and leaves it to QDate to refuse a day the calendar lacks. DateToStr, SqlDate and SqlTime all
 * write through FormatDateTime, which takes names from the fixed Portuguese tables and calls
 * itself for tokens that stand for a whole mask.
 */
#include "platform/numbers/datetime.h"

#include "platform/numbers/clock.h"

#include <array>

namespace platform {

namespace {

const std::array<QString, 12> &longMonths()
{
    static const std::array<QString, 12> names = {
        QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"),
        QStringLiteral("abril"),   QStringLiteral("maio"),      QStringLiteral("junho"),
        QStringLiteral("julho"),   QStringLiteral("agosto"),    QStringLiteral("setembro"),
        QStringLiteral("outubro"), QStringLiteral("novembro"),  QStringLiteral("dezembro")};
    return names;
}

const std::array<QString, 12> &shortMonths()
{
    static const std::array<QString, 12> names = {
        QStringLiteral("jan"), QStringLiteral("fev"), QStringLiteral("mar"), QStringLiteral("abr"),
        QStringLiteral("mai"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("ago"),
        QStringLiteral("set"), QStringLiteral("out"), QStringLiteral("nov"), QStringLiteral("dez")};
    return names;
}

// Monday first, as QDate::dayOfWeek() counts.
const std::array<QString, 7> &longDays()
{
    static const std::array<QString, 7> names = {
        QStringLiteral("segunda-feira"), QStringLiteral("terça-feira"),
        QStringLiteral("quarta-feira"),  QStringLiteral("quinta-feira"),
        QStringLiteral("sexta-feira"),   QStringLiteral("sábado"),
        QStringLiteral("domingo")};
    return names;
}

const std::array<QString, 7> &shortDays()
{
    static const std::array<QString, 7> names = {
        QStringLiteral("seg"), QStringLiteral("ter"), QStringLiteral("qua"), QStringLiteral("qui"),
        QStringLiteral("sex"), QStringLiteral("sáb"), QStringLiteral("dom")};
    return names;
}

QString padded(int number, int width)
{
    // The width is a minimum: 5 at width 2 gives "05", at width 1 "5", and a longer number is kept
    // whole.
    return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

// Compares with '0' to '9' directly, so signs, inner blanks and other scripts' digits fail. The
// empty text fails too, which is what refuses "17//2024" in TryStrToDate.
bool asciiDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

const QString ShortDate = QStringLiteral("dd/mm/yyyy");
// The " de " parts are quoted because a bare d would be read as the day token. 05/03/2024 comes
// out as "terça-feira, 5 de março de 2024".
const QString LongDate = QStringLiteral("dddd, d' de 'mmmm' de 'yyyy");
const QString ShortTime = QStringLiteral("hh:nn");
const QString LongTime = QStringLiteral("hh:nn:ss");

} // namespace

QString MonthName(int month)
{
    // The range is tested before the cast, since month 0 would otherwise become a huge index.
    return month >= 1 && month <= 12 ? longMonths()[std::size_t(month - 1)] : QString();
}

QString ShortMonthName(int month)
{
    return month >= 1 && month <= 12 ? shortMonths()[std::size_t(month - 1)] : QString();
}

QString DayName(int dayOfWeek)
{
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? longDays()[std::size_t(dayOfWeek - 1)] : QString();
}

QString ShortDayName(int dayOfWeek)
{
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? shortDays()[std::size_t(dayOfWeek - 1)] : QString();
}

QString DateToStr(QDate date)
{
    // An invalid QDate answers 0 for its day, month and year, which the mask would write out as
    // zeros.
    return date.isValid() ? FormatDateTime(ShortDate, date) : QString();
}

std::optional<QDate> TryStrToDate(const QString &text)
{
    // Digits alone, as a date field's mask takes them: "17122026", "171226",
    // and the day and month alone, "1712".
    QString written = text.trimmed();
    // Slashes are put in so that one path reads every form: "171226" becomes "17/12/26". Five or
    // seven digits are left alone and fail below for want of a slash, as they could be cut in more
    // than one way.
    if ((written.size() == 8 || written.size() == 6) && asciiDigits(written))
        written = written.left(2) + u'/' + written.mid(2, 2) + u'/' + written.mid(4);
    else if (written.size() == 4 && asciiDigits(written))
        written = written.left(2) + u'/' + written.mid(2, 2);
    // A date field whose year was left blank shows "17/12/": the year left out.
    if (written.endsWith(u'/') && written.count(u'/') == 2)
        written.chop(1);
    const QStringList parts = written.split(u'/');
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    for (const QString &part : parts) {
        if (!asciiDigits(part))
            return std::nullopt;
    }
    // With these limits and the one on the year below, toInt() always gets a few plain digits and
    // cannot overflow.
    if (parts[0].size() > 2 || parts[1].size() > 2)
        return std::nullopt;
    const int day = parts[0].toInt();
    const int month = parts[1].toInt();
    // A typed date read as the clerk means it: the year left out, or given in
    // two digits, is the clerk's own (the workstation's day).
    int year = Clock::today().year();
    if (parts.size() == 3) {
        if (parts[2].size() > 4)
            return std::nullopt;
        // A year written whole before 1900 is no day a shop records: a slip
        // ("15/03/0026"), refused rather than stored as the year 26.
        const int typedYear = parts[2].toInt();
        // Only a year of three or four digits is held to this limit, so "026" is refused while
        // "26" goes on to be given a century.
        if (parts[2].size() > 2 && typedYear < 1900)
            return std::nullopt;
        year = typedYear;
        if (parts[2].size() <= 2) {
            // A short year lands in the hundred years that begin at the pivot. With the clock in
            // 2024 the pivot is 1974 and the base 1900: 99 gives 1999 and 74 gives 1974, while 73
            // gives 1973, falls below the pivot and becomes 2073.
            const int pivot = Clock::today().year() - 50;
            year += pivot / 100 * 100;
            // The typed date's century.
            if (year < pivot)
                year += 100;
        }
    }
    // QDate checks the day against its month and year, so 31/04 is refused, and so is "29/02"
    // typed without a year when the clock's year is not a leap year.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QDate StrToDate(const QString &text)
{
    if (const auto date = TryStrToDate(text))
        return *date;
    throw ConversionError(QStringLiteral("'%1' não é uma data válida").arg(text));
}

QString SqlDate(QDate date)
{
    return FormatDateTime(QStringLiteral("yyyymmdd"), date);
}

QString SqlTime(QTime time)
{
    // The date is only a carrier for the time. UTC has no daylight-saving gap, so no hour is
    // moved.
    return FormatDateTime(LongTime, QDateTime(QDate(2000, 1, 1), time, Qt::UTC));
}

// Walks the mask once, left to right. Quoted text and characters that are not letters are copied,
// and each run of one letter is a token whose length chooses the form. The masks used for the
// inner calls hold no composite token themselves, so the recursion stops after one level.
QString FormatDateTime(const QString &format, const QDateTime &value)
{
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    QChar lastToken;
    const qsizetype n = format.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = format[i];
        if (c == u'"' || c == u'\'') {
            qsizetype end = format.indexOf(c, i + 1);
            // A quote left open takes the rest of the mask as literal text, and the index then
            // passes the end and stops the loop.
            if (end < 0)
                end = n;
            out.append(QStringView(format).mid(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (c == u'/' || c == u':') {
            out.append(c);
            ++i;
            continue;
        }
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!letter) {
            out.append(c);
            ++i;
            continue;
        }
        // The run is matched by exact character, so "Mm" is two tokens of one letter, not one of
        // two.
        qsizetype count = 1;
        while (i + count < n && format[i + count] == c)
            ++count;
        char16_t token = c.toUpper().unicode();
        // "hh:mm" means minutes: an m right after an hour token is a minute.
        if (token == u'M' && lastToken == u'H')
            token = u'N';
        // Only letter tokens are remembered, so the colon in "hh:mm" does not hide the hour. The
        // minute is remembered as N, so in "hh:mm mm" the second mm is the month again.
        lastToken = QChar(token);
        switch (token) {
        case u'Y':
            out.append(count <= 2 ? padded(date.year() % 100, 2) : padded(date.year(), 4));
            break;
        case u'M':
            if (count <= 2)
                out.append(padded(date.month(), int(count)));
            else if (count == 3)
                out.append(ShortMonthName(date.month()));
            else
                out.append(MonthName(date.month()));
            break;
        case u'D':
            if (count <= 2)
                out.append(padded(date.day(), int(count)));
            else if (count == 3)
                out.append(ShortDayName(date.dayOfWeek()));
            else if (count == 4)
                out.append(DayName(date.dayOfWeek()));
            else
                out.append(FormatDateTime(count == 5 ? ShortDate : LongDate, value));
            break;
        case u'H':
            // A longer run is held to two digits, so "hhh" writes the same as "hh".
            out.append(padded(time.hour(), int(qMin<qsizetype>(count, 2))));
            break;
        case u'N':
            out.append(padded(time.minute(), int(qMin<qsizetype>(count, 2))));
            break;
        case u'S':
            out.append(padded(time.second(), int(qMin<qsizetype>(count, 2))));
            break;
        case u'Z':
            // One or two letters write the milliseconds without padding, three or more with zeros:
            // 7 is "7" or "007".
            out.append(padded(time.msec(), count <= 2 ? 1 : 3));
            break;
        case u'T':
            out.append(FormatDateTime(count == 1 ? ShortTime : LongTime, value));
            break;
        case u'C':
            // At exactly midnight the time is left out, so a value made from a date alone shows
            // just its date.
            out.append(FormatDateTime(ShortDate, value));
            if (time != QTime(0, 0))
                out.append(u' ').append(FormatDateTime(LongTime, value));
            break;
        default:
            out.append(QStringView(format).mid(i, count));
            break;
        }
        i += count;
    }
    return out;
}

QString FormatDateTime(const QString &format, QDate value)
{
    // Midnight is taken in UTC because in some local zones it does not exist on the day daylight
    // saving begins, and QDateTime would then shift it.
    return FormatDateTime(format, QDateTime(value, QTime(0, 0), Qt::UTC));
}

QDate IncMonth(QDate date, int months)
{
    // A negative count goes back: 31/03/2024 less one month is 29/02/2024.
    return date.addMonths(months);
}

} // namespace platform
