#pragma once

#include "app/registerwindow.h"

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Employee vouchers: cash handed to an employee, recorded as an open voucher
// and, in the same transaction, as a paid payable of the voucher account that
// takes the money out of the user's cash box. The list shows the vouchers not
// yet settled and prints the receipt the employee signs. A saved voucher is
// never changed here.
class TfrmInclusaoVale : public RegisterWindow
{
    Q_OBJECT

public:
    explicit TfrmInclusaoVale(QWidget *owner = nullptr);

    QLabel *lblCodVale = nullptr;
    QLabel *lblDtVale = nullptr;
    QLineEdit *edtCodFunc = nullptr;
    QPushButton *btnBuscaFunc = nullptr;
    QLabel *lblNome = nullptr;
    QLineEdit *edtDtVenc = nullptr;
    QLineEdit *edtValor = nullptr;
    QPlainTextEdit *memHistorico = nullptr;
    QLineEdit *Edit1 = nullptr; // the list's employee name
    QAction *ImprimirVale1 = nullptr;

    platform::Query *qryFuncionario = nullptr;
    platform::Query *qryParametros = nullptr;

    void btnNovoClick() override;
    void btnSalvarClick() override;
    void btnCancelarClick() override;
    void DBGrid1DblClick() override;
    void btnBuscaFuncClick();
    void edtCodFuncExit();
    void edtDtVencExit();
    void edtValorExit();
    void memHistoricoExit();
    void ImprimirVale1Click();

protected:
    ButtonStates buttonStates(Mode mode) const override;
    void setFieldsEnabled(bool enabled) override;

private:
    void createFields();
    void layOutFields();
    void connectFields();
    void openVoucher(const QVariant &codvale);
    bool findEmployee();
    // The paid payable of the voucher, inside the voucher's Post.
    bool bookCashOut(platform::Query &voucher, qint64 cashBox);
    void backToIdle();
    void refuse(QWidget *field, const QString &text);
};
