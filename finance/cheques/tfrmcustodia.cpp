/*
 * Sets up the shared cheque batch window for custody: the base class does the work, steered by the
 * batch kind, searches and texts given here.
 */
#include "finance/cheques/tfrmcustodia.h"

#include "app/windownames.h"

TfrmCustodia::TfrmCustodia(QWidget *owner)
    : ChequeBatchWindow(owner, {.kind = &finance::cheques::Custody,
                                .objectName = QStringLiteral("frmCustodia"),
                                .caption = QStringLiteral("Custódia de Cheques"),
                                .dateField = "edtDtCustodia",
                                .bankSearch = windows::TfrmProcBanco,
                                .chequeSearch = windows::TfrmBuscaCheque3,
                                .saveQuestion = QStringLiteral("Deseja salvar esta custódia?"),
                                .custody = true})
{
    // A second pointer to the base's own date box, valid because the base constructor has already
    // run.
    edtDtCustodia = edtData;
}

TARVELO_REGISTER_WINDOW(TfrmCustodia)
