/*
 * Configures SheetWindow as the production sheet of the new model, with the new search and
 * materials windows and oldSteps off; the rest of the behaviour comes from the base.
 */
#include "stock/production/tfrmnovafichaproducao.h"

#include "app/windownames.h"

TfrmNovaFichaProducao::TfrmNovaFichaProducao(QWidget *owner)
    : SheetWindow(owner, {.objectName = "frmNovaFichaProducao",
                          .caption = QStringLiteral("Nova Ficha de Produção"),
                          .model = production::Model::New,
                          .search = windows::TfrmProcProdNovo,
                          .materials = windows::TfrmControleMateriaisNovo,
                          .oldSteps = false})
{
}

TARVELO_REGISTER_WINDOW(TfrmNovaFichaProducao)
