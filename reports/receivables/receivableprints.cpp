#include "reports/receivables/receivableprints.h"

#include "app/logincontext.h"
#include "app/reportwindow.h"
#include "app/tfrmmodelo.h"
#include "platform/numbers/datetime.h"
#include "platform/numbers/format.h"
#include "reports/receivables/reportparts.h"

#include <QList>
#include <QPair>

#include <functional>

using namespace platform;

namespace receivables {

namespace {

// A field of a row as the printouts show it (dates dd/mm/yyyy), through a
// number mask where one is given.
QString cell(const ReportRows &rows, int row, const QString &field, const QString &mask = {})
{
    return formatPrintValue(rows.value(row, field), mask);
}

// A sum of money as a masked number prints it: blanks in front up to the mask.
QString moneyText(Money value)
{
    // Padding to the mask's length lines up the decimals in fixed-pitch print. rightJustified does
    // not cut, so a longer sum keeps all its digits: for a mask of nine characters, a
    // five-character amount gets four blanks and a twelve-character one gets none.
    return FormatFloat(MoneyMask, value).rightJustified(MoneyMask.size());
}

// A value that yields no number counts as zero, so a null amount prints as zero and leaves the
// running sum unchanged.
Money moneyOf(const ReportRows &rows, int row, const QString &field)
{
    return Money::fromDouble(printNumber(rows.value(row, field)).value_or(0));
}

QString printedAt(const PrintJob &job)
{
    // HH gives hours from 00 to 23, so no morning or afternoon mark is needed.
    return DateToStr(job.now().date()) + u' ' + job.now().time().toString(QStringLiteral("HH:mm:ss"));
}

using Headings = QList<QPair<int, QString>>;

// Headings on the counter's line and the rule under them, then the counter
// on the line after the rule. When that step starts a page, the new page
// gets them again.
void headingsAndRule(PrintJob &job, const Headings &headings, int style, const QString &rule)
{
    // The body runs at least once and repeats only while the step after the rule lands on a new
    // page, so rows do not begin on a page without headings.
    do {
        for (const auto &[column, text] : headings)
            job.text(job.line(), column, text, style);
        // nextLine steps without the page test, which keeps the headings and their rule together
        // on one page.
        job.nextLine();
        job.text(job.line(), 1, rule);
    } while (job.advance());
}

// The rows from `first` on that share the value of `field` with it: [first, end).
int groupEnd(const ReportRows &rows, int first, const QString &field)
{
    // Only neighbouring rows are compared, so the rows must come sorted by the field; a value that
    // turns up again later would form a second group with its own subtotal. For batches 7, 7, 9,
    // first 0 gives 2 and first 2 gives 3. The result is at least first + 1, which keeps the
    // callers' loops moving. The row at first must exist.
    const QVariant key = rows.value(first, field);
    int end = first + 1;
    while (end < rows.count() && rows.value(end, field) == key)
        ++end;
    return end;
}

} // namespace

// Prints a block for each batch: its bank, code, date and account, then its cheques and a
// subtotal. The closing count and total are the caller's figures, printed as given and not checked
// against the rows.
void printChequeBatches(PrintJob &job, const BatchListing &listing, const ReportRows &cheques,
                        int count, Money total)
{
    // The handler must be in place before the job opens, so that the first page gets the heading
    // too. It keeps its own copy of listing but refers to job, as it runs again whenever a page
    // starts.
    job.onNewPage([&job, listing](int) {
        job.centred(1, 48, listing.title, Style::Expanded);
        job.centred(2, 48, listing.period, Style::Cpi17);
        if (!listing.bankName.isEmpty())
            job.centred(3, 48, listing.bankName, Style::Cpi17 | Style::Bold);
        job.text(5, 1, Rule96);
    });
    job.open();
    job.setLine(6);
    const Headings headings{{1, QStringLiteral("Bco. Cheque")}, {10, QStringLiteral("Nº Cheque")},
                            {20, QStringLiteral("Vencimento")}, {30, QStringLiteral("Cliente")},
                            {70, QStringLiteral("CPF/CNPJ")},   {91, QStringLiteral("Valor")}};
    const int bold12 = Style::Cpi12 | Style::Bold;
    // The loop has no step of its own: first moves to the end of the group at the bottom. With no
    // cheques it is skipped and only the closing totals print.
    for (int first = 0; first < cheques.count();) {
        const int end = groupEnd(cheques, first, listing.batchField);
        // The batch's heading is taken from its first row, so bank, batch date and account are
        // expected to be the same in all rows of the batch.
        job.field(job.line(), 1, 96, cell(cheques, first, QStringLiteral("banco")), bold12);
        job.advance();
        job.field(job.line(), 1, 28,
                  listing.codeCaption + cell(cheques, first, listing.batchField, QStringLiteral("00")), Style::Cpi12);
        job.field(job.line(), 30, 29, listing.dateCaption + cell(cheques, first, listing.dateField), Style::Cpi12);
        job.field(job.line(), 60, 37,
                  QStringLiteral("C. Corrente: ") + cell(cheques, first, QStringLiteral("ContaCorrente")), Style::Cpi12);
        job.advance(2);
        headingsAndRule(job, headings, Style::Cpi17, Rule96);
        Money sum;
        for (int row = first; row < end; ++row) {
            // Held for the whole row so that all its cells share one line; advance moves the job's
            // counter further down.
            const int line = job.line();
            // 17 cpi (seven 1/120 inch a letter) on columns of 12 cpi (ten): each
            // text up to the next column, a blank before it; the numbers never
            // cut, smaller where they are longer, as the value up to the page's
            // last column.
            job.figureText(line, 1, 12, cell(cheques, row, QStringLiteral("numbanco")), Style::Cpi17);
            // Thirteen letters take 13 * 7 = 91 of the 100 units between columns 10 and 20, which
            // leaves the blank before the due date.
            job.figureText(line, 10, 13, cell(cheques, row, QStringLiteral("numcheque")), Style::Cpi17);
            job.field(line, 20, 13, cell(cheques, row, QStringLiteral("dtvencimento")), Style::Cpi17);
            job.field(line, 30, 30, cell(cheques, row, QStringLiteral("cliente")), Style::Cpi17);
            job.field(line, 70, 27, cell(cheques, row, QStringLiteral("cpfcnpj")), Style::Cpi17);
            // Ten letters take 70 units, seven columns, so the room runs from column 90 through
            // 96.
            job.figureText(line, 90, 10, moneyText(moneyOf(cheques, row, QStringLiteral("vlliq"))), Style::Cpi17);
            // Adds the amount itself and not its printed text, so the mask has no effect on the
            // subtotal.
            sum += moneyOf(cheques, row, QStringLiteral("vlliq"));
            // The test follows the last row of a batch as well: if the page ends there, the
            // headings are repeated above the subtotal on the new page.
            if (job.advance())
                headingsAndRule(job, headings, Style::Cpi17, Rule96);
        }
        job.advance();
        job.text(job.line(), 20, QStringLiteral("Quantidade:"), Style::Cpi12);
        // The group is half-open, so end - first is its number of cheques: rows 2, 3 and 4 have
        // first 2 and end 5, printed as 03. At 12 cpi the 34 letters end at column 68, before the
        // caption at 70.
        job.figure(job.line(), 35, 34, QStringLiteral("00"), double(end - first), bold12);
        job.text(job.line(), 70, QStringLiteral("Total:"), Style::Cpi12);
        job.figure(job.line(), 88, 9, MoneyMask, sum, bold12); // up to the page's last column
        job.advance();
        // Starts the next batch where this one ended; groupEnd has moved at least one row on, so
        // the loop comes to an end.
        first = end;
    }
    job.advance();
    job.text(job.line(), 1, Rule96);
    job.advance();
    job.text(job.line(), 1, QStringLiteral("Quantidade Total:"), Style::Cpi12);
    // The count goes to figure as a double and the two-digit mask pads it, so 5 prints as 05.
    job.figure(job.line(), 30, 39, QStringLiteral("00"), double(count), Style::Cpi12);
    job.text(job.line(), 70, QStringLiteral("Total Geral:"), Style::Cpi12);
    job.figure(job.line(), 88, 9, MoneyMask, total, Style::Cpi12);
}

// Prints the returned cheques in one block per return date, each with its count and sum, and
// closes with the caller's overall figures. It works like printChequeBatches, with the date as the
// group and no further batch heading.
void printReturnedCheques(PrintJob &job, const QString &period, const ReportRows &cheques, int count,
                          Money total)
{
    // period is copied into the handler, since it is needed again on each new page; job is held by
    // reference.
    job.onNewPage([&job, period](int) {
        job.centred(1, 45, QStringLiteral("Relação de Cheques Devolvidos"), Style::Expanded);
        job.centred(2, 45, period, Style::Cpi12);
    });
    job.open();
    job.setLine(6);
    const Headings headings{{1, QStringLiteral("Lançamento")}, {15, QStringLiteral("Cliente")},
                            {60, QStringLiteral("Nº Banco")},   {70, QStringLiteral("Nº Cheque")},
                            {80, QStringLiteral("Valor")},      {90, QStringLiteral("Usuário")}};
    const int bold12 = Style::Cpi12 | Style::Bold;
    for (int first = 0; first < cheques.count();) {
        // Groups compare the field's value and not the printed date. The rows must be sorted by
        // DtDevolucao, and values that print alike but differ in a time part would start separate
        // groups.
        const int end = groupEnd(cheques, first, QStringLiteral("DtDevolucao"));
        job.field(job.line(), 1, 96,
                  QStringLiteral("Data de Devolução: ") + cell(cheques, first, QStringLiteral("DtDevolucao")),
                  bold12);
        job.advance(2);
        // The same style has to be passed here and in the row loop, or the headings repeated on a
        // later page would look different from the first ones.
        headingsAndRule(job, headings, Style::Cpi17 | Style::Bold, Rule96);
        Money sum;
        for (int row = first; row < end; ++row) {
            const int line = job.line();
            // 17 cpi (seven 1/120 inch a letter) on columns of 12 cpi (ten): each
            // text up to the next column, a blank before it; the user up to the
            // rule's end (ten letters).
            // The numbers never cut: smaller where they are longer.
            job.figureText(line, 1, 19, cell(cheques, row, QStringLiteral("CodRec")), Style::Cpi17);
            // Sixty-three letters take 441 of the 450 units between columns 15 and 60, the longest
            // name that still leaves a blank before the bank number.
            job.field(line, 15, 63, cell(cheques, row, QStringLiteral("cliente")), Style::Cpi17);
            job.figureText(line, 60, 13, cell(cheques, row, QStringLiteral("numbanco")), Style::Cpi17);
            job.figureText(line, 70, 13, cell(cheques, row, QStringLiteral("numcheque")), Style::Cpi17);
            // Twelve letters take 84 of the 100 units up to the user's column. The room is wider
            // than in the batch listing, where the value is the last cell.
            job.figureText(line, 80, 12, moneyText(moneyOf(cheques, row, QStringLiteral("vlliq"))), Style::Cpi17);
            job.field(line, 90, 10, cell(cheques, row, QStringLiteral("UsuarioDevolucao")), Style::Cpi17);
            sum += moneyOf(cheques, row, QStringLiteral("vlliq"));
            if (job.advance())
                headingsAndRule(job, headings, Style::Cpi17 | Style::Bold, Rule96);
        }
        job.advance();
        job.text(job.line(), 1, QStringLiteral("Quantidade:"), Style::Cpi12);
        // The count up to the total's caption, the sum to the page's edge.
        job.figure(job.line(), 20, 39, QStringLiteral("00"), double(end - first), bold12);
        job.text(job.line(), 60, QStringLiteral("Total:"), Style::Cpi12);
        // Twelve letters at 12 cpi from column 85 end at column 96, the same edge as the rule.
        job.figure(job.line(), 85, 12, MoneyMask, sum, bold12);
        job.advance();
        job.advance(2);
        first = end;
    }
    job.advance(2);
    job.text(job.line(), 1, Rule96);
    job.advance();
    job.text(job.line(), 1, QStringLiteral("Quantidade:"), Style::Cpi12);
    // The overall count shares column and width with the subtotals' count, so the figures stand
    // under each other.
    job.figure(job.line(), 20, 39, QStringLiteral("00"), double(count), bold12);
    job.text(job.line(), 60, QStringLiteral("Total Geral:"), Style::Cpi12);
    job.figure(job.line(), 85, 12, MoneyMask, total, bold12);
}

// Prints the supplier titles and then the means used to pay them, both through the local part
// function. No total comes from the caller: each part counts and sums its own rows, and the two
// sums are printed without being compared.
void printSupplierPayment(PrintJob &job, const ReportRows &titles, const ReportRows &cheques)
{
    job.onNewPage([&job](int) {
        // Too long for the page in expanded print: from the first column, to the page's edge.
        PrintMiddleHeading(job, 1, 45, QStringLiteral("Relação de Cheques de Pagamento de Fornecedor"),
                           Style::Expanded, 960);
    });
    job.open();
    const int bold12 = Style::Cpi12 | Style::Bold;
    // Each part: its caption, headings and rule, one line per row, then its
    // count and sum on the line after the last row. A part longer than the
    // page goes on to the next one.
    const auto part = [&](const Headings &headings, const ReportRows &rows,
                          const std::function<void(int line, int row)> &printRow,
                          const QString &valueField) {
        // Unlike headingsAndRule, this prints the headings once for the part and does not repeat
        // them when its rows run over to another page.
        for (const auto &[column, text] : headings)
            job.text(job.line(), column, text, Style::Cpi17);
        job.nextLine();
        job.text(job.line(), 1, Rule96);
        job.advance();
        Money sum;
        for (int row = 0; row < rows.count(); ++row) {
            // printRow only draws the row. The sum and the step to the next line are made here, so
            // valueField must name the same column that printRow shows as the value.
            printRow(job.line(), row);
            sum += moneyOf(rows, row, valueField);
            job.advance();
        }
        // A part without rows still prints its closing line, with a count of 00 and a zero sum.
        job.text(job.line(), 1,
                 QStringLiteral("Quantidade: ") + FormatFloat(QStringLiteral("00"), double(rows.count())), bold12);
        job.text(job.line(), 70, QStringLiteral("Valor: "), bold12);
        // Ten letters at 12 cpi from column 87 end at column 96.
        job.figure(job.line(), 87, 10, MoneyMask, sum, bold12); // up to the page's last column
    };
    // The counter is set to 6 so that it agrees with the fixed line of the caption below; the
    // later steps are counted from it.
    job.setLine(6);
    job.text(6, 1, QStringLiteral("Título(s) de Fornecedor(es):"), bold12);
    job.advance(2);
    part({{1, QStringLiteral("Código")}, {15, QStringLiteral("Fornecedor")}, {90, QStringLiteral("Valor")}},
         titles,
         [&](int line, int row) {
             job.figureText(line, 1, 19, cell(titles, row, QStringLiteral("codfornec")), Style::Cpi17);
             // The supplier's name may run to 105 letters: 735 of the 750 units between columns 15
             // and 90.
             job.field(line, 15, 105, cell(titles, row, QStringLiteral("fornecedor")), Style::Cpi17);
             job.figureText(line, 90, 10, moneyText(moneyOf(titles, row, QStringLiteral("vlpago"))), Style::Cpi17);
         },
         QStringLiteral("vlpago"));
    // Leaves a gap after the first part's totals before the caption of the second.
    job.advance(5);
    job.text(job.line(), 1, QStringLiteral("Relação de Cheques e Dinheiro Utilizados:"), bold12);
    job.advance(2);
    part({{1, QStringLiteral("Nº Cheque")}, {15, QStringLiteral("Nº Banco")}, {25, QStringLiteral("Cliente")},
          {90, QStringLiteral("Valor")}},
         cheques,
         [&](int line, int row) {
             job.figureText(line, 1, 19, cell(cheques, row, QStringLiteral("numcheque")), Style::Cpi17);
             job.figureText(line, 15, 13, cell(cheques, row, QStringLiteral("numbanco")), Style::Cpi17);
             // This name starts ten columns further right than the supplier's, so its limit is
             // smaller: 91 letters take 637 of the 650 units up to column 90.
             job.field(line, 25, 91, cell(cheques, row, QStringLiteral("cliente")), Style::Cpi17);
             job.figureText(line, 90, 10, moneyText(moneyOf(cheques, row, QStringLiteral("valor"))), Style::Cpi17);
         },
         QStringLiteral("valor"));
}

// Prints each title as two lines of captioned fields with a rule under them, so there are no
// column headings to repeat. The closing count and total come from listing and not from the rows.
void printReceivablesBySalesperson(PrintJob &job, const SalespersonListing &listing,
                                   const ReportRows &titles)
{
    job.onNewPage([&job, listing](int page) {
        job.centred(1, 48, QStringLiteral("Relação de Contas a Receber por Vendedor"), Style::Expanded);
        job.centred(2, 48, listing.period, Style::Cpi12);
        job.centred(3, 48, listing.salesperson, Style::Cpi12);
        job.centred(4, 48, listing.state, Style::Cpi12 | Style::Bold);
        job.right(2, 96, QStringLiteral("Página: ") + QString::number(page) + QStringLiteral(" de &page&"),
                  Style::Cpi20);
        job.right(3, 96, QStringLiteral("Impresso em: ") + printedAt(job), Style::Cpi20);
        job.right(4, 96, QStringLiteral("Impresso por: ") + CurrentLogin, Style::Cpi20);
        // The rule is the shared SeparatorLine and not Rule96, so the caller must have set it
        // before printing; the rows and the closing rule below use it too.
        job.text(5, 1, SeparatorLine);
    });
    job.open();
    job.setLine(6);
    const int s = Style::Cpi17;
    for (int row = 0; row < titles.count(); ++row) {
        int line = job.line();
        // These three fields have no letter limit because a caption and a date have a fixed
        // length: 12 + 10 = 22 letters here, 154 of the 190 units up to column 20.
        job.text(line, 1, QStringLiteral("Vencimento: ") + cell(titles, row, QStringLiteral("dtvencimento")), s);
        job.text(line, 20, QStringLiteral("Quitação: ") + cell(titles, row, QStringLiteral("dtquitacao")), s);
        job.text(line, 40, QStringLiteral("Faturamento: ") + cell(titles, row, QStringLiteral("dtfaturamento")), s);
        // 17 cpi (seven 1/120 inch a letter) on columns of 12 cpi (ten): each
        // text up to the next one, a blank before it, the last to the rule's end.
        // The value of a million takes more than its room at 17 cpi: it prints
        // smaller, whole (the room up to "F.Pgto.:" less a blank).
        const QString value = cell(titles, row, QStringLiteral("vlliq"), MoneyMask);
        // Twenty letters, ten of them the caption, take 140 of the 150 units between columns 65
        // and 80.
        printCells(job,
                   {{.column = 65, .style = s, .text = QStringLiteral("Valor...: "),
                     .value = [value](const PrintContext &) { return QVariant(value); }, .room = 20, .figure = true}},
                   PrintContext(), line);
        // Twenty-four letters take 168 units, nearly seventeen columns, and so end within column
        // 96.
        job.field(line, 80, 24, QStringLiteral("F.Pgto.: ") + cell(titles, row, QStringLiteral("especie")), s);
        job.advance();
        // Read again because the step above changed the counter and may have started a page; the
        // old number would put the second line over the first or in the wrong place.
        line = job.line();
        job.field(line, 1, 54, QStringLiteral("Cliente: ") + cell(titles, row, QStringLiteral("cliente")), s);
        job.field(line, 40, 34, QStringLiteral("Pedido.....: ") + cell(titles, row, QStringLiteral("numped")), s);
        // The name is cut to 20 letters before the caption is added, so the text has at most 30
        // and the field's limit of 44 is not reached.
        job.field(line, 65, 44, QStringLiteral("Vendedor: ") + cell(titles, row, QStringLiteral("nome")).left(20), s);
        // The rule goes on the next line even when that is past the body;
        // the page test comes after it.
        job.nextLine();
        job.text(job.line(), 1, SeparatorLine);
        // A step of zero lines makes the page test without moving; the next call then goes on to
        // the line where the following title starts.
        job.advance(0);
        job.advance();
    }
    job.text(job.line(), 1, SeparatorLine);
    job.advance();
    job.text(job.line(), 1, QStringLiteral("Quantidade: ") + FormatFloat(QStringLiteral("00"), double(listing.count)),
             Style::Cpi17 | Style::Bold);
    // The total to the page's last column (31 letters at 17 cpi), whole by
    // the figure rule.
    job.figureText(job.line(), 65, 31, QStringLiteral("Total...: ") + FormatFloat(MoneyMask, listing.total.toDouble()),
                   Style::Cpi17 | Style::Bold, Align::Left, Qt::black, 10);
}

// Prints one line per title under headings that belong to the page heading. It takes no total and
// prints none, so the listing ends with its last row.
void printReceivablesBySpecies(PrintJob &job, const QString &period, const ReportRows &titles)
{
    job.onNewPage([&job, period](int page) {
        PrintMiddleHeading(job, 1, 48, QStringLiteral("Relação de C. Receber por Espécie de Pagamento"),
                           Style::Expanded, kHeadingRoom.pageLabel);
        job.centred(2, 48, period, Style::Cpi17);
        job.right(1, 96, QStringLiteral("Página ") + QString::number(page) + QStringLiteral(" de &page&"),
                  Style::Cpi20);
        const Headings headings{{1, QStringLiteral("Faturamento")}, {10, QStringLiteral("Código")},
                                {20, QStringLiteral("Cliente")},    {50, QStringLiteral("Vencimento")},
                                {60, QStringLiteral("Quitação")},   {70, QStringLiteral("Espécie")},
                                {80, QStringLiteral("Valor")}};
        for (const auto &[column, text] : headings)
            job.text(4, column, text, Style::Cpi17);
        job.text(5, 1, SeparatorLine);
    });
    job.open();
    job.setLine(6);
    const int s = Style::Cpi17;
    for (int row = 0; row < titles.count(); ++row) {
        const int line = job.line();
        // 17 cpi (seven 1/120 inch a letter) on columns of 12 cpi (ten): each
        // text up to the next column (the name to the due date's, 30 columns).
        job.field(line, 1, 12, cell(titles, row, QStringLiteral("dtfaturamento")), s);
        job.field(line, 10, 13, cell(titles, row, QStringLiteral("codcli")), s);
        // Forty-two letters take 294 of the 300 units between columns 20 and 50, leaving less than
        // a letter's width before the due date.
        job.field(line, 20, 42, cell(titles, row, QStringLiteral("cliente")), s);
        job.field(line, 50, 13, cell(titles, row, QStringLiteral("dtvencimento")), s);
        job.field(line, 60, 13, cell(titles, row, QStringLiteral("dtquitacao")), s);
        job.field(line, 70, 13, cell(titles, row, QStringLiteral("FormaPag")), s);
        // As the last cell of the row, the value may use 24 letters, 168 units, which from column
        // 80 end within column 96.
        job.figureText(line, 80, 24, moneyText(moneyOf(titles, row, QStringLiteral("vlliq"))), s);
        job.advance();
    }
}

// Prints one line per settled title and closes with the total handed in by the caller; the rows
// are not added up here. Headings and rule are part of the page heading, as in
// printReceivablesBySpecies.
void printSettledTitles(PrintJob &job, const QString &period, const ReportRows &titles, Money total)
{
    job.onNewPage([&job, period](int page) {
        job.centred(1, 48, QStringLiteral("Relação de Títulos Recebidos"), Style::Expanded);
        job.centred(2, 48, period, Style::Cpi12);
        // The login is read when the page is drawn, not passed in, so CurrentLogin has to be set
        // before the job opens.
        job.right(1, 96, QStringLiteral("Impresso por: ") + CurrentLogin, Style::Cpi17);
        job.right(2, 96, QStringLiteral("   Página: ") + QString::number(page) + QStringLiteral(" de &page&"),
                  Style::Cpi17);
        job.right(3, 96, QStringLiteral("   Impresso em: ") + printedAt(job), Style::Cpi17);
        const Headings headings{{1, QStringLiteral("Data")},    {10, QStringLiteral("Pedido")},
                                {20, QStringLiteral("Cliente")}, {55, QStringLiteral("Forma de Pagamento")},
                                {75, QStringLiteral("Avulso")},  {90, QStringLiteral("Valor")}};
        for (const auto &[column, text] : headings)
            job.text(4, column, text, Style::Cpi17);
        job.text(5, 1, Rule96);
    });
    job.open();
    job.setLine(6);
    const int s = Style::Cpi17;
    for (int row = 0; row < titles.count(); ++row) {
        const int line = job.line();
        // 17 cpi (seven 1/120 inch a letter) on columns of 12 cpi (ten): each
        // text up to the next column, a blank before it.
        job.field(line, 1, 12, cell(titles, row, QStringLiteral("dtquitacao")), s);
        job.field(line, 10, 13, cell(titles, row, QStringLiteral("numped")), s);
        // Thirty letters take 210 units, 21 columns, so the name ends at about column 41, well
        // before the payment form at 55.
        job.field(line, 20, 30, cell(titles, row, QStringLiteral("cliente")), s);
        job.field(line, 55, 10, cell(titles, row, QStringLiteral("moeda")), s);
        // Twenty letters take 140 of the 150 units up to the value in column 90.
        job.field(line, 75, 20, cell(titles, row, QStringLiteral("avulso")), s);
        job.figureText(line, 90, 10, moneyText(moneyOf(titles, row, QStringLiteral("vlliq"))), s);
        job.advance();
    }
    job.text(job.line(), 1, Rule96);
    job.advance();
    job.text(job.line(), 70, QStringLiteral("Total: "), Style::Cpi17 | Style::Bold);
    // Column and room match the value cells above, so the total stands under them.
    job.figure(job.line(), 90, 10, MoneyMask, total, Style::Cpi17 | Style::Bold);
}

// Describes the report of overdue titles without printing it. The total arrives as finished text,
// so its format and its agreement with the rows are up to the caller.
GraphicReport defaultingReport(const ReportRows &titles, const QString &total)
{
    GraphicReport report;
    report.title = QStringLiteral("Relatório de Inadimplencia");
    // This is an expression for the report to evaluate, not plain text: the single quotes enclose
    // the fixed words and the Report names supply the page numbers. Dropping a quote would break
    // it.
    report.headerRight = {QStringLiteral("'Página '+Report.CurrentPage+' de '+Report.TotalPages")};
    report.columns = {
        {QStringLiteral("Código"), QStringLiteral("codcli"), {}, Qt::AlignLeft, 8},
        {QStringLiteral("Cliente"), QStringLiteral("cliente"), {}, Qt::AlignLeft, 32},
        {QStringLiteral("Pedido"), QStringLiteral("numped"), {}, Qt::AlignLeft, 9},
        {QStringLiteral("Parc."), QStringLiteral("parcela"), {}, Qt::AlignLeft, 7},
        {QStringLiteral("Dt Fatura"), QStringLiteral("dtfaturamento"), {}, Qt::AlignLeft, 13},
        {QStringLiteral("Vencimento"), QStringLiteral("dtvencimento"), {}, Qt::AlignLeft, 14},
        {QStringLiteral("Atraso"), QStringLiteral("dias"), {}, Qt::AlignHCenter, 8},
        {QStringLiteral("Valor"), QStringLiteral("vlliq"), MoneyMask, Qt::AlignRight, 12},
    };
    // Only the address is kept. The rows must stay alive and in place until the returned report
    // has been used.
    report.rows = &titles;
    // The Text kind comes with empty field and mask entries because there is nothing to add up or
    // format; the string is shown as it was received.
    report.totals = {{QStringLiteral("Total:"), ReportTotal::Kind::Text, {}, {}, total}};
    return report;
}

namespace {

// Builds what the two cash reports have in common: title, page text, day and total. Columns and
// rows are left unset, so each caller has to fill them before returning the report.
GraphicReport cashReceipts(const QString &title, const QString &pageText, const QString &day,
                           const QString &total)
{
    GraphicReport report;
    report.title = title;
    report.headerRight = {pageText};
    report.headerCentre = {ReportText(QStringLiteral("Data   de   Competência: ") + day)};
    report.totals = {{QStringLiteral("Total"), ReportTotal::Kind::Text, {}, {}, total}};
    return report;
}

} // namespace

// The detailed form, with a row for each title showing its client and currency. Its amounts carry
// the currency sign in their own mask.
GraphicReport cashReceiptsByTitle(const ReportRows &titles, const QString &day, const QString &total)
{
    GraphicReport report =
        cashReceipts(QStringLiteral("Relatório de Recebimento do Caixa - Analítico"),
                     QStringLiteral("'Página '+Report.CurrentPage+ ' de '+Report.TotalPages"), day, total);
    report.columns = {
        {QStringLiteral("Cód. Cliente"), QStringLiteral("codcli"), {}, Qt::AlignRight, 14},
        {QStringLiteral("Cliente"), QStringLiteral("cliente"), {}, Qt::AlignLeft, 40},
        {QStringLiteral("Moeda"), QStringLiteral("moeda"), {}, Qt::AlignLeft, 20},
        {QStringLiteral("Valor"), QStringLiteral("vlliq"), QStringLiteral("R$  ##,##0.00"), Qt::AlignRight, 14},
    };
    // Points at the caller's rows, so titles must outlive the returned report.
    report.rows = &titles;
    return report;
}

// The summary form, read from rows that are already summed: they must supply moeda and a column
// named total, unlike the detailed form's vlliq.
GraphicReport cashReceiptsBySpecies(const ReportRows &species, const QString &day, const QString &total)
{
    GraphicReport report =
        cashReceipts(QStringLiteral("Relatório de Recebimento do Caixa - Sintético"),
                     QStringLiteral("'Página  '+ Report.CurrentPage+ '  de  '+ Report.TotalPages"), day, total);
    report.columns = {
        {QStringLiteral("Moeda"), QStringLiteral("moeda"), {}, Qt::AlignLeft, 40},
        {QStringLiteral("Valor"), QStringLiteral("total"), MoneyMask, Qt::AlignRight, 14},
    };
    report.rows = &species;
    return report;
}

} // namespace receivables
