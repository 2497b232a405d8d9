/*
 * Prints a customer's credit analysis as declarative bands and listings on a job that the caller
 * creates and closes. printCustomerMovement sets the page header and body limits, opens the job,
 * then lets the open titles, the settled titles and the summary follow one another down the page.
 * The cells name fields or compute text from the context they are printed with, so the field names
 * here must match those of the rows handed in. How the settled titles were asked for also decides
 * where the summary starts.
 */
#include "fiscal/customers/customermovementprint.h"

#include "app/tfrmmodelo.h"

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Cells that carry this mask print amounts with two decimals; the day counts use "00" instead.
const QString MoneyMask = u"##,##0.00"_s;
const QString Day = u"dd/MM/yyyy"_s;
constexpr int FirstBodyLine = 8;

QList<Cell> header()
{
    using namespace Style;
    return {
        {.line = 1, .column = 45, .style = Expanded, .text = u"Análise de Crédito"_s},
        // At 12 cpi the left texts stop before column 50, a blank between; the
        // right ones at the rule's end.
        {.line = 3, .column = 1, .style = Cpi12, .text = u"Cliente.: "_s, .field = u"cliente"_s, .room = 48},
        {.line = 3, .column = 50, .style = Cpi12, .value = [](const PrintContext &c) -> QVariant {
             // A customer has one document line: the CPF if there is one, otherwise the CNPJ. A
             // CPF field holding just a dot counts as empty, so the trimmed text is compared with
             // both.
             const QString cpf = c.text(u"cpf"_s).trimmed();
             return cpf.isEmpty() || cpf == u"."_s ? QString(u"CNPJ....: "_s + c.text(u"cnpj"_s))
                                                  : QString(u"CPF.....: "_s + c.text(u"cpf"_s));
         }, .room = 47},
        {.line = 4, .column = 1, .style = Cpi12, .value = [](const PrintContext &c) -> QVariant {
             return QString(u"Endereço: "_s + c.text(u"endereco"_s) + u", "_s + c.text(u"numero"_s));
         }, .room = 48},
        {.line = 4, .column = 50, .style = Cpi12, .value = [](const PrintContext &c) -> QVariant {
             return QString(u"Telefone: "_s + c.text(u"tel1"_s) + u'/' + c.text(u"tel2"_s));
         }, .room = 47},
        {.line = 5, .column = 1, .style = Cpi12, .text = u"Bairro..: "_s, .field = u"bairro"_s, .room = 48},
        {.line = 5, .column = 50, .style = Cpi12, .value = [](const PrintContext &c) -> QVariant {
             return QString(u"Cidade..: "_s + c.text(u"cidade"_s) + u" - "_s + c.text(u"uf"_s));
         }, .room = 47},
        {.line = 6, .column = 1, .text = SeparatorLine},
    };
}

// Two lines below its heading, the column headings; then a line per title.
Listing titles(int bodyLast, bool overdueInRed)
{
    using namespace Style;
    Listing listing;
    listing.bodyFirst = FirstBodyLine;
    listing.bodyLast = bodyLast;
    listing.columns.cells = {
        {.column = 1, .style = Cpi12, .text = u"Moeda"_s},
        {.column = 20, .style = Cpi12, .text = u"Comanda"_s},
        {.column = 30, .style = Cpi12, .text = u"Dt.Fatur."_s},
        {.column = 45, .style = Cpi12, .text = u"Vencimento"_s},
        {.column = 64, .style = Cpi12, .text = u"Atraso"_s},
        {.column = 91, .style = Cpi12, .text = u"Valor"_s},
    };
    // These fields must exist in both the open and the settled rows, since one detail band serves
    // the two listings. The species is cut to 10 letters to fit its room before the order number.
    listing.detail.cells = {
        {.column = 1, .style = Cpi12, .value = [](const PrintContext &c) -> QVariant {
             return c.text(u"especie"_s).left(10);
         }, .room = 10},
        {.column = 27, .align = Align::Right, .style = Cpi12, .field = u"comanda"_s, .room = 16},
        {.column = 30, .style = Cpi12, .field = u"data"_s, .mask = Day, .room = 14},
        {.column = 45, .style = Cpi12, .field = u"dtvencimento"_s, .mask = Day, .room = 10},
        {.column = 70, .align = Align::Right, .style = Cpi12, .field = u"atraso"_s, .mask = u"00"_s, .room = 15},
        // The value up to the page's last column, by the figure rule.
        {.column = 87, .style = Cpi12, .field = u"vlliq"_s, .mask = MoneyMask, .room = 10},
    };
    if (overdueInRed)
        listing.detail.ink = [](const PrintContext &c) {
            // A delay of 0, a title due today, already prints red; -1, due tomorrow, stays black.
            // The settled listing sets no ink rule.
            return c.integer(u"atraso"_s) >= 0 ? QColor(Qt::red) : QColor(Qt::black);
        };
    return listing;
}

// The height of 2 leaves a blank line between the heading and whatever is printed next; `lead`
// skips lines before it.
Band heading(const QString &text, int lead)
{
    return {.cells = {{.column = 1, .style = Style::Expanded, .text = text}}, .lead = lead, .height = 2};
}

// `lead`: the lines skipped before "Resumo:". The limits come after one
// blank line, counted from the line printed before them.
QList<Band> summary(int lead)
{
    using namespace Style;
    // Each figure at 17 cpi (seven 1/120 inch a letter) up to the next
    // label, a blank before it, the last ones to the page's last column.
    auto figure = [](int column, const QString &label, int valueColumn, const QString &field,
                     const QString &mask = MoneyMask) {
        // Finds where the next label starts: a value at 20 stops before 40, one at 60 or 65 before
        // 70, and one at 90 or 95 at 97, just past the last column. A new value column must fit
        // one of these three steps.
        const int next = valueColumn < 40 ? 40 : valueColumn < 70 ? 70 : 97;
        const int blank = next < 97 ? 7 : 0;
        // A column is ten 1/120 inch wide and a letter seven. From 20 to 40 that is (200 - 7) / 7
        // = 27 letters, and from 90 to 97, with no blank to keep, 70 / 7 = 10.
        return QList<Cell>{{.column = column, .style = Cpi17, .text = label},
                           {.column = valueColumn, .style = Cpi17, .field = field, .mask = mask,
                            .room = ((next - valueColumn) * 10 - blank) / 7}};
    };
    const QString days = u"00"_s;
    return {
        {.cells = {{.column = 1, .style = Cpi12 | Bold, .text = u"Resumo:"_s}}, .lead = lead},
        {.cells = figure(1, u"Total em Compras:"_s, 20, u"compras"_s) + figure(40, u"Total em Aberto.:"_s, 60, u"aberto"_s)
                  + figure(70, u"Total em Atraso.:"_s, 90, u"atraso"_s)},
        {.cells = figure(1, u"Total Quitado...:"_s, 20, u"quitado"_s)
                  + figure(40, u"Máximo Atraso...:"_s, 65, u"maxatraso"_s, days)
                  + figure(70, u"Qtde. Atrasados.:"_s, 95, u"qtatrasados"_s, days)},
        {.cells = figure(1, u"Lim. Crédito....:"_s, 20, u"limcred"_s), .lead = 1},
        {.cells = figure(1, u"Lim. Utilizado..:"_s, 20, u"aberto"_s)},
        {.cells = figure(1, u"Lim. Disponível.:"_s, 20, u"disponivel"_s)},
    };
}

} // namespace

void printCustomerMovement(PrintJob &job, const CustomerMovementPrint &data)
{
    // The header keeps a pointer to data.customer, so `data` has to stay alive while pages are
    // being produced.
    setPageHeader(job, header(), &data.customer);
    job.setBody(FirstBodyLine, job.profile().lines - 1);
    job.open();
    job.setLine(FirstBodyLine);
    const int last = job.profile().lines - 1;
    // A null or empty list prints neither heading nor column titles, so the body may begin
    // directly with the summary.
    if (data.open && data.open->count() > 0) {
        printBand(job, heading(u"Contas Receber em Aberto:"_s, 0), data.customer);
        printListing(job, titles(last, true), *data.open, &data.customer);
    }
    // Asked for, the settled titles come two lines down; with none, the
    // summary still starts two lines lower than without them.
    int summaryLead = 2;
    if (data.settled && data.settled->count() > 0) {
        printBand(job, heading(u"Contas Receber Quitado:"_s, 2), data.customer);
        printListing(job, titles(last, false), *data.settled, &data.customer);
    } else if (data.settled) {
        // Reached when settled titles were asked for but there are none: the lead becomes 4. A
        // null `settled` leaves it at 2.
        summaryLead += 2;
    }
    // Row 0 is the single row of figures. Unlike the two lists, `figures` is dereferenced without
    // a test, so the caller must supply it.
    PrintContext figures(*data.figures, 0);
    figures.record = &data.customer;
    for (const Band &line : summary(summaryLead))
        printBand(job, line, figures);
}
