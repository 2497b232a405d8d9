/*
 * A search window for items: resaleItemSearch supplies its whole setup, and the constructor adds
 * only the FormCreate call.
 */
#include "sales/tfrmprocitens.h"

#include "app/windownames.h"
#include "sales/resalesearch.h"

TfrmProcItens::TfrmProcItens(QWidget *owner)
    : SearchDialog(owner, resaleItemSearch("frmProcItens", QStringLiteral("Procura de Itens"),
                                           QStringLiteral("codprod")))
{
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmProcItens)
