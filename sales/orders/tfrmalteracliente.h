#pragma once

#include "app/handoffs.h"
#include "app/searchdialog.h"

// Moves an order waiting at the cash desk to another customer before it is
// billed: the customers by the beginning of the name; the chosen one becomes
// the customer of the order and of its lines, in one transaction that first
// locks the order, so an order billed meanwhile keeps its customer.
class TfrmAlteraCliente : public SearchDialog, public platform::Takes<ChosenOrder>
{
    Q_OBJECT

public:
    explicit TfrmAlteraCliente(QWidget *owner = nullptr);

    using SearchDialog::prepare;
    void prepare(const ChosenOrder &order) override;
    void pick() override;

    enum class Outcome { Changed, Billed };
    // The order's and its lines' customer; Billed when the order is gone or
    // billed already (nothing written).
    static Outcome changeCustomer(qint64 numped, const QVariant &codcli);
    static const QString kBilled;

private:
    qint64 m_numped = 0;
};
