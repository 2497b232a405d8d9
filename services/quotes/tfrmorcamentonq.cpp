#include "services/quotes/tfrmorcamentonq.h"

#include "app/fieldkit.h"
#include "app/actionlist.h"
#include "app/charcase.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/helddocument.h"
#include "app/logincontext.h"
#include "app/parameters.h"
#include "app/reportwindow.h"
#include "app/searchpick.h"
#include "app/tfrmpincipal.h"
#include "app/windownames.h"
#include "core/finance/pendingtitle.h"
#include "platform/connection.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"
#include "platform/print/printjob.h"
#include "platform/radiogroup.h"
#include "core/sales/deliveryloads.h"
#include "core/sales/lostorder.h"
#include "core/sales/newheaders.h"
#include "services/orderentry.h"
#include "services/quotes/quoteprint.h"
#include "app/screenkeys.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using platform::Button;
using platform::Icon;
using platform::Money;
using platform::sql::reopen;
using platform::sql::run;

namespace {

QString text(const char *sql)
{
    return QString::fromLatin1(sql);
}

constexpr auto kQuote = R"(
select *
from pedido
where numped = :numped)";

// The lines of the quote. :forma is the sale mode the list is shown in: in
// BRUTO ('S') and ATACADO ('K') the description says so and the gram index
// is not shown. The line's own columns come whole, so that the lines are
// written through this dataset.
constexpr auto kLines = R"(
select row_number() over (order by pedidoitens.coditem) cont,
       cadprod.referencia,
       case :forma when 'S' then concat('BRUTO - ', cadprod.descricao)
                   when 'K' then concat('ATACADO - ', cadprod.descricao)
                   else cadprod.descricao
       end descricao,
       cadprod.und,
       if(cadprod.indouro = '0', pedidoitens.indouro, cadprod.indouro)
           * if(:forma in ('S', 'K'), 0, 1) AlternaIndouro,
       pedidoitens.vlliq / pedidoitens.qt LiquidoUnit,
       cadprod.indouro indouroProduto,
       cadprod.cormiudeza,
       pedidoitens.*
from pedidoitens
join cadprod on cadprod.codprod = pedidoitens.codprod
where pedidoitens.numped = :numped
order by pedidoitens.coditem)";

// Each line's discount is undone with its own percent (a line at 100% has no
// gross and drops out of the discount); the profit figures are those the
// header keeps. The cuts are made on the lines' decimal figures: 0,20 at
// 10 % gives a discount of 0,02, never 0,01 from 0,0199...
constexpr auto kTotals = R"(
select ifnull(sum(pedidoitens.qt), 0) qtpecas,
       ifnull(truncate(sum(cast(pedidoitens.vlliq as decimal(20, 6))
                           / ((100 - cast(pedidoitens.vldesc as decimal(20, 6))) / 100))
                       - sum(cast(pedidoitens.vlliq as decimal(20, 6))), 2), 0) Desconto,
       ifnull(sum(pedidoitens.vlliq), 0) TotalLiquido,
       ifnull(sum(pedidoitens.vlcusto), 0) vlcusto,
       ifnull(sum(pedidoitens.vlcomissao), 0) vlcomissao,
       ifnull(sum(pedidoitens.qt * (pedidoitens.punit - pedidoitens.vllucro)), 0) VLPCUSTOVENDA,
       ifnull(truncate((sum(cast(pedidoitens.vlliq as decimal(20, 6)))
                        - sum(cast(pedidoitens.qt as decimal(20, 6))
                              * (cast(pedidoitens.punit as decimal(20, 6))
                                 - cast(pedidoitens.vllucro as decimal(20, 6))))) * 100
                       / sum(cast(pedidoitens.vlliq as decimal(20, 6))), 3), 0) PERLUCRO,
       ifnull(sum(pedidoitens.qt * (pedidoitens.punit - pedidoitens.vllucroreal)), 0)
           VLPCUSTOVENDAREAL,
       ifnull(truncate((sum(cast(pedidoitens.vlliq as decimal(20, 6)))
                        - sum(cast(pedidoitens.qt as decimal(20, 6))
                              * (cast(pedidoitens.punit as decimal(20, 6))
                                 - cast(pedidoitens.vllucroreal as decimal(20, 6))))) * 100
                       / sum(cast(pedidoitens.vlliq as decimal(20, 6))), 3), 0) PERLUCROREAL,
       ifnull(sum(pedidoitens.vlliq)
              + ifnull(truncate(sum(cast(pedidoitens.vlliq as decimal(20, 6))
                                    / ((100 - cast(pedidoitens.vldesc as decimal(20, 6))) / 100))
                                - sum(cast(pedidoitens.vlliq as decimal(20, 6))), 2), 0), 0) totalBruto
from pedidoitens
where pedidoitens.numped = :numped)";

// The lines of one class of goods: 'M' small items, 'C' chains.
constexpr auto kClassTotal = R"(
select ifnull(sum(pedidoitens.vlliq), 0) total
from pedidoitens
join cadprod on cadprod.codprod = pedidoitens.codprod
where pedidoitens.numped = :numped
  and cadprod.cormiudeza = :cormiudeza)";

constexpr auto kCount = R"(
select count(*) cont
from pedidoitens
where numped = :numped)";

constexpr auto kCustomer = R"(
select *
from cadcliente
where codcli = :codcli)";

constexpr auto kSalesperson = R"(
select *
from cadfunc
where codfunc = :codfunc)";

constexpr auto kUserEmployee = R"(
select codfunc
from cadusuario
where codusur = :codusur)";

// The customer's titles still open, and those past due, of the species that
// count against the customer. Settled titles are no debt.
constexpr auto kOpenTitles = R"(
select ifnull(sum(vlliq), 0)
from contasreceber
where dtquitacao is null
  and codcli = :codcli
  and moeda in (select codmoeda from cadmoeda where tipo in ('CH', 'PR', 'DS')))";

constexpr auto kOverdueTitles = R"(
select ifnull(sum(vlliq), 0)
from contasreceber
where dtquitacao is null
  and dtvencimento < current_date
  and codcli = :codcli
  and moeda in (select codmoeda from cadmoeda where tipo in ('CH', 'PR', 'DS')))";

// Past due by the server's day, of any species.
constexpr auto kOverdueAnySpecies = R"(
select ifnull(sum(vlliq), 0)
from contasreceber
where dtquitacao is null
  and dtvencimento < current_date
  and codcli = :codcli)";

// Past due for five days or more; the consumer customer 1 never is.
constexpr auto kLongOverdue = R"(
select count(*)
from contasreceber
where codcli = :codcli
  and codcli <> 1
  and dtquitacao is null
  and dtvencimento <= adddate(current_date, -5)
  and moeda in (select codmoeda from cadmoeda where tipo in ('CH', 'PR', 'DS')))";

constexpr auto kReleases = R"(
select count(*)
from liberacoes
where codcli = :codcli
  and Pedido = :pedido)";

constexpr auto kQuoteTotal = R"(
select ifnull(sum(vlliq), 0)
from pedidoitens
where numped = :numped)";

// ---- writing

// The row is held while the quote's statements run; a quote billed and split
// at the cash desk meanwhile is no longer this screen's to change.
constexpr auto kLockQuote = R"(
select dtfatura
from pedido
where numped = :numped
for update)";

constexpr auto kPendingTitle = R"(
select codrec
from contasreceber
where numped = :numped
  and parcela = 0
  and (trim(moeda) is null or moeda = 0))";

// A saved quote's gross and net are its lines' total and its discount 0,
// whatever discounts the lines carry: those stay shown in the lines.
constexpr auto kSaveTotals = R"(
update pedido
set vltotal = :liquido,
    vlliquido = :liquido,
    vldesconto = 0,
    obs1 = :obs1,
    vlcusto = :vlcusto,
    vlcomissao = if(:vlcomissao > 0, :vlcomissao, vlcomissao),
    PercComiss = if(:vlcomissao > 0, :vlcomissao * 100 / nullif(:liquido, 0), PercComiss),
    perlucro = :perlucro,
    perlucroreal = :perlucroreal,
    vlpcustovenda = :vlpcustovenda,
    vlpcustovendareal = :vlpcustovendareal
where numped = :numped)";

// The order's products through its lines, each then by its key: written as
// `codprod in (select ...)` the server read every product and locked each
// one it read (1.5 s on 100,000 products, and every other workstation's
// billing or save waited on those locks or deadlocked with them).
constexpr auto kSaleDate = R"(
update cadprod
join (select distinct codprod from pedidoitens where numped = :numped) sold on sold.codprod = cadprod.codprod
set cadprod.DTULTVENDA = current_date)";

constexpr auto kVisitDate = R"(
update cadcliente
set dtultvisita = current_date
where codcli = :codcli)";

// The quote left without a salesperson takes the employee of the user who
// typed it: only the quote of this screen, and only where it is missing.
constexpr auto kQuoteSalesperson = R"(
update pedido
join cadusuario on cadusuario.codusur = pedido.codusur
set pedido.codfunc = cadusuario.codfunc
where pedido.numped = :numped
  and pedido.codfunc = 0)";

constexpr auto kLinesSalesperson = R"(
update pedidoitens
join pedido on pedido.numped = pedidoitens.numped
join cadusuario on cadusuario.codusur = pedido.codusur
set pedidoitens.codfunc = cadusuario.codfunc
where pedidoitens.numped = :numped
  and pedidoitens.codfunc = 0)";

constexpr auto kHighestDiscount = R"(
select max(vldesc)
from pedidoitens
where numped = :numped)";

const QString kMoney = QStringLiteral("##,##0.00");
const QString kZero = QStringLiteral("0,00");

// The payment options and the discount each presets.
const QStringList kOptions{QStringLiteral("00%"), QStringLiteral("10%"), QStringLiteral("15%"),
                           QStringLiteral("20%"), QStringLiteral("40%"), QStringLiteral("50%"),
                           QStringLiteral("60%"), QStringLiteral("70%")};
const int kPercents[] = {0, 10, 15, 20, 40, 50, 60, 70};

QLineEdit *plainEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

void warn(const QString &message)
{
    platform::Warn(nullptr, message, platform::titles::Atencao);
}

} // namespace

TfrmOrcamentoNQ::TfrmOrcamentoNQ(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmOrcamentoNQ"));
    setWindowTitle(QStringLiteral("Orçamento"));
    createDatasets();
    createControls();
    layOut();
    connectHandlers();
    FormCreate();
    helddocument::hold(this, [this] { return leftWhenLost(); });
}

void TfrmOrcamentoNQ::createDatasets()
{
    tblPedido = dataset(QStringLiteral("tblPedido"), text(kQuote));
    tblPedido->setUpdateTable(QStringLiteral("pedido"));
    // Every write of this screen reads the billing again under the order's
    // lock and follows it: what the cash desk's billing stamped on the header
    // meanwhile is taken as read.
    tblPedido->setFollowedColumns(finance::billingStamp());
    tblPedido->setDisplayFormat(QStringLiteral("indice"), kMoney);
    qryItensPedido = dataset(QStringLiteral("qryItensPedido"), text(kLines));
    qryItensPedido->setUpdateTable(QStringLiteral("pedidoitens"));
    qryItensPedido->bind(QStringLiteral("forma"), m_linesForm);
    qryItensPedido->setMaster(tblPedido, {QStringLiteral("numped")});
    services::declareLineFigures();
    qryTotal = dataset(QStringLiteral("qryTotal"), text(kTotals));
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryMiudeza = dataset(QStringLiteral("qryMiudeza"), text(kClassTotal));
    qryMiudeza->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryMiudeza->bind(QStringLiteral("cormiudeza"), QStringLiteral("M"));
    qryCorrente = dataset(QStringLiteral("qryCorrente"), text(kClassTotal));
    qryCorrente->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryCorrente->bind(QStringLiteral("cormiudeza"), QStringLiteral("C"));
    qryCount = dataset(QStringLiteral("qryCount"), text(kCount));
    qryCount->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryCliente = dataset(QStringLiteral("qryCliente"), text(kCustomer));
    qryCliente->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    qryCliente->setDisplayFormat(QStringLiteral("limcred"), kMoney);
    qryFuncionario = dataset(QStringLiteral("qryFuncionario"), text(kSalesperson));
    qryFuncionario->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    qryParametros = ParametersRow(this);
    qryProduto = dataset(QStringLiteral("qryProduto"));
    qryProduto->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
}

void TfrmOrcamentoNQ::createControls()
{
    sbNovo = HeaderButton("sbNovo", QStringLiteral("&Novo [F1]"), 0);
    sbSalvar = HeaderButton("sbSalvar", QStringLiteral("&Salvar [F5]"), 2);
    sbCancelar = HeaderButton("sbCancelar", QStringLiteral("&Cancelar [F6]"), 3);
    sbPesquisar = HeaderButton("sbPesquisar", QStringLiteral("Pesquisar [F3]"), 7);
    sbExcluirIten = HeaderButton("sbExcluirIten", QStringLiteral("Excluir Item"), 4);
    sbProdutos = HeaderButton("sbProdutos", QStringLiteral("Produtos"), 5);
    sbSair = HeaderButton("sbSair", QStringLiteral("Sair [ESC]"), 6);
    sbSair->setToolTip(QStringLiteral("SAIR [ESC]"));
    sbExcluirIten->setEnabled(false);

    // Typed into while a new quote is open, it changes nothing: the quote in
    // hand is the one "Novo" made (the release check reads that number).
    edtOrc = plainEdit(this, "edtOrc");
    edtData = plainEdit(this, "edtData");
    dbedtCodCli = boundEdit("dbedtCodCli", tblPedido, QStringLiteral("codcli"));
    dbtNomeCliente = boundLabel("dbtNomeCliente", qryCliente, QStringLiteral("cliente"));
    dbtNomeCliente->setMinimumWidth(260);
    dbtNomeCliente->hide();
    DBText1 = boundLabel("DBText1", qryCliente, QStringLiteral("limcred"));
    DBText7 = label("DBText7", kZero);
    for (QLabel *l : {DBText1, DBText7}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(90);
    }
    dbedtCodFun = boundEdit("dbedtCodFun", tblPedido, QStringLiteral("codfunc"));
    lbnomeFunc = label("lbnomeFunc");
    lbnomeFunc->setMinimumWidth(200);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setMaximumHeight(54);
    Memo1->setTabChangesFocus(true);
    auto *mode = new platform::RadioGroup(
        "rgBruto", QStringLiteral("Venda em Bruto:"),
        {QStringLiteral("BRUTO"), QStringLiteral("FOLHEADO/ACESSÓRIO"), QStringLiteral("ATACADO")},
        3, this, platform::RadioGroup::Margins::Style);
    rgBruto = mode;
    rgBrutoItems = mode->group();
    edtIndice = boundEdit("edtIndice", tblPedido, QStringLiteral("indice"));
    decimalField(edtIndice, platform::TypedNumber::amount());
    auto *payment = new platform::RadioGroup("RadioGroup1", QStringLiteral("Forma de Pagamento:"),
                                             kOptions, 4, this, platform::RadioGroup::Margins::Style);
    RadioGroup1 = payment;
    RadioGroup1Items = payment->group();
    RadioGroup1Items->button(0)->setChecked(true);
    for (QLineEdit *edit : {edtOrc, edtData, dbedtCodCli, dbedtCodFun, edtIndice})
        edit->setMaximumWidth(110);

    lblQtItens = label("lblQtItens");
    lblQtPecas = label("lblQtPecas");
    lblVlBruto = label("lblVlBruto");
    lblVlDesc = label("lblVlDesc");
    lblMiudeza = label("lblMiudeza");
    lblCorrentes = label("lblCorrentes");
    lblTotal = label("lblTotal");
    for (QLabel *l :
         {lblQtItens, lblQtPecas, lblVlBruto, lblVlDesc, lblMiudeza, lblCorrentes, lblTotal}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(100);
    }
    QFont big = lblTotal->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    lblTotal->setFont(big);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);
    Timer1->setSingleShot(true);
    createLineEntry();

    m_headerFields = {edtData, edtIndice, dbedtCodCli, dbedtCodFun, Memo1, edtOrc, rgBruto};
    m_painted = {dbedtCodCli, dbedtCodFun, Memo1, edtCodProd, edtQt, edtIndiceGr, edtDesc};
}

void TfrmOrcamentoNQ::layOut()
{
    setClientSize(1000, 680);
    LayOutHeaderButtons(
        {sbNovo, sbSalvar, sbCancelar, sbPesquisar, sbExcluirIten, sbProdutos, sbSair});
    using namespace layout;

    auto *title = new QLabel(QStringLiteral("ORÇAMENTO:"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);

    const Item quoteHeader = VBox{
        HBox{title, Stretch{}},
        Form{{u"Nº ORÇ.", edtOrc, u"DATA", edtData, u"VALOR OURO R$", edtIndice},
             {u"CÓD.CLIENTE", HBox{dbedtCodCli, dbtNomeCliente, Stretch{}}},
             {u"CÓD.FUNCIONÁRIO", HBox{dbedtCodFun, lbnomeFunc, Stretch{}}},
             {u"OBS.:", Memo1}},
        HBox{rgBruto, RadioGroup1, Stretch{}},
    };
    const Item customer = VBox{
        Form{{u"LIMITE CRÉDITO:", DBText1}, {u"DISPONÍVEL:", DBText7}},
        HBox{Image1, Stretch{}},
        HBox{lblOferta, Stretch{}},
        Stretch{},
    };

    const Item lineEntry = VBox{
        HBox{VBox{u"BARRAS", edtBarras}, VBox{u"REFERENCIA", edtCodProd},
             VBox{u"QUANTIDADE", edtQt}, VBox{u"UND", edtUn}, VBox{u"INDICE/GR", edtIndiceGr},
             VBox{u"UNIT.", edtUnit}, VBox{u"% DESC.", edtDesc}, VBox{u"LÍQUIDO", edtLiquido},
             VBox{u"TOTAL", edtTotal}, VBox{Stretch{}, HBox{sbInserir, sbAlterar}}},
        HBox{dbtNomeProd, Stretch{}, lbOrigemFt},
    };

    const Item totals = HBox{
        VBox{u"QT.ITENS", lblQtItens},
        VBox{u"QT.PEÇAS", lblQtPecas},
        VBox{u"VALOR BRUTO", lblVlBruto},
        VBox{u"VALOR DESC.", lblVlDesc},
        VBox{u"MIUDEZAS", lblMiudeza},
        VBox{u"CORRENTES", lblCorrentes},
        Stretch{},
        VBox{u"TOTAL", lblTotal},
    };

    auto *body = static_cast<QVBoxLayout *>(VBox{
        HBox{quoteHeader, customer},
        lineEntry,
        Item(DBGrid1),
        totals,
    }
                                                .attachTo(Panel2));
    body->setStretch(2, 1);
}

void TfrmOrcamentoNQ::connectHandlers()
{
    onClick(sbNovo, &TfrmOrcamentoNQ::sbNovoClick);
    onClick(sbSalvar, &TfrmOrcamentoNQ::sbSalvarClick);
    onClick(sbCancelar, &TfrmOrcamentoNQ::sbCancelarClick);
    onClick(sbPesquisar, &TfrmOrcamentoNQ::sbPesquisarClick);
    onClick(sbSair, &TfrmOrcamentoNQ::sbSairClick);
    if (frmPincipal)
        frmPincipal->Action1->bind(sbProdutos, QStringLiteral("CadProduto"));
    else
        sbProdutos->setEnabled(false);
    connect(Timer1, &QTimer::timeout, this,
            [this] { platform::guarded([this] { Timer1Timer(); }); });

    auto *steps = new FieldSteps(this);
    for (QWidget *w : std::as_const(m_painted))
        steps->paint(w);
    // Leaving the salesperson goes on to the observation, and that to the
    // product, unless another field was clicked.
    const auto moveTo = [](QWidget *next) {
        if (!leftByClick() && next->isEnabled() && next->isVisible())
            next->setFocus();
    };
    steps->onExit(dbedtCodFun, [this, moveTo] { moveTo(Memo1); });
    steps->onExit(Memo1, [this, moveTo] { moveTo(edtCodProd); });
    setTabOrder(dbedtCodCli, dbedtCodFun);
    setTabOrder(dbedtCodFun, Memo1);
    setTabOrder(Memo1, edtBarras);
    setTabOrder(edtBarras, edtCodProd);
    setTabOrder(edtCodProd, edtQt);
    setTabOrder(edtQt, edtIndiceGr);
    setTabOrder(edtIndiceGr, edtDesc);
    setTabOrder(edtDesc, sbInserir);
    setTabOrder(sbInserir, sbAlterar);
    setTabOrder(sbAlterar, DBGrid1);
    connectLineEntry();
    // The customer is typed only while the quote has no lines.
    connect(qryItensPedido, &platform::Query::scrolled, this,
            [this] { customerCodeFollowsLines(); });
    connect(qryItensPedido, &platform::Query::stateChanged, this,
            [this] { customerCodeFollowsLines(); });
    steps->onEnter(edtQt, [this] { edtQtEnter(); });
    steps->onExit(edtQt, [this] { edtQtExit(); });
    steps->onExit(edtIndiceGr, [this] { edtIndiceGrExit(); });
    steps->onExit(edtDesc, [this] { edtDescExit(); });
}

void TfrmOrcamentoNQ::FormCreate()
{
    Timer1->stop();
    Memo1->clear();
    reopen(tblPedido, {{"numped", 0}});
    dbedtCodFun->setText(QStringLiteral("0"));
    reopenParameters();
    setState(State::Idle);
    // The payment options stay open until the first New; wholesale alone
    // gives "40%" and above.
    RadioGroup1->setEnabled(true);
    RadioGroup1Items->button(4)->setEnabled(false);
    for (QLabel *l :
         {lblQtItens, lblQtPecas, lblVlBruto, lblVlDesc, lblMiudeza, lblCorrentes, lblTotal})
        l->setText(kZero);
}

// ---------------------------------------------------------------- states

void TfrmOrcamentoNQ::setState(State state)
{
    m_state = state;
    const bool idle = state == State::Idle;
    sbNovo->setEnabled(idle);
    sbSair->setEnabled(idle);
    sbPesquisar->setEnabled(state != State::New);
    sbSalvar->setEnabled(!idle);
    sbCancelar->setEnabled(state == State::New);
    setHeaderEnabled(state == State::New);
    // A quote opened for change leaves them as they stood in Idle: closed
    // after a Save or a Cancel, open in a window just created.
    if (state != State::Reopened)
        RadioGroup1->setEnabled(state == State::New);
    for (QWidget *w : {edtCodProd, edtQt, edtDesc})
        w->setEnabled(!idle);
    edtIndiceGr->setEnabled(state == State::New);
    edtBarras->setEnabled(state == State::New);
    for (QWidget *w : {edtUnit, edtLiquido, edtTotal, edtUn})
        w->setEnabled(false);
    if (idle) {
        sbInserir->setEnabled(false);
        sbExcluirIten->setEnabled(false);
        endLineChange();
    }
}

void TfrmOrcamentoNQ::setHeaderEnabled(bool on)
{
    for (QWidget *w : std::as_const(m_headerFields))
        w->setEnabled(on);
}

void TfrmOrcamentoNQ::customerCodeFollowsLines()
{
    if (m_state != State::Idle && qryItensPedido->Active())
        dbedtCodCli->setEnabled(qryItensPedido->IsEmpty());
}

void TfrmOrcamentoNQ::resetEntry()
{
    for (QLineEdit *e : {edtUnit, edtTotal, edtDesc, edtIndiceGr, edtLiquido})
        e->setText(kZero);
    qryProduto->Close();
}

void TfrmOrcamentoNQ::reopenParameters()
{
    qryParametros->Close();
    qryParametros->Open();
}

QString TfrmOrcamentoNQ::parameter(const char *name) const
{
    return qryParametros->FieldByName(text(name)).AsString();
}

bool TfrmOrcamentoNQ::administrator() const
{
    return CurrentProfileCode == QStringLiteral("1");
}

// ---------------------------------------------------------------- lines and totals

void TfrmOrcamentoNQ::openLines(const QString &form)
{
    m_linesForm = form;
    qryItensPedido->bind(QStringLiteral("forma"), form);
    qryItensPedido->Close();
    qryItensPedido->Open();
}

void TfrmOrcamentoNQ::reopenTotals()
{
    for (platform::Query *q : {qryTotal, qryMiudeza, qryCorrente, qryCount})
        reopen(q, {{"numped", m_numped}});
    showTotals();
}

void TfrmOrcamentoNQ::closeTotals()
{
    for (platform::Query *q : {qryTotal, qryMiudeza, qryCorrente, qryCount})
        q->Close();
    showTotals();
}

Money TfrmOrcamentoNQ::total(const char *field) const
{
    return qryTotal->Active() ? qryTotal->FieldByName(text(field)).AsMoney() : Money();
}

void TfrmOrcamentoNQ::showTotals()
{
    const auto money = [](platform::Query *q, const char *field) {
        return q->Active() ? platform::FormatFloat(kMoney, q->FieldByName(text(field)).AsMoney())
                           : kZero;
    };
    lblQtItens->setText(
        qryCount->Active() ? qryCount->FieldByName(QStringLiteral("cont")).AsString() : kZero);
    lblQtPecas->setText(money(qryTotal, "qtpecas"));
    lblVlBruto->setText(money(qryTotal, "totalBruto"));
    lblVlDesc->setText(money(qryTotal, "Desconto"));
    lblMiudeza->setText(money(qryMiudeza, "total"));
    lblCorrentes->setText(money(qryCorrente, "total"));
    lblTotal->setText(money(qryTotal, "TotalLiquido"));
}

// ---------------------------------------------------------------- New

void TfrmOrcamentoNQ::sbNovoClick()
{
    // The empty headers this run left go first, once the server answers;
    // refused meanwhile, "Novo" stops with the server's message.
    orders::removeLeftHeaders();
    m_reopened = false;
    m_titlesRead = false;
    m_overdue = Money();
    DBText7->setText(kZero);
    RadioGroup1Items->button(0)->setChecked(true);
    reopenParameters();
    m_codCli = 0;
    m_codVendedor = !CodFuncLoteAtual.isEmpty() && CodFuncLoteAtual != QStringLiteral("0")
                        ? CodFuncLoteAtual
                        : QStringLiteral("0");
    setState(State::New);

    const QVariant employee = platform::sql::value(kUserEmployee, {{"codusur", CurrentUserCode}});
    const qint64 userEmployee = employee.isNull() ? 0 : employee.toLongLong();
    // The new quote's row is stored at once, dated by the server's clock.
    const QDateTime now = platform::ServerClock::now();
    const bool noLoad = CodLoteAtual.isEmpty() || CodLoteAtual == QStringLiteral("0");

    m_linesForm = QStringLiteral("N");
    qryItensPedido->bind(QStringLiteral("forma"), m_linesForm);
    reopen(tblPedido, {{"numped", 0}});
    tblPedido->Append();
    const auto set = [this](const char *field, const QVariant &value) {
        tblPedido->FieldByName(text(field)).setValue(value);
    };
    set("dtpedido", now.date());
    set("HrPedido", now.time());
    set("faturado", QStringLiteral("N"));
    // Listed once its Save has finished.
    orders::startUnsaved(tblPedido);
    set("tipopedido", QStringLiteral("O"));
    set("codusur", CurrentUserCode);
    set("usuariodig", CurrentLogin);
    set("codcli", 0);
    set("vlcomissao", 0);
    set("PercComiss", 0);
    set("indice", qryParametros->FieldByName(QStringLiteral("VLOUROCOMPRA")).AsFloat());
    set("lote", noLoad ? QVariant() : QVariant(CodLoteAtual.toLongLong()));
    set("VENDABRUTO", QStringLiteral("N"));
    set("codfunc", userEmployee);
    rgBrutoItems->button(1)->setChecked(true);
    rgBrutoChange();
    // A quote taken for a delivery load is its employee's.
    if (m_codVendedor.toLongLong() > 0)
        set("codfunc", m_codVendedor.toLongLong());
    // Refused or lost, nothing of the new quote stays in hand: no row
    // waiting without its number, no quote open for lines that have none.
    try {
        orders::postNewHeader(tblPedido, [this] { setState(State::Idle); });
    } catch (const orders::LoadNotOpen &gone) {
        currentLoadNotOpen(this, gone.codlote());
        return;
    }
    m_numped = tblPedido->FieldByName(QStringLiteral("numped")).AsInteger();
    m_openedSaved = false;
    m_closedWhenRead = false;
    reopen(tblPedido, {{"numped", m_numped}});
    tblPedido->Edit();

    if (userEmployee > 0)
        LookUpSalesperson();
    edtOrc->setText(QString::number(m_numped));
    edtData->setText(now.date().toString(QStringLiteral("dd/MM/yyyy")));
    reopenTotals();
    readCustomer(m_codCli);
    dbtNomeCliente->show();
    Memo1->clear();
    edtDesc->setText(QStringLiteral("0,000"));
    dbedtCodCli->setFocus();
}

// ---------------------------------------------------------------- customer and salesperson

void TfrmOrcamentoNQ::readCustomer(const QVariant &codcli)
{
    reopen(qryCliente, {{"codcli", codcli}});
}

bool TfrmOrcamentoNQ::haveCustomer() const
{
    return qryCliente->Active() && !qryCliente->IsEmpty();
}

Money TfrmOrcamentoNQ::openTitles(qint64 codcli) const
{
    return Money::fromDouble(platform::sql::value(kOpenTitles, {{"codcli", codcli}}).toDouble());
}

bool TfrmOrcamentoNQ::released(qint64 codcli) const
{
    return platform::sql::value(kReleases, {{"codcli", codcli}, {"pedido", m_numped}}).toLongLong() > 0;
}

void TfrmOrcamentoNQ::LookUpCustomer()
{
    reopenParameters();
    QString code = dbedtCodCli->text().trimmed();
    if (code.isEmpty())
        code = QStringLiteral("0");
    bool number = false;
    const qint64 codcli = code.toLongLong(&number);
    readCustomer(number ? codcli : -1);
    if (!haveCustomer()) {
        // The pick comes back through this same step.
        openSearch(windows::TfrmProcClienteOrcamento, dbedtCodCli, [this] { customerPicked(); });
        return;
    }
    const auto column = [this](const char *name) {
        return qryCliente->FieldByName(text(name)).AsString();
    };
    // A blocked or inactive customer is told about; the quote may go on.
    if (column("Bloqueado") == QStringLiteral("S")) {
        warn(QStringLiteral("Cliente bloquado para venda"));
        return;
    }
    sbSalvar->setEnabled(true);
    if (column("Ativo") == QStringLiteral("N")) {
        warn(QStringLiteral("Cliente Inativo para venda"));
        return;
    }
    m_codCli = codcli;
    const Money open = openTitles(codcli);
    m_titlesRead = true;
    DBText7->setText(platform::FormatFloat(
        kMoney, qryCliente->FieldByName(QStringLiteral("limcred")).AsMoney() - open));
    m_overdue = Money::fromDouble(platform::sql::value(kOverdueTitles, {{"codcli", codcli}}).toDouble());
    reopenParameters();
    const bool refused = m_overdue > Money() && parameter("VendeCliAtraso") == QStringLiteral("N");
    if (refused)
        warn(QStringLiteral("Este cliente está em atraso."));
    sbInserir->setEnabled(!refused);
    sbSalvar->setEnabled(!refused);
}

// The search weighs titles of every species, cash among them, where the
// screen's own check weighs cheques, promissory notes and duplicatas; the
// screen's look-up still decides "Inserir" and "Salvar". One box says so,
// not one a check: the screen's, when it has said it already.
void TfrmOrcamentoNQ::customerPicked()
{
    // What was read for another customer is not this one's.
    m_overdue = Money();
    LookUpCustomer();
    reopenParameters();
    if (!haveCustomer() || m_overdue > Money() || parameter("VendeCliAtraso") != QStringLiteral("N"))
        return;
    if (platform::sql::value(kOverdueAnySpecies,
                             {{"codcli", qryCliente->FieldByName(QStringLiteral("codcli")).value()}})
            .toDouble() > 0)
        warn(QStringLiteral("Este cliente está em atraso."));
}

void TfrmOrcamentoNQ::LookUpSalesperson()
{
    reopenParameters();
    if (dbedtCodCli->text().trimmed().isEmpty() &&
        tblPedido->State() != platform::DatasetState::Inactive)
        tblPedido->FieldByName(QStringLiteral("codcli")).setValue(0);
    bool number = false;
    const qint64 codfunc = dbedtCodFun->text().trimmed().toLongLong(&number);
    reopen(qryFuncionario, {{"codfunc", number ? codfunc : -1}});
    lbnomeFunc->setText(qryFuncionario->IsEmpty()
                            ? QString()
                            : qryFuncionario->FieldByName(QStringLiteral("nome")).AsString());
}

bool TfrmOrcamentoNQ::CheckQuoteCredit()
{
    const qint64 codcli = DigitsOnly(dbedtCodCli->text()).toLongLong();
    reopenParameters();
    readCustomer(codcli);
    if (platform::sql::value(kLongOverdue, {{"codcli", codcli}}).toLongLong() > 0 &&
        !released(codcli) && parameter("VendeCliAtraso") != QStringLiteral("S")) {
        warn(QStringLiteral("Existem títulos em atraso deste cliente."));
        return false;
    }
    const Money limcred =
        haveCustomer() ? qryCliente->FieldByName(QStringLiteral("limcred")).AsMoney() : Money();
    // The whole quote counts against the limit, not the line alone.
    const Money quote =
        Money::fromDouble(platform::sql::value(kQuoteTotal, {{"numped", m_numped}}).toDouble());
    if (quotes::creditCovers(limcred, openTitles(codcli), quote, typedNumber(edtTotal))) {
        if (limcred > Money())
            sbSalvar->setEnabled(true);
        return true;
    }
    if (parameter("UsaLimCred") != QStringLiteral("S") || released(codcli)) {
        sbSalvar->setEnabled(true);
        return true;
    }
    warn(QStringLiteral("Cliente sem limite de crédito suficiente para esta operação"));
    return false;
}

// ---------------------------------------------------------------- Save

void TfrmOrcamentoNQ::sbSalvarClick()
{
    if (!qryItensPedido->Active() || qryItensPedido->IsEmpty()) {
        warn(QStringLiteral("Não existem itens neste orçamento"));
        return;
    }
    // A field holding text its column refuses says so before anything is written.
    if (!tblPedido->inputAccepted())
        return;
    m_reopened = true;
    edtCodProd->clear();
    if (!writeSave()) {
        // Deleted, or billed and split, elsewhere meanwhile: the quote is no
        // longer this screen's to change, and the clerk is let go.
        if (!m_refusal.isEmpty())
            leaveClosedQuote();
        return;
    }
    edtDesc->setEnabled(false);
    reopenParameters();
    setState(State::Idle);
    resetEntry();
    printQuote();
    qryItensPedido->Close();
    closeTotals();
}

void TfrmOrcamentoNQ::leaveClosedQuote()
{
    tblPedido->Cancel();
    edtDesc->setEnabled(false);
    setState(State::Idle);
    resetEntry();
    qryItensPedido->Close();
    closeTotals();
}

void TfrmOrcamentoNQ::printQuote()
{
    SeparatorLine = QString(94, u'-');
    platform::Query rows(nullptr);
    rows.setSql(quotePrintSql(m_mode));
    reopen(&rows, {{"numped", m_numped}});
    reopenTotals();
    // The rows outlive the job, whose page header reads them.
    const platform::QueryRows lines(rows);
    platform::PrintJob job(MatrixPrintProfile(QStringLiteral("Orçamento")));
    ::printQuote(job, {.lines = &lines,
                       .mode = m_mode,
                       .pieces = total("qtpecas"),
                       .gross = total("totalBruto"),
                       .net = total("TotalLiquido"),
                       .printedBy = CurrentLogin});
    job.close(this);
}

// Run again whole when the server refuses it for another workstation's
// transaction: the header's typed fields are taken back into edit then.
bool TfrmOrcamentoNQ::writeSave()
{
    m_refusal.clear();
    if (platform::retryOnConflict(nullptr, [this] { return writeSaveOnce(); }))
        return true;
    // Told once the quote's row is no longer held.
    if (!m_refusal.isEmpty())
        warn(m_refusal);
    return false;
}

bool TfrmOrcamentoNQ::writeSaveOnce()
{
    platform::Transaction transaction;
    platform::Query quote(nullptr);
    quote.setSql(text(kLockQuote));
    reopen(&quote, {{"numped", m_numped}});
    const QVariant pending = platform::sql::value(kPendingTitle, {{"numped", m_numped}});
    const bool billed = !quote.IsEmpty() && !quote.FieldByName(QStringLiteral("dtfatura")).IsNull();
    // Gone, or billed and split into installments meanwhile: its titles stand.
    if (quote.IsEmpty() || (billed && pending.isNull())) {
        m_refusal = QStringLiteral("Não posso alterar esse pedido");
        return false;
    }
    reopenTotals();
    const auto money = [this](const char *field) { return total(field).toDouble(); };
    const Money net = total("TotalLiquido");
    const auto writeTotals = [&] {
        run(kSaveTotals,
            {{"liquido", net.toDouble()},
             {"obs1", StripAccents(Memo1->toPlainText())},
             {"vlcusto", money("vlcusto")},
             {"vlcomissao", money("vlcomissao")},
             {"perlucro", qryTotal->FieldByName(QStringLiteral("PERLUCRO")).AsFloat()},
             {"perlucroreal", qryTotal->FieldByName(QStringLiteral("PERLUCROREAL")).AsFloat()},
             {"vlpcustovenda", money("VLPCUSTOVENDA")},
             {"vlpcustovendareal", money("VLPCUSTOVENDAREAL")},
             {"numped", m_numped}});
    };
    run(kSaleDate, {{"numped", m_numped}});
    run(kVisitDate, {{"codcli", tblPedido->FieldByName(QStringLiteral("codcli")).value()}});
    // The pending title takes the new total less what billing netted against
    // the quote (an exchange or a credit, settled beside it): the whole total
    // would charge that part twice.
    if (billed)
        finance::followOrderNet(m_numped, net);
    // The typed customer, salesperson, gold value and sale mode, with the
    // totals and the observation, the header's own; a row changed by another
    // workstation meanwhile stops the Save here.
    orders::markSaved(tblPedido);
    if (!tblPedido->PostWith(writeTotals))
        return false;
    transaction.commit();
    return true;
}

// ---------------------------------------------------------------- Cancel

void TfrmOrcamentoNQ::sbCancelarClick()
{
    if (!platform::Ask(this, QStringLiteral("Deseja cancelar esse pedido?"), platform::titles::Pergunta))
        return;
    m_reopened = true;
    edtCodProd->clear();
    if (!deleteQuote())
        return;
    setState(State::Idle);
    reopenTotals();
    resetEntry();
}

bool TfrmOrcamentoNQ::deleteQuote()
{
    // Run again whole when the server refuses it for another workstation's
    // transaction; the question was asked before.
    const bool deleted = services::deleteUnbilledOrder(m_numped);
    if (!deleted) {
        warn(QStringLiteral("Não posso alterar esse pedido"));
        return false;
    }
    // Nothing of the quote is left for the way out to write (its
    // salesperson) or give back, whatever the reads below meet.
    m_numped = 0;
    // The header's pending edits go with the quote.
    tblPedido->Cancel();
    reopen(tblPedido, {{"numped", 0}});
    return true;
}

// ---------------------------------------------------------------- Search

void TfrmOrcamentoNQ::sbPesquisarClick()
{
    // A quote reopened for change is saved first, as F3 does: the pick would
    // put another quote in its place and its typed header would be lost. Not
    // saved (refused, or a message stopped it), the search does not open.
    // Save switched off (a customer in arrears) is not run.
    if (m_state == State::Reopened && sbSalvar->isEnabled()) {
        sbSalvarClick();
        if (m_state != State::Idle)
            return;
    }
    if (CurrentAlteraJuros != QStringLiteral("S")) {
        warn(QStringLiteral("Seu usuário não tem direito de alteração"));
        return;
    }
    m_reopened = true;
    platform::OpenWindowWith(
        windows::TfrmProcPedOrcamento, this,
        SearchTarget{nullptr, {}, [this](const QVariant &numped) { return reloadQuote(numped); }});
}

// A new quote a workstation left before its Save, offered at a login to be
// finished: in hand as a new quote is, with "Cancelar" to remove it.
void TfrmOrcamentoNQ::prepare(const UnsavedOrderToFinish &order)
{
    if (reloadQuote(order.numped))
        setState(State::New);
}

bool TfrmOrcamentoNQ::reloadQuote(const QVariant &numped)
{
    rgBruto->setEnabled(false);
    reopen(tblPedido, {{"numped", numped}});
    if (tblPedido->IsEmpty()) {
        warn(QStringLiteral("Não posso alterar esse pedido"));
        return false;
    }
    const auto field = [this](const char *name) -> const platform::Field & {
        return tblPedido->FieldByName(text(name));
    };
    const QString mode = field("VENDABRUTO").AsString();
    // The lines read in the form of the quote's sale mode.
    m_linesForm = mode == QStringLiteral("S") ? QStringLiteral("S") : QStringLiteral("N");
    openLines(m_linesForm);
    tblPedido->Edit();
    m_numped = numped.toLongLong();
    m_openedSaved = tblPedido->FieldByName(QStringLiteral("Estatistica")).AsString() == u"S";
    m_closedWhenRead = !orders::lostElsewhere(m_numped, m_openedSaved).words.isEmpty();
    m_codItem.clear();
    setFigureRule(edtQt, platform::TypedNumber::quantity()); // a new line's, no sign
    m_titlesRead = false;
    edtOrc->setText(QString::number(m_numped));
    edtData->setText(field("dtpedido").AsDate().toString(QStringLiteral("dd/MM/yyyy")));
    setState(State::Reopened);
    const qint64 salesperson = field("codfunc").AsInteger();
    if (salesperson != 0)
        m_codVendedor = QString::number(salesperson);
    rgBrutoItems->button(mode == QStringLiteral("S")   ? 0
                         : mode == QStringLiteral("K") ? 2
                                                       : 1)
        ->setChecked(true);
    m_mode = quotes::saleModeOf(mode);
    rgBrutoChange();
    reopenTotals();
    Memo1->setPlainText(field("obs1").AsString());
    readCustomer(field("codcli").value());
    dbtNomeCliente->show();
    LookUpSalesperson();
    edtUnit->setEnabled(false);
    LookUpCustomer();
    Timer1->start();
    return true;
}

void TfrmOrcamentoNQ::Timer1Timer()
{
    Timer1->stop();
    const QVariant highest = platform::sql::value(kHighestDiscount, {{"numped", m_numped}});
    if (highest.isNull())
        return;
    // A discount rate matched against the choices: not a money figure.
    const qint64 percent = platform::roundToInteger(highest.toDouble());
    for (int i = 0; i < int(std::size(kPercents)); ++i) {
        if (kPercents[i] == percent) {
            RadioGroup1Items->button(i)->setChecked(true);
            RadioGroup1Click();
            return;
        }
    }
}

// ---------------------------------------------------------------- Exit

void TfrmOrcamentoNQ::sbSairClick()
{
    if (m_numped > 0) {
        try {
            // Run again whole when another workstation's transaction took its place.
            platform::retryOnConflict(nullptr, [this] {
                platform::Transaction transaction;
                run(kQuoteSalesperson, {{"numped", m_numped}});
                run(kLinesSalesperson, {{"numped", m_numped}});
                transaction.commit();
            });
        } catch (const std::exception &) {
            // Leaving the screen must not fail for a missing salesperson.
        }
    }
    close();
}

// A new quote left with the window before it got a customer or a line
// would stay an empty header for good: it goes at the next "Novo", or at
// its user's next login.
void TfrmOrcamentoNQ::FormClose()
{
    orders::leftBehind(m_numped);
    TfrmModelo::FormClose();
}

// ---------------------------------------------------------------- keys

// The screen's own keys take the place of the base window's tools.
void TfrmOrcamentoNQ::FormKeyDown(QKeyEvent *event)
{
    // F3 on a reopened quote: the search saves it first itself, once.
    const bool reopened = m_state == State::Reopened;
    pressScreenKey(event, {sbNovo, reopened ? nullptr : sbSalvar, sbPesquisar, sbCancelar, sbSair});
}

bool TfrmOrcamentoNQ::previewKey(QWidget *receiver, QKeyEvent *event)
{
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       event->modifiers() == Qt::NoModifier;
    if (enter && receiver == edtBarras) {
        platform::guarded([this] { edtBarrasKeyDown(); });
        return true;
    }
    if (enter && receiver == dbedtCodFun) {
        platform::guarded([this] {
            LookUpSalesperson();
            (Memo1->isEnabled() ? static_cast<QWidget *>(Memo1) : edtCodProd)->setFocus();
        });
        return true;
    }
    if (enter && receiver == dbedtCodCli)
        platform::guarded([this] { LookUpCustomer(); });
    if (enter && receiver == edtCodProd)
        platform::guarded([this] { LookUpProduct(); });
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        for (QWidget *w = receiver; w && w != this; w = w->parentWidget()) {
            if (w == DBGrid1) {
                platform::guarded([this] { ExcluirItem1Click(); });
                return true;
            }
        }
    }
    return TfrmModelo::previewKey(receiver, event);
}

bool TfrmOrcamentoNQ::leftWhenLost()
{
    if (m_state == State::Idle || m_numped <= 0)
        return false;
    const orders::LostOrder lost = orders::lostElsewhere(m_numped, m_openedSaved);
    // Billed and split meanwhile it can no longer be changed here either: the
    // typing has nowhere to go, and a way out that tried to save it would
    // keep the clerk in.
    if (lost.words.isEmpty() || (!lost.gone && m_closedWhenRead))
        return false;
    // Nothing of the order is left for the way out to write.
    m_numped = 0;
    tblPedido->Cancel();
    reopen(tblPedido, {{"numped", 0}});
    setState(State::Idle);
    reopenTotals();
    resetEntry();
    warn(lost.words);
    return true;
}

TARVELO_REGISTER_WINDOW(TfrmOrcamentoNQ)
