#pragma once

#include "app/tfrmmodelo.h"
#include "finance/payables/payablehandoffs.h"

class DropDownLookup;
class QLabel;
class QLineEdit;
class QPushButton;

// Part of an open supplier title paid now: the title is settled for the part
// and a new open title carries the balance.
class TfrmBaixaContasPagarParcial : public TfrmModelo, public platform::Takes<PartialPaymentOfTitle>
{
    Q_OBJECT

public:
    explicit TfrmBaixaContasPagarParcial(QWidget *owner = nullptr);
    void prepare(const PartialPaymentOfTitle &title) override;

    QLabel *lblFantasia = nullptr;
    QLabel *lblRazaoSocial = nullptr;
    QLabel *lblVencimento = nullptr;
    QLabel *lblValor = nullptr;
    QLabel *lblContaGerencial = nullptr;
    QLabel *lblTipo = nullptr;
    QLabel *lblHistorico = nullptr;
    QLineEdit *Edit1 = nullptr;
    DropDownLookup *lkMoeda = nullptr;
    DropDownLookup *lkBanco = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLabel *lblDtVencimentoSaldo = nullptr;
    QPushButton *btnProcessar = nullptr;
    QPushButton *btnSair = nullptr;

    platform::Query *qryTitulo = nullptr;
    platform::Query *qryConta = nullptr;
    platform::Query *qryMoeda = nullptr;
    platform::Query *qryBanco = nullptr;

    void Edit1Exit();
    void btnProcessarClick();
    void btnSairClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void layOut();
    void connectHandlers();
    // The title's header as read: the supplier, its dates, value, account,
    // type and history.
    void showTitle();

    PartialPaymentOfTitle m_title;
};
