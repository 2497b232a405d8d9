/*
 * Runs the sales order window: it stores a new order's header at once, adds lines to it, then
 * saves, bills and prints it, or cancels it. The header stays in edit mode in tblPedido while the
 * lists and totals hang on m_numped, which has to be set before they are reopened. Leaving a field
 * runs its step, which prices the typed line; insertion checks it and writes it. Writes lock the
 * order in a transaction that is run again on a conflict, and an order changed elsewhere is shown
 * anew instead of overwritten.
 */
#include "sales/entry/tfrmvendadeprodutos.h"

#include "app/charcase.h"
#include "app/fieldkit.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/handoffs.h"
#include "app/helddocument.h"
#include "app/logincontext.h"
#include "app/parameters.h"
#include "app/rowrefusal.h"
#include "app/searchpick.h"
#include "app/statuspanels.h"
#include "app/tfrmpincipal.h"
#include "core/sales/lostorder.h"
#include "core/sales/deliveryloads.h"
#include "core/sales/newheaders.h"
#include "core/sales/orderdiscard.h"
#include "app/actionlist.h"
#include "app/windownames.h"
#include "core/finance/pendingtitle.h"
#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/data/binders.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/datetime.h"
#include "platform/numbers/format.h"
#include "platform/numbers/typednumber.h"
#include "platform/print/printjob.h"
#include "platform/radiogroup.h"
#include "sales/entry/ordersave.h"
#include "sales/entry/productsaleorder.h"
#include "sales/entry/ordershown.h"
#include "sales/prints/productsaleprint.h"
#include "sales/salesqueries.h"
#include "sales/salessearch.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>

using platform::Button;
using platform::Icon;
using platform::Money;

namespace {

// ---- the order and its lines

constexpr auto kOrder = R"(
select *
from pedido
where numped = :numped)";

// linesChanged compares the number of rows listed here with a plain count of pedidoitens for the
// order. A filter added to this query would therefore make a Save believe that another workstation
// had changed the lines.
constexpr auto kLines = R"(
select pedidoitens.numped, pedidoitens.codprod, cadprod.descricao, cadprod.indouro,
       cadprod.indbanho, cadprod.indmaodeobra, pedidoitens.qt, cadprod.referencia,
       pedidoitens.punit, cadprod.und, pedidoitens.vldesc, pedidoitens.coditem,
       pedidoitens.vlliq, pedidoitens.ptabela
from pedidoitens
join cadprod on cadprod.codprod = pedidoitens.codprod
join pedido on pedido.numped = pedidoitens.numped
where pedidoitens.numped = :numped
order by pedidoitens.coditem)";

// A sum over no rows is null in SQL, so ifnull makes an order without lines weigh 0. With lines of
// 3 pieces at 0.250 and 2 pieces at 1.500 the weight is 0.750 + 3.000 = 3.750.
constexpr auto kWeight = R"(
select ifnull(sum(pedidoitens.qt * cadprod.peso), 0) peso
from cadprod, pedidoitens
where cadprod.codprod = pedidoitens.codprod
  and pedidoitens.numped = :numped)";

// The order with its customer on every line, for the printouts.
constexpr auto kPrint = R"(
select cadprod.referencia, pedido.numped, pedido.dtpedido, pedido.codcli, pedido.codfunc,
       cadcliente.cliente, pedido.vlliquido, cadcliente.tel1, cadcliente.numero,
       cadcliente.fantasia, ifnull(pedido.vldesconto, 0) vldesconto, pedidoitens.codprod,
       pedidoitens.qt, pedidoitens.punit, pedidoitens.vlliq, cadcliente.cpf, cadcliente.cnpj,
       cadcliente.ie, cadprod.descricao, cadcliente.endereco, cadcliente.bairro,
       cadcliente.cidade, cadcliente.uf, pedido.tipopedido, cadcliente.cep, cadprod.und,
       pedido.dtfatura, pedido.faturado
from pedido, cadcliente, pedidoitens, cadprod
where pedido.codcli = cadcliente.codcli
  and pedido.numped = :numped
  and pedidoitens.numped = pedido.numped
  and pedidoitens.codprod = cadprod.codprod
order by pedidoitens.coditem)";

// The employee of the user who typed the order, by nickname where it has one.
constexpr auto kTypist = R"(
select coalesce(nullif(cadfunc.apelido, ''), cadfunc.nome) nome
from cadusuario, cadfunc
where cadfunc.CodFunc = cadusuario.CodFunc
  and cadusuario.codusur in (select codusur from pedido where numped = :numped))";

// Restricted to tipo 1, the rows the installments window stores as the order's payment plan; other
// kinds of cadformapag rows for the same order stay off the printout. The due date orders them as
// the customer will pay them.
constexpr auto kInstallments = R"(
select *
from cadformapag
where numped = :numped
  and tipo = 1
order by dtvencimento)";

// ---- customer, salespeople, company, products

constexpr auto kSalespeople = R"(
select *
from cadfunc
where recebecomissao = 'S'
order by nome)";

// The three ways of finding a product: by its code, by any part of its
// barcode, by its reference.
constexpr auto kProductByCode = R"(
select *
from cadprod
where codprod = :codigo)";

// A part of a barcode can match several products. The window reads the row the query stands on
// after opening, so the order by codprod makes the lowest code win, the same one at each search.
constexpr auto kProductByBarcode = R"(
select *
from cadprod
where ean13 like :codigo
order by codprod)";

// The reference must match whole, unlike the barcode. Products sharing one reference are told
// apart by codprod, and the lowest is the one used.
constexpr auto kProductByReference = R"(
select *
from cadprod
where Referencia = :codigo
order by codprod)";

// ---- Save and Cancel

constexpr auto kOwnTitle = R"(
select codrec
from contasreceber
where numped = :numped
  and acertado <> 'S'
  and dtfaturamento is not null
  and parcela = 0
for update)";

// Stamps only the billing date. billAtSave runs it in the same transaction that creates the
// pending title, so the date and the title are stored together or not at all.
constexpr auto kBillOrder = R"(
update pedido
set dtfatura = :hoje
where numped = :numped)";

// Reads the net from the stored header rather than from the screen. It has to run after the totals
// were written in the same transaction, or a title would owe the order's previous value.
constexpr auto kNetOfOrder = R"(
select vlliquido
from pedido
where numped = :numped)";

// The species of titles billed at once: the first borderô.
constexpr auto kBorderoSpecies = R"(
select codmoeda
from cadmoeda
where tipo = 'BD'
order by codmoeda
limit 1)";

// Parcela 0, acertado 'N' and a filled dtfaturamento are just the marks kOwnTitle searches by. A
// later Save finds this row through them and does not bill the order twice, so the two statements
// must be changed together.
constexpr auto kPendingTitle = R"(
insert into contasreceber
    (numped, codcli, parcela, vlliq, dtfaturamento, dtvencimento, acertado, moeda)
values
    (:numped, :codcli, '0', :vlliq, :hoje, :hoje, 'N', :moeda))";

// Run by deleteEmptyOrder once the clerk agrees to drop an order without lines. It removes the
// header alone; an order that may have lines goes through orders::discardOrder instead.
constexpr auto kDeleteOrder = R"(
delete from pedido
where numped = :numped)";

// ---- lines

constexpr auto kDeleteLine = R"(
delete from pedidoitens
where numped = :numped
  and coditem = :coditem)";

// A line of 2 pieces at 10.00 with a net of 20.00 becomes -2, -10.00 and -20.00. Totals must be
// summed from vlliq, because -2 times -10.00 would give plus 20.00 again. Run a second time, the
// statement turns the line back into a sale, which is why the caller first checks that the line is
// still the one shown.
constexpr auto kExchangeLine = R"(
update pedidoitens
set qt = -qt,
    punit = -punit,
    vlliq = -vlliq
where numped = :numped
  and coditem = :coditem)";

// Display pattern with two decimals, used for totals, credit and percentages.
const QString kMoney = QStringLiteral("##,##0.00");
// Pattern with three decimals for prices, weights and gold indexes, matching the three decimals
// the line's figure fields accept.
const QString kThree = QStringLiteral("##,##0.000");

// A line's discount: a percentage of its price, at most the whole of it.
constexpr platform::TypedNumber kDiscountRule{4, false, 100};
// Also serves as a marker: edtKgSaidaChange compares the outgoing weight's text with exactly this
// string to tell an untouched field from a typed one. Changing the text here changes that test.
const QString kZero = QStringLiteral("0,00");

// The SQL and the field names pass through Latin-1, so they have to stay plain ASCII. An accented
// letter in a UTF-8 source takes two bytes and would arrive as two wrong characters.
QString text(const char *sql)
{
    return QString::fromLatin1(sql);
}

using salesql::reopen;
using salesql::run;

// Turns a Money into the double that is bound as a parameter or stored in the line. Arithmetic is
// done on Money before this point, so the conversion comes last.
QVariant money(Money value)
{
    return value.toDouble();
}

// Makes an edit with no dataset field behind it. What is typed there lives in the widget alone
// until insertTypedLine reads it, so clearing or closing the entry loses nothing stored.
QLineEdit *plainEdit(QWidget *parent, const char *name, int width)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaximumWidth(width);
    return edit;
}

// Changes a copy of the font and sets it back, since a widget's font is read-only in place.
// Returning the label lets the call wrap the one that creates it.
QLabel *bold(QLabel *label)
{
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The minimum width keeps the right-aligned figures from shifting their neighbours when a value
// grows by a few digits.
QLabel *figure(QLabel *label)
{
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(90);
    return label;
}

} // namespace

TfrmVendaDeProdutos::TfrmVendaDeProdutos(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmVendaDeProdutos"));
    setWindowTitle(QStringLiteral("Vendas de Produtos"));
    // The order of these calls matters: the bound controls need their datasets, the layout and the
    // handlers need the controls, and FormCreate runs handlers that touch nearly everything made
    // before it.
    createDatasets();
    createControls();
    layOut();
    connectHandlers();
    FormCreate();
    // The state is tested first, so the server is asked about a lost order only while a header is
    // being edited. When leftWhenLost answers true, it has already emptied the window and told the
    // clerk.
    helddocument::hold(this, [this] { return tblPedido->Editing() && leftWhenLost(); });
}

// ---------------------------------------------------------------- creation

void TfrmVendaDeProdutos::createDatasets()
{
    tblPedido = dataset(QStringLiteral("tblPedido"), text(kOrder));
    tblPedido->setUpdateTable(QStringLiteral("pedido"));
    // Every write of this screen reads the billing again under the order's
    // lock and follows it: what the cash desk's billing stamped on the header
    // meanwhile is taken as read.
    tblPedido->setFollowedColumns(finance::billingStamp());
    // Between New or "Alterar" and the Save nothing gives the order's typing
    // up ("Cancelar" deletes the order; the edit window has none): a write
    // refused over another workstation's change reads the header again
    // under what was typed, and the same press then writes it.
    tblPedido->setAfterChange(platform::Query::AfterChange::ReadAgainUnderTyping);
    // The check has no return value, so a closed delivery load shows itself as an exception;
    // btnNovoClick catches orders::LoadNotOpen around its Post. A header that is only being edited
    // skips the check and keeps the load it joined.
    tblPedido->BeforePost = [](platform::Query &header) {
        // A new order joins the current delivery load only while it takes orders.
        if (header.State() == platform::DatasetState::Insert)
            orders::requireOpenLoadOfNewHeader(header);
        return true;
    };
    tblPedido->setDisplayFormat(QStringLiteral("indice"), kThree);
    qryItensPedido = dataset(QStringLiteral("qryItensPedido"), text(kLines));
    qryItensPedido->setShownRows(QStringLiteral("pedidoitens"), QStringLiteral("coditem"));
    qryItensPedido->setDisplayFormat(QStringLiteral("punit"), kThree);
    for (const char *field : {"vldesc", "vlliq", "ptabela", "indouro", "indbanho", "indmaodeobra"})
        qryItensPedido->setDisplayFormat(text(field), kMoney);
    qryTotal = dataset(QStringLiteral("qryTotal"), productsale::totalsSql());
    // A sum has no single table row behind it, so this query gives that reason where the row
    // queries name their table and key column.
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryTotal->setDisplayFormat(QStringLiteral("volumes"), QStringLiteral("##,##0.0"));
    qryTotal->setDisplayFormat(QStringLiteral("TotalLiquido"), kMoney);
    qryMiudeza = dataset(QStringLiteral("qryMiudeza"), text(salesql::ClassTotal));
    qryMiudeza->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    // The two class totals share one SQL text and differ only in this parameter. It is bound once
    // here, and reopenLists passes the order number alone, so it relies on the letter staying
    // bound from one opening to the next.
    qryMiudeza->bind(QStringLiteral("cormiudeza"), QStringLiteral("M"));
    qryCorrente = dataset(QStringLiteral("qryCorrente"), text(salesql::ClassTotal));
    qryCorrente->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryCorrente->bind(QStringLiteral("cormiudeza"), QStringLiteral("C"));
    for (platform::Query *q : {qryMiudeza, qryCorrente})
        q->setDisplayFormat(QStringLiteral("total"), kMoney);
    qryPeso = dataset(QStringLiteral("qryPeso"), text(kWeight));
    qryPeso->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryPeso->setDisplayFormat(QStringLiteral("peso"), kThree);
    qryPedido = dataset(QStringLiteral("qryPedido"), text(kPrint));
    qryPedido->setShownRows(QStringLiteral("pedido"), QStringLiteral("numped"));
    qryCliente = dataset(QStringLiteral("qryCliente"), text(salesql::Customer));
    qryCliente->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    qryCliente->setDisplayFormat(QStringLiteral("limcred"), kMoney);
    qryAtraso = dataset(QStringLiteral("qryAtraso"), text(salesql::OverdueTitles));
    qryAtraso->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryTotAberto = dataset(QStringLiteral("qryTotAberto"), text(salesql::OpenTitles));
    qryTotAberto->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryCompras = dataset(QStringLiteral("qryCompras"), text(salesql::AllTitles));
    qryCompras->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    for (platform::Query *q : {qryAtraso, qryTotAberto, qryCompras})
        q->setDisplayFormat(QStringLiteral("total"), kMoney);
    qryFuncionario = dataset(QStringLiteral("qryFuncionario"), text(kSalespeople));
    qryFuncionario->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    qryParametros = ParametersRow(this);
    qryEmpresa = dataset(QStringLiteral("qryEmpresa"), text(salesql::Company));
    qryEmpresa->setShownRows(QStringLiteral("cadempresa"), QStringLiteral("codempresa"));
    qryUsuario = dataset(QStringLiteral("qryUsuario"), text(kTypist));
    qryUsuario->setShownRows(QStringLiteral("cadusuario"), QStringLiteral("codusur"));
    qryParcelas = dataset(QStringLiteral("qryParcelas"), text(kInstallments));
    qryParcelas->setShownRows(QStringLiteral("cadformapag"), QStringLiteral("codforma"));
    // This SQL is just the starting one: lookUpProduct replaces it according to the chosen way of
    // searching. The display formats below belong to the dataset, so they serve the three searches
    // alike.
    qryProduto = dataset(QStringLiteral("qryProduto"), text(kProductByCode));
    qryProduto->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    for (const char *field : {"punit", "vlmenorpreco"})
        qryProduto->setDisplayFormat(text(field), kThree);
    for (const char *field : {"percomis", "PerComissExt"})
        qryProduto->setDisplayFormat(text(field), kMoney);
}

void TfrmVendaDeProdutos::createControls()
{
    btnNovo = HeaderButton("btnNovo", QStringLiteral("Novo"), 0);
    btnSalvar = HeaderButton("btnSalvar", QStringLiteral("Salvar"), 2);
    btnCancelar = HeaderButton("btnCancelar", QStringLiteral("Cancelar"), 3);
    btnLocalizar = HeaderButton("btnLocalizar", QStringLiteral("Localizar"), 7);
    btnDolar = HeaderButton("btnDolar", QStringLiteral("Consulta Dolar"));
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    Label8 = bold(label("Label8"));
    Label8->setParent(Panel1);
    edtIndice = boundEdit("edtIndice", tblPedido, QStringLiteral("indice"));
    edtIndice->setParent(Panel1);
    edtIndice->setMaximumWidth(100);
    createLineControls();
    createOrderControls();

    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryItensPedido,
                        {gridColumn(QStringLiteral("codprod"), QStringLiteral("Código"), 70),
                         gridColumn(QStringLiteral("descricao"), QStringLiteral("Descricao"), 300),
                         gridColumn(QStringLiteral("und"), QStringLiteral("UND"), 45),
                         gridColumn(QStringLiteral("qt"), QStringLiteral("Qtde"), 70),
                         gridColumn(QStringLiteral("indouro"), QStringLiteral("Ind. Ouro"), 80),
                         gridColumn(QStringLiteral("punit"), QStringLiteral("Pr. Unit"), 90),
                         gridColumn(QStringLiteral("vldesc"), QStringLiteral("% Desc."), 70),
                         gridColumn(QStringLiteral("vlliq"), QStringLiteral("Vl Total"), 100)});
    DBGrid2 = new platform::DBGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    // Both grids show the same dataset and so share its current row. The first is for sales and
    // quotes, the second, with plating and labour indexes, for services; RGTipoClick shows one and
    // hides the other.
    DBGrid2->setDataset(qryItensPedido,
                        {gridColumn(QStringLiteral("codprod"), QStringLiteral("Código"), 70),
                         gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 300),
                         gridColumn(QStringLiteral("indbanho"), QStringLiteral("Banho"), 80),
                         gridColumn(QStringLiteral("indmaodeobra"), QStringLiteral("M. Obra"), 80),
                         gridColumn(QStringLiteral("vlliq"), QStringLiteral("Vl Total"), 100)});
    DBGrid2->hide();
    ExcluirItem1 = new QAction(QStringLiteral("Excluir Item"), this);
    ExcluirItem1->setObjectName(QStringLiteral("ExcluirItem1"));
    LanarcomoTroca1 = new QAction(QStringLiteral("Lançar como Troca"), this);
    LanarcomoTroca1->setObjectName(QStringLiteral("LanarcomoTroca1"));
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The pop-up items act on the current row of qryItensPedido. They are attached to DBGrid1
    // alone, so the services view does not offer them.
    DBGrid1->addActions({ExcluirItem1, separator, LanarcomoTroca1});

    lblVolumes = figure(boundLabel("lblVolumes", qryTotal, QStringLiteral("volumes")));
    lblPeso = figure(boundLabel("lblPeso", qryPeso, QStringLiteral("peso")));
    lblMiudeza = figure(boundLabel("lblMiudeza", qryMiudeza, QStringLiteral("total")));
    lblCorrente = figure(boundLabel("lblCorrente", qryCorrente, QStringLiteral("total")));
    lblTotal = figure(boundLabel("lblTotal", qryTotal, QStringLiteral("TotalLiquido")));
    QFont big = lblTotal->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    lblTotal->setFont(big);
    for (QLabel *l : {lblVolumes, lblPeso, lblMiudeza, lblCorrente, lblTotal})
        l->setFrameShape(QFrame::StyledPanel);

    m_classTotals = new QWidget(this);
    m_classTotals->setObjectName(QStringLiteral("pnlMiudezaCorrente"));
    Panel6 = new QFrame(this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setFrameShape(QFrame::StyledPanel);
    DBEdit1 = boundEdit("DBEdit1", tblPedido, QStringLiteral("obs2"));
    setCharCase(DBEdit1, CharCase::Upper);
    DBEdit1->setMinimumWidth(420);
    Button1 = button("Button1", QStringLiteral("X Fechar"));

    StatusBar1 = new TStatusPanels(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    // The date and the user's name in full: wider than their design's 250 and 50.
    StatusBar1->addPanel(80);
    StatusBar1->addPanel(330);
    StatusBar1->addPanel(0);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Ticks once a second, enough for a clock that shows seconds. FormCreate starts it after
    // writing the first time itself, so the panel is not blank for the first second.
    Timer1->setInterval(1000);
}

void TfrmVendaDeProdutos::createLineControls()
{
    pnlItens = new QFrame(this);
    pnlItens->setObjectName(QStringLiteral("pnlItens"));
    pnlItens->setFrameShape(QFrame::StyledPanel);
    // The position of each choice is its button id, and that id is used as an index elsewhere:
    // lookUpProduct takes it as the search mode, and the prompts and the search windows are arrays
    // in the same order. Reordering the captions means reordering those too.
    RadioGroup1 = platform::radioGroup(pnlItens, "RadioGroup1", QStringLiteral("Tipo de Pesquisa:"),
                             {QStringLiteral("Código Interno"), QStringLiteral("Código EAN 13"),
                              QStringLiteral("Referência")},
                             &RadioGroup1Items, Qt::Vertical);
    Label2 = label("Label2");
    Label2->setParent(pnlItens);
    edtCodProd = plainEdit(pnlItens, "edtCodProd", 160);
    edtQt = plainEdit(pnlItens, "edtQt", 90);
    edtVlUnit = plainEdit(pnlItens, "edtVlUnit", 110);
    edtdesconto = plainEdit(pnlItens, "edtdesconto", 80);
    edtliquido = plainEdit(pnlItens, "edtliquido", 110);
    edtindicegr = plainEdit(pnlItens, "edtindicegr", 90);
    edtVlTotal = plainEdit(pnlItens, "edtVlTotal", 120);
    // Worked out from the other fields, never typed. It is left out of the two lists below, so it
    // gets no typing rule, and fieldValue reads it by its other branch.
    edtVlTotal->setReadOnly(true);
    edtMaoObra = plainEdit(pnlItens, "edtMaoObra", 90);
    edtKgEntrada = plainEdit(pnlItens, "edtKgEntrada", 90);
    edtKgSaida = plainEdit(pnlItens, "edtKgSaida", 90);
    edtBanho = plainEdit(pnlItens, "edtBanho", 90);
    edtUmGr = plainEdit(pnlItens, "edtUmGr", 90);
    // These lists decide the typing rule a field gets in connectHandlers and which fields
    // insertionAllowed checks. A new figure field left out of both would reach the stored line
    // without that check. The fields in this first list also switch between whole and fractional
    // quantities with the product.
    m_quantityEdits = {edtQt, edtMaoObra, edtUmGr};
    m_numberEdits = {edtVlUnit, edtdesconto, edtliquido, edtindicegr, edtKgEntrada, edtKgSaida,
                     edtBanho};
    for (QLineEdit *number : m_quantityEdits + m_numberEdits + QList<QLineEdit *>{edtVlTotal})
        number->setAlignment(Qt::AlignRight);
    btnInserir = button("btnInserir", QStringLiteral("Inserir"), 8);
    btnInserir->setParent(pnlItens);
    m_serviceRow = new QWidget(pnlItens);
    m_serviceRow->setObjectName(QStringLiteral("pnlServicos"));

    // Labels made here are bound to qryProduto, so they follow the product found without code in
    // the search steps. The move to pnlItens puts them in the panel whose layout holds them.
    const auto productLabel = [this](const char *name, const char *field) {
        QLabel *l = boundLabel(name, qryProduto, text(field));
        l->setParent(pnlItens);
        l->setMinimumWidth(70);
        return l;
    };
    lblDescricao = bold(productLabel("lblDescricao", "descricao"));
    lblEstoque = productLabel("lblEstoque", "qtestoque");
    lblEstoqueIdeal = productLabel("lblEstoqueIdeal", "quota");
    lblFracao = productLabel("lblFracao", "TipoFracionamento");
    lblMenorPreco = productLabel("lblMenorPreco", "vlmenorpreco");
    lblComissao = productLabel("lblComissao", "percomis");
    lblComissaoExterna = productLabel("lblComissaoExterna", "PerComissExt");
    lblQtMinima = productLabel("lblQtMinima", "QtMinVenda");
    lblUnd = productLabel("lblUnd", "und");
    lblReferencia = productLabel("lblReferencia", "Referencia");
    lblLocalizacao = productLabel("lblLocalizacao", "localizacao");
}

void TfrmVendaDeProdutos::createOrderControls()
{
    edtCodCliente = boundEdit("edtCodCliente", tblPedido, QStringLiteral("codcli"));
    edtCodCliente->setMaximumWidth(100);
    const auto customerLabel = [this](const char *name, const char *field) {
        QLabel *l = boundLabel(name, qryCliente, text(field));
        l->setMinimumWidth(120);
        return l;
    };
    lblCliente = bold(customerLabel("lblCliente", "cliente"));
    lblEndereco = customerLabel("lblEndereco", "endereco");
    lblBairro = customerLabel("lblBairro", "bairro");
    lblCidade = customerLabel("lblCidade", "cidade");
    lblCnpj = customerLabel("lblCnpj", "cnpj");
    lblCpf = customerLabel("lblCpf", "cpf");
    lblLimCred = figure(boundLabel("lblLimCred", qryCliente, QStringLiteral("limcred")));
    // Has no field behind it, unlike the credit labels around it: showCredit works the figure out
    // from two datasets and the order's total and sets the text itself.
    lblSaldo = figure(label("lblSaldo"));
    lblTotAberto = figure(boundLabel("lblTotAberto", qryTotAberto, QStringLiteral("total")));
    lblAtraso = figure(boundLabel("lblAtraso", qryAtraso, QStringLiteral("total")));
    lblCompras = figure(boundLabel("lblCompras", qryCompras, QStringLiteral("total")));

    rgTipoPedido = platform::radioGroup(this, "rgTipoPedido", QStringLiteral("Tipo de Venda:"),
                              {QStringLiteral("Interna"), QStringLiteral("Externa"),
                               QStringLiteral("Pré-Venda")},
                              &rgTipoPedidoItems, Qt::Horizontal);
    // The values stand in the order of the captions, so the first button stores Internal, the
    // second External and the third PreSale. writeSave reads the stored kind back to decide on
    // stock and billing, so a mismatch here would bill the wrong sales.
    new platform::RadioGroupBinder(rgTipoPedidoItems, tblPedido, QStringLiteral("tipopedido"),
                                   {productsale::Internal, productsale::External,
                                    productsale::PreSale});
    // Has no binder: it chooses how lines are typed and shown, and this window does not store it
    // in the header. The ids count from 0, and the code tests for 2, the services.
    RGTipo = platform::radioGroup(this, "RGTipo", QStringLiteral("Tipo:"),
                        {QStringLiteral("Vendas"), QStringLiteral("Orçamentos"),
                         QStringLiteral("Serviços")},
                        &RGTipoItems, Qt::Horizontal);
    // One button has to be checked from the start, because checkedId gives -1 when none is.
    RGTipoItems->button(0)->setChecked(true);
    edtCodfunc = boundEdit("edtCodfunc", tblPedido, QStringLiteral("codfunc"));
    edtCodfunc->setMaximumWidth(70);
    // Bound to the same codfunc as edtCodfunc, so the code and the name are two views of one
    // field, and typing one can show in the other through the dataset.
    rgFunc = boundLookup("rgFunc", tblPedido, QStringLiteral("codfunc"), qryFuncionario,
                         QStringLiteral("codfunc"), QStringLiteral("nome"));
    rgFunc->setMinimumWidth(200);
    edtComanda = boundEdit("edtComanda", tblPedido, QStringLiteral("comanda"));
    edtComanda->setMaximumWidth(100);
    edtPrazo = new platform::DateEdit(this);
    edtPrazo->setObjectName(QStringLiteral("edtPrazo"));
    edtPrazo->setMaximumWidth(110);
    new platform::EditBinder(edtPrazo, tblPedido, QStringLiteral("dtprevisao"));
    Button2 = button("Button2", QStringLiteral("Obs. Pedido"));
}

void TfrmVendaDeProdutos::layOut()
{
    setClientSize(1100, 720);
    LayOutHeaderButtons({btnNovo, btnSalvar, btnCancelar, btnLocalizar, btnDolar, btnSair});
    // The cast is unchecked: it holds only while LayOutHeaderButtons gives Panel1 a horizontal box
    // layout. Another kind of layout there would make the calls below undefined behaviour.
    auto *header = static_cast<QHBoxLayout *>(Panel1->layout());
    header->addWidget(Label8);
    header->addSpacing(16);
    header->addWidget(new QLabel(QStringLiteral("Índice"), Panel1));
    header->addWidget(edtIndice);
    using namespace layout;

    // Parts shown or hidden whole, captions included.
    const auto attach = [](QWidget *widget, const Item &content) {
        // The box inside a wrapper widget would add its own margins to those of the layout around
        // it; with zero margins its fields line up with the rows above and below.
        QLayout *box = content.build(widget).layout;
        box->setContentsMargins(0, 0, 0, 0);
        widget->setLayout(box);
    };
    // The plating services' fields, shown in their mode only.
    attach(m_serviceRow, HBox{VBox{u"Mão de Obra:", edtMaoObra}, VBox{u"Kg Entrada:", edtKgEntrada},
                              VBox{u"Kg Saida:", edtKgSaida}, VBox{u"Banho:", edtBanho},
                              VBox{u"Um./Gr:", edtUmGr}, Stretch{}});
    VBox{
        HBox{RadioGroup1, VBox{Label2, edtCodProd, Stretch{}},
             Form{{u"Referência", lblReferencia, u"UND", lblUnd},
                  {u"Estoque.........:", lblEstoque, u"Estoque Ideal:", lblEstoqueIdeal},
                  {u"Fração............:", lblFracao, u"Qtde. Mínima:", lblQtMinima},
                  {u"Menor Preço.................:", lblMenorPreco},
                  {u"% Comissão..:", lblComissao, u"% Comissão Externa....:", lblComissaoExterna}},
             Stretch{}},
        HBox{lblDescricao, Stretch{}, lblLocalizacao},
        HBox{VBox{u"Qtde:", edtQt}, VBox{u"Valor Unitário:", edtVlUnit},
             VBox{u"Desconto (%):", edtdesconto}, VBox{u"Valor Liquido:", edtliquido},
             VBox{u"Índice/Gr:", edtindicegr}, VBox{u"Sub. Total:", edtVlTotal},
             VBox{Stretch{}, btnInserir}, Stretch{}},
        m_serviceRow,
        Stretch{},
    }.attachTo(pnlItens);

    const Item order = VBox{
        Form{{u"Cliente:", HBox{edtCodCliente, lblCliente, Stretch{}}},
             {u"Endereço:", lblEndereco},
             {u"Bairro:", lblBairro, u"Cidade:", lblCidade},
             {u"CNPJ:", lblCnpj, u"CPF:", lblCpf},
             {u"Límite de Crédito.........:", lblLimCred, u"C. Receber em Aberto..:", lblTotAberto},
             {u"Límite de Crédito Disp.:", lblSaldo, u"C. Receber em Atraso...:", lblAtraso},
             {u"Total de Compras..........:", lblCompras}},
        HBox{rgTipoPedido, RGTipo, Stretch{}},
        Form{{u"Cód. Vendedor:", HBox{edtCodfunc, rgFunc, Stretch{}}},
             {u"Comanda:", HBox{edtComanda, Stretch{}}}},
        HBox{Group{QStringLiteral("Dados para Produção:"),
                   Form{{u"Dt. Prev. Entrega:", edtPrazo}}},
             Button2, Stretch{}},
    };

    VBox{HBox{u"Digite a observação desejada:", DBEdit1, Button1}}.attachTo(Panel6);

    attach(m_classTotals, HBox{VBox{u"Miudeza:", lblMiudeza}, VBox{u"Corrente:", lblCorrente}});
    const Item totals = HBox{
        Panel6, Stretch{}, VBox{u"Volumes:", lblVolumes}, VBox{u"Peso:", lblPeso},
        m_classTotals, VBox{u"Total:", lblTotal},
    };

    auto *body = static_cast<QVBoxLayout *>(VBox{
        HBox{pnlItens, order},
        DBGrid1,
        DBGrid2,
        totals,
    }.attachTo(Panel2));
    // The numbers are positions in the vertical box: 0 holds the entry and the customer, 1 and 2
    // the two grids. A row added above the grids shifts them, and the spare height would go to the
    // wrong part. Both get a stretch because only one of them is visible at a time.
    body->setStretch(1, 1);
    body->setStretch(2, 1);
    body->addWidget(StatusBar1);
}

void TfrmVendaDeProdutos::connectHandlers()
{
    onClick(btnNovo, &TfrmVendaDeProdutos::btnNovoClick);
    onClick(btnSalvar, &TfrmVendaDeProdutos::btnSalvarClick);
    onClick(btnCancelar, &TfrmVendaDeProdutos::btnCancelarClick);
    onClick(btnLocalizar, &TfrmVendaDeProdutos::btnLocalizarClick);
    onClick(btnDolar, &TfrmVendaDeProdutos::btnDolarClick);
    onClick(btnSair, &TfrmVendaDeProdutos::btnSairClick);
    onClick(btnInserir, &TfrmVendaDeProdutos::btnInserirClick);
    onClick(Button1, &TfrmVendaDeProdutos::Button1Click);
    onClick(Button2, &TfrmVendaDeProdutos::Button2Click);
    // Wraps a member function so that Qt calls it inside platform::guarded. Qt does not support
    // exceptions passing out of a slot into its event loop, and these handlers read typed figures
    // and the database, either of which can refuse.
    const auto guardedSlot = [this](void (TfrmVendaDeProdutos::*handler)()) {
        return [this, handler] { platform::guarded([this, handler] { (this->*handler)(); }); };
    };
    // The grid's pop-up items act on the order as its buttons do.
    helddocument::onChoose(this, ExcluirItem1, [this] { ExcluirItem1Click(); });
    helddocument::onChoose(this, LanarcomoTroca1, [this] { LanarcomoTroca1Click(); });
    connect(RadioGroup1Items, &QButtonGroup::idClicked, this,
            guardedSlot(&TfrmVendaDeProdutos::RadioGroup1Click));
    // idClicked comes from a click, not from setChecked. Code that checks a button itself, as
    // FormCreate and btnNovoClick do, therefore has to call the matching handler as well.
    connect(RGTipoItems, &QButtonGroup::idClicked, this, guardedSlot(&TfrmVendaDeProdutos::RGTipoClick));
    // textEdited is sent for typing and not for setText, so clearing the field from code does not
    // start the calculation. The same step also runs when the field is left.
    connect(edtKgSaida, &QLineEdit::textEdited, this,
            guardedSlot(&TfrmVendaDeProdutos::edtKgSaidaChange));
    // A customer code left blank reads as customer 0.
    connect(edtCodCliente, &QLineEdit::textEdited, this, [this](const QString &typed) {
        if (typed.trimmed().isEmpty()) {
            // setText does not send textEdited, so this does not call itself again. Selecting the
            // zero lets the next digit replace it: typing 7 gives 7 and not 07.
            edtCodCliente->setText(QStringLiteral("0"));
            edtCodCliente->selectAll();
        }
    });
    connect(Timer1, &QTimer::timeout, this, [this] {
        // The status bar's time, by the workstation's clock.
        StatusBar1->setPanelText(0, platform::Clock::now().time().toString(QStringLiteral("hh:mm:ss")));
    });

    // Maps each field to the step that runs when it is left; eventFilter looks the step up here.
    // Fields whose leaving needs the same work share one step. edtindicegr has none: its value is
    // read when the line's values are next worked out.
    m_exitSteps = {
        {edtCodCliente, [this] { edtCodCliExit(); }},
        {edtPrazo, [this] { edtPrazoExit(); }},
        {edtCodProd, [this] { edtCodProdExit(); }},
        {edtQt, [this] { edtQtExit(); }},
        {edtMaoObra, [this] { edtQtExit(); }},
        {edtUmGr, [this] { edtQtExit(); }},
        {edtVlUnit, [this] { edtVlUnitExit(); }},
        {edtKgEntrada, [this] { edtVlUnitExit(); }},
        {edtdesconto, [this] { edtdescontoExit(); }},
        {edtliquido, [this] { edtliquidoExit(); }},
        {edtBanho, [this] { edtliquidoExit(); }},
        {edtKgSaida, [this] { edtKgSaidaChange(); }},
    };
    // The filter has to be installed on each key of the map, since an edit in the map without it
    // would never report its loss of focus to this window.
    for (auto it = m_exitSteps.cbegin(); it != m_exitSteps.cend(); ++it)
        it.key()->installEventFilter(this);

    // The line's figures to the thousandth, as the line shows them, none
    // with a sign; a discount a percentage of the price. Products sold by
    // the piece take whole quantities (wholeQuantities).
    for (QLineEdit *edit : std::as_const(m_quantityEdits))
        decimalField(edit, platform::TypedNumber::quantity());
    // The discount gets its own rule with an upper bound of 100; the other fields here take an
    // amount with up to three decimals. The rules set now are also what fieldValue and
    // insertionAllowed judge the text by later.
    for (QLineEdit *edit : std::as_const(m_numberEdits))
        decimalField(edit, edit == edtdesconto ? kDiscountRule : platform::TypedNumber::amount(3));

    // The line entry's menu: the main window's commands and the observation.
    Observacao1 = new QAction(QStringLiteral("Observação para a Produção"), this);
    Observacao1->setObjectName(QStringLiteral("Observacao1"));
    helddocument::onChoose(this, Observacao1, [this] { Button2Click(); });
    // Gives null when there is no main window, for example when this window is opened on its own.
    // The loop below skips null entries, so the menu then shows just the observation and the
    // separators.
    const auto command = [](const char *name) -> QAction * {
        return frmPincipal ? frmPincipal->Action1->action(QString::fromLatin1(name)) : nullptr;
    };
    const auto separator = [this] {
        auto *s = new QAction(this);
        s->setSeparator(true);
        return s;
    };
    for (QAction *a : {command("CadCliente"), command("CadProduto"), command("OpCalculoCustos"),
                       Observacao1, separator(), command("CadFuncionario"), separator(),
                       command("OpPedidos")}) {
        if (a)
            pnlItens->addAction(a);
    }
    pnlItens->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TfrmVendaDeProdutos::FormCreate()
{
    // An empty code and "0" both stand for no delivery load, and btnSairClick writes "0". Testing
    // only for empty would show a title for load 0.
    if (!CodLoteAtual.isEmpty() && CodLoteAtual != u"0")
        setWindowTitle(QStringLiteral("Venda de Produtos do Carregamento: ") + CodLoteAtual +
                       QStringLiteral(" - ") + NomeLoteAtual);
    // This form's Save lowers the stock; the order edit window says otherwise.
    BaixaEstoqueVenda = QStringLiteral("S");
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    StatusBar1->setPanelText(
        1, QStringLiteral(" Hoje é") +
               // The day of record, the server's: the day the orders are dated.
               brazil.toString(platform::ServerClock::today(),
                               QStringLiteral(" dddd' , 'dd' de 'MMMM' de 'yyyy")));
    StatusBar1->setPanelText(2, QStringLiteral(" Usuário: ") + CurrentLogin);
    // The status bar's time, by the workstation's clock.
    StatusBar1->setPanelText(0, platform::Clock::now().time().toString(QStringLiteral("hh:mm:ss")));
    Timer1->start();

    // Checking the button from code sends no idClicked, so the prompt beside the product field is
    // set by the direct call that follows.
    RadioGroup1Items->button(0)->setChecked(true);
    RadioGroup1Click();
    reopen(qryCliente, {{"codcli", 1}});
    closeLists();
    qryProduto->Close();
    for (platform::Query *q : {qryAtraso, qryTotAberto, qryCompras})
        q->Close();
    lblSaldo->setText(kZero);
    qryEmpresa->Open();
    qryFuncionario->Open();
    Label8->hide();
    Panel6->hide();
    // Has to come before the entry is disabled. RGTipoClick enables the quantity and the discount
    // as long as RGTipo itself is enabled, so in the reverse order its result would depend on a
    // group already switched off.
    RGTipoClick();
    setEntryEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(edtVlUnit), static_cast<QWidget *>(rgFunc),
                       static_cast<QWidget *>(edtindicegr)})
        w->setEnabled(false);
    setButtons(Buttons::Opened);
}

// ---------------------------------------------------------------- states

void TfrmVendaDeProdutos::setButtons(Buttons state)
{
    // One row gives the state of the six buttons at once, in the order of these fields, so a state
    // cannot forget a button. The rows below are positional: a button added here needs a value in
    // each of them.
    struct Row
    {
        bool novo, salvar, cancelar, localizar, sair, inserir;
    };
    Row row{};
    switch (state) {
    case Buttons::Opened: row = {true, false, false, true, true, false}; break;
    case Buttons::New: row = {false, true, true, false, false, false}; break;
    case Buttons::Saved:
        // Saved leaves Localizar as it was. After an order begun with New it is still disabled
        // from that state's row, while after a reloaded order it is still enabled. An order
        // deleted as empty or cancelled enables it outright.
        row = {true, false, false, btnLocalizar->isEnabled(), true, false};
        break;
    case Buttons::SavedEmpty:
    case Buttons::Cancelled: row = {true, false, false, true, true, false}; break;
    case Buttons::Reloaded:
        // A reloaded order can be saved but not left by Sair. Cancelar, Localizar and Inserir keep
        // their state: Inserir waits for a product to be found, and Cancelar is granted separately
        // by prepare.
        row = {false, true, btnCancelar->isEnabled(), btnLocalizar->isEnabled(), false,
               btnInserir->isEnabled()};
        break;
    }
    btnNovo->setEnabled(row.novo);
    btnSalvar->setEnabled(row.salvar);
    btnCancelar->setEnabled(row.cancelar);
    btnLocalizar->setEnabled(row.localizar);
    btnSair->setEnabled(row.sair);
    btnInserir->setEnabled(row.inserir);
}

// New enables the entry; Save and Cancel disable it with the fields the
// product and the salesperson enabled.
void TfrmVendaDeProdutos::setEntryEnabled(bool on)
{
    for (QWidget *w : {static_cast<QWidget *>(edtCodProd), static_cast<QWidget *>(edtQt),
                       static_cast<QWidget *>(edtVlUnit), static_cast<QWidget *>(edtCodCliente),
                       static_cast<QWidget *>(rgTipoPedido), static_cast<QWidget *>(edtComanda),
                       static_cast<QWidget *>(edtIndice), static_cast<QWidget *>(edtdesconto),
                       static_cast<QWidget *>(RGTipo)})
        w->setEnabled(on);
    // Switching on leaves these two out on purpose of their own rules: the salesperson list
    // depends on the commission question in btnNovoClick, and the index per gram on the product
    // being a chain. Switching off covers them whatever enabled them.
    if (!on) {
        for (QWidget *w : {static_cast<QWidget *>(rgFunc), static_cast<QWidget *>(edtindicegr)})
            w->setEnabled(false);
    }
}

// Works through setText, so no exit step runs and no price check is asked while the fields are
// cleared. The caller gives the text of the quantity.
void TfrmVendaDeProdutos::resetEntryFields(const QString &quantity)
{
    edtCodProd->setText(QStringLiteral("0"));
    edtQt->setText(quantity);
    for (QLineEdit *e : {edtVlUnit, edtVlTotal, edtdesconto, edtindicegr, edtliquido})
        e->setText(kZero);
}

void TfrmVendaDeProdutos::reopenParameters()
{
    // Closing first forces a new read, so a parameter changed at another workstation counts from
    // the next action on, without reopening the window.
    qryParametros->Close();
    qryParametros->Open();
}

QString TfrmVendaDeProdutos::parameter(const char *name) const
{
    // Opens the row if it is closed but does not read it again when open. The answer is therefore
    // as old as the last reopenParameters, and handlers that decide something by a parameter call
    // that first.
    if (!qryParametros->Active())
        qryParametros->Open();
    return qryParametros->FieldByName(text(name)).AsString();
}

void TfrmVendaDeProdutos::openOrder(qint64 numped)
{
    // An order found is put into edit mode at once, because the bound fields, the observation and
    // Save work on a header being edited. An unknown number leaves an empty dataset in browse
    // state, and nothing can be typed into it.
    reopen(tblPedido, {{"numped", numped}});
    if (!tblPedido->IsEmpty())
        tblPedido->Edit();
}

// The lines, their totals, the weight and the print query of the order in hand.
void TfrmVendaDeProdutos::reopenLists()
{
    // Works from m_numped and not from the header, so a caller changing orders has to set the
    // number first. With 0 or the number of a deleted order the lists come back empty, which
    // showNoOrder uses to clear the window.
    for (platform::Query *q : {qryItensPedido, qryTotal, qryMiudeza, qryCorrente, qryPeso, qryPedido})
        reopen(q, {{"numped", m_numped}});
}

void TfrmVendaDeProdutos::closeLists()
{
    for (platform::Query *q : {qryItensPedido, qryTotal, qryMiudeza, qryCorrente, qryPeso})
        q->Close();
}

Money TfrmVendaDeProdutos::fieldValue(const QLineEdit *edit) const
{
    // Empty is 0; a typed figure as its field reads it (refused with its
    // reason when it does not).
    if (edit->text().trimmed().isEmpty())
        return Money();
    // Fields given a rule in connectHandlers are read through that rule, so a text it does not
    // take is refused here and not silently counted as zero. The sub-total is the one field read
    // by this function without a rule.
    if (figureRule(edit))
        return typedMoney(edit);
    // The sub-total the window worked out, not typed, as it reads.
    return Money::fromDouble(platform::StrToFloat(*platform::typedNumberText(edit->text())));
}

void TfrmVendaDeProdutos::wholeQuantities(bool whole)
{
    // Sets no decimals for a product sold by the piece and three otherwise, so 2,5 is refused for
    // the first and accepted for the second. The rule stays until the next product is found, since
    // edtCodProdExit calls this for each one.
    for (QLineEdit *edit : std::as_const(m_quantityEdits))
        setFigureRule(edit, platform::TypedNumber::quantity(whole ? 0 : 3));
}

bool TfrmVendaDeProdutos::chainProduct() const
{
    // The same letter selects the chains in qryCorrente's total. Without a product the answer is
    // false, so the caller takes the path of small pieces; lineInput passes the answer on to the
    // line calculation.
    return qryProduto->Active() && !qryProduto->IsEmpty() &&
           qryProduto->FieldByName(QStringLiteral("cormiudeza")).AsString() == u"C";
}

// ---------------------------------------------------------------- New

void TfrmVendaDeProdutos::btnNovoClick()
{
    reopenParameters();
    // The two values left over from the previous order are cleared before any question is asked.
    // Without this, a discount flag from an earlier order would keep writeSaveTotals from stamping
    // the sale dates of this one.
    m_codVendedor = QStringLiteral("0");
    m_orderDiscount = false;
    // True when the current delivery load names its salesperson. The order then takes that code,
    // the salesperson fields are locked and the commission question is not asked.
    const bool load = !CodFuncLoteAtual.isEmpty() && CodFuncLoteAtual != u"0";
    const auto loadSalesperson = [this] {
        m_codVendedor = CodFuncLoteAtual;
        edtCodfunc->setEnabled(false);
        rgFunc->setEnabled(false);
    };
    if (load) {
        loadSalesperson();
    } else if (platform::Ask(nullptr, QStringLiteral("Neste pedido tem comissão?"), platform::titles::Atencao)) {
        rgFunc->setEnabled(true);
        m_comissao = true;
        // A blank answer becomes 0 and the order still opens. Because m_comissao stays true,
        // insertionAllowed then refuses lines until a salesperson's code has been filled in.
        m_codVendedor = platform::InputBox(QStringLiteral("Código do Vendedor"),
                                           QStringLiteral("Digite o código do Vendedor"))
                            .trimmed();
        if (m_codVendedor.isEmpty())
            m_codVendedor = QStringLiteral("0");
    } else {
        rgFunc->setEnabled(false);
        m_comissao = false;
    }

    Panel6->hide();
    reopenParameters();
    setEntryEnabled(true);
    setButtons(Buttons::New);
    RGTipoItems->button(0)->setChecked(true);
    // Called directly because setChecked sends no click. It comes after setEntryEnabled(true),
    // since it enables the quantity and the discount only when RGTipo is enabled.
    RGTipoClick();
    if (load)
        loadSalesperson();

    const QVariant consumer = qryParametros->FieldByName(QStringLiteral("CodCliConsumidor")).value();
    // A query of its own, so that testing whether the default customer exists does not disturb
    // qryCliente and the labels bound to it. An empty result gives a warning but does not stop the
    // new order.
    platform::Query consumerRow(nullptr);
    consumerRow.setSql(text(salesql::Customer));
    reopen(&consumerRow, {{"codcli", consumer}});
    if (consumerRow.IsEmpty())
        platform::Warn(nullptr, QStringLiteral("Você deve selecionar algum cliente antes de prosseguir"), platform::titles::Atencao);

    // The database numbers the order: two workstations pressing New at once
    // get two numbers.
    // The new order's row is stored at once, dated by the server's clock; its
    // delivery forecast, which the clerk may change, counts from that day.
    const QDate today = platform::ServerClock::today();
    // A text that is not a number converts to 0, so a mistyped answer such as "abc" stores an
    // order without a salesperson instead of failing the insert.
    const qint64 salesperson = m_codVendedor.toLongLong();
    // Opened for number 0 to get an empty result with the table's columns, into which the new row
    // is appended. The previous order's header is let go by this.
    reopen(tblPedido, {{"numped", 0}});
    tblPedido->Append();
    const auto set = [this](const char *field, const QVariant &value) {
        tblPedido->FieldByName(text(field)).setValue(value);
    };
    set("dtpedido", today);
    set("faturado", QStringLiteral("N"));
    // Billed, counted and listed once its Save has finished.
    orders::startUnsaved(tblPedido);
    set("codusur", CurrentUserCode);
    set("usuariodig", CurrentLogin);
    // A consumer the register lacks is no customer: the order waits for one
    // to be typed, as the warning asks.
    set("codcli", consumer.isNull() || consumerRow.IsEmpty() ? QVariant(0) : consumer);
    set("codfunc", salesperson > 0 ? salesperson : 0);
    set("vlcomissao", 0);
    set("PercComiss", 0);
    set("indice", qryParametros->FieldByName(QStringLiteral("indice")).AsFloat());
    set("lote", CodLoteAtual.toInt());
    set("dtprevisao", productsale::deliveryForecast(today));
    set("tipopedido", productsale::Internal);
    if (salesperson > 0)
        qryFuncionario->Refresh();
    try {
        // The header is stored before any line exists, because the lines refer to its number and
        // other workstations need a row to lock. This is also why Cancel has to delete an order
        // and not merely close the window.
        tblPedido->Post();
    } catch (const orders::LoadNotOpen &gone) {
        // Drops the appended row, which was not stored, so no order number is left in hand. The
        // buttons and fields enabled earlier in this method are then put back before the clerk is
        // told.
        tblPedido->Cancel();
        setButtons(Buttons::Cancelled);
        setEntryEnabled(false);
        currentLoadNotOpen(this, gone.codlote());
        setWindowTitle(QStringLiteral("Vendas de Produtos"));
        return;
    }
    // The number exists only once the row is stored, so it is read back after the Post. What
    // follows is done under this number, beginning with reopening the header as the database keeps
    // it and in edit mode.
    m_numped = tblPedido->FieldByName(QStringLiteral("numped")).AsInteger();
    m_openedSaved = false;
    openOrder(m_numped);

    Label8->setText(QStringLiteral("Pedido: \n") + QString::number(m_numped));
    Label8->show();
    reopenLists();
    reopen(qryCliente, {{"codcli", tblPedido->FieldByName(QStringLiteral("codcli")).value()}});
    edtCodCliente->setFocus();
}

// ---------------------------------------------------------------- customer

bool TfrmVendaDeProdutos::lookUpCustomer(bool creditChecks)
{
    reopenParameters();
    QString code = edtCodCliente->text().trimmed();
    if (code.isEmpty())
        code = QStringLiteral("0");
    bool number = false;
    const qint64 codcli = code.toLongLong(&number);
    // A code that is not a number is looked up as -1 and not as 0, which stands for an order
    // without a customer. It then ends in the same not-found question as an unknown number.
    reopen(qryCliente, {{"codcli", number ? codcli : -1}});
    if (qryCliente->IsEmpty()) {
        if (platform::Ask(nullptr, QStringLiteral("Não foi encontrado um cliente com esse código. Deseja "
                                                "procurar em uma lista?"), platform::titles::Atencao))
            openSearch(windows::TfrmProcCliente, edtCodCliente,
                       [this, creditChecks] { lookUpCustomer(creditChecks); });
        // The search reports through its callback, which runs this lookup again with the same
        // checks for the customer picked. The result of the first call is therefore false, even
        // when the clerk goes on to choose one.
        return false;
    }
    if (creditChecks)
        refreshCustomer(qryCliente->FieldByName(QStringLiteral("codcli")).value());
    return true;
}

void TfrmVendaDeProdutos::refreshCustomer(const QVariant &codcli)
{
    reopen(qryAtraso, {{"codcli", codcli}});
    reopenParameters();
    // Both conditions are needed: an overdue total above zero and the parameter VendeCliAtraso set
    // to "N". With 50.00 overdue and the parameter at "S" the sale goes on without a warning.
    const bool refused = qryAtraso->FieldByName(QStringLiteral("total")).AsMoney() > Money() &&
                         parameter("VendeCliAtraso") == u"N";
    if (refused)
        platform::Warn(nullptr, QStringLiteral("Este cliente está em atraso."), platform::titles::Atencao);
    // Set in both directions, so typing another customer without overdue titles gives back the
    // buttons that the previous one took away. insertionAllowed checks the same again at each
    // line.
    btnInserir->setEnabled(!refused);
    btnSalvar->setEnabled(!refused);
    reopen(qryCompras, {{"codcli", codcli}});
    reopen(qryTotAberto, {{"codcli", codcli}});
    // Counts the order as zero here. insertTypedLine calls showCredit again with the order's total
    // once a line has been stored.
    showCredit(Money());
}

// The credit still available: the limit less the open titles and the order.
void TfrmVendaDeProdutos::showCredit(Money orderTotal)
{
    const Money limit = qryCliente->Active() && !qryCliente->IsEmpty()
                            ? qryCliente->FieldByName(QStringLiteral("limcred")).AsMoney()
                            : Money();
    const Money open = qryTotAberto->Active()
                           ? qryTotAberto->FieldByName(QStringLiteral("total")).AsMoney()
                           : Money();
    // With a limit of 1000.00, open titles of 300.00 and an order of 250.00 this shows 450.00. The
    // result may be negative: open titles of 900.00 give -150.00. A limit of zero or less shows
    // 0,00 and no debt, and so does a missing customer.
    lblSaldo->setText(limit > Money() ? platform::FormatFloat(kMoney, limit - (orderTotal + open))
                                      : kZero);
}

void TfrmVendaDeProdutos::edtCodCliExit()
{
    lookUpCustomer(true);
}

void TfrmVendaDeProdutos::edtCodClienteExit()
{
    lookUpCustomer(false);
}

void TfrmVendaDeProdutos::edtPrazoExit()
{
    // A text that is no date is left as typed. Otherwise productsale::typedForecast says which
    // date is allowed, and when that equals the typed one there is nothing to correct.
    const std::optional<QDate> typed = platform::TryStrToDate(edtPrazo->text());
    if (!typed || productsale::typedForecast(*typed) == *typed)
        return;
    edtPrazo->setDate(productsale::typedForecast(*typed));
    // The corrected date is also written through the edit's binder, so the header's field gets it
    // too. Otherwise the screen could show one date while the Save stored the typed one.
    if (auto *binder = edtPrazo->findChild<platform::FieldBinder *>())
        binder->write(edtPrazo->date());
}

// ---------------------------------------------------------------- observation

void TfrmVendaDeProdutos::Button2Click()
{
    // The observation belongs to the header, so it can only be typed while the header is being
    // edited or inserted. A saved or cancelled order gets the refusal instead of a field that
    // would not take the text.
    if (tblPedido->State() == platform::DatasetState::Edit ||
        tblPedido->State() == platform::DatasetState::Insert) {
        Panel6->show();
        DBEdit1->setFocus();
    } else {
        platform::Warn(nullptr, QStringLiteral("Operação não permitida"), platform::titles::Atencao);
    }
}

void TfrmVendaDeProdutos::Button1Click()
{
    // Stays false both when the Post refuses and when overHeader took up a change from another
    // workstation. In either case the panel stays open with the text for another press.
    bool posted = false;
    overHeader([&] { posted = tblPedido->Post(); });
    if (!posted)
        return;
    // Posting ends the edit mode, and the rest of the window, Save included, expects the header to
    // be in it. The observation is thus stored before the order itself is saved.
    tblPedido->Edit();
    Panel6->hide();
}

// ---------------------------------------------------------------- Save

void TfrmVendaDeProdutos::btnSalvarClick()
{
    // A field holding text its column refuses says so before anything is written.
    if (!tblPedido->inputAccepted())
        return;
    // The order is saved over its lines as the grid showed them: a line
    // another workstation changed, took out or put in meanwhile is named,
    // and the grid shows the lines as they now are, before any question.
    const QList<LineShown> shown = linesShown();
    // linesShown gives an empty list both for a closed dataset and for an order without lines.
    // Remembering which it was keeps a list that was never opened from being compared and reported
    // as changed.
    const bool listed = qryItensPedido->Active();
    reopenLists();
    reopenParameters();
    if (listed) {
        if (const QString changed = linesChanged(shown); !changed.isEmpty()) {
            tellLineRefused(changed);
            return;
        }
    }
    // Taken after the lists were read again, so these are the lines the clerk sees while answering
    // the questions. writeSave compares them once more under the lock, since the answer may take
    // minutes.
    m_saveLines = linesShown();
    Panel6->hide();
    const bool closing =
        platform::Ask(nullptr, QStringLiteral("Deseja encerrar esse pedido?"), platform::titles::Pergunta);
    const bool empty = qryItensPedido->IsEmpty();
    // An order kept open, or one without lines, has its totals rewritten all the same.
    if (!closing || empty) {
        // Turns true only when the order was still open and its totals were stored. A refused lock
        // or a change taken up by overHeader leaves it false, and the Save stops without going on
        // to the next step.
        bool open = false;
        overHeader([&] { open = platform::retryOnConflict(nullptr, [&] {
            platform::Transaction transaction;
            if (!productsale::lockOpenOrder(m_numped))
                return false;
            const ordersave::HeaderFigures figures = writeSaveTotals();
            // The totals are the header's own: its Post at the Save checks
            // the rest of the row against what this screen read. An order
            // with lines kept open is saved so, for the cash desk to bill.
            tblPedido->changeOwnRow([&] {
                // Runs inside changeOwnRow because it updates the very row tblPedido holds in edit
                // mode. Without that the header's next Post would take this window's own write for
                // another workstation's.
                ordersave::writeTotals(m_numped, figures);
                if (!empty)
                    orders::markSavedRow(m_numped);
            });
            transaction.commit();
            return true;
        }); });
        if (!open)
            return;
        showTotals();
    }
    if (!closing)
        return;
    edtCodCliente->setEnabled(false);
    // An order without lines goes no further than this question. Answering No leaves its row in
    // place with the totals written above, and neither stock, billing nor printing is touched.
    if (empty) {
        if (platform::Ask(nullptr, QStringLiteral("Este pedido não contém itens digitados. Deseja excluí-lo?"), platform::titles::Atencao))
            deleteEmptyOrder();
        return;
    }

    // Filled by writeSave and acted on after it returns: the installments window waits for the
    // clerk, so it must not open while the transaction holds the order's lock.
    bool askInstallments = false;
    // One transaction that re-reads what it writes: when another
    // workstation's won a conflict over it, it is run again whole.
    SaveOutcome outcome = SaveOutcome::Refused;
    overHeader([&] { outcome = platform::retryOnConflict(nullptr, [&] { return writeSave(&askInstallments); }); });
    if (outcome == SaveOutcome::Refused)
        return;
    // Another workstation has finished with the order, so what was typed here is dropped. The
    // window then goes into its saved state, without printing or asking for installments.
    if (outcome == SaveOutcome::ClosedElsewhere)
        tblPedido->Cancel();
    // Saved, or closed elsewhere meanwhile: either way no longer this form's to change.
    setButtons(Buttons::Saved);
    setEntryEnabled(false);
    edtVlUnit->setEnabled(false);
    resetEntryFields(QStringLiteral("0,0"));
    qryProduto->Close();
    if (outcome == SaveOutcome::ClosedElsewhere) {
        closeLists();
        return;
    }
    // Read again because the Save changed columns that were not typed, such as the totals. The
    // installments window and the printout below use these header values.
    tblPedido->Refresh();
    // Taken when the payment is to be typed by the clerk; this path ends without calling
    // printOrder. The order's total is passed from qryTotal, so the lists are closed only after
    // the window has been opened.
    if (askInstallments) {
        platform::OpenWindowWith(
            windows::TfrmParcelasPedido, this,
            OrderInstallments{m_numped, tblPedido->FieldByName(QStringLiteral("codcli")).value(),
                              qryCliente->Active() ? qryCliente->FieldByName(QStringLiteral("cliente")).AsString()
                                                   : QString(),
                              qryTotal->FieldByName(QStringLiteral("TotalLiquido")).AsMoney()});
        closeLists();
        return;
    }
    printOrder();
    closeLists();
}

// The stamps of a Save, and the header's totals as it leaves them.
ordersave::HeaderFigures TfrmVendaDeProdutos::writeSaveTotals()
{
    // Read again inside the caller's transaction, so the header gets the sum of the lines as they
    // stand under the lock and not the sum last shown on the screen.
    reopen(qryTotal, {{"numped", m_numped}});
    // With the edit window's order discount in force, the sale dates and the customer's visit are
    // not stamped. The flag also goes into figuresAtSave, which needs it to work out the net.
    if (!m_orderDiscount) {
        ordersave::stampSaleDates(m_numped);
        if (qryCliente->Active() && !qryCliente->IsEmpty())
            ordersave::stampVisit(qryCliente->FieldByName(QStringLiteral("codcli")).value());
    }
    // The order edit window's global discount stays off the net total.
    return ordersave::figuresAtSave(*qryTotal, m_orderDiscount);
}

TfrmVendaDeProdutos::SaveOutcome TfrmVendaDeProdutos::writeSave(bool *askInstallments)
{
    // The steps depend on each other: lock, compare the lines, total them, post the header, settle
    // the stock, then write the title from the stored net. Every return before the commit at the
    // end leaves the steps uncommitted, so no half-saved order is visible to others.
    platform::Transaction transaction;
    // Another workstation saving or billing this order waits for this one.
    const productsale::LockedOrder order = productsale::lockOrder(m_numped);
    if (order.closed()) {
        productsale::tellOrderClosed();
        return SaveOutcome::ClosedElsewhere;
    }
    // The lines the question showed still hold under the order's lock.
    if (const QString changed = linesChanged(m_saveLines); !changed.isEmpty()) {
        // The message is put off until the transaction has ended, because it waits for the clerk
        // and the order would stay locked meanwhile. The text is captured by value, since this
        // function has returned by the time it is shown.
        platform::Connection::defaultConnection()->whenTransactionEnds([this, changed] { tellLineRefused(changed); });
        return SaveOutcome::Refused;
    }
    const ordersave::HeaderFigures figures = writeSaveTotals();
    // Marks the dataset before the Post, so the saved mark goes to the database in the same write
    // as the typed fields and the totals. Until then the order counts as unfinished.
    orders::markSaved(tblPedido);
    // The typed customer, salesperson, kind, comanda, gold index, forecast
    // and observation, with the totals over the lines, the header's own; a
    // row changed by another workstation stops here.
    if (!tblPedido->PostWith([&] { ordersave::writeTotals(m_numped, figures); }))
        return SaveOutcome::Refused;
    const QString kind = tblPedido->FieldByName(QStringLiteral("tipopedido")).AsString();
    const QVariant codcli = tblPedido->FieldByName(QStringLiteral("codcli")).value();
    // The kind of sale, the parameter VerEstoque and the window's own BaixaEstoqueVenda decide
    // together whether the stock is lowered. The kind is read after the Post, so the choice
    // follows what was stored.
    ordersave::settleStock(m_numped, codcli,
                           productsale::saveLowersStock(kind, parameter("VerEstoque"), BaixaEstoqueVenda));
    *askInstallments = parameter("LancContReceberPedido") == u"S" && !order.billed;
    // With LancContReceberPedido at "S" an order not yet billed goes to the installments window
    // and gets no title here. One already billed has its title brought up to the new net. With the
    // parameter off, an external sale or a pre-sale is billed below.
    if (!*askInstallments) {
        // The title owes what the header now says the order is worth: the
        // lines' net, less the order's own discount where the edit window
        // keeps one.
        if (order.billed)
            ordersave::writeBilledTitle(
                order.pendingTitle,
                platform::sql::rows(kNetOfOrder, {{"numped", m_numped}})->FieldByName(QStringLiteral("vlliquido")).AsMoney());
        if (productsale::billedAtSave(kind))
            billAtSave(codcli);
    }
    transaction.commit();
    return SaveOutcome::Saved;
}

// An external sale or a pre-sale is billed at once into its pending title,
// which waits at the cash desk's payment split.
void TfrmVendaDeProdutos::billAtSave(const QVariant &codcli)
{
    platform::Query title(nullptr);
    title.setSql(text(kOwnTitle));
    reopen(&title, {{"numped", m_numped}});
    // A pending title from an earlier Save already stands for this order, so a second one would
    // charge the customer twice. The query locks the row it finds, which keeps others from
    // settling it before this Save ends.
    if (!title.IsEmpty())
        return;
    // The billing date and the pending title's dates are the server's.
    const QDate today = platform::ServerClock::today();
    run(kBillOrder, {{"hoje", today}, {"numped", m_numped}});
    platform::Query net(nullptr);
    net.setSql(text(kNetOfOrder));
    // The header was posted earlier in this same transaction, so this reads the new net although
    // it is not yet committed. It is what the title will owe.
    reopen(&net, {{"numped", m_numped}});
    platform::Query species(nullptr);
    species.setSql(text(kBorderoSpecies));
    species.Open();
    // The title is dated today for both billing and due date. Without a species of type 'BD' the
    // moeda column is stored as null instead of stopping the Save.
    run(kPendingTitle, {{"numped", m_numped},
                        {"codcli", codcli},
                        {"vlliq", money(net.FieldByName(QStringLiteral("vlliquido")).AsMoney())},
                        {"hoje", today},
                        {"moeda", species.IsEmpty() ? QVariant()
                                                    : species.FieldByName(QStringLiteral("codmoeda")).value()}});
}

void TfrmVendaDeProdutos::deleteEmptyOrder()
{
    // The result is false when the order is no longer open, and then the window is left as it was.
    // The screen is changed only after the commit, so it does not show an order as gone while the
    // row still exists.
    const bool deleted = platform::retryOnConflict(nullptr, [this] {
        platform::Transaction transaction;
        if (!productsale::lockOpenOrder(m_numped))
            return false;
        run(kDeleteOrder, {{"numped", m_numped}});
        transaction.commit();
        return true;
    });
    if (!deleted)
        return;
    // The header is still in edit mode over a row that no longer exists. Its edits are cancelled
    // first, and then number 0 leaves an empty header for the bound fields.
    tblPedido->Cancel();
    reopen(tblPedido, {{"numped", 0}});
    closeLists();
    setButtons(Buttons::SavedEmpty);
    Label8->hide();
    setEntryEnabled(false);
    edtVlUnit->setEnabled(false);
}

void TfrmVendaDeProdutos::printOrder()
{
    reopen(qryPedido, {{"numped", m_numped}});
    reopen(qryUsuario, {{"numped", m_numped}});
    reopen(qryParcelas, {{"numped", m_numped}});
    if (!qryEmpresa->Active())
        qryEmpresa->Open();
    QString salesperson;
    const qint64 codfunc = tblPedido->FieldByName(QStringLiteral("codfunc")).AsInteger();
    // Code 0 means an order without a salesperson; the lookup is skipped and the name stays empty
    // on the paper.
    if (codfunc > 0) {
        platform::Query person(nullptr);
        person.setSql(text(salesql::Salesperson));
        reopen(&person, {{"codfunc", codfunc}});
        salesperson = person.FieldByName(QStringLiteral("nome")).AsString();
    }
    // These views read from the open queries, and the print data holds pointers to them. They have
    // to live until the last printout below is done, so they must not move into a smaller scope.
    const platform::QueryRows lines(*qryPedido);
    const platform::QueryRows company(*qryEmpresa);
    const platform::QueryRows installments(*qryParcelas);
    ProductSalePrint data;
    data.lines = &lines;
    data.company = platform::PrintContext(company, 0);
    data.installments = &installments;
    // What the order bills, as its Save left the header: the lines' net,
    // less the order's own discount when the edit window gave one.
    data.net = tblPedido->FieldByName(QStringLiteral("vlliquido")).AsMoney();
    data.typist = qryUsuario->FieldByName(QStringLiteral("nome")).AsString();
    data.salesperson = salesperson;
    data.forecast = tblPedido->FieldByName(QStringLiteral("dtprevisao")).AsDate();
    data.observation = tblPedido->FieldByName(QStringLiteral("obs2")).AsString();
    data.login = CurrentLogin;

    // The three parameters are independent: an order may come out as a laser report, a coupon and
    // a half page in one go, or not be printed at all when none of them is "S".
    if (parameter("ImpLaser") == u"S")
        orderReport(data).preview(this);
    if (parameter("ImpCupom") == u"S") {
        platform::PrintJob job(couponProfile(data));
        printCoupon(job, data);
        job.close(this);
    }
    if (parameter("ImpMatricial") == u"S") {
        platform::PrintJob job(halfPageProfile());
        printHalfPage(job, data);
        job.close(this);
    }
}

void TfrmVendaDeProdutos::showTotals()
{
    reopen(qryTotal, {{"numped", m_numped}});
}

// ---------------------------------------------------------------- Cancel

void TfrmVendaDeProdutos::btnCancelarClick()
{
    if (!platform::Ask(nullptr, QStringLiteral("Deseja cancelar esse pedido?"), platform::titles::Pergunta))
        return;
    // Tests for billed and not for closed: an order that is billed but not yet split can still be
    // saved with changes, but it can no longer be cancelled, since a title already stands for it.
    const bool deleted = platform::retryOnConflict(nullptr, [this] {
        platform::Transaction transaction;
        // An order the cash desk billed meanwhile keeps its row and its title.
        if (productsale::lockOrder(m_numped).billed) {
            productsale::tellOrderClosed();
            return false;
        }
        // What a release put on the order before its Save goes back to the
        // stock with the order.
        orders::discardOrder(m_numped);
        transaction.commit();
        return true;
    });
    if (!deleted)
        return;
    showNoOrder();
}

// The window with no order in hand: the entry closed, the lists emptied.
void TfrmVendaDeProdutos::showNoOrder()
{
    // The header is taken out of edit mode before it is reopened empty, so that nothing typed can
    // be written to an order that is gone.
    tblPedido->Cancel();
    reopen(tblPedido, {{"numped", 0}});
    setButtons(Buttons::Cancelled);
    setEntryEnabled(false);
    edtVlUnit->setEnabled(false);
    // m_numped is here either 0 or the number of an order just deleted, so the lists, totals and
    // print query come back without rows while the grid stays connected.
    reopenLists();
    resetEntryFields(QStringLiteral("0,0"));
}

bool TfrmVendaDeProdutos::leftWhenLost()
{
    // No order has been taken in hand yet, so there is nothing to lose and the server is not
    // asked.
    if (m_numped <= 0)
        return false;
    // Passes on whether the order had been saved when it was opened, since the two cases are
    // judged by lostElsewhere. Empty words mean that the order is still there to be worked on.
    const orders::LostOrder lost = orders::lostElsewhere(m_numped, m_openedSaved);
    // Billed and split meanwhile it can no longer be changed here either: the
    // typing has nowhere to go, and a way out that tried to save it would
    // keep the clerk in.
    if (lost.words.isEmpty())
        return false;
    // Nothing of the order is left in hand.
    m_numped = 0;
    // The window is emptied before the message, so while the box waits there is no header in edit
    // mode that another event could try to save.
    showNoOrder();
    platform::Warn(nullptr, lost.words, platform::titles::Atencao);
    return true;
}

// ---------------------------------------------------------------- Localizar and reload

void TfrmVendaDeProdutos::btnLocalizarClick()
{
    // A reloaded order in hand is saved, with Save's own question, before
    // another is picked: the pick would reopen the header over what was
    // typed, and the order's Save (its totals, stock and billing) would
    // never run. Answered No, or refused, the order stays in hand and no
    // search opens.
    if (btnSalvar->isEnabled()) {
        btnSalvarClick();
        // The button itself tells how the Save ended: a finished one disables it through
        // setButtons, while an order kept open or refused leaves it enabled. A change to those
        // button rows would change this test too.
        if (btnSalvar->isEnabled())
            return;
    }
    platform::OpenWindowWith(windows::TfrmProcPedido1, this,
                             SearchTarget{nullptr, {}, [this](const QVariant &numped) {
                                              // The search window hands the chosen number back
                                              // here and gets the answer whether the order could
                                              // be taken in hand; a billed and split one returns
                                              // false.
                                              return reloadOrder(numped);
                                          }});
}

bool TfrmVendaDeProdutos::reloadOrder(const QVariant &numped)
{
    // Billed and split: its titles stand.
    if (productsale::lockOrder(numped.toLongLong()).closed()) {
        platform::Warn(nullptr, QStringLiteral("Não posso alterar esse pedido"), platform::titles::Atencao);
        return false;
    }
    openOrder(numped.toLongLong());
    // An order that already has a salesperson keeps them: both fields are locked. With code 0 they
    // are left in the state they had.
    if (DigitsOnly(edtCodfunc->text()).toLongLong() != 0) {
        edtCodfunc->setEnabled(false);
        rgFunc->setEnabled(false);
    }
    m_numped = numped.toLongLong();
    // Remembered at loading, because later writes of this window may set the mark. leftWhenLost
    // uses it to tell a saved order from one that was never finished.
    m_openedSaved = tblPedido->FieldByName(QStringLiteral("Estatistica")).AsString() == u"S";
    Label8->setText(QStringLiteral("Pedido: \n") + QString::number(m_numped));
    Label8->show();
    // Comes after m_numped was set, since the lists are read by that number and not by the header.
    // Reversed, the grid would show the previous order's lines.
    reopenLists();
    reopen(qryCliente, {{"codcli", tblPedido->FieldByName(QStringLiteral("codcli")).value()}});
    setButtons(Buttons::Reloaded);
    for (QWidget *w : {static_cast<QWidget *>(edtCodProd), static_cast<QWidget *>(edtQt),
                       static_cast<QWidget *>(edtVlUnit)})
        w->setEnabled(true);
    return true;
}

// A new order a workstation left before its Save, offered at a login to be
// finished: in hand as a reloaded order is, with "Cancelar" to remove it.
void TfrmVendaDeProdutos::prepare(const UnsavedOrderToFinish &order)
{
    if (!reloadOrder(order.numped))
        return;
    // Replaces the Reloaded state, which would keep Cancelar as it was, with the one a new order
    // has. That row also disables Inserir, which is why it is enabled again right after;
    // btnInserirClick does nothing until a product has been found.
    setButtons(Buttons::New);
    btnInserir->setEnabled(true);
}

void TfrmVendaDeProdutos::btnDolarClick()
{
    platform::OpenWindowModal(windows::TfrmDolar, this);
}

void TfrmVendaDeProdutos::btnSairClick()
{
    // The current load is shared beyond this window: the title and the lote of new orders come
    // from it. Setting it to "0" makes the next sales window start without a load.
    CodLoteAtual = QStringLiteral("0");
    close();
}

// ---------------------------------------------------------------- line entry

void TfrmVendaDeProdutos::RadioGroup1Click()
{
    static const char16_t *const prompts[] = {u"Digite o cógido \ninterno do produto:",
                                              u"Digite o cógido\nEAN 13 do produto:",
                                              u"Digite o cógido\nReferência:"};
    // checkedId gives -1 when no button is checked, and max turns that into the first prompt
    // instead of an index before the array.
    Label2->setText(QString::fromUtf16(prompts[std::max(0, RadioGroup1Items->checkedId())]));
}

void TfrmVendaDeProdutos::edtCodProdExit()
{
    QString code = edtCodProd->text().trimmed();
    if (code.isEmpty())
        code = QStringLiteral("0");
    // The previous product's discount and results are cleared before the search, so they cannot be
    // carried over to the next product, even when that one is not found.
    for (QLineEdit *e : {edtVlTotal, edtliquido, edtdesconto})
        e->setText(kZero);
    const int mode = std::max(0, RadioGroup1Items->checkedId());
    if (!lookUpProduct(mode, code)) {
        if (platform::Ask(nullptr, QStringLiteral("Este produto não foi encontrado. Deseja procurar em uma "
                                                "lista agora?"), platform::titles::Atencao)) {
            // Insertion stays closed until the search brings a product. Its callback runs this
            // step again, which enables the button, and then the quantity step, as if the clerk
            // had typed the code and moved on.
            btnInserir->setEnabled(false);
            static const QStringView searches[] = {windows::TfrmProcProdInterno,
                                                   windows::TfrmProcProdEAN13,
                                                   windows::TfrmProcProdRef};
            openSearch(searches[mode], edtCodProd, [this] {
                edtCodProdExit();
                edtQtExit();
            });
        }
        return;
    }
    edtQt->setText(QStringLiteral("1"));
    btnInserir->setEnabled(true);
    // Set after the quantity was put back to 1, which fits both rules. A fraction left from the
    // previous product would otherwise stand in a field that now takes whole numbers.
    wholeQuantities(qryProduto->FieldByName(QStringLiteral("TipoFracionamento")).AsString() == u"INTEIRO");

    // Small pieces are priced by their gold index at the order's gold price;
    // chains by their list price, totalled by an index per gram.
    const auto product = [this](const char *field) {
        return qryProduto->FieldByName(text(field)).AsMoney();
    };
    // The gold price kept in the order, not the current parameter: a reloaded order prices new
    // lines as it did its first ones. Without an order it is 0, and so is the price of a small
    // piece.
    const Money orderIndex = tblPedido->Active() && !tblPedido->IsEmpty()
                                 ? tblPedido->FieldByName(QStringLiteral("indice")).AsMoney()
                                 : Money();
    if (!chainProduct()) {
        edtindicegr->setEnabled(false);
        edtindicegr->setText(platform::FormatFloat(kThree, product("indouro")));
        // With a gold index of 0.500 on the product and 200.000 on the order, the unit price
        // becomes 100.000. The product's own list price, punit, is not used for these pieces.
        edtVlUnit->setText(platform::FormatFloat(kThree, product("indouro") * orderIndex));
    } else {
        edtindicegr->setEnabled(true);
        edtVlUnit->setText(platform::FormatFloat(kThree, product("punit")));
    }
    edtBanho->setText(platform::FormatFloat(kThree, product("indbanho")));
    edtMaoObra->setText(platform::FormatFloat(kThree, product("indmaodeobra")));
    // Works from the plating and labour fields, so it has to follow the two lines that fill them.
    showServiceFigures();
}

// The price per gram of a plating service from the order's gold index.
bool TfrmVendaDeProdutos::lookUpProduct(int mode, const QString &code)
{
    qryProduto->Close();
    // The mode is the id of the search radio button: 0 code, 1 barcode, anything else reference. A
    // code that is not a number is bound as -1, so it finds nothing instead of being read as
    // product 0.
    if (mode == 0) {
        bool number = false;
        const qint64 codprod = code.toLongLong(&number);
        qryProduto->setSql(text(kProductByCode));
        qryProduto->bind(QStringLiteral("codigo"), number ? codprod : -1);
    } else if (mode == 1) {
        qryProduto->setSql(text(kProductByBarcode));
        // likeContains builds the pattern for any part of the barcode, so the typed text is not
        // used as a pattern directly.
        qryProduto->bind(QStringLiteral("codigo"), platform::likeContains(code));
    } else {
        qryProduto->setSql(text(kProductByReference));
        qryProduto->bind(QStringLiteral("codigo"), code);
    }
    qryProduto->Open();
    return !qryProduto->IsEmpty();
}

void TfrmVendaDeProdutos::showServiceFigures()
{
    const Money orderIndex = tblPedido->Active() && !tblPedido->IsEmpty()
                                 ? tblPedido->FieldByName(QStringLiteral("indice")).AsMoney()
                                 : Money();
    // The result goes into an ordinary field, so the clerk can still overwrite it;
    // edtKgSaidaChange then multiplies with what the field holds at that moment. A new product
    // replaces it.
    edtUmGr->setText(platform::FormatFloat(
        kThree, productsale::servicePricePerGram(orderIndex, fieldValue(edtBanho), fieldValue(edtMaoObra))));
}

void TfrmVendaDeProdutos::edtQtExit()
{
    // A blank or zero quantity becomes 1. The labour and price-per-gram fields share this step, so
    // leaving them repairs the quantity as well while their own text stays as typed.
    if (edtQt->text().trimmed().isEmpty() || fieldValue(edtQt).isZero())
        edtQt->setText(QStringLiteral("1"));
    // Products whose fraction type is "MEIA" have their quantity passed through RoundQuantityText;
    // the other types keep it as typed.
    if (qryProduto->Active() && !qryProduto->IsEmpty() &&
        qryProduto->FieldByName(QStringLiteral("TipoFracionamento")).AsString() == u"MEIA")
        edtQt->setText(RoundQuantityText(platform::FloatToStr(fieldValue(edtQt))));
}

void TfrmVendaDeProdutos::edtVlUnitExit()
{
    // A price left blank or at zero becomes 1, like the quantity. The price check below then
    // judges this 1 and will normally ask about it.
    if (edtVlUnit->text().trimmed().isEmpty() || fieldValue(edtVlUnit).isZero())
        edtVlUnit->setText(QStringLiteral("1"));
    if (!edtQt->text().isEmpty())
        m_subtotal = fieldValue(edtVlUnit) * fieldValue(edtQt);
    // The check may ask a question and open the release window as soon as the price field is left.
    // It needs the product's costs, so it is skipped when no product has been found.
    if (qryProduto->Active() && !qryProduto->IsEmpty())
        priceCheck();
}

productsale::LineInput TfrmVendaDeProdutos::lineInput() const
{
    // The values are positional: unit price, quantity, discount percentage, index per gram and
    // whether the product is a chain. They must keep the order in which LineInput declares its
    // fields, as four of them share one type and a swap would compile.
    return {fieldValue(edtVlUnit), fieldValue(edtQt), fieldValue(edtdesconto),
            fieldValue(edtindicegr), chainProduct()};
}

void TfrmVendaDeProdutos::edtdescontoExit()
{
    if (edtdesconto->text().trimmed().isEmpty())
        edtdesconto->setText(QStringLiteral("0"));
    // Net, sub-total and total come from one calculation. btnInserirClick calls the same function
    // with the same input, so the line stored agrees with the figures shown here.
    const productsale::LineValues values = productsale::lineValues(lineInput());
    if (!edtVlUnit->text().isEmpty())
        edtliquido->setText(platform::FormatFloat(kThree, values.net));
    else
        platform::ShowMessage(QStringLiteral("Desconto impossibilitado!"));
    if (!edtQt->text().isEmpty() && !edtVlUnit->text().isEmpty()) {
        edtVlTotal->setText(platform::FormatFloat(kThree, values.total));
        m_subtotal = values.subtotal;
    }
}

void TfrmVendaDeProdutos::edtliquidoExit()
{
    // Only fills blanks with 0 for the two fields that share this step. It does not work a
    // discount back from a typed net value; insertion replaces that value by the calculated one.
    for (QLineEdit *e : {edtliquido, edtBanho}) {
        if (e->text().trimmed().isEmpty())
            e->setText(QStringLiteral("0"));
    }
}

void TfrmVendaDeProdutos::edtKgSaidaChange()
{
    // Once an outgoing weight is typed, the incoming one is passed as zero, so the total rests on
    // one weight and not on both. With the outgoing field blank or still at 0,00 the incoming
    // weight counts.
    const bool out = !edtKgSaida->text().trimmed().isEmpty() && edtKgSaida->text() != kZero;
    edtVlTotal->setText(platform::FormatFloat(
        kThree, productsale::weightTotal(out ? Money() : fieldValue(edtKgEntrada),
                                         out ? fieldValue(edtKgSaida) : Money(), fieldValue(edtUmGr))));
}

// "Vendas" and "Orçamentos" take quantities and discounts; "Serviços" takes
// the weights of a plating service.
void TfrmVendaDeProdutos::RGTipoClick()
{
    const bool services = RGTipoItems->checkedId() == 2;
    m_serviceRow->setVisible(services);
    m_classTotals->setVisible(!services);
    for (QLineEdit *e : {edtKgEntrada, edtKgSaida})
        e->setEnabled(services);
    // Also asks whether RGTipo is enabled, because the entry is closed together with it. Calling
    // this for a window without an order in entry thus does not open the quantity and the
    // discount.
    edtQt->setEnabled(!services && RGTipo->isEnabled());
    edtdesconto->setEnabled(!services && RGTipo->isEnabled());
    DBGrid1->setVisible(!services);
    DBGrid2->setVisible(services);
    // A change of kind clears the figures of the line being typed, since a sale's quantity and a
    // service's weights do not carry over. Lines already stored are not touched.
    for (QLineEdit *e : {edtQt, edtVlUnit, edtdesconto, edtliquido, edtindicegr, edtVlTotal,
                         edtMaoObra, edtKgEntrada, edtKgSaida, edtBanho, edtUmGr})
        e->setText(kZero);
}

// ---------------------------------------------------------------- price check

productsale::ProductCosts TfrmVendaDeProdutos::productCosts() const
{
    // Needs a product in hand, as it reads the current row of qryProduto; priceCheck is reached
    // only with one. Field names differ from the members, so the pairs below are the place to look
    // when a rate seems wrong.
    const auto rate = [this](const char *field) {
        return qryProduto->FieldByName(text(field)).AsMoney();
    };
    return {.cost = rate("pcusto"),
            .competitorPrice = rate("prconcorrente"),
            .iss = rate("iss"),
            .inss = rate("perinss"),
            .csll = rate("percsll"),
            .irpj = rate("perirpj"),
            .cofins = rate("percofins"),
            .pisCofinsDebit = rate("percdebpiscofins"),
            .icmsDebit = rate("percdebicms"),
            .operationalCost = rate("percustoop")};
}

// The salesperson of the order decides the rate; without one nobody earns it.
Money TfrmVendaDeProdutos::lineRate() const
{
    // Reads the code from the field and the person from the database, so the rate follows a
    // salesperson typed a moment ago. Code 0 or an unknown one is passed on as having no
    // salesperson. The product brings two rates, and the person's tipovendedor is given to choose
    // between them.
    const qint64 codfunc = DigitsOnly(edtCodfunc->text()).toLongLong();
    platform::Query person(nullptr);
    person.setSql(text(salesql::Salesperson));
    reopen(&person, {{"codfunc", codfunc}});
    return productsale::commissionRate(
        codfunc > 0 && !person.IsEmpty(), person.FieldByName(QStringLiteral("tipovendedor")).AsString(),
        qryProduto->FieldByName(QStringLiteral("percomis")).AsMoney(),
        qryProduto->FieldByName(QStringLiteral("PerComissExt")).AsMoney());
}

bool TfrmVendaDeProdutos::priceCheck()
{
    const Money price = fieldValue(edtVlUnit);
    // Kept in a member because it is needed after this check: openRelease hands it to the release
    // window and insertTypedLine stores it with the line. Both rely on this having run for the
    // current price and quantity.
    m_profit = productsale::profitOf(productCosts(), price, fieldValue(edtQt), lineRate());
    const productsale::PriceCheck check = productsale::checkPrice(
        m_profit, price, qryProduto->FieldByName(QStringLiteral("vlmenorpreco")).AsMoney());
    if (check == productsale::PriceCheck::Covered)
        return true;
    const bool belowCost = check == productsale::PriceCheck::BelowCost;
    const QString question = belowCost
                                 ? QStringLiteral("Valor de venda menor que o custo do produto. Deseja "
                                                  "liberar mesmo assim?")
                                 : QStringLiteral("Valor de venda menor que o menor preço. Deseja "
                                                  "liberar mesmo assim?");
    // Below cost and below the minimum price are released in different windows. Answering No opens
    // neither, and the line is simply not inserted.
    if (platform::Ask(nullptr, question, platform::titles::Atencao))
        openRelease(belowCost ? windows::TfrmLiberacaoPreco2 : windows::TfrmLiberacaoPreco);
    btnInserir->setEnabled(false);
    // False even when the release was granted, because the release window has then stored the line
    // itself. Returning true would let btnInserirClick insert it a second time.
    return false;
}

// The release dialog puts the line into the order itself.
void TfrmVendaDeProdutos::openRelease(QStringView window)
{
    const auto product = [this](const char *field) {
        return qryProduto->FieldByName(text(field)).AsMoney();
    };
    PriceRelease line;
    line.numped = m_numped;
    line.codcli = edtCodCliente->text().trimmed().toLongLong();
    line.codprod = qryProduto->FieldByName(QStringLiteral("codprod")).value();
    line.price = fieldValue(edtVlUnit);
    line.quantity = fieldValue(edtQt);
    // Price times quantity before any discount: 3 pieces at 12.50 give 37.50.
    line.subtotal = line.price * line.quantity;
    line.listPrice = product("punit");
    line.minimumPrice = product("vlmenorpreco");
    line.cost = product("pcusto");
    line.percomis = product("percomis");
    line.vllucro = m_profit.vllucro;
    line.perlucro = m_profit.perlucro;
    line.vllucroreal = m_profit.vllucroreal;
    line.perlucroreal = m_profit.perlucroreal;
    // Only a line released into the order fixes the sale's type; refused,
    // the type can still be chosen.
    if (platform::OpenWindowWith(window, this, line) == QDialog::Accepted)
        rgTipoPedido->setEnabled(false);
    // The release wrote its line into this order and the totals over the
    // lines into its header: this screen's own, taken as read.
    tblPedido->takeAsRead(ordersave::totalColumns());
    // Done whether the release was granted or not. When it was, this is what makes the new line
    // and the new totals appear.
    reopenLists();
}

// ---------------------------------------------------------------- insertion

bool TfrmVendaDeProdutos::insertionAllowed()
{
    // The checks return at the first refusal, and the price check comes last because a release
    // there stores the line itself. A check placed after it would come too late to stop that line.
    reopenParameters();
    // The gold price is fixed from the first attempt to insert on, since small pieces are priced
    // by it and lines of one order should not mix two values.
    edtIndice->setEnabled(false);
    const QVariant codcli = edtCodCliente->text().trimmed().toLongLong();
    // Looks the typed code up in a query of its own, so the customer shown on the window and its
    // credit labels stay as they are. A blank code counts as 0 and is refused when no customer has
    // it.
    platform::Query customer(nullptr);
    customer.setSql(text(salesql::Customer));
    reopen(&customer, {{"codcli", codcli}});
    if (customer.IsEmpty()) {
        platform::Warn(nullptr, QStringLiteral("Você deve selecionar algum cliente antes de prosseguir"), platform::titles::Atencao);
        return false;
    }
    // A figure the line's fields do not take (a fraction of a product sold
    // by the piece among them) is refused, never stored.
    for (QLineEdit *edit : m_quantityEdits + m_numberEdits) {
        // A blank field passes, since fieldValue counts it as 0. Otherwise the text is judged by
        // the rule set for the field, and the focus goes to the first one refused.
        if (const QString refused = edit->text().trimmed().isEmpty() ? QString() : typedFigureError(edit);
            !refused.isEmpty()) {
            platform::Warn(nullptr, refused, platform::titles::Atencao);
            edit->setFocus();
            return false;
        }
    }
    const qint64 minimum = qryProduto->FieldByName(QStringLiteral("QtMinVenda")).AsInteger();
    // A minimum of 0 means there is none. With a minimum of 3 a quantity of 2 is refused and 3 is
    // accepted.
    if (minimum > 0 && fieldValue(edtQt) < Money(minimum)) {
        platform::Warn(nullptr, QStringLiteral("Não posso vender uma quantidade menor que ") +
                                 platform::FormatFloat(QStringLiteral("00"), double(minimum)), platform::titles::Atencao);
        return false;
    }
    const Money limit = qryParametros->FieldByName(QStringLiteral("VlVendaComsimidor")).AsMoney();
    const bool consumer =
        codcli.toLongLong() == qryParametros->FieldByName(QStringLiteral("CodCliConsumidor")).AsInteger();
    // Read again just before the comparison, since the limit for the anonymous consumer is judged
    // with the order's stored lines plus the one being typed, and the release window or another
    // workstation may have added some.
    reopen(qryTotal, {{"numped", m_numped}});
    if (productsale::overConsumerLimit(limit, consumer, fieldValue(edtVlTotal),
                                       qryTotal->FieldByName(QStringLiteral("TotalLiquido")).AsMoney())) {
        platform::Warn(nullptr, QStringLiteral("Não posso continuar o valor permitido para venda CLIENTE CONSUMIDOR é :") +
                platform::FormatFloat(kMoney, limit), platform::titles::Atencao);
        return false;
    }
    // Applies when the clerk said at New that the order earns commission but no salesperson has
    // been given yet. Without this the line's commission would be calculated for nobody.
    if (m_comissao && edtCodfunc->text().trimmed() == u"0") {
        platform::Inform(nullptr, QStringLiteral("Por favor informe um vendedor antes de prosseguir."), platform::titles::Atencao);
        return false;
    }
    rgFunc->setEnabled(false);
    // Nothing is lowered here: the stock moves at Save.
    if (parameter("VerEstoque") == u"S" &&
        qryProduto->FieldByName(QStringLiteral("revenda")).AsString() == u"S" &&
        qryProduto->FieldByName(QStringLiteral("qtestoque")).AsMoney() - fieldValue(edtQt) < Money() &&
        !platform::Ask(nullptr, QStringLiteral("Não há estoque suficiente. Deseja continuar?"), platform::titles::Atencao)) {
        // Reached when the clerk answers No. The question comes only when the parameter and the
        // product's revenda are both "S" and the stock would fall below zero: with 5 in stock, 5
        // pieces pass and 6 ask.
        btnInserir->setEnabled(false);
        return false;
    }
    // Asked again at each line, because a title may have fallen due or been entered since the
    // customer was typed. Here a refusal also closes Save, as it does in refreshCustomer.
    reopen(qryAtraso, {{"codcli", codcli}});
    if (qryAtraso->FieldByName(QStringLiteral("total")).AsMoney() > Money() &&
        parameter("VendeCliAtraso") == u"N") {
        platform::Warn(nullptr, QStringLiteral("Este cliente está em atraso."), platform::titles::Atencao);
        btnInserir->setEnabled(false);
        btnSalvar->setEnabled(false);
        return false;
    }
    btnInserir->setEnabled(true);
    btnSalvar->setEnabled(true);
    // From here on the customer is fixed, since the limits just checked and the line about to be
    // stored belong to that one.
    edtCodCliente->setEnabled(false);
    // Its answer is the answer of the whole check: true lets btnInserirClick store the line, false
    // means that it was refused or already stored by the release window.
    return priceCheck();
}

void TfrmVendaDeProdutos::btnInserirClick()
{
    if (!qryProduto->Active() || qryProduto->IsEmpty())
        return;
    // The line's figures as the discount rule makes them from what is typed
    // now, also when the seller did not pass through the discount.
    if (RGTipoItems->checkedId() != 2) {
        // Services are left out: their total comes from the weights in edtKgSaidaChange, and this
        // calculation by quantity and discount would overwrite it. It runs before
        // insertionAllowed, which compares the total with the consumer limit.
        const productsale::LineValues values = productsale::lineValues(lineInput());
        edtliquido->setText(platform::FormatFloat(kThree, values.net));
        edtVlTotal->setText(platform::FormatFloat(kThree, values.total));
    }
    m_subtotal = fieldValue(edtVlUnit) * fieldValue(edtQt);
    if (!insertionAllowed())
        return;
    insertTypedLine();
}

void TfrmVendaDeProdutos::insertTypedLine()
{
    const auto product = [this](const char *field) {
        return qryProduto->FieldByName(text(field)).AsMoney();
    };
    // The line is filled from the fields once, outside the retried part. A rerun after a conflict
    // then writes the same figures and does not depend on the widgets.
    productsale::OrderLine line;
    line.numped = m_numped;
    line.codcli = edtCodCliente->text().trimmed().toLongLong();
    line.codprod = qryProduto->FieldByName(QStringLiteral("codprod")).value();
    line.price = fieldValue(edtVlUnit);
    line.quantity = fieldValue(edtQt);
    line.discount = fieldValue(edtdesconto);
    line.total = fieldValue(edtVlTotal);
    line.cost = product("pcusto");
    line.listPrice = product("punit");
    // Worked out by the priceCheck that insertionAllowed has just run, so this method must not be
    // called without it.
    line.profit = m_profit;
    line.commission =
        productsale::lineCommission(line.price, line.quantity, lineRate(), product("percomis"));
    line.codfunc = DigitsOnly(edtCodfunc->text()).toLongLong();
    // The weights are filled in for services alone; for a sale or a quote the two members keep
    // their initial value.
    if (RGTipoItems->checkedId() == 2) {
        line.kgIn = money(fieldValue(edtKgEntrada));
        line.kgOut = money(fieldValue(edtKgSaida));
    }
    bool inserted = false;
    overHeader([&] { inserted = platform::retryOnConflict(nullptr, [&] {
        platform::Transaction transaction;
        if (!productsale::lockOpenOrder(m_numped))
            return false;
        productsale::insertLine(line);
        // The header's totals are rewritten in the same transaction as the line, so the two cannot
        // disagree. changeOwnRow tells the dataset that this change of its row is its own, so the
        // next Post does not refuse over it.
        tblPedido->changeOwnRow([&] { productsale::rewriteTotals(m_numped); });
        transaction.commit();
        return true;
    }); });
    if (!inserted)
        return;
    reopenLists();
    showCredit(qryTotal->FieldByName(QStringLiteral("TotalLiquido")).AsMoney());
    // Inserir stays off until edtCodProdExit finds the next product, so a second press does not
    // store the same line again. The kind of sale and of entry are fixed as soon as the order has
    // a line.
    for (QWidget *w : {static_cast<QWidget *>(btnInserir), static_cast<QWidget *>(rgTipoPedido),
                       static_cast<QWidget *>(RGTipo)})
        w->setEnabled(false);
}

// ---------------------------------------------------------------- deletion and exchange

TfrmVendaDeProdutos::LineShown TfrmVendaDeProdutos::lineShown(const platform::Query &lines)
{
    // Keeps the row as it was read, to be compared later with the stored one, and the product's
    // reference, by which a message can name the line to the clerk.
    return {platform::sql::RowAsRead::of(lines, QStringLiteral("pedidoitens"), QStringLiteral("coditem")),
            lines.FieldByName(QStringLiteral("referencia")).AsString()};
}

QList<TfrmVendaDeProdutos::LineShown> TfrmVendaDeProdutos::linesShown() const
{
    QList<LineShown> lines;
    if (!qryItensPedido->Active())
        return lines;
    // Visits the rows by number, so the whole list is remembered and not just the selected line.
    for (int row = 0; row < qryItensPedido->RecordCount(); ++row)
        qryItensPedido->readRow(row, [&] { lines << lineShown(*qryItensPedido); });
    return lines;
}

QString TfrmVendaDeProdutos::linesChanged(const QList<LineShown> &shown) const
{
    if (const QString changed = ordershown::orderChanged(nullptr, shown); !changed.isEmpty())
        return changed;
    // Comparing the shown rows cannot reveal a line added elsewhere, because it is not among them;
    // the count does. With 3 lines on the screen and 4 stored the Save is refused. Called from
    // writeSave, this runs under the order's lock.
    const qint64 now = salesql::value("select count(*) from pedidoitens where numped = :numped",
                                      {{"numped", m_numped}})
                           .toLongLong();
    if (now == shown.size())
        return {};
    // Words the number with its noun, so that 1 reads "1 item" and 4 reads "4 itens".
    const auto items = [](qint64 n) { return n == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 itens").arg(n); };
    return QStringLiteral("Os itens do pedido mudaram em outra estação (%1 na tela, %2 agora); nada foi gravado.")
        .arg(items(shown.size()), items(now));
}

// A line changed elsewhere: the lists show it as it now is, then the clerk
// is told what changed.
void TfrmVendaDeProdutos::tellLineRefused(const QString &refusal)
{
    // The callers also come here when the order could not be locked as open, and then there is no
    // changed line to tell of.
    if (refusal.isEmpty())
        return;
    reopenLists();
    QString header;
    try {
        // Reads the header again and collects what changed there, so the clerk gets one message
        // for the lines and the header. It comes before the customer is refreshed, because the new
        // header may name another one.
        header = tblPedido->readAgainTellingChanges();
    } catch (const platform::DatabaseError &) {
        // Not read again: the header's own refusal at the next press tells it.
    }
    showCustomerOfHeader();
    platform::Warn(nullptr, ordershown::shownAsNow(ordershown::together(refusal, header)),
                   platform::titles::Atencao);
}

void TfrmVendaDeProdutos::showCustomerOfHeader()
{
    // The customer named beside the code, as the header now holds it.
    const QVariant codcli = tblPedido->FieldByName(QStringLiteral("codcli")).value();
    // The customer is read again only when the code differs, which spares a query in the usual
    // case.
    if (qryCliente->Active() &&
        qryCliente->FieldByName(QStringLiteral("codcli")).AsInteger() != codcli.toLongLong())
        reopen(qryCliente, {{"codcli", codcli}});
}

void TfrmVendaDeProdutos::overHeader(const std::function<void()> &step)
{
    try {
        // The step reports success through a variable of the caller, since a conflict handled here
        // does not come out as an exception. Callers must therefore begin with that variable at
        // false or refused and test it afterwards.
        step();
    } catch (const std::exception &error) {
        // Only a row changed by another workstation is dealt with here, and only with an order in
        // hand. Other errors go on to the caller unchanged, so a lost connection is not mistaken
        // for a conflict.
        if (m_numped == 0 || !rowrefusal::changedMeanwhile(error))
            throw;
        reopenLists();
        showCustomerOfHeader();
    }
}

void TfrmVendaDeProdutos::ExcluirItem1Click()
{
    if (!qryItensPedido->Active() || qryItensPedido->IsEmpty())
        return;
    if (!platform::Ask(nullptr, QStringLiteral("Deseja excluir esse item?"), platform::titles::Atencao))
        return;
    reopenParameters();
    // The key and the row are taken before the transaction starts, so that the delete aims at the
    // line the clerk confirmed even if the lists are read again meanwhile.
    const QVariant coditem = qryItensPedido->FieldByName(QStringLiteral("coditem")).value();
    const LineShown shown = lineShown(*qryItensPedido);
    QString refusal;
    bool deleted = false;
    overHeader([&] { deleted = platform::retryOnConflict(nullptr, [&] {
        platform::Transaction transaction;
        if (!productsale::lockOpenOrder(m_numped))
            return false;
        // Compared after the lock was taken, so the line cannot change between this test and the
        // delete. The text is set anew at each rerun, and a reason from an earlier try does not
        // remain.
        refusal = ordershown::lineChanged(shown.row, shown.reference);
        if (!refusal.isEmpty())
            return false;
        run(kDeleteLine, {{"numped", m_numped}, {"coditem", coditem}});
        // Follows the delete in the same transaction, because the totals are summed from the lines
        // that are left.
        tblPedido->changeOwnRow([&] { productsale::rewriteTotals(m_numped); });
        transaction.commit();
        return true;
    }); });
    if (!deleted) {
        // When the order was refused as no longer open the text is empty, and this call returns
        // without reading anything again.
        tellLineRefused(refusal);
        return;
    }
    reopenLists();
}

void TfrmVendaDeProdutos::LanarcomoTroca1Click()
{
    if (!qryItensPedido->Active() || qryItensPedido->IsEmpty())
        return;
    if (!platform::Ask(nullptr, QStringLiteral("Deseja fazer informar uma troca com esse item?"), platform::titles::Atencao))
        return;
    const QVariant coditem = qryItensPedido->FieldByName(QStringLiteral("coditem")).value();
    // The exchange turns the line's signs over as stored: over a line
    // another workstation exchanged (or changed) meanwhile it would undo
    // that desk's exchange, so the line must still be the one shown.
    const LineShown shown = lineShown(*qryItensPedido);
    QString refusal;
    const bool marked = platform::retryOnConflict(nullptr, [&] {
        platform::Transaction transaction;
        if (!productsale::lockOpenOrder(m_numped))
            return false;
        // The test and the update share one lock. Two desks marking the same line at once
        // therefore do not turn its signs twice: the second finds the line changed and gets the
        // refusal.
        refusal = ordershown::lineChanged(shown.row, shown.reference);
        if (!refusal.isEmpty())
            return false;
        run(kExchangeLine, {{"numped", m_numped}, {"coditem", coditem}});
        transaction.commit();
        return true;
    });
    if (!marked) {
        tellLineRefused(refusal);
        // Reading the lists again moves the grid from its row; this puts the clerk back on the
        // line they had chosen, as the successful path does too.
        qryItensPedido->Locate(QStringLiteral("coditem"), coditem);
        return;
    }
    reopenLists();
    qryItensPedido->Locate(QStringLiteral("coditem"), coditem);
}

// ---------------------------------------------------------------- fields left

bool TfrmVendaDeProdutos::eventFilter(QObject *watched, QEvent *event)
{
    // The flag stops a step from starting another one: a step may open a box or move the focus,
    // and the field would then report a second loss of focus while the first is still being
    // handled.
    if (event->type() == QEvent::FocusOut && !m_inExitStep && m_exitSteps.contains(watched)) {
        // A box or another window taking the focus is no exit: the field is
        // left only for another control of this window.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            m_inExitStep = true;
            runExitStep(static_cast<QWidget *>(watched), m_exitSteps.value(watched));
            m_inExitStep = false;
        }
    }
    // The event is passed on in every case, so the edit itself still handles the loss of focus,
    // such as hiding its cursor.
    return TfrmModelo::eventFilter(watched, event);
}

TARVELO_REGISTER_WINDOW(TfrmVendaDeProdutos)
