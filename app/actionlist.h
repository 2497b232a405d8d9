#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAbstractButton;
class QAction;

// The main window's list of commands (Action1). Each command is a QAction
// named after the command, with its category, its execute handler and, for
// guarded commands, an update rule that decides from the logged-in user's
// rights whether it is enabled. Menu items, toolbar buttons and the buttons of
// other windows bind to the action by name, so they follow its enabled state.
class TActionList : public QObject
{
    Q_OBJECT

public:
    explicit TActionList(QObject *parent = nullptr);

    // Gives the named command its category, caption and handlers. A control
    // bound to the name before the command was defined follows it from now on.
    QAction *define(const QString &name, const QString &category, const QString &caption,
                    std::function<void()> execute, std::function<bool()> update = {});

    // The action of that name; an undefined one is made, disabled and without
    // handler, so that a control can be bound before its command exists.
    QAction *action(const QString &name);
    QAction *find(const QString &name) const; // nullptr when absent
    QList<QAction *> actions() const { return m_order; }
    QString category(const QString &name) const { return m_categories.value(name); }

    // Binds a button: it is enabled with the action and a click runs it.
    void bind(QAbstractButton *button, const QString &name);

    // Runs every update rule. Commands without one stay enabled once defined.
    void updateAll();

private:
    QList<QAction *> m_order;
    QHash<QString, QAction *> m_byName;
    QHash<QString, QString> m_categories;
    QHash<QString, std::function<bool()>> m_updates;
};
