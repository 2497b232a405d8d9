// Money is cut or rounded on its exact decimal figure, never on its binary
// neighbour: a total typed as 19,99 is held in a double column as
// 19,98999..., and truncate(vltotalnf, 2) gives 19,98. So every truncate(,
// round(, floor( and ceil( of the program's statements whose argument is a
// binary float (a double column of the schema, a bound value, or an
// expression over either) makes it exact first (cast(... as decimal(20, 6))),
// and every truncation or rounding of a figure in C++ (std::trunc,
// std::floor, qFloor, std::ceil, qCeil, std::round, lround, llround,
// nearbyint, qRound, qRound64, roundToInteger, a cast to a whole number of a
// figure times 100 or nudged by a half, a helper of the program's own that
// rounds a double) works on platform::Money's exact count (raw()), goes
// through Money or platform::Decimal, or says why the figure is no money
// ("not a money figure", on its line or in the comment just above): 2,675
// is held as 2,67499..., and std::round(2.675 * 100) gives 267.
//
// The sources are searched, not a list of statements, so a statement written
// later is checked the day it is; the column types are the schema's, read
// from a database built from db/.
#include "tests/db/sourcescan.h"
#include "tests/support/testsupport.h"

#include "platform/connection.h"

#include <QRegularExpression>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

using sourcescan::Literal;
using sourcescan::Source;

// ---- the schema ------------------------------------------------------------

struct Schema
{
    QHash<QString, QHash<QString, bool>> columns; // table -> column -> binary float
    QSet<QString> floatNames;                     // names of float columns, any table

    bool hasTable(const QString &table) const { return columns.contains(table); }
};

Schema readSchema()
{
    Schema schema;
    QSqlQuery q(tests::TestDatabase::connection().database_());
    q.exec(
        u"select lower(table_name), lower(column_name), data_type from information_schema.columns "
        u"where table_schema = database()"_s);
    while (q.next()) {
        const QString type = q.value(2).toString();
        const bool binary = type == u"double" || type == u"float" || type == u"real";
        schema.columns[q.value(0).toString()].insert(q.value(1).toString(), binary);
        if (binary)
            schema.floatNames.insert(q.value(1).toString());
    }
    return schema;
}

// ---- statements --------------------------------------------------------------

struct Tok
{
    enum Kind { Word, Number, Text, Param, Placeholder, Punct };
    Kind kind = Punct;
    QString text;
    QString lower;
    int line = 0; // within the statement, from 0
};

QList<Tok> tokenize(const QString &sql)
{
    QList<Tok> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    int line = 0;
    const auto wordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\n') {
            ++line;
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if ((c == u'-' && i + 1 < n && sql[i + 1] == u'-') || c == u'#') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'\'' || c == u'"') {
            qsizetype end = i + 1;
            while (end < n && sql[end] != c)
                end += sql[end] == u'\\' ? 2 : 1;
            out.append({Tok::Text, sql.mid(i + 1, end - i - 1), {}, line});
            i = end + 1;
        } else if (c == u'`') {
            const qsizetype end = sql.indexOf(u'`', i + 1);
            const QString word = sql.mid(i + 1, (end < 0 ? n : end) - i - 1);
            out.append({Tok::Word, word, word.toLower(), line});
            i = end < 0 ? n : end + 1;
        } else if ((c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) ||
                   c == u'?') {
            qsizetype end = i + 1;
            while (c == u':' && end < n && wordChar(sql[end]))
                ++end;
            out.append({Tok::Param, sql.mid(i, end - i), sql.mid(i, end - i).toLower(), line});
            i = end;
        } else if (c == u'%' && i + 1 < n && sql[i + 1].isDigit()) {
            out.append({Tok::Placeholder, sql.mid(i, 2), sql.mid(i, 2), line});
            i += 2;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
            qsizetype end = i;
            while (end < n && (sql[end].isDigit() || sql[end] == u'.'))
                ++end;
            out.append({Tok::Number, sql.mid(i, end - i), sql.mid(i, end - i), line});
            i = end;
        } else if (wordChar(c)) {
            qsizetype end = i + 1;
            while (end < n && wordChar(sql[end]))
                ++end;
            out.append({Tok::Word, sql.mid(i, end - i), sql.mid(i, end - i).toLower(), line});
            i = end;
        } else {
            out.append({Tok::Punct, QString(c), QString(c), line});
            ++i;
        }
    }
    return out;
}

const QSet<QString> &clauseWords()
{
    static const QSet<QString> words{
        u"select"_s,  u"from"_s,  u"where"_s,     u"group"_s,  u"having"_s, u"order"_s,
        u"limit"_s,   u"union"_s, u"for"_s,       u"lock"_s,   u"into"_s,   u"on"_s,
        u"using"_s,   u"join"_s,  u"inner"_s,     u"left"_s,   u"right"_s,  u"cross"_s,
        u"set"_s,     u"force"_s, u"use"_s,       u"ignore"_s, u"as"_s,     u"values"_s,
        u"and"_s,     u"or"_s,    u"not"_s,       u"end"_s,    u"desc"_s,   u"asc"_s,
        u"null"_s,    u"when"_s,  u"then"_s,      u"else"_s,   u"case"_s,   u"straight_join"_s,
        u"window"_s,  u"over"_s,  u"partition"_s, u"by"_s,     u"is"_s,     u"in"_s,
        u"between"_s, u"like"_s,  u"distinct"_s,  u"all"_s};
    return words;
}

// The functions that cut or round, and the types a cast makes exact.
const QSet<QString> kCutting{u"truncate"_s, u"round"_s, u"floor"_s, u"ceil"_s, u"ceiling"_s};
const QSet<QString> kExactTypes{u"decimal"_s,  u"dec"_s, u"numeric"_s, u"signed"_s,
                                u"unsigned"_s, u"int"_s, u"integer"_s};

struct Cut
{
    QString function;
    QString argument;
    QStringList floats; // the binary floats in it not made exact
    int line = 0;       // within the statement, from 0
};

class Statement
{
public:
    Statement(const Schema &schema, const QString &sql, bool placeholdersFloat)
        : m_schema(schema), t(tokenize(sql)), m_placeholdersFloat(placeholdersFloat)
    {
        readTables();
        readOutputs();
    }

    // Every cut or rounding of the statement, with what in its argument is a
    // binary float not made exact.
    QList<Cut> cuts() const
    {
        QList<Cut> out;
        for (qsizetype i = 0; i + 1 < t.size(); ++i) {
            if (t[i].kind != Tok::Word || !kCutting.contains(t[i].lower) || t[i + 1].text != u"(")
                continue;
            const qsizetype close = closing(i + 1);
            const qsizetype argEnd = topLevelComma(i + 2, close);
            Cut cut{t[i].lower, joined(i + 2, argEnd), floats(i + 2, argEnd, 0), t[i].line};
            out << cut;
        }
        return out;
    }

    // The binary floats of [b, e) not made exact.
    QStringList floats(qsizetype b, qsizetype e, int depth) const
    {
        QStringList found;
        for (qsizetype i = b; i < e; ++i) {
            const Tok &k = t[i];
            // What decides between values is no part of the value: the
            // condition of an if(), the cases of a case.
            if (k.kind == Tok::Word && k.lower == u"when") {
                i = topLevelWord(i + 1, e, u"then"_s);
                continue;
            }
            if (k.kind == Tok::Word && k.lower == u"if" && i + 1 < e && t[i + 1].text == u"(") {
                i = topLevelComma(i + 2, closing(i + 1));
                continue;
            }
            if (k.kind == Tok::Word && i + 1 < e && t[i + 1].text == u"(") {
                const qsizetype close = closing(i + 1);
                if (k.lower == u"cast" || k.lower == u"convert") {
                    const qsizetype as =
                        topLevelWord(i + 2, close, k.lower == u"cast" ? u"as"_s : u","_s);
                    if (as + 1 < close && kExactTypes.contains(t[as + 1].lower)) {
                        i = close;
                        continue;
                    }
                }
                // A count is whole; a cut inside is judged on its own.
                if (k.lower == u"count" || kCutting.contains(k.lower)) {
                    i = close;
                    continue;
                }
                ++i;
                continue;
            }
            if (k.kind == Tok::Word && i + 2 < e && t[i + 1].text == u"." &&
                t[i + 2].kind == Tok::Word) {
                if (qualifiedFloat(k.lower, t[i + 2].lower, depth))
                    found << k.lower + u'.' + t[i + 2].lower;
                i += 2;
                continue;
            }
            if (k.kind == Tok::Word && !clauseWords().contains(k.lower) &&
                bareFloat(k.lower, depth))
                found << k.lower;
            else if (k.kind == Tok::Param)
                found << k.text;
            else if (k.kind == Tok::Placeholder && m_placeholdersFloat)
                found << k.text;
        }
        found.removeDuplicates();
        return found;
    }

private:
    const Schema &m_schema;
    QList<Tok> t;
    bool m_placeholdersFloat = false;
    QHash<QString, QString> m_aliases;                         // alias -> table of the schema
    QHash<QString, std::pair<qsizetype, qsizetype>> m_outputs; // output name -> its expression

    qsizetype closing(qsizetype open) const
    {
        int depth = 0;
        for (qsizetype i = open; i < t.size(); ++i) {
            if (t[i].text == u"(" && t[i].kind == Tok::Punct)
                ++depth;
            else if (t[i].text == u")" && t[i].kind == Tok::Punct && --depth == 0)
                return i;
        }
        return t.size();
    }

    qsizetype topLevelComma(qsizetype b, qsizetype e) const { return topLevelWord(b, e, u","_s); }

    qsizetype topLevelWord(qsizetype b, qsizetype e, const QString &word) const
    {
        for (qsizetype i = b; i < e; ++i) {
            if (t[i].kind == Tok::Punct && t[i].text == u"(")
                i = closing(i);
            else if (t[i].kind != Tok::Text && t[i].lower == word)
                return i;
        }
        return e;
    }

    QString joined(qsizetype b, qsizetype e) const
    {
        QString s;
        for (qsizetype i = b; i < e; ++i) {
            if (!s.isEmpty() && t[i].text != u")" && t[i].text != u"," && t[i].text != u"." &&
                !s.endsWith(u'(') && !s.endsWith(u'.') &&
                !(t[i].text == u"(" && i > b && t[i - 1].kind == Tok::Word) &&
                !(t[i].text == u"=" && i > b &&
                  (s.endsWith(u'<') || s.endsWith(u'>') || s.endsWith(u'!'))))
                s += u' ';
            s += t[i].kind == Tok::Text ? u'\'' + t[i].text + u'\'' : t[i].text;
        }
        return s;
    }

    // The tables the statement reads or writes, by their aliases.
    void readTables()
    {
        static const QSet<QString> before{u"from"_s, u"join"_s, u"straight_join"_s, u"update"_s,
                                          u"into"_s};
        for (qsizetype i = 0; i + 1 < t.size(); ++i) {
            if (t[i].kind != Tok::Word || !before.contains(t[i].lower))
                continue;
            qsizetype k = i + 1;
            for (;;) {
                if (k >= t.size() || t[k].kind != Tok::Word ||
                    (k + 1 < t.size() && t[k + 1].text == u"("))
                    break;
                QString table = t[k].lower;
                ++k;
                if (k + 1 < t.size() && t[k].text == u"." && t[k + 1].kind == Tok::Word) {
                    table = t[k + 1].lower;
                    k += 2;
                }
                m_aliases.insert(table, table);
                if (k < t.size() && t[k].lower == u"as")
                    ++k;
                if (k < t.size() && t[k].kind == Tok::Word && !clauseWords().contains(t[k].lower) &&
                    t[k].lower != u"straight_join") {
                    m_aliases.insert(t[k].lower, table);
                    ++k;
                }
                // A list of tables after "from".
                if (t[i].lower == u"from" && k + 1 < t.size() && t[k].text == u"," &&
                    t[k + 1].kind == Tok::Word && m_schema.hasTable(t[k + 1].lower)) {
                    ++k;
                    continue;
                }
                break;
            }
        }
    }

    // The names a select list gives its expressions ("sum(vlliq) as liq").
    void readOutputs()
    {
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t[i].lower != u"select" || t[i].kind != Tok::Word)
                continue;
            // The list ends at its "from", or the bracket around the select.
            qsizetype end = t.size();
            int depth = 0;
            for (qsizetype k = i + 1; k < t.size(); ++k) {
                if (t[k].text == u"(")
                    ++depth;
                else if (t[k].text == u")" && depth-- == 0) {
                    end = k;
                    break;
                } else if (depth == 0 && t[k].kind == Tok::Word && t[k].lower == u"from") {
                    end = k;
                    break;
                }
            }
            qsizetype start = i + 1;
            for (qsizetype k = i + 1; k <= end; ++k) {
                if (k < end && t[k].text == u"(") {
                    k = closing(k);
                    continue;
                }
                if (k < end && t[k].text != u",")
                    continue;
                if (k - start >= 2 && t[k - 1].kind == Tok::Word &&
                    !clauseWords().contains(t[k - 1].lower) && t[k - 2].text != u".") {
                    const bool as = t[k - 2].lower == u"as";
                    const bool named = as || t[k - 2].text == u")" || t[k - 2].kind == Tok::Word ||
                                       t[k - 2].kind == Tok::Param || t[k - 2].kind == Tok::Number;
                    if (named && !m_outputs.contains(t[k - 1].lower))
                        m_outputs.insert(t[k - 1].lower, {start, as ? k - 2 : k - 1});
                }
                start = k + 1;
            }
            i = end;
        }
    }

    bool outputFloat(const QString &name, int depth) const
    {
        const auto it = m_outputs.find(name);
        if (it == m_outputs.end() || depth > 3)
            return false;
        return !floats(it->first, it->second, depth + 1).isEmpty();
    }

    bool qualifiedFloat(const QString &qualifier, const QString &column, int depth) const
    {
        const QString table = m_aliases.value(qualifier);
        if (!table.isEmpty() && m_schema.columns.value(table).contains(column))
            return m_schema.columns.value(table).value(column);
        // A derived table's column: what its select list gives it.
        if (m_outputs.contains(column))
            return outputFloat(column, depth);
        return m_schema.floatNames.contains(column);
    }

    bool bareFloat(const QString &column, int depth) const
    {
        for (const QString &table : m_aliases) {
            const auto columns = m_schema.columns.value(table);
            if (columns.contains(column))
                return columns.value(column);
        }
        if (m_outputs.contains(column))
            return outputFloat(column, depth);
        return false;
    }
};

// A statement's text begins with one of these; a piece of one spliced into
// another (kNet, "%1") does not.
bool wholeStatement(const QString &text)
{
    static const QRegularExpression first(
        uR"(^\s*\(?\s*(select|insert|update|delete|replace|with|create|alter|drop|from|where|and|set|join|left|order|group|union|call|lock|show|truncate\s+table)\b)"_s,
        QRegularExpression::CaseInsensitiveOption);
    return first.match(text).hasMatch();
}

struct Found
{
    QString where;
    Cut cut;
};

// Every cut of every statement of the sources. A "%1" spliced in stands for
// any of the file's named pieces of statement; with none, for a column.
QList<Found> cutsIn(const Schema &schema, const QList<Source> &files)
{
    static const QRegularExpression cutting(u"\\b(truncate|round|floor|ceil|ceiling)\\s*\\("_s,
                                            QRegularExpression::CaseInsensitiveOption);
    QList<Found> out;
    for (const Source &file : files) {
        bool piecesFloat = true;
        bool anyPiece = false;
        for (const Literal &l : file.literals) {
            if (l.name.startsWith(u'k') && !wholeStatement(l.text) && l.text.contains(u'(')) {
                anyPiece = true;
                if (Statement(schema, l.text, true).floats(0, tokenize(l.text).size(), 0).isEmpty())
                    piecesFloat = false;
            }
        }
        for (const Literal &l : file.literals) {
            if (!cutting.match(l.text).hasMatch())
                continue;
            for (const Cut &c : Statement(schema, l.text, !anyPiece || piecesFloat).cuts())
                out << Found{u"%1:%2"_s.arg(file.path).arg(l.line + c.line), c};
        }
    }
    return out;
}

// ---- C++ ---------------------------------------------------------------------

const QString kMarker = u"not a money figure"_s;

// The end of the bracket opened at `open`.
qsizetype bracketEnd(const QString &code, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < code.size(); ++i) {
        if (code[i] == u'(')
            ++depth;
        else if (code[i] == u')' && --depth == 0)
            return i;
    }
    return code.size();
}

// Whether the statement at `line` (from 0), or the comment just above it,
// says its figure is no money.
bool saysNoMoney(const Source &file, int line)
{
    int first = line;
    while (first > 0) {
        const QString above = file.lines[first - 1].trimmed();
        if (above.isEmpty() || above.startsWith(u"//") || above.endsWith(u';') ||
            above.endsWith(u'{') || above.endsWith(u'}'))
            break;
        --first;
    }
    // The words of the statement and of the comment above, a comment's
    // lines read as one text.
    QString said;
    for (int k = first - 1; k >= 0 && file.lines[k].trimmed().startsWith(u"//"); --k)
        said.prepend(file.lines[k].trimmed().mid(2) + u' ');
    for (int k = first; k <= line; ++k)
        said += QString(file.lines[k]).replace(u"//"_s, u" "_s) + u' ';
    return said.simplified().contains(kMarker, Qt::CaseInsensitive);
}

// The functions a file defines itself under one of the rounding names,
// taking no binary float (a rounding of an exact fraction): an unqualified
// call in that file is one of them.
QSet<QString> ownRoundings(const Source &file)
{
    static const QRegularExpression defined(
        uR"((?m)^[ \t]*(?:(?:static|inline|constexpr)\s+)*(?!return\b|else\b|case\b|throw\b)[\w:<>]+\s+(round|trunc|floor|ceil)\s*\(\s*(?:const\s+)?(\w+)\s*[&*]?\s*\w+\s*[,)])"_s);
    static const QSet<QString> floats{u"double"_s, u"float"_s, u"qreal"_s, u"long"_s};
    QSet<QString> own;
    for (auto m = defined.globalMatch(file.code); m.hasNext();) {
        const auto hit = m.next();
        if (!floats.contains(hit.captured(2)))
            own.insert(hit.captured(1));
    }
    return own;
}

// Each truncation or rounding of a figure in C++ that works on a binary
// float, unmarked: the standard library's and Qt's, platform's
// roundToInteger (which rounds the double it is given), a cast to a whole
// number of a figure scaled to cents or nudged by a half, and a helper of the
// program's own that rounds a double (its name says so). The exact ways are
// Money (roundTo, truncatedTo, its operators), platform::Decimal, and
// platform/numbers' readings of a double's decimal figure (RoundDecimal).
QStringList cppCutsIn(const Source &file)
{
    static const QRegularExpression cutting(
        uR"((?<![\w.>])(?:std::|::)?(trunc|truncf|floor|floorf|ceil|ceilf|qFloor|qCeil|round|roundf|roundl|lround|lroundf|llround|llroundf|nearbyint|rint|lrint|llrint|qRound|qRound64|roundToInteger)\s*\()"_s);
    static const QRegularExpression wholeCast(
        uR"((?<![\w.>:])(?:int|long|unsigned|qint64|qint32|qlonglong|quint64|quint32|qsizetype)\s*\(|static_cast\s*<\s*(?:int|long|long long|unsigned|unsigned long long|qint64|qint32|qlonglong|quint64|qsizetype)\s*>\s*\()"_s);
    // A figure scaled to cents, or nudged by a half so that a cast rounds it.
    static const QRegularExpression scaled(
        uR"(\*\s*(?:100|1000|10000)(?:\.0*)?\b|\b(?:100|1000|10000)(?:\.0*)?\s*\*|[-+]\s*0?\.5\b|\b0?\.5\s*\+)"_s);
    static const QRegularExpression helper(
        uR"((?m)^[ \t]*(?:(?:static|inline|constexpr)\s+)*(?!return\b|else\b|case\b|throw\b)[\w:<>]+\s+(\w*(?:[Rr]ound|[Aa]rredond)\w*)\s*\(\s*(?:const\s+)?(?:double|float|qreal)\s*&?\s*\w+\s*[,)])"_s);
    QStringList found;
    if (file.path.startsWith(u"platform/numbers/"))
        return found; // the exact readings themselves
    const QSet<QString> own = ownRoundings(file);
    const auto report = [&](qsizetype at) {
        const int line = int(file.code.left(at).count(u'\n'));
        if (!saysNoMoney(file, line))
            found << u"%1:%2: %3"_s.arg(file.path).arg(line + 1).arg(file.lines[line].trimmed());
    };
    const auto judge = [&](qsizetype at, qsizetype open, bool needsScale) {
        const qsizetype close = bracketEnd(file.code, open);
        const QString argument = file.code.mid(open + 1, close - open - 1);
        if (needsScale && !scaled.match(argument).hasMatch())
            return;
        if (argument.contains(u"raw()"_s))
            return;
        report(at);
    };
    for (auto m = cutting.globalMatch(file.code); m.hasNext();) {
        const auto hit = m.next();
        const bool qualified = hit.captured(0).contains(u':');
        if (!qualified && own.contains(hit.captured(1)))
            continue;
        judge(hit.capturedStart(), hit.capturedEnd() - 1, false);
    }
    for (auto m = wholeCast.globalMatch(file.code); m.hasNext();) {
        const auto hit = m.next();
        judge(hit.capturedStart(), hit.capturedEnd() - 1, true);
    }
    for (auto m = helper.globalMatch(file.code); m.hasNext();)
        report(m.next().capturedStart(1));
    return found;
}

} // namespace

class TestTruncamentos : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void binaryFloatsInACut_data();
    void binaryFloatsInACut();
    void everyCutOfAStatementIsExact();
    void cutsInCpp_data();
    void cutsInCpp();
    void everyCutInCppIsExact();

private:
    Schema m_schema;
    QList<Source> m_files;
};

void TestTruncamentos::initTestCase()
{
    m_schema = readSchema();
    QVERIFY(m_schema.columns.value(u"nfentradas"_s).value(u"vltotalnf"_s));
    const QString root = qEnvironmentVariable("TARVELO_SOURCE_DIR");
    QVERIFY2(!root.isEmpty(), "TARVELO_SOURCE_DIR não definido");
    m_files = sourcescan::programSources(root);
    QVERIFY(m_files.size() > 100);
}

// Each form a binary float takes in a statement is found, and each way of
// making it exact is seen as one.
void TestTruncamentos::binaryFloatsInACut_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("floats"); // of the first cut, by how it is written
    QTest::newRow("coluna_double")
        << u"select truncate(nfentradas.vltotalnf, 2) * 100 from nfentradas"_s
        << QStringList{u"nfentradas.vltotalnf"_s};
    QTest::newRow("coluna_sem_tabela")
        << u"select round(sum(vlliq), 2) from pedidoitens"_s << QStringList{u"vlliq"_s};
    QTest::newRow("apelido")
        << u"update pedido p set p.vltotal = round(p.vlliquido - p.vldesconto, 2)"_s
        << QStringList{u"p.vlliquido"_s, u"p.vldesconto"_s};
    QTest::newRow("coluna_de_tabela_derivada")
        << u"update pedido p join (select sum(vlliq) as liq from pedidoitens) s set p.perlucro = truncate(s.liq * 100, 3)"_s
        << QStringList{u"s.liq"_s};
    QTest::newRow("derivada_exata") << u"select truncate(l.total, 2) from (select cast(i.qt as "
                                       u"decimal(20, 6)) * cast(i.punit as decimal(20, 6)) "
                                       u"as total from pedidoitens i) l"_s
                                    << QStringList{};
    QTest::newRow("valor_ligado") << u"select truncate(:vllucro, 3)"_s
                                  << QStringList{u":vllucro"_s};
    QTest::newRow("tornado_exato")
        << u"select truncate(cast(nfentradas.vltotalnf as decimal(20, 6)), 2) from nfentradas"_s
        << QStringList{};
    QTest::newRow("soma_exata")
        << u"select round(cast(sum(vlliq) as decimal(20, 6)), 2) from pedidoitens"_s
        << QStringList{};
    QTest::newRow("convertido_em_texto_nao")
        << u"select round(cast(vlliq as char), 2) from pedidoitens"_s << QStringList{u"vlliq"_s};
    QTest::newRow("coluna_decimal_e_inteiros")
        << u"select floor(count(*) / 2), ceil(codcli / 3) from cadcliente"_s << QStringList{};
    QTest::newRow("condicoes_nao_sao_valor")
        << u"select truncate(if(:ceara and p.vlipi > 0, 17, cast(:aliquota as decimal(12, 4))) * "
           u"case when :pu = 1 "
           u"then 2 else 3 end, 3) from cadprod p"_s
        << QStringList{};
    QTest::newRow("pedaco_emendado")
        << u"select truncate(%1, 2) from contasreceber cr"_s << QStringList{u"%1"_s};
}

void TestTruncamentos::binaryFloatsInACut()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, floats);
    const QList<Cut> cuts = Statement(m_schema, sql, true).cuts();
    QVERIFY(!cuts.isEmpty());
    QCOMPARE(cuts.first().floats, floats);
}

void TestTruncamentos::everyCutOfAStatementIsExact()
{
    const QList<Found> cuts = cutsIn(m_schema, m_files);
    QVERIFY(cuts.size() > 20);
    QStringList faults;
    for (const Found &f : cuts) {
        if (qEnvironmentVariableIsSet("TARVELO_CORTES"))
            qInfo().noquote() << f.where << f.cut.function + u'(' + f.cut.argument + u')';
        if (!f.cut.floats.isEmpty())
            faults << u"%1: %2(%3): %4"_s.arg(f.where, f.cut.function, f.cut.argument,
                                              f.cut.floats.join(u", "_s));
    }
    // Each on a line of its own: the test's message is cut at a length.
    for (const QString &fault : std::as_const(faults))
        qWarning().noquote() << fault;
    QVERIFY2(
        faults.isEmpty(),
        qPrintable(u"%1 cortes ou arredondamentos sobre um número binário (torne-o exato antes: "
                   u"cast(... as decimal(20, 6))), listados acima"_s.arg(faults.size())));
}

// Each form a truncation or rounding of a binary float takes in C++ is
// found, planted in a file of its own, and each exact way or marked figure
// is let through.
void TestTruncamentos::cutsInCpp_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("found");
    const auto row = [](const char *name, const char *code, int found) {
        QTest::newRow(name) << QString::fromUtf8(code) << found;
    };
    row("trunc", "const double t = std::trunc(total * 100) / 100;\n", 1);
    row("round", "const double t = std::round(total * 100) / 100;\n", 1);
    row("round_sem_std", "return round(total * 100) / 100;\n", 1);
    row("lround_e_llround", "qint64 a = std::lround(v * 100);\nqint64 b = llround(v * 100);\n", 2);
    row("qRound", "const int c = qRound(total * 100);\nconst qint64 d = qRound64(total * 100);\n", 2);
    row("nearbyint", "const double r = std::nearbyint(v * 100) / 100;\n", 1);
    row("roundToInteger", "const qint64 c = platform::roundToInteger(price * qt * 100);\n", 1);
    row("meio_somado", "const qint64 c = static_cast<qint64>(cents + 0.5);\n", 1);
    row("centavos_de_um_cast", "const qint64 c = qint64(v * 100);\n", 1);
    row("ajudante_proprio",
        "double roundTo(double value, int decimals)\n{\n    return QString::number(value, 'f', "
        "decimals).toDouble();\n}\n",
        1);
    row("arredondamento_duplo",
        "double lineTotal(double p, double q)\n{\n    return std::round(std::round(p * q * 10000.0) "
        "/ 100.0 + 1e-7) / 100.0;\n}\n",
        2);
    row("pelo_money", "return (price * qt).roundTo(2, RoundingMode::HalfAwayFromZero);\n", 0);
    row("contagem_exata", "const qint64 c = qRound64(m.raw() / 100.0);\n", 0);
    row("marcado", "// Dots of the label: not a money figure.\nconst int d = std::lround(mm * dpi);\n", 0);
    row("marcado_na_linha", "const int d = qRound(mm * dpi); // not a money figure\n", 0);
    row("funcao_propria_sobre_fracao",
        "Money round(Exact v, int decimals)\n{\n    return Money();\n}\nMoney a = round(E(x) * y, 2);\n", 0);
    row("cast_sem_centavos", "const int n = int(rows.size());\n", 0);
}

void TestTruncamentos::cutsInCpp()
{
    QFETCH(QString, code);
    QFETCH(int, found);
    const QStringList faults = cppCutsIn(sourcescan::lexed(u"sales/planted.cpp"_s, code));
    QVERIFY2(faults.size() == found, qPrintable(faults.join(u'\n')));
}

void TestTruncamentos::everyCutInCppIsExact()
{
    QStringList faults;
    for (const Source &file : std::as_const(m_files))
        faults << cppCutsIn(file);
    for (const QString &fault : std::as_const(faults))
        qWarning().noquote() << fault;
    QVERIFY2(
        faults.isEmpty(),
        qPrintable(
            u"%1 truncamentos ou arredondamentos em C++ sobre um número binário (use platform::Money "
            u"ou platform::Decimal, ou diga \"%2\" e por quê), listados acima"_s.arg(faults.size())
                .arg(kMarker)));
}

TARVELO_TEST_MAIN(TestTruncamentos)

#include "tst_truncamentos.moc"
