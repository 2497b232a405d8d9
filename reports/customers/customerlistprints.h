#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace platform {
class PrintJob;
class ReportRows;
}

// What the customers-by-salesperson listing prints besides its rows: the
// filters as the header shows them and, when it goes city by city, the
// cities in their order (a null city among them) with the rows of each.
struct SalespersonCustomers
{
    QString cidade;
    QString vendedor;
    QString tipo;
    QString periodo;
    bool byCity = false;
    QList<QVariant> cities;
    // The customers of one city of the list, in their order: those the
    // database holds for that city, so spellings it takes for one city (case,
    // accents, trailing blanks) print under one heading, as the grid lists
    // them. Valid until the next call.
    std::function<const platform::ReportRows &(const QVariant &city)> cityRows;
};

// Each customer's block with its last order; by city, each city's heading
// before its customers (list.cityRows; `customers` is then not read).
void printSalespersonCustomers(platform::PrintJob &job, const platform::ReportRows &customers,
                               const SalespersonCustomers &list);

// Four lines a customer and the count at the end, under the branch's name.
void printBranchCustomers(platform::PrintJob &job, const platform::ReportRows &customers, const QString &ramo);
