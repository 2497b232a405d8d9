/*
 * Turns a picture into decimal printer codes and queues them on the job through raw(), beside the
 * preview copy placed by picture(). Pixels become rows of '0' and '1', rows are grouped in eights,
 * and each group becomes one raw text on its own report line. The line spacing is changed before
 * the first band and set back after the last, so the calls must keep this order.
 */
#include "platform/print/bitmapprint.h"

#include "platform/print/printjob.h"

namespace platform {

void ImprimeBitmapMatricial(int line, int column, PrintJob &printer, const QImage &bitmap)
{
    // The codes are built as decimal texts, exactly as the printer gets them
    // through raw(): one text per band.
    const int width = bitmap.width();
    const int height = bitmap.height();
    if (width <= 0 || height <= 0)
        return;

    printer.picture(line, column, bitmap);

    QList<QString> rows;
    rows.reserve(height + 8);
    for (int y = 0; y < height; ++y) {
        QString row;
        row.reserve(2 * width);
        // The mask drops alpha, so a fully transparent black pixel prints too.
        for (int x = 0; x < width; ++x)
            row += (bitmap.pixel(x, y) & 0xFFFFFF) == 0 ? QLatin1String("11") : QLatin1String("00");
        rows.append(row);
    }
    // Always at least one copy of the last row: a height already a multiple of
    // 8 gets a whole band more.
    const int copies = 8 - height % 8;
    for (int i = 0; i < copies; ++i)
        rows.append(rows.last());

    const QString columnText = QString::number(column);
    printer.raw(line, column, QStringLiteral("27 51 24"));

    const int bands = int(rows.size()) / 8;
    // Odd, so never a multiple of 48: the rest after the full chunks always holds 1 to 47 columns.
    // Width 30 gives 59 positions, one chunk of 48 and a rest of 11.
    const int positions = 2 * width - 1;
    for (int band = 0; band < bands; ++band) {
        const QString *r = rows.constData() + 8 * band;
        QString full;
        QString chunk;
        int inChunk = 0;
        for (int i = 0; i < positions; ++i) {
            int byte = 0;
            for (int pin = 0; pin < 8; ++pin) {
                // The top row is the highest bit: black in rows 0 and 7 alone gives 128 + 1 = 129.
                if (r[pin].at(i) == u'1')
                    byte |= 0x80 >> pin;
            }
            chunk += u' ' + QString::number(byte);
            if (++inChunk == 48) {
                full += QStringLiteral("27 76 48 0 ") + chunk + u' ';
                chunk.clear();
                inChunk = 0;
            }
        }
        const QString rest =
            QStringLiteral("27 76 ") + QString::number(inChunk) + QStringLiteral(" 0 ") + chunk;
        // The left margin places the band, hence raw() at column 1; the 13 between the two passes
        // returns to that margin so the second strikes over the first.
        const QString text = QStringLiteral("27 108 ") + columnText + u' ' + full + rest +
                             QStringLiteral(" 13 ") + full + rest + QStringLiteral(" 27 108 0 13");
        printer.raw(line + band, 1, text);
    }

    // ESC 3 counts in 1/216 inch: 27 is 8 lines per inch, 36 is 6.
    const bool eightLines = printer.profile().linesPerInch == 8;
    printer.raw(line + bands, column,
                eightLines ? QStringLiteral("27 51 27") : QStringLiteral("27 51 36"));
}

} // namespace platform
