#pragma once

#include <QString>

namespace platform {

// How the clerk knows a column of a table: the caption of the field he
// types its code in ("Cód. Fornecedor"), or words for a code no field of his
// holds (one the login or the parameters hand), which he cannot type anew.
struct ColumnShown
{
    QString caption; // empty when the finder does not know the column
    bool typed = true;
};

// How a column is shown, found by `find` over what `context` points at.
using ColumnCaption = ColumnShown (*)(const void *context, const QString &table, const QString &column);

// While one lives (a window's dataset writing its row, a window's press
// running its own statements), a code its register lacks is told under the
// caption of the field the clerk typed it in: he reads the code and the
// place, not the column's name. The innermost one that knows the column
// answers; one that does not leaves it to the one around it (a dataset's
// Post inside a press names its own fields, the press the rest).
class CaptionsWhileWriting
{
public:
    CaptionsWhileWriting(ColumnCaption find, const void *context);
    ~CaptionsWhileWriting();
    CaptionsWhileWriting(const CaptionsWhileWriting &) = delete;
    CaptionsWhileWriting &operator=(const CaptionsWhileWriting &) = delete;

private:
    friend ColumnShown captionInScope(const QString &table, const QString &column);
    ColumnCaption m_find;
    const void *m_context;
    const CaptionsWhileWriting *m_outer;
};

// How the finders in scope show the column; an empty caption when none does.
ColumnShown captionInScope(const QString &table, const QString &column);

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
