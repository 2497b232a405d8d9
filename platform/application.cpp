#include "platform/application.h"

#include "platform/connection.h"
#include "platform/dialogs.h"

#include <QKeyEvent>
#include <QWidget>

namespace platform {

KeyPreviewWindow::~KeyPreviewWindow() = default;

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        // Called once per key, before Qt hands it up the parent chain.
        if (event->type() == QEvent::KeyPress && receiver->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(receiver);
            if (auto *preview = dynamic_cast<KeyPreviewWindow *>(widget->window())) {
                if (preview->previewKey(widget, static_cast<QKeyEvent *>(event)))
                    return true;
            }
        }
        return QApplication::notify(receiver, event);
    } catch (const DatabaseError &e) {
        // The error hook has shown the server's message already.
        showUncaughtError(e.message());
    } catch (const std::exception &e) {
        showUncaughtError(QString::fromUtf8(e.what()));
    }
    return false;
}

void Application::showUncaughtError(const QString &message)
{
    MessageBox(message, applicationName(), Icon::Error);
}

} // namespace platform
