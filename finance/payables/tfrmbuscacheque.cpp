/*
 * Defines two cheque search windows that differ only in class, object name and caption; both pass
 * kSupplierPaymentPick to ChequeSearch, so a change to that constant reaches them both.
 */
#include "finance/payables/tfrmbuscacheque.h"

#include "app/windownames.h"
#include "finance/chequestates.h"

TfrmBuscaCheque::TfrmBuscaCheque(QWidget *owner)
    : ChequeSearch(owner, QStringLiteral("frmBuscaCheque"), QStringLiteral("Busca de Cheques"),
                   finance::chequestate::kSupplierPaymentPick)
{
}

TfrmBuscaCheque2::TfrmBuscaCheque2(QWidget *owner)
    : ChequeSearch(owner, QStringLiteral("frmBuscaCheque2"), QStringLiteral("Busca Cheques"),
                   finance::chequestate::kSupplierPaymentPick)
{
}

TARVELO_REGISTER_WINDOW(TfrmBuscaCheque)
TARVELO_REGISTER_WINDOW(TfrmBuscaCheque2)
