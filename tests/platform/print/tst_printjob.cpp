/*
 * Checks what a PrintJob puts on paper by turning it into Epson bytes and reading those back as
 * runs of text with line, place, width and style. Places are counted in 1/120 inch, so a 12 cpi
 * column is 10 units wide and column n starts at (n - 1) x 10. Most tests read through
 * tests::paperPages(), which also fails on spoiled paper; readEpson() reads without that check.
 * Jobs are built by the calls a report makes: handlers first, then open(), then rows placed by the
 * line counter.
 */
#include "tests/support/testsupport.h"
#include "platform/numbers/format.h"
#include "platform/print/bitmapprint.h"
#include "platform/print/epson.h"
#include "platform/print/matrixlayout.h"
#include "platform/print/printjob.h"
#include "tests/support/paper.h"

#include <QtTest/QtTest>

#include <functional>

using namespace platform;

// Lets a function be a column of a test table. The macro has to stand outside any namespace and
// before the type is used in addColumn() or QFETCH.
Q_DECLARE_METATYPE(std::function<void(platform::PrintJob &)>)

namespace {

// Takes ints because a code above 127, such as 182, would be a narrowing error in a braced list of
// char where char is signed.
QByteArray bytes(std::initializer_list<int> codes)
{
    QByteArray out;
    for (int c : codes)
        out.append(char(c));
    return out;
}

// A small page keeps the golden text readable: 12 lines of 40 columns, body
// on lines 5 to 10, so eight rows take two pages.
struct Listing
{
    // The page handler below captures this, so a Listing must stay where it was built: a copy
    // would carry a handler that still writes to the first object's job.
    PrintJob job{PrintProfile{QStringLiteral("Relação de Teste"), 12, 40}};

    Listing()
    {
        // A fixed clock keeps the result independent of when the test runs.
        job.setNow(QDateTime(QDate(2026, 3, 16), QTime(10, 30)));
        job.setBody(5, 10);
        job.onNewPage([this](int page) {
            // Centred on the middle of column 20, unit 195. Five expanded letters of 24 units are
            // 120 wide, so they run from 135 to 255, which the expected text writes as 14+5..25+5.
            job.centred(1, 20, QStringLiteral("TESTE"), Style::Expanded | Style::Bold);
            // Placed by its printed length: "Pagina 1 de 2" is 13 letters of 6 units, 78 in all,
            // and ends at unit 400, so it starts at 322, written 33+2.
            job.right(1, 40, QStringLiteral("Página %1 de &page&").arg(page), Style::Cpi20);
            job.text(2, 1, QStringLiteral("Código"), Style::Cpi17);
            job.text(2, 10, QStringLiteral("Descrição"), Style::Cpi17);
            job.right(2, 40, QStringLiteral("Valor"), Style::Cpi17);
            job.horizontalRule(3);
            job.verticalRule(28, 3, 10);
        });
        // Includes a zero, a negative, an amount below one and one that fills the mask, besides
        // names with accents.
        const QList<std::pair<QString, double>> rows = {
            {QStringLiteral("Maçã"), 1234.5}, {QStringLiteral("Pêra"), 0.01},
            {QStringLiteral("Uva"), 10},      {QStringLiteral("Açaí"), 99999.99},
            {QStringLiteral("Limão"), -5.5},  {QStringLiteral("Kiwi"), 0},
            {QStringLiteral("Coco"), 2.5},    {QStringLiteral("Figo"), 3}};
        job.open();
        // The counter is put on the first body line by hand for page 1; after a page turn
        // advance() brings it back there itself.
        job.setLine(5);
        double total = 0;
        for (int i = 0; i < rows.size(); ++i) {
            // The colour does not reach the expected paper: the red amount has the same style
            // number there as the black ones.
            const QColor ink = rows.at(i).second < 0 ? QColor(Qt::red) : QColor(Qt::black);
            job.figure(job.line(), 1, 4, QStringLiteral("000"), i + 1);
            job.text(job.line(), 6, rows.at(i).first);
            // The mask has nine places from column 30, so its right edge is column 38: 99.999,99
            // fills it and 0,01 starts at 35. The total, 101.244,50, is one character longer and
            // runs on to column 39 instead of moving left.
            job.figure(job.line(), 30, 11, QStringLiteral("##,##0.00"), rows.at(i).second, Style::Bold,
                       Align::Left, ink);
            total += rows.at(i).second;
            job.advance();
        }
        job.advance(0);
        job.horizontalRule(job.line());
        job.text(job.line() + 1, 6, QStringLiteral("Total"), Style::Bold);
        job.figure(job.line() + 1, 30, 11, QStringLiteral("##,##0.00"), total, Style::Bold);
        // One black and one white pixel, so only the first has ink to leave.
        QImage mark(2, 1, QImage::Format_RGB32);
        mark.setPixel(0, 0, qRgb(0, 0, 0));
        mark.setPixel(1, 0, qRgb(255, 255, 255));
        ImprimeBitmapMatricial(job.line() + 2, 2, job, mark);
    }
};

// Where each run of a line of the first page lands on paper: "x..end text".
QStringList onPaper(const QList<tests::PaperPage> &pages, int line)
{
    QStringList out;
    for (const tests::PaperText &run : pages.first().texts) {
        if (run.line == line)
            out << QStringLiteral("%1..%2 %3").arg(run.x).arg(run.end()).arg(run.text);
    }
    return out;
}

// Goes through paperPages(), so besides giving the places it fails on spoiled paper. A test that
// expects a cut text must use the overload above with readEpson().
QStringList onPaper(const PrintJob &job, int line)
{
    return onPaper(tests::paperPages(job), line);
}

} // namespace

// Holds no state: each test builds its own job, so the order of the tests does not matter.
class tst_PrintJob : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listingOnPaper();
    void epsonCodes();
    void samePlaceInEveryPitch_data();
    void samePlaceInEveryPitch();
    void paperAgreesWithTheDrawnPage();
    void alignment_data();
    void alignment();
    void textPastThePaperIsCut();
    void spoiledPaperFound_data();
    void spoiledPaperFound();
    void placeholders();
    void bodyBreak();
    void continuation();
    void pageSelection_data();
    void pageSelection();
    void printableText_data();
    void printableText();
};

void tst_PrintJob::listingOnPaper()
{
    Listing listing;
    // Eight rows in a body of six lines need a second page; this fails early with a plain number
    // before the long comparison.
    QCOMPARE(listing.job.pageCount(), 2);
    // Places are columns of 12 cpi; "14+5" is 5/120 inch into column 14. The
    // bit image is struck twice at its column.
    QCOMPARE(tests::paperText(listing.job), QString::fromUtf16(
        u"== página 1 de 2 ==\n"
        u"01  14+5..25+5       9  TESTE\n"
        u"01  33+2..40       128  Pagina 1 de 2\n"
        u"02  1..4+2          64  Codigo\n"
        u"02  10..15+3        64  Descricao\n"
        u"02  37+5..40        64  Valor\n"
        u"03  1..40           32  ---------------------------+------------\n"
        u"04  28..28          32  |\n"
        u"05  1..3            32  001\n"
        u"05  6..9            32  Maca\n"
        u"05  28..28          32  |\n"
        u"05  31..38          33  1.234,50\n"
        u"06  1..3            32  002\n"
        u"06  6..9            32  Pera\n"
        u"06  28..28          32  |\n"
        u"06  35..38          33  0,01\n"
        u"07  1..3            32  003\n"
        u"07  6..8            32  Uva\n"
        u"07  28..28          32  |\n"
        u"07  34..38          33  10,00\n"
        u"08  1..3            32  004\n"
        u"08  6..9            32  Acai\n"
        u"08  28..28          32  |\n"
        u"08  30..38          33  99.999,99\n"
        u"09  1..3            32  005\n"
        u"09  6..10           32  Limao\n"
        u"09  28..28          32  |\n"
        u"09  34..38          33  -5,50\n"
        u"10  1..3            32  006\n"
        u"10  6..9            32  Kiwi\n"
        u"10  28..28          32  |\n"
        u"10  35..38          33  0,00\n"
        u"== página 2 de 2 ==\n"
        u"01  14+5..25+5       9  TESTE\n"
        u"01  33+2..40       128  Pagina 2 de 2\n"
        u"02  1..4+2          64  Codigo\n"
        u"02  10..15+3        64  Descricao\n"
        u"02  37+5..40        64  Valor\n"
        u"03  1..40           32  ---------------------------+------------\n"
        u"04  28..28          32  |\n"
        u"05  1..3            32  007\n"
        u"05  6..9            32  Coco\n"
        u"05  28..28          32  |\n"
        u"05  35..38          33  2,50\n"
        u"06  1..3            32  008\n"
        u"06  6..9            32  Figo\n"
        u"06  28..28          32  |\n"
        u"06  35..38          33  3,00\n"
        u"07  1..40           32  ---------------------------+------------\n"
        u"08  6..10           33  Total\n"
        u"08  28..28          32  |\n"
        u"08  30..39          33  101.244,50\n"
        u"09  3..2+3         img  3 pontos\n"
        u"09  3..2+3         img  3 pontos\n"
        u"09  28..28          32  |\n"
        u"10  28..28          32  |\n"));
}

void tst_PrintJob::epsonCodes()
{
    // Texts are taken to their place by the absolute position (1/60 inch) and a
    // step of 1/120 for an odd unit, then their style; the job's own style
    // comes back before the line ends.
    PrintJob job(PrintProfile{QStringLiteral("Teste"), 3, 40});
    // A and B stand in touching columns with one style, so they go out as "AB" with no move
    // between them.
    job.text(1, 1, QStringLiteral("A"));
    job.text(1, 2, QStringLiteral("B"));
    // Column 10 starts at unit 90, which is 45/60 inch: an absolute move to 45 with nothing odd
    // left over.
    job.text(1, 10, QStringLiteral("C"), Style::Cpi17 | Style::Bold);
    // Starts at unit 365, which is odd: 182/60 inch reaches 364 and the relative step of 1/120
    // adds the last unit.
    job.right(2, 40, QStringLiteral("fim  "), Style::Cpi17);
    const QByteArray base = EpsonCode::Reset + EpsonCode::Cpi12;
    const QByteArray expected =
        EpsonCode::Initialise + bytes({27, 67, 3}) + EpsonCode::LineSpacing6 + EpsonCode::Cpi12 +
        "AB" + bytes({27, 36, 45, 0}) + EpsonCode::Reset + EpsonCode::Cpi17 + EpsonCode::Bold +
        "C" + base + "\r\n" +
        // "fim  " (5 x 7) ends at 400: its letters from 365, its blanks not sent.
        bytes({27, 36, 182, 0, 27, 92, 1, 0}) + EpsonCode::Reset + EpsonCode::Cpi17 + "fim" +
        base + "\r" + EpsonCode::FormFeed + EpsonCode::Reset;
    QCOMPARE(epsonBytes(job), expected);
}

void tst_PrintJob::samePlaceInEveryPitch_data()
{
    QTest::addColumn<int>("style");
    QTest::newRow("10 cpi") << int(Style::Cpi10);
    QTest::newRow("12 cpi") << int(Style::Cpi12);
    QTest::newRow("15 cpi") << int(Style::Cpi15);
    QTest::newRow("17 cpi") << int(Style::Cpi17);
    QTest::newRow("17 cpi negrito") << int(Style::Cpi17 | Style::Bold);
    QTest::newRow("20 cpi") << int(Style::Cpi20);
    QTest::newRow("expandido") << int(Style::Expanded);
    // No pitch is given in this row, so the job's own pitch applies.
    QTest::newRow("padrão") << int(Style::Default);
}

void tst_PrintJob::samePlaceInEveryPitch()
{
    // Amounts of one mask printed from column 60 line up on the right, and
    // amounts and a text ending at column 80 end there, in every pitch: read
    // back from the printer bytes, in 1/120 inch.
    QFETCH(int, style);
    const QString mask = QStringLiteral("##,##0.00");
    const QList<double> amounts{0.01, 7, 1234.5, 99999.99, -5.5};
    PrintJob job;
    int line = 1;
    for (double amount : amounts) {
        job.figure(line, 60, 9, mask, amount, style);
        job.right(line + 10, 80, FormatFloat(mask, amount), style);
        ++line;
    }
    job.right(line + 10, 80, QStringLiteral("Total"), style);
    // The 12 is what pitchOf() falls back on for a style without a pitch, matching the default of
    // the job.
    const int width = matrix::charUnits(pitchOf(style, 12));
    // Right edges are gathered in sets: if one amount is out of line, its set gets a second value
    // and the comparison fails.
    QSet<int> fromColumn;
    QSet<int> endingAtColumn;
    QSet<int> runStyles;
    int runs = 0;
    const QList<tests::PaperPage> pages = tests::paperPages(job);
    for (const tests::PaperText &run : pages.first().texts) {
        ++runs;
        runStyles << run.style;
        QCOMPARE(run.units, width);
        (run.line > 10 ? endingAtColumn : fromColumn) << run.end();
    }
    QCOMPARE(runs, 2 * amounts.size() + 1);
    // Column 60 starts at unit 590 and the mask has nine places, so the common edge is 680 at 12
    // cpi and 653 at 17 cpi, where a letter takes 7 units.
    QCOMPARE(fromColumn, QSet<int>{590 + 9 * width});
    // The end of column 80 does not depend on the pitch.
    QCOMPARE(endingAtColumn, QSet<int>{800});
    QCOMPARE(runStyles.size(), 1);
}

void tst_PrintJob::paperAgreesWithTheDrawnPage()
{
    // The drawn page and the paper come from one layout: every text the
    // preview draws is struck at the same unit.
    Listing listing;
    const QList<tests::PaperPage> paper = tests::paperPages(listing.job);
    for (int p = 0; p < listing.job.pageCount(); ++p) {
        const QList<matrix::Line> lines = matrix::layoutPage(listing.job, p);
        for (int l = 0; l < lines.size(); ++l) {
            for (const matrix::Segment &segment : lines.at(l).segments) {
                // Blanks at the ends are dropped since they need not be sent to the printer; a
                // segment of blanks alone has nothing to look for.
                const QString letters = segment.text.trimmed();
                if (letters.isEmpty())
                    continue;
                // Moves from the segment's start to its first letter: with two leading blanks at
                // 12 cpi, 20 units further right.
                const int x =
                    segment.x + int(segment.text.indexOf(letters)) * matrix::charUnits(segment.cpi);
                // A run on paper may be longer than the drawn segment, so the letters are looked
                // for inside it and their own unit is worked out from their index. The run's lines
                // count from 1, the layout's from 0.
                const bool struck = std::any_of(
                    paper.at(p).texts.cbegin(), paper.at(p).texts.cend(), [&](const auto &run) {
                        return run.line == l + 1 && run.text.contains(letters) &&
                               run.x + int(run.text.indexOf(letters)) * run.units == x;
                    });
                QVERIFY2(struck, qPrintable(QStringLiteral("página %1 linha %2: %3 em %4")
                                                .arg(p + 1)
                                                .arg(l + 1)
                                                .arg(letters)
                                                .arg(x)));
            }
        }
    }
}

void tst_PrintJob::alignment_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("placed");

    // The middle of column 10 is unit 95; five letters are 50 wide, so they run from 70 to 120.
    QTest::newRow("centrado_impar") << int(Align::Centre) << 10 << "abcde" << "70..120 abcde";
    // Centred on the middle of its column: an even length starts half a column in.
    QTest::newRow("centrado_par") << int(Align::Centre) << 10 << "abcd" << "75..115 abcd";
    // Thirty letters are 300 units wide and would start at 95 - 150 = -55. The start is held at 0,
    // and the text keeps its full length although the page ends at 200.
    QTest::newRow("centrado_mais_largo_que_a_pagina_comeca_na_coluna_1")
        << int(Align::Centre) << 10 << QString(30, u'x') << QStringLiteral("0..300 ") + QString(30, u'x');
    QTest::newRow("terminando_na_coluna") << int(Align::Right) << 20 << "fim" << "170..200 fim";
    // Ending at unit 30 would need a start at -20, so the text begins at 0 and ends past the
    // column asked for.
    QTest::newRow("terminando_antes_do_inicio_comeca_na_coluna_1")
        << int(Align::Right) << 3 << "longo" << "0..50 longo";
    // Column 18 starts at 170 and six letters reach 230. The page's 20 columns end at 200, but the
    // paper is wider, so nothing is cut.
    QTest::newRow("alem_da_ultima_coluna_segue_no_papel")
        << int(Align::Left) << 18 << "abcdef" << "170..230 abcdef";
}

void tst_PrintJob::alignment()
{
    QFETCH(int, align);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, placed);

    PrintJob job(PrintProfile{{}, 5, 20});
    if (Align(align) == Align::Centre)
        job.centred(1, column, text);
    else if (Align(align) == Align::Right)
        job.right(1, column, text);
    else
        job.text(1, column, text);
    // The run's text is part of what is compared, so letters lost at either edge fail the test as
    // well as a wrong place.
    QCOMPARE(onPaper(job, 1), QStringList{placed});
}

void tst_PrintJob::textPastThePaperIsCut()
{
    // The page has 96 columns at 12 cpi (8 inches); the paper takes 8.5. A
    // text may end at column 100; letters past 8.5 inches are cut and logged.
    PrintJob job;
    // "Pagina: 1 de 1" is 14 letters, so it runs from 860 to 1000, past the page's 960 units but
    // within the paper's 1020.
    job.right(1, 100, QStringLiteral("Página: 1 de &page&"), Style::Cpi12);
    // Column 95 starts at 940, which leaves 80 units, room for eight of the ten letters; "ij" is
    // lost.
    job.text(2, 95, QStringLiteral("abcdefghij"));
    // Must come before the bytes are made, since that is when the warning is given. If no such
    // warning follows, Qt Test fails the test.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("texto além do papel.*linha 2.*abcdefghij")));
    // Read without the paper reader's check, which fails on a cut text.
    const QList<tests::PaperPage> pages = tests::readEpson(epsonBytes(job));
    QCOMPARE(onPaper(pages, 1), QStringList{QStringLiteral("860..1000 Pagina: 1 de 1")});
    QCOMPARE(onPaper(pages, 2), QStringList{QStringLiteral("940..1020 abcdefgh")});
    // With paper 13.6 inches wide, 1632 units, the same text ends at 1040 and is printed whole,
    // although the page still has 96 columns.
    PrintJob wider(PrintProfile{{}, 5, 96, 12, 6, true, 13.6});
    wider.text(1, 95, QStringLiteral("abcdefghij"));
    QCOMPARE(onPaper(wider, 1), QStringList{QStringLiteral("940..1040 abcdefghij")});
}

// The paper reader finds a text struck over another text, a bar or a box's
// rule, a text cut at the paper's edge and one placed below the page; texts
// side by side, rules crossing rules, blanks and a letter touching a bar are
// no fault.
void tst_PrintJob::spoiledPaperFound_data()
{
    QTest::addColumn<std::function<void(PrintJob &)>>("print");
    QTest::addColumn<QStringList>("faults");
    using Print = std::function<void(PrintJob &)>;
    // The lambda is wrapped in Print because a row's value must have exactly the type of its
    // column; a lambda has a type of its own.
    QTest::newRow("lado_a_lado") << Print([](PrintJob &job) {
        job.text(1, 1, QStringLiteral("ABC"));
        job.text(1, 4, QStringLiteral("DEF"));
    }) << QStringList();
    // X at column 3 covers units 20 to 27, within the 0 to 50 of "ABCDE".
    QTest::newRow("texto_sobre_texto") << Print([](PrintJob &job) {
        job.text(1, 1, QStringLiteral("ABCDE"));
        job.text(1, 3, QStringLiteral("X"), Style::Cpi17);
    }) << QStringList{QStringLiteral("página 1, linha 1: \"X\" sobre \"ABCDE\"")};
    // Column 4 is the middle one of the three blanks, so the two texts share a place but no ink.
    QTest::newRow("brancos_nao_batem") << Print([](PrintJob &job) {
        job.text(1, 1, QStringLiteral("AB   CD"));
        job.text(1, 4, QStringLiteral("X"));
    }) << QStringList();
    QTest::newRow("texto_sobre_barra") << Print([](PrintJob &job) {
        job.verticalRule(5, 1, 2);
        job.text(2, 1, QStringLiteral("ABCDEFG"));
    }) << QStringList{QStringLiteral("página 1, linha 2: \"ABCDEFG\" sobre \"|\"")};
    QTest::newRow("texto_sobre_caixa") << Print([](PrintJob &job) {
        job.frame(1, 1, 3, 10);
        job.text(1, 3, QStringLiteral("TITULO"));
    }) << QStringList{QStringLiteral("página 1, linha 1: \"TITULO\" sobre \"+--------+\"")};
    // Dots, colons and bars count as rules here, so crossing another rule is accepted although
    // they are sent as text.
    QTest::newRow("regras_cruzadas") << Print([](PrintJob &job) {
        job.horizontalRule(2, 1, 20);
        job.text(2, 10, QStringLiteral("|"));
        job.text(2, 1, QStringLiteral("....:"), Style::Cpi10);
    }) << QStringList();
    // "UND" covers units 450 to 471 and the bar's column starts at 470: an overlap of one unit is
    // let pass as a touch.
    QTest::newRow("letra_tocando_a_barra") << Print([](PrintJob &job) {
        job.text(1, 46, QStringLiteral("UND"), Style::Cpi17);
        job.text(1, 48, QStringLiteral("|"));
    }) << QStringList();
    QTest::newRow("cortado_na_borda") << Print([](PrintJob &job) {
        job.text(2, 95, QStringLiteral("abcdefghij"));
    }) << QStringList{QStringLiteral("página 1, linha 2: \"abcdefghij\" cortado na borda do papel")};
    QTest::newRow("abaixo_da_pagina") << Print([](PrintJob &job) {
        job.text(67, 1, QStringLiteral("RODAPE"));
    }) << QStringList{QStringLiteral("página 1, linha 67: \"RODAPE\" abaixo da página de 66 linhas")};
}

void tst_PrintJob::spoiledPaperFound()
{
    QFETCH(std::function<void(PrintJob &)>, print);
    QFETCH(QStringList, faults);
    PrintJob job;
    // Opened before the row's function runs, so that function only has to place its texts. Each
    // row starts with a new job of default size.
    job.open();
    print(job);
    QCOMPARE(tests::paperFaults(job), faults);
}

void tst_PrintJob::placeholders()
{
    PrintJob job(PrintProfile{QStringLiteral("Vendas"), 10, 60});
    // The seconds are there to show that they are dropped: the time prints as 09:07.
    job.setNow(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 45)));
    job.onNewPage([&](int page) {
        job.right(1, 60, QStringLiteral("Página: %1 de &page&").arg(page));
        // The names are found in upper, lower and mixed case, and an unknown one, &outro&, is
        // printed as it stands.
        job.text(2, 1, QStringLiteral("&TITULO& &data& &Hora& &PAGE& &outro&"));
    });
    job.open();
    // Two more pages are added after page 1 has been written, yet page 1 must print "de 3": the
    // total is filled in when the job is put out, not when the text is placed.
    job.newPage();
    job.newPage();
    const QList<tests::PaperPage> pages = tests::paperPages(job);
    QCOMPARE(pages.size(), 3);
    // Right alignment counts the text as printed: "3" in place of "&page&".
    const tests::PaperText &number = pages.at(0).texts.at(0);
    QCOMPARE(number.text, QStringLiteral("Pagina: 1 de 3"));
    QCOMPARE(number.end(), 600);
    QCOMPARE(pages.at(2).texts.at(1).text, QStringLiteral("Vendas 05/03/2026 09:07 3 &outro&"));
}

void tst_PrintJob::bodyBreak()
{
    // The usual listing: lines 6 to 63; the 59th row starts page 2 on line 6
    // after the header, and a 58th row fills page 1 and still opens page 2.
    PrintJob job;
    int headers = 0;
    // No body is set, so the defaults apply; the handler is also called for page 1, which is why
    // two pages give two headers.
    job.onNewPage([&](int) {
        ++headers;
        job.text(1, 1, QStringLiteral("cabeçalho"));
    });
    job.open();
    job.setLine(6);
    for (int i = 0; i < 58; ++i) {
        job.text(job.line(), 1, QString::number(i + 1));
        job.advance();
    }
    QCOMPARE(job.pageCount(), 2);
    QCOMPARE(headers, 2);
    QCOMPARE(job.line(), 6);
    const QList<tests::PaperPage> pages = tests::paperPages(job);
    QCOMPARE(pages.at(0).texts.last().line, 63);
    QCOMPARE(pages.at(0).texts.last().text, QStringLiteral("58"));
    QCOMPARE(pages.at(1).texts.size(), 1); // the header alone
    QVERIFY(!job.advance(0));
}

void tst_PrintJob::continuation()
{
    // Past the body, the foot prints on the counter's line before the page turns.
    PrintJob job(PrintProfile{{}, 12, 40});
    job.setBody(2, 4);
    QList<int> feet;
    job.onContinue([&](int line) {
        feet << line;
        job.text(line, 1, QStringLiteral("Continua"));
    });
    job.open();
    job.setLine(2);
    for (int i = 0; i < 4; ++i) {
        job.text(job.line(), 1, QString::number(i + 1));
        job.advance();
    }
    // Only the page that was turned has a foot: the fourth row moves the counter to 3 on page 2,
    // which is inside the body.
    QCOMPARE(feet, QList<int>{5});
    QCOMPARE(tests::paperText(job), QStringLiteral("== página 1 de 2 ==\n"
                                                   "02  1..1            32  1\n"
                                                   "03  1..1            32  2\n"
                                                   "04  1..1            32  3\n"
                                                   "05  1..8            32  Continua\n"
                                                   "== página 2 de 2 ==\n"
                                                   "02  1..1            32  4\n"));
}

void tst_PrintJob::pageSelection_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QString>("printed"); // the pages' numbers, in order
    // A last page of 0 means up to the end of the job.
    QTest::newRow("todas") << 1 << 0 << 1 << true << "123";
    QTest::newRow("intervalo") << 2 << 3 << 1 << true << "23";
    // Collated copies repeat the whole range, 1 2 1 2; the next row, not collated, repeats each
    // page before going on, 2 2 3 3.
    QTest::newRow("duas copias agrupadas") << 1 << 2 << 2 << true << "1212";
    QTest::newRow("duas copias por pagina") << 2 << 3 << 2 << false << "2233";
    // A range that runs past the job stops at its last page and adds no blank ones.
    QTest::newRow("fim alem da ultima") << 3 << 9 << 1 << true << "3";
}

void tst_PrintJob::pageSelection()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(QString, printed);
    PrintJob job(PrintProfile{{}, 5, 20});
    // Each page prints just its own number, so the first text of the pages read back spells the
    // order in which they came out.
    job.onNewPage([&job](int page) { job.text(1, 1, QString::number(page)); });
    job.open();
    job.newPage();
    job.newPage();
    QString pages;
    // This local name hides the bytes() helper for the rest of the test.
    const QByteArray bytes = epsonBytes(job, PageSelection{first, last, copies, collate});
    for (const tests::PaperPage &page : tests::readEpson(bytes))
        pages += page.texts.first().text;
    QCOMPARE(pages, printed);
}

void tst_PrintJob::printableText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("printed");
    // In each row the result has as many characters as the text, so replacing letters does not
    // shift what follows in its columns.
    QTest::newRow("acentos") << QStringLiteral("ÁÉÍÓÚ àèìòù âêô ãõ ç Ç Ñ ü")
                             << QStringLiteral("AEIOU aeiou aeo ao c C N u");
    QTest::newRow("ordinais") << QStringLiteral("1º 2ª 30°") << QStringLiteral("1o 2a 30o");
    // The hexadecimal escape ends at "@", which is not a hexadecimal digit. An escape code left in
    // the text would be taken by the printer as the start of a command; as a blank it still holds
    // its place.
    QTest::newRow("codigos_de_controle_viram_brancos")
        << QStringLiteral("A\x1b@B\tC\nD") << QStringLiteral("A @B C D");
    QTest::newRow("sem_letra_simples") << QStringLiteral("€ 中") << QStringLiteral("? ?");
}

void tst_PrintJob::printableText()
{
    QFETCH(QString, text);
    QFETCH(QString, printed);
    // The namespace is needed: inside the class, the plain name would find the test method itself.
    QCOMPARE(platform::printableText(text), printed);
}

TARVELO_TEST_PLAIN(tst_PrintJob)
#include "tst_printjob.moc"
