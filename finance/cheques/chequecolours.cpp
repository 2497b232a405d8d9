#include "finance/cheques/chequecolours.h"

ChequeRowColours chequeRowColours(bool overdue, bool withoutHolder, bool missingData)
{
    ChequeRowColours colours;
    if (overdue)
        colours = {Qt::red, Qt::yellow};
    if (withoutHolder)
        colours.background = Qt::yellow;
    if (missingData)
        colours = {Qt::blue, Qt::white};
    // Yellow letters, or white, would not read on yellow.
    if (colours.background == QColor(Qt::yellow))
        colours.text = Qt::black;
    return colours;
}
