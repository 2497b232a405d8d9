#pragma once

#include <QString>

#include <functional>

class QAction;
class QWidget;

// A context-menu item of a window that runs a command of the main window
// (the employee register from a list of drivers): named `objectName`, with the
// command's caption (`caption` while there is none), enabled while the
// command is, so the user's rights decide, and added to `owner`'s actions.
// `after` runs once the command's window has closed (the list read again).
QAction *commandItem(QWidget *owner, const QString &objectName, const QString &command, const QString &caption,
                     std::function<void()> after = {});
