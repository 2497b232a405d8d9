#pragma once

#include <QStringList>

#include <functional>

class QWidget;

namespace tests {

// What a person would find wrong with a window as it is shown: a control lower
// or narrower than it needs (its size hint; for an edit or a push button, room
// for its text), a caption or label whose text does not fit, controls drawn
// over each other, a control cut by the frame it sits in, a window bigger than
// the screen or narrower than its title, a drop-down list narrower than its
// widest item, a caption shown beside a field the window hides, a caption
// broken off ("Digite o") or with its colon doubled, a chart's label cut short
// ("ANE…"), a page scrolled sideways in a window that the screen had room to
// open wider, a window the program leaves for the window manager to place.
// Every page of every tab widget is looked at in turn. One line a fault,
// naming the control; none when the window is fine.
// `look`, when given, is called for each state looked at (the window as
// opened, then each other page), with the page's title ("" at first).
QStringList layoutProblems(QWidget *window,
                           const std::function<void(const QString &page)> &look = {});

// What is wrong with where a message box shows: off the middle of the window
// it speaks for (as far as the screen allows), at a place the window manager
// chose, out of the screen or in its corner, or with another window of the
// program left open between it and its window (a search under the question
// its pick raised).
QStringList messagePlacementProblems(const QWidget *box);

// The same for a window opened from another (a dialog over a dialog): over
// the window that opened it (over its middle, when `centred`), at a place the
// program gave it, inside the screen and not in its corner, nothing of the
// program left between them.
QStringList openedWindowProblems(const QWidget *window, bool centred = false);

// Brings the page that holds the widget forward in every tab widget (or
// stack of pages) above it, as a person turns to it.
void reveal(QWidget *w);

} // namespace tests
