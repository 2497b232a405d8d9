/*
 * Wraps the shared management account search setup in a window class and registers that class.
 */
#include "finance/installments/tfrmprocconta.h"

#include "app/windownames.h"
#include "finance/payroll/searchsetups.h"

TfrmProcConta::TfrmProcConta(QWidget *owner)
    : SearchDialog(owner, finance::managementAccountSearch("frmProcConta", "Edit1"))
{
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmProcConta)
