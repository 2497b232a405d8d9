/*
 * Prints one warranty return: its lines, its total and a heading with the customer. The lines are
 * read and summed first, because the total goes to the print as a record of its own beside the
 * query's rows. The Listing then places each text and field by line and column, and printListing
 * joins the layout, the rows and the total into the job, which is closed over the caller's window.
 */
#include "sales/returns/warrantyreturnprint.h"

#include "app/logincontext.h"
#include "app/reportwindow.h"
#include "platform/data/query.h"
#include "platform/numbers/datetime.h"
#include "platform/numbers/format.h"
#include "platform/print/bands.h"
#include "platform/print/printdata.h"
#include "sales/reportfields.h"

using namespace platform;

namespace sales {

namespace {

// The reference stops short of the description's column, and the
// description short of the unit's.
constexpr auto kLines = R"(
select left(cadprod.referencia, 13) referencia, left(cadprod.descricao, 39) descricao, trocaitens.und,
       trocaitens.qtde, trocaitens.prvenda, trocaitens.qtde * trocaitens.prvenda subtotal
from trocaitens
join cadprod on cadprod.codprod = trocaitens.codprod
where trocaitens.CodTroca = :codtroca
order by trocaitens.CodItemTr)";

const QString kMoney = QStringLiteral("##,##0.00");

// The customer's line is centred on column 48 and stops short of the stamp
// "Impresso em: dd/mm/yyyy hh:mm:ss", right-aligned at 96 from column 65: 31
// characters centred there end at column 63.
constexpr int kCustomerLineWidth = 31;

} // namespace

// The customer is given by the caller, as the query reads only lines and products. The heading's
// customer line is cut to 31 characters: with code 57 the start "Cliente: 0057 - " takes 16 of
// them and leaves 15 for the name.
void printWarrantyReturn(QWidget *parent, qint64 codtroca, qint64 codcli, const QString &cliente)
{
    Query lines(nullptr);
    lines.setSql(QString::fromLatin1(kLines));
    lines.bind(QStringLiteral("codtroca"), codtroca);
    lines.Open();
    // Each subtotal becomes Money before it is added, so the sum is not carried in floating point:
    // 2 at 10.00 and 3 at 5.50 add 20.00 and 16.50 to 36.50.
    Money total;
    for (lines.First(); !lines.Eof(); lines.Next())
        total += Money::fromDouble(lines.FieldByName(QStringLiteral("subtotal")).AsFloat());
    // A table of one row and one column; its name must match the field "total" in the closing
    // band, which the query does not select.
    const TableRows totals({QStringLiteral("total")}, {{QVariant::fromValue(total)}});
    const PrintContext record(totals, 0);

    Listing listing;
    listing.bodyLast = 65;
    listing.pageHeader = {
        {.line = 1, .column = 48, .align = Align::Centre, .text = QStringLiteral("Relação de Devolução")},
        {.line = 1, .column = 96, .align = Align::Right, .value = [](const PrintContext &c) {
             // Worked out by a function because the page number differs from page to page, unlike
             // the fixed texts around it.
             return QVariant(QStringLiteral("Página %1 de &page&").arg(c.page));
         },
         .room = 20},
        {.line = 2, .column = 48, .align = Align::Centre,
         .text = QString(QStringLiteral("Cliente: ") + FormatFloat(QStringLiteral("0000"), double(codcli)) +
                         QStringLiteral(" - ") + cliente)
                     .left(kCustomerLineWidth),
         .room = kCustomerLineWidth},
        {.line = 2, .column = 96, .align = Align::Right, .value = [](const PrintContext &c) { return QVariant(printedAt(c)); },
         .room = 32},
        {.line = 3, .column = 96, .align = Align::Right, .text = QStringLiteral("Impresso por: ") + CurrentLogin},
        {.line = 4, .column = 1, .text = QStringLiteral("Referência")},
        {.line = 4, .column = 15, .text = QStringLiteral("Descrição")},
        {.line = 4, .column = 55, .text = QStringLiteral("UND")},
        {.line = 4, .column = 60, .text = QStringLiteral("Qtde")},
        {.line = 4, .column = 70, .text = QStringLiteral("Pr.Venda")},
        {.line = 4, .column = 85, .text = QStringLiteral("Sub-Total")},
        {.line = 5, .column = 1, .text = SeparatorLine},
    };
    // Each a blank short of the next column (the reference, a code, never
    // cut: smaller where it is longer); the subtotal up to the page's last
    // column.
    listing.detail = {.cells = {
        {.column = 1, .field = QStringLiteral("referencia"), .room = 13, .figure = true},
        {.column = 15, .field = QStringLiteral("descricao"), .room = 39},
        {.column = 55, .field = QStringLiteral("und"), .room = 4},
        {.column = 60, .field = QStringLiteral("qtde"), .mask = QStringLiteral("#,##0.##"), .room = 9},
        {.column = 70, .field = QStringLiteral("prvenda"), .mask = kMoney, .room = 14},
        {.column = 85, .field = QStringLiteral("subtotal"), .mask = kMoney, .room = 12},
    }};
    // The separator comes first, with the caption and the sum on the line below. The sum shares
    // column 85, its room of 12 and the mask with the subtotals, so it lines up under them.
    listing.total = {.cells = {
        {.column = 1, .text = SeparatorLine},
        {.line = 1, .column = 60, .text = QStringLiteral("Total....:")},
        {.line = 1, .column = 85, .field = QStringLiteral("total"), .mask = kMoney, .room = 12},
    }};
    PrintJob job(MatrixPrintProfile(QStringLiteral("Relação de Troca")));
    // The total's record is passed by address, so it has to live until this call is done.
    printListing(job, listing, QueryRows(lines), &record);
    job.close(parent);
}

} // namespace sales
