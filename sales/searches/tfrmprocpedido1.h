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

// The order search of the product sales form ("Localizar"): the counted
// orders of a period, billed or not, by customer name, order number or trade
// name, with their count and total. The pick brings the order back into the
// form; a refused one leaves the search open.
class TfrmProcPedido1 : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcPedido1(QWidget *owner = nullptr);

    QGroupBox *RadioGroup1 = nullptr; // "Filtro:" Cliente, Pedido, Fantasia
    QButtonGroup *RadioGroup1Items = nullptr;
    platform::DateEdit *d1 = nullptr;
    platform::DateEdit *d2 = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "Somente os Faturados"
    OrderListTotals totals;

    void search() override;
    void pick() override;

protected:
    void bindSearch(const QString &text) override;

private:
    QString conditions() const;
};
