#pragma once

#include <QChar>

#include <functional>

class QKeyEvent;
class QWidget;

namespace platform {

// A character handler of one control, called before the control sees the
// character: the handler may change the character in place, or set it to a
// null QChar to drop it. Tab is no character: it moves to the next control
// and never reaches the handler.
void onKeyPress(QWidget *control, std::function<void(QChar &key)> handler);

// A key-down handler of one control, called before the control sees the key;
// the handler accepts the event to keep it from the control.
void onKeyDown(QWidget *control, std::function<void(QKeyEvent *event)> handler);

} // namespace platform
