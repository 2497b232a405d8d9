#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The program's C++ sources read the way the compiler reads them, for the
// sweeps that search them instead of keeping a list: the string literals of
// each (raw ones, and runs of plain ones, which join), with the name each is
// given to, and its code with strings, characters and comments blanked,
// positions and lines kept. Each sweep keeps its own rules over what is read.
namespace sourcescan {

struct Literal
{
    QString text;
    qsizetype at = 0; // where it starts in the file: a raw one's R, a plain one's quote
    int line = 0;     // the line it starts on, from 1
    QString name;     // the constant it is given to, if any
};

struct Source
{
    QString path;      // relative to the checkout
    QString text;      // as written
    QStringList lines; // as written
    QString code;      // strings, characters and comments blanked, positions kept
    QList<Literal> literals;

    int lineOf(qsizetype at) const { return int(text.left(at).count(u'\n')) + 1; }
};

// What may stand between two plain literals read as one: blanks only, as the
// compiler joins them; or also a `+` that adds them, through QStringLiteral( )
// and u"..."_s, for a sweep that reads a statement put together so as one.
enum class Joins { Blanks, Added };

Source lexed(const QString &path, const QString &text, Joins joins = Joins::Blanks);

struct File
{
    QString path; // relative to the checkout
    QString text;
};

// Whether a sweep's declaration names a literal of a source: one of that file
// given to the constant named, or, given to none, whose statement starts as
// written (lower case, single blanks).
bool names(const Source &source, const Literal &literal, const char *file, const char *statement);

// The program's own sources: every .cpp and .h of the checkout at `root` but
// those of tests/, bench/, cmake/, scripts/, build and hidden folders, and
// those whose path begins with one of `skipped` ("db/", "core/stock/").
QList<File> programFiles(const QString &root, const QStringList &skipped = {});
QList<Source> programSources(const QString &root, const QStringList &skipped = {},
                             Joins joins = Joins::Blanks);

} // namespace sourcescan
