#include "app/fieldsteps.h"

#include "platform/application.h"
#include "platform/wayout.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>

bool leftByClick()
{
    // The button is still down while the press moves the focus.
    return QGuiApplication::mouseButtons() != Qt::NoButton;
}

void FieldSteps::watch(QWidget *field)
{
    field->removeEventFilter(this);
    field->installEventFilter(this);
}

void FieldSteps::paint(QWidget *field)
{
    watch(field);
    m_painted.append(field);
}

void FieldSteps::onEnter(QWidget *field, std::function<void()> step)
{
    watch(field);
    m_enter.append({field, std::move(step)});
}

void FieldSteps::onExit(QWidget *field, std::function<void()> step)
{
    watch(field);
    m_exit.append({field, std::move(step)});
}

bool FieldSteps::eventFilter(QObject *watched, QEvent *event)
{
    const bool in = event->type() == QEvent::FocusIn;
    if (!in && event->type() != QEvent::FocusOut)
        return false;
    auto *field = qobject_cast<QWidget *>(watched);
    if (field && m_painted.contains(field)) {
        QPalette p = field->palette();
        p.setColor(QPalette::Base, in ? QColor(Qt::yellow) : QColor(Qt::white));
        field->setPalette(p);
    }
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    if (m_inStep || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    // Leaving for "Cancelar" or "Sair" gives the typing up: no step of the
    // field may stand in the way out.
    if (!in && platform::leftForWayOut(event))
        return false;
    // A field the program closed while it had the focus (a Save or a
    // Cancel ending the document) was not left by the person: its step does
    // not run after the command that closed it.
    if (!in && field && !field->isEnabled())
        return false;
    for (const auto &[owner, step] : std::as_const(in ? m_enter : m_exit)) {
        if (owner != field)
            continue;
        m_inStep = true;
        platform::guarded(step);
        m_inStep = false;
    }
    return false;
}
