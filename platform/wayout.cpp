/*
 * Decides from a button's caption, and from a mark its window may set, whether pressing it
 * abandons what is being typed. The mark is a dynamic property on the button itself, so it lasts
 * as long as the button. Captions are compared only after plainCaption() has stripped them.
 */
#include "platform/wayout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QRadioButton>
#include <QVariant>
#include <QRegularExpression>

#include <algorithm>

namespace platform {

QString plainCaption(const QString &text)
{
    // Matches only at the end: "&Sair [ESC]" loses its "&", then " [ESC]", and leaves "Sair".
    static const QRegularExpression keyWritten(QStringLiteral("\\s*(\\[[^\\]]*\\]|<[^>]*>)\\s*$"));
    QString plain = text;
    plain.remove(QLatin1Char('&'));
    plain.remove(keyWritten);
    return plain.trimmed();
}

namespace {
const char *const kWrites = "tarveloWrites";
}

void markWrites(QWidget *button)
{
    if (button)
        button->setProperty(kWrites, true);
}

bool writes(const QWidget *button)
{
    return button && button->property(kWrites).toBool();
}

bool isWayOut(const QWidget *control)
{
    return leavesWindow(control) && !writes(control);
}

bool leavesWindow(const QWidget *control)
{
    const auto *button = qobject_cast<const QAbstractButton *>(control);
    // Check boxes and radio buttons are QAbstractButtons too, so they are ruled out whatever their
    // caption.
    if (!button || qobject_cast<const QCheckBox *>(button) || qobject_cast<const QRadioButton *>(button))
        return false;
    const QString caption = plainCaption(button->text());
    return caption.compare(u"Cancelar", Qt::CaseInsensitive) == 0
           || caption.compare(u"Sair", Qt::CaseInsensitive) == 0;
}

bool offersWayOut(const QObject *owner, QStringView caption)
{
    const QObject *at = owner;
    // An owner that is no widget is placed by its nearest widget ancestor.
    while (at && !at->isWidgetType())
        at = at->parent();
    if (!at)
        return false;
    const QWidget *window = static_cast<const QWidget *>(at)->window();
    const auto buttons = window->findChildren<QAbstractButton *>();
    return std::any_of(buttons.begin(), buttons.end(), [&](const QAbstractButton *b) {
        // The search also finds buttons of dialogs that are children of this window, hence the
        // first test. Visibility is asked relative to the window, so one not yet shown can answer.
        return b->window() == window && b->isVisibleTo(window) && b->isEnabled() && isWayOut(b)
               && plainCaption(b->text()).compare(caption, Qt::CaseInsensitive) == 0;
    });
}

bool leftForWayOut(const QEvent *event)
{
    return event->type() == QEvent::FocusOut && isWayOut(QApplication::focusWidget());
}

} // namespace platform
