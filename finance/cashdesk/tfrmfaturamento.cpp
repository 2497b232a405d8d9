/*
 * Runs the cashier's billing window over three tabs: orders to bill, billed orders whose title is
 * still pending, and the day's receipts. Billing turns a row of the first list into one of the
 * second, from where it is split, reconciled or reversed. Several actions carry the rows as the
 * lists showed them, and the cashdesk functions refuse when these have changed at another
 * workstation. Most actions end in refreshLists, which rereads all three tabs. Rows are picked by
 * the current position in a query, so values are copied out before a refresh.
 */
#include "finance/cashdesk/tfrmfaturamento.h"

#include "app/actionlist.h"
#include "app/charcase.h"
#include "app/formlayout.h"
#include "app/handoffs.h"
#include "app/tfrmpincipal.h"
#include "app/windownames.h"
#include "finance/cashdesk/billing.h"
#include "finance/cashdesk/cashday.h"
#include "core/finance/holderlog.h"
#include "core/finance/moneyplaces.h"
#include "platform/radiogroup.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/windowregistry.h"

#include <QAction>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using platform::Button;
using platform::Icon;
using platform::Money;
namespace cashdesk = finance::cashdesk;

namespace {

// Quotes are never billed here; an order without a status is no quote.
constexpr auto kToBill = R"(
select pedido.dtpedido, pedido.numped, pedido.codcli, cadcliente.cliente, pedido.vlliquido,
       cadcliente.ContaCorrente, cadcliente.PrazoContaCorrente, pedido.VLCOMISSAO,
       pedido.PERCCOMISS, pedido.codfunc
from pedido
join cadcliente on cadcliente.codcli = pedido.codcli
where pedido.Estatistica = 'S'
  and pedido.dtfatura is null
  and (pedido.status is null or pedido.status <> 'O')
  and cadcliente.cliente like :nome
  and (:pedido is null or pedido.numped = :pedido)
order by pedido.dtpedido, cadcliente.cliente)";

// Shared by the list and by its totals, so the count and the sum cover exactly the rows shown: a
// condition added here changes both. The join asks for the same customer on title and order, so a
// pair that disagrees is not listed. A null acertado fails the <> test and is left out too.
constexpr auto kPendingWhere = R"(
from contasreceber
join cadcliente on cadcliente.codcli = contasreceber.codcli
join pedido on pedido.numped = contasreceber.numped and pedido.codcli = contasreceber.codcli
where contasreceber.parcela = 0
  and contasreceber.acertado <> 'S'
  and contasreceber.dtfaturamento is not null
  and pedido.Estatistica = 'S'
  and cadcliente.cliente like :nome
  and (:pedido is null or contasreceber.numped = :pedido))";

constexpr auto kPendingColumns = R"(
select contasreceber.codrec, contasreceber.numped, contasreceber.codcli, contasreceber.vlliq,
       contasreceber.moeda, cadcliente.cliente, pedido.numnota)";

// Over no rows a sum is null, so ifnull makes the total of an empty list 0.
constexpr auto kPendingTotals = "select count(*) quantidade, ifnull(sum(contasreceber.vlliq), 0) total";

// Ordered by code because only the first row is used, by the row colours of DBGrid2: with several
// species of this type the lowest code counts.
constexpr auto kBordero = "select * from cadmoeda where tipo = 'BD' order by codmoeda";

// Orders of which billing writes the commission into the titles by value.
constexpr auto kSafeCommission1 = R"(
update pedido set codfunc = 0, VLCOMISSAO = 0, PERCCOMISS = 0
where codfunc is null and dtfatura is null)";
// Run after the first repair, which has already zeroed the orders without an employee. This one
// reaches those that have an employee but no commission value, and keeps their codfunc. Billed
// orders are left alone by both.
constexpr auto kSafeCommission2 = R"(
update pedido set VLCOMISSAO = 0, PERCCOMISS = 0
where VLCOMISSAO is null and dtfatura is null)";

const QString kMoney = QStringLiteral("##,##0.00");

// Both search boxes are made here so that they behave alike: typed text is turned to upper case
// before it reaches bindSearch.
QLineEdit *searchField(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    setCharCase(e, CharCase::Upper);
    e->setMinimumWidth(320);
    return e;
}

// The item is the index in the radio groups, 0 for Nome and 1 for Pedido. bindSearch is told the
// same through itemIndex() == 1, so the order of the two captions must not change.
QString prompt(int item)
{
    return item == 1 ? QStringLiteral("Digite o Número do Pedido do Cliente Desejado:")
                     : QStringLiteral("Digite o Nome do Cliente Desejado:");
}

// The search text as the list's parameters: a name's beginning, or an order.
void bindSearch(platform::Query *q, const QString &text, bool byOrder)
{
    // toLongLong sets the flag, so text that is no number is told apart from a real 0. By order,
    // "1234" binds 1234 and "12a" binds -1; an empty box binds -1 as well and lists nothing.
    bool number = false;
    const qint64 numped = text.trimmed().toLongLong(&number);
    // The filter not in use is made to pass: by order the name is "%", which fits every name, and
    // by name the order is null, which the ":pedido is null" test lets through. Both parameters
    // are bound each time, so nothing of the previous search stays behind.
    q->bind(QStringLiteral("nome"), byOrder ? QStringLiteral("%") : platform::likePrefix(text));
    // An order number that does not read finds no order.
    q->bind(QStringLiteral("pedido"), !byOrder ? QVariant() : QVariant(number ? numped : -1));
}

} // namespace

// PageControl1 exists only after layOut, so connectHandlers cannot come before it. The first two
// lists are filled at the end, by calling the radio handlers directly; the receipts are not read
// here but at the first refresh, such as a change of tab.
TfrmFaturamento::TfrmFaturamento(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmFaturamento"));
    setWindowTitle(QStringLiteral("Faturamento"));
    createControls();
    createCashDayControls();
    layOut();
    connectHandlers();
    // Both repairs come before the first reading of the orders, so the list, and the billing
    // started from it, meet commission values instead of nulls.
    cashdesk::run(kSafeCommission1, {});
    cashdesk::run(kSafeCommission2, {});
    // Opened before RadioGroup2Click fills the pending list, whose row colours look up the species
    // in it. It is not read again while the window lives.
    qryMoedaBordero->Open();
    PageControl1->setCurrentIndex(0);
    RadioGroup1->setItemIndex(0);
    RadioGroup2->setItemIndex(0);
    RadioGroup1Click();
    RadioGroup2Click();
}

void TfrmFaturamento::createControls()
{
    qryFaturar = dataset(QStringLiteral("qryFaturar"), QString::fromLatin1(kToBill));
    qryFaturar->setShownRows(QStringLiteral("pedido"), QStringLiteral("numped"));
    // The column text comes first and the shared condition after it; both begin with a line break,
    // so the joined words cannot run together. Ordering by codrec within the customer keeps the
    // titles of one customer in a steady order.
    qryPendentes = dataset(QStringLiteral("qryPendentes"),
                           QString::fromLatin1(kPendingColumns) + QString::fromLatin1(kPendingWhere) +
                               QStringLiteral("\norder by cadcliente.cliente, contasreceber.codrec"));
    qryPendentes->setShownRows(QStringLiteral("contasreceber"), QStringLiteral("codrec"));
    qryTotalPendentes = dataset(QStringLiteral("qryTotalPendentes"),
                                QString::fromLatin1(kPendingTotals) + QString::fromLatin1(kPendingWhere));
    // A count and a sum stand for no single row, so there is no table and key to name as for the
    // lists. The same holds for the totals by species and for the day's total below.
    qryTotalPendentes->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryTotalPendentes->setDisplayFormat(QStringLiteral("quantidade"), QStringLiteral("00"));
    qryTotalPendentes->setDisplayFormat(QStringLiteral("total"), kMoney);
    qryMoedaBordero = dataset(QStringLiteral("qryMoedaBordero"), QString::fromLatin1(kBordero));
    qryMoedaBordero->setShownRows(QStringLiteral("cadmoeda"), QStringLiteral("codmoeda"));
    qryAnalitico = dataset(QStringLiteral("qryAnalitico"), QString::fromLatin1(cashdesk::kCashDayTitles));
    qryAnalitico->setShownRows(QStringLiteral("contasreceber"), QStringLiteral("codrec"),
                               QStringLiteral("r"));
    qrySintetico = dataset(QStringLiteral("qrySintetico"), QString::fromLatin1(cashdesk::kCashDaySpecies));
    qrySintetico->setShowsNoRows(QStringLiteral("totais por grupo"));
    // The total is wrapped as a scalar subquery, which gives one row with a column named total.
    // The display format and lblTotalFaturamento both rely on that name.
    qryTotalFaturamento = dataset(QStringLiteral("qryTotalFaturamento"),
                                  QStringLiteral("select (") + QString::fromLatin1(cashdesk::kCashDayTotal) +
                                      QStringLiteral(") total"));
    qryTotalFaturamento->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryTotalFaturamento->setDisplayFormat(QStringLiteral("total"), QStringLiteral("R$ ##,##0.00"));

    lblHora = label("lblHora");
    QFont big = lblHora->font();
    big.setPointSize(20);
    big.setBold(true);
    lblHora->setFont(big);
    lblHora->setStyleSheet(QStringLiteral("color: maroon"));
    btnRecebimentos = HeaderButton("btnRecebimentos", QStringLiteral("Recebimentos de Títulos em Aberto"));
    btnEncerrar = HeaderButton("btnEncerrar", QStringLiteral("Encerrar Caixa"));
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    // The receipts follow the main window's command and the profile's right.
    if (frmPincipal)
        frmPincipal->Action1->bind(btnRecebimentos, QStringLiteral("OpRecebimentos"));
    else
        btnRecebimentos->setEnabled(false);
    // Owned by the window, so the ticking ends with it. It is started in connectHandlers, once
    // there is a slot for it.
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);

    Label26 = label("Label26", prompt(0));
    edtCliente = searchField(this, "edtCliente");
    RadioGroup1 = new platform::RadioGroup("RadioGroup1", QStringLiteral("Filtros:"),
                                 {QStringLiteral("Nome"), QStringLiteral("Pedido")}, 2, this);
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setDataset(qryFaturar, {gridColumn(QStringLiteral("dtpedido"), QStringLiteral("Dt.Pedido"), 80),
                                     gridColumn(QStringLiteral("numped"), QStringLiteral("Pedido"), 70),
                                     gridColumn(QStringLiteral("codcli"), QStringLiteral("Cód.Cliente"), 80),
                                     gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 300),
                                     gridColumn(QStringLiteral("vlliquido"), QStringLiteral("Vl. Total"), 90, kMoney)});
    // Yellow marks a conta-corrente customer, the same test on which GerarClick announces an
    // automatic debit before billing.
    DBGrid1->datasetModel()->rowStyle = [](const platform::Query &q, int) {
        platform::RowStyle style;
        if (q.FieldByName(QStringLiteral("ContaCorrente")).AsString() == u"S")
            style.background = QColor(Qt::yellow);
        return style;
    };
    // With this policy Qt shows no menu of its own and only emits customContextMenuRequested;
    // connectHandlers answers it by opening PopupMenu1.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(DBGrid1);
    Gerar1 = PopupMenu1->addAction(QStringLiteral("Gerar"));
    Gerar1->setObjectName(QStringLiteral("Gerar1"));
    AlterarCliente1 = PopupMenu1->addAction(QStringLiteral("Alterar Cliente"));
    AlterarCliente1->setObjectName(QStringLiteral("AlterarCliente1"));

    Label27 = label("Label27", prompt(0));
    edtNome = searchField(this, "edtNome");
    RadioGroup2 = new platform::RadioGroup("RadioGroup2", QStringLiteral("Filtros:"),
                                 {QStringLiteral("Nome"), QStringLiteral("Pedido")}, 2, this);
    DBGrid2 = new platform::DBGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be marked for ConciliarSelecionadosClick alone. The other commands of this
    // menu work on the current row, however many are marked.
    DBGrid2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid2->setToolTip(
        QStringLiteral("Para acertar o recebimento tem que clicar o botão direito no pedido desejado."));
    DBGrid2->setDataset(qryPendentes, {gridColumn(QStringLiteral("codrec"), QStringLiteral("Lançamento"), 80),
                                       gridColumn(QStringLiteral("numped"), QStringLiteral("Pedido"), 70),
                                       gridColumn(QStringLiteral("numnota"), QStringLiteral("Nota"), 60),
                                       gridColumn(QStringLiteral("codcli"), QStringLiteral("Cód.Cliente"), 80),
                                       gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 300),
                                       gridColumn(QStringLiteral("vlliq"), QStringLiteral("Total"), 90, kMoney)});
    // Looks up the bordero species for each row drawn. If there is none the variant stays invalid
    // and no row is marked.
    DBGrid2->datasetModel()->rowStyle = [this](const platform::Query &q, int) {
        platform::RowStyle style;
        const QVariant bordero =
            qryMoedaBordero->Active() && !qryMoedaBordero->IsEmpty()
                ? qryMoedaBordero->FieldByName(QStringLiteral("codmoeda")).value()
                : QVariant();
        // A title without a species is left plain instead of being compared. With a bordero
        // species of 7, a title of species 7 turns yellow and bold and one of species 3 does not.
        if (bordero.isValid() && !q.FieldByName(QStringLiteral("moeda")).IsNull() &&
            q.FieldByName(QStringLiteral("moeda")).AsInteger() == bordero.toLongLong()) {
            style.background = QColor(Qt::yellow);
            style.foreground = QColor(Qt::black);
            style.bold = true;
        }
        return style;
    };
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu2 = new QMenu(DBGrid2);
    ParcelarPedido1 = PopupMenu2->addAction(QStringLiteral("Parcelar Pedido"));
    ParcelarPedido1->setObjectName(QStringLiteral("ParcelarPedido1"));
    ConciliarCliente1 = PopupMenu2->addAction(QStringLiteral("Conciliar Pedidos deste Cliente"));
    ConciliarCliente1->setObjectName(QStringLiteral("ConciliarCliente1"));
    ConciliarSelecionados1 = PopupMenu2->addAction(QStringLiteral("Conciliar Pedidos Selecionados"));
    ConciliarSelecionados1->setObjectName(QStringLiteral("ConciliarSelecionados1"));
    PopupMenu2->addSeparator();
    Estornar1 = PopupMenu2->addAction(QStringLiteral("Estornar Lançamento"));
    Estornar1->setObjectName(QStringLiteral("Estornar1"));

    // Both labels read the one row of qryTotalPendentes, so edtNomeChange updates them merely by
    // reopening that query.
    lblQuantidade = boundLabel("lblQuantidade", qryTotalPendentes, QStringLiteral("quantidade"));
    lblTotal = boundLabel("lblTotal", qryTotalPendentes, QStringLiteral("total"));
    for (QLabel *l : {lblQuantidade, lblTotal}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(100);
        l->setFrameShape(QFrame::StyledPanel);
    }
}

void TfrmFaturamento::createCashDayControls()
{
    btnAtualizar = new QPushButton(QStringLiteral("Atualizar"), this);
    btnAtualizar->setObjectName(QStringLiteral("btnAtualizar"));
    SpeedButton2 = new QPushButton(QStringLiteral("Imprimir"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    DBGrid4 = new platform::DBGrid(this);
    DBGrid4->setObjectName(QStringLiteral("DBGrid4"));
    DBGrid4->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The row colours below also read dtquitacao and dtfaturamento, which are not columns here:
    // the query has to go on selecting both.
    DBGrid4->setDataset(qryAnalitico, {gridColumn(QStringLiteral("numped"), QStringLiteral("Pedido"), 70),
                                       gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 280),
                                       gridColumn(QStringLiteral("nomemoeda"), QStringLiteral("Moeda"), 150),
                                       gridColumn(QStringLiteral("vlliq"), QStringLiteral("Total"), 90, kMoney),
                                       gridColumn(QStringLiteral("parcela"), QStringLiteral("Parc"), 45),
                                       gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Venc."), 85)});
    // A title received on another day than it was billed: an older title paid today.
    DBGrid4->datasetModel()->rowStyle = [](const platform::Query &q, int) {
        platform::RowStyle style;
        const platform::Field &paid = q.FieldByName(QStringLiteral("dtquitacao"));
        // A title not yet paid has no date to compare and stays plain. Billed on the 3rd and paid
        // on the 5th it turns blue; billed and paid on the 3rd it does not.
        if (!paid.IsNull() && paid.AsDate() != q.FieldByName(QStringLiteral("dtfaturamento")).AsDate())
            style.foreground = QColor(Qt::blue);
        return style;
    };
    DBGrid4->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu4 = new QMenu(DBGrid4);
    LancarAbastecimento1 = PopupMenu4->addAction(QStringLiteral("Lançar Abastecimento"));
    LancarAbastecimento1->setObjectName(QStringLiteral("LancarAbastecimento1"));
    LancarSangria1 = PopupMenu4->addAction(QStringLiteral("Lançar Sangria"));
    LancarSangria1->setObjectName(QStringLiteral("LancarSangria1"));
    DBGrid3 = new platform::DBGrid(this);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    DBGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid3->setDataset(qrySintetico, {gridColumn(QStringLiteral("nomemoeda"), QStringLiteral("Moeda"), 200),
                                       gridColumn(QStringLiteral("total"), QStringLiteral("Total"), 100, kMoney)});
    DBGrid3->datasetModel()->rowStyle = [](const platform::Query &, int row) {
        platform::RowStyle style;
        // Record numbers count from one: the first row is odd.
        const bool odd = row % 2 == 0;
        // Row 0 is drawn white on grey, row 1 black on white, and so on by turns. The text colour
        // changes with the ground so that it stays readable on the grey.
        style.background = odd ? QColor(Qt::gray) : QColor(Qt::white);
        style.foreground = odd ? QColor(Qt::white) : QColor(Qt::black);
        return style;
    };
    lblTotalFaturamento = boundLabel("lblTotalFaturamento", qryTotalFaturamento, QStringLiteral("total"));
    lblTotalFaturamento->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotalFaturamento->setMinimumWidth(140);
    lblTotalFaturamento->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    lblTotalFaturamento->setFrameShape(QFrame::StyledPanel);
    QFont bold = lblTotalFaturamento->font();
    bold.setBold(true);
    lblTotalFaturamento->setFont(bold);
}

void TfrmFaturamento::layOut()
{
    setClientSize(900, 560);
    LayOutHeaderButtons({btnRecebimentos, btnEncerrar, btnSair});
    using namespace layout;
    auto *note = new QLabel(QStringLiteral("Obs.: Para gerar o pedido tem que clicar duas vezes ou clicar "
                                           "com o botão direito no pedido desejado."),
                            this);
    // The order of the tabs is relied on elsewhere: showPendingOf goes to index 1, the pending
    // titles, and the constructor to index 0. The name given to Tabs is the one the tab widget is
    // found by afterwards.
    VBox{HBox{lblHora, Stretch{}},
         Tabs{"PageControl1",
              {{QStringLiteral("Listagem"),
                VBox{HBox{VBox{Label26, edtCliente}, RadioGroup1, Stretch{}}, Item(DBGrid1), note}},
               {QStringLiteral("Faturados Pendentes"),
                VBox{HBox{VBox{Label27, edtNome}, RadioGroup2, Stretch{}}, Item(DBGrid2),
                     HBox{Stretch{}, Form{{u"Quantidade:", lblQuantidade, u"Total:", lblTotal}}}}},
               {QStringLiteral("Valores Recebidos"),
                VBox{HBox{label("Label40", QStringLiteral("Valores Recebidos Analíticos")), Stretch{},
                          btnAtualizar, SpeedButton2},
                     Item(DBGrid4), label("Label41", QStringLiteral("Valores Recebidos Sintéticos")),
                     HBox{Item(DBGrid3),
                          Form{{u"Total do Faturamento", lblTotalFaturamento}}}}}}}}
        .attachTo(Panel2);
    // The layout makes the tab widget itself, so its pointer can be fetched only after attachTo,
    // by object name. Until here PageControl1 cannot be used.
    PageControl1 = Panel2->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
}

void TfrmFaturamento::connectHandlers()
{
    onClick(btnSair, &TfrmFaturamento::btnSairClick);
    onClick(btnEncerrar, &TfrmFaturamento::btnEncerrarClick);
    onClick(btnAtualizar, &TfrmFaturamento::btnAtualizarClick);
    onClick(SpeedButton2, &TfrmFaturamento::SpeedButton2Click);
    // The position arrives in the coordinates of the grid's viewport, as for any Qt scroll area,
    // so it is mapped from the viewport and not from the grid; otherwise the menu would open
    // shifted by the headers.
    connect(DBGrid4, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupMenu4->popup(DBGrid4->viewport()->mapToGlobal(at));
    });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    // Wraps a handler so that it runs inside platform::guarded, for the signals connected directly
    // and not through onClick. The handler is captured by value, because the returned lambda
    // outlives this call. A new signal that reads or writes data should be connected the same way.
    const auto guardedSlot = [this](void (TfrmFaturamento::*handler)()) {
        return [this, handler] { platform::guarded([this, handler] { (this->*handler)(); }); };
    };
    connect(m_clock, &QTimer::timeout, this, [this] {
        // Shown, by the workstation's clock: no stamp.
        lblHora->setText(platform::Clock::now().time().toString(QStringLiteral("HH:mm:ss")));
    });
    // Shown, by the workstation's clock: no stamp.
    lblHora->setText(platform::Clock::now().time().toString(QStringLiteral("HH:mm:ss")));
    m_clock->start();
    connect(Gerar1, &QAction::triggered, this, guardedSlot(&TfrmFaturamento::GerarClick));
    connect(AlterarCliente1, &QAction::triggered, this, guardedSlot(&TfrmFaturamento::AlterarClienteClick));
    // Double click and Enter do the same as the menu's Gerar, all through one handler, so the
    // question and the checks cannot be bypassed by any of the three.
    connect(DBGrid1, &platform::DBGrid::rowDoubleClicked, this, guardedSlot(&TfrmFaturamento::GerarClick));
    connect(DBGrid1, &platform::DBGrid::enterPressed, this, guardedSlot(&TfrmFaturamento::GerarClick));
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at));
    });
    connect(ParcelarPedido1, &QAction::triggered, this, guardedSlot(&TfrmFaturamento::ParcelarPedidoClick));
    connect(ConciliarCliente1, &QAction::triggered, this,
            guardedSlot(&TfrmFaturamento::ConciliarClienteClick));
    connect(ConciliarSelecionados1, &QAction::triggered, this,
            guardedSlot(&TfrmFaturamento::ConciliarSelecionadosClick));
    connect(Estornar1, &QAction::triggered, this, guardedSlot(&TfrmFaturamento::EstornarClick));
    connect(DBGrid2, &platform::DBGrid::rowDoubleClicked, this,
            guardedSlot(&TfrmFaturamento::ParcelarPedidoClick));
    connect(DBGrid2, &platform::DBGrid::enterPressed, this, guardedSlot(&TfrmFaturamento::ParcelarPedidoClick));
    connect(DBGrid2, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupMenu2->popup(DBGrid2->viewport()->mapToGlobal(at));
    });
    // Every change of the text queries again, typed or set by code; there is no delay and no
    // search button.
    connect(edtCliente, &QLineEdit::textChanged, this, guardedSlot(&TfrmFaturamento::edtClienteChange));
    connect(edtNome, &QLineEdit::textChanged, this, guardedSlot(&TfrmFaturamento::edtNomeChange));
    connect(RadioGroup1, &platform::RadioGroup::itemClicked, this, guardedSlot(&TfrmFaturamento::RadioGroup1Click));
    connect(RadioGroup2, &platform::RadioGroup::itemClicked, this, guardedSlot(&TfrmFaturamento::RadioGroup2Click));
    // Changing tabs rereads the lists of all three, so a tab is shown with current rows. A
    // setCurrentIndex in code that really changes the tab sets this off too.
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this] { platform::guarded([this] { refreshLists(); }); });
}

// ---------------------------------------------------------------- lists

void TfrmFaturamento::edtClienteChange()
{
    // Closed, bound, then opened: the rows change only through a new opening, so bound values
    // alone would leave the old list standing.
    qryFaturar->Close();
    bindSearch(qryFaturar, edtCliente->text(), RadioGroup1->itemIndex() == 1);
    qryFaturar->Open();
}

void TfrmFaturamento::edtNomeChange()
{
    // The list and its totals get the same search in one loop, so the sum below the grid cannot
    // belong to another filter.
    for (platform::Query *q : {qryPendentes, qryTotalPendentes}) {
        q->Close();
        bindSearch(q, edtNome->text(), RadioGroup2->itemIndex() == 1);
        q->Open();
    }
}

void TfrmFaturamento::RadioGroup1Click()
{
    // The text already typed is kept and read in the new sense: "ANA" after a change to Pedido is
    // no number, so the list becomes empty until a number is typed.
    Label26->setText(prompt(RadioGroup1->itemIndex()));
    edtClienteChange();
}

void TfrmFaturamento::RadioGroup2Click()
{
    Label27->setText(prompt(RadioGroup2->itemIndex()));
    edtNomeChange();
}

void TfrmFaturamento::refreshLists()
{
    // The value kept is the codrec of the current title. It has to be read before edtNomeChange
    // closes the query, and is invalid when the list is empty.
    const QVariant numped = qryPendentes->Active() && !qryPendentes->IsEmpty()
                                ? qryPendentes->FieldByName(QStringLiteral("codrec")).value()
                                : QVariant();
    edtClienteChange();
    edtNomeChange();
    refreshCashDay();
    // Only the pending list gets its place back here. A caller that wants to stay on a row of
    // qryFaturar has to locate it again itself, as AlterarClienteClick does.
    if (numped.isValid())
        qryPendentes->Locate(QStringLiteral("codrec"), numped);
}

void TfrmFaturamento::showPendingOf(qint64 numped)
{
    // Done before the lists are read, so that they show its result.
    cashdesk::dropZeroPending();
    refreshLists();
    PageControl1->setCurrentIndex(1);
    // Comes last because both steps above may reopen the list: refreshLists does, and so does the
    // change of tab when another one was showing. Located earlier, the place would be put at risk
    // by the second reading.
    qryPendentes->Locate(QStringLiteral("numped"), numped);
}

// ---------------------------------------------------------------- billing

void TfrmFaturamento::GerarClick()
{
    if (qryFaturar->IsEmpty())
        return;
    // Copied before the question, since later steps reopen qryFaturar and its current row may then
    // be another one. From here on the order is known by numped.
    const qint64 numped = qryFaturar->FieldByName(QStringLiteral("numped")).AsInteger();
    const qint64 codcli = qryFaturar->FieldByName(QStringLiteral("codcli")).AsInteger();
    const Money value = qryFaturar->FieldByName(QStringLiteral("vlliquido")).AsMoney();
    if (!platform::Ask(this, QStringLiteral("Deseja faturar este pedido?"), platform::titles::Atencao, platform::Preset::No))
        return;
    if (qryFaturar->FieldByName(QStringLiteral("ContaCorrente")).AsString() == u"S")
        platform::Inform(this, QStringLiteral("Cliente conta-corrente. Será gerado um débito para ele automaticamente."), platform::titles::Atencao);
    const auto tell = [this](const QString &text, Icon icon) {
        platform::MessageBox(this, {.text = text, .title = platform::titles::Atencao, .icon = icon});
    };
    // Billed, cancelled or deleted at another workstation since the list was read.
    if (const auto refused = cashdesk::billingRefusal(numped); refused != cashdesk::BillingOutcome::Billed) {
        // The order is no longer to be billed, so the user is told why and taken to the pending
        // titles, where it stands if another workstation has billed it.
        tell(cashdesk::refusalMessage(refused), Icon::Information);
        showPendingOf(numped);
        return;
    }
    // The order is billed at the value on its row, and as a conta-corrente
    // debit only when the row's customer was one: changed at another
    // workstation since, nothing is written and the list shows the row as it
    // now is.
    const QList<platform::sql::RowAsRead> shown{
        platform::sql::RowAsRead::of(*qryFaturar, QStringLiteral("pedido"), QStringLiteral("numped"))
            .figure(QStringLiteral("vlliquido"), QStringLiteral("O valor do pedido")),
        platform::sql::RowAsRead::byKey(QStringLiteral("cadcliente"), QStringLiteral("codcli"), codcli)
            .with(QStringLiteral("ContaCorrente"), qryFaturar->FieldByName(QStringLiteral("ContaCorrente")).value())
            .with(QStringLiteral("PrazoContaCorrente"),
                  qryFaturar->FieldByName(QStringLiteral("PrazoContaCorrente")).value())};
    // Used for both ways of finding a change, the check just below and the exception from
    // billOrder, so that both end alike: message, fresh lists, and the same order selected if it
    // is still listed.
    const auto changedElsewhere = [&](const QString &changed) {
        tell(changed, Icon::Warning);
        refreshLists();
        qryFaturar->Locate(QStringLiteral("numped"), numped);
    };
    // A first look, so that the user hears of a change before the netting message. It does not
    // replace the second one: shown goes on to billOrder, which throws RowChanged when the rows
    // changed in between.
    if (const QString changed = platform::sql::whatChanged(shown); !changed.isEmpty()) {
        changedElsewhere(changed);
        return;
    }
    // An empty text means there is nothing to tell. The message only informs, and the billing goes
    // on after it.
    const QString netting = cashdesk::nettingMessage(cashdesk::openNetting(codcli, value));
    if (!netting.isEmpty())
        tell(netting, Icon::Information);
    // Declared outside the try because it is read after it. Each catch returns, so it has been
    // assigned wherever it is used below.
    cashdesk::BillingOutcome outcome;
    try {
        outcome = cashdesk::billOrder(numped, shown);
    } catch (const platform::sql::RowChanged &changed) {
        changedElsewhere(changed.message());
        return;
    } catch (const finance::PlaceRefused &refused) {
        // The user's cash box or a parameter's account names nothing: nothing
        // billed, the order left pending as shown.
        tell(refused.message(), Icon::Warning);
        return;
    }
    // A refusal at this point does not end the method: the user is told, and the pending list is
    // shown as after a billing. A missing account species is a warning, the other outcomes are
    // information.
    if (outcome != cashdesk::BillingOutcome::Billed)
        tell(cashdesk::refusalMessage(outcome),
             outcome == cashdesk::BillingOutcome::NoAccountSpecies ? Icon::Warning : Icon::Information);
    showPendingOf(numped);
}

void TfrmFaturamento::EstornarClick()
{
    if (qryPendentes->IsEmpty())
        return;
    if (!platform::Ask(this, QStringLiteral("Deseja estorna o faturamento?"), platform::titles::Atencao))
        return;
    // The reversal is asked for by order, while the row it is checked against is the title, found
    // by codrec. Both are read before anything refreshes the list.
    const qint64 numped = qryPendentes->FieldByName(QStringLiteral("numped")).AsInteger();
    // The billing is undone only over the pending title as the list showed
    // it: changed at another workstation since, nothing is undone and the
    // list shows the title as it now is.
    const QList<platform::sql::RowAsRead> shown{
        platform::sql::RowAsRead::of(*qryPendentes, QStringLiteral("contasreceber"), QStringLiteral("codrec"))
            .figure(QStringLiteral("vlliq"), QStringLiteral("O valor do título pendente"))};
    cashdesk::ReversalOutcome outcome;
    try {
        outcome = cashdesk::reverseBilling(numped, shown);
    } catch (const platform::sql::RowChanged &changed) {
        // Refreshed before the warning, so the list behind the box already shows the title as it
        // now is. The key comes from shown, as the query has been reopened since.
        refreshLists();
        qryPendentes->Locate(QStringLiteral("codrec"), shown.first().key);
        platform::Warn(this, changed.message(), platform::titles::Atencao);
        return;
    }
    // Two outcomes leave the billing standing and say why: the order is invoiced, or its title is
    // already split. Any other outcome shows no message, only the refreshed lists.
    if (outcome == cashdesk::ReversalOutcome::Invoiced || outcome == cashdesk::ReversalOutcome::AlreadySplit)
        platform::Warn(this, outcome == cashdesk::ReversalOutcome::Invoiced ? cashdesk::kInvoiced
                                                                           : cashdesk::kAlreadySplit, platform::titles::Atencao);
    refreshLists();
}

// ---------------------------------------------------------------- dialogs

QList<cashdesk::CustomerShown> TfrmFaturamento::customersShown(bool all) const
{
    // Collects which customer each listed row was shown with, for the cashdesk functions to
    // compare with the tables. With all false it covers the current pending title only; with all
    // true, every row of both lists under their present search. Three orders to bill and two
    // pending titles give 3 + 2 x 2 = 7 entries.
    QList<cashdesk::CustomerShown> shown;
    // A pending title is listed only under its order's customer: the list
    // read both as the one customer it shows.
    const auto pending = [&] {
        // Two entries for each row, because title and order each carry a customer of their own and
        // either may have been changed.
        const QVariant codcli = qryPendentes->FieldByName(QStringLiteral("codcli")).value();
        shown << cashdesk::CustomerShown{cashdesk::ShownRow::Title,
                                         qryPendentes->FieldByName(QStringLiteral("codrec")).AsInteger(), codcli}
              << cashdesk::CustomerShown{cashdesk::ShownRow::Order,
                                         qryPendentes->FieldByName(QStringLiteral("numped")).AsInteger(), codcli};
    };
    // An empty or closed list gives an empty result here, with no row to read the fields from.
    if (!all) {
        if (qryPendentes->Active() && !qryPendentes->IsEmpty())
            pending();
        return shown;
    }
    // A list that is not open adds nothing. The fields are read inside the callback, which readRow
    // runs for the row asked for, so the loop does not depend on the user's current row.
    if (qryFaturar->Active()) {
        for (int row = 0; row < qryFaturar->RecordCount(); ++row)
            qryFaturar->readRow(row, [&] {
                shown << cashdesk::CustomerShown{cashdesk::ShownRow::Order,
                                                 qryFaturar->FieldByName(QStringLiteral("numped")).AsInteger(),
                                                 qryFaturar->FieldByName(QStringLiteral("codcli")).value()};
            });
    }
    if (qryPendentes->Active()) {
        for (int row = 0; row < qryPendentes->RecordCount(); ++row)
            qryPendentes->readRow(row, pending);
    }
    return shown;
}

bool TfrmFaturamento::customerChangedElsewhere(const QList<cashdesk::CustomerShown> &shown)
{
    // An empty text means that nothing changed, and the caller goes on. Returning true means that
    // the user has been told and the lists are fresh, so the caller has only to stop.
    const QString changed = cashdesk::customersChangedNow(shown);
    if (changed.isEmpty())
        return false;
    refreshLists();
    platform::Warn(this, changed, platform::titles::Atencao);
    return true;
}

void TfrmFaturamento::ParcelarPedidoClick()
{
    if (qryPendentes->IsEmpty())
        return;
    // Split in the name of the customer the list shows: the pending title
    // or its order named by another customer now, the split is not opened
    // and the list shows them as they now are.
    if (customerChangedElsewhere(customersShown(false)))
        return;
    // The row is copied into the hand-off, so the split window works on these values and not on
    // the query. This follows the customer check, which has to pass first.
    OrderPaymentSplit order;
    order.numped = qryPendentes->FieldByName(QStringLiteral("numped")).AsInteger();
    order.codcli = qryPendentes->FieldByName(QStringLiteral("codcli")).AsInteger();
    order.cliente = qryPendentes->FieldByName(QStringLiteral("cliente")).AsString();
    order.codrec = qryPendentes->FieldByName(QStringLiteral("codrec")).AsInteger();
    order.value = qryPendentes->FieldByName(QStringLiteral("vlliq")).AsMoney();
    platform::OpenWindowWith(windows::TfrmParcelamentoCaixa, this, order);
    // Refreshed whatever the split window did, even if it was left without saving, because nothing
    // here asks for its result.
    refreshLists();
}

void TfrmFaturamento::ConciliarClienteClick()
{
    if (qryPendentes->IsEmpty())
        return;
    if (!platform::Ask(this, QStringLiteral("Deseja conciliar os pedidos deste cliente?"), platform::titles::Atencao))
        return;
    // The customer whose titles are reconciled is the one the list shows.
    if (customerChangedElsewhere(customersShown(false)))
        return;
    // Only the title's codrec is handed over, with an empty list of keys;
    // ConciliarSelecionadosClick fills that list with the marked titles.
    platform::OpenWindowWith(windows::TfrmParcelamentoConciliacao, this,
                             TitlesToReconcile{qryPendentes->FieldByName(QStringLiteral("codrec")).AsInteger(), {}});
    refreshLists();
}

void TfrmFaturamento::ConciliarSelecionadosClick()
{
    // The keys come from the rows marked in the grid and not from the query's current row. One
    // marked row gives a single key and is refused: reconciling by selection needs at least two.
    const QVariantList keys = DBGrid2->selectedValues(QStringLiteral("codrec"));
    if (keys.size() < 2) {
        platform::Warn(this, QStringLiteral("Não está selecionado mais de um lançamento para que possamos prosseguir."), platform::titles::Atencao);
        return;
    }
    platform::OpenWindowWith(windows::TfrmParcelamentoConciliacaoSelecionado, this,
                             TitlesToReconcile{qryPendentes->FieldByName(QStringLiteral("codrec")).AsInteger(), keys});
    refreshLists();
}

void TfrmFaturamento::AlterarClienteClick()
{
    if (qryFaturar->IsEmpty())
        return;
    // Kept because refreshLists reopens qryFaturar and restores the place only in the pending
    // list. The Locate at the end brings the user back to the same order.
    const QVariant numped = qryFaturar->FieldByName(QStringLiteral("numped")).value();
    platform::OpenWindowWith(windows::TfrmAlteraCliente, this,
                             ChosenOrder{numped, qryFaturar->FieldByName(QStringLiteral("codcli")).value()});
    refreshLists();
    qryFaturar->Locate(QStringLiteral("numped"), numped);
}

void TfrmFaturamento::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmFaturamento)

// ---------------------------------------------------------------- cash day

void TfrmFaturamento::refreshCashDay()
{
    // No parameter is bound: the search boxes of the other tabs have no effect on the receipts.
    // The three are reopened together so that rows, species and total follow one another closely;
    // refreshing only one could show a total that does not match its rows.
    for (platform::Query *q : {qryAnalitico, qrySintetico, qryTotalFaturamento}) {
        q->Close();
        q->Open();
    }
}

void TfrmFaturamento::btnAtualizarClick()
{
    // Rereads the receipts only; the two order lists keep their rows and their place.
    refreshCashDay();
}

void TfrmFaturamento::btnEncerrarClick()
{
    if (!platform::Ask(nullptr, QStringLiteral("Tem certeza de que quer fechar o caixa?"), platform::titles::Atencao))
        return;
    // Opened before anything is closed, and handed to closeCashDay. Without it the method ends
    // here, with no day closed.
    const std::optional<finance::HolderLog> log = finance::HolderLog::open(this);
    if (!log) {
        // A user without an employee may not close for as long as the window lives.
        btnEncerrar->setEnabled(false);
        return;
    }
    try {
        // Closed over what the lists show: an order or pending title named
        // by another customer since closes nothing, and the lists show them
        // as they now are for the next press.
        cashdesk::closeCashDay(*log, customersShown(true));
    } catch (const platform::sql::RowChanged &changed) {
        // The lists are read again before the box appears, so that the user sees the changed rows
        // and can press the button again over them. Nothing is retried by itself.
        refreshLists();
        platform::Warn(nullptr, changed.message(), platform::titles::Atencao);
        return;
    } catch (const finance::PlaceRefused &refused) {
        // The sales account names nothing: nothing closed.
        platform::Warn(nullptr, refused.message(), platform::titles::Atencao);
        return;
    }
    // Reached only when closeCashDay has thrown neither exception, as both catches return. The
    // lists are refreshed before the success message, so the window already shows the state after
    // the closing.
    refreshLists();
    platform::Inform(nullptr, QStringLiteral("Caixa fechado com sucesso."), platform::titles::Informacao);
}

void TfrmFaturamento::SpeedButton2Click()
{
    if (!platform::Ask(nullptr, QStringLiteral("Deseja imprimir o relatório de conferência agora?"), platform::titles::Atencao))
        return;
    // The report prints the rows held by these queries, so they are read again first; otherwise it
    // would print whatever the last refresh had found, or nothing if none had run. The totals are
    // fetched separately by cashDayTotals and do not come from the label on the tab.
    refreshCashDay();
    cashdesk::printCashDayConference(this, *qryAnalitico, *qrySintetico, cashdesk::cashDayTotals());
}
