#pragma once

#include "app/reportwindow.h"

// The stored profit of the orders taken in a period, customer by customer,
// with the lines of an order a double click away.
class TfrmAnaliseDeLucratividadePorPedido : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmAnaliseDeLucratividadePorPedido(QWidget *owner = nullptr);

    QPushButton *btnSair = nullptr;
    DateEdit *d1 = nullptr;
    DateEdit *d2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryPedido = nullptr;

    void Pesquisar();
    void DBGrid1DblClick();

private:
    bool m_byName = false; // no name condition until the edit is typed in
};
