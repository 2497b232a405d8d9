/*
 * Names the folders and files of a day's backup and copies the picture files between them, keeping
 * nothing between calls. The copy paths are built from the day's folder, so a restore that starts
 * from the .sql file's folder finds the pictures beside it. The two remaining functions look at
 * the database server.
 */
#include "app/tools/backupfiles.h"

#include "platform/connection.h"
#include "platform/savefile.h"
#include "platform/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace backup {

QString dayFolder(QDate day)
{
    return platform::windowsPath(QStringLiteral("c:\\bkp\\") + day.toString(QStringLiteral("ddMMyyyy")));
}

QString picturesFolder()
{
    return platform::windowsPath(QStringLiteral("C:\\Arquivos de programas\\MySQL\\"));
}

QString picturesCopy(const QString &dayFolder)
{
    return QDir(dayFolder).filePath(QStringLiteral("FotosDocumentos"));
}

QString databaseCopy(const QString &dayFolder, const QString &database)
{
    return QDir(dayFolder).filePath(database + QStringLiteral(".sql"));
}

// An empty result also comes back when the source folder is missing or holds no matching file.
// Subfolders are not entered.
QStringList copyPictures(const QString &from, const QString &to)
{
    QDir source(from);
    source.setNameFilters({QStringLiteral("*.bmp"), QStringLiteral("*.jpg"), QStringLiteral("*.pdf")});
    source.setFilter(QDir::Files | QDir::Hidden);
    QStringList failed;
    for (const QFileInfo &file : source.entryInfoList()) {
        if (!platform::copyFile(file.filePath(), QDir(to).filePath(file.fileName())))
            failed << file.fileName();
    }
    return failed;
}

bool isLocalServer(const QString &host)
{
    // The machine's own name for itself, or a loopback address (127.x.x.x, ::1).
    const QString name = host.trimmed().toLower();
    static const QRegularExpression loopback(
        QStringLiteral("^127\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    return name == u"localhost" || name == u"::1" || name == u"[::1]" ||
           loopback.match(name).hasMatch();
}

platform::ServerAccount accountOf(const platform::Connection &connection)
{
    return {connection.server().trimmed(), connection.port(), connection.userName(),
            platform::setting(QStringLiteral("banco/senha"))};
}

} // namespace backup
