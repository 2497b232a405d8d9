/*
 * Opens the shared employee search for the payslip, with nicknames; unlike TfrmProcFunc1, it
 * leaves the list's Enter key connected.
 */
#include "finance/payroll/tfrmprocfuncfolha.h"

#include "app/windownames.h"
#include "finance/payroll/searchsetups.h"

TfrmProcFuncFolha::TfrmProcFuncFolha(QWidget *owner)
    : SearchDialog(owner, finance::employeeSearch(
                              "frmProcFuncFolha", QStringLiteral("Procura de Funcionário"),
                              QStringLiteral("Digite o nome do(a) funcionário(a) desejado(a):"),
                              true))
{
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmProcFuncFolha)
