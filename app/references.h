#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class QObject;

// A table column that points at a register's rows, and what the user is told
// when a row about to be deleted is still pointed at; `condition` (the
// program's own text, "and ...") narrows the rows that hold it.
struct Reference
{
    QString table;
    QString column;
    QString message;
    QString condition = {};
};

// The money rows that name a row of the register (`registerTable`, as
// finance::moneyColumns lists them), each told by `message`, in which a "%1"
// is the name of the rows ("Não posso excluir esse fornecedor pelo fato de existirem
// %1 no código dele.").
QList<Reference> moneyReferences(const QString &registerTable, const QString &message);

// The message of the first reference that still holds the key, or the empty
// text when nothing points at it. A table or column this database does not
// have yet counts as holding nothing, so a check written before the table
// arrives keeps working once it does.
// With `locked`, each reference is read in share mode, inside the caller's
// transaction: a row another workstation is writing that points at the key
// is waited for, and none can be written until that transaction ends.
QString firstReferenceTo(const QVariant &key, const QList<Reference> &references, QObject *owner,
                         bool locked = false);

// Whether the current database has that column (letter case ignored).
bool columnExists(const QString &table, const QString &column, QObject *owner);
