#pragma once

#include "app/tfrmmodelo.h"
#include "registers/accounts/accountsprint.h"

class QPushButton;

// The root accounts of the accounting plan, from which the levels below are
// kept, and the printed plan. The roots come with the database: no window
// creates, changes or deletes them.
class TfrmCadContaContabil : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmCadContaContabil(QWidget *owner = nullptr);

    QPushButton *btnSair = nullptr;
    QPushButton *btnImprimir = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryContas = nullptr;

    void DBGrid1DblClick();
    void btnImprimirClick();
    void btnSairClick();

    // The whole plan under the roots of qryContas, as it prints.
    QList<PlanAccount> plan();

private:
    void createControls();
    void layOut();
    void connectHandlers();
};
