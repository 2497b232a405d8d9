#pragma once

#include "reports/customers/customerpicker.h"

class QTabWidget;

// The customers, whose billed orders open from the one picked.
class TfrmRelHistoricoClientes : public CustomerPicker
{
    Q_OBJECT

public:
    explicit TfrmRelHistoricoClientes(QWidget *owner = nullptr);

    QTabWidget *PageControl1 = nullptr;
    QPushButton *btnSair = nullptr;

protected:
    void customerChosen() override;
};
