#pragma once

#include "stock/inventory/countdifferences.h"

class QTabWidget;

// "Relatório de Contagem do Inventário": every inventory count on the first
// page; a double click or Enter lists the differences of one on the second.
class TfrmRelacaoContagemInventario : public CountDifferencesWindow
{
    Q_OBJECT

public:
    explicit TfrmRelacaoContagemInventario(QWidget *owner = nullptr);

    QTabWidget *PageControl1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryInventario = nullptr;

    void DBGrid1DblClick();
    void print(platform::PrintJob &job) override;
};
