#pragma once

#include "app/paymentpartswindow.h"
#include "finance/cashdesk/billing.h"
#include "platform/numbers/money.h"

#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace finance::cashdesk {
struct ReplaceResult;
}

// The dialogs in which the cashier types the parts that pay an order or
// several titles at once (the checkout split, the reconciliations of pending
// titles, the species exchange of open titles): the parts are kept as work
// rows of one order until "Sair" writes them in place of the titles. What
// they differ in (which species, which checks on a part, whether an excess
// may be added, what closing writes) is left to each window.
class PartsDialog : public PaymentPartsWindow
{
    Q_OBJECT

public:
    QLabel *lblCliente = nullptr;
    QLabel *lblValor = nullptr;
    QLabel *lblPedido = nullptr;
    QLabel *lblCodCli = nullptr; // only in an order's header
    QLineEdit *Edit1 = nullptr; // "Histórico Global:", only where the titles get one

    void edtNumBancoExit();
    void Button1Click();
    void SpeedButton1Click();

protected:
    struct Options
    {
        QString caption;
        bool globalHistory = false; // shows the history every new title gets
        bool orderHeader = false;   // an order's header: its customer's code too
        bool colonCaptions = false; // "Nº Cheque:" and "Nº Banco:"
        const char *parameters = "CodCliConsumidor"; // the parameters' columns the window reads
    };
    PartsDialog(QWidget *owner, const Options &options);

    // Shows the titles' customer, value and order and lists the order's parts.
    void start(qint64 numped, qint64 codcli, const QString &cliente, platform::Money value);
    void refresh() override;
    qint64 numped() const override { return m_numped; }
    qint64 codcli() const override { return m_codcli; }
    platform::Money value() const { return m_value; }
    // The value as it was read, before it was taken to the cent.
    platform::Money valueAsRead() const { return m_valueAsRead; }

    // Whether leaving the bank number checks it (else only "&Adicionar" does).
    virtual bool checksBankOnExit() const { return false; }
    // Checks of a part of the species' `type` before its cheque and excess
    // (telling the user why not).
    virtual bool partAccepted(const QString &, platform::Money) { return true; }
    // Whether a part of `added` may join `rows` parts summing `listed`, the
    // user asked where the window asks.
    virtual bool excessAccepted(int rows, platform::Money listed, platform::Money added) = 0;
    // Whether closing with the parts above the value asks to book the excess
    // as credit (else it writes the parts as they are).
    virtual bool asksCreditOnClose() const { return true; }
    // Writes the parts in place of the titles; true when the dialog may close.
    virtual bool writeParts() = 0;
    // Tells the user what stopped the writing of parts in place of titles;
    // true when the dialog may close.
    bool replaced(const finance::cashdesk::ReplaceResult &result);
    // The parts as the grid showed them when the clerk closed the dialog:
    // what closing writes, held under the parts' lock.
    const finance::cashdesk::ShownParts &partsShown() const { return m_partsShown; }
    // The value of what the parts pay as it is stored now (none where the
    // window does not follow it, or it is gone): held, with the parts, to
    // what the dialog shows when "Sair" is pressed.
    virtual std::optional<platform::Money> valueNow() const { return std::nullopt; }
    // How a refusal names that value ("O valor do pedido").
    virtual QString valueName() const { return QStringLiteral("O valor dos títulos"); }
    // Tells what changed at another workstation and shows the value and the
    // parts as they now are, so that the next "Sair" closes on them; the
    // dialog stays open.
    void changedElsewhere(const QString &changed, std::optional<platform::Money> valueNow = std::nullopt);
    // Shows `value` as the value the parts pay, the balance with it.
    void showValue(platform::Money value);
    // Whether a cheque's bank typed (a number of the bank list; none when
    // empty or 0) names a bank of the list.
    static bool bankNamed(const QString &typed);

    bool eventFilter(QObject *watched, QEvent *event) override;

    QVBoxLayout *m_body = nullptr; // the entry, the totals and the grid, top to bottom

private:
    void createControls(const Options &options);
    void layOut(const Options &options);
    void connectHandlers();
    bool bankKnown() const;
    void refuseUnknownBank();

    qint64 m_numped = 0;
    qint64 m_codcli = 0;
    platform::Money m_value;
    platform::Money m_valueAsRead;
    bool m_inExit = false;
    finance::cashdesk::ShownParts m_partsShown;
};
