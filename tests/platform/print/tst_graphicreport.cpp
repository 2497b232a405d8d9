/*
 * Tests a report generator from the report's definition to what comes out on paper. Most cases
 * fill a GraphicReport with columns, rows and totals, call layout(), and compare the texts and
 * boxes of the resulting ReportDocument; others build such a document by hand to check its text
 * and RTF export or the fault finder itself. Pie and line charts are tested apart and as pictures
 * placed in a report. The cases share a fixed clock, a temporary program folder and scripted
 * dialogs, which initTestCase must set up first. A report keeps a pointer to its rows, so these
 * must outlive it.
 */
#include "tests/support/testsupport.h"
#include "platform/dialogs.h"
#include "tests/support/testsupport.h"
#include "platform/numbers/clock.h"
#include "platform/print/chart.h"
#include "platform/print/graphicreport.h"
#include "platform/print/preview.h"
#include "platform/settings.h"
#include "tests/support/paper.h"

#include <QChartView>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QTemporaryDir>
#include <QtCharts/QChart>
#include <QtTest/QtTest>

using namespace platform;

// spoiledDrawnPageFound_data passes whole lists of drawings as a test data column, and a column's
// type must be known to Qt's metatype system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<platform::ReportDrawing>)

namespace {

// The expected texts are written out from this moment: "16/03/2026", "10:30" and, as it is a
// Monday, "segunda-feira, 16 de março de 2026". The 15 seconds show in Report.TimeLong alone, so a
// short time that printed them would be noticed.
const QDateTime Now(QDate(2026, 3, 16), QTime(10, 30, 15));

// Sales of two salespeople, ordered by salesperson as the window's query gives them.
TableRows salesRows(int perSalesperson)
{
    TableRows rows({QStringLiteral("vendedor"), QStringLiteral("numped"),
                    QStringLiteral("dtpedido"), QStringLiteral("valor")});
    // Each name's rows stay together, so the report sees one change of salesperson and makes two
    // groups.
    for (const QString &name : {QStringLiteral("ANA"), QStringLiteral("BRUNO")}) {
        // The day i % 28 + 1 stays within 1 to 28, so the date is valid for any count: i = 1 gives
        // 02/03, i = 27 gives 28/03 and i = 28 goes back to 01/03. The value is 1000.5 times i,
        // from 1.000,50 for the first order to 40.020,00 for the 40th.
        for (int i = 1; i <= perSalesperson; ++i)
            rows.append({name, i, QDate(2026, 3, i % 28 + 1), 1000.5 * i});
    }
    return rows;
}

// Builds the report shared by the paging, PDF and preview tests. The result points at the rows it
// is given, so callers keep them in a named variable for as long as they use the report; a
// temporary passed here would be gone by the time layout() reads it.
GraphicReport salesReport(const ReportRows &rows)
{
    GraphicReport rv;
    rv.title = QStringLiteral("Relação de Vendas");
    // These are expressions, not finished texts: quoted pieces and Report or Param names joined by
    // '+'. They are worked out for each page, which is how the page number differs from one page
    // to the next.
    rv.headerRight = {QStringLiteral("'Página '+Report.CurrentPage+' de '+Report.TotalPages"),
                      QStringLiteral("'Impresso em: '+Report.DateShort+' às '+Report.TimeShort"),
                      QStringLiteral("'Impresso por: '+Param.Usuario")};
    rv.headerCentre = {QStringLiteral("'Período: '+Param.D1+' a '+Param.D2")};
    rv.headerLeft = {ReportText(QStringLiteral("'Tipo: '+Param.Tipo"), true, true)};
    // Three ways to write a value: the pattern "000000" turns order 1 into "000001", a date
    // without a pattern comes out as "02/03/2026", and "##,##0.00" turns 1000.5 into "1.000,50".
    // The last number of each column is its share of the line's width.
    rv.columns = {
        {QStringLiteral("Pedido"), QStringLiteral("numped"), QStringLiteral("000000"),
         Qt::AlignLeft, 8},
        {QStringLiteral("Data"), QStringLiteral("dtpedido"), {}, Qt::AlignLeft, 10},
        {QStringLiteral("Valor"), QStringLiteral("valor"), QStringLiteral("##,##0.00"),
         Qt::AlignRight, 12},
    };
    rv.rows = &rows;
    // A new group opens when vendedor changes, headed by the label and the name, as in "Vendedor:
    // ANA". The subtotal starts afresh with each group, so both salespeople end with the same sum.
    rv.group = ReportGroup{QStringLiteral("vendedor"),
                           QStringLiteral("Vendedor: "),
                           {{QStringLiteral("Subtotal:"), ReportTotal::Kind::Sum,
                             QStringLiteral("valor"), QStringLiteral("##,##0.00")}}};
    // The three kinds of total: Count needs no field and counts rows, Sum adds up a field, and
    // Text takes its value from an expression, here a parameter set further down.
    rv.totals = {
        {QStringLiteral("Qt. Pedidos:"), ReportTotal::Kind::Count, {}, QStringLiteral("00")},
        {QStringLiteral("Total:"), ReportTotal::Kind::Sum, QStringLiteral("valor"),
         QStringLiteral("##,##0.00")},
        {QStringLiteral("Maior venda:"),
         ReportTotal::Kind::Text,
         {},
         {},
         QStringLiteral("Param.Maior")},
    };
    rv.setParam(QStringLiteral("Usuario"), QStringLiteral("MARIA"));
    rv.setParam(QStringLiteral("D1"), QStringLiteral("01/03/2026"));
    rv.setParam(QStringLiteral("D2"), QStringLiteral("16/03/2026"));
    // This name and the next are given in another case than the expressions use (Param.Tipo,
    // Param.Maior), so the report's texts come out right only if parameters are looked up without
    // regard to case.
    rv.setParam(QStringLiteral("tipo"), QStringLiteral("Por Valor"));
    // Typed in, not worked out from the rows: it equals the largest value, 1000.5 x 40, when
    // salesRows(40) is used.
    rv.setParam(QStringLiteral("MAIOR"), QStringLiteral("40.020,00"));
    return rv;
}

// Counts the page objects of a PDF by their type entry. Latin-1 gives one character for each byte,
// so the compressed, binary parts of the file pass through the conversion without errors.
int countPdfPages(const QByteArray &pdf)
{
    // The [^s] leaves out "/Type /Pages", the node of the page tree, which would otherwise be
    // counted as one page more.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(pdf).count(page));
}

} // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase first and
// cleanupTestCase last. A slot ending in _data fills the table for the slot of the same name,
// which then runs once for each row.
class tst_GraphicReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void expressions_data();
    void expressions();
    void pagesTextsAndTotals();
    void pdfHasThePages();
    void memoWrapsAndLandscapeTurns();
    void previewShowsTheDocument();
    void textExportsFromTheLayout();
    void chartPictureInReport();
    void pieMarks_data();
    void pieMarks();
    void dateLine();
    void replacedPieIsFreed_data();
    void replacedPieIsFreed();
    void headerRuleWithoutColumns();
    void spoiledDrawnPageFound_data();
    void spoiledDrawnPageFound();
    void titleKeepsLeftOfThePageNumber();
    void elidedTextsFitAtEveryResolution();
    void columnsHoldTheirValues();
    void figuresGiveWayWhereThePageIsFull();

private:
    // Serves as the program folder and receives the exported files; it is deleted with its
    // contents when the test object goes.
    QTemporaryDir m_dir;
};

void tst_GraphicReport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Layout reads the time from Clock, so "Impresso em" can be compared with a constant text.
    Clock::fix(Now);
    setProgramFolder(m_dir.path());
    // Replaces the real dialogs, so that a modal window opened by a test is answered by a handler
    // and does not wait for a user.
    DialogService::install(std::make_unique<tests::ScriptedDialogs>());
}

void tst_GraphicReport::cleanupTestCase()
{
    // The clock and the program folder are set through free or static functions and do not end
    // with the test object, so they are put back by hand.
    Clock::release();
    setProgramFolder({});
}

void tst_GraphicReport::expressions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    // The texts hold accented letters as UTF-8 bytes, so they are converted explicitly before they
    // go into the QString columns.
    auto row = [](const char *name, const char *text, const char *value) {
        QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(value);
    };
    row("pagina", "'Página '+Report.CurrentPage+' de '+Report.TotalPages", "Página 2 de 3");
    // Blanks around the '+' are dropped while those inside the quotes stay: "'Página ' + " still
    // ends in one space.
    row("espacos_entre_termos", "'Página ' + Report.CurrentPage + ' de '  + Report.TotalPages",
        "Página 2 de 3");
    row("periodo", "'Período: '+Param.D1+' a '+Param.D2", "Período: 01/03/2026 a 16/03/2026");
    row("impresso_em", "'Impresso em: '+Report.DateShort+' às '+Report.TimeShort",
        "Impresso em: 16/03/2026 às 10:30");
    row("hora_longa", "Report.TimeLong", "10:30:15");
    row("data_longa", "'Gerado '+Report.DateLong", "Gerado segunda-feira, 16 de março de 2026");
    row("parametro_sem_caixa", "'Usuário: '+param.usuario", "Usuário: MARIA");
    // A parameter that was not set gives an empty text, unlike an unknown Report name, which
    // leaves the whole text as written (see the last row).
    row("parametro_nao_dado_fica_vazio", "'X'+Param.Nada", "X");
    row("apostrofo_dobrado", "'d''água'", "d'água");
    row("texto_simples", "Total:", "Total:");
    // What cannot be read as an expression is returned unchanged, opening quote included, and not
    // as an empty text. The plain "Total:" before it and the unknown name after it follow the same
    // rule.
    row("aspas_sem_fim_e_texto", "'Página ", "'Página ");
    row("valor_desconhecido_e_texto", "Report.Outro", "Report.Outro");
}

void tst_GraphicReport::expressions()
{
    QFETCH(QString, text);
    QFETCH(QString, value);
    GraphicReport rv;
    rv.setParam(QStringLiteral("Usuario"), QStringLiteral("MARIA"));
    rv.setParam(QStringLiteral("D1"), QStringLiteral("01/03/2026"));
    rv.setParam(QStringLiteral("D2"), QStringLiteral("16/03/2026"));
    // The context gives page 2 of 3, the moment, and the report whose parameters are looked up. No
    // layout is needed, so a failure here lies in the evaluation itself.
    QCOMPARE(evaluateReportText(text, ReportContext{2, 3, Now, &rv}), value);
}

void tst_GraphicReport::pagesTextsAndTotals()
{
    const TableRows rows = salesRows(40);
    const ReportDocument doc = salesReport(rows).layout();
    // The 80 orders must run past one page, or the loop below would not show that the header is
    // repeated.
    QVERIFY(doc.pageCount() >= 2);
    const QString total = QString::number(doc.pageCount());

    for (int p = 0; p < doc.pageCount(); ++p) {
        const QStringList texts = doc.texts(p);
        // The texts come in the order they were drawn: title, the three at the right, the centre,
        // the left, then the first column heading. Seeing all seven on each page shows that the
        // column headings are repeated as well, and that the total page count is already known on
        // page 1.
        QCOMPARE(texts.mid(0, 7),
                 (QStringList{QStringLiteral("Relação de Vendas"),
                              QStringLiteral("Página %1 de %2").arg(p + 1).arg(total),
                              QStringLiteral("Impresso em: 16/03/2026 às 10:30"),
                              QStringLiteral("Impresso por: MARIA"),
                              QStringLiteral("Período: 01/03/2026 a 16/03/2026"),
                              QStringLiteral("Tipo: Por Valor"), QStringLiteral("Pedido")}));
    }
    const QStringList first = doc.texts(0);
    // Continues after those seven: the other two headings, the group's heading, then the first
    // order of ANA.
    QCOMPARE(first.mid(7, 6),
             (QStringList{QStringLiteral("Data"), QStringLiteral("Valor"),
                          QStringLiteral("Vendedor: ANA"), QStringLiteral("000001"),
                          QStringLiteral("02/03/2026"), QStringLiteral("1.000,50")}));

    const QStringList all = doc.allTexts();
    // Each group closes with its own sum: 1000,5 x (1 + ... + 40) = 820.410,00.
    QCOMPARE(all.count(QStringLiteral("Subtotal:")), 2);
    QCOMPARE(all.count(QStringLiteral("820.410,00")), 2);
    // indexOf finds the first "Subtotal:", which is ANA's, so this shows her group closing before
    // BRUNO's opens.
    QVERIFY(all.indexOf(QStringLiteral("Vendedor: BRUNO")) >
            all.indexOf(QStringLiteral("Subtotal:")));
    const QStringList last = doc.texts(doc.pageCount() - 1);
    // The totals are the last texts of the document: 2 x 40 orders, and 2 x 820.410,00 =
    // 1.640.820,00. The third is the parameter as it was given.
    QCOMPARE(last.mid(last.size() - 6),
             (QStringList{QStringLiteral("Qt. Pedidos:"), QStringLiteral("80"),
                          QStringLiteral("Total:"), QStringLiteral("1.640.820,00"),
                          QStringLiteral("Maior venda:"), QStringLiteral("40.020,00")}));
}

void tst_GraphicReport::pdfHasThePages()
{
    const TableRows rows = salesRows(40);
    const GraphicReport rv = salesReport(rows);
    const QString path = m_dir.filePath(QStringLiteral("vendas.pdf"));
    QString error;
    QVERIFY2(rv.exportPdf(path, &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.startsWith("%PDF"));
    // The report is laid out again for the comparison, so the PDF must break its pages just where
    // layout() does.
    QCOMPARE(countPdfPages(pdf), rv.layout().pageCount());
}

void tst_GraphicReport::memoWrapsAndLandscapeTurns()
{
    TableRows rows({QStringLiteral("numped"), QStringLiteral("obs1")});
    // The phrase has 28 characters with its closing blank, so twelve of them make 335 after
    // trimming, far more than one line holds. The trimming matters: a blank at the end would be
    // lost in the wrapping and the joined lines would not match.
    const QString longText = QStringLiteral("entregar somente pela manhã ").repeated(12).trimmed();
    rows.append({101, longText});
    // An empty memo: its label must still be printed, without the blank that would come before a
    // value.
    rows.append({102, QString()});
    GraphicReport rv;
    rv.title = QStringLiteral("Relação de Obsevações dos  Pedidos por Carregamento");
    rv.landscape = true;
    rv.columns = {{QStringLiteral("Pedido"), QStringLiteral("numped")}};
    // Lines printed under each row's columns. The label is put before the value in the same text
    // and wraps with it, so the first memo line begins "Observações do Pedido: entregar".
    rv.moreLines = {{{QStringLiteral("Observações do Pedido"),
                      QStringLiteral("obs1"),
                      {},
                      Qt::AlignLeft,
                      10,
                      {},
                      true}}};
    rv.rowRule = true;
    rv.rows = &rows;
    rv.totals = {
        {QStringLiteral("Observações do Lote"), ReportTotal::Kind::Text, {}, {}, longText, true}};
    const ReportDocument doc = rv.layout();

    QVERIFY(doc.pageSize.width() > doc.pageSize.height());
    const QStringList texts = doc.texts(0);
    QCOMPARE(texts.first(), rv.title);
    // The memo's lines together give back the whole text.
    const qsizetype start = texts.indexOf(QStringLiteral("101")) + 1;
    QVERIFY(texts.at(start).startsWith(QStringLiteral("Observações do Pedido: entregar")));
    QStringList memo;
    // The row's order number is drawn before its memo, so everything between "101" and "102"
    // belongs to the first memo. The check on the size ends the loop if "102" is not on this page.
    for (qsizetype i = start; i < texts.size() && texts.at(i) != QStringLiteral("102"); ++i)
        memo << texts.at(i);
    QVERIFY(memo.size() >= 2);
    // Lines break at a blank, and that blank is dropped, so joining with single blanks restores
    // the text exactly.
    QCOMPARE(memo.join(u' '), QStringLiteral("Observações do Pedido: ") + longText);
    QCOMPARE(texts.at(texts.indexOf(QStringLiteral("102")) + 1),
             QStringLiteral("Observações do Pedido:"));
    const qsizetype lote = texts.indexOf(QStringLiteral("Observações do Lote"));
    QVERIFY(lote > 0);
    // The wrapped total runs to the end of the page's texts; anything drawn after it would make
    // this fail.
    QCOMPARE(texts.mid(lote + 1).join(u' '), longText);
}

void tst_GraphicReport::previewShowsTheDocument()
{
    const TableRows rows = salesRows(3);
    const GraphicReport rv = salesReport(rows);
    QStringList shown;
    // The handler is called when a window of this class is shown modally inside preview(). It
    // copies the first page's texts out, because the window and its document need not exist once
    // that call has returned.
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *window) {
        auto *preview = qobject_cast<PrintPreview *>(window);
        if (preview && preview->document())
            shown = preview->document()->texts(0);
        return 0;
    });
    rv.preview();
    // value(0) gives an empty text if the handler never ran, so the test fails here instead of
    // reading past the end of the list.
    QCOMPARE(shown.value(0), QStringLiteral("Relação de Vendas"));
    QVERIFY(shown.contains(QStringLiteral("Vendedor: BRUNO")));
}

// The text pages put each text at the column of its place on the page, one
// character for every 5 points: left-aligned texts by their left edge,
// right-aligned ones ending at their right edge, centred ones about their
// centre; rules become dashes; texts of one height share a line.
void tst_GraphicReport::textExportsFromTheLayout()
{
    ReportDocument document;
    document.title = QStringLiteral("Relação");
    // At 5 points for each character, a page 595 points wide holds 119 columns.
    document.pageSize = QSizeF(595, 842);
    const auto text = [](const QString &t, QRectF rect, int flags = Qt::AlignLeft) {
        ReportDrawing d;
        d.rect = rect;
        d.text = t;
        d.flags = flags | Qt::AlignVCenter;
        return d;
    };
    ReportDrawing rule;
    rule.kind = ReportDrawing::Kind::Line;
    // Both points have the same height, so the rectangle is flat. From 25 to 125 points it covers
    // columns 5 to 25, which makes 20 dashes.
    rule.rect = QRectF(QPointF(25, 30), QPointF(125, 30));
    // The last two texts of the first page start at 40 and 41 points and must still share a line.
    // On the second page, the second text asks for column 2, which "ABCDEF" already fills, so it
    // moves right and follows after one blank; neither overwrites the other.
    document.pages = {
        {text(QStringLiteral("Relação"), {0, 10, 595, 12}, Qt::AlignHCenter), // centre 297,5: column 60 - 3
         text(QStringLiteral("Página 1"), {400, 10, 100, 12}, Qt::AlignRight), // ends at 500: column 100 - 8
         rule,                                                                  // columns 5 to 25
         text(QStringLiteral("Código"), {25, 40, 50, 10}),                      // column 5
         text(QStringLiteral("Vl. Total"), {100, 41, 60, 10}, Qt::AlignRight)}, // ends at 160: column 32 - 9
        {text(QStringLiteral("ABCDEF"), {0, 10, 100, 10}),                      // column 0
         text(QStringLiteral("{a\\b}"), {10, 10, 100, 10})},                  // column 2, after ABCDEF
    };
    // The gaps follow from the columns: the title fills 57 to 64 and "Página 1" starts at 100 - 8
    // = 92, leaving 28 blanks; "Código" ends at 11 and "Vl. Total" starts at 32 - 9 = 23, leaving
    // 12. Accented letters are single bytes. "C\xf3" is cut off from "digo" because the compiler
    // would read the d as one more hexadecimal digit.
    const QByteArray page1 = QByteArray(57, ' ') + "Rela\xe7\xe3o" + QByteArray(28, ' ') + "P\xe1gina 1\r\n"
                             + QByteArray(5, ' ') + QByteArray(20, '-') + "\r\n" + QByteArray(5, ' ') + "C\xf3" "digo"
                             + QByteArray(12, ' ') + "Vl. Total";
    const QByteArray page2 = "ABCDEF {a\\b}";
    const QString txt = m_dir.filePath(QStringLiteral("lista.txt"));
    QVERIFY(document.saveText(txt));
    QFile read(txt);
    QVERIFY(read.open(QIODevice::ReadOnly));
    // Lines end in CR LF, and a form feed stands between the pages, not after the last one.
    QCOMPARE(read.readAll(), page1 + "\r\n\f" + page2 + "\r\n");
    // Closed before the same object is given another name, as a QFile must not be renamed while
    // open.
    read.close();

    const QString rtf = m_dir.filePath(QStringLiteral("lista.rtf"));
    QVERIFY(document.saveRtf(rtf));
    read.setFileName(rtf);
    QVERIFY(read.open(QIODevice::ReadOnly));
    // RTF measures in twips, 20 to a point, so the page is 595 x 20 = 11900 by 842 x 20 = 16840.
    // The line layout is that of the text file; accented letters become \'xx, and braces and
    // backslashes get a backslash before them, or a reader would take them for RTF commands.
    QCOMPARE(read.readAll(),
             QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}\r\n"
                        "\\paperw11900\\paperh16840\\margl567\\margr567\\margt567\\margb567\\f0\\fs14\r\n")
                 + QByteArray(57, ' ') + "Rela\\'e7\\'e3o" + QByteArray(28, ' ') + "P\\'e1gina 1\\par\r\n"
                 + QByteArray(5, ' ') + QByteArray(20, '-') + "\\par\r\n" + QByteArray(5, ' ') + "C\\'f3digo"
                 + QByteArray(12, ' ') + "Vl. Total\\par\r\n\\page\r\nABCDEF \\{a\\\\b\\}\\par\r\n}\r\n");
}

void tst_GraphicReport::chartPictureInReport()
{
    // Two windows printing charts at once each get their own picture file, in
    // the folder where "C:\Grafico.bmp" lives on this machine.
    std::optional<ChartPicture> first(std::in_place);
    ChartPicture second;
    QVERIFY(first->path() != second.path());
    QCOMPARE(QFileInfo(first->path()).absolutePath(),
             QFileInfo(windowsPath(QStringLiteral("C:\\Grafico.bmp"))).absolutePath());
    QVERIFY(QFileInfo(first->path()).fileName().startsWith(QStringLiteral("Grafico-")));
    QVERIFY(first->path().endsWith(QStringLiteral(".bmp")));

    // The chart is handed over without an owner, so the test has to hold and free it.
    std::unique_ptr<QChart> chart(
        createPieChart({{QStringLiteral("Ouro"), 3}, {QStringLiteral("Prata"), 1}}));
    QVERIFY(first->save(chart.get(), QSize(640, 400)));
    QImage written(first->path());
    QCOMPARE(written.size(), QSize(640, 400));
    // The pie is drawn: the picture is not one blank colour.
    QVERIFY(written.pixel(320, 200) != written.pixel(2, 2));

    GraphicReport rv;
    rv.title = QStringLiteral("Relação de Vendas por Prazo");
    // The report has no rows, yet it comes to two pages: the first with the report's title, the
    // second with the picture under its own title.
    rv.pictures = {{first->path(), {}, true, QStringLiteral("Gráfico de Vendas por Prazo")}};
    const ReportDocument doc = rv.layout();
    QCOMPARE(doc.pageCount(), 2);
    QCOMPARE(doc.texts(1).value(0), QStringLiteral("Gráfico de Vendas por Prazo"));
    const auto picture =
        std::find_if(doc.pages.at(1).cbegin(), doc.pages.at(1).cend(),
                     [](const ReportDrawing &d) { return d.kind == ReportDrawing::Kind::Picture; });
    QVERIFY(picture != doc.pages.at(1).cend());
    QCOMPARE(picture->picture.size(), QSize(640, 400));
    // The picture may be scaled to the page but must keep its proportions, here 1.6 to 1.
    QVERIFY(qAbs(picture->rect.width() / picture->rect.height() - 640.0 / 400.0) < 0.01);

    // Copied because the object that holds the path is destroyed on the next line.
    const QString path = first->path();
    // Destroying the ChartPicture deletes its file, so it has to live until the report has loaded
    // the picture. The optional lets the test end this one early and look for the file afterwards.
    first.reset();
    QVERIFY(!QFile::exists(path));
}

void tst_GraphicReport::pieMarks_data()
{
    // The enum travels as an int, which Qt Test can store without registering a type, and is
    // turned back in pieMarks.
    QTest::addColumn<int>("marks");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("percentual") << int(PieMarks::Percent) << QStringList{"75 %", "25 %"};
    QTest::newRow("rotulo_e_percentual")
        << int(PieMarks::LabelAndPercent) << QStringList{"Ouro 75 %", "Prata 25 %"};
}

void tst_GraphicReport::pieMarks()
{
    QFETCH(int, marks);
    QFETCH(QStringList, labels);
    PieOptions options;
    options.marks = PieMarks(marks);
    std::unique_ptr<QChart> chart(
        createPieChart({{QStringLiteral("Ouro"), 3}, {QStringLiteral("Prata"), 1}}, options));
    auto *series = qobject_cast<QPieSeries *>(chart->series().first());
    QStringList shown;
    for (QPieSlice *slice : series->slices())
        shown << slice->label();
    QCOMPARE(shown, labels);
    QStringList legend;
    for (QLegendMarker *marker : chart->legend()->markers())
        legend << marker->label();
    // The legend shows the bare names in both cases, even where the slice's own label carries the
    // percentage.
    QCOMPARE(legend, (QStringList{QStringLiteral("Ouro"), QStringLiteral("Prata")}));
}

void tst_GraphicReport::dateLine()
{
    // The dates are given out of order. The line must run by date, so 2 March (20) comes first and
    // 10 March (50) last.
    std::unique_ptr<QChart> chart(createDateLineChart(
        {{QDate(2026, 3, 10), 50}, {QDate(2026, 3, 2), 20}, {QDate(2026, 3, 5), 35}}));
    auto *series = qobject_cast<QLineSeries *>(chart->series().first());
    QCOMPARE(series->count(), 3);
    QCOMPARE(series->at(0).y(), 20.0);
    QCOMPARE(series->at(2).y(), 50.0);
    QCOMPARE(series->color(), QColor(Qt::red));
    QVERIFY(!chart->legend()->isVisible());
    QVERIFY(!renderChart(chart.get(), QSize(300, 200)).isNull());

    // A single date leaves first and last day equal; the chart must still be built, with its one
    // point.
    std::unique_ptr<QChart> lone(createDateLineChart({{QDate(2026, 3, 16), 10}}));
    QCOMPARE(qobject_cast<QLineSeries *>(lone->series().first())->count(), 1);
}

void tst_GraphicReport::replacedPieIsFreed_data()
{
    QTest::addColumn<bool>("legend");
    QTest::addColumn<int>("count");
    QTest::newRow("com_legenda") << true << 300;
    QTest::newRow("sem_legenda") << false << 100;
    // Drawn by one item of the chart: no slice or marker objects to free.
    QTest::newRow("sem_legenda_muitas_fatias") << false << 300;
}

// A view shows one pie after another; the one it no longer shows is freed
// whole, slices and legend markers with it, and the one it shows is intact.
void tst_GraphicReport::replacedPieIsFreed()
{
    QFETCH(bool, legend);
    QFETCH(int, count);
    // The values run from 1 to the count, so a slice can be recognised by its value alone.
    const auto slices = [](int count) {
        QList<PieSlice> list;
        for (int i = 1; i <= count; ++i)
            list.append({QStringLiteral("PRODUTO %1").arg(i), double(i)});
        return list;
    };
    QChartView view;
    view.resize(400, 300);
    view.setChart(createPieChart(slices(count), {.legend = legend}));
    // QPointer turns null when its object is destroyed, which is how the test sees what was really
    // freed.
    QPointer<QChart> old = view.chart();
    // shownSlices gives the full count for each row of the table, also where the chart has no
    // series to ask.
    QCOMPARE(shownSlices(old).size(), count);
    QPointer<QPieSlice> oldSlice;
    QPointer<QLegendMarker> oldMarker;
    // Without a series there is no slice or marker to watch; both pointers stay null, and the
    // later checks on them hold by themselves.
    if (!old->series().isEmpty()) {
        oldSlice = qobject_cast<QPieSeries *>(old->series().first())->slices().first();
        oldMarker = old->legend()->markers().first();
    }
    // The view takes over the new chart and gives the old one back to the caller, who must delete
    // it. The exchange comes first, so the view never shows a chart that is already gone.
    view.setChart(createPieChart(slices(3), {.legend = legend}));
    deleteChart(old);
    // No event loop runs between the deletion and this check, so the chart must be gone when
    // deleteChart returns; a deferred deletion would fail here.
    QVERIFY(old.isNull());
    QVERIFY(oldSlice.isNull());
    QVERIFY(oldMarker.isNull());

    QList<double> values;
    for (QPieSlice *slice : qobject_cast<QPieSeries *>(view.chart()->series().first())->slices())
        values << slice->value();
    QCOMPARE(values, (QList<double>{1, 2, 3}));
    // The markers exist even when the legend is hidden.
    QCOMPARE(view.chart()->legend()->markers().size(), 3);
    if (legend)
        QCOMPARE(view.chart()->legend()->markers().last()->label(), QStringLiteral("PRODUTO 3"));
    QVERIFY(!renderChart(view.chart(), QSize(300, 200)).isNull());
    // A null chart is accepted and does nothing, as when a view had none to replace.
    deleteChart(nullptr);
}

void tst_GraphicReport::headerRuleWithoutColumns()
{
    // Labelled lines and no columns, as the employee list: a rule still closes
    // the page header, between the furniture and the first row.
    const TableRows rows({QStringLiteral("nome")}, {{QStringLiteral("ANA")}});
    GraphicReport rv;
    rv.title = QStringLiteral("Relação de Funcionários");
    rv.headerRight = {QStringLiteral("'Página '+Report.CurrentPage+' de '+Report.TotalPages")};
    rv.moreLines = {{{QStringLiteral("Nome:"), QStringLiteral("nome")}}};
    rv.rows = &rows;
    const ReportDocument document = rv.layout();
    double headerBottom = 0;
    double bodyTop = 0;
    QList<double> rules;
    // Sorts the drawings into flat lines, the one body text, and the remaining texts, which all
    // belong to the header. If "Nome: ANA" were never found, bodyTop would stay 0 and the last
    // check would fail.
    for (const ReportDrawing &d : document.pages.first()) {
        if (d.kind == ReportDrawing::Kind::Line && d.rect.top() == d.rect.bottom())
            rules << d.rect.top();
        else if (d.text == u"Nome: ANA")
            bodyTop = d.rect.top();
        else if (d.kind == ReportDrawing::Kind::Text)
            headerBottom = std::max(headerBottom, d.rect.bottom());
    }
    // Exactly one: rowRule is not set, so no line is drawn under the row that could be mistaken
    // for the header's.
    QCOMPARE(rules.size(), 1);
    QVERIFY(rules.first() >= headerBottom);
    QVERIFY(rules.first() <= bodyTop);
}

// A drawn page's texts: one whose letters reach into another, or are crossed
// by a line, or run past the page's edge, or past its own box (where it is
// clipped) is a fault; neighbours, a rule under a text and a text inside a
// box are not.
void tst_GraphicReport::spoiledDrawnPageFound_data()
{
    QTest::addColumn<QList<ReportDrawing>>("drawings");
    QTest::addColumn<QStringList>("faults");
    const QFont font = reportFont(9);
    // No kind is set, so these drawings keep the default one, text. They also leave holds unset,
    // which matters for the shortened values further down.
    const auto text = [font](const QRectF &rect, const QString &value, int flags = Qt::AlignLeft) {
        ReportDrawing d;
        d.rect = rect;
        d.text = value;
        d.flags = flags | Qt::AlignVCenter;
        d.font = font;
        return d;
    };
    const auto line = [](QPointF from, QPointF to) {
        ReportDrawing d;
        d.kind = ReportDrawing::Kind::Line;
        d.rect = QRectF(from, to);
        return d;
    };
    QTest::newRow("vizinhos") << QList<ReportDrawing>{text({40, 40, 40, 12}, QStringLiteral("ABC")),
                                                      text({90, 40, 40, 12}, QStringLiteral("DEF"))}
                              << QStringList();
    // One drawing can be part of two faults. The twelve letters need more than their 30 points and
    // are clipped, and X starts at 60, inside the first box, which runs from 40 to 70.
    QTest::newRow("texto_sobre_texto")
        << QList<ReportDrawing>{text({40, 40, 30, 12}, QStringLiteral("ABCDEFGHIJKL")),
                                text({60, 40, 30, 12}, QStringLiteral("X"))}
        << QStringList{QStringLiteral("página 1: \"ABCDEFGHIJKL\" cortado na sua caixa"),
                       QStringLiteral("página 1: \"X\" sobre \"ABCDEFGHIJKL\"")};
    QTest::newRow("linha_pelo_texto")
        << QList<ReportDrawing>{text({40, 40, 200, 12}, QStringLiteral("ABCDEFGHIJKL")),
                                line({60, 30}, {60, 60})}
        << QStringList{QStringLiteral("página 1: \"ABCDEFGHIJKL\" cortado por uma linha")};
    // The rule lies at 53, one point under the box that ends at 52, and the upright line at 30 is
    // left of the text at 40; neither touches a letter.
    QTest::newRow("regra_sob_o_texto")
        << QList<ReportDrawing>{text({40, 40, 200, 12}, QStringLiteral("ABCDEFGHIJKL")),
                                line({40, 53}, {240, 53}), line({30, 35}, {30, 60})}
        << QStringList();
    // The box is wide enough, but only 35 points are left between 560 and the page's edge at 595.
    QTest::newRow("alem_da_pagina")
        << QList<ReportDrawing>{text({560, 40, 200, 12}, QStringLiteral("ABCDEFGHIJKL"))}
        << QStringList{QStringLiteral("página 1: \"ABCDEFGHIJKL\" passa da borda da página")};
    // Only a text is shortened with "…": what is left of a date, a number or
    // a figure so shortened reads as another.
    const QString shortened = QStringLiteral("\" é data, número ou valor encurtado com \"…\"");
    QTest::newRow("texto_encurtado") << QList<ReportDrawing>{text({40, 40, 200, 12}, QStringLiteral("ANEL DE PRA…"))}
                                     << QStringList();
    // Nothing says that this is a date; it is recognised by the look of what is left. The next row
    // does the same for a figure that follows a caption.
    QTest::newRow("data_encurtada") << QList<ReportDrawing>{text({40, 40, 200, 12}, QStringLiteral("03/03/2…"))}
                                    << QStringList{QStringLiteral("página 1: \"03/03/2…") + shortened};
    QTest::newRow("valor_com_legenda")
        << QList<ReportDrawing>{text({40, 40, 200, 12}, QStringLiteral("Total: 9.999.99…"))}
        << QStringList{QStringLiteral("página 1: \"Total: 9.999.99…") + shortened};
    ReportDrawing code = text({40, 40, 200, 12}, QStringLiteral("AN-00…"));
    // "AN-00…" does not look like a number, so here the fault depends on holds naming the value as
    // one.
    code.holds = platform::ReportValue::Number;
    QTest::newRow("codigo_encurtado") << QList<ReportDrawing>{code}
                                      << QStringList{QStringLiteral("página 1: \"AN-00…") + shortened};
    // A date drawn a point smaller than its place meant it, where the text
    // beside it could have given it the width: its column was laid out too
    // narrow. Where the row's texts are down to a few letters, the line
    // forced it.
    ReportDrawing date = text({}, QStringLiteral("03/03/2026"));
    date.holds = platform::ReportValue::Date;
    // whole is the value in full and points the size it was meant to have; the font holds the size
    // it is drawn at. The finder compares these to tell that a value has given way.
    date.whole = date.text;
    date.points = 9;
    date.font.setPointSizeF(8);
    // Half a point wider than the letters, so the date is not reported as clipped and the smaller
    // size remains the one fault.
    date.rect = QRectF(40, 40, platform::drawnWidth(date.text, date.font) + 0.5, 12);
    const double next = date.rect.right() + 4;
    // The width needed is two gaps of 4 points, the date at 9 points, and "WWW…" as the least a
    // neighbouring text may shrink to. The width there is runs from 38, two points before the
    // first box, to two points past the neighbour's right edge.
    QTest::newRow("data_menor_com_espaco")
        << QList<ReportDrawing>{date, text({next, 40, 400, 12}, QStringLiteral("ANEL DE PRATA"))}
        << QStringList{QStringLiteral("página 1: \"03/03/2026\" desenhado a 8 pt, e a linha tinha espaço para 9 pt (%1 de %2 pt)")
                           .arg(qRound(2 * 4 + platform::drawnWidth(date.text, reportFont(9)) +
                                       platform::drawnWidth(QStringLiteral("WWW…"), reportFont(9))))
                           .arg(qRound(next + 400 + 2 - 38))};
    // The neighbour is 4 points wide and has nothing to give, so the smaller date is no fault.
    QTest::newRow("data_menor_linha_cheia")
        << QList<ReportDrawing>{date, text({next, 40, 4, 12}, QStringLiteral("."))} << QStringList();
    ReportDrawing stars = text({40, 40, 20, 12}, QStringLiteral("****"), Qt::AlignRight);
    stars.holds = platform::ReportValue::Figure;
    stars.whole = QStringLiteral("1.234,56");
    stars.points = 9;
    // The 428 points are worked out as above: the neighbour ends at 64 + 400 = 464, plus 2, less
    // 38. The width needed is that of the hidden value, not of the stars.
    QTest::newRow("valor_em_estrelas_com_espaco")
        << QList<ReportDrawing>{stars, text({64, 40, 400, 12}, QStringLiteral("ANEL DE PRATA"))}
        << QStringList{QStringLiteral("página 1: \"****\" é o valor \"1.234,56\" como '*', e a linha tinha espaço para ele (%1 de 428 pt)")
                           .arg(qRound(2 * 4 + platform::drawnWidth(QStringLiteral("1.234,56"), reportFont(9)) +
                                       platform::drawnWidth(QStringLiteral("WWW…"), reportFont(9))))};
}

void tst_GraphicReport::spoiledDrawnPageFound()
{
    QFETCH(QList<ReportDrawing>, drawings);
    QFETCH(QStringList, faults);
    ReportDocument doc;
    doc.pageSize = QSizeF(595, 842);
    doc.pages = {drawings};
    // The faults are compared in full, with their order and wording. The layout tests below take
    // an empty list from paperFaults as proof of a good page, so they are worth no more than this
    // test.
    QCOMPARE(tests::paperFaults(doc), faults);
}

// A long title keeps left of the texts stacked at the top right: centred
// where it fits, else in the room left of them, cut only past it.
void tst_GraphicReport::titleKeepsLeftOfThePageNumber()
{
    const TableRows rows({QStringLiteral("valor")});
    // One title for each case: one that fits centred, a longer one, and 120 W's, too wide for any
    // page and so certain to be cut.
    for (const QString &title : {QStringLiteral("Relação de Vendas"),
                                 QStringLiteral("Relação de Obsevações dos  Pedidos por Carregamento"),
                                 QString(120, u'W')}) {
        GraphicReport rv;
        rv.title = title;
        rv.headerRight = {QStringLiteral("'Página '+Report.CurrentPage+' de '+Report.TotalPages"),
                          QStringLiteral("'Impresso em: '+Report.DateShort+' às '+Report.TimeShort"),
                          QStringLiteral("'Impresso por: '+Param.Usuario")};
        rv.headerCentre = {QStringLiteral("'Período: '+Param.D1+' a '+Param.D2")};
        rv.setParam(QStringLiteral("Usuario"), QStringLiteral("MARIA"));
        rv.rows = &rows;
        const ReportDocument doc = rv.layout();
        QCOMPARE(tests::paperFaults(doc), QStringList());
        // Compares the first ten letters only, since the end of the longest title may be cut off.
        QCOMPARE(doc.texts(0).first().startsWith(title.left(10)), true);
    }
}

// A text shortened to its column with an ellipsis fits there however the page
// is drawn: a hinted face is wider at a screen's resolution than at 72 dpi, and
// a text wider than its box is clipped, its ellipsis with it.
void tst_GraphicReport::elidedTextsFitAtEveryResolution()
{
    using namespace Qt::StringLiterals;
    TableRows rows({u"codigo"_s, u"descricao"_s, u"fornecedor"_s, u"valor"_s});
    const QString words = u"ANEL SOLITARIO OURO 18K COM ZIRCONIA CRAVACAO GARRA TAMANHO 17 FOLHEADO "_s;
    // The descriptions grow from 31 to 70 letters and the suppliers start at one of seven offsets,
    // so the cut falls after different letters. The W's, as the widest letters, fill the code
    // column.
    for (int i = 1; i <= 40; ++i)
        rows.append({QString(QString::number(i) + u"WWWWWWWWWWWW"_s), words.left(30 + i), words.mid(i % 7).repeated(2),
                     1234567.89 * i});
    GraphicReport rv;
    rv.title = u"Relação de Produtos por Fornecedor"_s;
    rv.headerLeft = {ReportText(u"Fornecedor: "_s + words.repeated(3), true)};
    rv.columns = {{u"Código"_s, u"codigo"_s, {}, Qt::AlignLeft, 7},
                  {u"Descrição"_s, u"descricao"_s, {}, Qt::AlignLeft, 23},
                  {u"Fornecedor"_s, u"fornecedor"_s, {}, Qt::AlignLeft, 13},
                  {u"Tot.Liberado"_s, u"valor"_s, u"##,##0.00"_s, Qt::AlignRight, 9}};
    rv.rows = &rows;
    const ReportDocument document = rv.layout();
    const QStringList faults = tests::paperFaults(document);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// A date, a number and a figure print whole in whatever share of the line
// their column is given: it takes the width its widest value and its sum
// need from the texts, which alone are shortened, with their "…".
void tst_GraphicReport::columnsHoldTheirValues()
{
    using namespace Qt::StringLiterals;
    TableRows rows({u"data"_s, u"nota"_s, u"ean"_s, u"descricao"_s, u"valor"_s});
    // The 100 W's ask for far more than any line has, so the description competes with the values
    // for width. The EAN is stored as text, and its column has to name it a number to have it kept
    // whole.
    rows.append({QDate(2026, 3, 3), 999999, u"7890000000017"_s, QString(100, u'W'), 9999999.99});
    rows.append({QDate(2026, 12, 31), 7, u"12"_s, u"ANEL"_s, -9999999.99});
    rows.append({QDate(2026, 1, 1), 8, u"13"_s, u"BRINCO"_s, -9999999.99});
    GraphicReport rv;
    rv.title = u"Relação"_s;
    // The shares are wrong on purpose: 80 for the description against 2 or 3 for the others, too
    // little for a date or a figure if they were followed to the letter.
    rv.columns = {{u"Data"_s, u"data"_s, {}, Qt::AlignLeft, 3},
                  {u"Nº Nota"_s, u"nota"_s, {}, Qt::AlignRight, 2},
                  {u"EAN"_s, u"ean"_s, {}, Qt::AlignLeft, 2, {}, false, platform::ReportValue::Number},
                  {u"Descrição"_s, u"descricao"_s, {}, Qt::AlignLeft, 80},
                  {u"Valor"_s, u"valor"_s, u"##,##0.00"_s, Qt::AlignRight, 3}};
    rv.rows = &rows;
    // 9.999.999,99 less twice the same comes to -9.999.999,99, so the sum is as wide as the widest
    // value of its column.
    rv.totals = {{u"Total:"_s, platform::ReportTotal::Kind::Sum, u"valor"_s, u"##,##0.00"_s}};
    const ReportDocument doc = rv.layout();
    const QStringList faults = tests::paperFaults(doc);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    const QStringList texts = doc.texts(0);
    for (const QString &whole : {u"03/03/2026"_s, u"31/12/2026"_s, u"999999"_s, u"7890000000017"_s,
                                 u"9.999.999,99"_s, u"-9.999.999,99"_s, u"-9.999.999,99"_s})
        QVERIFY2(texts.contains(whole), qPrintable(whole + u" em "_s + texts.join(u'|')));
    // Just one text is shortened, the row of W's; the pattern asks for W's up to the ellipsis.
    QCOMPARE(texts.filter(QRegularExpression(u"^W+…$"_s)).size(), 1);
    // Laid out for them, the dates and numbers are drawn at the rows' own
    // size: a column a padding short would still show them whole, a point
    // smaller.
    double rowSize = 0;
    // "ANEL" is short enough to need no shrinking, so its size stands for the one meant for the
    // rows.
    for (const ReportDrawing &d : doc.pages.at(0))
        if (d.kind == ReportDrawing::Kind::Text && !d.furniture && d.text == u"ANEL"_s)
            rowSize = d.font.pointSizeF();
    QVERIFY(rowSize > 0);
    int laidOut = 0;
    for (const ReportDrawing &d : doc.pages.at(0)) {
        if (d.kind != ReportDrawing::Kind::Text || d.furniture
            || (d.holds != platform::ReportValue::Date && d.holds != platform::ReportValue::Number))
            continue;
        ++laidOut;
        QVERIFY2(d.font.pointSizeF() == rowSize, qPrintable(d.text + u" em "_s + QString::number(d.font.pointSizeF())));
    }
    // Guards against a loop that checked nothing: the three rows each bring a date and an EAN,
    // which makes at least six.
    QVERIFY(laidOut >= 6);
}

// Where the line cannot hold every figure at its size, the figures give way
// by the figure rule: smaller, then without their thousands' dots, else a
// row of '*'; none is shortened with "…", none runs into the next.
void tst_GraphicReport::figuresGiveWayWhereThePageIsFull()
{
    using namespace Qt::StringLiterals;
    QStringList fields;
    QVariantList row;
    QList<platform::ReportColumn> columns;
    // Fourteen equal columns of "99.999.999,99", thirteen characters each, and no text column that
    // could give up width.
    for (int c = 0; c < 14; ++c) {
        fields << u"v%1"_s.arg(c);
        row << 99999999.99;
        columns.append({u"Valor"_s, fields.last(), u"##,##0.00"_s, Qt::AlignRight, 1});
    }
    TableRows rows(fields, {row});
    GraphicReport rv;
    rv.title = u"Relação"_s;
    rv.columns = columns;
    rv.rows = &rows;
    const ReportDocument doc = rv.layout();
    const QStringList faults = tests::paperFaults(doc);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    for (const ReportDrawing &d : doc.pages.at(0)) {
        if (d.kind != ReportDrawing::Kind::Text || d.furniture)
            continue;
        // Accepts the three forms a figure may take: with its dots, without them, or all stars. A
        // shortened figure with "…" or with digits missing matches none; a smaller size is not
        // looked at here.
        QVERIFY2(QRegularExpression(u"^(99\\.999\\.999,99|99999999,99|\\*+)$"_s).match(d.text).hasMatch(),
                 qPrintable(d.text));
    }
}

// The class is declared in a .cpp file, so the code that moc makes for its slots has to be
// included here, after the class.
TARVELO_TEST_PLAIN(tst_GraphicReport)
#include "tst_graphicreport.moc"
