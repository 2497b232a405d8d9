/*
 * Sets up AccountLevelWindow for the rows of cadcontacontabilnv1, which CodConta ties to their
 * root account. The behaviour is all in the base class; the level-2 window is named as the child,
 * and Enter opens it too.
 */
#include "registers/accounts/tfrmcadcontacontabiln1.h"

#include "app/windownames.h"

TfrmCadContaContabilN1::TfrmCadContaContabilN1(QWidget *owner)
    : AccountLevelWindow(owner, {.level = 1,
                                 .objectName = "frmCadContaContabilN1",
                                 .caption = "Cadastro de Nível 1",
                                 .listName = "qryN1",
                                 .table = "cadcontacontabilnv1",
                                 .codeField = "CodContaN1",
                                 .parentField = "CodConta",
                                 .child = windows::TfrmCadContaContabilN2,
                                 .enterOpensChild = true})
{
}

TARVELO_REGISTER_WINDOW(TfrmCadContaContabilN1)
