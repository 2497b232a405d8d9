#pragma once

#include <functional>

class QAction;
class QWidget;

namespace platform {
class Query;
}

// A document a window holds in edit may be lost at another workstation
// meanwhile (deleted, cancelled, billed and split). A window that holds one
// declares how it finds that out and gives the edit up; then every press of
// one of its buttons, its close box and Esc first ask, so a loss is told once,
// at the next press, and that press is spent on it: the window is back to
// viewing the document as it now is, or to nothing in hand, and its way out
// leads out again. Nothing is asked, nor written, before the words.
namespace helddocument {

// `leftWhenLost`: when the document was lost elsewhere, says so, gives the
// edit up and returns true; false while it is still the window's to change
// (or none is held).
void hold(QWidget *window, std::function<bool()> leftWhenLost);

// The window's check, run before a press; false when it declared none.
bool leftWhenLost(QWidget *window);

// A pop-up menu item of the window: chosen, it runs `handler` as a press of
// one of its buttons does, the window's check first, the choice spent on a
// loss it tells.
void onChoose(QWidget *window, QAction *item, std::function<void()> handler);

// Whether the stored row the dataset is editing is no longer in its table
// (deleted at another workstation since it was read).
bool editedRowGone(platform::Query *dataset);

} // namespace helddocument
