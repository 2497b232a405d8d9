#pragma once

#include "app/tfrmmodelo.h"
#include "platform/dialogs.h"
#include "platform/numbers/money.h"

#include <optional>

class FieldSteps;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace platform {
class DBGrid;
class Query;
} // namespace platform

// Sales to employees: an order debited to an employee, its lines typed one
// by one, closed into a voucher and a paid payable of the voucher account
// (employeesale.h).
class TfrmVendaFunc : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmVendaFunc(QWidget *owner = nullptr);

    QPushButton *btnNovo = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnFinalizar = nullptr;
    QPushButton *btnSair = nullptr;
    QLabel *lblHora = nullptr;
    QTimer *Timer1 = nullptr;
    QLineEdit *edtCodfunc = nullptr;
    QPushButton *btnFunc = nullptr;
    QLabel *lblNome = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QPushButton *btnProd = nullptr;
    QLineEdit *edtQt = nullptr;
    QLineEdit *edtPr = nullptr;
    QLineEdit *edtPerDesc = nullptr;
    QLabel *lblItem = nullptr;
    QLabel *lblPrecoUnitario = nullptr;
    QLabel *lblEstoque = nullptr;
    QLabel *lblPedido = nullptr;
    QPushButton *btnIncluir = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblVlDesconto = nullptr;
    QLabel *lblTotalSemDesconto = nullptr;
    QLabel *lblTotalComDesconto = nullptr;

    platform::Query *qryFuncionario = nullptr;
    platform::Query *qryProcuraItens = nullptr;
    platform::Query *qryItensPedido = nullptr;

    qint64 numped() const { return m_numped; }

    void btnNovoClick();
    void btnCancelarClick();
    void btnFinalizarClick();
    void btnSairClick();
    void btnFuncClick();
    void btnProdClick();
    void edtCodfuncExit();
    void edtCodigoExit();
    // The product found shown: its name, list price and stock.
    void showProduct();
    void edtQtExit();
    void edtPrExit();
    void btnIncluirClick();

protected:
    // An open order is finished or cancelled before the window goes.
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void layOut();
    void connectHandlers();
    enum class State { Idle, Entering };
    void setState(State state);
    bool employeeFound() const;
    bool productFound() const;
    // The typed number ("1,5" is one and a half); none when it is no number.
    std::optional<platform::Money> typed(QLineEdit *edit);
    void warn(const QString &text, platform::Icon icon);
    void showTotals();
    void closeDatasets();

    qint64 m_numped = 0;
    FieldSteps *m_steps = nullptr;
};
