#pragma once

#include "app/reportwindow.h"
#include "reports/customers/customerhandoffs.h"

class QCheckBox;
class RefreshingCombo;

// What one customer bought in a period, line by line, of every product or
// of one, with the number of lines and their total.
class TfrmRelProdutosConsumidos : public ReportWindow, public platform::Takes<ConsumingCustomer>
{
    Q_OBJECT

public:
    explicit TfrmRelProdutosConsumidos(QWidget *owner = nullptr);
    void prepare(const ConsumingCustomer &customer) override;

    QPushButton *btnSair = nullptr;
    QPushButton *btnImprimir = nullptr;
    QLabel *lblCliente = nullptr;
    DateEdit *d1 = nullptr;
    DateEdit *d2 = nullptr;
    RefreshingCombo *cbProduto = nullptr;
    QCheckBox *chkProduto = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblQtde = nullptr;
    QLabel *lblTotal = nullptr;
    platform::Query *qryConsumo = nullptr;
    platform::Query *qryTotal = nullptr;
    platform::Query *qryProduto = nullptr;

    void chkProdutoClick();
    void cbProdutoCloseUp();
    void d2Exit();
    void btnImprimirClick();

private:
    void loadProducts();
    // The lines of every product (an invalid code) or of one, and their figures.
    void consumption(const QVariant &codprod);

    QVariant m_codcli;
};
