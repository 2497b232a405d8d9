#pragma once

#include "platform/print/bands.h"

// The receipt an employee signs for a voucher: one page of 33 lines by 96
// columns.
namespace finance {

platform::PrintProfile voucherReceiptProfile();

// `voucher` reads the voucher's `valor`, `historico`, `dtvale` and the
// employee's `nome` and `cpf`.
void printVoucherReceipt(platform::PrintJob &job, const platform::PrintContext &voucher);

// "Data:  segunda-feira , 16 de março de 2026."
QString receiptDate(QDate date);

} // namespace finance
