#pragma once

#include "app/registerwindow.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class DateEdit;
}

// The payroll: one payslip per employee and pay event, kept as an open
// payable marked as a payslip, with the earnings and deductions the clerk
// types and the net pay worked out from them; printed on the payslip form,
// one employee or every payslip listed.
class TfrmFolhaPgto : public RegisterWindow
{
    Q_OBJECT

public:
    explicit TfrmFolhaPgto(QWidget *owner = nullptr);

    QLineEdit *edtCodFunc = nullptr;
    QLabel *lblNome = nullptr;
    QLabel *lblDtLancamento = nullptr;
    QLineEdit *DBEdit18 = nullptr; // due date
    QGroupBox *rgTipo = nullptr;
    QLineEdit *edtSalBase = nullptr;
    QLineEdit *edtSalFamilia = nullptr;
    QLineEdit *edtPremio = nullptr;
    QLineEdit *edtQtHoras = nullptr;
    QLineEdit *edtVlExtra = nullptr;
    QLineEdit *edtVlComissao = nullptr;
    QLineEdit *edtFaltas = nullptr;
    QLineEdit *edtVlFaltas = nullptr;
    QLineEdit *edtINSS = nullptr;
    QLineEdit *edtConfederativa = nullptr;
    QLineEdit *edtVales = nullptr;
    QLineEdit *edtSindicato = nullptr;
    QLineEdit *edtFGTS = nullptr;
    QLineEdit *edtAdiantamento = nullptr;
    QLineEdit *edtGas = nullptr;
    QLineEdit *edtOdontoSystem = nullptr;
    QLineEdit *edtValeSandalia = nullptr;
    QLineEdit *edtVlPago = nullptr;
    QLineEdit *edtHistorico = nullptr;

    QPushButton *btnPesquisa = nullptr;
    platform::DateEdit *d1 = nullptr;
    platform::DateEdit *d2 = nullptr;
    QCheckBox *cbSomenteAberto = nullptr;
    QLineEdit *edtObs = nullptr;
    QCheckBox *cbImprimirObs = nullptr;
    QAction *ImprimirHolerite1 = nullptr;
    QAction *ImprimirTodos1 = nullptr;

    platform::Query *qryFuncionario = nullptr;
    platform::Query *qryEmpresa = nullptr;

    void btnSalvarClick() override;
    void btnCancelarClick() override;
    void DBGrid1DblClick() override;
    void listSearch() override;
    void btnPesquisaClick();
    void edtCodFuncExit();
    void ImprimirHolerite1Click();
    void ImprimirTodos1Click();

protected:
    ButtonStates buttonStates(Mode mode) const override;
    void setFieldsEnabled(bool enabled) override;
    void newRowDefaults() override;

private:
    void createFields();
    void layOutFields();
    void connectFields();
    void bindList();
    bool findEmployee();
    void askForEmployee();
    // An amount left empty becomes 0; the amounts of the net pay work it out again.
    void amountExit(const QString &column, bool changesNetPay);
    void workOutNetPay();
    void printSlips(const QVariantList &keys);
};
