#pragma once

#include "app/handoffs.h"
#include "app/tfrmmodelo.h"
#include "platform/windowregistry.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/numbers/money.h"

#include <QVariant>

class FieldSteps;
class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;

// The counter sale: New writes the order at once, the customer is named and
// shown with his unsettled titles, then each line goes into the order as it
// is added, the order's totals rewritten with it. "Finalizar" makes it a
// sale the cash desk bills and the reports count, and stamps the customer's
// visit; "Cancelar" deletes it. No stock, installments or printouts here.
// One left before "Finalizar" is offered at the next login and finished
// here.
class TfrmVendas : public TfrmModelo, public platform::Takes<UnsavedOrderToFinish>
{
    Q_OBJECT

public:
    explicit TfrmVendas(QWidget *owner = nullptr);

    void prepare(const UnsavedOrderToFinish &order) override;

    QPushButton *btnNovo = nullptr;
    QPushButton *btnFinalizar = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnSair = nullptr;
    QLabel *Label26 = nullptr; // the time of day
    QLineEdit *edtComanda = nullptr;
    QTabWidget *PageControl1 = nullptr;

    // "Detalhes": the customer.
    QLineEdit *edtCodCli = nullptr;
    QPushButton *btnPesquisaCliente = nullptr;
    QLineEdit *DBEdit4 = nullptr;
    QLabel *lblEndereco = nullptr, *lblBairro = nullptr, *lblCidade = nullptr, *lblUf = nullptr,
           *lblCep = nullptr, *lblFone1 = nullptr, *lblFone2 = nullptr, *lblFone3 = nullptr,
           *lblUltVisita = nullptr;
    QPlainTextEdit *DBMemo1 = nullptr;
    platform::DBGrid *DBGrid2 = nullptr;

    // "Itens": the lines.
    QLineEdit *edtCodigo = nullptr;
    QPushButton *btnProd = nullptr;
    QLineEdit *edtQt = nullptr;
    QLineEdit *edtPerDesc = nullptr;
    QLineEdit *edtCodfunc = nullptr;
    QPushButton *btnFunc = nullptr;
    QLabel *lblAtendente = nullptr;
    QLineEdit *edtPr = nullptr;
    QPushButton *btnIncluir = nullptr;
    QLabel *lblItem = nullptr, *lblPrecoUnitario = nullptr, *lblEstoque = nullptr,
           *lblPedido = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QAction *ExcluirItem1 = nullptr; // "Excluir Item"
    QLabel *fldTotalSem = nullptr;
    QLabel *fldDesconto = nullptr;
    QLabel *flfTotalCom = nullptr;

    platform::Query *qryItensPedido = nullptr;
    platform::Query *qryProcuraItens = nullptr;
    platform::Query *qryClientes = nullptr;
    platform::Query *qryDebitosEmAtraso = nullptr;
    platform::Query *qryFuncionario = nullptr;
    platform::Query *qryAcumuladores = nullptr;

    // The order being typed (0: none).
    qint64 currentOrder() const { return m_numped; }

    void btnNovoClick();
    void btnFinalizarClick();
    void btnCancelClick();
    void btnSairClick();
    void btnPesquisaClienteClick();
    void btnProdClick();
    void btnFuncClick();
    void edtCodCliExit();
    void edtCodigoExit();
    void edtQtExit();
    void edtCodfuncExit();
    void edtPrExit();
    void btnIncluirClick();
    void ExcluirItem1Click();

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void setOrderOpen(bool open);
    void closeOrder(); // the screen idle again, no order in hand
    void resetEntry();
    void reopenLines();
    // The totals read again and shown; with `formatted` as money, else as
    // the plain number.
    void showTotals(bool formatted);
    void rewriteHeader();
    bool readCustomer(); // false: no such customer
    void showCustomer(); // the customer read, or empty fields
    bool productFound();
    // The figure in the quantity or price field; one that is no such figure
    // is refused with its reason, the field taking the focus back with its
    // text kept to be mended.
    platform::Money typedFigure(QLineEdit *edit);

    FieldSteps *m_steps = nullptr;
    qint64 m_numped = 0;
    QVariant m_codcli;
};
