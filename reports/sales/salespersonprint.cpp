/*
 * Prints two character-mode listings: one line per salesperson with a closing total, and the
 * orders of one salesperson with their count and value. Both functions fill a Listing with its
 * headings, the range of body lines, the cells of a row and the closing cells, then hand it with
 * the rows to printListing. Fixed text is put together before printing starts, while cells with a
 * value function are worked out from the PrintContext passed to them. The closing figures come
 * from the caller and are not added up from the rows here.
 */
#include "reports/sales/salespersonprint.h"

#include "app/logincontext.h"
#include "app/tfrmmodelo.h"
#include "platform/numbers/datetime.h"
#include "platform/print/bands.h"
#include "platform/print/printjob.h"
#include "platform/print/roomtext.h"

using namespace platform;

namespace {

// Shared by the rows and the totals of both listings, so a change here alters all their amounts.
const QString MoneyMask = QStringLiteral("##,##0.00");

// Takes the moment from the context instead of reading the clock itself. HH, mm and ss pad to two
// digits, so five past nine prints as 09:05:00.
QVariant printedOn(const PrintContext &c)
{
    return QString(QStringLiteral("Impresso em: ") + DateToStr(c.now.date()) + u' ' +
                   c.now.time().toString(QStringLiteral("HH:mm:ss")));
}

// A figure through the money mask, right-aligned at `column`, kept to `room` letters.
Cell figureAt(int column, int style, CellValue value, int room)
{
    // The getter is captured by copy because the cell calls it after this function has returned. A
    // value that printNumber cannot turn into a number goes through the mask as zero. With
    // `column` 96 and `room` 12 the figure may take columns 85 to 96.
    return {.column = column, .align = Align::Right, .style = style, .value = [value](const PrintContext &c) {
                return QVariant(maskedFigure(MoneyMask, printNumber(value(c)).value_or(0)));
            }, .room = room, .figure = true};
}

} // namespace

void printSalespersonSummary(PrintJob &job, const ReportRows &salespeople,
                             const SalespersonSummary &summary)
{
    using namespace Style;
    Listing listing;
    // No page number on this one.
    listing.pageHeader = {
        {.line = 1, .column = 48, .align = Align::Centre, .style = Expanded,
         .text = QStringLiteral("Relação de Vendas por Vendedor")},
        {.line = 2, .column = 48, .align = Align::Centre, .style = Cpi12,
         .text = QStringLiteral("Período: ") + summary.d1 + QStringLiteral(" a ") + summary.d2},
        {.line = 3, .column = 48, .align = Align::Centre, .style = Cpi12 | Bold,
         .text = QStringLiteral("Filtro: ") + summary.filtro},
        {.line = 2, .column = 90, .align = Align::Right, .style = Cpi20, .value = printedOn},
        {.line = 3, .column = 90, .align = Align::Right, .style = Cpi20,
         .text = QStringLiteral("Impresso por: ") + CurrentLogin},
        {.line = 4, .column = 1, .style = Cpi12, .text = QStringLiteral("Nome")},
        {.line = 4, .column = 50, .style = Cpi12, .text = QStringLiteral("Total")},
        {.line = 5, .column = 1, .text = SeparatorLine},
    };
    // Lines 6 to 64: the counter is tested only once it has passed 64.
    listing.bodyFirst = 6;
    listing.bodyLast = 64;
    // The name stops a blank short of the total at column 50.
    listing.detail.cells = {
        {.column = 1, .style = Cpi12, .field = QStringLiteral("nome"), .room = 48},
        {.column = 50, .style = Cpi12, .value = [](const PrintContext &c) {
             return QVariant(maskedFigure(MoneyMask, c.money(QStringLiteral("total"))));
         }, .room = 47, .figure = true},
    };
    // The rule and the total follow each other without a page test.
    listing.total.cells = {
        {.line = 0, .column = 1, .text = SeparatorLine},
        {.line = 1, .column = 1, .style = Cpi12 | Bold, .text = QStringLiteral("Total: ")},
        {.line = 1, .column = 50, .style = Cpi12 | Bold, .value = [valor = summary.valor](const PrintContext &) {
             // The amount is the caller's, captured by copy; nothing here compares it with the
             // rows printed above. A `valor` that gives no number prints as zero.
             return QVariant(maskedFigure(MoneyMask, printNumber(valor).value_or(0)));
         }, .room = 47, .figure = true},
    };
    printListing(job, listing, salespeople);
}

void printSalespersonOrders(PrintJob &job, const ReportRows &orders, const SalespersonOrders &list)
{
    using namespace Style;
    Listing listing;
    listing.pageHeader = {
        {.line = 1, .column = 48, .align = Align::Centre, .style = Expanded,
         .text = QStringLiteral("Relação de Pedidos")},
        {.line = 2, .column = 48, .align = Align::Centre, .style = Cpi12,
         .text = QStringLiteral("Período: ") + list.d1 + QStringLiteral(" a ") + list.d2},
        {.line = 3, .column = 48, .align = Align::Centre, .style = Cpi12 | Bold,
         .text = QStringLiteral("Filtro: ") + list.filtro},
        // The salesperson's line has the width of the page to itself.
        {.line = 5, .column = 48, .align = Align::Centre, .style = Cpi12 | Bold,
         .text = QStringLiteral("Vendedor: ") + list.vendedor, .room = 94},
        {.line = 7, .column = 1, .style = Cpi12, .text = QStringLiteral("Dt.Pedido")},
        {.line = 7, .column = 15, .style = Cpi12, .text = QStringLiteral("Pedido")},
        {.line = 7, .column = 25, .style = Cpi12, .text = QStringLiteral("Cód.Cli.")},
        {.line = 7, .column = 35, .style = Cpi12, .text = QStringLiteral("Cliente")},
        {.line = 7, .column = 90, .style = Cpi12, .text = QStringLiteral("Valor")},
        {.line = 8, .column = 1, .text = SeparatorLine},
        {.line = 1, .column = 100, .align = Align::Right, .style = Cpi12,
         .value = [](const PrintContext &c) {
             // Only the current page number is put in here. The page count stays in the text as
             // the literal &page&, which must be kept exactly as written.
             return QVariant(QStringLiteral("   Página: ") + QString::number(c.page) +
                             QStringLiteral(" de &page&"));
         }},
        {.line = 2, .column = 96, .align = Align::Right, .style = Cpi20,
         .text = QStringLiteral("   Impresso por: ") + CurrentLogin},
        {.line = 3, .column = 96, .align = Align::Right, .style = Cpi20,
         .value = [](const PrintContext &c) { return QVariant(QStringLiteral("   ") + printedOn(c).toString()); }},
    };
    listing.bodyFirst = 9;
    listing.bodyLast = 63;
    // The value ends at the page's last column, where its mask ends, growing
    // to the left up to 12 letters; the customer stops a blank short of it.
    const auto field = [](const char *name) {
        // The lambda keeps the bare pointer, not a copy of the name, so `name` must be a string
        // literal or something else that outlives the printing.
        return CellValue([name](const PrintContext &c) { return c.field(QString::fromLatin1(name)); });
    };
    // The columns are worked out so that neighbours never touch: the date takes 1 to 10, the order
    // number 12 to 21, the customer's code 23 to 32, the customer 35 to 83 and the value 85 to 96.
    // Widening one `room` means moving or narrowing the cell beside it.
    listing.detail.cells = {
        {.column = 1, .style = Cpi12, .field = QStringLiteral("dtpedido"), .mask = QStringLiteral("dd/MM/yyyy"),
         .room = 10},
        {.column = 21, .align = Align::Right, .style = Cpi12, .value = [](const PrintContext &c) {
             // Read as text and given no mask, so the order number gets none of the grouping or
             // decimals of an amount.
             return QVariant(c.text(QStringLiteral("numped")));
         }, .room = 10, .figure = true},
        {.column = 32, .align = Align::Right, .style = Cpi12, .value = [](const PrintContext &c) {
             return QVariant(c.text(QStringLiteral("codcli")));
         }, .room = 10, .figure = true},
        {.column = 35, .style = Cpi12, .field = QStringLiteral("cliente"), .room = 49},
        figureAt(96, Cpi12, field("vlliquido"), 12),
    };
    // The listing itself closes with the rule alone; count and value are left to the separate band
    // below.
    listing.total.cells = {{.line = 0, .column = 1, .text = SeparatorLine}};
    printListing(job, listing, orders);
    // The totals come under the rule after a page test of their own.
    const Band totals{.cells = {
        {.column = 1, .style = Cpi12 | Bold, .text = QStringLiteral("Quantidade: ")},
        {.column = 30, .style = Cpi12 | Bold,
         .value = [q = list.quantidade](const PrintContext &) { return q; }, .mask = QStringLiteral("00"), .room = 39},
        {.column = 70, .style = Cpi12 | Bold, .text = QStringLiteral("Total: ")},
        figureAt(96, Cpi12 | Bold, [v = list.valor](const PrintContext &) { return v; }, 12),
    }};
    // Has to follow printListing on the same job, or the totals would come before the orders. An
    // empty context is enough because these cells hold fixed text or values captured from `list`;
    // a cell that read a field would have no row to read from.
    printBand(job, totals, PrintContext());
}
