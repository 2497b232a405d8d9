/*
 * Shows one customer's billed orders with their count and total, and opens the lines of an order
 * from its row. The constructor builds the window around two queries; prepare() then receives the
 * customer, reopens the list and derives the figures from it. A double-click hands the current
 * order's number to the items window.
 */
#include "reports/customers/tfrmrelpedidos.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "reports/customers/customerkit.h"

#include <QLabel>
#include <QPushButton>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// An order shows only once it has a billing date and while its customer is registered, since the
// inner join drops the others.
constexpr auto kOrders = R"sql(
select p.numped, c.codcli, c.cliente, p.vlliquido
from pedido p
join cadcliente c on c.codcli = p.codcli
where p.codcli = :codcli and p.dtfatura is not null and p.Estatistica = 'S'
order by p.numped
)sql";

} // namespace

TfrmRelPedidos::TfrmRelPedidos(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Relação de Pedidos"_s);
    qryPedidos = dataset(u"qryPedidos"_s);
    qryPedidos->setShownRows(QStringLiteral("pedido"), QStringLiteral("numped"),
                             QStringLiteral("p"));
    qryTotal = dataset(u"qryTotal"_s);
    qryTotal->setShowsNoRows(QStringLiteral("valores que o servidor calcula"));
    qryPedidos->setDisplayFormat(u"vlliquido"_s, customers::MoneyMask);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    headerLayout()->addStretch(1);
    DBGrid1 = addGrid(u"DBGrid1"_s, qryPedidos,
                      {gridColumn(u"numped"_s, u"Pedido"_s, 80), gridColumn(u"codcli"_s, u"Cód. Cliente"_s, 90),
                       gridColumn(u"cliente"_s, u"Cliente"_s, 280),
                       gridColumn(u"vlliquido"_s, u"Valor"_s, 110, customers::MoneyMask)});
    lblQuantidade = addTotal(u"Quantidade:"_s, u"lblQuantidade"_s, qryTotal, u"qtde"_s, u"00"_s);
    lblTotal = addTotal(u"Total:"_s, u"lblTotal"_s, qryTotal, u"total"_s, customers::MoneyMask);
    footerLayout()->addStretch(1);
    setClientSize(640, 480);
    onClick(btnSair, [this] { close(); });
    onRowChosen(DBGrid1, [this] { DBGrid1DblClick(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    // Opens both queries with an invalid customer code, before any customer is handed over.
    prepare({});
}

void TfrmRelPedidos::prepare(const CustomerHistory &customer)
{
    reopen(qryPedidos, QString::fromUtf8(kOrders), {{u"codcli"_s, customer.codcli}});
    // Must follow the reopening above: the figures are taken from the list query as it now stands.
    customers::openListFigures(qryTotal, *qryPedidos, u"vlliquido"_s);
}

void TfrmRelPedidos::DBGrid1DblClick()
{
    // An empty list hands over an invalid number, as there is no current row to take numped from.
    OpenWindowWith(windows::TfrmItensPedido, this,
                   HistoryOrder{qryPedidos->IsEmpty() ? QVariant() : qryPedidos->FieldByName(u"numped"_s).value()});
}

TARVELO_REGISTER_WINDOW(TfrmRelPedidos)
