#pragma once

#include "core/fiscal/fixedrecord.h"

#include <QString>

namespace exportfiles {

// The texts cut to their fields and the numbers written wider than theirs,
// for the message after a file is written: one line each up to a limit, then
// how many more, so that a catalogue whose every name is longer than a field
// gives a box that still fits the screen.
QString cutsReport(const fixedrecord::Cuts &cuts);

} // namespace exportfiles
