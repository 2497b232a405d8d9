#pragma once

#include "app/handoffs.h"
#include "app/searchdialog.h"

// Moves an order waiting at the cash desk to another customer before it is
// billed: the customers by the beginning of the name; the chosen one becomes
// the customer of the order and of its lines, in one transaction that first
// locks the order, so an order billed or cancelled meanwhile keeps its
// customer.
class TfrmAlteraCliente : public SearchDialog, public platform::Takes<ChosenOrder>
{
    Q_OBJECT

public:
    explicit TfrmAlteraCliente(QWidget *owner = nullptr);

    using SearchDialog::prepare;
    void prepare(const ChosenOrder &order) override;
    void pick() override;

    // Billed, Withdrawn (cancelled with its invoice) and Deleted write nothing.
    enum class Outcome { Changed, Billed, Withdrawn, Deleted };
    // The order's and its lines' customer.
    static Outcome changeCustomer(qint64 numped, const QVariant &codcli);
    static const QString kBilled;
    static const QString kWithdrawn;
    static const QString kDeleted;

private:
    qint64 m_numped = 0;
};
