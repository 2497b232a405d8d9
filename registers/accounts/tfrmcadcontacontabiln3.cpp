/*
 * Sets up AccountLevelWindow for the rows of cadcontacontabilnv3, tied by CodContaN2 to their
 * level-2 account. The child is the window of the fourth level, but here enterOpensChild is off,
 * unlike at levels 1 and 2.
 */
#include "registers/accounts/tfrmcadcontacontabiln3.h"

#include "app/windownames.h"

TfrmCadContaContabilN3::TfrmCadContaContabilN3(QWidget *owner)
    : AccountLevelWindow(owner, {.level = 3,
                                 .objectName = "frmCadContaContabilN3",
                                 .caption = "Cadastro de Nível 3",
                                 .listName = "qryN3",
                                 .table = "cadcontacontabilnv3",
                                 .codeField = "CodContaN3",
                                 .parentField = "CodContaN2",
                                 .child = windows::TfrmCadDescContGerencial,
                                 .enterOpensChild = false})
{
}

TARVELO_REGISTER_WINDOW(TfrmCadContaContabilN3)
