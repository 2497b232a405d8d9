/*
 * Gives a window its own item for a main-window command: the enabled state flows from command to
 * item, and a trigger flows back. With no such command the item stays disabled under `caption`.
 */
#include "app/commanditem.h"

#include "app/actionlist.h"
#include "app/tfrmpincipal.h"
#include "platform/application.h"

#include <QAction>
#include <QWidget>

QAction *commandItem(QWidget *owner, const QString &objectName, const QString &command, const QString &caption,
                     std::function<void()> after)
{
    // find() rather than action(), so asking for an unknown command does not create it.
    QAction *main = frmPincipal ? frmPincipal->Action1->find(command) : nullptr;
    auto *item = new QAction(main && !main->text().isEmpty() ? main->text() : caption, owner);
    item->setObjectName(objectName);
    item->setEnabled(main && main->isEnabled());
    owner->addAction(item);
    if (!main)
        return item;
    QObject::connect(main, &QAction::changed, item, [item, main] { item->setEnabled(main->isEnabled()); });
    QObject::connect(item, &QAction::triggered, owner, [main, after = std::move(after)] {
        main->trigger();
        if (after)
            platform::guarded(after);
    });
    return item;
}
