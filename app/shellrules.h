#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// Rules of the program start, the main window and the login that take values
// and give values, kept apart from the windows so they are tested alone.
namespace shell {

// The program file's version as the main window shows it: each number as its
// last two digits (6.2.2.40 is "06.02.02.40", 112 is "12").
QString versionText(int major, int minor, int release, int build);

// The caption one step further in its scroll: the first character goes to the end.
QString scrollCaption(const QString &caption);

// "Bom dia ADMIN !!!" before noon, "Boa tarde" from noon, "Boa noite" after 18:00:00.
QString greeting(const QString &login, QTime time);

// The backup note stays while the last backup is more than five days old; a
// missing date counts as the oldest day there is.
bool backupNoteVisible(QDate today, QDate lastBackup);

// The same day and month; a missing birth date is nobody's birthday.
bool isBirthday(QDate birth, QDate today);

// Text and width of the server panel of the status bar: 7 pixels a character.
QString serverPanelText(const QString &server);
int panelWidth(const QString &text);

// The configuration file sys.txt: beside the program, else in \bkp of the
// Windows drive. Empty when neither exists.
QString configurationFile();
// The database named by banco.txt (beside the program, else C:\bkp\banco.txt),
// else "norvik".
QString configuredDatabase();

} // namespace shell
