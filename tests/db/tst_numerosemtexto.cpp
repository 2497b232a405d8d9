// A figure is never turned into text and read back as a figure: a money
// total, a quantity or a key code made text (a value's toString, a field's
// AsString, QString::number, FloatToStr, FormatFloat, IntToStr) and then read
// (toLongLong, toDouble, toInt, StrToFloat, Money::parse…) comes back as
// another figure, or as none, wherever the text takes a form its reader does
// not expect: a double's shortest form writes 100000 as "1e+05", whose digits
// before the first "." are 1; a float's text drops what its digits do not
// show. The figure is read as a figure where it is had.
//
// The program's sources are searched, not a list kept, so a place written
// later is checked the day it is: every reader whose text is made of a
// figure, straight ("v.toString().toLongLong()", through DigitsOnly, trimmed,
// section…) or through a local given such a text, up to its function's end.
// A text that holds no figure but a text (a code kept in a text column, a
// value the program read as text) says so, "held as text", on its line or in
// the comment just above its statement, or above the local's.
#include "tests/db/sourcescan.h"
#include "tests/support/testsupport.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace numbertext {

using sourcescan::Source;

// What makes a text of a figure.
const QSet<QString> kMakers{u"number"_s, u"FloatToStr"_s, u"FloatToStrF"_s, u"FormatFloat"_s,
                            u"IntToStr"_s, u"toString"_s, u"AsString"_s,    u"CurrToStr"_s};
// What keeps a text a text, the figure's still in it.
const QSet<QString> kKeepsText{u"DigitsOnly"_s, u"StripDots"_s, u"trimmed"_s, u"simplified"_s, u"section"_s,
                               u"remove"_s,     u"replace"_s,   u"mid"_s,     u"left"_s,       u"right"_s,
                               u"chopped"_s,    u"sliced"_s,    u"first"_s,   u"last"_s,       u"QString"_s};

constexpr auto kMarker = "held as text";

bool wordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Where the bracket opened at `open` closes (or the end).
qsizetype closing(const QString &code, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < code.size(); ++i) {
        if (code[i] == u'(' || code[i] == u'[' || code[i] == u'{')
            ++depth;
        else if (code[i] == u')' || code[i] == u']' || code[i] == u'}') {
            if (--depth == 0)
                return i;
        }
    }
    return code.size();
}

// The first argument of a call whose bracket opens at `open`.
QString firstArgument(const QString &code, qsizetype open)
{
    const qsizetype end = closing(code, open);
    int depth = 0;
    for (qsizetype i = open + 1; i < end; ++i) {
        if (code[i] == u'(' || code[i] == u'[' || code[i] == u'{')
            ++depth;
        else if (code[i] == u')' || code[i] == u']' || code[i] == u'}')
            --depth;
        else if (code[i] == u',' && depth == 0)
            return code.mid(open + 1, i - open - 1);
    }
    return code.mid(open + 1, end - open - 1);
}

// Whether the expression's value is a text made of a figure: along its
// chain of calls (not into their arguments, but into the text a call that
// keeps a text is given) one of them makes a figure's text, or it starts at
// one of `locals`.
bool carriesFigureText(const QString &expr, const QSet<QString> &locals)
{
    qsizetype i = 0;
    while (i < expr.size() && expr[i].isSpace())
        ++i;
    qsizetype w = i;
    while (w < expr.size() && wordChar(expr[w]))
        ++w;
    if (w > i && locals.contains(expr.mid(i, w - i))) {
        qsizetype after = w;
        while (after < expr.size() && expr[after].isSpace())
            ++after;
        if (after >= expr.size() || expr[after] != u'(')
            return true;
    }
    for (; i < expr.size(); ++i) {
        if (expr[i] == u'(' || expr[i] == u'[' || expr[i] == u'{') {
            i = closing(expr, i);
            continue;
        }
        if (!wordChar(expr[i]) || (i > 0 && wordChar(expr[i - 1])))
            continue;
        qsizetype end = i;
        while (end < expr.size() && wordChar(expr[end]))
            ++end;
        qsizetype open = end;
        while (open < expr.size() && expr[open].isSpace())
            ++open;
        if (open >= expr.size() || expr[open] != u'(') {
            i = end - 1;
            continue;
        }
        const QString name = expr.mid(i, end - i);
        if (kMakers.contains(name))
            return true;
        if (kKeepsText.contains(name) && carriesFigureText(firstArgument(expr, open), locals))
            return true;
        i = closing(expr, open);
    }
    return false;
}

// The operand a member call after `dot` is made on: the chain of names,
// calls and subscripts that ends there.
QString operandBefore(const QString &code, qsizetype dot)
{
    qsizetype j = dot - 1;
    while (j >= 0) {
        while (j >= 0 && code[j].isSpace())
            --j;
        if (j < 0)
            break;
        if (code[j] == u')' || code[j] == u']') {
            int depth = 0;
            for (; j >= 0; --j) {
                if (code[j] == u')' || code[j] == u']')
                    ++depth;
                else if ((code[j] == u'(' || code[j] == u'[') && --depth == 0)
                    break;
            }
            --j;
            continue;
        }
        if (!wordChar(code[j]))
            break;
        while (j >= 0 && wordChar(code[j]))
            --j;
        qsizetype k = j;
        while (k >= 0 && code[k].isSpace())
            --k;
        if (k >= 0 && code[k] == u'.') {
            j = k - 1;
            continue;
        }
        if (k >= 1 && (code.mid(k - 1, 2) == u"->" || code.mid(k - 1, 2) == u"::")) {
            j = k - 2;
            continue;
        }
        break;
    }
    return code.mid(j + 1, dot - j - 1);
}

struct Found
{
    QString where; // path:line
    QString what;
};

// Whether the reader at `at` says its text holds no figure: on its line or
// in the comment block just above its statement.
bool declared(const Source &file, qsizetype at)
{
    qsizetype start = at;
    while (start > 0 && file.code[start - 1] != u';' && file.code[start - 1] != u'{' && file.code[start - 1] != u'}')
        --start;
    while (start < at && file.code[start].isSpace())
        ++start;
    const int first = file.lineOf(start);
    const int last = file.lineOf(at);
    for (int line = first; line <= last; ++line) {
        if (file.lines.value(line - 1).contains(QLatin1StringView(kMarker)))
            return true;
    }
    for (int line = first - 1; line >= 1 && file.lines.value(line - 1).trimmed().startsWith(u"//"); --line) {
        if (file.lines.value(line - 1).contains(QLatin1StringView(kMarker)))
            return true;
    }
    return false;
}

QList<Found> roundTripsIn(const Source &file)
{
    static const QRegularExpression local(
        uR"((?:\bQString|\bauto)\s+(?:const\s+)?(\w+)\s*=\s*([^;]*);)"_s);
    static const QRegularExpression member(
        uR"(\.\s*(toDouble|toFloat|toLongLong|toLong|toInt|toUInt|toULongLong|toShort)\s*\()"_s);
    static const QRegularExpression function(
        uR"(\b(StrToFloat|TryStrToFloat|StrToInt|TryStrToInt|StrToInt64|Money::parse|Money::tryParse|Money::parseTyped|Money::tryParseTyped|typedNumberText|readTypedNumber)\s*\()"_s);
    static const QRegularExpression functionEnd(uR"(\n\})"_s);
    const QString &code = file.code;

    // The locals given a figure's text, each with where it is given and
    // where its function ends.
    struct Local
    {
        QString name;
        qsizetype from = 0;
        qsizetype to = 0;
    };
    QList<Local> locals;
    for (auto m = local.globalMatch(code); m.hasNext();) {
        const auto match = m.next();
        QSet<QString> before;
        for (const Local &l : std::as_const(locals)) {
            if (l.from < match.capturedStart() && match.capturedStart() < l.to)
                before.insert(l.name);
        }
        if (!carriesFigureText(match.captured(2), before) || declared(file, match.capturedStart()))
            continue;
        const auto end = functionEnd.match(code, match.capturedEnd());
        locals.append({match.captured(1), match.capturedEnd(), end.hasMatch() ? end.capturedStart() : code.size()});
    }
    const auto localsAt = [&](qsizetype at) {
        QSet<QString> names;
        for (const Local &l : std::as_const(locals)) {
            if (l.from <= at && at < l.to)
                names.insert(l.name);
        }
        return names;
    };

    QList<Found> found;
    const auto add = [&](qsizetype at, const QString &what) {
        if (!declared(file, at))
            found.append({u"%1:%2"_s.arg(file.path).arg(file.lineOf(at)), what.simplified()});
    };
    for (auto m = member.globalMatch(code); m.hasNext();) {
        const auto match = m.next();
        const QString operand = operandBefore(code, match.capturedStart());
        if (carriesFigureText(operand, localsAt(match.capturedStart())))
            add(match.capturedStart(), operand + u'.' + match.captured(1));
    }
    for (auto m = function.globalMatch(code); m.hasNext();) {
        const auto match = m.next();
        if (match.capturedStart() > 0 && (wordChar(code[match.capturedStart() - 1])))
            continue;
        const QString argument = firstArgument(code, match.capturedEnd() - 1);
        if (carriesFigureText(argument, localsAt(match.capturedStart())))
            add(match.capturedStart(), match.captured(1) + u'(' + argument + u')');
    }
    return found;
}

} // namespace numbertext

using namespace numbertext;

class TestNumerosEmTexto : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readingsFound_data();
    void readingsFound();
    void noFigureReadBackFromItsText();
};

// The forms a figure's text takes on its way back, and readings that are no
// round trip (a figure made text for a person, a text read as a figure).
void TestNumerosEmTexto::readingsFound_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("found");
    const auto row = [](const char *name, const char *source, bool found) {
        QTest::newRow(name) << QString::fromUtf8(source) << found;
    };
    row("total_em_centavos",
        "void f()\n{\n    const QString total = sql::value(kTotal, {}).toString();\n"
        "    const qint64 most = total.section(u'.', 0, 0).toLongLong();\n}\n",
        true);
    row("digitos_de_um_preco", "void f(double kit)\n{\n    if (DigitsOnly(FloatToStr(kit)).toDouble() == 0)\n        warn();\n}\n",
        true);
    row("soma_do_servidor", "Money f(const QVariant &v)\n{\n    return Money::parse(v.toString(), u'.');\n}\n", true);
    row("codigo_de_campo",
        "void f()\n{\n    const QString supplier = tbl->FieldByName(u\"CodFornec\"_s).AsString().trimmed();\n"
        "    g(supplier.toLongLong());\n}\n",
        true);
    row("numero_e_volta", "int f(int n)\n{\n    return QString::number(n).toInt();\n}\n", true);
    row("figura_para_a_tela", "QString f(const QVariant &v)\n{\n    return FormatFloat(u\"0.00\"_s, v.toDouble());\n}\n",
        false);
    row("texto_digitado", "double f(QLineEdit *e)\n{\n    return StrToFloat(e->text());\n}\n", false);
    row("outra_funcao",
        "void f()\n{\n    const QString total = v.toString();\n    show(total);\n}\n"
        "void g(const QString &total)\n{\n    h(total.toLongLong());\n}\n",
        false);
    row("declarado",
        "int f()\n{\n    // numbanco is held as text: a bank's number as the cheque names it.\n"
        "    return tbl->FieldByName(u\"numbanco\"_s).AsString().toInt();\n}\n",
        false);
    row("local_declarado",
        "void f()\n{\n    // The invoice's CFOP is held as text.\n"
        "    const QString cfop = q->FieldByName(u\"cfop\"_s).AsString().trimmed();\n"
        "    g(cfop.toLongLong());\n}\n",
        false);
}

void TestNumerosEmTexto::readingsFound()
{
    QFETCH(QString, source);
    QFETCH(bool, found);
    QCOMPARE(roundTripsIn(sourcescan::lexed(u"x.cpp"_s, source)).isEmpty(), !found);
}

void TestNumerosEmTexto::noFigureReadBackFromItsText()
{
    const QString root = qEnvironmentVariable("TARVELO_SOURCE_DIR");
    QVERIFY2(!root.isEmpty(), "TARVELO_SOURCE_DIR não definido");
    QList<Found> found;
    for (const Source &file : sourcescan::programSources(root))
        found << roundTripsIn(file);
    QStringList faults;
    for (const Found &f : std::as_const(found))
        faults << f.where + u": "_s + f.what;
    QVERIFY2(found.isEmpty(),
             qPrintable(u"Números feitos texto e lidos de volta:\n    "_s + faults.join(u"\n    "_s)));
}

TARVELO_TEST_PLAIN(TestNumerosEmTexto)

#include "tst_numerosemtexto.moc"
