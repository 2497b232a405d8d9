#pragma once

#include "app/handoffs.h"
#include "app/paymentpartswindow.h"
#include "platform/data/datasetmodel.h"
#include "platform/windowregistry.h"

#include <QDate>

class QLabel;
class QLineEdit;

namespace platform {
class DateEdit;
} // namespace platform

// How the customer will pay a sales order, typed as it is saved: installments
// with their number, species, due date and value, stored at once as the
// order's payment plan (work rows of cadformapag, tipo 1) for the cash desk's
// split to complete. It neither makes titles nor checks credit; a sum other
// than the order's total is allowed, an excess only after a question.
class TfrmParcelasPedido : public PaymentPartsWindow, public platform::Takes<OrderInstallments>
{
    Q_OBJECT

public:
    explicit TfrmParcelasPedido(QWidget *owner = nullptr);

    void prepare(const OrderInstallments &order) override;

    QLabel *Label4 = nullptr;  // the customer
    QLabel *Label3 = nullptr;  // the order's net total
    QLabel *Label10 = nullptr; // the order

    QLineEdit *edtQtParcelas = nullptr;
    platform::DateEdit *edtDtPartida = nullptr;
    QLineEdit *edtQtDias = nullptr;

    void edtQtParcelasExit();
    void edtQtDiasExit();
    void edtValorExit();
    void Button1Click();
    void SpeedButton1Click();

protected:
    qint64 numped() const override { return m_order.numped; }
    qint64 codcli() const override { return m_order.codcli.toLongLong(); }
    void refresh() override;

private:
    void createControls();
    void layOut();
    void connectHandlers();

    bool leavesTypedPart();

    OrderInstallments m_order;
    // A value typed, or proposed and kept, since the last part was added.
    bool m_partTyped = false;
    // The server's day the dialog opened on: due dates are proposed from it.
    QDate m_today;
};
