#pragma once

#include <QString>

class QEvent;
class QObject;
class QWidget;

namespace platform {

// A button's caption as a person names it: the accelerator's "&" and a key
// written after it ("Sair [ESC]", "Salvar <F5>") left out.
QString plainCaption(const QString &text);

// Whether the control is a window's way out of what is being typed: a button
// captioned "Cancelar" or "Sair" that writes nothing. Pressing it gives the
// typing up, so no check of a typed field may stand in its way: a field left
// for it is not judged and its exit step does not run (the close box presses
// the same buttons).
bool isWayOut(const QWidget *control);

// A button is of the kind of what it does, not of its caption: a "Sair" or
// "Cancelar" that writes what was typed (a window saved on the way out, a
// dialog whose "Sair" posts) is declared here by its window and is then no
// way out: it finishes the field being typed first, as every writing button.
void markWrites(QWidget *button);
bool writes(const QWidget *button);

// A "Cancelar" or "Sair", writing or not: no check of a typed field keeps
// the user in for it (a figure its column refuses is told by the save on
// the way out, which asks before giving the typing up).
bool leavesWindow(const QWidget *control);

// Whether the window `owner` belongs to (a dataset it owns, a control of
// it) offers now a way out captioned `caption`: a button a person sees
// there, enabled, that writes nothing. Words name only a way the window
// offers.
bool offersWayOut(const QObject *owner, QStringView caption);

// A focus-out whose focus went to a way out (the focus has already moved when
// a control hears that it lost it).
bool leftForWayOut(const QEvent *event);

} // namespace platform
