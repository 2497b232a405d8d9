/*
 * Keeps commands by name. Defining a command and binding a button to it both go through action(),
 * which finds or creates, so either may come first. updateAll writes each rule's answer into its
 * action, and the action's changed signal carries it on to the bound buttons.
 */
#include "app/actionlist.h"

#include "platform/application.h"

#include <QAbstractButton>
#include <QAction>

TActionList::TActionList(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Action1"));
}

QAction *TActionList::find(const QString &name) const
{
    return m_byName.value(name);
}

QAction *TActionList::action(const QString &name)
{
    if (QAction *existing = find(name))
        return existing;
    auto *created = new QAction(this);
    created->setObjectName(name);
    // A new QAction starts enabled, so a button bound before define() would otherwise be clickable
    // with nothing to run.
    created->setEnabled(false);
    m_order.append(created);
    m_byName.insert(name, created);
    return created;
}

QAction *TActionList::define(const QString &name, const QString &category,
                             const QString &caption, std::function<void()> execute,
                             std::function<bool()> update)
{
    QAction *a = action(name);
    a->setText(caption);
    a->setEnabled(true);
    m_categories.insert(name, category);
    if (update)
        m_updates.insert(name, std::move(update));
    if (execute)
        connect(a, &QAction::triggered, this,
                [execute = std::move(execute)] { platform::guarded(execute); });
    return a;
}

void TActionList::bind(QAbstractButton *button, const QString &name)
{
    QAction *a = action(name);
    // The signal below reports later changes only, so the present state is copied first; the
    // button as context ends the connection with it.
    button->setEnabled(a->isEnabled());
    connect(a, &QAction::changed, button, [button, a] { button->setEnabled(a->isEnabled()); });
    connect(button, &QAbstractButton::clicked, a, [a] {
        if (a->isEnabled())
            a->trigger();
    });
}

void TActionList::updateAll()
{
    for (auto it = m_updates.cbegin(); it != m_updates.cend(); ++it) {
        if (QAction *a = find(it.key()))
            a->setEnabled(it.value()());
    }
}
