#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace platform {
class Connection;
}

namespace db {

enum class Contents {
    Schema,           // tables and indexes only (the tests seed what they need)
    StartRows,        // plus the starting rows every company database has
    StartRowsAndOwn,  // plus what a company of one's own starts its first day with
    StartRowsAndDemo  // plus the demo company's data
};

// One numbered change of the schema. The subsystem files are the first ones
// (01_shell.sql … 08_reports.sql); every later change is a script of its own,
// numbered on from them, and a script that has shipped is never edited again.
struct SchemaChange
{
    int number = 0;
    QString file; // "09_portador.sql"
};

// The changes this program knows, in order (the embedded "NN_name.sql" files).
QList<SchemaChange> schemaChanges();

// The database holds changes this program does not know: a newer program made it.
class NewerDatabaseError : public std::runtime_error
{
public:
    NewerDatabaseError(int databaseChange, int programChange);
    QString message() const;
    int databaseChange() const { return m_databaseChange; }
    int programChange() const { return m_programChange; }

private:
    int m_databaseChange;
    int m_programChange;
};

// A change that could not be applied; what the server said is in the message.
class ChangeFailedError : public std::runtime_error
{
public:
    ChangeFailedError(const SchemaChange &change, const QString &serverMessage);
    QString message() const;
    SchemaChange change() const { return m_change; }

private:
    SchemaChange m_change;
    QString m_serverMessage;
};

struct UpgradeResult
{
    int from = 0;         // the last change the database had
    int to = 0;           // the last change it has now
    bool adopted = false; // it was made before changes were recorded
};

// Brings the database the connection points at up to this program's schema:
// each missing change is applied in order and recorded as it completes, so an
// interrupted upgrade goes on from where it stopped. A database made before
// changes were recorded is first completed to the subsystem files by
// comparison with a scratch copy of them. Rows are kept. Throws
// NewerDatabaseError or ChangeFailedError; onStep hears of each change before
// it is applied.
UpgradeResult upgradeDatabase(platform::Connection &connection,
                              const std::function<void(const SchemaChange &)> &onStep = {});

// Creates the database with the given name (dropping one of that name when
// replace is set) and applies every change on the connection, which is left
// pointing at the new database; then the starting rows and the demo as asked.
// Throws platform::DatabaseError.
void createDatabase(platform::Connection &connection, const QString &name, Contents contents,
                    bool replace);

// Applies the first `count` changes to the database the connection points at
// and records them: a database as it stood before the later changes.
void applyFirstChanges(platform::Connection &connection, int count);

// Applies one SQL script of the embedded schema files (":/db/01_shell.sql").
void applyScript(platform::Connection &connection, const QString &resource);

// Every table, column and index of a database, one line each, in a fixed order:
// two databases with equal lines have the same structure.
QStringList structureOf(platform::Connection &connection, const QString &database);

} // namespace db
