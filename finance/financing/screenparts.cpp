/*
 * Builds pop-up menu items and radio groups whose handlers run inside platform::guarded. The
 * controls are children of the widget passed in, which therefore owns them.
 */
#include "finance/financing/screenparts.h"

#include "platform/application.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QWidget>

QAction *popupItem(QWidget *control, const char *name, const QString &caption,
                   std::function<void()> handler)
{
    auto *item = new QAction(caption, control);
    item->setObjectName(QString::fromLatin1(name));
    // Only a null caption makes a separator; an empty but non-null one still gives an ordinary
    // item.
    item->setSeparator(caption.isNull());
    // With this policy the control shows its own actions as the menu, so items appear in the order
    // they are added.
    control->setContextMenuPolicy(Qt::ActionsContextMenu);
    control->addAction(item);
    if (handler)
        QObject::connect(item, &QAction::triggered, control,
                         [handler = std::move(handler)] { platform::guarded(handler); });
    return item;
}

QGroupBox *choiceGroup(QWidget *parent, const char *name, const QString &title,
                       const QList<Choice> &choices, int chosen, std::function<void()> clicked)
{
    auto *group = new QGroupBox(title, parent);
    group->setObjectName(QString::fromLatin1(name));
    auto *buttons = new QButtonGroup(group);
    auto *row = new QHBoxLayout(group);
    for (int i = 0; i < choices.size(); ++i) {
        auto *b = new QRadioButton(choices.at(i).caption, group);
        b->setObjectName(QString::fromLatin1(choices.at(i).name));
        // The id is the choice's place in the list, the same count that `chosen` uses; a `chosen`
        // outside the list leaves no button checked.
        buttons->addButton(b, i);
        row->addWidget(b);
        b->setChecked(i == chosen);
        *choices.at(i).into = b;
    }
    // idClicked answers to clicks and not to setChecked, so the initial choice does not run the
    // handler.
    if (clicked)
        QObject::connect(buttons, &QButtonGroup::idClicked, group,
                         [clicked = std::move(clicked)] { platform::guarded(clicked); });
    return group;
}
