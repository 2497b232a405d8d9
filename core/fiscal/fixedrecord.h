#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <memory>

namespace platform {
class SaveFile;
class TextCursor;
}

#include <functional>

// The fixed-width records of the files outside programs import: each record a
// table of fields at their positions, so that a field that does not fit is
// caught where it is written instead of shifting the rest of the line.
namespace fixedrecord {

// A text longer than its field is cut to the width and noted here; the rest of
// the line keeps its positions. A number wider than its picture is written
// whole and noted too (`widened`): the rest of its line moves on.
struct Cut
{
    QString record; // the record's label, e.g. "SYSPCLI.TXT, codcli 12"
    QString field;
    QString value;  // the whole value, before the cut
    int width = 0;
    bool widened = false; // a number written wider than its picture
};

// The fields of a file that did not fit: the first kNoted of each kind kept
// whole for the message, all of them counted, so that a catalogue whose every
// name is longer than a field costs no more to write than one whose names fit.
struct Cuts
{
    static constexpr qsizetype kNoted = 20;
    QList<Cut> noted;
    qsizetype texts = 0;   // texts cut
    qsizetype numbers = 0; // numbers written wider than their picture

    // Whether a cut of that kind would still be kept whole.
    bool keeps(bool widened) const { return (widened ? numbers : texts) < kNoted; }
    void add(Cut cut);
    void append(const Cuts &other);
    bool isEmpty() const { return texts == 0 && numbers == 0; }
};

// Widths count characters, as the file has them: a character the code page
// lacks is one '?' there, however many units it takes in a QString.
enum class Kind {
    Text,     // padded with blanks on the right to `width`; a longer text cut and noted
    Number,   // through `picture` ("00", "0000000000.00"); null counts as 0; a
              // number that needs more digits is written whole and noted
    Date,     // through `picture` ("yyyyMMdd", "ddMMyyyy"); null is 30/12/1899
    Constant, // `picture` as it stands
    Tail,     // cut to `width` and noted, not padded: the last field of a line,
              // or one the file takes as long as it is up to its width
    Padded,   // padded with `fill` to `width`; a longer text written whole
    // Fields of delimited records (a record with a `separator`):
    Plain,   // the text whole; the separator and line breaks in it become blanks
    General, // a number in its shortest form, 15 significant digits at most,
             // `picture` the decimal separator; an integer column plain; null empty
};

struct Field
{
    QString name;
    Kind kind = Kind::Text;
    int width = 0;
    QString picture{};
    std::function<QVariant(const QVariantMap &row)> value{};
    QChar fill = u' '; // a Text's padding
    // For a record bound to a dataset's columns: the value from the row's
    // values by position, the column found once instead of by name per row.
    std::function<QVariant(const QVariantList &row)> valueAt{};
    // Or, for a value taken as it is, its position in the row's values: read
    // in place, with no call and no copy for each row.
    qsizetype column = -1;
    // A text taken without the blanks at its ends (QString::trimmed).
    bool trimmed = false;
};

struct Record
{
    QString fileName;
    QList<Field> fields;
    // Delimited records: `lead`, then each field followed by `separator`
    // (the last one too unless `lastSeparated` is false), then `tail`.
    QString lead{};
    QString separator{};
    QString tail{};
    bool lastSeparated = true;
};

// The line of one row. A cut text and a widened number are added to `cuts`.
QString format(const Record &record, const QVariantMap &row, const QString &rowLabel, Cuts &cuts);
// The same, appended to `line`; the row's label is asked for only when a
// field does not fit, so that a file of many rows does not make one per row.
void formatInto(QString &line, const Record &record, const QVariantMap &row,
                const std::function<QString()> &rowLabel, Cuts &cuts);
// The same for a record whose fields read the row by position (valueAt).
void formatInto(QString &line, const Record &record, const QVariantList &row,
                const std::function<QString()> &rowLabel, Cuts &cuts);

// The line of a row read as text, appended to `line` in Windows-1252 as the
// file has it: what the line of the same row read as values would be,
// encoded, with no text made for the values most fields hold (numbers, dates,
// plain ASCII texts).
void formatInto(QByteArray &line, const Record &record, const platform::TextCursor &row,
                const std::function<QString()> &rowLabel, Cuts &cuts);

// The number through a picture of zeros with an optional decimal point:
// digits zero-filled, a negative with its "-" in place of the first zero;
// nullopt when it needs more characters than the picture has.
std::optional<QString> formatNumber(double value, const QString &picture);
// The same number whole, however wide: its digits at the picture's decimals,
// a negative with its "-" before them.
QString wholeNumber(double value, const QString &picture);

// A column's text with "/", "-" and "." taken out, as the accounting files
// write documents, registrations, postcodes and phones. A null column of any
// kind is the empty text, never the "0" a null number would read as.
QString withoutPunctuation(const QVariant &value);

// A number as Kind::General writes it: 12,5 for 12.5 with a comma; an
// integer as it stands; null as nothing.
QString generalNumber(const QVariant &value, QChar decimalSeparator);

// A delimited record of ready texts, separated by "|": its identifier, then
// each field followed by "|"; with `closed` false the last field goes without
// one ("M" with no fields is the line "M" alone). The fields are Plain: a "|"
// or a line break inside one becomes a blank.
QString delimited(const QString &identifier, const QStringList &fields, bool closed = true);

// Writes the lines whole, in Windows-1252 with CR LF after each, through
// platform::SaveFile, so that an outside program never reads half a file and
// a failed write leaves the file that was there. False when it cannot be
// written, with the reason ("não há espaço livre no disco") in `reason`.
bool writeWhole(const QString &path, const QStringList &lines, bool lastLineEnded = true,
                QString *reason = nullptr);
// The file's whole content, already encoded and ended.
bool writeWhole(const QString &path, const QByteArray &content, QString *reason = nullptr);

// A file written a line at a time and put in place whole: nothing reaches
// `path` until commit(), and a file left without commit leaves no trace.
class WholeFile
{
public:
    explicit WholeFile(const QString &path);
    ~WholeFile();
    WholeFile(const WholeFile &) = delete;
    WholeFile &operator=(const WholeFile &) = delete;

    bool isOpen() const;
    // In Windows-1252, with CR LF unless `ended` is false (a file whose last
    // line has no break).
    void writeLine(const QString &line, bool ended = true);
    // A line already in Windows-1252.
    void writeEncoded(QByteArrayView line, bool ended = true);
    bool commit();
    // Why it could not be opened or put in place.
    QString reason() const;

private:
    void flush();
    std::unique_ptr<platform::SaveFile> m_file;
    QByteArray m_bytes; // the lines not yet written, reused
};

} // namespace fixedrecord
