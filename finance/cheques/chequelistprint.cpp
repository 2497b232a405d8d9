/*
 * Builds the printed list of cheques as a layout of cells and runs it over the rows the caller
 * supplies. header() places the title, the filters and the column headings, and listing() adds the
 * line for a cheque and the closing count and sum. printChequeList() wraps the three filter texts
 * in a one-row table, so the page header reads them by field name just as the cheque lines read
 * their columns. The layout is built afresh for each print, because the header text includes the
 * current login.
 */
#include "finance/cheques/chequelistprint.h"

#include "app/logincontext.h"
#include "app/tfrmmodelo.h"
#include "platform/numbers/datetime.h"

using namespace platform;

namespace {

const QString MoneyMask = QStringLiteral("##,##0.00");
const QString Day = QStringLiteral("dd/MM/yyyy");

QList<Cell> header()
{
    using namespace Style;
    QList<Cell> cells{
        {.line = 1,
         .column = 48,
         .align = Align::Centre,
         .style = Expanded,
         .text = QStringLiteral("Relação de Cheques")},
        {.line = 1,
         .column = 100,
         .align = Align::Right,
         .style = Cpi17,
         .value =
             [](const PrintContext &c) {
                 // The page number is taken from the context as the page is drawn, so this cell
                 // needs a function where the title has fixed text. The marker &page& goes into
                 // the text as it stands; nothing here replaces it by a total.
                 return QVariant(QStringLiteral("Página ") + QString::number(c.page) +
                                 QStringLiteral(" de &page&"));
             },
         .room = 20},
        {.line = 2,
         .column = 96,
         .align = Align::Right,
         .style = Cpi20,
         .text = QStringLiteral("  Impresso por: ") + CurrentLogin},
        {.line = 3,
         .column = 96,
         .align = Align::Right,
         .style = Cpi20,
         .value =
             [](const PrintContext &c) {
                 return QVariant(QStringLiteral("   Impresso em: ") + DateToStr(c.now.date()) +
                                 u' ' + c.now.time().toString(QStringLiteral("hh:mm:ss")));
             },
         .room = 35},
        // The headings in the middle keep clear of what stands at the right.
        {.line = 2,
         .column = 48,
         .align = Align::Centre,
         .style = Cpi17,
         .field = QStringLiteral("periodo"),
         .room = 75},
        {.line = 3,
         .column = 48,
         .align = Align::Centre,
         .style = Cpi17,
         .text = QStringLiteral("Situação: "),
         .field = QStringLiteral("situacao"),
         .room = 75},
        {.line = 4,
         .column = 48,
         .align = Align::Centre,
         .style = Cpi17,
         .field = QStringLiteral("filtro"),
         .room = 75},
        {.line = 6, .column = 1, .text = SeparatorLine},
    };
    // Columns and alignments repeat those of the detail cells in listing(), so a column moved
    // there must be moved here too. The value is the exception in neither: both start at 90,
    // aligned left.
    const QList<std::tuple<int, Align, QString>> headings{
        {1, Align::Left, QStringLiteral("Vencimento")},
        {10, Align::Left, QStringLiteral("Cliente")},
        {35, Align::Right, QStringLiteral("Pedido")},
        {45, Align::Right, QStringLiteral("Cheque")},
        {50, Align::Right, QStringLiteral("Banco")},
        {60, Align::Left, QStringLiteral("ST")},
        {65, Align::Left, QStringLiteral("Faturamento")},
        {75, Align::Left, QStringLiteral("Quitação")},
        {90, Align::Left, QStringLiteral("Valor")}};
    for (const auto &[column, align, text] : headings)
        cells.append({.line = 5, .column = column, .align = align, .style = Cpi17, .text = text});
    return cells;
}

Listing listing()
{
    using namespace Style;
    Listing l;
    l.pageHeader = header();
    l.bodyFirst = 7;
    l.bodyLast = 63;
    // Condensed letters, 17 to the inch, are 12/17 of a column: each text is
    // kept short of the next one's first letter, a blank between. A cheque
    // number right of column 45 would reach back over the order's number
    // ending at 35, so it keeps to 13 letters, and the order's number to 8,
    // a blank past the customer's 28: numbers never cut, each prints smaller
    // where it is longer, as does the value from 90 up to the page's last
    // column.
    l.detail.cells = {
        {.column = 1, .style = Cpi17, .field = QStringLiteral("dtvencimento"), .mask = Day, .room = 10},
        {.column = 10,
         .style = Cpi17,
         .value =
             [](const PrintContext &c) {
                 return QVariant(c.text(QStringLiteral("cliente")).left(30));
             },
         .room = 28},
        {.column = 35, .align = Align::Right, .style = Cpi17, .field = QStringLiteral("numped"), .room = 8,
         .figure = true},
        {.column = 45, .align = Align::Right, .style = Cpi17, .field = QStringLiteral("numcheque"), .room = 13,
         .figure = true},
        {.column = 50, .align = Align::Right, .style = Cpi17, .field = QStringLiteral("numbanco"), .room = 7,
         .figure = true},
        {.column = 60, .style = Cpi17, .field = QStringLiteral("StatusCH"), .room = 6},
        {.column = 65, .style = Cpi17, .field = QStringLiteral("dtfaturamento"), .mask = Day, .room = 10},
        {.column = 75, .style = Cpi17, .field = QStringLiteral("dtquitacao"), .mask = Day, .room = 10},
        {.column = 90, .style = Cpi17, .field = QStringLiteral("vlliq"), .mask = MoneyMask, .room = 10},
    };
    l.total.cells = {
        {.column = 1, .text = SeparatorLine},
        {.line = 1,
         .column = 1,
         .style = Cpi17 | Bold,
         .value =
             [](const PrintContext &c) {
                 // The count is padded to two digits with a zero: 7 cheques print as 07, while 123
                 // stay 123. The room of 98 condensed letters is about 69 columns, which reaches
                 // to "Total:" at column 70.
                 return QVariant(QStringLiteral("Quantidade: ") +
                                 QStringLiteral("%1").arg(c.count(), 2, 10, QLatin1Char('0')));
             },
         .room = 98},
        {.line = 1, .column = 70, .style = Cpi17 | Bold, .text = QStringLiteral("Total:")},
        {.line = 1,
         .column = 90,
         .style = Cpi17 | Bold,
         .value =
             [](const PrintContext &c) {
                 return QVariant::fromValue(c.sum(QStringLiteral("vlliq")));
             },
         .mask = MoneyMask,
         .room = 10},
    };
    return l;
}

} // namespace

void printChequeList(PrintJob &job, const ChequeListPrint &list)
{
    // The values stand in the order of the field names, which must match those the header cells
    // ask for.
    const TableRows filters(
        {QStringLiteral("periodo"), QStringLiteral("situacao"), QStringLiteral("filtro")},
        {{list.period, list.state, list.filter}});
    // Row 0 is the table's single row. Both filters and record are locals handed on by reference
    // or pointer, so they must stay alive until printListing() returns. The cheques pointer is
    // dereferenced unchecked: the caller must set it, since it starts as null.
    const PrintContext record(filters, 0);
    printListing(job, listing(), *list.cheques, &record);
}
