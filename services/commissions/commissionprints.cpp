#include "services/commissions/commissionprints.h"

#include "app/logincontext.h"
#include "app/reportwindow.h"
#include "app/tfrmmodelo.h"
#include "platform/br/extenso.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/datetime.h"
#include "platform/numbers/format.h"
#include "platform/print/bands.h"
#include "platform/print/printdata.h"
#include "platform/print/roomtext.h"

using namespace platform;

namespace services {

namespace {

const QString kMoney = QStringLiteral("##,##0.00");

QString printedNow(const QDateTime &now)
{
    return DateToStr(now.date()) + u' ' + now.time().toString(QStringLiteral("HH:mm:ss"));
}

// The receipt's lines from 19 to 25, above the town and day.
constexpr int kFirstBodyLine = 19;
constexpr int kLastBodyLine = 25;

// A line of the receipt's body, in its style and its room.
struct BodyLine
{
    QString text;
    int style = Style::Cpi12;
    int room = 96;
};

// What the commission refers to and the company's CNPJ under it, each on its
// line while it fits the page's 96 letters, a longer one wrapping at a word
// onto the lines that follow; then the typed history, at 12 cpi where the
// lines left hold it, else condensed (17 cpi: 137 letters in the page's
// width).
QList<BodyLine> receiptBody(const SettlementReceipt &r)
{
    QList<BodyLine> body;
    for (const QString &line : wrappedText(QStringLiteral("REFERENTE À COMISSÃO DEVIDA PELA EMPRESA: ") + r.fantasia +
                                               QStringLiteral(" - ") + r.razaosocial,
                                           96))
        body.append({line});
    body.append({QString(36, u' ') + QStringLiteral("CNPJ: ") + r.cnpj});
    const QString history = TfrmModelo::StripAccents(r.historico).toUpper();
    const qsizetype left = kLastBodyLine - kFirstBodyLine + 1 - body.size();
    QStringList lines = wrappedText(history, 96);
    if (lines.size() <= left) {
        for (const QString &line : std::as_const(lines))
            body.append({line});
        return body;
    }
    for (const QString &line : wrappedText(history, 137))
        body.append({line, Style::Cpi17, 137});
    return body;
}

} // namespace

bool receiptHoldsHistory(const SettlementReceipt &receipt)
{
    return receiptBody(receipt).size() <= kLastBodyLine - kFirstBodyLine + 1;
}

void printSettlementReceipt(QWidget *parent, const SettlementReceipt &r)
{
    // Only the stamp of when the receipt was printed is the workstation's.
    const QDateTime now = Clock::now();
    const QString paidOn = DateToStr(r.dia);
    PrintJob job(MatrixPrintProfile(QStringLiteral("Recibo de Comissão")));
    job.open();
    const int bold = Style::Bold;
    // The amount in words keeps inside the frame (93 letters from column 2),
    // condensed when it needs more.
    const QString words = u'(' + amountInWords(r.comissao) + u')';
    const bool condensed = words.size() > 93;
    QList<Cell> cells{
        {.line = 2, .column = 48, .align = Align::Centre, .style = Style::Bold | Style::Italic,
         .text = QStringLiteral("RECIBO DE COMISSÃO")},
        {.line = 2, .column = 96, .align = Align::Right, .style = Style::Cpi20,
         .text = QStringLiteral("Emitido por: ") + CurrentLogin},
        {.line = 3, .column = 96, .align = Align::Right, .style = Style::Cpi20,
         .text = QStringLiteral("Emitido em: ") + printedNow(now)},
        {.line = 9, .column = 1, .style = Style::Cpi10, .text = QStringLiteral("EU, ") + r.nome, .room = 80},
        {.line = 10, .column = 1, .style = Style::Cpi10,
         .text = QStringLiteral("DECLARO TER RECEBIDO NO DIA ") + paidOn},
        {.line = 14, .column = 2, .style = bold,
         .text = QStringLiteral("A IMPORTANCIA DE: "),
         .value = [value = r.comissao](const PrintContext &) { return QVariant(FormatFloat(kMoney, value)); },
         .room = 38, .figure = true},
        {.line = 15, .column = 2, .style = condensed ? Style::Cpi17 | Style::Bold : Style::Cpi12 | Style::Bold,
         .text = words, .room = condensed ? 133 : 93},
        {.line = 26, .column = 1, .style = Style::Cpi10, .text = r.cidade + QStringLiteral(", ") + paidOn,
         .room = 80},
        {.line = 29, .column = 1, .style = Style::Cpi10,
         .text = QStringLiteral("ASSINATURA DO VENDEDOR: ") + QString(29, u'_')},
        {.line = 30, .column = 30, .style = bold, .text = r.nome, .room = 67},
        {.line = 31, .column = 30, .style = bold, .text = QStringLiteral("CPF: ") + r.cpf, .room = 67},
    };
    // The body from line 19 down to 25, above the town and day; the window
    // prints no history the receipt does not hold whole
    // (receiptHoldsHistory).
    const QList<BodyLine> body = receiptBody(r);
    for (int i = 0; i < body.size() && kFirstBodyLine + i <= kLastBodyLine; ++i)
        cells.append({.line = kFirstBodyLine + i, .column = 1, .style = body.at(i).style, .text = body.at(i).text,
                      .room = body.at(i).room});
    printCells(job, cells, PrintContext());
    // The amount stands in a double frame.
    job.frame(13, 1, 16, 96);
    job.horizontalRule(13, 1, 96);
    job.horizontalRule(16, 1, 96);
    job.close(parent);
}

void printConference(QWidget *parent, const ReportRows &rows, const ConferenceHeader &header)
{
    constexpr int kFirst = 6;
    constexpr int kLast = 50;
    constexpr int kRight = 150;
    PrintProfile profile = MatrixPrintProfile(QStringLiteral("Relação de Conferência Comissão"));
    profile.lines = kLast;
    profile.columns = kRight;
    profile.paperInches = 13.6; // a wide carriage: 150 columns at 12 characters per inch
    PrintJob job(profile);
    job.onNewPage([&](int page) {
        job.centred(1, 75, QStringLiteral("Relação de Conferência das Comissões"), Style::Expanded);
        job.centred(2, 75, QStringLiteral("Período: ") + header.d1 + QStringLiteral(" a ") + header.d2,
                    Style::Cpi12);
        // Short of "Impresso por:" ending at the right edge.
        job.field(3, 75, 100, QStringLiteral("Vendedor(a): ") + header.vendedor, Style::Cpi12 | Style::Bold,
                  Align::Centre);
        job.right(1, kRight, QStringLiteral("Página %1 de &page&").arg(page), Style::Cpi20);
        job.right(2, kRight, QStringLiteral("Impresso em: ") + printedNow(Clock::now()), Style::Cpi20);
        job.right(3, kRight, QStringLiteral("Impresso por: ") + CurrentLogin, Style::Cpi20);
        const QList<QPair<int, QString>> headings{
            {2, QStringLiteral("Pedido")},      {15, QStringLiteral("Cliente")},
            {30, QStringLiteral("Produto")},    {60, QStringLiteral("Referência")},
            {75, QStringLiteral("Pr. Tabela")}, {85, QStringLiteral("Pr. Unit.")},
            {95, QStringLiteral("Qtde")},       {105, QStringLiteral("% Desc.")},
            {115, QStringLiteral("Total")},     {125, QStringLiteral("% Comiss.")},
            {135, QStringLiteral("Comissão")}};
        for (const auto &[column, text] : headings)
            job.text(4, column, text, Style::Cpi17 | Style::Bold);
        job.horizontalRule(5, 1, kRight);
    });
    job.setBody(kFirst, kLast);
    job.open();
    job.setLine(kFirst);
    // One step down the page; past the body's last line a new page starts
    // back on its first.
    const auto step = [&job] {
        job.nextLine();
        if (job.line() > kLast) {
            job.newPage();
            job.setLine(kFirst);
        }
    };
    Money venda;
    Money comissao;
    const int body = Style::Cpi17;
    for (int row = 0; row < rows.count(); ++row) {
        const int line = job.line();
        const auto text = [&](const QString &field) { return rows.value(row, field).toString(); };
        const auto money = [&](const QString &field) { return Money::fromDouble(rows.value(row, field).toDouble()); };
        // Condensed letters (12/17 of a column) between the bars at 14, 74,
        // 84 and on: each figure keeps to the twelve its cell holds.
        job.field(line, 2, 16, text(QStringLiteral("numped")), body);
        job.field(line, 15, 20, text(QStringLiteral("cliente")), body);
        job.field(line, 30, 30, text(QStringLiteral("descricao")), body);
        job.field(line, 60, 15, text(QStringLiteral("Referencia")), body);
        job.figureText(line, 75, 12, maskedFigure(kMoney, money(QStringLiteral("ptabela"))), body);
        job.figureText(line, 85, 12, maskedFigure(kMoney, money(QStringLiteral("punit"))), body);
        job.figureText(line, 99, 6,
                       FormatFloat(QStringLiteral("##,##0.###"), rows.value(row, QStringLiteral("qt")).toDouble()),
                       body, Align::Right);
        job.figureText(line, 105, 12, maskedFigure(kMoney, rows.value(row, QStringLiteral("desconto")).toDouble()), body);
        job.figureText(line, 115, 12, maskedFigure(kMoney, money(QStringLiteral("vlliq"))), body);
        job.figureText(line, 125, 12, maskedFigure(kMoney, rows.value(row, QStringLiteral("per_comiss")).toDouble()), body);
        job.figureText(line, 135, 12, maskedFigure(kMoney, money(QStringLiteral("comissao"))), body);
        venda += money(QStringLiteral("vlliq"));
        comissao += money(QStringLiteral("comissao"));
        step();
        const bool last = row + 1 == rows.count();
        if (!last && rows.value(row + 1, QStringLiteral("numped")) != rows.value(row, QStringLiteral("numped")))
            job.horizontalRule(job.line(), 1, kRight);
        step();
        for (const int column : {1, 14, 29, 59, 74, 84, 94, 104, 114, 124, 134, 144})
            if (job.line() - 1 >= kFirst)
                job.verticalRule(column, kFirst, job.line() - 1);
    }
    job.horizontalRule(job.line(), 1, kRight);
    step();
    const int bold = Style::Cpi12 | Style::Bold;
    job.field(job.line(), 1, 48, QStringLiteral("Total da Venda: ") + FormatFloat(kMoney, venda), bold);
    job.field(job.line(), 50, 100, QStringLiteral("Total da Comissão: ") + FormatFloat(kMoney, comissao), bold);
    job.close(parent);
}

} // namespace services
