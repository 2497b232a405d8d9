/*
 * Lays out three commission printouts: the list of salespeople, the receipt one of them signs, and
 * the titles behind one line. Nothing is read from the database here; rows, sums and names arrive
 * ready from the caller. Each function describes cells by line and column and sends them through a
 * PrintJob, closed with the parent window. The two listings define a page header, a detail line
 * and a total and leave the walk over the rows to printListing, while the receipt has no rows and
 * prints its cells once.
 */
#include "sales/commission/commissionprint.h"

#include "app/logincontext.h"
#include "app/reportwindow.h"
#include "platform/br/extenso.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/datetime.h"
#include "platform/numbers/format.h"
#include "platform/print/bands.h"
#include "platform/print/roomtext.h"
#include "sales/reportfields.h"

using namespace platform;

namespace sales {

namespace {

// Groups the thousands and keeps two decimals, so zero prints as a zero with two decimals and not
// as a blank.
const QString kMoney = QStringLiteral("##,##0.00");

} // namespace

// The lines and the totals come from two separate sources, and nothing here adds up the lines. The
// caller must read both for the same period.
void printCommissionList(QWidget *parent, const ReportRows &lines, const PrintContext &totals,
                         const PrintedPeriod &period)
{
    const QString title = QStringLiteral("Relação de Comissão por Quitação");
    ListingHeader header;
    header.title = title;
    header.subtitle = QStringLiteral("Quitação: ") + period.d1 + QStringLiteral(" a ") + period.d2;
    header.headings = {{1, QStringLiteral("Código")},
                       {10, QStringLiteral("Nome")},
                       {60, QStringLiteral("Vl.Venda")},
                       {80, QStringLiteral("Comissão")}};
    Listing listing;
    listing.pageHeader = ListingHeaderCells(header);
    // Columns are twelfths of an inch, but room counts letters of the cell's own style. At Cpi17
    // the name's 70 letters take about 49 columns, from 10 to 59, just clear of the value at 60.
    // Widening a room or moving a column needs the same sum again.
    listing.detail.cells = {
        {.column = 1, .style = Style::Cpi17, .field = QStringLiteral("codfunc"), .room = 12},
        {.column = 10, .style = Style::Cpi17, .field = QStringLiteral("nome"), .room = 70},
        {.column = 60, .style = Style::Cpi17, .field = QStringLiteral("Valor"), .mask = kMoney, .room = 14},
        {.column = 80, .style = Style::Cpi17, .field = QStringLiteral("comissao"), .mask = kMoney, .room = 14},
    };
    const int bold = Style::Cpi17 | Style::Bold;
    // These callbacks ignore the context handed to them and read the caller's totals instead. They
    // hold it by reference, which works because listing does not outlive this call.
    listing.total.cells = {
        {.column = 1, .text = SeparatorLine},
        {.line = 1, .column = 1, .style = bold, .text = QStringLiteral("Valor da Venda...: "),
         .value = [&totals](const PrintContext &) { return totals.field(QStringLiteral("Valor")); },
         .mask = kMoney,
         .room = 33},
        {.line = 1, .column = 70, .style = bold, .text = QStringLiteral("Valor da Comissão: "),
         .value = [&totals](const PrintContext &) { return totals.field(QStringLiteral("comissao")); },
         .mask = kMoney,
         .room = 33},
    };
    PrintJob job(MatrixPrintProfile(title));
    // The job is handed over without a call to open(); the receipt, which does not use
    // printListing, opens its own.
    printListing(job, listing, lines);
    job.close(parent);
}

void printCommissionReceipt(QWidget *parent, const CommissionReceipt &receipt)
{
    PrintProfile profile = MatrixPrintProfile(QStringLiteral("Recibo de Comissão"));
    profile.lines = 33;
    PrintJob job(profile);
    job.open();
    // The empty context at the end is enough because no cell here names a field: the texts are
    // fixed or taken from receipt. A cell with a field would have no row to read.
    printCells(job,
               {
                   {.line = 2, .column = 1, .style = Style::Expanded | Style::Bold,
                    .text = QStringLiteral("Recibo de Comissão")},
                   {.line = 2, .column = 45, .style = Style::Expanded, .text = QStringLiteral("Valor:")},
                   // Expanded from column 60: 15 letters reach the page's last column.
                   {.line = 2, .column = 60, .style = Style::Expanded | Style::Bold,
                    .value = [value = receipt.comissao](const PrintContext &) {
                        // Made into text here so that the currency sign counts towards the room:
                        // an amount of 1234567.89, with its separators and the sign, is exactly 15
                        // characters.
                        return QVariant(FormatFloat(QStringLiteral("R$ ##,##0.00"), value));
                    },
                    .room = 15, .figure = true},
                   {.line = 5, .column = 1, .style = Style::Cpi12 | Style::Bold,
                    .text = QStringLiteral("Valor por Extenso:")},
                   {.line = 6, .column = 1, .style = Style::Cpi17,
                    .text = amountInWords(receipt.comissao)},
                   {.line = 8, .column = 1, .style = Style::Cpi12 | Style::Bold,
                    .text = QStringLiteral("Histórico:")},
                   {.line = 9, .column = 1, .style = Style::Cpi17,
                    .text = QStringLiteral("Lançamento ref. comissão de ") + receipt.nome + u'.', .room = 137},
                   {.line = 10, .column = 1, .style = Style::Cpi17 | Style::Bold,
                    .text = QStringLiteral("Referente as comissões do período de ") +
                            receipt.period.d1 + QStringLiteral(" a ") + receipt.period.d2},
                   {.line = 20, .column = 1, .style = Style::Cpi12 | Style::Bold,
                    .text = QStringLiteral("Data: ") +
                            FormatDateTime(QStringLiteral(" dddd\" , \"dd\" de \"mmmm\" de \"yyyy"),
                                           receipt.dia) +
                            u'.'},
                   {.line = 25, .column = 1, .style = Style::Cpi12, .text = QString(56, u'_')},
                   {.line = 26, .column = 1, .style = Style::Cpi12 | Style::Bold, .text = receipt.nome,
                    .room = 96},
                   {.line = 27, .column = 1, .style = Style::Cpi12,
                    .text = QStringLiteral("CPF: ") + receipt.cpf, .room = 96},
               },
               PrintContext());
    job.close(parent);
}

// The sums printed are the ones in summary and are not worked out from titles, so the caller must
// pass sums of these same rows.
void printCommissionTitles(QWidget *parent, const ReportRows &titles,
                           const CommissionTitles &summary)
{
    // The right-hand texts end at column 90, six columns short of where the
    // usual header's end: the middle headings keep left of them.
    constexpr int kShift = 60;
    Listing listing;
    listing.pageHeader = {
        {.line = 1, .column = 48, .align = Align::Centre, .style = Style::Expanded,
         .text = QStringLiteral("Detalhamento de Comissão")},
        MiddleHeading(2, 48,
                      QStringLiteral("Período: ") + summary.period.d1 + QStringLiteral(" a ") + summary.period.d2,
                      Style::Cpi12, kHeadingRoom.printedOn - kShift),
        MiddleHeading(3, 48, QStringLiteral("Vendedor(a): ") + summary.nome, Style::Cpi12,
                      printedByStart() - kShift),
        {.line = 1, .column = 90, .align = Align::Right, .style = Style::Cpi20,
         .value = [](const PrintContext &c) {
             // The page number is known only while printing, hence a callback and not a fixed
             // text. Only %1 is replaced here; &page& stays in the text handed to the job.
             return QVariant(QStringLiteral("Página: %1 de &page&").arg(c.page));
         }},
        {.line = 2, .column = 90, .align = Align::Right, .style = Style::Cpi20,
         .value = [](const PrintContext &c) { return QVariant(printedAt(c)); }},
        {.line = 3, .column = 90, .align = Align::Right, .style = Style::Cpi20,
         .text = QStringLiteral("Impresso por: ") + CurrentLogin},
        {.line = 5, .column = 1, .text = SeparatorLine},
    };
    // These columns repeat those of the detail cells further down, so a column that moves has to
    // be changed in both places.
    const QList<QPair<int, QString>> headings{
        {1, QStringLiteral("Quitação")}, {10, QStringLiteral("Cod.Cli.")},
        {20, QStringLiteral("Cliente")}, {50, QStringLiteral("Moeda")},
        {70, QStringLiteral("Valor")},   {80, QStringLiteral("Perc.")},
        {90, QStringLiteral("Comissão")}};
    for (const auto &[column, text] : headings)
        listing.pageHeader.append({.line = 4, .column = column, .style = Style::Cpi17, .text = text});
    // Condensed letters (7/120 inch) up to the next column: the species 28,
    // the figures 14, the commission 10 up to the page's edge.
    const auto figure = [](int column, const QString &field, const QString &mask, int room) {
        // Field and mask are captured by copy. The parameters refer to temporaries that are gone
        // by the time printListing calls the callback, so capturing them by reference would leave
        // it reading dead strings.
        return Cell{.column = column, .style = Style::Cpi17, .value = [field, mask](const PrintContext &c) {
                        return QVariant(maskedFigure(mask, c.money(field)));
                    }, .room = room, .figure = true};
    };
    listing.detail.cells = {
        {.column = 1, .style = Style::Cpi17, .field = QStringLiteral("dtquitacao"), .room = 12},
        {.column = 10, .style = Style::Cpi17, .field = QStringLiteral("codcli"), .room = 14},
        {.column = 20, .style = Style::Cpi17, .value = [](const PrintContext &c) {
             // Cut to the room's 30 letters, about 21 columns, so a long name ends near column 41,
             // well before the next text at 50.
             return QVariant(c.text(QStringLiteral("cliente")).left(30));
         }, .room = 30},
        {.column = 50, .style = Style::Cpi17, .field = QStringLiteral("moeda"), .room = 28},
        figure(70, QStringLiteral("Valor"), kMoney, 14),
        figure(80, QStringLiteral("perc"), QStringLiteral("##,##0.00 %"), 14),
        figure(90, QStringLiteral("comissao"), kMoney, 10),
    };
    // At Cpi12 a letter takes one column: the first total's 46 letters end at column 46, before
    // the second starts at 48, and that one's 48 end at column 95. Each callback keeps its own
    // copy of the amount.
    listing.total.cells = {
        {.column = 1, .text = SeparatorLine},
        {.line = 1, .column = 1, .style = Style::Cpi12, .text = QStringLiteral("Vendas  : "),
         .value = [venda = summary.venda](const PrintContext &) { return QVariant::fromValue(venda); },
         .mask = kMoney, .room = 46},
        {.line = 1, .column = 48, .style = Style::Cpi12, .text = QStringLiteral("Comissão: "),
         .value = [comissao = summary.comissao](const PrintContext &) {
             return QVariant::fromValue(comissao);
         },
         .mask = kMoney, .room = 48},
    };
    PrintJob job(MatrixPrintProfile(QStringLiteral("Detalhamento da Comissão")));
    printListing(job, listing, titles);
    job.close(parent);
}

} // namespace sales
