/*
 * Turns loading lots into production orders. The upper grid shows the lots of cadlote without an
 * order (qryLotes), the lower one the orders of cados with status 'A' (qryOS). GerarOS1Click()
 * checks the selected lot, asks about assembled stock and passes the lot's listed figures to
 * production::generateOrder. readLists() then refreshes both grids, because a generated order
 * changes both. Double click and Enter open a window on the selected lot or order, and the
 * commands reach their methods through platform::guarded.
 */
#include "stock/production/tfrmgeradoros.h"

#include "app/formlayout.h"
#include "app/windownames.h"
#include "platform/application.h"
#include "platform/data/rowasread.h"
#include "platform/dialogs.h"
#include "stock/production/productionorders.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Each lot with the figures its order is generated from: its orders, the
// quantity of their lines and their value.
constexpr auto kLots = R"(
select cadlote.codlote, cadlote.lote, cadlote.datalote, count(*) qtpedidos,
       ifnull(sum(pedido.vlliquido), 0) vlliquido,
       (select ifnull(sum(pedidoitens.qt), 0)
        from pedidoitens
        join pedidosalvo itens on itens.numped = pedidoitens.numped
        where itens.lote = cadlote.codlote) qtitens
from cadlote
join pedidosalvo pedido on pedido.lote = cadlote.codlote
where cadlote.codos is null
group by cadlote.codlote, cadlote.lote, cadlote.datalote
order by cadlote.codlote)";

// Only status 'A' is listed, so an order leaves this grid once its status moves on.
constexpr auto kGenerated = R"(
select codos, data, lote, qtpedidos, vlliquido, status
from cados
where status = 'A'
order by codos)";

} // namespace

TfrmGeradorOS::TfrmGeradorOS(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(u"frmGeradorOS"_s);
    setWindowTitle(u"Gerado de \"OS\""_s);
    setClientSize(720, 520);
    // qryLotes also carries vlliquido and qtitens, which have no grid column but are read by
    // GerarOS1Click().
    qryLotes = dataset(u"qryLotes"_s, QString::fromLatin1(kLots));
    qryLotes->setShownRows(QStringLiteral("cadlote"), QStringLiteral("codlote"));
    qryOS = dataset(u"qryOS"_s, QString::fromLatin1(kGenerated));
    qryOS->setShownRows(QStringLiteral("cados"), QStringLiteral("codos"));
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setDataset(qryLotes, {gridColumn(u"codlote"_s, u"Código"_s, 70),
                                   gridColumn(u"lote"_s, u"Carregamento"_s, 300),
                                   gridColumn(u"datalote"_s, u"Data"_s, 90),
                                   gridColumn(u"qtpedidos"_s, u"Qtde. Pedidos"_s, 100)});
    DBGrid1->setToolTip(u"Dê um duplo clique para ver os pedidos do lote"_s);
    DBGrid2 = new platform::DBGrid(this);
    DBGrid2->setObjectName(u"DBGrid2"_s);
    DBGrid2->setDataset(qryOS, {gridColumn(u"codos"_s, u"Cód. OS"_s, 70), gridColumn(u"data"_s, u"Data"_s, 90),
                                gridColumn(u"lote"_s, u"Nº Lote"_s, 70),
                                gridColumn(u"qtpedidos"_s, u"Qt. Pedidos"_s, 90),
                                gridColumn(u"vlliquido"_s, u"Valor"_s, 100, u"##,##0.00"_s),
                                gridColumn(u"status"_s, u"Status"_s, 60)});
    PopupMenu1 = new QMenu(DBGrid1);
    GerarOS1 = PopupMenu1->addAction(u"Gerar\"OS\""_s);
    GerarOS1->setObjectName(u"GerarOS1"_s);
    PopupMenu2 = new QMenu(DBGrid2);
    ImprimirOS1 = PopupMenu2->addAction(u"Imprimir \"OS\""_s);
    ImprimirOS1->setObjectName(u"ImprimirOS1"_s);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    LayOutHeaderButtons({btnSair});
    using namespace layout;
    VBox{Group{u"Pedidos Sem \"OS\""_s, DBGrid1}, Group{u"OS's Geradas"_s, DBGrid2}}.attachTo(Panel2);

    onClick(btnSair, &TfrmGeradorOS::btnSairClick);
    for (auto *grid : {DBGrid1, DBGrid2})
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    connect(DBGrid2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu2->popup(DBGrid2->viewport()->mapToGlobal(at)); });
    connect(GerarOS1, &QAction::triggered, this, [this] { platform::guarded([this] { GerarOS1Click(); }); });
    connect(ImprimirOS1, &QAction::triggered, this, [this] { platform::guarded([this] { ImprimirOS1Click(); }); });
    // Gives Enter the same effect as a double click on both grids. The braced list compiles only
    // while both signals have the same signature.
    for (auto signal : {&platform::DBGrid::rowDoubleClicked, &platform::DBGrid::enterPressed}) {
        connect(DBGrid1, signal, this, [this] { platform::guarded([this] { DBGrid1DblClick(); }); });
        connect(DBGrid2, signal, this, [this] { platform::guarded([this] { DBGrid2DblClick(); }); });
    }
    readLists();
}

// Close and Open run each query again. Both lists are read together because a lot that gets its
// order leaves the first and its order enters the second. The selected row is not restored here,
// so callers take what they need from it beforehand.
void TfrmGeradorOS::readLists()
{
    qryLotes->Close();
    qryLotes->Open();
    qryOS->Close();
    qryOS->Open();
}

void TfrmGeradorOS::warn(const QString &text, platform::Icon icon)
{
    platform::MessageBox(this, {.text = text, .title = platform::titles::Atencao, .icon = icon});
}

// Works in a fixed order: a selected lot, a need for unfinished products, the question about
// stock, then the generation. The first two end the method early, so the user is not asked about a
// lot that cannot be generated.
void TfrmGeradorOS::GerarOS1Click()
{
    if (qryLotes->IsEmpty()) {
        warn(u"Não há lote selecionado."_s, platform::Icon::Error);
        return;
    }
    const qint64 lote = qryLotes->FieldByName(u"codlote"_s).AsInteger();
    const QString noRaw = u"Para esse lote não há matéria prima cadastrada nos produtos."_s;
    if (!production::lotHasUnfinishedNeed(lote)) {
        warn(u"Para esse lote não há produtos inacabado cadastrada nos produtos."_s);
        return;
    }
    // No, or closing the question, does not cancel: the order is still generated, only with
    // useAssembled false.
    const bool useAssembled =
        platform::MessageBox(this, {.text = u"Deseja aproveitar o estoque de produtos inacabados já montados da loja?"_s,
                                    .title = platform::titles::Atencao,
                                    .buttons = platform::Button::Yes | platform::Button::No})
        == platform::Button::Yes;
    // The order is generated from the lot as listed: one another desk
    // changed meanwhile is named and the list shows it as it now is.
    const platform::sql::RowAsRead row =
        platform::sql::RowAsRead::of(*qryLotes, QStringLiteral("cadlote"), QStringLiteral("codlote"));
    // The result carries the outcome and, for Changed, the text to show. row is passed by address
    // and is a local, so it stays valid for the whole call. The three figures come from the same
    // listed row that row captures.
    const production::GenerationResult result = production::generateOrder(
        {.row = &row,
         .orders = qryLotes->FieldByName(u"qtpedidos"_s).AsInteger(),
         .items = qryLotes->FieldByName(u"qtitens"_s).AsFloat(),
         .value = qryLotes->FieldByName(u"vlliquido"_s).AsFloat()},
        useAssembled);
    switch (result.outcome) {
    case production::Generation::Generated:
        break;
    // Reads the lists before warning, so the current lot is already on screen behind the message,
    // and returns so that they are not read twice.
    case production::Generation::Changed:
        readLists();
        warn(result.changed);
        return;
    // The need was tested before the question, but the generation reports it again with its own
    // outcome, and the text is the same.
    case production::Generation::NoUnfinished:
        warn(u"Para esse lote não há produtos inacabado cadastrada nos produtos."_s);
        break;
    case production::Generation::NoRawMaterial:
        warn(noRaw);
        break;
    case production::Generation::AlreadyGenerated:
        warn(u"Este lote já tem a sua OS, gerada em outra estação."_s);
        break;
    }
    // Also reached after the refusals above, so a lot that got its order at another workstation
    // leaves the upper list.
    readLists();
}

// The lots listed here have no order yet, so 0 stands in the order's place of ProductionLot and
// only the lot's code is filled.
void TfrmGeradorOS::DBGrid1DblClick()
{
    if (qryLotes->IsEmpty()) {
        warn(u"Não há lote selecionado."_s, platform::Icon::Error);
        return;
    }
    platform::OpenWindowWith(windows::TfrmRelPedOS, this,
                             ProductionLot{0, qryLotes->FieldByName(u"codlote"_s).AsInteger()});
}

// Passes the order's code first and its lot second, the same places DBGrid1DblClick() uses. Both
// lists are read again after the call, so changes made to the order by then show up.
void TfrmGeradorOS::DBGrid2DblClick()
{
    if (qryOS->IsEmpty()) {
        warn(u"Não existe OS selecionada."_s);
        return;
    }
    platform::OpenWindowWith(windows::TfrmRelItensMateria, this,
                             ProductionLot{qryOS->FieldByName(u"codos"_s).AsInteger(),
                                           qryOS->FieldByName(u"lote"_s).AsInteger()});
    readLists();
}

// The question is asked; there is nothing printed for a generated order alone.
void TfrmGeradorOS::ImprimirOS1Click()
{
    if (qryOS->IsEmpty()) {
        warn(u"Não há OS selecionada."_s, platform::Icon::Error);
        return;
    }
    platform::Ask(this, u"Deseja imprimir essa OS?"_s, platform::titles::Atencao);
}

void TfrmGeradorOS::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmGeradorOS)
