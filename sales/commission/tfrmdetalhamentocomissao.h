/*
 * Declares a window that receives a CommissionDetail through prepare(), which fills the query, the
 * labels and the sums that btnImprimirClick() prints afterwards.
 */
#pragma once

#include "app/tfrmmodelo.h"
#include "platform/numbers/money.h"
#include "platform/windowregistry.h"
#include "sales/commission/commissionhandoffs.h"

class QLabel;
class QPushButton;

// The settled titles behind one salesperson's commission in the payout
// window, with their sums; printed for checking.
class TfrmDetalhamentoComissao : public TfrmModelo, public platform::Takes<CommissionDetail>
{
    Q_OBJECT

public:
    explicit TfrmDetalhamentoComissao(QWidget *owner = nullptr);
    void prepare(const CommissionDetail &detail) override;

    platform::Query *qryDetalhe = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    QLabel *lblVendedor = nullptr;
    QLabel *lblPeriodo = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblVenda = nullptr;
    QLabel *lblComissao = nullptr;

    void btnImprimirClick();
    void btnSairClick();

private:
    void createControls();
    void layOut();

    // What prepare() was last given; the printout takes its name and period from here.
    CommissionDetail m_detail;
    // Sums over the rows of qryDetalhe, set again by each prepare() and valid for the rows it
    // opened.
    platform::Money m_venda;
    platform::Money m_comissao;
};
