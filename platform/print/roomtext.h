#pragma once

#include "platform/numbers/format.h"
#include "platform/numbers/money.h"

#include <QString>

// Texts kept to the room their place on the paper has, for printouts that
// place their texts themselves (a cell's own `room` does it for cells).
namespace platform {

// The text cut to `room` letters: what a register holds beyond its place is
// left off rather than printed over the next field.
inline QString inRoom(const QString &text, int room)
{
    return room > 0 && text.size() > room ? text.left(room) : text;
}

// A figure as it prints in a place of `room` letters. A figure is never cut,
// since one without its first or last digits reads as another figure: one
// that does not fit prints as a row of '*' across its room, plainly no figure.
inline QString figureInRoom(const QString &figure, int room)
{
    return figure.size() > room ? QString(room, u'*') : figure;
}

// The value through the mask (FormatFloat), blanks in front up to the mask's
// length as PrintJob::number prints it, kept to `room` letters.
inline QString paddedFigure(const QString &mask, const QString &shown)
{
    return shown.size() < mask.size() ? QString(mask.size() - shown.size(), u' ') + shown : shown;
}

inline QString figureInRoom(const QString &mask, double value, int room)
{
    return figureInRoom(paddedFigure(mask, FormatFloat(mask, value)), room);
}

inline QString figureInRoom(const QString &mask, Money value, int room)
{
    return figureInRoom(paddedFigure(mask, FormatFloat(mask, value)), room);
}

} // namespace platform
