#pragma once

#include "app/fieldsteps.h"
#include "platform/application.h"

#include <QEvent>
#include <QFocusEvent>
#include <QList>
#include <QObject>
#include <QPair>
#include <QWidget>

#include <functional>

// The exit steps of plain fields of a window that is not a register: a step
// runs when its field is left for another control of the window. A box or
// another window taking the focus is no exit, and a step that moves the focus
// does not run the other fields' steps.
class FieldExits : public QObject
{
public:
    explicit FieldExits(QObject *parent) : QObject(parent) {}

    void add(QWidget *field, std::function<void()> step)
    {
        field->installEventFilter(this);
        m_steps.append({field, std::move(step)});
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusOut || m_running)
            return false;
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        for (const auto &[field, step] : std::as_const(m_steps)) {
            if (field != watched || !field->isEnabled())
                continue;
            m_running = true;
            runExitStep(field, step);
            m_running = false;
        }
        return false;
    }

private:
    QList<QPair<QWidget *, std::function<void()>>> m_steps;
    bool m_running = false;
};
