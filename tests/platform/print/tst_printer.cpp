#include "tests/support/testsupport.h"
#include "platform/dialogs.h"
#include "tests/support/testsupport.h"
#include "platform/print/epson.h"
#include "platform/print/preview.h"
#include "platform/print/printer.h"
#include "platform/print/printjob.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using namespace platform;

namespace {

// Answers modal windows with handlers queued by class name; boxes are recorded.
const PrintProfile TestProfile{QStringLiteral("Teste"), 10, 40};

void fillTwoPages(PrintJob &job)
{
    job.onNewPage(
        [&job](int page) { job.text(1, 1, QStringLiteral("Página %1 de &page&").arg(page)); });
    job.open();
    job.text(3, 1, QStringLiteral("Olá"), Style::Bold);
    job.newPage();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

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

private:
    QTemporaryDir m_dir;
};

void tst_Printer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    DialogService::install(std::make_unique<tests::ScriptedDialogs>());
}

void tst_Printer::printerModes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mode");
    QTest::newRow("epson_lx300") << "EPSON LX-300+" << int(PrinterMode::Epson);
    QTest::newRow("generico_minusculo") << "generico_texto" << int(PrinterMode::Epson);
    QTest::newRow("okidata") << "Okidata ML320" << int(PrinterMode::Epson);
    QTest::newRow("laserjet") << "HP LaserJet 1020" << int(PrinterMode::Graphic);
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
    QCOMPARE(readAll(path), epsonBytes(job));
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
    QVERIFY(!sendRaw("x", QString(), QString(), &error));
}

void tst_Printer::previewSavesTheBytesToAFile()
{
    PrintJob job(TestProfile);
    fillTwoPages(job);
    const QString path = m_dir.filePath(QStringLiteral("pedido.prn"));
    int pages = 0;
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
        page = preview->pageImage(0, 48);
        preview->btnImprimir->click();
        return int(QDialog::Accepted);
    });
    tests::dialogs().onModal(QStringLiteral("QPrintDialog"), [&](QDialog *window) {
        static_cast<QPrintDialog *>(window)->printer()->setOutputFileName(path);
        return int(QDialog::Accepted);
    });
    QCOMPARE(previewJob(job), int(QDialog::Accepted));
    // The pages are drawn on white paper with black letters.
    QCOMPARE(page.pixelColor(0, 0), QColor(Qt::white));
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
    fillTwoPages(job);
    job.newPage();
    const QString path = m_dir.filePath(QStringLiteral("copias.pdf"));
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *window) {
        static_cast<PrintPreview *>(window)->btnImprimir->click();
        return int(QDialog::Accepted);
    });
    tests::dialogs().onModal(QStringLiteral("QPrintDialog"), [&](QDialog *window) {
        QPrinter *printer = static_cast<QPrintDialog *>(window)->printer();
        printer->setOutputFileName(path);
        printer->setPrintRange(QPrinter::PageRange);
        printer->setFromTo(2, 3);
        printer->setCopyCount(2);
        return int(QDialog::Accepted);
    });
    previewJob(job);
    const QString pdf = QString::fromLatin1(readAll(path));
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
    job.close();
    QCOMPARE(shown, QStringLiteral("Teste/2"));
}

TARVELO_TEST_PLAIN(tst_Printer)
#include "tst_printer.moc"
