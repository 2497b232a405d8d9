#pragma once

#include "sales/salessearch.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;

namespace platform {
class DateEdit;
class Query;
} // namespace platform

// The order search of the sales order screen ("Pesquisar"): the counted
// sales of a period, by customer name, order number or trade name, billed or
// not, of one kind or all, with their count and total; the pick brings the
// order back into the screen, and a refused one leaves the search open.
class TfrmProcPedVenda : public SalesSearch
{
    Q_OBJECT

public:
    explicit TfrmProcPedVenda(QWidget *owner = nullptr);

    QGroupBox *RadioGroup1 = nullptr; // "Filtro:" Cliente, Pedido, Fantasia
    QButtonGroup *RadioGroup1Items = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "SOMENTE FATURADOS"
    QGroupBox *RadioGroup5 = nullptr; // "Tipo de Venda:" Bruto, Não-Bruto, Todas
    QButtonGroup *RadioGroup5Items = nullptr;
    platform::DateEdit *d1 = nullptr;
    platform::DateEdit *d2 = nullptr;
    OrderListTotals totals;

    void search() override;
    void pick() override;

protected:
    void bindSearch(const QString &text) override;

private:
    QString conditions() const;
};
