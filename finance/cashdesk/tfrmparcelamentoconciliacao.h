#pragma once

#include "app/handoffs.h"
#include "finance/cashdesk/partsdialog.h"
#include "platform/windowregistry.h"

#include <QList>

// The reconciliation of every pending title of a customer: the parts are
// typed once against the titles' sum, under the order of the highlighted
// title, and replace all the titles on closing; an excess becomes credit.
class TfrmParcelamentoConciliacao : public PartsDialog, public platform::Takes<TitlesToReconcile>
{
    Q_OBJECT

public:
    explicit TfrmParcelamentoConciliacao(QWidget *owner = nullptr);

    void prepare(const TitlesToReconcile &titles) override;

    // The titles reconciled.
    const QList<qint64> &titles() const { return m_titles; }

protected:
    TfrmParcelamentoConciliacao(QWidget *owner, const QString &caption);

    bool excessAccepted(int rows, platform::Money listed, platform::Money added) override;
    bool writeParts() override;
    std::optional<platform::Money> valueNow() const override;

private:
    QList<qint64> m_titles;
    bool m_customersTitles = false; // every pending title of the customer, found by him
    QVariant m_vendedor;
};

// The reconciliation of the pending titles chosen in the cash desk's list:
// the parts may not pass the titles' sum.
class TfrmParcelamentoConciliacaoSelecionado : public TfrmParcelamentoConciliacao
{
    Q_OBJECT

public:
    explicit TfrmParcelamentoConciliacaoSelecionado(QWidget *owner = nullptr);

protected:
    bool excessAccepted(int rows, platform::Money listed, platform::Money added) override;
    bool asksCreditOnClose() const override { return false; }
};
