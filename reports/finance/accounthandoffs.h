#pragma once

#include <QString>
#include <QVariant>

// The account double-clicked in the statement of every account, with the
// period edits as they read at that moment.
struct AccountOfStatement
{
    QVariant codconta;
    QString descricao;
    QString d1;
    QString d2;
};
