#pragma once

#include "platform/numbers/money.h"
#include "platform/print/graphicreport.h"
#include "platform/print/printdata.h"
#include "platform/print/printjob.h"

#include <QString>

// The printouts of the receivables and cheque reports. Each takes the rows
// its window read and lays them out on the job (or the report) it is given;
// the window opens the job, calls it and closes the job.
namespace receivables {

// The cheques of custody or deposit batches, one block per batch with its
// count and sum, then the grand totals. The rows come ordered by batch.
struct BatchListing
{
    QString title;        // "Relação de Custódia"
    QString period;       // "Período: 01/03/2026 a 16/03/2026"
    QString bankName;     // the filter's bank, or nothing
    QString codeCaption;  // "Cód. Custódia: "
    QString dateCaption;  // "Dt.Custódia: "
    QString batchField;   // the batch key of a row
    QString dateField;    // the batch date of a row
};
void printChequeBatches(platform::PrintJob &job, const BatchListing &listing,
                        const platform::ReportRows &cheques, int count, platform::Money total);

// The cheques returned by the bank in a period, one block per return date.
// The rows come ordered by return date.
void printReturnedCheques(platform::PrintJob &job, const QString &period,
                          const platform::ReportRows &cheques, int count, platform::Money total);

// The titles of one supplier payment and the cheques and cash that paid it.
void printSupplierPayment(platform::PrintJob &job, const platform::ReportRows &titles,
                          const platform::ReportRows &cheques);

// The installments of a period by salesperson, two lines and a rule each.
struct SalespersonListing
{
    QString period;      // "Vencimento: 01/03/2026 a 16/03/2026"
    QString salesperson; // "Vendedor: ANA" or "Vendedor: TODOS"
    QString state;       // "Filtro: Abertos"
    int count = 0;
    platform::Money total;
};
void printReceivablesBySalesperson(platform::PrintJob &job, const SalespersonListing &listing,
                                   const platform::ReportRows &titles);

// The titles billed in a period with their payment form; no total line.
void printReceivablesBySpecies(platform::PrintJob &job, const QString &period,
                               const platform::ReportRows &titles);

// The titles settled in a period and their total.
void printSettledTitles(platform::PrintJob &job, const QString &period,
                        const platform::ReportRows &titles, platform::Money total);

// The overdue titles as a graphical report.
platform::GraphicReport defaultingReport(const platform::ReportRows &titles, const QString &total);

// What went through the cash desk on a day: each title, or the sum of each
// species, with the day's total.
platform::GraphicReport cashReceiptsByTitle(const platform::ReportRows &titles,
                                            const QString &day, const QString &total);
platform::GraphicReport cashReceiptsBySpecies(const platform::ReportRows &species,
                                              const QString &day, const QString &total);

} // namespace receivables
