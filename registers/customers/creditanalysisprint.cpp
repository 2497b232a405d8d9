#include "registers/customers/creditanalysisprint.h"

#include "app/tfrmmodelo.h"

using namespace platform;

namespace {

const QString MoneyMask = QStringLiteral("##,##0.00");
const QString Day = QStringLiteral("dd/MM/yyyy");
constexpr int FirstBodyLine = 8;

QList<Cell> header(bool withoutPostDated)
{
    using namespace Style;
    return {
        {.line = 1, .column = 45, .align = Align::Centre, .style = Expanded,
         .text = QStringLiteral("Análise de Crédito")},
        {.line = 1, .column = 1, .style = Cpi20,
         .text = withoutPostDated ? QStringLiteral("Não Colocar o Cheque Pré-datado") : QString()},
        {.line = 3, .column = 1, .style = Cpi12, .text = QStringLiteral("Cliente.: "),
         .field = QStringLiteral("cliente")},
        {.line = 3, .column = 50, .style = Cpi12, .value = [](const PrintContext &c) -> QVariant {
             const QString cpf = c.text(QStringLiteral("cpf")).trimmed();
             return cpf.isEmpty() || cpf == u"."
                        ? QString(QStringLiteral("CNPJ....: ") + c.text(QStringLiteral("cnpj")))
                        : QString(QStringLiteral("CPF.....: ") + c.text(QStringLiteral("cpf")));
         }},
        {.line = 4, .column = 1, .style = Cpi12, .value = [](const PrintContext &c) -> QVariant {
             return QString(QStringLiteral("Endereço: ") + c.text(QStringLiteral("endereco")) +
                            QStringLiteral(", ") + c.text(QStringLiteral("numero")));
         }},
        {.line = 4, .column = 50, .style = Cpi12, .value = [](const PrintContext &c) -> QVariant {
             return QString(QStringLiteral("Telefone: ") + c.text(QStringLiteral("tel1")) + u'/' +
                            c.text(QStringLiteral("tel2")));
         }},
        {.line = 5, .column = 1, .style = Cpi12, .text = QStringLiteral("Bairro..: "),
         .field = QStringLiteral("bairro")},
        {.line = 5, .column = 50, .style = Cpi12, .value = [](const PrintContext &c) -> QVariant {
             return QString(QStringLiteral("Cidade..: ") + c.text(QStringLiteral("cidade")) +
                            QStringLiteral(" - ") + c.text(QStringLiteral("uf")));
         }},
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
    listing.detail.cells = {
        {.column = 1, .style = Cpi12, .field = QStringLiteral("moeda")},
        {.column = 30, .style = Cpi12, .field = QStringLiteral("dtfaturamento"), .mask = Day},
        {.column = 45, .style = Cpi12, .field = QStringLiteral("dtvencimento"), .mask = Day},
        {.column = 70, .align = Align::Right, .style = Cpi12, .field = QStringLiteral("dias"),
         .mask = QStringLiteral("00")},
        {.column = 87, .style = Cpi12, .field = QStringLiteral("vlliq"), .mask = MoneyMask},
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
    auto figure = [](int column, const QString &label, int valueColumn, const QString &field,
                     const QString &mask = MoneyMask) {
        return QList<Cell>{{.column = column, .style = Cpi17, .text = label},
                           {.column = valueColumn, .style = Cpi17, .field = field, .mask = mask}};
    };
    const QString days = QStringLiteral("00");
    return {
        {.cells = {{.column = 1, .style = Cpi12 | Bold, .text = QStringLiteral("Resumo:")}},
         .lead = 1},
        {.cells = figure(1, QStringLiteral("Total em Compras:"), 20, QStringLiteral("compras")) +
                  figure(40, QStringLiteral("Total em Aberto.:"), 60, QStringLiteral("aberto")) +
                  figure(70, QStringLiteral("Total em Atraso.:"), 90, QStringLiteral("atraso"))},
        {.cells = figure(1, QStringLiteral("Total Quitado...:"), 20, QStringLiteral("quitado")) +
                  figure(40, QStringLiteral("Máximo Atraso...:"), 65,
                         QStringLiteral("maxatraso"), days) +
                  figure(70, QStringLiteral("Qtde. Atrasados.:"), 95,
                         QStringLiteral("qtatrasados"), days)},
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
