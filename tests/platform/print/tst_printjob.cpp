#include "tests/support/testsupport.h"
#include "platform/print/bitmapprint.h"
#include "platform/print/epson.h"
#include "platform/print/printjob.h"
#include "platform/print/textgrid.h"

#include <QtTest/QtTest>

using namespace platform;

namespace {

QByteArray bytes(std::initializer_list<int> codes)
{
    QByteArray out;
    for (int c : codes)
        out.append(char(c));
    return out;
}

const QByteArray Base = EpsonCode::Reset + EpsonCode::Cpi12; // back to the job's 12 cpi
QByteArray blanks(int n)
{
    return QByteArray(n, ' ');
}

// A small page keeps the golden text readable: 12 lines of 40 columns, body
// on lines 5 to 10, so eight rows take two pages.
struct Listing
{
    PrintJob job{PrintProfile{QStringLiteral("Relação de Teste"), 12, 40}};

    Listing()
    {
        job.setNow(QDateTime(QDate(2026, 3, 16), QTime(10, 30)));
        job.setBody(5, 10);
        job.onNewPage([this](int page) {
            job.centred(1, 20, QStringLiteral("TESTE"), Style::Expanded | Style::Bold);
            job.right(1, 40, QStringLiteral("Página %1 de &page&").arg(page), Style::Cpi20);
            job.text(2, 1, QStringLiteral("Código"), Style::Cpi17);
            job.text(2, 10, QStringLiteral("Descrição"), Style::Cpi17);
            job.right(2, 40, QStringLiteral("Valor"), Style::Cpi17);
            job.horizontalRule(3);
            job.verticalRule(28, 3, 10);
        });
        const QList<std::pair<QString, double>> rows = {
            {QStringLiteral("Maçã"), 1234.5}, {QStringLiteral("Pêra"), 0.01},
            {QStringLiteral("Uva"), 10},      {QStringLiteral("Açaí"), 99999.99},
            {QStringLiteral("Limão"), -5.5},  {QStringLiteral("Kiwi"), 0},
            {QStringLiteral("Coco"), 2.5},    {QStringLiteral("Figo"), 3}};
        job.open();
        job.setLine(5);
        double total = 0;
        for (int i = 0; i < rows.size(); ++i) {
            const QColor ink = rows.at(i).second < 0 ? QColor(Qt::red) : QColor(Qt::black);
            job.number(job.line(), 1, QStringLiteral("000"), i + 1);
            job.text(job.line(), 6, rows.at(i).first);
            job.number(job.line(), 30, QStringLiteral("##,##0.00"), rows.at(i).second, Style::Bold,
                       ink);
            total += rows.at(i).second;
            job.advance();
        }
        job.advance(0);
        job.horizontalRule(job.line());
        job.text(job.line() + 1, 6, QStringLiteral("Total"), Style::Bold);
        job.number(job.line() + 1, 30, QStringLiteral("##,##0.00"), total, Style::Bold);
        QImage mark(2, 1, QImage::Format_RGB32);
        mark.setPixel(0, 0, qRgb(0, 0, 0));
        mark.setPixel(1, 0, qRgb(255, 255, 255));
        ImprimeBitmapMatricial(job.line() + 2, 2, job, mark);
    }
};

} // namespace

class tst_PrintJob : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listingAsText();
    void listingAsEpsonBytes();

    void alignment_data();
    void alignment();
    void placeholders();
    void bodyBreak();
    void printableText_data();
    void printableText();
};

void tst_PrintJob::listingAsText()
{
    Listing listing;
    QCOMPARE(listing.job.pageCount(), 2);
    const QString expected = QStringLiteral("== página 1 de 2 ==\n"
                                            "01|                 TESTE     Pagina 1 de 2\n"
                                            "  |9@18-22  128@28-40\n"
                                            "02|Codigo   Descricao                 Valor\n"
                                            "  |64@1-6  64@10-18  64@36-40\n"
                                            "03|---------------------------+------------\n"
                                            "04|                           |\n"
                                            "05|001  Maca                  |  1.234,50\n"
                                            "  |1@31-38\n"
                                            "06|002  Pera                  |      0,01\n"
                                            "  |1@35-38\n"
                                            "07|003  Uva                   |     10,00\n"
                                            "  |1@34-38\n"
                                            "08|004  Acai                  | 99.999,99\n"
                                            "  |1@30-38\n"
                                            "09|005  Limao                 |     -5,50\n"
                                            "  |1/#ff0000@34-38\n"
                                            "10|006  Kiwi                  |      0,00\n"
                                            "  |1@35-38\n"
                                            "== página 2 de 2 ==\n"
                                            "01|                 TESTE     Pagina 2 de 2\n"
                                            "  |9@18-22  128@28-40\n"
                                            "02|Codigo   Descricao                 Valor\n"
                                            "  |64@1-6  64@10-18  64@36-40\n"
                                            "03|---------------------------+------------\n"
                                            "04|                           |\n"
                                            "05|007  Coco                  |      2,50\n"
                                            "  |1@35-38\n"
                                            "06|008  Figo                  |      3,00\n"
                                            "  |1@35-38\n"
                                            "07|---------------------------+------------\n"
                                            "08|     Total                 | 101.244,50\n"
                                            "  |1@6-10  1@30-39\n"
                                            "09|                           |\n"
                                            "  |figura 2x1@2  códigos(3)@2  códigos(22)@1\n"
                                            "10|                           |\n"
                                            "  |códigos(3)@2\n");
    QCOMPARE(textDump(listing.job), expected);
}

void tst_PrintJob::listingAsEpsonBytes()
{
    Listing listing;
    // Positions count in 1/120 inch: a 12 cpi column is 10, 17 cpi 7, 20 cpi 6,
    // expanded 24. Blanks are sent in the default pitch, rounded to the nearest.
    const QByteArray bold = EpsonCode::Reset + EpsonCode::Cpi12 + EpsonCode::Bold;
    const QByteArray cpi17 = EpsonCode::Reset + EpsonCode::Cpi17;
    auto header = [&](int page) -> QByteArray {
        return blanks(14) // "TESTE" (5 x 24) centred on column 20 starts at 135
               + EpsonCode::Reset + EpsonCode::Cpi10 + EpsonCode::Bold + EpsonCode::Expanded +
               "TESTE" + Base + blanks(6) // ends at 260; "Pagina" (13 x 6) ends at 400
               + EpsonCode::Reset + EpsonCode::Cpi20 + "Pagina " + QByteArray::number(page) +
               " de 2" + Base + "\r\n" + cpi17 + "Codigo" + Base + blanks(5) + cpi17 + "Descricao" +
               Base + blanks(21) + cpi17 + "Valor" + Base + "\r\n" +
               "---------------------------+------------\r\n" + blanks(27) + "|\r\n";
    };
    auto row = [&](const char *number, const char *name, int nameBlanks, int valueBlanks,
                   const char *value) -> QByteArray {
        return QByteArray(number) + "  " + name + blanks(nameBlanks) + "|" + blanks(valueBlanks) +
               bold + value + Base;
    };
    const QByteArray band = bytes(
        {27, 108, 2, 27, 76, 3, 0, 255, 255, 0, 13, 27, 76, 3, 0, 255, 255, 0, 27, 108, 0, 13});

    const QByteArray expected =
        EpsonCode::Initialise + bytes({27, 67, 12}) + EpsonCode::LineSpacing6 + EpsonCode::Cpi12 +
        header(1) + row("001", "Maca", 18, 2, "1.234,50") + "\r\n" +
        row("002", "Pera", 18, 6, "0,01") + "\r\n" + row("003", "Uva", 19, 5, "10,00") + "\r\n" +
        row("004", "Acai", 18, 1, "99.999,99") + "\r\n" + row("005", "Limao", 17, 5, "-5,50") +
        "\r\n" + row("006", "Kiwi", 18, 6, "0,00") + "\r" + EpsonCode::FormFeed + header(2) +
        row("007", "Coco", 18, 6, "2,50") + "\r\n" + row("008", "Figo", 18, 6, "3,00") + "\r\n" +
        "---------------------------+------------\r\n" + blanks(5) + bold + "Total" + blanks(17) +
        Base + "|" + blanks(1) + bold + "101.244,50" + Base + "\r\n" + bytes({27, 51, 24}) + band +
        blanks(27) + "|\r\n" + bytes({27, 51, 36}) + blanks(27) + "|\r" + EpsonCode::FormFeed +
        EpsonCode::Reset;
    QCOMPARE(epsonBytes(listing.job), expected);
}

void tst_PrintJob::alignment_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");

    QTest::newRow("centrado_impar") << int(Align::Centre) << 10 << "abcde"
                                    << "       abcde";
    QTest::newRow("centrado_par") << int(Align::Centre) << 10 << "abcd"
                                  << "       abcd";
    QTest::newRow("centrado_mais_largo_que_a_pagina_comeca_na_coluna_1")
        << int(Align::Centre) << 10 << QString(30, u'x') << QString(20, u'x');
    QTest::newRow("terminando_na_coluna") << int(Align::Right) << 20 << "fim"
                                          << "                 fim";
    QTest::newRow("terminando_antes_do_inicio_comeca_na_coluna_1")
        << int(Align::Right) << 3 << "longo"
        << "longo";
    QTest::newRow("texto_cortado_na_margem") << int(Align::Left) << 18 << "abcdef"
                                             << "                 abc";
}

void tst_PrintJob::alignment()
{
    QFETCH(int, align);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, line);

    PrintJob job(PrintProfile{{}, 5, 20});
    if (Align(align) == Align::Centre)
        job.centred(1, column, text);
    else if (Align(align) == Align::Right)
        job.right(1, column, text);
    else
        job.text(1, column, text);
    QCOMPARE(textPages(job).first().lines.first(), line);
}

void tst_PrintJob::placeholders()
{
    PrintJob job(PrintProfile{QStringLiteral("Vendas"), 10, 60});
    job.setNow(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 45)));
    job.onNewPage([&](int page) {
        job.right(1, 60, QStringLiteral("Página: %1 de &page&").arg(page));
        job.text(2, 1, QStringLiteral("&TITULO& &data& &Hora& &PAGE& &outro&"));
    });
    job.open();
    job.newPage();
    job.newPage();
    const QList<TextPage> pages = textPages(job);
    QCOMPARE(pages.size(), 3);
    // Right alignment counts the text as printed: "3" in place of "&page&".
    QCOMPARE(pages.at(0).lines.at(0), QString(46, u' ') + QStringLiteral("Pagina: 1 de 3"));
    QCOMPARE(pages.at(2).lines.at(1), QStringLiteral("Vendas 05/03/2026 09:07 3 &outro&"));
}

void tst_PrintJob::bodyBreak()
{
    // The usual listing: lines 6 to 63; the 59th row starts page 2 on line 6
    // after the header, and a 58th row fills page 1 and still opens page 2.
    PrintJob job;
    int headers = 0;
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
    const QList<TextPage> pages = textPages(job);
    QCOMPARE(pages.at(0).lines.at(62), QStringLiteral("58"));
    QCOMPARE(pages.at(1).lines.at(5), QString());
    QVERIFY(!job.advance(0));
}

void tst_PrintJob::printableText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("printed");
    QTest::newRow("acentos") << QStringLiteral("ÁÉÍÓÚ àèìòù âêô ãõ ç Ç Ñ ü")
                             << QStringLiteral("AEIOU aeiou aeo ao c C N u");
    QTest::newRow("ordinais") << QStringLiteral("1º 2ª 30°") << QStringLiteral("1o 2a 30o");
    QTest::newRow("codigos_de_controle_viram_brancos")
        << QStringLiteral("A\x1b@B\tC\nD") << QStringLiteral("A @B C D");
    QTest::newRow("sem_letra_simples") << QStringLiteral("€ 中") << QStringLiteral("? ?");
}

void tst_PrintJob::printableText()
{
    QFETCH(QString, text);
    QFETCH(QString, printed);
    QCOMPARE(platform::printableText(text), printed);
}

TARVELO_TEST_PLAIN(tst_PrintJob)
#include "tst_printjob.moc"
