#pragma once

#include <QString>

namespace platform {
class Connection;
}

namespace db {

enum class Contents {
    Schema,          // tables and indexes only (the tests seed what they need)
    StartRows,       // plus the starting rows of a new company database
    StartRowsAndDemo // plus the demo company's data
};

// Creates the database with the given name (dropping one of that name when
// replace is set) and applies the schema files in order on the connection,
// which is left pointing at the new database. Throws platform::DatabaseError.
void createDatabase(platform::Connection &connection, const QString &name, Contents contents,
                    bool replace);

// Applies one SQL script of the embedded schema files (":/db/01_shell.sql").
void applyScript(platform::Connection &connection, const QString &resource);

} // namespace db
