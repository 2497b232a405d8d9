/*
 * Configures SheetWindow as the production sheet of the old model, pairing it with that model's
 * search and materials windows and turning oldSteps on; it adds no behaviour of its own.
 */
#include "stock/production/tfrmfichaproducao.h"

#include "app/windownames.h"

TfrmFichaProducao::TfrmFichaProducao(QWidget *owner)
    : SheetWindow(owner, {.objectName = "frmFichaProducao",
                          .caption = QStringLiteral("Ficha de Produção"),
                          .model = production::Model::Old,
                          .search = windows::TfrmProcProd,
                          .materials = windows::TfrmControleMaterias,
                          .oldSteps = true})
{
}

TARVELO_REGISTER_WINDOW(TfrmFichaProducao)
