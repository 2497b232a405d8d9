/*
 * Lists purchase orders by supplier or number and stamps the day a pending one arrived. Typing,
 * choosing a kind of order and the Pesquisar button all end in btnPesquisarClick, which binds the
 * filters to qryPedidos and reopens it; the grid shows that query's rows. DBGrid1DblClick takes
 * the current row, asks for a date, writes it over the order as the list showed it and then runs
 * the same search again. The constructor builds the query before the grid that shows it, connects
 * the handlers once the controls exist, and searches last.
 */
#include "stock/purchases/tfrmconfpedidocompra.h"

#include "app/charcase.h"
#include "app/formlayout.h"
#include "app/windownames.h"
#include "platform/data/rowasread.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/numbers/datetime.h"
#include "platform/radiogroup.h"
#include "platform/windowregistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// One row per order with at least one line. :estado 0 pending, 1 received,
// 2 every order; :numped null lists every number.
constexpr auto kOrders = R"(
select pedidocompra.NumPed, pedidocompra.DtPedido, pedidocompra.Valor, pedidocompra.dtPrevRec,
       pedidocompra.DtRecReal, pedidocompra.CodFornec, cadfornec.fornecedor, cadfornec.cgc
from pedidocompra
join cadfornec on cadfornec.codfornec = pedidocompra.CodFornec
where exists (select 1 from pedidocompraitens where pedidocompraitens.NumPed = pedidocompra.NumPed)
  and cadfornec.fornecedor like :texto
  and (:numped is null or pedidocompra.NumPed = :numped)
  and (:estado = 2 or (:estado = 0 and pedidocompra.DtRecReal is null)
                   or (:estado = 1 and pedidocompra.DtRecReal is not null))
order by pedidocompra.NumPed desc)";

// Only a pending order takes the stamp: of two workstations stamping one
// order, the second finds it received.
constexpr auto kStamp = R"(
update pedidocompra
set DtRecReal = :data
where NumPed = :numped
  and DtRecReal is null)";

// Positions in the radio groups: kBySupplier is the first item of rgPesquisarPor, kEvery the third
// of rgTipo. The position chosen in rgTipo goes into :estado as it is, so the order of its
// captions and the numbers tested in kOrders have to change together.
constexpr int kBySupplier = 0;
constexpr int kEvery = 2;

// Besides being shown, this text is compared in DBGrid1DblClick: a changed row whose message
// equals it was stamped received, and any other message gets the sentence about the refreshed list
// added.
const QString kReceived = QStringLiteral("Este pedido já foi recebido");

} // namespace

TfrmConfPedidoCompra::TfrmConfPedidoCompra(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmConfPedidoCompra"));
    setWindowTitle(QStringLiteral("Conferência de Pedidos de Compra"));
    createControls();
    layOut();
    connectHandlers();
    // The first search is run by hand because the handlers are connected only after the radio
    // groups have their starting items. With nothing typed and kEvery chosen, it narrows neither
    // by number nor by state.
    btnPesquisarClick();
}

void TfrmConfPedidoCompra::createControls()
{
    qryPedidos = dataset(QStringLiteral("qryPedidos"), QString::fromLatin1(kOrders));
    qryPedidos->setShownRows(QStringLiteral("pedidocompra"), QStringLiteral("NumPed"));
    lblPesquisa = label("lblPesquisa", QStringLiteral("Digite o Fornecedor:"));
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    setCharCase(edtPesquisa, CharCase::Upper);
    edtPesquisa->setMinimumWidth(300);
    rgPesquisarPor = new platform::RadioGroup("rgPesquisarPor", QStringLiteral("Pesquisar Por"),
                                              {QStringLiteral("Fornecedor"), QStringLiteral("Pedido")}, 2, this);
    rgPesquisarPor->setItemIndex(kBySupplier);
    rgTipo = new platform::RadioGroup("rgTipo", QStringLiteral("Tipo de Pesquisa"),
                                      {QStringLiteral("Pendentes"), QStringLiteral("Recebidas"), QStringLiteral("Todos")},
                                      3, this);
    rgTipo->setItemIndex(kEvery);
    btnPesquisar = HeaderButton("btnPesquisar", QStringLiteral("Pesquisar"), 7);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(QStringLiteral("Dê um duplo clique para informar o recebimento do pedido"));
    DBGrid1->setDataset(qryPedidos,
                        {gridColumn(QStringLiteral("NumPed"), QStringLiteral("Pedido"), 70),
                         gridColumn(QStringLiteral("DtPedido"), QStringLiteral("Data"), 80),
                         gridColumn(QStringLiteral("Valor"), QStringLiteral("Valor"), 90, QStringLiteral("##,##0.00")),
                         gridColumn(QStringLiteral("dtPrevRec"), QStringLiteral("Previsão"), 80),
                         gridColumn(QStringLiteral("DtRecReal"), QStringLiteral("Recebido"), 80),
                         gridColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"), 280),
                         gridColumn(QStringLiteral("cgc"), QStringLiteral("CNPJ"), 140)});
}

void TfrmConfPedidoCompra::layOut()
{
    setClientSize(900, 520);
    using namespace layout;
    LayOutHeaderButtons({btnPesquisar, btnSair});
    VBox{HBox{VBox{lblPesquisa, edtPesquisa}, rgPesquisarPor, rgTipo, Stretch{}},
         Item(DBGrid1)}
        .attachTo(Panel2);
}

void TfrmConfPedidoCompra::connectHandlers()
{
    onClick(btnPesquisar, &TfrmConfPedidoCompra::btnPesquisarClick);
    onClick(btnSair, &TfrmConfPedidoCompra::btnSairClick);
    connect(rgPesquisarPor, &platform::RadioGroup::itemClicked, this,
            [this] { platform::guarded([this] { rgPesquisarPorClick(); }); });
    connect(rgTipo, &platform::RadioGroup::itemClicked, this,
            [this] { platform::guarded([this] { btnPesquisarClick(); }); });
    connect(edtPesquisa, &QLineEdit::textChanged, this, [this] { platform::guarded([this] { btnPesquisarClick(); }); });
    // Both signals lead to one handler that takes no row from them: it works on the row qryPedidos
    // currently stands on.
    for (auto signal : {&platform::DBGrid::rowDoubleClicked, &platform::DBGrid::enterPressed})
        connect(DBGrid1, signal, this, [this] { platform::guarded([this] { DBGrid1DblClick(); }); });
}

void TfrmConfPedidoCompra::rgPesquisarPorClick()
{
    // The choice changes the label alone; the rows stay until the text, the kind of order or the
    // button runs the search again.
    lblPesquisa->setText(rgPesquisarPor->itemIndex() == kBySupplier ? QStringLiteral("Digite o Nome do Fornecedor:")
                                                                    : QStringLiteral("Digite o Número do Pedido:"));
}

void TfrmConfPedidoCompra::btnPesquisarClick()
{
    const QString typed = edtPesquisa->text().trimmed();
    // The text counts as a number or as the start of a name, not both. With Pedido chosen, 120
    // binds numped 120 and a name pattern made from an empty text; 12a binds -1; an empty box is
    // no number, so numped stays null.
    const bool byNumber = rgPesquisarPor->itemIndex() != kBySupplier && !typed.isEmpty();
    // A null that still has the integer type, for the test ":numped is null" in kOrders, which
    // leaves the number open.
    QVariant numped(QMetaType::fromType<qlonglong>());
    if (byNumber) {
        bool ok = false;
        const qlonglong n = typed.toLongLong(&ok);
        // Text that is no order number finds no order.
        numped = ok ? QVariant(n) : QVariant(-1LL);
    }
    qryPedidos->Close();
    qryPedidos->bind(QStringLiteral("texto"), platform::likePrefix(byNumber ? QString() : typed));
    qryPedidos->bind(QStringLiteral("numped"), numped);
    // With no item chosen the index is below 0, which meets none of the three conditions on
    // :estado and would empty the list, so it is taken as every order.
    qryPedidos->bind(QStringLiteral("estado"), rgTipo->itemIndex() < 0 ? kEvery : rgTipo->itemIndex());
    qryPedidos->Open();
}

void TfrmConfPedidoCompra::btnSairClick()
{
    close();
}

void TfrmConfPedidoCompra::DBGrid1DblClick()
{
    if (!qryPedidos->Active() || qryPedidos->IsEmpty())
        return;
    if (!qryPedidos->FieldByName(QStringLiteral("DtRecReal")).IsNull()) {
        platform::Warn(this, kReceived, platform::titles::Atencao);
        return;
    }
    const QVariant numped = qryPedidos->FieldByName(QStringLiteral("NumPed")).value();
    // Stamped as the list shows the order: its supplier and figures changed
    // at another workstation since are told, nothing is written and the list
    // shows it as it now is.
    const platform::sql::RowAsRead listed =
        platform::sql::RowAsRead::of(*qryPedidos, QStringLiteral("pedidocompra"), QStringLiteral("NumPed"))
            .tellAs(QStringLiteral("DtRecReal"), kReceived)
            .figuresTold();
    // The copy of the row is taken before this box opens, so a change made at another workstation
    // while the clerk is typing the date is still noticed when the stamp is written.
    const QString typed = platform::InputBox(QStringLiteral("Atenção"), QStringLiteral("Digite a Data de Entrada"), {},
                                             this)
                              .trimmed();
    if (typed.isEmpty())
        return;
    const auto day = platform::TryStrToDate(typed);
    if (!day) {
        platform::ShowError(this, QStringLiteral("'%1' não é uma data válida").arg(typed), platform::titles::Atencao);
        return;
    }
    try {
        const int stamped = platform::sql::runOverRowAsRead(
            listed, [&] { return platform::sql::run(kStamp, {{"data", *day}, {"numped", numped}}); });
        // kStamp changes no row when the order is no longer pending at the moment of the update,
        // so a count of 0 is told like a receipt.
        if (stamped == 0)
            platform::Warn(this, kReceived, platform::titles::Atencao);
    } catch (const platform::sql::RowChanged &changed) {
        platform::Warn(this,
                       changed.message() == kReceived
                           ? kReceived
                           : changed.message() + QStringLiteral(" A lista já mostra o pedido como está agora."),
                       platform::titles::Atencao);
    }
    // The position is kept over the new search, counted from 1. With Pendentes chosen the stamped
    // order leaves the list: stamping row 5 of 5 leaves 4 rows, 5 is past the end and the list
    // stays where the search put it; stamping row 2 selects the order that moved up into its
    // place.
    const int row = qryPedidos->RecNo();
    btnPesquisarClick();
    if (row > 0 && row <= qryPedidos->RecordCount())
        qryPedidos->setRecNo(row);
}

TARVELO_REGISTER_WINDOW(TfrmConfPedidoCompra)
