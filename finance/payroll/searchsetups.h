#pragma once

#include "app/searchdialog.h"

// The lists the employee and account searches of the payroll, voucher,
// expense and installment windows show: each window has its own search, with
// its own caption and prompt, over one of these lists.
namespace finance {

// A search of these windows: its list, the field typed into, "Sair" to
// leave, and the column a pick hands back.
SearchDialog::Setup searchSetup(const char *objectName, const QString &caption,
                                const QString &prompt, const char *editName,
                                const char *queryName, const char *sql,
                                const QList<platform::GridColumn> &columns, const char *pickField);

// Employees by name: "Código" and "Nome", and the nickname when asked.
SearchDialog::Setup employeeSearch(const char *objectName, const QString &caption,
                                   const QString &prompt, bool withNickname);

// Management accounts by description: code, description, whether it is an
// expense and the accounting account.
SearchDialog::Setup managementAccountSearch(const char *objectName, const char *editName);

} // namespace finance
