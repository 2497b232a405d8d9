/*
 * Keeps an order that is typed line by line on screen until it is saved or dropped. The order
 * number held here drives everything: the lines and the sums are read from the database by it, and
 * 0 stands for no order started. A derived screen calls createLines first, since the other methods
 * use the datasets, labels and callback it sets up. Additions and deletions carry the row as it
 * was shown, and a change made elsewhere comes back as an exception that is told to the user after
 * the screen is read again.
 */
#include "fiscal/invoices/typedorderwindow.h"

#include "fiscal/invoices/lineprofit.h"
#include "fiscal/typing/typedorder.h"
#include "platform/application.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/numbers/format.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// The left join keeps a line whose product is no longer registered, with an empty description, so
// the grid lists the same lines that the sums count.
constexpr auto kItens = R"(
select i.coditem, i.codprod, p.descricao, i.qt, i.ptabela, i.punit, i.vldesc, i.vlliq
from pedidoitens i
left join cadprod p on p.codprod = i.codprod
where i.numped = :numped
order by i.coditem)";

// A sum over no rows is null, so ifnull makes an empty order read as 0 volumes and a total of 0.
constexpr auto kTotais = R"(
select ifnull(sum(qt), 0) as volumes, ifnull(sum(vlliq), 0) as total from pedidoitens where numped = :numped)";

} // namespace

TypedOrderWindow::TypedOrderWindow(QWidget *owner) : TfrmModelo(owner) {}

void TypedOrderWindow::createLines(const QList<platform::GridColumn> &columns,
                                   const QString &question, std::function<bool()> typing)
{
    m_question = question;
    m_typing = std::move(typing);
    qryItens = dataset(u"qryItens"_s, QString::fromLatin1(kItens));
    // These names repeat the table, line key and alias used in kItens, so a change to that query
    // must be carried here too.
    qryItens->setShownRows(QStringLiteral("pedidoitens"), QStringLiteral("coditem"),
                           QStringLiteral("i"));
    qryTotais = dataset(u"qryTotais"_s, QString::fromLatin1(kTotais));
    qryTotais->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    lblVolumes = label("lblVolumes");
    lblTotal = label("lblTotal");
    lblPedido = label("lblPedido");
    for (QLabel *l : {lblVolumes, lblTotal, lblPedido})
        l->setMinimumWidth(100);
    grdItens = new platform::DBGrid(this);
    grdItens->setObjectName(u"grdItens"_s);
    grdItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItens->setDataset(qryItens, columns);
    grdItens->setContextMenuPolicy(Qt::ActionsContextMenu);
    ExcluirItem1 = new QAction(u"Excluir Item"_s, grdItens);
    ExcluirItem1->setObjectName(u"ExcluirItem1"_s);
    grdItens->addAction(ExcluirItem1);
    connect(ExcluirItem1, &QAction::triggered, this,
            [this] { platform::guarded([this] { ExcluirItem1Click(); }); });
}

// Both queries are reopened together, so the sums under the grid match its lines after each
// change.
void TypedOrderWindow::showOrder()
{
    platform::sql::reopen(qryItens, {{"numped", m_numped}});
    platform::sql::reopen(qryTotais, {{"numped", m_numped}});
    lblVolumes->setText(
        platform::FormatFloat(u"##,##0.000"_s, qryTotais->FieldByName(u"volumes"_s).AsFloat()));
    lblTotal->setText(
        platform::FormatFloat(u"##,##0.00"_s, qryTotais->FieldByName(u"total"_s).AsFloat()));
    lblPedido->setText(m_numped == 0 ? QString() : u"Pedido: \r"_s + QString::number(m_numped));
}

void TypedOrderWindow::ExcluirItem1Click()
{
    // The screen's own state is asked first; outside typing, or with no line to delete, the click
    // does nothing and no question appears.
    if (!m_typing() || !qryItens->Active() || qryItens->IsEmpty())
        return;
    if (!platform::Ask(this, m_question, platform::titles::Atencao))
        return;
    // Only the line as the grid shows it: one another desk changed meanwhile
    // is told, kept, and shown as it now is.
    try {
        // The highlighted row is taken from the open dataset, so this has to come before showOrder
        // reopens it.
        invoicing::typedorder::deleteLine(m_numped, invoicing::typedorder::lineAsShown(*qryItens, m_numped));
    } catch (const platform::sql::RowChanged &changed) {
        showOrder();
        platform::Warn(this, changed.message(), platform::titles::Atencao);
        return;
    }
    showOrder();
}

bool TypedOrderWindow::addTypedLine(qint64 codcli, const invoicing::typedorder::TypedLine &line,
                                    const invoicing::typedorder::LineMarks &marks, platform::Query &product,
                                    QWidget *insert, const QString &orderChanged)
{
    invoicing::typedorder::Outcome outcome;
    try {
        outcome = invoicing::typedorder::addLine(m_numped, codcli, line, marks);
    } catch (const platform::sql::RowChanged &changed) {
        // The product is read again before the warning opens, so the screen behind the message
        // already shows its present values. The typed line is not retried; the user decides again
        // with the new data in view.
        product.Refresh();
        showProduct();
        insert->setEnabled(!product.IsEmpty());
        platform::Warn(this, changed.message(), platform::titles::Atencao);
        return false;
    }
    // Each outcome other than Done gets the caller's one message, and the order number is kept. On
    // success the lines are not read again here, so the grid stays as it was until showOrder runs.
    if (outcome != invoicing::typedorder::Outcome::Done) {
        platform::Warn(this, orderChanged, platform::titles::Atencao);
        return false;
    }
    return true;
}

invoicing::typedorder::TypedLine TypedOrderWindow::pricedLine(const platform::Query &product, double quantity,
                                                            platform::Money price)
{
    const auto profit =
        invoicing::profit::lineProfit(invoicing::profit::costsOf(product), price.toDouble(), quantity);
    // The line's total is worked from the Money price, while the profit figures are worked from
    // the price as a double.
    invoicing::typedorder::TypedLine line{product.FieldByName(QStringLiteral("codprod")).AsInteger(), quantity, price,
                                          price * quantity};
    line.vllucro = profit.vllucro;
    line.perlucro = profit.perlucro;
    line.vllucroreal = profit.vllucroreal;
    line.perlucroreal = profit.perlucroreal;
    // The product row as displayed travels with the line, which is how a later change to that
    // product can be noticed when the line is added.
    line.shown = {invoicing::typedorder::productAsShown(product)};
    return line;
}

bool TypedOrderWindow::readyToSave(const QString &question, const QString &empty)
{
    if (!platform::Ask(this, question, platform::Title(QStringLiteral("Pegunta"))))
        return false;
    // Reading again before the test means emptiness is judged on the stored lines, not on what the
    // grid last showed. An order found empty never goes on to be saved, whether or not the user
    // agrees to drop it.
    showOrder();
    if (!qryItens->IsEmpty())
        return true;
    if (platform::Ask(this, empty, platform::titles::Atencao))
        dropOrder();
    return false;
}

invoicing::typedorder::Outcome TypedOrderWindow::dropOrder()
{
    const invoicing::typedorder::Outcome outcome = invoicing::typedorder::drop(m_numped);
    // The number is cleared whatever the outcome, and before showOrder, which would otherwise read
    // the old order again and keep its number on the label.
    m_numped = 0;
    resetScreen();
    showOrder();
    return outcome;
}
