// A lambda with no return type of its own that returns texts joined with `+`
// returns the join itself, not a text: with the program's string builder the
// join holds references to the texts it was made of, and a text made in the
// return statement (a value's toString, a list's join) is gone before anyone
// reads the join. Such a lambda names its return type.
//
// The program's sources and the tests' are searched, not a list kept, so a
// lambda written later is checked the day it is.

#include "tests/db/sourcescan.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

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

// Whether an expression joins with a `+` outside any bracket, and is a text.
bool joinsTexts(const QString &code, const QString &text)
{
    int depth = 0;
    bool added = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'(' || c == u'[' || c == u'{')
            ++depth;
        else if (c == u')' || c == u']' || c == u'}')
            --depth;
        else if (c == u'+' && depth == 0 && (i + 1 >= code.size() || (code[i + 1] != u'+' && code[i + 1] != u'=')) &&
                 (i == 0 || code[i - 1] != u'+'))
            added = true;
    }
    static const QRegularExpression textual(
        uR"((QStringLiteral|QLatin1String|u"|"_s|\.toString\(|\.join\(|\.arg\(|QString\b|AsString\(|\.text\())"_s);
    return added && text.contains(textual);
}

// The lambdas of a source, with no return type of their own, that return a
// join of texts: "path:line" each.
QStringList faultsIn(const sourcescan::Source &s)
{
    QStringList faults;
    const QString &code = s.code;
    // A lambda's introducer followed by its parameters (or none) and its body.
    static const QRegularExpression introducer(uR"(\[[^\[\]\n;]*\]\s*(\([^;{]*?\))?\s*(mutable\s*)?(noexcept\s*)?\{)"_s);
    for (auto m = introducer.globalMatch(code); m.hasNext();) {
        const auto match = m.next();
        const qsizetype open = match.capturedEnd() - 1;
        const qsizetype end = closing(code, open);
        // Only the body's own returns, not those of a lambda inside it.
        int depth = 0;
        for (qsizetype i = open; i < end; ++i) {
            const QChar c = code[i];
            if (c == u'{')
                ++depth;
            else if (c == u'}')
                --depth;
            if (depth != 1 || code.mid(i, 7) != u"return "_s || (i > 0 && (code[i - 1].isLetterOrNumber() || code[i - 1] == u'_')))
                continue;
            const qsizetype semicolon = code.indexOf(u';', i);
            if (semicolon < 0 || semicolon > end)
                break;
            const qsizetype from = i + 7;
            if (joinsTexts(code.mid(from, semicolon - from), s.text.mid(from, semicolon - from)))
                faults << u"%1:%2"_s.arg(s.path).arg(s.lineOf(i));
        }
    }
    return faults;
}

} // namespace

class TestTextosDeLambda : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void joinsFound_data();
    void joinsFound();
    void noLambdaReturnsAJoinOfTexts();
};

void TestTextosDeLambda::joinsFound_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("found");
    QTest::newRow("valor_de_uma_linha")
        << u"void f() {\n    const auto label = [&] { return prefix + rows->value(0).toString(); };\n}\n"_s << true;
    QTest::newRow("em_varias_linhas")
        << u"void f() {\n    const auto focused = [] {\n        return QStringLiteral(\"foco \") +\n"
           u"               (w ? w->objectName() : QString());\n    };\n}\n"_s
        << true;
    QTest::newRow("tipo_proprio")
        << u"void f() {\n    const auto label = [&]() -> QString { return prefix + rows->value(0).toString(); };\n}\n"_s
        << false;
    QTest::newRow("dentro_de_um_construtor")
        << u"void f() {\n    g([](const C &c) { return QVariant(u\"Impresso em: \"_s + printedOn(c)); });\n}\n"_s
        << false;
    QTest::newRow("numeros") << u"void f() {\n    const auto at = [top](int line) { return top + line - 1; };\n}\n"_s
                             << false;
}

void TestTextosDeLambda::joinsFound()
{
    QFETCH(QString, source);
    QFETCH(bool, found);
    QCOMPARE(!faultsIn(sourcescan::lexed(u"plantado.cpp"_s, source)).isEmpty(), found);
}

void TestTextosDeLambda::noLambdaReturnsAJoinOfTexts()
{
    const QString root = qEnvironmentVariable("TARVELO_SOURCE_DIR");
    QVERIFY2(!root.isEmpty(), "TARVELO_SOURCE_DIR");
    QList<sourcescan::Source> sources = sourcescan::programSources(root);
    QVERIFY(sources.size() > 100);
    // The tests' own lambdas too: a test that reads freed memory passes by luck.
    QDirIterator tests(root + u"/tests"_s, {u"*.cpp"_s, u"*.h"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (tests.hasNext()) {
        const QString path = tests.next();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        sources << sourcescan::lexed(QDir(root).relativeFilePath(path), QString::fromUtf8(file.readAll()));
    }
    QStringList faults;
    for (const sourcescan::Source &s : std::as_const(sources)) {
        // This file's own planted rows are texts, not lambdas.
        if (!s.path.endsWith(u"tst_textosdelambda.cpp"_s))
            faults << faultsIn(s);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(u"lambda que devolve uma junção de textos sem dizer que devolve QString:\n  "_s +
                                          faults.join(u"\n  "_s)));
}

TARVELO_TEST_PLAIN(TestTextosDeLambda)

#include "tst_textosdelambda.moc"
