#include "finance/payroll/tfrmprocfunc1.h"

#include "app/windownames.h"
#include "finance/payroll/searchsetups.h"

TfrmProcFunc1::TfrmProcFunc1(QWidget *owner)
    : SearchDialog(owner, finance::employeeSearch(
                              "frmProcFunc1", QStringLiteral("Procura Funcionário"),
                              QStringLiteral("Digite o nome do(a) funcionário(a) desejado(a):"),
                              true))
{
    // Enter on the list picks nothing here; only a double click does.
    disconnect(DBGrid1, &platform::DBGrid::enterPressed, this, nullptr);
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmProcFunc1)
