#pragma once

#include <QString>

namespace platform::sql {

// The name the screens give a figure of a table (sql::declareFigureName,
// rowasread.h): "O valor do pedido"; empty when none was declared.
QString declaredFigureName(const QString &table, const QString &column);

} // namespace platform::sql
