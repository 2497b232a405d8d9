#include "reports/customers/consumptionprint.h"

#include "app/tfrmmodelo.h"
#include "platform/print/bands.h"
#include "platform/print/printjob.h"

using namespace platform;
using namespace Qt::StringLiterals;

void printConsumption(PrintJob &job, const ReportRows &lines, const QString &cliente, const QString &produto)
{
    using namespace Style;
    Listing listing;
    // No page number, date or user on this one.
    listing.pageHeader = {
        {.line = 1, .column = 45, .align = Align::Centre, .style = Expanded,
         .text = u"Relatório de Consumo de Cliente X Produtos"_s},
        {.line = 2, .column = 45, .align = Align::Centre, .style = Cpi12 | Bold, .text = u"Cliente: "_s + cliente,
         .room = 88}, // centred on 45: from the first column on
        {.line = 3, .column = 45, .align = Align::Centre, .style = Cpi12, .text = u"Produto: "_s + produto,
         .room = 88},
        {.line = 4, .column = 1, .style = Cpi17 | Bold, .text = u"Dt.Fatura"_s},
        {.line = 4, .column = 10, .style = Cpi17 | Bold, .text = u"Código"_s},
        {.line = 4, .column = 20, .style = Cpi17 | Bold, .text = u"Descrição"_s},
        {.line = 4, .column = 72, .style = Cpi17 | Bold, .text = u"Qtde."_s},
        {.line = 4, .column = 81, .style = Cpi17 | Bold, .text = u"Pr.Unit."_s},
        {.line = 4, .column = 90, .style = Cpi17 | Bold, .text = u"Sub-Total"_s},
        {.line = 5, .column = 1, .text = SeparatorLine},
    };
    // 17 cpi (seven 1/120 inch a letter) on columns of 12 cpi (ten): each text
    // up to the next one, a blank before it; the description short of the
    // quantity's eight letters ending at 75, the sum up to the page's last
    // column, by the figure rule.
    listing.detail.cells = {
        {.column = 1, .style = Cpi17, .field = u"dtfatura"_s, .mask = u"dd/MM/yyyy"_s, .room = 12},
        {.column = 15, .style = Cpi17, .field = u"codprod"_s, .mask = u"00"_s, .room = 6},
        {.column = 20, .style = Cpi17, .field = u"descricao"_s, .room = 68},
        {.column = 75, .align = Align::Right, .style = Cpi17, .field = u"qt"_s, .room = 8},
        {.column = 80, .style = Cpi17, .field = u"punit"_s, .mask = u"##,##0.00"_s, .room = 12},
        {.column = 90, .style = Cpi17, .field = u"vlliq"_s, .mask = u"##,##0.00"_s, .room = 10},
    };
    printListing(job, listing, lines);
}
