#pragma once

#include "app/handoffs.h"
#include "finance/cashdesk/partsdialog.h"
#include "platform/windowregistry.h"

// The species exchange of open titles: the cashier types the parts that pay
// them in other species (cash, cheques, cards...); closing writes the parts
// as new titles of the highlighted title's order, each logged in the holder
// log, settles the cash parts at once, books an excess as credit and deletes
// the titles exchanged.
class TfrmTrocaNumerarios : public PartsDialog, public platform::Takes<TitlesToExchange>
{
    Q_OBJECT

public:
    explicit TfrmTrocaNumerarios(QWidget *owner = nullptr);

    void prepare(const TitlesToExchange &titles) override;

protected:
    bool checksBankOnExit() const override { return true; }
    bool excessAccepted(int rows, platform::Money listed, platform::Money added) override;
    bool writeParts() override;
    std::optional<platform::Money> valueNow() const override;

private:
    TitlesToExchange m_titles;
    QList<qint64> m_keys;
};
