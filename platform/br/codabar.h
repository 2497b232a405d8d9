#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

namespace platform {

// A Codabar symbol drawn in black on the picture, from `at` (top left): bars of
// `module` pixels for a narrow element and module x ratio for a wide one, a
// narrow gap between characters, no check digit and no text. The text holds
// digits and - $ : / . +; start "A" and stop "B" are added unless the text
// already begins and ends with one of A, B, C, D. Bars past the picture's edge
// are cut. False, drawing nothing, when the text has a character Codabar lacks.
//
//     QImage image5(169, 65, QImage::Format_RGB32);   // the order printouts
//     image5.fill(Qt::white);
//     drawCodabar(image5, {1, 1}, numped);
struct CodabarOptions
{
    int module = 2;
    double ratio = 2.0;
    int height = 50;
};
bool drawCodabar(QImage &picture, QPoint at, const QString &text,
                 const CodabarOptions &options = {});

// The width in pixels drawCodabar needs for the text; 0 when it cannot be drawn.
int codabarWidth(const QString &text, const CodabarOptions &options = {});

} // namespace platform
