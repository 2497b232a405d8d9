#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

// True while the field being left loses the keyboard to a control the person
// clicked. A step that moves the focus on to the form's next field leaves it
// where the click put it: the typing that follows the click is meant there.
bool leftByClick();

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
