/*
 * Builds the whole search from resaleItemSearch(), naming ean13, not the internal code, as the
 * field a pick hands back.
 */
#include "sales/searches/tfrmprocitensean13.h"

#include "app/windownames.h"
#include "sales/searches/resalesearch.h"

TfrmProcItensEAN13::TfrmProcItensEAN13(QWidget *owner)
    : SearchDialog(owner,
                   resaleItemSearch("frmProcItensEAN13", QStringLiteral("Procura de Produtos"),
                                    QStringLiteral("ean13")))
{
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmProcItensEAN13)
