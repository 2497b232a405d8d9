#pragma once

#include "services/quotes/quotesearch.h"

class QCheckBox;
class QLabel;

namespace platform {
class DateEdit;
class Query;
} // namespace platform

// The order search of the service order screen ("Pesquisar"): the service
// orders of a period counted in statistics, by customer name, trade name or
// order number, billed or not, with their count and total. The pick brings
// the order back into the screen; a billed order whose pending title already
// has its species cannot be changed and leaves the search open.
class TfrmProcPedServico : public QuoteSearch
{
    Q_OBJECT

public:
    explicit TfrmProcPedServico(QWidget *owner = nullptr);

    platform::DateEdit *d1 = nullptr;
    platform::DateEdit *d2 = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "Somente os Faturados"
    platform::Query *qryTotal = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblTotal = nullptr;

    void search() override;
    void pick() override;

protected:
    void bindSearch(const QString &text) override;
};
