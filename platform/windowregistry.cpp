#include "platform/windowregistry.h"

#include "platform/dialogs.h"

#include <QDialog>

namespace platform {

WindowRegistry &WindowRegistry::instance()
{
    static WindowRegistry registry;
    return registry;
}

bool WindowRegistry::add(const QString &className, Factory factory)
{
    m_factories[className] = std::move(factory);
    return true;
}

bool WindowRegistry::contains(const QString &className) const
{
    return m_factories.count(className) > 0;
}

QStringList WindowRegistry::names() const
{
    QStringList result;
    for (const auto &entry : m_factories)
        result << entry.first;
    return result;
}

std::unique_ptr<QDialog> WindowRegistry::create(const QString &className, QWidget *owner) const
{
    auto it = m_factories.find(className);
    if (it == m_factories.end())
        return nullptr;
    return std::unique_ptr<QDialog>(it->second(owner));
}

int OpenWindowModal(const QString &className, QWidget *owner,
                    const std::function<void(QDialog *)> &prepare,
                    const std::function<void(QDialog *)> &finish)
{
    std::unique_ptr<QDialog> window = WindowRegistry::instance().create(className, owner);
    if (!window)
        return -1;
    // The opener frees the window; a window that asks to be deleted on close
    // must not be deleted twice.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    if (prepare)
        prepare(window.get());
    const int result = ShowModal(window.get());
    if (finish)
        finish(window.get());
    return result;
}

} // namespace platform
