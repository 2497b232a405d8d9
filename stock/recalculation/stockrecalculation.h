#pragma once

#include <QDate>

namespace platform {
class Connection;
}

// The two stock figures rebuilt from the documents kept in the database, for
// every product at once: a few statements over all products, in one
// transaction, so that a failure leaves every figure as it was and a second
// run gives the same figures as the first.
namespace recalculation {

// The physical stock of every product: the lines of stock-updated
// incoming documents whose type moves it ('B', 'AB'), less what every order's
// movement rows took ('PN', 'EN', 'SP': its Save, its billing, the order
// edit, the external release, its exchanges), plus what the applied
// inventory counts set it by (their 'EI'/'SI' rows), plus the lines of the
// production sheets that moved it, the raw-material movements (withdrawals,
// production orders started; negative) and the products finished by
// production orders, plus the used goods of the exchanges a billing netted,
// plus what the start-up set back (stock::correctAtStartup).
// Receipts, sales, returns, "nota a negociar" invoices and used goods count
// as far as each of their rows and lines records that it moved the stock
// (resale products, when it was written), whatever the product's flag is
// now. The change is written through the stock writer, a row for each
// product whose figure moves (no count's number on it: the readers of the
// counts leave it out), so the log still adds up to the stock. Gives the
// products whose figure changed.
int rebuildPhysical(platform::Connection *connection = nullptr);

// The fiscal stock of every product: the previous year's applied conference
// counts, when there are any (and then only this year's documents), plus the
// stock-updated incoming documents of the types with 'A' (the lines that
// record they moved it: resale products at the update; a
// return of a sale "a negociar" by the company's own entry invoice its update
// wrote), less the outgoing goods invoices of normal purpose not cancelled,
// plus the company's own entry invoices (each by its own lines, whatever its
// header's customer and number say: a Serie D document's lines count from
// when they are typed), plus what the saved production sheets made and less
// what they consumed (a sheet still open has moved nothing), plus what the
// production orders finished. The current year is the server's.
int rebuildFiscal(platform::Connection *connection = nullptr);

// Whether the previous year of `today` has an applied conference count: the
// fiscal figures then start from it.
bool startsFromCount(const QDate &today, platform::Connection *connection = nullptr);

} // namespace recalculation
