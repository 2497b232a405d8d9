#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace platform {
class Connection;
}

// The day's stock snapshot (estoque): each product's stock, fiscal stock,
// cost price and accounting cost as they stood on a day. A product whose
// figures did not change since the last snapshot gets no new row: its row
// stands for every later snapshot day up to its dtfinal (db/90), so that a
// snapshot after a quiet night writes little. A row with no dtfinal stands
// for its own day alone (the rows the fiscal inventory adds or keeps apart).
// Every reader of a day's rows reads them through dayRows, and every writer
// of one day's figures first keeps that day apart (keepDayApart), so that
// each day reads as one row per product written that day would.
namespace stock::snapshot {

// The rows of the day bound as :dia, as a derived table under `alias`, with
// estoque's columns (dtestoque is the day read); `condition` on the rows'
// alias e, when given (one product's row).
QString dayRows(const QString &alias, const QString &condition = {});

// Takes today's snapshot (the server's date) unless today already has one or
// rows of its own: a row for each resale product whose figures differ from
// its row still holding (or that has none), and the rows still holding of
// the products changed or no longer for resale end yesterday (a deleted
// product's row is never read again: every reader reads a product's row
// with its register row). Only the products whose figures or resale mark
// changed since the last snapshot are read, kept as they change (db/94).
// Runs in the caller's transaction; false when today's snapshot was there (taken by
// another workstation, whose transaction this one waits for).
bool takeToday(const QString &userCode, const QString &login, platform::Connection *connection);

// Whether today has a snapshot, or rows of its own.
bool takenToday(platform::Connection *connection);

// Makes the rows read on `day` rows of that day alone, each keeping its key,
// the parts of it that stood for other days rows of their own with the same
// figures: what a correction of the day then writes changes no other day.
// Only the row `codinventario` when one is given. In the caller's
// transaction.
void keepDayApart(const QDate &day, std::optional<qint64> codinventario, platform::Connection *connection);

} // namespace stock::snapshot
