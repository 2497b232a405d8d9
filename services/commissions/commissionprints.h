#pragma once

#include "platform/numbers/money.h"

#include <QDate>
#include <QString>

class QWidget;

namespace platform {
class ReportRows;
}

namespace services {

// The receipt a salesperson signs for the commission settled.
struct SettlementReceipt
{
    QString nome; // full name
    QString cpf;
    platform::Money comissao;
    QString historico; // the additional history as typed
    QString fantasia;  // the company's
    QString razaosocial;
    QString cnpj;
    QString cidade;
    // The day the receipt says the salesperson was paid, beside the town: the
    // server's day, the day the commission payable is booked on.
    QDate dia;
};
void printSettlementReceipt(QWidget *parent, const SettlementReceipt &receipt);
// The most letters the additional history is typed with: as many as the
// receipt's lines for it hold, condensed, of most words a clerk types.
constexpr int kReceiptHistoryLetters = 300;
// Whether the receipt holds the whole of the history, on its lines from 19
// to 25 under what the commission refers to (at 12 cpi, else condensed).
bool receiptHoldsHistory(const SettlementReceipt &receipt);

// The conference of one salesperson's open lines, one row per order and
// product, every second line, a rule between orders.
struct ConferenceHeader
{
    QString d1; // the period as typed
    QString d2;
    QString vendedor;
};
void printConference(QWidget *parent, const platform::ReportRows &rows,
                     const ConferenceHeader &header);

} // namespace services
