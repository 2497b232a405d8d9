/*
 * Provides the queries behind a load's printouts and the functions that lay those printouts out.
 * The functions run no query: they receive the rows already read and look values up by column
 * name, so an alias changed in the SQL has to be changed in the layout too. The two order lists
 * fill a GraphicReport, started by loadReport, and open it as a preview. The product list, the
 * load sheet and the return list write a PrintJob line by line, with a callback that repeats the
 * headings on each page.
 */
#include "sales/loads/loadprints.h"

#include "app/logincontext.h"
#include "app/reportwindow.h"
#include "app/tfrmmodelo.h"
#include "platform/numbers/datetime.h"
#include "platform/numbers/format.h"
#include "platform/print/graphicreport.h"
#include "platform/print/printdata.h"
#include "platform/print/printjob.h"
#include "platform/print/roomtext.h"

using namespace platform;
using namespace Qt::StringLiterals;

namespace loads {

// The join to pedidoitens gives a row per item, and the grouping folds them back into one per
// order, so count(*) is the number of item lines: an order with three items has qt_itens 3. An
// order without items doesn't appear. The load's own columns, such as obs and dtsaida, repeat on
// each row.
const char *const kOrdersToPrint = R"sql(
select p.dtpedido, p.numped, p.codcli, c.cliente, l.lote, count(*) qt_itens, p.vlliquido, c.cidade, l.obs,
       l.codlote, l.dtsaida, c.endereco, c.numero, c.tel1
from cadlote l
join pedidosalvo p on p.lote = l.codlote
join pedidoitens i on i.numped = p.numped
join cadcliente c on c.codcli = p.codcli
where l.codlote = :codlote
group by p.numped
order by p.dtpedido, c.cidade)sql";

// Orders whose obs1 is null are left out, so the totals printed from these rows cover just the
// orders listed and not the whole load.
const char *const kObservationsToPrint = R"sql(
select p.dtpedido, p.numped, p.codcli, c.cliente, l.lote, count(*) qt_itens, p.vlliquido, c.cidade, p.obs1,
       l.codlote, l.dtsaida
from cadlote l
join pedidosalvo p on p.lote = l.codlote
join pedidoitens i on i.numped = p.numped
join cadcliente c on c.codcli = p.codcli
where l.codlote = :codlote
  and trim(p.obs1) is not null
group by p.numped
order by p.dtpedido, c.cidade)sql";

// Quantities come from the items of the load's saved orders and not from loteitens: a product
// ordered twice, 2 and 3 pieces, gives one row with 5.
const char *const kProductsOfOrders = R"sql(
select pr.codprod, pr.descricao, sum(i.qt) Qtde
from pedidosalvo p
join pedidoitens i on i.numped = p.numped
join cadprod pr on pr.codprod = i.codprod
where p.lote = :codlote
group by pr.codprod
order by pr.descricao)sql";

// What the load's saved orders sold, per product, set beside each product
// loaded: a product loaded and not sold comes back whole; one sold and never
// loaded is not the load's to return.
const char *const kReturnList = R"sql(
select pr.codprod, pr.descricao, coalesce(v.qt_vendido, 0) qt_vendido, li.Qtde qt_carregado,
       li.Qtde - coalesce(v.qt_vendido, 0) qt_devolucao, li.Preco,
       (li.Qtde - coalesce(v.qt_vendido, 0)) * li.Preco vl_devolucao
from loteitens li
join cadprod pr on pr.codprod = li.CodProd
left join (select i.codprod, sum(i.qt) qt_vendido
           from pedidosalvo p
           join pedidoitens i on i.numped = p.numped
           where p.lote = :codlote
           group by i.codprod) v on v.codprod = li.CodProd
where li.CodLote = :codlote
order by pr.descricao, pr.codprod)sql";

namespace {

// The length of this picture, nine characters, is also the width to which the load sheet and the
// return list pad their amounts, so a change here moves those columns as well.
const QString kMoney = u"##,##0.00"_s;

// A load with code 12 and name Norte reads "12 - Norte".
QString loadCaption(const LoadName &load)
{
    return load.codlote + u" - "_s + load.lote;
}

// A value that printNumber can't give a number for prints as 0 and doesn't leave a gap.
QString quantityText(const QVariant &value)
{
    return FloatToStr(printNumber(value).value_or(0));
}

// The top of both graphical printouts: the load on the left, the page, the
// user and the moment on the right.
GraphicReport loadReport(const QString &title, const LoadName &load, const QString &printedAt)
{
    GraphicReport rv;
    rv.title = title;
    rv.headerLeft = {ReportText(u"Carregamento: "_s + loadCaption(load), false, true)};
    // These texts are expressions the report evaluates, with their fixed words in single quotes,
    // since the page total is known only once the report is laid out. printedAt must be such an
    // expression too. Param.USUARIO takes its value from the setParam call below.
    rv.headerRight = {ReportText(u"'Página '+Report.CurrentPage+' de '+Report.TotalPages"_s),
                      ReportText(u"'Usuário(a): '+Param.USUARIO"_s), ReportText(printedAt)};
    rv.rowRule = true;
    rv.setParam(u"USUARIO"_s, CurrentLogin);
    return rv;
}

// Both order queries return one row per order, so summing vlliquido counts each order once and
// counting rows counts orders.
QList<ReportTotal> orderTotals()
{
    return {{u"Total dos Pedidos:"_s, ReportTotal::Kind::Sum, u"vlliquido"_s, kMoney},
            {u"Qtde. Pedidos:"_s, ReportTotal::Kind::Count, {}, u"##,##0.0"_s}};
}

} // namespace

void printLoadOrders(QWidget *parent, const ReportRows &orders, const LoadName &load)
{
    GraphicReport rv = loadReport(u"Relação de Pedidos por Carregamento"_s, load,
                                  u"'Impresso em: '+Report.DateShort+' às '+Report.TimeShort"_s);
    rv.headerCentre = {ReportText(u"'Dt. Saída: '+Param.dtsaida"_s, true)};
    // The departure date belongs to the load and is the same on each row, so the first row is
    // enough. Without orders there is no row to read, and the date stays blank.
    rv.setParam(u"DTSAIDA"_s, orders.count() > 0
                                  ? formatPrintValue(orders.value(0, u"dtsaida"_s))
                                  : QString());
    rv.columns = {{u"Data"_s, u"dtpedido"_s, {}, Qt::AlignLeft, 10},
                  {u"Pedido"_s, u"numped"_s, {}, Qt::AlignLeft, 8},
                  {u"Qt. Itens"_s, u"qt_itens"_s, {}, Qt::AlignRight, 10},
                  {u"Valor"_s, u"vlliquido"_s, kMoney, Qt::AlignRight, 14},
                  {u"Cliente"_s, u"cliente"_s, {}, Qt::AlignLeft, 32},
                  {u"Cidade"_s, u"cidade"_s, {}, Qt::AlignLeft, 20}};
    // A second line under each order, for what doesn't fit beside the columns above. The function
    // joins street and number, so "Rua A" and "10" print as "Rua A, 10".
    rv.moreLines = {{{u"Endereço"_s, u"endereco"_s, {}, Qt::AlignLeft, 60,
                      [](const ReportRows &rows, int row) {
                          return QVariant(rows.value(row, u"endereco"_s).toString() + u", "_s +
                                          rows.value(row, u"numero"_s).toString());
                      }},
                     {u"Fone:"_s, u"tel1"_s, {}, Qt::AlignLeft, 20}}};
    // The report keeps a pointer and not a copy, so the rows must stay alive until preview
    // returns.
    rv.rows = &orders;
    rv.totals = orderTotals();
    // The load's remarks close the report, after the sum and the count. They print from the OBS
    // parameter, set below from the first row or left empty when there are no orders.
    rv.totals.append({.label = u"Observações do Lote"_s, .kind = ReportTotal::Kind::Text,
                      .text = u"Param.OBS"_s, .memo = true});
    rv.setParam(u"OBS"_s, orders.count() > 0 ? orders.value(0, u"obs"_s).toString() : QString());
    rv.preview(parent);
}

void printOrderObservations(QWidget *parent, const ReportRows &orders, const LoadName &load)
{
    GraphicReport rv = loadReport(u"Relação de Obsevações dos  Pedidos por Carregamento"_s, load,
                                  u"'Impresso em: '+Report.TimeShort+' às '+Report.DateShort"_s);
    rv.columns = {{u"Data"_s, u"dtpedido"_s, {}, Qt::AlignLeft, 10},
                  {u"Pedido"_s, u"numped"_s, {}, Qt::AlignLeft, 8},
                  {u"Cliente"_s, u"cliente"_s, {}, Qt::AlignLeft, 32},
                  {u"Cidade"_s, u"cidade"_s, {}, Qt::AlignLeft, 20},
                  {u"Qt. Itens"_s, u"qt_itens"_s, {}, Qt::AlignRight, 10},
                  // As wide as in the list of the load's orders: an order or
                  // the load's total in the millions whole.
                  {u"Valor"_s, u"vlliquido"_s, kMoney, Qt::AlignRight, 14}};
    // The remark is free text, so it gets a line of its own under the order instead of a column.
    rv.moreLines = {{{.caption = u"Observações do Pedido"_s, .field = u"obs1"_s, .width = 80,
                      .memo = true}}};
    rv.rows = &orders;
    rv.totals = orderTotals();
    rv.preview(parent);
}

void printProductsOfOrders(QWidget *parent, const ReportRows &products, const LoadName &load)
{
    // SeparatorLine isn't local to this function: the load sheet and the return list print it as
    // well. It is set before the job opens because the page heading already uses it.
    SeparatorLine = QString(96, u'-');
    PrintJob job(MatrixPrintProfile(u"Relação de Produtos por Carregamento"_s));
    // Registered before open so that the first page gets its headings too. The callback holds
    // references to the job and the load, which both last until the job is closed below.
    job.onNewPage([&job, &load](int) {
        job.centred(2, 45, u"Relação de Produtos por Carregamento"_s, Style::Expanded);
        // The load's name keeps left of who printed it.
        const QString printedBy = u"Impresso por: "_s + CurrentLogin;
        // The last argument is the room left for the load's name. Column 90 ends at 900 units of
        // 1/120 inch, a letter at 20 cpi takes 6 of them, and 10 more keep one column blank.
        // "Impresso por: ANA" has 17 letters, so the room is 900 - 102 - 10 = 788.
        PrintMiddleHeading(job, 3, 45, u"Carregamento: "_s + loadCaption(load), Style::Cpi12,
                           900 - int(printedBy.size()) * 6 - 10);
        job.right(3, 90, printedBy, Style::Cpi20);
        job.right(4, 90, DateToStr(job.now().date()) + u' ' + job.now().time().toString(u"HH:mm:ss"_s),
                  Style::Cpi20);
        job.text(5, 1, u"Código"_s, Style::Cpi12);
        job.text(5, 10, u"Descrição"_s, Style::Cpi12);
        job.text(5, 90, u"Qtde"_s, Style::Cpi12);
        job.text(6, 1, SeparatorLine);
    });
    // The headings take the lines up to 6, so the body runs from 7 to 63, and setLine below starts
    // at its first line.
    job.setBody(7, 63);
    job.open();
    job.setLine(7);
    for (int row = 0; row < products.count(); ++row) {
        job.text(job.line(), 1, products.value(row, u"codprod"_s).toString(), Style::Cpi12);
        // The description stops short of the widest quantity (10 columns before 90).
        job.field(job.line(), 10, 70, products.value(row, u"descricao"_s).toString(), Style::Cpi12);
        job.right(job.line(), 90, quantityText(products.value(row, u"Qtde"_s)), Style::Cpi12);
        job.advance();
    }
    job.close(parent);
}

// Prints what was loaded, with prices and subtotals, and ends with a line for the person
// responsible to sign.
void printLoadSheet(QWidget *parent, const ReportRows &lines, const LoadName &load, const Signer &signer)
{
    PrintJob job(MatrixPrintProfile(u"Relação de Itens por Carregamento"_s));
    const ListingHeader header{.title = u"Relação de Itens por Carregamento"_s,
                               .subtitle = u"Carregamento: "_s + loadCaption(load),
                               .subtitleStyle = Style::Cpi12 | Style::Bold,
                               .headings = {{1, u"Código"_s}, {10, u"Descrição"_s}, {70, u"Qtde"_s},
                                            {80, u"Preço"_s}, {90, u"SubTotal"_s}}};
    // The header is captured by reference and used for each page, so it has to outlive the job's
    // last page.
    job.onNewPage([&job, &header](int page) { PrintListingHeader(job, page, header); });
    job.open();
    job.setLine(6);
    const int body = Style::Cpi17;
    double volumes = 0;
    Money total;
    for (int row = 0; row < lines.count(); ++row) {
        const double qtde = printNumber(lines.value(row, u"Qtde"_s)).value_or(0);
        const Money preco = Money::fromDouble(printNumber(lines.value(row, u"Preco"_s)).value_or(0));
        const Money subtotal = Money::fromDouble(printNumber(lines.value(row, u"SubTotal"_s)).value_or(0));
        volumes += qtde;
        // The total adds the same Money values that the lines print, and not quantity times price
        // worked out again, so it agrees with the column above it.
        total += subtotal;
        // 17 cpi (seven 1/120 inch a letter) on columns of 12 cpi (ten): the
        // description up to the quantity's ten letters ending at 70, a blank
        // between; the subtotal within the page's 96 columns, by the figure
        // rule.
        job.field(job.line(), 1, 12, lines.value(row, u"CodProd"_s).toString(), body);
        job.field(job.line(), 10, 75, lines.value(row, u"descricao"_s).toString(), body);
        job.figureText(job.line(), 70, 10, FloatToStr(qtde), body, Align::Right);
        // Padding to the picture's nine characters lines the amounts up on the right: 0.00 has
        // four characters and gets five blanks in front. A longer amount isn't cut by the padding.
        job.figureText(job.line(), 80, 13, FormatFloat(kMoney, preco).rightJustified(kMoney.size()), body);
        job.figureText(job.line(), 90, 10, FormatFloat(kMoney, subtotal).rightJustified(kMoney.size()), body);
        job.advance();
    }
    job.text(job.line(), 1, SeparatorLine);
    job.advance();
    job.text(job.line(), 1, u"Quantidade"_s, body);
    // Quantidade counts the lines and Volumes adds up their quantities: two lines of 2 and 3
    // pieces print 02 and 05.
    job.figure(job.line(), 20, 10, u"00"_s, double(lines.count()), body);
    job.text(job.line(), 30, u"Volumes"_s, body);
    job.figure(job.line(), 40, 14, u"00"_s, volumes, body);
    job.text(job.line(), 80, u"Total"_s, body);
    job.figure(job.line(), 90, 10, kMoney, total, body);
    // The signature goes five lines under the totals; where the page has no
    // room left for it, it goes on the next page rather than off the paper.
    int signature = job.line() + 5;
    if (signature + 2 > job.profile().lines) {
        job.newPage();
        // Starts at the first body line, below the headings the new page has just received.
        signature = job.bodyFirst();
    }
    job.text(signature, 1, QString(51, u'_'), Style::Cpi12);
    job.field(signature + 1, 1, 80, u"Responsável: "_s + signer.nome, body);
    job.field(signature + 2, 1, 80, u"CPF: "_s + signer.cpf, body);
    job.close(parent);
}

// Prints what should come back from a load, with the quantities and values worked out by
// kReturnList. It adds them up but doesn't derive them again.
void printReturnList(QWidget *parent, const ReportRows &rows, const LoadName &load)
{
    PrintJob job(MatrixPrintProfile(u"Relação de Devolução por Carregamento"_s));
    const ListingHeader header{.title = u"Relação de Devolução por Carregamento"_s,
                               .subtitle = u"Carregamento: "_s + loadCaption(load),
                               .subtitleStyle = Style::Cpi12 | Style::Bold,
                               .headings = {{1, u"Código"_s}, {15, u"Descrição"_s}, {45, u"Qt Vendido"_s},
                                            {55, u"Qt Carregado"_s}, {65, u"Qt Devolução"_s},
                                            {75, u"Preço"_s}, {90, u"Sub-Total"_s}}};
    job.onNewPage([&job, &header](int page) { PrintListingHeader(job, page, header); });
    job.open();
    job.setLine(6);
    const int body = Style::Cpi17;
    double volumes = 0;
    Money total;
    for (int row = 0; row < rows.count(); ++row) {
        // The value is the returned quantity times the price: 10 loaded, 7 sold and a price of
        // 5.00 return 3 pieces worth 15.00. Where more was sold than loaded, quantity and value
        // are negative and lower both totals.
        const Money value = Money::fromDouble(printNumber(rows.value(row, u"vl_devolucao"_s)).value_or(0));
        volumes += printNumber(rows.value(row, u"qt_devolucao"_s)).value_or(0);
        total += value;
        // As the load sheet: each text up to the next column, a blank between.
        const Money preco = Money::fromDouble(printNumber(rows.value(row, u"Preco"_s)).value_or(0));
        job.field(job.line(), 1, 12, rows.value(row, u"codprod"_s).toString(), body);
        job.field(job.line(), 10, 40, rows.value(row, u"descricao"_s).toString(), body);
        // The three quantities go in the order sold, loaded, returned, where the third is the
        // second less the first.
        job.figureText(job.line(), 45, 13, quantityText(rows.value(row, u"qt_vendido"_s)), body);
        job.figureText(job.line(), 55, 13, quantityText(rows.value(row, u"qt_carregado"_s)), body);
        job.figureText(job.line(), 65, 13, quantityText(rows.value(row, u"qt_devolucao"_s)), body);
        job.figureText(job.line(), 75, 20, FormatFloat(kMoney, preco).rightJustified(kMoney.size()), body);
        job.figureText(job.line(), 90, 10, FormatFloat(kMoney, value).rightJustified(kMoney.size()), body);
        job.advance();
    }
    job.text(job.line(), 1, SeparatorLine);
    // The totals share the one line just below the separator and are placed by number, without a
    // call to advance between the two.
    const int totals = job.line() + 1;
    const int bold = Style::Cpi17 | Style::Bold;
    // Counts the products listed, including those that return nothing, while Volumes beside it
    // adds up the pieces returned.
    job.figureText(totals, 1, 38, u"Quantidade: "_s + FormatFloat(u"00"_s, double(rows.count())), bold);
    job.figureText(totals, 40, 39, u"Volumes: "_s + FormatFloat(u"00"_s, volumes), bold);
    job.text(totals, 80, u"Total: "_s, bold);
    job.figure(totals, 90, 10, kMoney, total, bold);
    job.close(parent);
}

} // namespace loads
