/*
 * Opens the shared management account search, giving it only its window and edit names.
 */
#include "finance/payroll/tfrmprocconta1.h"

#include "app/windownames.h"
#include "finance/payroll/searchsetups.h"

TfrmProcConta1::TfrmProcConta1(QWidget *owner)
    : SearchDialog(owner, finance::managementAccountSearch("frmProcConta1", "Edit1"))
{
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmProcConta1)
