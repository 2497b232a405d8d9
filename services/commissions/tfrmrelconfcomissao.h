#pragma once

#include "app/reportwindow.h"
#include "platform/windowregistry.h"
#include "services/commissions/commissionhandoffs.h"

class QAction;
class QLabel;
class QPushButton;

// One salesperson's open lines of the orders billed in the period, one row
// per order and product, gone through before the payment: a line's
// percentage changed and the list printed.
class TfrmRelConfComissao : public ReportWindow, public platform::Takes<CommissionConference>
{
    Q_OBJECT

public:
    explicit TfrmRelConfComissao(QWidget *owner = nullptr);
    void prepare(const CommissionConference &conference) override;

    platform::Query *qryLista = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *SpeedButton3 = nullptr;
    QPushButton *btnSair = nullptr;
    DateEdit *dt1 = nullptr;
    DateEdit *dt2 = nullptr;
    QLabel *lblVendedor = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QAction *AlterarPercentiualdeComisso1 = nullptr;

    void btnPesquisarClick();
    void SpeedButton3Click();
    void AlterarPercentiualdeComisso1Click();

private:
    CommissionConference m_conference;
};
