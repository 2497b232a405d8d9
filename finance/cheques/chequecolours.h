#pragma once

#include <QColor>

// How the cheque maintenance draws a cheque: overdue in red with yellow
// letters, without an account holder in yellow with black letters, without
// its number or bank in blue with white letters, the later rule winning; an
// invalid colour keeps the grid's own.
struct ChequeRowColours
{
    QColor background;
    QColor text;
};
ChequeRowColours chequeRowColours(bool overdue, bool withoutHolder, bool missingData);
