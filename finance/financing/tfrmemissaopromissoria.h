#pragma once

#include "app/tfrmmodelo.h"
#include "finance/financing/collectionprints.h"

#include <optional>

class QAction;
class QLineEdit;
class QPushButton;

namespace platform {
class DBGrid;
class Query;
} // namespace platform

// The installment booklet of an order: the orders with open booklet
// installments, by customer, and their coupons printed on a dot-matrix or on
// an inkjet or laser printer.
class TfrmEmissaoPromissoria : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmEmissaoPromissoria(QWidget *owner = nullptr);

    platform::Query *qryLista = nullptr;
    QLineEdit *Edit1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QPushButton *btnSair = nullptr;
    QAction *ImprimirMatricial1 = nullptr;
    QAction *ImprimirJatoTinta1 = nullptr;

    void Edit1Change();
    void ImprimirMatricial1Click();
    void ImprimirJatoTinta1Click();

private:
    void createControls();
    void layOut();
    void connectHandlers();
    // The question, then the open booklet installments of the highlighted
    // order; nothing when the user said no or there is no order.
    std::optional<QList<finance::BookletCoupon>> askCoupons();
    QString tradeName();
};
