#include "registers/customers/creditanalysisprint.h"

#include "app/tfrmmodelo.h"
#include "platform/print/roomtext.h"

using namespace platform;

namespace {

const QString MoneyMask = QStringLiteral("##,##0.00");
const QString Day = QStringLiteral("dd/MM/yyyy");
constexpr int FirstBodyLine = 8;
// The customer's texts at 12 cpi: the left-hand ones stop a blank short of
// the right-hand ones at column 50, which stop at the page's last column.
constexpr int LeftRoom = 48;
constexpr int RightRoom = 47;

// A figure of the field through the mask, kept to `room` letters.
Cell figureCell(int column, Align align, int style, const QString &field, const QString &mask, int room)
{
    return {.column = column, .align = align, .style = style, .value = [field, mask](const PrintContext &c) {
                return QVariant(maskedFigure(mask, c.money(field)));
            }, .room = room, .figure = true};
}

QList<Cell> header(bool withoutPostDated)
{
    using namespace Style;
    return {
        {.line = 1, .column = 45, .align = Align::Centre, .style = Expanded,
         .text = QStringLiteral("Análise de Crédito")},
        {.line = 1, .column = 1, .style = Cpi20,
         .text = withoutPostDated ? QStringLiteral("Não Colocar o Cheque Pré-datado") : QString()},
        {.line = 3, .column = 1, .style = Cpi12, .text = QStringLiteral("Cliente.: "),
         .field = QStringLiteral("cliente"), .room = LeftRoom},
        {.line = 3, .column = 50, .style = Cpi12, .value = [](const PrintContext &c) -> QVariant {
             const QString cpf = c.text(QStringLiteral("cpf")).trimmed();
             return cpf.isEmpty() || cpf == u"."
                        ? QString(QStringLiteral("CNPJ....: ") + c.text(QStringLiteral("cnpj")))
                        : QString(QStringLiteral("CPF.....: ") + c.text(QStringLiteral("cpf")));
         },
         .room = RightRoom},
        {.line = 4, .column = 1, .style = Cpi12, .value = [](const PrintContext &c) -> QVariant {
             return QString(QStringLiteral("Endereço: ") + c.text(QStringLiteral("endereco")) +
                            QStringLiteral(", ") + c.text(QStringLiteral("numero")));
         },
         .room = LeftRoom},
        {.line = 4, .column = 50, .style = Cpi12, .value = [](const PrintContext &c) -> QVariant {
             return QString(QStringLiteral("Telefone: ") + c.text(QStringLiteral("tel1")) + u'/' +
                            c.text(QStringLiteral("tel2")));
         },
         .room = RightRoom},
        {.line = 5, .column = 1, .style = Cpi12, .text = QStringLiteral("Bairro..: "),
         .field = QStringLiteral("bairro"), .room = LeftRoom},
        {.line = 5, .column = 50, .style = Cpi12, .value = [](const PrintContext &c) -> QVariant {
             return QString(QStringLiteral("Cidade..: ") + c.text(QStringLiteral("cidade")) +
                            QStringLiteral(" - ") + c.text(QStringLiteral("uf")));
         },
         .room = RightRoom},
        {.line = 6, .column = 1, .text = SeparatorLine},
    };
}

// A list of titles: its heading, two lines lower the column headings, then a
// line per title, in red when it is due today or overdue.
Listing titles(int bodyLast)
{
    using namespace Style;
    Listing listing;
    listing.bodyFirst = FirstBodyLine;
    listing.bodyLast = bodyLast;
    listing.columns.cells = {
        {.column = 1, .style = Cpi12, .text = QStringLiteral("Moeda")},
        {.column = 30, .style = Cpi12, .text = QStringLiteral("Dt.Fatur.")},
        {.column = 45, .style = Cpi12, .text = QStringLiteral("Vencimento")},
        {.column = 64, .style = Cpi12, .text = QStringLiteral("Atraso")},
        {.column = 91, .style = Cpi12, .text = QStringLiteral("Valor")},
    };
    // The species stops a blank short of the billing day; the days late end
    // at column 70, clear of the due date; the value ends where the mask's
    // last letter ends (column 95), growing to the left, short of the page's edge.
    listing.detail.cells = {
        {.column = 1, .style = Cpi12, .field = QStringLiteral("moeda"), .room = 28},
        {.column = 30, .style = Cpi12, .field = QStringLiteral("dtfaturamento"), .mask = Day, .room = 14},
        {.column = 45, .style = Cpi12, .field = QStringLiteral("dtvencimento"), .mask = Day, .room = 11},
        {.column = 70, .align = Align::Right, .style = Cpi12, .value = [](const PrintContext &c) {
             return QVariant(FormatFloat(QStringLiteral("00"), double(c.integer(QStringLiteral("dias")))));
         }, .room = 14, .figure = true},
        figureCell(95, Align::Right, Cpi12, QStringLiteral("vlliq"), MoneyMask, 24),
    };
    listing.detail.ink = [](const PrintContext &c) {
        return c.integer(QStringLiteral("dias")) >= 0 ? QColor(Qt::red) : QColor(Qt::black);
    };
    return listing;
}

Band heading(const QString &text, int lead)
{
    return {.cells = {{.column = 1, .style = Style::Expanded, .text = text}},
            .lead = lead,
            .height = 2};
}

// The summary, a band per line as the counter moves over them.
QList<Band> summary()
{
    using namespace Style;
    // Each figure keeps to the room up to the next label (condensed letters,
    // 7/120 inch); those of the right-hand column end where their mask ends,
    // (about), growing to the left, so that none passes the page's edge.
    auto figure = [](int column, const QString &label, int valueColumn, const QString &field,
                     const QString &mask = MoneyMask, int room = 28) {
        return QList<Cell>{{.column = column, .style = Cpi17, .text = label},
                           figureCell(valueColumn, Align::Left, Cpi17, field, mask, room)};
    };
    auto lastFigure = [](const QString &label, int end, const QString &field, const QString &mask = MoneyMask) {
        return QList<Cell>{{.column = 70, .style = Cpi17, .text = label},
                           figureCell(end, Align::Right, Cpi17, field, mask, 19)};
    };
    const QString days = QStringLiteral("00");
    return {
        {.cells = {{.column = 1, .style = Cpi12 | Bold, .text = QStringLiteral("Resumo:")}},
         .lead = 1},
        {.cells = figure(1, QStringLiteral("Total em Compras:"), 20, QStringLiteral("compras")) +
                  figure(40, QStringLiteral("Total em Aberto.:"), 60, QStringLiteral("aberto"), MoneyMask, 14) +
                  lastFigure(QStringLiteral("Total em Atraso.:"), 95, QStringLiteral("atraso"))},
        {.cells = figure(1, QStringLiteral("Total Quitado...:"), 20, QStringLiteral("quitado")) +
                  figure(40, QStringLiteral("Máximo Atraso...:"), 65,
                         QStringLiteral("maxatraso"), days, 7) +
                  lastFigure(QStringLiteral("Qtde. Atrasados.:"), 96, QStringLiteral("qtatrasados"), days)},
        {.cells = figure(1, QStringLiteral("Lim. Crédito....:"), 20, QStringLiteral("limcred")),
         .lead = 1},
        {.cells = figure(1, QStringLiteral("Lim. Utilizado..:"), 20, QStringLiteral("aberto"))},
        {.cells = figure(1, QStringLiteral("Lim. Disponível.:"), 20, QStringLiteral("disponivel"))},
    };
}

} // namespace

void printCreditAnalysis(PrintJob &job, const CreditAnalysisPrint &data)
{
    setPageHeader(job, header(data.withoutPostDated), &data.customer);
    job.setBody(FirstBodyLine, job.profile().lines - 1);
    job.open();
    job.setLine(FirstBodyLine);
    // "Two lines lower" counts from line 8 itself while nothing stands there yet.
    auto lead = [&job] { return job.line() == FirstBodyLine ? 2 : 1; };

    const Listing listing = titles(job.profile().lines - 1);
    if (data.open && data.open->count() > 0) {
        printBand(job, heading(QStringLiteral("Contas Receber em Aberto:"), 0), data.customer);
        printListing(job, listing, *data.open, &data.customer);
    }
    if (data.settled && data.settled->count() > 0) {
        printBand(job, heading(QStringLiteral("Contas Receber Quitado:"), lead()), data.customer);
        printListing(job, listing, *data.settled, &data.customer);
    }
    PrintContext figures(*data.figures, 0);
    figures.record = &data.customer;
    QList<Band> lines = summary();
    lines.first().lead = lead();
    for (const Band &line : lines)
        printBand(job, line, figures);
}
