/*
 * Walks the script once, gathering text in a buffer until the delimiter in force ends the
 * statement. An open quote is handled before all else and the delimiter last, so one inside a
 * quote or comment ends nothing. Branches that consume several characters leave the index on the
 * last of them, for the loop's own step to pass.
 */
#include "platform/sqlscript.h"

namespace platform {

QStringList splitSqlScript(const QString &script)
{
    QStringList statements;
    QString current;
    QChar quote;
    // What ends a statement: ";" until a "delimiter" line names another, so
    // that a trigger's body, whose statements end in ";", stays whole.
    QString delimiter = QStringLiteral(";");
    const qsizetype n = script.size();
    auto flush = [&] {
        const QString s = current.trimmed();
        if (!s.isEmpty())
            statements << s;
        current.clear();
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script[i];
        const QChar next = i + 1 < n ? script[i + 1] : QChar();
        if (!quote.isNull()) {
            current += c;
            // A backslash takes the next character with it, so 'it\'s' is not closed by its middle
            // quote; inside backticks it is an ordinary character.
            if (c == QLatin1Char('\\') && quote != QLatin1Char('`') && i + 1 < n) {
                current += next;
                ++i;
            } else if (c == quote) {
                // A doubled quote stands for one inside the text: 'a''b' is a single text.
                if (next == quote) {
                    current += next;
                    ++i;
                } else {
                    quote = QChar();
                }
            }
            continue;
        }
        // Counts only while the statement so far is blank, so the same word further into a
        // statement is plain text.
        if ((c == QLatin1Char('d') || c == QLatin1Char('D')) && (current.isEmpty() || current.back().isSpace())
            && current.trimmed().isEmpty()
            && QStringView(script).mid(i, 10).compare(u"delimiter ", Qt::CaseInsensitive) == 0) {
            qsizetype end = script.indexOf(QLatin1Char('\n'), i);
            if (end < 0)
                end = n;
            const QString named = script.mid(i + 10, end - i - 10).trimmed();
            // A line naming nothing keeps the old delimiter, which must not be empty: its first
            // character is read below.
            if (!named.isEmpty())
                delimiter = named;
            current.clear();
            i = end;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
            current += c;
        } else if ((c == QLatin1Char('-') && next == QLatin1Char('-')
                    && (i + 2 >= n || script[i + 2].isSpace()))
                   || c == QLatin1Char('#')) {
            while (i < n && script[i] != QLatin1Char('\n'))
                ++i;
            // Keeps the words on either side of the comment apart.
            current += QLatin1Char('\n');
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            i += 2;
            while (i + 1 < n && !(script[i] == QLatin1Char('*') && script[i + 1] == QLatin1Char('/')))
                ++i;
            ++i;
            current += QLatin1Char(' ');
        } else if (c == delimiter[0] && script.mid(i, delimiter.size()) == delimiter) {
            flush();
            i += delimiter.size() - 1;
        } else {
            current += c;
        }
    }
    // The last statement needs no delimiter after it.
    flush();
    return statements;
}

} // namespace platform
