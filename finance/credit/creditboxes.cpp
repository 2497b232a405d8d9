/*
 * Gives the credit windows one title for their messages, one default answer for their questions
 * and one look for shown values, through thin calls to the platform dialogs and QLabel.
 */
#include "finance/credit/creditboxes.h"

#include "platform/dialogs.h"

#include <QLabel>

namespace finance::credit {

using platform::Button;
using platform::Icon;

void warn(const QString &text, QWidget *parent)
{
    platform::Warn(parent, text, platform::titles::Atencao);
}

bool yes(const QString &question, QWidget *parent)
{
    return platform::Ask(parent, question, platform::titles::Atencao, platform::Preset::No);
}

QLabel *shownValue(QLabel *label, int width)
{
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(width);
    return label;
}
} // namespace finance::credit
