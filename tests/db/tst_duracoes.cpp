// A difference of times or dates written into a column fits that column: a
// TIME holds no more than 838:59:59 (about 35 days), and under the server's
// strict mode a longer time is refused with the whole transaction it stands
// in. So the sources are searched for every difference a statement works
// out (timediff, subtime, addtime, timestampdiff, datediff, sec_to_time…)
// where it is written (an UPDATE's SET, an INSERT's VALUES or SELECT list),
// and the most it can reach, after the least( and greatest( that hold it, is
// held against the column it goes into, whose type the schema gives; a
// figure of seconds goes into a TIME only through sec_to_time. A difference
// worked out in C++ (secsTo, daysTo, msecsTo) and bound or set into a row is
// refused: it belongs in the statement, where this check sees it.
#include "tests/db/sourcescan.h"
#include "tests/support/testsupport.h"

#include "platform/connection.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// ---- the schema ------------------------------------------------------------

struct ColumnType
{
    QString type;      // data_type: "time", "int", "decimal"…
    bool unsignedType = false;
    int precision = 0; // decimal
    int scale = 0;
};

using Schema = QHash<QString, QHash<QString, ColumnType>>; // table -> column

// The seconds a TIME holds either way: 838:59:59.
constexpr double kTimeSeconds = 838.0 * 3600 + 59 * 60 + 59;

// The values a column holds, in its own unit; none for a column that is no
// time and no figure (a date, a text): a difference has no place there.
std::optional<std::pair<double, double>> holds(const ColumnType &c)
{
    const auto whole = [&](double bits) -> std::pair<double, double> {
        const double half = std::pow(2.0, bits - 1);
        return c.unsignedType ? std::pair{0.0, 2 * half - 1} : std::pair{-half, half - 1};
    };
    if (c.type == u"time")
        return std::pair{-kTimeSeconds, kTimeSeconds};
    if (c.type == u"tinyint")
        return whole(8);
    if (c.type == u"smallint")
        return whole(16);
    if (c.type == u"mediumint")
        return whole(24);
    if (c.type == u"int")
        return whole(32);
    if (c.type == u"bigint")
        return whole(64);
    if (c.type == u"decimal") {
        const double most = std::pow(10.0, c.precision - c.scale) - 1;
        return std::pair{c.unsignedType ? 0.0 : -most, most};
    }
    if (c.type == u"double" || c.type == u"float")
        return std::pair{-1e300, 1e300};
    return std::nullopt;
}

// ---- statements ----------------------------------------------------------------

struct Tok
{
    enum Kind { Word, Number, Text, Param, Punct };
    Kind kind = Punct;
    QString text; // words in lower case
};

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
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'\'' || c == u'"') {
            qsizetype end = i + 1;
            while (end < n && sql[end] != c)
                end += sql[end] == u'\\' ? 2 : 1;
            out.append({Tok::Text, sql.mid(i + 1, end - i - 1)});
            i = end + 1;
        } else if (c == u'`') {
            const qsizetype end = sql.indexOf(u'`', i + 1);
            const qsizetype stop = end < 0 ? n : end;
            out.append({Tok::Word, sql.mid(i + 1, stop - i - 1).toLower()});
            i = stop + 1;
        } else if (c == u':' && i + 1 < n && wordChar(sql[i + 1])) {
            qsizetype end = i + 1;
            while (end < n && wordChar(sql[end]))
                ++end;
            out.append({Tok::Param, sql.mid(i, end - i)});
            i = end;
        } else if (c.isDigit()) {
            qsizetype end = i;
            while (end < n && (sql[end].isDigit() || sql[end] == u'.'))
                ++end;
            out.append({Tok::Number, sql.mid(i, end - i)});
            i = end;
        } else if (wordChar(c)) {
            qsizetype end = i;
            while (end < n && wordChar(sql[end]))
                ++end;
            out.append({Tok::Word, sql.mid(i, end - i).toLower()});
            i = end;
        } else {
            out.append({c == u'?' ? Tok::Param : Tok::Punct, QString(c)});
            ++i;
        }
    }
    return out;
}

// What a written value reaches: a time (in seconds) or a figure, from the
// least to the most.
struct Reach
{
    enum Kind { Figure, Time };
    Kind kind = Figure;
    double low = 0;
    double high = 0;
    bool difference = false; // a difference of times or dates stands in it
};

// The widest a difference of two moments of the server's calendar can be,
// in each unit (years 1000 to 9999).
double spanIn(const QString &unit)
{
    constexpr double days = 9000 * 365.2425;
    if (unit == u"microsecond")
        return days * 86400e6;
    if (unit == u"second")
        return days * 86400;
    if (unit == u"minute")
        return days * 1440;
    if (unit == u"hour")
        return days * 24;
    if (unit == u"day")
        return days;
    if (unit == u"week")
        return days / 7;
    if (unit == u"month")
        return 9000 * 12;
    if (unit == u"quarter")
        return 9000 * 4;
    return 9000; // year
}

const QSet<QString> &differenceWords()
{
    static const QSet<QString> words{u"timediff"_s, u"subtime"_s, u"addtime"_s, u"timestampdiff"_s,
                                     u"datediff"_s, u"sec_to_time"_s, u"period_diff"_s, u"to_seconds"_s,
                                     u"to_days"_s, u"unix_timestamp"_s, u"time_to_sec"_s};
    return words;
}

class Statement
{
public:
    explicit Statement(const QString &sql) : t(tokenize(sql)) {}

    // A difference written into a column: where, and what it reaches.
    struct Write
    {
        QString table;    // empty when the statement does not say
        QString column;
        QStringList tables; // those it may be in, when the statement names several
        QString value;    // the value as written
        Reach reach;
    };

    // Every value the statement writes with a difference in it; `found` is
    // false when a difference stands where this reading cannot tell whether
    // it is written (a piece of a statement put together by code).
    QList<Write> writes(bool &found) const
    {
        found = true;
        QList<Write> out;
        bool hasDifference = false;
        for (qsizetype i = 0; i + 1 < t.size(); ++i)
            hasDifference |= isDifferenceCall(i);
        if (!hasDifference)
            return out;
        qsizetype i = 0;
        while (i < t.size() && t[i].text == u"(")
            ++i;
        if (is(i, "select") || is(i, "with") || is(i, "delete"))
            return out;
        if (is(i, "insert") || is(i, "replace")) {
            ++i;
            while (is(i, "ignore") || is(i, "low_priority") || is(i, "delayed") || is(i, "high_priority"))
                ++i;
            if (is(i, "into"))
                ++i;
            if (i >= t.size() || t[i].kind != Tok::Word) {
                found = false;
                return out;
            }
            const QString table = t[i++].text;
            QStringList columns;
            if (i < t.size() && t[i].text == u"(" && !is(i + 1, "select")) {
                const qsizetype close = closing(i);
                for (const auto &[cb, ce] : split(i + 1, close))
                    columns << t[ce - 1].text;
                i = close + 1;
            }
            while (i < t.size() && t[i].text == u"(")
                ++i;
            QList<std::pair<qsizetype, qsizetype>> values;
            if (is(i, "select")) {
                const qsizetype from = topLevel(i + 1, t.size(), {u"from"_s});
                values = split(i + 1, from);
            } else if ((is(i, "values") || is(i, "value")) && i + 1 < t.size() && t[i + 1].text == u"(") {
                values = split(i + 2, closing(i + 1));
            } else if (is(i, "set")) {
                assignments(i + 1, {{table, table}}, out);
                return out;
            }
            for (int k = 0; k < values.size(); ++k) {
                const auto [b, e] = values[k];
                if (!containsDifference(b, e))
                    continue;
                out.append({table, k < columns.size() ? columns[k] : QString(), {table}, spelled(b, e), reach(b, e)});
            }
            const qsizetype duplicate = topLevel(i, t.size(), {u"duplicate"_s});
            if (duplicate + 2 < t.size() && is(duplicate + 1, "key") && is(duplicate + 2, "update"))
                assignments(duplicate + 3, {{table, table}}, out);
        } else if (is(i, "update")) {
            ++i;
            while (is(i, "low_priority") || is(i, "ignore"))
                ++i;
            const qsizetype set = topLevel(i, t.size(), {u"set"_s});
            assignments(set + 1, tables(i, set), out);
        } else {
            found = false;
        }
        return out;
    }

private:
    QList<Tok> t;

    bool is(qsizetype i, const char *word) const
    {
        return i >= 0 && i < t.size() && t[i].kind == Tok::Word && t[i].text == QLatin1StringView(word);
    }

    bool isDifferenceCall(qsizetype i) const
    {
        return t[i].kind == Tok::Word && differenceWords().contains(t[i].text) && i + 1 < t.size() &&
               t[i + 1].text == u"(";
    }

    bool containsDifference(qsizetype b, qsizetype e) const
    {
        for (qsizetype i = b; i < e; ++i)
            if (isDifferenceCall(i))
                return true;
        return false;
    }

    qsizetype closing(qsizetype open) const
    {
        int depth = 0;
        for (qsizetype i = open; i < t.size(); ++i) {
            if (t[i].text == u"(")
                ++depth;
            else if (t[i].text == u")" && --depth == 0)
                return i;
        }
        return t.size();
    }

    // The first of `words` at the top level between b and e, else e.
    qsizetype topLevel(qsizetype b, qsizetype e, const QSet<QString> &words) const
    {
        int depth = 0;
        for (qsizetype i = b; i < e; ++i) {
            if (t[i].text == u"(")
                ++depth;
            else if (t[i].text == u")")
                --depth;
            else if (depth == 0 && (t[i].kind == Tok::Word || t[i].kind == Tok::Punct) && words.contains(t[i].text))
                return i;
        }
        return e;
    }

    QList<std::pair<qsizetype, qsizetype>> split(qsizetype b, qsizetype e, const QString &by = u","_s) const
    {
        QList<std::pair<qsizetype, qsizetype>> parts;
        qsizetype start = b;
        int depth = 0;
        for (qsizetype i = b; i < e; ++i) {
            if (t[i].text == u"(")
                ++depth;
            else if (t[i].text == u")")
                --depth;
            else if (depth == 0 && t[i].kind == Tok::Punct && t[i].text == by) {
                parts.append({start, i});
                start = i + 1;
            }
        }
        if (start < e)
            parts.append({start, e});
        return parts;
    }

    QString spelled(qsizetype b, qsizetype e) const
    {
        QStringList words;
        for (qsizetype i = b; i < e; ++i)
            words << (t[i].kind == Tok::Text ? u'\'' + t[i].text + u'\'' : t[i].text);
        return words.join(u' ').replace(u" ( "_s, u"("_s).replace(u" )"_s, u")"_s).replace(u" ,"_s, u","_s);
    }

    // The tables an UPDATE names before its SET, by alias and by name.
    QHash<QString, QString> tables(qsizetype b, qsizetype e) const
    {
        QHash<QString, QString> out;
        static const QSet<QString> joins{u"join"_s, u"straight_join"_s, u","_s};
        bool expectTable = true;
        int depth = 0;
        for (qsizetype i = b; i < e; ++i) {
            if (t[i].text == u"(") {
                ++depth;
                continue;
            }
            if (t[i].text == u")") {
                --depth;
                continue;
            }
            if (depth > 0)
                continue;
            if (joins.contains(t[i].text)) {
                expectTable = true;
            } else if (expectTable && t[i].kind == Tok::Word) {
                const QString table = t[i].text;
                out.insert(table, table);
                qsizetype next = i + 1;
                if (is(next, "as"))
                    ++next;
                if (next < e && t[next].kind == Tok::Word && !is(next, "on") && !is(next, "join") &&
                    !is(next, "left") && !is(next, "inner") && !is(next, "straight_join") && !is(next, "using"))
                    out.insert(t[next].text, table);
                expectTable = false;
            }
        }
        return out;
    }

    void assignments(qsizetype b, const QHash<QString, QString> &tables, QList<Write> &out) const
    {
        const qsizetype e = topLevel(b, t.size(), {u"where"_s, u"order"_s, u"limit"_s});
        for (const auto &[pb, pe] : split(b, e)) {
            const qsizetype eq = topLevel(pb, pe, {u"="_s});
            if (eq >= pe || !containsDifference(eq + 1, pe))
                continue;
            QString table, column;
            if (eq - pb == 3 && t[pb + 1].text == u".") {
                table = tables.value(t[pb].text, t[pb].text);
                column = t[pb + 2].text;
            } else {
                column = t[eq - 1].text;
            }
            QStringList named = tables.values();
            named.removeDuplicates();
            out.append({table, column, named, spelled(eq + 1, pe), reach(eq + 1, pe)});
        }
    }

    std::optional<double> number(qsizetype b, qsizetype e) const
    {
        if (e - b == 1 && t[b].kind == Tok::Number)
            return t[b].text.toDouble();
        if (e - b == 2 && t[b].text == u"-" && t[b + 1].kind == Tok::Number)
            return -t[b + 1].text.toDouble();
        return std::nullopt;
    }

    // What the value between b and e can reach. What is not worked out here
    // (a column, a figure bound, an unknown function) reaches anything when
    // a difference stands in it, else is taken for no difference at all.
    Reach reach(qsizetype b, qsizetype e) const
    {
        while (e - b >= 2 && t[b].text == u"(" && closing(b) == e - 1) {
            ++b;
            --e;
        }
        const bool difference = containsDifference(b, e);
        const Reach wide{Reach::Figure, -1e300, 1e300, difference};
        if (const auto n = number(b, e))
            return {Reach::Figure, *n, *n, false};
        // A sum or a subtraction at the top level.
        const qsizetype plus = topLevel(b + 1, e, {u"+"_s, u"-"_s});
        if (plus < e && plus > b) {
            const Reach l = reach(b, plus);
            const Reach r = reach(plus + 1, e);
            if (!l.difference && !r.difference)
                return {Reach::Figure, 0, 0, false};
            if (!number(b, plus) && !number(plus + 1, e))
                return wide;
            Reach out = l.difference ? l : r;
            const double k = l.difference ? r.low : l.low;
            if (t[plus].text == u"+") {
                out.low += k;
                out.high += k;
            } else if (l.difference) {
                out.low -= k;
                out.high -= k;
            } else {
                out = {Reach::Figure, k - r.high, k - r.low, true};
            }
            return out;
        }
        if (!(t[b].kind == Tok::Word && b + 1 < e && t[b + 1].text == u"(" && closing(b + 1) == e - 1))
            return difference ? wide : Reach{Reach::Figure, 0, 0, false};
        const QString name = t[b].text;
        const auto args = split(b + 2, e - 1);
        QList<Reach> reaches;
        for (const auto &[ab, ae] : args)
            reaches << reach(ab, ae);
        const auto timeSpan = [] { return Reach{Reach::Time, -spanIn(u"second"_s), spanIn(u"second"_s), true}; };
        if (name == u"timediff" || name == u"subtime" || name == u"addtime")
            return timeSpan();
        if (name == u"datediff")
            return {Reach::Figure, -spanIn(u"day"_s), spanIn(u"day"_s), true};
        if (name == u"timestampdiff" && !args.isEmpty()) {
            const double span = spanIn(t[args[0].first].text);
            return {Reach::Figure, -span, span, true};
        }
        if (name == u"period_diff")
            return {Reach::Figure, -spanIn(u"month"_s), spanIn(u"month"_s), true};
        if ((name == u"sec_to_time" || name == u"time_to_sec") && reaches.size() == 1) {
            Reach r = reaches[0];
            r.kind = name == u"sec_to_time" ? Reach::Time : Reach::Figure;
            // A time of day read as seconds reaches no further than a TIME.
            if (name == u"time_to_sec" && !r.difference)
                r = {Reach::Figure, -kTimeSeconds, kTimeSeconds, false};
            return r;
        }
        if ((name == u"least" || name == u"greatest") && !reaches.isEmpty()) {
            Reach out = reaches[0];
            for (qsizetype k = 0; k < reaches.size(); ++k) {
                const Reach &r = reaches[k];
                if (!r.difference && !number(args[k].first, args[k].second))
                    return wide; // held by what the statement cannot tell
                out.low = name == u"least" ? std::min(out.low, r.low) : std::max(out.low, r.low);
                out.high = name == u"least" ? std::min(out.high, r.high) : std::max(out.high, r.high);
                out.difference |= r.difference;
                if (r.difference)
                    out.kind = r.kind;
            }
            return out;
        }
        if ((name == u"ifnull" || name == u"coalesce" || name == u"if") && !reaches.isEmpty()) {
            Reach out{Reach::Figure, 1e300, -1e300, true};
            for (qsizetype k = name == u"if" ? 1 : 0; k < reaches.size(); ++k) {
                const Reach &r = reaches[k];
                if (r.difference)
                    out.kind = r.kind;
                out.low = std::min(out.low, r.low);
                out.high = std::max(out.high, r.high);
            }
            return out;
        }
        if (name == u"abs" && reaches.size() == 1) {
            const Reach r = reaches[0];
            return {r.kind, 0, std::max(std::abs(r.low), std::abs(r.high)), r.difference};
        }
        return difference ? wide : Reach{Reach::Figure, 0, 0, false};
    }
};

// A write found, and why it does not fit (empty when it does).
struct Found
{
    QString where; // file:line
    QString target;
    QString value;
    QString fault;
};

QString targetOf(const Statement::Write &w)
{
    return (w.table.isEmpty() ? u"?"_s : w.table) + u'.' + (w.column.isEmpty() ? u"?"_s : w.column);
}

QString number(double v)
{
    if (std::abs(v) >= 1e15)
        return v < 0 ? u"-∞"_s : u"∞"_s;
    return QString::number(v, 'f', 0);
}

// The table of a column the statement does not qualify: the one of its
// tables that has it.
Statement::Write resolved(const Schema &schema, Statement::Write w)
{
    if (w.table.isEmpty()) {
        QStringList having;
        for (const QString &table : w.tables)
            if (schema.value(table).contains(w.column))
                having << table;
        if (having.size() == 1)
            w.table = having.first();
    }
    return w;
}

// Why the write does not fit its column, or nothing.
QString faultOf(const Schema &schema, const Statement::Write &w)
{
    if (w.table.isEmpty() || w.column.isEmpty())
        return u"não se sabe em que coluna a diferença é gravada"_s;
    if (!schema.contains(w.table) || !schema[w.table].contains(w.column))
        return u"coluna desconhecida no esquema"_s;
    const ColumnType &c = schema[w.table][w.column];
    const auto range = holds(c);
    if (!range)
        return u"uma diferença numa coluna %1"_s.arg(c.type);
    if (c.type == u"time" && w.reach.kind != Reach::Time)
        return u"um número de segundos numa coluna time (lido como HHMMSS): passe por sec_to_time"_s;
    if (c.type != u"time" && w.reach.kind == Reach::Time)
        return u"um tempo numa coluna %1 (lido como HHMMSS): passe por time_to_sec ou timestampdiff"_s.arg(c.type);
    if (w.reach.low < range->first || w.reach.high > range->second)
        return u"chega de %1 a %2, a coluna %3 guarda de %4 a %5"_s.arg(number(w.reach.low), number(w.reach.high),
                                                                           c.type, number(range->first),
                                                                           number(range->second));
    return {};
}

// ---- the sources ---------------------------------------------------------------

// A source as this check reads it: plain literals joined by a `+` too, so a
// statement put together in pieces is read whole.
sourcescan::Source lexed(const QString &path, const QString &text)
{
    return sourcescan::lexed(path, text, sourcescan::Joins::Added);
}

// Every difference of times or dates the statements of this file write.
QList<Found> writesIn(const Schema &schema, const sourcescan::Source &file)
{
    QList<Found> out;
    for (const sourcescan::Literal &literal : file.literals) {
        bool found = true;
        const auto writes = Statement(literal.text).writes(found);
        const QString where = u"%1:%2"_s.arg(file.path).arg(literal.line);
        if (!found)
            out.append({where, u"?"_s, literal.text.simplified().left(120),
                        u"uma diferença num pedaço de comando: não se sabe se é gravada, nem onde"_s});
        for (const Statement::Write &write : writes) {
            const Statement::Write w = resolved(schema, write);
            out.append({where, targetOf(w), w.value, faultOf(schema, w)});
        }
    }
    return out;
}

// A difference worked out in C++ and handed to a write: bound to a statement,
// set into a dataset's field, or given a name first that is.
QList<Found> cppWritesIn(const sourcescan::Source &file)
{
    QList<Found> out;
    const QString &code = file.code;
    static const QRegularExpression difference(uR"(\.\s*(secsTo|msecsTo|daysTo|elapsed)\s*\()"_s);
    static const QRegularExpression writes(uR"(\b(bind|bindValue|addBindValue|setValue|execute|ExecSQL)\s*\()"_s);
    // A declaration: `const qint64 days = ...`, `auto late{...`.
    static const QRegularExpression named(uR"(^\s*(?:const\s+)?[\w:<>]+\s+(\w+)\s*(?:=(?!=)|\{))"_s);
    const auto statementAround = [&](qsizetype at) {
        qsizetype b = at;
        while (b > 0 && code[b - 1] != u';' && code[b - 1] != u'{' && code[b - 1] != u'}')
            --b;
        qsizetype e = code.indexOf(u';', at);
        return std::pair{b, e < 0 ? code.size() : e};
    };
    auto it = difference.globalMatch(code);
    while (it.hasNext()) {
        const auto m = it.next();
        const auto [b, e] = statementAround(m.capturedStart());
        const QString statement = code.mid(b, e - b);
        const int line = int(code.left(m.capturedStart()).count(u'\n')) + 1;
        const QString where = u"%1:%2"_s.arg(file.path).arg(line);
        if (writes.match(statement).hasMatch()) {
            out.append({where, u"?"_s, statement.simplified(), u"uma diferença calculada em C++ gravada numa coluna"_s});
            continue;
        }
        // A name given the difference, later handed to a write.
        const auto n = named.match(code.mid(b, m.capturedStart() - b));
        if (!n.hasMatch())
            continue;
        const QRegularExpression use(u"\\b%1\\b"_s.arg(QRegularExpression::escape(n.captured(1))));
        auto uses = use.globalMatch(code, e);
        while (uses.hasNext()) {
            const auto u = uses.next();
            const auto [ub, ue] = statementAround(u.capturedStart());
            if (writes.match(code.mid(ub, ue - ub)).hasMatch()) {
                out.append({where, u"?"_s, statement.simplified(),
                            u"uma diferença calculada em C++ gravada numa coluna (por %1)"_s.arg(n.captured(1))});
                break;
            }
        }
    }
    return out;
}

QStringList faults(const QList<Found> &found)
{
    QStringList out;
    for (const Found &f : found)
        if (!f.fault.isEmpty())
            out << u"%1: %2 <- %3: %4"_s.arg(f.where, f.target, f.value, f.fault);
    return out;
}

} // namespace

class TestDuracoes : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void differencesInAStatement_data();
    void differencesInAStatement();
    void differencesWorkedOutInCpp();
    void everyDifferenceFitsItsColumn();

private:
    Schema m_schema;
};

void TestDuracoes::initTestCase()
{
    QSqlQuery q(tests::TestDatabase::connection().database_());
    QVERIFY(q.exec(u"select lower(table_name), lower(column_name), data_type, column_type, "
                   u"ifnull(numeric_precision, 0), ifnull(numeric_scale, 0) "
                   u"from information_schema.columns where table_schema = database()"_s));
    while (q.next())
        m_schema[q.value(0).toString()].insert(
            q.value(1).toString(), {q.value(2).toString(), q.value(3).toString().contains(u"unsigned"_s),
                                    q.value(4).toInt(), q.value(5).toInt()});
    QCOMPARE(m_schema.value(u"situacao"_s).value(u"permanencia"_s).type, u"time"_s);
    // Planted columns of the kinds the schema may not have.
    m_schema[u"plantada"_s] = {{u"dias"_s, {u"smallint"_s}}, {u"quando"_s, {u"date"_s}},
                               {u"segundos"_s, {u"int"_s}}, {u"valor"_s, {u"decimal"_s, false, 8, 2}}};
}

// Each form of write is found and its reach held against its column.
void TestDuracoes::differencesInAStatement_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("found"); // table.column: fault, or "ok"
    const QString tooLongForATime = u"situacao.permanencia: chega de -284012568000 a 284012568000, a coluna "
                                    u"time guarda de -3020399 a 3020399"_s;
    QTest::newRow("timediff_num_time") << uR"(
        update situacao
        set DiasDemora = timestampdiff(day, DataHoraInicio, current_date),
            permanencia = timediff(current_timestamp, DataHoraInicio)
        where codSituacao = :codsituacao)"_s
        << QStringList{u"situacao.diasdemora: ok"_s, tooLongForATime};
    QTest::newRow("segundos_contidos") << uR"(
        update situacao join pedidoitens on pedidoitens.coditem = situacao.codItem
        set situacao.permanencia = sec_to_time(least(greatest(
                timestampdiff(second, situacao.DataHoraInicio, current_timestamp), 0), 3020399))
        where pedidoitens.numped = :numped)"_s
        << QStringList{u"situacao.permanencia: ok"_s};
    QTest::newRow("contido_alem_do_time") << uR"(
        update situacao s
        set s.permanencia = sec_to_time(least(timestampdiff(second, s.DataHoraInicio, now()), 3100000)))"_s
        << QStringList{u"situacao.permanencia: chega de -284012568000 a 3100000, a coluna time guarda de "
                       u"-3020399 a 3020399"_s};
    QTest::newRow("segundos_sem_sec_to_time") << uR"(
        update situacao
        set permanencia = least(greatest(timestampdiff(second, DataHoraInicio, now()), 0), 3020399))"_s
        << QStringList{u"situacao.permanencia: um número de segundos numa coluna time (lido como HHMMSS): "
                       u"passe por sec_to_time"_s};
    QTest::newRow("insert_select") << uR"(
        insert into plantada (dias, segundos, valor)
        select datediff(current_date, dtpedido), timestampdiff(second, dtpedido, now()),
               timestampdiff(month, dtpedido, now())
        from pedido where numped = :numped)"_s
        << QStringList{u"plantada.dias: chega de -3287183 a 3287183, a coluna smallint guarda de -32768 a 32767"_s,
                       u"plantada.segundos: chega de -284012568000 a 284012568000, a coluna int guarda de "
                       u"-2147483648 a 2147483647"_s,
                       u"plantada.valor: ok"_s};
    QTest::newRow("insert_values") << uR"(
        insert into plantada (quando, dias) values (current_date - interval 1 day, greatest(least(
            datediff(current_date, :dia), 30000), -1))"_s
        << QStringList{u"plantada.dias: ok"_s};
    QTest::newRow("portador_subtime") << uR"(
        insert into portador set DtPorte = current_date, HrPorte = subtime(current_time, :hora))"_s
        << QStringList{u"portador.hrporte: chega de -284012568000 a 284012568000, a coluna time guarda de "
                       u"-3020399 a 3020399"_s};
    QTest::newRow("tempo_numa_data") << uR"(
        update plantada set quando = timediff(now(), :desde))"_s
        << QStringList{u"plantada.quando: uma diferença numa coluna date"_s};
    // Reads: a list, a condition, a deletion's condition.
    QTest::newRow("leituras") << uR"(
        update situacao set status = 'ATRASADO'
        where timestampdiff(day, DataHoraInicio, current_date) > 30)"_s
        << QStringList{};
    QTest::newRow("select") << u"select timediff(now(), DataHoraInicio) from situacao"_s << QStringList{};
}

void TestDuracoes::differencesInAStatement()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, found);
    bool complete = true;
    QStringList got;
    for (const Statement::Write &write : Statement(sql).writes(complete)) {
        const Statement::Write w = resolved(m_schema, write);
        const QString fault = faultOf(m_schema, w);
        got << targetOf(w) + u": "_s + (fault.isEmpty() ? u"ok"_s : fault);
    }
    QVERIFY(complete);
    QCOMPARE(got, found);
}

// A difference worked out in C++ reaches a column only through a statement
// that says it; one bound or set, straight or through a name, is found.
void TestDuracoes::differencesWorkedOutInCpp()
{
    const QString source = uR"cpp(
void a(platform::Query &q, const QDateTime &start, const QDateTime &end)
{
    q.bind(u"hora"_s, QTime(0, 0).addSecs(start.secsTo(end)));
}
void b(platform::Query *tbl, const QDate &from, const QDate &to)
{
    const qint64 days = from.daysTo(to);
    if (days > 5)
        warn();
    tbl->FieldByName(u"DiasDemora"_s).setValue(days);
}
bool c(const QDate &from, const QDate &today)
{
    return from.daysTo(today) > 5; // a question, nothing written
}
void d(const QList<Period> &periods)
{
    int cost = 0;
    for (const auto &p : periods)
        cost += int(p.first.daysTo(p.last) + 1);
    show(cost);
}
)cpp"_s;
    QStringList got;
    for (const Found &f : cppWritesIn(lexed(u"x.cpp"_s, source)))
        got << f.where + u' ' + f.fault;
    QCOMPARE(got, (QStringList{u"x.cpp:4 uma diferença calculada em C++ gravada numa coluna"_s,
                               u"x.cpp:8 uma diferença calculada em C++ gravada numa coluna (por days)"_s}));
    // A piece of a statement put together by code is not read as fitting.
    QCOMPARE(faults(writesIn(m_schema, lexed(u"y.cpp"_s, uR"cpp(
const QString set = QStringLiteral(", permanencia = timediff(now(), DataHoraInicio)");
)cpp"_s))).size(), 1);
}

void TestDuracoes::everyDifferenceFitsItsColumn()
{
    const QString root = qEnvironmentVariable("TARVELO_SOURCE_DIR");
    QVERIFY2(!root.isEmpty(), "TARVELO_SOURCE_DIR não definido");
    QList<Found> found;
    for (const sourcescan::Source &file : sourcescan::programSources(root, {u"db/"_s}, sourcescan::Joins::Added))
        found << writesIn(m_schema, file) << cppWritesIn(file);
    QStringList targets;
    for (const Found &f : found) {
        targets << f.target;
        if (qEnvironmentVariableIsSet("TARVELO_DURACOES"))
            qInfo().noquote() << f.where << f.target << "<-" << f.value << (f.fault.isEmpty() ? "ok" : "FALHA");
    }
    // The writes this program is known to make are among those found.
    QVERIFY2(targets.count(u"situacao.permanencia"_s) >= 2, qPrintable(targets.join(u", "_s)));
    QVERIFY2(targets.contains(u"situacao.diasdemora"_s), qPrintable(targets.join(u", "_s)));
    const QStringList wrong = faults(found);
    QVERIFY2(wrong.isEmpty(), qPrintable(u"Diferenças de tempos ou datas gravadas onde não cabem:\n"_s
                                         + wrong.join(u'\n')));
}

TARVELO_TEST_MAIN(TestDuracoes)
#include "tst_duracoes.moc"
