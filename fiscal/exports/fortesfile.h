#pragma once

#include <QDate>
#include <QStringList>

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

struct Built
{
    QStringList lines;
    int participants = 0;
    int products = 0;
    int invoices = 0;
    int items = 0;
};

Built build(const Request &request);

} // namespace fortes
