/*
 * Sets up AccountLevelWindow for the rows of cadcontacontabilnv2, tied by CodContaN1 to the
 * level-1 account above them. The child is the level-3 window, with enterOpensChild on as at level
 * 1.
 */
#include "registers/accounts/tfrmcadcontacontabiln2.h"

#include "app/windownames.h"

TfrmCadContaContabilN2::TfrmCadContaContabilN2(QWidget *owner)
    : AccountLevelWindow(owner, {.level = 2,
                                 .objectName = "frmCadContaContabilN2",
                                 .caption = "Cadastro Nível 2",
                                 .listName = "qryN2",
                                 .table = "cadcontacontabilnv2",
                                 .codeField = "CodContaN2",
                                 .parentField = "CodContaN1",
                                 .child = windows::TfrmCadContaContabilN3,
                                 .enterOpensChild = true})
{
}

TARVELO_REGISTER_WINDOW(TfrmCadContaContabilN2)
