#pragma once

#include <functional>
#include <initializer_list>

class QWidget;

namespace platform {
class Query;
}

// The way out of a window whose "Sair" writes what was typed (its close box
// presses the same button). No check of a typed field keeps the user in, and
// nothing typed is given up unasked.
namespace leaving {

// Writes the row the dataset is editing: false when it cannot be written (a
// figure its column refuses, a change another workstation made meanwhile),
// the refusal told and the row still edited with what was typed.
bool written(platform::Query *dataset);

enum class Outcome { Written, GivenUp, Stay };

// Writes each dataset being edited. One that cannot be written is given up,
// with what is still being edited, only when the user says so; otherwise the
// window stays with everything typed, to mend. `refused` runs first after a
// refusal: a window that tells a refusal of its own there and puts the typing
// back (nothing is left being edited) is left without the question.
Outcome writeOrAsk(QWidget *window, std::initializer_list<platform::Query *> datasets,
                   const std::function<void()> &refused = {});

// A writing way out stopped before its write by the link to the server lost
// (a field's step that could not run): the clerk, told why, is asked whether
// to leave without what he typed. "Sim" gives up every dataset the window
// edits (true); otherwise the window stays with the typing.
bool givenUpAfterLostLink(QWidget *window);

} // namespace leaving
