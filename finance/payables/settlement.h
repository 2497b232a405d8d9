#pragma once

#include "platform/data/rowasread.h"
#include "platform/numbers/money.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <stdexcept>

namespace platform {
class Connection;
}

// The arithmetic and the writing of the settlement of payables (contaspagar).
namespace finance {

// What a title settled in full pays: its value with the interest added and
// the discount taken.
platform::Money settledAmount(platform::Money valor, platform::Money juros,
                              platform::Money desconto);

// Why a full settlement of that amount cannot be written, or "" when it can.
QString settlementRefusal(platform::Money vlpago);

// A part paid of an open title: the paid title keeps its value and records the
// part; a new open title carries the balance.
struct PartSplit
{
    platform::Money paid;
    platform::Money balance;
};
// nullopt when the part is not above zero or leaves no balance above zero.
std::optional<PartSplit> splitPart(platform::Money valor, platform::Money paid);

// Refused by the partial payment; also a title no longer open.
class SettlementRefused : public std::runtime_error
{
public:
    // `endsPayment`: the payment as built can never be processed (its title
    // changed since it was read).
    explicit SettlementRefused(const QString &message, bool endsPayment = false);
    QString message() const { return m_message; }
    bool endsPayment() const { return m_endsPayment; }

private:
    QString m_message;
    bool m_endsPayment = false;
};

extern const QString kPartRefusal;     // nothing left to pay, or nothing paid
extern const QString kAlreadySettled;  // another workstation settled the title first

// What differs between a title as a window showed it and as it is now (each
// column by name), in the clerk's words: the first column that differs, with
// both figures ("o valor: 25,00 na tela, 30,00 agora"); empty when none does.
QString titleDifference(const QVariantMap &shown, const QVariantMap &now,
                        platform::Connection *connection = nullptr);
// The title changed since the settlement window read it; `what` as
// titleDifference tells it.
QString titleChangedElsewhere(const QString &what);

// Locks the payable for a settlement the settlement window writes with more
// than its own row (the cheques of a payment handed over with it), and reads
// it again whole: the settlement stands on the row as the window read it
// (`asRead`, each column by name, as a read of the same columns gives it).
// Throws SettlementRefused (kAlreadySettled) when it is gone or settled, and
// (titleChangedElsewhere, ending the payment) when any column holds something
// else now, before anything is written. Runs in the caller's transaction.
void lockPayableAsRead(qint64 coddebito, const QVariantMap &asRead,
                       platform::Connection *connection = nullptr);

struct PartPayment
{
    qint64 coddebito = 0;
    platform::Money paid;
    QVariant moeda;      // the species' codmoeda
    QVariant codbanco;   // the cash box or bank the money left
    QString historico;   // of the paid part
    // The title as the window showed it, with the balance shown (its value
    // less what is paid); none for a part no window showed.
    std::optional<platform::sql::RowAsRead> asShown = std::nullopt;
};

// Settles the part paid of an open payable and opens a new payable for the
// balance, with the title's supplier, dates, account, type, note data and
// history as it was; one transaction, the title locked while it runs. Gives
// the new title's key. Throws SettlementRefused (a part not above zero, no
// balance left, a title no longer open, the title not as the window showed
// it or its balance no longer the one shown) and platform::DatabaseError.
qint64 payPart(const PartPayment &payment, platform::Connection *connection = nullptr);

} // namespace finance
