#pragma once

#include "app/tfrmmodelo.h"
#include "finance/payables/payablehandoffs.h"

class QLabel;
class QLineEdit;
class QPushButton;

// One leaf of an own cheque book filled in from the payable being typed; the
// clerk may still correct value, history and payee. The leaf goes back to the
// register, which writes it with the payable.
class TfrmLancContasPagar : public TfrmModelo, public platform::Takes<OwnChequeLaunch>
{
    Q_OBJECT

public:
    explicit TfrmLancContasPagar(QWidget *owner = nullptr);
    void prepare(const OwnChequeLaunch &launch) override;

    platform::Query *tblCheque = nullptr;
    QLabel *DBText1 = nullptr; // NumCheque
    QLabel *DBText2 = nullptr; // DtPagamento
    QLabel *DBText3 = nullptr; // UsuarioPagamento
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QLineEdit *edtFavorecido = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;

    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnSairClick();

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void idle();

    OwnChequePayment m_payment;
};
