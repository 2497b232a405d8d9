#pragma once

#include "stock/inventory/countwindows.h"

// "Digitação do Inventário": the open inventory counts on the first page; a
// double click on one opens its typing on the second.
class TfrmDigitacaoInventario : public CountTypingWindow
{
    Q_OBJECT

public:
    explicit TfrmDigitacaoInventario(QWidget *owner = nullptr);

    QTabWidget *PageControl1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryInventario = nullptr;

    void DBGrid1DblClick();

protected:
    // Picking another count takes opening the window again.
    void lineInserted() override;
};

// The searches the typing opens: resale products by description and
// employees by name.
class TfrmProcProdInv : public CountProductSearch
{
    Q_OBJECT

public:
    explicit TfrmProcProdInv(QWidget *owner = nullptr);
};

class TfrmProcFuncInv : public CountEmployeeSearch
{
    Q_OBJECT

public:
    explicit TfrmProcFuncInv(QWidget *owner = nullptr);
};
