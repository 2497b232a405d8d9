#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// Outside programs (fiscal issuers, accounting systems, the point of sale)
// read single-byte Windows-1252 text with CRLF line ends.
// A character the code page lacks becomes one '?' (an emoji too, two units
// of the text).
QByteArray toWindows1252(const QString &text);
// The same, added to `out`: a file written a line at a time reuses one buffer.
void appendWindows1252(QByteArray &out, QStringView text);
QString fromWindows1252(const QByteArray &bytes);

enum class LineEnd { CRLF, LF };

// Writes the lines, each ended, and puts the file in place whole
// (platform/savefile.h); false when it cannot be written.
bool writeWindowsTextFile(const QString &path, const QStringList &lines,
                          LineEnd lineEnd = LineEnd::CRLF);
// Reads a Windows-1252 text file into lines without their ends; an absent
// file gives no lines.
QStringList readWindowsTextFile(const QString &path);
// The first line of a text file exactly as written (blanks kept), or a null
// QString when the file does not exist.
QString firstLine(const QString &path);

} // namespace platform
