#pragma once

#include "app/tfrmmodelo.h"
#include "finance/cheques/chequehandoffs.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// One received cheque's data: its order, account holder (typed, searched by
// name or found by CPF or CNPJ), number, bank, due date and history.
class TfrmDadosCheque : public TfrmModelo, public platform::Takes<ChequeOfMaintenance>
{
    Q_OBJECT

public:
    explicit TfrmDadosCheque(QWidget *owner = nullptr);
    void prepare(const ChequeOfMaintenance &cheque) override;

    QLabel *lblCliente = nullptr;
    QLineEdit *edtPedido = nullptr;
    QLineEdit *edtCodCor = nullptr;
    QLineEdit *edtNumCheque = nullptr;
    QLineEdit *DBEdit4 = nullptr;
    QLineEdit *edtVencimento = nullptr;
    QPlainTextEdit *memHistorico = nullptr;
    QLabel *Label15 = nullptr;
    QLineEdit *MaskEdit1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QLabel *lblCorrentista = nullptr;
    QLabel *lblEndereco = nullptr;
    QLabel *lblBairro = nullptr;
    QLabel *lblCidade = nullptr;
    QLabel *lblUf = nullptr;
    QLabel *lblCnpj = nullptr;
    QLabel *lblCpf = nullptr;
    QLabel *lblBanco = nullptr;
    QPushButton *btnSair = nullptr;

    platform::Query *tblTitulo = nullptr;
    platform::Query *qryCorrentista = nullptr;
    platform::Query *qryBanco = nullptr;

    void CheckBox1Click();
    void edtCodCorExit();
    void MaskEdit1Exit();
    void DBEdit4Exit();
    void btnSairClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void layOut();
    void connectHandlers();
    bool findHolder(const QVariant &codcor);
    bool findBank();
    bool linkHolderByDocument();
    // The holder code being written names a registered holder, or none;
    // otherwise told, the keyboard in the code.
    bool holderRegistered();
};
