#pragma once

#include "platform/data/datasetmodel.h"

#include <QList>
#include <QString>
#include <QVariant>

class QWidget;

namespace platform {
class PrintJob;
class Query;
class ReportRows;
}

// What the positivation windows share: the counted orders of a period (in
// statistics, taken in the period, of a registered customer and a
// registered salesperson) summed per customer, and the printout.
namespace positivation {

// The customers' list, of every salesperson or of one (an invalid code):
// codcli, cliente, qtde, valor and positiva (1), most orders first.
void openCustomers(platform::Query *list, const QDate &d1, const QDate &d2, const QVariant &codfunc);
// The analysis of every salesperson: the customers' list, as above, and the
// salespeople's (codfunc, nome, qtde, valor, positiva, most customers
// first), of the period's pairs grouped once.
void openAnalysis(platform::Query *customers, platform::Query *salespeople, const QDate &d1, const QDate &d2);
// The grids' columns of the two lists, titled as the printouts head them.
QList<platform::GridColumn> customerColumns();
QList<platform::GridColumn> salespersonColumns();
// The footer's qtde, valor and positiva added up from the customers' list.
void openTotals(platform::Query *totals, const platform::Query &customers);

struct Printout
{
    QString d1;
    QString d2;
    QString vendedor; // the drill-down's salesperson; empty for the analysis
    QVariant qtde;
    QVariant valor;
    QVariant positiva;
};
// The salespeople's (analysis) or the customers' (drill-down) lines and the totals.
void print(platform::PrintJob &job, const platform::ReportRows &rows, const Printout &printout, bool bySalesperson);

} // namespace positivation
