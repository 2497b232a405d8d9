/*
 * Builds the small texts, date answers and file paths that the start, the main window and the
 * login need. The functions that take arguments depend on those alone and keep no state. The last
 * two look at the disk on each call and prefer a file beside the program to the one in the backup
 * folder.
 */
#include "app/shellrules.h"

#include "platform/settings.h"
#include "platform/textfile.h"

#include <QFileInfo>


namespace shell {

namespace {

// The drive that holds the Windows folder; its files live under the path mapping.
const QString kBackupFolderConfiguration = QStringLiteral("C:\\bkp\\sys.txt");
const QString kBackupFolderDatabase = QStringLiteral("C:\\bkp\\banco.txt");

// Day zero of the day-count arithmetic (day 0 is 1899-12-30): a missing date
// counts from here, the oldest day there is.
const QDate kDayZero(1899, 12, 30);

QString twoDigits(int number)
{
    // Adding 100 after the remainder keeps the leading zero: 6 becomes 106 and gives "06", while
    // 112 leaves 12, becomes 112 and gives "12".
    return QString::number(number % 100 + 100).right(2);
}

} // namespace

QString versionText(int major, int minor, int release, int build)
{
    return twoDigits(major) + u'.' + twoDigits(minor) + u'.' + twoDigits(release) + u'.'
           + twoDigits(build);
}

QString scrollCaption(const QString &caption)
{
    if (caption.size() < 2)
        return caption;
    return caption.mid(1) + caption.at(0);
}

QString greeting(const QString &login, QTime time)
{
    QString text = (time < QTime(12, 0, 0) ? QStringLiteral("Bom dia ")
                                           : QStringLiteral("Boa tarde "))
                   + login + QStringLiteral(" !!!");
    if (time > QTime(18, 0, 0))
        text = QStringLiteral("Boa noite ") + login + QStringLiteral(" !!!");
    return text;
}

bool backupNoteVisible(QDate today, QDate lastBackup)
{
    const QDate from = lastBackup.isValid() ? lastBackup : kDayZero;
    // A backup exactly five days old still hides the note; on the sixth day it shows.
    return from.daysTo(today) > 5;
}

bool isBirthday(QDate birth, QDate today)
{
    // The validity test matters because a null QDate reports day 0 and month 0, which would match
    // another null date.
    return birth.isValid() && birth.day() == today.day() && birth.month() == today.month();
}

QString serverPanelText(const QString &server)
{
    return QStringLiteral("Servidor: ") + server;
}

int panelWidth(const QString &text)
{
    return 7 * int(text.size());
}

QString configurationFile()
{
    const QString beside = platform::programFolder() + QStringLiteral("/sys.txt");
    if (QFileInfo::exists(beside))
        return beside;
    const QString backup = platform::windowsPath(kBackupFolderConfiguration);
    if (QFileInfo::exists(backup))
        return backup;
    return {};
}

QString configuredDatabase()
{
    const QString candidates[] = {platform::programFolder() + QStringLiteral("/banco.txt"),
                                  platform::windowsPath(kBackupFolderDatabase)};
    for (const QString &path : candidates) {
        const QString line = platform::firstLine(path);
        // Only a null line moves on to the next candidate; a line that is empty but not null is
        // returned as it is.
        if (!line.isNull())
            return line;
    }
    return QStringLiteral("norvik");
}

} // namespace shell
