#pragma once

#include "app/tfrmmodelo.h"

class QAction;
class QPushButton;

// Dissolves an open load: its orders go back to no load and the load row is
// deleted; the goods loaded and the trip's payables stay as they were.
class TfrmCancelamentoLotes : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmCancelamentoLotes(QWidget *owner = nullptr);

    platform::Query *qryLotes = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QAction *CancelarLote1 = nullptr;
    QPushButton *btnSair = nullptr;

    void CancelarLote1Click();

private:
    void readLoads();
};
