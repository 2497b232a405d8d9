#include "sales/prints/orderlistprint.h"

#include "app/logincontext.h"
#include "app/tfrmmodelo.h"
#include "platform/numbers/format.h"

using namespace platform;

namespace {

// A page of 66 lines whose body ends at line 63, as every listing of the
// system: the rows start a new page beyond it.
constexpr int kFirstLine = 9;
constexpr int kLastLine = 63;
constexpr int kPageLines = 66;
const QString kMoney = QStringLiteral("##,##0.00");

void printHeader(PrintJob &job, const OrderListReport &report, int page)
{
    job.centred(1, 70, QStringLiteral("Relação de Pedidos"), Style::Expanded);
    job.centred(2, 70, QStringLiteral("Período: ") + report.period, Style::Cpi12);
    job.centred(3, 70, QStringLiteral("Tipo de Pedido: ") + report.kindTitle, Style::Cpi12);
    job.centred(4, 70, QStringLiteral("Tipo de Fatura: ") + report.billingTitle, Style::Cpi12);
    job.centred(5, 70, QStringLiteral("Vendedor: ") + report.salespersonTitle, Style::Cpi12 | Style::Bold);
    const int titles = Style::Cpi17 | Style::Bold;
    job.text(7, 1, QStringLiteral("DATA"), titles);
    job.text(7, 15, QStringLiteral("PEDIDO"), titles);
    job.text(7, 25, QStringLiteral("CÓDIGO"), titles);
    job.text(7, 35, QStringLiteral("CLIENTE"), titles);
    job.text(7, 75, QStringLiteral("TELEFONE"), titles);
    job.right(7, 140, QStringLiteral("VALOR"), titles);
    job.horizontalRule(8, 1, 140);
    job.right(1, 140, QStringLiteral("   Página: ") + QString::number(page) + QStringLiteral(" de &page&"),
              Style::Cpi12);
    job.right(2, 140, QStringLiteral("   Impresso por: ") + CurrentLogin, Style::Cpi20);
    job.right(3, 140,
              QStringLiteral("   Impresso em: ") + job.now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
              Style::Cpi20);
}

// The phones that hold a number, each after a blank.
QString phones(const PrintContext &c)
{
    QString text;
    for (const char *field : {"tel1", "tel2", "tel3"}) {
        const QString phone = c.text(QString::fromLatin1(field));
        if (TfrmModelo::DigitsOnly(phone).toLongLong() > 0)
            text += u' ' + phone;
    }
    return text;
}

} // namespace

PrintProfile orderListProfile()
{
    return PrintProfile{.title = QStringLiteral("Relação de Pedidos"), .lines = kPageLines,
                        .columns = 140, .cpi = 20, .linesPerInch = 8};
}

void printOrderList(PrintJob &job, const OrderListReport &report, const ReportRows &rows,
                    const ReportRows &totals)
{
    job.onNewPage([&job, &report](int page) { printHeader(job, report, page); });
    job.setBody(kFirstLine, kLastLine);
    job.open();
    job.setLine(kFirstLine);
    const int style = Style::Cpi17;
    for (int row = 0; row < rows.count(); ++row) {
        const PrintContext c(rows, row);
        const int line = job.line();
        job.text(line, 1, c.text(QStringLiteral("dtpedido")), style);
        job.text(line, 15, c.text(QStringLiteral("numped")), style);
        job.text(line, 25, c.text(QStringLiteral("codcli")), style);
        job.field(line, 35, 30, c.text(QStringLiteral("cliente")), style);
        // Columns of 20 cpi (six 1/120 inch) under letters of 17 (seven): the
        // phones keep clear of a value of twelve letters ending at 140, a blank
        // between; three phones, too many for that room, print whole at 20 cpi.
        const QString phoneText = phones(c);
        if (phoneText.size() <= 43)
            job.field(line, 75, 43, phoneText, style);
        else
            job.field(line, 75, 50, phoneText, Style::Cpi20);
        const QString value = FormatFloat(kMoney, c.money(QStringLiteral("vlliquido")));
        job.field(line, 140, 12, value.rightJustified(10), style, Align::Right);
        job.advance();
    }
    job.horizontalRule(job.line(), 1, 140);
    job.advance();
    const PrintContext total(totals, 0);
    const int bold = Style::Cpi17 | Style::Bold;
    job.text(job.line(), 1,
             QStringLiteral("QUANTIDADE: ") +
                 FormatFloat(QStringLiteral("00"), double(total.integer(QStringLiteral("quantidade")))),
             bold);
    // The total ends at the page's last column, whole by the figure rule.
    job.figureText(job.line(), 140, 40, QStringLiteral("TOTAL: ") + FormatFloat(kMoney, total.money(QStringLiteral("Valor"))),
                   bold, Align::Right, Qt::black, 7);
    job.onNewPage({});
}
