/*
 * Finds where text is written into database columns and how many characters the source may bring
 * against the column's width. SQL literals are taken out of C++ source text, tokenized and walked
 * by index ranges, so that each written expression gets a width; regular expressions then follow
 * bound parameters, dataset assignments and local variables back to the field they read.
 * `copiesIn` lists copies whose source was found, `fillsIn` the code's assignments to text
 * columns, untracked ones included. A width of 0 stands for no known text width. The Analyzer's
 * schema maps must be filled first, or neither finds anything.
 */
#include "tests/db/copiedtexts.h"

#include "tests/db/sourcescan.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace copiedtexts {

QString Copy::describe() const
{
    // Each arg() call fills the lowest marker still left, so the order of the calls is the
    // numbering. The two-string call fills %3 and %4 in one go, and the target's width goes on at
    // %5.
    return u"%1:%2 %3: %4 (%5) <- %6 (%7)%8"_s.arg(file)
        .arg(line)
        .arg(statement, target)
        .arg(targetWidth)
        .arg(source)
        .arg(sourceWidth)
        .arg(cutByUnits ? u", cortado por unidades UTF-16 (QString::left)"_s : QString());
}

QString Fill::describe() const
{
    // A fill that was not traced has no source to name, so the C++ expression itself is shown on
    // one line. Its width is then the widest branch measured before the untraced one, or 0.
    return u"%1:%2 %3 (%4) <- %5 (%6)%7"_s.arg(file)
        .arg(line)
        .arg(target)
        .arg(targetWidth)
        .arg(known ? source : u"não rastreado: "_s + expression.simplified())
        .arg(sourceWidth)
        .arg(cutByUnits ? u", cortado por unidades UTF-16 (QString::left)"_s : QString());
}

int Analyzer::widthOf(const QString &table, const QString &column) const
{
    // Both names are folded to lower case here, so callers may pass them as written. The result is
    // 0 for an unknown table, an unknown column and a column without a text width alike.
    return m_texts.value(table.toLower()).value(column.toLower(), 0);
}

// Falls back on the schema when no statement explains a field: the name counts if a single table
// has it. The name must come in lower case, because the lookup in `m_columns` does not fold it.
Width Analyzer::onlyColumnNamed(const QString &column) const
{
    QString table;
    for (auto it = m_columns.cbegin(); it != m_columns.cend(); ++it) {
        if (!it.value().contains(column))
            continue;
        // A second table with the same column makes the name ambiguous, even where one of the two
        // columns is not text. No width is better than the wrong table's.
        if (!table.isEmpty())
            return {};
        table = it.key();
    }
    const int chars = table.isEmpty() ? 0 : widthOf(table, column);
    return chars ? Width{chars, table + u'.' + column, {}} : Width{};
}

// ---- SQL -------------------------------------------------------------------

namespace {

struct Tok
{
    // Text is a quoted literal and Param a `?` or `:name`. Both stay apart from Word, so that
    // quoted text is never mistaken for a keyword.
    enum Kind { Word, Number, Text, Param, Punct };
    Kind kind = Punct;
    QString text;  // a text literal's characters; a word as written
    // The form that comparisons use. A text literal is stored here unfolded, since its case is
    // content and `Statement::is` refuses that kind anyway.
    QString lower;
};

// Cuts a statement into tokens without rejecting anything: a quote, backquote or block comment
// left open runs to the end of the text. Comments and white space leave no token, so neighbours in
// the list are neighbours in the SQL.
QList<Tok> tokenize(const QString &sql)
{
    QList<Tok> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    const auto wordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if ((c == u'-' && i + 1 < n && sql[i + 1] == u'-') || c == u'#') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(u"*/"_s, i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'\'' || c == u'"') {
            QString text;
            ++i;
            while (i < n) {
                // An escaped character counts as one: the backslash is dropped and the next
                // character kept as it stands. The text is needed for its length, so `\n` stored
                // as `n` still measures 1.
                if (sql[i] == u'\\' && i + 1 < n) {
                    text += sql[i + 1];
                    i += 2;
                } else if (sql[i] == c && i + 1 < n && sql[i + 1] == c) {
                    // A doubled quote is one character of the text: 'it''s' gives it's, 4
                    // characters.
                    text += c;
                    i += 2;
                } else if (sql[i] == c) {
                    ++i;
                    break;
                } else {
                    text += sql[i++];
                }
            }
            out.append({Tok::Text, text, text});
        } else if (c == u'`') {
            // A name in backquotes becomes a plain word without them, so it matches the schema
            // like an unquoted one.
            const qsizetype end = sql.indexOf(u'`', i + 1);
            const QString word = sql.mid(i + 1, (end < 0 ? n : end) - i - 1);
            out.append({Tok::Word, word, word.toLower()});
            i = end < 0 ? n : end + 1;
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            // The colon must be followed by a letter or underscore; that keeps `:=` out, which
            // falls through to two punctuation tokens. The stored name has no colon, the form
            // `bindsOf` looks for in C++.
            qsizetype end = i + 1;
            while (end < n && wordChar(sql[end]))
                ++end;
            const QString name = sql.mid(i + 1, end - i - 1);
            out.append({Tok::Param, name, name.toLower()});
            i = end;
        } else if (c == u'?') {
            out.append({Tok::Param, u"?"_s, u"?"_s});
            ++i;
        } else if (c.isDigit()) {
            qsizetype end = i;
            // The point is part of the number, so 12.5 stays one token and is not taken for a
            // qualified name, which needs a `.` token between two words.
            while (end < n && (sql[end].isDigit() || sql[end] == u'.'))
                ++end;
            const QString number = sql.mid(i, end - i);
            out.append({Tok::Number, number, number});
            i = end;
        } else if (wordChar(c) || c == u'%' || c == u'@') {
            // A `%1` left for arg() reads as one word, so a template with a gap for a name still
            // parses; the schema does not know that word and it gets no width. User variables with
            // `@` come through the same way.
            qsizetype end = i + 1;
            while (end < n && wordChar(sql[end]))
                ++end;
            const QString word = sql.mid(i, end - i);
            out.append({Tok::Word, word, word.toLower()});
            i = end;
        } else {
            // Any other character is a token of its own, so an operator like `:=` is two of them.
            out.append({Tok::Punct, QString(c), QString(c)});
            ++i;
        }
    }
    return out;
}

struct Source
{
    QString table;                 // a table of the schema
    // Stays empty when the source is known to be there but its columns are not, as with
    // json_table(...).
    QHash<QString, Width> derived; // or the columns of a derived table
    bool isDerived = false;
};

struct Scope
{
    // The order is that of the FROM clause: an unqualified name goes to the first source that has
    // it.
    QList<std::pair<QString, Source>> sources; // alias (or table) -> source, in order
    // Not owned: it points at the scope of the enclosing SELECT, which lives on the stack while
    // the inner one is read.
    const Scope *parent = nullptr;
};

// Words that may follow a table or an expression without being its alias. Without this list `from
// a where` would name the table `where` and the clause would be lost.
const QSet<QString> &clauseWords()
{
    static const QSet<QString> words{
        u"where"_s, u"group"_s, u"having"_s, u"order"_s, u"limit"_s, u"union"_s, u"for"_s,  u"lock"_s,
        u"window"_s, u"into"_s, u"on"_s,    u"using"_s,  u"join"_s,  u"inner"_s, u"left"_s, u"right"_s,
        u"cross"_s, u"natural"_s, u"straight_join"_s, u"outer"_s, u"set"_s, u"force"_s, u"use"_s,
        u"ignore"_s, u"as"_s, u"values"_s, u"select"_s, u"partition"_s};
    return words;
}

Width maxOf(const Width &a, const Width &b)
{
    // The wider value also gives its `from`, so the report names the one source that sets the
    // width. On equal widths the first argument wins.
    Width w = a.chars >= b.chars ? a : b;
    for (const QString &p : a.params.size() >= b.params.size() ? b.params : a.params)
        if (!w.params.contains(p))
            w.params << p;
    for (const QString &p : a.params)
        if (!w.params.contains(p))
            w.params << p;
    return w;
}

} // namespace

// One statement's tokens and the analysis over them.
class Statement
{
public:
    Statement(const Analyzer &analyzer, const QString &sql) : a(analyzer), t(tokenize(sql)) {}

    // A reference: the Analyzer must outlive the Statement, which holds for the temporaries made
    // in its own methods.
    const Analyzer &a;
    // The methods below pass ranges of indexes into this list, [b, e) with e excluded, and never
    // copy tokens. The list must not change once built, or those indexes go stale.
    QList<Tok> t;

    // Any index may be asked for; outside the list the answer is no, which lets the callers look
    // ahead without a check of their own. Quoted text never matches, so 'select' as a value starts
    // no query.
    bool is(qsizetype i, const char *word) const
    {
        return i >= 0 && i < t.size() && t[i].kind != Tok::Text && t[i].lower == QLatin1String(word);
    }

    // The index of the parenthesis that closes the one at `open`.
    qsizetype closing(qsizetype open) const
    {
        // Starts at 0 because the parenthesis at `open` is itself counted by the loop; `open` must
        // therefore be the index of a `(`.
        int depth = 0;
        for (qsizetype i = open; i < t.size(); ++i) {
            if (t[i].kind != Tok::Punct)
                continue;
            if (t[i].text == u"(")
                ++depth;
            else if (t[i].text == u")" && --depth == 0)
                return i;
        }
        // An unclosed parenthesis gives the end of the list, so a caller that jumps to the result
        // leaves its loop instead of starting over.
        return t.size();
    }

    // The first of `words` at the top level of [b, e), or e.
    qsizetype topLevel(qsizetype b, qsizetype e, const QSet<QString> &words) const
    {
        for (qsizetype i = b; i < e; ++i) {
            // A bracketed group is jumped over whole, so the words of a subquery or of a
            // function's arguments do not end the clause around it. If the group closes beyond e,
            // the loop ends and e is returned.
            if (t[i].kind == Tok::Punct && t[i].text == u"(") {
                i = closing(i);
                continue;
            }
            // Punctuation counts too: callers look for `,` and `=` as well as for words.
            if ((t[i].kind == Tok::Word || t[i].kind == Tok::Punct) && words.contains(t[i].lower))
                return i;
        }
        return e;
    }

    // Cuts [b, e) at its commas outside parentheses: `a, f(b, c), d` gives three parts, not four.
    QList<std::pair<qsizetype, qsizetype>> split(qsizetype b, qsizetype e) const
    {
        QList<std::pair<qsizetype, qsizetype>> parts;
        qsizetype start = b;
        for (qsizetype i = b; i < e; ++i) {
            if (t[i].kind == Tok::Punct && t[i].text == u"(")
                i = closing(i);
            else if (t[i].kind == Tok::Punct && t[i].text == u",") {
                parts.append({start, i});
                start = i + 1;
            }
        }
        // An empty range gives no part at all, so a call like now() has zero arguments rather than
        // one empty one. A comma at the very end adds none either.
        if (start < e)
            parts.append({start, e});
        return parts;
    }

    // ---- widths of expressions --------------------------------------------

    Width column(const Scope &scope, const QString &qualifier, const QString &name) const
    {
        // Goes from the innermost query outwards, as SQL resolves names, so a correlated subquery
        // finds the columns of the query around it.
        for (const Scope *s = &scope; s; s = s->parent) {
            for (const auto &[alias, source] : s->sources) {
                if (!qualifier.isEmpty() && alias != qualifier)
                    continue;
                // For a derived table the width was worked out when its SELECT was read, and its
                // `from` still names the column beneath.
                if (source.isDerived) {
                    if (source.derived.contains(name))
                        return source.derived.value(name);
                } else if (a.m_columns.value(source.table).contains(name)) {
                    const int chars = a.widthOf(source.table, name);
                    // The column is found but is not text. Returning here, and not searching on,
                    // keeps a text column of the same name in a later or outer source from being
                    // taken for it.
                    if (chars == 0)
                        return {};
                    return {chars, source.table + u'.' + name, {}};
                }
                // A qualifier names one source; if that one lacks the column, another may not
                // stand in for it. An unqualified name goes on to the next source.
                if (!qualifier.isEmpty())
                    return {};
            }
        }
        return {};
    }

    std::optional<int> number(qsizetype b, qsizetype e) const
    {
        // Reads a lone number token. A computed length, a parameter or a column gives nullopt,
        // which `cutTo` takes as no known cut.
        if (e - b == 1 && t[b].kind == Tok::Number)
            return t[b].text.toInt();
        return std::nullopt;
    }

    // The width after a cut to n characters, where n may be unknown. With a column of 50, left(x,
    // 30) gives 30 and left(x, 60) stays at 50.
    Width cutTo(const Width &value, std::optional<int> n) const
    {
        if (!n)
            return value;
        Width w;
        // With a parameter inside, or no known width, the value could be of any length, so n
        // itself is the bound.
        w.chars = value.params.isEmpty() && value.chars > 0 ? std::min(*n, value.chars) : *n;
        // The parameters are not carried over: whatever is bound to them, n already bounds the
        // result.
        w.from = value.from;
        return w;
    }

    // The width of a call by the function's lower-case name, with [b, e) the range between its
    // parentheses. A function not named here gives an empty width.
    Width function(const QString &name, qsizetype b, qsizetype e, const Scope &scope) const
    {
        const auto args = split(b, e);
        // An argument that is not there measures as empty, so the cases below need no check on the
        // number of arguments.
        const auto arg = [&](int k) { return k < args.size() ? width(args[k].first, args[k].second, scope) : Width{}; };
        const auto num = [&](int k) {
            return k < args.size() ? number(args[k].first, args[k].second) : std::nullopt;
        };
        if (name == u"left" || name == u"right")
            return cutTo(arg(0), num(1));
        // The length counts as a cut when the text starts at 1. From another start the whole width
        // of the argument is kept, which is still an upper bound.
        if (name == u"substr" || name == u"substring" || name == u"mid") {
            if (args.size() >= 3 && num(1) == 1)
                return cutTo(arg(0), num(2));
            return arg(0);
        }
        // Padding fills up to n whatever goes in, so the argument is not measured: lpad(x, 8, '0')
        // is 8 wide even for a column of 3. Its `from` stays empty.
        if (name == u"lpad" || name == u"rpad")
            return cutTo(Width{}, num(1));
        if (name == u"cast" || name == u"convert") {
            // The type follows `as` in cast(x as char(20)) and a comma in convert(x, char(20));
            // one search serves both. With neither word present, as in convert(x using ...), no
            // width is given.
            qsizetype as = topLevel(b, e, {u"as"_s, u","_s});
            if (as >= e)
                return {};
            if (is(as + 1, "char") || is(as + 1, "varchar") || is(as + 1, "nchar")) {
                const Width inner = width(b, as, scope);
                // From the separator on, the tokens are `char`, `(`, the number and `)`, hence the
                // offsets 2, 3 and 4. A char without a length keeps the width of what is
                // converted.
                if (as + 4 < e && t[as + 2].text == u"(")
                    return cutTo(inner, number(as + 3, as + 4));
                return inner;
            }
            // A conversion to a number or a date is no text copy.
            return {};
        }
        // One of the arguments is the result and which one is not known here, so the widest
        // counts.
        if (name == u"ifnull" || name == u"coalesce" || name == u"greatest" || name == u"least") {
            Width w;
            for (int k = 0; k < args.size(); ++k)
                w = maxOf(w, arg(k));
            return w;
        }
        // The first argument is the condition; it never reaches the column and is not measured.
        if (name == u"if")
            return maxOf(arg(1), arg(2));
        // These give back their first argument or a value no longer than it, so its width stands
        // as the bound.
        if (name == u"nullif" || name == u"trim" || name == u"ltrim" || name == u"rtrim" || name == u"upper"
            || name == u"lower" || name == u"ucase" || name == u"lcase" || name == u"min" || name == u"max"
            || name == u"any_value") {
            return args.isEmpty() ? Width{} : arg(0);
        }
        if (name == u"replace") {
            Width w = arg(0);
            if (args.size() == 3 && t[args[1].first].kind == Tok::Text && t[args[2].first].kind == Tok::Text) {
                // At least 1, so that an empty search text does not divide by zero below.
                const qsizetype from = std::max<qsizetype>(1, t[args[1].first].text.size());
                const qsizetype to = t[args[2].first].text.size();
                // Worst case, the whole text is made of matches: '-' replaced by ' / ' takes a
                // column of 10 to 30. A shorter replacement does not lower the width, since the
                // text may hold no match.
                if (to > from)
                    w.chars = int(w.chars * to / from);
            }
            return w;
        }
        // The parts add up. For concat_ws the first argument is the separator, counted between
        // parts: concat_ws(' - ', a, b) with columns of 10 and 20 gives 10 + 3 + 20 = 33.
        if (name == u"concat" || name == u"concat_ws") {
            Width w;
            QStringList from;
            const int first = name == u"concat_ws" ? 1 : 0;
            const int separator = name == u"concat_ws" ? arg(0).chars : 0;
            for (int k = first; k < args.size(); ++k) {
                const Width part = arg(k);
                w.chars += part.chars + (k > first ? separator : 0);
                if (!part.from.isEmpty())
                    from << part.from;
                // A parameter adds no characters here, since its width is unknown in SQL; its name
                // is kept so that the C++ value bound to it can be traced.
                for (const QString &p : part.params)
                    if (!w.params.contains(p))
                        w.params << p;
            }
            // `fromAColumn` splits on this same " + " to tell columns from literals, so the two
            // must change together.
            w.from = from.join(u" + "_s);
            return w;
        }
        return {};
    }

    Width width(qsizetype b, qsizetype e, const Scope &scope) const
    {
        // Strips parentheses that enclose the whole expression. In `(a) + (b)` the first one
        // closes before the end, so nothing is stripped.
        while (e - b >= 2 && t[b].kind == Tok::Punct && t[b].text == u"(" && closing(b) == e - 1) {
            // A scalar subquery has the width of its first output column. The current scope goes
            // in as its parent, for correlated names.
            if (is(b + 1, "select")) {
                const auto out = select(b + 1, e - 1, &scope);
                return out.isEmpty() ? Width{} : out.first().second;
            }
            ++b;
            --e;
        }
        if (e - b == 1) {
            switch (t[b].kind) {
            case Tok::Text:
                // The quotes kept in `from` mark the source as a literal, which `fromAColumn`
                // relies on. An empty literal brings no characters and gets no source.
                return t[b].text.isEmpty() ? Width{} : Width{int(t[b].text.size()), u"'"_s + t[b].text + u"'"_s, {}};
            case Tok::Param:
                // Width 0 with a name in `params`: the value is decided in C++, where `copiesIn`
                // looks for what is bound.
                return Width{0, {}, {t[b].text}};
            case Tok::Word:
                return column(scope, {}, t[b].lower);
            default:
                return {};
            }
        }
        // Exactly three tokens, `alias.column`. In a longer expression a point somewhere inside
        // does not make it a column.
        if (e - b == 3 && t[b].kind == Tok::Word && t[b + 1].text == u"." && t[b + 2].kind == Tok::Word)
            return column(scope, t[b].lower, t[b + 2].lower);
        if (is(b, "distinct") || is(b, "binary"))
            return width(b + 1, e, scope);
        // The call must span the whole range: left(a, 3) is measured as a function, `left(a, 3) =
        // 'x'` is not.
        if (t[b].kind == Tok::Word && b + 1 < e && t[b + 1].text == u"(" && closing(b + 1) == e - 1)
            return function(t[b].lower, b + 2, e - 1, scope);
        if (is(b, "case") && is(e - 1, "end")) {
            // The values after `then` and `else` are measured and the widest is kept. The
            // conditions between `when` and `then` are passed over, because they are tested and
            // not stored.
            Width w;
            static const QSet<QString> branchEnds{u"when"_s, u"else"_s, u"end"_s};
            for (qsizetype i = b + 1; i < e - 1; ++i) {
                if (t[i].text == u"(") {
                    i = closing(i);
                    continue;
                }
                if (is(i, "then") || is(i, "else")) {
                    const qsizetype end = topLevel(i + 1, e, branchEnds);
                    w = maxOf(w, width(i + 1, end, scope));
                    // The loop's increment then lands on the word that ended the branch; going
                    // past it would miss an `else`.
                    i = end - 1;
                }
            }
            return w;
        }
        // Anything else, such as arithmetic or a comparison, gives no text width.
        return {};
    }

    // ---- FROM clauses, SELECT lists ---------------------------------------

    static bool aliasWord(const Tok &tok)
    {
        // Words that can close an expression: in `case ... end` or `x is null` the last word
        // belongs to the expression and names nothing.
        static const QSet<QString> notAliases{u"end"_s, u"null"_s, u"true"_s, u"false"_s, u"desc"_s, u"asc"_s};
        return tok.kind == Tok::Word && !clauseWords().contains(tok.lower) && !notAliases.contains(tok.lower);
    }

    // The table references of [b, e) into `scope`.
    void tables(qsizetype b, qsizetype e, Scope &scope, const Scope *outer) const
    {
        qsizetype i = b;
        while (i < e) {
            // Commas and join words only separate tables, so they are skipped one at a time
            // wherever they stand.
            if (t[i].text == u"," || is(i, "join") || is(i, "straight_join") || is(i, "inner") || is(i, "left")
                || is(i, "right") || is(i, "cross") || is(i, "natural") || is(i, "outer") || is(i, "lateral")) {
                ++i;
                continue;
            }
            Source source;
            QString alias;
            if (t[i].text == u"(") {
                const qsizetype close = closing(i);
                if (is(i + 1, "select")) {
                    source.isDerived = true;
                    // The inner SELECT gets the outer scope, not the one being filled, so a
                    // derived table does not see its neighbours in the same FROM.
                    for (const auto &[name, w] : select(i + 1, close, outer))
                        source.derived.insert(name, w);
                } else {
                    source.isDerived = true; // a table made by a template: nothing known
                }
                i = close + 1;
            } else if (t[i].kind == Tok::Word) {
                if (i + 1 < e && t[i + 1].text == u"(") { // json_table(...) and the like
                    source.isDerived = true;
                    i = closing(i + 1) + 1;
                } else {
                    QString table = t[i].lower;
                    ++i;
                    // In `schema.table` the last word is the table; the schema name is dropped, as
                    // `m_columns` is keyed by table.
                    if (i + 1 < e && t[i].text == u"." && t[i + 1].kind == Tok::Word) {
                        table = t[i + 1].lower;
                        i += 2;
                    }
                    source.table = table;
                    // Without an alias the table's own name qualifies its columns; an alias found
                    // below replaces it.
                    alias = table;
                }
            } else {
                // A token that starts no table is stepped over, so the loop always moves on.
                ++i;
                continue;
            }
            if (is(i, "as"))
                ++i;
            if (i < e && aliasWord(t[i])) {
                alias = t[i].lower;
                ++i;
            }
            // A derived table without an alias is still added: its columns can be reached by
            // unqualified names.
            if (!alias.isEmpty() || source.isDerived)
                scope.sources.append({alias, source});
            // Index hints, then the join's condition, up to the next table.
            while (i < e && (is(i, "force") || is(i, "use") || is(i, "ignore"))) {
                // A hint such as `force index (ix)` is skipped through its closing parenthesis;
                // otherwise its words would be read as further tables.
                while (i < e && t[i].text != u"(")
                    ++i;
                i = closing(i) + 1;
            }
            if (is(i, "on") || is(i, "using")) {
                static const QSet<QString> next{u","_s,    u"join"_s,  u"straight_join"_s, u"inner"_s, u"left"_s,
                                                u"right"_s, u"cross"_s, u"natural"_s};
                // The join condition is jumped over up to the next comma or join word. Left in
                // place, a condition like a.id = b.id would be read as more tables.
                i = topLevel(i + 1, e, next);
            }
        }
    }

    // The output columns of the SELECT at `b` (its word "select") up to `e`.
    QList<std::pair<QString, Width>> select(qsizetype b, qsizetype e, const Scope *outer) const
    {
        // The range ends at the first `union`: the names and widths are those of the first SELECT.
        e = topLevel(b + 1, e, {u"union"_s});
        qsizetype i = b + 1;
        while (is(i, "distinct") || is(i, "straight_join") || is(i, "all") || is(i, "sql_calc_found_rows")
               || is(i, "sql_no_cache") || is(i, "high_priority"))
            ++i;
        // Without a FROM this is e, so the whole rest is the list of columns and the scope has no
        // sources but those of its parent.
        const qsizetype from = topLevel(i, e, {u"from"_s});
        Scope scope;
        scope.parent = outer;
        if (from < e) {
            static const QSet<QString> ends{u"where"_s, u"group"_s, u"having"_s, u"order"_s, u"limit"_s,
                                            u"for"_s,   u"lock"_s,  u"window"_s, u"into"_s};
            tables(from + 1, topLevel(from + 1, e, ends), scope, outer);
        }
        QList<std::pair<QString, Width>> out;
        for (const auto &[pb, pe] : split(i, from)) {
            if (pe - pb == 1 && t[pb].text == u"*") {
                // `*` takes in the columns of each source, and `t.*` below those of the source
                // with that alias.
                for (const auto &[alias, source] : scope.sources)
                    addAll(source, out);
                continue;
            }
            if (pe - pb == 3 && t[pe - 1].text == u"*") {
                for (const auto &[alias, source] : scope.sources)
                    if (alias == t[pb].lower)
                        addAll(source, out);
                continue;
            }
            qsizetype exprEnd = pe;
            QString name;
            // Looks for an alias, with or without `as`. In `max(x) m` or `nome n` the last word is
            // one; in `c.nome` the point before it and in `a + b` the operator before it show that
            // it belongs to the expression.
            if (pe - pb >= 2 && aliasWord(t[pe - 1]) && t[pe - 2].text != u"." && !is(pb, "case")
                && (is(pe - 2, "as") || t[pe - 2].kind != Tok::Punct || t[pe - 2].text == u")")) {
                name = t[pe - 1].lower;
                exprEnd = is(pe - 2, "as") ? pe - 2 : pe - 1;
            } else if (is(pe - 2, "as") && pe - pb >= 3) {
                // After `as` the last token is the name even when `aliasWord` refuses it, and this
                // is also where `case ... end as x` gets its name.
                name = t[pe - 1].lower;
                exprEnd = pe - 2;
            } else if (t[pe - 1].kind == Tok::Word) {
                // A plain or qualified column goes by its own name, and the whole part stays the
                // expression to measure.
                name = t[pe - 1].lower;
            }
            // A column without a name is added too, with an empty one: `insert ... select` pairs
            // by position and a gap would shift the rest.
            out.append({name, width(pb, exprEnd, scope)});
        }
        return out;
    }

    void addAll(const Source &source, QList<std::pair<QString, Width>> &out) const
    {
        if (source.isDerived) {
            for (auto it = source.derived.cbegin(); it != source.derived.cend(); ++it)
                out.append({it.key(), it.value()});
            return;
        }
        for (const QString &c : a.m_columns.value(source.table)) {
            const int chars = a.widthOf(source.table, c);
            // A column that is not text is listed with an empty width, so its name is known but
            // brings nothing.
            out.append({c, chars ? Width{chars, source.table + u'.' + c, {}} : Width{}});
        }
    }

    // ---- writes ------------------------------------------------------------

    void assign(const QString &table, const QString &columnName, const Width &value,
                QList<Analyzer::Target> &out) const
    {
        const int targetWidth = a.widthOf(table, columnName);
        if (targetWidth == 0)
            return; // not a text column
        // The value is recorded even when its width is unknown, because it may hold parameters
        // that `copiesIn` follows into the C++.
        out.append({table + u'.' + columnName, targetWidth, value});
    }

    // The text columns an INSERT, REPLACE or UPDATE writes, each with the width of its value. Any
    // other statement gives an empty list.
    QList<Analyzer::Target> writes() const
    {
        QList<Analyzer::Target> out;
        qsizetype i = 0;
        while (i < t.size() && t[i].text == u"(")
            ++i;
        if (is(i, "insert") || is(i, "replace")) {
            ++i;
            while (is(i, "ignore") || is(i, "low_priority") || is(i, "delayed") || is(i, "high_priority"))
                ++i;
            if (is(i, "into"))
                ++i;
            if (i >= t.size() || t[i].kind != Tok::Word)
                return out;
            QString table = t[i++].lower;
            if (i + 1 < t.size() && t[i].text == u"." && t[i + 1].kind == Tok::Word) {
                table = t[i + 1].lower;
                i += 2;
            }
            QStringList columns;
            if (i < t.size() && t[i].text == u"(" && !is(i + 1, "select")) {
                const qsizetype close = closing(i);
                // The last token of each entry is the column, so a qualified `t.col` counts as
                // `col`.
                for (const auto &[cb, ce] : split(i + 1, close))
                    columns << t[ce - 1].lower;
                i = close + 1;
            }
            while (i < t.size() && t[i].text == u"(")
                ++i;
            if (is(i, "select")) {
                const auto values = select(i, t.size(), nullptr);
                // Columns and values are paired by position up to the shorter list. An insert
                // without a column list has no names to pair and so reports nothing.
                for (int k = 0; k < std::min(columns.size(), values.size()); ++k)
                    assign(table, columns[k], values[k].second, out);
            } else if ((is(i, "values") || is(i, "value")) && i + 1 < t.size() && t[i + 1].text == u"(") {
                // A VALUES row has no tables to read from, so its scope is empty: literals,
                // parameters and functions of them get a width, names do not. The first row is the
                // one read.
                const Scope none;
                const auto values = split(i + 2, closing(i + 1));
                for (int k = 0; k < std::min(columns.size(), values.size()); ++k)
                    assign(table, columns[k], width(values[k].first, values[k].second, none), out);
            } else if (is(i, "set")) {
                Scope scope;
                // In `insert ... set` the target is the one source, which lets `assignments` find
                // the table of an unqualified column.
                scope.sources.append({table, Source{table, {}, false}});
                assignments(i + 1, t.size(), scope, out);
            }
        } else if (is(i, "update")) {
            ++i;
            while (is(i, "low_priority") || is(i, "ignore"))
                ++i;
            const qsizetype set = topLevel(i, t.size(), {u"set"_s});
            Scope scope;
            // The tables before `set`, joined ones included, are all in scope, so in `set a.nome =
            // b.nome` both the target and the source are found.
            tables(i, set, scope, nullptr);
            assignments(set + 1, t.size(), scope, out);
        }
        return out;
    }

    void assignments(qsizetype b, qsizetype e, const Scope &scope, QList<Analyzer::Target> &out) const
    {
        // The list of assignments ends here; an `=` in the WHERE clause compares and writes
        // nothing.
        e = topLevel(b, e, {u"where"_s, u"order"_s, u"limit"_s});
        for (const auto &[pb, pe] : split(b, e)) {
            // The first `=` outside parentheses divides target from value; a later one belongs to
            // the value.
            const qsizetype eq = topLevel(pb, pe, {u"="_s});
            if (eq >= pe)
                continue;
            QString qualifier, columnName;
            if (eq - pb == 3 && t[pb + 1].text == u".") {
                qualifier = t[pb].lower;
                columnName = t[pb + 2].lower;
            } else if (eq - pb == 1) {
                columnName = t[pb].lower;
            } else {
                continue;
            }
            QString table;
            for (const auto &[alias, source] : scope.sources) {
                // A derived table cannot be written, so it is no candidate for the target.
                if (source.isDerived)
                    continue;
                // An unqualified target goes to the first table of the scope that has the column;
                // a qualified one needs the matching alias.
                if (qualifier.isEmpty() ? a.m_columns.value(source.table).contains(columnName) : alias == qualifier) {
                    table = source.table;
                    break;
                }
            }
            if (!table.isEmpty())
                assign(table, columnName, width(eq + 1, pe, scope), out);
        }
    }

    // The word after the top-level FROM, or nothing when a parenthesis stands there. Selects
    // within parentheses are passed over, so those of a `with` clause are not taken for the main
    // one.
    QString firstTable() const
    {
        const qsizetype s = topLevel(0, t.size(), {u"select"_s});
        if (s >= t.size())
            return {};
        const qsizetype from = topLevel(s + 1, t.size(), {u"from"_s});
        if (from + 1 >= t.size() || t[from + 1].kind != Tok::Word)
            return {};
        return t[from + 1].lower;
    }
};

QList<Analyzer::Target> Analyzer::writes(const QString &sql) const
{
    return Statement(*this, sql).writes();
}

QHash<QString, Width> Analyzer::outputs(const QString &sql) const
{
    const Statement s(*this, sql);
    QHash<QString, Width> out;
    qsizetype i = 0;
    while (i < s.t.size() && (s.t[i].text == u"(" || s.is(i, "with")))
        ++i;
    // What does not begin with `select` has no output columns, so callers may pass any literal of
    // a source file, SQL or not.
    if (!s.is(i, "select"))
        return out;
    for (const auto &[name, w] : s.select(i, s.t.size(), nullptr))
        if (!name.isEmpty() && !out.contains(name))
            out.insert(name, w);
    return out;
}

QString Analyzer::firstTable(const QString &sql) const
{
    return Statement(*this, sql).firstTable();
}

// ---- C++ sources ------------------------------------------------------------

SourceFile parseSource(const QString &path, const QString &text)
{
    SourceFile file{path, text, {}};
    // Raw strings: R"(...)" and R"sql(...)sql", with or without a prefix.
    static const QRegularExpression raw(uR"re((?:u8|u|U|L)?R"([A-Za-z_]{0,16})\()re"_s);
    // Matched against the text just before a raw string and anchored at its end: in `kSql =
    // QStringLiteral(R"(` it gives kSql, the name by which the C++ refers to the statement.
    static const QRegularExpression named(uR"re(\b(\w+)\s*(?:\[\])?\s*=\s*(?:QStringLiteral\s*\(\s*|QString::fromLatin1\s*\(\s*)?$)re"_s);
    // Constants of plain literals, "..." "..." over lines.
    static const QRegularExpression plain(
        uR"re(\b(k\w+)\s*(?:\[\])?\s*=\s*((?:u?"(?:[^"\\\n]|\\.)*"\s*)+)[;,)])re"_s);
    static const QRegularExpression piece(uR"re("((?:[^"\\\n]|\\.)*)")re"_s);
    auto it = raw.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        // The closing mark repeats the opening delimiter, so a `)"` inside R"sql(...)sql" does not
        // end it.
        const QString close = u")"_s + m.captured(1) + u"\""_s;
        const qsizetype start = m.capturedEnd();
        const qsizetype end = text.indexOf(close, start);
        if (end < 0)
            break;
        Literal literal;
        literal.text = text.mid(start, end - start);
        // Lines count from 1 and the line is that of the opening quote, not of the statement's
        // first word.
        literal.line = int(text.left(m.capturedStart()).count(u'\n')) + 1;
        // The name is looked for in at most 120 characters before the string, which keeps the
        // match short in a long file. A declaration that stands further back leaves the literal
        // unnamed.
        const qsizetype lineStart = std::max<qsizetype>(0, m.capturedStart() - 120);
        const auto n = named.match(text.mid(lineStart, m.capturedStart() - lineStart));
        if (n.hasMatch())
            literal.name = n.captured(1);
        file.literals.append(literal);
    }
    // The plain constants are appended after all raw strings, not in the order of the file.
    // `FileTracer` inserts names in list order, so the last literal of a name is the one it keeps.
    auto pit = plain.globalMatch(text);
    while (pit.hasNext()) {
        const auto m = pit.next();
        Literal literal;
        literal.name = m.captured(1);
        literal.line = int(text.left(m.capturedStart()).count(u'\n')) + 1;
        auto parts = piece.globalMatch(m.captured(2));
        // Adjacent pieces are joined as the language joins them. Line breaks and quotes are
        // unescaped, since the text is tokenized as SQL and a literal `\n` would glue itself to
        // words.
        while (parts.hasNext())
            literal.text += parts.next().captured(1).replace(u"\\n"_s, u"\n"_s).replace(u"\\\""_s, u"\""_s);
        file.literals.append(literal);
    }
    return file;
}

QList<SourceFile> programSources(const QString &root)
{
    QList<SourceFile> files;
    for (const sourcescan::File &file : sourcescan::programFiles(root, {u"db/"_s}))
        files.append(parseSource(file.path, file.text));
    return files;
}

// The index where the C++ expression starting at `from` ends: a semicolon, a closing bracket it
// did not open or, with Commas::End, a comma. For `f(a, b));` it is the second closing
// parenthesis, as the first closes f.
qsizetype expressionEnd(const QString &text, qsizetype from, Commas commas)
{
    int depth = 0;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            // Quoted text is passed over with its escapes, so a semicolon or bracket inside it
            // ends nothing.
            for (++i; i < text.size() && text[i] != u'"'; ++i)
                if (text[i] == u'\\')
                    ++i;
        } else if (c == u'(' || c == u'{' || c == u'[') {
            ++depth;
        } else if (c == u')' || c == u'}' || c == u']') {
            // At depth 0 this bracket closes the call around the expression, not one of its own.
            if (depth-- == 0)
                return i;
        } else if (depth == 0 && (c == u';' || (c == u',' && commas == Commas::End))) {
            return i;
        }
    }
    return text.size();
}

// Splits C++ at a separator outside brackets and quotes. There is always at least one part, so a
// size of 1 tells the caller that the separator was not found.
QStringList topLevelSplit(const QString &expr, QChar separator)
{
    QStringList parts;
    int depth = 0;
    qsizetype from = 0;
    for (qsizetype i = 0; i < expr.size(); ++i) {
        const QChar c = expr[i];
        if (c == u'"' || c == u'\'') {
            for (++i; i < expr.size() && expr[i] != c; ++i)
                if (expr[i] == u'\\')
                    ++i;
        } else if (c == u'(' || c == u'{' || c == u'[') {
            ++depth;
        } else if (c == u')' || c == u'}' || c == u']') {
            --depth;
        } else if (depth == 0 && c == separator &&
                   !(c == u':' && (expr.mid(i, 2) == u"::"_s || (i > 0 && expr[i - 1] == u':')))) {
            parts << expr.mid(from, i - from);
            from = i + 1;
        }
    }
    parts << expr.mid(from);
    return parts;
}

namespace {

// What a piece of C++ gives a write: the field it reads by name (of which
// dataset), and a cut to n characters, if any.
struct Traced
{
    // The variable the field is read from, as the C++ writes it; `statementOf` searches the file
    // for that name.
    QString dataset;
    QString field;
    // Empty when nothing cuts the text, which differs from a cut to 0.
    std::optional<int> cut;
    int added = 0;        // characters the C++ adds around it
    bool byUnits = false; // the cut is QString::left's
};

// The characters C++ adds to a field's text: the literals of a concatenation
// ("VALE DE " + name) or of a text given .arg().
int addedChars(const QString &expr, const QStringList &readers = {})
{
    // Without a concatenation or arg() the quoted texts in the expression are not part of the
    // value, so nothing is added.
    if (!expr.contains(u'+') && !expr.contains(u".arg("))
        return 0;
    static const QRegularExpression names(
        uR"re((?:FieldByName|value|Field|field|text|str|valueOf|columnText|textOf|shownValue)\s*\([^)]*\))re"_s);
    static const QRegularExpression literal(uR"re("((?:[^"\\]|\\.)*)")re"_s);
    QString rest = expr;
    // Column names passed to a reading call are quoted too, so these calls go before the count. In
    // `u"VALE DE " + row->value(u"nome")` what is left is "VALE DE ", 8 characters.
    rest.remove(names);
    for (const QString &reader : readers)
        rest.remove(QRegularExpression(u"\\b"_s + QRegularExpression::escape(reader) + u"\\s*\\([^)]*\\)"_s));
    int chars = 0;
    auto it = literal.globalMatch(rest);
    while (it.hasNext())
        chars += int(it.next().captured(1).remove(QRegularExpression(u"%\\d"_s)).size());
    return chars;
}

// Where a top-level conditional `c ? a : b` has its `?` and the `:` that
// ends its first branch, each -1 when there is none; quoted texts and what
// stands within brackets are passed over, and `::` is no branch's end.
std::pair<qsizetype, qsizetype> conditionalMarks(const QString &expr)
{
    int depth = 0;
    qsizetype question = -1;
    for (qsizetype i = 0; i < expr.size(); ++i) {
        const QChar c = expr[i];
        if (c == u'"') {
            for (++i; i < expr.size() && expr[i] != u'"'; ++i)
                if (expr[i] == u'\\')
                    ++i;
        } else if (c == u'(' || c == u'{' || c == u'[') {
            ++depth;
        } else if (c == u')' || c == u'}' || c == u']') {
            --depth;
        } else if (c == u'?' && depth == 0 && question < 0) {
            // The first `?` is kept: a later one at the same level belongs to a conditional inside
            // a branch.
            question = i;
        } else if (c == u':' && depth == 0 && question >= 0 && (i + 1 >= expr.size() || expr[i + 1] != u':')
                   && (i == 0 || expr[i - 1] != u':')) {
            return {question, i};
        }
    }
    return {question, -1};
}

// What a conditional gives is one of its branches: `a ? b : c` is read from b on.
QString givenPart(const QString &expr)
{
    // Dropping the condition keeps a field that is merely tested from being taken for the one that
    // is written: `row->value(u"a").isNull() ? x : y` is read as ` x : y`.
    const qsizetype question = conditionalMarks(expr).first;
    return question < 0 ? expr : expr.mid(question + 1);
}

const QRegularExpression &charsCut()
{
    // The length must be written as digits. A cut to a named constant is not recognised and leaves
    // the width uncut.
    static const QRegularExpression re(uR"re(\bcutToChars\s*\([^;]*,\s*(\d+)\s*\))re"_s);
    return re;
}

const QRegularExpression &unitsCut()
{
    static const QRegularExpression re(uR"re(\.left\s*\(\s*(\d+)\s*\))re"_s);
    return re;
}

std::optional<int> cutIn(const QString &expr)
{
    // The cut by characters is tried first, so it is the one returned when an expression holds
    // both.
    for (const QRegularExpression *re : {&charsCut(), &unitsCut()}) {
        const auto m = re->match(expr);
        if (m.hasMatch())
            return m.captured(1).toInt();
    }
    return std::nullopt;
}

// A cut by QString::left, by UTF-16 units, and none by characters.
bool cutByUnits(const QString &expr)
{
    return !charsCut().match(expr).hasMatch() && unitsCut().match(expr).hasMatch();
}

// An index of one source file: its reader lambdas, its named literals and the output columns of
// its SELECTs. From these it follows C++ expressions back to a field and the field to a width.
class FileTracer
{
public:
    FileTracer(const Analyzer &analyzer, const SourceFile &file) : m_a(analyzer), m_file(file)
    {
        // Lambdas that read a field of one row by the name they are given:
        // const auto take = [&](const char *column) { return row->FieldByName(...column...)...; };
        static const QRegularExpression reader(
            uR"re(\bauto\s+(\w+)\s*=\s*\[[^\]]*\]\s*\([^)]*\)\s*(?:->\s*[\w:<>]+(?:\s*[&*])?\s*)?\{([^{}]*)\})re"_s);
        // The name passed must not be a quoted one: a lambda that reads a fixed column does not
        // depend on its argument and is no reader.
        static const QRegularExpression byName(
            uR"re((\w+)\s*(?:->|\.)\s*(?:FieldByName|value)\s*\(\s*(?!u?")[^)]*\))re"_s);
        auto lambdas = reader.globalMatch(file.text);
        while (lambdas.hasNext()) {
            const auto l = lambdas.next();
            const auto read = byName.match(l.captured(2));
            // The position is stored because the same lambda name may be defined again further
            // down for another row; `readersAt` chooses by it.
            if (read.hasMatch())
                m_readers.append({l.capturedStart(), l.captured(1), read.captured(1)});
        }
        for (const Literal &l : file.literals) {
            if (!l.name.isEmpty())
                m_byName.insert(l.name, l.text);
            // Unnamed literals count here too: `fieldWidth` searches all the SELECTs of the file
            // when a dataset's own statement is not found.
            const auto out = m_a.outputs(l.text);
            if (!out.isEmpty())
                m_selects.append(out);
        }
    }

    // Every field an expression reads by name, in order: (dataset, field).
    static QList<std::pair<QString, QString>> readsIn(const QString &expr, const QHash<QString, QString> &readers)
    {
        static const QRegularExpression member(
            uR"re((\w+)\s*(?:->|\.)\s*(?:FieldByName|value|Field)\s*\(\s*(?:QStringLiteral\s*\(\s*|u)?"(\w+)")re"_s);
        static const QRegularExpression helper(
            uR"re(\b(?:field|text|str|value|valueOf|columnText|textOf|shownValue)\s*\(\s*\*?(\w+)\s*,\s*(?:QStringLiteral\s*\(\s*|u)?"(\w+)")re"_s);
        // The position of each match is kept, because the patterns run one after another and their
        // results must be put back into the order of the text.
        QList<std::pair<qsizetype, std::pair<QString, QString>>> found;
        for (const QRegularExpression *re : {&member, &helper}) {
            auto it = re->globalMatch(expr);
            while (it.hasNext()) {
                const auto m = it.next();
                found.append({m.capturedStart(), {m.captured(1), m.captured(2).toLower()}});
            }
        }
        for (auto r = readers.cbegin(); r != readers.cend(); ++r) {
            const QRegularExpression call(u"\\b"_s + QRegularExpression::escape(r.key())
                                          + uR"re(\s*\(\s*(?:QString::fromLatin1\s*\(\s*|QStringLiteral\s*\(\s*|u)?"(\w+)")re"_s);
            auto it = call.globalMatch(expr);
            while (it.hasNext()) {
                const auto m = it.next();
                found.append({m.capturedStart(), {r.value(), m.captured(1).toLower()}});
            }
        }
        // `trace` takes the first read as the field and the others as additions, so the order of
        // the text matters.
        std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        QList<std::pair<QString, QString>> reads;
        for (const auto &[at, read] : found)
            reads << read;
        return reads;
    }

    // The lambdas that read a row by name, as defined before `at`: the
    // last of each name.
    QHash<QString, QString> readersAt(qsizetype at) const
    {
        // The list is in the order of the file, so each insert replaces an earlier lambda of that
        // name and the nearest one above `at` remains.
        QHash<QString, QString> readers;
        for (const Reader &r : m_readers)
            if (r.at < at)
                readers.insert(r.name, r.dataset);
        return readers;
    }

    // The field and cut an expression of C++ at `at` gives, following a
    // variable once to what it was given.
    std::optional<Traced> trace(const QString &whole, qsizetype at, int hops = 1) const
    {
        // First looks for a field read in the expression itself. Failing that, it takes the
        // expression for a variable and searches the file for what that was given, with `hops`
        // limiting how far this goes.
        const QString expr = givenPart(whole);
        const QHash<QString, QString> readers = readersAt(at);
        const QList<std::pair<QString, QString>> reads = readsIn(expr, readers);
        if (!reads.isEmpty()) {
            Traced traced{reads.first().first, reads.first().second, cutIn(expr), addedChars(expr, readers.keys()),
                          cutByUnits(expr)};
            // The other fields a concatenation joins to the first.
            const bool joined = expr.contains(u'+') || expr.contains(u".arg(");
            // When texts are joined, the widths of the further fields add up: a read, " - " and a
            // second field of 20 give 3 + 20 = 23 added characters. Without a join several reads
            // are alternatives and nothing is added.
            for (qsizetype i = 1; joined && i < reads.size(); ++i)
                traced.added += fieldWidth(Traced{reads[i].first, reads[i].second, {}, 0}).chars;
            return traced;
        }
        // The limit also ends cases like `x = x.trimmed()`, which would otherwise lead back to
        // themselves without end.
        if (hops == 0)
            return std::nullopt;
        // A variable, or a conversion of it; not a member of a structure,
        // which each of its members fills from something else.
        // Conversions around it: a fold of accents, a cut, a case.
        static const QRegularExpression wrappers(
            uR"re(^\s*(?:(?:\w+::)*(?:textOrNull|StripAccents|cutToChars|QString)\s*\(\s*)+)re"_s);
        // Accepts a name followed by nothing, or by a member that gives its text, such as trimmed
        // or toString. Calls and qualified names are refused.
        static const QRegularExpression variable(
            uR"re(^\s*([A-Za-z_]\w*)\b(?!\s*(?:\.|->)\s*(?!trimmed|toString|toUpper|toLower|simplified|left|AsString)\w)(?!\s*(?:\(|::)))re"_s);
        QString inner = expr;
        inner.remove(wrappers);
        const auto v = variable.match(inner);
        if (!v.hasMatch())
            return std::nullopt;
        const QString name = v.captured(1);
        // Type names and k constants look like variables to the pattern but are given no field.
        if (name == u"QString" || name == u"QVariant" || name == u"platform" || name.startsWith(u'k'))
            return std::nullopt;
        // const QString name = ...; name = ...; QString name(...)
        const QRegularExpression given(u"\\b"_s + QRegularExpression::escape(name)
                                       + uR"re(\s*(?:=(?!=)|\(|\{)\s*)re"_s);
        // Assignments are tried from the top of the file, and the first that leads to a field is
        // used.
        auto it = given.globalMatch(m_file.text);
        while (it.hasNext()) {
            const auto g = it.next();
            const qsizetype b = g.capturedEnd();
            const QString rhs = m_file.text.mid(b, expressionEnd(m_file.text, b) - b);
            if (auto traced = trace(rhs, b, hops - 1)) {
                // A cut made where the variable was set stands; failing one, the cut at the place
                // of use applies. `nome = row->value(u"nome")` used as cutToChars(nome, 30) is
                // thus cut to 30.
                if (!traced->cut) {
                    traced->cut = cutIn(expr);
                    traced->byUnits = cutByUnits(expr);
                }
                traced->added += addedChars(expr, readers.keys());
                return traced;
            }
        }
        return std::nullopt;
    }

    // The width of a field read by name from a dataset of this file: through
    // the dataset's own statement when it is found, else the widest column of
    // that name any statement of the file reads.
    Width fieldWidth(const Traced &traced) const
    {
        if (const QString sql = statementOf(traced.dataset); !sql.isEmpty()) {
            const auto out = m_a.outputs(sql);
            // The dataset's own statement decides even when its column is not text: the empty
            // width is returned and no wider namesake is looked for.
            if (out.contains(traced.field))
                return out.value(traced.field);
        }
        Width widest;
        for (const auto &out : m_selects)
            if (out.value(traced.field).chars > widest.chars)
                widest = out.value(traced.field);
        // Last resort, when no SELECT of the file gives the field a width: the schema, if one
        // table alone has such a column.
        if (widest.chars == 0)
            widest = m_a.onlyColumnNamed(traced.field);
        return widest;
    }

    // The statement a dataset or row variable of this file was opened on.
    QString statementOf(const QString &dataset) const
    {
        const QRegularExpression opened(u"\\b"_s + QRegularExpression::escape(dataset)
                                        + uR"re(\s*(?:=|->setSql\s*\(|\.setSql\s*\(|\()\s*([^;]*))re"_s);
        static const QRegularExpression constant(uR"re(\b(k\w+)\b)re"_s);
        auto it = opened.globalMatch(m_file.text);
        while (it.hasNext()) {
            const auto m = it.next();
            // In each place where the variable is assigned, constructed or given SQL, the first k
            // name up to the semicolon is tested. The first of these that names a known literal is
            // the statement.
            const auto c = constant.match(m.captured(1));
            if (c.hasMatch() && m_byName.contains(c.captured(1)))
                return m_byName.value(c.captured(1));
        }
        return {};
    }

    // The table a dataset writes: the first its statement reads.
    QString tableOf(const QString &dataset) const
    {
        const QString sql = statementOf(dataset);
        return sql.isEmpty() ? QString() : m_a.firstTable(sql);
    }

    // Every expression bound to `param` where the statement named `constant`
    // runs: {"param", EXPR} in the call, or bind("param", EXPR) in the file.
    QList<std::pair<qsizetype, QString>> bindsOf(const QString &constant, const QString &param) const
    {
        QList<std::pair<qsizetype, QString>> found;
        const QString &text = m_file.text;
        const QRegularExpression use(u"\\b"_s + QRegularExpression::escape(constant) + u"\\b"_s);
        const QRegularExpression pair(uR"re(\{\s*(?:QStringLiteral\s*\(\s*|u)?")re"_s
                                      + QRegularExpression::escape(param)
                                      + uR"re("(?:_s|\))?\s*,\s*)re"_s);
        auto it = use.globalMatch(text);
        while (it.hasNext()) {
            const auto u = it.next();
            // The call's extent: up to the end of its statement.
            const qsizetype end = text.indexOf(u';', u.capturedEnd());
            const QString call = text.mid(u.capturedEnd(), (end < 0 ? text.size() : end) - u.capturedEnd());
            auto p = pair.globalMatch(call);
            while (p.hasNext()) {
                const auto m = p.next();
                const qsizetype b = m.capturedEnd();
                // The match is relative to the cut-out call; it is turned into an offset in the
                // file, which `lineAt` and `readersAt` need.
                const qsizetype at = u.capturedEnd() + b;
                found.append({at, call.mid(b, expressionEnd(call, b) - b)});
            }
        }
        const QRegularExpression bind(uR"re(\bbind\s*\(\s*(?:QStringLiteral\s*\(\s*|u)?")re"_s
                                      + QRegularExpression::escape(param) + uR"re("(?:_s|\))?\s*,\s*)re"_s);
        // bind() does not name the statement it belongs to, so each bind of that parameter in the
        // file counts, provided the statement is handed to a dataset at all.
        if (usesBind(constant)) {
            auto b = bind.globalMatch(text);
            while (b.hasNext()) {
                const auto m = b.next();
                found.append({m.capturedEnd(),
                              text.mid(m.capturedEnd(), expressionEnd(text, m.capturedEnd()) - m.capturedEnd())});
            }
        }
        return found;
    }

    bool usesBind(const QString &constant) const
    {
        // Only a statement handed to a dataset is bound by bind(): by its
        // setSql, a window's dataset(), or a helper of the file that makes
        // one (`statement(...)`).
        const QRegularExpression handed(uR"re((?:setSql|dataset|statement)\s*\([^;]*\b)re"_s
                                        + QRegularExpression::escape(constant) + u"\\b"_s);
        return handed.match(m_file.text).hasMatch();
    }

    int lineAt(qsizetype at) const { return int(m_file.text.left(at).count(u'\n')) + 1; }

    const Analyzer &m_a;
    // Kept by reference, as is the Analyzer: the list of source files must stay alive and unmoved
    // while a tracer is in use.
    const SourceFile &m_file;
    QHash<QString, QString> m_byName;
    // One map per SELECT of the file, from output name to width.
    QList<QHash<QString, Width>> m_selects;
    struct Reader
    {
        qsizetype at;
        QString name;    // the lambda
        QString dataset; // the row it reads by name
    };
    QList<Reader> m_readers;
};

// What reaches the column: the field with what C++ adds, then its cut.
int givenWidth(const Traced &traced, const Width &w)
{
    // The cut applies to the joined text: a field of 50 with 8 added characters makes 58, which a
    // cut to 30 brings to 30 and a cut to 60 leaves alone.
    const int chars = w.chars + traced.added;
    return traced.cut ? std::min(*traced.cut, chars) : chars;
}

// A width that some column gives, not literals alone.
bool fromAColumn(const Width &w)
{
    // A sum like "'VALE ' + clientes.nome" counts because one of its parts is not in quotes.
    for (const QString &part : w.from.split(u" + "_s))
        if (!part.isEmpty() && !part.startsWith(u'\''))
            return true;
    return false;
}

void addCopy(QList<Copy> &out, const Copy &copy)
{
    // The same copy can be reached by more than one pattern; file, line, target and source
    // together identify it.
    for (const Copy &c : std::as_const(out))
        if (c.file == copy.file && c.line == copy.line && c.target == copy.target && c.source == copy.source)
            return;
    out.append(copy);
}

// The copy the C++ expression at `at` makes into `target` (table.column of
// `targetWidth`), when it gives a field read by name.
void addTracedCopy(const FileTracer &tracer, const SourceFile &file, qsizetype at, const QString &expr,
                   const QString &statement, const QString &target, int targetWidth, QList<Copy> &out)
{
    // The offset must be one in the whole file: it decides the line reported and which reader
    // lambdas are in force.
    const auto traced = tracer.trace(expr, at);
    if (!traced) {
        // Whatever the text is, a cut by UTF-16 units is no cut to a column.
        if (cutByUnits(expr))
            addCopy(out, {file.path, tracer.lineAt(at), statement, target, targetWidth, expr.simplified(),
                          *cutIn(expr), true});
        return;
    }
    // A field without a known text width, such as a number, is no text copy and is left out.
    const Width w = tracer.fieldWidth(*traced);
    if (w.chars == 0)
        return;
    addCopy(out, {file.path, tracer.lineAt(at), statement, target, targetWidth, w.from, givenWidth(*traced, w),
                  traced->byUnits});
}

// A field of one row set from another's: `target->FieldByName("t").setValue(EXPR)`.
void datasetCopies(const FileTracer &tracer, const SourceFile &file, QList<Copy> &out)
{
    static const QRegularExpression set(
        uR"re((\w+)\s*(?:->|\.)\s*FieldByName\s*\(\s*(?:QStringLiteral\s*\(\s*|u)?"(\w+)"[^)]*\)\s*\)?\s*\.\s*(?:setValue|setText)\s*\()re"_s);
    auto it = set.globalMatch(file.text);
    while (it.hasNext()) {
        const auto m = it.next();
        // A dataset whose statement is not found has no known table, so its assignments cannot be
        // measured and are skipped.
        const QString table = tracer.tableOf(m.captured(1));
        if (table.isEmpty())
            continue;
        const int targetWidth = tracer.m_a.widthOf(table, m.captured(2));
        if (targetWidth == 0)
            continue;
        const qsizetype b = m.capturedEnd();
        addTracedCopy(tracer, file, b, file.text.mid(b, expressionEnd(file.text, b) - b),
                      m.captured(1) + u"->"_s + m.captured(2), table + u'.' + m.captured(2).toLower(), targetWidth,
                      out);
    }
}

// The outgoing invoice writer's column maps: {u"Col"_s, EXPR} pairs of a
// builder, into the header (nfsaidas) or a line (nfsaidasitens).
void invoiceMapCopies(const FileTracer &tracer, const SourceFile &file, QList<Copy> &out)
{
    // The pair pattern below fits many a braced list, so files that never mention the builder are
    // left out from the start.
    if (!file.text.contains(u"InvoiceDraft"))
        return;
    static const QRegularExpression pair(uR"re(\{\s*u"(\w+)"_s\s*,\s*)re"_s);
    auto it = pair.globalMatch(file.text);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString column = m.captured(1);
        int targetWidth = 0;
        QString target;
        for (const QString &table : {u"nfsaidas"_s, u"nfsaidasitens"_s}) {
            const int w = tracer.m_a.widthOf(table, column);
            // The pair does not say which of the two tables it fills. If both have the column, the
            // narrower one is the target: with widths of 60 and 40 the value is held against 40.
            if (w > 0 && (targetWidth == 0 || w < targetWidth)) {
                targetWidth = w;
                target = table + u'.' + column.toLower();
            }
        }
        if (targetWidth == 0)
            continue;
        const qsizetype b = m.capturedEnd();
        addTracedCopy(tracer, file, b, file.text.mid(b, expressionEnd(file.text, b) - b), u"InvoiceDraft"_s, target,
                      targetWidth, out);
    }
}

// The table a dataset of the file writes: a register's `updateTable`
// (through `table()`), a `setUpdateTable`, else the first its statement reads.
QString writtenTable(const FileTracer &tracer, const SourceFile &file, const QString &dataset)
{
    static const QRegularExpression registerTable(
        uR"re(\.updateTable\s*=\s*(?:QStringLiteral\s*\(\s*|u)?"(\w+)")re"_s);
    // `table()` is a call and not a variable, so there is no assignment to search for; the
    // register's own setting gives the name.
    if (dataset == u"table()") {
        const auto m = registerTable.match(file.text);
        return m.hasMatch() ? m.captured(1).toLower() : QString();
    }
    // Query &q = *tblCadProd;
    const QRegularExpression alias(uR"re(\bQuery\s*&\s*)re"_s + QRegularExpression::escape(dataset)
                                   + uR"re(\s*=\s*\*\s*(\w+))re"_s);
    // A reference is followed to the pointer it stands for, and the search starts again under that
    // name.
    if (const auto a = alias.match(file.text); a.hasMatch())
        return writtenTable(tracer, file, a.captured(1));
    const QRegularExpression set(u"\\b"_s + QRegularExpression::escape(dataset)
                                 + uR"re(\s*(?:->|\.)\s*setUpdateTable\s*\(\s*(?:QStringLiteral\s*\(\s*|u)?"(\w+)")re"_s);
    // An explicit setUpdateTable comes before the statement, whose first table may be one that is
    // merely read.
    if (const auto m = set.match(file.text); m.hasMatch())
        return m.captured(1).toLower();
    return tracer.tableOf(dataset);
}

// A C++ text literal, whole: "...", u"..."_s, QStringLiteral("...").
std::optional<QString> literalText(const QString &expr)
{
    // The pattern is anchored at both ends: a literal with anything joined to it is not one, and
    // goes to the other cases.
    static const QRegularExpression literal(
        uR"re(^\s*(?:QStringLiteral\s*\(\s*|QString::fromLatin1\s*\(\s*|QString::fromUtf8\s*\(\s*)?u?"((?:[^"\\]|\\.)*)"(?:_s)?\s*\)?\s*$)re"_s);
    const auto m = literal.match(expr);
    if (!m.hasMatch())
        return std::nullopt;
    // Escapes stay as written, so `\n` counts as two characters and the width errs on the wide
    // side.
    return m.captured(1);
}

// The parts of a top-level conditional `c ? a : b`: {a, b}; else {expr}.
QStringList branches(const QString &expr)
{
    const auto [question, colon] = conditionalMarks(expr);
    if (question < 0 || colon < 0)
        return {expr};
    // In `a ? b : c ? d : e` the second part is `c ? d : e`, which `boundedText` splits again.
    return {expr.mid(question + 1, colon - question - 1), expr.mid(colon + 1)};
}

// The most characters a value of known words gives: a literal, nothing, a
// value of a known source, a local variable given one of these, or a
// conditional between such values.
std::optional<std::pair<QString, int>> boundedText(const Analyzer &a, const SourceFile &file, const QString &expr,
                                                   const QHash<QString, KnownSource> &known, int hops = 1)
{
    const QStringList parts = branches(expr);
    if (parts.size() > 1) {
        // Starts at -1 so that a branch of width 0 is still taken. One branch without a bound
        // leaves the whole value without one.
        std::pair<QString, int> widest{{}, -1};
        for (const QString &part : parts) {
            const auto w = boundedText(a, file, part, known, hops);
            if (!w)
                return std::nullopt;
            if (w->second > widest.second)
                widest = *w;
        }
        return widest;
    }
    const QString e = expr.simplified();
    // A conversion around the value changes nothing of its width.
    static const QRegularExpression conversion(uR"re(^(?:QVariant|QString)\s*\((.+)\)$)re"_s);
    // The greedy pattern also fits `QString(a) + QString(b)`, capturing `a) + QString(b`. Its
    // parentheses do not balance from left to right, and that shows it is no single conversion.
    const auto balanced = [](const QString &text) {
        int depth = 0;
        for (const QChar c : text) {
            depth += c == u'(' ? 1 : c == u')' ? -1 : 0;
            if (depth < 0)
                return false;
        }
        return depth == 0;
    };
    // More than one argument means a constructor that builds something, not a conversion of one
    // value.
    if (const auto c = conversion.match(e);
        c.hasMatch() && balanced(c.captured(1)) && topLevelSplit(c.captured(1), u',').size() == 1)
        return boundedText(a, file, c.captured(1), known, hops);
    if (const auto text = literalText(e))
        return std::pair{u'\'' + *text + u'\'', int(text->size())};
    // Texts joined: the sum of their widths.
    if (const QStringList joined = topLevelSplit(e, u'+'); joined.size() > 1) {
        // The parts add up: `u"NF "_s + u"10"_s` gives 3 + 2 = 5. One part without a bound leaves
        // the sum without one.
        std::pair<QString, int> sum{{}, 0};
        for (const QString &part : joined) {
            const auto w = boundedText(a, file, part, known, hops);
            if (!w)
                return std::nullopt;
            sum.first += (sum.first.isEmpty() ? QString() : u" + "_s) + w->first;
            sum.second += w->second;
        }
        return sum;
    }
    static const QRegularExpression character(uR"re(^(?:u|QChar\s*\(\s*u?)'(?:[^'\\]|\\.)'\s*\)?$)re"_s);
    if (character.match(e).hasMatch())
        return std::pair{e, 1};
    // A date or time written in a format: as long as the format.
    static const QRegularExpression formatted(uR"re(^\w+\s*(?:\.|->)\s*toString\s*\((.*)\)$)re"_s);
    if (const auto f = formatted.match(e); f.hasMatch()) {
        // The format must be a literal: toString(u"dd/MM/yyyy"_s) is taken as 10 characters.
        if (const auto format = literalText(f.captured(1)))
            return std::pair{e, int(format->size())};
    }
    // An item of a list of literals of the file: kCodes.at(i), kCodes[i].
    static const QRegularExpression item(uR"re(^(k\w+)\s*(?:\.\s*at\s*\(|\[))re"_s);
    if (const auto i = item.match(e); i.hasMatch()) {
        const QRegularExpression list(u"\\b"_s + i.captured(1) + uR"re(\s*(?:=\s*)?\{([^;]*)\}\s*;)re"_s);
        static const QRegularExpression piece(uR"re("((?:[^"\\]|\\.)*)")re"_s);
        if (const auto l = list.match(file.text); l.hasMatch()) {
            // Which item is taken is decided at run time, so the longest literal in the list is
            // the bound.
            int widest = 0;
            auto pieces = piece.globalMatch(l.captured(1));
            while (pieces.hasNext())
                widest = std::max(widest, int(pieces.next().captured(1).size()));
            return std::pair{i.captured(1), widest};
        }
    }
    static const QRegularExpression nothing(uR"re(^(?:QString|QVariant)\s*(?:\(\s*\)|\{\s*\})$|^\{\s*\}$)re"_s);
    // An empty value is a known one of width 0, not an untraced one; it keeps a conditional like
    // `ok ? nome : QString()` measurable.
    if (nothing.match(e).hasMatch())
        return std::pair{u"''"_s, 0};
    const QString &inner = e;
    // A key of file path, `|` and expression comes before the bare expression, so one file can
    // give the same words another meaning.
    auto k = known.constFind(file.path + u'|' + inner);
    if (k == known.cend())
        k = known.constFind(inner);
    if (k != known.cend()) {
        // A known source states its width outright or else names a `table.column`, whose width the
        // schema gives.
        if (k->width > 0)
            return std::pair{inner, k->width};
        const qsizetype dot = k->column.indexOf(u'.');
        if (const int w = a.widthOf(k->column.left(dot), k->column.mid(dot + 1)); w > 0)
            return std::pair{inner + u" = "_s + k->column, w};
    }
    // const QString chosen = ... ? u"DESTINATARIO"_s : u"EMITENTE"_s;
    static const QRegularExpression identifier(uR"re(^[A-Za-z_]\w*$)re"_s);
    // One step is followed by default. The recursive call has no hops left, so a variable set from
    // another variable ends there unless `known` lists it, which also ends a circle.
    if (hops > 0 && identifier.match(inner).hasMatch()) {
        const QRegularExpression given(u"\\b"_s + QRegularExpression::escape(inner) + uR"re(\s*=(?!=)\s*)re"_s);
        auto it = given.globalMatch(file.text);
        while (it.hasNext()) {
            const auto g = it.next();
            const qsizetype b = g.capturedEnd();
            if (const auto w = boundedText(a, file, file.text.mid(b, expressionEnd(file.text, b) - b), known, hops - 1))
                return w;
        }
    }
    return std::nullopt;
}

void addFill(const FileTracer &tracer, const SourceFile &file, qsizetype at, const QString &dataset,
             const QString &column, const QString &expr, const QHash<QString, KnownSource> &known, QList<Fill> &out)
{
    const QString table = writtenTable(tracer, file, dataset);
    const int targetWidth = table.isEmpty() ? 0 : tracer.m_a.widthOf(table, column);
    // The target is not a text column, or its table could not be found, so there is nothing to
    // measure against.
    if (targetWidth == 0)
        return;
    Fill fill{file.path, tracer.lineAt(at), table + u'.' + column.toLower(), targetWidth, expr.trimmed()};
    fill.cutByUnits = cutByUnits(expr);
    // Each branch of a conditional is a value of its own; the widest counts.
    fill.known = true;
    QStringList sources;
    for (const QString &part : branches(expr)) {
        // Three attempts in order of precision: a value bounded by its own words, a field read
        // from a dataset, then a bare cut, which bounds the text even when its source is unknown.
        std::optional<std::pair<QString, int>> given = boundedText(tracer.m_a, file, part, known);
        if (!given) {
            if (const auto traced = tracer.trace(part, at)) {
                if (const Width w = tracer.fieldWidth(*traced); w.chars > 0) {
                    given = std::pair{w.from, givenWidth(*traced, w)};
                    fill.cutByUnits = fill.cutByUnits || traced->byUnits;
                }
            }
        }
        if (!given) {
            if (const auto cut = cutIn(part))
                given = std::pair{part.simplified(), *cut};
        }
        if (!given) {
            // One untraced branch is enough to mark the whole fill as unknown, since that branch
            // might be the widest. The sources found before it remain in the record.
            fill.known = false;
            break;
        }
        sources << given->first;
        fill.sourceWidth = std::max(fill.sourceWidth, given->second);
    }
    fill.source = sources.join(u" | "_s);
    // One entry per file, line and target: the first is kept, whatever its expression.
    for (const Fill &f : std::as_const(out))
        if (f.file == fill.file && f.line == fill.line && f.target == fill.target)
            return;
    out.append(fill);
}

// Every text column of a dataset the file's code fills: by name, or through
// a setter lambda.
void codeFills(const FileTracer &tracer, const SourceFile &file, const QHash<QString, KnownSource> &values,
               QList<Fill> &out)
{
    const QString &text = file.text;
    // Unlike the pattern of `datasetCopies`, this one also takes `table()` as the dataset.
    static const QRegularExpression direct(
        uR"re((\w+(?:\(\))?)\s*(?:->|\.)\s*FieldByName\s*\(\s*(?:QStringLiteral\s*\(\s*|QString::fromLatin1\s*\(\s*|u)?"(\w+)"[^)]*\)\s*\)?\s*\.\s*(?:setValue|setText)\s*\()re"_s);
    auto it = direct.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const qsizetype b = m.capturedEnd();
        addFill(tracer, file, b, m.captured(1), m.captured(2), text.mid(b, expressionEnd(text, b) - b), values,
                out);
    }
    // const auto set = [this](const char *field, const QVariant &value) {
    //     table()->FieldByName(QString::fromLatin1(field)).setValue(value); };
    static const QRegularExpression setter(
        uR"re(\bauto\s+(\w+)\s*=\s*\[[^\]]*\]\s*\(\s*(?:const\s+)?[\w:]+\s*[*&]?\s*(\w+)\s*,\s*(?:const\s+)?[\w:]+\s*[*&]?\s*(\w+)\s*\)\s*\{([^{}]*)\})re"_s);
    auto lambdas = setter.globalMatch(text);
    while (lambdas.hasNext()) {
        const auto l = lambdas.next();
        // The field it is given, by name, of one dataset; the value it is given set.
        const QRegularExpression named(uR"re((\w+(?:\(\))?)\s*(?:->|\.)\s*FieldByName\s*\([^;]*\b)re"_s
                                       + QRegularExpression::escape(l.captured(2)) + u"\\b"_s);
        const QRegularExpression sets(uR"re(\.\s*setValue\s*\(\s*)re"_s + QRegularExpression::escape(l.captured(3))
                                      + uR"re(\s*\))re"_s);
        // Both must hold for the lambda to count as a setter: it looks the field up by its first
        // argument and sets its second unchanged.
        const auto body = named.match(l.captured(4));
        if (!body.hasMatch() || !sets.match(l.captured(4)).hasMatch())
            continue;
        // Its calls up to the next lambda of that name.
        const qsizetype next = text.indexOf(QRegularExpression(u"\\bauto\\s+"_s
                                                               + QRegularExpression::escape(l.captured(1))
                                                               + u"\\s*="_s),
                                            l.capturedEnd());
        // Several functions of a file may each define a lambda of this name for another dataset,
        // so the calls after the next definition belong to that one.
        const QString scope = text.mid(l.capturedEnd(), (next < 0 ? text.size() : next) - l.capturedEnd());
        const QRegularExpression call(u"\\b"_s + QRegularExpression::escape(l.captured(1))
                                      + uR"re(\s*\(\s*(?:u)?"(\w+)"(?:_s)?\s*,\s*)re"_s);
        auto calls = call.globalMatch(scope);
        while (calls.hasNext()) {
            const auto c = calls.next();
            // The call was found in a slice of the text; adding the slice's start gives the offset
            // in the file that `expressionEnd` and `addFill` need.
            const qsizetype b = l.capturedEnd() + c.capturedEnd();
            addFill(tracer, file, b, body.captured(1), c.captured(1), text.mid(b, expressionEnd(text, b) - b),
                    values, out);
        }
    }
}

} // namespace

QList<Fill> fillsIn(const Analyzer &analyzer, const QList<SourceFile> &files, const QHash<QString, KnownSource> &values)
{
    QList<Fill> out;
    for (const SourceFile &file : files) {
        // Built once per file, because the constructor analyses all the file's literals.
        const FileTracer tracer(analyzer, file);
        codeFills(tracer, file, values, out);
    }
    return out;
}

QList<Copy> copiesIn(const Analyzer &analyzer, const QList<SourceFile> &files)
{
    QList<Copy> out;
    for (const SourceFile &file : files) {
        const FileTracer tracer(analyzer, file);
        for (const Literal &literal : file.literals) {
            for (const Analyzer::Target &target : analyzer.writes(literal.text)) {
                const QString name = literal.name.isEmpty() ? u"(texto)"_s : literal.name;
                // A copy within SQL, from column to column. A value made of literals alone is left
                // out, as is one whose width comes from a cut with no column behind it.
                if (target.value.chars > 0 && fromAColumn(target.value))
                    addCopy(out, {file.path, literal.line, name, target.column, target.width, target.value.from,
                                  target.value.chars});
                // The parameters of an unnamed statement cannot be followed, because `bindsOf`
                // starts from the places where the name is used.
                if (literal.name.isEmpty())
                    continue;
                for (const QString &param : target.value.params) {
                    // A parameter may be bound in several places, and each gives a copy of its own
                    // with its own line.
                    for (const auto &[at, expr] : tracer.bindsOf(literal.name, param))
                        addTracedCopy(tracer, file, at, expr, name + u" :"_s + param, target.column, target.width,
                                      out);
                }
            }
        }
        // These two passes read the C++ alone, once per file; they stand outside the loop over
        // literals so that files without SQL text are searched as well.
        datasetCopies(tracer, file, out);
        invoiceMapCopies(tracer, file, out);
    }
    return out;
}

} // namespace copiedtexts
