#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

#include <functional>
#include <stdexcept>

// The fixed-width records of the files outside programs import: each record a
// table of fields at their positions, so that a field that does not fit is
// caught where it is written instead of shifting the rest of the line.
namespace fixedrecord {

// A text longer than its field is cut to the width and noted here; the rest of
// the line keeps its positions.
struct Cut
{
    QString record; // the record's label, e.g. "SYSPCLI.TXT, codcli 12"
    QString field;
    QString value;  // the whole value, before the cut
    int width = 0;
};

// A number that needs more characters than its picture: the file is refused.
class NumberTooWide : public std::runtime_error
{
public:
    NumberTooWide(QString record, QString field, QString value, QString picture);
    QString message() const;

private:
    QString m_record, m_field, m_value, m_picture;
};

enum class Kind {
    Text,     // padded with blanks on the right to `width`; a longer text cut and noted
    Number,   // through `picture` ("00", "0000000000.00"); null counts as 0
    Date,     // through `picture` ("yyyyMMdd", "ddMMyyyy"); null is 30/12/1899
    Constant, // `picture` as it stands
    Tail,     // the last field of a line: cut to `width`, not padded
};

struct Field
{
    QString name;
    Kind kind = Kind::Text;
    int width = 0;
    QString picture{};
    std::function<QVariant(const QVariantMap &row)> value{};
    QChar fill = u' '; // a Text's padding
};

struct Record
{
    QString fileName;
    QList<Field> fields;
};

// The line of one row. A cut text is added to `cuts`; a number too wide throws.
QString format(const Record &record, const QVariantMap &row, const QString &rowLabel, QList<Cut> &cuts);

// The number through a picture of zeros with an optional decimal point:
// digits zero-filled, a negative with its "-" in place of the first zero;
// nullopt when it needs more characters than the picture has.
std::optional<QString> formatNumber(double value, const QString &picture);

// A record of the pipe-separated layouts: its identifier, then each field
// followed by "|"; with `closed` false the last field goes without one ("A",
// {} gives the line "A" alone). A "|" or a line break inside a value would
// split the record for the program that reads it, so each becomes a blank.
QString delimited(const QString &identifier, const QStringList &fields, bool closed = true);

// Writes the lines whole, in Windows-1252 with CR LF after each: first under a
// temporary name beside the file, then renamed over it, so that an outside
// program never reads half a file. False when it cannot be written.
bool writeWhole(const QString &path, const QStringList &lines, bool lastLineEnded = true);

} // namespace fixedrecord
