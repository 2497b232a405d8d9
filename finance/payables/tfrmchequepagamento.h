#pragma once

#include "finance/payables/chequepaymentdialog.h"
#include "finance/payables/payablehandoffs.h"

// The title being settled paid with received cheques and cash: once the
// lines pay it exactly (or beyond, as the supplier's credit), processing
// presses the settlement's Salvar, which settles the title and hands the
// cheques over in one transaction.
class TfrmChequePagamento : public ChequePaymentDialog, public platform::Takes<ChequePaymentOfTitle>
{
    Q_OBJECT

public:
    explicit TfrmChequePagamento(QWidget *owner = nullptr);
    void prepare(const ChequePaymentOfTitle &payment) override;

protected:
    QList<qint64> payables() const override;
    qint64 lineKey() const override;
    platform::Money due() const override;
    platform::Money discountInBalance() const override;
    QString notFoundQuestion() const override;
    QStringView searchWindow() const override;
    void answeredNoToProcessing() override;
    void answeredNoToUndo() override;
    void workUndone() override;
    bool process(const finance::HolderLog &log, platform::Money credit,
                 platform::Money linesTotal) override;
    void processingRefused() override;
    void paymentGivenUp() override;

private:
    ChequePaymentOfTitle m_payment;
};
