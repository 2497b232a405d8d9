#pragma once

#include <QImage>

namespace platform {

class PrintJob;

// Prints a small monochrome picture (the Codabar of an order number) on a dot-
// matrix printer in the middle of a character-mode job: the picture itself at
// (line, column) for the preview, and Epson 8-dot bit-image codes, one band of
// 8 pixel rows per report line from `line` on, each pixel doubled across and
// each band struck twice. Only pixels that are exactly black print. A picture
// without pixels places nothing.
void ImprimeBitmapMatricial(int line, int column, PrintJob &printer, const QImage &bitmap);

// The report lines such a picture takes from its line on: one a band, its
// last rows repeated into a whole band and one band more when they fill it
// (0 for a picture without pixels). What goes under it starts that many lines
// down.
inline int bitmapLines(const QImage &bitmap)
{
    return bitmap.width() > 0 && bitmap.height() > 0 ? bitmap.height() / 8 + 1 : 0;
}

} // namespace platform
