#pragma once

#include "platform/print/bands.h"

// The list of the cheque control as it prints: the filters under the title,
// a line per cheque, the count and the total at the end.
struct ChequeListPrint
{
    QString period; // "Faturamento: 16/03/2025 a 16/03/2026"
    QString state;  // the state filter's caption
    QString filter; // "Cliente: " and the typed text
    const platform::ReportRows *cheques = nullptr;
};

void printChequeList(platform::PrintJob &job, const ChequeListPrint &list);
