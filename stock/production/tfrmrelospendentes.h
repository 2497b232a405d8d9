#pragma once

#include "app/tfrmmodelo.h"

class QPushButton;

// The started production orders, from which each one's materials are
// listed and printed again.
class TfrmRelOSPendentes : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmRelOSPendentes(QWidget *owner = nullptr);

    platform::DBGrid *DBGrid1 = nullptr;
    QPushButton *btnSair = nullptr;
    platform::Query *qryOS = nullptr;

    void DBGrid1DblClick();
    void btnSairClick();
};
