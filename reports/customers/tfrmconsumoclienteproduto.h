#pragma once

#include "reports/customers/customerpicker.h"

// The customers, from which what one of them bought opens.
class TfrmConsumoClienteProduto : public CustomerPicker
{
    Q_OBJECT

public:
    explicit TfrmConsumoClienteProduto(QWidget *owner = nullptr);

    QPushButton *btnSair = nullptr;

protected:
    void customerChosen() override;
};
