/*
 * Builds the whole search from resaleItemSearch(), naming codprod as the field whose value a pick
 * hands back.
 */
#include "sales/searches/tfrmprocitens.h"

#include "app/windownames.h"
#include "sales/searches/resalesearch.h"

TfrmProcItens::TfrmProcItens(QWidget *owner)
    : SearchDialog(owner, resaleItemSearch("frmProcItens", QStringLiteral("Procura de Itens"),
                                           QStringLiteral("codprod")))
{
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmProcItens)
