/*
 * Prints two customer listings by describing the page header and each customer's block as bands of
 * cells, then handing the bands to printBand row by row. Both functions keep the same order of
 * calls: page header, body range, open, first line, then the bands; neither closes the job, which
 * stays with the caller. The bands are built once per listing, and what differs between customers
 * is read through a PrintContext made for each row. A cell's room is counted in letters of its own
 * style, while columns stay at 12 to the inch.
 */
#include "reports/customers/customerlistprints.h"

#include "app/logincontext.h"
#include "app/reportwindow.h"
#include "app/tfrmmodelo.h"
#include "platform/numbers/datetime.h"
#include "platform/print/bands.h"
#include "platform/print/printjob.h"
#include "platform/print/roomtext.h"

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Date and time both come from the context's one moment, so the pair cannot disagree around
// midnight as two readings of the clock could.
QString printedOn(const PrintContext &c)
{
    return DateToStr(c.now.date()) + u' ' + c.now.time().toString(u"HH:mm:ss"_s);
}

// The city headings and the customers' own city line both go through here, so the two spell a city
// alike. A null city becomes an empty string, which leaves its heading with the caption alone.
QString foldedCity(const QVariant &city)
{
    return TfrmModelo::StripAccents(city.toString()).toUpper();
}

} // namespace

void printSalespersonCustomers(PrintJob &job, const ReportRows &customers, const SalespersonCustomers &list)
{
    using namespace Style;
    setPageHeader(job, {
        {.line = 1, .column = 48, .align = Align::Centre, .style = Bold,
         .text = u"Relação de Clientes por Vendedor"_s},
        // The filters keep left of the printing's moment and login.
        MiddleHeading(2, 48, u"Cidade: "_s + list.cidade, Cpi12 | Italic, kHeadingRoom.printedOn),
        MiddleHeading(3, 48, u"Vendedor(a): "_s + list.vendedor, Cpi12 | Italic, printedByStart()),
        {.line = 4, .column = 48, .align = Align::Centre, .style = Cpi12 | Bold | Italic,
         .text = u"Tipo de Cliente: "_s + list.tipo},
        {.line = 5, .column = 48, .align = Align::Centre, .style = Cpi17,
         .text = u"Período do Cadastro: "_s + list.periodo},
        {.line = 1, .column = 96, .align = Align::Right, .style = Cpi20, .value = [](const PrintContext &c) {
             // A callback, because c.page changes from page to page while the filter lines are
             // fixed text built once. The marker &page& is passed on literally and must keep its
             // spelling.
             return QVariant(u"Página: "_s + QString::number(c.page) + u" de &page&"_s);
         }},
        {.line = 2, .column = 96, .align = Align::Right, .style = Cpi20,
         .value = [](const PrintContext &c) { return QVariant(u"Impresso em: "_s + printedOn(c)); }},
        {.line = 3, .column = 96, .align = Align::Right, .style = Cpi20, .text = u"Impresso por: "_s + CurrentLogin},
    });
    job.setBody(7, 63);
    job.open();
    job.setLine(7);

    const QString rule = SeparatorLine;
    const auto line = [](QList<Cell> cells) { return Band{.cells = std::move(cells)}; };
    // Condensed letters (7/120 inch), each text a blank short of the next:
    // 63 from column 1, 47 from column 46 where column 80 has a text (72 to
    // the page's edge where not), 24 from column 80. The three telephones
    // take up to 56 with their caption: 48 letters reach a hair short of the
    // last purchase's column, which at 20 cpi hold 56.
    constexpr int kFirst = 63;
    // Columns are 10/120 inch wide and condensed letters 7/120: from column 46 to column 80 there
    // are 34 columns, 340/7 = 48 letters, less one blank = 47. Moving a column means working out
    // its room again in the same way.
    constexpr int kSecond = 47;
    constexpr int kPhones = 48;
    constexpr int kSecondWhole = 72;
    constexpr int kThird = 24;
    // Each line tests the page before it prints, but the fourth follows the
    // third on the same page.
    const QList<Band> block{
        line({{.column = 1, .text = rule}}),
        line({{.column = 1, .style = Cpi17, .value = [](const PrintContext &c) {
                   // The name is cut at 40 letters, which with the caption's 9 makes 49, well
                   // inside the 63 of kFirst.
                   return QVariant(u"Cliente.:"_s + c.text(u"cliente"_s).left(40));
               },
               .room = kFirst},
              {.column = 46, .style = Cpi17, .text = u"Fantasia:"_s, .field = u"fantasia"_s, .room = kSecondWhole}}),
        line({{.column = 1, .style = Cpi17, .value = [](const PrintContext &c) {
                   return QVariant(u"Endereço:"_s + c.text(u"endereco"_s) + u", "_s + c.text(u"numero"_s));
               },
               .room = kFirst},
              {.column = 46, .style = Cpi17, .value = [](const PrintContext &c) {
                   return QVariant(u"Cidade..:"_s + foldedCity(c.field(u"cidade"_s)) + u'-' + c.text(u"uf"_s));
               },
               .room = kSecondWhole}}),
        Band{.cells = {{.line = 0, .column = 1, .style = Cpi17, .text = u"Bairro..:"_s, .field = u"bairro"_s,
                        .room = kFirst},
                       {.line = 0, .column = 46, .style = Cpi17, .value = [](const PrintContext &c) {
                            // The caption and the two slashes take 11 letters, so of the 56 that
                            // fit at 20 cpi 45 remain, 15 for each number. The slashes print even
                            // where a number is empty, which keeps the second and third telephones
                            // recognisable by position.
                            return QVariant(u"Telefone:"_s + c.text(u"tel1"_s) + u'/' + c.text(u"tel2"_s) + u'/' +
                                            c.text(u"tel3"_s));
                        },
                        // Phones are read digit by digit: smaller where they are longer,
                        // never a row of '*'.
                        .room = kPhones, .code = true},
                       {.line = 0, .column = 80, .style = Cpi17, .text = u"Ult.Comp:"_s, .field = u"ultdata"_s,
                        .mask = u"dd/MM/yyyy"_s, .room = kThird},
                       {.line = 1, .column = 1, .style = Cpi17, .text = u"CNPJ....:"_s, .field = u"cnpj"_s,
                        .room = kFirst},
                       {.line = 1, .column = 46, .style = Cpi17, .text = u"Insc.Est:"_s, .field = u"ie"_s,
                        .room = kSecond},
                       {.line = 1, .column = 80, .style = Cpi17, .text = u"CPF.....:"_s, .field = u"cpf"_s,
                        .room = kThird}}},
        line({{.column = 1, .style = Cpi17, .text = u"Ult.Ped.:"_s, .field = u"ultped"_s, .room = kFirst},
              {.column = 46, .style = Cpi17, .text = u"Vl.Pedid:"_s,
               .value = [](const PrintContext &c) {
                   // The amount leaves here as finished text with its currency sign, so the cell
                   // carries no mask of its own; figure still marks it as a number.
                   return QVariant(formatPrintValue(c.money(u"ultvalor"_s).toDouble(), u"R$ ##,##0.00"_s));
               },
               .room = kSecondWhole, .figure = true}}),
        line({{.column = 1, .text = rule}}),
    };
    // One context serves all the bands of a row. A customer takes seven lines, the two rules
    // included, and a set without rows prints nothing.
    const auto print = [&](const ReportRows &rows) {
        for (int row = 0; row < rows.count(); ++row) {
            const PrintContext context(rows, row);
            for (const Band &band : block)
                printBand(job, band, context);
        }
    };

    // Ungrouped, the rows go out in the order the caller gave them, and neither cities nor
    // cityRows is touched, so both may be left empty.
    if (!list.byCity) {
        print(customers);
        return;
    }
    // The heading is printed before the city's rows are asked for, so a city without customers
    // would still show its heading.
    for (const QVariant &city : list.cities) {
        printBand(job,
                  Band{.cells = {{.column = 1, .style = Cpi12 | Bold, .text = u"Cidade: "_s + foldedCity(city),
                                  .room = 96}},
                       .height = 2},
                  PrintContext());
        // The rows are printed to the end before the next turn asks for another city, because the
        // reference cityRows returns holds only until then. Do not keep it or gather several of
        // them first.
        print(list.cityRows(city));
    }
}

void printBranchCustomers(PrintJob &job, const ReportRows &customers, const QString &ramo)
{
    using namespace Style;
    setPageHeader(job, {
        {.line = 1, .column = 48, .align = Align::Centre, .style = Expanded,
         .text = u"Relação de Clientes por Ramo de Atividade"_s},
        // Short of the page number ending at column 90.
        MiddleHeading(2, 48, u"Ramo: "_s + ramo, Cpi12 | Bold, 780),
        {.line = 2, .column = 90, .align = Align::Right, .style = Cpi20, .value = [](const PrintContext &c) {
             return QVariant(u" Página: "_s + QString::number(c.page) + u" de &page&"_s);
         }},
        {.line = 3, .column = 90, .align = Align::Right, .style = Cpi20,
         .value = [](const PrintContext &c) { return QVariant(u" Impresso em : "_s + printedOn(c)); }},
        {.line = 4, .column = 90, .align = Align::Right, .style = Cpi20, .text = u" Impresso por: "_s + CurrentLogin},
        {.line = 5, .column = 1, .text = SeparatorLine},
    });
    job.setBody(6, 63);
    job.open();
    job.setLine(6);
    const QString rule = SeparatorLine;
    // Condensed letters (7/120 inch): 83 from column 1, a blank short of
    // column 60; from there 52 to the page's edge, the telephones 61 at 20
    // cpi, so that three of full width print whole.
    const QList<Band> block{
        {.cells = {{.column = 1, .style = Cpi17, .value = [](const PrintContext &c) {
                        // Here 50 letters of the name are kept: with the caption's 10 they make 60
                        // of the 83 available before column 60.
                        return QVariant(u"Cliente.: "_s + c.text(u"cliente"_s).left(50));
                    },
                    .room = 83},
                   {.column = 60, .style = Cpi17, .text = u"Fantasia: "_s, .field = u"fantasia"_s, .room = 52}}},
        {.cells = {{.column = 1, .style = Cpi17, .value = [](const PrintContext &c) {
                        return QVariant(u"Endereço: "_s + c.text(u"endereco"_s) + u", "_s + c.text(u"numero"_s));
                    },
                    .room = 83},
                   {.column = 60, .style = Cpi17, .text = u"Bairro..: "_s, .field = u"bairro"_s, .room = 52}}},
        {.cells = {{.column = 1, .style = Cpi17, .value = [](const PrintContext &c) {
                        // The city prints as it is stored, without the folding used by the
                        // salesperson listing, since no heading here has to match it.
                        return QVariant(u"Cidade..: "_s + c.text(u"cidade"_s) + u" - "_s + c.text(u"uf"_s));
                    },
                    .room = 83},
                   {.column = 60, .style = Cpi20, .value = [](const PrintContext &c) {
                        // At 20 cpi a letter is 6/120 inch, so the 37 columns from 60 to 96 hold
                        // 370/6 = 61 letters. Caption and slashes use 12, leaving 49 for the three
                        // numbers; condensed letters would leave only 40.
                        return QVariant(u"Tel.....: "_s + c.text(u"tel1"_s) + u'/' + c.text(u"tel2"_s) + u'/' +
                                        c.text(u"tel3"_s));
                    },
                    .room = 61}}},
        {.cells = {{.column = 1, .text = rule}}},
    };
    for (int row = 0; row < customers.count(); ++row) {
        const PrintContext context(customers, row);
        for (const Band &band : block)
            printBand(job, band, context);
    }
    // One line down from the last rule, with the page test.
    printBand(job,
              Band{.cells = {{.column = 1, .style = Cpi12, .value = [n = customers.count()](const PrintContext &) {
                                  // The count is captured when the band is built, because the
                                  // empty context passed with it has no row to read from. This
                                  // band stands outside the loop, so the count also prints for a
                                  // branch without customers.
                                  return QVariant(u"Quantidade: "_s + formatPrintValue(n, u"00"_s));
                              },
                              .room = 96}},
                   .lead = 1},
              PrintContext());
}
