/*
 * Prints an order's products with their pictures, as a quote, a card report or a showcase, and
 * also a quote to which a mark-up is applied. For each, a read function runs the queries and
 * returns rows, and a print or report function lays them out without further queries; pictures are
 * loaded from disk during the layout. The mark-up quote is described as lists of cells for header,
 * line and footer, which printCells fills from a PrintContext. Header and continuation callbacks
 * are registered before the job opens and emptied at the end, since they refer to variables of the
 * call.
 */
#include "sales/prints/orderphotoprints.h"

#include "app/logincontext.h"
#include "app/tfrmmodelo.h"
#include "platform/numbers/format.h"
#include "platform/print/matrixlayout.h"
#include "platform/print/roomtext.h"
#include "platform/settings.h"
#include "sales/orders/orderdata.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>

using namespace platform;

namespace {

// The mark-up quote's lines; a vehicle shows its chassis in place of the
// reference.
constexpr auto kMarkUpLines = R"(
select pedidoitens.codprod, pedidoitens.qt, pedidoitens.dimensao, cadprod.punit, cadprod.VlKit,
       cadprod.und, cadprod.descricao,
       if(ifnull(cadprod.Veiculo, 'N') = 'N', cadprod.referencia, cadprod.KXchassi) referencia
from pedidoitens
join cadprod on cadprod.codprod = pedidoitens.codprod
where pedidoitens.numped = :numped
order by cadprod.descricao)";

// The left joins keep the order's row when it has no customer or no salesperson. A NULL vendedor
// is what makes the header print "VENDA DIRETA".
constexpr auto kMarkUpOrder = R"(
select pedido.numped, pedido.dtpedido, pedido.obs2, pedido.codfunc,
       cadcliente.codcli, cadcliente.cliente, cadcliente.fantasia, cadcliente.endereco,
       cadcliente.numero, cadcliente.bairro, cadcliente.cidade, cadcliente.uf, cadcliente.cep,
       cadcliente.tel1, cadcliente.tel2, cadcliente.cnpj, cadcliente.cpf, cadcliente.ie,
       cadfunc.nome vendedor
from pedido
left join cadcliente on cadcliente.codcli = pedido.codcli
left join cadfunc on cadfunc.codfunc = pedido.codfunc
where pedido.numped = :numped)";

// The price here is the one on the order's line, whereas the mark-up quote reads the product's
// own. The order of coditem decides which card each product gets.
constexpr auto kShowcaseLines = R"(
select pedidoitens.numped, pedidoitens.punit, cadprod.referencia
from pedidoitens
inner join cadprod on cadprod.codprod = pedidoitens.codprod
where pedidoitens.numped = :numped
order by pedidoitens.coditem)";

const QString kMoney = QStringLiteral("##,##0.00");

// Missing or unreadable numbers become 0, so sums and masks need no check of their own.
double numberOf(const PrintContext &c, const QString &field)
{
    return printNumber(c.field(field)).value_or(0);
}

// A code (a product's reference) after `lead` letters of its caption, from
// the column: whole in `room` letters of its style, or at 20 cpi in the same
// paper, as a figure prints; a code is never printed without its dots nor as
// stars, so one that even 20 cpi cannot hold there gets at 20 cpi the room
// of its own length. Returns the first column a text after it may start at,
// a blank after its room.
int placeCode(PrintJob &job, int line, int column, int room, const QString &shown, int style, int lead = 0)
{
    // The page's pitch sets the width of a column, while the style may have narrower letters, so
    // both are needed below to turn letters into columns.
    const int cpi = job.profile().cpi;
    // The fit is accepted only if the result still begins with the caption and ends with the whole
    // code. For "REF.: AB12" and a lead of 6, it must start with "REF.: " and end with "AB12";
    // otherwise the pitch flags are replaced by 20 cpi, while others such as bold remain.
    FittedFigure fit = fitFigure(shown, room, style, cpi, lead);
    if (!fit.text.startsWith(shown.left(lead)) || !fit.text.endsWith(shown.mid(lead).trimmed()))
        fit = {shown,
               (style & ~(Style::Expanded | Style::Cpi10 | Style::Cpi12 | Style::Cpi15 | Style::Cpi17)) |
                   Style::Cpi20,
               int(shown.size())};
    job.field(line, column, fit.room, fit.text, fit.style);
    // The extra unit makes a code that ends exactly on a column edge skip to the next column, and
    // the division rounds up. In 12 cpi columns (ten units), a room of 21 letters at 17 cpi (seven
    // units) gives 148 units, hence 15 columns: from column 15 the next text may start at 30.
    const int units = fit.room * matrix::charUnits(pitchOf(fit.style, cpi)) + 1;
    const int columnUnits = matrix::charUnits(cpi);
    return column + (units + columnUnits - 1) / columnUnits;
}

// A picture scaled to fit a box of lines x columns of the job's page: on
// paper a pixel is 1/60 inch across and 1/72 inch down.
QImage fitted(const QImage &picture, const PrintProfile &profile, int columns, int lines)
{
    // A null picture goes back as it is, so callers can still test the result with isNull.
    if (picture.isNull())
        return picture;
    // At 12 cpi and 6 lines per inch, a box of 13 columns by 4 lines becomes 65 by 48 pixels.
    // Keeping the aspect ratio means the picture may fill only one side of it; small pictures are
    // enlarged too.
    const QSize box(columns * 60 / profile.cpi, lines * 72 / profile.linesPerInch);
    return picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// A number of zeros only, such as "000.000.000-00", counts as not filled in. The digits are read
// as a 64-bit integer, which has room for the 14 digits of a CNPJ; digits too many for it would
// read as 0.
bool hasDigits(const QString &text)
{
    return TfrmModelo::DigitsOnly(text).toLongLong() > 0;
}

Cell at(int line, int column, const QString &text, int style)
{
    return {.line = line, .column = column, .style = style, .text = text};
}

// Supplies the rule through a value function, so that rules can stand in the same cell lists as
// the texts and be printed by the same call.
Cell separatorAt(int line)
{
    return {.line = line, .column = 1, .value = [](const PrintContext &) {
                return QVariant(SeparatorLine);
            }};
}

} // namespace

TableRows readPhotoLines(qint64 numped, const QString &photoFolder)
{
    // The kind is fixed to "N" here, whatever kind the order has. The folder goes in as a query
    // parameter, and the layouts take the picture's file name from the foto_prod column of the
    // result.
    return readRows(orderLinesSql(QStringLiteral("N"), LinesFor::Photos),
                    {{QStringLiteral("numped"), numped}, {QStringLiteral("fotos"), photoFolder}});
}

QImage placeholderPhoto()
{
    QImage picture(120, 100, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it has to be filled before anything is drawn on it.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::darkGray, 2));
    // The rectangle is drawn slightly inside the edges so that the two-pixel pen is not clipped by
    // the picture's border.
    painter.drawRect(picture.rect().adjusted(1, 1, -2, -2));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("SEM\nFOTO"));
    return picture;
}

QImage loadPicture(const QString &windowsFile)
{
    QImage picture;
    const QString path = windowsPath(windowsFile);
    if (QFileInfo(path).isFile())
        picture.load(path);
    return picture;
}

// ---- the quote with photos

PrintProfile photoQuoteProfile()
{
    return PrintProfile{.title = QStringLiteral("Imprissão com Fotos")};
}

void printPhotoQuote(PrintJob &job, const TableRows &lines, const QImage &placeholder)
{
    job.onNewPage([&job](int page) {
        job.right(1, 96, QStringLiteral("PÁGINA: ") + QString::number(page) + QStringLiteral(" de &page&"),
                  Style::Cpi20);
    });
    job.open();
    // Scaled once before the loop, as it may serve many cards.
    const QImage standIn = fitted(placeholder, job.profile(), 13, 4);
    int row = 2;
    for (int i = 0; i < lines.count(); ++i) {
        const PrintContext line(lines, i);
        // Two cards share a row, even positions on the left and odd ones on the right. The row
        // moves on only after a right card, so both start at the same line.
        const bool left = i % 2 == 0;
        const QImage photo = loadPicture(line.text(QStringLiteral("foto_prod")));
        job.picture(row, left ? 1 : 50, photo.isNull() ? standIn : fitted(photo, job.profile(), 13, 4));
        const int text = left ? 15 : 65;
        // The order's number and the customer's code stand 15 columns after
        // the reference; a reference too long for them at 20 cpi moves them
        // right on its card, just clear of it.
        const int second = std::max(left ? 30 : 80,
                                    placeCode(job, row, text, 21,
                                              QStringLiteral("REF.: ") + line.text(QStringLiteral("referencia")),
                                              Style::Cpi17, 6));
        job.text(row, second, QStringLiteral("PED.: ") + line.text(QStringLiteral("numped")), Style::Cpi17);
        job.text(row + 1, left ? 15 : 66,
                 QStringLiteral("QT..: ") + FloatToStr(numberOf(line, QStringLiteral("qt"))), Style::Cpi17);
        job.text(row + 1, second, QStringLiteral("CLI.: ") + line.text(QStringLiteral("codcli")),
                 Style::Cpi17);
        job.text(row + 2, text, QStringLiteral("DATA: _______/_______/________"), Style::Cpi17);
        if (!left) {
            // A card takes five lines, four for the picture and one blank. Rows start at 2, 7 and
            // so on up to 62; the next would be 67, past the limit of 64, so a page holds 13 rows
            // or 26 cards. The test for a following line avoids an empty last page.
            row += 5;
            if (row >= 64 && i + 1 < lines.count()) {
                job.newPage();
                row = 2;
            }
        }
    }
    job.onNewPage({});
}

// ---- the sale with photos

GraphicReport photoSaleReport(const TableRows &lines)
{
    GraphicReport report;
    report.title = QStringLiteral("Vendas com Fotos");
    // The report keeps the address of the rows, not a copy, so the caller's table must outlive it.
    report.rows = &lines;
    ReportCards cards;
    cards.across = 2;
    cards.pictureSize = QSizeF(70, 63);
    // The picture is loaded when the report asks for a card, from the rows passed to it. The
    // function captures nothing, so it stays valid after this one returns.
    cards.picture = [](const ReportRows &rows, int row) {
        return loadPicture(formatPrintValue(rows.value(row, QStringLiteral("foto_prod"))));
    };
    const auto line = [](const QString &caption, const QString &field) {
        return ReportColumn{.caption = caption, .field = field};
    };
    // The reference is a code: printed smaller where the card is narrow for
    // it, never shortened.
    ReportColumn reference = line(QStringLiteral("REF."), QStringLiteral("referencia"));
    reference.holds = ReportValue::Number;
    cards.lines = {reference,
                   line(QStringLiteral("QT.."), QStringLiteral("qt")),
                   line(QStringLiteral("FAT.:"), QStringLiteral("numped")),
                   line(QStringLiteral("CLI.:"), QStringLiteral("codcli")),
                   {.value = [](const ReportRows &, int) {
                        // A fixed text with blanks to fill in by hand, the same on each card, so
                        // it needs no field from the rows.
                        return QVariant(QStringLiteral("DATA ________/_____/________"));
                    }}};
    report.cards = cards;
    return report;
}

// ---- the quote with the customer's mark-up

MarkUpQuote readMarkUpQuote(qint64 numped, double markUp)
{
    // With a mark-up above 0 the price is punit raised by that percentage and rounded to a whole
    // amount: 12.50 with 30 gives 16.25, printed as 16. With 0 or less the product's VlKit is
    // used, rounded to two decimals. The dimension, when there is one, is added to the description
    // here, so the print code needs no case for it.
    const QVariantMap byOrder{{QStringLiteral("numped"), numped}};
    const TableRows read = readRows(QString::fromLatin1(kMarkUpLines), byOrder);
    TableRows lines({QStringLiteral("codprod"), QStringLiteral("referencia"), QStringLiteral("descricao"),
                     QStringLiteral("und"), QStringLiteral("qt"), QStringLiteral("preco"),
                     QStringLiteral("total")});
    Money sum;
    double pieces = 0;
    for (int r = 0; r < read.count(); ++r) {
        const PrintContext line(read, r);
        // The customer's price: a whole amount over the price, else the kit price.
        const Money price =
            markUp > 0 ? (line.money(QStringLiteral("punit")) * (1 + markUp / 100))
                             .roundTo(0, RoundingMode::HalfAwayFromZero)
                       : line.money(QStringLiteral("VlKit")).roundTo(2, RoundingMode::HalfAwayFromZero);
        const double qt = numberOf(line, QStringLiteral("qt"));
        // The total is worked out from the price already rounded, so it agrees with the price
        // printed beside it: 3 pieces at 16 give 48, not 48.75.
        const Money total = price * qt;
        QString description = line.text(QStringLiteral("descricao"));
        const double dimension = numberOf(line, QStringLiteral("dimensao"));
        // A dimension of 0, or one that is missing, leaves the description without a trailing
        // number.
        if (dimension != 0)
            description += u' ' + FloatToStr(dimension);
        // The values must follow the order of the column names given to the table above. The
        // amounts are stored as Money inside the variant, which lets the print code read them back
        // with money().
        lines.append({read.value(r, QStringLiteral("codprod")), read.value(r, QStringLiteral("referencia")),
                      description, read.value(r, QStringLiteral("und")), qt, QVariant::fromValue(price),
                      QVariant::fromValue(total)});
        sum += total;
        pieces += qt;
    }
    QVariantMap record = readFirstRow(QString::fromLatin1(kMarkUpOrder), byOrder);
    // Inserted after the order's row is read, so these sums replace any value of the same name.
    record.insert(QStringLiteral("total"), QVariant::fromValue(sum));
    record.insert(QStringLiteral("qtpecas"), pieces);
    return {lines, recordRows(record)};
}

PrintProfile markUpProfile()
{
    return PrintProfile{.title = QStringLiteral("Orçamento do Cliente")};
}

namespace {

QList<Cell> markUpHeader()
{
    using namespace Style;
    const auto text = [](int line, int column, const QString &label, const QString &field) {
        return Cell{.line = line, .column = column, .style = Cpi15, .text = label, .field = field};
    };
    QList<Cell> cells{
        {.line = 1, .column = 48, .align = Align::Centre, .style = Cpi12 | Bold,
         .text = QStringLiteral("ORÇAMENTO")},
        {.line = 1, .column = 1, .style = Cpi15, .text = QStringLiteral("PEDIDO.....: "),
         .field = QStringLiteral("numped"), .mask = QStringLiteral("0000000000")},
        text(2, 1, QStringLiteral("DATA.......: "), QStringLiteral("dtpedido")),
        {.line = 1, .column = 96, .align = Align::Right, .style = Cpi20,
         .value = [](const PrintContext &) { return QVariant(QStringLiteral("IMPRESSO POR: ") + CurrentLogin); }},
        {.line = 2, .column = 96, .align = Align::Right, .style = Cpi20,
         .value = [](const PrintContext &c) {
             return QVariant(QStringLiteral("IMPRESSO EM: ") + c.now.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
         }},
        {.line = 3, .column = 96, .align = Align::Right, .style = Cpi20,
         .value = [](const PrintContext &c) {
             return QVariant(QStringLiteral("PÁGINA: ") + QString::number(c.page) + QStringLiteral(" de &page&"));
         }},
        {.line = 3, .column = 1, .style = Cpi15, .value = [](const PrintContext &c) {
             // This cell and the next one test the same field in opposite ways, so exactly one of
             // them gives a text: the salesperson's name on the left, or "VENDA DIRETA" in the
             // centre.
             return c.text(QStringLiteral("vendedor")).isEmpty()
                        ? QVariant()
                        : QVariant(QStringLiteral("VENDEDOR(A): ") + c.text(QStringLiteral("vendedor")));
         }},
        {.line = 3, .column = 48, .align = Align::Centre, .style = Cpi15, .value = [](const PrintContext &c) {
             return c.text(QStringLiteral("vendedor")).isEmpty() ? QVariant(QStringLiteral("VENDA DIRETA"))
                                                                 : QVariant();
         }},
        separatorAt(4),
        // The name stops short of the document at column 55.
        {.line = 5, .column = 1, .style = Cpi15, .value = [](const PrintContext &c) {
             return QVariant(QStringLiteral("RAZ.SOC.:") +
                             FormatFloat(QStringLiteral("000"), numberOf(c, QStringLiteral("codcli"))) +
                             QStringLiteral(" - ") + c.text(QStringLiteral("cliente")));
         },
         .room = 76},
        {.line = 5, .column = 55, .style = Cpi15, .value = [](const PrintContext &c) {
             // The CNPJ goes first and the CPF is tried only when the CNPJ holds no number above
             // zero; with neither, the place stays empty.
             if (hasDigits(c.text(QStringLiteral("cnpj"))))
                 return QVariant(QStringLiteral("CNPJ....:") + c.text(QStringLiteral("cnpj")));
             if (hasDigits(c.text(QStringLiteral("cpf"))))
                 return QVariant(QStringLiteral("CPF.....:") + c.text(QStringLiteral("cpf")));
             return QVariant();
         }},
        text(6, 1, QStringLiteral("FANTASIA:"), QStringLiteral("fantasia")),
        text(6, 55, QStringLiteral("FONE....:"), QStringLiteral("tel1")),
        {.line = 7, .column = 1, .style = Cpi15, .value = [](const PrintContext &c) {
             return QVariant(QStringLiteral("ENDEREÇO:") + c.text(QStringLiteral("endereco")) +
                             QStringLiteral(", ") + c.text(QStringLiteral("numero")));
         }},
        {.line = 7, .column = 55, .style = Cpi15, .value = [](const PrintContext &c) {
             return QVariant(QStringLiteral("CIDADE..:") + c.text(QStringLiteral("cidade")) +
                             QStringLiteral(" - ") + c.text(QStringLiteral("uf")));
         }},
        text(8, 1, QStringLiteral("BAIRRO..:"), QStringLiteral("bairro")),
        text(8, 55, QStringLiteral("CEP.....:"), QStringLiteral("cep")),
        text(9, 1, QStringLiteral("INSC.EST:"), QStringLiteral("ie")),
        separatorAt(10),
        separatorAt(12),
    };
    const QList<std::pair<int, QString>> titles{
        {1, QStringLiteral("ITEM")},       {7, QStringLiteral("CÓDIGO")},
        {15, QStringLiteral("REFERENCIA")}, {25, QStringLiteral("DESCRIÇÃO")},
        {60, QStringLiteral("UN")},        {65, QStringLiteral("QTDE")},
        {75, QStringLiteral("VL.INIT.")},  {88, QStringLiteral("SUB-TOTAL")}};
    for (const auto &[column, title] : titles)
        cells << at(11, column, title, Cpi17);
    for (int column : {6, 14, 24, 59, 63, 73, 85})
        cells << at(11, column, QStringLiteral("|"), Cpi17);
    return cells;
}

// Cells for a single order line. They carry no line number of their own, because the same list is
// printed again for each row at the job's current line.
QList<Cell> markUpLine()
{
    using namespace Style;
    QList<Cell> cells{
        {.column = 1, .style = Cpi17, .value = [](const PrintContext &c) {
             // Counts from the row's position in the table, so the numbering runs on across pages:
             // row 0 prints "001".
             return QVariant(FormatFloat(QStringLiteral("000"), double(c.row + 1)));
         }},
        {.column = 7, .style = Cpi17, .value = [](const PrintContext &c) {
             return QVariant(FormatFloat(QStringLiteral("000000"), numberOf(c, QStringLiteral("codprod"))));
         }},
        // The reference and the unit stop short of their bars (columns 24, 63).
        {.column = 15, .style = Cpi17, .field = QStringLiteral("referencia"), .room = 13},
        {.column = 25, .style = Cpi17, .value = [](const PrintContext &c) {
             return QVariant(c.text(QStringLiteral("descricao")));
         }, .room = 40},
        {.column = 60, .style = Cpi17, .field = QStringLiteral("und"), .room = 4},
        // The figures between their bars (63, 73, 85); the total up to the
        // page's last column, by the figure rule.
        {.column = 72, .align = Align::Right, .style = Cpi17, .value = [](const PrintContext &c) {
             // Ending at column 72 puts the quantity right before the bar at 73. Eleven letters at
             // 17 cpi reach back 77 units from 720 to 643, still clear of the bar at 63, whose
             // column ends at 630.
             return QVariant(FloatToStr(numberOf(c, QStringLiteral("qt"))));
         }, .room = 11},
        {.column = 75, .style = Cpi17, .value = [](const PrintContext &c) {
             return QVariant(FormatFloat(kMoney, c.money(QStringLiteral("preco"))));
         }, .room = 13},
        {.column = 88, .style = Cpi17, .value = [](const PrintContext &c) {
             // Twelve letters at 17 cpi take 84 units from column 88, which starts at 870 in 12
             // cpi columns, and so end at 954, inside the page's 960.
             return QVariant(FormatFloat(kMoney, c.money(QStringLiteral("total"))));
         }, .room = 12, .figure = true},
    };
    // The line is given as 0 because the real one is handed to printCells for each row.
    for (int column : {6, 14, 24, 59, 63, 73, 85})
        cells << at(0, column, QStringLiteral("|"), Cpi17);
    return cells;
}

constexpr int kMarkUpFooterLine = 56;

QList<Cell> markUpFooter()
{
    using namespace Style;
    constexpr int bold = Cpi12 | Bold;
    const auto observation = [](int line, int from, const QString &label) {
        return Cell{.line = line, .column = 1, .style = Cpi20 | Bold, .value = [from, label](const PrintContext &c) {
                        // Two cells split the remark, one from letter 0 and one from 100, each
                        // with up to 100 letters. A remark of 130 letters puts 30 on the second
                        // line, a short one leaves that line blank, and letters past the 200th are
                        // not printed.
                        return QVariant(label + c.text(QStringLiteral("obs2")).mid(from, 100));
                    }};
    };
    const auto totals = [](int line) {
        // Builds the value function for a total. With zero set it prints an empty Money, which is
        // how the discount line gets its 0.00; the gross and net lines both print the record's
        // total.
        const auto value = [](bool zero) {
            return [zero](const PrintContext &c) {
                return QVariant(FormatFloat(kMoney, zero ? Money() : c.money(QStringLiteral("total"))));
            };
        };
        return QList<Cell>{at(line, 70, QStringLiteral("TOTAL BRUTO:"), bold),
                           {.line = line, .column = 88, .style = bold, .value = value(false)},
                           at(line + 1, 70, QStringLiteral("TOTAL DESCONTO:"), bold),
                           {.line = line + 1, .column = 88, .style = bold, .value = value(true)},
                           at(line + 2, 70, QStringLiteral("TOTAL LÍQUIDO:"), bold),
                           {.line = line + 2, .column = 88, .style = bold, .value = value(false)}};
    };
    // The cells below capture this function by copy, since they are still in use after
    // markUpFooter has returned.
    const auto pieces = [](const PrintContext &c) {
        return FloatToStr(numberOf(c, QStringLiteral("qtpecas")));
    };
    QList<Cell> cells{
        separatorAt(kMarkUpFooterLine),
        observation(57, 0, QStringLiteral("OBS.: ")),
        observation(58, 100, {}),
        {.line = 59, .column = 1, .style = bold, .value = [pieces](const PrintContext &c) {
             return QVariant(QStringLiteral("QTDE: ") + pieces(c));
         }},
        separatorAt(60),
        {.line = 61, .column = 1, .style = bold, .value = [](const PrintContext &c) {
             return QVariant(QStringLiteral("PEDIDO: ") +
                             FormatFloat(QStringLiteral("00000"), numberOf(c, QStringLiteral("numped"))) +
                             QStringLiteral(" | DATA DE RECEBIMENTO: ____/____/_____") +
                             QStringLiteral(" | CLIENTE: ") + c.text(QStringLiteral("cliente")));
         },
         .room = 96},
        observation(62, 0, QStringLiteral("OBS.: ")),
        observation(63, 100, {}),
        {.line = 64, .column = 1, .style = bold, .value = [pieces](const PrintContext &c) {
             return QVariant(QStringLiteral("COMPRADOR:_________________________________      QTDE: ") +
                             pieces(c));
         }},
        separatorAt(65),
    };
    cells << totals(57) << totals(62);
    return cells;
}

} // namespace

void printMarkUpQuote(PrintJob &job, const MarkUpQuote &quote)
{
    // The page header keeps a pointer to this record, so it must stay alive until the callbacks
    // are emptied at the end.
    const PrintContext record(quote.record, 0);
    setPageHeader(job, markUpHeader(), &record);
    // The continuation mark takes three lines, starting at the one it is given.
    job.onContinue([&job](int line) {
        job.text(line, 1, SeparatorLine);
        job.text(line + 1, 1, QStringLiteral("CONTINUA...."));
        job.text(line + 2, 1, SeparatorLine);
    });
    job.setBody(13, 61);
    job.open();
    job.setLine(13);
    const QList<Cell> cells = markUpLine();
    for (int row = 0; row < quote.lines.count(); ++row) {
        PrintContext line(quote.lines, row);
        // Gives the line's context the order's record as well, so a cell printed for a line can
        // also reach the order's values.
        line.record = &record;
        printCells(job, cells, line, job.line());
        job.advance();
    }
    // The footer stands at fixed lines from 56: lines that reached it go on
    // before it, and the footer on a page of its own.
    if (job.line() > kMarkUpFooterLine)
        job.breakPage();
    printCells(job, markUpFooter(), record);
    job.onNewPage({});
    job.onContinue({});
}

// ---- the showcase

TableRows readShowcaseLines(qint64 numped)
{
    return readRows(QString::fromLatin1(kShowcaseLines), {{QStringLiteral("numped"), numped}});
}

PrintProfile showcaseProfile()
{
    return PrintProfile{.title = QStringLiteral("MOTRUÁRIO"), .lines = 88};
}

void printShowcase(PrintJob &job, const TableRows &lines, const QString &logoFolder,
                   const QString &pictureFolder)
{
    const QImage logo = fitted(loadPicture(logoFolder + QStringLiteral("nqjoias.bmp")), job.profile(), 96, 13);
    // The logo is captured by value and the job by reference. Without a logo the top stays blank
    // and the cards keep their places.
    job.onNewPage([&job, logo](int) {
        if (!logo.isNull())
            job.picture(1, 1, logo);
    });
    job.open();
    // The first lines and columns of a grid of three by three cards. Each frame runs from one line
    // above to 20 below, so the rows cover 14 to 35, 39 to 60 and 64 to 85.
    constexpr int rows[] = {15, 40, 65};
    constexpr int columns[] = {1, 33, 65};
    for (int i = 0; i < lines.count(); ++i) {
        const int slot = i % 9;
        if (i > 0 && slot == 0)
            job.newPage();
        const int top = rows[slot / 3];
        const int left = columns[slot % 3];
        const PrintContext line(lines, i);
        const QString reference = line.text(QStringLiteral("referencia"));
        // The picture is found by the product's reference as its file name. A product without one
        // keeps its frame, reference and price, with the picture's place left blank.
        const QImage picture =
            fitted(loadPicture(pictureFolder + reference + QStringLiteral(".bmp")), job.profile(), 30, 14);
        if (!picture.isNull())
            job.picture(top, left + 1, picture);
        // The price stands 10 columns after the reference; a reference too
        // long for them at 20 cpi moves it right, just clear of it, still
        // well inside the card.
        const int price = std::max(left + 15, placeCode(job, top + 15, left + 5, 14, reference,
                                                        Style::Cpi17 | Style::Bold));
        // The price keeps to the card: up to the column before its frame.
        const int priceStyle = Style::Cpi17 | Style::Bold;
        const int cpi = job.profile().cpi;
        // Converts the columns left on the card into letters of the price's pitch. On the first
        // card, a price at column 16 has 32 - 16 = 16 columns, or 160 units at 12 cpi, which hold
        // 22 letters of seven. On the third card the same sum stops at column 95, since its frame
        // closes at 96.
        const int priceRoom = (left + 31 - price) * matrix::charUnits(cpi) / matrix::charUnits(pitchOf(priceStyle, cpi));
        job.figureText(top + 15, price, priceRoom,
                       FormatFloat(QStringLiteral("R$ ##,##0.00"), numberOf(line, QStringLiteral("punit"))), priceStyle,
                       Align::Left, Qt::black, 3);
        // The last card of a row closes on the page's last column.
        job.frame(top - 1, left, top + 20, std::min(left + 32, job.profile().columns));
    }
    job.onNewPage({});
}
