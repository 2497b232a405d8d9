#pragma once

#include <QString>

namespace platform {
class PrintJob;
class ReportRows;
}

// A customer's lines bought, one a line, under the customer's and the
// product's names; no totals.
void printConsumption(platform::PrintJob &job, const platform::ReportRows &lines, const QString &cliente,
                      const QString &produto);
