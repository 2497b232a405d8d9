#pragma once

#include "app/registerwindow.h"

class QGroupBox;
class QLabel;
class QLineEdit;

// The payment species register: how titles are settled (cash, cheque, card,
// promissory note ...), with the fees, the term, and for cards the operator
// and the bank or cash box that receives the settlement.
class TfrmCadastroMoeda : public RegisterWindow
{
    Q_OBJECT

public:
    explicit TfrmCadastroMoeda(QWidget *owner = nullptr);

    QLabel *lblCodigo = nullptr;
    QLineEdit *edtMoeda = nullptr;
    QLineEdit *edtTaxa = nullptr;
    QLineEdit *edtTxFixa = nullptr;
    QLineEdit *edstPrazo = nullptr;
    QGroupBox *rgParcela = nullptr;
    QGroupBox *rgTipo = nullptr;
    QLineEdit *edtCodFornec = nullptr;
    QLabel *lblFantasia = nullptr;
    QLabel *lblFornecedor = nullptr;
    QLineEdit *edtCodBanco = nullptr;
    QLabel *lblBanco = nullptr;
    QGroupBox *rgDebito = nullptr;

    platform::Query *qryFornec = nullptr;
    platform::Query *qryBanco = nullptr;

    void edtCodBancoExit();
    void edtCodFornecExit();

    // The species types the register offers, in its order: caption and code.
    static QList<QPair<QString, QString>> types();

protected:
    void rowPicked() override;
    bool validateBeforeSave() override;

private:
    void showSupplier();
    void showBank();
};
