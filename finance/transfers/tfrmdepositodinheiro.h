/*
 * Declares the window that takes a cash deposit: the bank, its branch and account, the date, the
 * value, the origin, the destination and a description. Bank, origin and destination each come as
 * a code field, a label and a query, with an exit handler of their own.
 */
#pragma once

#include "app/tfrmmodelo.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
// A forward declaration is enough because this header holds just a pointer; code that calls the
// date field's methods needs the full type.
class DateEdit;
}

// Cash deposited into a bank: the deposit's row, then the money's way out of
// the origin and into the destination, written together.
class TfrmDepositoDinheiro : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmDepositoDinheiro(QWidget *owner = nullptr);

    // The control pointers start as null, so nothing may use one before it has been assigned.
    QPushButton *btnNovo = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QLabel *lblCodigo = nullptr;
    QLineEdit *edtNumBanco = nullptr;
    QLabel *lblBanco = nullptr;
    QLineEdit *edtAgencia = nullptr;
    QLineEdit *edtContaCorrente = nullptr;
    platform::DateEdit *edtDtDeposito = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtOrigem = nullptr;
    QLabel *lblOrigem = nullptr;
    QLineEdit *edtDestino = nullptr;
    QLabel *lblDestino = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QLabel *lblCodUsuario = nullptr;
    QLabel *lblUsuario = nullptr;

    platform::Query *tblDeposito = nullptr;
    platform::Query *qryBanco = nullptr;
    platform::Query *qryOrigem = nullptr;
    platform::Query *qryDestino = nullptr;

    void btnNovoClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnSairClick();
    void edtNumBancoExit();
    void edtOrigemExit();
    void edtDestinoExit();

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void setEntering(bool entering);
    bool writeMoves(platform::Query &deposit);
};
