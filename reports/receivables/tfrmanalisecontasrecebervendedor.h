#pragma once

#include "app/reportwindow.h"

class QCheckBox;

namespace platform {
class RadioGroup;
}
namespace receivables {
class ListCombo;
}

// The installments of a period by salesperson, open, settled or both, by due
// date or by billing date.
class TfrmAnaliseContasReceberVendedor : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmAnaliseContasReceberVendedor(QWidget *owner = nullptr);

    QLabel *lblData = nullptr;
    DateEdit *D1 = nullptr;
    DateEdit *D2 = nullptr;
    platform::RadioGroup *RadioGroup2 = nullptr; // "Filtro 2:": the date column
    platform::RadioGroup *RadioGroup1 = nullptr; // "Filtro:": open, settled, all
    receivables::ListCombo *DBLookupComboBox1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QLabel *lblVendedor = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblQtde = nullptr;
    QLabel *lblTotal = nullptr;
    platform::Query *qryVendedor = nullptr;
    platform::Query *qryLista = nullptr;
    platform::Query *qryTotal = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();
    void DBLookupComboBox1CloseUp();

private:
    void showSalesperson();
};
