#include "platform/print/labelprinter.h"

#include "platform/print/printer.h"
#include "platform/savefile.h"
#include "platform/settings.h"
#include "platform/textfile.h"

#include <cmath>

namespace platform::label {

namespace {

constexpr char STX = '\x02';

bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

QByteArray digits(int value, int width)
{
    return QByteArray::number(value).rightJustified(width, '0');
}

bool control(unsigned char c)
{
    return c < 0x20 || c == 0x7f;
}

// PPLA: a record's data runs to the carriage return, and STX or SOH start
// commands; control characters become blanks.
QByteArray pplaData(const QString &text)
{
    QByteArray bytes = toWindows1252(text);
    for (char &c : bytes)
        if (control(static_cast<unsigned char>(c)))
            c = ' ';
    return bytes;
}

// PPLB: data in double quotes, where a quote and a backslash are written
// with a backslash before them; a line end would end the command.
QByteArray pplbData(const QString &text)
{
    QByteArray out = "\"";
    for (const char c : toWindows1252(text)) {
        if (control(static_cast<unsigned char>(c)))
            out += ' ';
        else if (c == '"' || c == '\\')
            out += QByteArray(1, '\\') + c;
        else
            out += c;
    }
    return out + '"';
}

// ZPL II: field data under ^FH, where "_" and two hex digits stand for a
// byte; the command prefixes ^ and ~, the "_" itself, control characters and
// anything past plain ASCII go that way.
QByteArray zplData(const QString &text)
{
    QByteArray out;
    for (const char ch : toWindows1252(text)) {
        const auto c = static_cast<unsigned char>(ch);
        if (control(c) || c >= 0x80 || c == '^' || c == '~' || c == '_')
            out += '_' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
        else
            out += ch;
    }
    return out;
}

// PPLA's one-character widths: 0 .. 9, then A for 10 on.
char pplaWidth(int value)
{
    return value < 10 ? char('0' + value) : char('A' + value - 10);
}

QByteArray ppla(const Label &label, const Setup &setup)
{
    QByteArray out;
    out += STX + QByteArray("f") + digits(setup.advance, 3) + '\r';
    if (setup.clearMemory)
        out += STX + QByteArray("Q\r");
    out += STX + QByteArray("L\r");
    out += "D11\r";
    out += 'H' + digits(setup.temperature, 2) + '\r';
    for (const Text &t : label.texts)
        out += '1' + QByteArray::number(t.font) + QByteArray::number(t.widthMultiplier) +
               QByteArray::number(t.heightMultiplier) + "000" + digits(t.vertical, 4) + digits(t.horizontal, 4) +
               pplaData(t.text) + '\r';
    for (const Barcode &b : label.barcodes)
        out += QByteArray("1A") + pplaWidth(b.wideBar) + pplaWidth(b.narrowBar) + digits(b.height, 3) +
               digits(b.vertical, 4) + digits(b.horizontal, 4) + pplaData(b.data) + '\r';
    out += 'Q' + digits(label.copies, 4) + '\r';
    out += "E\r";
    return out;
}

// A length in hundredths of an inch, as the label gives it, in the printer's dots.
int dots(int hundredths, const Setup &setup)
{
    // Dots: not a money figure.
    return int(std::lround(hundredths * double(setup.geometry.dotsPerInch) / 100.0));
}

// How far down from the label's top edge a point `vertical` hundredths up
// from its bottom edge lies, in dots.
int dotsFromTop(int vertical, const Setup &setup)
{
    return dots(setup.geometry.labelHeight - vertical, setup);
}

// PPLB's resident fonts 1 .. 5: their height in dots on a 203-dpi printer
// and on a 300-dpi one, whose fonts are drawn anew rather than scaled (font 2
// is 16 dots high on the first, 28 on the second). Another resolution scales
// the nearer table.
constexpr int kPplbFontHeights203[] = {12, 16, 20, 24, 48};
constexpr int kPplbFontHeights300[] = {20, 28, 36, 44, 80};

int pplbFontHeight(int font, const Setup &setup)
{
    const int dpi = setup.geometry.dotsPerInch;
    if (dpi >= 300)
        return int(std::lround(kPplbFontHeights300[font - 1] * dpi / 300.0)); // dots: not a money figure
    return int(std::lround(kPplbFontHeights203[font - 1] * dpi / 203.0)); // dots: not a money figure
}

QByteArray pplb(const Label &label, const Setup &setup)
{
    // A line end first ends whatever a broken job left half sent.
    QByteArray out = "\n";
    if (setup.clearMemory)
        out += "N\n";
    out += 'D' + QByteArray::number(setup.temperature) + '\n';
    // PPLB places a text or a barcode by its top left corner.
    for (const Text &t : label.texts) {
        const int top = dotsFromTop(t.vertical, setup) - pplbFontHeight(t.font, setup) * t.heightMultiplier;
        out += 'A' + QByteArray::number(dots(t.horizontal, setup)) + ',' + QByteArray::number(std::max(top, 0)) +
               ",0," + QByteArray::number(t.font) + ',' + QByteArray::number(t.widthMultiplier) + ',' +
               QByteArray::number(t.heightMultiplier) + ",N," + pplbData(t.text) + '\n';
    }
    for (const Barcode &b : label.barcodes) {
        const int height = dots(b.height, setup);
        const int top = dotsFromTop(b.vertical, setup) - height;
        out += 'B' + QByteArray::number(dots(b.horizontal, setup)) + ',' + QByteArray::number(std::max(top, 0)) +
               ",0,3," + QByteArray::number(b.narrowBar) + ',' + QByteArray::number(b.wideBar) + ',' +
               QByteArray::number(height) + ",B," + pplbData(b.data) + '\n';
    }
    out += 'P' + QByteArray::number(label.copies) + '\n';
    return out;
}

// The resident bitmap fonts A .. H of ZPL II stand for fonts 1 .. 8: their
// height and width in dots at 203 dpi, multiplied as asked; a printer of
// another resolution is asked for as many dots more or fewer, so the text
// keeps its size on the label.
struct ZplFont
{
    char name;
    int height;
    int width;
};
constexpr ZplFont kZplFonts[] = {{'A', 9, 5},   {'B', 11, 7},  {'C', 18, 10}, {'D', 18, 10},
                                 {'E', 28, 15}, {'F', 26, 13}, {'G', 60, 40}, {'H', 21, 13}};

QByteArray zpl(const Label &label, const Setup &setup)
{
    QByteArray out = "~SD" + digits(setup.temperature, 2) + "\r\n";
    out += "^XA\r\n^CI27\r\n";
    if (setup.clearMemory)
        out += "^MCY\r\n";
    // ^FT places a field by its bottom left corner, as the label gives it.
    for (const Text &t : label.texts) {
        const ZplFont &f = kZplFonts[t.font - 1];
        const double scale = setup.geometry.dotsPerInch / 203.0;
        // Places and sizes in dots: not a money figure.
        out += "^FT" + QByteArray::number(dots(t.horizontal, setup)) + ',' +
               QByteArray::number(dotsFromTop(t.vertical, setup)) + "^A" + f.name + "N," +
               QByteArray::number(std::lround(f.height * t.heightMultiplier * scale)) + ',' +
               QByteArray::number(std::lround(f.width * t.widthMultiplier * scale)) + "^FH_^FD" + zplData(t.text) +
               "^FS\r\n";
    }
    for (const Barcode &b : label.barcodes) {
        const double ratio = std::min(3.0, std::max(2.0, double(b.wideBar) / b.narrowBar));
        const int height = dots(b.height, setup);
        out += "^FT" + QByteArray::number(dots(b.horizontal, setup)) + ',' +
               QByteArray::number(dotsFromTop(b.vertical, setup)) + "^BY" + QByteArray::number(b.narrowBar) + ',' +
               QByteArray::number(ratio, 'f', 1) + ',' + QByteArray::number(height) + "^B3N,N," +
               QByteArray::number(height) + ",Y,N^FH_^FD" + zplData(b.data) + "^FS\r\n";
    }
    out += "^PQ" + QByteArray::number(label.copies) + "\r\n^XZ\r\n";
    return out;
}

} // namespace

QList<QString> modelNames()
{
    return {QStringLiteral("etqNenhuma"), QStringLiteral("etqPpla"), QStringLiteral("etqPPlb"),
            QStringLiteral("etqZPLII")};
}

Language languageAt(int index)
{
    switch (index) {
    case 1:
        return Language::Ppla;
    case 2:
        return Language::Pplb;
    case 3:
        return Language::ZplII;
    default:
        return Language::None;
    }
}

std::optional<QString> refusal(const Setup &setup, const Label &label)
{
    if (setup.language == Language::None)
        return QStringLiteral("Escolha o modelo da impressora de etiquetas.");
    if (!inRange(label.copies, 1, 9999))
        return QStringLiteral("O número de cópias deve ser de 1 a 9999.");
    if (!inRange(setup.advance, 0, 999))
        return QStringLiteral("O avanço da etiqueta deve ser de 0 a 999.");
    const int hottest = setup.language == Language::Pplb ? 15 : 30;
    if (!inRange(setup.temperature, 0, hottest))
        return QStringLiteral("A temperatura da etiqueta deve ser de 0 a %1.").arg(hottest);
    if (!inRange(setup.geometry.dotsPerInch, 100, 600) || !inRange(setup.geometry.labelHeight, 1, 9999))
        return QStringLiteral("A resolução (etiquetas/dpi, de 100 a 600) ou a altura da etiqueta (etiquetas/altura, "
                              "de 1 a 9999 centésimos de polegada) em tarvelo.ini está fora dos limites.");
    // PPLB has five resident fonts; a position above the label's top edge
    // would count back from past it in the languages that count down.
    const int fonts = setup.language == Language::Pplb ? 5 : 8;
    const int highest = setup.language == Language::Ppla ? 9999 : setup.geometry.labelHeight;
    for (const Text &t : label.texts)
        if (!inRange(t.font, 1, fonts) || !inRange(t.widthMultiplier, 1, 9) || !inRange(t.heightMultiplier, 1, 9) ||
            !inRange(t.vertical, 0, highest) || !inRange(t.horizontal, 0, 9999))
            return QStringLiteral("Texto fora dos limites da etiqueta.");
    for (const Barcode &b : label.barcodes)
        if (!inRange(b.narrowBar, 1, 9) || !inRange(b.wideBar, b.narrowBar, 35) || !inRange(b.height, 1, 999) ||
            !inRange(b.vertical, 0, highest) || !inRange(b.horizontal, 0, 9999))
            return QStringLiteral("Código de barras fora dos limites da etiqueta.");
    return std::nullopt;
}

QByteArray render(const Label &label, const Setup &setup)
{
    if (const auto why = refusal(setup, label))
        throw BadSetup(why->toStdString());
    switch (setup.language) {
    case Language::Ppla:
        return ppla(label, setup);
    case Language::Pplb:
        return pplb(label, setup);
    case Language::ZplII:
        return zpl(label, setup);
    case Language::None:
        break;
    }
    return {};
}

std::optional<Geometry> configuredGeometry(QString *error)
{
    Geometry geometry;
    const struct
    {
        const char *key;
        int *value;
    } settings[] = {{"dpi", &geometry.dotsPerInch}, {"altura", &geometry.labelHeight}};
    for (const auto &entry : settings) {
        const QString key = QStringLiteral("etiquetas/") + QLatin1String(entry.key);
        const QString text = setting(key).trimmed();
        if (text.isEmpty())
            continue;
        bool whole = false;
        *entry.value = text.toInt(&whole);
        if (!whole) {
            if (error)
                *error = QStringLiteral("O valor '%1' da chave %2 em tarvelo.ini não é um número inteiro.").arg(text, key);
            return std::nullopt;
        }
    }
    return geometry;
}

QString settingKeyOf(const QString &port)
{
    QString key;
    for (const QChar c : port)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            key += c.toUpper();
    return key;
}

std::optional<Destination> destinationOf(const QString &port, QString *error)
{
    const QString key = settingKeyOf(port);
    const QString value = key.isEmpty() ? QString() : setting(QStringLiteral("etiquetas/") + key).trimmed();
    const auto refuse = [&](const QString &why) -> std::optional<Destination> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (value.isEmpty())
        return refuse(QStringLiteral("A porta %1 não está configurada para etiquetas. Informe a fila de "
                                     "impressão ou o arquivo dela em tarvelo.ini, seção [etiquetas], chave %2.")
                          .arg(port, key.isEmpty() ? QStringLiteral("?") : key));
    if (value.startsWith(QStringLiteral("fila:")) && value.size() > 5)
        return Destination{Destination::Kind::Queue, value.mid(5)};
    if (value.startsWith(QStringLiteral("arquivo:")) && value.size() > 8)
        return Destination{Destination::Kind::File, value.mid(8)};
    return refuse(QStringLiteral("A configuração da porta %1 em tarvelo.ini deve começar por \"fila:\" ou "
                                 "\"arquivo:\".")
                      .arg(port));
}

bool send(const QByteArray &bytes, const Destination &to, const QString &jobTitle, QString *error)
{
    if (to.kind == Destination::Kind::Queue)
        return sendRaw(bytes, to.target, jobTitle, error);
    return appendToFile(to.target, bytes, error);
}

} // namespace platform::label
