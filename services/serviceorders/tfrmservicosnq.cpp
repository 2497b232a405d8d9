#include "services/serviceorders/tfrmservicosnq.h"

#include "app/fieldkit.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/helddocument.h"
#include "app/logincontext.h"
#include "app/parameters.h"
#include "app/productphoto.h"
#include "app/reportwindow.h"
#include "app/searchpick.h"
#include "app/tfrmpincipal.h"
#include "app/windownames.h"
#include "core/finance/pendingtitle.h"
#include "platform/connection.h"
#include "platform/data/statement.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"
#include "platform/print/printjob.h"
#include "core/sales/deliveryloads.h"
#include "core/sales/lostorder.h"
#include "core/sales/newheaders.h"
#include "services/orderentry.h"
#include "services/serviceorders/serviceorderprint.h"
#include "services/serviceorders/serviceorderqueries.h"
#include "app/screenkeys.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using platform::Money;
using platform::sql::reopen;
using platform::sql::run;
using namespace serviceorders::sql;

namespace {

QString text(const char *sql)
{
    return QString::fromLatin1(sql);
}

constexpr auto kUserEmployee = R"(
select codfunc
from cadusuario
where codusur = :codusur)";

// The customer's titles still open and past due, of any species.
constexpr auto kOverdue = R"(
select ifnull(sum(vlliq), 0)
from contasreceber
where dtquitacao is null
  and dtvencimento < current_date
  and codcli = :codcli)";

constexpr auto kForecast = R"(
update pedido
set dtprevisao = :dtprevisao
where numped = :numped)";

// Lines typed before the customer was known take the order's.
constexpr auto kLinesCustomer = R"(
update pedidoitens
join pedido on pedido.numped = pedidoitens.numped
set pedidoitens.codcli = pedido.codcli
where pedido.numped = :numped
  and pedido.codcli > 0
  and (pedidoitens.codcli = 0 or pedidoitens.codcli is null))";

constexpr auto kSaveTotals = R"(
update pedido
set vltotal = :liquido,
    vlliquido = :liquido,
    codcli = :codcli
where numped = :numped)";

const QString kMoney = QStringLiteral("##,##0.00");
const QString kZero = QStringLiteral("0,00");

QLineEdit *plainEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

void warn(const QString &message)
{
    platform::Warn(nullptr, message, platform::titles::Atencao);
}

} // namespace

TfrmServicosNQ::TfrmServicosNQ(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmServicosNQ"));
    setWindowTitle(QStringLiteral("Serviços"));
    createDatasets();
    createControls();
    layOut();
    connectHandlers();
    FormCreate();
    helddocument::hold(this, [this] { return leftWhenLost(); });
}

void TfrmServicosNQ::createDatasets()
{
    tblPedido = dataset(QStringLiteral("tblPedido"), text(kOrder));
    tblPedido->setUpdateTable(QStringLiteral("pedido"));
    // Every write of this screen reads the billing again under the order's
    // lock and follows it: what the cash desk's billing stamped on the header
    // meanwhile is taken as read.
    tblPedido->setFollowedColumns(finance::billingStamp());
    tblPedido->setDisplayFormat(QStringLiteral("indice"), kMoney);
    qryItensPedido = dataset(QStringLiteral("qryItensPedido"), text(kLines));
    qryItensPedido->setUpdateTable(QStringLiteral("pedidoitens"));
    qryItensPedido->setMaster(tblPedido, {QStringLiteral("numped")});
    // A line refused because another workstation changed it is shown again
    // at once: the grid reads the lines again, and a line under change comes
    // back into the entry row under what was typed (showLineAgainUnderTyping).
    qryItensPedido->setAfterChange(platform::Query::AfterChange::ShownAsNow);
    // Its figures in a refusal's words as the grid shows them.
    for (const char *weight : {"kgentrada", "kgsaida", "punit"})
        qryItensPedido->setDisplayFormat(QString::fromLatin1(weight), QStringLiteral("##,##0.000"));
    qryItensPedido->setDisplayFormat(QStringLiteral("vlliq"), QStringLiteral("##,##0.00"));
    services::declareLineFigures();
    qryTotal = dataset(QStringLiteral("qryTotal"), text(kTotals));
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryOuro = dataset(QStringLiteral("qryOuro"), text(kGold));
    qryOuro->setShowsNoRows(QStringLiteral("valores que o servidor calcula"));
    qryCliente = dataset(QStringLiteral("qryCliente"), text(kCustomer));
    qryCliente->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    qryParametros = ParametersRow(this);
    qryProduto = dataset(QStringLiteral("qryProduto"));
    qryProduto->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
}

void TfrmServicosNQ::createControls()
{
    sbNovo = HeaderButton("sbNovo", QStringLiteral("&Novo [F1]"), 0);
    sbSalvar = HeaderButton("sbSalvar", QStringLiteral("&Salvar [F5]"), 2);
    sbCancelar = HeaderButton("sbCancelar", QStringLiteral("&Cancelar [F6]"), 3);
    sbPesquisar = HeaderButton("sbPesquisar", QStringLiteral("Pesquisar [F3]"), 7);
    sbExcluirIten = HeaderButton("sbExcluirIten", QStringLiteral("Excluir Item"), 4);
    AdvGlowButton1 = HeaderButton("AdvGlowButton1", QStringLiteral("IMPRIMIR ETIQUETA"), 5);
    AdvGlowButton2 = HeaderButton("AdvGlowButton2", QStringLiteral("CONFIGURAÇÃO"));
    sbSair = HeaderButton("sbSair", QStringLiteral("Sair [ESC]"), 6);
    sbExcluirIten->setEnabled(false);
    // The tool bar takes no focus: a click finishes the field being typed
    // and hands the keyboard back to it (the product code's "0" left after
    // a line looks nothing up then: edtCodProdExit).
    for (QPushButton *b : {sbNovo, sbSalvar, sbCancelar, sbPesquisar, sbExcluirIten, AdvGlowButton1, AdvGlowButton2,
                           sbSair})
        b->setFocusPolicy(Qt::NoFocus);

    edtSrvN = plainEdit(this, "edtSrvN");
    edtSrvN->setReadOnly(true);
    edtData = plainEdit(this, "edtData");
    edtData->setReadOnly(true);
    edtIndice = boundEdit("edtIndice", tblPedido, QStringLiteral("indice"));
    decimalField(edtIndice, platform::TypedNumber::amount());
    dbedtCodCli = boundEdit("dbedtCodCli", tblPedido, QStringLiteral("codcli"));
    dbtNomeCliente = boundLabel("dbtNomeCliente", qryCliente, QStringLiteral("cliente"));
    dbtNomeCliente->setMinimumWidth(260);
    DBMemo1 = boundMemo("DBMemo1", tblPedido, QStringLiteral("obs1"));
    DBMemo1->setMaximumHeight(54);
    DBMemo1->setTabChangesFocus(true);
    DBPlannerDatePicker1 = new platform::DateEdit(this);
    DBPlannerDatePicker1->setObjectName(QStringLiteral("DBPlannerDatePicker1"));
    DBPlannerDatePicker1->addCalendar();
    for (QLineEdit *edit : {edtSrvN, edtData, edtIndice, dbedtCodCli})
        edit->setMaximumWidth(110);
    Image1 = label("Image1");
    Image1->setFixedSize(160, 120);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::StyledPanel);

    lblKgEntrada = label("lblKgEntrada");
    lblKgSaida = label("lblKgSaida");
    lblBanho = label("lblBanho");
    lblMObra = label("lblMObra");
    lblTotalAU = label("lblTotalAU");
    lblTotal = label("lblTotal");
    for (QLabel *l : {lblKgEntrada, lblKgSaida, lblBanho, lblMObra, lblTotalAU, lblTotal}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(100);
    }
    // Hidden after a Cancel, the gold totals keep their room: their captions
    // stay over their places instead of closing up to the left.
    for (QLabel *l : {lblBanho, lblMObra, lblTotalAU}) {
        QSizePolicy keepRoom = l->sizePolicy();
        keepRoom.setRetainSizeWhenHidden(true);
        l->setSizePolicy(keepRoom);
    }
    QFont big = lblTotal->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    lblTotal->setFont(big);
    createLineEntry();
    createLabelSettings();
}

void TfrmServicosNQ::layOut()
{
    setClientSize(1100, 700);
    LayOutHeaderButtons({sbNovo, sbSalvar, sbCancelar, sbPesquisar, sbExcluirIten, AdvGlowButton1, AdvGlowButton2,
                         sbSair});
    using namespace layout;

    const Item orderHeader = VBox{
        Form{{u"Srv n°:", edtSrvN, u"Data:", edtData, u"Valor Ouro R$:", edtIndice},
             {u"Cod. Cliente:", HBox{dbedtCodCli, dbtNomeCliente, Stretch{}}},
             {u"OBS.:", DBMemo1},
             {u"PREVISÃO DE ENTREGA:", HBox{DBPlannerDatePicker1, Stretch{}}}},
        HBox{u"PADRONIZAÇÃO:", CKouro, CKverde, CKrose, CKprata, CKvci, CKvsimples, Stretch{}},
    };
    const Item lineEntry = VBox{
        HBox{VBox{u"Cod. Prod.", edtCodProd}, VBox{u"Tipo Produto", cbxTipoServico},
             VBox{u"Obs.:", edtObs}, VBox{u"Kg Entrada", edtKgEntrada},
             VBox{u"Kg Saída", edtKgSaida}, VBox{u"Banho", edtBanho},
             VBox{u"Mao de Obra", edtMObra}, VBox{u"Un./Gr", edtUnGr}, VBox{u"Total", edtTotal},
             VBox{Stretch{}, HBox{sbInserir, sbAlterar}}},
        HBox{dbtNomeProd, Stretch{}},
    };
    const Item footer = HBox{
        VBox{u"KG ENTRADA:", lblKgEntrada}, VBox{u"KG SAÍDA", lblKgSaida},
        VBox{u"BANHO", lblBanho},           VBox{u"M. OBRA", lblMObra},
        VBox{u"TT. AU:", lblTotalAU},       Stretch{},
        VBox{u"TOTAL", lblTotal},
    };
    auto *body = static_cast<QVBoxLayout *>(
        VBox{HBox{orderHeader, VBox{Image1, Stretch{}}}, lineEntry, Item(DBGrid1), footer}
            .attachTo(Panel2));
    body->setStretch(2, 1);
}

void TfrmServicosNQ::connectHandlers()
{
    onClick(sbNovo, &TfrmServicosNQ::sbNovoClick);
    onClick(sbSalvar, &TfrmServicosNQ::sbSalvarClick);
    onClick(sbCancelar, &TfrmServicosNQ::sbCancelarClick);
    onClick(sbPesquisar, &TfrmServicosNQ::sbPesquisarClick);
    onClick(sbSair, &TfrmServicosNQ::sbSairClick);
    connect(DBPlannerDatePicker1, &platform::DateEdit::datePicked, this,
            [this] { platform::guarded([this] { DBPlannerDatePicker1Picked(); }); });
    auto *steps = new FieldSteps(this);
    for (QWidget *w : {static_cast<QWidget *>(dbedtCodCli), static_cast<QWidget *>(DBMemo1),
                       static_cast<QWidget *>(edtIndice)})
        steps->paint(w);
    steps->onExit(dbedtCodCli, [this] { dbedtCodCliExit(); });
    setTabOrder(dbedtCodCli, DBMemo1);
    setTabOrder(DBMemo1, edtCodProd);
    connectLineEntry();
    connectLabelSettings();
    // The customer is typed only while the new order has no lines.
    connect(qryItensPedido, &platform::Query::stateChanged, this, [this] {
        if (m_state == State::New && qryItensPedido->Active())
            dbedtCodCli->setEnabled(qryItensPedido->IsEmpty());
    });
}

void TfrmServicosNQ::FormCreate()
{
    reopenParameters();
    showProductPhoto(Image1, parameter("fotos"));
    reopen(tblPedido, {{"numped", 0}});
    setState(State::Idle);
    showTotals();
}

// ---------------------------------------------------------------- states

void TfrmServicosNQ::setState(State state)
{
    m_state = state;
    const bool idle = state == State::Idle;
    sbNovo->setEnabled(idle);
    sbSair->setEnabled(idle);
    sbPesquisar->setEnabled(state != State::New);
    sbSalvar->setEnabled(!idle);
    sbCancelar->setEnabled(state == State::New);
    setEntryEnabled(!idle);
    dbedtCodCli->setEnabled(state == State::New);
    edtIndice->setEnabled(state == State::New);
    cbxTipoServico->setEnabled(state == State::New);
    for (QWidget *w : {edtBanho, edtUnGr, edtTotal})
        w->setEnabled(false);
    if (idle) {
        sbInserir->setEnabled(false);
        sbExcluirIten->setEnabled(false);
        endLineChange();
    }
}

void TfrmServicosNQ::setEntryEnabled(bool on)
{
    for (QWidget *w : std::as_const(m_entryFields))
        w->setEnabled(on);
}

void TfrmServicosNQ::reopenParameters()
{
    qryParametros->Close();
    qryParametros->Open();
}

QString TfrmServicosNQ::parameter(const char *name) const
{
    return qryParametros->FieldByName(text(name)).AsString();
}

bool TfrmServicosNQ::administrator() const
{
    return CurrentProfileCode == QStringLiteral("1");
}

// ---------------------------------------------------------------- lines and totals

void TfrmServicosNQ::reopenLines()
{
    qryItensPedido->Close();
    qryItensPedido->Open();
}

void TfrmServicosNQ::reopenTotals()
{
    reopen(qryTotal, {{"numped", m_numped}});
    showTotals();
}

void TfrmServicosNQ::reopenGold(bool afterSearch)
{
    reopen(qryOuro, {{"numped", m_numped}, {"pesquisa", afterSearch}});
    showTotals();
}

void TfrmServicosNQ::closeTotals()
{
    qryTotal->Close();
    qryOuro->Close();
    showTotals();
}

Money TfrmServicosNQ::total(const char *field) const
{
    return qryTotal->Active() ? qryTotal->FieldByName(text(field)).AsMoney() : Money();
}

void TfrmServicosNQ::showTotals()
{
    const QString grams = QStringLiteral("##,##0.000");
    const auto shown = [](platform::Query *q, const char *field, const QString &mask) {
        return q->Active() ? platform::FormatFloat(mask, q->FieldByName(text(field)).AsMoney())
                           : platform::FormatFloat(mask, Money());
    };
    lblKgEntrada->setText(shown(qryTotal, "kgentrada", grams));
    lblKgSaida->setText(shown(qryTotal, "kgsaida", grams));
    lblTotal->setText(shown(qryTotal, "TotalLiquido", kMoney));
    lblBanho->setText(shown(qryOuro, "SomIndBanho", grams));
    lblMObra->setText(shown(qryOuro, "SomIndMObra", grams));
    lblTotalAU->setText(shown(qryOuro, "TotalAU", grams));
    for (QLabel *l : {lblBanho, lblMObra, lblTotalAU})
        l->setVisible(m_goldShown);
}

// ---------------------------------------------------------------- New

void TfrmServicosNQ::sbNovoClick()
{
    // The empty headers this run left go first, once the server answers;
    // refused meanwhile, "Novo" stops with the server's message.
    orders::removeLeftHeaders();
    m_reopened = false;
    m_overdue = Money();
    reopenParameters();
    clearFinishes(true);
    setState(State::New);
    sbInserir->setEnabled(false);

    const QVariant employee = platform::sql::value(kUserEmployee, {{"codusur", CurrentUserCode}});
    // The new order's row is stored at once, dated by the server's clock as its
    // production stages are; the forecast the clerk may change counts from that day.
    const QDateTime now = platform::ServerClock::now();
    const bool noLoad = CodLoteAtual.isEmpty() || CodLoteAtual == QStringLiteral("0");

    reopen(tblPedido, {{"numped", 0}});
    tblPedido->Append();
    const auto set = [this](const char *field, const QVariant &value) {
        tblPedido->FieldByName(text(field)).setValue(value);
    };
    set("dtpedido", now.date());
    set("HrPedido", now.time());
    set("tipopedido", QStringLiteral("S"));
    set("status", QStringLiteral("S"));
    set("faturado", QStringLiteral("N"));
    // Billed, counted and listed once its Save has finished.
    orders::startUnsaved(tblPedido);
    set("codusur", CurrentUserCode);
    set("usuariodig", CurrentLogin);
    set("codfunc", employee.isNull() ? QVariant() : employee);
    set("codcli", 0);
    set("vlcomissao", 0);
    set("PercComiss", 0);
    set("indice", qryParametros->FieldByName(QStringLiteral("VLOUROCOMPRA")).AsFloat());
    set("lote", noLoad ? QVariant() : QVariant(CodLoteAtual.toLongLong()));
    set("dtprevisao", now.date().addDays(15));
    // Refused or lost, nothing of the new order stays in hand: no row
    // waiting without its number, no order open for lines that have none.
    try {
        orders::postNewHeader(tblPedido, [this] { setState(State::Idle); });
    } catch (const orders::LoadNotOpen &gone) {
        currentLoadNotOpen(this, gone.codlote());
        return;
    }
    m_numped = tblPedido->FieldByName(QStringLiteral("numped")).AsInteger();
    m_openedSaved = false;
    m_closedWhenRead = false;
    reopen(tblPedido, {{"numped", m_numped}});
    tblPedido->Edit();

    edtSrvN->setText(QString::number(m_numped));
    edtData->setText(now.date().toString(QStringLiteral("dd/MM/yyyy")));
    DBPlannerDatePicker1->setDate(now.date().addDays(15));
    // A cancelled order's gold totals went with it; the new order shows its own.
    m_goldShown = true;
    reopenTotals();
    reopenGold(false);
    readCustomer(0);
    resetEntry();
    dbedtCodCli->setFocus();
    showProductPhoto(Image1, parameter("fotos"));
}

// ---------------------------------------------------------------- customer

void TfrmServicosNQ::readCustomer(const QVariant &codcli)
{
    reopen(qryCliente, {{"codcli", codcli}});
}

bool TfrmServicosNQ::haveCustomer() const
{
    return qryCliente->Active() && !qryCliente->IsEmpty();
}

Money TfrmServicosNQ::overdueOf(qint64 codcli) const
{
    return Money::fromDouble(platform::sql::value(kOverdue, {{"codcli", codcli}}).toDouble());
}

void TfrmServicosNQ::dbedtCodCliExit()
{
    reopenParameters();
    QString code = dbedtCodCli->text().trimmed();
    if (code.isEmpty())
        code = QStringLiteral("0");
    bool number = false;
    const qint64 codcli = code.toLongLong(&number);
    readCustomer(number ? codcli : -1);
    if (!haveCustomer()) {
        // The pick comes back through this same step.
        openSearch(windows::TfrmProcClienteServico, dbedtCodCli, [this] { dbedtCodCliExit(); });
        return;
    }
    checkOverdue();
}

void TfrmServicosNQ::checkOverdue()
{
    if (!haveCustomer())
        return;
    m_overdue = overdueOf(qryCliente->FieldByName(QStringLiteral("codcli")).AsInteger());
    reopenParameters();
    const bool refused = m_overdue > Money() && parameter("VendeCliAtraso") == QStringLiteral("N");
    if (refused)
        warn(QStringLiteral("Este cliente está em atraso."));
    sbInserir->setEnabled(!refused && haveProduct());
    sbSalvar->setEnabled(!refused && m_state != State::Idle);
}

// ---------------------------------------------------------------- forecast date

void TfrmServicosNQ::DBPlannerDatePicker1Picked()
{
    if (m_numped <= 0)
        return;
    // The header's own: its Save checks the rest of the row against what
    // this screen read.
    tblPedido->changeOwnRow(
        [&] { run(kForecast, {{"dtprevisao", DBPlannerDatePicker1->date()}, {"numped", m_numped}}); });
}

// ---------------------------------------------------------------- Save

void TfrmServicosNQ::sbSalvarClick()
{
    // A field holding text its column refuses says so before anything is written.
    if (!tblPedido->inputAccepted())
        return;
    if (DigitsOnly(dbedtCodCli->text()).toLongLong() == 0) {
        warn(QStringLiteral("Não foi informado o cliente"));
        return;
    }
    // A forecast that is no date stops here, with nothing written.
    const QDate forecast = DBPlannerDatePicker1->date();
    edtCodProd->setText(QStringLiteral("SE0006"));
    if (!writeSave(forecast)) {
        // Deleted, or billed and split, elsewhere meanwhile: the order is no
        // longer this screen's to change, and the clerk is let go.
        if (!m_refusal.isEmpty()) {
            tblPedido->Cancel();
            setState(State::Idle);
        }
        return;
    }
    reopenLines();
    reopenTotals();
    reopenParameters();
    setState(State::Idle);
    dbedtCodCli->setEnabled(false);
    edtIndice->setEnabled(false);

    if (qryItensPedido->IsEmpty()) {
        if (platform::MessageBox(this,
                                 {.text = QStringLiteral(
                                      "Este pedido não contém itens digitados. Deseja excluí-lo?"),
                                  .title = platform::titles::Atencao,
                                  .icon = platform::Icon::Question,
                                  .buttons = platform::Button::Yes | platform::Button::No,
                                  .defaultButton = platform::Button::Yes}) ==
            platform::Button::Yes) {
            if (deleteOrder()) {
                closeTotals();
                clearFinishes(false);
            }
        }
        return;
    }
    if (m_numped != tblPedido->FieldByName(QStringLiteral("numped")).AsInteger())
        m_numped = tblPedido->FieldByName(QStringLiteral("numped")).AsInteger();
    // The order stays on screen, idle, until the next one.
    printOrder();
}

void TfrmServicosNQ::printOrder()
{
    SeparatorLine = QString(94, u'-');
    platform::Query rows(nullptr);
    rows.setSql(serviceOrderPrintSql());
    reopen(&rows, {{"numped", m_numped}});
    platform::Query gold(nullptr);
    gold.setSql(text(kPrintGold));
    reopen(&gold, {{"numped", m_numped}});
    reopenTotals();
    // The rows outlive the job, whose page header reads them.
    const platform::QueryRows lines(rows);
    platform::PrintJob job(MatrixPrintProfile(QStringLiteral("Servicos")));
    printServiceOrder(job, {.lines = &lines,
                            .entryGrams = total("kgentrada"),
                            .exitGrams = total("kgsaida"),
                            .bathGold = gold.FieldByName(QStringLiteral("banho")).AsMoney(),
                            .labourGold = gold.FieldByName(QStringLiteral("maodeobra")).AsMoney(),
                            .net = total("TotalLiquido"),
                            .goldValue = tblPedido->FieldByName(QStringLiteral("indice")).AsMoney(),
                            .barcode = serviceOrderBarcode(m_numped),
                            .printedBy = CurrentLogin});
    job.close(this);
}

bool TfrmServicosNQ::writeSave(QDate forecast)
{
    m_refusal.clear();
    // A reopened order leaves whole: with one exit weight typed, all of them
    // are, or nothing of this Save is written.
    if (m_reopened &&
        platform::sql::value(kExitWeightsMissing, {{"numped", m_numped}}).toLongLong() > 0) {
        platform::MessageBox(this, {.text = QStringLiteral(
                                        "Por favor, informar KG SAÍDA dos itens que estão faltando"),
                                    .title = platform::titles::Atencao,
                                    .icon = platform::Icon::Error});
        return false;
    }
    // Run again whole when the server refuses it for another workstation's
    // transaction: the header's typed fields are taken back into edit then.
    const bool written = platform::retryOnConflict(nullptr, [&] {
        platform::Transaction transaction;
        if (!orderStillOpen())
            return false;
        // The typed customer, gold value and observation, with what the Save
        // works out over the lines, written only over the header as read: a
        // row changed by another workstation meanwhile stops the Save here.
        orders::markSaved(tblPedido);
        const bool posted = tblPedido->PostWith([&] {
            run(kForecast, {{"dtprevisao", forecast}, {"numped", m_numped}});
            run(kLinesCustomer, {{"numped", m_numped}});
            writeProduction();
            run(kGoldFromFirstLine, {{"numped", m_numped}});
            reopen(qryTotal, {{"numped", m_numped}});
            run(kSaveTotals, {{"liquido", total("TotalLiquido").toDouble()},
                              {"codcli", DigitsOnly(dbedtCodCli->text()).toLongLong()},
                              {"numped", m_numped}});
        });
        if (!posted)
            return false;
        // A billed order still waiting at the cash desk: its pending title
        // follows the new total, less what billing netted against it, so
        // that the cash desk splits what the order now costs.
        finance::followOrderNet(m_numped, total("TotalLiquido"));
        transaction.commit();
        return true;
    });
    if (!written) {
        if (!m_refusal.isEmpty())
            warn(m_refusal);
        return false;
    }
    reopen(tblPedido, {{"numped", m_numped}});
    return true;
}

// The lines enter production at reception; those of a reopened order
// weighed on the way out are delivered and finished.
void TfrmServicosNQ::writeProduction()
{
    QString user = DigitsOnly(CurrentUserCode);
    if (user.isEmpty())
        user = QStringLiteral("00000000000");
    run(kFirstStage, {{"codusuario", user.toLongLong()},
                      {"codcli", DigitsOnly(dbedtCodCli->text()).toLongLong()},
                      {"usuario", CurrentLogin},
                      {"numped", m_numped},
                      {"desde", QDate::fromString(QString::fromLatin1(kTrackedSince), Qt::ISODate)}});
    if (!m_reopened)
        return;
    run(kDeliver, {{"usuario", CurrentLogin},
                   {"codusuario", user.toLongLong()},
                   {"numped", m_numped}});
    run(kFinishLines, {{"numped", m_numped}});
}

// The order is still there and, when billed, still waits at the cash desk
// with its pending title; the row stays locked until the caller's commit.
bool TfrmServicosNQ::orderStillOpen()
{
    platform::Query order(nullptr);
    order.setSql(text(kLockOrder));
    reopen(&order, {{"numped", m_numped}});
    const bool split = !order.IsEmpty() &&
                       !order.FieldByName(QStringLiteral("dtfatura")).IsNull() &&
                       platform::sql::value(kPendingTitles, {{"numped", m_numped}}).toLongLong() == 0;
    if (order.IsEmpty() || split) {
        m_refusal = QStringLiteral("Não posso alterar esse pedido");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- Cancel

void TfrmServicosNQ::sbCancelarClick()
{
    if (!platform::Ask(this, QStringLiteral("Deseja cancelar esse pedido?"), platform::titles::Pergunta))
        return;
    edtCodProd->setText(QStringLiteral("SE0001"));
    m_goldShown = false;
    setState(State::Idle);
    clearFinishes(false);
    if (platform::sql::value(kOrderInProduction, {{"numped", m_numped}}).toLongLong() > 0) {
        warn(QStringLiteral("Pedido em produção"));
        showTotals();
        return;
    }
    if (!deleteOrder())
        return;
    // The customer goes with the order: no name beside the emptied code.
    qryCliente->Close();
    reopenLines();
    closeTotals();
    resetEntry();
}

bool TfrmServicosNQ::deleteOrder()
{
    // Run again whole when the server refuses it for another workstation's
    // transaction; the question was asked before.
    const bool deleted = services::deleteUnbilledOrder(m_numped);
    if (!deleted) {
        warn(QStringLiteral("Não posso alterar esse pedido"));
        return false;
    }
    // The header's pending edits go with the order.
    tblPedido->Cancel();
    reopen(tblPedido, {{"numped", 0}});
    return true;
}

// ---------------------------------------------------------------- Search

void TfrmServicosNQ::sbPesquisarClick()
{
    // An order reopened for change is saved first, as F3 does: the pick would
    // put another order in its place and its typed header would be lost. Not
    // saved (refused, or a message stopped it), the search does not open.
    if (m_state == State::Reopened) {
        sbSalvarClick();
        if (m_state != State::Idle)
            return;
    }
    m_reopened = true;
    if (CurrentAlteraCompra != QStringLiteral("S")) {
        warn(QStringLiteral("Seu usuário não tem direito de alteração"));
        return;
    }
    platform::OpenWindowWith(
        windows::TfrmProcPedServico, this,
        SearchTarget{nullptr, {}, [this](const QVariant &numped) { return reloadOrder(numped); }});
}

bool TfrmServicosNQ::reloadOrder(const QVariant &numped)
{
    reopen(tblPedido, {{"numped", numped}});
    if (tblPedido->IsEmpty()) {
        warn(QStringLiteral("Não posso alterar esse pedido"));
        return false;
    }
    tblPedido->Edit();
    m_numped = numped.toLongLong();
    m_openedSaved = tblPedido->FieldByName(QStringLiteral("Estatistica")).AsString() == u"S";
    m_closedWhenRead = !orders::lostElsewhere(m_numped, m_openedSaved).words.isEmpty();
    m_reopened = true;
    m_goldShown = true;
    m_codItem.clear();
    const auto field = [this](const char *name) -> const platform::Field & {
        return tblPedido->FieldByName(text(name));
    };
    edtSrvN->setText(QString::number(m_numped));
    edtData->setText(field("dtpedido").AsDate().toString(QStringLiteral("dd/MM/yyyy")));
    if (!field("dtprevisao").IsNull())
        DBPlannerDatePicker1->setDate(field("dtprevisao").AsDate());
    reopenTotals();
    reopenGold(true);
    // The order's gold value is the one its first line was priced with.
    if (!qryItensPedido->IsEmpty()) {
        qryItensPedido->First();
        tblPedido->FieldByName(QStringLiteral("indice"))
            .setValue(qryItensPedido->FieldByName(QStringLiteral("indice")).AsFloat());
    }
    readCustomer(field("codcli").value());
    setState(State::Reopened);
    m_overdue = Money();
    resetEntry();
    return true;
}

// A new order a workstation left before its Save, offered at a login to be
// finished: in hand as a new order is, with "Cancelar" to remove it.
void TfrmServicosNQ::prepare(const UnsavedOrderToFinish &order)
{
    if (reloadOrder(order.numped))
        setState(State::New);
}

// ---------------------------------------------------------------- Exit

void TfrmServicosNQ::sbSairClick()
{
    close();
}

// A new order left with the window before it got a customer or a line
// would stay an empty header for good: it goes at the next "Novo", or at
// its user's next login.
void TfrmServicosNQ::FormClose()
{
    orders::leftBehind(m_numped);
    TfrmModelo::FormClose();
}

// ---------------------------------------------------------------- keys

// The screen's own keys take the place of the base window's tools.
void TfrmServicosNQ::FormKeyDown(QKeyEvent *event)
{
    // F3 on a reopened order: the search saves it first itself, once.
    const bool reopened = m_state == State::Reopened;
    pressScreenKey(event, {sbNovo, reopened ? nullptr : sbSalvar, sbPesquisar, sbCancelar, sbSair});
}

bool TfrmServicosNQ::previewKey(QWidget *receiver, QKeyEvent *event)
{
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       event->modifiers() == Qt::NoModifier;
    if (enter) {
        for (QWidget *w = receiver; w && w != this; w = w->parentWidget()) {
            if (w == DBGrid1) {
                platform::guarded([this] { DBGrid1DblClick(); });
                return true;
            }
        }
    }
    return TfrmModelo::previewKey(receiver, event);
}

bool TfrmServicosNQ::leftWhenLost()
{
    if (m_state == State::Idle || m_numped <= 0)
        return false;
    const orders::LostOrder lost = orders::lostElsewhere(m_numped, m_openedSaved);
    // Billed and split meanwhile it can no longer be changed here either: the
    // typing has nowhere to go, and a way out that tried to save it would
    // keep the clerk in.
    if (lost.words.isEmpty() || (!lost.gone && m_closedWhenRead))
        return false;
    // Nothing of the order is left for the way out to write.
    m_numped = 0;
    tblPedido->Cancel();
    reopen(tblPedido, {{"numped", 0}});
    m_goldShown = false;
    setState(State::Idle);
    clearFinishes(false);
    qryCliente->Close();
    reopenLines();
    closeTotals();
    resetEntry();
    warn(lost.words);
    return true;
}

TARVELO_REGISTER_WINDOW(TfrmServicosNQ)
