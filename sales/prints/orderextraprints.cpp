/*
 * Reads a sales order once from the database and lays it out four ways, three as text on a print
 * job and one as a graphic report. readOrderExtra has to run first: it fills the line rows, one
 * merged record row and the installments, which the layouts then read through PrintContext. The
 * text layouts set the body limits, open the job and let the rows follow the job's current line;
 * the form and the compact quote end with a foot at fixed lines. Those two also register page
 * callbacks that refer to local variables, and clear them before returning.
 */
#include "sales/prints/orderextraprints.h"

#include "app/logincontext.h"
#include "platform/numbers/format.h"

using namespace platform;

namespace {

// The emp_ prefix keeps the company's address apart from the customer's endereco, cidade and uf
// once both sit in the same record map; without it the company's values would replace the
// customer's there. With several companies, the one with the lowest codempresa is taken.
constexpr auto kCompany = R"(
select razaosocial emp_razao, fantasia emp_fantasia, cnpj emp_cnpj, ie emp_ie,
       endereco emp_endereco, numero emp_numero, bairro emp_bairro, cidade emp_cidade,
       uf emp_uf, telefone emp_telefone
from cadempresa
order by codempresa
limit 1)";

// The nickname wins and the full name steps in only when the nickname is NULL; an empty nickname
// is kept as it is. The left join still gives a row, with a NULL digitador, for a user who has no
// employee record.
constexpr auto kTypist = R"(
select ifnull(cadfunc.apelido, cadfunc.nome) digitador
from pedido
join cadusuario on cadusuario.codusur = pedido.codusur
left join cadfunc on cadfunc.codfunc = cadusuario.CodFunc
where pedido.numped = :numped)";

// The inner join gives no row at all when the order's codfunc matches no employee.
constexpr auto kSalesperson = R"(
select cadfunc.nome vendedor
from pedido
join cadfunc on cadfunc.codfunc = pedido.codfunc
where pedido.numped = :numped)";

// Due date comes before number, so the installments print in the order they fall due even if they
// were numbered otherwise; the number only settles equal dates.
constexpr auto kInstallments = R"(
select parcela, valor, dtvencimento, documento
from cadformapag
where numped = :numped
order by dtvencimento, parcela)";

const QString kMoney = QStringLiteral("##,##0.00");
constexpr int kReceiptWidth = 48;

QString money(const PrintContext &c, const QString &field)
{
    return FormatFloat(kMoney, c.money(field));
}

// A field that does not read as a number counts as 0, so callers can format or add the result
// without a check.
double numberOf(const PrintContext &c, const QString &field)
{
    return printNumber(c.field(field)).value_or(0);
}

// Only an exact capital S or K adds a suffix: S gives "Ordem de Serviço - BRUTO" and K gives
// "Ordem de Serviço - ATACADO". Any other value, an empty one included, leaves the title as it
// came.
QString titled(const QString &base, const QString &vendaBruto)
{
    if (vendaBruto == u"S")
        return base + QStringLiteral(" - BRUTO");
    if (vendaBruto == u"K")
        return base + QStringLiteral(" - ATACADO");
    return base;
}

// The parts that hold something, joined.
QString joined(const QStringList &parts, const QString &separator)
{
    // Works on a copy because removeAll changes the list in place. Dropping the empty parts before
    // the join avoids stray separators: a street without a number gives just the street, with no
    // ", " after it. A part made of blanks is not empty and stays.
    QStringList filled = parts;
    filled.removeAll(QString());
    return filled.join(separator);
}

QString companyAddress(const PrintContext &c)
{
    return joined({c.text(QStringLiteral("emp_endereco")), c.text(QStringLiteral("emp_numero"))},
                  QStringLiteral(", "));
}

QString companyCity(const PrintContext &c)
{
    return joined({c.text(QStringLiteral("emp_cidade")), c.text(QStringLiteral("emp_uf"))}, QStringLiteral(" - "));
}

// A label and a value that ends at the receipt's right edge.
void receiptTotal(PrintJob &job, const QString &label, const QString &value, int style = Style::Default)
{
    // Both texts go on the same line, and the line moves on only after the second. Neither is cut
    // here, so they must share the 48 columns: the longest label, "Total Geral do Orçamento",
    // takes 24 and leaves 24 for its amount.
    job.text(job.line(), 1, label, style);
    job.right(job.line(), kReceiptWidth, value, style);
    job.advance();
}

void receiptLine(PrintJob &job, const QString &text, int style = Style::Default)
{
    job.text(job.line(), 1, text, style);
    job.advance();
}

} // namespace

// Gathers what the layouts need in one pass, so that they run no queries of their own. The lines
// and installments stay separate row sets; the single values are merged into one map.
OrderExtra readOrderExtra(const ListedOrder &order)
{
    const QVariantMap byOrder{{QStringLiteral("numped"), order.numped}};
    OrderExtra extra;
    extra.lines = readRows(orderLinesSql(order.vendaBruto, LinesFor::Documents),
                           {{QStringLiteral("numped"), order.numped}, {QStringLiteral("fotos"), QString()}});
    // Each insert replaces keys that are already in the map, so on an equal column name the later
    // query wins. Changing the order of these steps can change which value is printed.
    QVariantMap record = readOrderHeader(order.numped);
    record.insert(readOrderTotals(order.numped, order.tipopedido));
    record.insert(readFirstRow(QString::fromLatin1(kCompany)));
    record.insert(readFirstRow(QString::fromLatin1(kTypist), byOrder));
    record.insert(readFirstRow(QString::fromLatin1(kSalesperson), byOrder));
    // The piece count is summed from the lines just read: quantities 2 and 1.5 give 3.5, and a
    // quantity that is not a number adds 0. It goes in last, so it also replaces a qtpecas from
    // the queries above.
    double pieces = 0;
    for (int r = 0; r < extra.lines.count(); ++r)
        pieces += printNumber(extra.lines.value(r, QStringLiteral("qt"))).value_or(0);
    record.insert(QStringLiteral("qtpecas"), pieces);
    // The map becomes a one-row set so that the layouts can read it with PrintContext at row 0, in
    // the same way as a line.
    extra.record = recordRows(record);
    extra.installments = readRows(QString::fromLatin1(kInstallments), byOrder);
    return extra;
}

// ---- the receipt

PrintProfile receiptProfile()
{
    // The page is declared 80 columns wide although the receipt stays within the first 48, the
    // width kReceiptWidth sets.
    return PrintProfile{.title = QStringLiteral("Rdprint Preview"), .columns = 80, .cpi = 10};
}

// Prints from top to bottom, each text at the job's current line, so the length follows the number
// of order lines and installments. There is no page header callback, and the shop's heading is
// printed once.
void printReceipt(PrintJob &job, const OrderExtra &order)
{
    const PrintContext record(order.record, 0);
    const QString rule(kReceiptWidth, u'-');
    job.setBody(1, 62);
    job.open();
    // The receipt printer starts from its own settings.
    job.raw(1, 1, QStringLiteral("27 64"));
    job.setLine(1);
    // Half of 48 puts the centre at column 24 of the receipt, not at the middle of the 80-column
    // page.
    job.centred(job.line(), kReceiptWidth / 2, record.text(QStringLiteral("emp_razao")), Style::Bold);
    job.advance();
    job.centred(job.line(), kReceiptWidth / 2, companyAddress(record));
    job.advance();
    job.centred(job.line(), kReceiptWidth / 2, companyCity(record));
    job.advance();
    receiptLine(job, rule);
    receiptLine(job, QStringLiteral("             * * * ORCAMENTO * * *              "));
    receiptLine(job, QStringLiteral("       S E M   V A L O R  F I S C A L        "));
    receiptLine(job, QStringLiteral("Pedido: ") + record.text(QStringLiteral("numped")) +
                         QStringLiteral("   Data: ") + record.text(QStringLiteral("dtpedido")));
    // "Cliente: " takes 9 letters, so cutting the name at 39 fills the 48 columns exactly.
    receiptLine(job, QStringLiteral("Cliente: ") + record.text(QStringLiteral("cliente")).left(39));
    receiptLine(job, rule);
    receiptLine(job, QStringLiteral("Descricao          UN   Vl.Unit.     Sub-Total"));
    receiptLine(job, rule);
    // Each order line takes two printed lines: description, unit, unit price and net value on the
    // first, quantity and reference indented on the second.
    for (int r = 0; r < order.lines.count(); ++r) {
        const PrintContext line(order.lines, r);
        const int at = job.line();
        // The 18 letters end at column 18, which leaves column 19 blank before the unit at 20; the
        // unit's three letters end at 22, well before the price that ends at 34.
        job.field(at, 1, 18, line.text(QStringLiteral("descricao")));
        job.field(at, 20, 3, line.text(QStringLiteral("und")));
        job.right(at, 34, money(line, QStringLiteral("punit")));
        job.right(at, kReceiptWidth, money(line, QStringLiteral("vlliq")));
        job.advance();
        job.text(job.line(), 3, FloatToStr(numberOf(line, QStringLiteral("qt"))) + QStringLiteral(" x ") +
                                    line.text(QStringLiteral("referencia")));
        job.advance();
    }
    receiptLine(job, rule);
    receiptTotal(job, QStringLiteral("Total Geral do Orçamento"), money(record, QStringLiteral("totalBruto")));
    receiptTotal(job, QStringLiteral("(-) Desconto Global"), money(record, QStringLiteral("Desconto")));
    receiptTotal(job, QStringLiteral("VALOR A PAGAR R$"), money(record, QStringLiteral("TotalLiquido")),
                 Style::Bold);
    receiptLine(job, rule);
    // An order without installments skips the whole section, its heading and closing rule
    // included, so no two rules follow each other.
    if (order.installments.count() > 0) {
        receiptLine(job, QStringLiteral("             FORMA DE PAGAMENTO"));
        for (int r = 0; r < order.installments.count(); ++r) {
            const PrintContext installment(order.installments, r);
            const int at = job.line();
            // The mask pads the number to two digits, so installment 3 prints as "03" and the
            // dates at column 5 line up.
            job.text(at, 1, FormatFloat(QStringLiteral("00"), numberOf(installment, QStringLiteral("parcela"))));
            job.text(at, 5, installment.text(QStringLiteral("dtvencimento")));
            job.right(at, kReceiptWidth, money(installment, QStringLiteral("valor")));
            job.advance();
        }
        receiptLine(job, rule);
    }
    receiptLine(job, QStringLiteral("           Obrigado pela preferência            "));
    receiptLine(job, QStringLiteral("            V O L T E   S E M P R E             "));
    receiptLine(job, QStringLiteral("         ***  SEM VALOR FISCAL  ***             "));
}

// ---- the service-order form

PrintProfile serviceFormProfile()
{
    return PrintProfile{.title = QStringLiteral("Impressão de OS")};
}

namespace {

void printFormHeader(PrintJob &job, const PrintContext &c)
{
    job.centred(1, 48, titled(QStringLiteral("Ordem de Serviço"), c.text(QStringLiteral("VENDABRUTO"))),
                Style::Expanded | Style::Bold);
    // The page number is read when the header runs, so each page gets its own; "&page&" is handed
    // to the job as literal text in the place of the page count.
    job.right(1, 96, QStringLiteral("Página: ") + QString::number(job.page()) + QStringLiteral(" de &page&"),
              Style::Cpi20);
    // Each text keeps a blank short of the next on its line: the left ones of
    // the company before column 60 (12 cpi: 58 letters; 17 cpi: 82), the
    // customer's before column 70 (68 letters), the right ones to the edge.
    job.field(3, 1, 58, c.text(QStringLiteral("emp_fantasia")), Style::Cpi12 | Style::Bold);
    // With columns of 12 cpi (ten 1/120 inch), column 60 starts at 590; 52 letters of 17 cpi
    // (seven each) take 364 and end at 954, just inside the 960 of 96 columns.
    job.field(3, 60, 52, QStringLiteral("CNPJ: ") + c.text(QStringLiteral("emp_cnpj")), Style::Cpi17);
    job.field(4, 1, 82, joined({companyAddress(c), companyCity(c)}, QStringLiteral(" - ")), Style::Cpi17);
    job.field(4, 60, 52, QStringLiteral("IE: ") + c.text(QStringLiteral("emp_ie")), Style::Cpi17);
    job.field(5, 1, 82, QStringLiteral("Fone: ") + c.text(QStringLiteral("emp_telefone")), Style::Cpi17);
    job.horizontalRule(6);
    job.field(7, 1, 68, QStringLiteral("Cliente: ") + c.text(QStringLiteral("codcli")) + QStringLiteral(" - ") +
                            c.text(QStringLiteral("cliente")));
    job.field(7, 70, 27, QStringLiteral("Pedido: ") + c.text(QStringLiteral("numped")));
    job.field(8, 1, 68, QStringLiteral("Endereço: ") + c.text(QStringLiteral("endereco")) + QStringLiteral(", ") +
                            c.text(QStringLiteral("numero")));
    job.field(8, 70, 27, QStringLiteral("Data: ") + c.text(QStringLiteral("dtpedido")));
    job.field(9, 1, 68, QStringLiteral("Cidade: ") + c.text(QStringLiteral("cidade")) + QStringLiteral(" - ") +
                            c.text(QStringLiteral("uf")));
    job.field(9, 70, 27, QStringLiteral("Fone: ") + c.text(QStringLiteral("tel1")));
    job.horizontalRule(10);
    const int titles = Style::Cpi12 | Style::Bold;
    job.text(11, 1, QStringLiteral("Item"), titles);
    job.text(11, 7, QStringLiteral("Código"), titles);
    job.text(11, 16, QStringLiteral("Descrição"), titles);
    job.text(11, 56, QStringLiteral("UN"), titles);
    // These headings end at columns 68, 81 and 96, where printServiceForm ends its figures; move
    // both together.
    job.right(11, 68, QStringLiteral("Qtde"), titles);
    job.right(11, 81, QStringLiteral("Vl.Unit."), titles);
    job.right(11, 96, QStringLiteral("Sub-Total"), titles);
    job.horizontalRule(12);
}

} // namespace

void printServiceForm(PrintJob &job, const OrderExtra &order)
{
    const PrintContext record(order.record, 0);
    // Both callbacks are registered before the job opens, and the header one holds a reference to
    // the local record, which is why they are emptied at the end of this function.
    job.onNewPage([&job, &record](int) { printFormHeader(job, record); });
    job.onContinue([&job](int line) { job.text(line, 1, QStringLiteral("Continua....")); });
    job.setBody(13, 36);
    job.open();
    job.setLine(13);
    for (int r = 0; r < order.lines.count(); ++r) {
        const PrintContext line(order.lines, r);
        const int at = job.line();
        // The item number is the row's position, not a stored value: the first row prints "001".
        job.text(at, 1, FormatFloat(QStringLiteral("000"), double(r + 1)));
        job.text(at, 7, FormatFloat(QStringLiteral("000000"), numberOf(line, QStringLiteral("codprod"))));
        job.field(at, 16, 39, line.text(QStringLiteral("descricao")));
        // The description and the unit each a blank short of the next; the figures end at
        // their headings' ends, each a blank short of the one before.
        job.field(at, 56, 4, line.text(QStringLiteral("und")));
        // The rooms count back from the end column: 7 up to 68 covers 62 to 68, 12 up to 81 covers
        // 70 to 81, and 14 up to 96 covers 83 to 96, so columns 69 and 82 stay blank.
        job.figureText(at, 68, 7, FloatToStr(numberOf(line, QStringLiteral("qt"))), Style::Default, Align::Right);
        job.figure(at, 81, 12, kMoney, line.money(QStringLiteral("punit")), Style::Default, Align::Right);
        job.figure(at, 96, 14, kMoney, line.money(QStringLiteral("vlliq")), Style::Default, Align::Right);
        job.advance();
    }
    // From here on the lines are fixed. The foot goes on the page that is current after the loop,
    // so only the last page carries the total and the signature.
    job.horizontalRule(37);
    job.text(38, 1, QStringLiteral("* * * VÁLIDO SOMENTE COMO ORÇAMENTO * * *"), Style::Cpi12 | Style::Bold);
    job.text(38, 70, QStringLiteral("Total: "), Style::Cpi12 | Style::Bold);
    job.figure(38, 96, 19, kMoney, record.money(QStringLiteral("TotalLiquido")), Style::Cpi12 | Style::Bold,
               Align::Right);
    job.horizontalRule(39);
    job.text(40, 1,
             QStringLiteral("As informações acima, foram por mim fornecidas,  por  livre  e  expotânea vontade "
                            "assumindo toda "),
             Style::Cpi17);
    job.text(41, 1, QStringLiteral("a responsabilidade por elas e pelo pagamento das parcelas abaixo."),
             Style::Cpi17);
    // Twenty numbered installment slots, four across.
    for (int slot = 0; slot < 20; ++slot) {
        const int line = 43 + (slot / 4) * 2;
        const int column = 1 + (slot % 4) * 24;
        job.text(line, column, FormatFloat(QStringLiteral("00"), double(slot + 1)) +
                                   QStringLiteral(") ___/___/___ R$_____"), Style::Cpi12);
    }
    job.text(55, 48, QString(47, u'_'));
    job.field(56, 49, 48, record.text(QStringLiteral("cliente")));
    // The header callback refers to the record of this call, which is gone after the return; left
    // in place, a later page of the same job would read a dead object.
    job.onNewPage({});
    job.onContinue({});
}

// ---- the compact quote

PrintProfile compactQuoteProfile()
{
    // The body limits and the foot in printCompactQuote are laid out for these 33 lines; a change
    // here has to be matched there.
    return PrintProfile{.title = QStringLiteral("Orçamento"), .lines = 33, .preview = false};
}

void printCompactQuote(PrintJob &job, const OrderExtra &order)
{
    const PrintContext record(order.record, 0);
    job.onNewPage([&job, &record](int) {
        const PrintContext &c = record;
        job.centred(1, 48, QStringLiteral("ORÇAMENTO"), Style::Cpi12 | Style::Bold);
        job.right(1, 96, QStringLiteral("Página: ") + QString::number(job.page()) + QStringLiteral(" de &page&"),
                  Style::Cpi20);
        job.text(2, 1, c.text(QStringLiteral("emp_fantasia")) + QStringLiteral("  CNPJ: ") +
                           c.text(QStringLiteral("emp_cnpj")) + QStringLiteral("  Fone: ") +
                           c.text(QStringLiteral("emp_telefone")), Style::Cpi17);
        // Padded to ten digits, so order 1234 prints as "0000001234".
        job.text(3, 1, QStringLiteral("Pedido: ") +
                           FormatFloat(QStringLiteral("0000000000"), numberOf(c, QStringLiteral("numped"))),
                 Style::Cpi15);
        job.text(3, 33, QStringLiteral("Digitado por: ") + c.text(QStringLiteral("digitador")), Style::Cpi15);
        job.text(3, 65, QStringLiteral("Prev. Entrega: ") + c.text(QStringLiteral("dtprevisao")), Style::Cpi15);
        job.text(4, 1, QStringLiteral("Vendedor(a): ") + c.text(QStringLiteral("vendedor")), Style::Cpi15);
        job.text(4, 65, QStringLiteral("Data: ") + c.text(QStringLiteral("dtpedido")), Style::Cpi15);
        job.text(5, 1, QStringLiteral("Cliente: ") + c.text(QStringLiteral("codcli")) + QStringLiteral(" - ") +
                           c.text(QStringLiteral("cliente")), Style::Cpi15);
        job.text(5, 65, QStringLiteral("Fone: ") + c.text(QStringLiteral("tel1")), Style::Cpi15);
        job.text(6, 1, c.text(QStringLiteral("endereco")) + QStringLiteral(", ") + c.text(QStringLiteral("numero")) +
                           QStringLiteral(" - ") + c.text(QStringLiteral("cidade")) + QStringLiteral(" - ") +
                           c.text(QStringLiteral("uf")), Style::Cpi15);
        job.horizontalRule(7);
        const int titles = Style::Cpi17;
        job.text(8, 1, QStringLiteral("ITEM"), titles);
        job.text(8, 7, QStringLiteral("CÓDIGO"), titles);
        job.text(8, 15, QStringLiteral("REFERENCIA"), titles);
        job.text(8, 25, QStringLiteral("DESCRIÇÃO"), titles);
        job.text(8, 60, QStringLiteral("UN"), titles);
        job.text(8, 65, QStringLiteral("QTDE"), titles);
        job.text(8, 75, QStringLiteral("VL.UNIT."), titles);
        job.text(8, 88, QStringLiteral("SUB-TOTAL"), titles);
        job.horizontalRule(9);
    });
    job.onContinue([&job](int line) { job.text(line, 1, QStringLiteral("CONTINUA....")); });
    job.setBody(10, 26);
    job.open();
    job.setLine(10);
    for (int r = 0; r < order.lines.count(); ++r) {
        const PrintContext line(order.lines, r);
        const int at = job.line();
        const int style = Style::Cpi17;
        job.text(at, 1, FormatFloat(QStringLiteral("000"), double(r + 1)), style);
        job.text(at, 7, FormatFloat(QStringLiteral("000000"), numberOf(line, QStringLiteral("codprod"))), style);
        job.text(at, 15, line.text(QStringLiteral("referencia")), style);
        // Forty letters at 17 cpi take 280 units of 1/120 inch from column 25, which starts at 240
        // in 12 cpi columns; they end at 520, before the unit at column 60 (590).
        job.field(at, 25, 40, line.text(QStringLiteral("descricao")), style);
        job.text(at, 60, line.text(QStringLiteral("und")), style);
        // The quantity ends at column 72 while the two amounts start at their columns, under the
        // first letter of their headings.
        job.right(at, 72, FloatToStr(numberOf(line, QStringLiteral("qt"))), style);
        job.text(at, 75, money(line, QStringLiteral("punit")), style);
        job.text(at, 88, money(line, QStringLiteral("vlliq")), style);
        job.advance();
    }
    job.horizontalRule(28);
    const int bold = Style::Cpi12 | Style::Bold;
    // The remark shares its line with the gross total. With its 6-letter label, 60 letters at 17
    // cpi end at 462 units, clear of column 70, which starts at 690.
    job.text(29, 1, QStringLiteral("Obs.: ") + record.text(QStringLiteral("obs1")).left(60), Style::Cpi17);
    job.text(31, 1, QStringLiteral("Comprador:_________________________________      Qtde: ") +
                        FloatToStr(numberOf(record, QStringLiteral("qtpecas"))), Style::Cpi15);
    job.text(29, 70, QStringLiteral("Total Bruto:"), bold);
    job.right(29, 96, money(record, QStringLiteral("totalBruto")), bold);
    job.text(30, 70, QStringLiteral("Total Desconto:"), bold);
    job.right(30, 96, money(record, QStringLiteral("Desconto")), bold);
    job.text(31, 70, QStringLiteral("Total Líquido:"), bold);
    job.right(31, 96, money(record, QStringLiteral("TotalLiquido")), bold);
    job.onNewPage({});
    job.onContinue({});
}

// ---- the graphic mirror

GraphicReport orderMirrorReport(const OrderExtra &order)
{
    const PrintContext c(order.record, 0);
    GraphicReport report;
    report.title = QStringLiteral("Pedido ") + c.text(QStringLiteral("numped"));
    // These are expressions for the report to work out, with the quoted parts as plain text, since
    // page numbers and print time are not known while the description is built.
    report.headerRight = {QStringLiteral("'Página '+Report.CurrentPage+' de '+Report.TotalPages"),
                          QStringLiteral("'Impresso em: '+Report.DateShort+' às '+Report.TimeShort")};
    report.headerCentre = {ReportText(c.text(QStringLiteral("emp_fantasia")), true)};
    report.headerLeft = {
        ReportText(QStringLiteral("Cliente: ") + c.text(QStringLiteral("codcli")) + QStringLiteral(" - ") +
                   c.text(QStringLiteral("cliente"))),
        ReportText(QStringLiteral("Data: ") + c.text(QStringLiteral("dtpedido")) +
                   QStringLiteral("   Vendedor(a): ") + c.text(QStringLiteral("vendedor"))),
    };
    // Each entry gives caption, field, number mask, alignment and width; the text columns leave
    // the mask empty. Quantity and unit price show three decimals, discount and total two.
    report.columns = {
        {QStringLiteral("Referência"), QStringLiteral("referencia"), {}, Qt::AlignLeft, 10},
        {QStringLiteral("Descrição"), QStringLiteral("descricao"), {}, Qt::AlignLeft, 34},
        {QStringLiteral("UN"), QStringLiteral("und"), {}, Qt::AlignLeft, 4},
        {QStringLiteral("Qtde"), QStringLiteral("qt"), QStringLiteral("#,##0.000"), Qt::AlignRight, 9},
        {QStringLiteral("Unitário"), QStringLiteral("punit"), QStringLiteral("##,##0.000"), Qt::AlignRight, 10},
        {QStringLiteral("Desc."), QStringLiteral("vldesc"), QStringLiteral("##,##0.00"), Qt::AlignRight, 8},
        {QStringLiteral("Total"), QStringLiteral("vlliq"), kMoney, Qt::AlignRight, 11},
    };
    // Only the address is stored. The header and the first two totals are already finished texts
    // taken from the record, so it is the line rows that must stay alive and unchanged until the
    // report has been drawn.
    report.rows = &order.lines;
    // The gross total and the discount come ready from the record, but the net total is summed
    // from vlliq over the rows, so it follows the lines shown and not the record's TotalLiquido.
    report.totals = {
        {QStringLiteral("Total Bruto:"), ReportTotal::Kind::Text, {}, {}, money(c, QStringLiteral("totalBruto"))},
        {QStringLiteral("Desconto:"), ReportTotal::Kind::Text, {}, {}, money(c, QStringLiteral("Desconto"))},
        {QStringLiteral("Total Líquido:"), ReportTotal::Kind::Sum, QStringLiteral("vlliq"), kMoney},
    };
    return report;
}
