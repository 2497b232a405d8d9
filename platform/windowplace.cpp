#include "platform/windowplace.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace platform {

namespace {

QRect screenRoom(const QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The window's frame (its title bar and borders, as far as they are known)
// kept inside the room.
QPoint keptInside(const QWidget *window, QPoint topLeft, const QRect &room)
{
    const QSize frame = window->frameGeometry().size().expandedTo(window->size());
    const QPoint border = window->geometry().topLeft() - window->frameGeometry().topLeft();
    QRect shown(topLeft - border, frame);
    if (shown.right() > room.right())
        shown.moveRight(room.right());
    if (shown.bottom() > room.bottom())
        shown.moveBottom(room.bottom());
    if (shown.left() < room.left())
        shown.moveLeft(room.left());
    if (shown.top() < room.top())
        shown.moveTop(room.top());
    return shown.topLeft() + border;
}

} // namespace

void placeOver(QWidget *window, const QWidget *owner)
{
    const QWidget *over = owner ? owner->window() : nullptr;
    if (!over || !over->isVisible()) {
        centreOnScreen(window);
        return;
    }
    const QPoint middle = over->frameGeometry().center();
    window->move(keptInside(window, middle - window->rect().center(), screenRoom(window)));
}

void centreOnScreen(QWidget *window)
{
    const QRect room = screenRoom(window);
    if (room.isEmpty())
        return;
    window->move(keptInside(window, room.center() - window->rect().center(), room));
}

namespace {

// Placed on the first showing, and again at each size the window takes while
// it shows, before it reaches the screen: a box lays out its text and takes
// its size only then, after the showing began, and placed at its earlier size
// it would stand off the middle. A window its own showing moves elsewhere (a
// screen centred on the desk) stays where that put it.
class PlaceOnShow : public QObject
{
public:
    PlaceOnShow(QWidget *window, const QWidget *owner) : QObject(window), m_owner(owner)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::Show:
            if (!window->testAttribute(Qt::WA_Moved))
                place(window);
            break;
        case QEvent::Resize:
            if (m_placed && window->pos() == *m_placed)
                place(window);
            break;
        case QEvent::ShowToParent:
            // Shown: from here on the window's place is its own.
            m_placed.reset();
            deleteLater();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void place(QWidget *window)
    {
        placeOver(window, m_owner);
        m_placed = window->pos();
    }

    QPointer<const QWidget> m_owner;
    std::optional<QPoint> m_placed;
};

} // namespace

void placeOverWhenShown(QWidget *window, const QWidget *owner)
{
    new PlaceOnShow(window, owner);
}

void centreOnScreenWhenShown(QWidget *window)
{
    new PlaceOnShow(window, nullptr);
}

bool standsOnScreen(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return window->isVisible() && handle && handle->isExposed();
}

namespace {

// Watches the window's platform window, made when the window is first shown
// (and made again should the window be), for its exposure.
class StandingWatch : public QObject
{
public:
    StandingWatch(QWidget *window, std::function<void()> step) : QObject(window), m_step(std::move(step))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent()) {
            if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
                watch(static_cast<QWidget *>(watched)->windowHandle());
            return false;
        }
        if (event->type() == QEvent::Expose) {
            // The window counts as exposed (or no more) by the time its
            // event is sent; the step runs once the event is handled.
            const bool was = m_standing;
            m_standing = static_cast<QWindow *>(watched)->isExposed();
            if (m_standing && !was)
                QMetaObject::invokeMethod(this, [this] {
                    if (standsOnScreen(static_cast<QWidget *>(parent())))
                        m_step();
                }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void watch(QWindow *handle)
    {
        if (!handle || handle == m_handle)
            return;
        if (m_handle)
            m_handle->removeEventFilter(this);
        m_handle = handle;
        m_standing = handle->isExposed();
        handle->installEventFilter(this);
    }

    std::function<void()> m_step;
    QPointer<QWindow> m_handle;
    bool m_standing = false;
};

} // namespace

void whenStandingOnScreen(QWidget *window, std::function<void()> step)
{
    new StandingWatch(window, std::move(step));
}

} // namespace platform
