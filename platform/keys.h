#pragma once

#include <QChar>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QString;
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

// The workstation's bell for a key a field refuses; counted, so that a test
// tells a key refused from one taken.
void beep();
unsigned long long beepsGiven();

// A key typed into a field that takes a figure, whose decimal mark is `mark`
// (the comma on every screen, the point on a window that writes its figures
// with it): a "." or "," enters the mark, or, when the text the key goes
// into already holds a decimal mark, is dropped with a beep, so the field
// shows as it is typed the figure it will be read as ("1.500" typed is one
// and a half). Digits, the minus (a sign is judged when the figure is read,
// with its reason) and control characters (Backspace, the bell) pass;
// anything else is dropped with a beep. `into` is the text the key goes
// into: the field's text less what the key replaces (textBesideSelection).
void decimalKey(QChar &key, const QString &into, char16_t mark = u',');

// What a line edit holds less its selection: the text a key typed now goes into.
QString textBesideSelection(const QLineEdit *edit);

} // namespace platform
