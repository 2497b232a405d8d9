#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace platform {
class PrintJob;
class Query;
} // namespace platform

// The entry note of goods coming back from a "nota a negociar", printed on
// the company's pre-printed form at the form's own fixed places (not by the
// layout register of the other invoices).
namespace returnnote {

struct Item
{
    QString codprod, descricao, und;
    double qtent = 0, prcompra = 0;
};

struct Note
{
    QVariantMap fields; // the note with its supplier, by column name (lower case)
    QString cfopDescription;
    QList<Item> items;
    double quantity = 0; // sum of the lines' quantities
    double weight = 0;   // sum of quantity x the product's weight
    bool ownObservation = false;
    QString observation; // the free text, when it is to be used
    QString companyAddress;
    QDateTime now;
};

// The form holds this many items (lines 17 to 35).
constexpr int kItemLines = 19;

// Lays the note on page 1 of the job; false when items were left out because
// the form had no room for them.
bool lay(platform::PrintJob &job, const Note &note);

// The note's fields from a row, by lower-case column name.
QVariantMap fieldsOf(const platform::Query &row);

} // namespace returnnote
