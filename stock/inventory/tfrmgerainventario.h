#pragma once

#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"

class QPushButton;

// "Gerar Inventário": every inventory count by number, and "Novo" to open one
// dated today.
class TfrmGeraInventario : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmGeraInventario(QWidget *owner = nullptr);

    QPushButton *btnNovo = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryInventario = nullptr;

    void btnNovoClick();
};
