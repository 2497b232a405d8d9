/*
 * Keeps the map from window class names to factories and runs a window's life for its opener.
 * Factories come in through add or replace, and create looks one up by name and hands the new
 * window over to its caller. openWindow strings the steps together: create, prepare, show modally,
 * finish, free. A name with no factory and a refused prepare end alike, with a log line, a message
 * to the user and -1.
 */
#include "platform/windowregistry.h"

#include "platform/dialogs.h"

#include <QDialog>

namespace platform {

WindowRegistry &WindowRegistry::instance()
{
    // Built on the first call, so screens that register while static objects are being initialised
    // find the map ready, whichever .cpp comes first.
    static WindowRegistry registry;
    return registry;
}

bool WindowRegistry::add(const QString &className, Factory factory)
{
    if (m_factories.count(className) > 0) {
        qCritical("janela registrada duas vezes: %s (vale a primeira)", qPrintable(className));
        return false;
    }
    m_factories.emplace(className, std::move(factory));
    return true;
}

void WindowRegistry::replace(const QString &className, Factory factory)
{
    m_factories[className] = std::move(factory);
}

bool WindowRegistry::contains(QStringView className) const
{
    return m_factories.count(className.toString()) > 0;
}

QStringList WindowRegistry::names() const
{
    QStringList result;
    for (const auto &entry : m_factories)
        result << entry.first;
    return result;
}

std::unique_ptr<QDialog> WindowRegistry::create(QStringView className, QWidget *owner) const
{
    auto it = m_factories.find(className.toString());
    if (it == m_factories.end())
        return nullptr;
    // The caller owns the window from here; if it has a Qt parent as well, deleting it takes it
    // off the parent's children.
    return std::unique_ptr<QDialog>(it->second(owner));
}

namespace {

void reportMissing(QStringView className, QWidget *owner, const char *why)
{
    qWarning("%s: %s", why, qPrintable(className.toString()));
    // The class name goes to the log only: the user is told in plain words.
    platform::Warn(owner, QStringLiteral("Esta tela não está disponível nesta versão do programa."), platform::titles::Atencao);
}

} // namespace

namespace detail {

int openWindow(QStringView className, QWidget *owner,
               const std::function<bool(QDialog *)> &prepare,
               const std::function<void(QDialog *)> &finish)
{
    std::unique_ptr<QDialog> window = WindowRegistry::instance().create(className, owner);
    if (!window) {
        reportMissing(className, owner, "janela não registrada");
        return -1;
    }
    // The opener frees the window; a window that asks to be deleted on close
    // must not be deleted twice.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // An empty prepare accepts the window; on a refusal the unique_ptr frees it unshown.
    if (prepare && !prepare(window.get())) {
        reportMissing(className, owner, "a janela não recebe o que lhe foi passado");
        return -1;
    }
    const int result = ShowModal(window.get());
    // finish runs whatever the modal result is, while the window and its fields still exist.
    if (finish)
        finish(window.get());
    return result;
}

} // namespace detail

int OpenWindowModal(QStringView className, QWidget *owner,
                    const std::function<void(QDialog *)> &prepare,
                    const std::function<void(QDialog *)> &finish)
{
    return detail::openWindow(
        className, owner,
        [&](QDialog *window) {
            if (prepare)
                prepare(window);
            return true;
        },
        finish);
}

} // namespace platform
