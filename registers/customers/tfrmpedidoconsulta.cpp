/*
 * Shows one sales order, its header fields in labels and its lines in a grid. PedidoConsultaBase
 * builds the controls and both queries in its constructor; prepare() then stores the order number,
 * and FormCreate() binds it to each query, opens them and fills the labels. The two derived
 * windows pass their own captions to the base constructor, and TfrmPedidoConsulta2 also leaves on
 * Esc.
 */
#include "registers/customers/tfrmpedidoconsulta.h"

#include "platform/numbers/format.h"
#include "app/windownames.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The columns are named: the order, its lines, the customer and the product
// share names (cliente, punit, obs ...) that would otherwise shadow each other.
constexpr auto kItems = R"(
select pedidoitens.codprod, cadprod.descricao, pedidoitens.punit, pedidoitens.qt,
       pedidoitens.vlliq
from pedidoitens, cadprod
where pedidoitens.codprod = cadprod.codprod and pedidoitens.numped = :numped
order by pedidoitens.coditem)";
// Both tables must match: an order whose codcli has no row in cadcliente returns nothing, so its
// header labels are not filled even when its lines show.
constexpr auto kHeader = R"(
select pedido.numped, pedido.dtpedido, pedido.dtfatura, pedido.codcli, cadcliente.cliente, pedido.vlliquido
from cadcliente, pedido
where cadcliente.codcli = pedido.codcli and pedido.numped = :numped)";

} // namespace

// Captions are matched by position: header follows the order of values, grid the order of the
// columns. value() gives an empty string past the end of a list, so a short list leaves blank
// captions.
PedidoConsultaBase::PedidoConsultaBase(QWidget *owner, const Captions &captions) : TfrmModelo(owner)
{
    setWindowTitle(QStringLiteral("Pedido"));
    lblNumped = label("lblNumped");
    lblDtPedido = label("lblDtPedido");
    lblDtFatura = label("lblDtFatura");
    lblCliente = label("lblCliente");
    lblValor = label("lblValor");
    btnSair = HeaderButton("btnSair", captions.exit, 6);
    qryItens = dataset("qryItens", QString::fromLatin1(kItems));
    qryItens->setShowsNoRows(QStringLiteral("uma listagem, sem a chave de cada linha"));
    qryPedido = dataset("qryPedido", QString::fromLatin1(kHeader));
    qryPedido->setShownRows(QStringLiteral("pedido"), QStringLiteral("numped"));
    DBGrid1 = new platform::DBGrid(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    const QString money = QStringLiteral("##,##0.00");
    DBGrid1->setDataset(qryItens, {{QStringLiteral("codprod"), captions.grid.value(0), 60},
                                   {QStringLiteral("descricao"), captions.grid.value(1), 280},
                                   {QStringLiteral("punit"), captions.grid.value(2), 80, {}, money},
                                   {QStringLiteral("qt"), captions.grid.value(3), 60},
                                   {QStringLiteral("vlliq"), captions.grid.value(4), 80, {}, money}});

    setClientSize(640, 420);
    auto *header = new QGridLayout(Panel1);
    const QList<QLabel *> values{lblNumped, lblDtPedido, lblDtFatura, lblCliente, lblValor};
    // Three caption and value pairs fill a row, each pair taking two columns: i = 4 goes to row 1,
    // its caption in column 2 and its value in column 3. The exit button takes row 1, column 5,
    // where the value of a sixth pair would land.
    for (int i = 0; i < values.size(); ++i) {
        header->addWidget(new QLabel(captions.header.value(i), Panel1), i / 3, (i % 3) * 2);
        header->addWidget(values[i], i / 3, (i % 3) * 2 + 1);
    }
    header->addWidget(btnSair, 1, 5);
    (new QVBoxLayout(Panel2))->addWidget(DBGrid1);
    connect(btnSair, &QPushButton::clicked, this, &PedidoConsultaBase::btnSairClick);

}

void PedidoConsultaBase::prepare(const OrderOfTitle &order)
{
    m_order = order.numped;
    FormCreate();
}

void PedidoConsultaBase::FormCreate()
{
    qryItens->bind(QStringLiteral("numped"), m_order);
    qryItens->Open();
    qryPedido->bind(QStringLiteral("numped"), m_order);
    qryPedido->Open();
    // Without a header row there is nothing to show, so the labels stay as they were; the lines
    // query is already open by then.
    if (qryPedido->IsEmpty())
        return;
    const auto field = [this](const char *name) -> const platform::Field & {
        return qryPedido->FieldByName(QString::fromLatin1(name));
    };
    lblNumped->setText(field("numped").AsString());
    // QDate::toString() returns an empty string for an invalid date, so the label goes blank if
    // AsDate() yields one.
    lblDtPedido->setText(field("dtpedido").AsDate().toString(QStringLiteral("dd/MM/yyyy")));
    lblDtFatura->setText(field("dtfatura").AsDate().toString(QStringLiteral("dd/MM/yyyy")));
    lblCliente->setText(field("cliente").AsString());
    lblValor->setText(platform::FormatFloat(QStringLiteral("##,##0.00"),
                                            field("vlliquido").AsMoney()));
}

void PedidoConsultaBase::btnSairClick()
{
    close();
}

// The header list runs number, order date, invoice date, customer, value; a swap here would
// mislabel the figures without any error.
TfrmPedidoConsulta::TfrmPedidoConsulta(QWidget *owner)
    : PedidoConsultaBase(owner,
                         {{QStringLiteral("Pedido:"), QStringLiteral("Dt. Pedido:"),
                           QStringLiteral("Dt. Faturamento:"), QStringLiteral("Cliente:"),
                           QStringLiteral("Valor:")},
                          {QStringLiteral("Código"), QStringLiteral("Descrição"),
                           QStringLiteral("Preço"), QStringLiteral("Qtde"), QStringLiteral("Total")},
                          QStringLiteral("Sair")})
{
    setObjectName(QStringLiteral("frmPedidoConsulta"));
}

TfrmPedidoConsulta2::TfrmPedidoConsulta2(QWidget *owner)
    : PedidoConsultaBase(owner,
                         {{QStringLiteral("PEDIDO"), QStringLiteral("DATA"),
                           QStringLiteral("FATURAMENTO"), QStringLiteral("CLIENTE"),
                           QStringLiteral("VALOR")},
                          {QStringLiteral("CÓDIGO"), QStringLiteral("DESCRIÇÃO"),
                           QStringLiteral("PREÇO"), QStringLiteral("QTDE"), QStringLiteral("TOTAL")},
                          QStringLiteral("Sair [ESC]")})
{
    setObjectName(QStringLiteral("frmPedidoConsulta2"));
}

// The base class handles the key first. Esc then clicks btnSair, so it takes the same path as the
// mouse and does nothing while the button is disabled.
void TfrmPedidoConsulta2::FormKeyDown(QKeyEvent *event)
{
    TfrmModelo::FormKeyDown(event);
    if (event->key() == Qt::Key_Escape)
        btnSair->click();
}

TARVELO_REGISTER_WINDOW(TfrmPedidoConsulta)
TARVELO_REGISTER_WINDOW(TfrmPedidoConsulta2)
