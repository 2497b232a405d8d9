#pragma once

#include "app/tfrmmodelo.h"
#include "platform/windowregistry.h"

class QLineEdit;
class QPushButton;

// The payable the titles maintenance edits.
struct PayableToEdit
{
    qint64 coddebito = 0;
};

// Every field of one payable; leaving saves what is in them.
class TfrmEdicaoContPagar : public TfrmModelo, public platform::Takes<PayableToEdit>
{
    Q_OBJECT

public:
    explicit TfrmEdicaoContPagar(QWidget *owner = nullptr);
    void prepare(const PayableToEdit &payable) override;

    QPushButton *btnSair = nullptr;
    QLineEdit *edtCodFornec = nullptr;
    QLineEdit *edtDtLancamento = nullptr;
    QLineEdit *edtDtVencimento = nullptr;
    QLineEdit *edtDtPagamento = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtVlPago = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QLineEdit *edtCodConta = nullptr;
    platform::Query *tblContasPagar = nullptr;

    void btnSairClick();

private:
    void createControls();
    void layOut();
    bool accountRefused();
    bool supplierRefused();

    QVariant m_readAccount; // the payable's account as it was opened
    QVariant m_readSupplier; // its supplier as it was opened
};
