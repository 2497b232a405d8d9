/*
 * Sets up AccountLevelWindow for cadcontacontabilnv4, the last level, so no child window is named.
 * Its codcontan4 is the code that a management account must carry to be saved.
 */
#include "registers/accounts/tfrmcaddesccontgerencial.h"

#include "app/windownames.h"

TfrmCadDescContGerencial::TfrmCadDescContGerencial(QWidget *owner)
    : AccountLevelWindow(owner, {.level = 4,
                                 .objectName = "frmCadDescContGerencial",
                                 .caption = "Cadastro da Descrição da Conta Gerencial",
                                 .listName = "qryN4",
                                 .table = "cadcontacontabilnv4",
                                 .codeField = "codcontan4",
                                 .parentField = "CodContaN3"})
{
}

TARVELO_REGISTER_WINDOW(TfrmCadDescContGerencial)
