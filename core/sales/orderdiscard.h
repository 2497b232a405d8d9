#pragma once

#include <QString>

namespace platform {
class Connection;
}

// An order not yet billed goes as a whole: the Cancel of the order screens
// and the removal of an order a workstation left unsaved write the same.
namespace orders {

// Gives back what the order took and removes it, in the caller's
// transaction, over the order the caller locked: the stock its movement rows
// took, through the stock writer, with the rows themselves; the dates its
// typing stamped on its products and customer (orderstamps.h); the labels it
// staged for printing; the prices released on its lines; its lines and its
// header.
void discardOrder(qint64 numped, platform::Connection *connection = nullptr);

// What another document made of the order and still keeps, named as the
// clerk reads it ("a nota fiscal 1500"), or empty: an
// invoice, a title, a customer's credit, a payable or voucher, an exchange or
// return, a commission confirmed or paid, a load already in production. An
// order they name is never removed: each stands for money, goods or a
// document that changed hands on the strength of the order. Read under the
// order's lock, in the caller's transaction; the reads lock what they find,
// so a document joining the order meanwhile waits.
QString heldByOthers(qint64 numped, platform::Connection *connection = nullptr);

} // namespace orders
