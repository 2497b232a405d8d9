#include "tests/support/testsupport.h"
#include "platform/print/bitmapprint.h"
#include "platform/print/printjob.h"

#include <QtTest/QtTest>

using namespace platform;

namespace {

QImage picture(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The raw code texts the routine placed, with their line and column.
struct Placed
{
    int line;
    int column;
    QString codes;
};

QList<Placed> placedCodes(const PrintJob &job)
{
    QList<Placed> out;
    for (const PrintItem &item : job.pages().first().items) {
        if (item.kind == PrintItem::Kind::Raw)
            out.append({item.line, item.column, item.text});
    }
    return out;
}

// The byte values of one band text, as the printer gets them.
QList<int> numbers(const QString &codes)
{
    QList<int> out;
    for (const QString &n : codes.split(u' ', Qt::SkipEmptyParts))
        out << n.toInt();
    return out;
}

} // namespace

class tst_BitmapPrint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onePixel();
    void bands_data();
    void bands();
    void chunks_data();
    void chunks();
    void onlyExactBlackPrints();
    void lineSpacingRestored_data();
    void lineSpacingRestored();
    void emptyPicturePlacesNothing();
};

void tst_BitmapPrint::onePixel()
{
    PrintJob job;
    ImprimeBitmapMatricial(55, 3, job, picture(1, 1, qRgb(0, 0, 0)));

    const QList<Placed> codes = placedCodes(job);
    QCOMPARE(codes.size(), 3);
    QCOMPARE(codes.at(0).line, 55);
    QCOMPARE(codes.at(0).column, 3);
    QCOMPARE(codes.at(0).codes, QStringLiteral("27 51 24"));
    QCOMPARE(codes.at(1).line, 55);
    QCOMPARE(codes.at(1).column, 1);
    QCOMPARE(codes.at(1).codes,
             QStringLiteral("27 108 3 27 76 1 0  255 13 27 76 1 0  255 27 108 0 13"));
    QCOMPARE(codes.at(2).line, 56);
    QCOMPARE(codes.at(2).codes, QStringLiteral("27 51 36"));

    // The picture itself goes to the same place, at its own size.
    const PrintItem &first = job.pages().first().items.first();
    QCOMPARE(first.kind, PrintItem::Kind::Picture);
    QCOMPARE(first.line, 55);
    QCOMPARE(first.column, 3);
    QCOMPARE(first.picture.size(), QSize(1, 1));
}

void tst_BitmapPrint::bands_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bands");
    QTest::newRow("uma_linha") << 1 << 1;
    QTest::newRow("oito_linhas_ganham_uma_faixa_a_mais") << 8 << 2;
    QTest::newRow("48_linhas_sete_faixas") << 48 << 7;
    QTest::newRow("50_linhas_sete_faixas") << 50 << 7;
    QTest::newRow("codigo_de_barras_65_linhas") << 65 << 9;
}

void tst_BitmapPrint::bands()
{
    QFETCH(int, height);
    QFETCH(int, bands);
    PrintJob job;
    ImprimeBitmapMatricial(10, 3, job, picture(2, height, qRgb(0, 0, 0)));
    const QList<Placed> codes = placedCodes(job);
    QCOMPARE(codes.size(), bands + 2);
    for (int b = 0; b < bands; ++b) {
        QCOMPARE(codes.at(b + 1).line, 10 + b);
        QVERIFY(codes.at(b + 1).codes.startsWith(QStringLiteral("27 108 3 27 76 3 0 ")));
    }
    QCOMPARE(codes.last().line, 10 + bands);
}

void tst_BitmapPrint::chunks_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("fullChunks");
    QTest::addColumn<int>("rest");
    QTest::newRow("24_pixels_47_colunas_sem_bloco_cheio") << 24 << 0 << 47;
    QTest::newRow("30_pixels_um_bloco_de_48_e_11") << 30 << 1 << 11;
    QTest::newRow("169_pixels_sete_blocos_e_1") << 169 << 7 << 1;
}

void tst_BitmapPrint::chunks()
{
    QFETCH(int, width);
    QFETCH(int, fullChunks);
    QFETCH(int, rest);
    PrintJob job;
    ImprimeBitmapMatricial(1, 5, job, picture(width, 8, qRgb(0, 0, 0)));
    const QList<int> band = numbers(placedCodes(job).at(1).codes);

    // ESC l 5, then per strike: the full chunks of ESC L 48 0 + 48 bytes, then
    // ESC L rest 0 + the rest; CR between the strikes; ESC l 0 CR at the end.
    QList<int> strike;
    for (int c = 0; c < fullChunks; ++c)
        strike << QList<int>{27, 76, 48, 0} << QList<int>(48, 255);
    strike << QList<int>{27, 76, rest, 0} << QList<int>(rest, 255);
    const QList<int> expected =
        QList<int>{27, 108, 5} + strike + QList<int>{13} + strike + QList<int>{27, 108, 0, 13};
    QCOMPARE(band, expected);
}

void tst_BitmapPrint::onlyExactBlackPrints()
{
    // Column bytes: top row drives the most significant bit. A dark grey, a
    // black pixel and a white one on the first row; below them only black.
    QImage image = picture(3, 2, qRgb(0, 0, 0));
    image.setPixel(0, 0, qRgb(1, 1, 1));
    image.setPixel(2, 0, qRgb(255, 255, 255));
    PrintJob job;
    ImprimeBitmapMatricial(1, 1, job, image);
    const QList<int> band = numbers(placedCodes(job).at(1).codes);
    // Rows: "001100" and "111111", then 6 copies of the second row. Each pixel
    // is two columns; the last column is left out.
    const QList<int> columns{127, 127, 255, 255, 127};
    const QList<int> strike = QList<int>{27, 76, 5, 0} + columns;
    const QList<int> expected =
        QList<int>{27, 108, 1} + strike + QList<int>{13} + strike + QList<int>{27, 108, 0, 13};
    QCOMPARE(band, expected);
}

void tst_BitmapPrint::lineSpacingRestored_data()
{
    QTest::addColumn<int>("linesPerInch");
    QTest::addColumn<QString>("codes");
    QTest::newRow("seis_linhas_por_polegada") << 6 << QStringLiteral("27 51 36");
    QTest::newRow("oito_linhas_por_polegada") << 8 << QStringLiteral("27 51 27");
}

void tst_BitmapPrint::lineSpacingRestored()
{
    QFETCH(int, linesPerInch);
    QFETCH(QString, codes);
    PrintProfile profile;
    profile.linesPerInch = linesPerInch;
    profile.lines = linesPerInch == 8 ? 88 : 66;
    PrintJob job(profile);
    ImprimeBitmapMatricial(20, 4, job, picture(4, 9, qRgb(0, 0, 0)));
    const Placed last = placedCodes(job).last();
    QCOMPARE(last.line, 22);
    QCOMPARE(last.column, 4);
    QCOMPARE(last.codes, codes);
}

void tst_BitmapPrint::emptyPicturePlacesNothing()
{
    PrintJob job;
    job.open();
    ImprimeBitmapMatricial(1, 1, job, QImage());
    ImprimeBitmapMatricial(1, 1, job, picture(0, 0, qRgb(0, 0, 0)));
    QVERIFY(job.pages().first().items.isEmpty());
}

TARVELO_TEST_PLAIN(tst_BitmapPrint)
#include "tst_bitmapprint.moc"
