#pragma once

// Fills a company database, made by the program's own schema, with the
// business of a shop after years of use and everything the benchmarks read:
// sections, departments and products, customers, orders with their lines,
// receivable titles with their species, cheques and holder log, the stock
// movements of the order lines with a year of purchases and a count,
// payables, deposits, price releases, the last year's invoices with a busy
// month among them, the cash boxes' movements and a bank's statement. Every
// value comes from the seed and the row's number, keys included, so the same
// seed gives the same database however the parts were shared out. The rows
// are written set-based (INSERT ... SELECT over MariaDB's sequence tables),
// each column as the benchmarks want it (nothing is rewritten afterwards),
// in parts small enough for the connection's read timeout, several parts at
// once on connections of their own, with the big tables' secondary indexes
// and the kept totals' triggers away meanwhile; once the rows are in, the
// indexes are built again, each as the schema defines it, and the totals
// are summed from the rows.

#include <QDate>
#include <QString>

#include <functional>

namespace platform {
class Connection;
}

namespace bench {

struct DataSizes
{
    int sections = 40;
    int products = 100000;
    int customers = 50000;
    int orders = 1000000;         // each with 3 to 8 lines, each line with its stock movement
    QDate lastDay = QDate(2026, 12, 31); // the orders run over the three years before it
    quint32 seed = 1;
    int connections = 4;     // parts written at once
    int rowsPerPart = 100000; // products or customers in a part; a fifth of it orders
};

// Told after each part: the table, the rows it holds now, and the seconds
// since the filling began.
using Progress = std::function<void(const QString &table, qint64 rows, double seconds)>;

// Fills the current database of the connection, which the schema has just
// made, and marks it filled; returns the seconds taken. Throws
// platform::DatabaseError when a part fails, leaving the database unmarked.
double generate(platform::Connection &connection, const DataSizes &sizes,
                const Progress &progress = {});

// Whether the current database of the connection was filled to the end.
bool filled(platform::Connection &connection);

// Whether it was filled by this generator, with everything the benchmarks
// read (an earlier one left part of it to the benchmarks themselves).
bool complete(platform::Connection &connection);

// The totals the triggers keep of the order lines and of the titles
// (resumovendas, resumotitulos) summed afresh from the rows, as their schema
// change sums them: the days a month at a time on `connections` connections
// at once, then the months from the days and the years from the months. The
// one step of the fill that knows the totals' shape.
void buildKeptTotals(platform::Connection &connection, int connections, const Progress &progress = {});

} // namespace bench
