#pragma once

#include "app/searchdialog.h"

class RadioGroup;

// The received cheques a supplier may still be paid with, by the beginning of
// the customer's name or of the cheque's number; the pick goes into the
// payment dialog's "Lançamento:" and runs its cheque lookup. The one-title and
// the several-titles payments each open their own.
class ChequeSearch : public SearchDialog
{
    Q_OBJECT

public:
    RadioGroup *RadioGroup1 = nullptr;
    void RadioGroup1Click();

protected:
    ChequeSearch(QWidget *owner, const QString &objectName, const QString &caption);
    void bindSearch(const QString &text) override;
};

class TfrmBuscaCheque : public ChequeSearch
{
    Q_OBJECT

public:
    explicit TfrmBuscaCheque(QWidget *owner = nullptr);
};

class TfrmBuscaCheque2 : public ChequeSearch
{
    Q_OBJECT

public:
    explicit TfrmBuscaCheque2(QWidget *owner = nullptr);
};
