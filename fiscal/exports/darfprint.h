#pragma once

#include "fiscal/exports/darfsummary.h"

namespace platform {
class PrintJob;
}

namespace darf {

// "Relação DARF": the year's table as the screen shows it, at 17 cpi.
void printSummary(platform::PrintJob &job, const Year &year);

} // namespace darf
