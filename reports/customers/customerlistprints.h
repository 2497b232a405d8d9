#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace platform {
class PrintJob;
class ReportRows;
}

// What the customers-by-salesperson listing prints besides its rows: the
// filters as the header shows them and, when it goes city by city, the
// cities in their order (a null city among them).
struct SalespersonCustomers
{
    QString cidade;
    QString vendedor;
    QString tipo;
    QString periodo;
    bool byCity = false;
    QList<QVariant> cities;
};

// Each customer's block with its last order; by city, each city's heading
// before its customers (the rows ordered by city first).
void printSalespersonCustomers(platform::PrintJob &job, const platform::ReportRows &customers,
                               const SalespersonCustomers &list);

// Four lines a customer and the count at the end, under the branch's name.
void printBranchCustomers(platform::PrintJob &job, const platform::ReportRows &customers, const QString &ramo);
