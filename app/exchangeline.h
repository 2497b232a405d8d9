#pragma once

namespace platform {
class Query;
}

// An order's or a quote's line turned into goods coming back: its quantity,
// unit price and total change sign; profit and commission stay as they were.
// Edits and posts the current row of `lines` (the caller writes the header).
void turnLineIntoExchange(platform::Query &lines);
