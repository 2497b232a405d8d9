#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

// Thermal label printers spoken to in their own languages: PPLA, PPLB and
// ZPL II. A label is a list of texts and barcodes at printer positions; each
// language gets its own commands and its own escaping, so that no text on a
// label (a product name typed by a user) can end a field and start a command.
//
// A label is laid out as PPLA takes it: positions and barcode heights in
// hundredths of an inch, rows counted up from the label's bottom edge and
// columns from its left. PPLB and ZPL II count dots down from the top edge:
// their positions are converted with the printer's resolution and the
// label's height, so that the three languages print the same label the same
// way up and the same size. Texts go in Windows-1252.
namespace platform::label {

enum class Language { None, Ppla, Pplb, ZplII };

// The models the screens offer, in order: "etqNenhuma", "etqPpla", "etqPPlb", "etqZPLII".
QList<QString> modelNames();
Language languageAt(int index); // an index outside the list is None

struct Text
{
    int vertical = 0;   // the text's bottom, up from the label's bottom edge
    int horizontal = 0; // its left, from the label's left edge
    QString text;
    int font = 2;             // the printer's resident font 1 .. 8
    int widthMultiplier = 1;  // 1 .. 9
    int heightMultiplier = 2; // 1 .. 9
};

// A Code 39 barcode with its code printed under it.
struct Barcode
{
    int vertical = 0;   // the bars' bottom, up from the label's bottom edge
    int horizontal = 0; // their left
    QString data;
    int wideBar = 10; // in dots; ZPL II keeps at most three times the narrow bar
    int narrowBar = 3;
    int height = 70; // the bars', in hundredths of an inch
};

// Where PPLB and ZPL II positions are counted from: the printer's resolution
// and the label's height.
struct Geometry
{
    int dotsPerInch = 203; // PPLB and ZPL II count dots
    int labelHeight = 250; // hundredths of an inch: where they start counting down
};

// The geometry of the printers this workstation uses, from tarvelo.ini beside
// the ports: etiquetas/dpi and etiquetas/altura (hundredths of an inch), each
// as above when not set. nullopt, with the reason, when one is not a whole
// number.
std::optional<Geometry> configuredGeometry(QString *error = nullptr);

struct Setup
{
    Language language = Language::Ppla;
    int advance = 600;      // PPLA's form stop position after printing, 0 .. 999; the others have none
    int temperature = 12;   // print heat: 0 .. 30 (PPLB 0 .. 15)
    bool clearMemory = true;
    Geometry geometry{};
};

struct Label
{
    QList<Text> texts;
    QList<Barcode> barcodes;
    int copies = 1; // 1 .. 9999
};

class BadSetup : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

// The reason a setup or label cannot be sent, in words for the user; nullopt when it can.
std::optional<QString> refusal(const Setup &setup, const Label &label);

// The label's bytes in the setup's language. Throws BadSetup for a setup
// `refusal` refuses (a language of None among them).
QByteArray render(const Label &label, const Setup &setup);

// Where labels go. The port a screen names ("LPT1", a shared printer's path)
// is never opened as it stands: it only names the setting
// etiquetas/<its letters and digits> (etiquetas/LPT1), which holds
// "fila:<CUPS queue>" (sent raw) or "arquivo:<path>" (appended to: a device
// as it is, a plain file replaced whole by its old bytes and the new ones).
struct Destination
{
    enum class Kind { Queue, File };
    Kind kind = Kind::Queue;
    QString target;
};
QString settingKeyOf(const QString &port);
// nullopt with the reason in `error` when the port has no usable setting.
std::optional<Destination> destinationOf(const QString &port, QString *error = nullptr);
bool send(const QByteArray &bytes, const Destination &to, const QString &jobTitle, QString *error = nullptr);

} // namespace platform::label
