/*
 * Lays out and prints the holder statement of one title. The page header comes from the title, the
 * lines from the rows handed in, and printListing runs both through the caller's print job. The
 * job is not closed here; that is left to the caller. SeparatorLine is shared and is read while
 * the header is built, so it has to be set before the call.
 */
#include "finance/holders/holderhistoryprint.h"

#include "app/tfrmmodelo.h"
#include "platform/numbers/format.h"
#include "platform/print/bands.h"

using namespace platform;

namespace {

// Longest user code that leaves the login at column 90: from 88 to 90 there are 20/120 inch, three
// letters of 6/120, thus two and a blank.
constexpr int kShortCode = 2;

QVariant cut(const PrintContext &c, const QString &field, int length)
{
    return c.text(field).left(length);
}

} // namespace

void printHolderHistory(PrintJob &job, const TitleOfHolderQuery &title, const ReportRows &rows)
{
    // A title without an order number prints nothing after "Pedido: ".
    const QString numped = title.numped.isNull() ? QString() : title.numped.toString();
    Listing listing;
    listing.pageHeader = {
        {.line = 1, .column = 45, .align = Align::Centre, .style = Style::Expanded,
         .text = QStringLiteral("Extrato de Portadores")},
        {.line = 2, .column = 45, .align = Align::Centre, .style = Style::Cpi12 | Style::Bold,
         .text = QStringLiteral("Cliente: ") + title.cliente,
         .room = 88}, // centred on 45: from the first column on
        {.line = 3, .column = 45, .align = Align::Centre, .style = Style::Cpi12,
         .text = QStringLiteral("Pedido: ") + numped + QStringLiteral(" - Nº Cheque: ") +
                 title.numcheque + QStringLiteral(" - Lançamento: ") +
                 QString::number(title.codrec) + QStringLiteral(" - Valor: ") +
                 FormatFloat(QStringLiteral("##,##0.00"), title.valor),
         .room = 88},
        {.line = 4, .column = 1, .style = Style::Cpi20 | Style::Bold, .text = QStringLiteral("PORTADOR")},
        {.line = 4, .column = 13, .style = Style::Cpi20 | Style::Bold, .text = QStringLiteral("TIPO")},
        {.line = 4, .column = 23, .style = Style::Cpi20 | Style::Bold, .text = QStringLiteral("DtPorte")},
        {.line = 4, .column = 30, .style = Style::Cpi20 | Style::Bold, .text = QStringLiteral("HrPorte")},
        {.line = 4, .column = 38, .style = Style::Cpi20 | Style::Bold, .text = QStringLiteral("Histórico")},
        {.line = 4, .column = 88, .style = Style::Cpi20 | Style::Bold, .text = QStringLiteral("Usuário")},
        {.line = 5, .column = 1, .text = SeparatorLine},
    };
    // The room in numbers: TIPO has the ten columns from 13 to 23, 100/120 inch, which hold 16
    // whole letters of 6/120; less the blank, 15.
    listing.detail.cells = {
        {.column = 1, .style = Style::Cpi20,
         .value = [](const PrintContext &c) { return cut(c, QStringLiteral("PORTADOR"), 15); }, .room = 19},
        // 20 cpi (six 1/120 inch a letter) on columns of 12 cpi (ten): each text
        // up to the next column, a blank before it, the last to the rule's end.
        {.column = 13, .style = Style::Cpi20, .field = QStringLiteral("TIPO"), .room = 15},
        {.column = 23, .style = Style::Cpi20, .field = QStringLiteral("DtPorte"), .room = 11},
        {.column = 30, .style = Style::Cpi20, .field = QStringLiteral("HrPorte"), .room = 12},
        {.column = 38, .style = Style::Cpi20,
         .value = [](const PrintContext &c) { return cut(c, QStringLiteral("Historico"), 80); }, .room = 82},
        // The user's code has two letters before the login at 90; a longer
        // code takes the login along after a blank, so that neither covers
        // the other: one of the two ways prints, each in its own room.
        {.column = 88, .style = Style::Cpi20,
         .value = [](const PrintContext &c) {
             // An empty text leaves the cell blank. Code 12 prints here with the login in the next
             // cell; code 123 leaves both blank, and the third cell prints code and login
             // together.
             const QString code = c.text(QStringLiteral("CodUsuario"));
             return QVariant(code.size() <= kShortCode ? code : QString());
         },
         .room = kShortCode},
        {.column = 90, .style = Style::Cpi20,
         .value = [](const PrintContext &c) {
             return QVariant(c.text(QStringLiteral("CodUsuario")).size() <= kShortCode
                                 ? c.text(QStringLiteral("Usuario"))
                                 : QString());
         },
         .room = 11},
        {.column = 88, .style = Style::Cpi20,
         .value = [](const PrintContext &c) {
             // The exact opposite of the test in the two cells before: with another limit here the
             // user would print twice or not at all. The room is the nine columns 88 to 96, 90/120
             // inch, 15 letters.
             const QString code = c.text(QStringLiteral("CodUsuario"));
             return QVariant(code.size() <= kShortCode ? QString()
                                                       : code + u' ' + c.text(QStringLiteral("Usuario")));
         },
         .room = 15},
    };
    printListing(job, listing, rows);
}
