#pragma once

#include "platform/print/printdata.h"
#include "platform/print/printjob.h"

#include <QList>
#include <QString>

// The list of the management accounts: one line a row, in the rows' order,
// under the page header of every page (58 accounts a page).
void printManagementAccounts(platform::PrintJob &job, const platform::ReportRows &accounts,
                             const QString &login);

// One account of the accounting plan with the accounts below it.
struct PlanAccount
{
    QString code;
    QString descricao;
    QList<PlanAccount> children{};
};

// The accounting plan: each root in bold, each level below indented further;
// an account with children is followed by a blank line, and each level closed
// leaves a blank line more.
void printAccountingPlan(platform::PrintJob &job, const QList<PlanAccount> &roots,
                         const QString &login);
