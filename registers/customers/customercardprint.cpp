#include "registers/customers/customercardprint.h"

using namespace platform;

namespace {

const QString MoneyMask = QStringLiteral("##,##0.00");
const QString Day = QStringLiteral("dd/MM/yyyy");
constexpr int FirstItemLine = 11;
// A row printed below this line is the page's last; the rows go on at the top
// of the next page, which has no header.
constexpr int LastItemLine = 61;
constexpr int ContinuedLine = 2;

bool isPerson(const PrintContext &c)
{
    return c.text(QStringLiteral("tipofj")) == u"F";
}

QList<Cell> top(const QDate &nextVisit)
{
    using namespace Style;
    // Rooms at 17 cpi up to the next field (columns of 12 cpi) or the page's edge.
    const auto text = [](int line, int column, const QString &label, const QString &field, int room) {
        return Cell{.line = line, .column = column, .style = Cpi17, .text = label, .field = field, .room = room};
    };
    return {
        {.line = 2, .column = 46, .align = Align::Centre, .style = Expanded,
         .text = QStringLiteral("Ficha de Cliente")},
        text(4, 5, QStringLiteral("Nome: "), QStringLiteral("cliente"), 130),
        text(5, 5, QStringLiteral("Endereco: "), QStringLiteral("endereco"), 77),
        text(5, 60, QStringLiteral("Cep: "), QStringLiteral("cep"), 52),
        text(6, 5, QStringLiteral("Cidade: "), QStringLiteral("cidade"), 77),
        // The district stops short of the state at column 80: 28 letters at 17 cpi.
        Cell{.line = 6, .column = 60, .style = Cpi17, .text = QStringLiteral("Bairro: "),
             .field = QStringLiteral("bairro"), .room = 28},
        text(6, 80, QStringLiteral("Estado: "), QStringLiteral("uf"), 24),
        {.line = 7, .column = 5, .style = Cpi17, .value = [](const PrintContext &c) {
             return QVariant(isPerson(c) ? QStringLiteral("CPF: ") + c.text(QStringLiteral("cpf"))
                                         : QStringLiteral("CNPJ: ") + c.text(QStringLiteral("cnpj")));
         }, .room = 77},
        {.line = 7, .column = 60, .style = Cpi17, .value = [](const PrintContext &c) {
             return QVariant(isPerson(c) ? QString()
                                         : QStringLiteral("IE: ") + c.text(QStringLiteral("ie")));
         }, .room = 52},
        // The next visit gets a line of its own, below the UF it would otherwise cover.
        {.line = 8, .column = 5, .style = Cpi17,
         .text = QStringLiteral("Prox. Visita: ") + nextVisit.toString(Day)},
        {.line = 9, .column = 2, .style = Cpi12, .text = QStringLiteral("Data Visita")},
        {.line = 9, .column = 15, .style = Cpi12, .text = QStringLiteral("Descricao")},
        {.line = 9, .column = 75, .style = Cpi12, .text = QStringLiteral("Qnt")},
        {.line = 9, .column = 96, .align = Align::Right, .style = Cpi12,
         .text = QStringLiteral("Valor liq.")},
        {.line = 10, .column = 1, .text = QString(96, u'-')},
    };
}

Listing items()
{
    using namespace Style;
    Listing listing;
    listing.bodyFirst = ContinuedLine;
    listing.bodyLast = LastItemLine;
    listing.continuation.cells = {
        {.column = 2, .style = Cpi12, .text = QStringLiteral("Continua")}};
    listing.detail.cells = {
        {.column = 2, .style = Cpi12, .field = QStringLiteral("dtpedido"), .mask = Day, .room = 12},
        // The description stops a column short of the quantity (column 75).
        {.column = 15, .style = Cpi12, .field = QStringLiteral("descricao"), .room = 59},
        {.column = 75, .style = Cpi12, .value = [](const PrintContext &c) {
             return QVariant(printNumber(c.field(QStringLiteral("qt"))).value_or(0));
         },
         .room = 5},
        // From the quantity's end (column 80) to the page's edge.
        {.column = 96, .align = Align::Right, .style = Cpi12, .field = QStringLiteral("vlliq"),
         .mask = MoneyMask, .room = 16},
    };
    listing.total.cells = {
        {.column = 96, .align = Align::Right, .style = Cpi12 | Bold,
         .text = QStringLiteral("Total: "),
         .value = [](const PrintContext &c) { return QVariant::fromValue(c.sum(QStringLiteral("vlliq"))); },
         .mask = MoneyMask, .room = 30}};
    return listing;
}

} // namespace

void printCustomerCard(PrintJob &job, const CustomerCardPrint &data)
{
    job.open();
    printCells(job, top(data.nextVisit), data.customer);
    job.setLine(FirstItemLine);
    const TableRows none({});
    printListing(job, items(), data.items ? *data.items : none, &data.customer);
}
