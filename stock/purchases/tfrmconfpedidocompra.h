#pragma once

#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace platform {
class RadioGroup;
}

// "Conferência de Pedidos de Compra": the purchase orders that have lines,
// pending, received or all, by supplier name or order number; a double click
// stamps the day an order arrived, once.
class TfrmConfPedidoCompra : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmConfPedidoCompra(QWidget *owner = nullptr);

    QLabel *lblPesquisa = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    platform::RadioGroup *rgPesquisarPor = nullptr; // 0 Fornecedor, 1 Pedido
    platform::RadioGroup *rgTipo = nullptr;         // 0 Pendentes, 1 Recebidas, 2 Todos
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryPedidos = nullptr;

    void btnPesquisarClick();
    void btnSairClick();
    void rgPesquisarPorClick();
    void DBGrid1DblClick();

private:
    void createControls();
    void layOut();
    void connectHandlers();
};
