#pragma once

#include "app/reportwindow.h"

// Products moved by the invoices of a period: the items of the valid outgoing
// invoices and of the incoming ones, by the start of the description.
class TfrmMovItensFiscal : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmMovItensFiscal(QWidget *owner = nullptr);

    DateEdit *D1 = nullptr;
    DateEdit *D2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryMovimento = nullptr;

    void Edit1Change();
};
