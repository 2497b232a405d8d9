/*
 * Converts text to and from Windows-1252, and reads and writes files of lines in it. Both
 * directions share one table for bytes 0x80 to 0x9F, where zero marks a byte with no entry;
 * elsewhere byte and character number are equal. Writing gathers the whole content in memory and
 * hands it to saveFile() once, while the readers open the file directly. firstLine() stands apart
 * by decoding UTF-8.
 */
#include "platform/textfile.h"

#include "platform/savefile.h"

#include <QFile>

namespace platform {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
const char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

QByteArray toWindows1252(const QString &text)
{
    QByteArray out;
    appendWindows1252(out, text);
    return out;
}

void appendWindows1252(QByteArray &out, QStringView text)
{
    // Each unit of text gives at most one byte, so its length is room enough; the unused end is
    // cut off after the loop.
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char *to = out.data() + start;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            *to++ = char(u);
            continue;
        }
        // A character beyond the first 65,536 (an emoji) is two units of the
        // text but one character: it becomes one '?', as any other the code
        // page lacks, so that a field keeps its width in the file.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;
        char byte = '?';
        // The slot gives the byte: the euro sign, 0x20AC, is in slot 0 and becomes 0x80.
        for (int k = 0; k < 32; ++k) {
            if (kHigh[k] != 0 && kHigh[k] == u) {
                byte = char(0x80 + k);
                break;
            }
        }
        *to++ = byte;
    }
    out.resize(to - out.data());
}

QString fromWindows1252(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // A byte without an entry, such as 0x81, becomes the character of the same number.
        if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0)
            out.append(QChar(kHigh[b - 0x80]));
        else
            out.append(QChar(b));
    }
    return out;
}

bool writeWindowsTextFile(const QString &path, const QStringList &lines, LineEnd lineEnd)
{
    const QByteArray end = lineEnd == LineEnd::CRLF ? QByteArray("\r\n") : QByteArray("\n");
    QByteArray content;
    for (const QString &line : lines) {
        appendWindows1252(content, line);
        content += end;
    }
    return saveFile(path, content);
}

QStringList readWindowsTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    const QList<QByteArray> raw = file.readAll().split('\n');
    for (int i = 0; i < raw.size(); ++i) {
        QByteArray line = raw[i];
        if (line.endsWith('\r'))
            line.chop(1);
        // A closing line end leaves one empty piece after the split: "a\r\nb\r\n" gives "a", "b"
        // and "", and the last is no line. Blank lines before it are kept.
        if (i == raw.size() - 1 && line.isEmpty())
            break;
        lines << fromWindows1252(line);
    }
    return lines;
}

QString firstLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray line = file.readLine();
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    // An empty file must give an empty text, not the null one that tells the caller the file could
    // not be opened.
    return QString::fromUtf8(line.isNull() ? QByteArray("") : line);
}

} // namespace platform
