/*
 * Prints the conference report of the open cash day as one print job made of blocks that follow
 * one another. The title rows and the sums per species come from queries the caller has already
 * read, while the withdrawals and replenishments are queried here, just before each is printed.
 * Each block is described as a listing of cells and handed to the job, and the order of the calls
 * is the order on paper: titles, species, withdrawals, replenishments, totals. The totals come in
 * ready made from the caller, so no figure is added up from the printed rows.
 */
#include "finance/cashdesk/billing.h"
#include "finance/cashdesk/cashday.h"

#include "app/logincontext.h"
#include "platform/data/query.h"
#include "platform/print/bands.h"
#include "platform/print/printdata.h"
#include "platform/print/printjob.h"

using namespace Qt::StringLiterals;
using namespace platform;

namespace finance::cashdesk {

namespace {

// As wide as the page's 96 columns of 12 cpi; a change of page width must change this and the
// rooms of the last columns together.
const QString kRule = QString(96, u'-');
const QString kMoneyMask = u"##,##0.00"_s;

QList<Cell> pageTop()
{
    return {
        {.line = 2, .column = 46, .align = Align::Centre, .style = Style::Expanded,
         .text = u"Relação de Simples Conferência do Caixa"_s},
        {.line = 3, .column = 46, .align = Align::Centre, .style = Style::Cpi12 | Style::Bold,
         .value = [](const PrintContext &c) {
             // Worked out when the cell is printed: the time is the print context's, the login
             // whatever CurrentLogin holds at that moment.
             return QVariant(u"Emitido em: "_s + c.now.date().toString(u"dd/MM/yyyy"_s) + u" às "_s +
                             c.now.time().toString(u"HH:mm:ss"_s) + u" por: "_s + CurrentLogin);
         }},
        {.line = 4, .column = 1, .text = kRule},
    };
}

// The withdrawals' or replenishments' headings, on a band's lines from `first`.
QList<Cell> movementHeadings(int first, const QString &who)
{
    const int bold17 = Style::Cpi17 | Style::Bold;
    // The last heading starts at column 93, not at the figures' column 90: its five letters of 17
    // cpi take 35 of the 40 units left up to column 96, so it stands over the end of the figures'
    // room.
    return {{.line = first, .column = 1, .style = bold17, .text = u"Data"_s},
            {.line = first, .column = 10, .style = bold17, .text = u"Hora"_s},
            {.line = first, .column = 14, .style = bold17, .text = who},
            {.line = first, .column = 30, .style = bold17, .text = u"Histórico"_s},
            {.line = first, .column = 93, .style = bold17, .text = u"Valor"_s}};
}

// The open withdrawals or replenishments: a block with its own headings,
// repeated on the top of every page it runs on to.
void printMovements(PrintJob &job, const char *sql, const QString &caption, const QString &who,
                    const QString &date, const QString &time, Money sum)
{
    const auto movements = rows(sql, {});
    // With no open movement the whole block is left out, caption and total included; the closing
    // totals still print their line for it.
    if (movements->IsEmpty())
        return;
    Listing listing;
    listing.pageHeader = pageTop() + movementHeadings(5, who);
    listing.pageHeader += {Cell{.line = 6, .column = 1, .text = kRule}, Cell{.line = 7, .column = 1, .text = kRule}};
    listing.bodyFirst = 8;
    // Lines here count from the start of the block, not of the page: rule 0, caption 1, headings
    // 2, rule 3. This is why movementHeadings() gets 2 here and 5 for the page header.
    listing.columns = {.cells = {{.line = 0, .column = 1, .text = kRule},
                                 {.line = 1, .column = 1, .style = Style::Cpi12 | Style::Bold, .text = caption}},
                       .lead = 1};
    listing.columns.cells += movementHeadings(2, who);
    listing.columns.cells += Cell{.line = 3, .column = 1, .text = kRule};
    // The rooms follow from the columns: from 10 to 14 there are 4 x 10 = 40 units, so five
    // letters (35) fit and a sixth (42) would run into the name; from 30 to 90 there are 600,
    // which gives 85 letters.
    listing.detail = {.cells = {
        // 17 cpi (seven 1/120 inch a letter) on columns of 12 cpi (ten): each
        // text up to the next, a blank between; the value within the page's
        // 96 columns, by the figure rule.
        {.column = 1, .style = Style::Cpi17, .field = date, .mask = u"dd/MM/yyyy"_s, .room = 12},
        {.column = 10, .style = Style::Cpi17,
         .value = [time](const PrintContext &c) { return QVariant(c.field(time).toTime().toString(u"HH:mm"_s)); },
         .room = 5},
        {.column = 14, .style = Style::Cpi17, .field = u"nome"_s, .room = 22},
        {.column = 30, .style = Style::Cpi17, .field = u"Historico"_s, .room = 85},
        {.column = 90, .style = Style::Cpi17, .field = u"Valor"_s, .mask = kMoneyMask, .room = 10}}};
    // Prints the sum handed in, not one made from the rows above, so the caller must pass the sum
    // that belongs to the same query.
    listing.total = {.cells = {{.line = 0, .column = 1, .style = Style::Cpi12 | Style::Bold, .text = u"Total:"_s},
                               {.line = 0, .column = 30, .style = Style::Cpi12 | Style::Bold,
                                .value = [sum](const PrintContext &) { return QVariant::fromValue(sum); },
                                .mask = kMoneyMask, .room = 14},
                               {.line = 1, .column = 1, .text = kRule}},
                     .lead = 1};
    printListing(job, listing, QueryRows(*movements));
}

} // namespace

void printCashDayConference(QWidget *owner, const Query &titles, const Query &species,
                            const CashDayTotals &totals)
{
    PrintJob job(PrintProfile{.title = u"Relatório para Conferência do Caixa"_s});
    const int bold17 = Style::Cpi17 | Style::Bold;

    Listing listing;
    listing.pageHeader = pageTop();
    listing.pageHeader += {{.line = 5, .column = 1, .style = bold17, .text = u"Pedido"_s},
                           {.line = 5, .column = 14, .style = bold17, .text = u"Cliente"_s},
                           {.line = 5, .column = 50, .style = bold17, .text = u"Parc"_s},
                           {.line = 5, .column = 55, .style = bold17, .text = u"Moeda"_s},
                           {.line = 5, .column = 80, .style = bold17, .text = u"Vencimento"_s},
                           {.line = 5, .column = 93, .style = bold17, .text = u"Valor"_s},
                           {.line = 6, .column = 1, .text = kRule}};
    listing.bodyFirst = 7;
    // 17 cpi on columns of 12 cpi: each text up to the next, a blank
    // between (the installment, a text of up to 50 letters, cut at the
    // species); the value within the page's 96 columns, by the figure rule.
    listing.detail = {.cells = {
        {.column = 1, .style = Style::Cpi17, .field = u"numped"_s, .room = 18},
        {.column = 14, .style = Style::Cpi17, .field = u"cliente"_s, .room = 51},
        {.column = 50, .style = Style::Cpi17, .field = u"parcela"_s, .room = 7},
        {.column = 55, .style = Style::Cpi17, .field = u"nomemoeda"_s, .room = 35},
        {.column = 80, .style = Style::Cpi17, .field = u"dtvencimento"_s, .mask = u"dd/MM/yyyy"_s, .room = 14},
        {.column = 90, .style = Style::Cpi17, .field = u"vlliq"_s, .mask = kMoneyMask, .room = 10}}};
    // This closing band carries no sum: its rule and word serve as the heading of the species
    // block, so the species listing has to be printed right after the titles.
    listing.total = {.cells = {{.line = 0, .column = 1, .text = kRule},
                               {.line = 1, .column = 1, .style = Style::Cpi12 | Style::Bold, .text = u"Resumo"_s}}};
    printListing(job, listing, QueryRows(titles));

    Listing summary;
    summary.bodyFirst = 7;
    // At 12 cpi a letter fills one column, so from column 1 to 40 there are 39 letters, 38 with
    // the blank between.
    summary.detail = {.cells = {{.column = 1, .style = Style::Cpi12, .field = u"nomemoeda"_s, .room = 38},
                                {.column = 40, .style = Style::Cpi12, .field = u"total"_s, .mask = kMoneyMask, .room = 14}}};
    printListing(job, summary, QueryRows(species));

    printMovements(job, kOpenWithdrawals, u"Sangrias:"_s, u"Recebedor"_s, u"DtSangria"_s, u"HrSangria"_s,
                   totals.withdrawals);
    printMovements(job, kOpenReplenishments, u"Abastecimentos:"_s, u"Origem"_s, u"DtAbastecimento"_s,
                   u"HrAbastecimento"_s, totals.replenishments);

    const int bold12 = Style::Cpi12 | Style::Bold;
    // The value is captured by copy because the cell's function is called at printing, after this
    // lambda and its parameter are gone.
    const auto total = [&](int line, const QString &caption, Money value) {
        return QList<Cell>{{.line = line, .column = 1, .style = bold12, .text = caption},
                           {.line = line, .column = 30, .style = bold12,
                            .value = [value](const PrintContext &) { return QVariant::fromValue(value); },
                            .mask = kMoneyMask, .room = 14}};
    };
    Band totalsBand{.lead = 1};
    // Every second line is used, which leaves a blank one between. With receipts of 1000,
    // withdrawals of 200 and replenishments of 50, the last line shows 850.
    totalsBand.cells = total(0, u"Total Recebimentos.:"_s, totals.receipts) +
                       total(2, u"Total Sangria......:"_s, totals.withdrawals) +
                       total(4, u"Total Abastecimento:"_s, totals.replenishments) +
                       total(6, u"Total Geral........:"_s, totals.grandTotal());
    // An empty context is enough, as these cells hold fixed text or captured values and none reads
    // a field of a row.
    printBand(job, totalsBand, PrintContext());
    job.close(owner);
}

} // namespace finance::cashdesk
