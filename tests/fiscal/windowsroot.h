#pragma once

// The Windows folders the program writes its files to (platform::windowsPath),
// under a temporary folder of their own while an object of this class lives.

#include "platform/settings.h"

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

private:
    QTemporaryDir m_dir;
};
