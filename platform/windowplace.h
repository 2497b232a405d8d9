#pragma once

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

} // namespace platform
