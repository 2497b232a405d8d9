#pragma once

#include "services/quotes/quotesearch.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;

namespace platform {
class DateEdit;
class Query;
} // namespace platform

// The quote search of the quote screen ("Pesquisar"): the quotes of a period
// counted in statistics, by customer name, quote number or trade name,
// billed or not, of one sale mode or all, with their count and total. The
// pick brings the quote back into the screen; a billed quote whose pending
// title already has its species cannot be changed and leaves the search open.
class TfrmProcPedOrcamento : public QuoteSearch
{
    Q_OBJECT

public:
    explicit TfrmProcPedOrcamento(QWidget *owner = nullptr);

    QLabel *Label4 = nullptr; // the caption over the text field
    platform::DateEdit *d1 = nullptr;
    platform::DateEdit *d2 = nullptr;
    QCheckBox *CheckBox1 = nullptr;   // "Somente os Faturados"
    QGroupBox *RadioGroup1 = nullptr; // "Filtro:" Cliente, Pedido, Fantasia
    QButtonGroup *RadioGroup1Items = nullptr;
    QGroupBox *RadioGroup5 = nullptr; // "Tipo de Venda:" Bruto, Não-Bruto, Todas
    QButtonGroup *RadioGroup5Items = nullptr;
    platform::Query *qryTotal = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblTotal = nullptr;

    void search() override;
    void pick() override;

protected:
    void bindSearch(const QString &text) override;

private:
    QString conditions() const;
};
