/*
 * Lists the orders of cados with status 'P' and finishes the one selected. The constructor binds
 * qryOS to the grid and offers the command in a context menu; FinalizarOS1Click() asks for
 * confirmation, then passes the order to production::finishOrder together with the value the list
 * showed. The step that comes back, or a RowChanged exception, decides which message appears and
 * whether the list is read again.
 */
#include "stock/production/tfrmfinalizaos.h"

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

// An order whose status is no longer 'P' drops out the next time this is read. Orders of the same
// date are listed by descending code.
constexpr auto kStarted = R"(
select codos, data, lote, qtpedidos, vlliquido, usuario, hora, status, usuarioinicio, dtinicio, horainicio
from cados
where status = 'P'
order by data desc, codos desc)";

} // namespace

TfrmFinalizaOS::TfrmFinalizaOS(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(u"frmFinalizaOS"_s);
    setWindowTitle(u"Finalizar \"OS\""_s);
    setClientSize(900, 420);
    qryOS = dataset(u"qryOS"_s, QString::fromLatin1(kStarted));
    qryOS->setShownRows(QStringLiteral("cados"), QStringLiteral("codos"));
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setDataset(qryOS, {gridColumn(u"codos"_s, u"Código"_s, 60), gridColumn(u"data"_s, u"Data"_s, 85),
                                gridColumn(u"lote"_s, u"Lote"_s, 50),
                                gridColumn(u"qtpedidos"_s, u"Qt. Pedidos"_s, 80),
                                gridColumn(u"vlliquido"_s, u"Valor"_s, 90, u"##,##0.00"_s),
                                gridColumn(u"usuario"_s, u"Usuário que abriu"_s, 120),
                                gridColumn(u"hora"_s, u"Hora"_s, 70), gridColumn(u"status"_s, u"Status"_s, 50),
                                gridColumn(u"usuarioinicio"_s, u"Usuário que iniciou"_s, 130),
                                gridColumn(u"dtinicio"_s, u"Dt. Inicio"_s, 85),
                                gridColumn(u"horainicio"_s, u"Hora inicio"_s, 80)});
    PopupMenu1 = new QMenu(DBGrid1);
    FinalizarOS1 = PopupMenu1->addAction(u"Finalizar OS"_s);
    FinalizarOS1->setObjectName(u"FinalizarOS1"_s);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    LayOutHeaderButtons({btnSair});
    using namespace layout;
    VBox{DBGrid1}.attachTo(Panel2);
    onClick(btnSair, &TfrmFinalizaOS::btnSairClick);
    // The requested position is relative to the grid's viewport, so it is mapped from there to the
    // screen; mapping from the grid itself would shift the menu by the header and frame.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    connect(FinalizarOS1, &QAction::triggered, this, [this] { platform::guarded([this] { FinalizarOS1Click(); }); });
    // Opened last, once the grid and the commands are in place.
    qryOS->Open();
}

void TfrmFinalizaOS::FinalizarOS1Click()
{
    // Without a current row there is no codos or value to read, so this test comes before the
    // question.
    if (qryOS->IsEmpty()) {
        platform::MessageBox(this, {.text = u"Não há \"OS\" selecionada."_s,
                                    .title = platform::titles::Atencao,
                                    .icon = platform::Icon::Warning});
        return;
    }
    if (platform::MessageBox(this, {.text = u"Deseja realmente encerrar essa OS?"_s,
                                    .title = platform::titles::Atencao,
                                    .icon = platform::Icon::Question,
                                    .buttons = platform::Button::Yes | platform::Button::No})
        != platform::Button::Yes)
        return;
    // Finished as the list shows the order: changed at another workstation
    // meanwhile, nothing moves and the list shows it as it now is.
    const QVariant codos = qryOS->FieldByName(u"codos"_s).value();
    // The initial value is not what the switch acts on: finishOrder either overwrites it or
    // throws, and the RowChanged handler returns before the switch.
    production::Step step = production::Step::WrongState;
    try {
        // The row is captured as the open list holds it, with no new read in between. The text
        // with the order's code labels vlliquido for the message of a change.
        step = production::finishOrder(platform::sql::RowAsRead::of(*qryOS, u"cados"_s, u"codos"_s)
                                           .figure(u"vlliquido"_s, u"O valor da OS %1"_s.arg(codos.toString())));
    } catch (const platform::sql::RowChanged &changed) {
        // The list is read again before the warning, whose text says that it already shows the
        // current state. codos was copied before the close, so Locate can look for the same order;
        // if its status is no longer 'P', the new list does not contain it.
        qryOS->Close();
        qryOS->Open();
        qryOS->Locate(u"codos"_s, codos);
        platform::Warn(this, changed.message() + u" A lista já mostra a OS como está agora."_s,
                       platform::titles::Atencao);
        return;
    }
    switch (step) {
    case production::Step::Done:
        break;
    // Returns without reading the list again, so the order stays selected as it was.
    case production::Step::Nothing:
        platform::MessageBox(this, {.text = u"Não existem itens a serem atualizados"_s,
                                    .title = platform::titles::Atencao,
                                    .icon = platform::Icon::Information});
        return;
    // Unlike Nothing, this goes on to the new read below, since the list still shows an order that
    // another workstation has finished.
    case production::Step::WrongState:
        platform::MessageBox(this, {.text = u"Esta OS já foi finalizada em outra estação; o estoque não foi "
                                            "movimentado de novo."_s,
                                    .title = platform::titles::Atencao,
                                    .icon = platform::Icon::Warning});
        break;
    }
    // Reached after Done and WrongState; running the query again takes the finished order off the
    // list.
    qryOS->Close();
    qryOS->Open();
}

void TfrmFinalizaOS::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmFinalizaOS)
