#include "sales/prints/orderprints.h"

#include "app/reportwindow.h"
#include "app/logincontext.h"
#include "platform/print/roomtext.h"
#include "app/tfrmmodelo.h"
#include "platform/br/codabar.h"
#include "platform/br/extenso.h"
#include "platform/data/query.h"
#include "platform/numbers/format.h"
#include "platform/print/bitmapprint.h"
#include "sales/salesqueries.h"

#include <QList>

#include <algorithm>

using namespace platform;

namespace {

constexpr auto kPieces = R"(
select ifnull(sum(qt), 0) qtpecas
from pedidoitens
where numped = :numped)";

// One row per installment of the order's payment plan, with its term in days.
constexpr auto kInstallments = R"(
select cadformapag.parcela, min(cadformapag.valor) valor, min(cadformapag.documento) documento,
       min(cadformapag.dtvencimento) dtvencimento,
       min(datediff(cadformapag.dtvencimento, cadformapag.dtpartida)) dias
from cadformapag
join pedido on pedido.numped = cadformapag.numped
where pedido.numped = :numped
group by cadformapag.parcela
order by min(cadformapag.dtvencimento), cadformapag.parcela)";

constexpr auto kWeights = R"(
select sum(kgentrada) TtEntrada, sum(kgsaida) TtSaida
from pedidoitens
where numped = :numped)";

constexpr auto kBathAndLabour = R"(
select sum(pedidoitens.vlliq) total,
       sum(pedidoitens.indbanho * if(pedidoitens.kgsaida = 0, pedidoitens.kgentrada,
                                     pedidoitens.kgsaida)) TotalBanho,
       sum(pedidoitens.indmaodeobra * if(pedidoitens.kgsaida = 0, pedidoitens.kgentrada,
                                         pedidoitens.kgsaida)) TotalMObra
from pedidoitens
join cadprod on cadprod.codprod = pedidoitens.codprod
where pedidoitens.numped = :numped)";

constexpr auto kGoldValue = R"(
select truncate(cast(vlliquido as decimal(20, 6)) / cast(indice as decimal(20, 6)), 2) totalAU
from pedido
where numped = :numped)";

constexpr auto kWriteIndex = R"(
update pedido
set indice = :indice
where numped = :numped)";

const QString kMoney = QStringLiteral("##,##0.00");
const QString kThree = QStringLiteral("##,##0.000");
// Weights are kept in grams and print in kilograms, with the decimal comma
// and three decimals ("0,500" for 500 g).
const QString kWeight = QStringLiteral("#####0.000");
const QString kFour = QStringLiteral("#,##0.0000");
constexpr int kFirstLine = 15;

// ---- cells

Cell at(int line, int column, const QString &text, int style = Style::Default)
{
    return {.line = line, .column = column, .style = style, .text = text};
}

// A label and a value of the record as it prints without a mask, in `room`
// letters at most (0: no limit).
Cell labelled(int line, int column, const QString &label, const QString &field,
              int style = Style::Cpi12, int room = 0)
{
    return {.line = line, .column = column, .style = style, .text = label, .field = field, .room = room};
}

// The room of the header's texts at 12 cpi: the left block stops a column
// short of the right one (column 70); the right one, on the service order,
// at its frame (column 96), else at the page's last column. The right one's
// are codes, numbers and a date: never cut, smaller where they are longer.
constexpr int kLeftRoom = 67;
constexpr int kRightRoomFramed = 26;
constexpr int kRightRoom = 27;

// A label and an amount through a mask, written right after it, the two in
// `room` letters: the amount whole, or a row of '*' when it does not fit.
Cell amount(int line, int column, const QString &label, const QString &field, const QString &mask,
            int style, int room)
{
    return {.line = line, .column = column, .style = style, .text = label,
            .value = [field, mask](const PrintContext &c) {
                return QVariant(FormatFloat(mask, printNumber(c.field(field)).value_or(0)));
            },
            .room = room, .figure = true};
}

// A number padded to its mask from the column, in `room` letters.
Cell number(int line, int column, const QString &field, const QString &mask, int style, int room)
{
    return {.line = line, .column = column, .style = style, .field = field, .mask = mask, .room = room};
}

double numberOf(const PrintContext &c, const QString &field)
{
    return printNumber(c.field(field)).value_or(0);
}

// A weight kept in grams, in kilograms as it prints (kWeight).
Cell weight(int line, int column, const QString &field, int style, int room)
{
    return {.line = line, .column = column, .style = style,
            .value = [field](const PrintContext &c) { return QVariant(numberOf(c, field) / 1000); },
            .mask = kWeight, .room = room};
}

QString separator()
{
    return SeparatorLine;
}

Cell separatorAt(int line)
{
    return {.line = line, .column = 2, .value = [](const PrintContext &) { return QVariant(separator()); },
            .room = 95};
}

// ---- the header of every page

QString titleOf(OrderDocumentKind kind, const QString &vendaBruto)
{
    const QString base = kind == OrderDocumentKind::Quote  ? QStringLiteral("ORÇAMENTO")
                         : kind == OrderDocumentKind::Sale ? QStringLiteral("VENDAS")
                                                           : QStringLiteral("SERVIÇOS");
    if (vendaBruto == u"S")
        return base + QStringLiteral(" - BRUTO");
    if (vendaBruto == u"K")
        return base + QStringLiteral(" - ATACADO");
    return base;
}

// The longer of two documents: the first when it has more than six letters.
QString documentOf(const PrintContext &c, const QString &first, const QString &second)
{
    const QString value = c.text(first).trimmed();
    return value.size() > 6 ? c.text(first) : c.text(second);
}

QList<Cell> headerCells(const OrderDocument &d)
{
    const bool service = d.kind == OrderDocumentKind::Service;
    const PrintContext record(d.record, 0);
    QList<Cell> cells{
        {.line = 2, .column = 48, .align = Align::Centre,
         .style = service ? Style::Cpi12 | Style::Bold : Style::Expanded,
         .text = titleOf(d.kind, record.text(QStringLiteral("VENDABRUTO")))},
        // The page's number ends at column 88, after the title.
        {.line = 2, .column = 88, .align = Align::Right, .style = Style::Cpi20,
         .value = [](const PrintContext &c) {
             return QVariant(QStringLiteral("Página: ") + QString::number(c.page) +
                             QStringLiteral(" de &page&"));
         },
         .room = 29},
        labelled(4, 2, QStringLiteral("Cliente....: "), QStringLiteral("cliente"), Style::Cpi12, kLeftRoom),
        {.line = 5, .column = 2, .style = Style::Cpi12,
         .text = service ? QStringLiteral("Endereço...: ") : QStringLiteral("Endereco...: "),
         .value = [](const PrintContext &c) {
             const QString street = c.text(QStringLiteral("endereco"));
             return QVariant(street.isEmpty()
                                 ? QString()
                                 : street + QStringLiteral(", ") + c.text(QStringLiteral("numero")));
         },
         .room = kLeftRoom},
        labelled(6, 2, QStringLiteral("Cidade.....: "), QStringLiteral("cidade"), Style::Cpi12, kLeftRoom),
        labelled(7, 2, QStringLiteral("Bairro.....: "), QStringLiteral("bairro"), Style::Cpi12, kLeftRoom),
    };
    const int right = service ? kRightRoomFramed : kRightRoom;
    const auto figure = [](Cell cell) {
        cell.figure = true;
        return cell;
    };
    cells << figure(labelled(4, 70, QStringLiteral("Cod. Cli...: "), QStringLiteral("codcli"), Style::Cpi12, right))
          << figure(labelled(5, 70, QStringLiteral("Pedido.....: "), QStringLiteral("numped"), Style::Cpi12, right))
          << figure(labelled(6, 70, QStringLiteral("Data.......: "), QStringLiteral("dtpedido"), Style::Cpi12, right))
          << figure(labelled(8, 70, QStringLiteral("CEP........: "), QStringLiteral("cep"), Style::Cpi12, right));
    // A phone of fourteen letters reaches the service order's frame at 12 cpi:
    // there it prints at 17 cpi after its label.
    if (service)
        cells << at(7, 70, QStringLiteral("Fone.......: "), Style::Cpi12)
              << Cell{.line = 7, .column = 83, .style = Style::Cpi17, .field = QStringLiteral("tel1"), .room = 18};
    else
        cells << figure(labelled(7, 70, QStringLiteral("Fone.......: "), QStringLiteral("tel1"), Style::Cpi12, right));
    // The quote and the sale show the customer's documents.
    if (!service) {
        cells << Cell{.line = 8, .column = 2, .style = Style::Cpi12,
                      .text = QStringLiteral("CNPJ/CPF...: "),
                      .value = [](const PrintContext &c) {
                          return QVariant(documentOf(c, QStringLiteral("cpf"), QStringLiteral("cnpj")));
                      },
                      .room = kLeftRoom}
              << Cell{.line = 9, .column = 70, .style = Style::Cpi12,
                      .text = QStringLiteral("IE/RG......: "),
                      .value = [](const PrintContext &c) {
                          return QVariant(documentOf(c, QStringLiteral("rg"), QStringLiteral("ie")));
                      },
                      .room = kRightRoom, .figure = true};
    } else {
        cells << at(8, 2, QStringLiteral("CNPJ/CPF...: "), Style::Cpi12)
              << at(9, 70, QStringLiteral("IE/RG......: "), Style::Cpi12);
    }
    if (service) {
        // The observation stops short of "IE/RG" (column 70), 97 letters at 17 cpi.
        cells << at(9, 2, QStringLiteral("Observaçao.: "), Style::Cpi12)
              << Cell{.line = 9, .column = 2, .style = Style::Cpi17, .text = QString(18, u' '),
                      .field = QStringLiteral("obs1"), .room = 97};
    } else {
        const QString equals = QStringLiteral("= ").repeated(48);
        cells << at(3, 1, equals) << at(9, 2, QStringLiteral("Observacao.: "), Style::Cpi12);
        for (int line : {10, 12, 14})
            cells << separatorAt(line);
    }
    return cells;
}

struct Title
{
    int column;
    QString text;
    Align align = Align::Left;
    int style = Style::Cpi12;
};

QList<Title> columnTitles(OrderDocumentKind kind)
{
    const auto centred = [](int column, const QString &text) {
        return Title{column, text, Align::Centre};
    };
    const auto bar = [](int column) { return Title{column, QStringLiteral("|")}; };
    if (kind == OrderDocumentKind::Service) {
        return {{2, QStringLiteral("SEQ")},        {6, QStringLiteral("REF.")},
                {20, QStringLiteral("DESCRIÇAO")}, {39, QStringLiteral("TP"), Align::Left, Style::Cpi17},
                {43, QStringLiteral("OBS.")},      {51, QStringLiteral("Kg ENT.")},
                {59, QStringLiteral("Kg SAI.")},   {67, QStringLiteral("BANHO")},
                {74, QStringLiteral("M.OBRA")},    {82, QStringLiteral("UNT.Gr")},
                {89, QStringLiteral("TOTAL")}};
    }
    const bool sale = kind == OrderDocumentKind::Sale;
    return {{2, QStringLiteral("SEQ")},
            bar(5),
            {sale ? 6 : 7, QStringLiteral("REF.")},
            bar(11),
            centred(29, QStringLiteral("DESCRICAO")),
            bar(45),
            {46, QStringLiteral("UN")},
            bar(48),
            centred(52, QStringLiteral("QTDE")),
            bar(56),
            centred(60, QStringLiteral("IND./GR")),
            bar(64),
            {sale ? 65 : 66, QStringLiteral("UNIT.")},
            bar(72),
            centred(76, QStringLiteral("DESC.%")),
            bar(80),
            centred(sale ? 84 : 85, QStringLiteral("LIQ.")),
            bar(88),
            centred(92, QStringLiteral("TOTAL"))};
}

const QList<int> kDocumentBars{1, 5, 11, 45, 48, 56, 64, 72, 80, 88, 96};
// The service order's grid has no bar at column 40: the column of the
// service type between 38 and 40 holds one letter at 17 cpi, and the types
// have two, which run on into the note's column.
const QList<int> kServiceBars{1, 5, 11, 38, 50, 58, 66, 73, 81, 88, 96};

void printHeader(PrintJob &job, const OrderDocument &d, int currentLine)
{
    const PrintContext record(d.record, 0);
    printCells(job, headerCells(d), record);
    for (const Title &t : columnTitles(d.kind)) {
        switch (t.align) {
        case Align::Left: job.text(13, t.column, t.text, t.style); break;
        case Align::Centre: job.centred(13, t.column, t.text, t.style); break;
        case Align::Right: job.right(13, t.column, t.text, t.style); break;
        }
    }
    // The index of the line the page starts with.
    PrintContext line(d.lines, currentLine);
    line.record = &record;
    // Up to the quote's observation at column 20, a blank between.
    const QString index = FormatFloat(kMoney, numberOf(line, QStringLiteral("indiceDoPedido")));
    printCells(job,
               {{.line = 11, .column = 2, .style = Style::Cpi12, .text = QStringLiteral("INDICE: "),
                 .value = [index](const PrintContext &) { return QVariant(index); }, .room = 17, .figure = true}},
               PrintContext());
    if (d.kind == OrderDocumentKind::Service) {
        for (int rule : {1, 3, 10, 12, 14})
            job.horizontalRule(rule, 1, 96);
        job.verticalRule(1, 1, 14);
        job.verticalRule(96, 1, 14);
        for (int column : {5, 11, 38, 50, 58, 66, 73, 81, 88})
            job.verticalRule(column, 12, 14);
    }
}

// ---- the lines

QList<Cell> documentLineCells(OrderDocumentKind kind)
{
    const bool sale = kind == OrderDocumentKind::Sale;
    // At 17 cpi each text stops short of the next bar: the reference of 7
    // letters before column 11, the description (with the line's note) of 46
    // before 45, the unit of 3 before 48.
    QList<Cell> cells{
        {.column = 2, .style = Style::Cpi12, .value = [](const PrintContext &c) {
             return QVariant(FormatFloat(QStringLiteral("000"), double(c.row + 1)));
         }, .room = 3},
        {.column = 6, .style = Style::Cpi17, .field = QStringLiteral("referencia"), .room = 7},
        {.column = 12, .style = Style::Cpi17, .value = [sale](const PrintContext &c) {
             const QString description = c.text(QStringLiteral("descricao"));
             const QString note = c.text(QStringLiteral("obs"));
             if (note.isEmpty())
                 return QVariant(description.left(46));
             return QVariant(description.left(36) + QStringLiteral(" | ") +
                             (sale ? note.left(12) : note));
         }, .room = 46},
        {.column = 46, .style = Style::Cpi17, .field = QStringLiteral("und"), .room = 3},
        // The figures between the bars: ten letters at 17 cpi each.
        number(0, 49, QStringLiteral("qt"), sale ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0.000"),
               Style::Cpi17, 10),
        {.column = 57, .style = Style::Cpi17, .value = [](const PrintContext &c) {
             const double gold = numberOf(c, QStringLiteral("indouro"));
             return QVariant(gold != 0 ? gold : numberOf(c, QStringLiteral("indouroPI")));
         }, .mask = kThree, .room = 10},
        number(0, 65, QStringLiteral("punit"), kThree, Style::Cpi17, 10),
        number(0, 73, QStringLiteral("vldesc"), kThree, Style::Cpi17, 10),
        {.column = 81, .style = Style::Cpi17, .value = [](const PrintContext &c) {
             const double qt = numberOf(c, QStringLiteral("qt"));
             if (numberOf(c, QStringLiteral("vldesc")) != 0 && qt != 0)
                 return QVariant(numberOf(c, QStringLiteral("vlliq")) / qt);
             return QVariant(numberOf(c, QStringLiteral("punit")));
         }, .mask = kThree, .room = 10},
    };
    // The line's total between the bars at 88 and 96 (70/120 inch).
    cells << Cell{.column = 89, .style = Style::Cpi17, .value = [](const PrintContext &c) {
        return QVariant(FormatFloat(kMoney, numberOf(c, QStringLiteral("vlliq"))).rightJustified(kMoney.size()));
    }, .room = 10, .figure = true};
    for (int column : kDocumentBars)
        cells << at(0, column, QStringLiteral("|"));
    return cells;
}

// The price per gram of a service line: by the weight out, else the weight in.
double pricePerGram(const PrintContext &c)
{
    const double out = numberOf(c, QStringLiteral("kgsaida"));
    const double weight = out != 0 ? out : numberOf(c, QStringLiteral("kgentrada"));
    return weight != 0 ? RoundDecimal(numberOf(c, QStringLiteral("vlliq")) / weight, 4) : 0;
}

QList<Cell> serviceLineCells()
{
    // Each text and figure at 17 cpi up to the next bar or field.
    return {
        {.column = 2, .style = Style::Cpi17, .value = [](const PrintContext &c) {
             return QVariant(FormatFloat(QStringLiteral("000"), double(c.row + 1)));
         }, .room = 4},
        {.column = 6, .style = Style::Cpi17, .field = QStringLiteral("referencia"), .room = 7},
        // The description stops short of the bar at column 38.
        {.column = 12, .style = Style::Cpi17, .field = QStringLiteral("descricao"), .room = 37},
        {.column = 39, .style = Style::Cpi17 | Style::Bold, .field = QStringLiteral("tiposervico"), .room = 2},
        {.column = 41, .style = Style::Cpi17, .field = QStringLiteral("obs"), .room = 12},
        weight(0, 51, QStringLiteral("kgentrada"), Style::Cpi17, 10),
        {.column = 59, .style = Style::Cpi17, .value = [](const PrintContext &c) {
             const double out = numberOf(c, QStringLiteral("kgsaida"));
             return out != 0 ? QVariant(out / 1000) : QVariant(QString());
         }, .mask = kWeight, .room = 10},
        number(0, 66, QStringLiteral("indbanho"), kFour, Style::Cpi17, 10),
        number(0, 74, QStringLiteral("MObraAlterado"), kFour, Style::Cpi17, 10),
        {.column = 81, .style = Style::Cpi17,
         .value = [](const PrintContext &c) { return QVariant(pricePerGram(c)); }, .mask = kThree, .room = 10},
        number(0, 89, QStringLiteral("vlliq"), kMoney, Style::Cpi17, 10),
    };
}

// ---- the footers

QString typedAndPrinted(const PrintContext &c, int letters = kTypedAndPrintedLetters)
{
    const QTime typedAt = c.field(QStringLiteral("HrPedido")).toTime();
    return TypedAndPrinted(c.text(QStringLiteral("usuariodig")),
                           c.text(QStringLiteral("dtpedido")) + u' ' + typedAt.toString(QStringLiteral("HH:mm:ss")),
                           CurrentLogin, c.now.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), letters);
}

// The customer's signature and who typed and printed the document; the rule
// under it, when the installments do not take its place.
QList<Cell> signatureCells(int firstBar, bool closingRule = true)
{
    QList<Cell> cells{
        at(56, 48, QString(47, u'_')),
        // The name as long as the line it signs on; the stamp up to the page's
        // last column, its days and times whole.
        labelled(57, 49, {}, QStringLiteral("cliente"), Style::Default, 47),
        {.line = 59, .column = 49, .style = Style::Cpi20,
         .value = [](const PrintContext &c) { return QVariant(typedAndPrinted(c)); },
         .room = kTypedAndPrintedLetters},
    };
    if (closingRule)
        cells << separatorAt(60);
    for (int line = firstBar; line <= 59; ++line)
        cells << at(line, 48, QStringLiteral("|"));
    return cells;
}

// The order's value in words, at column 2, up to the page's edge or the frame.
Cell inWords(int line, int style, int room)
{
    return {.line = line, .column = 2, .style = style, .value = [](const PrintContext &c) {
                return QVariant(QStringLiteral("VALOR POR EXTENSO: (") + c.text(QStringLiteral("extenso")) +
                                u')');
            },
            .room = room};
}

// The counts up to the amounts beside them, `room` letters at 17 cpi.
QList<Cell> pieceCells(int line, int room)
{
    return {
        {.line = line, .column = 2, .style = Style::Cpi17, .text = QStringLiteral("QTDE. ITENS: "),
         .field = QStringLiteral("qtitens"), .room = room},
        {.line = line + 1, .column = 2, .style = Style::Cpi17, .text = QStringLiteral("QTDE. PEÇAS: "),
         .value = [](const PrintContext &c) { return QVariant(FloatToStr(numberOf(c, QStringLiteral("qtpecas")))); },
         .room = room, .figure = true},
        inWords(line + 2, Style::Cpi17 | Style::Italic, 135),
    };
}

QList<Cell> quoteFooter()
{
    QList<Cell> cells{separatorAt(50)};
    // The amounts at 17 cpi up to "Valor Líquido:" and its figure; that
    // figure, expanded, up to the page's last column, by the figure rule.
    cells << pieceCells(51, 65)
          << amount(51, 48, QStringLiteral("Vl Bruto...: "), QStringLiteral("totalBruto"), kMoney,
                    Style::Cpi17, 48)
          << amount(52, 48, QStringLiteral("Vl Desconto: "), QStringLiteral("Desconto"), kMoney,
                    Style::Cpi17, 42)
          << at(51, 82, QStringLiteral("Valor Líquido:"), Style::Cpi12 | Style::Bold)
          << number(52, 78, QStringLiteral("TotalLiquido"), kMoney, Style::Expanded | Style::Bold, 7)
          << separatorAt(54) << signatureCells(55);
    return cells;
}

QList<Cell> saleFooter()
{
    QList<Cell> cells{separatorAt(49)};
    // As the quote's, with the class totals between the counts and the amounts.
    cells << pieceCells(50, 28)
          << amount(50, 22, QStringLiteral("Vl Corrente: "), QStringLiteral("corrente"), kMoney,
                    Style::Cpi17, 37)
          << amount(51, 22, QStringLiteral("Vl Miudeza.: "), QStringLiteral("miudeza"), kMoney,
                    Style::Cpi17, 37)
          << amount(50, 48, QStringLiteral("Vl Bruto...: "), QStringLiteral("totalBruto"), kMoney,
                    Style::Cpi17, 48)
          << Cell{.line = 51, .column = 48, .style = Style::Cpi17, .text = QStringLiteral("Vl Desconto: "),
                  .value = [](const PrintContext &c) {
                      return QVariant(FormatFloat(kMoney, c.money(QStringLiteral("totalBruto")) -
                                                              c.money(QStringLiteral("vlliquido"))));
                  },
                  .room = 42, .figure = true}
          << at(50, 82, QStringLiteral("Valor Líquido:"), Style::Cpi12 | Style::Bold)
          << number(51, 78, QStringLiteral("vlliquido"), kMoney, Style::Expanded | Style::Bold, 7)
          << separatorAt(53) << signatureCells(54, false)
          << at(54, 3, QStringLiteral("Parcela")) << at(54, 14, QStringLiteral("Valor"))
          << at(54, 23, QStringLiteral("Vencimento")) << at(54, 34, QStringLiteral("Prz"))
          << at(54, 38, QStringLiteral("Documento"));
    return cells;
}

// The installments under their headings, from line 55; more than four run on
// below the signature, "Prazo Médio" and the closing rule under the last, a
// page of their own taking what the page's foot cannot.
void printInstallments(PrintJob &job, const TableRows &installments)
{
    const int count = installments.count();
    constexpr int lastLine = 66;
    if (count == 0) {
        job.text(60, 2, separator());
        return;
    }
    // "of how many" is the highest number typed, whichever falls due last.
    qint64 highest = 0;
    for (int row = 0; row < count; ++row)
        highest = std::max(highest, PrintContext(installments, row).integer(QStringLiteral("parcela")));
    const QString last = formatPrintValue(highest);
    // Each up to the next heading, a blank between.
    const QList<Cell> cells{
        {.column = 3, .value = [last](const PrintContext &c) {
             return QVariant(FormatFloat(QStringLiteral("00"), numberOf(c, QStringLiteral("parcela"))) +
                             QStringLiteral("/0") + last);
         }, .room = 6},
        number(0, 10, QStringLiteral("valor"), kMoney, Style::Cpi10, 10),
        {.column = 23, .field = QStringLiteral("dtvencimento"), .room = 10},
        {.column = 34, .field = QStringLiteral("dias"), .room = 3},
        // The document stops short of the signature's bar (column 48).
        {.column = 38, .field = QStringLiteral("documento"), .room = 10},
    };
    qint64 days = 0;
    int line = 55;
    bool ownPage = false; // gone on to a page of their own
    for (int row = 0; row < count; ++row) {
        if (line > lastLine) {
            job.newPage();
            line = 55;
            ownPage = true;
        }
        const PrintContext installment(installments, row);
        printCells(job, cells, installment, line++);
        days += installment.integer(QStringLiteral("dias"));
    }
    // "Prazo Médio" on line 59 or under the last installment, the rule on
    // line 60 or under them.
    int next = ownPage ? line : std::max(59, line);
    if (days > 0) {
        if (next > lastLine) {
            job.newPage();
            next = 55;
            ownPage = true;
        }
        job.field(next++, 3, 45, QStringLiteral("Prazo Médio: ") + QString::number(days / count) +
                                     QStringLiteral(" Dias"));
    }
    const int rule = ownPage ? next : std::max(60, next);
    if (rule <= lastLine)
        job.text(rule, 2, separator());
}

void printServiceFooter(PrintJob &job, const PrintContext &record, const QImage &barcode)
{
    for (int column : kServiceBars)
        job.verticalRule(column, 14, 48);
    printCells(job,
               {weight(48, 49, QStringLiteral("TtEntrada"), Style::Cpi17, 11),
                weight(48, 57, QStringLiteral("TtSaida"), Style::Cpi17, 12),
                // Each total up to the next, a blank between, the last to the
                // bar at column 78.
                amount(50, 4, QStringLiteral("Banho: "), QStringLiteral("TotalBanho"), kThree,
                       Style::Default, 22),
                amount(50, 27, QStringLiteral("M.O: "), QStringLiteral("TotalMObra"), kThree,
                       Style::Default, 19),
                amount(50, 47, QStringLiteral("AU: "), QStringLiteral("totalAU"), kMoney,
                       Style::Default, 31),
                at(50, 80, QStringLiteral("Valor Total:")),
                at(51, 80, QStringLiteral("R$:")),
                number(51, 84, QStringLiteral("vlliquido"), kMoney, Style::Cpi12 | Style::Bold, 12),
                inWords(53, Style::Cpi15 | Style::Italic, 134),
                at(56, 49, QString(47, u'_')),
                labelled(57, 49, {}, QStringLiteral("cliente"), Style::Default, 47),
                // The stamp up to the frame's bar at column 96.
                {.line = 59, .column = 49, .style = Style::Cpi20,
                 .value = [](const PrintContext &c) { return QVariant(typedAndPrinted(c, kFramedTypedAndPrintedLetters)); },
                 .room = kFramedTypedAndPrintedLetters}},
               record);
    // The frame closes under the barcode, which takes a line a band of its
    // picture from line 55: never across its bars.
    const int bottom = std::max(60, 55 + bitmapLines(barcode));
    job.horizontalRule(49, 1, 96);
    job.verticalRule(1, 49, bottom);
    job.verticalRule(96, 49, bottom);
    job.verticalRule(78, 49, 52);
    job.horizontalRule(52, 1, 96);
    job.horizontalRule(54, 1, 96);
    ImprimeBitmapMatricial(55, 3, job, barcode);
    job.verticalRule(48, 54, bottom);
    job.horizontalRule(bottom, 1, 96);
}

} // namespace

PrintProfile orderDocumentProfile(OrderDocumentKind kind)
{
    PrintProfile profile;
    profile.title = kind == OrderDocumentKind::Quote  ? QStringLiteral("Orçamento")
                    : kind == OrderDocumentKind::Sale ? QStringLiteral("Vendas")
                                                      : QStringLiteral("Servicos");
    return profile;
}

QImage orderBarcode(qint64 numped)
{
    QImage picture(169, 65, QImage::Format_RGB32);
    picture.fill(Qt::white);
    drawCodabar(picture, {1, 1}, QString::number(numped));
    return picture;
}

OrderDocument readOrderDocument(const ListedOrder &order, OrderDocumentKind kind,
                                const QString &photoFolder)
{
    const bool service = kind == OrderDocumentKind::Service;
    const QVariantMap byOrder{{QStringLiteral("numped"), order.numped}};
    QVariantMap linesBinds = byOrder;
    linesBinds.insert(QStringLiteral("fotos"), photoFolder);
    const QString linesSql =
        orderLinesSql(order.vendaBruto, service ? LinesFor::Service : LinesFor::Documents);

    OrderDocument d;
    d.kind = kind;
    d.lines = readRows(linesSql, linesBinds);
    // The service order keeps the gold index it was priced at.
    if (service && d.lines.count() > 0) {
        const QVariant index = d.lines.value(0, QStringLiteral("indiceDoPedido"));
        if (index.isValid() && !index.isNull()) {
            Query write(nullptr);
            write.setSql(salesql::text(kWriteIndex));
            write.bind(QStringLiteral("indice"), index).bind(QStringLiteral("numped"), order.numped);
            write.ExecSQL();
            d.lines = readRows(linesSql, linesBinds);
        }
    }

    QVariantMap record = readOrderHeader(order.numped);
    record.insert(readOrderTotals(order.numped, order.tipopedido));
    record.insert(readFirstRow(salesql::text(kPieces), byOrder));
    record.insert(QStringLiteral("qtitens"), d.lines.count());
    record.insert(QStringLiteral("extenso"), amountInWords(order.vlliquido).toUpper());
    if (kind == OrderDocumentKind::Sale) {
        for (const auto &[name, cormiudeza] : {std::pair{"corrente", "C"}, {"miudeza", "M"}}) {
            const QVariantMap total =
                readFirstRow(salesql::text(salesql::ClassTotal), {{QStringLiteral("numped"), order.numped},
                                                {QStringLiteral("cormiudeza"), QString::fromLatin1(cormiudeza)}});
            record.insert(QString::fromLatin1(name), total.value(QStringLiteral("total")));
        }
        d.installments = readRows(salesql::text(kInstallments), byOrder);
    }
    if (service) {
        record.insert(readFirstRow(salesql::text(kWeights), byOrder));
        record.insert(readFirstRow(salesql::text(kBathAndLabour), byOrder));
        record.insert(readFirstRow(salesql::text(kGoldValue), byOrder));
        d.barcode = orderBarcode(order.numped);
    }
    d.record = recordRows(record);
    return d;
}

void printOrderDocument(PrintJob &job, const OrderDocument &d)
{
    const PrintContext record(d.record, 0);
    const int count = d.lines.count();
    const bool service = d.kind == OrderDocumentKind::Service;
    const bool sale = d.kind == OrderDocumentKind::Sale;
    int current = 0; // the line a new page's header reads its index from
    job.onNewPage([&job, &d, &current](int) { printHeader(job, d, current); });
    job.onContinue([&job, service, sale](int line) {
        const QString separatorText = separator();
        job.text(line, service ? 2 : 1, separatorText);
        job.text(line + 1, sale ? 2 : 1, QStringLiteral("Continua...."));
        // From column 12 the rule stops at the page's edge.
        job.text(line + 2, service ? 12 : 1, service ? separatorText.left(85) : separatorText);
    });
    job.setBody(kFirstLine, service ? 47 : 48);
    job.open();
    if (d.kind == OrderDocumentKind::Quote) {
        job.field(11, 20, 110, QStringLiteral("OBS.: ") + record.text(QStringLiteral("obs1")).left(90),
                  Style::Cpi17);
    }
    job.setLine(kFirstLine);

    const QList<Cell> lineCells = service ? serviceLineCells() : documentLineCells(d.kind);
    for (int row = 0; row < count; ++row) {
        PrintContext line(d.lines, row);
        line.record = &record;
        printCells(job, lineCells, line, job.line());
        current = std::min(row + 1, count - 1);
        job.advance();
    }

    if (service) {
        printServiceFooter(job, record, d.barcode);
        return;
    }
    // The table's bars run down to the footer on the last page.
    const int lastBar = sale ? 48 : 49;
    for (int line = job.line(); line <= lastBar; ++line) {
        for (int column : kDocumentBars)
            job.text(line, column, QStringLiteral("|"));
    }
    printCells(job, sale ? saleFooter() : quoteFooter(), record);
    if (sale)
        printInstallments(job, d.installments);
}
