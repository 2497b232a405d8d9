#pragma once

#include "platform/print/printjob.h"

#include <QByteArray>

namespace platform {

// The printer codes every character-mode printout sends (Epson model).
namespace EpsonCode {
inline const QByteArray Initialise("\x1b\x40", 2); // 27 64
inline const QByteArray Reset("\x1bP\x12\x14\x1b\x35\x1b\x46\x1b\x2d\x30",
                              11);                    // 27 80 18 20 27 53 27 70 27 45 48
inline const QByteArray Bold("\x1b\x45", 2);          // 27 69
inline const QByteArray Italic("\x1b\x34", 2);        // 27 52
inline const QByteArray Underline("\x1b\x2d\x31", 3); // 27 45 49
inline const QByteArray Expanded("\x1b\x0e", 2);      // 27 14
inline const QByteArray Cpi10("\x12\x1bP", 3);        // 18 27 80
inline const QByteArray Cpi12("\x12\x1bM", 3);        // 18 27 77
inline const QByteArray Cpi17("\x1bP\x1b\x0f", 4);    // 27 80 27 15
inline const QByteArray Cpi20("\x1bM\x1b\x0f", 4);    // 27 77 27 15
inline const QByteArray FormFeed("\x0c", 1);          // 12
inline const QByteArray PageLength("\x1b\x43", 2);    // 27 67, then the lines
inline const QByteArray LineSpacing8("\x1b\x30", 2);  // 27 48: 1/8 inch
inline const QByteArray LineSpacing6("\x1b\x32", 2);  // 27 50: 1/6 inch
inline const QByteArray Position("\x1b\x24", 2);      // 27 36 nL nH: 1/60 inch from the margin
inline const QByteArray Step("\x1b\x5c", 2);          // 27 92 nL nH: 1/120 inch onwards
} // namespace EpsonCode

// The job as the printer gets it: initialise, page length, line spacing and the
// default pitch; per page each line's raw codes, then its texts from the left,
// each taken to its place on the layout (matrixlayout.h) by the absolute
// position (1/60 inch) and, for an odd 1/120, one step on, with the codes of its
// style around it (reset, pitch, bold, italic, underline, expanded); lines end
// in CR LF, the last line of a page in CR and form feed; a reset at the end.
// Blanks at either end of a text print nothing and are not sent: the position
// keeps a padded number where its padding put it. The pages are those of the
// selection, in its order.
QByteArray epsonBytes(const PrintJob &job, const PageSelection &selection = {});

} // namespace platform
