/*
 * Prints the warranty renewals as a listing of five lines per row. printWarrantyRenewals first
 * describes the page heading and the detail as cells, each with a line, a column and often a room
 * that limits its text, and then hands the description and the rows to printListing. Cells with a
 * value function build their text from the print context, by the field names of the window's list
 * statement, so a column renamed there must be renamed here.
 */
#include "sales/warranty/warrantyprint.h"

#include "app/logincontext.h"
#include "app/reportwindow.h"
#include "platform/numbers/datetime.h"
#include "platform/numbers/format.h"
#include "platform/print/bands.h"
#include "platform/print/roomtext.h"
#include "sales/reportfields.h"

using namespace platform;

namespace sales {

// Trimming comes first because an empty CNPJ mask starts with blanks: once trimmed it begins with
// its first point and falls to the CPF. So does a text of nine letters or fewer, an empty one
// included. A complete CNPJ with its punctuation has 18 letters and is printed. The CPF is
// returned as it came, even when empty.
QString warrantyDocument(const QString &cnpj, const QString &cpf)
{
    const QString trimmed = cnpj.trimmed();
    if (!trimmed.startsWith(u'.') && trimmed.size() > 9)
        return QStringLiteral("CNPJ    : ") + trimmed;
    return QStringLiteral("CPF     : ") + cpf;
}

void printWarrantyRenewals(QWidget *parent, const ReportRows &rows, const QString &period,
                           const QString &city)
{
    const QString title = QStringLiteral("Relação de Renovação Garantia");
    // Makes a value function that puts a caption before a field. It keeps the two pointers, not
    // copies, so both must outlive the listing, as string literals do. The caption is read as
    // UTF-8 for its accents, as in "Endereço".
    const auto text = [](const char *caption, const char *field) {
        return [caption, field](const PrintContext &c) {
            return QVariant(QString::fromUtf8(caption) + c.text(QString::fromLatin1(field)));
        };
    };
    Listing listing;
    listing.bodyLast = 64;
    listing.pageHeader = {
        {.line = 1, .column = 48, .align = Align::Centre, .style = Style::Expanded,
         .text = QStringLiteral("Relação de Renovação de Garantia")},
        {.line = 2, .column = 48, .align = Align::Centre, .style = Style::Cpi12,
         .text = QStringLiteral("Período: ") + period},
        // Short of the printing's moment, condensed, ending at column 96.
        MiddleHeading(3, 48, QStringLiteral("Cidade: ") + (city.isEmpty() ? QStringLiteral("TODAS") : city),
                      Style::Cpi12 | Style::Bold, 960 - 33 * 7),
        {.line = 2, .column = 96, .align = Align::Right, .style = Style::Cpi17,
         .value = [](const PrintContext &c) {
             // arg() fills only the %1 with the current page; the &page& marker stays in the text.
             return QVariant(QStringLiteral("Página: %1 de &page&").arg(c.page));
         },
         .room = 20},
        {.line = 3, .column = 96, .align = Align::Right, .style = Style::Cpi17,
         .value = [](const PrintContext &c) { return QVariant(printedAt(c)); }, .room = 33},
        {.line = 4, .column = 96, .align = Align::Right, .style = Style::Cpi17,
         .text = QStringLiteral("Impresso por: ") + CurrentLogin},
        {.line = 5, .column = 1, .text = SeparatorLine},
    };
    // Three columns of condensed letters (7/120 inch): 54 from column 1 and 41
    // from column 40, each a blank short of the next; 38 from column 70, up
    // to the page's last column.
    constexpr int kFirst = 54;
    // From column 40 to column 70 there are 30 columns of 10/120 inch, 300 units, which hold 42
    // letters of 7; one left blank makes 41. The last column has 27 columns, 270 units, and so 38
    // letters with no blank to keep.
    constexpr int kSecond = 41;
    constexpr int kThird = 38;
    const int bold = Style::Cpi17 | Style::Bold;
    listing.detail = {.cells = {
        {.line = 0, .column = 1, .style = bold, .text = QStringLiteral("Dt.Prev.Troca: "),
         .field = QStringLiteral("dtvencimento"), .room = kFirst},
        {.line = 0, .column = 40, .style = Style::Cpi17, .text = QStringLiteral("Dt. Pedido: "),
         .field = QStringLiteral("dtpedido"), .room = kSecond},
        {.line = 0, .column = 70, .style = Style::Cpi17, .value = [](const PrintContext &c) {
             return QVariant(QStringLiteral("Garantia: ") + c.text(QStringLiteral("DiasGarantia")) +
                             QStringLiteral(" dias"));
         },
         .room = kThird},
        {.line = 1, .column = 1, .style = Style::Cpi17, .value = [](const PrintContext &c) {
             return QVariant(QStringLiteral("Cliente : ") + c.text(QStringLiteral("codcliente")) +
                             QStringLiteral(" - ") + c.text(QStringLiteral("cliente")));
         },
         .room = kFirst},
        {.line = 1, .column = 40, .style = Style::Cpi17, .value = [](const PrintContext &c) {
             return QVariant(warrantyDocument(c.text(QStringLiteral("cnpj")),
                                              c.text(QStringLiteral("cpf"))));
         },
         .room = kSecond},
        {.line = 1, .column = 70, .style = Style::Cpi17, .value = text("Vencim. : ", "vencimento"), .room = kThird},
        {.line = 2, .column = 1, .style = Style::Cpi17, .value = text("Endereço: ", "endereco"), .room = kFirst},
        {.line = 2, .column = 40, .style = Style::Cpi17, .value = text("Bairro  : ", "bairro"), .room = kSecond},
        {.line = 2, .column = 70, .style = bold, .value = text("Cidade  : ", "cidade"), .room = kThird},
        {.line = 3, .column = 1, .style = Style::Cpi17, .value = text("Produto : ", "descricao"), .room = kFirst},
        // The quantity and the price keep 10 and 18 letters after the caption,
        // short of the phones at column 70; both figures whole.
        {.line = 3, .column = 40, .style = Style::Cpi17, .text = QStringLiteral("Qt./Pr. : "),
         .value = [](const PrintContext &c) {
             // The room of 39 is the caption's 10 letters, 10 for the quantity, the blank between
             // and 18 for the price, two letters less than kSecond.
             return QVariant(FloatToStr(c.field(QStringLiteral("qt")).toDouble()) + u' ' +
                             FormatFloat(QStringLiteral("R$ ##,##0.00"), c.money(QStringLiteral("punit"))));
         },
         .room = 39, .figure = true},
        {.line = 3, .column = 70, .style = Style::Cpi17, .value = [](const PrintContext &c) {
             return QVariant(QStringLiteral("Fone(s) : ") + c.text(QStringLiteral("tel1")) + u' ' +
                             c.text(QStringLiteral("tel2")));
         },
         // Phones are numbers: smaller where they are longer, never cut.
         .room = kThird, .figure = true},
        {.line = 4, .column = 1, .text = SeparatorLine},
    }};
    // Nothing is printed until here. The cells' functions run while printListing goes through the
    // rows, so rows must stay valid until it returns, and the job is closed only after that.
    PrintJob job(MatrixPrintProfile(title));
    printListing(job, listing, rows);
    job.close(parent);
}

} // namespace sales
