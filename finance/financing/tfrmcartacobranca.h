#pragma once

#include "app/tfrmmodelo.h"

class QAction;
class QLineEdit;
class QPushButton;

namespace platform {
class DBGrid;
class Query;
} // namespace platform

// The collection letter: the customers by name, and for the chosen one a
// one-page letter asking to settle overdue debts.
class TfrmCartaCobranca : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmCartaCobranca(QWidget *owner = nullptr);

    platform::Query *qryCliente = nullptr;
    QLineEdit *Edit1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QPushButton *btnSair = nullptr;
    QAction *EmitirCarta1 = nullptr;

    void Edit1Change();
    void EmitirCarta1Click();

private:
    void createControls();
    void layOut();
    void connectHandlers();
};
