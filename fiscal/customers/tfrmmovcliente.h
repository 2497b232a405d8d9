#pragma once

#include "app/handoffs.h"
#include "app/tfrmmodelo.h"
#include "platform/windowregistry.h"

class QLabel;
class QPushButton;

namespace platform {
class DBGrid;
class Query;
} // namespace platform

// A customer's credit position before invoicing: the open and the settled
// receivable titles, their totals, the overdue ones and the credit left, and
// its printout as a credit analysis.
class TfrmMovCliente : public TfrmModelo, public platform::Takes<InvoiceCustomer>
{
    Q_OBJECT

public:
    explicit TfrmMovCliente(QWidget *owner = nullptr);
    void prepare(const InvoiceCustomer &customer) override;

    static const QString kSomenteAbertos;

    platform::Query *qryCliente = nullptr;
    platform::Query *qryAbertos = nullptr;
    platform::Query *qryQuitados = nullptr;
    platform::Query *qryFiguras = nullptr;

    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    QLabel *lblCliente = nullptr, *lblEndereco = nullptr, *lblCNPJ = nullptr, *lblCPF = nullptr,
           *lblNumero = nullptr, *lblCidade = nullptr, *lblUF = nullptr, *lblIE = nullptr;
    platform::DBGrid *grdAbertos = nullptr;
    platform::DBGrid *grdQuitados = nullptr;
    QLabel *lblCompras = nullptr, *lblAberto = nullptr, *lblUtilizado = nullptr, *lblAtraso = nullptr,
           *lblQtAtrasados = nullptr, *lblQuitado = nullptr, *lblMaxAtraso = nullptr, *lblLimite = nullptr,
           *lblSaldo = nullptr;

    void btnImprimirClick();
    void btnSairClick();

private:
    void createControls();
    void layOut();
    void showFigures();
};
