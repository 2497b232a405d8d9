/*
 * Finds a billed order by customer name for the window that needs its number. The constructor
 * hands SearchDialog a filled Setup and then runs FormCreate; the query, the columns and the
 * picked field are all this search adds to the shared dialog.
 */
#include "sales/returns/tfrmprocpedido2.h"

#include "app/windownames.h"

namespace {

// The order carries a customer name of its own, selected as clientepedido; the filter and the sort
// use the registered name in cadcliente instead. An order whose codcli has no customer record is
// left out by the join.
constexpr auto kOrders = R"(
select pedido.numped, pedido.vlliquido, pedido.dtpedido, pedido.cliente clientepedido,
       cadcliente.cliente, pedido.codcli
from pedido
join cadcliente on cadcliente.codcli = pedido.codcli
where pedido.dtfatura is not null
  and pedido.Estatistica = 'S'
  and cadcliente.cliente like :texto
order by cadcliente.cliente, pedido.dtpedido desc, pedido.numped desc)";

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmProcPedido2");
    s.caption = QStringLiteral("Procura Pedido");
    s.clientSize = QSize(780, 420);
    s.prompt = QStringLiteral("Digite o nome do cliente:");
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryPedidos");
    s.sql = QString::fromLatin1(kOrders);
    s.shownTable = QStringLiteral("pedido");
    s.shownKey = QStringLiteral("numped");
    s.columns = {gridColumn(QStringLiteral("numped"), QStringLiteral("Pedido"), 70),
                 {QStringLiteral("vlliquido"), QStringLiteral("Valor"), 90, Qt::AlignRight,
                  QStringLiteral("##,##0.00")},
                 gridColumn(QStringLiteral("dtpedido"), QStringLiteral("Dt.Pedido"), 80),
                 gridColumn(QStringLiteral("clientepedido"), QStringLiteral("Cliente do Pedido"), 200),
                 gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 200),
                 gridColumn(QStringLiteral("codcli"), QStringLiteral("Código"), 60)};
    // Has to be a column kOrders selects; the exchange window loads its order by this number.
    s.pickField = QStringLiteral("numped");
    return s;
}

} // namespace

TfrmProcPedido2::TfrmProcPedido2(QWidget *owner) : SearchDialog(owner, setup())
{
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmProcPedido2)
