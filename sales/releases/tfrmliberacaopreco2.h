#pragma once

#include "app/handoffs.h"
#include "app/tfrmmodelo.h"

class QLineEdit;
class QPushButton;

// A supervisor releases a sale line whose price does not cover the product's
// cost: with a login that may release prices, the release is logged, the line
// goes into the order with its totals and, on an external sale, the stock is
// lowered at once. The opener gives the line (PriceRelease) and reads the
// order again when the dialog closes.
class TfrmLiberacaoPreco2 : public TfrmModelo, public platform::Takes<PriceRelease>
{
    Q_OBJECT

public:
    explicit TfrmLiberacaoPreco2(QWidget *owner = nullptr);

    QLineEdit *edtLogin = nullptr;
    QLineEdit *edtSenha = nullptr;
    QPushButton *BitBtn1 = nullptr; // "OK"
    QPushButton *BitBtn2 = nullptr; // "Cancelar"

    void prepare(const PriceRelease &line) override { m_line = line; }
    // Whether the line went into the order.
    bool released() const { return m_released; }

    void BitBtn1Click();
    void BitBtn2Click();

private:
    struct Supervisor
    {
        QVariant codusur;
        QString login;
        QString status;
        QString liberaPreco;
    };
    // The user of that login whose password hash the typed password matches.
    std::optional<Supervisor> findSupervisor(const QString &login, const QString &typed) const;
    bool release(const Supervisor &supervisor);

    PriceRelease m_line;
    bool m_released = false;
};
