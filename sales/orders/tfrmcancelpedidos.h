#pragma once

#include "app/tfrmmodelo.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class DBGrid;
class Query;
} // namespace platform

// Cancellation of orders: the orders not yet billed and those billed but not
// yet split at the cash desk, narrowed by the customer's name; the grid's
// popup deletes the highlighted one (ordercancellation.h).
class TfrmCancelPedidos : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmCancelPedidos(QWidget *owner = nullptr);

    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *btnSair = nullptr;
    QLabel *Label2 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QAction *ExcluirPedido1 = nullptr;
    platform::Query *qryLista = nullptr;

    void Edit1Change();
    void ExcluirPedido1Click();
    void btnSairClick();

private:
    void createControls();
    void layOut();
    void connectHandlers();
};
