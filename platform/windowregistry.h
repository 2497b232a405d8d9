#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class QDialog;
class QWidget;

namespace platform {

// Window factories keyed by the window class names of the screens, so a folder
// opens another folder's windows without its headers. A screen registers itself
// in its own .cpp with TARVELO_REGISTER_WINDOW.
class WindowRegistry
{
public:
    using Factory = std::function<QDialog *(QWidget *owner)>;

    static WindowRegistry &instance();

    bool add(const QString &className, Factory factory);
    bool contains(const QString &className) const;
    QStringList names() const;
    // nullptr when nothing registered that name.
    std::unique_ptr<QDialog> create(const QString &className, QWidget *owner) const;

private:
    std::map<QString, Factory> m_factories;
};

// Creates the window with its owner, runs prepare on it, shows it modally,
// runs finish to read its fields back, and frees it. Returns the modal result,
// or -1 when no window of that class is registered.
int OpenWindowModal(const QString &className, QWidget *owner,
                    const std::function<void(QDialog *)> &prepare = {},
                    const std::function<void(QDialog *)> &finish = {});

} // namespace platform

#define TARVELO_REGISTER_WINDOW(Class)                                                             \
    namespace {                                                                                    \
    [[maybe_unused]] const bool registered_##Class = ::platform::WindowRegistry::instance().add(  \
        QStringLiteral(#Class), [](QWidget *owner) -> QDialog * { return new Class(owner); });     \
    }
