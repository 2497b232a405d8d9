/*
 * Cancels orders charged to employees and prints them, as a form in two copies or as a list with
 * count and total. The two queries at the top feed the printing: the caller opens them and passes
 * the rows on, and the print code reads the columns by name, so a column renamed in the SQL must
 * be renamed there too. The cancellation decides on what it reads again under lock, and removes
 * everything in one transaction. Both print functions set the shared SeparatorLine before they
 * draw a rule.
 */
#include "services/employeeorders/employeeorders.h"

#include "app/logincontext.h"
#include "app/reportwindow.h"
#include "app/tfrmmodelo.h"
#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/datetime.h"
#include "platform/numbers/format.h"
#include "platform/print/bands.h"
#include "platform/print/printdata.h"

using namespace platform;
using namespace Qt::StringLiterals;

namespace services {

// The orders closed into a voucher (their Save): one still being typed is
// none of the employee's.
const char *const kEmployeeOrders = R"sql(
select p.numped, p.dtpedido, p.dtvenc, p.vlliquido, p.codfuncdeb, f.nome, f.cpf, f.endereco,
       f.bairro, f.cidade
from pedidosalvo p
join cadfunc f on f.codfunc = p.codfuncdeb
where f.nome like :nome
order by p.dtpedido desc, p.numped desc
)sql";

// A line has to carry the employee's code as well as the order's number, so both parameters must
// be bound.
const char *const kEmployeeOrderLines = R"sql(
select i.codprod, pr.descricao, i.qt, i.punit, i.vlliq
from pedidoitens i
join cadprod pr on pr.codprod = i.codprod
where i.numped = :numped and i.codfuncdeb = :codfuncdeb
order by i.coditem
)sql";

namespace {

// Finds only orders charged to an employee; the number of any other order gives no row. The lock
// holds until the transaction ends, so the order cannot change between the checks and the deletes.
constexpr auto kLockOrder = R"sql(
select dtpedido from pedido where numped = :numped and codfuncdeb is not null for update
)sql";

// The order's voucher, locked: one repaid (at the voucher settlement, which
// books the money she gave back as a settled title) keeps its order.
constexpr auto kRepaidVoucher = R"sql(
select count(*) from vale where numped = :numped and quitado = 'S' for update
)sql";

// Run one after the other with the same single parameter, so a statement added here must use
// :numped and no other.
constexpr const char *kDeletes[] = {
    "delete from pedidoitens where numped = :numped",
    "delete from pedido where numped = :numped",
    "delete from vale where numped = :numped",
    "delete from contaspagar where numped = :numped",
};

const QString kMoney = u"##,##0.00"_s;

// The full width of the page: 8 inches at 12 characters an inch make 96.
QString dashes()
{
    return QString(96, u'-');
}

// A missing date prints as an empty text instead of being converted.
QString dateText(const QVariant &value)
{
    return value.isNull() ? QString() : DateToStr(value.toDate());
}

} // namespace

// All refusals, the one for a changed order included, come before the first write, so a refused
// order keeps its stock, voucher and payable as they were.
Cancellation cancelEmployeeOrder(qint64 numped, const sql::RowAsRead *listed)
{
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&]() -> Cancellation {
        // Made inside the retried function, so that each attempt has its own transaction and
        // repeats every lock and check.
        Transaction transaction;
        Query order(nullptr);
        order.setSql(QString::fromLatin1(kLockOrder));
        order.bind(u"numped"_s, numped);
        order.Open();
        // No row means the order was deleted, or is not charged to an employee; both are reported
        // as Gone.
        if (order.IsEmpty())
            return Cancellation::Gone;
        // The order's day and today by the one clock that dated it, the server's.
        if (order.FieldByName(u"dtpedido"_s).AsDate() != ServerClock::today())
            return Cancellation::NotToday;
        // A count gives one row even when no voucher matches, so the value can be read without
        // testing for an empty result.
        Query repaid(nullptr);
        repaid.setSql(QString::fromLatin1(kRepaidVoucher));
        repaid.bind(u"numped"_s, numped);
        repaid.Open();
        if (repaid.fieldAt(0).AsInteger() > 0)
            return Cancellation::Repaid;
        // whatChanged answers with one of two fixed marks or with a text of its own. The marks are
        // turned into a message with the order's number, any other text is passed on as it is, and
        // an empty one means the order still matches the list. The throw leaves before the commit.
        if (listed) {
            QVariantMap now;
            const QString changed = sql::whatChanged(*listed, now);
            if (changed == sql::kRowChanged || changed == sql::kRowDeleted)
                throw sql::RowChanged(u"O pedido %1 foi alterado em outra estação; nada foi gravado."_s.arg(numped));
            if (!changed.isEmpty())
                throw sql::RowChanged(changed);
        }
        // Done while the order's lines still exist: the call gets only the order's number and the
        // kinds of movement, no quantities, so it must stay ahead of the deletes.
        stock::giveBackOrder(numped, {stock::PutOnOrder, stock::TakenOffOrder});
        for (const char *sql : kDeletes) {
            Query statement(nullptr);
            statement.setSql(QString::fromLatin1(sql));
            statement.bind(u"numped"_s, numped);
            statement.ExecSQL();
        }
        // Reached only after the stock and all four deletes have gone through, so no voucher or
        // payable outlives its order.
        transaction.commit();
        return Cancellation::Cancelled;
    });
}

// Draws the form through one function that is given its top line and returns its last, and that
// last line decides where the second copy goes.
void printEmployeeOrder(QWidget *parent, const ReportRows &order, int row, const ReportRows &lines)
{
    // Reads from the one row of the list that was asked for; the other rows are ignored.
    const auto text = [&](const char *field) { return order.value(row, QString::fromLatin1(field)).toString(); };
    PrintProfile profile = MatrixPrintProfile(u"Pedido de Funcionário"_s);
    PrintJob job(profile);
    job.open();
    const int plain = Style::Cpi12;
    const auto copy = [&](int top) {
        const auto at = [top](int line) { return top + line - 1; };
        job.centred(at(1), 45, u"Pedido de Funcionário"_s, Style::Expanded);
        job.centred(at(2), 45, u"Data: "_s + dateText(order.value(row, u"dtpedido"_s)), plain);
        job.centred(at(3), 45, u"Impresso por: "_s + CurrentLogin, plain);
        const QList<QPair<QString, QString>> heading{{u"Pedido.....:"_s, text("numped")},
                                                     {u"Funcionário:"_s, text("nome")},
                                                     {u"Endereço...:"_s, text("endereco")},
                                                     {u"Bairro.....:"_s, text("bairro")},
                                                     {u"CPF........:"_s, text("cpf")}};
        int line = at(5);
        for (const auto &[caption, value] : heading) {
            job.text(line, 1, caption, plain);
            // To the page's edge (96 columns at 12 cpi).
            job.field(line, 14, 83, value, plain);
            ++line;
        }
        job.text(at(10), 1, SeparatorLine);
        const QList<QPair<int, QString>> columns{{1, u"Código"_s}, {14, u"Descrição dos Produtos"_s},
                                                 {60, u"Qtde"_s}, {70, u"Vl. Unit."_s}, {90, u"Total"_s}};
        for (const auto &[column, caption] : columns)
            job.text(at(11), column, caption, plain);
        job.text(at(12), 1, SeparatorLine);
        line = at(13);
        for (int i = 0; i < lines.count(); ++i, ++line) {
            job.text(line, 1, lines.value(i, u"codprod"_s).toString(), plain);
            // The description stops a column short of "Qtde" (column 60).
            job.field(line, 14, 45, lines.value(i, u"descricao"_s).toString(), plain);
            // A blank past the description's 45 letters.
            job.figure(line, 64, 5, u"0.###"_s, lines.value(i, u"qt"_s).toDouble(), plain, Align::Right);
            // The price has columns 69 to 86 and the total 88 to 96, which leaves a blank between
            // them and ends at the page's edge.
            job.figure(line, 69, 18, kMoney, lines.value(i, u"punit"_s).toDouble(), plain);
            job.figure(line, 88, 9, kMoney, lines.value(i, u"vlliq"_s).toDouble(), plain);
        }
        job.text(line, 1, SeparatorLine);
        job.text(line + 1, 60, u"Total...: "_s, Style::Cpi12 | Style::Bold);
        job.figure(line + 1, 88, 9, kMoney, order.value(row, u"vlliquido"_s).toDouble(),
                   Style::Cpi12 | Style::Bold);
        // Shares its line with the total, which starts at column 60.
        job.text(line + 1, 1, u"Forma de Pagamento: Vale"_s, plain);
        job.text(line + 2, 1, u"Vencimento........: "_s + dateText(order.value(row, u"dtvenc"_s)), plain);
        job.centred(line + 5, 45, QString(44, u'_'), plain);
        // Centred on the page: its whole width (96 columns at 12 cpi).
        job.field(line + 6, 45, 88, text("nome"), plain, Align::Centre);
        job.centred(line + 7, 45, u"CPF: "_s + text("cpf"), plain);
        return line + 7;
    };
    // Must come before the first copy, which prints this text as its rules.
    SeparatorLine = dashes();
    const int end = copy(1);
    // The second copy stands on line 33 under a rule; an order too long for
    // that puts it on a page of its own rather than over the first.
    if (end <= 32) {
        job.text(33, 1, SeparatorLine);
        copy(34);
    } else {
        job.newPage();
        copy(1);
    }
    job.close(parent);
}

void printEmployeeOrders(QWidget *parent, const ReportRows &orders)
{
    // Set first, because the header and total cells below are filled from it.
    SeparatorLine = dashes();
    Listing listing;
    // The room of each detail cell follows from this pitch. From column 1 to 10 there are nine
    // columns, 90/120 inch, where twelve letters take 84/120 and a thirteenth would touch the next
    // text.
    const int small = Style::Cpi17;
    const QList<QPair<int, QString>> headings{{1, u"Dt.Pedido"_s}, {10, u"Vencimento"_s}, {20, u"Pedido"_s},
                                              {30, u"Nome"_s},      {77, u"CPF"_s},         {90, u"Valor"_s}};
    for (const auto &[column, caption] : headings)
        listing.pageHeader.append({.line = 4, .column = column, .style = small, .text = caption});
    listing.pageHeader.append({.line = 5, .column = 1, .text = SeparatorLine});
    // 17 cpi (seven 1/120 inch a letter) on columns of 12 cpi (ten): each
    // text up to the next, a blank between (the name short of the CPF at
    // column 77); the value up to the page's last column, by the figure rule.
    listing.detail.cells = {
        {.column = 1, .style = small, .field = u"dtpedido"_s, .room = 12},
        {.column = 10, .style = small, .field = u"dtvenc"_s, .room = 14},
        {.column = 20, .style = small, .field = u"numped"_s, .room = 14},
        {.column = 30, .style = small, .field = u"nome"_s, .room = 66},
        {.column = 77, .style = small, .field = u"cpf"_s, .room = 18},
        {.column = 90, .style = small, .field = u"vlliquido"_s, .mask = kMoney, .room = 10},
    };
    const int bold = Style::Cpi12 | Style::Bold;
    // Count and sum are given as functions because they depend on the rows, which printListing
    // gets only later. The sum goes by field name and so needs vlliquido among the columns. Both
    // stand on the line under the rule.
    listing.total.cells = {
        {.column = 1, .text = SeparatorLine},
        {.line = 1, .column = 1, .style = bold, .text = u"Quantidade:"_s},
        {.line = 1, .column = 15, .style = bold,
         .value = [](const PrintContext &c) { return QVariant(c.count()); }, .mask = u"00"_s, .room = 59},
        {.line = 1, .column = 75, .style = bold, .text = u"Total:"_s},
        {.line = 1, .column = 88, .style = bold,
         .value = [](const PrintContext &c) { return QVariant::fromValue(c.sum(u"vlliquido"_s)); },
         .mask = kMoney, .room = 9},
    };
    PrintJob job(MatrixPrintProfile(u"Relação de Pedidos"_s));
    printListing(job, listing, orders);
    job.close(parent);
}

} // namespace services
