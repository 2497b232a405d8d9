#include "sales/entry/tfrmvendasnq.h"

#include "app/screenkeys.h"
#include "app/fieldkit.h"
#include "app/formlayout.h"
#include "app/handoffs.h"
#include "app/helddocument.h"
#include "app/reportwindow.h"
#include "app/logincontext.h"
#include "app/parameters.h"
#include "app/searchpick.h"
#include "app/statuspanels.h"
#include "app/tfrmpincipal.h"
#include "app/windownames.h"
#include "core/finance/pendingtitle.h"
#include "core/sales/deliveryloads.h"
#include "core/sales/lostorder.h"
#include "core/sales/newheaders.h"
#include "core/sales/orderdiscard.h"
#include "platform/connection.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"
#include "platform/print/printjob.h"
#include "app/fieldsteps.h"
#include "sales/prints/orderprint.h"
#include "sales/entry/ordersave.h"
#include "sales/entry/ordershown.h"
#include "app/productphoto.h"
#include "sales/entry/productsaleorder.h"
#include "platform/radiogroup.h"
#include "sales/salesqueries.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <functional>
#include <initializer_list>
#include <utility>

using platform::Button;
using platform::Icon;
using salesql::reopen;
using salesql::run;
using salesql::text;

namespace {

// ---- the order and its lines

constexpr auto kOrder = R"(
select *
from pedido
where numped = :numped)";

// `recarga` chooses the net unit price of a reloaded order: the price per
// gram for anything but small pieces. The line's own columns come whole, so
// that the lines are written through this dataset.
constexpr auto kLines = R"(
select row_number() over (order by pedidoitens.coditem) cont,
       cadprod.referencia, cadprod.descricao, cadprod.und,
       if(ifnull(cadprod.indouro, 0) = 0, pedidoitens.indouro, cadprod.indouro) AlternaIndouro,
       case when :recarga = 1 and ifnull(cadprod.cormiudeza, '') <> 'M'
            then pedidoitens.vlliq / pedidoitens.indouro
            else pedidoitens.vlliq / pedidoitens.qt
       end LiquidoUnit,
       cadprod.cormiudeza,
       pedidoitens.*
from pedidoitens
join cadprod on cadprod.codprod = pedidoitens.codprod
where pedidoitens.numped = :numped
order by pedidoitens.coditem)";

// Each line's discount is undone with its own percent; the profit figures
// are those the header keeps. The small pieces' and the chains' sums and the
// number of lines come in the same read: every figure under the grid at once.
// The cuts are made on the lines' decimal figures, never on their binary
// neighbours.
constexpr auto kOwnTotals = R"(
sum(pedidoitens.qt) qtpecas,
       ifnull(truncate(sum(cast(pedidoitens.vlliq as decimal(20, 6))
                           / ((100 - cast(pedidoitens.vldesc as decimal(20, 6))) / 100))
                       - sum(cast(pedidoitens.vlliq as decimal(20, 6))), 2), 0) Desconto,
       ifnull(sum(pedidoitens.vlliq), 0)
           + ifnull(truncate(sum(cast(pedidoitens.vlliq as decimal(20, 6))
                                 / ((100 - cast(pedidoitens.vldesc as decimal(20, 6))) / 100))
                             - sum(cast(pedidoitens.vlliq as decimal(20, 6))), 2), 0) totalBruto,
       ifnull(sum(if(cadprod.cormiudeza = 'M', pedidoitens.vlliq, 0)), 0) totalMiudeza,
       ifnull(sum(if(cadprod.cormiudeza = 'C', pedidoitens.vlliq, 0)), 0) totalCorrente,
       (select count(*) from pedidoitens counted where counted.numped = :numped) cont)";

// ---- the customer's titles

// Open and past due, open, and all of them, in one read of the customer's
// titles.
constexpr auto kCustomerTitles = R"(
select ifnull(sum(if(contasreceber.dtquitacao is null and contasreceber.dtvencimento < current_date,
                     contasreceber.vlliq, 0)), 0) atraso,
       ifnull(sum(if(contasreceber.dtquitacao is null, contasreceber.vlliq, 0)), 0) aberto,
       ifnull(sum(contasreceber.vlliq), 0) compras
from contasreceber
join cadmoeda on cadmoeda.codmoeda = contasreceber.moeda
join cadcliente on cadcliente.codcli = contasreceber.codcli
where contasreceber.codcli = :codcli)";

// The customer's columns the window shows and checks a line against (its
// discounts and credit limit), read again at each of those steps.
constexpr auto kCustomer = R"(
select codcli, cliente, limcred, descontomiudeza, descontocorrente
from cadcliente
where codcli = :codcli)";

// The parameters the window reads, again at each step that uses them so that
// a change saved at another workstation counts from the next step on.
constexpr auto kParameters = "fotos, CodCliConsumidor, VLOUROCOMPRA, VendeCliAtraso, LancContReceberPedido, VerEstoque";

// ---- the user's salesperson

constexpr auto kUserEmployee = R"(
select codfunc
from cadusuario
where codusur = :codusur)";

// ---- Save

// ---- the printed order

// One row per line, each with its order and customer; an order whose
// customer is gone still prints its lines.
constexpr auto kPrintOrder = R"(
select pedido.numped, pedido.dtpedido, pedido.HrPedido, pedido.usuariodig, pedido.obs1,
       pedido.vlliquido, cadcliente.codcli, cadcliente.cliente, cadcliente.endereco,
       cadcliente.numero, cadcliente.bairro, cadcliente.cidade, cadcliente.cep, cadcliente.tel1,
       cadcliente.cpf, cadcliente.cnpj, cadcliente.rg, cadcliente.ie,
       pedidoitens.qt, pedidoitens.punit, pedidoitens.vldesc, pedidoitens.vlliq, pedidoitens.obs,
       pedidoitens.indouro, pedidoitens.indouro indouroPI, pedidoitens.indice indiceDoPedido,
       cadprod.referencia, cadprod.descricao, cadprod.und, cadprod.cormiudeza
from pedido
join pedidoitens on pedidoitens.numped = pedido.numped
join cadprod on cadprod.codprod = pedidoitens.codprod
left join cadcliente on cadcliente.codcli = pedido.codcli
where pedido.numped = :numped
order by cadprod.Referencia, cadprod.descricao)";

// The installments typed at the order, with their terms in days.
constexpr auto kPrintInstallments = R"(
select parcela, valor, documento, dtvencimento, datediff(dtvencimento, dtpartida) prazo
from cadformapag
where numped = :numped
  and tipo = 1
order by dtvencimento, parcela)";

// ---- Cancel and Exit

constexpr auto kLog = R"(
insert into log_sistema (numped, log, data, hora)
values (:numped, :log, current_date, current_time))";

// The order left without a salesperson takes the employee of the user who
// typed it; only the order of this screen, whose lines and commissions are
// this screen's own.
constexpr auto kOrderSalesperson = R"(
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

const QString kMoney = QStringLiteral("##,##0.00");
const QString kZero = QStringLiteral("0,00");

QLineEdit *plainEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace

TfrmVendasNQ::TfrmVendasNQ(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmVendasNQ"));
    setWindowTitle(QStringLiteral("Vendas"));
    createDatasets();
    createControls();
    layOut();
    connectHandlers();
    FormCreate();
    helddocument::hold(this, [this] { return leftWhenLost(); });
}

void TfrmVendasNQ::createDatasets()
{
    tblPedido = dataset(QStringLiteral("tblPedido"), text(kOrder));
    tblPedido->setUpdateTable(QStringLiteral("pedido"));
    // Every write of this screen reads the billing again under the order's
    // lock and follows it: what the cash desk's billing stamped on the header
    // meanwhile is taken as read.
    tblPedido->setFollowedColumns(finance::billingStamp());
    tblPedido->setDisplayFormat(QStringLiteral("indice"), kMoney);
    // Taken into edit, the header holds the row as read: that is what the
    // window shows until its next write. A header put back into edit with
    // what was typed (its write undone with the transaction, to be run
    // again) keeps the row as read before.
    connect(tblPedido, &platform::Query::stateChanged, this, [this](platform::DatasetState state) {
        if (state != platform::DatasetState::Edit || tblPedido->Modified())
            return;
        m_headerShown.reset();
        if (tblPedido->IsEmpty())
            return;
        try {
            m_headerShown = platform::sql::RowAsRead::of(*tblPedido, QStringLiteral("pedido"),
                                                        QStringLiteral("numped"));
        } catch (const std::exception &) {
            // A row without its number is not yet stored: nothing to compare.
        }
    });
    qryItensPedido = dataset(QStringLiteral("qryItensPedido"), text(kLines));
    qryItensPedido->setUpdateTable(QStringLiteral("pedidoitens"));
    // The lines are read again, with their products' columns, after every
    // Post that writes them.
    qryItensPedido->setReadBackInserts(false);
    qryItensPedido->bind(QStringLiteral("recarga"), 0);
    qryItensPedido->setMaster(tblPedido, {QStringLiteral("numped")});
    qryTotal = dataset(QStringLiteral("qryTotal"),
                       salesql::orderTotals(kOwnTotals, "join cadprod on cadprod.codprod = pedidoitens.codprod"));
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryCliente = dataset(QStringLiteral("qryCliente"), text(kCustomer));
    qryCliente->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    qryCliente->setDisplayFormat(QStringLiteral("limcred"), kMoney);
    qryTitulos = dataset(QStringLiteral("qryTitulos"), text(kCustomerTitles));
    qryTitulos->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    for (const char *total : {"atraso", "aberto", "compras"})
        qryTitulos->setDisplayFormat(text(total), kMoney);
    qryFuncionario = dataset(QStringLiteral("qryFuncionario"), text(salesql::Salesperson));
    qryFuncionario->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    qryParametros = ParametersRowColumns(this, kParameters);
    qryEmpresa = dataset(QStringLiteral("qryEmpresa"), text(salesql::Company));
    qryEmpresa->setShownRows(QStringLiteral("cadempresa"), QStringLiteral("codempresa"));
    qryProduto = dataset(QStringLiteral("qryProduto"));
    qryProduto->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    qryPedido = dataset(QStringLiteral("qryPedido"));
    qryPedido->setShownRows(QStringLiteral("pedido"), QStringLiteral("numped"));
}

void TfrmVendasNQ::createControls()
{
    sbNovo = HeaderButton("sbNovo", QStringLiteral("&Novo [F1]"), 0);
    sbSalvar = HeaderButton("sbSalvar", QStringLiteral("&Salvar [F5]"), 2);
    sbCancelar = HeaderButton("sbCancelar", QStringLiteral("&Cancelar [F6]"), 3);
    sbPesquisar = HeaderButton("sbPesquisar", QStringLiteral("Pesquisar [F3]"), 7);
    sbExcluirIten = HeaderButton("sbExcluirIten", QStringLiteral("Excluir Item"), 4);
    sbSair = HeaderButton("sbSair", QStringLiteral("Sair [ESC]"), 6);
    SpeedButton1 = HeaderButton("SpeedButton1", QStringLiteral("Etiqueta"), 5);
    SpeedButton1->hide();
    sbExcluirIten->setEnabled(false);

    edtData = plainEdit(this, "edtData");
    edtData->setReadOnly(true);
    edtVdN = plainEdit(this, "edtVdN");
    edtVdN->setReadOnly(true);
    dbedtCodCli = boundEdit("dbedtCodCli", tblPedido, QStringLiteral("codcli"));
    dbtNomeCliente = boundLabel("dbtNomeCliente", qryCliente, QStringLiteral("cliente"));
    dbtNomeCliente->setMinimumWidth(260);
    dbtNomeCliente->hide();
    dbedtCodFun = boundEdit("dbedtCodFun", tblPedido, QStringLiteral("codfunc"));
    lbnomefunc = label("lbnomefunc");
    lbnomefunc->setMinimumWidth(200);
    edtIndice = boundEdit("edtIndice", tblPedido, QStringLiteral("indice"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setMaximumHeight(54);

    RGComissao = platform::radioGroup(this, "RGComissao", QStringLiteral("Comissão"),
                            {QStringLiteral("Sim"), QStringLiteral("Não")}, &RGComissaoItems);
    // Bound to no column: it shows no choice and takes none.
    rgBruto = platform::radioGroup(this, "rgBruto", QStringLiteral("Venda em Bruto:"),
                         {QStringLiteral("SIM"), QStringLiteral("NÃO")}, nullptr);
    for (QRadioButton *b : rgBruto->findChildren<QRadioButton *>())
        b->setCheckable(false);
    RadioGroup1 = platform::radioGroup(this, "RadioGroup1", QStringLiteral("Forma de Pagamento:"),
                             {QStringLiteral("00%"), QStringLiteral("10%"), QStringLiteral("15%"),
                              QStringLiteral("20%")},
                             &RadioGroup1Items);
    RadioGroup1Items->button(0)->setChecked(true);

    GroupBox1 = new QGroupBox(QStringLiteral("Dados do Cliente:"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    lblLimCred = boundLabel("lblLimCred", qryCliente, QStringLiteral("limcred"));
    lblSaldo = label("lblSaldo");
    lblTotAberto = boundLabel("lblTotAberto", qryTitulos, QStringLiteral("aberto"));
    lblAtraso = boundLabel("lblAtraso", qryTitulos, QStringLiteral("atraso"));
    lblCompras = boundLabel("lblCompras", qryTitulos, QStringLiteral("compras"));
    for (QLabel *l : {lblLimCred, lblSaldo, lblTotAberto, lblAtraso, lblCompras}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(90);
    }

    edtBarras = plainEdit(this, "edtBarras");
    edtCodProd = plainEdit(this, "edtCodProd");
    edtCodProd->setMaxLength(6);
    edtQt = plainEdit(this, "edtQt");
    edtIndiceGr = plainEdit(this, "edtIndiceGr");
    edtUnit = plainEdit(this, "edtUnit");
    edtDesc = plainEdit(this, "edtDesc");
    edtLiquido = plainEdit(this, "edtLiquido");
    edtTotal = plainEdit(this, "edtTotal");
    edtUn = plainEdit(this, "edtUn");
    for (QLineEdit *computed : {edtUnit, edtLiquido, edtTotal, edtUn})
        computed->setReadOnly(true);
    // Room for what each field holds, so that the row fits the window.
    for (const auto &[edit, width] : {std::pair{edtBarras, 120}, {edtCodProd, 80}, {edtQt, 90},
                                      {edtIndiceGr, 80}, {edtUnit, 90}, {edtDesc, 60},
                                      {edtLiquido, 90}, {edtTotal, 100}, {edtUn, 50}})
        edit->setMaximumWidth(width);
    for (QLineEdit *edit : {edtData, edtVdN, dbedtCodCli, dbedtCodFun, edtIndice})
        edit->setMaximumWidth(110);
    for (QLineEdit *number : {edtQt, edtIndiceGr, edtUnit, edtDesc, edtLiquido, edtTotal})
        number->setAlignment(Qt::AlignRight);
    dbtNomeProd = label("dbtNomeProd");
    sbInserir = button("sbInserir", QStringLiteral("Inserir"), 8);
    sbAlterar = button("sbAlterar", QStringLiteral("Alterar"), 1);
    sbAlterar->hide();
    Image1 = label("Image1");
    Image1->setFixedSize(120, 90);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::StyledPanel);
    // The photo's file is the program's business: the picture shows, its path
    // does not (a bare "logo.jpg" under the lines meant nothing to the clerk).
    lbOrigemFt = label("lbOrigemFt");
    lbOrigemFt->hide();

    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    const QString quantity = QStringLiteral("##,##0.000");
    DBGrid1->setDataset(qryItensPedido,
                        {gridColumn(QStringLiteral("cont"), QStringLiteral("SEQ."), 40),
                         gridColumn(QStringLiteral("referencia"), QStringLiteral("REFERENCIA"), 90),
                         gridColumn(QStringLiteral("descricao"), QStringLiteral("DESCRIÇÃO"), 260),
                         gridColumn(QStringLiteral("und"), QStringLiteral("UND"), 40),
                         gridColumn(QStringLiteral("qt"), QStringLiteral("QUANTIDADE"), 90, quantity),
                         gridColumn(QStringLiteral("AlternaIndouro"), QStringLiteral("INDICE/GR"),
                                    80, quantity),
                         gridColumn(QStringLiteral("punit"), QStringLiteral("UNIT."), 80, quantity),
                         gridColumn(QStringLiteral("vldesc"), QStringLiteral("% DESC."), 70, kMoney),
                         gridColumn(QStringLiteral("LiquidoUnit"), QStringLiteral("UNIT. LIQ."), 90,
                                    quantity),
                         gridColumn(QStringLiteral("vlliq"), QStringLiteral("TOTAL"), 90, kMoney)});

    lblQtItens = label("lblQtItens");
    lblQtPecas = label("lblQtPecas");
    lblVlBruto = label("lblVlBruto");
    lblVlDesc = label("lblVlDesc");
    lblMiudeza = label("lblMiudeza");
    lblCorrentes = label("lblCorrentes");
    lblTotal = label("lblTotal");
    for (QLabel *l : {lblQtItens, lblQtPecas, lblVlBruto, lblVlDesc, lblMiudeza, lblCorrentes,
                      lblTotal}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(100);
    }
    QFont big = lblTotal->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    lblTotal->setFont(big);

    StatusBar1 = new TStatusPanels(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->addPanel(80);
    StatusBar1->addPanel(320);
    StatusBar1->addPanel(0);
    createLineEntry();

    m_entryFields = {edtData, edtIndice, edtCodProd, edtQt, edtDesc, edtIndiceGr, dbedtCodCli,
                     dbedtCodFun, RGComissao, Memo1, rgBruto, edtBarras};
    m_painted = {dbedtCodCli, dbedtCodFun, edtCodProd, edtQt, edtIndiceGr, edtUnit,
                 edtDesc, edtLiquido, edtTotal, Memo1};
}

void TfrmVendasNQ::layOut()
{
    setClientSize(1000, 680);
    LayOutHeaderButtons({sbNovo, sbSalvar, sbCancelar, sbPesquisar, sbExcluirIten, sbSair,
                         SpeedButton1});
    using namespace layout;

    Form{{u"Límite Crédito:", lblLimCred},
         {u"Límite Disponível:", lblSaldo},
         {u"C. Receb. em Aberto:", lblTotAberto},
         {u"C. Receb. em Atraso:", lblAtraso},
         {u"Total de Compras:", lblCompras}}
        .attachTo(GroupBox1);

    auto *title = new QLabel(QStringLiteral("VENDAS:"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);

    const Item orderHeader = VBox{
        HBox{title, Stretch{}},
        Form{{u"DATA", edtData, u"NºVENDA", edtVdN, u"VALOR OURO R$", edtIndice},
             {u"CÓD.CLIENTE", HBox{dbedtCodCli, dbtNomeCliente, Stretch{}}},
             {u"CÓD.FUNCIONÁRIO", HBox{dbedtCodFun, lbnomefunc, Stretch{}}},
             {u"OBS.:", Memo1}},
        HBox{RGComissao, rgBruto, RadioGroup1, Stretch{}},
    };

    const Item lineEntry = HBox{
        VBox{
            HBox{VBox{u"BARRAS", edtBarras}, VBox{u"REFERENCIA", edtCodProd},
                 VBox{u"QUANTIDADE", edtQt}, VBox{u"INDICE/GR", edtIndiceGr},
                 VBox{u"UNIT.", edtUnit}, VBox{u"% DESC.", edtDesc},
                 VBox{u"UNIT. LIQ.", edtLiquido}, VBox{u"TOTAL", edtTotal},
                 VBox{u"UND", edtUn}, VBox{Stretch{}, HBox{sbInserir, sbAlterar}}},
            HBox{dbtNomeProd, Stretch{}},
            HBox{lbOrigemFt, Stretch{}},
        },
        Image1,
    };

    const Item totals = HBox{
        VBox{u"QT. ITENS", lblQtItens},     VBox{u"QT.PEÇAS", lblQtPecas},
        VBox{u"VALOR BRUTO", lblVlBruto},   VBox{u"VALOR DESC.", lblVlDesc},
        VBox{u"R$ MIUDEZA", lblMiudeza},    VBox{u"R$ CORRENTES", lblCorrentes},
        Stretch{},                          VBox{u"TOTAL", lblTotal},
    };

    auto *body = static_cast<QVBoxLayout *>(VBox{
        HBox{orderHeader, VBox{GroupBox1, Stretch{}}},
        lineEntry,
        Item(DBGrid1),
        totals,
    }.attachTo(Panel2));
    body->setStretch(2, 1);
    body->addWidget(StatusBar1);
}

void TfrmVendasNQ::connectHandlers()
{
    onClick(sbNovo, &TfrmVendasNQ::sbNovoClick);
    onClick(sbSalvar, &TfrmVendasNQ::sbSalvarClick);
    onClick(sbCancelar, &TfrmVendasNQ::sbCancelarClick);
    onClick(sbPesquisar, &TfrmVendasNQ::sbPesquisarClick);
    onClick(sbSair, &TfrmVendasNQ::sbSairClick);
    auto *steps = new FieldSteps(this);
    for (QWidget *w : std::as_const(m_painted))
        steps->paint(w);
    steps->onExit(dbedtCodCli, [this] { dbedtCodCliExit(); });
    steps->onExit(dbedtCodFun, [this] { dbedtCodFunExit(); });
    steps->onExit(edtCodProd, [this] {
        if (!m_reloadReference)
            edtCodProdExit();
    });
    connect(edtCodProd, &QLineEdit::textChanged, this, [this] { m_reloadReference = false; });
    steps->onEnter(edtQt, [this] { edtQtEnter(); });
    steps->onExit(edtQt, [this] { edtQtExit(); });
    steps->onExit(edtDesc, [this] { edtDescExit(); });
    Memo1->viewport()->installEventFilter(this);
    setTabOrder(dbedtCodCli, dbedtCodFun);
    setTabOrder(dbedtCodFun, Memo1);
    setTabOrder(Memo1, edtBarras);
    setTabOrder(edtBarras, edtCodProd);
    setTabOrder(edtCodProd, edtQt);
    setTabOrder(edtQt, edtIndiceGr);
    setTabOrder(edtIndiceGr, edtUnit);
    setTabOrder(edtUnit, edtDesc);
    setTabOrder(edtDesc, edtLiquido);
    setTabOrder(edtLiquido, edtTotal);
    setTabOrder(edtTotal, sbInserir);
    setTabOrder(sbInserir, sbAlterar);
    setTabOrder(sbAlterar, DBGrid1);
    Memo1->setTabChangesFocus(true);
    connectLineEntry();
}

void TfrmVendasNQ::FormCreate()
{
    TrimWorkingSet();
    // The sales screens lower the stock at their Save.
    BaixaEstoqueVenda = QStringLiteral("S");
    Memo1->clear();
    RGComissaoItems->button(1)->setChecked(true);
    if (!CodLoteAtual.isEmpty() && CodLoteAtual != QStringLiteral("0"))
        setWindowTitle(QStringLiteral("Venda de Produtos do Carregamento: ") + CodLoteAtual +
                       QStringLiteral(" - ") + NomeLoteAtual);
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    StatusBar1->setPanelText(
        1, QStringLiteral(" Hoje é ") +
               // The day of record, the server's: the day the orders are dated.
               brazil.toString(platform::ServerClock::today(),
                               QStringLiteral("dddd' , 'dd' de 'MMMM' de 'yyyy")));
    StatusBar1->setPanelText(2, QStringLiteral(" Usuário: ") + CurrentLogin);
    reopen(qryCliente, {{"codcli", 1}});
    lblSaldo->setText(kZero);
    qryEmpresa->Open();
    qryParametros->Open();
    loadLogo();
    setEntryEnabled(false);
    edtVdN->setEnabled(false);
    clearTotals();
    setButtons(Buttons::Opened);
}

// ---------------------------------------------------------------- states

void TfrmVendasNQ::setButtons(Buttons state)
{
    struct Row
    {
        bool novo, salvar, cancelar, pesquisar, sair;
    };
    Row row{};
    switch (state) {
    case Buttons::Opened: row = {true, false, false, true, true}; break;
    case Buttons::New: row = {false, true, true, false, false}; break;
    case Buttons::Saved: row = {true, false, false, sbPesquisar->isEnabled(), true}; break;
    case Buttons::Cancelled: row = {true, false, false, true, true}; break;
    case Buttons::Reloaded: row = {false, true, false, true, false}; break;
    }
    sbNovo->setEnabled(row.novo);
    sbSalvar->setEnabled(row.salvar);
    sbCancelar->setEnabled(row.cancelar);
    sbPesquisar->setEnabled(row.pesquisar);
    sbSair->setEnabled(row.sair);
}

void TfrmVendasNQ::setEntryEnabled(bool on)
{
    for (QWidget *w : std::as_const(m_entryFields))
        w->setEnabled(on);
    // No order in hand: no line to insert or change.
    if (!on) {
        sbInserir->setEnabled(false);
        endLineChange();
    }
}

void TfrmVendasNQ::reread(platform::Query *query, platform::sql::Binds binds)
{
    platform::sql::bindAll(*query, binds);
    query->Reopen();
}

void TfrmVendasNQ::clearPicture()
{
    if (!Image1->pixmap().isNull() || !Image1->text().isEmpty())
        Image1->clear();
}

void TfrmVendasNQ::resetEntryFields(const QString &quantity, const QString &numbers)
{
    edtCodProd->setText(QStringLiteral("0"));
    setTextIfChanged(edtQt, quantity, true);
    for (QLineEdit *e : {edtIndiceGr, edtUnit, edtDesc, edtLiquido, edtTotal})
        setTextIfChanged(e, numbers, true);
}

void TfrmVendasNQ::clearTotals()
{
    for (QLabel *l : {lblQtItens, lblQtPecas, lblVlBruto, lblVlDesc, lblMiudeza, lblCorrentes,
                      lblTotal})
        l->setText(kZero);
}

void TfrmVendasNQ::reopenTotals()
{
    reopen(qryTotal, {{"numped", m_numped}});
    showTotals();
}

void TfrmVendasNQ::closeTotals()
{
    qryTotal->Close();
}

void TfrmVendasNQ::showTotals()
{
    const auto money = [](platform::Query *q, const char *field) {
        return q->Active() ? platform::FormatFloat(kMoney, q->FieldByName(text(field)).AsMoney())
                           : kZero;
    };
    lblQtItens->setText(qryTotal->Active() ? qryTotal->FieldByName(QStringLiteral("cont")).AsString()
                                           : kZero);
    lblQtPecas->setText(money(qryTotal, "qtpecas"));
    lblVlBruto->setText(money(qryTotal, "totalBruto"));
    lblVlDesc->setText(money(qryTotal, "Desconto"));
    lblMiudeza->setText(money(qryTotal, "totalMiudeza"));
    lblCorrentes->setText(money(qryTotal, "totalCorrente"));
    lblTotal->setText(money(qryTotal, "TotalLiquido"));
}

void TfrmVendasNQ::reopenParameters()
{
    qryParametros->Close();
    qryParametros->Open();
}

QString TfrmVendasNQ::parameter(const char *name) const
{
    return qryParametros->FieldByName(text(name)).AsString();
}

void TfrmVendasNQ::loadLogo()
{
    if (!showProductPhoto(Image1, parameter("fotos")))
        clearPicture();
}

// ---------------------------------------------------------------- New

void TfrmVendasNQ::sbNovoClick()
{
    // The empty headers this run left (a commit's answer lost, a window
    // closed with a new order in hand) go first, once the server answers;
    // refused meanwhile, "Novo" stops with the server's message and tries
    // again the next time.
    orders::removeLeftHeaders();
    Memo1->clear();
    reopenParameters();
    m_codVendedor = QStringLiteral("0");
    m_codCli = 0;
    m_comissao = false;
    RGComissaoItems->button(1)->setChecked(true);
    lbnomefunc->clear();
    setEntryEnabled(true);
    clearTotals();
    setButtons(Buttons::New);

    if (!consumerExists())
        platform::Warn(nullptr, QStringLiteral("Você deve selecionar algum cliente antes de prosseguir"), platform::titles::Atencao);

    platform::Query user(nullptr);
    user.setSql(text(kUserEmployee));
    reopen(&user, {{"codusur", CurrentUserCode}});
    QVariant employee =
        user.IsEmpty() ? QVariant(0) : user.FieldByName(QStringLiteral("codfunc")).value();
    // Sales typed for a delivery load are its employee's.
    if (!CodFuncLoteAtual.isEmpty() && CodFuncLoteAtual != QStringLiteral("0")) {
        m_codVendedor = CodFuncLoteAtual;
        employee = CodFuncLoteAtual.toLongLong();
    }

    // The new order's row is stored at once, dated by the server's clock.
    const QDateTime now = platform::ServerClock::now();
    qryItensPedido->bind(QStringLiteral("recarga"), 0);
    reopen(tblPedido, {{"numped", 0}});
    tblPedido->Append();
    const auto set = [this](const char *field, const QVariant &value) {
        tblPedido->FieldByName(text(field)).setValue(value);
    };
    set("dtpedido", now.date());
    set("HrPedido", now.time());
    set("faturado", QStringLiteral("N"));
    // Counted, billed and listed once its Save has finished.
    orders::startUnsaved(tblPedido);
    set("tipopedido", QStringLiteral("V"));
    set("codusur", CurrentUserCode);
    set("usuariodig", CurrentLogin);
    set("codcli", 0);
    set("vlcomissao", 0);
    set("PercComiss", 0);
    set("indice", qryParametros->FieldByName(QStringLiteral("VLOUROCOMPRA")).AsFloat());
    set("lote", CodLoteAtual.toInt());
    set("VENDABRUTO", QStringLiteral("N"));
    set("codfunc", employee.isNull() ? QVariant(0) : employee);
    // The new order's row is written at once, run again when another
    // workstation's transaction took its place. Refused even so, nothing of
    // it stays in hand: no row waiting without its number, and no order
    // open for lines that would have none.
    try {
        orders::postNewHeader(tblPedido, [this] {
            setEntryEnabled(false);
            setButtons(Buttons::Cancelled);
        });
    } catch (const orders::LoadNotOpen &gone) {
        currentLoadNotOpen(this, gone.codlote());
        setWindowTitle(QStringLiteral("Vendas"));
        return;
    }
    m_numped = tblPedido->FieldByName(QStringLiteral("numped")).AsInteger();
    m_openedSaved = false;
    // The Post read the row back with what the table filled in: the header
    // is named by the new number from now on, without reading it again (its
    // lines, none yet, follow its stored row).
    tblPedido->bind(QStringLiteral("numped"), m_numped);
    tblPedido->Edit();

    if (employee.toLongLong() > 0) {
        try {
            dbedtCodFunExit();
        } catch (const std::exception &) {
            // Only the default salesperson's name is missing.
        }
    }

    reread(qryCliente, {{"codcli", m_codCli}});
    edtData->setText(now.date().toString(QStringLiteral("dd/MM/yyyy")));
    dbtNomeCliente->show();
    edtVdN->setText(QString::number(m_numped));
    edtVdN->setEnabled(true);
    dbedtCodCli->setFocus();
    TrimWorkingSet();
}

void TfrmVendasNQ::showOrderAsNow()
{
    tblPedido->Cancel();
    openOrder(m_numped);
    qryItensPedido->Close();
    if (tblPedido->IsEmpty()) {
        // Deleted elsewhere: no order is left in hand.
        closeTotals();
        clearTotals();
        setEntryEnabled(false);
        setButtons(Buttons::Cancelled);
        return;
    }
    qryItensPedido->Open();
    reopenTotals();
    Memo1->setPlainText(tblPedido->FieldByName(QStringLiteral("obs1")).AsString());
    reread(qryCliente, {{"codcli", tblPedido->FieldByName(QStringLiteral("codcli")).value()}});
    if (!qryCliente->IsEmpty())
        m_codCli = qryCliente->FieldByName(QStringLiteral("codcli")).AsInteger();
    refreshCustomerFigures(m_codCli);
    dbedtCodFunExit();
}

QString TfrmVendasNQ::changedElsewhere() const
{
    // The header read for the order in hand (a header of an order left
    // before is nothing to compare with).
    if (m_headerShown && m_headerShown->key.toLongLong() == m_numped) {
        if (const QString header = ordershown::headerChanged(*m_headerShown); !header.isEmpty())
            return header;
    }
    return m_lineShown ? ordershown::lineChanged(*m_lineShown, m_lineReference) : QString();
}

void TfrmVendasNQ::openOrder(qint64 numped)
{
    reopen(tblPedido, {{"numped", numped}});
    if (!tblPedido->IsEmpty())
        tblPedido->Edit();
}

// ---------------------------------------------------------------- customer, salesperson

void TfrmVendasNQ::dbedtCodCliExit()
{
    reopenParameters();
    QString code = dbedtCodCli->text().trimmed();
    if (code.isEmpty())
        code = QStringLiteral("0");
    bool number = false;
    const qint64 codcli = code.toLongLong(&number);
    reread(qryCliente, {{"codcli", number ? codcli : -1}});
    if (qryCliente->IsEmpty()) {
        // The pick comes back through this same step.
        openSearch(windows::TfrmProcClienteVenda, dbedtCodCli, [this] { dbedtCodCliExit(); });
        if (qryCliente->IsEmpty())
            refreshCustomerFigures(number ? codcli : -1);
        return;
    }
    m_codCli = qryCliente->FieldByName(QStringLiteral("codcli")).AsInteger();
    refreshCustomerFigures(m_codCli);
    warnOverdue();
}

// The parameters as this step read them as it began.
void TfrmVendasNQ::warnOverdue()
{
    const bool refused = qryTitulos->FieldByName(QStringLiteral("atraso")).AsMoney() > platform::Money() &&
                         parameter("VendeCliAtraso") == QStringLiteral("N");
    if (refused)
        platform::Warn(nullptr, QStringLiteral("Este cliente está em atraso."), platform::titles::Atencao);
    sbInserir->setEnabled(!refused);
    sbSalvar->setEnabled(!refused);
}

void TfrmVendasNQ::refreshCustomerFigures(qint64 codcli)
{
    reread(qryTitulos, {{"codcli", codcli}});
    const platform::Money limit =
        qryCliente->IsEmpty() ? platform::Money()
                              : qryCliente->FieldByName(QStringLiteral("limcred")).AsMoney();
    const platform::Money open = qryTitulos->FieldByName(QStringLiteral("aberto")).AsMoney();
    lblSaldo->setText(limit > platform::Money() ? platform::FormatFloat(kMoney, limit - open)
                                                : kZero);
}

void TfrmVendasNQ::dbedtCodFunExit()
{
    reopen(qryFuncionario, {{"codfunc", DigitsOnly(dbedtCodFun->text()).toLongLong()}});
    lbnomefunc->setText(qryFuncionario->FieldByName(QStringLiteral("nome")).AsString());
}

// ---------------------------------------------------------------- Save

void TfrmVendasNQ::sbSalvarClick()
{
    if (!qryItensPedido->Active() || qryItensPedido->IsEmpty()) {
        platform::Warn(nullptr, QStringLiteral("Não há itens neste pedido"), platform::titles::Atencao);
        return;
    }
    edtCodProd->clear();
    // A field holding text its column refuses says so before anything is written.
    if (!tblPedido->inputAccepted())
        return;
    qryItensPedido->Refresh();
    reopenParameters();
    if (qryItensPedido->IsEmpty()) {
        reopenTotals();
        if (platform::Ask(nullptr, QStringLiteral("Este pedido não contém itens digitados. Deseja excluí-lo?"), platform::titles::Atencao) &&
            deleteOrder()) {
            closeTotals();
            setEntryEnabled(false);
            setButtons(Buttons::Cancelled);
            clearTotals();
        }
        return;
    }
    // The save is one transaction that re-reads what it writes, the totals
    // among them (read there under the order's lock, they are what is
    // shown, saved and printed): when another workstation's won a deadlock
    // over it, it is run again whole.
    m_refusal.clear();
    const SaveOutcome outcome = platform::retryOnConflict(nullptr, [this] { return writeSave(); });
    if (outcome == SaveOutcome::Refused) {
        if (!m_refusal.isEmpty()) {
            showOrderAsNow();
            platform::Warn(nullptr, ordershown::shownAsNow(m_refusal), platform::titles::Atencao);
        }
        return;
    }
    if (outcome == SaveOutcome::ClosedElsewhere) {
        reopenTotals();
        tblPedido->Cancel();
    }
    if (outcome == SaveOutcome::Saved) {
        if (parameter("LancContReceberPedido") == QStringLiteral("S") &&
            tblPedido->FieldByName(QStringLiteral("dtfatura")).IsNull())
            openInstallments();
        printOrder();
    }
    // Saved, or closed at the cash desk meanwhile: either way the order is
    // no longer this screen's to change.
    dbedtCodCli->setEnabled(false);
    setButtons(Buttons::Saved);
    setEntryEnabled(false);
    resetEntryFields(QStringLiteral("0,000"), QStringLiteral("0,000"));
    qryItensPedido->Close();
    closeTotals();
}

void TfrmVendasNQ::openInstallments()
{
    platform::OpenWindowWith(
        windows::TfrmParcelasPedido, this,
        OrderInstallments{m_numped, tblPedido->FieldByName(QStringLiteral("codcli")).value(),
                          qryCliente->Active() && !qryCliente->IsEmpty()
                              ? qryCliente->FieldByName(QStringLiteral("cliente")).AsString()
                              : QString(),
                          qryTotal->FieldByName(QStringLiteral("TotalLiquido")).AsMoney()});
}

void TfrmVendasNQ::printOrder()
{
    SeparatorLine = QString(94, u'-');
    qryPedido->setSql(text(kPrintOrder));
    reopen(qryPedido, {{"numped", m_numped}});
    platform::Query installments(nullptr);
    installments.setSql(text(kPrintInstallments));
    reopen(&installments, {{"numped", m_numped}});
    // The totals are those the save wrote, read under its lock.
    const auto money = [](platform::Query *q, const char *field) {
        return q->FieldByName(text(field)).AsMoney();
    };
    // The rows outlive the job, whose page header reads them.
    const platform::QueryRows lines(*qryPedido);
    const platform::QueryRows parts(installments);
    platform::PrintJob job(MatrixPrintProfile(QStringLiteral("Vendas")));
    printSalesOrder(job, {.lines = &lines,
                          .installments = &parts,
                          .pieces = money(qryTotal, "qtpecas"),
                          .chains = money(qryTotal, "totalCorrente"),
                          .smallPieces = money(qryTotal, "totalMiudeza"),
                          .gross = money(qryTotal, "totalBruto"),
                          .net = money(qryTotal, "TotalLiquido"),
                          .printedBy = CurrentLogin});
    job.close(this);
}

TfrmVendasNQ::SaveOutcome TfrmVendasNQ::writeSave()
{
    platform::Transaction transaction;
    // Another workstation saving or billing this order waits for this one.
    const productsale::LockedOrder order = productsale::lockOrder(m_numped);
    // Gone, or billed and split into installments meanwhile: its titles stand.
    if (order.closed()) {
        productsale::tellOrderClosed();
        return SaveOutcome::ClosedElsewhere;
    }
    // The header as this window shows it (the customer, the observation,
    // the total) is what the Save closes; changed elsewhere, nothing is
    // written and the window shows the order as it now is.
    m_lineShown.reset();
    m_refusal = changedElsewhere();
    if (!m_refusal.isEmpty())
        return SaveOutcome::Refused;

    reopenTotals();
    const ordersave::HeaderFigures figures = ordersave::figuresAtSave(*qryTotal);
    const platform::Money net = figures.net;
    ordersave::stampSaleDates(m_numped);
    const QVariant codcli = tblPedido->FieldByName(QStringLiteral("codcli")).value();
    ordersave::stampVisit(codcli);
    ordersave::settleStock(m_numped, codcli, parameter("VerEstoque") == QStringLiteral("S"));
    if (order.billed)
        ordersave::writeBilledTitle(order.pendingTitle, net);
    // The typed customer, salesperson, gold price and observation (typed
    // after the last line, the line's own write has not stored it), with the
    // totals over the lines, the header's own; a row changed by another
    // workstation meanwhile stops the Save here.
    platform::Field &observation = tblPedido->FieldByName(QStringLiteral("obs1"));
    if (observation.AsString() != Memo1->toPlainText())
        observation.setValue(Memo1->toPlainText());
    orders::markSaved(tblPedido);
    if (!tblPedido->PostWith([&] { ordersave::writeTotals(m_numped, figures); }))
        return SaveOutcome::Refused;
    transaction.commit();
    // Nothing is read again: the header holds the row as its Post locked it
    // (its billing date, which the installments ask for, among them) with
    // what it wrote, the totals shown and printed are those read above
    // under the lock, and the lines close with the Save.
    return SaveOutcome::Saved;
}

bool TfrmVendasNQ::deleteOrder(const std::function<void()> &alsoWrite)
{
    // Run again whole when another workstation's transaction took its place.
    const bool open = platform::retryOnConflict(nullptr, [&] {
        platform::Transaction transaction;
        const productsale::LockedOrder order = productsale::lockOrder(m_numped);
        // An order the cash desk billed meanwhile keeps its row and its title.
        if (order.billed)
            return false;
        // One already gone (this screen's cancel kept while the connection
        // went, or another workstation's) leaves nothing to give back or log.
        if (order.exists) {
            orders::discardOrder(m_numped);
            if (alsoWrite)
                alsoWrite();
        }
        transaction.commit();
        return true;
    });
    if (!open) {
        productsale::tellOrderClosed();
        return false;
    }
    // Nothing of the order is left for the way out to write (its
    // salesperson) or give back, whatever the reads below meet.
    m_numped = 0;
    // The header's pending edits go with the order.
    tblPedido->Cancel();
    reopen(tblPedido, {{"numped", 0}});
    return true;
}

// ---------------------------------------------------------------- Cancel

void TfrmVendasNQ::sbCancelarClick()
{
    edtCodProd->clear();
    if (!platform::Ask(nullptr, QStringLiteral("Deseja cancelar esse pedido?"), platform::titles::Pergunta))
        return;
    qryItensPedido->Refresh();
    reopenTotals();
    const platform::Money net = qryTotal->FieldByName(QStringLiteral("TotalLiquido")).AsMoney();
    const QString customer = qryCliente->Active() && !qryCliente->IsEmpty()
                                 ? qryCliente->FieldByName(QStringLiteral("cliente")).AsString()
                                 : QString();
    const bool deleted = deleteOrder([&] {
        const QString sentence =
            QStringLiteral("Pedido excluído pelo usuário: ") + CurrentLogin +
            QStringLiteral(". Esse pedido pertencia ao cliente ") + StripAccents(customer) +
            QStringLiteral(" e era no valor de ") +
            platform::FormatFloat(QStringLiteral("R$ ##,##0.00"), net) +
            QStringLiteral(" foi feito na rotina de pedido de vendas, o usuario clicou em cancelar");
        run(kLog, {{"numped", m_numped}, {"log", sentence}});
    });
    if (!deleted)
        return;
    setEntryEnabled(false);
    closeTotals();
    clearTotals();
    setButtons(Buttons::Cancelled);
    resetEntryFields(QStringLiteral("0,0"), kZero);
    for (QWidget *w : {static_cast<QWidget *>(edtCodProd), static_cast<QWidget *>(edtQt),
                       static_cast<QWidget *>(edtUnit), static_cast<QWidget *>(dbedtCodCli),
                       static_cast<QWidget *>(edtIndice)})
        w->setEnabled(false);
}

bool TfrmVendasNQ::leftWhenLost()
{
    if (m_numped <= 0 || !tblPedido->Editing())
        return false;
    const orders::LostOrder lost = orders::lostElsewhere(m_numped, m_openedSaved);
    // Billed and split meanwhile it can no longer be changed here either: the
    // typing has nowhere to go, and a way out that tried to save it would
    // keep the clerk in.
    if (lost.words.isEmpty())
        return false;
    // Nothing of the order is left for the way out to write.
    m_numped = 0;
    tblPedido->Cancel();
    reopen(tblPedido, {{"numped", 0}});
    dbedtCodCli->setEnabled(false);
    setEntryEnabled(false);
    closeTotals();
    clearTotals();
    setButtons(Buttons::Cancelled);
    resetEntryFields(QStringLiteral("0,0"), kZero);
    platform::Warn(nullptr, lost.words, platform::titles::Atencao);
    return true;
}

// ---------------------------------------------------------------- Search and reload

void TfrmVendasNQ::sbPesquisarClick()
{
    // A reloaded order in hand is saved before another is picked, as F3
    // does, whether the search is opened by key or by mouse: its pick would
    // reopen the header over what was typed, and the lines changed would
    // keep their stock unmoved. A save that is not done (refused, or
    // answered No) keeps the order in hand and opens no search.
    if (sbSalvar->isEnabled()) {
        sbSalvarClick();
        if (sbSalvar->isEnabled())
            return;
    }
    if (CurrentAlteraJuros != QStringLiteral("S")) {
        platform::Warn(nullptr, QStringLiteral("Seu usuário não tem direito de alteração"), platform::titles::Atencao);
        return;
    }
    platform::OpenWindowWith(windows::TfrmProcPedVenda, this,
                             SearchTarget{nullptr, {}, [this](const QVariant &numped) {
                                              return reloadOrder(numped);
                                          }});
}

bool TfrmVendasNQ::reloadOrder(const QVariant &numped, bool resumed)
{
    // Gone, or billed and split into installments: its titles stand.
    if (!productsale::lockOpenOrder(numped.toLongLong()))
        return false;

    qryItensPedido->bind(QStringLiteral("recarga"), resumed ? 0 : 1);
    openOrder(numped.toLongLong());
    const qint64 salesperson = tblPedido->FieldByName(QStringLiteral("codfunc")).AsInteger();
    if (salesperson != 0) {
        m_codVendedor = QString::number(salesperson);
        dbedtCodFun->setEnabled(false);
    }
    m_numped = numped.toLongLong();
    m_openedSaved = tblPedido->FieldByName(QStringLiteral("Estatistica")).AsString() == u"S";
    edtVdN->setText(QString::number(m_numped));
    reopenTotals();
    reread(qryCliente, {{"codcli", tblPedido->FieldByName(QStringLiteral("codcli")).value()}});
    dbtNomeCliente->show();
    if (!qryCliente->IsEmpty())
        m_codCli = qryCliente->FieldByName(QStringLiteral("codcli")).AsInteger();
    refreshCustomerFigures(m_codCli);
    // A resumed order goes on from an empty reference and shows the day it
    // was begun; one from the search, the reference it proposes and the day
    // it was billed.
    edtCodProd->setText(resumed ? QString() : QStringLiteral("BR0005"));
    m_reloadReference = !resumed;
    Memo1->setPlainText(tblPedido->FieldByName(QStringLiteral("obs1")).AsString());
    for (QWidget *w : {edtCodProd, edtQt, edtDesc})
        w->setEnabled(true);
    edtUnit->setEnabled(false);
    const QDate shownDay =
        tblPedido->FieldByName(resumed ? QStringLiteral("dtpedido") : QStringLiteral("dtfatura")).AsDate();
    edtData->setText(shownDay.isValid() ? shownDay.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    setButtons(Buttons::Reloaded);
    edtCodProd->setFocus();
    Memo1->setEnabled(false);
    return true;
}

// A new order a workstation left before its Save, offered at a login to be
// finished: in hand as a reloaded order is, with "Cancelar" to remove it.
void TfrmVendasNQ::prepare(const UnsavedOrderToFinish &order)
{
    if (!reloadOrder(order.numped, true))
        return;
    setButtons(Buttons::New);
}

// ---------------------------------------------------------------- Exit

void TfrmVendasNQ::sbSairClick()
{
    if (m_numped > 0) {
        try {
            // Run again whole when another workstation's transaction took its place.
            platform::retryOnConflict(nullptr, [this] {
                platform::Transaction transaction;
                run(kOrderSalesperson, {{"numped", m_numped}});
                run(kLinesSalesperson, {{"numped", m_numped}});
                transaction.commit();
            });
        } catch (const std::exception &) {
            // The salesperson stays to be filled in at the cash desk; leaving
            // the screen must not fail for it.
        }
    }
    close();
}

// A new order left with the window before it got a customer or a line
// would stay an empty header for good: it goes at the next "Novo", or at
// its user's next login.
void TfrmVendasNQ::FormClose()
{
    orders::leftBehind(m_numped);
    TfrmModelo::FormClose();
}

// ---------------------------------------------------------------- keys and fields

void TfrmVendasNQ::Memo1DblClick()
{
    if (CurrentProfileCode != QStringLiteral("1"))
        return;
    // The observation opened is what the clerk types next: the keys go there.
    Memo1->setEnabled(true);
    Memo1->setFocus(Qt::MouseFocusReason);
}

// The screen's own keys take the place of the base window's.
void TfrmVendasNQ::FormKeyDown(QKeyEvent *event)
{
    // With the search on, F3 presses it alone: the search saves the order
    // in hand first, once, and opens only when that save was done.
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier &&
        sbPesquisar->isEnabled()) {
        if (finishFieldFor(sbPesquisar, false))
            sbPesquisar->click();
        event->accept();
        return;
    }
    pressScreenKey(event, {.novo = sbNovo, .salvar = sbSalvar, .pesquisar = sbPesquisar, .cancelar = sbCancelar,
                           .sair = sbSair});
}

bool TfrmVendasNQ::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Memo1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        platform::guarded([this] { Memo1DblClick(); });
        return false;
    }
    return TfrmModelo::eventFilter(watched, event);
}

TARVELO_REGISTER_WINDOW(TfrmVendasNQ)
