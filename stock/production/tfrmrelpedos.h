#pragma once

#include "app/tfrmmodelo.h"
#include "stock/production/productionorders.h"

class QLabel;
class QPushButton;

// The sales orders of a loading lot, with their count and total.
class TfrmRelPedOS : public TfrmModelo, public platform::Takes<ProductionLot>
{
    Q_OBJECT

public:
    explicit TfrmRelPedOS(QWidget *owner = nullptr);

    QLabel *lblLote = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblQtde = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QPushButton *btnSair = nullptr;
    platform::Query *qryPedidos = nullptr;

    void prepare(const ProductionLot &lot) override;
    void btnSairClick();
};
