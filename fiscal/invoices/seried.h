#pragma once

#include "platform/numbers/money.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace platform {
class Connection;
namespace sql {
struct RowAsRead;
}
} // namespace platform

// Serie D slips and pre-printed invoices issued on paper, typed afterwards so
// that they count in the invoice tables and the fiscal stock: a document is an
// nfsaidas row with its lines; each line takes its quantity off the product's
// fiscal stock while it exists. The number is the paper's: no counter is read
// or advanced. Every step is one transaction on the locked header, so a
// document another workstation deleted or cancelled meanwhile is not changed.
namespace invoicing::seried {

inline const QString kSerieNotaFiscal = QStringLiteral("NF1");
inline const QString kSerieCupom = QStringLiteral("D");

enum class Outcome {
    Done,
    Gone,      // deleted meanwhile
    Cancelled, // cancelled as an outgoing invoice: it no longer changes
};

// A new document of the series, dated today, number 0, the parameters' sale
// CFOP within the state; gives its key.
qint64 create(const QString &serie, platform::Connection *connection = nullptr);

// The header itself is saved by its window's dataset, over the row as the
// window read it (a line's first customer, number, date and CFOP taken in as
// read; see addLine).

struct Line
{
    qint64 codprod = 0;
    double qt = 0;
    platform::Money prvenda;
    double aliqicms = 0;
    double bsicms = 0;
    double vlicms = 0;
    double total = 0;
    // As the header shows them now.
    QDate date;
    qint64 numnota = 0;
    QString serie;
    QString cfop;
    qint64 codcli = 0;
};

// The line, with the product's unit, CST and average cost, and its quantity
// off the product's fiscal stock; a header never saved takes the line's
// customer, number, date and CFOP, so that the document is found should it
// be left before its Save.
Outcome addLine(qint64 numtranssaida, const Line &line, platform::Connection *connection = nullptr);
// The line off the document and its quantity back to the fiscal stock, only
// as the grid showed it: compared under its lock, a change meanwhile throws
// platform::sql::RowChanged with nothing written.
Outcome deleteLine(qint64 numtranssaida, const platform::sql::RowAsRead &line,
                   platform::Connection *connection = nullptr);
// The document and its lines, their quantities back to the fiscal stock
// (a cancelled document's were given back by its cancellation).
Outcome remove(qint64 numtranssaida, platform::Connection *connection = nullptr);

// The ICMS of a line: quantity x price x rate / 100 when the rate is above 0.
double icmsValue(double qt, double price, double rate);

} // namespace invoicing::seried
