/*
 * A dialog handed one own cheque by its key through prepare(), which edits that row through a
 * dataset its fields are bound to.
 */
#pragma once

#include "app/tfrmmodelo.h"

class QLineEdit;
class QPushButton;

// The own cheque leaf chosen, written out to the company's cash box for the
// value typed.
struct OwnChequeForCash
{
    qint64 codcheque = 0;
};

class TfrmAlteraCHProprio : public TfrmModelo, public platform::Takes<OwnChequeForCash>
{
    Q_OBJECT

public:
    explicit TfrmAlteraCHProprio(QWidget *owner = nullptr);
    void prepare(const OwnChequeForCash &leaf) override;

    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QLineEdit *edtFavorecido = nullptr;
    platform::Query *tblCheque = nullptr;

    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnSairClick();

private:
    void idle();
    void usedElsewhere();

    // Set by the check before a post and read when Post fails, to tell a cheque used elsewhere
    // from any other failure.
    bool m_usedElsewhere = false;
};
