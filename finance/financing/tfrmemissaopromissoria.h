#pragma once

#include "finance/financing/collectionprints.h"
#include "finance/financing/customerlistwindow.h"

#include <optional>

class QAction;

// The installment booklet of an order: the orders with open booklet
// installments, by customer, and their coupons printed on a dot-matrix or on
// an inkjet or laser printer.
class TfrmEmissaoPromissoria : public CustomerListWindow
{
    Q_OBJECT

public:
    explicit TfrmEmissaoPromissoria(QWidget *owner = nullptr);

    platform::Query *qryLista = nullptr;
    QAction *ImprimirMatricial1 = nullptr;
    QAction *ImprimirJatoTinta1 = nullptr;

    void ImprimirMatricial1Click();
    void ImprimirJatoTinta1Click();

private:
    // The question, then the open booklet installments of the highlighted
    // order; nothing when the user said no or there is no order.
    std::optional<QList<finance::BookletCoupon>> askCoupons();
    QString tradeName();
};
