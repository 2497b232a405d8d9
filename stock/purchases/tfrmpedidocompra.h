#pragma once

#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

// "Pedido de Compra": an order to a supplier typed line by line. The header
// row exists from "Novo" on (its number from the table's counter) and each
// line is written the moment it is inserted, changed or deleted; "Salvar"
// completes the header (supplier, observation, total) and prints the order.
class TfrmPedidoCompra : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmPedidoCompra(QWidget *owner = nullptr);

    QPushButton *btnNovo = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;

    QLabel *lblNumPed = nullptr;
    QLineEdit *edtData = nullptr;
    QLineEdit *edtFornec = nullptr;
    QLabel *lblFornecedor = nullptr;
    QLineEdit *edtDtPrevista = nullptr; // bound, never shown
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtQt = nullptr;
    QLineEdit *edtUnd = nullptr;
    QLineEdit *edtUnit = nullptr;
    QLineEdit *edtDesc = nullptr;
    QLineEdit *edtVlLiq = nullptr;
    QLineEdit *edtTotal = nullptr;
    QPushButton *sbInserir = nullptr;
    QPushButton *sbAlterar = nullptr;
    QPlainTextEdit *mmObs = nullptr;
    QLabel *imgFoto = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Excluir1 = nullptr;
    QLabel *lblQtdeKg = nullptr;
    QLabel *lblQtdeGrs = nullptr;
    QLabel *lblQtdePca = nullptr;
    QLabel *lblVlBruto = nullptr;
    QLabel *lblDesconto = nullptr;
    QLabel *lblTotal = nullptr;

    platform::Query *tblPedidoCompra = nullptr;
    platform::Query *qryFornecedor = nullptr;
    platform::Query *qryProduto = nullptr;
    platform::Query *qryGrid = nullptr;
    platform::Query *qryTotalizador = nullptr;
    platform::Query *qryCal = nullptr;
    platform::Query *qryParametros = nullptr;

    // The order in hand; 0 before "Novo" or a pick.
    qint64 OrderNumber() const { return m_numped; }
    // Set by Cancelar, Salvar, Imprimir and Pesquisar; cleared by Novo and a pick.
    bool Locked() const { return m_locked; }

    void btnNovoClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnPesquisarClick();
    void btnImprimirClick();
    void btnSairClick();
    void sbInserirClick();
    void sbAlterarClick();
    void Excluir1Click();
    void DBGrid1DblClick();
    void DBGrid1CellClick();

    void edtFornecExit();
    void edtCodProdExit();
    void edtQtExit();
    void edtUnitExit();
    void edtDescExit();
    void edtVlLiqExit();

    // The order search's pick: the order loaded for more lines and a new Save.
    bool loadOrder(const QVariant &numped);

private:
    void createDatasets();
    void createControls();
    void layOut();
    void connectHandlers();
    void FormCreate();

    void setLineBoxes(bool enabled);
    void refreshOrder();
    void readSupplier(const QVariant &codfornec);
    void showPhoto(const QString &reference = {});
    void resetLineBoxes();
    QString photoFolder() const;
    bool readLine(double &qt, double &unit, double &discount, double &net, double &total);
    void completeFigures();
    void leaveLine();

    qint64 m_numped = 0;
    bool m_locked = true;
    qint64 m_codprod = 0;
    QVariant m_coditem; // the line "Alterar" changes
    // A figure the net value or the line total is worked out from changed
    // since it was: the line's command works it out (boxes left by the
    // mouse never ran their steps).
    bool m_netStale = false;
    bool m_totalStale = false;
};
