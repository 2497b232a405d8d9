#pragma once

#include "finance/holders/holderhandoffs.h"

namespace platform {
class PrintJob;
class ReportRows;
} // namespace platform

// The holder statement of a title: a page header naming the title, one line
// per holder-log row (PORTADOR, TIPO, DtPorte, HrPorte, Historico,
// CodUsuario, Usuario), lines 6 to 63 of each page.
void printHolderHistory(platform::PrintJob &job, const TitleOfHolderQuery &title,
                        const platform::ReportRows &rows);
