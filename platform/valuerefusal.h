#pragma once

#include <QString>

namespace platform {

// The server's refusal of a value, put in the clerk's words with the column
// it was meant for: a text longer than the column, a number outside its
// range, a value that does not read as the column's type, a column left
// empty that must hold something, a code its register has no row for (the
// schema's own checks: "Sem cadastro: <table>.<column> = <code>
// (<register>)"), a register's row that money or a document still names
// ("Em uso: <register> = <code> (<its name>; <the rows>)"). Empty for every
// other error, whose text stays as it was. The strict server refuses what a lenient one would have
// cut or changed without a word; what reaches a clerk is never its English.
QString valueRefusal(int code, const QString &serverText);

} // namespace platform
