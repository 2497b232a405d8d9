#pragma once

#include "app/reportwindow.h"
#include "platform/windowregistry.h"
#include "reports/receivables/receivablehandoffs.h"

// One supplier payment made with received cheques: the titles it settled
// together and the cheques and cash that paid them.
class TfrmRelCHPagamento : public ReportWindow, public platform::Takes<SupplierChequePayment>
{
    Q_OBJECT

public:
    explicit TfrmRelCHPagamento(QWidget *owner = nullptr);
    void prepare(const SupplierChequePayment &payment) override;

    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr; // the titles
    platform::DBGrid *DBGrid2 = nullptr; // the cheques and cash
    platform::Query *qryTitulos = nullptr;
    platform::Query *qryCheques = nullptr;

    void btnImprimirClick();
};
