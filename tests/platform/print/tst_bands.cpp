/*
 * Checks the printed page as text. Rows and a band description go through printListing or
 * printCells into a PrintJob, or text goes straight onto the job, and the result is compared
 * either with a golden dump from tests::paperText or with the items the job holds. Two layers are
 * covered: where bands fall on pages, and what a single cell shows when its room is too small. The
 * fault readers from the test support are themselves tested with pages that break their rules.
 * Each test builds its own job, so the order of the tests does not matter.
 */
#include "tests/support/testsupport.h"
#include "platform/print/bands.h"
#include "platform/print/matrixlayout.h"
#include "platform/print/roomtext.h"
#include "tests/support/paper.h"

#include <QtTest/QtTest>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Sales of two salespeople, ordered by salesperson as a window's query gives them.
TableRows salesRows()
{
    TableRows rows({u"vendedor"_s, u"numped"_s, u"valor"_s});
    // The amounts are chosen for easy sums: ANA gives 1234.50 + 0.50 - 10.00 = 1225.00, and the
    // negative row also exercises the red ink.
    rows.append({u"ANA"_s, 1, 1234.5});
    rows.append({u"ANA"_s, 2, 0.5});
    rows.append({u"ANA"_s, 3, -10.0});
    // Orders 4 to 7 are worth 400, 500, 600 and 700, so BRUNO sums to 2200.00 and the listing to
    // 3425.00. Four rows are enough to push this group over the page break.
    for (int i = 4; i <= 7; ++i)
        rows.append({u"BRUNO"_s, i, 100.0 * i});
    return rows;
}

// A small page keeps the golden readable: 16 lines of 40 columns at 12 cpi,
// the body on lines 4 to 12.
Listing salesListing()
{
    using namespace Style;
    // The mask is written with a comma for thousands and a dot for decimals, but prints the
    // Brazilian way: 1234.5 comes out as 1.234,50.
    const QString money = u"##,##0.00"_s;
    // One function serves both the subtotal and the total band. The sum depends on the band being
    // printed: 1.225,00 under ANA, 2.200,00 under BRUNO and 3.425,00 at the end.
    const CellValue total = [](const PrintContext &c) {
        return QVariant::fromValue(c.sum(u"valor"_s));
    };
    Listing listing;
    listing.pageHeader = {
        {.line = 1, .column = 20, .align = Align::Centre, .style = Expanded, .text = u"Vendas"_s},
        {.line = 1, .column = 40, .align = Align::Right, .style = Cpi20,
         .value = [](const PrintContext &c) {
             // The current page is known when the header prints, but the page count is not, so
             // &page& stays in the text as a mark to be replaced later. The golden shows it
             // resolved to 2, or to 1 for the empty listing.
             return QVariant(u"Página %1 de &page&"_s.arg(c.page));
         }},
        {.line = 2, .column = 3, .style = Cpi17, .text = u"Pedido"_s},
        {.line = 2, .column = 40, .align = Align::Right, .style = Cpi17, .text = u"Valor"_s},
        {.line = 3, .column = 1, .text = QString(40, u'-')},
    };
    listing.bodyFirst = 4;
    listing.bodyLast = 12;
    listing.continuation.cells = {{.column = 40, .align = Align::Right, .style = Cpi20,
                                   .text = u"continua"_s}};
    listing.groups = {{
        .field = u"vendedor"_s,
        .heading = {.cells = {{.column = 1, .style = Cpi12 | Bold, .text = u"Vendedor: "_s,
                               .field = u"vendedor"_s}}},
        .subtotal = {.cells = {{.column = 20, .style = Cpi17, .text = u"Subtotal "_s,
                                .field = u"vendedor"_s},
                               {.column = 40, .align = Align::Right, .style = Cpi17,
                                .value = total, .mask = money}},
                     .height = 2},
    }};
    // Both cells start at their column, so the figure keeps the mask's leading blanks and the
    // amounts line up on the right: 1.234,50 covers columns 33 to 40 and 0,50 covers 37 to 40.
    listing.detail.cells = {
        {.column = 3, .style = Cpi17, .field = u"numped"_s, .mask = u"000000"_s},
        {.column = 32, .style = Cpi12, .field = u"valor"_s, .mask = money},
    };
    // The colour is worked out per row and applies to the whole band, so a negative amount also
    // turns its order number red.
    listing.detail.ink = [](const PrintContext &c) {
        return c.money(u"valor"_s).isNegative() ? QColor(Qt::red) : QColor(Qt::black);
    };
    // Cells without a line stand on the band's first line and .line = 1 is the one below it, so
    // here line counts from the band, not from the page as in the header.
    listing.total.cells = {
        {.column = 1, .text = QString(40, u'-')},
        {.line = 1, .column = 1, .style = Cpi12 | Bold, .text = u"Pedidos: "_s,
         .value = [](const PrintContext &c) { return c.count(); }, .mask = u"00"_s},
        {.line = 1, .column = 40, .align = Align::Right, .style = Cpi12 | Bold, .value = total,
         .mask = money},
    };
    return listing;
}

} // namespace

// QtTest runs the private slots as tests. A slot whose name ends in _data is not a test: it fills
// the table for the slot of the same name, which then runs once per row.
class tst_Bands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listingOnPaper();
    void emptyListingPrintsHeaderAndTotals();
    void formCells();
    void bandPastTheBodyGoesToTheNextPage();
    void cellTexts_data();
    void cellTexts();
    void roomsKeepTextsAndFigures();
    void figureGoesSmallerBeforeStars_data();
    void figureGoesSmallerBeforeStars();
    void dataWithoutRoomIsNamed();
    void textOrCodeNeverStars_data();
    void textOrCodeNeverStars();
    void starsOnlyForAFigurePastEveryPitch();
};

void tst_Bands::listingOnPaper()
{
    // The profile has 16 lines of 40 columns, matching the positions in salesListing, whose
    // right-aligned cells end on column 40.
    PrintJob job(PrintProfile{u"Vendas"_s, 16, 40});
    const TableRows rows = salesRows();
    printListing(job, salesListing(), rows);
    QCOMPARE(tests::paperText(job), QString::fromUtf16(
        u"== página 1 de 2 ==\n"
        u"01  13+3..26+7       8  Vendas\n"
        u"01  33+2..40       128  Pagina 1 de 2\n"
        u"02  3..6+2          64  Pedido\n"
        u"02  37+5..40        64  Valor\n"
        u"03  1..40           32  ----------------------------------------\n"
        u"04  1..13           33  Vendedor: ANA\n"
        u"05  3..6+2          64  000001\n"
        u"05  33..40          32  1.234,50\n"
        u"06  3..6+2          64  000002\n"
        u"06  37..40          32  0,50\n"
        u"07  3..6+2          64  000003\n"
        u"07  35..40          32  -10,00\n"
        u"08  20..27+4        64  Subtotal ANA\n"
        u"08  35+4..40        64  1.225,00\n"
        u"10  1..15           33  Vendedor: BRUNO\n"
        u"11  3..6+2          64  000004\n"
        u"11  35..40          32  400,00\n"
        u"12  3..6+2          64  000005\n"
        u"12  35..40          32  500,00\n"
        u"13  36+2..40       128  continua\n"
        u"== página 2 de 2 ==\n"
        u"01  13+3..26+7       8  Vendas\n"
        u"01  33+2..40       128  Pagina 2 de 2\n"
        u"02  3..6+2          64  Pedido\n"
        u"02  37+5..40        64  Valor\n"
        u"03  1..40           32  ----------------------------------------\n"
        u"04  3..6+2          64  000006\n"
        u"04  35..40          32  600,00\n"
        u"05  3..6+2          64  000007\n"
        u"05  35..40          32  700,00\n"
        u"06  20..28+8        64  Subtotal BRUNO\n"
        u"06  35+4..40        64  2.200,00\n"
        u"08  1..40           32  ----------------------------------------\n"
        u"09  1..11           33  Pedidos: 07\n"
        u"09  33..40          33  3.425,00\n"));
    // The ink of a band follows its row: the paper has none, the drawn page does.
    const QList<PrintItem> &items = job.pages().first().items;
    const auto red = std::count_if(items.cbegin(), items.cend(),
                                   [](const PrintItem &i) { return i.colour == Qt::red; });
    // Only order 3 is negative, and its band has two cells, the number and the amount, hence two
    // red items.
    QCOMPARE(red, 2);
}

void tst_Bands::emptyListingPrintsHeaderAndTotals()
{
    PrintJob job(PrintProfile{u"Vendas"_s, 16, 40});
    // The columns are declared but there are no rows. No group opens, so neither heading nor
    // subtotal prints, and the total band starts on the first body line with a count of 00 and a
    // sum of 0,00.
    const TableRows rows({u"vendedor"_s, u"numped"_s, u"valor"_s});
    printListing(job, salesListing(), rows);
    QCOMPARE(tests::paperText(job), QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  13+3..26+7       8  Vendas\n"
        u"01  33+2..40       128  Pagina 1 de 1\n"
        u"02  3..6+2          64  Pedido\n"
        u"02  37+5..40        64  Valor\n"
        u"03  1..40           32  ----------------------------------------\n"
        u"04  1..40           32  ----------------------------------------\n"
        u"05  1..11           33  Pedidos: 00\n"
        u"05  37..40          33  0,00\n"));
}

void tst_Bands::formCells()
{
    // A form: cells at the page's lines reading one record, then rows of a
    // listing under them on an open job.
    const TableRows customer({u"cliente"_s, u"limite"_s}, {{u"JOSÉ"_s, 1500.0}});
    PrintContext record(customer, 0);
    PrintJob job(PrintProfile{u"Ficha"_s, 8, 40});
    // The job is opened by hand because the form's cells go on the page before any listing runs.
    job.open();
    printCells(job,
               {{.line = 2, .column = 1, .text = u"Cliente: "_s, .field = u"cliente"_s},
                {.line = 2, .column = 40, .align = Align::Right, .text = u"Limite: "_s,
                 .field = u"limite"_s, .mask = u"##,##0.00"_s}},
               record);
    job.setLine(4);
    Listing items;
    items.bodyFirst = 2;
    items.bodyLast = 6;
    items.detail.cells = {{.column = 3, .field = u"numped"_s},
                          {.column = 10, .text = u"de "_s, .field = u"cliente"_s}};
    const TableRows rows({u"numped"_s}, {{10}, {11}, {12}, {13}});
    printListing(job, items, rows, &record);
    QCOMPARE(tests::paperText(job), QString::fromUtf16(
        u"== página 1 de 2 ==\n"
        u"02  1..13           32  Cliente: JOSE\n"
        u"02  25..40          32  Limite: 1.500,00\n"
        u"04  3..4            32  10\n"
        u"04  10..16          32  de JOSE\n"
        u"05  3..4            32  11\n"
        u"05  10..16          32  de JOSE\n"
        u"06  3..4            32  12\n"
        u"06  10..16          32  de JOSE\n"
        u"== página 2 de 2 ==\n"
        u"02  3..4            32  13\n"
        u"02  10..16          32  de JOSE\n"));
}

void tst_Bands::bandPastTheBodyGoesToTheNextPage()
{
    // Body on lines 2 to 4: a band one line below line 3 would start on 5, so
    // it starts the next page on line 2, without its lead; the continuation
    // stands right under line 3.
    PrintJob job(PrintProfile{{}, 8, 40});
    Listing listing;
    listing.bodyFirst = 2;
    listing.bodyLast = 4;
    listing.continuation.cells = {{.column = 1, .text = u"segue"_s}};
    listing.detail = {.cells = {{.column = 1, .field = u"n"_s}}, .lead = 1};
    const TableRows rows({u"n"_s}, {{1}, {2}, {3}});
    printListing(job, listing, rows);
    QCOMPARE(tests::paperText(job), QString::fromUtf16(
        u"== página 1 de 2 ==\n"
        u"03  1..1            32  1\n"
        u"04  1..5            32  segue\n"
        u"== página 2 de 2 ==\n"
        u"02  1..1            32  2\n"
        u"04  1..1            32  3\n"));
}

void tst_Bands::cellTexts_data()
{
    // The alignment travels through the table as an int and is cast back to Align in the test.
    QTest::addColumn<int>("align");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("printed");
    const int left = int(Align::Left);
    const int right = int(Align::Right);
    const QString money = u"##,##0.00"_s;
    QTest::newRow("literal") << left << u"Total"_s << QString() << QString() << u"Total"_s;
    QTest::newRow("campo texto") << left << u"Nome: "_s << u"nome"_s << QString()
                                 << u"Nome: ANA"_s;
    // Printed from its column onwards, a figure keeps the mask's full width: 12,50 has five
    // letters and the mask nine, so four blanks come first. The next case ends on its column and
    // drops them, or they would open a gap after the caption.
    QTest::newRow("numero da coluna em diante preenchido") << left << QString() << u"valor"_s
                                                           << money << u"    12,50"_s;
    QTest::newRow("numero terminando na coluna sem brancos")
        << right << u"Total: "_s << u"valor"_s << money << u"Total: 12,50"_s;
    // The field holds the text 1234.567, with a dot for decimals; under a number mask it is read
    // as a number and rounded to two places, 1.234,57.
    QTest::newRow("decimal que vem como texto") << right << QString() << u"decimal"_s << money
                                                << u"1.234,57"_s;
    // The raw value 1000 prints as 0,10, so Money counts in ten-thousandths.
    QTest::newRow("dinheiro") << right << QString() << u"dinheiro"_s << money << u"0,10"_s;
    // A null under a number mask counts as zero. Without a mask, as in the next case, it adds
    // nothing and only the caption remains.
    QTest::newRow("nulo com mascara de numero e zero") << right << QString() << u"nulo"_s
                                                       << money << u"0,00"_s;
    QTest::newRow("nulo sem mascara e nada") << left << u"Obs: "_s << u"nulo"_s << QString()
                                             << u"Obs: "_s;
    QTest::newRow("data") << left << QString() << u"data"_s << u"dd/MM/yyyy"_s
                          << u"05/03/2026"_s;
    QTest::newRow("data sem mascara") << left << QString() << u"data"_s << QString()
                                      << u"05/03/2026"_s;
    QTest::newRow("inteiro com mascara") << left << QString() << u"dias"_s << u"00"_s << u"03"_s;
    // A field that the rows do not have gives an empty text, not an error.
    QTest::newRow("campo desconhecido") << left << QString() << u"outro"_s << QString()
                                        << QString();
}

void tst_Bands::cellTexts()
{
    QFETCH(int, align);
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(QString, mask);
    QFETCH(QString, printed);
    // One row holds a value of each kind. The null carries the type double, as an empty numeric
    // column would, and not an invalid QVariant.
    const TableRows rows({u"nome"_s, u"valor"_s, u"decimal"_s, u"dinheiro"_s, u"nulo"_s,
                          u"data"_s, u"dias"_s},
                         {{u"ANA"_s, 12.5, u"1234.567"_s, QVariant::fromValue(Money::fromRaw(1000)),
                           QVariant(QMetaType::fromType<double>()), QDate(2026, 3, 5), 3}});
    const Cell cell{.align = Align(align), .text = text, .field = field, .mask = mask};
    QCOMPARE(cellText(cell, PrintContext(rows, 0)), printed);
}

// A text is cut at its room; a figure too big for its room is shown as such,
// never as the smaller figure its first digits make.
void tst_Bands::roomsKeepTextsAndFigures()
{
    const QString money = u"##,##0.00"_s;
    const TableRows rows({u"nome"_s, u"valor"_s, u"pouco"_s}, {{u"ANA PAULA FERREIRA"_s, 1234567.89, 12.5}});
    const PrintContext row(rows, 0);
    // The room counts the caption too: six letters of "Nome: " leave four for the name, and the
    // blank after ANA is kept.
    QCOMPARE(cellText({.text = u"Nome: "_s, .field = u"nome"_s, .room = 10}, row), u"Nome: ANA "_s);
    // At 20 cpi a figure has no smaller pitch to go to.
    QCOMPARE(cellText({.style = Style::Cpi20, .field = u"valor"_s, .mask = money, .room = 9}, row), u"*********"_s);
    // The caption survives and only the figure is starred: 12 letters less 7 for "Total: " leave
    // five stars. Even without its dots the figure, 1234567,89, needs ten.
    QCOMPARE(cellText({.align = Align::Right, .style = Style::Cpi20, .text = u"Total: "_s, .field = u"valor"_s,
                       .mask = money, .room = 12},
                      row),
             u"Total: *****"_s);
    // The room equals the mask's width, so the padding stays whole. The next check shows that the
    // mask sets no upper limit: a larger figure grows to 12 letters and keeps its grouping.
    QCOMPARE(cellText({.field = u"pouco"_s, .mask = money, .room = 9}, row), u"    12,50"_s);
    QCOMPARE(cellText({.field = u"valor"_s, .mask = money, .room = 12}, row), u"1.234.567,89"_s);

    PrintJob job(PrintProfile{.lines = 4, .columns = 40});
    // The same rules through the job's own calls: a field is cut at five letters, a figure too big
    // is starred, 12,50 is padded to its room of 8 and not to the mask's 9, and a right-aligned
    // figure of exactly 8 letters fits.
    job.field(1, 1, 5, u"ABCDEFGH"_s);
    job.figure(2, 1, 8, money, 1234567.89, Style::Cpi20);
    job.figure(3, 1, 8, money, Money::fromDouble(12.5));
    job.figure(4, 40, 8, money, 1234.5, Style::Default, Align::Right);
    QStringList texts;
    for (const PrintItem &item : job.pages().at(0).items)
        texts << item.text;
    QCOMPARE(texts, (QStringList{u"ABCDE"_s, u"********"_s, u"   12,50"_s, u"1.234,50"_s}));
}

// A figure that does not fit its room prints at 20 cpi in the same paper,
// then without its thousands' dots, and only then as a row of '*': the
// room is paper, and a smaller figure is still the figure.
void tst_Bands::figureGoesSmallerBeforeStars_data()
{
    QTest::addColumn<QString>("figure");
    QTest::addColumn<int>("room");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("lead");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<int>("printedStyle");
    // A letter takes one column at 12 cpi, 0.7 at 17 and 0.6 at 20. A room of 9 letters at 12 cpi
    // thus holds 15 at 20 cpi, enough for the 12 of 1.234.567,89 in the "smaller" case.
    const int small = Style::Cpi20;
    QTest::newRow("fits") << u"1.234.567,89"_s << 12 << int(Style::Cpi12) << 0 << u"1.234.567,89"_s
                          << int(Style::Cpi12);
    // Leading blanks are dropped before the pitch is touched, so the figure keeps its style.
    QTest::newRow("padding given up") << u"   12,50"_s << 5 << int(Style::Cpi12) << 0 << u"12,50"_s
                                      << int(Style::Cpi12);
    QTest::newRow("smaller") << u"1.234.567,89"_s << 9 << int(Style::Cpi12) << 0 << u"1.234.567,89"_s << small;
    // Going smaller replaces the expanded width but keeps bold.
    QTest::newRow("expanded bold, smaller") << u"9.999.999,99"_s << 6 << int(Style::Expanded | Style::Bold) << 0
                                            << u"9.999.999,99"_s << (small | Style::Bold);
    // Eight columns hold 13 letters at 20 cpi. The dotted figure has 14 and the undotted one 12,
    // so only the dots have to go.
    QTest::newRow("without dots") << u"123.456.789,01"_s << 8 << int(Style::Cpi12) << 0 << u"123456789,01"_s
                                  << small;
    // Six letters at 10 cpi are twelve at 20 cpi: a figure of exactly twelve
    // fills them, dotted or without its dots.
    QTest::newRow("smaller, exactly its room")
        << u"1.234.567,89"_s << 6 << int(Style::Cpi10) << 0 << u"1.234.567,89"_s << small;
    QTest::newRow("without dots, exactly its room")
        << u"123.456.789,01"_s << 6 << int(Style::Cpi10) << 0 << u"123456789,01"_s << small;
    // Nine letters at 17 cpi make 6.3 columns, ten letters at 20 cpi, and the undotted figure
    // needs 13. The stars fill the original room in the original style.
    QTest::newRow("stars") << u"1.234.567.890,12"_s << 9 << int(Style::Cpi17) << 0 << u"*********"_s
                           << int(Style::Cpi17);
    // The lead is the number of caption letters before the figure. Caption and figure shrink
    // together: 19 letters in the 20 that 12 columns hold at 20 cpi.
    QTest::newRow("caption kept") << u"Total: 1.234.567,89"_s << 12 << int(Style::Cpi12) << 7
                                  << u"Total: 1.234.567,89"_s << small;
    // When the figure cannot fit, the caption stays in its own pitch and the stars take what is
    // left of the room: 8 - 5 = 3.
    QTest::newRow("caption and stars") << u"Vl.: 1.234.567.890,12"_s << 8 << int(Style::Cpi17) << 5
                                       << u"Vl.: ***"_s << int(Style::Cpi17);
}

void tst_Bands::figureGoesSmallerBeforeStars()
{
    QFETCH(QString, figure);
    QFETCH(int, room);
    QFETCH(int, style);
    QFETCH(int, lead);
    QFETCH(QString, printed);
    QFETCH(int, printedStyle);
    const platform::FittedFigure fitted = platform::fitFigure(figure, room, style, 12, lead);
    QCOMPARE(fitted.text, printed);
    QCOMPARE(fitted.style, printedStyle);

    // A cell and the job's figure print so, in the style the rule chose.
    if (lead > 0)
        return;
    // Rows with a caption have already returned, as the calls below pass the whole string as the
    // figure, with no lead. The value is a text here, so the cell has to be marked as a figure.
    const TableRows rows({u"valor"_s}, {{figure}});
    PrintJob job(PrintProfile{.lines = 4, .columns = 40});
    printCells(job, {{.line = 1, .style = style, .field = u"valor"_s, .room = room, .figure = true}},
               PrintContext(rows, 0));
    job.figureText(2, 1, room, figure, style);
    QCOMPARE(job.pages().at(0).items.size(), 2);
    for (const PrintItem &item : job.pages().at(0).items) {
        QCOMPARE(item.text, printed);
        QCOMPARE(item.style, printedStyle);
    }
}

// The paper reader names a text of data placed without its room, by a cell
// or a field, whatever it holds, and a plain text that carries a register's
// fill.
void tst_Bands::dataWithoutRoomIsNamed()
{
    const TableRows rows({u"nome"_s}, {{u"ANA WWWW"_s}});
    PrintJob job(PrintProfile{.lines = 8, .columns = 40});
    printCells(job,
               {{.line = 1, .column = 1, .field = u"nome"_s},
                {.line = 2, .column = 1, .field = u"nome"_s, .room = 20},
                {.line = 3, .column = 1, .text = u"Fixo"_s}},
               PrintContext(rows, 0));
    job.text(4, 1, u"ANA WWWW"_s);
    job.field(5, 1, 20, u"ANA WWWW"_s);
    job.text(6, 1, u"Total"_s);
    // A room of 0 is the same as none, so this field is reported although it went through field().
    job.field(7, 1, 0, u"123,50"_s);
    job.figure(8, 1, 10, u"##0.00"_s, 123.5);
    const QStringList faults = tests::roomFaults(job, u"WWW"_s);
    // The size is tested first, so at() is not reached on a shorter list, and a failure prints the
    // faults found.
    QVERIFY2(faults.size() == 3 && faults.at(0).contains(u"linha 1,"_s) && faults.at(1).contains(u"linha 4,"_s) &&
                 faults.at(2).contains(u"linha 7,"_s),
             qPrintable(faults.join(u'\n')));
}

// A text or a code (phones, a reference, an account's line, a document's
// number) is no figure: given as one or as itself, it prints smaller down to
// 20 cpi in the same paper, and past that is cut with its mark, never turned
// into a row of '*'.
void tst_Bands::textOrCodeNeverStars_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("room");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("lead");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<int>("printedStyle");
    // The line has 55 letters. Its room of 48 at 17 cpi is 33.6 columns, which hold 56 at 20 cpi,
    // so nothing is cut.
    const QString phones = u"Telefone:(85) 99999-1234/(85) 98888-4321/(85) 3224-1010"_s;
    QTest::newRow("three phones, smaller") << phones << 48 << int(Style::Cpi17) << 9 << phones << int(Style::Cpi20);
    // Fourteen letters at 17 cpi make 9.8 columns, 16 letters at 20 cpi. The reference has 17, so
    // 15 are kept and the mark takes the last place.
    QTest::newRow("reference cut with its mark")
        << u"ANEL-OURO-18K-103"_s << 14 << int(Style::Cpi17) << 0 << u"ANEL-OURO-18K-1…"_s << int(Style::Cpi20);
    // The account has 78 letters, one more than its room. The first smaller pitch that holds it is
    // taken, so it stops at 15 cpi, whereas a figure goes straight to 20.
    const QString account = u"12.01.01.01.001 - "_s + QString(60, u'W');
    QTest::newRow("account's line at 15 cpi") << account << 77 << int(Style::Cpi12) << 0 << account
                                              << int(Style::Cpi15);
    QTest::newRow("order number, smaller") << u"12345678"_s << 7 << int(Style::Cpi17 | Style::Bold) << 0
                                           << u"12345678"_s << int(Style::Cpi20 | Style::Bold);
    QTest::newRow("fits") << u"AN0002"_s << 13 << int(Style::Cpi12) << 0 << u"AN0002"_s << int(Style::Cpi12);
}

void tst_Bands::textOrCodeNeverStars()
{
    QFETCH(QString, text);
    QFETCH(int, room);
    QFETCH(int, style);
    QFETCH(int, lead);
    QFETCH(QString, printed);
    QFETCH(int, printedStyle);
    // The same text goes through both functions: fitFigure must notice that it is no figure and
    // give what fitText gives, so a cell marked wrongly still prints its code.
    for (const platform::FittedFigure &fitted : {platform::fitText(text, room, style, 12, lead),
                                                 platform::fitFigure(text, room, style, 12, lead)}) {
        QCOMPARE(fitted.text, printed);
        QCOMPARE(fitted.style, printedStyle);
    }
    // A cell marked a code, a cell marked a figure and the job's code print
    // so, and keep to their paper.
    const TableRows rows({u"valor"_s}, {{text.mid(lead)}});
    // The page is wider than in the other tests because the longest room is 77 columns.
    PrintJob job(PrintProfile{.lines = 4, .columns = 96});
    const QString caption = text.left(lead);
    printCells(job,
               {{.line = 1, .style = style, .text = caption, .field = u"valor"_s, .room = room, .code = true},
                {.line = 2, .style = style, .text = caption, .field = u"valor"_s, .room = room, .figure = true}},
               PrintContext(rows, 0));
    job.codeText(3, 1, room, text, style, Align::Left, Qt::black, lead);
    QCOMPARE(job.pages().at(0).items.size(), 3);
    for (const PrintItem &item : job.pages().at(0).items) {
        QCOMPARE(item.text, printed);
        QCOMPARE(item.style, printedStyle);
        // A room is counted in letters of its item's own pitch, so the two are compared by width:
        // 16 letters at 20 cpi are 9.6 columns, within the 9.8 of 14 letters at 17 cpi.
        QVERIFY(item.room * platform::matrix::charUnits(platform::pitchOf(item.style, 12)) <=
                room * platform::matrix::charUnits(platform::pitchOf(style, 12)));
    }
    QCOMPARE(tests::paperFaults(job), QStringList());
}

// The paper reader names a row of '*' that stands for a text or a code, or
// for a figure a smaller pitch would hold, and one whose value it cannot
// tell; a figure past every pitch of its room may print so. The walk of full
// registers names every row of '*' (roomFaults): what a shop meets fits.
void tst_Bands::starsOnlyForAFigurePastEveryPitch()
{
    PrintJob job(PrintProfile{.lines = 6, .columns = 40});
    // Places a row of stars by hand, since the fitting functions would not star these values. The
    // whole value goes along in the item, which lets the reader judge whether the stars were
    // needed.
    const auto starred = [&job](int line, const QString &text, int room, const QString &whole) {
        PrintItem item;
        item.line = line;
        item.text = text;
        item.style = Style::Cpi17;
        item.data = true;
        item.room = room;
        item.whole = whole;
        job.place(item);
    };
    starred(1, u"**************"_s, 14, u"ANEL-OURO-18K-103"_s);
    // This figure had a way out: 6 letters at 17 cpi are 4.2 columns, seven letters at 20 cpi,
    // just enough for 1234,56 without its dot.
    starred(2, u"******"_s, 6, u"1.234,56"_s);
    // These stars come from the job itself and are legitimate: the undotted figure has 13 letters
    // and the room holds ten at 20 cpi.
    job.figure(3, 1, 9, u"##,##0.00"_s, 1234567890.12, Style::Cpi17);
    // A plain text carries no value behind its stars, so the reader cannot tell what they hide and
    // reports it.
    job.text(4, 1, u"Total: *****"_s);
    job.text(5, 1, u"Total...: 19.999.999"_s);
    const QStringList faults = tests::paperFaults(job);
    QCOMPARE(faults.size(), 3);
    QVERIFY2(faults.at(0).startsWith(u"página 1, linha 1: "_s) && faults.at(0).contains(u"código"_s),
             qPrintable(faults.at(0)));
    QVERIFY2(faults.at(1).startsWith(u"página 1, linha 2: "_s) && faults.at(1).contains(u"cabe menor"_s),
             qPrintable(faults.at(1)));
    QVERIFY2(faults.at(2).startsWith(u"página 1, linha 4: "_s), qPrintable(faults.at(2)));
    // On the walk's full registers every row of '*' is a fault, and a
    // formatted number placed as a plain text is one without its room.
    const QStringList walk = tests::roomFaults(job, u"WWW"_s);
    QCOMPARE(walk.filter(u"'*'"_s).size(), 4);
    QCOMPARE(walk.filter(u"19.999.999\" é número sem espaço"_s).size(), 1);
}

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included after it,
// as the next line does.
TARVELO_TEST_PLAIN(tst_Bands)
#include "tst_bands.moc"
