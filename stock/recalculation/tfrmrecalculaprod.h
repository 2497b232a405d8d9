#pragma once

#include "app/tfrmmodelo.h"

class QPushButton;

// "Recalculo de Estoque": the physical stock of every product rebuilt from
// the documents.
class TfrmRecalculaProd : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmRecalculaProd(QWidget *owner = nullptr);

    QPushButton *btnRecalculo = nullptr;
    QPushButton *btnSair = nullptr;

    void btnRecalculoClick();
};
