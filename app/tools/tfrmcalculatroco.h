#pragma once

#include "app/tfrmmodelo.h"
#include "platform/numbers/money.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// The change calculator: the debt and the amount paid give the change and its
// notes and coins.
class TfrmCalculaTroco : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmCalculaTroco(QWidget *owner = nullptr);

    QLabel *lblHora = nullptr;
    QPushButton *btnSair = nullptr;
    QLineEdit *edtVlDivida = nullptr;
    QLineEdit *edtVlPago = nullptr;
    QLabel *lblTroco = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QTimer *Timer1 = nullptr;

    platform::Money divida() const { return m_divida; }
    platform::Money pago() const { return m_pago; }
    platform::Money troco() const { return m_troco; }

    void edtVlDividaExit();
    void edtVlPagoExit();
    void Timer1Timer();
    void btnSairClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The typed amount; throws platform::ConversionError when it is no number.
    platform::Money readAmount(QLineEdit *edit);

    platform::Money m_divida;
    platform::Money m_pago;
    platform::Money m_troco;
};
