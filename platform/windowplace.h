#pragma once

#include <functional>

class QWidget;

namespace platform {

// Where a window the program shows stands on the screen. A window manager
// keeps a place the program gives a window; one the program leaves to it
// lands where the manager likes, and the program does not learn where until
// the manager says so: a box a window raises at once then goes over the place
// the window was made at, the screen's corner, far from the window it speaks
// for. So every window and box is placed by the program before it shows.

// Over the middle of `owner`'s window (the screen's middle when there is
// none, or it is not shown), whole on the screen, at its size as it is.
void placeOver(QWidget *window, const QWidget *owner);

// In the middle of the screen.
void centreOnScreen(QWidget *window);

// placeOver when the window is next shown, at the size it shows at, unless it
// was given a place of its own by then.
void placeOverWhenShown(QWidget *window, const QWidget *owner);
// centreOnScreen when the window is next shown, at the size it shows at.
void centreOnScreenWhenShown(QWidget *window);

// Whether the window stands on the screen: shown there by the window manager
// (exposed), not on its way. While a manager maps a window, the program hears,
// late, of places and sizes the window only passes through: the place it was
// made at, the manager's own spot while it frames it (the screen's corner),
// the places and sizes the program gave it before its last.
// None is a move of the window; a step that keeps it on the screen acting on
// one would move it there for good, as its move reaches the manager after the
// manager's last word. Once the window stands, what the program hears is
// where it is.
bool standsOnScreen(const QWidget *window);

// Runs `step` each time the window comes to stand on the screen (each showing,
// once the manager has put it in its place): the first place it stands at is
// one no move reported.
void whenStandingOnScreen(QWidget *window, std::function<void()> step);

} // namespace platform
