/*
 * Puts saved orders on an open load and takes them off again. One tab lists the orders without a
 * load, the other those of the load chosen in the box; m_codlote, m_nome and m_codfunc hold that
 * choice, and an m_codlote of 0 means none. Agrupar and Liberar move an order through the loads
 * functions and then read both lists again. setCurrentLoad copies the choice into the shared
 * CodLoteAtual, NomeLoteAtual and CodFuncLoteAtual before a main window command runs from the
 * pop-up menu. A panel under the tabs edits the chosen load's note.
 */
#include "sales/loads/tfrmmotagemlote.h"

#include "app/actionlist.h"
#include "app/charcase.h"
#include "app/formlayout.h"
#include "app/helddocument.h"
#include "app/refreshingcombo.h"
#include "app/tfrmpincipal.h"
#include "app/windownames.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/numbers/format.h"
#include "sales/loads/loads.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Saved orders of every kind qualify; billed ones only while the box asks
// for them. The sales order screens write 0 for "no load", the others null.
constexpr auto kWithoutLoad = R"sql(
select p.numped, p.codcli, p.dtpedido, c.cliente, p.vlliquido, p.dtfatura
from pedidosalvo p
join cadcliente c on c.codcli = p.codcli
where (p.lote is null or p.lote = 0)
  and (:faturados = 1 or p.dtfatura is null)
  and c.cliente like :cliente
order by p.numped desc, c.cliente)sql";

constexpr auto kOfLoad = R"sql(
select p.numped, p.codcli, p.vlliquido, p.dtpedido, c.cliente
from pedidosalvo p
join cadcliente c on c.codcli = p.codcli
where p.lote = :lote
order by c.cliente, p.numped)sql";

// codlote is selected beside the note because it is the key the update goes by, and the code told
// to the user when the load is gone.
constexpr auto kObservations = "select codlote, obs from cadlote where codlote = :codlote";

const QString kMoney = u"##,##0.00"_s;

// Both grids use these columns, so kWithoutLoad and kOfLoad must each go on selecting all five
// fields.
QList<GridColumn> orderColumns()
{
    return {gridColumn(u"numped"_s, u"Pedido"_s, 70), gridColumn(u"dtpedido"_s, u"Data"_s, 80),
            gridColumn(u"codcli"_s, u"Cód. Cliente"_s, 80), gridColumn(u"cliente"_s, u"Cliente"_s, 280),
            gridColumn(u"vlliquido"_s, u"Valor"_s, 100, kMoney)};
}

} // namespace

TfrmMotagemLote::TfrmMotagemLote(QWidget *owner) : TfrmModelo(owner)
{
    setWindowTitle(u"Montagem de Lote"_s);
    createControls();
    layOut();
    connectHandlers();
    readLoads();
    readOrdersWithoutLoad();
    // The load whose note is being typed cancelled at another workstation:
    // said so at the next press, the note's panel closed and the open
    // loads read again.
    helddocument::hold(this, [this] {
        // Nothing is done unless a note is being edited and its row has gone.
        if (!qryObs->Editing() || !helddocument::editedRowGone(qryObs))
            return false;
        // Read before Cancel and Close, as the closed dataset has no row left to take the code
        // from.
        const qint64 gone = qryObs->FieldByName(u"codlote"_s).AsInteger();
        qryObs->Cancel();
        qryObs->Close();
        pnlObs->hide();
        readLoads();
        Warn(this, loads::loadGone(gone), titles::Atencao);
        return true;
    });
}

// The three values are shared with other windows; cleared here, they do not leave a load current
// once this window is gone.
TfrmMotagemLote::~TfrmMotagemLote()
{
    CodLoteAtual = u"0"_s;
    NomeLoteAtual.clear();
    CodFuncLoteAtual = u"0"_s;
}

void TfrmMotagemLote::createControls()
{
    qryLotes = dataset(u"qryLotes"_s, QString::fromLatin1(loads::kOpenLoadsByCode));
    qryLotes->setShownRows(QStringLiteral("cadlote"), QStringLiteral("codlote"));
    qrySemLote = dataset(u"qrySemLote"_s, QString::fromLatin1(kWithoutLoad));
    qrySemLote->setShownRows(QStringLiteral("pedido"), QStringLiteral("numped"),
                             QStringLiteral("p"));
    qryDoLote = dataset(u"qryDoLote"_s, QString::fromLatin1(kOfLoad));
    qryDoLote->setShownRows(QStringLiteral("pedido"), QStringLiteral("numped"),
                            QStringLiteral("p"));
    qryObs = dataset(u"qryObs"_s, QString::fromLatin1(kObservations));
    qryObs->setUpdateTable(u"cadlote"_s, u"codlote"_s);
    // The panel has no way to give its typing up but leaving the window: a
    // note changed at another workstation meanwhile is shown as it now is
    // under what was typed, and "X Fechar" then saves what the clerk sees.
    qryObs->setAfterChange(platform::Query::AfterChange::ReadAgainUnderTyping);
    for (Query *q : {qrySemLote, qryDoLote})
        q->setDisplayFormat(u"vlliquido"_s, kMoney);

    btnSair = HeaderButton("btnSair", u"Sair [ESC]"_s, 6);
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    tsSemLote = new QWidget;
    tsSemLote->setObjectName(u"tsSemLote"_s);
    tsDoLote = new QWidget;
    tsDoLote->setObjectName(u"tsDoLote"_s);
    PageControl1->addTab(tsSemLote, u"Pedidos Sem Lote"_s);
    PageControl1->addTab(tsDoLote, u"Pedidos do Lote"_s);

    // The box lists the open loads as they are when the user opens it:
    // another workstation may have registered or cancelled one meanwhile.
    auto *lote = new RefreshingCombo(tsSemLote);
    lote->beforePopup = [this] { readLoads(); };
    cbLote = lote;
    cbLote->setObjectName(u"cbLote"_s);
    cbLote->setMinimumWidth(120);
    lblNomeLote = label("lblNomeLote");
    lblNomeLote->setParent(tsSemLote);
    lblNomeLote->setMinimumWidth(300);
    edtCliente = new QLineEdit(tsSemLote);
    edtCliente->setObjectName(u"edtCliente"_s);
    setCharCase(edtCliente, CharCase::Upper);
    chkFaturados = new QCheckBox(u"Mostrar Pedidos Faturados"_s, tsSemLote);
    chkFaturados->setObjectName(u"chkFaturados"_s);
    grdSemLote = new DBGrid(tsSemLote);
    grdSemLote->setObjectName(u"grdSemLote"_s);
    grdSemLote->setDataset(qrySemLote, orderColumns());
    // Billed orders in red: they are offered only on request.
    grdSemLote->datasetModel()->rowStyle = [](const Query &q, int) {
        RowStyle style;
        if (!q.FieldByName(u"dtfatura"_s).IsNull())
            style.foreground = QBrush(Qt::red);
        return style;
    };
    // In a Qt item view the mouse presses arrive at the viewport and not at the view itself, so
    // the filter goes there and eventFilter compares with the same object.
    grdSemLote->viewport()->installEventFilter(this);
    lblQuantidade = label("lblQuantidade", u"Quantidade: 00"_s);
    lblQuantidade->setParent(tsSemLote);

    // The pop-up shows the actions in the order they are added, so the sequence of calls below is
    // the layout of the menu.
    grdSemLote->setContextMenuPolicy(Qt::ActionsContextMenu);
    Agrupar1 = menuItem("Agrupar1", u"Agrupar"_s);
    const auto separator = [this] {
        auto *s = new QAction(grdSemLote);
        s->setSeparator(true);
        grdSemLote->addAction(s);
    };
    separator();
    CadFuncionario1 = mainWindowItem("CadFuncionario");
    CadLote1 = mainWindowItem("CadLote");
    OpVendaProdutos1 = mainWindowItem("OpVendaProdutos");
    separator();
    OpLacProdCarregamento1 = mainWindowItem("OpLacProdCarregamento");
    OpLancViagem1 = mainWindowItem("OpLancViagem");
    OpLancValeViagem1 = mainWindowItem("OpLancValeViagem");
    OpRelDevolucao1 = mainWindowItem("OpRelDevolucao");

    grdDoLote = new DBGrid(tsDoLote);
    grdDoLote->setObjectName(u"grdDoLote"_s);
    grdDoLote->setDataset(qryDoLote, orderColumns());
    grdDoLote->setContextMenuPolicy(Qt::ActionsContextMenu);
    Liberar1 = new QAction(u"Liberar"_s, grdDoLote);
    Liberar1->setObjectName(u"Liberar1"_s);
    grdDoLote->addAction(Liberar1);
    btnObs = button("btnObs", u"Obs. do Carregamento"_s);
    btnObs->setParent(tsDoLote);

    pnlObs = new QFrame(Panel2);
    pnlObs->setObjectName(u"pnlObs"_s);
    pnlObs->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // The memo is bound to the obs field of qryObs; btnFecharObsClick saves by posting that
    // dataset and does not read the memo itself.
    memObs = boundMemo("memObs", qryObs, u"obs"_s);
    memObs->setParent(pnlObs);
    btnFecharObs = button("btnFecharObs", u"X Fechar"_s);
    btnFecharObs->setParent(pnlObs);
    pnlObs->hide();
}

// Makes the action a child of grdSemLote and adds it to that grid's menu, so the grid must exist
// before the first call.
QAction *TfrmMotagemLote::menuItem(const char *name, const QString &caption)
{
    auto *item = new QAction(caption, grdSemLote);
    item->setObjectName(QString::fromLatin1(name));
    grdSemLote->addAction(item);
    return item;
}

// An item that runs a command of the main window for the load chosen, enabled
// with it by the user's rights; the lists are read again when it returns, as
// the sales screen may have put new orders on the load.
QAction *TfrmMotagemLote::mainWindowItem(const char *command)
{
    const QString name = QString::fromLatin1(command);
    // With no main window, or no command of that name, the item still appears, captioned with the
    // bare name, but disabled and connected to nothing.
    QAction *main = frmPincipal ? frmPincipal->Action1->find(name) : nullptr;
    // The item is named after the command with a 1 added: CadLote gives CadLote1. The temporary
    // bytes live until the call ends, which is long enough because menuItem makes its own string
    // from them.
    QAction *item = menuItem((name + u"1"_s).toLatin1().constData(), main ? main->text() : name);
    item->setEnabled(main && main->isEnabled());
    if (main) {
        // Rights may change while the window is open, so the item follows each change of the
        // command. With item as the context object, the connection ends when the item is
        // destroyed.
        connect(main, &QAction::changed, item, [item, main] { item->setEnabled(main->isEnabled()); });
        connect(item, &QAction::triggered, this, [this, main] {
            // Must come before trigger: a window the command opens may read the current load as it
            // is built, as TfrmLancProdCarregamento does.
            guarded([this] { setCurrentLoad(); });
            main->trigger();
            guarded([this] {
                readOrdersWithoutLoad();
                readOrdersOfLoad();
            });
        });
    }
    return item;
}

void TfrmMotagemLote::layOut()
{
    setClientSize(820, 560);
    LayOutHeaderButtons({btnSair});
    using namespace layout;
    VBox{HBox{Form{{u"Lote:", cbLote}}, lblNomeLote, Stretch{}},
         HBox{Form{{u"Cliente:", edtCliente}}, chkFaturados},
         grdSemLote,
         HBox{Stretch{}, lblQuantidade}}
        .attachTo(tsSemLote);
    VBox{grdDoLote, HBox{btnObs, Stretch{}}}.attachTo(tsDoLote);
    VBox{u"Observações do Lote", memObs, HBox{Stretch{}, btnFecharObs}}.attachTo(pnlObs);
    auto *body = new QVBoxLayout(Panel2);
    // The stretch of 1 gives the tabs all the spare height; the note's panel takes its part below
    // them only while it is shown.
    body->addWidget(PageControl1, 1);
    body->addWidget(pnlObs);
}

void TfrmMotagemLote::connectHandlers()
{
    onClick(btnSair, [this] { close(); });
    onClick(btnObs, &TfrmMotagemLote::btnObsClick);
    onClick(btnFecharObs, &TfrmMotagemLote::btnFecharObsClick);
    // activated is sent for a choice made by the user and not for setCurrentIndex, so code that
    // changes the box has to call cbLoteChange itself, as chooseLoad does.
    connect(cbLote, &QComboBox::activated, this, [this] { guarded([this] { cbLoteChange(); }); });
    // Each keystroke reads the list again, and so does the box for billed orders, through the same
    // handler.
    connect(edtCliente, &QLineEdit::textChanged, this,
            [this] { guarded([this] { edtClienteChange(); }); });
    connect(chkFaturados, &QCheckBox::toggled, this,
            [this] { guarded([this] { edtClienteChange(); }); });
    // The pop-up items act on the load as the buttons do.
    helddocument::onChoose(this, Agrupar1, [this] { Agrupar1Click(); });
    helddocument::onChoose(this, Liberar1, [this] { Liberar1Click(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

bool TfrmMotagemLote::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == grdSemLote->viewport())
        guarded([this] { grdSemLoteMouseDown(); });
    // The press is not swallowed here but handed on to the base filter, whose answer decides
    // whether the grid gets it.
    return TfrmModelo::eventFilter(watched, event);
}

// Fills the box with the loads open now and keeps the user's choice if it is still among them.
// Otherwise the choice is dropped, so that no order can be put on a load that has closed.
void TfrmMotagemLote::readLoads()
{
    const qint64 chosen = m_codlote;
    qryLotes->Close();
    qryLotes->Open();
    // Silences the box until the method returns, so that emptying and refilling it is not taken
    // for a choice.
    QSignalBlocker quiet(cbLote);
    cbLote->clear();
    for (int row = 0; row < qryLotes->RecordCount(); ++row)
        cbLote->addItem(qryLotes->valueAt(row, qryLotes->FieldByName(u"codlote"_s).index()).toString(),
                        qryLotes->valueAt(row, qryLotes->FieldByName(u"codlote"_s).index()));
    // findData gives -1 for a load that is not listed, and setCurrentIndex(-1) leaves the box with
    // nothing selected.
    const int index = cbLote->findData(chosen);
    cbLote->setCurrentIndex(index);
    // The test for 0 keeps a window with no load chosen from going through the reset.
    if (chosen != 0 && index < 0) {
        // The load chosen is no longer open.
        m_codlote = 0;
        m_nome.clear();
        m_codfunc = u"0"_s;
        lblNomeLote->clear();
        readOrdersOfLoad();
    }
}

// Chooses a load from code with the same effect as picking it in the box. False means it is not
// among the open loads; the choice then stays as readLoads left it.
bool TfrmMotagemLote::chooseLoad(qint64 codlote)
{
    readLoads();
    const int index = cbLote->findData(codlote);
    if (index < 0)
        return false;
    cbLote->setCurrentIndex(index);
    cbLoteChange();
    return true;
}

void TfrmMotagemLote::cbLoteChange()
{
    // Reset before the search, so that a load that is not found leaves none chosen instead of the
    // one before. When Locate succeeds it also moves qryLotes to the row the fields below are read
    // from.
    m_codlote = 0;
    m_nome.clear();
    m_codfunc = u"0"_s;
    if (cbLote->currentIndex() >= 0 &&
        qryLotes->Locate(u"codlote"_s, cbLote->currentData())) {
        m_codlote = qryLotes->FieldByName(u"codlote"_s).AsInteger();
        m_nome = qryLotes->FieldByName(u"lote"_s).AsString();
        const Field &codfunc = qryLotes->FieldByName(u"CodFunc"_s);
        // A load without an employee is kept as "0", the same value that stands for no load
        // chosen.
        m_codfunc = codfunc.IsNull() ? u"0"_s : QString::number(codfunc.AsInteger());
    }
    lblNomeLote->setText(m_nome);
    readOrdersOfLoad();
}

void TfrmMotagemLote::edtClienteChange()
{
    readOrdersWithoutLoad();
}

void TfrmMotagemLote::readOrdersWithoutLoad()
{
    // The order under the cursor is remembered before the dataset closes and looked for again
    // after it opens, so that typing a client or ticking the box does not send the user back to
    // the top. An order just put on a load is no longer in the list and is not found.
    const QVariant at = qrySemLote->Active() && !qrySemLote->IsEmpty()
                            ? qrySemLote->FieldByName(u"numped"_s).value()
                            : QVariant();
    qrySemLote->Close();
    // Bound as 1 or 0 because the query compares it with 1: at 1 billed orders pass as well, at 0
    // only those with no dtfatura.
    qrySemLote->bind(u"faturados"_s, chkFaturados->isChecked() ? 1 : 0);
    qrySemLote->bind(u"cliente"_s, likePrefix(edtCliente->text()));
    qrySemLote->Open();
    if (at.isValid())
        qrySemLote->Locate(u"numped"_s, at);
    lblQuantidade->setText(u"Quantidade: "_s + FormatFloat(u"00"_s, qrySemLote->RecordCount()));
}

void TfrmMotagemLote::readOrdersOfLoad()
{
    qryDoLote->Close();
    qryDoLote->bind(u"lote"_s, m_codlote);
    qryDoLote->Open();
    // The tab's caption carries the load's name and its number of orders: with the name "Norte"
    // and 12 rows it reads "Pedidos do Lote: Norte já somam 12 pedidos".
    PageControl1->setTabText(PageControl1->indexOf(tsDoLote),
                             u"Pedidos do Lote: "_s + m_nome + u" já somam "_s +
                                 QString::number(qryDoLote->RecordCount()) + u" pedidos"_s);
}

// Publishes the choice for other windows. With no load chosen it writes "0", an empty name and
// "0", the values the destructor also leaves.
void TfrmMotagemLote::setCurrentLoad()
{
    CodLoteAtual = m_codlote > 0 ? QString::number(m_codlote) : u"0"_s;
    NomeLoteAtual = m_codlote > 0 ? m_nome : QString();
    CodFuncLoteAtual = m_codlote > 0 ? m_codfunc : u"0"_s;
}

void TfrmMotagemLote::grdSemLoteMouseDown()
{
    // Runs at the press of any mouse button on the list, so the shared load already matches the
    // box when the pop-up menu is used.
    setCurrentLoad();
}

void TfrmMotagemLote::Agrupar1Click()
{
    if (m_codlote <= 0) {
        ShowError(this, loads::noLoadChosen(), titles::Atencao);
        return;
    }
    if (!qrySemLote->Active() || qrySemLote->IsEmpty())
        return;
    // The order is the one under the cursor of qrySemLote; each call moves a single order.
    const qint64 numped = qrySemLote->FieldByName(u"numped"_s).AsInteger();
    switch (loads::assignOrder(m_codlote, numped)) {
    case loads::Joining::Joined:
        break;
    case loads::Joining::LoadNotOpen:
        Warn(this,
             u"Este lote não está mais aberto: foi cancelado, encerrado ou posto em produção em outra estação."_s,
             titles::Atencao);
        // Drops the choice if the load is no longer listed, so it has to run before the lists are
        // read below with m_codlote.
        readLoads();
        break;
    case loads::Joining::OrderTaken:
        Warn(this, u"Este pedido já foi colocado em um lote em outra estação."_s, titles::Atencao);
        break;
    }
    // Reached after all three answers: the order has either moved or was found changed elsewhere,
    // and both lists may be out of date.
    readOrdersWithoutLoad();
    readOrdersOfLoad();
}

void TfrmMotagemLote::Liberar1Click()
{
    if (!qryDoLote->Active() || qryDoLote->IsEmpty())
        return;
    if (!Ask(this, u"Deseja realmente retirar esse pedido desse lote?"_s, titles::Pergunta))
        return;
    // False means the order was no longer on this load. The user is told, and the lists are read
    // again just as after a release.
    if (!loads::releaseOrder(m_codlote, qryDoLote->FieldByName(u"numped"_s).AsInteger()))
        Warn(this, u"Este pedido já foi retirado deste lote em outra estação."_s, titles::Atencao);
    readOrdersWithoutLoad();
    readOrdersOfLoad();
}

void TfrmMotagemLote::btnObsClick()
{
    if (m_codlote <= 0) {
        ShowError(this, loads::noLoadChosen(), titles::Atencao);
        return;
    }
    qryObs->Close();
    qryObs->bind(u"codlote"_s, m_codlote);
    qryObs->Open();
    // The load's row has gone since it was chosen: the box is read again, which drops the choice
    // if the load is not listed, and the panel is not opened.
    if (qryObs->IsEmpty()) {
        readLoads();
        return;
    }
    // Puts the row into editing, the state the check set up in the constructor looks for, and must
    // follow the test for an empty dataset.
    qryObs->Edit();
    pnlObs->show();
    memObs->setFocus();
}

void TfrmMotagemLote::btnFecharObsClick()
{
    // A note that could not be posted keeps the panel open with the typing in it. With the dataset
    // closed there is nothing to save and the panel is simply hidden.
    if (qryObs->Active() && !qryObs->Post())
        return;
    pnlObs->hide();
}

TARVELO_REGISTER_WINDOW(TfrmMotagemLote)
