#pragma once

#include "platform/numbers/money.h"
#include "platform/print/printdata.h"
#include "services/quotes/quotepricing.h"

#include <QString>

namespace platform {
class PrintJob;
}

// What the printed quote shows: its lines, each row carrying the quote and its
// customer (numped, dtpedido, HrPedido, usuariodig, obs1, codcli, cliente,
// endereco, numero, bairro, cidade, cep, tel1, qt, punit, vldesc, vlliq, obs,
// indiceDoPedido, indouroPI, referencia, descricao, und, cormiudeza, indouro),
// in the order and with the descriptions of its sale mode (quotePrintSql).
struct QuotePrint
{
    const platform::ReportRows *lines = nullptr;
    quotes::SaleMode mode = quotes::SaleMode::Folheado;
    platform::Money pieces; // the lines' quantities added up
    platform::Money gross;  // before the lines' discounts
    platform::Money net;
    QString printedBy;
};

// The statement of the rows a quote prints in its sale mode, with :numped.
QString quotePrintSql(quotes::SaleMode mode);

// The quote on the job (66 x 96 at 12 cpi): the title of its sale mode and the
// customer on every page, 34 lines a page in a ruled grid, then on the last
// page the counts, the net total in words, the totals and the customer's
// signature. The rule lines are SeparatorLine.
void printQuote(platform::PrintJob &job, const QuotePrint &quote);
