#include "sales/entry/tfrmedicaopedidovenda.h"

#include "app/logincontext.h"
#include "app/tfrmpincipal.h"
#include "app/windownames.h"
#include "core/finance/pendingtitle.h"
#include "core/sales/lostorder.h"
#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/dialogs.h"
#include "platform/numbers/format.h"
#include "platform/numbers/typednumber.h"
#include "sales/entry/ordershown.h"
#include "sales/entry/ordersave.h"
#include "sales/entry/productsaleorder.h"
#include "sales/entry/productsalerules.h"
#include "sales/salesqueries.h"

#include <optional>
#include <QAbstractButton>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::Button;
using platform::Icon;
using platform::Money;
using salesql::reopen;
using salesql::run;
using salesql::text;

namespace {

constexpr auto kLine = R"(
select codprod, qt
from pedidoitens
where numped = :numped
  and coditem = :coditem)";

constexpr auto kDeleteLine = R"(
delete from pedidoitens
where numped = :numped
  and coditem = :coditem)";

constexpr auto kCustomerOfOrder = R"(
update pedido
set codcli = :codcli
where numped = :numped)";

constexpr auto kCustomerOfLines = R"(
update pedidoitens
set codcli = :codcli
where numped = :numped)";

// The title a billed pre-sale still owes goes with its order: the cash desk
// finds it by the order's customer. Titles already split stay whose they are.
constexpr auto kCustomerOfPendingTitle = R"(
update contasreceber
set codcli = :codcli
where numped = :numped
  and parcela = 0
  and ifnull(acertado, 'N') <> 'S')";

constexpr auto kGlobalDiscount = R"(
update pedido
set vltotal = (select ifnull(sum(vlliq), 0) from pedidoitens where numped = :numped),
    vlliquido = (select ifnull(sum(vlliq), 0) from pedidoitens where numped = :numped) - :desconto,
    vldesconto = :desconto
where numped = :numped)";

constexpr auto kOrderNet = "select vlliquido from pedido where numped = :numped";

constexpr auto kLinesNet = "select ifnull(sum(vlliq), 0) from pedidoitens where numped = :numped";

void warn(const QString &message)
{
    platform::Warn(nullptr, message, platform::titles::Atencao);
}

bool confirmed(const QString &question)
{
    return platform::Ask(nullptr, question, platform::titles::Atencao);
}

} // namespace

TfrmEdicaoPedidoVenda::TfrmEdicaoPedidoVenda(QWidget *owner) : TfrmVendaDeProdutos(owner)
{
    setObjectName(QStringLiteral("frmEdicaoPedidoVenda"));
    setWindowTitle(QStringLiteral("Edição de Pedido"));
    // Save keeps the order's own discount and leaves the stock to the lines.
    m_orderDiscount = true;
    BaixaEstoqueVenda = QStringLiteral("N");
    btnAlterar = HeaderButton("btnAlterar", QStringLiteral("Alterar"), 1);
    Button3 = HeaderButton("Button3", QStringLiteral("Altera Cliente"));
    Button4 = HeaderButton("Button4", QStringLiteral("Desconto Global"));
    // Ahead of the product sales form's own header buttons.
    if (auto *header = qobject_cast<QBoxLayout *>(Panel1->layout())) {
        int at = 0;
        for (QPushButton *b : {btnAlterar, Button3, Button4})
            header->insertWidget(at++, b);
    }
    btnNovo->hide();
    btnCancelar->hide();
    onClick(btnAlterar, &TfrmEdicaoPedidoVenda::btnAlterarClick);
    onClick(Button3, &TfrmEdicaoPedidoVenda::Button3Click);
    onClick(Button4, &TfrmEdicaoPedidoVenda::Button4Click);
    setViewing(true);
}

void TfrmEdicaoPedidoVenda::prepare(const ChosenOrder &order)
{
    m_numped = order.numped.toLongLong();
    reloadOrder();
    m_openedSaved = tblPedido->FieldByName(QStringLiteral("Estatistica")).AsString() == u"S";
    Label8->setText(QStringLiteral("Pedido: \n") + QString::number(m_numped));
    Label8->show();
    reopenLists();
    setViewing(true);
}

void TfrmEdicaoPedidoVenda::reloadOrder()
{
    reopen(tblPedido, {{"numped", m_numped}});
    reopen(qryCliente, {{"codcli", tblPedido->FieldByName(QStringLiteral("codcli")).value()}});
}

void TfrmEdicaoPedidoVenda::setViewing(bool viewing)
{
    btnAlterar->setEnabled(viewing);
    btnSair->setEnabled(viewing);
    btnSalvar->setEnabled(!viewing);
    Button3->setEnabled(true);
    Button4->setEnabled(true);
    for (QWidget *w : {static_cast<QWidget *>(DBGrid1), static_cast<QWidget *>(edtCodProd),
                       static_cast<QWidget *>(edtQt), static_cast<QWidget *>(edtVlUnit)})
        w->setEnabled(!viewing);
    btnInserir->setEnabled(false);
}

bool TfrmEdicaoPedidoVenda::refusedWhileEditing()
{
    if (btnAlterar->isEnabled())
        return false;
    warn(QStringLiteral("Não é permitida alterações neste pedido."));
    return true;
}

void TfrmEdicaoPedidoVenda::btnAlterarClick()
{
    if (leftWhenLost() || tblPedido->IsEmpty())
        return;
    tblPedido->Edit();
    setViewing(false);
}

// ---------------------------------------------------------------- the line

void TfrmEdicaoPedidoVenda::edtCodProdExit()
{
    QString code = edtCodProd->text().trimmed();
    if (code.isEmpty())
        code = QStringLiteral("0");
    const int mode = std::max(0, RadioGroup1Items->checkedId());
    // Looking up by reference is the product sales form's own.
    if (mode == 2)
        return;
    if (!lookUpProduct(mode, code)) {
        if (confirmed(QStringLiteral(
                "Este produto não foi encontrado. Deseja procurar em uma lista agora?"))) {
            btnInserir->setEnabled(false);
            openSearch(mode == 0 ? windows::TfrmProcItens : windows::TfrmProcItensEAN13, edtCodProd,
                       [this] {
                           edtCodProdExit();
                           edtQtExit();
                       });
        }
        return;
    }
    edtQt->setText(QStringLiteral("1"));
    edtVlUnit->setText(platform::FormatFloat(
        QStringLiteral("0.00"), qryProduto->FieldByName(QStringLiteral("punit")).AsMoney()));
    btnInserir->setEnabled(true);
}

void TfrmEdicaoPedidoVenda::edtVlUnitExit()
{
    if (edtVlUnit->text().trimmed().isEmpty() || fieldValue(edtVlUnit).isZero())
        edtVlUnit->setText(QStringLiteral("1"));
    if (edtQt->text().trimmed().isEmpty())
        return;
    m_subtotal = fieldValue(edtVlUnit) * fieldValue(edtQt);
    edtVlTotal->setText(platform::FormatFloat(QStringLiteral("##,##0.00"), m_subtotal));
    if (qryProduto->Active() && !qryProduto->IsEmpty())
        profitCheck();
}

bool TfrmEdicaoPedidoVenda::profitCheck()
{
    // The sale price against the full cost, commission apart.
    m_profit =
        productsale::profitOf(productCosts(), fieldValue(edtVlUnit), fieldValue(edtQt), Money());
    if (m_profit.vllucro >= Money())
        return true;
    if (confirmed(QStringLiteral(
            "Valor de venda menor que o custo do produto. Deseja liberar mesmo assim?"))) {
        // The release puts the line into the order itself, or nothing.
        openRelease(windows::TfrmLiberacaoPreco2);
        showTotals();
    }
    btnInserir->setEnabled(false);
    return false;
}

bool TfrmEdicaoPedidoVenda::stockRule() const
{
    return rgTipoPedidoItems->checkedId() == 1 || parameter("VerEstoque") == u"S";
}

// A billed order's pending title owes what its lines now make, written with
// the line that changed them: the window may be left, or the workstation
// stop, before any "Salvar" or "Sair", and the cash desk may split the title
// meanwhile.
void TfrmEdicaoPedidoVenda::followBilledTitle(const productsale::LockedOrder &order)
{
    if (!order.billed || order.pendingTitle.isNull())
        return;
    ordersave::writeBilledTitle(order.pendingTitle,
                                Money::fromDouble(salesql::value(kOrderNet, {{"numped", m_numped}}).toDouble()));
}

bool TfrmEdicaoPedidoVenda::leftWhenLost()
{
    if (m_numped == 0)
        return false;
    const orders::LostOrder lost = orders::lostElsewhere(m_numped, m_openedSaved);
    if (lost.words.isEmpty())
        return false;
    if (tblPedido->State() == platform::DatasetState::Edit || tblPedido->State() == platform::DatasetState::Insert)
        tblPedido->Cancel();
    resetEntryFields(QStringLiteral("0,0"));
    qryProduto->Close();
    warn(lost.words);
    if (lost.gone) {
        // Nothing is left here to see or change.
        close();
        return true;
    }
    reloadOrder();
    reopenLists();
    showTotals();
    setViewing(true);
    return true;
}

void TfrmEdicaoPedidoVenda::btnInserirClick()
{
    if (!qryProduto->Active() || qryProduto->IsEmpty() || leftWhenLost())
        return;
    reopenParameters();
    const Money quantity = fieldValue(edtQt);
    const Money price = fieldValue(edtVlUnit);
    if (parameter("VerEstoque") == u"S" &&
        qryProduto->FieldByName(QStringLiteral("qtestoque")).AsMoney() - quantity < Money() &&
        !confirmed(QStringLiteral("Não há estoque suficiente. Deseja continuar?"))) {
        btnInserir->setEnabled(false);
        return;
    }
    if (qryAtraso->Active() &&
        qryAtraso->FieldByName(QStringLiteral("total")).AsMoney() > Money()) {
        warn(QStringLiteral("Este cliente está em atraso."));
        btnInserir->setEnabled(false);
        return;
    }
    edtCodCliente->setEnabled(false);
    if (!profitCheck())
        return;

    const auto product = [this](const char *field) {
        return qryProduto->FieldByName(text(field)).AsMoney();
    };
    productsale::OrderLine line;
    line.numped = m_numped;
    line.codcli = edtCodCliente->text().trimmed().toLongLong();
    line.codprod = qryProduto->FieldByName(QStringLiteral("codprod")).value();
    line.price = price;
    line.quantity = quantity;
    line.discount = product("punit") - price; // per unit
    // The line's total is its price times its quantity, whatever was held
    // when the price was left.
    line.total = price * quantity;
    line.cost = product("pcusto");
    line.listPrice = product("punit");
    line.profit = m_profit;
    line.commission =
        productsale::lineCommission(price, quantity, product("percomis"), product("percomis"));
    line.codfunc = QVariant();
    const bool lowers = stockRule();
    // A conflict with another workstation runs the whole insertion again.
    bool inserted = false;
    overHeader([&] { inserted = platform::retryOnConflict(nullptr, [&] {
        platform::Transaction transaction;
        const productsale::LockedOrder order = productsale::lockOrder(m_numped);
        if (order.closed()) {
            productsale::tellOrderClosed();
            return false;
        }
        ordersave::stampSaleDate(line.numped, line.codprod);
        ordersave::stampVisit(line.numped, tblPedido->FieldByName(QStringLiteral("codcli")).value());
        productsale::insertLine(line);
        tblPedido->changeOwnRow([&] { productsale::rewriteTotals(m_numped); });
        followBilledTitle(order);
        // Left to the billing, the line's goods are still taken here when
        // the order's rows took its goods already (it was billed, or saved
        // while the Save lowered the stock), as the deletion gives them
        // back: the window may be left by "Sair" without a Save, and the
        // order then holds its lines all the same.
        if (lowers)
            productsale::lowerLineStock(line.codprod, quantity, m_numped, line.codcli);
        else
            stock::settleBilledOrder(m_numped, tblPedido->FieldByName(QStringLiteral("codcli")).value());
        transaction.commit();
        return true;
    }); });
    if (!inserted)
        return;
    reopenLists();
    showCredit(qryTotal->FieldByName(QStringLiteral("TotalLiquido")).AsMoney());
    btnInserir->setEnabled(false);
    rgTipoPedido->setEnabled(false);
}

void TfrmEdicaoPedidoVenda::ExcluirItem1Click()
{
    if (!qryItensPedido->Active() || qryItensPedido->IsEmpty() || leftWhenLost())
        return;
    if (!confirmed(QStringLiteral("Deseja excluir esse item?")))
        return;
    reopenParameters();
    const QVariant coditem = qryItensPedido->FieldByName(QStringLiteral("coditem")).value();
    const LineShown shown = lineShown(*qryItensPedido);
    const bool raises = stockRule();
    QString refusal;
    bool deleted = false;
    overHeader([&] { deleted = platform::retryOnConflict(nullptr, [&] {
        platform::Transaction transaction;
        const productsale::LockedOrder order = productsale::lockOrder(m_numped);
        if (order.closed()) {
            productsale::tellOrderClosed();
            return false;
        }
        // The line goes only as the grid showed it.
        refusal = ordershown::lineChanged(shown.row, shown.reference);
        if (!refusal.isEmpty())
            return false;
        platform::Query line(nullptr);
        line.setSql(text(kLine));
        reopen(&line, {{"numped", m_numped}, {"coditem", coditem}});
        if (line.IsEmpty())
            return false;
        const stock::Line deleted{line.FieldByName(QStringLiteral("codprod")).AsInteger(),
                                  line.FieldByName(QStringLiteral("qt")).AsMoney()};
        run(kDeleteLine, {{"numped", m_numped}, {"coditem", coditem}});
        const QVariant codcli = tblPedido->FieldByName(QStringLiteral("codcli")).value();
        // The line's goods come back only as far as the order's rows took
        // them: an order saved while the billing lowered the stock took none.
        // Left to the billing, they still come back when the rows took them
        // (it was billed, or saved while the Save lowered the stock).
        if (raises)
            stock::takeOffOrderLine(m_numped, deleted, codcli);
        else
            stock::settleBilledOrder(m_numped, codcli);
        tblPedido->changeOwnRow([&] { productsale::rewriteTotals(m_numped); });
        followBilledTitle(order);
        transaction.commit();
        return true;
    }); });
    if (!deleted) {
        tellLineRefused(refusal);
        return;
    }
    reopenLists();
}

// ---------------------------------------------------------------- the order

TfrmEdicaoPedidoVenda::OrderShown TfrmEdicaoPedidoVenda::orderShown() const
{
    OrderShown shown{platform::sql::RowAsRead::of(*tblPedido, QStringLiteral("pedido"), QStringLiteral("numped")),
                     {},
                     Money()};
    if (qryItensPedido->Active()) {
        for (int row = 0; row < qryItensPedido->RecordCount(); ++row) {
            qryItensPedido->readRow(row, [&] {
                shown.lines << lineShown(*qryItensPedido);
                shown.linesNet += qryItensPedido->FieldByName(QStringLiteral("vlliq")).AsMoney();
            });
        }
    }
    return shown;
}

// Empty when the order still is as shown; else what changed, in the clerk's
// words. Run with the order locked.
QString TfrmEdicaoPedidoVenda::orderChanged(const OrderShown &shown) const
{
    if (const QString changed = ordershown::orderChanged(&shown.header, shown.lines); !changed.isEmpty())
        return changed;
    return platform::sql::whatChanged(
        {}, {platform::sql::Figure{QStringLiteral("O total dos itens do pedido"), shown.linesNet, [this] {
                                       return Money::fromDouble(
                                           salesql::value(kLinesNet, {{"numped", m_numped}}).toDouble());
                                   }}});
}

void TfrmEdicaoPedidoVenda::Button3Click()
{
    if (refusedWhileEditing() || leftWhenLost())
        return;
    const QString typed = platform::InputBox(QStringLiteral("Alteração de Cliente"),
                                             QStringLiteral("Digite o Novo Código de Cliente"))
                              .trimmed();
    if (typed.isEmpty())
        return;
    bool number = false;
    const qint64 codcli = typed.toLongLong(&number);
    if (!number || salesql::value(salesql::Customer, {{"codcli", codcli}}).isNull()) {
        warn(QStringLiteral("Cliente inexistente"));
        return;
    }
    // The customer is moved only over the order as the window shows it.
    const OrderShown shown = orderShown();
    QString refusal;
    const bool changed = platform::retryOnConflict(nullptr, [&] {
        platform::Transaction transaction;
        if (!productsale::lockOpenOrder(m_numped))
            return false;
        refusal = orderChanged(shown);
        if (!refusal.isEmpty())
            return false;
        run(kCustomerOfOrder, {{"codcli", codcli}, {"numped", m_numped}});
        run(kCustomerOfLines, {{"codcli", codcli}, {"numped", m_numped}});
        run(kCustomerOfPendingTitle, {{"codcli", codcli}, {"numped", m_numped}});
        transaction.commit();
        return true;
    });
    if (!refusal.isEmpty()) {
        reloadOrder();
        reopenLists();
        warn(ordershown::shownAsNow(refusal));
        return;
    }
    if (!changed)
        return;
    reloadOrder();
}

void TfrmEdicaoPedidoVenda::Button4Click()
{
    if (refusedWhileEditing() || leftWhenLost())
        return;
    const QString typed = platform::InputBox(QStringLiteral("Desconto Global"),
                                             QStringLiteral("Digite o Valor em Reais do Desconto"))
                              .trimmed();
    if (typed.isEmpty())
        return;
    const Money discount = Money::fromDouble(platform::readTypedNumber(typed, platform::TypedNumber::amount()));
    std::optional<Money> above; // the lines' net, when the discount passes it
    // The discount is spread only over the order and its lines as the
    // window shows them.
    const OrderShown shown = orderShown();
    QString refusal;
    const bool given = platform::retryOnConflict(nullptr, [&] {
        platform::Transaction transaction;
        above.reset();
        if (!productsale::lockOpenOrder(m_numped))
            return false;
        refusal = orderChanged(shown);
        if (!refusal.isEmpty())
            return false;
        // Above the lines the net would go below zero, and with it, at
        // "Sair", the order's pending title.
        const Money lines = Money::fromDouble(salesql::value(kLinesNet, {{"numped", m_numped}}).toDouble());
        if (discount > lines) {
            above = lines;
            return false;
        }
        run(kGlobalDiscount, {{"desconto", discount.toDouble()}, {"numped", m_numped}});
        transaction.commit();
        return true;
    });
    if (!refusal.isEmpty()) {
        reloadOrder();
        reopenLists();
        warn(ordershown::shownAsNow(refusal));
        return;
    }
    if (above) {
        warn(QStringLiteral("O desconto não pode passar do total dos itens: R$ %1.")
                 .arg(platform::FormatFloat(QStringLiteral("##,##0.00"), *above)));
        return;
    }
    if (!given)
        return;
    reloadOrder();
    showTotals();
}

void TfrmEdicaoPedidoVenda::btnSalvarClick()
{
    // An order gone or closed elsewhere is said so before anything is asked.
    if (leftWhenLost())
        return;
    TfrmVendaDeProdutos::btnSalvarClick();
    const auto state = tblPedido->State();
    if (state == platform::DatasetState::Edit || state == platform::DatasetState::Insert)
        return;
    // Back to viewing the order as saved: its lines and totals with it.
    reloadOrder();
    reopenLists();
    showTotals();
    setViewing(true);
}

void TfrmEdicaoPedidoVenda::btnSairClick()
{
    // The pending title follows the order's net total, less what its billing
    // netted.
    platform::retryOnConflict(nullptr, [&] {
        platform::Transaction transaction;
        finance::followOrderNet(
            m_numped, Money::fromDouble(salesql::value(kOrderNet, {{"numped", m_numped}}).toDouble()));
        transaction.commit();
    });
    close();
}

// While the order is being changed only its Save ends the change (there is
// no Cancel to give it up): the close box says so rather than doing nothing.
void TfrmEdicaoPedidoVenda::LeaveThroughOwnWay()
{
    if (!btnSair->isEnabled() && btnSalvar->isEnabled()) {
        // Gone or closed elsewhere, there is nothing left to save.
        if (leftWhenLost())
            return;
        warn(QStringLiteral("Salve o pedido antes de sair."));
        return;
    }
    TfrmVendaDeProdutos::LeaveThroughOwnWay();
}

TARVELO_REGISTER_WINDOW(TfrmEdicaoPedidoVenda)
