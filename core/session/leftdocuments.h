#pragma once

namespace platform {
class Connection;
}

// Documents whose header a window writes at "Novo", before its Save, may be
// left half-typed by a workstation that stopped (a crash, a power cut, a
// kill). Every report, rebuild and file skips a document until it is saved;
// what was left is either listed where a clerk finishes or removes it (a
// sales order,
// product sale, quote or service order at the next login
// (core/sales/newheaders.h, unsavedOrdersToOffer), a Serie D or service
// invoice with lines in its window's search, an inventory count in the
// counts lists), or removed here (the empty order headers by
// core/sales/newheaders.h), at the login of the user who
// started it, when no list offers it:
// - a production sheet not saved (producao.EstoqueFisico null), from a day
//   before: its lines moved nothing yet;
// - an exchange or warranty return still being typed (troca.EmDigitacao
//   'S'), started more than two hours ago: it moved and credited nothing yet;
// - a cheque custody or deposit batch not saved (its bank is stored by the
//   Save), started more than two hours ago: its cheques were not touched;
// - a cash deposit as "Novo" stored it, nothing typed, started more than two
//   hours ago;
// - a stand-alone service receipt with no customer, never settled, from a
//   day before; a purchase order with no supplier, started more than two
//   hours ago: no list can reach either;
// - a Serie D invoice or a service invoice with no customer and no line (the
//   lines carry what was typed), from a day before or started more than two
//   hours ago;
// - the order of an invoice typed by hand, a supplier return or a "nota a
//   negociar" whose invoice was never built, from a day before: no list
//   offers it, and it moved no stock;
// - a goods entry not saved (nfentradas.QtItens null), at the next login at
//   the workstation that stopped (EstacaoDigitacao) or two hours on: its
//   lines moved no stock yet, and the sale "a negociar" it named is free;
// - what the typing of an invoice wrote over an order it took over (the
//   lines typed, the lines taken off), at the next login at the workstation
//   that stopped or two hours on: the order stays as it was saved;
// - a counter sale or a sale to an employee with no customer and no line,
//   and a sale to an employee never finished (its voucher, payable and stock
//   are written by "Finalizar"), from a day before. A counter sale with a
//   customer or a line is offered at the next login (core/sales/newheaders.h).
// The dates an order removed here had stamped as it was typed (a product's
// last sale, a customer's visit) are given back (core/sales/orderstamps.h).
// The same user may be logged in at another workstation with such a
// document in hand: one started within the hours named stays. Runs in the
// caller's transaction (the login's).
//
// Until then, what marks each one saved, and how its readers skip it:
// - the order of a typed invoice, a supplier return or a "nota a negociar"
//   (faturado 'S') and a sale to an employee (dtvenc) are dated billed
//   (dtfatura) by their Save, the invoice's build and the closing into a
//   voucher; a counter sale has neither kind nor Estatistica until
//   "Finalizar" makes it a sale ('V', Estatistica 'S'): every reader of
//   orders reads the saved orders' view, pedidosalvo (db/89), or the
//   counted sales by Estatistica = 'S' (none of them has it);
// - a cheque custody or deposit batch and a cash deposit get their bank
//   (NumBanco), and the batch's cheques their link to it, from the Save;
//   a stand-alone receipt its customer, a purchase order its supplier:
//   every reader joins the bank, the cheques, the customer or the supplier.
namespace leftdocuments {

void removeUnsavedOfUser(platform::Connection *connection = nullptr);

} // namespace leftdocuments
