#pragma once

#include "app/tfrmmodelo.h"

class QLabel;
class QLineEdit;
class QPushButton;

// Money brought into a cash box or bank account outside any sale, booked as a
// receivable title born settled, with the employee who brought it, an account
// and a history.
class TfrmCredDinheiroCaixa : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmCredDinheiroCaixa(QWidget *owner = nullptr);

    QPushButton *btnSair = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QLineEdit *edtCodFunc = nullptr;
    QLabel *lblFunc = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QLineEdit *edtConta = nullptr;
    QLabel *lblConta = nullptr;
    QLineEdit *edtBanco = nullptr;
    QLabel *lblBanco = nullptr;

    platform::Query *tblCred = nullptr;
    platform::Query *qryParametos = nullptr;
    platform::Query *qryFunc = nullptr;
    platform::Query *qryConta = nullptr;
    platform::Query *qryBanco = nullptr;

    void btnNovoClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnSairClick();
    void edtCodFuncExit();
    void edtValorExit();
    void edtContaExit();
    void edtBancoExit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void setEntering(bool entering);
    // The field's code looked up; its search opens when no row has it.
    bool lookUp(QLineEdit *field, platform::Query *lookup, const char *column, bool search);
    void warn(const QString &text, QWidget *focus);

    bool m_inExit = false;
};
