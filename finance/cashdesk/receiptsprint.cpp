/*
 * Lays out the open titles as a 96-column listing with a page header, one detail line per title
 * and a closing band with the grand total. The cells only describe positions, fields and masks;
 * printListing fills them from the query's rows. The total is printed separately afterwards on the
 * same job, which is why the body is widened and a context over the whole list is built before the
 * job is closed.
 */
#include "finance/cashdesk/receipts.h"

#include "app/logincontext.h"
#include "app/reportwindow.h"
#include "platform/data/query.h"
#include "platform/print/bands.h"
#include "platform/print/printdata.h"
#include "platform/print/printjob.h"

using namespace Qt::StringLiterals;
using namespace platform;

namespace finance::cashdesk {

void printOpenTitles(QWidget *owner, const Query &titles)
{
    // As wide as the 96 columns the right-aligned header cells end on; used under the headings and
    // again above the total.
    const QString rule(96, u'-');
    const QString money = u"##,##0.00"_s;
    // Columns count 10/120 inch but a letter in this style takes 7/120, so a cell's room may
    // exceed the columns up to the next. The customer's 28 letters take 196/120 of the 200/120
    // between columns 25 and 45; a wider room or a moved column needs the same sum.
    const int cpi17 = Style::Cpi17;
    Listing listing;
    listing.pageHeader = {
        {.line = 1, .column = 48, .align = Align::Centre, .style = Style::Expanded,
         .text = u"Relatório de Títulos em Aberto"_s},
        {.line = 1, .column = 96, .align = Align::Right, .style = Style::Cpi20,
         .value = [](const PrintContext &c) { return QVariant(u"Página "_s + QString::number(c.page) + u" de &page&"_s); },
         .room = 20},
        {.line = 2, .column = 96, .align = Align::Right, .style = Style::Cpi20,
         .value = [](const PrintContext &) { return QVariant(u"Impresso por: "_s + CurrentLogin); }, .room = 80},
        {.line = 3, .column = 96, .align = Align::Right, .style = Style::Cpi20,
         .value = [](const PrintContext &c) {
             return QVariant(u"Impresso em: "_s + c.now.toString(u"dd/MM/yyyy HH:mm:ss"_s));
         },
         .room = 80},
        {.line = 4, .column = 1, .style = cpi17, .text = u"Vencimento"_s},
        {.line = 4, .column = 10, .align = Align::Right, .style = cpi17, .text = u"Atr"_s},
        {.line = 4, .column = 15, .style = cpi17, .text = u"Pedido"_s},
        {.line = 4, .column = 25, .style = cpi17, .text = u"Cliente"_s},
        {.line = 4, .column = 45, .style = cpi17, .text = u"Moeda"_s},
        {.line = 4, .column = 55, .style = cpi17, .text = u"Histórico"_s},
        {.line = 4, .column = 92, .style = cpi17, .text = u"Valor"_s},
        {.line = 5, .column = 1, .text = rule},
    };
    // 17 cpi (seven 1/120 inch a letter) on columns of 12 cpi (ten): each
    // text up to the next, a blank between; the value within the page's 96
    // columns, by the figure rule.
    listing.detail = {.cells = {
        {.column = 1, .style = cpi17, .field = u"dtvencimento"_s, .mask = u"dd/MM/yyyy"_s, .room = 10},
        {.column = 10, .align = Align::Right, .style = cpi17, .field = u"atraso"_s, .mask = u"00"_s, .room = 4},
        {.column = 15, .style = cpi17, .field = u"numped"_s, .room = 14},
        {.column = 25, .style = cpi17, .field = u"cliente"_s, .room = 28},
        {.column = 45, .style = cpi17, .field = u"moeda"_s, .room = 14},
        {.column = 55, .style = cpi17, .field = u"historico"_s, .room = 49},
        {.column = 90, .style = cpi17, .field = u"vlliq"_s, .mask = money, .room = 10}}};
    const int bold17 = Style::Cpi17 | Style::Bold;
    // Its lines count from where the band starts, not from the top of the page as in the header: 0
    // is the rule, 1 the total.
    const Band total = {.cells = {
        {.line = 0, .column = 1, .text = rule},
        {.line = 1, .column = 70, .style = bold17, .text = u"Total Geral:"_s},
        {.line = 1, .column = 90, .style = bold17,
         .value = [](const PrintContext &c) { return QVariant::fromValue(c.sum(u"vlliq"_s)); }, .mask = money,
         .room = 10}}};
    PrintJob job(MatrixPrintProfile(u"Relatório de Titulos em Aberto"_s));
    const QueryRows rows(titles);
    // Runs before setBody below, so the titles break pages by the listing's own limits and the
    // extra line serves the total alone.
    printListing(job, listing, rows);
    // Only a title starts a new page past line 63: after a full page the rule
    // and the total follow the last title on lines 64 and 65 of its page.
    job.setBody(listing.bodyFirst, listing.bodyLast + 1);
    // The total belongs to no single title, hence -1 for the row.
    PrintContext all(rows, -1);
    // Needed before the band is printed, because the Total Geral cell calls sum on this context
    // and has to cover the list to its end.
    all.last = rows.count();
    printBand(job, total, all);
    job.close(owner);
}

} // namespace finance::cashdesk
