/*
 * Shows the sales orders of one lot with their count and total. The constructor only lays out the
 * window and leaves the query closed, since the lot is not yet known. prepare then receives the
 * ProductionLot, opens the list for its lote and fills the three labels from a second query.
 */
#include "stock/production/tfrmrelpedos.h"

#include "app/formlayout.h"
#include "app/windownames.h"
#include "platform/numbers/format.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

constexpr auto kOrders = R"(
select pedido.numped, pedido.dtpedido, pedido.codcli, cadcliente.cliente, pedido.vlliquido
from pedidosalvo pedido
join cadcliente on cadcliente.codcli = pedido.codcli
where pedido.lote = :lote
order by cadcliente.cliente)";

// Uses the same join and condition as kOrders, so the sum and count cover the orders listed. With
// aggregates and no grouping it returns one row even for an empty lot, where the sum is null and
// ifnull makes it 0. Orders of 100 and 50.5 give 150.5 and 2.
constexpr auto kTotals = R"(
select ifnull(sum(pedido.vlliquido), 0), count(*), (select lote from cadlote where codlote = :lote)
from pedidosalvo pedido
join cadcliente on cadcliente.codcli = pedido.codcli
where pedido.lote = :lote)";

} // namespace

TfrmRelPedOS::TfrmRelPedOS(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(u"frmRelPedOS"_s);
    setWindowTitle(u"Relação de Pedids da OS"_s);
    setClientSize(640, 420);
    qryPedidos = dataset(u"qryPedidos"_s, QString::fromLatin1(kOrders));
    qryPedidos->setShownRows(QStringLiteral("pedido"), QStringLiteral("numped"));
    const auto shown = [this](const char *name, int width) {
        QLabel *l = label(name);
        l->setMinimumWidth(width);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return l;
    };
    lblLote = shown("lblLote", 240);
    lblTotal = shown("lblTotal", 110);
    lblQtde = shown("lblQtde", 60);
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setDataset(qryPedidos, {gridColumn(u"numped"_s, u"Pedido"_s, 70),
                                     gridColumn(u"dtpedido"_s, u"Dt. Pedido"_s, 90),
                                     gridColumn(u"codcli"_s, u"Código"_s, 70),
                                     gridColumn(u"cliente"_s, u"Cliente"_s, 260),
                                     gridColumn(u"vlliquido"_s, u"Total"_s, 100, u"##,##0.00"_s)});
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    LayOutHeaderButtons({btnSair});
    using namespace layout;
    VBox{Form{{u"Pedidos do Lote...:", lblLote},
              {u"Total dos Pedidos:", lblTotal, u"Qtde. de Pedidos:", lblQtde}},
         DBGrid1}
        .attachTo(Panel2);
    onClick(btnSair, &TfrmRelPedOS::btnSairClick);
}

void TfrmRelPedOS::prepare(const ProductionLot &lot)
{
    // Closed first, so that a lot can be bound again when an earlier call has left the query open.
    qryPedidos->Close();
    qryPedidos->bind(u"lote"_s, lot.lote).Open();
    platform::Query totals(nullptr);
    totals.setSql(QString::fromLatin1(kTotals));
    totals.bind(u"lote"_s, lot.lote).Open();
    // The totals are read by position: 0 is the sum, 1 the count and 2 the lote text of the
    // cadlote row. A change to the select list of kTotals must be followed here.
    lblTotal->setText(platform::FormatFloat(u"##,##0.00"_s, totals.fieldAt(0).AsFloat()));
    lblQtde->setText(totals.fieldAt(1).AsString());
    lblLote->setText(totals.fieldAt(2).AsString());
}

void TfrmRelPedOS::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmRelPedOS)
