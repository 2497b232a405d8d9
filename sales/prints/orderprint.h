#pragma once

#include "platform/numbers/money.h"
#include "platform/print/printdata.h"

#include <QDateTime>
#include <QString>

namespace platform {
class PrintJob;
}

// What the printed sales order shows: its lines, each row carrying the order
// and its customer (numped, dtpedido, HrPedido, usuariodig, obs1, codcli,
// cliente, endereco, numero, bairro, cidade, cep, tel1, qt, punit, vldesc,
// vlliq, obs, indouro, indiceDoPedido, referencia, descricao, und,
// cormiudeza), its installments (parcela, valor, dtvencimento, prazo: the
// days from the start date, documento) and its totals.
struct SalesOrderPrint
{
    const platform::ReportRows *lines = nullptr;
    const platform::ReportRows *installments = nullptr;
    platform::Money pieces;      // the lines' quantities added up
    platform::Money chains;      // the chains' lines
    platform::Money smallPieces; // the small pieces' lines
    platform::Money gross;       // before the lines' discounts
    platform::Money net;
    QString printedBy;
};

// The order on the job (66 x 96 at 12 cpi): the header with the customer on
// every page, 34 lines a page in a ruled grid, then the totals with the net
// total in words, the installments with their average term and the
// signature. The rule lines are SeparatorLine.
void printSalesOrder(platform::PrintJob &job, const SalesOrderPrint &order);

// The whole days of an average term: the installments' terms added up and
// divided by their number (0 without installments).
int averageTerm(int totalDays, int installments);
