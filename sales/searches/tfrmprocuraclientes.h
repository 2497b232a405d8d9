#pragma once

#include "app/searchdialog.h"

// The customer search of the counter sale: the customers whose name begins
// with the typed text; the pick names the sale's customer.
class TfrmProcuraClientes : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcuraClientes(QWidget *owner = nullptr);

    // Both put the code into the sale's customer field and leave the focus
    // there; a double-click runs the customer step at once, Enter leaves it
    // to when the field is left.
    void pick() override;
    void pickByEnter() override;

private:
    void pickInto(bool runStep);
};
