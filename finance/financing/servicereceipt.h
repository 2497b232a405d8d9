#pragma once

#include "platform/data/rowasread.h"
#include "platform/numbers/money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <stdexcept>

class QObject;

namespace platform {
class PrintJob;
class Query;
} // namespace platform

// Stand-alone service receipts: the figures, the settlement and the printout.
namespace finance {

// A line's total as the screen works it out: quantity x unit price.
platform::Money receiptLineTotal(int quantity, platform::Money unitPrice);

struct ServiceReceiptLine
{
    QString description;
    QString unit;
    int quantity = 0;
    platform::Money unitPrice;
    platform::Money total;
};

// A receipt as it is stored: what the printout shows and the settlement books.
struct ServiceReceipt
{
    qint64 number = 0;
    QDate date;
    QString customer, customerCity, customerState, customerCnpj;
    QString tradeName, companyName, message, companyCnpj, companyIe, companyCity, companyState;
    QList<ServiceReceiptLine> lines;
    platform::Money discount;

    platform::Money total() const; // the lines' totals
    platform::Money net() const { return total() - discount; }
};

// The receipt with its lines, its customer and the first company row, read
// from the database as they are now.
ServiceReceipt readServiceReceipt(qint64 codrecibo, QObject *owner);

// The printout (66 x 96): the company above, the customer, the amount in
// words, the lines, the discount and the net total, the place and date, and
// the line to sign. Lines that do not fit go on to further pages under the
// same heading.
void printServiceReceipt(platform::PrintJob &job, const ServiceReceipt &receipt);

// Why the receipt cannot be settled or cancelled: "" while it is neither.
QString receiptClosedRefusal(bool settled, bool cancelled);
extern const QString kReceiptClosedMessage;

// Settles the receipt as the window shows it, in one transaction: the
// receipt's row as the window read it (`receipt`) and the total of its lines
// it showed (`shownTotal`) must still hold under the receipt's lock (a line
// added, a discount changed, the receipt settled or cancelled at another
// workstation meanwhile: platform::sql::RowChanged says what, and nothing is
// written; ReceiptClosed for a receipt settled or cancelled when no window
// read it); it is stamped settled today, and one title born settled is
// written for its net value. Gives the title's key.
qint64 settleServiceReceipt(platform::sql::RowAsRead receipt, platform::Money shownTotal, QObject *owner);

// Cancels the receipt in one transaction, under the same check.
void cancelServiceReceipt(qint64 codrecibo, QObject *owner);

class ReceiptClosed : public std::runtime_error
{
public:
    ReceiptClosed();
};

// A discount larger than the lines it discounts would book a title of a
// negative value, money the shop owes for a service it sold: the settling
// is refused, nothing written, in these words.
class DiscountOverTotal : public std::runtime_error
{
public:
    DiscountOverTotal(platform::Money discount, platform::Money total);
    QString message() const { return QString::fromStdString(what()); }
};

} // namespace finance
