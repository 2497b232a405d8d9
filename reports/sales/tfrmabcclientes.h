#pragma once

#include "app/reportwindow.h"

class ChoiceGroup;
class QComboBox;

// The customers whose billed orders were taken in a period, ranked by value
// or by number of orders, each with its share of the whole in percent; the
// consumer customer of the parameters is left out.
class TfrmABCClientes : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmABCClientes(QWidget *owner = nullptr);

    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    DateEdit *dt1 = nullptr;
    DateEdit *dt2 = nullptr;
    ChoiceGroup *RadioGroup1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QComboBox *DBLookupComboBox1 = nullptr;
    QLabel *lblVendedor = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblQuantidade = nullptr;
    platform::Query *qryABCValor = nullptr;
    platform::Query *qryTotal = nullptr;
    platform::Query *qryVendedor = nullptr;

    void btnPesquisarClick();
    void CheckBox1Click();
    void btnImprimirClick();
    platform::GraphicReport report() const;

private:
    void loadSalespeople();
};
