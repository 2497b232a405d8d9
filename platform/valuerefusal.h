#pragma once

#include <QString>

namespace platform {

// The caption a window shows a column of a table under ("Cód. Fornecedor"),
// found by `find` over what `context` points at; empty when no field of the
// row being written shows it.
using ColumnCaption = QString (*)(const void *context, const QString &table, const QString &column);

// While one lives (a window's dataset writing its row), a code its register
// lacks is told under the caption of the field the clerk typed it in: he
// reads the code and the place, not the column's name. The innermost one
// answers.
class CaptionsWhileWriting
{
public:
    CaptionsWhileWriting(ColumnCaption find, const void *context);
    ~CaptionsWhileWriting();
    CaptionsWhileWriting(const CaptionsWhileWriting &) = delete;
    CaptionsWhileWriting &operator=(const CaptionsWhileWriting &) = delete;

private:
    ColumnCaption m_outerFind;
    const void *m_outerContext;
};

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
