/*
 * Prints a purchase order on pages with a fixed grid. printPurchaseOrder registers pageHeader to
 * draw a page's heading, column bars and footer, then writes one order line per body row and
 * starts a new page when the body is full. The lines are collected as they are printed, and after
 * the loop printedTotals sums them for the foot of the last page.
 */
#include "stock/purchases/purchaseprint.h"

#include "app/tfrmmodelo.h"
#include "platform/numbers/datetime.h"
#include "platform/numbers/format.h"
#include "platform/print/bands.h"
#include "platform/print/printjob.h"
#include "platform/print/roomtext.h"
#include "stock/purchases/purchaselines.h"

namespace purchases {

namespace {

using platform::Style::Bold;
using platform::Style::Cpi10;
using platform::Style::Cpi12;
using platform::Style::Cpi17;
using platform::Style::Cpi20;
using platform::Style::Expanded;

constexpr int kFirstLine = 19;
constexpr int kLastLine = 59;
const QString kAmount = QStringLiteral("##,##0.00");
// These columns must match the '|' entries in the headings of pageHeader, or the bars of the body
// will not line up with those above them.
const QList<int> kBars{5, 12, 23, 50, 57, 61, 70, 79, 88};

// A column missing from the row gives an empty text, since value() returns an empty QVariant for
// an unknown key.
QString str(const QVariantMap &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toString().trimmed();
}

// A missing or non-numeric column counts as 0.
double num(const QVariantMap &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toDouble();
}

QString date(const QVariantMap &row, const char *column)
{
    const QDate d = row.value(QString::fromLatin1(column)).toDate();
    // A missing or null date prints as nothing after its caption.
    return d.isValid() ? platform::DateToStr(d) : QString();
}

void pageHeader(platform::PrintJob &job, const OrderPaper &paper, int page)
{
    const QVariantMap &c = paper.company;
    const QVariantMap &o = paper.order;
    job.right(2, 94, QStringLiteral("Página: %1 de &page&").arg(page), Cpi20);
    // The company's lines at 10 cpi (12/120 inch a letter), centred on
    // column 48: the name short of the page number, the others within the page.
    job.field(2, 48, 61, str(c, "razaosocial"), Cpi10, platform::Align::Centre);
    // The form of arg with several values replaces the markers in one pass, so a value that
    // happens to contain %2 is printed as it is.
    job.field(3, 48, 79, QStringLiteral("CNPJ: %1 - IE: %2").arg(str(c, "cnpj"), str(c, "ie")), Cpi10, platform::Align::Centre);
    job.field(4, 48, 79, QStringLiteral("%1 - %2").arg(str(c, "endereco"), str(c, "bairro")), Cpi10, platform::Align::Centre);
    job.field(5, 48, 79, QStringLiteral("%1-%2 / %3 / Fone: %4")
                                     .arg(str(c, "cidade"), str(c, "uf"), str(c, "cep"), str(c, "telefone")), Cpi10, platform::Align::Centre);
    job.field(6, 48, 79, str(c, "email"), Cpi10, platform::Align::Centre);
    // 48 pairs make 96 characters, the full width of the page.
    const QString rule = QStringLiteral("= ").repeated(48);
    job.text(7, 1, rule);
    job.centred(8, 48, QStringLiteral("PEDIDO"), Expanded);
    job.text(9, 1, rule);

    // Tested for emptiness below, so that an order without a street prints neither a lone comma
    // nor the number.
    const QString address = str(o, "endereco");
    const QString cpf = str(o, "cpf");
    // The tax number is cpf when there is one and cgc otherwise. simplified() turns line breaks in
    // the note into single blanks, keeping it to one row.
    const QList<std::pair<QString, QString>> rows{
        {QStringLiteral("Fornecedor.: ") + str(o, "fornecedor"), QStringLiteral("Cod. Fornec: ") + str(o, "CodFornec")},
        {QStringLiteral("Endereco...: ") + (address.isEmpty() ? QString() : address + u", " + str(o, "numero")),
         QStringLiteral("Pedido.....: ") + str(o, "NumPed")},
        {QStringLiteral("Cidade.....: ") + str(o, "cidade"), QStringLiteral("Data.......: ") + date(o, "DtPedido")},
        {QStringLiteral("Bairro.....: ") + str(o, "bairro"), QStringLiteral("Fone.......: ") + str(o, "tel1")},
        {QStringLiteral("CNPJ/CPF...: ") + (cpf.isEmpty() ? str(o, "cgc") : cpf),
         QStringLiteral("CEP........: ") + str(o, "cep")},
        {QStringLiteral("OBS........: ") + o.value(QStringLiteral("obs")).toString().simplified(),
         QStringLiteral("IE/RG......: ") + str(o, "ie")},
    };
    // The left-hand texts stop a blank short of the right-hand ones at column
    // 70, which stop at the page's last column: codes, numbers and a date,
    // each smaller where it is longer, never cut.
    int line = 10;
    for (const auto &[left, right] : rows) {
        job.field(line, 2, 67, left, Cpi12);
        job.figureText(line, 70, 27, right, Cpi12, platform::Align::Left, Qt::black, 13);
        ++line;
    }
    job.text(16, 2, SeparatorLine);
    static const QList<std::pair<int, const char16_t *>> headings{
        {2, u"SEQ"},       {5, u"|"},  {6, u"REF."},    {12, u"|"}, {13, u"COD. FORN."}, {23, u"|"},
        {24, u"DESCRICAO"}, {50, u"|"}, {51, u"QUANT."}, {57, u"|"}, {58, u"UN"},         {61, u"|"},
        {62, u"UNIT."},     {70, u"|"}, {71, u"DESC."},  {79, u"|"}, {80, u"Vl. LIQ."},   {88, u"|"},
        {89, u"TOTAL."}};
    for (const auto &[column, heading] : headings)
        job.text(17, column, QString::fromUtf16(heading), Cpi12);
    job.text(18, 2, SeparatorLine);

    // The bars are drawn for the whole body with the heading, not with the order lines, so a last
    // page holding only a few lines still has its full grid.
    for (int line = kFirstLine; line <= kLastLine; ++line) {
        for (int column : kBars)
            job.text(line, column, QStringLiteral("|"));
    }
    job.text(60, 1, SeparatorLine);
    job.right(64, 94,
              QStringLiteral("Impresso por: %1  em: %2")
                  .arg(paper.login, platform::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), job.now())),
              Cpi20);
}

} // namespace

void printPurchaseOrder(platform::PrintJob &job, const OrderPaper &paper)
{
    // Registered before open() so that it is in place when the first page starts. The callback
    // holds job and paper by reference, so both must live for as long as the job may start a page.
    job.onNewPage([&job, &paper](int page) { pageHeader(job, paper, page); });
    job.setBody(kFirstLine, kLastLine);
    job.open();
    job.setLine(kFirstLine);

    QList<PrintedLine> printed;
    int seq = 0;
    for (const QVariantMap &l : paper.lines) {
        if (job.line() > kLastLine) {
            job.newPage();
            job.setLine(kFirstLine);
        }
        // The row is fixed once, so that all cells of this order line share it; the job is moved
        // on only after the last cell.
        const int at = job.line();
        const double qt = num(l, "qtde");
        const double net = num(l, "vlliq");
        // Each cell keeps to its place between the grid's bars (condensed
        // letters, 7/120 inch against the bars' 10); the amounts have 11.
        job.figureText(at, 2, 4, QStringLiteral("%1").arg(++seq, 2, 10, QLatin1Char('0')), Cpi17);
        job.field(at, 6, 8, str(l, "Referencia"), Cpi17);
        // The maker's code is never cut: one longer than its place prints
        // smaller, else as '*'.
        job.figureText(at, 13, 14, str(l, "codfabricante"), Cpi17);
        job.field(at, 24, 37, l.value(QStringLiteral("descricao")).toString(), Cpi17);
        job.figureText(at, 52, 7, platform::FloatToStr(qt), Cpi17);
        job.field(at, 58, 4, str(l, "und"), Cpi17);
        job.figure(at, 62, 11, kAmount, num(l, "vlunit"), Cpi17);
        // This is the desconto stored with the line. The discount in the totals is not summed from
        // this column but worked out from vlunit and vlliq.
        job.figure(at, 71, 11, kAmount, num(l, "desconto"), Cpi17);
        job.figure(at, 80, 11, kAmount, net, Cpi17);
        // The same product that printedTotals adds to the net: 4 units at 2.50 give 10 in both
        // places.
        job.figure(at, 89, 11, kAmount, net * qt, Cpi17);
        printed.append({str(l, "und"), qt, num(l, "vlunit"), net});
        job.setLine(at + 1);
    }

    const PrintedTotals t = printedTotals(printed);
    const int style = Cpi17 | Bold;
    // The quantities stop short of the amounts at column 55; those keep 15
    // letters each, so the gross one ends before the total's start.
    job.text(61, 5, QStringLiteral("Qtde Itens: %1").arg(t.lines, 2, 10, QLatin1Char('0')), style);
    // Each figure whole after its caption, in the letters given it.
    const auto captioned = [](int line, int column, const QString &caption, const QString &figure, int room,
                              platform::Align align = platform::Align::Left) {
        // The room covers caption and figure together: the 14 characters of "Vl. Bruto R$: " plus
        // 15 make 29. The figure is captured by copy, so the cell does not depend on the caller's
        // temporary text.
        return platform::Cell{.line = line, .column = column, .align = align, .style = style, .text = caption,
                              .value = [figure](const platform::PrintContext &) { return QVariant(figure); },
                              .room = int(caption.size()) + room, .figure = true};
    };
    platform::printCells(
        job,
        {captioned(61, 30, QStringLiteral("Qtde Peças..: "), platform::FloatToStr(t.pieces), 20),
         captioned(62, 30, QStringLiteral("Qtde Kg.....: "), platform::FloatToStr(t.kilograms), 20),
         captioned(63, 30, QStringLiteral("Qtde Grs....: "), platform::FloatToStr(t.grams), 20),
         captioned(61, 55, QStringLiteral("Vl. Bruto R$: "), platform::FormatFloat(kAmount, t.gross()), 15),
         captioned(62, 55, QStringLiteral("Desconto R$.: "), platform::FormatFloat(kAmount, t.discount), 15),
         captioned(61, 95, QStringLiteral("Total R$: "), platform::FormatFloat(kAmount, t.net), 15,
                   platform::Align::Right)},
        platform::PrintContext());
}

} // namespace purchases
