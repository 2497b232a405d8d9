#pragma once

#include "finance/financing/customerlistwindow.h"

class QAction;

// The collection letter: the customers by name, and for the chosen one a
// one-page letter asking to settle overdue debts.
class TfrmCartaCobranca : public CustomerListWindow
{
    Q_OBJECT

public:
    explicit TfrmCartaCobranca(QWidget *owner = nullptr);

    platform::Query *qryCliente = nullptr;
    QAction *EmitirCarta1 = nullptr;

    void EmitirCarta1Click();
};
