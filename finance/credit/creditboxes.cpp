#include "finance/credit/creditboxes.h"

#include "platform/dialogs.h"

#include <QLabel>

namespace finance::credit {

using platform::Button;
using platform::Icon;

void warn(const QString &text, QWidget *parent)
{
    platform::MessageBox(text, QStringLiteral("Atenção"), Icon::Warning, Button::Ok, Button::Ok,
                         parent);
}

bool yes(const QString &question, QWidget *parent)
{
    return platform::MessageBox(question, QStringLiteral("Atenção"), Icon::Question,
                                Button::Yes | Button::No, Button::No, parent) == Button::Yes;
}

QLabel *shownValue(QLabel *label, int width)
{
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(width);
    return label;
}
} // namespace finance::credit
