/*
 * Describes the report of used own cheques as a Listing, with a page heading, a five-line block
 * per cheque and a closing total, and hands it with the rows to printListing. The value lambdas
 * run during printing, on the context they are given.
 */
#include "finance/cheques/ownchequesprint.h"

#include "app/tfrmmodelo.h"
#include "platform/numbers/format.h"
#include "platform/print/bands.h"

using namespace platform;

namespace {

const QString kMoneyMask = QStringLiteral("##,##0.00");

// Shared by the cheque lines and the total, so both show amounts under the same mask.
QVariant amount(const Money &value)
{
    return FormatFloat(kMoneyMask, value);
}

} // namespace

// The period, bank and payee lines are printed without a label, so the header must bring them
// fully worded. The rows must carry each field named in the cells, including Valor, which is also
// summed, and both CodBanco and banco.
void printUsedOwnCheques(PrintJob &job, const UsedOwnChequesHeader &header, const ReportRows &rows)
{
    Listing listing;
    listing.pageHeader = {
        {.line = 2, .column = 45, .align = Align::Centre, .style = Style::Expanded | Style::Bold,
         .text = QStringLiteral("Relação de Cheques Próprios Utilizados")},
        {.line = 3, .column = 45, .align = Align::Centre, .style = Style::Cpi12, .text = header.periodo},
        {.line = 4, .column = 45, .align = Align::Centre, .style = Style::Cpi12, .text = header.banco},
        {.line = 5, .column = 45, .align = Align::Centre, .style = Style::Cpi12,
         .text = header.favorecido},
        {.line = 6, .column = 1, .text = SeparatorLine},
    };
    // A block starting on line 63 still prints whole, past the body.
    listing.bodyFirst = 7;
    listing.bodyLast = 63;
    // Each text up to the next on its line, a line's only one to the page's
    // last column.
    listing.detail = {
        .cells = {{.column = 1, .style = Style::Cpi12, .text = QStringLiteral("Nº Cheque: "),
                   .field = QStringLiteral("NumCheque"), .room = 18},
                  {.column = 20, .style = Style::Cpi12, .text = QStringLiteral("Dt. Pagamento: "),
                   .field = QStringLiteral("DtPagamento"), .room = 29},
                  {.column = 50, .style = Style::Cpi12, .text = QStringLiteral("Usuário Pag.: "),
                   .field = QStringLiteral("UsuarioPagamento"), .room = 46},
                  {.line = 1, .column = 1, .style = Style::Cpi12, .text = QStringLiteral("Histórico: "),
                   .field = QStringLiteral("Historico"), .room = 96},
                  {.line = 2, .column = 1, .style = Style::Cpi12, .text = QStringLiteral("Favorecido: "),
                   .field = QStringLiteral("Favorecido"), .room = 96},
                  {.line = 3, .column = 1, .style = Style::Cpi12, .text = QStringLiteral("Valor: "),
                   .value = [](const PrintContext &c) { return amount(c.money(QStringLiteral("Valor"))); }, .room = 48},
                  {.line = 3, .column = 50, .style = Style::Cpi12, .text = QStringLiteral("Banco: "),
                   .value = [](const PrintContext &c) {
                       // Pads the code to three digits before the name: bank 33 prints as "033 - "
                       // and its name.
                       return QVariant(FormatFloat(QStringLiteral("000"),
                                                   double(c.integer(QStringLiteral("CodBanco")))) +
                                       QStringLiteral(" - ") + c.text(QStringLiteral("banco")));
                   },
                   .room = 46},
                  {.line = 4, .column = 1, .text = SeparatorLine}},
        .height = 5,
    };
    // The first cell's room of 68 ends at column 68, leaving one blank before the value at column
    // 70; the detail cells that share a line keep at least the same gap.
    listing.total = {
        .cells = {{.column = 1, .style = Style::Cpi12 | Style::Bold,
                   .text = QStringLiteral("Quantidade: "),
                   .value = [](const PrintContext &c) { return QVariant(c.count()); }, .room = 68},
                  {.column = 70, .style = Style::Cpi12 | Style::Bold,
                   .text = QStringLiteral("Valor Total: "),
                   .value = [](const PrintContext &c) { return amount(c.sum(QStringLiteral("Valor"))); }, .room = 26}},
        .lead = 1,
    };
    printListing(job, listing, rows);
}
