#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {
class Connection;
}

// A supplier's order sent as a text file of fixed columns, one product a
// line: its lines become lines of the order being typed, each product found
// by the end of its manufacturer code.
namespace invoicing::supplierfile {

// One line of the file: manufacturer code (1-11), quantity (12-21), unit
// price (23-32) and line total (34-43), numbers with a decimal point.
struct FileLine
{
    QString code;
    double qt = 0;
    double punit = 0;
    double total = 0;
};

// The line read; none when it has no code or a figure is blank or does not
// read. A line that ends before position 43 gives the figures it holds, as
// they stand. A figure that is no plain decimal ("nan", "inf", "1e300") or
// is past what the order keeps puts its reason, in the clerk's words, into
// `refusal`.
std::optional<FileLine> parseLine(const QString &text, QString *refusal = nullptr);

struct Refused
{
    int line = 0; // counted from 1
    QString reason;
};

struct Result
{
    int read = 0;
    int imported = 0;
    QList<Refused> refused;
    QList<int> alreadyImported; // lines (from 1) that went in at an earlier import
    QStringList importedLines;  // the texts of the lines that went in now
};

// Every line of the file into the order, all or nothing: each readable line
// whose product is found becomes an order line at the file's quantity, price
// and total, the product's day of last sale and the customer's day of last
// visit set to today, then the order's totals. A blank line is skipped.
// `importedBefore` holds the texts of the lines an earlier import of a file
// put into this order (Result::importedLines): a file kept after a refused
// line and imported again once mended leaves those, each as many times as it
// went in. A line with the figures of one typed on the order, or the same
// line twice in a file, goes in like any other.
// `advance` is told the number of the file's lines gone through after each.
Result import(qint64 numped, qint64 codcli, const QStringList &lines, const QStringList &importedBefore = {},
              const std::function<void(int)> &advance = {}, platform::Connection *connection = nullptr);

// The message told at the end of an import.
QString summary(const Result &result);

} // namespace invoicing::supplierfile
