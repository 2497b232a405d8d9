/*
 * Lays out the printed product list and sends it to a matrix print job. A page header, a heading
 * for each section and a detail row are described as cells, which printListing fills from the
 * rows. The oneSection flag picks one of two column sets: reference, unit, description and price,
 * or code, reference, description and stock. The rows must carry the fields of the chosen set as
 * well as secao.
 */
#include "registers/products/productlistprint.h"

#include "app/reportwindow.h"
#include "app/tfrmmodelo.h"
#include "platform/print/bands.h"

using namespace platform;

namespace productlistprint {

void print(QWidget *parent, const ReportRows &rows, bool oneSection, const QString &department)
{
    // Not a local variable, so the value outlasts the call. It has to be set before the cells
    // below, which take their text from it.
    SeparatorLine = QString(96, QLatin1Char('-'));
    const int bold = Style::Cpi12 | Style::Bold;
    Listing listing;
    listing.bodyFirst = 5;
    listing.bodyLast = 60;
    listing.pageHeader = {
        {.line = 1, .column = 48, .align = Align::Centre, .style = Style::Expanded,
         .text = QStringLiteral("RELAÇÃO DE PRODUTOS")},
        {.line = 2, .column = 100, .align = Align::Right, .style = Style::Cpi12,
         .value = [](const PrintContext &c) {
             // Only %1 is filled in here, with the current page; the &page& mark stays in the text
             // as it is.
             return QVariant(QStringLiteral("   Página: %1 de &page&").arg(c.page));
         },
         .room = 21},
        {.line = 2, .column = 48, .align = Align::Centre, .style = bold,
         .text = QStringLiteral("Departamento: ")
                 + (department.isEmpty() ? QStringLiteral("TODOS") : department)},
        {.line = 4, .column = 1, .text = SeparatorLine},
    };
    ListingGroup section;
    section.field = QStringLiteral("secao");
    // Each text stops short of the next field of its line (a column's gap
    // before a figure, whose widest takes its mask's length), or of the page's
    // edge: the section's name in expanded print, 40 letters. A reference or
    // a code is never cut: one longer than its room prints smaller.
    section.heading.cells = {
        {.column = 1, .style = Style::Expanded | Style::Bold, .text = QStringLiteral("Seção: "),
         .field = QStringLiteral("secao"), .room = 40},
        {.line = 3, .column = 1, .text = SeparatorLine},
    };
    if (oneSection) {
        section.heading.cells += {
            {.line = 2, .column = 1, .style = bold, .text = QStringLiteral("REFERÊNCIA")},
            {.line = 2, .column = 15, .style = bold, .text = QStringLiteral("UND.")},
            {.line = 2, .column = 20, .style = bold, .text = QStringLiteral("DESCRIÇÃO")},
            {.line = 2, .column = 94, .align = Align::Right, .style = bold,
             .text = QStringLiteral("PRECO")},
        };
        // Worked out in columns: the description takes 20 to 84, and the price, 9 wide like its
        // mask and ending in 94, takes 86 to 94, which leaves 85 as the gap.
        listing.detail.cells = {
            {.column = 1, .style = Style::Cpi12, .field = QStringLiteral("Referencia"), .room = 13, .figure = true},
            {.column = 15, .style = Style::Cpi12, .field = QStringLiteral("und"), .room = 4},
            {.column = 20, .style = Style::Cpi12, .field = QStringLiteral("descricao"), .room = 65},
            {.column = 94, .align = Align::Right, .style = Style::Cpi12,
             .field = QStringLiteral("punit"), .mask = QStringLiteral("##,##0.00"), .room = 9},
        };
    } else {
        section.heading.cells += {
            {.line = 2, .column = 1, .style = bold, .text = QStringLiteral("CÓDIGO")},
            {.line = 2, .column = 15, .style = bold, .text = QStringLiteral("REFERÊNCIA.")},
            {.line = 2, .column = 35, .style = bold, .text = QStringLiteral("DESCRIÇÃO")},
            {.line = 2, .column = 90, .style = bold, .text = QStringLiteral("ESTOQUE")},
        };
        // The same sum here: the description takes 35 to 79 and the stock, 10 wide, takes 81 to
        // 90, so 80 stays blank. A longer mask needs more room and a shorter description.
        listing.detail.cells = {
            {.column = 1, .style = Style::Cpi12, .field = QStringLiteral("codprod"), .room = 13},
            {.column = 15, .style = Style::Cpi12, .field = QStringLiteral("Referencia"), .room = 19, .figure = true},
            {.column = 35, .style = Style::Cpi12, .field = QStringLiteral("descricao"), .room = 45},
            {.column = 90, .align = Align::Right, .style = Style::Cpi12,
             .field = QStringLiteral("qtestoque"), .mask = QStringLiteral("##,##0.000"), .room = 10},
        };
    }
    // The group is copied into the listing, so its heading must be complete by now.
    listing.groups = {section};
    PrintJob job(MatrixPrintProfile(QStringLiteral("Relação de Produtos")));
    printListing(job, listing, rows);
    job.close(parent);
}

} // namespace productlistprint
