#include "platform/wayout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QRadioButton>
#include <QVariant>
#include <QRegularExpression>

namespace platform {

QString plainCaption(const QString &text)
{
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
    if (!button || qobject_cast<const QCheckBox *>(button) || qobject_cast<const QRadioButton *>(button))
        return false;
    const QString caption = plainCaption(button->text());
    return caption.compare(u"Cancelar", Qt::CaseInsensitive) == 0
           || caption.compare(u"Sair", Qt::CaseInsensitive) == 0;
}

bool leftForWayOut(const QEvent *event)
{
    return event->type() == QEvent::FocusOut && isWayOut(QApplication::focusWidget());
}

} // namespace platform
