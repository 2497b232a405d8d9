#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Splits an SQL script into its statements at the ";" that end them, leaving
// out comments ("-- ", "#", "/* */") and blank statements; semicolons inside
// quoted texts and names stay where they are. A line "delimiter //" makes
// "//" end the statements that follow (a trigger whose body holds ";"), until
// a line "delimiter ;", as the database's own client reads scripts.
QStringList splitSqlScript(const QString &script);

} // namespace platform
