#pragma once

#include <QString>
#include <QVariant>

// The bank account whose statement the statement window keeps, as the bank
// chooser's current row holds it.
struct BankStatementAccount
{
    QVariant codbanco;
    QString banco;
    QString agencia;
    QString contacorrente;
};
