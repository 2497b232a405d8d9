#pragma once

#include "app/handoffs.h"
#include "platform/windowregistry.h"
#include "stock/inventory/countdifferences.h"

class QCheckBox;

// "Relação de Digitação de Inventário": the lines of the stock-conference
// count picked in the list, by description or in typing order.
class TfrmRelacaoDigInventario : public CountDifferencesWindow, public platform::Takes<ChosenCount>
{
    Q_OBJECT

public:
    explicit TfrmRelacaoDigInventario(QWidget *owner = nullptr);
    void prepare(const ChosenCount &count) override;

    QCheckBox *chkOrdem = nullptr;
    platform::Query *qryInventario = nullptr;

    void chkOrdemClick();
    void print(platform::PrintJob &job) override;

protected:
    bool typingOrder() const override;
};

// "Lista de Inventários": every stock-conference count; a double click or
// Enter opens the typing report of one.
class TfrmListaInventario : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmListaInventario(QWidget *owner = nullptr);

    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryInventario = nullptr;

    void DBGrid1DblClick();
};
