#pragma once

#include "app/tfrmmodelo.h"
#include "platform/windowregistry.h"
#include "services/commissions/commissionhandoffs.h"

class QAction;
class QLabel;
class QPushButton;

// The lines of one order with their commission, each line's percentage
// changed by hand and the order kept the sum of its lines.
class TfrmDetalhesComissao : public TfrmModelo, public platform::Takes<CommissionOrder>
{
    Q_OBJECT

public:
    explicit TfrmDetalhesComissao(QWidget *owner = nullptr);
    void prepare(const CommissionOrder &order) override;

    platform::Query *qryItensPedido = nullptr;
    platform::Query *qryComissao = nullptr;
    QLabel *lblValor = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QAction *AlterarComisso1 = nullptr;

    void AlterarComisso1Click();
    void btnSairClick();

private:
    void createControls();
    void layOut();
    CommissionOrder m_order;
};
