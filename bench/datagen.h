#pragma once

// Fills a company database, made by the program's own schema, with the
// business of a shop after years of use: sections and products, customers,
// orders with their lines, receivable titles with their holder log, and the
// stock movements of the order lines. Every value comes from the seed and
// the row's number, so the same seed gives the same database. The rows are
// written set-based (INSERT ... SELECT over MariaDB's sequence tables), in
// parts small enough for the connection's read timeout.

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
    int orders = 1000000;         // each with 3 to 8 lines
    qint64 stockMovements = 5000000;
    QDate lastDay = QDate(2026, 12, 31); // the orders run over the three years before it
    quint32 seed = 1;
};

// Told after each part: the table, the rows it holds now, and the seconds
// since the filling began.
using Progress = std::function<void(const QString &table, qint64 rows, double seconds)>;

// Fills the current database of the connection; returns the seconds taken.
double generate(platform::Connection &connection, const DataSizes &sizes,
                const Progress &progress = {});

} // namespace bench
