#pragma once

#include "app/reportwindow.h"

// The credits suppliers were left with when received cheques paid more than
// their titles, and their total.
class TfrmRelCredFornec : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmRelCredFornec(QWidget *owner = nullptr);

    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;
    platform::Query *qryLista = nullptr;
    platform::Query *qryTotal = nullptr;
};
