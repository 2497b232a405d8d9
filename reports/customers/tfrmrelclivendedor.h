#pragma once

#include "app/reportwindow.h"

class QCheckBox;
class QComboBox;
class RefreshingCombo;

namespace platform {
class RadioGroup;
}

// The customers of a salesperson and a city, with each customer's last order
// in the printout, grouped by city.
class TfrmRelCliVendedor : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmRelCliVendedor(QWidget *owner = nullptr);

    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    QCheckBox *chkVendedor = nullptr;
    RefreshingCombo *cbVendedor = nullptr;
    QLabel *lblVendedor = nullptr;
    QCheckBox *chkCidade = nullptr;
    RefreshingCombo *cbCidade = nullptr;
    QLabel *lblCidade = nullptr;
    QCheckBox *chkCadastro = nullptr;
    DateEdit *d1 = nullptr;
    DateEdit *d2 = nullptr;
    platform::RadioGroup *rgTipo = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryVendedor = nullptr;
    platform::Query *qryCidade = nullptr;
    platform::Query *qryCliente = nullptr;
    platform::Query *qryImpressao = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();
    void chkVendedorClick();
    void chkCidadeClick();
    void chkCadastroClick();

private:
    void loadSalespeople();
    void loadCities();
    // The conditions of the search but the city, and their values.
    QString conditions(QVariantMap &values) const;
};
