#pragma once

#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Query;
}

// Goods a customer brings back under warranty: the sale line of the last 365
// days they came from and the quantity, never more than the line has left.
// The return is recorded and printed; it moves no stock and no money.
class TfrmDevolucaoMercGarantia : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmDevolucaoMercGarantia(QWidget *owner = nullptr);

    QLineEdit *edtCod = nullptr; // the product's reference
    QLabel *lblDescricao = nullptr;
    QLineEdit *edtCodCli = nullptr;
    QLabel *lblCliente = nullptr;
    QLineEdit *MaskEdit1 = nullptr; // the first day searched
    QLabel *Image1 = nullptr;
    QLabel *lbOrigemFt = nullptr;
    QPushButton *btnInserir = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr; // the sale lines
    QFrame *pnlTroca = nullptr;
    QLabel *lblProdutoTroca = nullptr;
    QLabel *lblPedidoTroca = nullptr;
    QLabel *lblDataTroca = nullptr;
    QLineEdit *Edit1 = nullptr; // the quantity
    QPushButton *Button1 = nullptr; // "Trocar"
    platform::DBGrid *DBGrid2 = nullptr; // the return's lines
    QAction *ExcluirItem = nullptr;
    QLabel *lblTotal = nullptr;

    platform::Query *qryCliente = nullptr;
    platform::Query *qryProduto = nullptr;
    platform::Query *qryVendas = nullptr;
    platform::Query *qryItensTroca = nullptr;
    platform::Query *qryParametros = nullptr;

    qint64 currentReturn() const { return m_codtroca; }

    void btnInserirClick();
    void edtCodCliExit();
    void edtCodExit();
    void DBGrid1Choose();
    void Button1Click();
    void ExcluirItemClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnImprimirClick();
    void btnPesquisarClick();

protected:
    void FormKeyDown(QKeyEvent *event) override;

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void setOpen(bool open);
    void closePanel();
    void refreshLists();
    void showPhoto();
    qint64 typedCustomer() const;

    QDate m_since;
    qint64 m_codtroca = 0;
    qint64 m_printed = 0; // the return "Imprimir" prints
};
