/*
 * Sets up a cheque batch window for deposits: the base class gets the batch kind, the captions and
 * the two search windows, and does the rest from them.
 */
#include "finance/cheques/tfrmdepositocheque.h"

#include "app/windownames.h"

TfrmDepositoCheque::TfrmDepositoCheque(QWidget *owner)
    : ChequeBatchWindow(owner, {.kind = &finance::cheques::Deposit,
                                .objectName = QStringLiteral("frmDepositoCheque"),
                                .caption = QStringLiteral("Depósito de Cheques"),
                                .dateField = "edtDtDeposito",
                                .bankSearch = windows::TfrmProcBanco2,
                                .chequeSearch = windows::TfrmBuscaCheque4,
                                .saveQuestion = QStringLiteral("Deseja salvar este depósito?")})
{
    // Another name for the base's date field, not a second control.
    edtDtDeposito = edtData;
}

TARVELO_REGISTER_WINDOW(TfrmDepositoCheque)
