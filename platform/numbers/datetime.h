#pragma once

#include "platform/numbers/conversionerror.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace platform {

// Dates and times as the screens, the printouts and the SQL text write them.
// Names are Brazilian Portuguese whatever the machine's locale.

// "05/03/2024"; the empty text for a null date.
QString DateToStr(QDate date);
// Reads "5/3/2024", "05/03/24" (two-digit years fall within 50 years of the
// clock's year, so 24 is 2024 and 99 is 1999), "05/03" (the clock's year) or
// the digits alone as a date field's mask takes them ("05032024", "050324"),
// blanks around allowed; a year of three or four digits before 1900 is none;
// throws ConversionError ("'31/02/2024' não é uma data válida") on anything
// else, the empty text included.
QDate StrToDate(const QString &text);
std::optional<QDate> TryStrToDate(const QString &text);

// "20240305", for SQL text and file names.
QString SqlDate(QDate date);
// "14:05:09".
QString SqlTime(QTime time);

// The date-format language the screens' and printouts' masks are written in,
// tokens in either case:
//   d dd (day), ddd dddd (day name short/long), ddddd (dd/mm/yyyy),
//   dddddd (long date), m mm (month; minutes right after an h token, as
//   "hh:mm"), mmm mmmm (month name short/long), yy yyyy, h hh, n nn, s ss,
//   z zzz (milliseconds), t (hh:nn), tt (hh:nn:ss), c (date and time),
//   / and : as the date and time separators, "text" and 'text' literal,
//   anything else literal. am/pm markers are not supported.
QString FormatDateTime(const QString &format, const QDateTime &value);
QString FormatDateTime(const QString &format, QDate value);

// "janeiro".."dezembro" and "jan".."dez" for 1..12; empty outside.
QString MonthName(int month);
QString ShortMonthName(int month);
// "segunda-feira".."domingo" and "seg".."dom", numbered as QDate::dayOfWeek()
// does: 1 is Monday, 7 is Sunday; empty outside.
QString DayName(int dayOfWeek);
QString ShortDayName(int dayOfWeek);

// The same day `months` later, the month's last day when it is shorter
// (31/01 plus one month is 29/02 in a leap year).
QDate IncMonth(QDate date, int months = 1);

} // namespace platform
