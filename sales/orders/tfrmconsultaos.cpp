/*
 * Shows an order's lines with the production stages of the line chosen, and lets the user weigh,
 * close or delete stages or restart the whole order. Moving in the lines query fires
 * lineChanged(), which reads the stages, so reading the lines again refreshes both grids. Deleting
 * one stage or one line's stages goes ahead only if they are still as displayed, while closing and
 * restarting run in transactions repeated on conflict. A second window edits two text fields of
 * one order and writes them when the user leaves.
 */
#include "sales/orders/tfrmconsultaos.h"

#include "app/charcase.h"
#include "app/formlayout.h"
#include "app/helddocument.h"
#include "app/leavewriting.h"
#include "app/logincontext.h"
#include "app/windownames.h"
#include "core/sales/lostorder.h"
#include "platform/connection.h"
#include "platform/data/rowasread.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/wayout.h"
#include "sales/salesqueries.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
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

// Takes the column by value and returns the changed copy, so it can wrap a gridColumn() call
// inside a column list.
platform::GridColumn boldColumn(platform::GridColumn column)
{
    column.bold = true;
    return column;
}

// The labour index as charged: by the weight out when there is one, else by
// the weight in.
constexpr auto kLines = R"(
select pedidoitens.numped, pedidoitens.tiposervico, pedidoitens.codprod, pedidoitens.codcli,
       pedidoitens.obs, pedidoitens.qt, pedidoitens.punit, pedidoitens.kgentrada,
       pedidoitens.kgsaida, pedidoitens.vldesc, pedidoitens.coditem, pedidoitens.vlliq,
       pedidoitens.ptabela, pedidoitens.indice, pedidoitens.indmaodeobra indMaodeObraDoPedido,
       pedidoitens.vlliq / pedidoitens.qt unitario, cadprod.descricao, cadprod.indouro,
       cadprod.indbanho, cadprod.indmaodeobra, cadprod.referencia, cadprod.und, cadprod.cormiudeza,
       ifnull(pedidoitens.vlliq / pedidoitens.kgsaida / pedidoitens.indice - cadprod.indbanho,
              pedidoitens.vlliq / pedidoitens.kgentrada / pedidoitens.indice - cadprod.indbanho)
           MObraAlterado
from pedidoitens
join cadprod on cadprod.codprod = pedidoitens.codprod
join pedido on pedido.numped = pedidoitens.numped
where pedidoitens.numped = :numped
order by pedidoitens.coditem)";

// The time since the stage began in hours, minutes and seconds, written
// out from the seconds: a TIME stops at 838:59:59 (about 35 days), and a
// stage left open longer would show that instead of its own time.
constexpr auto kStages = R"(
select codSituacao, reparticao, status, DataHoraInicio, DataHoraFim,
       concat(if(s.segundos < 0, '-', ''), if(abs(s.segundos) < 36000, '0', ''), abs(s.segundos) div 3600,
              ':', lpad(abs(s.segundos) div 60 % 60, 2, '0'), ':', lpad(abs(s.segundos) % 60, 2, '0')) tempo,
       timestampdiff(day, DataHoraInicio, current_date) dias,
       pesoEntrada, pesoSaida, usuariofinalizacao, usuario
from (select codSituacao, reparticao, status, DataHoraInicio, DataHoraFim, pesoEntrada, pesoSaida,
             usuariofinalizacao, usuario, timestampdiff(second, DataHoraInicio, current_timestamp) segundos
      from situacao
      where codItem = :coditem) s
order by codSituacao)";

// The editor's own read of one stage. kStages mixes in calculated columns from a derived table, so
// the weights are edited through this plain row of situacao instead.
constexpr auto kStage = R"(
select *
from situacao
where codSituacao = :codsituacao)";

// Deletes by key alone, without looking at the stage's state. Both callers run it through
// runOverRowAsRead(), which does the comparing.
constexpr auto kDeleteStage = R"(
delete from situacao
where codSituacao = :codsituacao)";

// Only an open passage is closed; one closed before keeps its history.
constexpr auto kCloseStage = R"(
update situacao
set codusurfinalizacao = :codusur,
    usuariofinalizacao = :usuario,
    DataHoraFim = current_timestamp,
    status = 'FINALIZADO'
where usuariofinalizacao is null
  and codSituacao = :codsituacao)";

// The time in the stage within what a TIME holds (838:59:59): a stage left
// open more than about 35 days keeps that most and its whole days, where
// the time itself would be refused by the server and the stage left open.
constexpr auto kStageTime = R"(
update situacao
set DiasDemora = timestampdiff(day, DataHoraInicio, current_date),
    permanencia = sec_to_time(least(greatest(
        timestampdiff(second, DataHoraInicio, current_timestamp), 0), 3020399))
where codSituacao = :codsituacao)";

// The order's lines first, then their stages by line: as "codItem in
// (select ...)" the server reads and locks every stage of every order.
constexpr auto kDeleteOrder = R"(
delete s
from pedidoitens i straight_join situacao s on s.codItem = i.coditem
where i.numped = :numped)";

// Every line back in the first stage, its weight in from grams to kilos.
constexpr auto kRestart = R"(
insert into situacao
    (codUsuario, numped, codcli, codItem, usuario, status, DataHoraInicio, pesoEntrada, reparticao,
     codReparticao)
select :codusur, numped, codcli, coditem, :usuario, 'INICIADO', current_timestamp, kgentrada / 1000,
       'RECEBIMENTO', 1
from pedidoitens
where numped = :numped
order by coditem)";

// The whole row is read because the conditions window uses more than the two fields it edits:
// numped and Estatistica are needed to find out whether the order was lost elsewhere.
constexpr auto kOrder = R"(
select *
from pedido
where numped = :numped)";

// Three decimals are always written, also for whole numbers, and the part after the semicolon
// gives negative values their minus sign.
const QString kWeight = QStringLiteral("#,##0.000;-#,##0.000");

// The popup lists its entries in the order they were added to the owner, so the sequence of
// menuItem() and separator() calls is the menu's layout.
QAction *menuItem(QWidget *owner, const char *name, const QString &caption)
{
    auto *a = new QAction(caption, owner);
    a->setObjectName(QString::fromLatin1(name));
    owner->addAction(a);
    return a;
}

void separator(QWidget *owner)
{
    auto *s = new QAction(owner);
    s->setSeparator(true);
    owner->addAction(s);
}

// Every float of the dataset in three decimals.
void weightsFormat(platform::Query *query, std::initializer_list<const char *> fields)
{
    for (const char *field : fields)
        query->setDisplayFormat(text(field), kWeight);
}

// The stage the grid's current row shows, as read: its state, its end and
// its weights, told by name with the stage's.
platform::sql::RowAsRead stageAsShown(const platform::Query &stages)
{
    // Starts with a space because it is appended to the captions below: a stage named RECEBIMENTO
    // gives "O peso de entrada da etapa RECEBIMENTO".
    const QString stage =
        QStringLiteral(" da etapa %1").arg(stages.FieldByName(QStringLiteral("reparticao")).AsString().trimmed());
    auto row = platform::sql::RowAsRead::byKey(QStringLiteral("situacao"), QStringLiteral("codSituacao"),
                                               stages.FieldByName(QStringLiteral("codSituacao")).value());
    // A change in any of these four counts as a change of the stage: status and DataHoraFim reveal
    // a closing, the two weights a weighing. All four must be columns of kStages, since they are
    // read from the grid's query.
    for (const char *column : {"status", "DataHoraFim", "pesoEntrada", "pesoSaida"})
        row.with(QString::fromLatin1(column), stages.FieldByName(QString::fromLatin1(column)).value());
    row.figure(QStringLiteral("pesoEntrada"), QStringLiteral("O peso de entrada") + stage)
        .figure(QStringLiteral("pesoSaida"), QStringLiteral("O peso de saída") + stage);
    return row;
}

} // namespace

TfrmConsultaOS::TfrmConsultaOS(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmConsultaOS"));
    setWindowTitle(QStringLiteral("Consulta Situação da O.S"));
    // The controls must exist before they are placed and connected, as the later two calls use the
    // pointers set here. No data is read yet; that waits for prepare().
    createControls();
    layOut();
    connectHandlers();
}

void TfrmConsultaOS::createControls()
{
    qryLista = dataset(QStringLiteral("qryLista"), text(kLines));
    qryLista->setShownRows(QStringLiteral("pedidoitens"), QStringLiteral("coditem"));
    weightsFormat(qryLista, {"qt", "punit", "kgentrada", "kgsaida", "vldesc", "vlliq", "ptabela",
                             "indice", "indMaodeObraDoPedido", "unitario", "indouro", "indbanho",
                             "indmaodeobra", "MObraAlterado"});
    qrySituacao = dataset(QStringLiteral("qrySituacao"), text(kStages));
    qrySituacao->setShowsNoRows(QStringLiteral("valores que o servidor calcula"));
    weightsFormat(qrySituacao, {"pesoEntrada", "pesoSaida"});
    // Holds just the stage being weighed, apart from the grid's query, so the grid can be read
    // again without touching the editor's row.
    tblSituacao = dataset(QStringLiteral("tblSituacao"), text(kStage));
    tblSituacao->setUpdateTable(QStringLiteral("situacao"));
    weightsFormat(tblSituacao, {"pesoEntrada", "pesoSaida"});

    btnSair = HeaderButton("btnSair", QStringLiteral("Sair [ESC]"), 6);
    DBGrid3 = new platform::DBGrid(this);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    DBGrid3->setDataset(
        qryLista,
        {gridColumn(QStringLiteral("referencia"), QStringLiteral("REFERENCIA"), 90),
         gridColumn(QStringLiteral("descricao"), QStringLiteral("DESCRIÇÃO"), 200),
         boldColumn(gridColumn(QStringLiteral("tiposervico"), QStringLiteral("TIPO"), 90)),
         gridColumn(QStringLiteral("obs"), QStringLiteral("OBS"), 120),
         gridColumn(QStringLiteral("und"), QStringLiteral("UND"), 40),
         gridColumn(QStringLiteral("kgentrada"), QStringLiteral("KG.ENTRADA"), 80),
         gridColumn(QStringLiteral("kgsaida"), QStringLiteral("KG.SAIDA"), 80),
         gridColumn(QStringLiteral("indbanho"), QStringLiteral("BANHO"), 70),
         gridColumn(QStringLiteral("indMaodeObraDoPedido"), QStringLiteral("M.OBRA"), 70),
         gridColumn(QStringLiteral("punit"), QStringLiteral("UNIT./GR"), 80),
         gridColumn(QStringLiteral("vlliq"), QStringLiteral("TOTAL"), 90)});
    DBGrid2 = new platform::DBGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataset(
        qrySituacao,
        {gridColumn(QStringLiteral("reparticao"), QStringLiteral("REPARTIÇÃO"), 120),
         gridColumn(QStringLiteral("status"), QStringLiteral("STATUS"), 90),
         gridColumn(QStringLiteral("DataHoraInicio"), QStringLiteral("INÍCIO"), 130),
         gridColumn(QStringLiteral("DataHoraFim"), QStringLiteral("FIM"), 130),
         gridColumn(QStringLiteral("dias"), QStringLiteral("DIA(S)"), 50),
         gridColumn(QStringLiteral("tempo"), QStringLiteral("TEMPO"), 80),
         gridColumn(QStringLiteral("pesoEntrada"), QStringLiteral("PESO ENTRADA"), 90),
         gridColumn(QStringLiteral("pesoSaida"), QStringLiteral("PESO SAÍDA"), 90),
         gridColumn(QStringLiteral("usuario"), QStringLiteral("INICIALIZADOR"), 100),
         gridColumn(QStringLiteral("usuariofinalizacao"), QStringLiteral("FINALIZADOR"), 100)});

    ApagarItem1 = menuItem(DBGrid3, "ApagarItem1", QStringLiteral("APAGAR PRODUÇÃO DESSE ITEM"));
    separator(DBGrid3);
    ApagarOS1 = menuItem(DBGrid3, "ApagarOS1", QStringLiteral("APAGAR PRODUÇÃO DA \"OS\""));
    separator(DBGrid3);
    ReiniciarProducao1 =
        menuItem(DBGrid3, "ReiniciarProducao1", QStringLiteral("REINICIAR PRODUÇÃO"));
    Excluir1 = menuItem(DBGrid2, "Excluir1", QStringLiteral("EXCLUIR"));
    separator(DBGrid2);
    Encerrar1 = menuItem(DBGrid2, "Encerrar1", QStringLiteral("ENCERRAR"));
    for (QWidget *grid : {static_cast<QWidget *>(DBGrid3), static_cast<QWidget *>(DBGrid2)})
        grid->setContextMenuPolicy(Qt::ActionsContextMenu);

    Panel4 = new QFrame(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFrameShape(QFrame::Box);
    // Both edits are bound to tblSituacao, so what is typed stays in that dataset's edit until
    // btnSalvarClick() posts it or btnFecharClick() cancels it.
    DBEdit1 = boundEdit("DBEdit1", tblSituacao, QStringLiteral("pesoEntrada"));
    DBEdit2 = boundEdit("DBEdit2", tblSituacao, QStringLiteral("pesoSaida"));
    btnSalvar = button("btnSalvar", QStringLiteral("Salvar"), 2);
    btnFechar = button("btnFechar", QStringLiteral("X"));
}

void TfrmConsultaOS::layOut()
{
    setClientSize(1120, 640);
    LayOutHeaderButtons({btnSair});
    using namespace layout;
    auto *Panel5 = new QLabel(QStringLiteral("EDIÇÃO DE LANÇAMENTO"), Panel4);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    VBox{HBox{Panel5, Stretch{}, btnFechar},
         Form{{u"PESO DE ENTRADA", DBEdit1}, {u"PESO DE SAÍDA", DBEdit2}},
         HBox{Stretch{}, btnSalvar}}
        .attachTo(Panel4);
    auto *Panel3 = new QLabel(QStringLiteral("EXTRATO DA O.S"), this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setAlignment(Qt::AlignCenter);
    // The editor beside the passages takes only its own room.
    Panel4->setMaximumWidth(Panel4->sizeHint().width() + 80);
    VBox{DBGrid3, Panel3, HBox{DBGrid2, Panel4}}.attachTo(Panel2);
    // Hidden only after its width was worked out and it was put in the layout. DBGrid2DblClick()
    // shows it when a stage is to be edited.
    Panel4->hide();
}

void TfrmConsultaOS::connectHandlers()
{
    onClick(btnSair, &TfrmConsultaOS::btnSairClick);
    onClick(btnSalvar, &TfrmConsultaOS::btnSalvarClick);
    onClick(btnFechar, &TfrmConsultaOS::btnFecharClick);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    // Makes a slot out of a handler without parameters and runs it through platform::guarded().
    // The inner function copies both the window pointer and the handler, so it stays valid after
    // connectHandlers() has returned.
    const auto guardedSlot = [this](void (TfrmConsultaOS::*handler)()) {
        return [this, handler] { platform::guarded([this, handler] { (this->*handler)(); }); };
    };
    connect(ApagarItem1, &QAction::triggered, this, guardedSlot(&TfrmConsultaOS::ApagarItem1Click));
    connect(ApagarOS1, &QAction::triggered, this, guardedSlot(&TfrmConsultaOS::ApagarOS1Click));
    connect(ReiniciarProducao1, &QAction::triggered, this,
            guardedSlot(&TfrmConsultaOS::ReiniciarProducao1Click));
    connect(Excluir1, &QAction::triggered, this, guardedSlot(&TfrmConsultaOS::Excluir1Click));
    connect(Encerrar1, &QAction::triggered, this, guardedSlot(&TfrmConsultaOS::Encerrar1Click));
    // Double click and Enter lead to the same handler, so the weights can be opened from the
    // keyboard as well.
    connect(DBGrid2, &platform::DBGrid::rowDoubleClicked, this,
            guardedSlot(&TfrmConsultaOS::DBGrid2DblClick));
    connect(DBGrid2, &platform::DBGrid::enterPressed, this,
            guardedSlot(&TfrmConsultaOS::DBGrid2DblClick));
    // The passages follow the line chosen, also when the lines are read again.
    connect(qryLista, &platform::Query::scrolled, this, guardedSlot(&TfrmConsultaOS::lineChanged));
}

void TfrmConsultaOS::prepare(const ChosenOrder &order)
{
    // Must be set before the lines are read, as reopenLines() binds this member. It also stays the
    // order that ApagarOS1Click() and ReiniciarProducao1Click() work on.
    m_numped = order.numped.toLongLong();
    reopenLines();
    // Called outright as well, so the stages match the new order without depending on a scroll
    // signal, for example when the order has no lines.
    lineChanged();
}

void TfrmConsultaOS::reopenLines()
{
    reopen(qryLista, {{"numped", m_numped}});
}

// Gives a null value when the lines are closed or empty. ApagarItem1Click() stops on it, while
// lineChanged() passes it on.
QVariant TfrmConsultaOS::currentLine() const
{
    if (!qryLista->Active() || qryLista->IsEmpty())
        return {};
    return qryLista->FieldByName(QStringLiteral("coditem")).value();
}

// The same rule for the stages: null means that no stage is selected, and the handlers that need
// one return without asking anything.
QVariant TfrmConsultaOS::currentStage() const
{
    if (!qrySituacao->Active() || qrySituacao->IsEmpty())
        return {};
    return qrySituacao->FieldByName(QStringLiteral("codSituacao")).value();
}

void TfrmConsultaOS::lineChanged()
{
    // With no current line the parameter is null. A comparison with null matches no row in SQL, so
    // the grid empties instead of keeping the stages of the line before.
    reopen(qrySituacao, {{"coditem", currentLine()}});
}

bool TfrmConsultaOS::asked(const QString &question)
{
    return platform::Ask(nullptr, question, platform::titles::Atencao);
}

// ---------------------------------------------------------------- the weights

void TfrmConsultaOS::DBGrid2DblClick()
{
    const QVariant stage = currentStage();
    if (stage.isNull())
        return;
    // Keeps the user from choosing another stage in this grid while one is being edited. Both ways
    // out of the editor, saving and closing, must enable it again.
    DBGrid2->setEnabled(false);
    Panel4->show();
    // Read from the server at this moment, so the editor starts from the stored weights even if
    // the grid's are older.
    reopen(tblSituacao, {{"codsituacao", stage}});
    // A stage deleted meanwhile gives no row, and the dataset then stays out of the Edit state,
    // which btnSalvarClick() tests before it posts.
    if (!tblSituacao->IsEmpty())
        tblSituacao->Edit();
    DBEdit1->setFocus();
}

// Both weights go in one write, or neither: a refused save keeps the editor
// open with what was typed.
void TfrmConsultaOS::btnSalvarClick()
{
    // Remembered before the stages are read again, because that moves the grid's cursor and the
    // key is needed to return to this stage.
    const QVariant stage = tblSituacao->FieldByName(QStringLiteral("codSituacao")).value();
    if (tblSituacao->State() == platform::DatasetState::Edit && !tblSituacao->Post())
        return;
    DBGrid2->setEnabled(true);
    // The grid has its own query, so the weights just posted appear there only after this new
    // read.
    lineChanged();
    qrySituacao->Locate(QStringLiteral("codSituacao"), stage);
    Panel4->hide();
}

void TfrmConsultaOS::btnFecharClick()
{
    DBGrid2->setEnabled(true);
    Panel4->hide();
    // Drops what was typed before the dataset is closed. Nothing was written, so the grid is not
    // read again.
    tblSituacao->Cancel();
    tblSituacao->Close();
}

// ---------------------------------------------------------------- the stages

void TfrmConsultaOS::Excluir1Click()
{
    const QVariant stage = currentStage();
    if (stage.isNull() || !asked(QStringLiteral("Deseja excluir?")))
        return;
    // Only the stage as the grid shows it: one finished, weighed or deleted
    // at another workstation meanwhile is told, kept, and shown as it now is.
    try {
        // The recorded row is compared with the stored one and the delete runs only if they agree;
        // a difference arrives as RowChanged. The record is built after the question was answered,
        // from the same grid row.
        platform::sql::runOverRowAsRead(stageAsShown(*qrySituacao),
                                        [&] { run(kDeleteStage, {{"codsituacao", stage}}); });
    } catch (const platform::sql::RowChanged &changed) {
        // The stages are read first and the cursor put back, so the warning appears over the
        // present values. If the stage is gone, there is nothing to return to.
        lineChanged();
        qrySituacao->Locate(QStringLiteral("codSituacao"), stage);
        platform::Warn(this, changed.message(), platform::titles::Atencao);
        return;
    }
    lineChanged();
}

void TfrmConsultaOS::Encerrar1Click()
{
    const QVariant stage = currentStage();
    if (stage.isNull() || !asked(QStringLiteral("Deseja FINALIZAR?")))
        return;
    // A conflict with another workstation runs the closing again whole.
    platform::retryOnConflict(nullptr, [&] {
        // The closing and its duration are committed together, so no stage is left finished
        // without its time.
        platform::Transaction transaction;
        // Zero rows changed means the stage was closed before, and its recorded duration must not
        // be counted again up to now. For a stage just closed, 90000 seconds are stored as
        // 25:00:00, while 4000000 seconds are cut to 3020399, which is 838:59:59.
        if (run(kCloseStage, {{"codusur", DigitsOnly(CurrentUserCode).toLongLong()},
                              {"usuario", CurrentLogin},
                              {"codsituacao", stage}}) > 0)
            run(kStageTime, {{"codsituacao", stage}});
        transaction.commit();
    });
    // Also shows the closing made by another workstation when this one changed nothing.
    lineChanged();
    qrySituacao->Locate(QStringLiteral("codSituacao"), stage);
}

// ---------------------------------------------------------------- the lines

void TfrmConsultaOS::ApagarItem1Click()
{
    const QVariant line = currentLine();
    if (line.isNull() || !asked(QStringLiteral("Apagar a produção desse item?")))
        return;
    // Only the production as the stages grid shows it: a stage finished,
    // weighed or deleted at another workstation meanwhile is told, nothing
    // goes, and the grids show the stages as they now are; a stage begun
    // there meanwhile is that workstation's, and stays.
    using platform::sql::RowAsRead;
    // Filled before anything is deleted and used twice: to compare the stages with the stored
    // ones, and as the list of keys to delete.
    QList<RowAsRead> stages;
    // The walk below moves the grid's cursor to the end, so the stage it was on is remembered here
    // and found again afterwards.
    const QVariant shownStage = currentStage();
    if (qrySituacao->Active()) {
        for (qrySituacao->First(); !qrySituacao->Eof(); qrySituacao->Next())
            stages.append(stageAsShown(*qrySituacao));
        qrySituacao->Locate(QStringLiteral("codSituacao"), shownStage);
    }
    try {
        // The whole list goes in one call, so a single changed stage stops the deletion for the
        // entire line. A line without stages passes an empty list, and the loop then deletes
        // nothing.
        platform::sql::runOverRowAsRead(stages, {}, [&] {
            for (const RowAsRead &stage : stages)
                run(kDeleteStage, {{"codsituacao", stage.key}});
        });
    } catch (const platform::sql::RowChanged &changed) {
        // Reading the lines again puts the cursor elsewhere, so the line is located before its
        // stages are read for the grid below.
        reopenLines();
        qryLista->Locate(QStringLiteral("coditem"), line);
        lineChanged();
        platform::Warn(this, changed.message(), platform::titles::Atencao);
        return;
    }
    // No lineChanged() here: the scroll signal of the lines query brings the stages up to date.
    reopenLines();
    qryLista->Locate(QStringLiteral("coditem"), line);
}

void TfrmConsultaOS::ApagarOS1Click()
{
    if (!asked(QStringLiteral("Apagar a produção dessa \"OS\"?")))
        return;
    // Removes stages only: the statement joins through the order's lines but deletes from the
    // alias s, so the lines stay. Unlike the deletion for one item, it does not compare with what
    // is on screen and takes stages begun elsewhere too.
    run(kDeleteOrder, {{"numped", m_numped}});
    reopenLines();
}

void TfrmConsultaOS::ReiniciarProducao1Click()
{
    if (!asked(QStringLiteral("Reiniciar produção?")))
        return;
    platform::retryOnConflict(nullptr, [this] {
        platform::Transaction transaction;
        // The old stages must go first, since the same delete run after the insert would remove
        // the new ones as well. Sharing a transaction means a failed insert does not leave the
        // order without stages.
        run(kDeleteOrder, {{"numped", m_numped}});
        // Adds one open stage per line: an order with three lines gets three, and a line whose
        // kgentrada is 2500 starts with a weight in of 2.5.
        run(kRestart, {{"codusur", DigitsOnly(CurrentUserCode).toLongLong()},
                       {"usuario", CurrentLogin},
                       {"numped", m_numped}});
        transaction.commit();
    });
}

void TfrmConsultaOS::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmConsultaOS)

// ---------------------------------------------------------------- the proposal's conditions

TfrmCondicaoPagamento::TfrmCondicaoPagamento(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmCondicaoPagamento"));
    setWindowTitle(QStringLiteral("Condições da Propósta"));
    // Opened by prepare() with one order. The window works on this single row and writes its
    // changes to pedido.
    tblPedido = dataset(QStringLiteral("tblPedido"), text(kOrder));
    tblPedido->setUpdateTable(QStringLiteral("pedido"));
    DBEdit1 = boundEdit("DBEdit1", tblPedido, QStringLiteral("PrazoEntrega"), 40);
    DBEdit2 = boundEdit("DBEdit2", tblPedido, QStringLiteral("CondicaoPagamento"), 40);
    for (QLineEdit *e : {DBEdit1, DBEdit2})
        setCharCase(e, CharCase::Upper);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair [ESC]"), 6);
    // In this window the name belongs to the label showing the order number; the number itself is
    // read from tblPedido when needed.
    m_numped = label("lblNumped");
    auto *caption = new QLabel(QStringLiteral("PEDIDO:"), Panel1);
    auto *header = new QHBoxLayout(Panel1);
    header->addWidget(caption);
    header->addWidget(m_numped);
    header->addStretch(1);
    header->addWidget(btnSair);
    setClientSize(520, 120);
    using namespace layout;
    Form{{u"PRAZO ENTREGA:", DBEdit1}, {u"CONDIÇÃO DE PAGAMENTO:", DBEdit2}}.attachTo(Panel2);
    onClick(btnSair, &TfrmCondicaoPagamento::btnSairClick);
    // Its "Sair" writes what was typed: it finishes the field first.
    platform::markWrites(btnSair);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    // The order deleted, cancelled, or billed and split elsewhere while its
    // conditions are typed: nothing is left to write them to, and the window
    // closes.
    helddocument::hold(this, [this] {
        // False leaves the window as it is. Without an edit in progress there is no typed text to
        // lose, so the order is not looked up.
        if (!tblPedido->Editing())
            return false;
        const orders::LostOrder lost =
            orders::lostElsewhere(tblPedido->FieldByName(QStringLiteral("numped")).AsInteger(),
                                  tblPedido->FieldByName(QStringLiteral("Estatistica")).AsString() == u"S");
        // Empty words mean the order is still there to be written. An order already closed when it
        // was opened is left alone unless it is gone altogether; otherwise the window would shut
        // on a state the user had from the start.
        if (lost.words.isEmpty() || (!lost.gone && m_closedWhenRead))
            return false;
        // The edit is dropped before the warning and before close(), so leaving does not try to
        // write to an order that can no longer take it.
        tblPedido->Cancel();
        tblPedido->Close();
        platform::Warn(this, lost.words, platform::titles::Atencao);
        close();
        return true;
    });
}

void TfrmCondicaoPagamento::prepare(const ChosenOrder &order)
{
    reopen(tblPedido, {{"numped", order.numped.toLongLong()}});
    // Shown even if the order is not found; in that case the method returns below and the fields
    // never enter editing.
    m_numped->setText(order.numped.toString());
    if (tblPedido->IsEmpty())
        return;
    // Recorded before Edit(), because the check set up in the constructor starts comparing as soon
    // as the dataset is being edited and relies on this value.
    m_closedWhenRead = !orders::lostElsewhere(order.numped.toLongLong(),
                                              tblPedido->FieldByName(QStringLiteral("Estatistica")).AsString() == u"S")
                            .words.isEmpty();
    tblPedido->Edit();
}

void TfrmCondicaoPagamento::btnSairClick()
{
    // Stay keeps the window open with its text. Any other outcome means the edit was settled, and
    // the window may go.
    if (leaving::writeOrAsk(this, {tblPedido}) == leaving::Outcome::Stay)
        return;
    // Closed before the window, so the check for a lost order finds no edit in progress while the
    // window is closing.
    tblPedido->Close();
    close();
}

TARVELO_REGISTER_WINDOW(TfrmCondicaoPagamento)
