#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// How the server's own client tools log in. The password goes to the tools in
// an option file only the user can read, never on their command line.
struct ServerAccount
{
    QString host;
    int port = 3306;
    QString user;
    QString password;
};

// What a copy came to: done, or why not.
struct CopyOutcome
{
    bool ok = false;
    QString error;
};

// A consistent copy of the database in the file, by the server's dump tool
// (mariadb-dump --single-transaction: one snapshot of every table, writes of
// other workstations go on). The file appears only once the copy is complete:
// the tool ended without error, the dump ends with its completion line and
// holds every one of `tables`; an earlier copy of that name is replaced then.
// `progress`, when given, is told the bytes copied so far about four times a
// second while the tool runs, so that the caller can show them and keep its
// window painted.
CopyOutcome dumpDatabase(const ServerAccount &account, const QString &database,
                         const QStringList &tables, const QString &file,
                         const std::function<void(qint64 bytes)> &progress = {});

// Loads a complete dump into the database, which is created when missing and
// must hold no table: a copy never lands over a company's rows.
CopyOutcome restoreDatabase(const ServerAccount &account, const QString &file,
                            const QString &database);

// Whether the dump ends with the dump tool's completion line.
bool dumpComplete(const QString &file);

} // namespace platform
