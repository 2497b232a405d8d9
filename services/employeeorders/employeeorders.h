#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

namespace platform {
class ReportRows;
}
namespace platform::sql {
struct RowAsRead;
}

// Orders employees bought on account (pedido.codfuncdeb names the employee):
// the list by the employee's name, the signed order form, the printed list
// and the cancellation on the day the order was taken.
namespace services {

// The orders of the employees whose name starts with :nome, newest first.
extern const char *const kEmployeeOrders;
// One order's lines with their products (:numped, :codfuncdeb).
extern const char *const kEmployeeOrderLines;

enum class Cancellation {
    Cancelled,
    NotToday, // only the day it was taken
    Gone,     // cancelled meanwhile at another workstation
    Repaid,   // its voucher already repaid: the repayment would keep no voucher
};

// Takes the order back whole, in one transaction: the stock its lines took
// goes back through the stock writer, and the order, its lines, the
// employee's voucher and its payable are deleted. The order's day is read
// again under lock.
// With `listed`, the order as the list showed it: changed meanwhile (its
// value by a line another desk gave it), nothing is deleted and
// platform::sql::RowChanged names what changed.
Cancellation cancelEmployeeOrder(qint64 numped, const platform::sql::RowAsRead *listed = nullptr);

// The order form, two copies on a page, to be signed. `order` holds one row
// of the list; `lines` the order's lines.
void printEmployeeOrder(QWidget *parent, const platform::ReportRows &order, int row,
                        const platform::ReportRows &lines);
// The list of orders with their count and total.
void printEmployeeOrders(QWidget *parent, const platform::ReportRows &orders);

} // namespace services
