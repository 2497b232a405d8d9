#pragma once

#include "app/handoffs.h"
#include "platform/windowregistry.h"
#include "stock/inventory/countwindows.h"

// "Digitação do Inventário" of a stock-conference count: the lines of the one
// count picked in the list. An empty quantity counts 1.
class TfrmDigInventario : public CountTypingWindow, public platform::Takes<ChosenCount>
{
    Q_OBJECT

public:
    explicit TfrmDigInventario(QWidget *owner = nullptr);
    void prepare(const ChosenCount &count) override;

    platform::Query *qryInventario = nullptr;
};

class TfrmProcProdInventario : public CountProductSearch
{
    Q_OBJECT

public:
    explicit TfrmProcProdInventario(QWidget *owner = nullptr);
};

class TfrmProcFuncInventario : public CountEmployeeSearch
{
    Q_OBJECT

public:
    explicit TfrmProcFuncInventario(QWidget *owner = nullptr);
};
