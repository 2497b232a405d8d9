#pragma once

#include "platform/databasecopy.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace platform {
class Connection;
}

// Where the backups go and what they hold: the database's copy and the stored
// pictures and documents, in a folder named after the day.
namespace backup {

// c:\bkp\ + the day as ddmmyyyy (c:\bkp\05032024 for 5 March 2024).
QString dayFolder(QDate day);
// The folder of the stored pictures and documents.
QString picturesFolder();
// Their copy in a day's folder.
QString picturesCopy(const QString &dayFolder);
// The database's copy in a day's folder: the database's name + ".sql".
QString databaseCopy(const QString &dayFolder, const QString &database);

// Copies the pictures and documents (*.bmp, *.jpg, *.pdf, in any letter case)
// of a folder into another, replacing files of the same name. The names that
// could not be copied whole.
QStringList copyPictures(const QString &from, const QString &to);

// Whether the server runs on this machine.
bool isLocalServer(const QString &host);

// The connection's server and user with the database password of the settings.
platform::ServerAccount accountOf(const platform::Connection &connection);

} // namespace backup
