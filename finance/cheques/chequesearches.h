#pragma once

#include "app/searchdialog.h"

class QButtonGroup;
class QGroupBox;

// The customers' cheques that may go into custody or a deposit (or, for the
// searches of the supplier payments, that a supplier may be paid with), by the
// beginning of the customer's name or of the cheque's number; the pick is the
// cheque's title code.
class ChequeSearch : public SearchDialog
{
    Q_OBJECT

public:
    QGroupBox *RadioGroup1 = nullptr; // "Filtros:": Cliente, Nº Cheque
    QButtonGroup *filtros = nullptr;
    void RadioGroup1Click();
    void search() override;

protected:
    ChequeSearch(QWidget *owner, const QString &objectName);
    // pick: the conditions a cheque meets to be listed (finance::chequestate).
    ChequeSearch(QWidget *owner, const QString &objectName, const QString &caption,
                 const QString &pick);

private:
    QString m_pick;
};

// From the custody window.
class TfrmBuscaCheque3 : public ChequeSearch
{
    Q_OBJECT

public:
    explicit TfrmBuscaCheque3(QWidget *owner = nullptr);
};

// From the deposit window.
class TfrmBuscaCheque4 : public ChequeSearch
{
    Q_OBJECT

public:
    explicit TfrmBuscaCheque4(QWidget *owner = nullptr);
};

// The reference list of banks (bancos) by the beginning of the name; the pick
// is the bank's number.
class TfrmProcBanco : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcBanco(QWidget *owner = nullptr);

protected:
    TfrmProcBanco(QWidget *owner, const QString &objectName, const QString &caption);
};

// The same list for the deposit window.
class TfrmProcBanco2 : public TfrmProcBanco
{
    Q_OBJECT

public:
    explicit TfrmProcBanco2(QWidget *owner = nullptr);
};
