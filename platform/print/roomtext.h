#pragma once

#include "platform/numbers/money.h"

#include <QString>

// Every text a printout takes from a register, a typed field or a worked-out
// figure keeps to the room its place has on the paper: up to the next field
// of its line with a blank between, a bar, a box or the page's last column.
// A text is cut there; a date, a number that identifies and a figure never
// are, since one without its first or last digits reads as another: its room
// holds the widest it can be, or a figure follows the figure rule below.
// PrintJob::field and PrintJob::figure place them, a Cell's `room` keeps a
// cell's (bands.h); the rules themselves are here.
namespace platform {

// The text cut to `room` letters (never half of a letter outside the basic
// plane); a room of 0 keeps it whole.
QString inRoom(const QString &text, int room);

// The value through the mask (FormatFloat), blanks in front up to the mask's
// length, as PrintJob::number prints it, never past `room` letters when one
// is given: figures of one mask line up on the right.
QString maskedFigure(const QString &mask, double value, int room = 0);
QString maskedFigure(const QString &mask, Money value, int room = 0);

// A figure as it prints in a room of `room` letters of its style's pitch
// (`defaultCpi` for a style without one), after `lead` letters of its own
// caption that stay as they are: whole at its own pitch when it fits (the
// blanks of its mask's padding given up first), else at 20 cpi in the same
// paper, else at 20 cpi without its thousands' dots, else a row of '*' across
// the room at its own pitch, plainly no figure. Only a figure of decimals (a
// sum of money, a quantity, a weight) may end in '*': a text or a code given
// as a figure (a phone, a reference, a document's number, a count) goes the
// way of fitText instead, since its stars would stand for nothing at all.
struct FittedFigure
{
    QString text;
    int style = 0;
    int room = 0; // the letters the room holds at the style printed
};
FittedFigure fitFigure(const QString &text, int room, int style, int defaultCpi = 12, int lead = 0);

// A text or a code (a reference, an account's code, phones, a document's
// number) in a room of `room` letters of its style's pitch, after `lead`
// letters of its own caption: whole at its own pitch when it fits, else at the
// first smaller pitch (15, 17, 20 cpi) that holds it in the same paper, else
// cut at 20 cpi with its mark, "…", as a text is. Never a row of '*'.
FittedFigure fitText(const QString &text, int room, int style, int defaultCpi = 12, int lead = 0);

// Whether the text, past `lead` letters of caption, is a figure of decimals
// ("-1.234,567", "0,500"): the one kind of value a row of '*' may stand for.
bool isDecimalFigure(const QString &text, int lead = 0);

} // namespace platform
