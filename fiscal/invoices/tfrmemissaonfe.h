#pragma once

#include "app/tfrmmodelo.h"

class QPushButton;

// "Emissão da NF-e": the NF-e is issued by the outside program the NF-e file
// generator starts; this window only closes.
class TfrmEmissaoNfe : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmEmissaoNfe(QWidget *owner = nullptr);

    QPushButton *btnSair = nullptr;

    void btnSairClick();
};
