#include "sales/entry/tfrmvendas.h"

#include "app/charcase.h"
#include "app/fieldkit.h"
#include "app/formlayout.h"
#include "app/logincontext.h"
#include "app/searchpick.h"
#include "app/windownames.h"
#include "core/sales/orderdiscard.h"
#include "platform/connection.h"
#include "platform/data/rowasread.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/conversionerror.h"
#include "platform/numbers/format.h"
#include "platform/numbers/typednumber.h"
#include "sales/entry/countersalerules.h"
#include "app/fieldsteps.h"
#include "sales/entry/ordershown.h"
#include "sales/entry/ordersave.h"
#include "sales/salesqueries.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <memory>

using platform::Button;
using platform::Icon;
using platform::Money;
using salesql::reopen;
using salesql::run;
using salesql::text;

namespace {

// A counter sale is no sale until "Finalizar": no kind (tipopedido) and no
// Estatistica until then, so no list bills or counts it, and the
// workstation it is typed at, where the next login offers it when it was
// left with a customer or a line (core/sales/newheaders.h).
constexpr auto kNewOrder = R"(
insert into pedido (codusur, dtpedido, HrPedido, Estacao)
values (?, current_date, current_time, ?))";

// The order as this screen holds it: still being typed, not yet a sale.
constexpr auto kLockTyping = R"(
select numped
from pedido
where numped = :numped
  and tipopedido is null
  and Estatistica is null
  and dtfatura is null
for update)";

// "Finalizar": a counter sale from now on, billed at the cash desk and
// counted by every report.
constexpr auto kFinish = R"(
update pedido
set tipopedido = 'V', status = 'V', faturado = 'N', Estatistica = 'S'
where numped = :numped)";

// An order left before "Finalizar", brought back to be finished.
constexpr auto kTypingOrder = R"(
select numped, codcli
from pedido
where numped = :numped
  and tipopedido is null
  and Estatistica is null
  and dtfatura is null)";

constexpr auto kLines = R"(
select pedidoitens.coditem, pedidoitens.numped, pedidoitens.codprod, cadprod.descricao,
       pedidoitens.qt, pedidoitens.punit, pedidoitens.vldesc, pedidoitens.vlliq,
       pedidoitens.ptabela
from pedidoitens
join cadprod on cadprod.codprod = pedidoitens.codprod
join pedido on pedido.numped = pedidoitens.numped
where pedidoitens.numped = :numped
order by pedidoitens.coditem)";

// Only the columns the screen reads: the registers are wide, and every
// column read is one more field made at every code typed.
constexpr auto kProduct = R"(
select codprod, descricao, punit, pcusto, percomis, qtestoque
from cadprod
where codprod = :codprod)";

constexpr auto kCustomer = R"(
select codcli, cliente, endereco, bairro, cidade, uf, cep, tel1, tel2, tel3, dtultvisita, obs
from cadcliente
where codcli = :codcli)";

// Every unsettled title, also those not due yet (a negative delay).
constexpr auto kUnsettled = R"(
select contasreceber.codcli, cadcliente.cliente, contasreceber.numped, contasreceber.parcela,
       contasreceber.dtfaturamento, contasreceber.dtvencimento,
       datediff(current_date, contasreceber.dtvencimento) Atraso, contasreceber.vlliq
from contasreceber
join cadcliente on cadcliente.codcli = contasreceber.codcli
where contasreceber.codcli = :codcli
  and contasreceber.dtquitacao is null
order by contasreceber.dtvencimento)";

constexpr auto kEmployee = R"(
select codfunc, nome, comissaoespecial
from cadfunc
where codfunc = :codfunc)";

constexpr auto kTotals = R"(
select ifnull(sum(vlbruto), 0) vlbruto, ifnull(sum(vlliq), 0) vlliq,
       ifnull(sum(vlcusto), 0) vlcusto, ifnull(sum(vlbruto) - sum(vlliq), 0) vldesconto,
       ifnull(sum(vlcomissao), 0) vlcomissao
from pedidoitens
where numped = :numped)";

constexpr auto kInsertLine = R"(
insert into pedidoitens
    (numped, codcli, codprod, punit, qt, vldesc, vlliq, dtpedido, codfunc, pcusto, comanda, ptabela)
values
    (:numped, :codcli, :codprod, :punit, :qt, :vldesc, :ptabela, current_date, :codfunc, :pcusto, 0,
     :ptabela))";

// The figures of every line of the product and attendant in the order, cut
// (never rounded) to cents; decimals so that 1.15 x 100 stays 115.
constexpr auto kLineFigures = R"(
update pedidoitens
join cadprod on cadprod.codprod = pedidoitens.codprod
set pedidoitens.vlbruto = truncate(cast(pedidoitens.ptabela as decimal(20, 6))
                                   * cast(pedidoitens.qt as decimal(20, 6)), 2),
    pedidoitens.vlliq = truncate(cast(pedidoitens.punit as decimal(20, 6))
                                 * cast(pedidoitens.qt as decimal(20, 6)), 2),
    pedidoitens.vlcomissao = truncate(truncate(cast(pedidoitens.punit as decimal(20, 6))
                                               * cast(pedidoitens.qt as decimal(20, 6)), 2)
                                      * cast(:taxa as decimal(20, 6)) / 100, 2),
    pedidoitens.vlcusto = truncate(cast(pedidoitens.pcusto as decimal(20, 6))
                                   * cast(pedidoitens.qt as decimal(20, 6)), 2)
where pedidoitens.numped = :numped
  and pedidoitens.codprod = :codprod
  and pedidoitens.codfunc = :codfunc)";

// The header names the salesperson of its lines (the one of the largest
// commission): the cash desk keeps the commission of an order with a
// salesperson, and the commission lists find the order by its header.
constexpr auto kHeader = R"(
update pedido
set codcli = :codcli,
    vltotal = (select ifnull(sum(vlbruto), 0) from pedidoitens where numped = :numped),
    vlliquido = (select ifnull(sum(vlliq), 0) from pedidoitens where numped = :numped),
    vldesconto = (select ifnull(sum(vlbruto) - sum(vlliq), 0) from pedidoitens where numped = :numped),
    vlcomissao = (select ifnull(sum(vlcomissao), 0) from pedidoitens where numped = :numped),
    vlcusto = (select ifnull(sum(vlcusto), 0) from pedidoitens where numped = :numped),
    codfunc = (select codfunc from pedidoitens where numped = :numped
               group by codfunc order by sum(vlcomissao) desc, min(coditem) limit 1),
    codusur = :codusur,
    comanda = 0
where numped = :numped)";

constexpr auto kDeleteProduct = R"(
delete from pedidoitens
where numped = :numped
  and codprod = :codprod)";

constexpr auto kProductLines = R"(
select count(*)
from pedidoitens
where numped = :numped
  and codprod = :codprod)";

constexpr auto kFirstService = R"(
update cadcliente
set dtprimeiroservico = current_date
where codcli = :codcli
  and dtprimeiroservico is null)";

const QString kMoney = QStringLiteral("##,##0.00");

// Quantities and prices keep up to four decimals, the most an amount holds
// exactly; a sign is left to the quantity's own step, and no price is refused.
// This screen writes its figures with the point: a "," or "." typed enters
// ".", and a figure of one point is read by it ("1.500" is one and a half);
// a pasted text with a comma is read the one way every figure is.
constexpr platform::TypedNumber kFigure{4, true, platform::TypedNumber::kLargest, u'.'};

QVariant money(Money value)
{
    return value.toDouble();
}

QLineEdit *edit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

void warn(const QString &message, Icon icon, const platform::Title &title = platform::titles::Atencao)
{
    platform::MessageBox(nullptr, {.text = message, .title = title, .icon = icon});
}

bool confirmed(const QString &question, const platform::Title &title = platform::titles::Atencao)
{
    return platform::Ask(nullptr, question, title);
}

// Locks the order this screen holds while it is still being typed: one
// finished or cancelled at another workstation (the same order offered
// there at a login) takes no more lines, and is neither finished nor
// deleted again.
bool lockTyping(qint64 numped)
{
    platform::Query order(nullptr);
    order.setSql(text(kLockTyping));
    reopen(&order, {{"numped", numped}});
    return !order.IsEmpty();
}

const QString kNotTyping = QStringLiteral("Este pedido já foi encerrado ou excluído em outra estação.");

} // namespace

TfrmVendas::TfrmVendas(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmVendas"));
    setWindowTitle(QStringLiteral("Venda de Produtos e Serviços"));
    createControls();
    layOut();
    connectHandlers();
    setOrderOpen(false);
}

void TfrmVendas::createControls()
{
    qryItensPedido = dataset(QStringLiteral("qryItensPedido"), text(kLines));
    qryItensPedido->setShownRows(QStringLiteral("pedidoitens"), QStringLiteral("coditem"));
    for (const char *field : {"punit", "vldesc", "vlliq", "ptabela"})
        qryItensPedido->setDisplayFormat(text(field), kMoney);
    qryProcuraItens = dataset(QStringLiteral("qryProcuraItens"), text(kProduct));
    qryProcuraItens->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    qryClientes = dataset(QStringLiteral("qryClientes"), text(kCustomer));
    qryClientes->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    qryDebitosEmAtraso = dataset(QStringLiteral("qryDebitosEmAtraso"), text(kUnsettled));
    qryDebitosEmAtraso->setShownRows(QStringLiteral("contasreceber"), QStringLiteral("codrec"));
    qryDebitosEmAtraso->setDisplayFormat(QStringLiteral("vlliq"), kMoney);
    qryFuncionario = dataset(QStringLiteral("qryFuncionario"), text(kEmployee));
    qryFuncionario->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    qryAcumuladores = dataset(QStringLiteral("qryAcumuladores"), text(kTotals));
    qryAcumuladores->setShowsNoRows(QStringLiteral("um total somado das linhas"));

    btnNovo = HeaderButton("btnNovo", QStringLiteral("Novo"), 0);
    btnFinalizar = HeaderButton("btnFinalizar", QStringLiteral("Finalizar"), 2);
    btnCancel = HeaderButton("btnCancel", QStringLiteral("Cancelar"), 3);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    Label26 = label("Label26");
    edtComanda = edit(this, "edtComanda");
    edtComanda->hide();

    edtCodCli = edit(this, "edtCodCli");
    btnPesquisaCliente = button("btnPesquisaCliente", QStringLiteral("Pesquisar"), 7);
    DBEdit4 = edit(this, "DBEdit4");
    DBEdit4->setEnabled(false);
    setCharCase(DBEdit4, CharCase::Upper);
    lblEndereco = label("lblEndereco");
    lblBairro = label("lblBairro");
    lblCidade = label("lblCidade");
    lblUf = label("lblUf");
    lblCep = label("lblCep");
    lblFone1 = label("lblFone1");
    lblFone2 = label("lblFone2");
    lblFone3 = label("lblFone3");
    lblUltVisita = label("lblUltVisita");
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setEnabled(false);
    DBGrid2 = new platform::DBGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataset(
        qryDebitosEmAtraso,
        {gridColumn(QStringLiteral("numped"), QStringLiteral("Pedidos em Aberto"), 110),
         gridColumn(QStringLiteral("parcela"), QStringLiteral("Parc"), 40),
         gridColumn(QStringLiteral("dtfaturamento"), QStringLiteral("Faturamento"), 90),
         gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"), 90),
         gridColumn(QStringLiteral("Atraso"), QStringLiteral("Atraso"), 60),
         gridColumn(QStringLiteral("vlliq"), QStringLiteral("Valor"), 90, kMoney)});

    edtCodigo = edit(this, "edtCodigo");
    btnProd = button("btnProd", QStringLiteral("..."));
    edtQt = edit(this, "edtQt");
    edtPerDesc = edit(this, "edtPerDesc");
    edtPerDesc->setText(QStringLiteral("0"));
    edtCodfunc = edit(this, "edtCodfunc");
    btnFunc = button("btnFunc", QStringLiteral("..."));
    lblAtendente = label("lblAtendente");
    edtPr = edit(this, "edtPr");
    btnIncluir = button("btnIncluir", QStringLiteral("Incluir Produto"), 0);
    lblItem = label("lblItem");
    lblPrecoUnitario = label("lblPrecoUnitario");
    lblEstoque = label("lblEstoque");
    lblPedido = label("lblPedido");
    // Only digits: no need to look for markup at every new order.
    lblPedido->setTextFormat(Qt::PlainText);
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(
        qryItensPedido,
        {gridColumn(QStringLiteral("codprod"), QStringLiteral("Código:"), 70),
         gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição:"), 260),
         gridColumn(QStringLiteral("qt"), QStringLiteral("Qtde:"), 60),
         gridColumn(QStringLiteral("ptabela"), QStringLiteral("Preço:"), 80, kMoney),
         gridColumn(QStringLiteral("vldesc"), QStringLiteral("% Desc"), 60, kMoney),
         gridColumn(QStringLiteral("punit"), QStringLiteral("Pr.Venda:"), 80, kMoney),
         gridColumn(QStringLiteral("vlliq"), QStringLiteral("Vl. Total:"), 90, kMoney)});
    ExcluirItem1 = new QAction(QStringLiteral("Excluir Item"), this);
    ExcluirItem1->setObjectName(QStringLiteral("ExcluirItem1"));
    DBGrid1->addAction(ExcluirItem1);
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    fldTotalSem = label("fldTotalSem");
    fldDesconto = label("fldDesconto");
    flfTotalCom = label("flfTotalCom");
}

void TfrmVendas::layOut()
{
    setClientSize(820, 560);
    LayOutHeaderButtons({btnNovo, btnFinalizar, btnCancel, btnSair});
    using namespace layout;
    VBox{
        HBox{Stretch{}, Label26},
        Tabs{"PageControl1",
             {{QStringLiteral("Detalhes"),
               VBox{Form{{u"Digite o código do cliente desejado:",
                          HBox{edtCodCli, btnPesquisaCliente, DBEdit4}},
                         {u"Endereco:", lblEndereco, u"Bairro:", lblBairro},
                         {u"Cidade:", lblCidade, u"UF:", lblUf},
                         {u"Cep:", lblCep, u"Dt. Últ. Visita:", lblUltVisita},
                         {u"Fone 1:", lblFone1, u"Fone 2:", lblFone2},
                         {u"Fone 3:", lblFone3},
                         {u"Observação:", DBMemo1}},
                    DBGrid2}},
              {QStringLiteral("Itens"),
               VBox{Group{QStringLiteral("Identificação do Produto ou Serviço"),
                          Form{{u"Código:", HBox{edtCodigo, btnProd}, u"Item:", lblItem},
                               {u"Qtde:", edtQt, u"Preço Unitário:", lblPrecoUnitario},
                               {u"(%)Desc.:", edtPerDesc, u"Estoque:", lblEstoque},
                               {u"Atendente:", HBox{edtCodfunc, btnFunc}, lblAtendente},
                               {u"Preço negociado:", edtPr, u"Pedido:", lblPedido},
                               {HBox{Stretch{}, btnIncluir}}}},
                    DBGrid1,
                    HBox{Stretch{}, Form{{u"Total s/ Desconto:", fldTotalSem},
                                         {u"Vl. Desconto:", fldDesconto},
                                         {u"Total c/ Desconto:", flfTotalCom}}}}}}},
    }
        .attachTo(Panel2);
    PageControl1 = findChild<QTabWidget *>(QStringLiteral("PageControl1"));
}

void TfrmVendas::connectHandlers()
{
    onClick(btnNovo, &TfrmVendas::btnNovoClick);
    onClick(btnFinalizar, &TfrmVendas::btnFinalizarClick);
    onClick(btnCancel, &TfrmVendas::btnCancelClick);
    onClick(btnSair, &TfrmVendas::btnSairClick);
    onClick(btnPesquisaCliente, &TfrmVendas::btnPesquisaClienteClick);
    onClick(btnProd, &TfrmVendas::btnProdClick);
    onClick(btnFunc, &TfrmVendas::btnFuncClick);
    onClick(btnIncluir, &TfrmVendas::btnIncluirClick);
    connect(ExcluirItem1, &QAction::triggered, this,
            [this] { platform::guarded([this] { ExcluirItem1Click(); }); });
    // The customer is fixed once the lines are being typed.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            edtCodCli->setEnabled(false);
    });

    m_steps = new FieldSteps(this);
    for (QLineEdit *e : {edtCodCli, edtCodigo, edtQt, edtCodfunc, edtPr})
        m_steps->paint(e);
    for (QLineEdit *e : {edtQt, edtPr})
        decimalField(e, kFigure);
    m_steps->onExit(edtCodCli, [this] { edtCodCliExit(); });
    m_steps->onExit(edtCodigo, [this] { edtCodigoExit(); });
    m_steps->onExit(edtQt, [this] { edtQtExit(); });
    m_steps->onExit(edtCodfunc, [this] { edtCodfuncExit(); });
    m_steps->onExit(edtPr, [this] { edtPrExit(); });

    auto *Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    const auto tick = [this] {
        // The screen's time, by the workstation's clock.
        Label26->setText(platform::Clock::now().time().toString(QStringLiteral("hh:mm:ss")));
    };
    connect(Timer1, &QTimer::timeout, this, tick);
    tick();
    Timer1->start();
}

void TfrmVendas::setOrderOpen(bool open)
{
    btnNovo->setEnabled(!open);
    btnSair->setEnabled(!open);
    btnFinalizar->setEnabled(open);
    btnCancel->setEnabled(open);
    for (QWidget *w : {static_cast<QWidget *>(btnPesquisaCliente), static_cast<QWidget *>(btnProd),
                       static_cast<QWidget *>(btnFunc), static_cast<QWidget *>(edtCodCli),
                       static_cast<QWidget *>(edtCodigo), static_cast<QWidget *>(edtQt),
                       static_cast<QWidget *>(edtCodfunc), static_cast<QWidget *>(edtPr),
                       static_cast<QWidget *>(edtComanda)})
        w->setEnabled(open);
    btnIncluir->setEnabled(false);
    edtPerDesc->setEnabled(false);
}

Money TfrmVendas::typedFigure(QLineEdit *e)
{
    if (const QString refused = ::typedFigureError(e); !refused.isEmpty()) {
        e->setFocus();
        e->selectAll();
        throw platform::ConversionError(refused);
    }
    return ::typedMoney(e);
}

// ---------------------------------------------------------------- the order

void TfrmVendas::btnNovoClick()
{
    qryDebitosEmAtraso->Close();
    PageControl1->setCurrentIndex(0);
    // Setting a line edit's text lays it out again, even the same text.
    if (edtComanda->text() != u"0")
        edtComanda->setText(QStringLiteral("0"));
    setOrderOpen(true);
    platform::Connection *connection = platform::Connection::defaultConnection();
    m_numped = connection
                   ->execute(text(kNewOrder), {CurrentUserCode.toInt(), CurrentWorkstation()})
                   .lastInsertId()
                   .toLongLong();
    m_codcli = QVariant();
    lblPedido->setText(QString::number(m_numped));
    for (QLabel *l : {fldTotalSem, fldDesconto, flfTotalCom})
        l->hide();
    // A new order has no lines yet.
    qryItensPedido->Close();
    edtCodCli->setFocus();
}

void TfrmVendas::reopenLines()
{
    qryItensPedido->bind(QStringLiteral("numped"), m_numped);
    // Read again in one go and left on the first line, as opening leaves
    // it: closing first would empty the grid and lay it out once more.
    if (qryItensPedido->Active()) {
        qryItensPedido->Refresh();
        qryItensPedido->First();
    } else {
        qryItensPedido->Open();
    }
}

void TfrmVendas::btnFinalizarClick()
{
    if (!confirmed(QStringLiteral("Tem certeza de que quer encerrar o pedido?")))
        return;
    // Made a sale and stamped before the screen goes idle: a commit the
    // server refused for good leaves the order open to be finished again.
    const bool finished = platform::retryOnConflict(nullptr, [this] {
        platform::Transaction transaction;
        if (!lockTyping(m_numped))
            return false;
        run(kFinish, {{"numped", m_numped}});
        if (!m_codcli.isNull()) {
            ordersave::stampVisit(m_codcli);
            run(kFirstService, {{"codcli", m_codcli}});
        }
        transaction.commit();
        return true;
    });
    if (!finished) {
        // Finished or cancelled at another workstation (the same order
        // offered there at a login): nothing more to do with it here.
        closeOrder();
        warn(kNotTyping, Icon::Warning);
        return;
    }
    closeOrder();
    warn(QStringLiteral("Pedido gravado com sucesso."), Icon::Information);
}

void TfrmVendas::closeOrder()
{
    setOrderOpen(false);
    edtComanda->clear();
    qryDebitosEmAtraso->Close();
    m_numped = 0;
}

// A counter sale a workstation left before "Finalizar", offered at a login:
// in hand as it was left, its customer shown and its lines in the grid.
void TfrmVendas::prepare(const UnsavedOrderToFinish &left)
{
    platform::Query order(nullptr);
    order.setSql(text(kTypingOrder));
    reopen(&order, {{"numped", left.numped}});
    if (order.IsEmpty()) {
        warn(kNotTyping, Icon::Warning);
        return;
    }
    PageControl1->setCurrentIndex(0);
    if (edtComanda->text() != u"0")
        edtComanda->setText(QStringLiteral("0"));
    setOrderOpen(true);
    m_numped = left.numped;
    lblPedido->setText(QString::number(m_numped));
    const qint64 codcli = order.FieldByName(QStringLiteral("codcli")).AsInteger();
    m_codcli = codcli != 0 ? QVariant(codcli) : QVariant();
    if (codcli != 0) {
        edtCodCli->setText(QString::number(codcli));
        if (readCustomer()) {
            qryDebitosEmAtraso->bind(QStringLiteral("codcli"), m_codcli);
            qryDebitosEmAtraso->Reopen();
        }
        showCustomer();
    }
    reopenLines();
    if (qryItensPedido->IsEmpty()) {
        for (QLabel *l : {fldTotalSem, fldDesconto, flfTotalCom})
            l->hide();
        edtCodCli->setFocus();
        return;
    }
    // Lines typed: the customer stays as it was, as once the lines page is
    // reached.
    showTotals(true);
    PageControl1->setCurrentIndex(1);
    resetEntry();
}

void TfrmVendas::btnCancelClick()
{
    if (!confirmed(QStringLiteral("Tem certeza de que quer cancelar o pedido?"))) {
        PageControl1->setCurrentIndex(1);
        return;
    }
    const bool typing = platform::retryOnConflict(nullptr, [this] {
        platform::Transaction transaction;
        if (!lockTyping(m_numped))
            return false;
        orders::discardOrder(m_numped);
        transaction.commit();
        return true;
    });
    if (!typing)
        warn(kNotTyping, Icon::Warning);
    setOrderOpen(false);
    edtComanda->setText(QStringLiteral("0"));
    m_numped = 0;
    for (platform::Query *q :
         {qryItensPedido, qryAcumuladores, qryProcuraItens, qryDebitosEmAtraso})
        q->Close();
}

void TfrmVendas::btnSairClick()
{
    close();
}

// ---------------------------------------------------------------- the customer

void TfrmVendas::btnPesquisaClienteClick()
{
    openSearch(windows::TfrmProcuraClientes, edtCodCli, [this] { edtCodCliExit(); });
}

bool TfrmVendas::readCustomer()
{
    bool number = false;
    const qint64 codcli = edtCodCli->text().trimmed().toLongLong(&number);
    // Read again in one go: nothing shows this dataset's rows, and closing
    // it first would only add the work of a close.
    qryClientes->bind(QStringLiteral("codcli"), number ? codcli : -1);
    qryClientes->Reopen();
    return !qryClientes->IsEmpty();
}

void TfrmVendas::showCustomer()
{
    const bool found = qryClientes->Active() && !qryClientes->IsEmpty();
    const auto field = [this, found](const char *name) {
        return found ? qryClientes->FieldByName(text(name)).AsString() : QString();
    };
    DBEdit4->setText(field("cliente"));
    const std::pair<QLabel *, const char *> shown[] = {
        {lblEndereco, "endereco"}, {lblBairro, "bairro"},
        {lblCidade, "cidade"},     {lblUf, "uf"},
        {lblCep, "cep"},           {lblFone1, "tel1"},
        {lblFone2, "tel2"},        {lblFone3, "tel3"}};
    for (const auto &[l, name] : shown)
        l->setText(field(name));
    lblUltVisita->setText(found ? qryClientes->FieldByName(QStringLiteral("dtultvisita"))
                                      .AsDate()
                                      .toString(QStringLiteral("dd/MM/yyyy"))
                                : QString());
    // Laying out the note again costs more than the rest of the customer.
    if (const QString obs = field("obs"); obs != DBMemo1->toPlainText())
        DBMemo1->setPlainText(obs);
}

void TfrmVendas::edtCodCliExit()
{
    if (edtCodCli->text().trimmed().isEmpty()) {
        btnPesquisaClienteClick();
        return;
    }
    if (!readCustomer()) {
        showCustomer();
        warn(QStringLiteral(
                 "Esse código de cliente não foi encontrado em nossos registros, por favor, "
                 "pesquise em nossos registros."),
             Icon::Information, platform::titles::AtencaoExclamacao);
        btnPesquisaClienteClick();
        return;
    }
    m_codcli = qryClientes->FieldByName(QStringLiteral("codcli")).value();
    // The titles are asked for as soon as the customer's row is in, and the
    // customer shown after: laying out the name and labels in between would
    // leave the server idle, and a server thread gone idle answers the next
    // statement later. Read again without closing first: the grid then
    // takes the new rows in one reset instead of emptying itself and
    // filling again.
    qryDebitosEmAtraso->bind(QStringLiteral("codcli"), m_codcli);
    try {
        qryDebitosEmAtraso->Reopen();
    } catch (...) {
        showCustomer();
        throw;
    }
    showCustomer();
}

// ---------------------------------------------------------------- the line

void TfrmVendas::btnProdClick()
{
    openSearch(windows::TfrmPesquisaProdutos, edtCodigo, [this] { edtCodigoExit(); });
}

bool TfrmVendas::productFound()
{
    return qryProcuraItens->Active() && !qryProcuraItens->IsEmpty();
}

void TfrmVendas::edtCodigoExit()
{
    bool number = false;
    const qint64 codprod = edtCodigo->text().trimmed().toLongLong(&number);
    qryProcuraItens->Close();
    if (number)
        reopen(qryProcuraItens, {{"codprod", codprod}});
    if (!productFound()) {
        for (QLabel *l : {lblItem, lblPrecoUnitario, lblEstoque})
            l->clear();
        warn(QStringLiteral(
                 "Esse código não existe, por favor, verifique se o digitou corretamente."),
             Icon::Information);
        edtCodigo->setFocus();
        // A pick runs this step again; a search left without one leaves the
        // field as it is, and the line cannot be added without a product.
        btnProdClick();
        return;
    }
    const auto product = [this](const char *field) {
        return qryProcuraItens->FieldByName(text(field));
    };
    lblItem->setText(product("descricao").AsString());
    lblPrecoUnitario->setText(platform::FormatFloat(kMoney, product("punit").AsMoney()));
    lblEstoque->setText(
        platform::FormatFloat(QStringLiteral("##,#0.0"), product("qtestoque").AsMoney()));
    // The clerk's to keep or change: kept, its step enables the line's button.
    propose(edtPr, platform::FloatToStr(product("punit").AsMoney()));
}

void TfrmVendas::edtQtExit()
{
    if (edtQt->text().trimmed().isEmpty())
        edtQt->setText(QStringLiteral("0"));
    if (typedFigure(edtQt) <= Money()) {
        warn(QStringLiteral("Por favor, digite um valor válido para a quantidade desejada"),
             Icon::Error);
        edtQt->setFocus();
    }
}

void TfrmVendas::btnFuncClick()
{
    openSearch(windows::TfrmPesquisaAtendente, edtCodfunc, [this] { edtCodfuncExit(); });
}

void TfrmVendas::edtCodfuncExit()
{
    bool number = false;
    const qint64 codfunc = edtCodfunc->text().trimmed().toLongLong(&number);
    reopen(qryFuncionario, {{"codfunc", number ? codfunc : -1}});
    if (qryFuncionario->IsEmpty()) {
        lblAtendente->clear();
        warn(QStringLiteral(
                 "Código inexistente, por favor, verifique o código correto e tente novamente"),
             Icon::Error);
        btnFuncClick();
        edtCodfunc->setFocus();
        return;
    }
    lblAtendente->setText(qryFuncionario->FieldByName(QStringLiteral("nome")).AsString());
}

void TfrmVendas::edtPrExit()
{
    if (!productFound())
        return;
    const Money price = typedFigure(edtPr);
    if (const auto percent = countersale::discountPercent(
            qryProcuraItens->FieldByName(QStringLiteral("punit")).AsMoney(), price))
        edtPerDesc->setText(platform::FloatToStr(*percent));
    btnIncluir->setEnabled(true);
}

void TfrmVendas::btnIncluirClick()
{
    if (!productFound() || m_numped == 0)
        return;
    const Money price = typedFigure(edtPr);
    const Money quantity = typedFigure(edtQt);
    if (quantity <= Money()) {
        warn(QStringLiteral("Por favor, digite um valor válido para a quantidade desejada"),
             Icon::Error);
        edtQt->setFocus();
        return;
    }
    bool number = false;
    const qint64 codfunc = edtCodfunc->text().trimmed().toLongLong(&number);
    // The attendant as the field's exit read him, unless the code was typed
    // again since.
    std::optional<platform::Query> reread;
    platform::Query *attendantRow = qryFuncionario;
    if (!number || !qryFuncionario->Active() || qryFuncionario->IsEmpty() ||
        qryFuncionario->FieldByName(QStringLiteral("codfunc")).AsInteger() != codfunc) {
        attendantRow = &reread.emplace(nullptr);
        attendantRow->setSql(text(kEmployee));
        reopen(attendantRow, {{"codfunc", number ? codfunc : -1}});
    }
    const platform::Query &attendant = *attendantRow;
    if (attendant.IsEmpty()) {
        edtCodfuncExit();
        return;
    }
    const QVariant codprod = qryProcuraItens->FieldByName(QStringLiteral("codprod")).value();
    const platform::Field &special = attendant.FieldByName(QStringLiteral("COMISSAOESPECIAL"));
    const std::optional<Money> rate = countersale::commissionRate(
        special.IsNull() ? std::nullopt : std::optional<Money>(special.AsMoney()),
        qryProcuraItens->FieldByName(QStringLiteral("percomis")).AsMoney());
    const bool specialRate = rate && special.AsMoney() > Money();
    // A conflict with another workstation runs the whole line again.
    bool gone = false;
    const bool open = platform::retryOnConflict(nullptr, [&] {
        platform::Transaction transaction;
        if (!lockTyping(m_numped)) {
            gone = true;
            return false;
        }
        ordersave::stampSaleDate(m_numped, codprod);
        if (rate) {
            run(kInsertLine,
                {{"numped", m_numped},
                 {"codcli", m_codcli},
                 {"codprod", codprod},
                 {"punit", money(price)},
                 {"qt", money(quantity)},
                 // The price step's percentage, not typed (the field stays disabled).
                 {"vldesc", money(Money::parse(edtPerDesc->text()))},
                 {"ptabela",
                  money(qryProcuraItens->FieldByName(QStringLiteral("punit")).AsMoney())},
                 {"codfunc", attendant.FieldByName(QStringLiteral("codfunc")).value()},
                 {"pcusto",
                  money(qryProcuraItens->FieldByName(QStringLiteral("pcusto")).AsMoney())}});
            run(kLineFigures,
                {{"taxa", money(*rate)},
                 {"numped", m_numped},
                 {"codprod", codprod},
                 {"codfunc", attendant.FieldByName(QStringLiteral("codfunc")).value()}});
            rewriteHeader();
        }
        transaction.commit();
        return true;
    });
    if (gone) {
        closeOrder();
        warn(kNotTyping, Icon::Warning);
        return;
    }
    if (!open || !rate)
        return;
    showTotals(specialRate);
    resetEntry();
    reopenLines();
    btnIncluir->setEnabled(specialRate);
}

void TfrmVendas::rewriteHeader()
{
    run(kHeader,
        {{"codcli", m_codcli}, {"codusur", CurrentUserCode.toInt()}, {"numped", m_numped}});
}

void TfrmVendas::showTotals(bool formatted)
{
    reopen(qryAcumuladores, {{"numped", m_numped}});
    const auto shown = [this, formatted](const char *field) -> QString {
        const Money value = qryAcumuladores->FieldByName(text(field)).AsMoney();
        return QStringLiteral("R$ ") + (formatted ? platform::FormatFloat(kMoney, value)
                                                  : platform::FloatToStr(value, u'.'));
    };
    flfTotalCom->setText(shown("vlliq"));
    fldTotalSem->setText(shown("vlbruto"));
    fldDesconto->setText(shown("vldesconto"));
    for (QLabel *l : {fldTotalSem, fldDesconto, flfTotalCom})
        l->show();
}

void TfrmVendas::resetEntry()
{
    edtPerDesc->setText(QStringLiteral("0"));
    for (QLineEdit *e : {edtCodigo, edtQt, edtPr})
        e->clear();
    edtCodigo->setFocus();
}

void TfrmVendas::ExcluirItem1Click()
{
    if (!qryItensPedido->Active() || qryItensPedido->IsEmpty())
        return;
    if (!confirmed(QStringLiteral("Tem certeza de que quer excluir esse item?"),
                   platform::titles::Pergunta))
        return;
    const QVariant codprod = qryItensPedido->FieldByName(QStringLiteral("codprod")).value();
    // Every line of the product goes: each only as the grid showed it.
    QList<std::pair<platform::sql::RowAsRead, QString>> shown;
    const QVariant at = qryItensPedido->FieldByName(QStringLiteral("coditem")).value();
    for (qryItensPedido->First(); !qryItensPedido->Eof(); qryItensPedido->Next()) {
        if (qryItensPedido->FieldByName(QStringLiteral("codprod")).value() == codprod)
            shown.append({platform::sql::RowAsRead::of(*qryItensPedido, QStringLiteral("pedidoitens"),
                                                       QStringLiteral("coditem")),
                          qryItensPedido->FieldByName(QStringLiteral("descricao")).AsString().trimmed()});
    }
    qryItensPedido->Locate(QStringLiteral("coditem"), at);
    QString refusal;
    bool gone = false;
    const bool open = platform::retryOnConflict(nullptr, [&] {
        platform::Transaction transaction;
        if (!lockTyping(m_numped)) {
            gone = true;
            return false;
        }
        for (const auto &[line, reference] : std::as_const(shown)) {
            refusal = ordershown::lineChanged(line, reference);
            if (!refusal.isEmpty())
                return false;
        }
        QVariant count;
        {
            platform::Query lines(nullptr);
            lines.setSql(text(kProductLines));
            reopen(&lines, {{"numped", m_numped}, {"codprod", codprod}});
            count = lines.fieldAt(0).value();
        }
        if (count.toLongLong() != shown.size()) {
            refusal = QStringLiteral("Outra estação lançou mais %1 neste pedido; nada foi gravado.")
                          .arg(shown.isEmpty() ? QString() : shown.first().second);
            return false;
        }
        run(kDeleteProduct, {{"numped", m_numped}, {"codprod", codprod}});
        rewriteHeader();
        transaction.commit();
        return true;
    });
    if (gone) {
        closeOrder();
        warn(kNotTyping, Icon::Warning);
        return;
    }
    if (!open) {
        if (!refusal.isEmpty()) {
            reopenLines();
            warn(ordershown::shownAsNow(refusal), Icon::Warning);
        }
        return;
    }
    reopenLines();
    showTotals(false);
    resetEntry();
}

TARVELO_REGISTER_WINDOW(TfrmVendas)
