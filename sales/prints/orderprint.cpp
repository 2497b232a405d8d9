/*
 * Prints a sales order on a print job: a page header, a barred grid with one line per product,
 * then the totals, the signature and the installments. The layout is held in lists of cells, each
 * with a place and a fixed text, a field or a small function that reads the value from the row
 * being printed. The function at the end of the file sets the header and the body, opens the job
 * and sends these lists in page order. The customer and order fields come from the first of the
 * order's lines, the installments from rows of their own. Lines and columns are fixed numbers, so
 * the header, grid and footer have to be moved together.
 */
#include "sales/prints/orderprint.h"

#include "app/reportwindow.h"
#include "app/tfrmmodelo.h"
#include "platform/br/extenso.h"
#include "platform/numbers/format.h"
#include "platform/print/bands.h"

using namespace platform;

namespace {

// Its length counts too: the line totals are padded to the 9 characters of this mask.
const QString Money2 = QStringLiteral("##,##0.00");
const QString Money3 = QStringLiteral("##,##0.000");
// The grid of lines: 34 lines a page, between the page header and the footer.
constexpr int FirstLine = 15;
constexpr int LastLine = 48;
// The line after the grid. The footer's own cells give their lines as plain numbers from 49 on, so
// a change here moves just the closing rule, which is reckoned from it.
constexpr int FooterLine = 49;
constexpr int InstallmentLine = 55;
// The columns of the bars. The detail cells start one column after a bar (2, 6, 12, 46, 49 and so
// on) and the heading row repeats the inner ones, so a bar that moves takes those with it.
const int Bars[] = {1, 5, 11, 45, 48, 56, 64, 72, 80, 88, 96};

Cell text(int line, int column, const QString &label, const QString &field = {},
          const QString &mask = {})
{
    return {.line = line, .column = column, .style = Style::Cpi12, .text = label, .field = field,
            .mask = mask};
}

Cell rule(int line, int column)
{
    return {.line = line, .column = column, .value = [](const PrintContext &) {
                return QVariant(SeparatorLine);
            }};
}

// The cells carry no line, so the same bars serve the detail lines and the empty ones that fill up
// the last page, and the two stay aligned.
QList<Cell> bars()
{
    QList<Cell> cells;
    for (const int column : Bars)
        cells.append({.column = column, .style = Style::Cpi12, .text = QStringLiteral("|")});
    return cells;
}

// A document of more than six characters, else the other one.
QString documentOf(const PrintContext &c, const QString &first, const QString &second)
{
    // The trim counts for the test alone; the text goes out as stored. Six characters or fewer,
    // blanks included, give the second field, even when that one is empty.
    return c.text(first).trimmed().size() > 6 ? c.text(first) : c.text(second);
}

QList<Cell> pageHeader()
{
    using namespace Style;
    QList<Cell> cells{
        {.line = 2, .column = 88, .align = Align::Right, .style = Cpi12,
         .value = [](const PrintContext &c) {
             // The %1 takes the current page; &page& is no marker of arg(), so it stays in the
             // text as it is, in the place of the page total.
             return QVariant(QStringLiteral("Página: %1 de &page&").arg(c.page));
         }},
        {.line = 2, .column = 48, .align = Align::Centre, .style = Expanded | Bold,
         .text = QStringLiteral("VENDAS")},
        {.line = 3, .column = 1, .style = Cpi12, .text = QStringLiteral("= ").repeated(48)},
        {.line = 4, .column = 2, .style = Cpi17, .text = QStringLiteral("Cliente....: "),
         .field = QStringLiteral("cliente")},
        text(4, 70, QStringLiteral("Cod. Cli...: "), QStringLiteral("codcli")),
        {.line = 5, .column = 2, .style = Cpi17, .value = [](const PrintContext &c) {
             // Without an address the number is dropped too, so that the label isn't followed by a
             // lone comma.
             const QString address = c.text(QStringLiteral("endereco"));
             return QVariant(QStringLiteral("Endereco...: ") +
                             (address.isEmpty() ? QString()
                                                : address + QStringLiteral(", ") +
                                                      c.text(QStringLiteral("numero"))));
         }},
        text(5, 70, QStringLiteral("Pedido.....: "), QStringLiteral("numped")),
        {.line = 6, .column = 2, .style = Cpi17, .text = QStringLiteral("Cidade.....: "),
         .field = QStringLiteral("cidade")},
        text(6, 70, QStringLiteral("Data.......: "), QStringLiteral("dtpedido")),
        {.line = 7, .column = 2, .style = Cpi17, .text = QStringLiteral("Bairro.....: "),
         .field = QStringLiteral("bairro")},
        text(7, 70, QStringLiteral("Fone.......: "), QStringLiteral("tel1")),
        // The customer's documents, as the quote prints them: the CPF (RG)
        // of a person, else the CNPJ (IE) of a company.
        {.line = 8, .column = 2, .style = Cpi17, .text = QStringLiteral("CNPJ/CPF...: "),
         .value = [](const PrintContext &c) { return QVariant(documentOf(c, QStringLiteral("cpf"), QStringLiteral("cnpj"))); },
         .room = 67},
        text(8, 70, QStringLiteral("CEP........: "), QStringLiteral("cep")),
        {.line = 9, .column = 70, .style = Cpi12, .text = QStringLiteral("IE/RG......: "),
         .value = [](const PrintContext &c) { return QVariant(documentOf(c, QStringLiteral("rg"), QStringLiteral("ie"))); },
         .room = 27, .figure = true},
        rule(10, 2),
        text(11, 2, QStringLiteral("INDICE: "), QStringLiteral("indiceDoPedido"), Money2),
        rule(12, 2),
        text(13, 2, QStringLiteral("SEQ")),
        text(13, 6, QStringLiteral("REF.")),
        {.line = 13, .column = 29, .align = Align::Centre, .style = Cpi12,
         .text = QStringLiteral("DESCRICAO")},
        text(13, 46, QStringLiteral("UN")),
        {.line = 13, .column = 52, .align = Align::Centre, .style = Cpi12,
         .text = QStringLiteral("QTDE")},
        {.line = 13, .column = 60, .align = Align::Centre, .style = Cpi12,
         .text = QStringLiteral("IND./GR")},
        text(13, 65, QStringLiteral("UNIT.")),
        {.line = 13, .column = 76, .align = Align::Centre, .style = Cpi12,
         .text = QStringLiteral("DESC.%")},
        {.line = 13, .column = 84, .align = Align::Centre, .style = Cpi12,
         .text = QStringLiteral("LIQ.")},
        {.line = 13, .column = 92, .align = Align::Centre, .style = Cpi12,
         .text = QStringLiteral("TOTAL")},
        rule(14, 2),
    };
    // The inner bars of the grid, without the outer ones at 1 and 96. They have to match Bars for
    // the headings to sit over their columns.
    for (const int column : {5, 11, 45, 48, 56, 64, 72, 80, 88})
        cells.append({.line = 13, .column = column, .style = Cpi12, .text = QStringLiteral("|")});
    return cells;
}

// A line with quantity 0 gets a unit price of 0 instead of a division by zero.
Money quotient(Money amount, Money divisor)
{
    return divisor.isZero() ? Money() : amount / divisor;
}

// One print line per line of the order, in condensed print so that each
// text keeps to its column of the grid.
Listing lines()
{
    using namespace Style;
    Listing listing;
    listing.bodyFirst = FirstLine;
    listing.bodyLast = LastLine;
    // Three lines counted from 0: the text between two rules.
    listing.continuation.cells = {rule(0, 1),
                                  {.line = 1, .column = 2, .style = Cpi12,
                                   .text = QStringLiteral("Continua....")},
                                  rule(2, 2)};
    listing.detail.cells = bars();
    // The cells below capture this by value because they are run after lines() has returned; a
    // reference would dangle by then.
    const auto money = [](const PrintContext &c, const char *field) {
        return c.money(QString::fromLatin1(field));
    };
    // The row index starts at 0 and runs over the whole order, so the first line prints 001 and
    // the numbering doesn't restart on a new page.
    listing.detail.cells += {
        {.column = 2, .style = Cpi12,
         .value = [](const PrintContext &c) { return QVariant(c.row + 1); },
         .mask = QStringLiteral("000")},
        // Each text stops short of the next bar: the reference of 7 letters
        // before column 11, the description with its note of 46 before 45,
        // the unit of 3 before 48.
        {.column = 6, .style = Cpi17, .field = QStringLiteral("referencia"), .room = 7},
        {.column = 12, .style = Cpi17, .value = [](const PrintContext &c) {
             // A note cuts the description to 36 characters. The full pair comes to 36 + 3 + 12 =
             // 51, above the cell's room of 46, so the room sets the final limit.
             const QString description = c.text(QStringLiteral("descricao"));
             const QString note = c.text(QStringLiteral("obs"));
             return QVariant(note.isEmpty() ? description.left(46)
                                            : description.left(36) + QStringLiteral(" | ") +
                                                  note.left(12));
         }, .room = 46},
        {.column = 46, .style = Cpi17, .field = QStringLiteral("und"), .room = 3},
        {.column = 49, .style = Cpi17, .field = QStringLiteral("qt"),
         .mask = QStringLiteral("#,##0.00")},
        {.column = 57, .style = Cpi17, .field = QStringLiteral("indouro"), .mask = Money3},
        {.column = 65, .style = Cpi17, .field = QStringLiteral("punit"), .mask = Money3},
        {.column = 73, .style = Cpi17, .field = QStringLiteral("vldesc"), .mask = Money3},
        {.column = 81, .style = Cpi17, .value = [money](const PrintContext &c) {
             // Without a discount the unit price is shown as stored. Otherwise it is worked back
             // from the line's net value: 36.00 for a quantity of 4 gives 9.000.
             return QVariant::fromValue(money(c, "vldesc").isZero()
                                            ? money(c, "punit")
                                            : quotient(money(c, "vlliq"), money(c, "qt")));
         },
         .mask = Money3},
    };
    // The line's total between the bars at 88 and 96 (70/120 inch).
    listing.detail.cells += Cell{.column = 89, .style = Cpi17, .value = [money](const PrintContext &c) {
        // Lines marked M print the stored net value. The others go through the unit price, so they
        // carry its rounding, and a quantity of 0 prints 0.00 whatever the net value is.
        const Money total = c.text(QStringLiteral("cormiudeza")) == u"M"
                                ? money(c, "vlliq")
                                : money(c, "qt") * quotient(money(c, "vlliq"), money(c, "qt"));
        // Padded on the left so that the figures end in the same column: "25.00" gets four blanks
        // to reach 9 characters. A longer figure isn't cut here.
        return QVariant(FormatFloat(Money2, total).rightJustified(Money2.size()));
    }, .room = 10, .figure = true};
    return listing;
}

QList<Cell> footer(const SalesOrderPrint &order, int lineCount)
{
    using namespace Style;
    // The totals belong to the order and not to a row, so each is wrapped in a function that
    // ignores its context; this way the cell's mask still formats it.
    const auto amount = [](Money m) {
        return [m](const PrintContext &) { return QVariant::fromValue(m); };
    };
    // The discount is worked out as gross less net: 100.00 and 90.00 print 10.00. The item count
    // is the number of lines, whatever their quantities.
    QList<Cell> cells{
        rule(49, 2),
        text(50, 2, QStringLiteral("QTDE. ITENS: ") + QString::number(lineCount)),
        text(51, 2, QStringLiteral("QTDE. PEÇAS: ") + FloatToStr(order.pieces)),
        {.line = 52, .column = 2, .style = Cpi17,
         .text = QStringLiteral("VALOR POR EXTENSO: (") + amountInWords(order.net).toUpper() +
                 QStringLiteral(")")},
        {.line = 50, .column = 22, .style = Cpi12, .text = QStringLiteral("Vl Corrente: "),
         .value = amount(order.chains), .mask = Money2},
        {.line = 51, .column = 22, .style = Cpi12, .text = QStringLiteral("Vl Miudeza.: "),
         .value = amount(order.smallPieces), .mask = Money2},
        {.line = 50, .column = 48, .style = Cpi12, .text = QStringLiteral("Vl Bruto...: "),
         .value = amount(order.gross), .mask = Money2},
        {.line = 51, .column = 48, .style = Cpi12, .text = QStringLiteral("Vl Desconto: "),
         .value = amount(order.gross - order.net), .mask = Money2},
        text(50, 82, QStringLiteral("Valor Líquido:")),
        {.line = 51, .column = 78, .style = Cpi12 | Bold, .value = amount(order.net),
         .mask = Money2},
        rule(53, 2),
        text(54, 3, QStringLiteral("Parcela")),
        text(54, 14, QStringLiteral("Valor")),
        text(54, 23, QStringLiteral("Vencimento")),
        text(54, 34, QStringLiteral("Prz")),
        text(54, 38, QStringLiteral("Documento")),
        text(56, 48, QString(47, u'_')),
        // The name as long as the line it signs on; the stamp at 20 cpi up to
        // the page's last column, its days and times whole.
        {.line = 57, .column = 49, .style = Cpi17, .field = QStringLiteral("cliente"), .room = 67},
        {.line = 59, .column = 49, .style = Cpi20,
         .value = [printedBy = order.printedBy](const PrintContext &c) {
             // The first date and time are the order's, the second the moment of printing. An hour
             // that is no valid time adds an empty text. The same letter limit serves the text and
             // the cell's room.
             return QVariant(TypedAndPrinted(c.text(QStringLiteral("usuariodig")),
                                             c.text(QStringLiteral("dtpedido")) + u' ' +
                                                 c.field(QStringLiteral("HrPedido")).toTime().toString(u"hh:mm:ss"),
                                             printedBy, c.now.toString(u"dd/MM/yyyy hh:mm:ss"),
                                             kTypedAndPrintedLetters));
         },
         .room = kTypedAndPrintedLetters},
    };
    // Parts the installments on the left from the signature on the right, from the headings down
    // to the average term's usual line.
    for (int line = 54; line <= 59; ++line)
        cells.append(text(line, 48, QStringLiteral("|")));
    return cells;
}

} // namespace

// A plain mean, not weighted by the installments' values, with the fraction dropped: 30 and 45
// days give 75 / 2 = 37.
int averageTerm(int totalDays, int installments)
{
    return installments > 0 ? totalDays / installments : 0;
}

// Both order.lines and order.installments are dereferenced without a test, so the caller has to
// set them and keep the rows alive during the call.
void printSalesOrder(PrintJob &job, const SalesOrderPrint &order)
{
    const ReportRows &rows = *order.lines;
    // The header, the listing and the footer share this context. The header and the listing take
    // its address, so it has to live until the last page is done.
    const PrintContext record(rows, 0);
    setPageHeader(job, pageHeader(), &record);
    job.setBody(FirstLine, LastLine);
    job.open();
    // Printed here and not in pageHeader() so that the note appears once, on the first page,
    // instead of on each one.
    printCells(job,
               {{.line = 11, .column = 20, .style = Style::Cpi17,
                 .value = [](const PrintContext &c) {
                     return QVariant(QStringLiteral("OBS.: ") + c.text(QStringLiteral("obs1")).left(90));
                 }}},
               record);
    job.setLine(FirstLine);
    // Afterwards job.line() is the next free line: 10 products take 15 to 24, and the loop below
    // draws bars on 25 to 48. A full last page leaves it nothing to do.
    printListing(job, lines(), rows, &record);
    // The grid reaches the footer however few lines the last page holds.
    for (int line = job.line(); line <= LastLine; ++line)
        printCells(job, bars(), record, line);
    printCells(job, footer(order, rows.count()), record);

    // The installments, under their headings; more than four run on below
    // the signature, the average term and the closing rule under the last.
    const ReportRows &installments = *order.installments;
    const int count = installments.count();
    int days = 0;
    // "of how many" is the highest number typed: the rows run by due date,
    // and a later number may fall due first (cash today, a cheque next month,
    // a duplicata today).
    qint64 highest = 0;
    for (int i = 0; i < count; ++i)
        highest = std::max(highest, PrintContext(installments, i).integer(QStringLiteral("parcela")));
    const QString last = formatPrintValue(highest);
    for (int i = 0; i < count; ++i) {
        const PrintContext row(installments, i);
        // Installment 2 with 3 as the highest number prints "02/03": the mask pads the first
        // figure, and the fixed "/0" stands before the second.
        printCells(job,
                   {{.column = 3, .style = Style::Cpi12, .value = [last](const PrintContext &c) {
                         return QVariant(FormatFloat(QStringLiteral("00"), c.integer(QStringLiteral(
                                                                               "parcela"))) +
                                         QStringLiteral("/0") + last);
                     }},
                    text(0, 10, {}, QStringLiteral("valor"), Money2),
                    text(0, 23, {}, QStringLiteral("dtvencimento"), QStringLiteral("dd/MM/yyyy")),
                    text(0, 34, {}, QStringLiteral("prazo")),
                    // The document stops short of the signature's bar (column 48).
                    {.column = 38, .style = Style::Cpi12, .field = QStringLiteral("documento"), .room = 10}},
                   row, InstallmentLine + i);
        days += int(row.integer(QStringLiteral("prazo")));
    }
    const int termLine = std::max(59, InstallmentLine + count);
    // With no installments, or with all of them due at once, the sum is 0 and the text is left
    // out. Terms of 0, 30 and 60 days print 90 / 3 = 30.
    if (days != 0)
        job.text(termLine, 3,
                 QStringLiteral("Prazo Médio: %1 Dias").arg(averageTerm(days, count)),
                 Style::Cpi12);
    printCells(job, {rule(0, 2)}, record, std::max(FooterLine + 11, termLine + 1));
}
