/*
 * Takes one warranty return from its new header to its printout. Inserir stores the header and
 * keeps its key in m_codtroca, which is nonzero just while a return is open. Leaving the customer
 * and product fields reads the sales; choosing a sale line opens the quantity panel, and
 * confirming it hands the line, as the grid showed it, to goodsreturn, which does the writing. The
 * lists are then read again rather than patched in memory. Saving or cancelling moves the key to
 * m_printed and zeroes m_codtroca before setOpen switches the buttons.
 */
#include "sales/returns/tfrmdevolucaomercgarantia.h"

#include "app/charcase.h"
#include "app/fieldkit.h"
#include "app/formlayout.h"
#include "app/parameters.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/datetime.h"
#include "app/fieldsteps.h"
#include "app/productphoto.h"
#include "sales/reportfields.h"
#include "sales/returns/goodsreturn.h"
#include "sales/returns/returntotal.h"
#include "sales/returns/warrantyreturnprint.h"
#include "sales/salesqueries.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::Button;
using platform::Icon;
using salesql::reopen;
using salesql::run;
using salesql::text;

namespace {

constexpr auto kCustomer = R"(
select codcli, cliente
from cadcliente
where codcli = :codcli)";

// The clerk types a reference, but the sales are searched by codprod, so this row is what links
// the two.
constexpr auto kProduct = R"(
select codprod, referencia, descricao, und
from cadprod
where referencia = :referencia)";

// What a sale line has given back already: by saved returns, and by this
// one as it is typed (one left in typing by another desk gives back nothing
// yet).
constexpr auto kGivenBack = R"((select ifnull(sum(trocaitens.Qtde), 0)
 from trocaitens
 join troca on troca.CodTroca = trocaitens.CodTroca
 where trocaitens.CodItem = pedidoitens.coditem
   and (troca.EmDigitacao is null or troca.CodTroca = :codtroca)))";

// The customer's counted sale lines of the product in the search window,
// each read straight from its line, with what it has given back already.
// %1: kGivenBack.
constexpr auto kSales = R"(
select pedidoitens.coditem, pedido.dtpedido, pedidoitens.numped, pedido.codcli, cadprod.Referencia, cadprod.descricao,
       cadprod.und, pedidoitens.qt, %1 Devolvidos, pedidoitens.punit, pedidoitens.vlliq,
       pedidoitens.qt - %1 Saldo
from pedidoitens
join pedido on pedido.numped = pedidoitens.numped
join cadprod on cadprod.codprod = pedidoitens.codprod
where pedido.codcli = :codcli
  and pedido.Estatistica = 'S'
  and pedidoitens.codprod = :codprod
  and pedido.dtpedido >= :desde
order by pedido.dtpedido, pedidoitens.numped, pedidoitens.coditem)";

// The price is the one stored in the return's own line, not the sale line's present one. A
// quantity of 1.5 at 10.00 gives a SubTotal of 15.00.
constexpr auto kReturned = R"(
select trocaitens.CodItemTr, cadprod.Referencia, cadprod.descricao, trocaitens.UND,
       trocaitens.Qtde, trocaitens.PrVenda, trocaitens.Qtde * trocaitens.PrVenda SubTotal
from trocaitens
join cadprod on cadprod.codprod = trocaitens.CodProd
where trocaitens.CodTroca = :codtroca
order by trocaitens.CodItemTr)";

const QString kMoney = QStringLiteral("##,##0.00");

} // namespace

// The order of the calls matters: layOut and connectHandlers use the controls createControls
// makes, and setOpen touches the buttons, the fields and the popup item.
TfrmDevolucaoMercGarantia::TfrmDevolucaoMercGarantia(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmDevolucaoMercGarantia"));
    setWindowTitle(QStringLiteral("Devolução de Mercadorias em Garantia"));
    createControls();
    layOut();
    connectHandlers();
    // The sales of the last 365 days of the server's day, the day of record:
    // the field shows where they start and the clerk cannot change it.
    m_since = platform::ServerClock::today().addDays(-365);
    // For display alone: refreshLists passes m_since itself to the query and never reads this text
    // back.
    MaskEdit1->setText(platform::DateToStr(m_since));
    setOpen(false);
    FormCreate();
}

// Datasets are made before the grids because each grid is bound to one here. Their rows are read
// later, through reopen, once the parameters are known.
void TfrmDevolucaoMercGarantia::createControls()
{
    qryCliente = dataset(QStringLiteral("qryCliente"), text(kCustomer));
    qryCliente->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    qryProduto = dataset(QStringLiteral("qryProduto"), text(kProduct));
    qryProduto->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    // arg() replaces both %1 marks, so Devolvidos and the amount subtracted in Saldo come from the
    // same subquery. Its ifnull matters here: for a line never returned the sum is null, and qt
    // minus null would leave Saldo null instead of the full quantity.
    qryVendas = dataset(QStringLiteral("qryVendas"), QString::fromLatin1(kSales).arg(QString::fromLatin1(kGivenBack)));
    qryVendas->setShownRows(QStringLiteral("pedidoitens"), QStringLiteral("coditem"));
    qryItensTroca = dataset(QStringLiteral("qryItensTroca"), text(kReturned));
    qryItensTroca->setShownRows(QStringLiteral("trocaitens"), QStringLiteral("CodItemTr"));
    qryParametros = ParametersRow(this);

    btnInserir = HeaderButton("btnInserir", QStringLiteral("Inserir"), 0);
    btnSalvar = HeaderButton("btnSalvar", QStringLiteral("Salvar"), 2);
    btnCancelar = HeaderButton("btnCancelar", QStringLiteral("Cancelar"), 3);
    btnImprimir = HeaderButton("btnImprimir", QStringLiteral("Imprimir"), 5);
    btnPesquisar = HeaderButton("btnPesquisar", QStringLiteral("Pesquisar"), 7);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair [ESC]"), 6);

    edtCod = new QLineEdit(this);
    edtCod->setObjectName(QStringLiteral("edtCod"));
    edtCod->setMaximumWidth(120);
    setCharCase(edtCod, CharCase::Upper);
    lblDescricao = label("lblDescricao");
    edtCodCli = new QLineEdit(QStringLiteral("0"), this);
    edtCodCli->setObjectName(QStringLiteral("edtCodCli"));
    edtCodCli->setMaximumWidth(120);
    lblCliente = label("lblCliente");
    MaskEdit1 = new QLineEdit(this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit1->setEnabled(false);
    MaskEdit1->setMaximumWidth(120);
    Image1 = label("Image1");
    Image1->setFixedSize(150, 110);
    Image1->setFrameShape(QFrame::StyledPanel);
    Image1->setAlignment(Qt::AlignCenter);
    lbOrigemFt = label("lbOrigemFt");

    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryVendas,
                        {gridColumn(QStringLiteral("dtpedido"), QStringLiteral("Data"), 80),
                         gridColumn(QStringLiteral("numped"), QStringLiteral("Pedido"), 70),
                         gridColumn(QStringLiteral("Referencia"), QStringLiteral("Referencia"), 90),
                         gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 240),
                         gridColumn(QStringLiteral("und"), QStringLiteral("UND"), 45),
                         gridColumn(QStringLiteral("qt"), QStringLiteral("Qtde"), 55),
                         gridColumn(QStringLiteral("Devolvidos"), QStringLiteral("Devolvidos"), 75),
                         gridColumn(QStringLiteral("Saldo"), QStringLiteral("Saldo"), 55),
                         gridColumn(QStringLiteral("punit"), QStringLiteral("P.Unit"), 80, kMoney),
                         gridColumn(QStringLiteral("vlliq"), QStringLiteral("Total"), 80, kMoney)});
    // A line with nothing left to give back.
    DBGrid1->datasetModel()->rowStyle = [](const platform::Query &q, int) {
        platform::RowStyle style;
        // Saldo is a difference of quantities read as floating point, so it is compared with a
        // tiny tolerance instead of 0. With 3 sold and 3 given back the line is struck out; with
        // 0.001 left, the smallest step a quantity has, it is not.
        if (q.FieldByName(QStringLiteral("Saldo")).AsFloat() <= 0.0000001) {
            style.foreground = QBrush(Qt::red);
            style.strikeOut = true;
        }
        return style;
    };

    pnlTroca = new QFrame(this);
    pnlTroca->setObjectName(QStringLiteral("pnlTroca"));
    pnlTroca->setFrameShape(QFrame::StyledPanel);
    lblProdutoTroca = new QLabel(pnlTroca);
    lblProdutoTroca->setObjectName(QStringLiteral("lblProdutoTroca"));
    lblPedidoTroca = new QLabel(pnlTroca);
    lblPedidoTroca->setObjectName(QStringLiteral("lblPedidoTroca"));
    lblDataTroca = new QLabel(pnlTroca);
    lblDataTroca->setObjectName(QStringLiteral("lblDataTroca"));
    // Filled when a line is chosen, after the layout.
    lblPedidoTroca->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("99999999")));
    lblDataTroca->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("99/99/9999")));
    Edit1 = new QLineEdit(QStringLiteral("0"), pnlTroca);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaximumWidth(90);
    // Button1Click still puts the text through typedQuantity, which refuses the "0" this field
    // rests at, so confirming without typing anything records nothing.
    decimalField(Edit1, platform::TypedNumber::quantity());
    Button1 = new QPushButton(QStringLiteral("Trocar"), pnlTroca);
    Button1->setObjectName(QStringLiteral("Button1"));

    DBGrid2 = new platform::DBGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataset(qryItensTroca,
                        {gridColumn(QStringLiteral("Referencia"), QStringLiteral("Referencia"), 90),
                         gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 280),
                         gridColumn(QStringLiteral("UND"), QStringLiteral("UND"), 45),
                         gridColumn(QStringLiteral("Qtde"), QStringLiteral("Qtde"), 55),
                         gridColumn(QStringLiteral("PrVenda"), QStringLiteral("Pr.Venda"), 80, kMoney),
                         gridColumn(QStringLiteral("SubTotal"), QStringLiteral("Subtotal"), 90, kMoney)});
    ExcluirItem = sales::popupItem(DBGrid2, "ExcluirItem", QStringLiteral("Excluir Item"),
                                   [this] { ExcluirItemClick(); });
    lblTotal = label("lblTotal");
    prepareReturnTotal(lblTotal);
}

void TfrmDevolucaoMercGarantia::layOut()
{
    setClientSize(900, 600);
    LayOutHeaderButtons({btnInserir, btnSalvar, btnCancelar, btnImprimir, btnPesquisar, btnSair});
    using namespace layout;
    auto *caption = new QLabel(QStringLiteral("Quantidade de Troca"), pnlTroca);
    caption->setObjectName(QStringLiteral("lblQuantidadeTroca"));
    caption->setStyleSheet(QStringLiteral("font-weight: bold"));
    VBox{caption, lblProdutoTroca,
         HBox{Form{{u"Pedido:", lblPedidoTroca, u"Data:", lblDataTroca, u"Quantidade:", Edit1}}, Button1,
              Stretch{}}}
        .attachTo(pnlTroca);
    // Hidden until DBGrid1Choose shows it for a chosen sale line; closePanel hides it again.
    pnlTroca->hide();
    auto *returnedCaption = new QLabel(QStringLiteral("Itens da Devolução"), this);
    returnedCaption->setObjectName(QStringLiteral("Panel3"));
    returnedCaption->setAlignment(Qt::AlignCenter);
    returnedCaption->setFrameShape(QFrame::StyledPanel);
    // The cast holds only while the outermost element is a VBox. It is needed because setStretch
    // belongs to the box layouts, not to QLayout.
    auto *body = static_cast<QVBoxLayout *>(VBox{
        HBox{Form{{u"Referência..:", edtCod, lblDescricao},
                  {u"Cód. Cliente:", edtCodCli, lblCliente},
                  {u"Apartir:", MaskEdit1, Stretch{}}},
             VBox{Image1, lbOrigemFt}},
        Item(DBGrid1),
        pnlTroca,
        returnedCaption,
        Item(DBGrid2),
        HBox{Stretch{}, Form{{u"Total Devolução:", lblTotal}}},
    }.attachTo(Panel2));
    // Rows count from 0: the fields, DBGrid1, the quantity panel, the caption, DBGrid2, the total.
    // The two grids thus share the spare height 3 to 2, so 500 spare pixels go about 300 and 200.
    // A row added above either grid shifts these indexes.
    body->setStretch(1, 3);
    body->setStretch(4, 2);
}

void TfrmDevolucaoMercGarantia::connectHandlers()
{
    onClick(btnInserir, &TfrmDevolucaoMercGarantia::btnInserirClick);
    onClick(btnSalvar, &TfrmDevolucaoMercGarantia::btnSalvarClick);
    onClick(btnCancelar, &TfrmDevolucaoMercGarantia::btnCancelarClick);
    onClick(btnImprimir, &TfrmDevolucaoMercGarantia::btnImprimirClick);
    onClick(btnPesquisar, &TfrmDevolucaoMercGarantia::btnPesquisarClick);
    onClick(btnSair, [this] { close(); });
    onClick(Button1, &TfrmDevolucaoMercGarantia::Button1Click);
    // A double click and Enter on a sale line do the same thing. The two signals must keep the
    // same signature, or the list has no single type to deduce.
    for (auto signal : {&platform::DBGrid::rowDoubleClicked, &platform::DBGrid::enterPressed})
        connect(DBGrid1, signal, this, [this] { platform::guarded([this] { DBGrid1Choose(); }); });
    auto *steps = new FieldSteps(this);
    steps->paint(edtCod);
    steps->paint(edtCodCli);
    steps->paint(Edit1);
    // No button reads the sales: leaving these two fields does. Leaving the customer field just
    // closes the sales list, and leaving the product field fills it.
    steps->onExit(edtCodCli, [this] { edtCodCliExit(); });
    steps->onExit(edtCod, [this] { edtCodExit(); });
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { platform::guarded([this] { Button1Click(); }); });
}

// Call it after m_printed is set, since the print button depends on it. The button states are also
// read as conditions elsewhere: DBGrid1Choose looks at btnSalvar and FormKeyDown at btnSair, so
// changing what is enabled here changes those too.
void TfrmDevolucaoMercGarantia::setOpen(bool open)
{
    btnInserir->setEnabled(!open);
    btnPesquisar->setEnabled(!open);
    btnSair->setEnabled(!open);
    // Nothing to print before the first return is saved or cancelled.
    btnImprimir->setEnabled(!open && m_printed != 0);
    btnSalvar->setEnabled(open);
    btnCancelar->setEnabled(open);
    edtCod->setEnabled(open);
    edtCodCli->setEnabled(open);
    ExcluirItem->setEnabled(open);
}

// Undoes what DBGrid1Choose did to the window. It does no harm when the panel is already hidden,
// so saving and cancelling call it without checking.
void TfrmDevolucaoMercGarantia::closePanel()
{
    pnlTroca->hide();
    Edit1->setText(QStringLiteral("0"));
    DBGrid1->setEnabled(true);
}

// Run after each change to the return's lines, because a line added or taken out alters the total
// and the Saldo of its sale line. Reading the sales again does not promise to keep the current
// row, so callers that need it look it up by coditem afterwards.
void TfrmDevolucaoMercGarantia::refreshLists()
{
    reopen(qryItensTroca, {{"codtroca", m_codtroca}});
    showReturnTotal(lblTotal, m_codtroca);
    // Without a product found there is nothing to search the sales for, and the list is left as it
    // is. Active is tested first so that a dataset not yet opened is not asked for its rows.
    if (qryProduto->Active() && !qryProduto->IsEmpty())
        reopen(qryVendas, {{"codtroca", m_codtroca},
                           {"codcli", typedCustomer()},
                           {"codprod", qryProduto->FieldByName(QStringLiteral("codprod")).value()},
                           {"desde", m_since}});
}

// Text that is no number gives 0, as toLongLong does on failure: " 15 " is 15, "12a" is 0.
qint64 TfrmDevolucaoMercGarantia::typedCustomer() const
{
    return edtCodCli->text().trimmed().toLongLong();
}

// The header is in the database from here on, so closeEvent holds the window until the return is
// saved or cancelled. Reading the lines at once clears the previous return's from the grid.
void TfrmDevolucaoMercGarantia::btnInserirClick()
{
    m_codtroca = goodsreturn::open();
    reopen(qryItensTroca, {{"codtroca", m_codtroca}});
    showReturnTotal(lblTotal, m_codtroca);
    setOpen(true);
    edtCod->setFocus();
}

void TfrmDevolucaoMercGarantia::edtCodCliExit()
{
    if (edtCodCli->text().trimmed().isEmpty())
        edtCodCli->setText(QStringLiteral("0"));
    // Text that is no number is looked up as -1, so that it is not taken for a typed 0: "abc"
    // searches -1, while an empty field has become 0 just above.
    bool number = false;
    const qint64 codcli = edtCodCli->text().trimmed().toLongLong(&number);
    reopen(qryCliente, {{"codcli", number ? codcli : -1}});
    lblCliente->setText(qryCliente->IsEmpty() ? QString()
                                              : qryCliente->FieldByName(QStringLiteral("cliente")).AsString());
    // Another customer: the sale lines are read again with the product.
    qryVendas->Close();
    // The search gets this same handler as its callback, so a code picked there is looked up and
    // shown just like a typed one.
    if (qryCliente->IsEmpty())
        openSearch(windows::TfrmProcCli6, edtCodCli, [this] { edtCodCliExit(); });
}

void TfrmDevolucaoMercGarantia::edtCodExit()
{
    if (edtCod->text().trimmed().isEmpty())
        edtCod->setText(QStringLiteral("0"));
    reopen(qryProduto, {{"referencia", edtCod->text().trimmed()}});
    if (qryProduto->IsEmpty()) {
        lblDescricao->clear();
        qryVendas->Close();
        openSearch(windows::TfrmProcProd3, edtCod, [this] { edtCodExit(); });
        // Tested a second time because the search's callback may have found a product meanwhile.
        // The focus goes back to the field only when there is still none.
        if (qryProduto->IsEmpty())
            edtCod->setFocus();
        // Returns in both cases: a product picked in the search has already had its description,
        // photo and sales shown by the nested call.
        return;
    }
    lblDescricao->setText(qryProduto->FieldByName(QStringLiteral("descricao")).AsString());
    showPhoto();
    refreshLists();
}

void TfrmDevolucaoMercGarantia::showPhoto()
{
    // Closed and opened each time, so a photo folder changed in the parameters is used from the
    // next product on.
    qryParametros->Close();
    qryParametros->Open();
    const QString folder = qryParametros->FieldByName(QStringLiteral("fotos")).AsString();
    const QString reference = qryProduto->FieldByName(QStringLiteral("referencia")).AsString();
    // The folder and the file name are joined with no separator between them, so the stored folder
    // must end with one: "fotos/" and reference AB1 read "fotos/AB1.jpg". A product without a
    // photo names logo.jpg instead.
    lbOrigemFt->setText(folder + (productPhotoExists(folder, reference) ? reference + QStringLiteral(".jpg")
                                                                        : QStringLiteral("logo.jpg")));
    showProductPhoto(Image1, folder, reference);
}

void TfrmDevolucaoMercGarantia::DBGrid1Choose()
{
    // An enabled btnSalvar means a return is open for typing. Saldo is not looked at here, so a
    // struck-out line can still be chosen; warrantyLine is what refuses the quantity.
    if (m_codtroca == 0 || !btnSalvar->isEnabled() || !qryVendas->Active() || qryVendas->IsEmpty())
        return;
    lblProdutoTroca->setText(qryVendas->FieldByName(QStringLiteral("descricao")).AsString());
    lblPedidoTroca->setText(qryVendas->FieldByName(QStringLiteral("numped")).AsString());
    lblDataTroca->setText(platform::DateToStr(qryVendas->FieldByName(QStringLiteral("dtpedido")).AsDate()));
    pnlTroca->show();
    // Button1Click takes the sale line from the current row of qryVendas. Locking the grid keeps
    // that row the one the panel describes; if the clerk could move on, another line would be
    // given back.
    DBGrid1->setEnabled(false);
    Edit1->setFocus();
    Edit1->selectAll();
}

void TfrmDevolucaoMercGarantia::Button1Click()
{
    // isVisibleTo asks whether the panel itself has been hidden, whatever the state of the window
    // around it.
    if (m_codtroca == 0 || !pnlTroca->isVisibleTo(this) || qryVendas->IsEmpty())
        return;
    QString unread;
    const std::optional<double> quantity = goodsreturn::typedQuantity(Edit1->text(), &unread);
    // The panel stays open with the text selected, so the clerk can type over it without choosing
    // the line again.
    if (!quantity) {
        platform::Warn(nullptr, unread, platform::titles::Atencao);
        Edit1->setFocus();
        Edit1->selectAll();
        return;
    }
    // Kept in a variable because the lists are read again below, and this key then finds the line
    // once more.
    const qint64 coditem = qryVendas->FieldByName(QStringLiteral("coditem")).AsInteger();
    // The line is given back at the quantity sold and the price the grid shows.
    const QString item = QStringLiteral(" do item %1 do pedido %2")
                             .arg(coditem)
                             .arg(qryVendas->FieldByName(QStringLiteral("numped")).AsInteger());
    // Each figure carries the words for its message, so a change can be told by name, as in "A
    // quantidade vendida do item 51 do pedido 1200".
    const platform::sql::RowAsRead sold =
        platform::sql::RowAsRead::of(*qryVendas, QStringLiteral("pedidoitens"), QStringLiteral("coditem"))
            .figure(QStringLiteral("qt"), QStringLiteral("A quantidade vendida") + item)
            .figure(QStringLiteral("punit"), QStringLiteral("O preço") + item)
            .figure(QStringLiteral("vlliq"), QStringLiteral("O valor") + item);
    // And from an order of the customer's that still counts, as listed: one
    // cancelled or given to another customer since gives nothing back here.
    const qint64 numped = qryVendas->FieldByName(QStringLiteral("numped")).AsInteger();
    // The grid has no column for Estatistica, but kSales lists only orders where it is 'S', so 'S'
    // is what the listed row stood for. The customer comes from the row rather than from the typed
    // field.
    const platform::sql::RowAsRead order =
        platform::sql::RowAsRead::byKey(QStringLiteral("pedido"), QStringLiteral("numped"), numped)
            .with(QStringLiteral("Estatistica"), QStringLiteral("S"))
            .tellAs(QStringLiteral("Estatistica"),
                    QStringLiteral("O pedido %1 foi cancelado em outra estação; nada foi gravado.").arg(numped))
            .with(QStringLiteral("codcli"), qryVendas->FieldByName(QStringLiteral("codcli")).value())
            .figure(QStringLiteral("codcli"), QStringLiteral("O cliente do pedido %1").arg(numped),
                    [](const QVariant &codcli) -> QString {
                        // Runs a query so the message can name the customer: code 37 reads as "37"
                        // followed by the name, or as "37" alone when no name is found.
                        const QString name =
                            salesql::value("select cliente from cadcliente where codcli = :codcli",
                                           {{"codcli", codcli}})
                                .toString()
                                .trimmed();
                        return name.isEmpty() ? codcli.toString() : codcli.toString() + u' ' + name;
                    });
    goodsreturn::Refusal refusal = goodsreturn::Refusal::None;
    try {
        // The line holds bare pointers to sold and order, so both must outlive this call; as
        // locals of this method they do.
        refusal = goodsreturn::warrantyLine({m_codtroca, coditem, *quantity, &sold, &order});
    } catch (const platform::sql::RowChanged &changed) {
        // The grids are refreshed before the warning appears, so the clerk reads it with the
        // present figures behind it and the same sale line current, if it is still listed.
        closePanel();
        refreshLists();
        qryVendas->Locate(QStringLiteral("coditem"), coditem);
        platform::Warn(nullptr, changed.message(), platform::titles::Atencao);
        return;
    }
    closePanel();
    // The limit covers earlier returns too: with 5 sold and 3 given back, typing 3 is refused,
    // since 6 is above 5, and typing 2 passes. AlreadyReturned is not tested because it belongs to
    // the exchange.
    if (refusal == goodsreturn::Refusal::AboveSold) {
        platform::Inform(nullptr, QStringLiteral("Quantidade maior que a permitida."), platform::titles::Atencao);
        return;
    }
    if (refusal == goodsreturn::Refusal::LineGone) {
        platform::Warn(nullptr, QStringLiteral("Este item não está mais no pedido."), platform::titles::Atencao);
        // Reading the sales again takes the vanished line out of the list.
        refreshLists();
        return;
    }
    // The customer is fixed once a line of his is returned.
    edtCodCli->setEnabled(false);
    // The new line now counts in Devolvidos, because the query includes this return while it is
    // typed. Finding the sale line again leaves the clerk where he was.
    refreshLists();
    qryVendas->Locate(QStringLiteral("coditem"), coditem);
}

void TfrmDevolucaoMercGarantia::ExcluirItemClick()
{
    if (m_codtroca == 0 || !qryItensTroca->Active() || qryItensTroca->IsEmpty())
        return;
    if (!platform::Ask(nullptr, QStringLiteral("Deseja excluir esse registro?"), platform::titles::Atencao))
        return;
    // Only the line as the grid shows it, of a return still being typed: one
    // another desk changed meanwhile is told, kept, and shown as it now is.
    try {
        goodsreturn::removeLine(*qryItensTroca, m_codtroca,
                                QStringLiteral("Esta devolução já foi gravada em outra estação; nada foi gravado."));
    } catch (const platform::sql::RowChanged &changed) {
        refreshLists();
        platform::Warn(nullptr, changed.message(), platform::titles::Atencao);
        return;
    }
    // The sales are read again too, since the line taken out no longer counts: with 5 sold and 2
    // in this return, Saldo goes from 3 back to 5.
    refreshLists();
}

void TfrmDevolucaoMercGarantia::btnSalvarClick()
{
    // A quantity typed in the panel but not confirmed is dropped here and is not part of what is
    // saved.
    closePanel();
    // Returns still being typed do not count against each other, so two desks can each enter 3 of
    // a line that sold 5. The first to save succeeds; the second would make 6 and is stopped here.
    if (!goodsreturn::saveWarranty(m_codtroca)) {
        // Kept in hand: the clerk takes the line out or cancels.
        platform::Warn(nullptr,
                       QStringLiteral("Outra devolução, salva antes desta, já devolveu parte destes itens: a "
                                      "quantidade passaria da vendida."),
                       platform::titles::Atencao);
        refreshLists();
        return;
    }
    // The key moves to m_printed before it is zeroed, and both come before setOpen, which enables
    // printing by m_printed. Once m_codtroca is 0 the window may close.
    m_printed = m_codtroca;
    m_codtroca = 0;
    setOpen(false);
    btnImprimirClick();
}

void TfrmDevolucaoMercGarantia::btnCancelarClick()
{
    if (!platform::Ask(nullptr, QStringLiteral("Deseja cancelar a operação?"), platform::titles::Atencao))
        return;
    closePanel();
    // Needs the key still in m_codtroca, so it comes before the zeroing. The header goes along
    // with its lines.
    goodsreturn::discard(m_codtroca);
    m_printed = m_codtroca;
    m_codtroca = 0;
    setOpen(false);
    // The sales list was counted with this return's lines in it, so it is closed rather than left
    // showing them as given back.
    qryVendas->Close();
    qryItensTroca->Close();
    lblTotal->clear();
}

void TfrmDevolucaoMercGarantia::btnImprimirClick()
{
    if (m_printed == 0)
        return;
    // The customer comes from the window's fields, not from the stored return. setOpen(false)
    // locks them, so while printing is enabled they still hold what they held when the return
    // ended.
    sales::printWarrantyReturn(this, m_printed, typedCustomer(), lblCliente->text());
}

void TfrmDevolucaoMercGarantia::btnPesquisarClick()
{
    platform::OpenWindowModal(windows::TfrmRelDevGrarantia, this);
}

void TfrmDevolucaoMercGarantia::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        // Escape goes one step at a time: the first press only closes the quantity panel, the next
        // closes the window. With a return open and no panel showing, the key is taken and does
        // nothing.
        if (pnlTroca->isVisibleTo(this))
            closePanel();
        else if (btnSair->isEnabled())
            close();
        return;
    }
    TfrmModelo::FormKeyDown(event);
}

// An open return's lines already count against the sales they came from:
// leaving it behind would lower what can still be returned.
void TfrmDevolucaoMercGarantia::closeEvent(QCloseEvent *event)
{
    // Sair and Escape both call close(), which comes through here, so this one test covers them as
    // well as the window's own close button.
    if (m_codtroca != 0) {
        event->ignore();
        platform::Warn(nullptr, QStringLiteral("Salve ou cancele a devolução antes de sair."), platform::titles::Atencao);
        return;
    }
    TfrmModelo::closeEvent(event);
}

TARVELO_REGISTER_WINDOW(TfrmDevolucaoMercGarantia)
