#pragma once

#include "app/tfrmmodelo.h"

class QLabel;
class QLineEdit;
class QPushButton;

// A customer credit typed by hand, not tied to any order, or the correction
// of one picked with Localizar.
class TfrmLancCredCliAvulso : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmLancCredCliAvulso(QWidget *owner = nullptr);

    QPushButton *btnNovo = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnLocaliza = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtCodCli = nullptr;
    QLabel *lblCliente = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QLabel *lblUsuario = nullptr;
    QLabel *lblDtLancamento = nullptr;
    QLabel *lblCodCred = nullptr;

    platform::Query *tblCredCli = nullptr;
    platform::Query *qryCliente = nullptr;

    void btnNovoClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnSairClick();
    void btnAlterarClick();
    void btnLocalizaClick();
    void edtCodCliExit();
    // Shows the credit, as the credit search's pick does.
    void showCredit(qint64 codcred);

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void setEntering(bool entering);
    void readCustomer();
    bool stillAvailable(platform::Query &credit);

    bool m_customerFound = false;
    bool m_closedMeanwhile = false;
    bool m_changing = false; // a credit picked with Localizar, not a new one
};
