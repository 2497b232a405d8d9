/*
 * Lays out a saved order in three ways: a coupon for a roll printer, a half page for a dot-matrix
 * printer and a graphical report. Each takes the order's and the customer's data from the first
 * row of the lines and the company's from a context of its own. The two text printouts describe
 * cells and bands by line and column, and printCells, printListing and printBand put them on the
 * job in the order of the calls. The coupon's page length is worked out from the row counts before
 * anything prints, so its bands and that count must agree.
 */
#include "sales/prints/productsaleprint.h"

#include "app/reportwindow.h"
#include "platform/numbers/format.h"
#include "platform/print/roomtext.h"
#include "sales/entry/productsalerules.h"

using namespace platform;

namespace {

// In these masks a 0 is a digit that prints even when it is zero and a # one that prints only when
// needed, so 0.5 shows one digit before the decimals and two after.
const QString MoneyMask = QStringLiteral("##,##0.00");
const QString Day = QStringLiteral("dd/MM/yyyy");
const QString Moment = QStringLiteral("dd/MM/yyyy hh:mm:ss");

// ---- the coupon

constexpr int CouponColumns = 48;
constexpr int CouponFirstLine = 19;

// Lives as long as the program, so the reference rowsOf returns stays valid.
const TableRows NoRows({});

// A null list becomes an empty one, so the callers can count and loop without asking first.
const ReportRows &rowsOf(const ReportRows *rows)
{
    return rows ? *rows : NoRows;
}

// The order and its customer, as every line of the print query carries them.
PrintContext orderRecord(const ProductSalePrint &order)
{
    return PrintContext(rowsOf(order.lines), 0);
}

QString cepCityState(const PrintContext &c)
{
    return c.text(QStringLiteral("cep")) + QStringLiteral(" - ") + c.text(QStringLiteral("cidade")) +
           QStringLiteral(" - ") + c.text(QStringLiteral("uf"));
}

// Each line's quantity x price to four decimals, added up as they print.
Money grossOf(const ReportRows &lines)
{
    // A quantity or price that printNumber can't read counts as zero. The coupon's detail works
    // out each line's amount with the same call, so the total and the lines must change together.
    Money sum;
    for (int r = 0; r < lines.count(); ++r)
        sum += productsale::couponSubtotal(printNumber(lines.value(r, QStringLiteral("qt"))).value_or(0),
                                           printNumber(lines.value(r, QStringLiteral("punit"))).value_or(0));
    return sum;
}

// The amount is copied into the function because the cell is evaluated later, when its band
// prints. The context it then gets is ignored.
CellValue moneyValue(Money value)
{
    return [value](const PrintContext &) { return QVariant::fromValue(value); };
}

// Serves for the company's texts. The context these cells print with is the customer's record,
// which has fantasia and endereco columns of its own, so a plain field would print the customer's
// name in the company's place.
CellValue textValue(QString value)
{
    return [value](const PrintContext &) { return QVariant(value); };
}

// The line after the last one of the installments, or the order's last
// total line when it has none.
int couponLastLine(const ProductSalePrint &order)
{
    // The total band takes four lines and the payment heading three: a blank, a rule and its
    // caption. Each order line and each installment takes two. Three order lines put the first
    // total line on 19 + 6 = 25 and the last on 28; with two installments the result is 25 + 7 + 4
    // = 36. A band that grows or shrinks needs this sum changed.
    const int totals = CouponFirstLine + 2 * rowsOf(order.lines).count();
    const int installments = rowsOf(order.installments).count();
    return installments > 0 ? totals + 7 + 2 * installments : totals + 3;
}

// ---- the half page

constexpr int HalfPageFirstLine = 15;
constexpr int HalfPageLastLine = 28;
// The bars' columns, shared by the caption line and the order lines so that they stand under each
// other. The texts on either side are placed and cut to suit, so a bar can't move alone.
const int Separators[] = {6, 14, 25, 59, 63, 73, 85};

// The caption line passes its place on the page, 13; halfPageLine passes 0, the line within its
// band.
QList<Cell> separators(int line)
{
    QList<Cell> cells;
    for (const int column : Separators)
        cells.append({.line = line, .column = column, .text = QStringLiteral("|")});
    return cells;
}

// What is known now, such as the phone and the typist, is fixed in the cells. What depends on the
// page, the moment or the order's row is a function or a field, read when the header prints. The
// login is copied into its function, which then needs nothing from the order.
QList<Cell> halfPageHeader(const ProductSalePrint &order)
{
    const QString rule(96, u'-');
    const PrintContext &company = order.company;
    // Centred on column 48, the phone reaches half its length to the right. With a text of 20
    // letters the typist's room is 96 - (48 + 10 + 1) = 37; the half is rounded up so that an odd
    // length is covered too.
    const QString phone = QStringLiteral("Fone: ") + company.text(QStringLiteral("telefone"));
    // The columns from a column past the phone's end to the page's edge.
    const int typedRoom = 96 - (48 + (int(phone.size()) + 1) / 2 + 1);
    QList<Cell> cells{
        {.line = 1, .column = 48, .align = Align::Centre, .text = QStringLiteral("ORÇAMENTO")},
        {.line = 2, .column = 48, .align = Align::Centre,
         .value = textValue(company.text(QStringLiteral("fantasia")))},
        {.line = 3, .column = 48, .align = Align::Centre,
         .value = textValue(company.text(QStringLiteral("endereco")))},
        {.line = 4, .column = 48, .align = Align::Centre, .value = textValue(cepCityState(company))},
        {.line = 5, .column = 48, .align = Align::Centre, .text = phone},
        {.line = 5, .column = 1,
         .text = QStringLiteral("Prev. Entrega: ") + order.forecast.toString(Day)},
        // Who typed it, right of the company's phone: a long name is cut.
        {.line = 5, .column = 96, .align = Align::Right,
         .text = QString(QStringLiteral("Digitado por: ") + order.typist).left(typedRoom)},
        // Centred where it fits, else from the first column, short of the
        // moment it was printed (from column 65).
        MiddleHeading(6, 48,
                      order.salesperson.isEmpty() ? QString()
                                                  : QStringLiteral("Vendedor(a): ") + order.salesperson,
                      Style::Default, 640 - 10),
        {.line = 6, .column = 96, .align = Align::Right,
         .value = [](const PrintContext &c) {
             // The label takes 16 letters and the moment 19, 35 in all. Ending on column 96 they
             // start on 62, and past the three blanks the words start on column 65, the limit the
             // salesperson's heading keeps to.
             return QVariant(QStringLiteral("   Impresso em: ") + c.now.toString(Moment));
         }},
        {.line = 7, .column = 1,
         .value = [login = order.login](const PrintContext &c) {
             // The number is padded to ten digits: 1234 prints as 0000001234.
             return QVariant(QStringLiteral("Pedido: ") +
                             FormatFloat(QStringLiteral("0000000000"),
                                         double(c.integer(QStringLiteral("numped")))) +
                             QStringLiteral("   Dt.Pedido: ") +
                             formatPrintValue(c.field(QStringLiteral("dtpedido")), Day) +
                             QStringLiteral("    Impresso por: ") + login);
         }},
        {.line = 7, .column = 100, .align = Align::Right,
         .value = [](const PrintContext &c) {
             // The page number is read as each header prints. The number of pages goes in as the
             // mark &page&, since nothing here knows it yet.
             return QVariant(QStringLiteral("   Página: ") + QString::number(c.page) +
                             QStringLiteral(" de &page&"));
         }},
        {.line = 8, .column = 1, .text = rule},
        // A trade name of two letters or fewer says less than the name. The
        // left block stops a column short of the right one (column 55), which
        // stops at the page's edge.
        {.line = 9, .column = 1,
         .value = [](const PrintContext &c) {
             // Trimmed only for the count, so that a trade name made of blanks has length 0 and
             // gives way to cliente. The name prints as stored.
             const QString fantasia = c.text(QStringLiteral("fantasia")).trimmed();
             return QVariant(QStringLiteral("Cliente.:") +
                             (fantasia.size() > 2 ? c.text(QStringLiteral("fantasia"))
                                                  : c.text(QStringLiteral("cliente"))));
         },
         .room = 53},
        {.line = 9, .column = 55, .text = QStringLiteral("Fone....:"), .field = QStringLiteral("tel1"),
         .room = 42},
        {.line = 10, .column = 1,
         .value = [](const PrintContext &c) {
             return QVariant(QStringLiteral("Endereço:") + c.text(QStringLiteral("endereco")) +
                             QStringLiteral(", ") + c.text(QStringLiteral("numero")));
         },
         .room = 53},
        {.line = 10, .column = 55,
         .value = [](const PrintContext &c) {
             return QVariant(QStringLiteral("Cidade..:") + c.text(QStringLiteral("cidade")) +
                             QStringLiteral(" - ") + c.text(QStringLiteral("uf")));
         },
         .room = 42},
        {.line = 11, .column = 1, .text = QStringLiteral("Bairro..:"), .field = QStringLiteral("bairro"),
         .room = 53},
        {.line = 11, .column = 55, .text = QStringLiteral("Cep.....:"), .field = QStringLiteral("cep"),
         .room = 42},
        {.line = 12, .column = 1, .text = rule},
        {.line = 13, .column = 1, .text = QStringLiteral("Item")},
        {.line = 13, .column = 7, .text = QStringLiteral("Código")},
        {.line = 13, .column = 15, .text = QStringLiteral("Referencia")},
        // The description starts past its bar, on column 25.
        {.line = 13, .column = 26, .text = QStringLiteral("Descrição")},
        {.line = 13, .column = 60, .text = QStringLiteral("UN")},
        {.line = 13, .column = 65, .text = QStringLiteral("Qtde")},
        {.line = 13, .column = 75, .text = QStringLiteral("Vl.Unit.")},
        {.line = 13, .column = 88, .text = QStringLiteral("Sub-Total")},
        {.line = 14, .column = 1, .text = rule},
    };
    cells += separators(13);
    return cells;
}

QString firstChars(const PrintContext &c, const char *field, int count)
{
    return c.text(QString::fromLatin1(field)).left(count);
}

// One order line, repeated by printListing for each row. Rows count from 0, so the first prints as
// item 001.
Band halfPageLine()
{
    Band band;
    band.cells = {
        {.column = 1, .value = [](const PrintContext &c) { return QVariant(c.row + 1); },
         .mask = QStringLiteral("000")},
        {.column = 7, .field = QStringLiteral("codprod"), .mask = QStringLiteral("000000")},
        // Each text stops short of its bar: the reference of 10 letters
        // before column 25, the description, from past that bar, of 33 before
        // column 59, the unit of 3 before column 63.
        {.column = 15, .value = [](const PrintContext &c) { return QVariant(firstChars(c, "referencia", 10)); }},
        {.column = 26, .value = [](const PrintContext &c) { return QVariant(firstChars(c, "descricao", 33)); }},
        {.column = 60, .field = QStringLiteral("und"), .room = 3},
        {.column = 72, .align = Align::Right, .field = QStringLiteral("qt")},
        {.column = 75, .field = QStringLiteral("punit"), .mask = QStringLiteral("##,##0.000")},
        {.column = 88,
         .value = [](const PrintContext &c) {
             // printHalfPage adds up this same product for its gross total, so a change here
             // belongs there as well.
             return QVariant::fromValue(c.money(QStringLiteral("qt")) * c.money(QStringLiteral("punit")));
         },
         .mask = MoneyMask},
    };
    band.cells += separators(0);
    return band;
}

} // namespace

// ---------------------------------------------------------------- coupon

PrintProfile couponProfile(const ProductSalePrint &order)
{
    PrintProfile profile;
    profile.title = QStringLiteral("Cupom Não Fiscal");
    // The closing band ends six lines below couponLastLine, with or without installments, so 16
    // leaves ten blank lines after it. Three order lines and no installments give 28 + 16 = 44
    // lines; two installments make it 52.
    profile.lines = couponLastLine(order) + 16;
    // The roll's 80 mm hold 54 letters at 17 cpi: the coupon's 48 columns
    // and the amounts of the last column, which end past the 48th.
    profile.columns = 54;
    // At this pitch 3.15 inches hold 53.55 letters, and the amounts of the last column take
    // columns 42 to 53.
    profile.cpi = 17;
    profile.paperInches = 3.15;
    return profile;
}

// Prints from top to bottom, each part starting where the one before it ended: the heading on
// fixed lines, the order lines with their totals, the installments if there are some, and the
// closing. The calls can't change places, because only the heading has lines of its own.
void printCoupon(PrintJob &job, const ProductSalePrint &order)
{
    // The same sum as in couponProfile, and the two must stay equal. As the last body line of both
    // listings it lies below everything they print, so the coupon stays on one page.
    const int pageLines = couponLastLine(order) + 16;
    const QString rule(CouponColumns, u'-');
    const ReportRows &lines = rowsOf(order.lines);
    const PrintContext record = orderRecord(order);
    const PrintContext &company = order.company;
    const Money gross = grossOf(lines);

    // Every job starts by initialising the printer (ESC @): a code of our
    // own here would undo the pitch and page length the job sets after it.
    job.open();
    printCells(job, {
        // Every text keeps to the roll's 48 columns.
        {.line = 2, .value = textValue(company.text(QStringLiteral("fantasia"))), .room = CouponColumns},
        {.line = 3, .value = textValue(company.text(QStringLiteral("endereco"))), .room = CouponColumns},
        {.line = 4, .value = textValue(cepCityState(company)), .room = CouponColumns},
        {.line = 5, .text = QStringLiteral("Fone: ") + company.text(QStringLiteral("telefone")), .room = CouponColumns},
        {.line = 7,
         .value = [login = order.login](const PrintContext &c) {
             return QVariant(QStringLiteral("Nº ") + c.text(QStringLiteral("numped")) +
                             QStringLiteral("   ") + c.now.toString(Moment) +
                             QStringLiteral("    Op.: ") + login);
         },
         .room = CouponColumns},
        {.line = 8, .text = rule},
        {.line = 9, .field = QStringLiteral("cliente"), .room = CouponColumns},
        {.line = 10, .field = QStringLiteral("endereco"), .room = CouponColumns},
        {.line = 11, .value = [](const PrintContext &c) { return QVariant(cepCityState(c)); }, .room = CouponColumns},
        {.line = 13, .text = QStringLiteral("             * * * ORCAMENTO * * *              ")},
        {.line = 14, .text = QStringLiteral("       C U P O M    N Ã O    F I S C A L        ")},
        {.line = 16, .text = rule},
        {.line = 17, .text = QStringLiteral("Descricao          UN   Vl.Unit.     Sub-Total")},
        {.line = 18, .text = rule},
    }, record);

    Listing products;
    products.bodyFirst = CouponFirstLine;
    products.bodyLast = pageLines;
    // Each text a blank short of the next: the quantity 12 letters, the unit
    // 4, the unit price 16; the amounts from column 42 keep 12, up to the
    // roll's edge.
    const auto amount = [](const QString &mask, const CellValue &value) {
        // Turns a figure into finished text under its mask. The mask and the function are copied
        // because the arguments are gone by the time the cell runs. A value that is not a number
        // prints as zero.
        return CellValue([mask, value](const PrintContext &c) {
            return QVariant(maskedFigure(mask, printNumber(value(c)).value_or(0)));
        });
    };
    // The description has a line to itself, as it may use all 48 columns; the quantity, unit,
    // price and amount share the next.
    products.detail = {.cells = {
        {.field = QStringLiteral("descricao"), .room = CouponColumns},
        {.line = 1, .text = QStringLiteral("Qt.")},
        {.line = 1, .column = 7, .value = [](const PrintContext &c) {
             return QVariant(formatPrintValue(c.field(QStringLiteral("qt"))));
         }, .room = 12, .figure = true},
        {.line = 1, .column = 20, .field = QStringLiteral("und"), .room = 4},
        {.line = 1, .column = 25, .value = [](const PrintContext &c) {
             return QVariant(maskedFigure(MoneyMask, c.money(QStringLiteral("punit"))));
         }, .room = 16, .figure = true},
        {.line = 1, .column = 42,
         .value = amount(MoneyMask, [](const PrintContext &c) {
             return QVariant::fromValue(productsale::couponSubtotal(
                 printNumber(c.field(QStringLiteral("qt"))).value_or(0),
                 printNumber(c.field(QStringLiteral("punit"))).value_or(0)));
         }), .room = 12, .figure = true},
    }};
    // The discount is worked out here as gross less net. A gross of 100.00 and a net of 90.00 give
    // 10.00, and the mask itself puts the minus sign in front.
    products.total = {.cells = {
        {.text = rule},
        {.line = 1, .text = QStringLiteral("Total Geral do Orçamento")},
        {.line = 1, .column = 42, .value = amount(MoneyMask, moneyValue(gross)), .room = 12, .figure = true},
        {.line = 2, .text = QStringLiteral("(-) Desconto Global")},
        {.line = 2, .column = 42, .value = amount(QStringLiteral("-##,##0.00"), moneyValue(gross - order.net)),
         .room = 12, .figure = true},
        {.line = 3, .text = QStringLiteral("VALOR A PAGAR R$")},
        {.line = 3, .column = 42, .value = amount(MoneyMask, moneyValue(order.net)), .room = 12, .figure = true},
    }};
    job.setLine(CouponFirstLine);
    printListing(job, products, lines, &record);

    // The closing starts right under the totals, or a line below the
    // installments.
    const ReportRows &installments = rowsOf(order.installments);
    int closingLead = 0;
    if (installments.count() > 0) {
        // There is no setLine here: this listing carries on under the totals. An order without
        // installments skips it, heading and all.
        Listing payment;
        payment.bodyFirst = CouponFirstLine;
        payment.bodyLast = pageLines;
        payment.columns = {.cells = {{.text = rule},
                                     {.line = 1, .text = QStringLiteral("             FORMA DE PAGAMENTO")}},
                           .lead = 1};
        // The payment form and its amount take a line each, the two lines couponLastLine counts
        // for an installment.
        payment.detail = {.cells = {{.field = QStringLiteral("forma"), .room = CouponColumns},
                                    {.line = 1, .value = [](const PrintContext &c) {
                                         return QVariant(maskedFigure(MoneyMask, c.money(QStringLiteral("valor"))));
                                     }, .room = CouponColumns, .figure = true}}};
        printListing(job, payment, installments, &record);
        closingLead = 1;
    }
    printBand(job, {.cells = {
        {.text = rule},
        {.line = 1, .text = QStringLiteral("           Obrigado pela preferência            ")},
        {.line = 3, .text = QStringLiteral("            V O L T E   S E M P R E             ")},
        {.line = 5, .text = QStringLiteral("         ***  SEM VALOR FISCAL  ***             ")},
    }, .lead = closingLead}, record);
}

// ---------------------------------------------------------------- half page

PrintProfile halfPageProfile()
{
    PrintProfile profile;
    profile.title = QStringLiteral("Pedido");
    profile.lines = 33;
    profile.columns = 96;
    profile.cpi = 12;
    return profile;
}

void printHalfPage(PrintJob &job, const ProductSalePrint &order)
{
    const QString rule(96, u'-');
    const ReportRows &lines = rowsOf(order.lines);
    const PrintContext record = orderRecord(order);

    Listing listing;
    listing.pageHeader = halfPageHeader(order);
    listing.bodyFirst = HalfPageFirstLine;
    listing.bodyLast = HalfPageLastLine;
    listing.continuation = {.cells = {{.text = rule},
                                      {.line = 1, .text = QStringLiteral("Continua....")},
                                      {.line = 2, .text = rule}}};
    listing.detail = halfPageLine();
    printListing(job, listing, lines, &record);
    // The closing lines stand at the foot of the last page; a page whose
    // lines reach the foot leaves them to a page of their own.
    if (job.line() > HalfPageLastLine)
        job.breakPage();

    // Both sums run over all the order's rows, not just those of the last page.
    Money gross;
    Money quantity;
    for (int r = 0; r < lines.count(); ++r) {
        const PrintContext line(lines, r);
        gross += line.money(QStringLiteral("qt")) * line.money(QStringLiteral("punit"));
        quantity += line.money(QStringLiteral("qt"));
    }
    // The observation gets 62 letters after the 6 of its label and 68 on the next line, so both
    // end on column 68. Letters past the 130th are not printed.
    printCells(job, {
        {.line = 28, .text = rule},
        // The observation on its two lines stops short of the totals (column 70).
        {.line = 29, .text = QStringLiteral("Obs.: ") + order.observation.left(62)},
        {.line = 29, .column = 70, .text = QStringLiteral("Total Bruto:")},
        {.line = 29, .column = 88, .value = moneyValue(gross), .mask = MoneyMask},
        {.line = 30, .text = order.observation.mid(62, 68)},
        {.line = 30, .column = 70, .text = QStringLiteral("Total Desconto:")},
        {.line = 30, .column = 88, .value = moneyValue(gross - order.net), .mask = MoneyMask},
        {.line = 31,
         .text = QStringLiteral("Comprador:_________________________________      Qtde: ") +
                 FloatToStr(quantity)},
        {.line = 31, .column = 70, .text = QStringLiteral("Total Líquido:")},
        {.line = 31, .column = 88, .value = moneyValue(order.net), .mask = MoneyMask},
        {.line = 32, .text = rule},
    }, record);
}

// ---------------------------------------------------------------- graphical report

GraphicReport orderReport(const ProductSalePrint &order)
{
    // The company and the customer share column names such as cnpj and cidade: text() reads the
    // customer's, company.text() the company's.
    const PrintContext record = orderRecord(order);
    const PrintContext &company = order.company;
    const auto text = [&](const char *field) { return record.text(QString::fromLatin1(field)); };
    GraphicReport rv;
    rv.title = QStringLiteral("Pedido de Venda - Orçamento");
    rv.headerRight = {ReportText(QStringLiteral("'Página '+Report.CurrentPage+' de '+Report.TotalPages"))};
    rv.headerCentre = {
        ReportText(company.text(QStringLiteral("razaosocial")), true),
        ReportText(QStringLiteral("CNPJ: ") + company.text(QStringLiteral("cnpj"))),
        ReportText(company.text(QStringLiteral("endereco")) + QStringLiteral(" - ") +
                   company.text(QStringLiteral("bairro"))),
        ReportText(company.text(QStringLiteral("cidade")) + QStringLiteral(" - ") +
                   company.text(QStringLiteral("uf"))),
    };
    rv.headerLeft = {
        ReportText(QStringLiteral("Pedido: ") + text("numped") + QStringLiteral("    Dt. Pedido: ") +
                       formatPrintValue(record.field(QStringLiteral("dtpedido")), Day) +
                       QStringLiteral("    Tipo: ") + text("tipopedido"),
                   true),
        ReportText(QStringLiteral("Dados do Cliente:"), true),
        ReportText(QStringLiteral("Cliente: ") + text("cliente") + QStringLiteral(" - ") + text("codcli")),
        ReportText(QStringLiteral("Endereço: ") + text("endereco") + QStringLiteral("    Bairro: ") +
                   text("bairro")),
        ReportText(QStringLiteral("Cidade: ") + text("cidade") + QStringLiteral("    UF: ") + text("uf") +
                   QStringLiteral("    Tel: ") + text("tel1")),
        ReportText(QStringLiteral("CNPJ: ") + text("cnpj") + QStringLiteral("    Inscrição: ") +
                   text("ie") + QStringLiteral("    CPF: ") + text("cpf")),
    };
    rv.columns = {
        {QStringLiteral("Cód.Prod."), QStringLiteral("codprod"), QStringLiteral("000000"), Qt::AlignLeft, 10},
        {QStringLiteral("Descrição"), QStringLiteral("descricao"), {}, Qt::AlignLeft, 50},
        {QStringLiteral("Qtde"), QStringLiteral("qt"), QStringLiteral("##,##0.000"), Qt::AlignRight, 10},
        {QStringLiteral("Preço"), QStringLiteral("punit"), QStringLiteral("##,##0.000"), Qt::AlignRight, 12},
        {QStringLiteral("Total"), QStringLiteral("vlliq"), MoneyMask, Qt::AlignRight, 12},
    };
    // The pointer goes over as it is, not through rowsOf, so null lines stay null here, while the
    // heading above reads them as an empty list.
    rv.rows = order.lines;
    // This is the order's own vlliquido from the first row, not order.net, the figure the coupon
    // and the half page print.
    rv.totals = {{.label = QStringLiteral("Valor do Pedido:"),
                  .kind = ReportTotal::Kind::Text,
                  .text = FormatFloat(MoneyMask, record.money(QStringLiteral("vlliquido")))}};
    return rv;
}
