#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

class QAbstractButton;
class QLineEdit;

// The rule every window's fields keep:
// - A field the clerk typed into (a key or a paste since it took the
//   keyboard) is finished whichever way it is left: Tab, a click elsewhere,
//   or a press of a button that writes by the mouse, its key, its Alt
//   mnemonic, Enter or Space; its exit step runs before the button acts,
//   and a button the step enables acts on that press.
// - A field nobody typed into (a "0", an empty field, a figure the program
//   put there) looks nothing up and asks nothing when a click or a button
//   leaves it; only the clerk's own keyboard moving on runs its step. Its
//   step refusing it there (a box, the focus handed back) does not make it
//   typed: the next press leaves it as untouched as before.
// - A figure the program proposes for the clerk to keep or change (the
//   product's price as the line's negotiated price: propose()) is his once
//   he keeps it: its step runs however the field is left, as for a typed
//   one, and before any button that writes acts, even where the keyboard
//   never reached the field.
// - A press of a button that writes finishes every figure of the window
//   still waiting for its step, wherever the keyboard is: the field being
//   typed first, then, in the window's tab order, each field typed or
//   proposed and not finished since (one a step moved the keyboard into,
//   one the keyboard never reached). A step that moves the keyboard on to
//   another field does not stop the press; the first step that says
//   something (a box, a search, the keyboard handed back to its own field)
//   stops it, its words saying why.
// - A step that failed half-way stays pending and runs again before any
//   button of the window acts; while it fails, no button acts.
// - The way out ("Cancelar", a "Sair" that writes nothing) finishes nothing.
// - A box a step raises as a click leaves the field spends that click, and
//   the clicks given the window while it stands; the typing after it goes
//   where the clerk clicked last.

// True while the field being left loses the keyboard otherwise than by the
// clerk's keyboard moving on: to a control the person clicked, or to a button
// pressed any way. A step that moves the focus on to the form's next field
// asks it, and leaves the focus where the click put it: the typing that
// follows the click is meant there.
bool leftByClick();

// What is on the screen when a button is pressed is what the button acts on,
// formed by the screen's own rules. The field being typed is finished first,
// exactly as leaving it for the button would (its exit step runs, the focus
// going to the button), then the steps of the window that failed half-way
// (pendingStep), then, in tab order, the step (declared through FieldSteps)
// of every other field holding a figure typed or proposed and not finished
// since. The button acts, once, only when nothing stood in the way: no box
// or window came up meanwhile (a message, a question, a search), no step
// handed the keyboard back to its own field (a refused figure to mend) and
// the button is still enabled; a step moving the keyboard on to the next
// field is no refusal. A button that takes no keyboard focus hands it
// back to the field; when the step stopped the button with the focus still
// on it, nobody holds the focus, so the next press acts and a stray key
// presses nothing. The way out ("Cancelar", "Sair") finishes nothing. Called
// by the base window for every press of a push or tool button by the mouse,
// and for every button a key presses; false: the button must not act. A
// button still disabled is pressed here when finishing the field enables
// it (the line's "Inserir" waiting for its code's step), however it was
// pressed.
bool finishFieldFor(QAbstractButton *button, bool byMouse);

// Puts a figure the program proposes into a field the clerk may keep or
// change: kept, it is the clerk's, and the field's step runs for it however
// the field is left (the step that enables the line's button once its price
// is known), as for a figure he typed. Any other text put there later is no
// proposal.
void propose(QLineEdit *field, const QString &text);

// A field's step that failed half-way (an error, a lost connection): the
// figures it forms are stale until it runs again. It runs again before any
// button of the window acts (finishFieldFor), and while it fails no button
// acts. `failed` false forgets it (the step ran whole).
void pendingStep(QWidget *field, bool failed, std::function<void()> step = {});
// Runs a field's step through the error guard, keeping it pending when it
// fails; true when it ran whole.
bool runFieldStep(QWidget *field, const std::function<void()> &step);

// A field's exit step as every window runs it when the field is left for
// another control. A field the clerk did not type into (a "0", an empty
// field, a figure the program put there) left by a click, on a button or on
// another field, looks nothing up and asks nothing: the step does not run;
// Tab out of it still runs it. The step runs through runFieldStep; when it
// fails, the next field's entry step does not run in the same move (one box
// for one cause). A window with a filter of its own calls this.
void runExitStep(QWidget *field, const std::function<void()> &step);

// The field-steps registry: a field has a step run on leaving it once one is
// registered (FieldSteps::onExit, a register's onExit) or has run through
// runExitStep (a window with a filter of its own). A check finds them so.
void markExitStep(QWidget *field);
bool hasExitStep(const QWidget *field);

// The steps a window runs when the user enters or leaves one of its fields,
// and the yellow of the field being typed. A box or another window taking the
// focus is no exit: a field is left only for another control of its window,
// and a step that moves the focus itself starts no other step. Leaving for
// the window's way out ("Cancelar", "Sair") runs no exit step, nor does a
// field the program disables while it has the focus (a Save or a Cancel
// ending the document: the header's buttons take no focus, so the field
// typed last still has it).
class FieldSteps : public QObject
{
public:
    explicit FieldSteps(QObject *window) : QObject(window) {}

    void paint(QWidget *field);
    void onEnter(QWidget *field, std::function<void()> step);
    void onExit(QWidget *field, std::function<void()> step);
    // The exit steps declared for the field.
    QList<std::function<void()>> exitSteps(QWidget *field) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Step = std::pair<QPointer<QWidget>, std::function<void()>>;
    void watch(QWidget *field);

    QList<QPointer<QWidget>> m_painted;
    QList<Step> m_enter;
    QList<Step> m_exit;
    bool m_inStep = false;
};
