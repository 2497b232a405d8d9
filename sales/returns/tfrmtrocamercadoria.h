#pragma once

#include "sales/returns/goodsreturn.h"

#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace platform {
class Query;
}

// Goods of a billed order given back: the returned lines with their
// quantities; saving credits the customer with what they are worth and puts
// them back into stock. The exchange's row exists from "Novo" on.
class TfrmTrocaMercadoria : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmTrocaMercadoria(QWidget *owner = nullptr);

    QPushButton *btnNovo = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QLineEdit *edtNumPed = nullptr;
    QLabel *lblValor = nullptr;
    QLabel *lblCliente = nullptr;
    QLabel *lblEndereco = nullptr;
    QLabel *lblCidade = nullptr;
    platform::DBGrid *DBGrid2 = nullptr; // the order's lines
    QAction *Devolver = nullptr; // "Devolver este item"
    platform::DBGrid *DBGrid1 = nullptr; // the returned lines
    QAction *ExcluirItem = nullptr;
    QLabel *lblTotal = nullptr;

    platform::Query *qryPedido = nullptr;
    platform::Query *qryItens = nullptr;
    platform::Query *qryDevolvidos = nullptr;

    qint64 currentExchange() const { return m_codtroca; }

    void btnNovoClick();
    void edtNumPedExit();
    void DevolverClick();
    void ExcluirItemClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnSairClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void setEditing(bool editing);
    void closeData();
    void refreshReturned();
    goodsreturn::ExchangeAsShown asShown() const;

    qint64 m_codtroca = 0;
};
