/*
 * Registers the dialog of TfrmLiberacaoPreco2 again, under an object name of its own.
 */
#include "sales/releases/tfrmliberacaopreco.h"

#include "app/windownames.h"

TfrmLiberacaoPreco::TfrmLiberacaoPreco(QWidget *owner) : TfrmLiberacaoPreco2(owner)
{
    setObjectName(QStringLiteral("frmLiberacaoPreco"));
}

TARVELO_REGISTER_WINDOW(TfrmLiberacaoPreco)
