#pragma once

#include "platform/print/bands.h"
#include "platform/print/matrixlayout.h"

#include <QColor>
#include <QString>
#include <QVariant>

#include <functional>

// One text a character-mode printout places by hand (outside a listing's
// bands) kept to its room, as a cell of the print layer: at most `room`
// letters, the room its place has before the next field, a bar or the edge.
inline void roomedText(platform::PrintJob &job, int line, int column, const QString &text, int room, int style,
                       platform::Align align = platform::Align::Left, const QColor &ink = Qt::black)
{
    platform::printCells(job,
                         {{.column = column, .align = align, .style = style,
                           .value = [text](const platform::PrintContext &) { return QVariant(text); },
                           .room = room}},
                         platform::PrintContext(), line, ink);
}

// A figure printed from `column` (or ending at it, aligned right) into `units`
// (1/120 inch) up to a bar or the next field: at its own pitch when it fits there, else at 20 cpi, else at
// 20 cpi without the thousands' dots. It never loses a digit to its room: a
// figure too wide even so prints as a row of '*' across it, plainly no
// figure, as platform::figureInRoom does, never over the next field.
inline QList<platform::Cell> figureCells(int line, int column, int style,
                                         std::function<QString(const platform::PrintContext &)> figure, int units,
                                         platform::Align align = platform::Align::Left)
{
    using platform::Cell;
    using platform::PrintContext;
    const int own = units / platform::matrix::charUnits(platform::pitchOf(style, 12));
    const int small = units / platform::matrix::charUnits(20);
    const int smallStyle = (style & ~(platform::Style::Expanded | platform::Style::Cpi10 | platform::Style::Cpi12 |
                                      platform::Style::Cpi15 | platform::Style::Cpi17)) |
                           platform::Style::Cpi20;
    return {
        {.line = line, .column = column, .align = align, .style = style,
         .value = [figure, own](const PrintContext &c) {
             const QString text = figure(c);
             return QVariant(text.size() <= own ? text : QString());
         },
         .room = own},
        {.line = line, .column = column, .align = align, .style = smallStyle,
         .value = [figure, own, small](const PrintContext &c) {
             const QString text = figure(c);
             if (text.size() <= own)
                 return QVariant();
             if (text.size() <= small)
                 return QVariant(text);
             const QString bare = QString(text).remove(u'.');
             return QVariant(bare.size() <= small ? bare : QString(small, u'*'));
         }},
    };
}
