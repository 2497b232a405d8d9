#include "platform/windowplace.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>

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

// Placed on the first showing, when the window has its size: a box sizes
// itself to its text only as it shows.
class PlaceOnShow : public QObject
{
public:
    PlaceOnShow(QWidget *window, const QWidget *owner) : QObject(window), m_owner(owner)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *window = static_cast<QWidget *>(watched);
            if (!window->testAttribute(Qt::WA_Moved))
                placeOver(window, m_owner);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<const QWidget> m_owner;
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

} // namespace platform
