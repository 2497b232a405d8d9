/*
 * Drives printing from the choice of a printer mode to the bytes, PDF files and page images that
 * come out. Tests queue handlers by window class name before previewJob() or close() opens the
 * window; a handler receives the open dialog, acts on it as a user would and returns the dialog's
 * result. What a handler captures is checked after the call returns. Scripted dialogs must
 * therefore be installed first, which initTestCase() does, and the output files share one
 * temporary directory.
 */
#include "tests/support/testsupport.h"
#include "platform/dialogs.h"
#include "tests/support/testsupport.h"
#include "platform/print/epson.h"
#include "platform/print/matrixlayout.h"
#include "platform/print/preview.h"
#include "platform/print/printer.h"
#include "platform/print/printjob.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using namespace platform;

namespace {

// Answers modal windows with handlers queued by class name; boxes are recorded.
const PrintProfile TestProfile{QStringLiteral("Teste"), 10, 40};

// The handler has to be set before open(), which already calls it for page 1; newPage() calls it
// again for page 2. Page 1 thus holds the header and "Olá", page 2 the header alone, and the job
// is left standing on page 2.
void fillTwoPages(PrintJob &job)
{
    job.onNewPage(
        [&job](int page) { job.text(1, 1, QStringLiteral("Página %1 de &page&").arg(page)); });
    job.open();
    job.text(3, 1, QStringLiteral("Olá"), Style::Bold);
    job.newPage();
}

// A file that cannot be opened gives an empty array, so a missing output shows up as a failed
// comparison in the calling test.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the private slots in the order declared, after initTestCase(), and feeds each test
// that has a namesake ending in _data once per row.
class tst_Printer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void printerModes_data();
    void printerModes();
    void rawFileHoldsTheBytes();
    void rawToMissingQueueFails();
    void previewSavesTheBytesToAFile();
    void previewPrintsToAPdfFile();
    void printDialogRangeAndCopies();
    void closeShowsThePreview();
    void pageImageHasEachLetterAsDrawnAlone();
    void previewPagesDrawnAgainAreTheSame();
    void pageShownAsScrolledToIsThePageWhole();

private:
    // Removed with its contents when the test object goes. Tests must keep using different file
    // names in it, or one could read what another wrote.
    QTemporaryDir m_dir;
};

// A failure here makes Qt Test skip the remaining tests, so none runs without a directory to write
// to.
void tst_Printer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    DialogService::install(std::make_unique<tests::ScriptedDialogs>());
}

void tst_Printer::printerModes_data()
{
    // The mode travels as an int, so the enum needs no registration as a meta type and a mismatch
    // prints as two numbers.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mode");
    QTest::newRow("epson_lx300") << "EPSON LX-300+" << int(PrinterMode::Epson);
    QTest::newRow("generico_minusculo") << "generico_texto" << int(PrinterMode::Epson);
    QTest::newRow("okidata") << "Okidata ML320" << int(PrinterMode::Epson);
    QTest::newRow("laserjet") << "HP LaserJet 1020" << int(PrinterMode::Graphic);
    // Holds a word that alone would choose Epson, as in the first row, yet must give Graphic: the
    // order in which names are matched matters.
    QTest::newRow("stylus_ganha_de_epson") << "EPSON Stylus C45" << int(PrinterMode::Graphic);
    QTest::newRow("rima") << "Rima XT-180" << int(PrinterMode::Rima);
    QTest::newRow("pcl") << "Brother PCL6" << int(PrinterMode::Pcl);
    QTest::newRow("bobina_bematech") << "Bematech MP-4200" << int(PrinterMode::Roll);
    QTest::newRow("nome_desconhecido_desenha") << "Escritorio" << int(PrinterMode::Graphic);
}

void tst_Printer::printerModes()
{
    QFETCH(QString, name);
    QFETCH(int, mode);
    QCOMPARE(int(printerMode(name)), mode);
}

void tst_Printer::rawFileHoldsTheBytes()
{
    PrintJob job(TestProfile);
    fillTwoPages(job);
    const QString path = m_dir.filePath(QStringLiteral("lpt1.prn"));
    QString error;
    QVERIFY2(writeRaw(epsonBytes(job), path, &error), qPrintable(error));
    // The job is turned into bytes a second time for the comparison, so this also needs
    // epsonBytes() to give the same result on each call for an unchanged job.
    QCOMPARE(readAll(path), epsonBytes(job));
    // The directories sem/pasta do not exist, so the write has to fail and put its message in the
    // variable that the successful call used before.
    QVERIFY(!writeRaw("x", m_dir.filePath(QStringLiteral("sem/pasta/arquivo.prn")), &error));
    QVERIFY(error.startsWith(QStringLiteral("Não foi possível gravar")));
}

void tst_Printer::rawToMissingQueueFails()
{
    // No CUPS queue of this name exists here (nor, maybe, a CUPS server): the
    // raw job is refused with a message, never reported as printed.
    PrintJob job(TestProfile);
    fillTwoPages(job);
    QString error;
    QVERIFY(!sendRaw(epsonBytes(job), QStringLiteral("tarvelo_fila_inexistente"),
                     QStringLiteral("Teste"), &error));
    QVERIFY2(
        error.startsWith(QStringLiteral("Não foi possível imprimir em tarvelo_fila_inexistente")),
        qPrintable(error));
    // An empty queue name must be refused as well; here the message is not checked.
    QVERIFY(!sendRaw("x", QString(), QString(), &error));
}

void tst_Printer::previewSavesTheBytesToAFile()
{
    PrintJob job(TestProfile);
    fillTwoPages(job);
    const QString path = m_dir.filePath(QStringLiteral("pedido.prn"));
    int pages = 0;
    // The click on btnSalvar opens the file dialog while this handler is still running, so both
    // handlers must be queued before previewJob(). Rejected then closes the preview, and the file
    // must be there all the same.
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *window) {
        auto *preview = static_cast<PrintPreview *>(window);
        pages = preview->pageCount();
        preview->btnSalvar->click();
        return int(QDialog::Rejected);
    });
    tests::dialogs().onModal(QStringLiteral("QFileDialog"), [&](QDialog *window) {
        static_cast<QFileDialog *>(window)->selectFile(path);
        return int(QDialog::Accepted);
    });
    previewJob(job);
    QCOMPARE(pages, 2);
    QCOMPARE(readAll(path), epsonBytes(job));
    // No message box may have been recorded on the way: saving succeeds silently.
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{});
}

void tst_Printer::previewPrintsToAPdfFile()
{
    PrintJob job(TestProfile);
    fillTwoPages(job);
    const QString path = m_dir.filePath(QStringLiteral("impresso.pdf"));
    QImage page;
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *window) {
        auto *preview = static_cast<PrintPreview *>(window);
        // Taken while the preview is open; the pointer to the window is not used after the handler
        // returns, only the image.
        page = preview->pageImage(0, 48);
        preview->btnImprimir->click();
        return int(QDialog::Accepted);
    });
    tests::dialogs().onModal(QStringLiteral("QPrintDialog"), [&](QDialog *window) {
        // A name ending in .pdf makes QPrinter write a PDF file instead of sending the pages to a
        // printer.
        static_cast<QPrintDialog *>(window)->printer()->setOutputFileName(path);
        return int(QDialog::Accepted);
    });
    QCOMPARE(previewJob(job), int(QDialog::Accepted));
    // The pages are drawn on white paper with black letters.
    QCOMPARE(page.pixelColor(0, 0), QColor(Qt::white));
    // The scan stops at the first dark pixel. The limit of 100 on a scale from 0 to 255 leaves out
    // the pale grey that antialiasing puts round the letters.
    bool ink = false;
    for (int y = 0; y < page.height() && !ink; ++y) {
        for (int x = 0; x < page.width() && !ink; ++x)
            ink = qGray(page.pixel(x, y)) < 100;
    }
    QVERIFY(ink);
    QVERIFY(readAll(path).startsWith("%PDF"));
}

void tst_Printer::printDialogRangeAndCopies()
{
    // Pages 2 to 3 of three, two copies: four pages reach the file.
    PrintJob job(TestProfile);
    // The helper gives two pages; the newPage() after it adds the third, so the range 2 to 3
    // leaves one page out.
    fillTwoPages(job);
    job.newPage();
    const QString path = m_dir.filePath(QStringLiteral("copias.pdf"));
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *window) {
        static_cast<PrintPreview *>(window)->btnImprimir->click();
        return int(QDialog::Accepted);
    });
    tests::dialogs().onModal(QStringLiteral("QPrintDialog"), [&](QDialog *window) {
        // Range and copies are set straight on the dialog's printer, standing in for the user's
        // choices, and must be read back from there by the printing code.
        QPrinter *printer = static_cast<QPrintDialog *>(window)->printer();
        printer->setOutputFileName(path);
        printer->setPrintRange(QPrinter::PageRange);
        printer->setFromTo(2, 3);
        printer->setCopyCount(2);
        return int(QDialog::Accepted);
    });
    previewJob(job);
    // Latin-1 maps each byte to one character, so compressed streams in the file cannot upset the
    // conversion.
    const QString pdf = QString::fromLatin1(readAll(path));
    // The [^s] leaves out the "/Type /Pages" node that heads the page tree; only single pages
    // count, 2 pages x 2 copies = 4.
    QCOMPARE(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 4);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{});
}

void tst_Printer::closeShowsThePreview()
{
    PrintJob job(TestProfile);
    fillTwoPages(job);
    QString shown;
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *window) {
        auto *preview = static_cast<PrintPreview *>(window);
        shown = preview->windowTitle() + u'/' + QString::number(preview->job()->pageCount());
        return int(QDialog::Rejected);
    });
    // Closing the job is enough to open the preview, with the profile's title on the window and
    // the job's two pages within reach.
    job.close();
    QCOMPARE(shown, QStringLiteral("Teste/2"));
}

// The page drawn for the screen takes each letter's glyph once per face; what
// it shows must be, pixel for pixel, each letter drawn by itself through
// drawText at its pitch and place, as paper and PDF still get it.
void tst_Printer::pageImageHasEachLetterAsDrawnAlone()
{
    PrintJob job(PrintProfile{QStringLiteral("Letras"), 20, 96, 12});
    job.open();
    // Mixes accents, signs that may come from another font and a combining accent, which would
    // join its neighbour if the letters were drawn as one text.
    const QString all = QStringLiteral("Pedido Nº 123.456 - Ação: R$ 1.234,56 ÇÃÕÉÍ çãõéí ªº°§ {}[]|~^`´ ½ ─ ✓ \u0301x");
    job.text(1, 1, all);
    job.text(2, 1, all, Style::Bold);
    job.text(3, 1, all, Style::Italic | Style::Cpi17);
    job.text(4, 1, all, Style::Bold | Style::Italic | Style::Cpi10);
    job.text(5, 1, all, Style::Underline | Style::Expanded);
    job.text(6, 1, all, Style::Cpi20, Qt::red);
    // The emoji takes two QChars in a QString. The loop below steps by QChar, so each half is
    // drawn by itself and takes a place of its own.
    job.text(7, 3, QString::fromUtf16(u"x\U0001F600y\u200Bz\tw"));
    job.text(8, 1, QString(94, u'-'), Style::Cpi15);
    // A 12 cpi letter is 8 pixels wide at 96 dpi, 4 at 48 and 12.5 at 150, so the last resolution
    // also puts letters between whole pixels.
    for (const double dpi : {96.0, 48.0, 150.0}) {
        const auto image = [&] {
            const QSizeF inches = matrix::paperInches(job.profile());
            QImage page(qRound(inches.width() * dpi), qRound(inches.height() * dpi), QImage::Format_RGB32);
            // The image carries its resolution, 96 / 0.0254 = 3780 dots per metre at 96 dpi, so a
            // painter or font metrics on it report the same dpi as its size was worked out with.
            page.setDotsPerMeterX(qRound(dpi / 0.0254));
            page.setDotsPerMeterY(qRound(dpi / 0.0254));
            page.fill(Qt::white);
            return page;
        };
        QImage drawn = image();
        {
            // The inner block ends the painter before the image is compared; the second drawing
            // does the same.
            QPainter painter(&drawn);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            paintJobPage(painter, job, 0);
        }
        QImage alone = image();
        {
            QPainter painter(&alone);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            const double unit = dpi / matrix::UnitsPerInch;
            const double lineHeight = dpi / 6;
            const double margin = matrix::MarginInches * dpi;
            QFont font(QStringLiteral("DejaVu Sans Mono"));
            font.setStyleHint(QFont::Monospace);
            // The height is cut to whole pixels: at 96 dpi a line is 16 pixels and 16 x 0.72 =
            // 11.52 gives 11. The lower bound keeps the size valid for very small pages.
            font.setPixelSize(std::max(1, int(lineHeight * 0.72)));
            const QList<matrix::Line> lines = matrix::layoutPage(job, 0);
            for (int l = 0; l < lines.size(); ++l) {
                for (const matrix::Segment &segment : lines.at(l).segments) {
                    QFont f = font;
                    f.setBold(segment.bold);
                    f.setItalic(segment.italic);
                    f.setUnderline(segment.underline);
                    painter.setFont(f);
                    painter.setPen(segment.colour);
                    const double charWidth = matrix::charUnits(segment.cpi) * unit;
                    // Measured with the bold and italic face already set, since its advance may
                    // differ. The ratio widens or narrows a letter to the width of its pitch and
                    // leaves its height alone.
                    const double stretch = charWidth / QFontMetricsF(f, &alone).horizontalAdvance(u'M');
                    for (qsizetype i = 0; i < segment.text.size(); ++i) {
                        // Blanks leave no ink unless underlined, when the line has to run on
                        // beneath them.
                        if (segment.text.at(i) == u' ' && !segment.underline)
                            continue;
                        painter.save();
                        // Each place is worked out from the segment's start, not from the letter
                        // before, so rounding does not add up. The baseline lies 0.78 of the way
                        // down the line, and the scaling comes after the move so that the move
                        // itself is not stretched.
                        painter.translate(margin + segment.x * unit + i * charWidth,
                                          margin + l * lineHeight + lineHeight * 0.78);
                        painter.scale(stretch, 1.0);
                        painter.drawText(QPointF(0, 0), QString(segment.text.at(i)));
                        painter.restore();
                    }
                }
            }
        }
        // Two blank pages would also be equal; this makes sure that something was drawn.
        QVERIFY(drawn != image());
        QVERIFY2(drawn == alone, qPrintable(QStringLiteral("%1 dpi").arg(dpi)));
    }
}

// The preview draws a page over the memory of the last one it drew once
// nothing shows that any more: nothing of the page before may stay.
void tst_Printer::previewPagesDrawnAgainAreTheSame()
{
    PrintJob job(TestProfile);
    fillTwoPages(job);
    // The job stands on page 2 here, so this and the next two texts are on that page only and
    // would show on page 1 if its memory were not cleared.
    job.text(5, 1, QStringLiteral("Só na segunda página"), Style::Bold);
    // Shapes that pass their places: accents, slanted and widened letters,
    // letters from another font, at the page's right and lower edges.
    job.text(9, 30, QStringLiteral("ÇÃÉ½✓\U0001F600"), Style::Italic | Style::Expanded);
    job.text(10, 36, QStringLiteral("ÕWÍ"), Style::Bold | Style::Underline);
    QImage first, second, firstAgain, secondAgain;
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *window) {
        auto *preview = static_cast<PrintPreview *>(window);
        // QImage shares its pixels until copied. The deep copy keeps this picture intact and lets
        // go of the preview's memory, which it may then draw the next page over.
        first = preview->pageImage(0).copy();
        second = preview->pageImage(1).copy();
        firstAgain = preview->pageImage(0);
        firstAgain = firstAgain.copy();
        secondAgain = preview->pageImage(1).copy();
        return int(QDialog::Rejected);
    });
    previewJob(job);
    QVERIFY(first != second);
    QCOMPARE(firstAgain, first);
    QCOMPARE(secondAgain, second);
    QCOMPARE(first.pixelColor(first.width() - 1, first.height() - 1), QColor(Qt::white));
}

// A page taller than the preview is drawn as far down as it shows, the rest
// as it is scrolled to: the page seen whole is the page drawn at once, also
// when drawn over the memory of another page.
void tst_Printer::pageShownAsScrolledToIsThePageWhole()
{
    // Only the title is given, so the page keeps its default size, which the 66 lines below fill.
    PrintJob job(PrintProfile{QStringLiteral("Pedido")});
    job.open();
    for (int page = 0; page < 2; ++page) {
        for (int line = 1; line <= 66; ++line)
            job.text(line, 1 + (line + page) % 7,
                     QStringLiteral("Linha %1 ÇÃÉÕ gjpqy ").arg(line).repeated(3),
                     line % 3 == 0 ? Style::Bold : line % 5 == 0 ? Style::Italic | Style::Cpi17 : 0);
        job.newPage();
    }
    // grab() renders the whole widget inside the scroll area, also what lies out of view. Both
    // sides are brought to one pixel format before they are compared.
    const auto shown = [](QDialog *window) {
        QWidget *paper = window->findChild<QScrollArea *>()->widget();
        return paper->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    QImage first, second, firstAgain, whole, secondWhole;
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *window) {
        auto *preview = static_cast<PrintPreview *>(window);
        first = shown(window);
        preview->showPage(1);
        second = shown(window);
        preview->showPage(0);
        firstAgain = shown(window);
        // The whole pages are asked for after the three grabs, so drawing them cannot have helped
        // the grabs along.
        whole = preview->pageImage(0).convertToFormat(QImage::Format_RGB32);
        secondWhole = preview->pageImage(1).convertToFormat(QImage::Format_RGB32);
        return int(QDialog::Rejected);
    });
    previewJob(job);
    QVERIFY(!whole.isNull());
    QVERIFY(first != second);
    QVERIFY(first == whole);
    QVERIFY(second == secondWhole);
    QVERIFY(firstAgain == whole);
}

TARVELO_TEST_PLAIN(tst_Printer)
#include "tst_printer.moc"
