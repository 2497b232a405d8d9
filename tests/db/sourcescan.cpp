/*
 * Turns C++ source text into string literals plus a copy of the code with strings, characters and
 * comments blanked out. Folders are walked first, giving path and text pairs, and each pair then
 * goes through one left-to-right pass that fills the literal list and blanks the copy as it goes.
 * Offsets are the shared currency: a position means the same character in the text as written and
 * in the blanked code. A separate matcher ties a declared file and statement to a literal found
 * this way.
 */
#include "tests/db/sourcescan.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sourcescan {

namespace {

// Whether plain literals with `between` them are one.
bool joined(const QString &between, Joins joins)
{
    // The text between is taken as written, so a comma, a semicolon or another identifier there
    // keeps two literals apart.
    if (joins == Joins::Blanks)
        return between.trimmed().isEmpty();
    static const QRegularExpression added(uR"(^(?:\s|\+|\)|\(|QStringLiteral|u|_s)*$)"_s);
    return added.match(between).hasMatch();
}

} // namespace

// Each branch consumes a whole comment, literal or character, so a quote inside a comment or a
// `//` inside a string is never taken for the start of something else. With Joins::Added, `"a" +
// "b"` becomes one literal "ab" that keeps the position, line and name of its first piece.
Source lexed(const QString &path, const QString &text, Joins joins)
{
    Source s{path, text, text.split(u'\n'), text, {}};
    static const QRegularExpression named(
        uR"re(\b(\w+)\s*(?:\[\])?\s*=\s*(?:QStringLiteral\s*\(\s*|QString::fromLatin1\s*\(\s*)?$)re"_s);
    // Line breaks stay, so line counts agree between code and text; the size check lets callers
    // pass an end one past the text.
    const auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to && k < s.code.size(); ++k)
            if (s.code[k] != u'\n')
                s.code[k] = u' ';
    };
    // Lines counted on as the literals come, in the order of the file.
    qsizetype counted = 0;
    int line = 1;
    // Counts only the breaks since the last call, so positions must never go backwards.
    const auto lineAt = [&](qsizetype at) {
        line += int(QStringView(text).mid(counted, at - counted).count(u'\n'));
        counted = at;
        return line;
    };
    // The pattern is anchored at the end, so only an assignment directly before the literal gives
    // it a name.
    const auto nameBefore = [&](qsizetype at) {
        const qsizetype from = std::max<qsizetype>(0, at - 120);
        const auto m = named.match(text.mid(from, at - from));
        return m.hasMatch() ? m.captured(1) : QString();
    };
    // Where the last plain literal ended; -1 after anything else that is one.
    qsizetype runEnd = -1;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text[i];
        if (c == u'/' && i + 1 < n && text[i + 1] == u'/') {
            const qsizetype end = text.indexOf(u'\n', i);
            blank(i, end < 0 ? n : end);
            i = end < 0 ? n : end;
        } else if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            const qsizetype end = text.indexOf(u"*/"_s, i + 2);
            blank(i, end < 0 ? n : end + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'R' && i + 1 < n && text[i + 1] == u'"' &&
                   (i == 0 || !(text[i - 1].isLetterOrNumber() && text[i - 1] != u'u' &&
                                text[i - 1] != u'L'))) {
            const qsizetype open = text.indexOf(u'(', i + 2);
            // The closing mark repeats the opening delimiter: `R"re(` ends at `)re"`, so a plain
            // `)"` inside the text does not end it.
            const QString close = u')' + text.mid(i + 2, open - i - 2) + u'"';
            const qsizetype end = text.indexOf(close, open + 1);
            const qsizetype stop = end < 0 ? n : end + close.size();
            s.literals.append(
                {text.mid(open + 1, (end < 0 ? n : end) - open - 1), i, lineAt(i), nameBefore(i)});
            // A plain literal after a raw one must start its own entry, not be added to the raw
            // text.
            runEnd = -1;
            blank(i, stop);
            i = stop;
        } else if (c == u'"') {
            qsizetype end = i + 1;
            QString piece;
            while (end < n && text[end] != u'"' && text[end] != u'\n') {
                if (text[end] == u'\\' && end + 1 < n) {
                    // An escaped n becomes a real line break, so `x\nfrom` keeps its two words
                    // apart for patterns that look for whole words; a backslash before a quote is
                    // dropped and the quote kept.
                    piece += text[end + 1] == u'n' ? u'\n' : text[end + 1];
                    end += 2;
                } else {
                    piece += text[end++];
                }
            }
            // A non-negative runEnd means the last entry is a plain literal, which makes appending
            // to it valid.
            if (runEnd >= 0 && joined(text.mid(runEnd, i - runEnd), joins))
                s.literals.last().text += piece;
            else
                s.literals.append({piece, i, lineAt(i), nameBefore(i)});
            runEnd = end + 1;
            blank(i, end + 1);
            i = end + 1;
        } else if (c == u'\'' && i + 2 < n) {
            // For an escape the search starts past the escaped character, so `'\''` ends at its
            // last quote. In `1'000` no quote stands two places on, and only the separator is
            // stepped over.
            const qsizetype end = text[i + 1] == u'\\' ? text.indexOf(u'\'', i + 3) : i + 2;
            if (end > i && end < n && text[end] == u'\'') {
                blank(i, end + 1);
                i = end + 1;
            } else {
                ++i;
            }
        } else {
            ++i;
        }
    }
    return s;
}

bool names(const Source &source, const Literal &literal, const char *file, const char *statement)
{
    if (source.path != QLatin1String(file))
        return false;
    const QString named = QString::fromUtf8(statement);
    // The unnamed case lowers only the literal's text, so the declared start must already be lower
    // case with single blanks; a constant's name is compared exactly.
    return literal.name.isEmpty() ? literal.text.toLower().simplified().startsWith(named) : literal.name == named;
}

QList<File> programFiles(const QString &root, const QStringList &skipped)
{
    QList<File> files;
    const QDir dir(root);
    for (const QString &top : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Tested on top-level folders only: a folder of the same name deeper down is still read,
        // while files lying directly in the root are not.
        if (top == u"tests" || top == u"bench" || top == u"cmake" || top == u"scripts" ||
            top.startsWith(u"build") || top.startsWith(u'.'))
            continue;
        QDirIterator it(dir.filePath(top), {u"*.cpp"_s, u"*.h"_s}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = dir.relativeFilePath(path);
            // A plain prefix test: the closing slash in "db/" keeps a folder such as "dbtools"
            // from being skipped too.
            if (std::any_of(skipped.begin(), skipped.end(),
                            [&](const QString &folder) { return relative.startsWith(folder); }))
                continue;
            QFile f(path);
            // A file that cannot be opened is left out without an error.
            if (f.open(QIODevice::ReadOnly))
                files.append({relative, QString::fromUtf8(f.readAll())});
        }
    }
    return files;
}

QList<Source> programSources(const QString &root, const QStringList &skipped, Joins joins)
{
    QList<Source> sources;
    for (const File &file : programFiles(root, skipped))
        sources.append(lexed(file.path, file.text, joins));
    return sources;
}

} // namespace sourcescan
