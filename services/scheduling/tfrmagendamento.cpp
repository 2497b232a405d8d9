/*
 * Runs the appointment window: a calendar that counts a day's appointments, a coloured list of
 * them, and a page where one is entered or changed. Two datasets carry the work: qryServicos holds
 * the list, for a day or for a search, and tblAgenda holds the single appointment being shown or
 * typed. A row of the list reaches tblAgenda through placeOnListRow(), which first saves whatever
 * is being typed. setEntering() switches the controls between browsing and typing, and saveTyped()
 * or "Cancelar" leads back. Confirming, discarding and reopening all go through
 * closeAppointment(), and the printout takes the list as it stands.
 */
#include "services/scheduling/tfrmagendamento.h"

#include "app/charcase.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/logincontext.h"
#include "app/maskedtext.h"
#include "app/refreshingcombo.h"
#include "app/reportwindow.h"
#include "app/searchpick.h"
#include "app/actionlist.h"
#include "app/tfrmpincipal.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/datetime.h"
#include "platform/print/printjob.h"
#include "platform/radiogroup.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// The edited appointment: the one named, else the table's first.
constexpr auto kAgenda = R"sql(
select codagenda, codcli, CodFunc, dtagendamento, dtservico, hrservico, servico, status,
       dtrealizacao, hrrealizacao
from cadagenda
where codagenda = ifnull(:codagenda, (select min(codagenda) from cadagenda))
)sql";

// Shared head of both list queries; kOfDay or kSearched is appended to it, so its aliases a and c
// must stay. The inner join leaves out an appointment whose codcli matches no customer. atrasado
// is 1 for a service day before the database's current date and 0 for today or later, and the
// grid's row style reads it.
constexpr auto kListColumns = R"sql(
select a.dtservico, a.hrservico, a.servico, c.cliente, a.dtagendamento, a.codagenda, a.codcli,
       c.endereco, c.bairro, c.cidade, c.uf, c.tel1, c.tel2, c.tel3, a.status, a.dtrealizacao,
       a.hrrealizacao, a.CodFunc, a.dtservico < current_date atrasado
from cadagenda a
join cadcliente c on c.codcli = a.codcli
)sql";

// There is no condition on status, so open, done and dropped appointments of the day are all
// listed and all counted under the calendar.
constexpr auto kOfDay = "where a.dtservico = :dia\norder by a.dtservico, a.hrservico, a.codagenda";

// %1 is the searched column, one of two of the code's own.
constexpr auto kSearched = R"sql(
where %1 like :texto and (:func is null or a.CodFunc = :func)
order by a.dtservico, a.hrservico, a.codagenda
)sql";

constexpr auto kCustomer = R"sql(
select codcli, cliente, endereco, cidade, bairro, tel1, tel2, tel3, obs from cadcliente
where codcli = :codcli
)sql";

constexpr auto kEmployee = "select codfunc, nome from cadfunc where codfunc = :codfunc";
// Sorting by codfunc after nome keeps employees of the same name in a fixed order each time the
// combo is refilled.
constexpr auto kEmployees = "select codfunc, nome from cadfunc order by nome, codfunc";

QLabel *valueLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setMinimumWidth(120);
    return label;
}

// Yellow while the field has the focus.
class FocusColour : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
            QPalette palette = widget->palette();
            palette.setColor(QPalette::Base, event->type() == QEvent::FocusIn ? QColor(Qt::yellow)
                                                                              : QColor(Qt::white));
            widget->setPalette(palette);
        }
        // The event is only watched: false lets the field go on to handle its own focus change.
        return false;
    }
};

// A null time gives an empty text, which lets the status line and the printout show an hour that
// was never filled in without a special case.
QString timeText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toTime().toString(u"HH:mm:ss"_s);
}

// The hour field's mask: the hour's first digit may be left out.
const QString kHourMask = u"90:00"_s;

} // namespace

// Turns typed text into a time, or nothing when it is not one. The pattern takes one or two hour
// digits, exactly two minute digits and optional seconds, and QTime then checks the ranges: "9:30"
// gives 09:30:00, "9:5" fails the pattern, and "24:00" passes it but is refused as an invalid
// time.
std::optional<QTime> scheduling::typedHour(const QString &text)
{
    static const QRegularExpression hour(uR"(^(\d{1,2}):(\d{2})(?::(\d{2}))?$)"_s);
    const auto m = hour.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QTime time(m.captured(1).toInt(), m.captured(2).toInt(),
                     m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    if (!time.isValid())
        return std::nullopt;
    return time;
}

// The order matters: the controls must exist before handlers are connected to them, and the
// handlers must be connected before tblAgenda opens, because the hour field is filled only through
// showHour(). Setting the calendar's date in code does not emit clicked, so MonthCalendar1Click()
// is called by hand to read the first day's list.
TfrmAgendamento::TfrmAgendamento(QWidget *owner) : TfrmModelo(owner)
{
    setWindowTitle(u"Agendamento de Serviços"_s);
    createControls();
    connectHandlers();
    setEntering(false);
    tblAgenda->Open();
    // The calendar opens on the server's day, the day the appointments are
    // made on and the list paints past days by.
    MonthCalendar1->setSelectedDate(ServerClock::today());
    readEmployees();
    readCustomer();
    MonthCalendar1Click();
    PageControl1->setCurrentIndex(0);
}

void TfrmAgendamento::createControls()
{
    tblAgenda = dataset(u"tblAgenda"_s, QString::fromLatin1(kAgenda));
    tblAgenda->setUpdateTable(u"cadagenda"_s, u"codagenda"_s);
    // A typed null makes the ifnull in kAgenda fall back to the lowest codagenda, so the window
    // opens on the first appointment. placeOnListRow() later binds a real number here.
    tblAgenda->bind(u"codagenda"_s, QVariant(QMetaType::fromType<qint64>()));
    // Created without SQL: readList() supplies it, in the day form or the search form. The alias
    // "a" given below is the one kListColumns uses for cadagenda.
    qryServicos = dataset(u"qryServicos"_s);
    qryServicos->setShownRows(QStringLiteral("cadagenda"), QStringLiteral("codagenda"),
                              QStringLiteral("a"));
    qryCliente = dataset(u"qryCliente"_s, QString::fromLatin1(kCustomer));
    qryCliente->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    qryFunc = dataset(u"qryFunc"_s, QString::fromLatin1(kEmployee));
    qryFunc->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    qryFuncionario = dataset(u"qryFuncionario"_s, QString::fromLatin1(kEmployees));
    qryFuncionario->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    btnNovo = HeaderButton("btnNovo", u"Novo"_s, 0);
    btnAlterar = HeaderButton("btnAlterar", u"Editar"_s, 1);
    btnSalvar = HeaderButton("btnSalvar", u"Salvar"_s, 2);
    btnCancelar = HeaderButton("btnCancelar", u"Cancelar"_s, 3);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    // The main window's commands, each enabled by its own right.
    btnClientes = HeaderButton("btnClientes", u"Clientes"_s);
    btnVendas = HeaderButton("btnVendas", u"Vendas de Produtos"_s);
    btnPedidos = HeaderButton("btnPedidos", u"Relação de Pedidos"_s);
    const QList<std::pair<QPushButton *, QString>> commands{
        {btnClientes, u"CadCliente"_s}, {btnVendas, u"OpVendaProdutos"_s}, {btnPedidos, u"OpPedidos"_s}};
    for (const auto &[commandButton, command] : commands) {
        // Without a main window there is no action list to bind to, so the three command buttons
        // are simply disabled.
        if (frmPincipal)
            frmPincipal->Action1->bind(commandButton, command);
        else
            commandButton->setEnabled(false);
    }
    btnCanServico = button("btnCanServico", u"Descartar"_s);
    btnConfServico = button("btnConfServico", u"Confirmar"_s);
    btnReabrir = button("btnReabrir", u"Reabrir"_s);
    // These three stay hidden and out of the header layout; the same handlers are reached through
    // the grid's context menu actions.
    for (QPushButton *hidden : {btnCanServico, btnConfServico, btnReabrir})
        hidden->setVisible(false);
    LayOutHeaderButtons(
        {btnNovo, btnAlterar, btnSalvar, btnCancelar, btnClientes, btnVendas, btnPedidos, btnSair});
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    PageControl1->setTabPosition(QTabWidget::South);
    // The order of the tabs is relied on elsewhere: 0 is the calendar, 1 the list and 2 the
    // details, both in the setCurrentIndex() calls and in the widget(1) and widget(2) lookups of
    // connectHandlers().
    PageControl1->addTab(calendarPage(), u"Calendário"_s);
    PageControl1->addTab(listPage(), u"Listagem"_s);
    PageControl1->addTab(detailsPage(), u"Detalhes"_s);
    using namespace layout;
    VBox{PageControl1}.attachTo(Panel2);
    setClientSize(980, 560);
}

QWidget *TfrmAgendamento::calendarPage()
{
    auto *page = new QWidget;
    MonthCalendar1 = new QCalendarWidget(page);
    MonthCalendar1->setObjectName(u"MonthCalendar1"_s);
    MonthCalendar1->setGridVisible(true);
    lblDataLonga = valueLabel(page, "lblDataLonga");
    lblQuantidade = valueLabel(page, "lblQuantidade");
    QFont big = lblQuantidade->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    lblQuantidade->setFont(big);
    lblDataLonga->setFont(big);
    using namespace layout;
    HBox{MonthCalendar1, VBox{new QLabel(u"Para essa data"_s, page), lblDataLonga, lblQuantidade, Stretch{}},
         Stretch{}}
        .attachTo(page);
    return page;
}

QWidget *TfrmAgendamento::listPage()
{
    auto *page = new QWidget;
    lblFiltro = new QLabel(u"Digite o nome do cliente que desejado:"_s, page);
    lblFiltro->setObjectName(u"lblFiltro"_s);
    Edit1 = new QLineEdit(page);
    Edit1->setObjectName(u"Edit1"_s);
    setCharCase(Edit1, CharCase::Upper);
    lblFiltro->setBuddy(Edit1);
    // The item order is fixed by Edit1Change() and RadioGroup1Click(): index 0 searches the
    // customer's name, index 1 the service's description.
    RadioGroup1 = new RadioGroup("RadioGroup1", u"Filtros"_s, {u"Cliente"_s, u"Serviço"_s}, 2, page);
    CheckBox1 = new QCheckBox(u"Filtrar por Funcionário"_s, page);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    DBLookupComboBox1 = new RefreshingCombo(page);
    DBLookupComboBox1->setObjectName(u"DBLookupComboBox1"_s);
    DBLookupComboBox1->setMinimumContentsLength(24);
    // Matches the unchecked CheckBox1; CheckBox1Click() enables the list together with the check
    // mark.
    DBLookupComboBox1->setEnabled(false);
    btnImprimir = new QPushButton(Imagens(5), u"Imprimir"_s, page);
    btnImprimir->setObjectName(u"btnImprimir"_s);
    lblData = valueLabel(page, "lblData");
    lblData->setText(u"DD/MM/YYYY"_s);
    DBGrid1 = new DBGrid(page);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setDataset(qryServicos, {gridColumn(u"dtservico"_s, u"Dt.Serviço"_s, 80),
                                      gridColumn(u"hrservico"_s, u"Hora"_s, 70),
                                      gridColumn(u"servico"_s, u"Descrição do serviço"_s, 260),
                                      gridColumn(u"cliente"_s, u"Cliente"_s, 220),
                                      gridColumn(u"dtagendamento"_s, u"Dt. Agendamento"_s, 100),
                                      gridColumn(u"codagenda"_s, u"Serviço"_s, 60),
                                      gridColumn(u"codcli"_s, u"Cód.Cliente"_s, 80),
                                      gridColumn(u"endereco"_s, u"Endereço"_s, 200),
                                      gridColumn(u"bairro"_s, u"Bairro"_s, 120),
                                      gridColumn(u"cidade"_s, u"Cidade"_s, 120),
                                      gridColumn(u"uf"_s, u"UF"_s, 30),
                                      gridColumn(u"tel1"_s, u"Telefone1"_s, 100),
                                      gridColumn(u"tel2"_s, u"Telefone2"_s, 100),
                                      gridColumn(u"tel3"_s, u"Telefone3"_s, 100)});
    // Open and overdue, done (struck out) and dropped, each in its colours.
    DBGrid1->datasetModel()->rowStyle = [](const Query &q, int) {
        // Runs for each painted row. A status other than A, C or D leaves the style untouched, so
        // such a row keeps the grid's normal colours.
        RowStyle style;
        const QString status = q.FieldByName(u"status"_s).AsString();
        if (status == u"A") {
            // Late by the server's day, the day of record.
            const bool overdue = q.FieldByName(u"atrasado"_s).AsInteger() == 1;
            style.background = QBrush(overdue ? QColor(Qt::red) : QColor(Qt::darkGreen));
            style.foreground = QBrush(Qt::white);
        } else if (status == u"C") {
            style.background = QBrush(Qt::black);
            style.foreground = QBrush(Qt::white);
            style.strikeOut = true;
        } else if (status == u"D") {
            style.background = QBrush(Qt::blue);
            style.foreground = QBrush(Qt::white);
        }
        return style;
    };
    // With this policy a right click on the grid opens the three actions below, while a right
    // click on the page around it refreshes the list, as connected in connectHandlers().
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    Confirmar1 = new QAction(u"Confirmar"_s, DBGrid1);
    Confirmar1->setObjectName(u"Confirmar1"_s);
    Descartar1 = new QAction(u"Descartar"_s, DBGrid1);
    Descartar1->setObjectName(u"Descartar1"_s);
    Reabrir1 = new QAction(u"Reabrir"_s, DBGrid1);
    Reabrir1->setObjectName(u"Reabrir1"_s);
    DBGrid1->addActions({Confirmar1, Descartar1, Reabrir1});
    lblStatus = valueLabel(page, "lblStatus");
    lblStatus->setFrameShape(QFrame::StyledPanel);
    auto *responsible = new QLabel(u"Selecione o Funcionário Responsável"_s, page);
    responsible->setBuddy(DBLookupComboBox1);
    using namespace layout;
    VBox{HBox{VBox{lblFiltro, Edit1}, RadioGroup1,
              VBox{CheckBox1, responsible, DBLookupComboBox1}, btnImprimir,
              new QLabel(u"Data:"_s, page), lblData},
         DBGrid1, lblStatus}
        .attachTo(page);
    return page;
}

QWidget *TfrmAgendamento::detailsPage()
{
    auto *page = new QWidget;
    lblCodAgenda = boundLabel("lblCodAgenda", tblAgenda, u"codagenda"_s);
    lblDtAgenda = boundLabel("lblDtAgenda", tblAgenda, u"dtagendamento"_s);
    lblSituacao = boundLabel("lblSituacao", tblAgenda, u"status"_s);
    edtCodCli = boundEdit("edtCodCli", tblAgenda, u"codcli"_s, 9);
    btnBusca = button("btnBusca", u"..."_s);
    lblCliente = valueLabel(page, "lblCliente");
    lblEndereco = valueLabel(page, "lblEndereco");
    lblCidade = valueLabel(page, "lblCidade");
    lblBairro = valueLabel(page, "lblBairro");
    lblTel1 = valueLabel(page, "lblTel1");
    lblTel2 = valueLabel(page, "lblTel2");
    lblTel3 = valueLabel(page, "lblTel3");
    edtDtServico = boundEdit("edtDtServico", tblAgenda, u"dtservico"_s, 10);
    // Unlike its neighbours this edit is not bound to a field. showHour() copies hrservico into it
    // and takeHour() copies it back, which allows a typed hour to be checked before it is stored.
    edtHsServico = lineEdit("edtHsServico");
    setDigitMask(edtHsServico, kHourMask);
    edtCodFunc = boundEdit("edtCodFunc", tblAgenda, u"CodFunc"_s, 9);
    lblFuncionario = valueLabel(page, "lblFuncionario");
    edtServico = boundMemo("edtServico", tblAgenda, u"servico"_s);
    memObs = new QPlainTextEdit(page);
    memObs->setObjectName(u"memObs"_s);
    memObs->setReadOnly(true);
    QPalette yellow = memObs->palette();
    yellow.setColor(QPalette::Base, QColor(0xff, 0xff, 0xc0));
    memObs->setPalette(yellow);
    memObs->setMaximumHeight(80);
    auto *focus = new FocusColour(this);
    for (QWidget *field : std::initializer_list<QWidget *>{edtCodCli, edtDtServico, edtHsServico, edtServico})
        field->installEventFilter(focus);
    using namespace layout;
    VBox{Form{{u"Cód. Agendamento:", lblCodAgenda},
              {u"Dt. Agenda:", lblDtAgenda},
              {u"Status:", lblSituacao},
              {u"Código:", HBox{edtCodCli, btnBusca, Stretch{}}},
              {u"Cliente:", lblCliente},
              {u"Endereço:", lblEndereco},
              {u"Cidade", lblCidade},
              {u"Bairro:", lblBairro},
              {u"Telefone1:", lblTel1},
              {u"Telefone2:", lblTel2},
              {u"Telefone3:", lblTel3},
              {u"Dt. Serviço:", HBox{edtDtServico, u"Hora:", edtHsServico, Stretch{}}},
              {u"Responsável:", HBox{edtCodFunc, lblFuncionario, Stretch{}}},
              {u"Serviço:", edtServico}},
         memObs}
        .attachTo(page);
    return page;
}

void TfrmAgendamento::connectHandlers()
{
    // Connects a signal to a member handler that takes no arguments, dropping whatever the signal
    // carries, and runs it inside guarded(). New handlers should be wired through it or through
    // onClick() to get the same wrapping.
    const auto on = [this](auto *sender, auto signal, void (TfrmAgendamento::*handler)()) {
        connect(sender, signal, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    onClick(btnNovo, &TfrmAgendamento::btnNovoClick);
    onClick(btnAlterar, &TfrmAgendamento::btnAlterarClick);
    onClick(btnSalvar, &TfrmAgendamento::btnSalvarClick);
    onClick(btnCancelar, &TfrmAgendamento::btnCancelarClick);
    onClick(btnSair, &TfrmAgendamento::btnSairClick);
    onClick(btnConfServico, &TfrmAgendamento::btnConfServicoClick);
    onClick(btnCanServico, &TfrmAgendamento::btnCanServicoClick);
    onClick(btnReabrir, &TfrmAgendamento::btnReabrirClick);
    onClick(btnImprimir, &TfrmAgendamento::btnImprimirClick);
    onClick(btnBusca, &TfrmAgendamento::btnBuscaClick);
    on(MonthCalendar1, &QCalendarWidget::clicked, &TfrmAgendamento::MonthCalendar1Click);
    // Qt emits activated for Enter as well as for a double click, so its handler cannot count on a
    // click having read the day before.
    on(MonthCalendar1, &QCalendarWidget::activated, &TfrmAgendamento::MonthCalendar1DblClick);
    on(Edit1, &QLineEdit::textChanged, &TfrmAgendamento::Edit1Change);
    on(RadioGroup1, &RadioGroup::itemClicked, &TfrmAgendamento::RadioGroup1Click);
    on(CheckBox1, &QCheckBox::clicked, &TfrmAgendamento::CheckBox1Click);
    on(DBGrid1, &DBGrid::clicked, &TfrmAgendamento::DBGrid1MouseActivate);
    on(DBGrid1, &DBGrid::rowDoubleClicked, &TfrmAgendamento::DBGrid1DblClick);
    on(DBGrid1, &DBGrid::enterPressed, &TfrmAgendamento::DBGrid1DblClick);
    on(Confirmar1, &QAction::triggered, &TfrmAgendamento::btnConfServicoClick);
    on(Descartar1, &QAction::triggered, &TfrmAgendamento::btnCanServicoClick);
    on(Reabrir1, &QAction::triggered, &TfrmAgendamento::btnReabrirClick);
    // Each field's step as the person leaves it for another control: not
    // when a refusal gives the focus back to the field refused, nor on the
    // way out.
    auto *steps = new FieldSteps(this);
    steps->onExit(edtCodCli, [this] { edtCodCliExit(); });
    steps->onExit(edtCodFunc, [this] { edtCodFuncExit(); });
    steps->onExit(edtDtServico, [this] { edtDtServicoExit(); });
    steps->onExit(edtHsServico, [this] { edtHsServicoExit(); });
    connect(tblAgenda, &Query::dataChanged, this, [this](const Field *field) {
        // A null field stands for a change that is not tied to one column, so the hour is shown
        // again then too. The comparison ignores case, like SQL column names.
        if (!field || field->fieldName().compare(u"hrservico"_s, Qt::CaseInsensitive) == 0)
            showHour();
    });
    // Since the hour edit is unbound, the dataset is given takeHour() as its check: it moves the
    // typed hour into hrservico and answers false when the text is not an hour.
    tblAgenda->addInputCheck(edtHsServico, [this] { return takeHour(); });
    // What another workstation changed meanwhile: the employees when their
    // list is dropped down, the appointments at a right click on their page,
    // the customer whenever the details are shown or right-clicked.
    DBLookupComboBox1->beforePopup = [this] { readEmployees(); };
    QWidget *list = PageControl1->widget(1);
    QWidget *details = PageControl1->widget(2);
    for (QWidget *page : {list, details})
        page->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this,
            [this] { guarded([this] { qryServicos->Refresh(); }); });
    connect(details, &QWidget::customContextMenuRequested, this, [this] { guarded([this] { readCustomer(); }); });
    // Compares the page itself instead of the signal's index, so only a switch to the details
    // reads the customer again.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this, details](int) {
        if (PageControl1->currentWidget() == details)
            guarded([this] { readCustomer(); });
    });
}

// The one switch between browsing and typing. While typing, the fields, the customer search,
// "Salvar" and "Cancelar" are on, and "Novo" and "Sair" are off. LeaveThroughOwnWay() reads the
// state back from btnSair and btnSalvar, so both must keep being set here, in opposite directions.
void TfrmAgendamento::setEntering(bool entering)
{
    for (QWidget *field : std::initializer_list<QWidget *>{edtDtServico, edtHsServico, edtCodCli, edtServico})
        field->setEnabled(entering);
    btnBusca->setEnabled(entering);
    for (QPushButton *b : {btnNovo, btnSair, btnCanServico, btnConfServico})
        b->setEnabled(!entering);
    for (QPushButton *b : {btnSalvar, btnCancelar})
        b->setEnabled(entering);
    // "Editar" goes off in both states. Only DBGrid1DblClick() turns it on, once a row of the list
    // has been opened in the details.
    btnAlterar->setEnabled(false);
}

void TfrmAgendamento::readEmployees()
{
    DBLookupComboBox1->fill(*qryFuncionario, u"codfunc"_s, u"nome"_s);
}

// Looks the customer up by the codcli held in tblAgenda, not by the edit's text, so it serves a
// stored appointment and one still being typed alike. Closing the query first is what empties the
// labels when there is no codcli or no match.
void TfrmAgendamento::readCustomer()
{
    qryCliente->Close();
    // An appointment with no customer shows none, not the one shown before.
    if (tblAgenda->Active() && !tblAgenda->IsEmpty() && !tblAgenda->FieldByName(u"codcli"_s).AsString().isEmpty()) {
        qryCliente->bind(u"codcli"_s, tblAgenda->FieldByName(u"codcli"_s).value());
        qryCliente->Open();
    }
    // Gives an empty text for a closed or empty query, so every label and the notes are cleared by
    // the same lines that fill them.
    const auto field = [this](const char *name) {
        return !qryCliente->Active() || qryCliente->IsEmpty()
                   ? QString()
                   : qryCliente->FieldByName(QString::fromLatin1(name)).AsString();
    };
    lblCliente->setText(field("cliente"));
    lblEndereco->setText(field("endereco"));
    lblCidade->setText(field("cidade"));
    lblBairro->setText(field("bairro"));
    lblTel1->setText(field("tel1"));
    lblTel2->setText(field("tel2"));
    lblTel3->setText(field("tel3"));
    memObs->setPlainText(field("obs"));
}

// Exchanges the list's query. The SQL is set before the values are bound because the two forms
// have different parameters: :dia for a day, :texto and :func for a search. The keys of the map
// are those names without the colon.
void TfrmAgendamento::readList(const QString &sql, const QVariantMap &values)
{
    qryServicos->Close();
    qryServicos->setSql(sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        qryServicos->bind(it.key(), it.value());
    qryServicos->Open();
}

void TfrmAgendamento::listDay(const QDate &day)
{
    // The day is remembered for the list page's date label and for the heading of the printout.
    m_day = day;
    readList(QString::fromLatin1(kListColumns) + QString::fromLatin1(kOfDay), {{u"dia"_s, day}});
    lblDataLonga->setText(FormatDateTime(u"dddd, dd \"de\" mmmm \"de\" yyyy"_s, day));
    lblQuantidade->setText(u"temos:\n\n%1 compromissos\nagendados"_s.arg(qryServicos->RecordCount()));
}

void TfrmAgendamento::MonthCalendar1Click()
{
    listDay(MonthCalendar1->selectedDate());
}

void TfrmAgendamento::MonthCalendar1DblClick()
{
    // Reads the day again rather than trusting the earlier click, then turns to the list, where
    // the date label is set from m_day.
    MonthCalendar1Click();
    PageControl1->setCurrentIndex(1);
    lblData->setText(DateToStr(m_day));
}

void TfrmAgendamento::Edit1Change()
{
    // An index below 0 means that no filter is chosen, and then the list stays as it is.
    const int filter = RadioGroup1->itemIndex();
    if (filter < 0)
        return;
    // A typed null makes ":func is null" true in kSearched, so every employee's appointments pass.
    // It is replaced only when the box is checked and the combo has entries.
    QVariant func(QMetaType::fromType<qint64>());
    if (CheckBox1->isChecked() && DBLookupComboBox1->count() > 0)
        func = DBLookupComboBox1->currentData();
    // Only these two constants are put into the SQL text; what the user types goes in as the bound
    // value :texto. With filter 0 the condition reads "c.cliente like :texto".
    const QString column = filter == 0 ? u"c.cliente"_s : u"a.servico"_s;
    readList(QString::fromLatin1(kListColumns) + QString::fromLatin1(kSearched).arg(column),
             {{u"texto"_s, likePrefix(Edit1->text())}, {u"func"_s, func}});
}

void TfrmAgendamento::RadioGroup1Click()
{
    // Only the caption and the focus change here; the new column takes effect at the next search,
    // when the text changes or CheckBox1 is clicked.
    lblFiltro->setText(RadioGroup1->itemIndex() == 1 ? u"Digite a descrição do serviço desejado:"_s
                                                     : u"Digite o nome do cliente que deseja:"_s);
    Edit1->setFocus();
}

void TfrmAgendamento::CheckBox1Click()
{
    DBLookupComboBox1->setEnabled(CheckBox1->isChecked());
    Edit1Change();
}

// Describes the list's current row in words below the grid. An unknown status, or no row at all,
// clears the line so that it never speaks of a row shown before.
void TfrmAgendamento::DBGrid1MouseActivate()
{
    if (!qryServicos->Active() || qryServicos->IsEmpty()) {
        lblStatus->clear();
        return;
    }
    const QString status = qryServicos->FieldByName(u"status"_s).AsString();
    const QString when = qryServicos->FieldByName(u"dtrealizacao"_s).AsString() + u" às "_s +
                         timeText(qryServicos->FieldByName(u"hrrealizacao"_s).value());
    if (status == u"A")
        lblStatus->setText(u"Este agendamento está em aberto"_s);
    else if (status == u"C")
        lblStatus->setText(u"Este agendamento foi realizado no dia "_s + when);
    else if (status == u"D")
        lblStatus->setText(u"Este agendamento foi descartado no dia "_s + when);
    else
        lblStatus->clear();
}

// Opens the list's current row in tblAgenda and tells whether that worked. False means there is no
// row, the typed appointment could not be saved, or the row is no longer there; callers must then
// stop, since tblAgenda is not on the chosen appointment.
bool TfrmAgendamento::placeOnListRow()
{
    if (!qryServicos->Active() || qryServicos->IsEmpty())
        return false;
    // Taken before any saving, because saveTyped() refreshes the list and its current row may
    // change. Locate() below goes back to this number, and fails if the refreshed list no longer
    // holds it.
    const QVariant chosen = qryServicos->FieldByName(u"codagenda"_s).value();
    // An appointment being typed is saved first, as "Salvar" saves it: going
    // to another one throws nothing away. When it cannot be saved the window
    // stays on it, with what was typed.
    if (tblAgenda->Editing()) {
        if (!saveTyped() || !qryServicos->Locate(u"codagenda"_s, chosen))
            return false;
    }
    // The new number is bound while the dataset is closed, and the reopening reads that one
    // appointment.
    tblAgenda->Close();
    tblAgenda->bind(u"codagenda"_s, chosen);
    tblAgenda->Open();
    return !tblAgenda->IsEmpty();
}

void TfrmAgendamento::DBGrid1DblClick()
{
    if (!placeOnListRow())
        return;
    btnAlterar->setEnabled(true);
    PageControl1->setCurrentIndex(2);
    // Called even though turning to the details already reads the customer: the tab signal does
    // not come when that page is the current one.
    readCustomer();
    // tblAgenda was just reopened and is not being edited, so this only shows the employee's name
    // and does not open the search.
    edtCodFuncExit();
}

void TfrmAgendamento::btnNovoClick()
{
    setEntering(true);
    btnSair->setEnabled(false);
    PageControl1->setCurrentIndex(2);
    // The day the appointment is made is the server's; the service's day and hour
    // the clerk may change start from that moment.
    const QDateTime now = ServerClock::now();
    // The row must be appended before its fields are set; otherwise the values would go to the
    // appointment shown until now.
    tblAgenda->Append();
    tblAgenda->FieldByName(u"dtagendamento"_s).setValue(now.date());
    tblAgenda->FieldByName(u"dtservico"_s).setValue(now.date());
    // Seconds are dropped, so 14:37:52 is stored as 14:37:00. The edit shows only hours and
    // minutes, and takeHour() then finds the untouched hour equal to the stored one.
    tblAgenda->FieldByName(u"hrservico"_s).setValue(QTime(now.time().hour(), now.time().minute()));
    tblAgenda->FieldByName(u"status"_s).setValue(u"A"_s);
    // Turning to the page above may have read the previous appointment's customer; after Append()
    // this read clears the labels for the new one.
    readCustomer();
    edtCodCli->setFocus();
}

// Does nothing without an open appointment, so the controls cannot enter the typing state with no
// row to edit.
void TfrmAgendamento::btnAlterarClick()
{
    if (!tblAgenda->Active() || tblAgenda->IsEmpty())
        return;
    setEntering(true);
    tblAgenda->Edit();
}

void TfrmAgendamento::btnSalvarClick()
{
    saveTyped();
}

// Shared by "Salvar" and placeOnListRow(). When Post() fails, the controls stay in the typing
// state with the text in place and the caller gets false. With nothing being edited it counts as
// saved, and the list is still refreshed.
bool TfrmAgendamento::saveTyped()
{
    if (tblAgenda->Editing() && !tblAgenda->Post())
        return false;
    setEntering(false);
    qryServicos->Refresh();
    return true;
}

void TfrmAgendamento::btnCancelarClick()
{
    tblAgenda->Cancel();
    setEntering(false);
    // Cancel() puts the earlier codcli back, so the customer shown beside it has to be read again.
    readCustomer();
}

void TfrmAgendamento::btnSairClick()
{
    TfrmModelo::close();
}

// "Sair" is disabled while an appointment is typed, so that what was typed
// is kept until "Salvar" or "Cancelar": the close box keeps it too, and says
// so, rather than giving the typing up through "Cancelar".
void TfrmAgendamento::LeaveThroughOwnWay()
{
    // These two buttons together are the sign that setEntering(true) is in force; there is no
    // separate flag.
    if (!btnSair->isEnabled() && btnSalvar->isEnabled()) {
        platform::Warn(this, u"Salve ou cancele o agendamento antes de sair."_s, platform::titles::Atencao);
        return;
    }
    TfrmModelo::LeaveThroughOwnWay();
}

// Checks the customer code when the field is left. It does nothing while browsing. An emptied
// field is stored as 0, which is then looked up like any other code, and a code without a customer
// leads to the offer of the search window.
void TfrmAgendamento::edtCodCliExit()
{
    if (tblAgenda->State() == DatasetState::Browse)
        return;
    if (edtCodCli->text().trimmed().isEmpty())
        tblAgenda->FieldByName(u"codcli"_s).setValue(0);
    readCustomer();
    if (!qryCliente->Active() || qryCliente->IsEmpty()) {
        if (Ask(this, u"Não foi possível encontrar este cliente. Deseja procurar em uma lista?"_s,
                titles::Atencao, Preset::No))
            btnBuscaClick();
    }
}

// Shows the employee's name and, while an appointment is being typed, also checks the code. An
// emptied field becomes 0; a code that finds nobody opens the employee search directly, without
// the question asked for customers. The search gets this same method as its follow-up, so a picked
// code goes through the same check.
void TfrmAgendamento::edtCodFuncExit()
{
    if (!tblAgenda->Active() || tblAgenda->IsEmpty()) {
        lblFuncionario->clear();
        return;
    }
    if (tblAgenda->State() != DatasetState::Browse && edtCodFunc->text().trimmed().isEmpty())
        tblAgenda->FieldByName(u"CodFunc"_s).setValue(0);
    qryFunc->Close();
    qryFunc->bind(u"codfunc"_s, tblAgenda->FieldByName(u"CodFunc"_s).AsInteger());
    qryFunc->Open();
    lblFuncionario->setText(qryFunc->IsEmpty() ? QString() : qryFunc->FieldByName(u"nome"_s).AsString());
    if (qryFunc->IsEmpty() && tblAgenda->State() != DatasetState::Browse)
        openSearch(windows::TfrmProcFuncAg, edtCodFunc, [this] { edtCodFuncExit(); });
}

void TfrmAgendamento::edtDtServicoExit()
{
    if (tblAgenda->State() == DatasetState::Browse)
        return;
    // The day as typed: the question comes before the field is stored.
    const std::optional<QDate> day = TryStrToDate(edtDtServico->text().trimmed());
    // Past by the server's day, the day "Novo" proposes and the list paints by.
    const QDate today = ServerClock::today();
    // Today itself is accepted: with the server on 10 March, 9 March brings the question and 10
    // March does not. Text that is not a date is passed over here without a question.
    if (!day || *day >= today)
        return;
    // Yes puts the server's day in and returns the focus; no keeps the past day as typed.
    if (Ask(this, u"Você digitou uma data inferior à data atual. Deseja consertar agora?"_s, titles::Atencao,
            Preset::No)) {
        edtDtServico->clear();
        tblAgenda->FieldByName(u"dtservico"_s).setValue(today);
        edtDtServico->setFocus();
    }
}

// Shows the hour without seconds, so 08:05:30 appears as 08:05. A missing or null field empties
// the edit.
void TfrmAgendamento::showHour()
{
    const Field *f = tblAgenda->FindField(u"hrservico"_s);
    edtHsServico->setText(!f || f->IsNull() ? QString() : f->value().toTime().toString(u"HH:mm"_s));
}

// Moves the typed hour into hrservico. True means there is nothing to object to, including when no
// appointment is being edited; false means the user was warned and the focus is back in the field.
bool TfrmAgendamento::takeHour()
{
    if (!tblAgenda->Editing())
        return true;
    Field &f = tblAgenda->FieldByName(u"hrservico"_s);
    const QString typed = applyDigitMask(edtHsServico->text(), kHourMask);
    // An empty hour is allowed and stored as a null time, and only when the field held one, so
    // leaving an empty field empty changes nothing.
    if (typed.trimmed().isEmpty()) {
        if (!f.IsNull())
            f.setValue(QVariant(QMetaType::fromType<QTime>()));
        return true;
    }
    const std::optional<QTime> hour = scheduling::typedHour(typed);
    if (!hour) {
        Warn(this, u"'%1' não é uma hora válida: digite a hora como hh:mm."_s.arg(typed.trimmed()), titles::Atencao);
        // Back in the focus, to be mended: the mask puts the cursor after
        // the digits of an hour half typed, and a full one stands selected
        // to be typed over.
        edtHsServico->setFocus(Qt::ActiveWindowFocusReason);
        edtHsServico->selectAll();
        return false;
    }
    // The field is written only when the hour differs, so passing through the edit does not count
    // as a change. Otherwise the text is put back in its full form: "9:30" typed over a stored
    // 09:30 shows as "09:30".
    if (f.IsNull() || f.value().toTime() != *hour)
        f.setValue(*hour);
    else
        showHour();
    return true;
}

void TfrmAgendamento::edtHsServicoExit()
{
    // The answer can be ignored, as takeHour() has already warned and moved the focus when the
    // hour is refused.
    takeHour();
}

void TfrmAgendamento::btnBuscaClick()
{
    // The search is given edtCodCliExit() as its follow-up, so a picked customer is looked up and
    // shown just as a typed one.
    openSearch(windows::TfrmProcuraCleinteServico, edtCodCli, [this] { edtCodCliExit(); });
}

// Sets a new status on the list's current row after a question: C for done, D for dropped, A for
// open again. It works on the list's row, not on what the details page happens to show, and
// placeOnListRow() saves any typing before moving there.
void TfrmAgendamento::closeAppointment(const QString &status, const QString &question)
{
    if (!placeOnListRow())
        return;
    // Kept for the end, where the refreshed list is put back on the same appointment.
    const qint64 codagenda = tblAgenda->FieldByName(u"codagenda"_s).AsInteger();
    if (Ask(this, question, Title(u"Pergunta."_s), Preset::No)) {
        const QDateTime now = ServerClock::now();
        tblAgenda->Edit();
        tblAgenda->FieldByName(u"status"_s).setValue(status);
        const bool open = status == u"A";
        // Done and dropped both record the server's day and time, for example 14:30:15 without
        // milliseconds. Reopening writes nulls to both, so an open appointment carries no
        // completion date.
        tblAgenda->FieldByName(u"dtrealizacao"_s).setValue(open ? QVariant(QMetaType::fromType<QDate>())
                                                                : QVariant(now.date()));
        tblAgenda->FieldByName(u"hrrealizacao"_s).setValue(
            open ? QVariant(QMetaType::fromType<QTime>()) : QVariant(QTime(now.time().hour(), now.time().minute(),
                                                                           now.time().second())));
        // A failed save is undone at once. Left in edit mode, the row would be taken for typing in
        // progress by the next placeOnListRow(), which would try to save it again.
        if (!tblAgenda->Post())
            tblAgenda->Cancel();
    }
    // Runs after a "no" as well, so the list is read afresh either way.
    qryServicos->Refresh();
    qryServicos->Locate(u"codagenda"_s, codagenda);
}

void TfrmAgendamento::btnConfServicoClick()
{
    closeAppointment(u"C"_s, u"Tem certeza de que quer confirmar a visita desse cliente?"_s);
}

void TfrmAgendamento::btnCanServicoClick()
{
    closeAppointment(u"D"_s, u"Tem certeza de que quer descartar esse agendamento?"_s);
}

void TfrmAgendamento::btnReabrirClick()
{
    closeAppointment(u"A"_s, u"Tem certeza de que quer reabrir a visita desse cliente?"_s);
}

// Prints the rows now in the list, whether they came from a day or from a search; an empty list
// gives only a warning.
void TfrmAgendamento::btnImprimirClick()
{
    if (!qryServicos->Active() || qryServicos->IsEmpty()) {
        Warn(this, u"Não agendamentos para esta data."_s, titles::Atencao);
        return;
    }
    SeparatorLine = QString(96, u'-');
    const QString responsible = CheckBox1->isChecked() ? DBLookupComboBox1->currentText() : QString();
    PrintJob job(MatrixPrintProfile(u"Relação dos Agendamentos"_s));
    job.onNewPage([&](int page) {
        // Printed, not stored: the workstation's clock.
        const QDateTime now = Clock::now();
        job.centred(1, 48, u"Lista de Agendamentos"_s, Style::Expanded);
        job.centred(2, 48, u"Data: "_s + DateToStr(m_day), Style::Cpi12);
        job.centred(3, 48, u"Emitido em "_s + DateToStr(now.date()) + u" às "_s +
                                now.time().toString(u"HH:mm:ss"_s) + u" por "_s + CurrentLogin,
                    Style::Cpi17);
        job.right(3, 90, u"Página: %1 de &page&"_s.arg(page), Style::Cpi17);
        if (!responsible.isEmpty())
            job.centred(4, 48, u"Responsável: "_s + responsible, Style::Cpi12 | Style::Bold);
        job.text(5, 1, SeparatorLine);
    });
    job.open();
    job.setLine(6);
    const QueryRows rows(*qryServicos);
    for (int row = 0; row < rows.count(); ++row) {
        const auto text = [&](const char *field) { return rows.value(row, QString::fromLatin1(field)); };
        int line = job.line();
        job.text(line, 1,
                 u"Data Agendada: "_s + DateToStr(text("dtservico").toDate()) + u" Hora Agendada: "_s +
                     timeText(text("hrservico")),
                 Style::Cpi17 | Style::Bold);
        // 17 cpi (seven 1/120 inch a letter): the left texts up to column 45 (61
        // letters, a blank before it), the right ones up to the rule's end (73).
        job.field(line, 45, 73, u"Cliente: "_s + text("cliente").toString(), Style::Cpi17 | Style::Bold);
        job.field(line + 1, 1, 61, u"Endereço: "_s + text("endereco").toString(), Style::Cpi17);
        job.field(line + 1, 45, 73, u"Cidade: "_s + text("cidade").toString() + u" - "_s + text("uf").toString(),
                  Style::Cpi17);
        job.text(line + 2, 1, u"Descrição do Serviço:"_s, Style::Cpi12 | Style::Bold);
        job.field(line + 2, 45, 73,
                  u"Fones:"_s + text("tel1").toString() + u' ' + text("tel2").toString() + u' ' +
                      text("tel3").toString(),
                  Style::Cpi17);
        // Up to four lines of 169 letters and a fifth of 100.
        const QString service = text("servico").toString();
        line += 3;
        // Cuts the description into pieces of 169 letters, the fifth holding 100, so at most 776
        // letters are printed and the rest is left off.
        for (int from = 0, piece = 0; from < service.size() && piece < 5; from += 169, ++piece)
            job.text(line++, 1, service.mid(from, piece == 4 ? 100 : 169), Style::Cpi20);
        // An empty description still takes one line, so the rule does not move up against the
        // caption.
        if (service.isEmpty())
            job.text(line++, 1, QString(), Style::Cpi20);
        job.text(line, 1, SeparatorLine);
        job.setLine(line + 2);
        if (job.line() > 60) {
            job.newPage();
            job.setLine(6);
        }
    }
    job.close(this);
}

TARVELO_REGISTER_WINDOW(TfrmAgendamento)
