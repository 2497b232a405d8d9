#pragma once

#include "app/tfrmmodelo.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// A received cheque handed back to its customer: the title is settled as
// 'CDC' and the hand-over goes into the cheque's history and the holder log.
class TfrmDevolucaoChequeCliente : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmDevolucaoChequeCliente(QWidget *owner = nullptr);

    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnProcessar = nullptr;
    QPushButton *btnSair = nullptr;
    QLineEdit *edtCodCli = nullptr;
    QLabel *lblCliente = nullptr;
    QLabel *lblEndereco = nullptr;
    QLabel *lblNumero = nullptr;
    QLabel *lblCidade = nullptr;
    QLabel *lblUF = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QGroupBox *pnlCheque = nullptr;
    QLabel *lblNumCheque = nullptr;
    QLabel *lblVencimento = nullptr;
    QLabel *lblValor = nullptr;

    platform::Query *qryCliente = nullptr;
    platform::Query *qryCheque = nullptr;

    void btnPesquisarClick();
    void btnProcessarClick();
    void btnSairClick();
    void edtCodCliExit();
    // The title the cheque search picked: read and shown, "Processar" enabled.
    bool showCheque(qint64 codrec);

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void clearCheque();

    qint64 m_codcli = 0; // the customer found by the field; 0 while none
};
