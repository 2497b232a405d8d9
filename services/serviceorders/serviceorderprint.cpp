#include "services/serviceorders/serviceorderprint.h"

#include "app/reportwindow.h"
#include "app/tfrmmodelo.h"
#include "platform/br/codabar.h"
#include "platform/br/extenso.h"
#include "platform/numbers/format.h"
#include "platform/numbers/widearithmetic.h"
#include "platform/print/bands.h"
#include "platform/print/bitmapprint.h"

#include <limits>
#include <stdexcept>

using namespace platform;

namespace {

const QString kMoney = QStringLiteral("##,##0.00");
const QString kThree = QStringLiteral("##,##0.000");
const QString kFour = QStringLiteral("#,##0.0000");
// Weights are kept in grams and print in kilograms, with the decimal comma
// and three decimals ("0,500" for 500 g).
const QString kWeight = QStringLiteral("#####0.000");
constexpr int FirstLine = 15;
constexpr int LastLine = 48;

// The labour of a line sold by gold, read back from its price: the value over
// the weight it was priced on and the gold value, less the product's bath.
constexpr auto kPrintRows = R"(
select pedido.numped, pedido.dtpedido, pedido.HrPedido, pedido.usuariodig, pedido.obs1,
       cadcliente.cliente, cadcliente.codcli, cadcliente.endereco, cadcliente.numero,
       cadcliente.bairro, cadcliente.cidade, cadcliente.tel1, cadcliente.cep,
       cadprod.referencia, cadprod.descricao, ifnull(cadprod.indbanho, 0) indbanho,
       pedidoitens.tiposervico, pedidoitens.obs, pedidoitens.kgentrada, pedidoitens.kgsaida,
       pedidoitens.vlliq, pedidoitens.indice indiceDoPedido,
       if(cadprod.vendaemouro = 'S',
          ifnull(pedidoitens.vlliq
                     / nullif(if(ifnull(pedidoitens.kgsaida, 0) <> 0, pedidoitens.kgsaida,
                                 pedidoitens.kgentrada), 0)
                     / nullif(pedidoitens.indice, 0)
                     - ifnull(cadprod.indbanho, 0), 0),
          0) MObraAlterado
from pedido
join pedidoitens on pedidoitens.numped = pedido.numped
left join cadprod on cadprod.codprod = pedidoitens.codprod
left join cadcliente on cadcliente.codcli = pedido.codcli
where pedido.numped = :numped
order by cadprod.Referencia asc, cadprod.descricao asc)";

Cell at(int line, int column, const QString &text, int style = Style::Default)
{
    return {.line = line, .column = column, .style = style, .text = text};
}

// `room`: the most letters, label and value together (0: no limit).
Cell labelled(int line, int column, const QString &label, const QString &field, int style = 32, int room = 0)
{
    return {.line = line, .column = column, .style = style, .text = label, .field = field, .room = room};
}

// A code, a number or a date after its label: never cut, smaller where it is
// longer than its room.
Cell labelledFigure(int line, int column, const QString &label, const QString &field, int room)
{
    Cell cell = labelled(line, column, label, field, 32, room);
    cell.figure = true;
    return cell;
}

// The header's texts at 12 cpi stop a column short of the right block
// (column 70), whose own stop at the frame (column 96).
constexpr int kLeftRoom = 67;
constexpr int kRightRoom = 26;

Cell number(int line, int column, const QString &field, const QString &mask, int style = 64)
{
    return {.line = line, .column = column, .style = style, .field = field, .mask = mask};
}

Cell fixed(int line, int column, const QString &label, Money value, const QString &mask,
           int style = Style::Default)
{
    return {.line = line, .column = column, .style = style,
            .text = label + FormatFloat(mask, value)};
}

// A figure printed by its mask: padded to the mask's length, so that it ends
// where the figures of its column end.
Cell figure(int line, int column, Money value, const QString &mask, int style)
{
    return {.line = line, .column = column, .style = style,
            .value = [value](const PrintContext &) { return QVariant::fromValue(value); },
            .mask = mask};
}

Cell figure(int line, int column, double value, const QString &mask, int style)
{
    return {.line = line, .column = column, .style = style,
            .value = [value](const PrintContext &) { return QVariant(value); },
            .mask = mask};
}

Money money(const PrintContext &c, const char *field)
{
    return c.money(QString::fromLatin1(field));
}

QList<Cell> pageHeader()
{
    QList<Cell> cells{
        {.line = 2, .column = 95, .align = Align::Right, .style = 128,
         .value = [](const PrintContext &c) {
             return QVariant(QStringLiteral("Página: %1 de &page&").arg(c.page));
         }},
        {.line = 2, .column = 48, .align = Align::Centre, .style = 33,
         .text = QStringLiteral("SERVIÇOS")},
        labelled(4, 2, QStringLiteral("Cliente....: "), QStringLiteral("cliente"), 32, kLeftRoom),
        labelledFigure(4, 70, QStringLiteral("Cod. Cli...: "), QStringLiteral("codcli"), kRightRoom),
        {.line = 5, .column = 2, .style = 32, .value = [](const PrintContext &c) {
             const QString street = c.text(QStringLiteral("endereco"));
             return QVariant(QStringLiteral("Endereço...: ") +
                             (street.isEmpty() ? QString()
                                               : street + QStringLiteral(", ") +
                                                     c.text(QStringLiteral("numero"))));
         },
         .room = kLeftRoom},
        labelledFigure(5, 70, QStringLiteral("Pedido.....: "), QStringLiteral("numped"), kRightRoom),
        labelled(6, 2, QStringLiteral("Cidade.....: "), QStringLiteral("cidade"), 32, kLeftRoom),
        labelledFigure(6, 70, QStringLiteral("Data.......: "), QStringLiteral("dtpedido"), kRightRoom),
        labelled(7, 2, QStringLiteral("Bairro.....: "), QStringLiteral("bairro"), 32, kLeftRoom),
        // A phone of fourteen letters reaches the frame at 12 cpi: it prints
        // at 17 cpi after its label.
        at(7, 70, QStringLiteral("Fone.......: "), 32),
        labelled(7, 83, {}, QStringLiteral("tel1"), 64),
        at(8, 2, QStringLiteral("CNPJ/CPF...: "), 32),
        labelledFigure(8, 70, QStringLiteral("CEP........: "), QStringLiteral("cep"), kRightRoom),
        at(9, 2, QStringLiteral("Observaçao.: "), 32),
        // The observation stops short of "IE/RG" (column 70), 97 letters at 17 cpi.
        labelled(9, 2, QString(18, u' '), QStringLiteral("obs1"), 64, 97),
        at(9, 70, QStringLiteral("IE/RG......: "), 32),
    };
    const std::pair<int, const char16_t *> titles[] = {
        {2, u"SEQ"},   {6, u"REF."},     {20, u"DESCRIÇAO"}, {39, u"TP"},
        {43, u"OBS."}, {51, u"Kg ENT."}, {59, u"Kg SAI."},   {67, u"BANHO"},
        {74, u"M.OBRA"}, {82, u"UNT.Gr"}, {89, u"TOTAL"}};
    for (const auto &[column, title] : titles) {
        const QString text = QString::fromUtf16(title);
        const int style = text == u"DESCRIÇAO" || text == u"OBS." ? 32 : text == u"TP" ? 64 : 0;
        cells << at(13, column, text, style);
    }
    return cells;
}

// The price of a gram as the line was priced: by the weight out, else in; 0
// for a line never weighed.
Money pricePerGram(const PrintContext &c)
{
    const Money out = money(c, "kgsaida");
    const Money weight = out.isZero() ? money(c, "kgentrada") : out;
    return weight.isZero() ? Money() : money(c, "vlliq") / weight;
}

QList<Cell> lineCells()
{
    return {
        {.column = 2, .style = 64, .value = [](const PrintContext &c) { return QVariant(c.row + 1); },
         .mask = QStringLiteral("000")},
        {.column = 6, .style = 64, .field = QStringLiteral("referencia"), .room = 7},
        {.column = 12, .style = 64, .value = [](const PrintContext &c) {
             return QVariant(c.text(QStringLiteral("descricao")).left(37));
         }},
        {.column = 39, .style = 65, .field = QStringLiteral("tiposervico")},
        {.column = 41, .style = 64, .value = [](const PrintContext &c) {
             return QVariant(c.text(QStringLiteral("obs")).left(12));
         }},
        {.column = 51, .style = 64, .value = [](const PrintContext &c) {
             return QVariant(money(c, "kgentrada").toDouble() / 1000);
         },
         .mask = kWeight},
        {.column = 59, .style = 64, .value = [](const PrintContext &c) {
             const Money out = money(c, "kgsaida");
             return out.isZero() ? QVariant(QString()) : QVariant(out.toDouble() / 1000);
         },
         .mask = kWeight},
        number(0, 66, QStringLiteral("indbanho"), kFour),
        number(0, 74, QStringLiteral("MObraAlterado"), kFour),
        {.column = 81, .style = 64,
         .value = [](const PrintContext &c) { return QVariant::fromValue(pricePerGram(c)); },
         .mask = kThree},
        number(0, 89, QStringLiteral("vlliq"), kMoney),
    };
}

void rules(PrintJob &job)
{
    for (int line : {1, 3, 10, 12, 14})
        job.horizontalRule(line, 1, 96);
    job.verticalRule(1, 1, 14);
    job.verticalRule(96, 1, 14);
    // No bar at column 40: the service type's column between 38 and 40 holds
    // one letter at 17 cpi, and the types have two, which run on into the
    // note's column.
    for (int column : {5, 11, 38, 50, 58, 66, 73, 81, 88})
        job.verticalRule(column, 12, 14);
}

void footer(PrintJob &job, const ServiceOrderPrint &order, const PrintContext &record)
{
    for (int column : {1, 5, 11, 38, 50, 58, 66, 73, 81, 88, 96})
        job.verticalRule(column, 14, 48);
    printCells(job,
               {figure(48, 49, order.entryGrams.toDouble() / 1000, kWeight, 64),
                figure(48, 57, order.exitGrams.toDouble() / 1000, kWeight, 64),
                fixed(50, 4, QStringLiteral("Banho: "), order.bathGold, kThree),
                fixed(50, 27, QStringLiteral("M.O: "), order.labourGold, kThree),
                fixed(50, 47, QStringLiteral("AU: "), goldOfOrder(order.net, order.goldValue), kMoney),
                at(50, 80, QStringLiteral("Valor Total:")),
                at(51, 80, QStringLiteral("R$:")),
                figure(51, 84, order.net, kMoney, 33),
                at(53, 2,
                   QStringLiteral("VALOR POR EXTENSO: (") + amountInWords(order.net).toUpper() +
                       QStringLiteral(")"),
                   258),
                at(56, 49, QString(47, u'_')),
                // The name as long as the line it signs on; the stamp up to the
                // frame's bar at column 96, its days and times whole.
                labelled(57, 49, {}, QStringLiteral("cliente"), Style::Default, 47),
                {.line = 59, .column = 49, .style = 128,
                 .value = [printedBy = order.printedBy](const PrintContext &c) {
                     return QVariant(TypedAndPrinted(
                         c.text(QStringLiteral("usuariodig")),
                         c.text(QStringLiteral("dtpedido")) + u' ' +
                             c.field(QStringLiteral("HrPedido")).toTime().toString(u"hh:mm:ss"),
                         printedBy, c.now.toString(u"dd/MM/yyyy hh:mm:ss"), kFramedTypedAndPrintedLetters));
                 },
                 .room = kFramedTypedAndPrintedLetters}},
               record);
    // The frame closes under the barcode, which takes a line a band of its
    // picture from line 55: never across its bars.
    const int bottom = std::max(60, 55 + bitmapLines(order.barcode));
    job.horizontalRule(49, 1, 96);
    job.verticalRule(1, 49, bottom);
    job.verticalRule(96, 49, bottom);
    job.verticalRule(78, 49, 52);
    job.horizontalRule(52, 1, 96);
    job.horizontalRule(54, 1, 96);
    ImprimeBitmapMatricial(55, 3, job, order.barcode);
    job.verticalRule(48, 54, bottom);
    job.horizontalRule(bottom, 1, 96);
}

} // namespace

QString serviceOrderPrintSql()
{
    return QString::fromLatin1(kPrintRows);
}

// Cut from the exact quotient: a quotient first rounded to Money's four
// decimals would carry 1.239,99 / 1.000 = 1,23999 up to 1,2400 before the cut.
Money goldOfOrder(Money net, Money goldValue)
{
    if (goldValue.isZero())
        return Money();
    const platform::wide::Int cents = platform::wide::Int(net.raw()) * 100 / goldValue.raw();
    if (cents > std::numeric_limits<qint64>::max() / Money::Scale ||
        cents < std::numeric_limits<qint64>::min() / Money::Scale)
        throw std::overflow_error("goldOfOrder: quociente fora do alcance");
    return Money::fromRaw(qint64(cents) * (Money::Scale / 100));
}

QImage serviceOrderBarcode(qint64 numped)
{
    QImage picture(169, 65, QImage::Format_RGB32);
    picture.fill(Qt::white);
    drawCodabar(picture, {1, 1}, QString::number(numped));
    return picture;
}

void printServiceOrder(PrintJob &job, const ServiceOrderPrint &order)
{
    const ReportRows &rows = *order.lines;
    const int count = rows.count();
    const PrintContext record(rows, 0);
    int current = 0; // the line a new page's header reads its gold value from
    const QList<Cell> header = pageHeader();
    job.onNewPage([&job, &rows, &record, &current, header, count](int page) {
        PrintContext context = record;
        context.page = page;
        printCells(job, header, context);
        rules(job);
        const PrintContext line(rows, std::min(current, std::max(count - 1, 0)));
        job.text(11, 2,
                 QStringLiteral("INDICE: ") +
                     FormatFloat(kMoney, line.money(QStringLiteral("indiceDoPedido"))),
                 32);
    });
    job.onContinue([&job](int line) {
        job.text(line, 2, SeparatorLine);
        job.text(line + 1, 1, QStringLiteral("Continua...."));
        job.text(line + 2, 12, SeparatorLine.left(85)); // from column 12 to the page's edge
    });
    job.setBody(FirstLine, LastLine);
    job.open();
    job.setLine(FirstLine);
    const QList<Cell> cells = lineCells();
    for (int row = 0; row < count; ++row) {
        printCells(job, cells, PrintContext(rows, row), job.line());
        current = row + 1;
        job.advance();
    }
    footer(job, order, record);
}
