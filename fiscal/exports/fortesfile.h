#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The file the Fortes accounting system imports: for a period, the
// participants, products with their units, and invoices with their items, of
// the incoming invoices, the outgoing ones or both, between a header and a
// trailer that counts the lines.
namespace fortes {

struct Request
{
    QDate first;
    QDate last;
    bool incoming = true;
    bool outgoing = true;
    QDate today;
};

struct Written
{
    int records = 0; // the file's lines, header and trailer with them
    int participants = 0;
    int products = 0;
    int invoices = 0;
    int items = 0;
};

// Writes the file at `path`, put in place whole once its last line is
// written; nullopt, with the reason in `reason`, when it cannot be written
// (nothing of it reaches `path`).
std::optional<Written> write(const Request &request, const QString &path, QString *reason = nullptr);

} // namespace fortes
