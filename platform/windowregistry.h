#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <map>
#include <memory>

class QDialog;
class QWidget;

namespace platform {

// Window factories keyed by the window class names of the screens, so a folder
// opens another folder's windows without its headers. A screen registers itself
// in its own .cpp (TARVELO_REGISTER_WINDOW in app/windownames.h).
class WindowRegistry
{
public:
    using Factory = std::function<QDialog *(QWidget *owner)>;

    static WindowRegistry &instance();

    // Refuses a name already taken, keeping the first window: two screens of
    // one name would make every opener's choice depend on the link order.
    bool add(const QString &className, Factory factory);
    // Puts a stand-in in the place of a registered window (tests only).
    void replace(const QString &className, Factory factory);
    bool contains(QStringView className) const;
    QStringList names() const;
    // nullptr when nothing registered that name.
    std::unique_ptr<QDialog> create(QStringView className, QWidget *owner) const;

private:
    std::map<QString, Factory> m_factories;
};

// Creates the window with its owner, runs prepare on it, shows it modally,
// runs finish to read its fields back, and frees it. Returns the modal result;
// a name no window registered is told to the user ("Atenção") and gives -1.
int OpenWindowModal(QStringView className, QWidget *owner,
                    const std::function<void(QDialog *)> &prepare = {},
                    const std::function<void(QDialog *)> &finish = {});

// A window that takes values of type Args from its opener before it is shown
// (the customer whose card it shows, the field a search fills). The value
// types live in app/handoffs.h, so opener and window share no other header.
template <typename Args> class Takes
{
public:
    virtual ~Takes() = default;
    virtual void prepare(const Args &args) = 0;
};

namespace detail {
// OpenWindowModal whose prepare may refuse the window (false): then the window
// is not shown, the refusal is told and the result is -1.
int openWindow(QStringView className, QWidget *owner,
               const std::function<bool(QDialog *)> &prepare,
               const std::function<void(QDialog *)> &finish);
} // namespace detail

// OpenWindowModal with the window's prepare(args) as the prepare step. A
// window that takes no such values is a fault of the opener, told as an
// unknown name is.
template <typename Args>
int OpenWindowWith(QStringView className, QWidget *owner, const Args &args,
                   const std::function<void(QDialog *)> &finish = {})
{
    return detail::openWindow(
        className, owner,
        [&](QDialog *window) {
            auto *target = dynamic_cast<Takes<Args> *>(window);
            if (target)
                target->prepare(args);
            return target != nullptr;
        },
        finish);
}

} // namespace platform

// Registers a window class under a name; screens use TARVELO_REGISTER_WINDOW.
#define TARVELO_REGISTER_WINDOW_AS(Class, name)                                                    \
    namespace {                                                                                    \
    [[maybe_unused]] const bool registered_##Class = ::platform::WindowRegistry::instance().add(  \
        (name), [](QWidget *owner) -> QDialog * { return new Class(owner); });                     \
    }
