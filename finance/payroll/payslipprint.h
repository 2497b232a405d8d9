#pragma once

#include "platform/print/bands.h"

#include <QString>

// The payslip on its pre-printed form: 33 lines of 96 columns, 12 cpi.
namespace finance {

platform::PrintProfile payslipProfile();

// One payslip on a page of its own of the job. `slip` reads the stored
// payslip row with the employee's `nome`; `company` the company row (its
// name, address and CNPJ head the page). An empty observation prints none.
void printPayslip(platform::PrintJob &job, const platform::PrintContext &slip,
                  const platform::PrintContext &company, const QString &observation);

} // namespace finance
