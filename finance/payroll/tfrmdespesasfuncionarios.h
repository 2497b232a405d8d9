#pragma once

#include "app/tfrmmodelo.h"

class FieldExits;
class QLabel;
class QLineEdit;
class QPushButton;

// Money paid out of a cash box or bank account for an employee (travel,
// meals), booked as a payable paid on the day.
class TfrmDespesasFuncionarios : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmDespesasFuncionarios(QWidget *owner = nullptr);

    QPushButton *btnNovo = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QLineEdit *edtCodFunc = nullptr;
    QLabel *lblNome = nullptr;
    QLabel *lblApelido = nullptr;
    QLineEdit *edtCodConta = nullptr;
    QLabel *lblConta = nullptr;
    QLineEdit *edtDestino = nullptr;
    QLabel *lblDestino = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QLineEdit *edtValor = nullptr;

    platform::Query *qryFuncionario = nullptr;
    platform::Query *qryConta = nullptr;
    platform::Query *qryDestino = nullptr;
    platform::Query *qryParametros = nullptr;

    void btnNovoClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnSairClick();
    void edtCodFuncExit();
    void edtCodContaExit();
    void edtDestinoExit();

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void setEntering(bool entering);
    // Whether the refusal of Salvar has a reason, told to the user.
    bool refused();
    void warn(const QString &text);

    FieldExits *m_exits = nullptr;
};
