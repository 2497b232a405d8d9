#pragma once

#include <QString>

namespace platform {
class PrintJob;
class ReportRows;
} // namespace platform

// The used own-cheque leaves, a block of five lines each from line 7 of a
// page, then their count and total. The filter texts are the header's lines.
struct UsedOwnChequesHeader
{
    QString periodo;    // "Período: ..."
    QString banco;      // "Banco: ..."
    QString favorecido; // "Favorecido: ..."
};
void printUsedOwnCheques(platform::PrintJob &job, const UsedOwnChequesHeader &header,
                         const platform::ReportRows &rows);
