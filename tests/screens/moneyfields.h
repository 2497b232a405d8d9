#pragma once

// Which figure fields hold money: a figure that becomes a title, a payment, a
// payable, a credit or a cash movement. Found from the schema and the
// program's sources, so that a window added later is covered:
// - the money columns are the amounts of the finance tables (the tables the
//   schema's finance changes create), their rates and counts left out;
// - a field holds money when it is bound to such a column, when the window
//   reads it as money by its name (typedMoney(edtValor)), or when what it
//   reads is written unchanged into a money column: bound to a statement's
//   placeholder that goes into one, straight, through a local given it, or
//   through a member (`payment.valor` bound, `.valor = typedMoney(edtValor)`
//   where the payment is made), or set into a dataset's field of a money
//   column's name. A figure worked into another (a quantity times a price)
//   is not followed.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class QDialog;

namespace moneyfields {

struct MoneyColumns
{
    QSet<QString> columns; // "table.column", lower case
    QSet<QString> names;   // their column names alone
    bool has(const QString &table, const QString &column) const
    {
        return columns.contains(table.toLower() + u'.' + column.toLower());
    }
};

// The money columns of the test database's schema.
MoneyColumns moneyColumns();

// For each program source that has any: the edits (by name) whose figure is
// written into a money column, each with the path it takes.
struct WrittenAsMoney
{
    QString file;
    QString text;
    QHash<QString, QString> fields; // edit name -> how its figure becomes money
};

QList<WrittenAsMoney> writtenAsMoney(const QString &root, const MoneyColumns &money);

// The edits of a window's own sources (those of its class and its bases)
// whose figure becomes money, each with how.
QHash<QString, QString> writtenAsMoneyBy(const QDialog *window, const QString &name,
                                         const QList<WrittenAsMoney> &sources);

} // namespace moneyfields
