/*
 * Creates, changes and prints purchase orders. Novo stores a header at once and loadOrder brings
 * back a stored one; both set m_numped, the number by which lines, sums and print are read. A line
 * goes from the product's reference through the exit steps, which work out net value and total, to
 * sbInserirClick or sbAlterarClick, which write it together with the header's total unless the
 * order is received. refreshOrder then rereads the lines and sums. m_locked, set by Salvar,
 * Cancelar, Pesquisar and Imprimir and cleared by Novo and loadOrder, holds back the grid's menu,
 * its double click and the product steps.
 */
#include "stock/purchases/tfrmpedidocompra.h"

#include "app/fieldkit.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/logincontext.h"
#include "app/parameters.h"
#include "app/productphoto.h"
#include "app/reportwindow.h"
#include "app/rowrefusal.h"
#include "app/searchpick.h"
#include "app/windownames.h"
#include "platform/connection.h"
#include "platform/data/binders.h"
#include "platform/data/rowasread.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/datetime.h"
#include "platform/numbers/format.h"
#include "platform/numbers/money.h"
#include "platform/print/printjob.h"
#include "platform/windowregistry.h"
#include "stock/purchases/purchaselines.h"
#include "stock/purchases/purchaseprint.h"

#include <QAction>
#include <QBoxLayout>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

using platform::sql::reopen;
using platform::sql::run;

namespace {

// The statements hold plain ASCII, so reading them as Latin-1 changes nothing.
QString text(const char *sql)
{
    return QString::fromLatin1(sql);
}

constexpr auto kOrder = R"(
select *
from pedidocompra
where NumPed = :numped)";

// Serves twice: qryFornecedor shows the name from it, and sbInserirClick uses it to test that the
// order's supplier code exists.
constexpr auto kSupplier = R"(
select codfornec, fornecedor
from cadfornec
where codfornec = :codfornec)";

// The reference has to match whole; a part of one finds no row, and edtCodProdExit then opens the
// product search.
constexpr auto kProduct = R"(
select codprod, Referencia, descricao, und, pcompra
from cadprod
where Referencia = :referencia)";

constexpr auto kLines = R"(
select pedidocompraitens.*,
       cadprod.descricao, cadprod.Referencia, cadprod.codfabricante,
       row_number() over (order by pedidocompraitens.CodItem) cont
from pedidocompraitens
join cadprod on cadprod.codprod = pedidocompraitens.codprod
where pedidocompraitens.NumPed = :numped
order by pedidocompraitens.CodItem)";

// A sum over no lines is null; ifnull turns it into 0, so an order that was just created shows a
// figure.
constexpr auto kTotal = R"(
select ifnull(sum(vltotal), 0) total, ifnull(sum(qtde), 0) qt
from pedidocompraitens
where NumPed = :numped)";

// desconto is the value at unit price less the value at net price: 10 pieces at 5,00 with a net
// value of 4,50 give 50 - 45 = 5. The quantities are split by unit, and what is neither KG nor GR,
// a line without a unit included, counts in pca.
constexpr auto kSummary = R"(
select ifnull(sum(vltotal), 0) vltotal,
       ifnull(sum(vlunit * qtde), 0) - ifnull(sum(vlliq * qtde), 0) desconto,
       ifnull(sum(case when und = 'KG' then qtde end), 0) kg,
       ifnull(sum(case when und = 'GR' then qtde end), 0) grs,
       ifnull(sum(case when und = 'KG' or und = 'GR' then null else qtde end), 0) pca
from pedidocompraitens
where NumPed = :numped)";

// The placeholders go by position, and btnNovoClick gives its values in this order: day, time,
// user code, login, and the day again for dtPrevRec. Valor starts at 0 because the order has no
// lines yet; kOrderTotal takes it from there.
constexpr auto kNewOrder = R"(
insert into pedidocompra (DtPedido, HrPedido, CodUsuario, Usuario, Valor, dtPrevRec, obs)
values (?, ?, ?, ?, 0, ?, ''))";

constexpr auto kInsertLine = R"(
insert into pedidocompraitens (codprod, qtde, und, vlunit, vltotal, desconto, vlliq, NumPed)
values (:codprod, :qtde, :und, :vlunit, :vltotal, :desconto, :vlliq, :numped))";

// The order locked while one of its lines is written: an order the receipt
// check stamped received (here or at another workstation) keeps its lines
// as they were received.
constexpr auto kLockOrder = R"(
select DtRecReal
from pedidocompra
where NumPed = :numped
for update)";

// The order's number is tested along with the line's, so the delete stays within the order whose
// row was locked and whose total is summed again afterwards.
constexpr auto kDeleteLine = R"(
delete from pedidocompraitens
where CodItem = :coditem
  and NumPed = :numped)";

// The header's total follows its lines in the statement that changes them,
// so an order left without a new Save never shows another total than its
// lines'.
constexpr auto kOrderTotal = R"(
update pedidocompra
set Valor = (select ifnull(sum(vltotal), 0) from pedidocompraitens where NumPed = :numped)
where NumPed = :numped)";

// A left join, so that an order without a supplier can still be printed; its supplier columns are
// then null.
constexpr auto kPrintOrder = R"(
select pedidocompra.*,
       cadfornec.fornecedor, cadfornec.endereco, cadfornec.numero, cadfornec.cidade, cadfornec.bairro,
       cadfornec.tel1, cadfornec.cpf, cadfornec.cgc, cadfornec.cep, cadfornec.ie
from pedidocompra
left join cadfornec on cadfornec.codfornec = pedidocompra.CodFornec
where pedidocompra.NumPed = :numped)";

// Sorted by CodItem like the grid, so the paper lists the lines in the sequence the window shows.
constexpr auto kPrintLines = R"(
select pedidocompraitens.*, cadprod.Referencia, cadprod.codfabricante, cadprod.descricao
from pedidocompraitens
join cadprod on cadprod.codprod = pedidocompraitens.codprod
where pedidocompraitens.NumPed = :numped
order by pedidocompraitens.CodItem)";

// Where several companies are stored, the one with the lowest code goes on the paper.
constexpr auto kCompany = R"(
select *
from cadempresa
order by codempresa
limit 1)";

const QString kAmount = QStringLiteral("##,##0.00");
const QString kReceived =
    QStringLiteral("Este pedido já foi recebido: seus itens não podem mais ser incluídos, alterados ou excluídos.");

// Whether the order, locked now, was stamped received.
bool lockedReceived(qint64 numped)
{
    // The row lock lasts until the transaction ends, so this has to be called inside the
    // transaction that writes the line. A receipt stamp from another workstation then waits for
    // the commit and cannot slip in between this answer and the write. An order that is not found
    // answers false.
    const auto order = platform::sql::rows(kLockOrder, {{"numped", numped}});
    return !order->IsEmpty() && !order->FieldByName(QStringLiteral("DtRecReal")).IsNull();
}
const QString kThree = QStringLiteral("##,##0.000");

QLineEdit *plainEdit(QWidget *parent, const char *name, int width = 90)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaximumWidth(width);
    return edit;
}



// Copies the current row into a map by field name, so that the values outlast the query's move to
// the next row. A name that occurs twice in a row keeps the value of the later column.
QVariantMap rowOf(const platform::Query &query)
{
    QVariantMap row;
    for (int i = 0; i < query.FieldCount(); ++i)
        row.insert(query.fieldAt(i).fieldName(), query.fieldAt(i).value());
    return row;
}

// A box's figure while its box takes it; an empty box is 0.
std::optional<double> boxFigure(const QLineEdit *box)
{
    if (box->text().trimmed().isEmpty())
        return 0.0;
    // Text the box refuses gives no value instead of 0, so the exit steps leave their results
    // alone and readLine can name the box later.
    return typedFigureError(box).isEmpty() ? std::optional(typedFigure(box)) : std::nullopt;
}

} // namespace

TfrmPedidoCompra::TfrmPedidoCompra(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmPedidoCompra"));
    setWindowTitle(QStringLiteral("Pedido de Compra"));
    // The order is fixed: the bound labels and boxes are handed the datasets, the layout and
    // handlers need the controls, and FormCreate opens the parameters and sets the state in which
    // no order is in hand.
    createDatasets();
    createControls();
    layOut();
    connectHandlers();
    FormCreate();
}

void TfrmPedidoCompra::createDatasets()
{
    tblPedidoCompra = dataset(QStringLiteral("tblPedidoCompra"), text(kOrder));
    tblPedidoCompra->setUpdateTable(QStringLiteral("pedidocompra"), QStringLiteral("NumPed"));
    // Runs inside the Post that saves the header. The row being edited may hold a Valor read
    // before lines were added, so the sum over the lines is written after it and has the last
    // word. m_numped is read when the hook runs, not when it is set, so one hook serves each order
    // that is opened.
    tblPedidoCompra->BeforeCommit = [this](platform::Query &) {
        run(kOrderTotal, {{"numped", m_numped}});
        return true;
    };
    qryFornecedor = dataset(QStringLiteral("qryFornecedor"), text(kSupplier));
    qryFornecedor->setShownRows(QStringLiteral("cadfornec"), QStringLiteral("codfornec"));
    qryProduto = dataset(QStringLiteral("qryProduto"), text(kProduct));
    qryProduto->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    qryGrid = dataset(QStringLiteral("qryGrid"), text(kLines));
    // "Alterar" writes the line the grid shows, over the line as it was read.
    qryGrid->setUpdateTable(QStringLiteral("pedidocompraitens"), QStringLiteral("CodItem"));
    // The names hold accented letters and are read as UTF-8; the column names are plain ASCII.
    for (const auto &[column, name] : {std::pair{"qtde", "A quantidade do item"},
                                       std::pair{"vlunit", "O valor unitário do item"},
                                       std::pair{"vltotal", "O total do item"},
                                       std::pair{"vlliq", "O valor líquido do item"},
                                       std::pair{"desconto", "O desconto do item"}})
        platform::sql::declareFigureName(QStringLiteral("pedidocompraitens"), QString::fromLatin1(column),
                                         QString::fromUtf8(name));
    qryTotalizador = dataset(QStringLiteral("qryTotalizador"), text(kTotal));
    qryTotalizador->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryCal = dataset(QStringLiteral("qryCal"), text(kSummary));
    qryCal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryParametros = ParametersRow(this);
}

void TfrmPedidoCompra::createControls()
{
    btnNovo = HeaderButton("btnNovo", QStringLiteral("Novo"), 0);
    btnSalvar = HeaderButton("btnSalvar", QStringLiteral("Salvar"), 2);
    btnCancelar = HeaderButton("btnCancelar", QStringLiteral("Cancelar"), 3);
    btnPesquisar = HeaderButton("btnPesquisar", QStringLiteral("Pesquisar"), 7);
    btnImprimir = HeaderButton("btnImprimir", QStringLiteral("Imprimir"), 5);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair [ESC]"), 6);

    lblNumPed = boundLabel("lblNumPed", tblPedidoCompra, QStringLiteral("NumPed"));
    lblNumPed->setMinimumWidth(80);
    edtData = plainEdit(this, "edtData", 100);
    edtData->setReadOnly(true);
    edtFornec = boundEdit("edtFornec", tblPedidoCompra, QStringLiteral("CodFornec"));
    edtFornec->setMaximumWidth(90);
    platform::onKeyPress(edtFornec, [this](QChar &key) { DigitKeyFilter(key, edtFornec->text()); });
    lblFornecedor = boundLabel("lblFornecedor", qryFornecedor, QStringLiteral("fornecedor"));
    lblFornecedor->setMinimumWidth(300);
    edtDtPrevista = boundEdit("edtDtPrevista", tblPedidoCompra, QStringLiteral("dtPrevRec"));
    edtDtPrevista->hide();

    edtCodProd = plainEdit(this, "edtCodProd", 130);
    edtQt = plainEdit(this, "edtQt");
    edtUnd = plainEdit(this, "edtUnd", 50);
    edtUnd->setMaxLength(2);
    edtUnit = plainEdit(this, "edtUnit");
    edtDesc = plainEdit(this, "edtDesc", 70);
    edtVlLiq = plainEdit(this, "edtVlLiq");
    edtTotal = plainEdit(this, "edtTotal");
    // A purchase unit price keeps four decimals, the net value three, the
    // total stops at the cent; none takes a sign. The discount is a share of
    // the price: past its whole it would make a price below nothing.
    decimalField(edtQt, platform::TypedNumber::quantity());
    decimalField(edtUnit, platform::TypedNumber::amount(4));
    decimalField(edtDesc, platform::TypedNumber{2, false, 100});
    decimalField(edtVlLiq, platform::TypedNumber::amount(3));
    decimalField(edtTotal, platform::TypedNumber::amount());
    sbInserir = button("sbInserir", QStringLiteral("Inserir"), 0);
    sbAlterar = button("sbAlterar", QStringLiteral("Alterar"), 1);
    // The two line buttons take turns: Inserir while a new line is typed, Alterar while a stored
    // one is in the boxes. DBGrid1DblClick swaps them one way, leaveLine and btnNovoClick the
    // other.
    sbAlterar->hide();

    mmObs = new QPlainTextEdit(this);
    mmObs->setObjectName(QStringLiteral("mmObs"));
    mmObs->setMaximumHeight(60);
    imgFoto = label("imgFoto");
    imgFoto->setFixedSize(150, 120);
    imgFoto->setFrameShape(QFrame::StyledPanel);
    imgFoto->setAlignment(Qt::AlignCenter);

    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryGrid, {gridColumn(QStringLiteral("qtde"), QStringLiteral("Qtde"), 70),
                                  gridColumn(QStringLiteral("vlunit"), QStringLiteral("Vl. Unit."), 80, kAmount),
                                  gridColumn(QStringLiteral("vltotal"), QStringLiteral("Total"), 90, kAmount),
                                  gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 260),
                                  gridColumn(QStringLiteral("CodItem"), QStringLiteral("Item"), 50),
                                  gridColumn(QStringLiteral("codprod"), QStringLiteral("Cód. Prod."), 70),
                                  gridColumn(QStringLiteral("cont"), QStringLiteral("Seq."), 40),
                                  gridColumn(QStringLiteral("codfabricante"), QStringLiteral("Cód. Fabricante"), 100),
                                  gridColumn(QStringLiteral("NumPed"), QStringLiteral("Pedido"), 60),
                                  gridColumn(QStringLiteral("Referencia"), QStringLiteral("Referência"), 80),
                                  gridColumn(QStringLiteral("desconto"), QStringLiteral("Desc. %"), 60),
                                  gridColumn(QStringLiteral("vlliq"), QStringLiteral("Vl. Líq."), 80, kAmount),
                                  gridColumn(QStringLiteral("und"), QStringLiteral("Und"), 40)});
    PopupMenu1 = new QMenu(DBGrid1);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Excluir1 = PopupMenu1->addAction(QStringLiteral("Excluir"));
    Excluir1->setObjectName(QStringLiteral("Excluir1"));
    // The grid emits customContextMenuRequested only under this policy; connectHandlers opens the
    // menu on that signal after checking that there is a line to delete.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);

    lblQtdeKg = boundLabel("lblQtdeKg", qryCal, QStringLiteral("kg"));
    lblQtdeGrs = boundLabel("lblQtdeGrs", qryCal, QStringLiteral("grs"));
    lblQtdePca = boundLabel("lblQtdePca", qryCal, QStringLiteral("pca"));
    lblVlBruto = boundLabel("lblVlBruto", qryCal, QStringLiteral("vltotal"));
    lblDesconto = boundLabel("lblDesconto", qryCal, QStringLiteral("desconto"));
    lblTotal = boundLabel("lblTotal", qryTotalizador, QStringLiteral("total"));
    for (QLabel *l : {lblQtdeKg, lblQtdeGrs, lblQtdePca, lblVlBruto, lblDesconto, lblTotal}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(90);
    }
}

void TfrmPedidoCompra::layOut()
{
    setClientSize(1000, 640);
    LayOutHeaderButtons({btnNovo, btnSalvar, btnCancelar, btnPesquisar, btnImprimir, btnSair});
    using namespace layout;
    const Item header = Form{
        {u"PEDIDO:", lblNumPed, u"Data:", edtData},
        {u"Fornecedor:", HBox{edtFornec, lblFornecedor, Stretch{}}},
    };
    const Item line = HBox{VBox{u"Referência", edtCodProd}, VBox{u"Qtde", edtQt}, VBox{u"Und", edtUnd},
                           VBox{u"Vl. Unit.", edtUnit},     VBox{u"Desc. %", edtDesc},
                           VBox{u"Vl. Líquido", edtVlLiq},  VBox{u"Total", edtTotal},
                           sbInserir,                      sbAlterar,
                           Stretch{}};
    const Item summary = HBox{u"QTDE KG:", lblQtdeKg,       u"QTDE GRS:", lblQtdeGrs, u"QTDE PCA:", lblQtdePca,
                              Stretch{},  u"VALOR BRUTO:", lblVlBruto,  u"DESCONTO:", lblDesconto,
                              u"TOTAL:",  lblTotal};
    VBox{HBox{VBox{header, line, Form{{u"Observação:", mmObs}}}, imgFoto}, Item(DBGrid1), summary}.attachTo(Panel2);
    // The lines' grid takes the room the window has beyond its boxes.
    if (auto *box = qobject_cast<QBoxLayout *>(Panel2->layout()))
        box->setStretchFactor(DBGrid1, 1);
}

void TfrmPedidoCompra::connectHandlers()
{
    onClick(btnNovo, &TfrmPedidoCompra::btnNovoClick);
    onClick(btnSalvar, &TfrmPedidoCompra::btnSalvarClick);
    onClick(btnCancelar, &TfrmPedidoCompra::btnCancelarClick);
    onClick(btnPesquisar, &TfrmPedidoCompra::btnPesquisarClick);
    onClick(btnImprimir, &TfrmPedidoCompra::btnImprimirClick);
    onClick(btnSair, &TfrmPedidoCompra::btnSairClick);
    onClick(sbInserir, &TfrmPedidoCompra::sbInserirClick);
    onClick(sbAlterar, &TfrmPedidoCompra::sbAlterarClick);
    connect(Excluir1, &QAction::triggered, this, [this] { platform::guarded([this] { Excluir1Click(); }); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // For a scroll area the position of this signal counts from the viewport, not from the
        // outer frame, so it is mapped to the screen from there. With no line in the grid or the
        // order locked, no menu appears.
        if (qryGrid->Active() && !qryGrid->IsEmpty() && !m_locked)
            PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at));
    });
    connect(DBGrid1, &platform::DBGrid::rowDoubleClicked, this,
            [this] { platform::guarded([this] { DBGrid1DblClick(); }); });
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this] { platform::guarded([this] { DBGrid1CellClick(); }); });
    // The selected line shows its product's photo too.
    connect(DBGrid1->datasetModel(), &platform::DatasetModel::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            platform::guarded([this] { DBGrid1CellClick(); });
    });

    auto *steps = new FieldSteps(this);
    for (QWidget *w : {static_cast<QWidget *>(edtFornec), static_cast<QWidget *>(edtCodProd),
                       static_cast<QWidget *>(edtQt), static_cast<QWidget *>(edtUnd), static_cast<QWidget *>(edtUnit),
                       static_cast<QWidget *>(edtDesc), static_cast<QWidget *>(edtVlLiq),
                       static_cast<QWidget *>(edtTotal), static_cast<QWidget *>(mmObs)})
        steps->paint(w);
    steps->onExit(edtFornec, [this] { edtFornecExit(); });
    // Entering the product box starts a new line: the old reference goes and the quantity is
    // proposed as 1. While a stored line is being altered the box is disabled, and the guard keeps
    // that line's reference and quantity.
    steps->onEnter(edtCodProd, [this] {
        if (m_locked || !edtCodProd->isEnabled())
            return;
        edtCodProd->clear();
        edtQt->setText(QStringLiteral("1"));
    });
    steps->onExit(edtCodProd, [this] { edtCodProdExit(); });
    steps->onExit(edtQt, [this] { edtQtExit(); });
    steps->onExit(edtUnit, [this] { edtUnitExit(); });
    steps->onExit(edtDesc, [this] { edtDescExit(); });
    steps->onExit(edtVlLiq, [this] { edtVlLiqExit(); });
    // What the clerk types into a box the net value or the total is worked
    // out from leaves that figure to be worked out again; typed over, the
    // figure is the clerk's.
    for (QLineEdit *source : {edtUnit, edtDesc})
        connect(source, &QLineEdit::textEdited, this, [this] { m_netStale = true; });
    // textEdited is raised by typing and not by setText, so figures filled in by the exit steps
    // leave these flags alone. The quantity does not enter the net value and makes the total alone
    // stale.
    connect(edtQt, &QLineEdit::textEdited, this, [this] { m_totalStale = true; });
    // A typed net value replaces the one the discount gives, so it is no longer to be worked out,
    // while the total that rests on it is.
    connect(edtVlLiq, &QLineEdit::textEdited, this, [this] {
        m_netStale = false;
        m_totalStale = true;
    });
    connect(edtTotal, &QLineEdit::textEdited, this, [this] { m_totalStale = false; });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

void TfrmPedidoCompra::FormCreate()
{
    TrimWorkingSet();
    // The parameters have to be open before showPhoto, because photoFolder reads the folder of the
    // pictures from their row.
    qryParametros->Close();
    qryParametros->Open();
    showPhoto();
    // No order is in hand yet, so the boxes and the buttons that need one are shut; Novo,
    // Pesquisar and Sair remain. btnNovoClick and loadOrder open the rest.
    setLineBoxes(false);
    edtFornec->setEnabled(false);
    mmObs->setEnabled(false);
    btnNovo->setEnabled(true);
    btnSair->setEnabled(true);
    btnPesquisar->setEnabled(true);
    btnSalvar->setEnabled(false);
    btnCancelar->setEnabled(false);
    btnImprimir->setEnabled(false);
    sbInserir->setEnabled(false);
}

// ---------------------------------------------------------------- helpers

QString TfrmPedidoCompra::photoFolder() const
{
    return qryParametros->FieldByName(QStringLiteral("fotos")).AsString().trimmed();
}

void TfrmPedidoCompra::showPhoto(const QString &reference)
{
    // A missing picture leaves the area as it was.
    showProductPhoto(imgFoto, photoFolder(), reference);
}

void TfrmPedidoCompra::setLineBoxes(bool enabled)
{
    // This also covers edtCodProd, which DBGrid1DblClick shuts for a stored line, so a newly
    // created or loaded order gets the product box back.
    for (QWidget *w : {static_cast<QWidget *>(edtCodProd), static_cast<QWidget *>(edtQt),
                       static_cast<QWidget *>(edtUnd), static_cast<QWidget *>(edtUnit),
                       static_cast<QWidget *>(edtDesc), static_cast<QWidget *>(edtVlLiq),
                       static_cast<QWidget *>(edtTotal)})
        w->setEnabled(enabled);
}

void TfrmPedidoCompra::refreshOrder()
{
    // All three queries go by m_numped, which the caller must have set to the order in hand. The
    // lines are read anew after a write, so changes made at other workstations come in as well.
    reopen(qryCal, {{"numped", m_numped}});
    reopen(qryGrid, {{"numped", m_numped}});
    reopen(qryTotalizador, {{"numped", m_numped}});
    // The general format for all decimal fields comes first and the three quantities then get
    // their own: money shows as 2,50, while a weight of 2.5 shows as 2,5 and one of 1.125 as
    // 1,125.
    qryCal->setFloatDisplayFormat(kAmount);
    qryTotalizador->setFloatDisplayFormat(kAmount);
    qryCal->setDisplayFormat(QStringLiteral("kg"), QStringLiteral("0.###"));
    qryCal->setDisplayFormat(QStringLiteral("grs"), QStringLiteral("0.###"));
    qryCal->setDisplayFormat(QStringLiteral("pca"), QStringLiteral("0.###"));
    // An order without lines is not offered for printing.
    btnImprimir->setEnabled(!qryGrid->IsEmpty());
}

void TfrmPedidoCompra::readSupplier(const QVariant &codfornec)
{
    reopen(qryFornecedor, {{"codfornec", codfornec}});
}

void TfrmPedidoCompra::resetLineBoxes()
{
    // The texts carry a decimal comma, the form in which the boxes are typed and read back.
    edtCodProd->clear();
    edtQt->setText(QStringLiteral("0,000"));
    edtUnd->clear();
    edtUnit->setText(QStringLiteral("0,000"));
    edtDesc->setText(QStringLiteral("0,00"));
    edtVlLiq->setText(QStringLiteral("0,000"));
    edtTotal->setText(QStringLiteral("0,00"));
    // setText raises no textEdited, so the flags are cleared here. One left over from the line
    // before would make completeFigures work over figures that nobody has touched.
    m_netStale = false;
    m_totalStale = false;
}

// The five numbers of the line boxes; false, with the box named and focused,
// when one does not read as a number.
bool TfrmPedidoCompra::readLine(double &qt, double &unit, double &discount, double &net, double &total)
{
    // The boxes are read in this order, and the first refused one ends the reading. Targets filled
    // before it keep their values, so a caller may use the five numbers only after true.
    const std::pair<QLineEdit *, double *> boxes[]{
        {edtQt, &qt}, {edtUnit, &unit}, {edtDesc, &discount}, {edtVlLiq, &net}, {edtTotal, &total}};
    for (const auto &[box, target] : boxes) {
        // An empty box is 0; a figure its box does not take is refused.
        if (box->text().trimmed().isEmpty()) {
            *target = 0;
            continue;
        }
        if (const QString refused = typedFigureError(box); !refused.isEmpty()) {
            platform::Warn(this, refused, platform::titles::Atencao);
            box->setFocus();
            return false;
        }
        *target = typedFigure(box);
    }
    // An empty quantity was read as 0 above, so it is refused here too.
    if (qt <= 0) {
        platform::Warn(this, QStringLiteral("Por favor, informe a quantidade do item."), platform::titles::Atencao);
        edtQt->setFocus();
        return false;
    }
    // Zero passes in these four, so an item without a price or a discount can be entered; the
    // quantity alone has to be above 0.
    if (unit < 0 || discount < 0 || net < 0 || total < 0) {
        platform::Warn(this, QStringLiteral("Os valores do item não podem ser negativos."), platform::titles::Atencao);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- commands

void TfrmPedidoCompra::btnNovoClick()
{
    m_locked = false;
    // The order is stored at once, dated by the server's clock.
    const QDateTime now = platform::ServerClock::now();
    // Day and time come from one reading of the clock, so an order made around midnight cannot get
    // the day of one moment and the time of another.
    const QDate today = now.date();
    edtData->setText(platform::DateToStr(today));
    // The number the database gives the new row becomes m_numped. It has to be known before the
    // header is read back and before refreshOrder runs, since both look the order up by it.
    m_numped = platform::Connection::defaultConnection()
                   ->execute(text(kNewOrder), {today, now.time(), CurrentUserCode.toInt(), CurrentLogin, today})
                   .lastInsertId()
                   .toLongLong();
    // The stored row is read back and put into editing, so the bound supplier box works on the
    // order that was just inserted.
    reopen(tblPedidoCompra, {{"numped", m_numped}});
    tblPedidoCompra->Edit();
    // The supplier read for an earlier order is dropped; the new one has none until edtFornecExit
    // reads it.
    qryFornecedor->Close();
    refreshOrder();
    resetLineBoxes();

    edtFornec->setEnabled(true);
    setLineBoxes(true);
    mmObs->setEnabled(true);
    edtDtPrevista->setEnabled(true);
    sbInserir->setEnabled(true);
    sbInserir->show();
    sbAlterar->hide();
    btnSalvar->setEnabled(true);
    btnCancelar->setEnabled(true);
    // While the new order is open, these three stay shut until Salvar or Cancelar opens them
    // again.
    btnNovo->setEnabled(false);
    btnSair->setEnabled(false);
    btnPesquisar->setEnabled(false);
    mmObs->clear();
    // The focus comes after edtFornec was enabled, since a disabled box does not take it.
    edtFornec->setFocus();
}

void TfrmPedidoCompra::btnSalvarClick()
{
    // Supplier, observation and the total over the lines, in one transaction;
    // a Post refused leaves the order in hand to mend and save again.
    if (!tblPedidoCompra->Editing())
        tblPedidoCompra->Edit();
    // mmObs is not bound to the dataset, so its text is carried into the field here; the
    // supplier's code gets there through its bound box.
    tblPedidoCompra->FieldByName(QStringLiteral("obs")).setValue(mmObs->toPlainText());
    // This Post also runs the hook set in createDatasets, so Valor matches the lines when the
    // header is stored. When it returns false the method stops before anything is shut, and the
    // order stays open for changes.
    if (!tblPedidoCompra->Post())
        return;
    m_locked = true;
    btnNovo->setEnabled(true);
    btnSair->setEnabled(true);
    btnPesquisar->setEnabled(true);
    btnSalvar->setEnabled(false);
    btnCancelar->setEnabled(false);
    btnImprimir->setEnabled(false);
    mmObs->setEnabled(false);
    edtFornec->setEnabled(false);
    setLineBoxes(false);
    sbInserir->setEnabled(false);
    edtDtPrevista->setEnabled(false);
    reopen(tblPedidoCompra, {{"numped", m_numped}});
    // The print reads the order from the database by m_numped, so it has to follow the Post;
    // called earlier it would show the header as it was before saving.
    btnImprimirClick();
}

void TfrmPedidoCompra::btnCancelarClick()
{
    // Cancelling gives up only what the header has not stored yet. The order inserted by Novo and
    // the lines already written stay in the database, because each was committed when it was made,
    // and the order can be loaded again through Pesquisar.
    m_locked = true;
    btnNovo->setEnabled(true);
    btnPesquisar->setEnabled(true);
    btnSair->setEnabled(true);
    btnSalvar->setEnabled(false);
    btnCancelar->setEnabled(false);
    btnImprimir->setEnabled(false);
    mmObs->setEnabled(false);
    mmObs->clear();
    edtFornec->setEnabled(false);
    setLineBoxes(false);
    sbInserir->setEnabled(false);
    edtDtPrevista->setEnabled(false);
    // Cancel is called just for a row in editing; before an order was created or loaded there is
    // nothing to drop.
    if (tblPedidoCompra->Active() && tblPedidoCompra->Editing())
        tblPedidoCompra->Cancel();
}

void TfrmPedidoCompra::btnPesquisarClick()
{
    // Loading opens a stored order for changes at once, so the right is tested before the search
    // appears and not at the first change. Only a trimmed S passes; an empty value is refused.
    if (CurrentAlteraJuros.trimmed() != u"S") {
        platform::Warn(this, QStringLiteral("Seu usuário não tem direito de alteração"), platform::titles::Atencao);
        return;
    }
    // The order in hand is locked before the search opens; loadOrder lifts the lock when the
    // picked order has been read.
    m_locked = true;
    SearchTarget target;
    // The search hands over the picked number, and the answer says whether that order could be
    // loaded.
    target.fill = [this](const QVariant &numped) { return loadOrder(numped); };
    platform::OpenWindowWith(windows::TfrmPesquisaPedidoCompra, this, target);
}

bool TfrmPedidoCompra::loadOrder(const QVariant &numped)
{
    reopen(tblPedidoCompra, {{"numped", numped}});
    // An order that is gone since the search listed it gives no row. m_numped then still names the
    // earlier order, but the header is empty, and sbInserirClick stops on that before it writes.
    if (tblPedidoCompra->IsEmpty())
        return false;
    m_numped = tblPedidoCompra->FieldByName(QStringLiteral("NumPed")).AsInteger();
    edtData->setText(platform::DateToStr(tblPedidoCompra->FieldByName(QStringLiteral("DtPedido")).AsDate()));
    // The stored observation, so that the new Save keeps it unless it is typed over.
    mmObs->setPlainText(tblPedidoCompra->FieldByName(QStringLiteral("obs")).AsString());
    // m_numped was set just above, and refreshOrder depends on it; called first, it would show the
    // lines of the order before.
    refreshOrder();
    readSupplier(tblPedidoCompra->FieldByName(QStringLiteral("CodFornec")).value());
    tblPedidoCompra->Edit();

    // A received order is opened like a pending one, so its header can be looked at and printed.
    // Its lines are guarded where they are written, by lockedReceived, and where one is taken into
    // the boxes, by DBGrid1DblClick.
    btnSalvar->setEnabled(true);
    edtFornec->setEnabled(true);
    setLineBoxes(true);
    mmObs->setEnabled(true);
    edtDtPrevista->setEnabled(true);
    sbInserir->setEnabled(true);
    m_locked = false;
    return true;
}

void TfrmPedidoCompra::btnImprimirClick()
{
    m_locked = true;
    // Number 0 stands for no order, and nothing is printed for it.
    if (m_numped == 0)
        return;
    purchases::OrderPaper paper;
    // The paper is built from fresh reads and not from the datasets of the window, so it shows
    // what is stored and not what still stands unsaved in the boxes.
    auto order = platform::sql::rows(kPrintOrder, {{"numped", m_numped}});
    if (order->Eof())
        return;
    paper.order = rowOf(*order);
    // A missing company row leaves that part of the paper empty and the print goes on, while a
    // missing order ends it above.
    auto company = platform::sql::rows(kCompany);
    if (!company->Eof())
        paper.company = rowOf(*company);
    auto lines = platform::sql::rows(kPrintLines, {{"numped", m_numped}});
    for (lines->First(); !lines->Eof(); lines->Next())
        paper.lines.append(rowOf(*lines));
    paper.login = CurrentLogin;
    platform::PrintJob job(MatrixPrintProfile(windowTitle()));
    purchases::printPurchaseOrder(job, paper);
    job.close(this);
}

void TfrmPedidoCompra::btnSairClick()
{
    close();
}

// ---------------------------------------------------------------- boxes

void TfrmPedidoCompra::edtFornecExit()
{
    if (!edtFornec->isEnabled())
        return;
    if (edtFornec->text().trimmed().isEmpty())
        edtFornec->setText(QStringLiteral("0"));
    // Text that is no whole number reads as 0, the code sbInserirClick takes as no supplier. The
    // row is read even then, so the name shown is not left over from the code before.
    readSupplier(edtFornec->text().trimmed().toLongLong());
    // After a pick the step runs again, now with the picked code in the box, and reads the name.
    // It comes to rest once a code finds its supplier or the search brings none.
    if (qryFornecedor->IsEmpty())
        openSearch(windows::TfrmPesquisaFornecedor, edtFornec, [this] { edtFornecExit(); });
}

void TfrmPedidoCompra::edtCodProdExit()
{
    if (m_locked || !edtCodProd->isEnabled())
        return;
    // An empty box is looked up as reference 0, so leaving it blank follows the same way as a
    // reference that is not found.
    QString reference = edtCodProd->text().trimmed();
    if (reference.isEmpty())
        reference = QStringLiteral("0");
    reopen(qryProduto, {{"referencia", reference}});
    if (qryProduto->IsEmpty()) {
        // The product is cleared before the search opens, so a search closed without a pick leaves
        // no earlier product that could be stored with this line.
        m_codprod = 0;
        // The second run of the step finds the picked reference and fills in unit and price; only
        // then does the focus move to the quantity.
        openSearch(windows::TfrmPesquisaProdPedidoCOmpra, edtCodProd, [this] {
            edtCodProdExit();
            edtQt->setFocus();
        });
        return;
    }
    m_codprod = qryProduto->FieldByName(QStringLiteral("codprod")).AsInteger();
    showPhoto(reference);
    // Cut to the two characters edtUnd takes.
    edtUnd->setText(qryProduto->FieldByName(QStringLiteral("und")).AsString().trimmed().left(2));
    edtUnit->setText(platform::FormatFloat(kAmount, qryProduto->FieldByName(QStringLiteral("pcompra")).AsFloat()));
    // The price was put in by setText, which raises no textEdited, so the flags are set by hand:
    // net value and total still belong to the product before.
    m_netStale = true;
    m_totalStale = true;
}

void TfrmPedidoCompra::edtQtExit()
{
    // An empty quantity becomes 1, where the price boxes become 0, since readLine refuses a line
    // with a quantity of 0.
    if (edtQt->text().trimmed().isEmpty())
        edtQt->setText(QStringLiteral("1"));
}

void TfrmPedidoCompra::edtUnitExit()
{
    if (edtUnit->text().trimmed().isEmpty())
        edtUnit->setText(QStringLiteral("0"));
}

void TfrmPedidoCompra::edtDescExit()
{
    if (edtDesc->text().trimmed().isEmpty())
        edtDesc->setText(QStringLiteral("0"));
    const auto unit = boxFigure(edtUnit);
    const auto discount = boxFigure(edtDesc);
    // Both figures have to be readable, otherwise net value and flags stay as they are. With a
    // unit value of 10 and a discount of 5 percent, the net box shows 9,500; the total then rests
    // on a new net value and is marked stale.
    if (unit && discount) {
        edtVlLiq->setText(platform::FormatFloat(kThree, purchases::netUnitPrice(*unit, *discount)));
        m_netStale = false;
        m_totalStale = true;
    }
}

void TfrmPedidoCompra::edtVlLiqExit()
{
    if (edtVlLiq->text().trimmed().isEmpty())
        edtVlLiq->setText(QStringLiteral("0"));
    const auto net = boxFigure(edtVlLiq);
    const auto qt = boxFigure(edtQt);
    // The total is the net value times the quantity, shown to the cent: 9,500 and 3 give 28,50. If
    // either box holds text it does not take, the total and its flag stay as they were.
    if (net && qt) {
        edtTotal->setText(platform::FormatFloat(kAmount, purchases::lineTotal(*net, *qt)));
        m_totalStale = false;
    }
}

// The steps of the discount and net value boxes, for the figures they would
// have worked out had the clerk left those boxes: a line entered by the mouse
// goes in at its net value and total, never at 0.
void TfrmPedidoCompra::completeFigures()
{
    // A total typed since its figures last changed stays as typed.
    const bool totalStale = m_totalStale;
    // The net value goes first because the total is worked out from it. Both steps write their
    // results into the boxes, where readLine picks them up, so the callers run this method before
    // readLine.
    if (m_netStale)
        edtDescExit();
    if (totalStale)
        edtVlLiqExit();
}

// ---------------------------------------------------------------- lines

void TfrmPedidoCompra::sbInserirClick()
{
    if (!tblPedidoCompra->Active() || tblPedidoCompra->IsEmpty())
        return;
    // The number is taken from the header row itself, so the line goes to the order whose header
    // is loaded.
    m_numped = tblPedidoCompra->FieldByName(QStringLiteral("NumPed")).AsInteger();
    const qint64 supplier = tblPedidoCompra->FieldByName(QStringLiteral("CodFornec")).AsInteger();
    // A code that names no supplier is no supplier either.
    if (supplier == 0 || !platform::sql::any(kSupplier, {{"codfornec", supplier}})) {
        platform::MessageBox(this, {.text = QStringLiteral("Por favor, informe um fornecedor antes de prosseguir"),
                                    .title = platform::titles::Atencao,
                                    .icon = platform::Icon::Error,
                                    .buttons = platform::Button::Ok});
        return;
    }
    // A reference standing in the box is not enough: the product has to have been found by
    // edtCodProdExit, which sets m_codprod and leaves qryProduto on its row.
    if (m_codprod == 0 || !qryProduto->Active() || qryProduto->IsEmpty()) {
        platform::Warn(this, QStringLiteral("Por favor, informe o produto do item."), platform::titles::Atencao);
        edtCodProd->setFocus();
        return;
    }
    completeFigures();
    double qt = 0, unit = 0, discount = 0, net = 0, total = 0;
    if (!readLine(qt, unit, discount, net, total))
        return;
    // Run again whole when another workstation's transaction took its place.
    const bool inserted = platform::retryOnConflict(nullptr, [&] {
        // The lock taken by lockedReceived lasts from here to the commit. A return before the
        // commit leaves nothing written. The figures were read from the boxes beforehand, so a
        // second run writes the same line.
        platform::Transaction transaction;
        if (lockedReceived(m_numped))
            return false;
        run(kInsertLine, {{"codprod", m_codprod},
                          {"qtde", qt},
                          {"und", edtUnd->text().trimmed()},
                          {"vlunit", unit},
                          {"vltotal", total},
                          {"desconto", discount},
                          {"vlliq", net},
                          {"numped", m_numped}});
        // Summed after the insert, so the new line is in it: with a stored line of 28,50 and a new
        // one of 11,50, Valor becomes 40,00. A failure here keeps the line out as well, since both
        // share the transaction.
        run(kOrderTotal, {{"numped", m_numped}});
        transaction.commit();
        return true;
    });
    if (!inserted) {
        platform::Warn(this, kReceived, platform::titles::Atencao);
        return;
    }
    refreshOrder();
    showPhoto();
    // Once a line is stored the supplier is no longer changed, unless the order is loaded again
    // through the search.
    edtFornec->setEnabled(false);
    edtDtPrevista->setEnabled(false);
    // The product is forgotten along with the boxes. A second click on Inserir without a new
    // reference is then refused, where it would otherwise pass the product check again.
    m_codprod = 0;
    qryProduto->Close();
    for (QLineEdit *e : {edtCodProd, edtQt, edtUnd, edtUnit, edtDesc, edtVlLiq, edtTotal})
        e->clear();
    m_netStale = false;
    m_totalStale = false;
    // Entering the box runs its step in connectHandlers, which proposes a quantity of 1 for the
    // next line.
    edtCodProd->setFocus();
}

void TfrmPedidoCompra::DBGrid1DblClick()
{
    if (m_locked || !qryGrid->Active() || qryGrid->IsEmpty())
        return;
    // Stamped received when it was read: its lines are no longer changed.
    if (tblPedidoCompra->Active() && !tblPedidoCompra->IsEmpty() &&
        !tblPedidoCompra->FieldByName(QStringLiteral("DtRecReal")).IsNull()) {
        platform::Warn(this, kReceived, platform::titles::Atencao);
        return;
    }
    const auto field = [this](const char *name) -> platform::Field & {
        return qryGrid->FieldByName(QString::fromLatin1(name));
    };
    // The line's key is kept apart from the grid, because the clerk can select another row while
    // this line is in the boxes; sbAlterarClick finds the line again by it.
    m_coditem = field("CodItem").value();
    edtCodProd->setText(field("Referencia").AsString());
    edtQt->setText(platform::FormatFloat(kThree, field("qtde").AsFloat()));
    edtUnd->setText(field("und").AsString());
    edtUnit->setText(platform::FormatFloat(kAmount, field("vlunit").AsFloat()));
    edtDesc->setText(platform::FormatFloat(kAmount, field("desconto").AsFloat()));
    edtVlLiq->setText(platform::FormatFloat(kThree, field("vlliq").AsFloat()));
    edtTotal->setText(platform::FormatFloat(kAmount, field("vltotal").AsFloat()));
    // Net value and total come from the stored line and hold as they are until a figure they rest
    // on is typed.
    m_netStale = false;
    m_totalStale = false;
    // The product of a stored line stays: sbAlterarClick writes no codprod. The disabled box also
    // keeps the product steps from clearing the reference or putting the product's current price
    // over the line's own.
    edtCodProd->setEnabled(false);
    sbInserir->hide();
    sbAlterar->show();
    sbAlterar->setEnabled(true);
    edtQt->setFocus();
}

void TfrmPedidoCompra::sbAlterarClick()
{
    completeFigures();
    double qt = 0, unit = 0, discount = 0, net = 0, total = 0;
    if (!readLine(qt, unit, discount, net, total))
        return;
    // The line as the grid read it when it was taken into the boxes; gone
    // from the grid meanwhile, it was deleted.
    if (!qryGrid->Locate(QStringLiteral("CodItem"), m_coditem)) {
        leaveLine();
        refreshOrder();
        platform::Warn(this, QStringLiteral("O registro foi excluído por outro usuário; nada foi gravado."),
                       platform::titles::Atencao);
        return;
    }
    // Only what changed is written, over the line as read, with the order's
    // total in the same transaction: another workstation's change of the line
    // refuses it, nothing is written, and the boxes show the line as it now
    // is. A received order's lines stay as they are.
    const QList<std::pair<QString, QVariant>> values{{QStringLiteral("qtde"), qt},
                                                     {QStringLiteral("und"), edtUnd->text().trimmed()},
                                                     {QStringLiteral("vlunit"), unit},
                                                     {QStringLiteral("vltotal"), total},
                                                     {QStringLiteral("desconto"), discount},
                                                     {QStringLiteral("vlliq"), net}};
    qryGrid->Edit();
    for (const auto &[field, value] : values)
        qryGrid->FieldByName(field).setValue(value);
    // Filled by BeforePost, it tells a refusal because of a received order from the other reasons
    // a Post can fail.
    bool received = false;
    // The check belongs inside the Post and not before it, so the order is locked while the line
    // is written. Returning false refuses the Post.
    qryGrid->BeforePost = [this, &received](platform::Query &) {
        received = lockedReceived(m_numped);
        return !received;
    };
    // By this time the line is written but not committed, so the sum already holds its new total,
    // and both become visible to others together.
    qryGrid->BeforeCommit = [this](platform::Query &) {
        run(kOrderTotal, {{"numped", m_numped}});
        return true;
    };
    // The hooks are for this Post alone. BeforePost refers to the local variable received, so it
    // must not outlive this method; the guard takes both off on each way out, an exception
    // included.
    const auto unhooked = qScopeGuard([this] {
        qryGrid->BeforePost = nullptr;
        qryGrid->BeforeCommit = nullptr;
    });
    const bool changed = rowrefusal::post(qryGrid, [this] {
        if (qryGrid->Locate(QStringLiteral("CodItem"), m_coditem)) {
            DBGrid1DblClick();
        } else {
            leaveLine();
            refreshOrder();
        }
    });
    if (!changed) {
        // A refused Post can leave the row in editing with the typed values; Cancel drops them, so
        // the grid does not show figures that were not stored.
        if (qryGrid->Editing())
            qryGrid->Cancel();
        if (received)
            platform::Warn(this, kReceived, platform::titles::Atencao);
        leaveLine();
        refreshOrder();
        return;
    }
    refreshOrder();
    leaveLine();
}

// The boxes back to a new line, "Inserir" in place of "Alterar".
void TfrmPedidoCompra::leaveLine()
{
    sbAlterar->hide();
    sbInserir->show();
    edtCodProd->setEnabled(true);
    // An empty key means that no stored line is in the boxes.
    m_coditem = QVariant();
    resetLineBoxes();
}

void TfrmPedidoCompra::Excluir1Click()
{
    if (!qryGrid->Active() || qryGrid->IsEmpty())
        return;
    // Taken before the question and the delete, because the list is read again afterwards and the
    // line has to be found by its key.
    const QVariant coditem = qryGrid->FieldByName(QStringLiteral("CodItem")).value();
    if (platform::MessageBox(this, {.text = QStringLiteral("Deseja excluir esse item?"),
                                    .title = platform::titles::Atencao,
                                    .icon = platform::Icon::Question,
                                    .buttons = platform::Button::Yes | platform::Button::No})
        != platform::Button::Yes)
        return;
    // The line as the grid showed it: changed at another workstation since
    // (another quantity, price or total), it is not deleted, the clerk is
    // told what changed and the grid shows it as it now is. Run again whole,
    // and compared again, when another workstation's transaction took its
    // place.
    platform::sql::RowAsRead line =
        platform::sql::RowAsRead::of(*qryGrid, QStringLiteral("pedidocompraitens"), QStringLiteral("CodItem"));
    line.figuresTold();
    bool deleted = false;
    try {
        // Check, delete and new total go together. A received order returns false before the
        // delete, so nothing is removed. The total is summed without the deleted line: of 28,50
        // and 11,50, deleting the second leaves 28,50.
        deleted = platform::sql::runOverRowAsRead({line}, {}, [&] {
            if (lockedReceived(m_numped))
                return false;
            run(kDeleteLine, {{"coditem", coditem}, {"numped", m_numped}});
            run(kOrderTotal, {{"numped", m_numped}});
            return true;
        });
    } catch (const platform::sql::RowChanged &) {
        // The grid is refreshed and put back on the line first, so the clerk sees its present
        // figures; the exception then goes on to the guarded call around this step in
        // connectHandlers.
        refreshOrder();
        qryGrid->Locate(QStringLiteral("CodItem"), coditem);
        throw;
    }
    if (!deleted)
        platform::Warn(this, kReceived, platform::titles::Atencao);
    // Read again after a refusal too, so the grid shows the lines as they are stored now.
    refreshOrder();
}

void TfrmPedidoCompra::DBGrid1CellClick()
{
    // Serves the click and the change of the selected row alike. The photo goes by the product's
    // reference, trimmed as edtCodProdExit does with a typed one, so both ask for the picture by
    // the same name.
    if (qryGrid->Active() && !qryGrid->IsEmpty())
        showPhoto(qryGrid->FieldByName(QStringLiteral("Referencia")).AsString().trimmed());
}

TARVELO_REGISTER_WINDOW(TfrmPedidoCompra)
