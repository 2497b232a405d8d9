#pragma once

#include "sales/loads/trippaymentwindow.h"

// A trip expense of the current load: paid out of the cash box, on the
// management account typed (the parameters' trip-expense account proposed).
class TfrmLancContaPagarLote : public TripPaymentWindow
{
    Q_OBJECT

public:
    explicit TfrmLancContaPagarLote(QWidget *owner = nullptr);

    platform::Query *qryConta = nullptr;
    QLineEdit *edtCodConta = nullptr;
    QLabel *lblConta = nullptr;

    void edtCodContaExit();

protected:
    void addFields(QList<QPair<QString, QWidget *>> &rows) override;
    void book(platform::Money valor, QDate day, qint64 codlote) override;
    bool entryRefused() override;

private:
    void lookUpAccount();
};

// A voucher handed to the current load's employee on account of the trip,
// out of the user's cash box, on the parameters' trip-voucher account.
class TfrmLancValesViagem : public TripPaymentWindow
{
    Q_OBJECT

public:
    explicit TfrmLancValesViagem(QWidget *owner = nullptr);

    platform::Query *qryFuncionario = nullptr;

protected:
    void book(platform::Money valor, QDate day, qint64 codlote) override;
    bool entryRefused() override;
    QString appendedToHistory() const override;

private:
    qint64 m_account = 0; // as entryRefused found them
    qint64 m_cashBox = 0;
};
