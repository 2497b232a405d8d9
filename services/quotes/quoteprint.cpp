#include "services/quotes/quoteprint.h"

#include "app/reportwindow.h"
#include "app/tfrmmodelo.h"
#include "platform/br/extenso.h"
#include "platform/numbers/format.h"
#include "platform/print/bands.h"
#include "platform/print/roomtext.h"

#include <memory>

using namespace platform;

namespace {

const QString Money2 = QStringLiteral("##,##0.00");
const QString Money3 = QStringLiteral("##,##0.000");
// The grid of lines: 34 lines a page, between the page header and the footer.
constexpr int FirstLine = 15;
constexpr int LastLine = 48;
constexpr int FrameLast = 49;
const int Bars[] = {1, 5, 11, 45, 48, 56, 64, 72, 80, 88, 96};

// The lines of the quote with its header and customer. A quote without a
// customer still prints its lines and totals.
constexpr auto kPrintRows = R"(
select pedido.numped, pedido.dtpedido, pedido.HrPedido, pedido.usuariodig, pedido.obs1,
       cadcliente.cliente, cadcliente.codcli, cadcliente.endereco, cadcliente.numero,
       cadcliente.bairro, cadcliente.cidade, cadcliente.tel1, cadcliente.cep,
       pedidoitens.qt, pedidoitens.punit, pedidoitens.vlliq, pedidoitens.vldesc, pedidoitens.obs,
       pedidoitens.indice indiceDoPedido,
       pedidoitens.indouro * %1 indouroPI,
       cadprod.referencia, %2 descricao, cadprod.und, cadprod.cormiudeza,
       cadprod.indouro * %1 indouro
from pedido
join pedidoitens on pedidoitens.numped = pedido.numped
join cadprod on cadprod.codprod = pedidoitens.codprod
left join cadcliente on cadcliente.codcli = pedido.codcli
%3
where pedido.numped = :numped
order by %4)";

// `room`: the most letters, text and value together (0: no limit).
Cell styled(int line, int column, int style, const QString &text, const QString &field = {}, int room = 0)
{
    return {.line = line, .column = column, .style = style, .text = text, .field = field, .room = room};
}

// A code, a number or a date after its caption, in `room` letters with it:
// never cut, smaller where it is longer.
Cell styledFigure(int line, int column, const QString &text, const QString &field, int room)
{
    Cell cell = styled(line, column, 32, text, field, room);
    cell.figure = true;
    return cell;
}

// A caption and a figure worked out beforehand, the figure kept whole in
// `room` letters after its caption.
Cell figureAfter(int line, int column, int style, const QString &caption, const QString &figure, int room)
{
    return {.line = line, .column = column, .style = style, .text = caption,
            .value = [figure](const PrintContext &) { return QVariant(figure); },
            .room = int(caption.size()) + room, .figure = true};
}

// The customer's texts at 12 cpi: the left-hand ones stop a blank short of
// the right-hand ones at column 70, which stop at the page's last column.
constexpr int LeftRoom = 67;
constexpr int RightRoom = 27;

Cell rule(int line, int column)
{
    return {.line = line, .column = column, .value = [](const PrintContext &) {
                return QVariant(SeparatorLine);
            }};
}

Cell centred(int line, int column, int style, const QString &text)
{
    return {.line = line, .column = column, .align = Align::Centre, .style = style, .text = text};
}

QList<Cell> bars()
{
    QList<Cell> cells;
    for (const int column : Bars)
        cells.append({.column = column, .text = QStringLiteral("|")});
    return cells;
}

QString title(quotes::SaleMode mode)
{
    switch (mode) {
    case quotes::SaleMode::Bruto:
        return QStringLiteral("ORÇAMENTO - BRUTO");
    case quotes::SaleMode::Atacado:
        return QStringLiteral("ORÇAMENTO - ATACADO");
    case quotes::SaleMode::Folheado:
        break;
    }
    return QStringLiteral("ORÇAMENTO");
}

QList<Cell> pageHeader(quotes::SaleMode mode)
{
    QList<Cell> cells{
        {.line = 2, .column = 88, .align = Align::Right, .style = 128,
         .value = [](const PrintContext &c) {
             return QVariant(QStringLiteral("Página: %1 de &page&").arg(c.page));
         }},
        centred(2, 48, 8, title(mode)),
        styled(3, 1, Style::Default, QStringLiteral("= ").repeated(48)),
        styled(4, 2, 32, QStringLiteral("Cliente....: "), QStringLiteral("cliente"), LeftRoom),
        styledFigure(4, 70, QStringLiteral("Cod. Cli...: "), QStringLiteral("codcli"), RightRoom),
        {.line = 5, .column = 2, .style = 32, .value = [](const PrintContext &c) {
             const QString address = c.text(QStringLiteral("endereco"));
             return QVariant(QStringLiteral("Endereco...: ") +
                             (address.isEmpty() ? QString()
                                                : address + QStringLiteral(", ") +
                                                      c.text(QStringLiteral("numero"))));
         },
         .room = LeftRoom},
        styledFigure(5, 70, QStringLiteral("Pedido.....: "), QStringLiteral("numped"), RightRoom),
        styled(6, 2, 32, QStringLiteral("Cidade.....: "), QStringLiteral("cidade"), LeftRoom),
        styledFigure(6, 70, QStringLiteral("Data.......: "), QStringLiteral("dtpedido"), RightRoom),
        styled(7, 2, 32, QStringLiteral("Bairro.....: "), QStringLiteral("bairro"), LeftRoom),
        styledFigure(7, 70, QStringLiteral("Fone.......: "), QStringLiteral("tel1"), RightRoom),
        styled(8, 2, 32, QStringLiteral("CNPJ/CPF...: ")),
        styledFigure(8, 70, QStringLiteral("CEP........: "), QStringLiteral("cep"), RightRoom),
        styled(9, 70, 32, QStringLiteral("IE/RG......: ")),
        rule(10, 2),
        // Short of the observation at column 20.
        {.line = 11, .column = 2, .style = 32, .text = QStringLiteral("INDICE: "),
         .value = [](const PrintContext &c) {
             const QVariant index = c.field(QStringLiteral("indiceDoPedido"));
             return QVariant(index.isNull() ? QString()
                                            : FormatFloat(Money2, c.money(QStringLiteral("indiceDoPedido"))));
         },
         .room = 17, .figure = true},
        rule(12, 2),
        styled(13, 2, Style::Default, QStringLiteral("SEQ")),
        styled(13, 7, Style::Default, QStringLiteral("REF.")),
        centred(13, 29, 32, QStringLiteral("DESCRICAO")),
        styled(13, 46, Style::Default, QStringLiteral("UN")),
        centred(13, 52, 32, QStringLiteral("QTDE")),
        centred(13, 60, 32, QStringLiteral("IND./GR")),
        styled(13, 66, Style::Default, QStringLiteral("UNIT.")),
        centred(13, 76, 32, QStringLiteral("DESC.%")),
        centred(13, 85, 32, QStringLiteral("LIQ.")),
        centred(13, 92, 32, QStringLiteral("TOTAL")),
        rule(14, 2),
    };
    for (const int column : {5, 11, 45, 48, 56, 64, 72, 80, 88})
        cells.append(styled(13, column, Style::Default, QStringLiteral("|")));
    return cells;
}

Listing lines()
{
    Listing listing;
    listing.bodyFirst = FirstLine;
    listing.bodyLast = LastLine;
    listing.continuation.cells = {rule(0, 1),
                                  styled(1, 1, Style::Default, QStringLiteral("Continua....")),
                                  rule(2, 1)};
    listing.detail.cells = bars();
    const auto money = [](const PrintContext &c, const char *field) {
        return c.money(QString::fromLatin1(field));
    };
    listing.detail.cells += {
        // Each text between its bars (condensed letters, 7/120 inch against
        // the bars' 10): the description 47 letters, the figures 10.
        {.column = 2, .style = 32,
         .value = [](const PrintContext &c) { return QVariant(FormatFloat(QStringLiteral("000"), double(c.row + 1))); },
         .room = 3, .figure = true},
        {.column = 6, .style = 64, .field = QStringLiteral("referencia"), .room = 7},
        {.column = 12, .style = 64, .value = [](const PrintContext &c) {
             // Description and observation share the 47 letters up to the bar:
             // the observation's 12 where the description leaves them, else
             // what it leaves.
             const QString description = c.text(QStringLiteral("descricao"));
             const QString note = c.text(QStringLiteral("obs"));
             if (note.isEmpty())
                 return QVariant(description.left(46));
             const QString shown = description.left(36) + QStringLiteral(" | ");
             return QVariant(shown + note.left(std::min<qsizetype>(12, 47 - shown.size())));
         }, .room = 47},
        {.column = 46, .style = 64, .field = QStringLiteral("und"), .room = 2},
        {.column = 49, .style = 64, .value = [money](const PrintContext &c) {
             return QVariant(maskedFigure(QStringLiteral("#,##0.000"), money(c, "qt")));
         }, .room = 10, .figure = true},
        {.column = 57, .style = 64, .value = [money](const PrintContext &c) {
             const Money own = money(c, "indouro");
             return QVariant(maskedFigure(Money3, own.isZero() ? money(c, "indouroPI") : own));
         }, .room = 10, .figure = true},
        {.column = 65, .style = 64, .value = [money](const PrintContext &c) {
             return QVariant(maskedFigure(Money3, money(c, "punit")));
         }, .room = 10, .figure = true},
        {.column = 73, .style = 64, .value = [money](const PrintContext &c) {
             return QVariant(maskedFigure(Money3, money(c, "vldesc")));
         }, .room = 10, .figure = true},
        // An exchange line without discount shows its unit price as it is.
        {.column = 81, .style = 64, .value = [money](const PrintContext &c) {
             const Money quantity = money(c, "qt");
             const Money unit = money(c, "vldesc").isZero() || quantity.isZero() ? money(c, "punit")
                                                                                  : money(c, "vlliq") / quantity;
             return QVariant(maskedFigure(Money3, unit));
         }, .room = 10, .figure = true},
        {.column = 89, .style = 64, .value = [money](const PrintContext &c) {
             return QVariant(maskedFigure(Money2, money(c, "vlliq")));
         }, .room = 10, .figure = true},
    };
    return listing;
}

QList<Cell> footer(const QuotePrint &quote, int lineCount)
{
    QList<Cell> cells{
        rule(50, 2),
        // The counts stop short of the amounts at column 48; those keep 15
        // letters, short of "Valor Líquido:" at 82; the amount in words runs
        // to the page's last column.
        styled(51, 2, 64, QStringLiteral("QTDE. ITENS: ") + QString::number(lineCount)),
        figureAfter(52, 2, 64, QStringLiteral("QTDE. PEÇAS: "), FloatToStr(quote.pieces), 50),
        styled(53, 2, 66,
               QStringLiteral("VALOR POR EXTENSO: (") + amountInWords(quote.net).toUpper() +
                   QStringLiteral(")"), {}, 135),
        figureAfter(51, 48, 64, QStringLiteral("Vl Bruto...: "), FormatFloat(Money2, quote.gross), 15),
        figureAfter(52, 48, 64, QStringLiteral("Vl Desconto: "), FormatFloat(Money2, quote.gross - quote.net), 15),
        styled(51, 82, 33, QStringLiteral("Valor Líquido:")),
        // Expanded from column 78: seven letters up to the page's last
        // column, a longer figure smaller by the figure rule.
        {.line = 52, .column = 78, .style = 9,
         .value = [net = quote.net](const PrintContext &) { return QVariant(maskedFigure(Money2, net)); },
         .room = 7, .figure = true},
        rule(54, 2),
        styled(56, 48, Style::Default, QString(47, u'_')),
        // The signing name keeps to the page: 48 letters from column 49.
        styled(57, 49, Style::Default, {}, QStringLiteral("cliente"), 48),
        // The stamp up to the page's last column: the logins give up their
        // ends, the days and times stay whole.
        {.line = 59, .column = 49, .style = 128,
         .value = [printedBy = quote.printedBy](const PrintContext &c) {
             const QVariant typedAt = c.field(QStringLiteral("HrPedido"));
             return QVariant(TypedAndPrinted(c.text(QStringLiteral("usuariodig")),
                                             c.text(QStringLiteral("dtpedido")) + u' ' +
                                                 typedAt.toTime().toString(u"hh:mm:ss"),
                                             printedBy, c.now.toString(u"dd/MM/yyyy hh:mm:ss"),
                                             kTypedAndPrintedLetters));
         },
         .room = kTypedAndPrintedLetters},
    };
    // The frame of the signature goes last: it takes the place of the first underscore.
    for (int line = 55; line <= 59; ++line)
        cells.append(styled(line, 48, Style::Default, QStringLiteral("|")));
    cells.append(rule(60, 2));
    return cells;
}

} // namespace

QString quotePrintSql(quotes::SaleMode mode)
{
    const QString byReference = QStringLiteral("cadprod.Referencia asc, cadprod.descricao asc");
    switch (mode) {
    case quotes::SaleMode::Bruto:
        return QString::fromLatin1(kPrintRows)
            .arg(QStringLiteral("0"), QStringLiteral("concat('BRUTO - ', cadprod.descricao)"),
                 QString(), byReference);
    case quotes::SaleMode::Atacado:
        return QString::fromLatin1(kPrintRows)
            .arg(QStringLiteral("0"), QStringLiteral("concat('ATACADO - ', cadprod.descricao)"),
                 QStringLiteral("left join cadsecao on cadsecao.codsecao = cadprod.codsecao"),
                 QStringLiteral("cadsecao.OrdemTabela, pedidoitens.punit"));
    case quotes::SaleMode::Folheado:
        break;
    }
    return QString::fromLatin1(kPrintRows)
        .arg(QStringLiteral("1"), QStringLiteral("cadprod.descricao"), QString(), byReference);
}

void printQuote(PrintJob &job, const QuotePrint &quote)
{
    const ReportRows &rows = *quote.lines;
    const PrintContext record(rows, 0);
    // Each page's header reads the print query's current row: the line the
    // page starts with (its index, the quote's gold value, differs by line).
    auto current = std::make_shared<int>(0);
    job.onNewPage([&job, cells = pageHeader(quote.mode), &rows, current](int) {
        printCells(job, cells, PrintContext(rows, *current));
    });
    job.setBody(FirstLine, LastLine);
    job.open();
    printCells(job,
               {{.line = 11, .column = 20, .style = 64, .value = [](const PrintContext &c) {
                     return QVariant(QStringLiteral("OBS.: ") +
                                     c.text(QStringLiteral("obs1")).left(90));
                 }}},
               record);
    job.setLine(FirstLine);
    const Listing listing = lines();
    job.onContinue([&job, band = listing.continuation, record](int line) {
        printCells(job, band.cells, record, line + band.lead);
    });
    for (int row = 0; row < rows.count(); ++row) {
        *current = row;
        PrintContext line(rows, row);
        line.record = &record;
        printBand(job, listing.detail, line);
    }
    // The grid reaches the footer however few lines the last page holds.
    for (int line = job.line(); line <= FrameLast; ++line)
        printCells(job, bars(), record, line);
    printCells(job, footer(quote, rows.count()), record);
}
