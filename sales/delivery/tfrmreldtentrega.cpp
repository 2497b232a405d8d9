/*
 * Shows orders marked for statistics with their expected and actual delivery dates, and prints the
 * same list. A search turns the window's filters into one SQL fragment with its values and runs it
 * through two statements, one for the rows and one for their count and sum, so the grid, the
 * footer and the printed totals describe the same orders. The popup items act on an order through
 * the base window, which asks for the delivery, the down payment or the order number. The
 * constructor wires all of this up before it calls start().
 */
#include "sales/delivery/tfrmreldtentrega.h"

#include "app/windownames.h"
#include "platform/data/query.h"

#include <QAction>
#include <QButtonGroup>
#include <QFont>
#include <QLabel>
#include <QLineEdit>

using namespace platform;

namespace {

// %1: the filters; the name is the trade name, or the name without one
// (named apart from the order's own `cliente`, which the order's write holds
// as read). A delivery is late by the server's day.
constexpr auto kList = R"(
select p.numped, p.comanda, p.codcli, p.vlliquido, p.dtpedido, p.dtfatura, p.tipopedido,
       p.PrazoEntrega, coalesce(nullif(c.fantasia, ''), c.cliente) nomecliente, c.endereco,
       c.numero, c.bairro, c.cidade, c.uf, c.cep, p.dtprevisao, p.DtEntrega,
       c.cliente cliente_1, p.VlEntrada vlentrada, p.codfuncfechaos, p.dtprevisao < current_date atrasado
from pedido p
join cadcliente c on c.codcli = p.codcli
where p.Estatistica = 'S'%1
  and coalesce(nullif(c.fantasia, ''), c.cliente) like :cliente
order by p.dtprevisao desc, p.numped)";

// The orders listed, counted and summed.
constexpr auto kTotal = R"(
select count(*) qtde, coalesce(sum(p.vlliquido), 0) total
from pedido p
join cadcliente c on c.codcli = p.codcli
where p.Estatistica = 'S'%1
  and coalesce(nullif(c.fantasia, ''), c.cliente) like :cliente)";

} // namespace

// The base window receives "Edit1" as the name for its customer field, and the member of that name
// is filled from it in the body.
TfrmRelDtEntrega::TfrmRelDtEntrega(QWidget *owner)
    : DeliveryListWindow(owner, QStringLiteral("Relatório de Data de Entrega"), "Edit1",
                         QStringLiteral("Digite o nome  do Cliente:"))
{
    // Edit1 and edtCliente are the same widget, so a change through one is seen through the other.
    Edit1 = edtCliente;
    qryTotal = dataset(QStringLiteral("qryTotal"));
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    const QString money = QStringLiteral("##,##0.00");
    DBGrid1->setToolTip(
        QStringLiteral("Clique com o botão direito e dê baixa na entrega do pedido."));
    // Columns find their data by field name, so each name here must match a column or alias of
    // kList. The customer column shows cliente_1, the registered name, while the search compares
    // the trade name when there is one; a listed row may therefore not contain the text typed.
    DBGrid1->setDataset(qryLista, {gridColumn(QStringLiteral("dtprevisao"), QStringLiteral("Previsão"), 80),
                                   gridColumn(QStringLiteral("dtpedido"), QStringLiteral("Data"), 80),
                                   gridColumn(QStringLiteral("dtfatura"), QStringLiteral("Faturamento"), 90),
                                   gridColumn(QStringLiteral("DtEntrega"), QStringLiteral("Entrega"), 80),
                                   gridColumn(QStringLiteral("tipopedido"), QStringLiteral("TP"), 30),
                                   gridColumn(QStringLiteral("numped"), QStringLiteral("Pedido"), 60),
                                   gridColumn(QStringLiteral("comanda"), QStringLiteral("Comanda"), 60),
                                   gridColumn(QStringLiteral("codcli"), QStringLiteral("CodCli"), 50),
                                   gridColumn(QStringLiteral("cliente_1"), QStringLiteral("Cliente"), 250),
                                   gridColumn(QStringLiteral("vlentrada"), QStringLiteral("Vl. Entrada"), 80, money),
                                   gridColumn(QStringLiteral("vlliquido"), QStringLiteral("Valor"), 80, money)});
    // The delivery date is tested first, so an order that was due on the 10th and delivered on the
    // 12th is struck out and not red. Red is left for orders still undelivered whose expected date
    // lies before the server's current date.
    DBGrid1->datasetModel()->rowStyle = [](const Query &q, int) {
        RowStyle style;
        if (!q.FieldByName(QStringLiteral("DtEntrega")).IsNull())
            style.strikeOut = true;
        else if (q.FieldByName(QStringLiteral("atrasado")).AsInteger() == 1)
            style.foreground = QBrush(Qt::red);
        return style;
    };
    // Both footer figures read the single row of qryTotal and follow it when a search reopens that
    // dataset.
    lblQuantidade = addTotal(QStringLiteral("Quantidade:"), QStringLiteral("lblQuantidade"), qryTotal,
                             QStringLiteral("qtde"), QStringLiteral("00"));
    lblTotal = addTotal(QStringLiteral("Total:"), QStringLiteral("lblTotal"), qryTotal,
                        QStringLiteral("total"), money);
    footerLayout()->addStretch(1);

    ConfirmarEntrega1 = popupItem("ConfirmarEntrega1", QStringLiteral("Confirmar Entrega"),
                                  &TfrmRelDtEntrega::ConfirmarEntrega1Click);
    LocalizaPedido1 = popupItem("LocalizaPedido1", QStringLiteral("Localiza Pedido"),
                                &TfrmRelDtEntrega::LocalizaPedido1Click);
    InformarValordeEntrada1 =
        popupItem("InformarValordeEntrada1", QStringLiteral("Informar Valor de Entrada"),
                  &TfrmRelDtEntrega::InformarValordeEntrada1Click);
    // The salesman list is filled again each time the box is about to open, rather than once at
    // construction.
    cbVendedor->beforePopup = [this] {
        cbVendedor->fill(*qryVendedor, QStringLiteral("codfunc"), QStringLiteral("nome"));
    };
    // Comes last, once the grid, totals and menu it may need are in place.
    start();
}

void TfrmRelDtEntrega::btnPesquisarClick()
{
    // Without usable conditions neither dataset is reopened, so the previous rows and totals stay
    // together on screen.
    const auto filters = conditions();
    if (!filters)
        return;
    // The fragment replaces %1 in both statements, so it may use only the aliases p and c, which
    // both define. The values must also supply :cliente, which stands outside the fragment. Any
    // change to the joins or fixed conditions of one statement belongs in the other too, or the
    // footer stops matching the rows.
    reopen(qryLista, QString::fromLatin1(kList).arg(filters->sql), filters->values);
    reopen(qryTotal, QString::fromLatin1(kTotal).arg(filters->sql), filters->values);
}

void TfrmRelDtEntrega::ConfirmarEntrega1Click()
{
    confirmDelivery();
}

void TfrmRelDtEntrega::InformarValordeEntrada1Click()
{
    askDownPayment();
}

// The period widens to a month either side of the order's date, by order
// date, so that the order found is shown.
void TfrmRelDtEntrega::LocalizaPedido1Click()
{
    const auto order = askOrder();
    if (!order)
        return;
    // An order of 31 July gives a period from 1 July to 30 August.
    D1->setDate(order->dtpedido.addDays(-30));
    D2->setDate(order->dtpedido.addDays(30));
    // The period has to apply to the order date, since it was built around that date; both are set
    // before the refresh that looks for the order.
    pesquisa->button(OrderDate)->setChecked(true);
    refreshOn(order->numped);
}

void TfrmRelDtEntrega::btnImprimirClick()
{
    const QString money = QStringLiteral("##,##0.00");
    // A field's room is the distance to the next column times ten, divided by seven and cut off:
    // from column 1 to 10, 90 / 7 gives 12 letters, and from 43 to 80, 370 / 7 gives 52. Moving a
    // column means working out its room and that of the field before it again, and moving its
    // heading along.
    PrintColumns columns;
    columns.headings = {{1, QStringLiteral("Previsão")}, {10, QStringLiteral("Dt. Pedido")},
                        {20, QStringLiteral("Entrega")},  {30, QStringLiteral("TP")},
                        {33, QStringLiteral("Pedido")},   {43, QStringLiteral("Cliente")},
                        {80, QStringLiteral("Vl. Entrada")}, {90, QStringLiteral("Valor")}};
    // 17 cpi (seven 1/120 inch a letter) on columns of 12 cpi (ten): each
    // text up to the next, a blank between; the value within the page's 96
    // columns, by the figure rule.
    columns.detail = {
        {.column = 1, .style = Style::Cpi17, .field = QStringLiteral("dtprevisao"), .room = 12},
        {.column = 10, .style = Style::Cpi17, .field = QStringLiteral("dtpedido"), .room = 14},
        {.column = 20, .style = Style::Cpi17, .field = QStringLiteral("DtEntrega"), .room = 14},
        {.column = 30, .style = Style::Cpi17, .field = QStringLiteral("tipopedido"), .room = 4},
        {.column = 33, .style = Style::Cpi17, .field = QStringLiteral("numped"), .room = 14},
        {.column = 43, .style = Style::Cpi17, .value = [](const PrintContext &c) {
             // The name is cut to 30 letters, well inside its room of 52.
             return QVariant(c.text(QStringLiteral("cliente_1")).left(30));
         },
         .room = 52},
        {.column = 80, .style = Style::Cpi17, .field = QStringLiteral("vlentrada"), .mask = money, .room = 14},
        {.column = 90, .style = Style::Cpi17, .field = QStringLiteral("vlliquido"), .mask = money, .room = 10},
    };
    // Count and sum come from the last search's qryTotal and are not added up again while
    // printing.
    printList(columns, int(qryTotal->FieldByName(QStringLiteral("qtde")).AsInteger()),
              qryTotal->FieldByName(QStringLiteral("total")).AsMoney());
}

TARVELO_REGISTER_WINDOW(TfrmRelDtEntrega)
