#pragma once

#include "app/tfrmmodelo.h"

class QAction;
class QLineEdit;
class QPushButton;

// Orders employees bought on account, by the employee's name: the signed
// order form, the printed list and the cancellation on the day of the order.
class TfrmRelPedFunc : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmRelPedFunc(QWidget *owner = nullptr);

    platform::Query *qryLista = nullptr;
    platform::Query *qryItens = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *SpeedButton1 = nullptr; // "Imprimir": the list
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QAction *ImprimirPedido1 = nullptr;
    QAction *CancelarPedido1 = nullptr;

    void Edit1Change();
    void SpeedButton1Click();
    void ImprimirPedido1Click();
    void CancelarPedido1Click();

private:
    void createControls();
    void layOut();
};
