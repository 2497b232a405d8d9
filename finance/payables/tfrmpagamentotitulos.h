/*
 * Declares the window that adapts ChequePaymentDialog to a payment covering a list of titles. The
 * payment arrives through prepare and is kept in the window, next to a supplier text and an amount
 * due. The overrides answer what the base dialog asks: which payables and amounts are meant, how
 * to search, and what to do on a refusal or a "no".
 */
#pragma once

#include "finance/payables/chequepaymentdialog.h"
#include "finance/payables/payablehandoffs.h"

// Several open titles of one supplier paid together with received cheques
// and cash; processing settles them all and hands the cheques over.
class TfrmPagamentoTitulos : public ChequePaymentDialog, public platform::Takes<ChequePaymentOfTitles>
{
    Q_OBJECT

public:
    explicit TfrmPagamentoTitulos(QWidget *owner = nullptr);
    void prepare(const ChequePaymentOfTitles &payment) override;

    void rgTipoChequeClick();

protected:
    QList<qint64> payables() const override;
    // A single key, where payables() gives a list: the two are not interchangeable.
    qint64 lineKey() const override;
    platform::Money due() const override;
    platform::Money discountInBalance() const override;
    QString notFoundQuestion() const override;
    QStringView searchWindow() const override;
    bool lookupAllowed() const override;
    void answeredNoToProcessing() override;
    bool payingPlaceRefused() override;
    void answeredNoToUndo() override;
    void workUndone() override;
    bool process(const finance::HolderLog &log, platform::Money credit,
                 platform::Money linesTotal) override;
    void processingRefused() override;
    void paymentGivenUp() override;

private:
    void readTitles();

    ChequePaymentOfTitles m_payment;
    QString m_fornecedor;
    platform::Money m_due;
};
