#pragma once

// The Windows folders the program writes its files to (platform::windowsPath),
// under a temporary folder of their own while an object of this class lives.

#include "platform/dialogs.h"
#include "platform/settings.h"
#include "tests/support/testsupport.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

class WindowsRoot
{
public:
    WindowsRoot() { qputenv("TARVELO_CAMINHOS_RAIZ_WINDOWS", m_dir.path().toLocal8Bit()); }
    ~WindowsRoot() { qunsetenv("TARVELO_CAMINHOS_RAIZ_WINDOWS"); }
    WindowsRoot(const WindowsRoot &) = delete;
    WindowsRoot &operator=(const WindowsRoot &) = delete;

    // What the program wrote at the Windows path; "<ausente>" when nothing.
    QByteArray written(const QString &path) const
    {
        QFile file(platform::windowsPath(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<ausente>");
    }

    // What an export window writes at the Windows path when its button is
    // clicked and its question and notice are answered ("Sim", then "OK").
    QByteArray writtenByExport(QAbstractButton *start, const QString &path) const
    {
        tests::dialogs().answer(platform::Button::Yes);
        tests::dialogs().answer(platform::Button::Ok);
        start->click();
        tests::dialogs().take();
        return written(path);
    }

private:
    QTemporaryDir m_dir;
};
