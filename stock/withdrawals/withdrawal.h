#pragma once

#include "platform/numbers/money.h"

#include <QString>
#include <QVariant>

#include <optional>

// A withdrawal of raw material from the stores, and of damaged goods, apart
// from the window: reading what was typed and writing it all or nothing.
namespace withdrawals {

// The quantity typed: the decimal comma (thousands dots allowed), up to the
// four decimals the stock keeps. Nothing, with `refusal` set to what the user
// reads, for an empty text, text that is no number, a quantity not above zero
// or one with more decimals.
std::optional<platform::Money> typedQuantity(const QString &text, QString *refusal = nullptr);

// The lot typed: an empty box is lot 0; nothing for text that is no number.
std::optional<qint64> typedLot(const QString &text);

struct Request
{
    qint64 codprod = 0;
    platform::Money qt;
    QString qtTyped;  // the quantity as typed, for the damage's history
    qint64 lote = 0;
    bool damaged = false;
    QString remark;   // the damage's observation
};

// The parameters a damage books against.
struct DamageAccounts
{
    qint64 codcliEmpresa = 0; // the company as its own customer
    QVariant moedaDinheiro;   // the cash species
    QVariant contaAvaria;     // the account plan entry of damages
    // The account a cash closing gives the titles it takes: the damage's
    // receivable is written as taken by one already.
    QVariant contaVendas;
};

// The history line of a damage's payable (its receivable takes it without accents).
QString damageHistory(qint64 codprod, const QString &descricao, const QString &qtTyped, const QString &login);

// The damage's value: the product's cost times the quantity, at the cent.
platform::Money damageValue(double pcusto, platform::Money qt);

enum class Outcome {
    Done,
    NoProduct, // the product is gone
    NoCost,    // a damage of a product with no cost price (as it is now)
};

// In one transaction: the product's row locked and read again, its stock
// lowered with its raw-material history row, and for a damage the settled
// payable on the damage account and the settled receivable of the company
// to itself, both of the cost times the quantity. Nothing is written unless
// everything is.
Outcome withdraw(const Request &request, const DamageAccounts &accounts = {});

} // namespace withdrawals
