#pragma once

#include <exception>
#include <functional>

namespace platform {
class Query;
}

// A window that writes what it shows of a row (a list's order, a header typed
// into plain boxes, a line taken into its boxes) writes it through the row's
// dataset, over the row as it was read: another workstation's change found
// at the save refuses it, with nothing written. Such a window has no edit of
// its own to give up, so it shows the row as it now is at once.
namespace rowrefusal {

// Whether the save was refused because another workstation changed or
// deleted the row since it was read (the dataset's refusal), rather than for
// a value, a server error or a lost connection.
bool changedMeanwhile(const std::exception &error);

// Posts the dataset's edit. Refused because the row changed or went
// meanwhile, the edit is given up (the row read as it now is, or dropped
// when deleted) and `showAgain` shows it; the refusal, told already, goes on
// to the caller. Refused for anything else, the edit stays as it was, to be
// saved again. Returns what Post returns.
bool post(platform::Query *dataset, const std::function<void()> &showAgain = {});

} // namespace rowrefusal
