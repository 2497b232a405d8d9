/*
 * Keeps payslips, which are rows of contaspagar marked Olerite = 'S', on top of the list and edit
 * cycle of RegisterWindow. A double click in the list loads one payslip into table(), and the
 * edits work on that row. The AmountField tables drive the amount edits throughout: their
 * creation, layout, exit handlers and starting zeros. Net pay is never typed; workOutNetPay()
 * derives it from the row when an amount that counts is left and again before the row is posted.
 * Printing goes its own way and reads each payslip from the database by its key.
 */
#include "finance/payroll/tfrmfolhapgto.h"

#include "app/charcase.h"
#include "app/fieldkit.h"
#include "app/formlayout.h"
#include "app/logincontext.h"
#include "app/windownames.h"
#include "finance/payroll/payslip.h"
#include "finance/payroll/payslipprint.h"
#include "platform/data/binders.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/print/bands.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using platform::Button;
using platform::Icon;
using platform::Money;

namespace {

// Loads the single payslip being shown or edited; the list hands over its coddebito on a double
// click.
constexpr auto kSlip = "select * from contaspagar where coddebito = :coddebito";
// Payslips of registered employees due in the period.
constexpr auto kList = R"(
select p.coddebito, p.dtvencimento, p.dtlancamento, p.codfunc, f.nome, p.vlpago, p.dtpagamento
from contaspagar p
join cadfunc f on f.codfunc = p.codfunc
where p.Olerite = 'S'
  and (:emaberto = 0 or p.dtpagamento is null)
  and p.dtvencimento between :d1 and :d2
order by p.dtvencimento, p.coddebito)";
// Serves two purposes through findEmployee(): it feeds the name label and tells whether the code
// on the payslip is registered.
constexpr auto kEmployee = "select * from cadfunc where codfunc = :codfunc";
// The payslip as it is stored: what the form prints.
constexpr auto kStoredSlip = R"(
select p.*, f.nome
from contaspagar p
join cadfunc f on f.codfunc = p.codfunc
where p.coddebito = :coddebito
  and p.Olerite = 'S')";
// One company heads the printed payslips: with several registered, the one with the lowest
// codempresa.
constexpr auto kCompany = "select * from cadempresa order by codempresa limit 1";

const QString kMoney = QStringLiteral("##,##0.00");

// The amounts typed on a payslip, by group: the member, its name, its caption
// and its column.
struct AmountField
{
    // A pointer to member, since these tables are shared constants and belong to no window;
    // this->*edit gives the widget of the window at hand. It can be read only after createFields()
    // has assigned the widget.
    QLineEdit *TfrmFolhaPgto::*edit;
    const char *name;
    const char *caption;
    // Has to be a column of contaspagar, as the edit, the starting zero and the exit handler all
    // find the field by this name.
    const char *column;
};
// Kept out of the two groups because it stands on a row of its own above them.
const AmountField kBase{&TfrmFolhaPgto::edtSalBase, "edtSalBase", "Sal. Base:", "SalBase"};
// Order here is order on screen, filled row by row. A new entry gets its edit, place, zero and
// exit handler from the loops below, but counts toward net pay only if finance::payslipItems() has
// its column.
const QList<AmountField> kEarnings{
    {&TfrmFolhaPgto::edtSalFamilia, "edtSalFamilia", "Sal. Família:", "SalFamilia"},
    {&TfrmFolhaPgto::edtPremio, "edtPremio", "Prêmio:", "Premio"},
    {&TfrmFolhaPgto::edtQtHoras, "edtQtHoras", "Qt. Hr. Extra Diurnas:", "QtHrExtra"},
    {&TfrmFolhaPgto::edtVlExtra, "edtVlExtra", "Vl. Hr. Extra:", "VlHrExtra"},
    {&TfrmFolhaPgto::edtVlComissao, "edtVlComissao", "Vl. Comissão:", "VlComissao"},
};
// Being in this list only places a field under "Descontos:". The window passes the amounts on as
// typed, and how each one bears on net pay is left to finance::netPay().
const QList<AmountField> kDeductions{
    {&TfrmFolhaPgto::edtFaltas, "edtFaltas", "Qt. Faltas:", "Faltas"},
    {&TfrmFolhaPgto::edtVlFaltas, "edtVlFaltas", "Vl. Faltas:", "VlFaltas"},
    {&TfrmFolhaPgto::edtINSS, "edtINSS", "INSS:", "INSS"},
    {&TfrmFolhaPgto::edtConfederativa, "edtConfederativa", "Confederativa:", "Confederativa"},
    {&TfrmFolhaPgto::edtVales, "edtVales", "Vales:", "Vales"},
    {&TfrmFolhaPgto::edtSindicato, "edtSindicato", "Sindicato:", "Sindicato"},
    {&TfrmFolhaPgto::edtFGTS, "edtFGTS", "FGTS:", "FGTS"},
    {&TfrmFolhaPgto::edtAdiantamento, "edtAdiantamento", "Adiant. Salário:", "adiantsalario"},
    {&TfrmFolhaPgto::edtGas, "edtGas", "Gás:", "gas"},
    {&TfrmFolhaPgto::edtOdontoSystem, "edtOdontoSystem", "Odonto System:", "odontosystem"},
    {&TfrmFolhaPgto::edtValeSandalia, "edtValeSandalia", "Vale Sandália:", "valesandalia"},
};

// Compares names with regard to case, so a column has to be spelled here as in
// finance::payslipItems(). One that differs would be taken as not counting, and leaving its edit
// would not refresh the net pay.
bool inNetPay(const QString &column)
{
    const QList<finance::PayslipItem> &items = finance::payslipItems();
    return std::any_of(items.begin(), items.end(),
                       [&](const finance::PayslipItem &item) { return item.column == column; });
}

// A free function because the base constructor takes its result, at a point where the members of
// TfrmFolhaPgto do not exist yet.
RegisterWindow::Setup setup()
{
    RegisterWindow::Setup s;
    s.objectName = QStringLiteral("frmFolhaPgto");
    s.caption = QStringLiteral("Folha de Pagamento");
    s.clientSize = QSize(760, 560);
    s.tableName = QStringLiteral("tblOlerite");
    s.tableSql = QString::fromLatin1(kSlip);
    s.updateTable = QStringLiteral("contaspagar");
    s.keyField = QStringLiteral("coddebito");
    s.listName = QStringLiteral("qryOlerites");
    s.listSql = QString::fromLatin1(kList);
    s.listAlias = QStringLiteral("p");
    s.listColumns = {
        gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"), 80),
        gridColumn(QStringLiteral("dtlancamento"), QStringLiteral("Lançamento"), 80),
        gridColumn(QStringLiteral("coddebito"), QStringLiteral("Lançamento"), 80),
        gridColumn(QStringLiteral("codfunc"), QStringLiteral("Código"), 60),
        gridColumn(QStringLiteral("nome"), QStringLiteral("Funcionário"), 260),
        gridColumn(QStringLiteral("vlpago"), QStringLiteral("Valor"), 90, kMoney)};
    s.alterar = {QStringLiteral("btnAltera"), QStringLiteral("Alterar")};
    s.sair = {QStringLiteral("btnSair"), QStringLiteral("Sair")};
    s.escCloses = false;
    return s;
}

} // namespace

TfrmFolhaPgto::TfrmFolhaPgto(QWidget *owner) : RegisterWindow(owner, setup())
{
    // Widgets first: the layout and the handlers reach them through the member pointers of the
    // AmountField tables.
    createFields();
    layOutFields();
    connectFields();
    // The server's day, so what it dated today is in the period.
    const QDate today = platform::ServerClock::today();
    // From the first of the month to today: on 17 March the period is 1 to 17 March, so a payslip
    // due on the 20th is left out until the clerk moves d2.
    d1->setDate(QDate(today.year(), today.month(), 1));
    d2->setDate(today);
    // Needs the dates set just above. It binds without opening, so the list's parameters already
    // hold values when FormCreate() runs.
    bindList();
    FormCreate();
    showList();
}

void TfrmFolhaPgto::createFields()
{
    table()->setFloatDisplayFormat(kMoney);
    list()->setDisplayFormat(QStringLiteral("vlpago"), kMoney);
    qryFuncionario = dataset(QStringLiteral("qryFuncionario"), QString::fromLatin1(kEmployee));
    qryFuncionario->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    qryEmpresa = dataset(QStringLiteral("qryEmpresa"), QString::fromLatin1(kCompany));
    qryEmpresa->setShownRows(QStringLiteral("cadempresa"), QStringLiteral("codempresa"));

    edtCodFunc = dataEdit(QStringLiteral("edtCodFunc"), QStringLiteral("codfunc"), Case::Normal, 11);
    lblNome = label("lblNome");
    lblNome->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    new platform::LabelBinder(lblNome, qryFuncionario, QStringLiteral("nome"));
    lblDtLancamento = dataLabel(QStringLiteral("lblDtLancamento"), QStringLiteral("dtlancamento"));
    DBEdit18 = dataEdit(QStringLiteral("DBEdit18"), QStringLiteral("dtvencimento"), Case::Normal, 10,
                        QStringLiteral("00/00/0000"));
    rgTipo = dataRadioGroup(QStringLiteral("rgTipo"), QStringLiteral("Tipo:"), QStringLiteral("tipo"),
                            {{QStringLiteral("Olerite "), QStringLiteral("O")},
                             {QStringLiteral("Pagamento Extra"), QStringLiteral("P")},
                             {QStringLiteral("Adiantamento"), QStringLiteral("D")}},
                            3);
    // Creates the edit bound to its column and stores it in the member the entry points to. Hours
    // and absences must have passed through here before they get their whole-number rule.
    const auto amount = [this](const AmountField &f) {
        this->*f.edit = dataEdit(QString::fromLatin1(f.name), QString::fromLatin1(f.column),
                                 Case::Normal, 0);
    };
    amount(kBase);
    for (const AmountField &f : kEarnings)
        amount(f);
    for (const AmountField &f : kDeductions)
        amount(f);
    // Hours and days are counted whole.
    for (QLineEdit *e : {edtQtHoras, edtFaltas})
        decimalField(e, platform::TypedNumber::count());
    edtVlPago = dataEdit(QStringLiteral("edtVlPago"), QStringLiteral("vlpago"), Case::Normal, 0);
    // Locked because workOutNetPay() overwrites the column; a figure typed here would not survive
    // the save.
    lockForever(edtVlPago);
    edtVlPago->setAutoFillBackground(true);
    QPalette yellow = edtVlPago->palette();
    yellow.setColor(QPalette::Base, Qt::yellow);
    yellow.setColor(QPalette::Disabled, QPalette::Base, Qt::yellow);
    // The details page is disabled outside editing, and disabled text is normally greyed; black
    // keeps the net pay readable on the yellow.
    yellow.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    edtVlPago->setPalette(yellow);
    edtHistorico = dataEdit(QStringLiteral("edtHistorico"), QStringLiteral("historico"),
                            Case::Normal, 500);

    btnPesquisa = button("btnPesquisa", QStringLiteral("Pesquisa"), 7);
    // The controls from here on belong to the list page and are bound to no column: they filter or
    // print, and changing them does not alter a payslip.
    d1 = new platform::DateEdit(tsListagem);
    d1->setObjectName(QStringLiteral("d1"));
    d2 = new platform::DateEdit(tsListagem);
    d2->setObjectName(QStringLiteral("d2"));
    cbSomenteAberto = new QCheckBox(QStringLiteral("Somente em aberto"), tsListagem);
    cbSomenteAberto->setObjectName(QStringLiteral("cbSomenteAberto"));
    // This text is not stored. printSlips() puts the same remark on each payslip of a run, and
    // only while the box below is ticked.
    edtObs = new QLineEdit(tsListagem);
    edtObs->setObjectName(QStringLiteral("edtObs"));
    setCharCase(edtObs, CharCase::Upper);
    cbImprimirObs = new QCheckBox(QStringLiteral("Imprimir esta observação"), tsListagem);
    cbImprimirObs->setObjectName(QStringLiteral("cbImprimirObs"));

    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // With ActionsContextMenu the grid's menu is made of the grid's own actions, in the order
    // added. An action that is created but not added would not show.
    const auto action = [this](const char *name, const QString &caption) {
        auto *a = new QAction(caption, DBGrid1);
        a->setObjectName(QString::fromLatin1(name));
        DBGrid1->addAction(a);
        return a;
    };
    ImprimirHolerite1 = action("ImprimirHolerite1", QStringLiteral("Imprimir Holerite deste Funcionário"));
    // A separator is an action too; added between the two commands, it divides them in the menu.
    action("N1", QString())->setSeparator(true);
    ImprimirTodos1 = action("ImprimirTodos1", QStringLiteral("Imprimir Todos"));
}

void TfrmFolhaPgto::layOutFields()
{
    PageControl1->setTabText(PageControl1->indexOf(tsListagem), QStringLiteral("Olerites"));
    // Lays fields out in caption and edit pairs, so each logical column takes two grid columns.
    // With 3 columns, the field at index 10 goes to row 10 / 3 = 3, its caption to grid column (10
    // % 3) * 2 = 2 and its edit to 3.
    const auto group = [this](const QString &title, const QList<AmountField> &fields, int columns) {
        auto *box = new QGroupBox(title, tsDetalhes);
        auto *grid = new QGridLayout(box);
        for (int i = 0; i < fields.size(); ++i) {
            auto *caption = new QLabel(QString::fromUtf8(fields.at(i).caption), box);
            layout::keepSizeHint(caption);
            QLineEdit *edit = this->*fields.at(i).edit;
            edit->setMaximumWidth(110);
            grid->addWidget(caption, i / columns, (i % columns) * 2);
            grid->addWidget(edit, i / columns, (i % columns) * 2 + 1);
        }
        // The column just past the last pair takes the spare width, so the pairs stay together at
        // the left: with 3 columns the pairs use 0 to 5 and this is 6.
        grid->setColumnStretch(columns * 2, 1);
        return box;
    };
    for (QLineEdit *e : {edtCodFunc, DBEdit18, edtSalBase, edtVlPago})
        e->setMaximumWidth(110);
    lblNome->setMinimumWidth(280);
    place(QStringLiteral("Código Funcionário:"), edtCodFunc, 0, 0);
    place(QStringLiteral("Nome:"), lblNome, 0, 1, 2);
    place(QStringLiteral("Dt. Lançamento:"), lblDtLancamento, 1, 0);
    place(QStringLiteral("Dt. Vencimento:"), DBEdit18, 1, 1);
    detailsGrid()->addWidget(rgTipo, 2, 0, 1, 6);
    place(QStringLiteral("Sal. Base:"), edtSalBase, 3, 0);
    detailsGrid()->addWidget(group(QStringLiteral("Vencimentos:"), kEarnings, 2), 4, 0, 1, 6);
    detailsGrid()->addWidget(group(QStringLiteral("Descontos:"), kDeductions, 3), 5, 0, 1, 6);
    place(QStringLiteral("Vl. Líquido:"), edtVlPago, 6, 0);
    place(QStringLiteral("Histórico:"), edtHistorico, 7, 0, 3);
    edtHistorico->setMinimumWidth(420);
    detailsGrid()->setColumnStretch(5, 1);

    auto *filters = new QWidget(tsListagem);
    using namespace layout;
    VBox{HBox{btnPesquisa, d1, d2, cbSomenteAberto, Stretch{}},
         HBox{u"Observação:", edtObs, cbImprimirObs}}
        .attachTo(filters);
    filters->layout()->setContentsMargins(0, 0, 0, 0);
    // Index 0 puts the filters above what the base already placed on the list page.
    listLayout()->insertWidget(0, filters);
}

void TfrmFolhaPgto::connectFields()
{
    onExit(edtCodFunc, [this] { edtCodFuncExit(); });
    // The column name is captured by value, as the handler runs long after this function has
    // returned.
    const auto exits = [this](const AmountField &f) {
        const QString column = QString::fromLatin1(f.column);
        onExit(this->*f.edit, [this, column] { amountExit(column, inNetPay(column)); });
    };
    exits(kBase);
    for (const AmountField &f : kEarnings)
        exits(f);
    for (const AmountField &f : kDeductions)
        exits(f);
    onClick(btnPesquisa, &TfrmFolhaPgto::btnPesquisaClick);
    // clicked comes from the user's own action and not from setChecked(), so setting the box in
    // code does not run a search.
    connect(cbSomenteAberto, &QCheckBox::clicked, this,
            [this] { platform::guarded([this] { btnPesquisaClick(); }); });
    connect(ImprimirHolerite1, &QAction::triggered, this,
            [this] { platform::guarded([this] { ImprimirHolerite1Click(); }); });
    connect(ImprimirTodos1, &QAction::triggered, this,
            [this] { platform::guarded([this] { ImprimirTodos1Click(); }); });
}

// An open payslip is one whose dtpagamento is null. The tests run left to right, so a closed or
// empty table turns Alterar off before the field is read. In the other modes the base's answer
// stands.
RegisterWindow::ButtonStates TfrmFolhaPgto::buttonStates(Mode mode) const
{
    ButtonStates s = RegisterWindow::buttonStates(mode);
    // A payslip already paid is not changed.
    if (mode == Mode::Picked)
        s.alterar = table()->Active() && !table()->IsEmpty() &&
                    table()->FieldByName(QStringLiteral("dtpagamento")).IsNull();
    return s;
}

void TfrmFolhaPgto::setFieldsEnabled(bool enabled)
{
    RegisterWindow::setFieldsEnabled(enabled);
    // Disabling the page takes its children along, whether or not the base knows them. Enabling it
    // does not revive a child that was disabled on its own.
    tsDetalhes->setEnabled(enabled);
}

// ---------------------------------------------------------------- the list

void TfrmFolhaPgto::bindList()
{
    // Dates that do not read stop here, with the conversion message, and
    // leave the list closed.
    const QDate from = d1->date();
    // Both dates are read before the first bind, so one that does not read leaves the parameters
    // as they were.
    const QDate to = d2->date();
    // The value 0 makes the first half of the condition in kList true and lets paid and open
    // payslips through; 1 leaves the null test on dtpagamento to decide.
    list()->bind(QStringLiteral("emaberto"), cbSomenteAberto->isChecked() ? 1 : 0)
        .bind(QStringLiteral("d1"), from)
        .bind(QStringLiteral("d2"), to);
}

void TfrmFolhaPgto::listSearch()
{
    // Closed before the dates are read, so a date error does not leave the old period's rows
    // standing under the new filter.
    list()->Close();
    bindList();
    list()->Open();
}

void TfrmFolhaPgto::btnPesquisaClick()
{
    listSearch();
}

void TfrmFolhaPgto::DBGrid1DblClick()
{
    // Loading another payslip closes table(), which holds the changes not yet saved.
    if (isEditing())
        return;
    if (!list()->Active() || list()->IsEmpty()) {
        inform(QStringLiteral("Não lançamentos a serem exibidos."), platform::titles::Atencao,
               Icon::Warning);
        return;
    }
    // Nothing is picked until the payslip and its employee are read: a read
    // that fails (a lost connection) leaves no "Alterar" of the payslip
    // picked before, which would edit this one, paid or not.
    table()->Close();
    setMode(Mode::Browsing);
    table()->bind(QStringLiteral("coddebito"), list()->FieldByName(QStringLiteral("coddebito")).value());
    table()->Open();
    // The row can vanish between the reading of the list and the double click; the list is then
    // read again and the window stays in browsing.
    if (table()->IsEmpty()) {
        refreshList();
        return;
    }
    findEmployee();
    showDetails();
    // Has to follow Open(): buttonStates() looks at dtpagamento of the loaded row to decide on
    // Alterar.
    setMode(Mode::Picked);
}

// ---------------------------------------------------------------- commands

void TfrmFolhaPgto::newRowDefaults()
{
    // Empties the name label, which would otherwise still show the employee of the payslip seen
    // before.
    qryFuncionario->Close();
    const auto set = [this](const QString &field, const QVariant &value) {
        table()->FieldByName(field).setValue(value);
    };
    // The payslip's entry date is shown, never typed: the server's day, which the
    // due date the clerk may change starts from as well.
    const QDate today = platform::ServerClock::today();
    set(QStringLiteral("codfunc"), 0);
    set(QStringLiteral("dtlancamento"), today);
    set(QStringLiteral("dtvencimento"), today);
    set(QStringLiteral("Olerite"), QStringLiteral("S"));
    set(QStringLiteral("Usuario"), CurrentLogin);
    set(QStringLiteral("CodUsuario"), CurrentUserCode.toLongLong());
    set(QStringLiteral("tipo"), QStringLiteral("A"));
    set(QStringLiteral("vlpago"), 0);
    // The amounts start at 0 rather than null, in step with the 0 just given to vlpago and with
    // what amountExit() makes of a cleared field.
    for (const QList<AmountField> &fields : {QList<AmountField>{kBase}, kEarnings, kDeductions}) {
        for (const AmountField &f : fields)
            set(QString::fromLatin1(f.column), 0);
    }
}

void TfrmFolhaPgto::btnSalvarClick()
{
    // The checks and the net pay below read the row's fields, not the widgets, so what still
    // stands in an edit has to reach the row first.
    commitEdits();
    if (!table()->inputAccepted())
        return;
    // A payslip of no registered employee would never be listed again.
    if (!findEmployee()) {
        // Ends the save even if an employee is then picked from the search; the clerk has to press
        // Salvar again.
        askForEmployee();
        return;
    }
    // The net pay stored is the one the stored amounts give.
    workOutNetPay();
    // When the row is not posted, the mode is left alone and the entries stay open for another
    // try.
    if (!table()->Post())
        return;
    setMode(Mode::Browsing);
    showList();
    // Reads the list again under its current filter, so a payslip due outside the period is saved
    // but does not appear.
    refreshList();
}

void TfrmFolhaPgto::btnCancelarClick()
{
    // Drops the changes without asking, unlike the expense window, which wants a confirmation.
    table()->Cancel();
    setMode(Mode::Browsing);
    showList();
    refreshList();
}

// ---------------------------------------------------------------- fields

bool TfrmFolhaPgto::findEmployee()
{
    // Looks up the code held by the payslip row, not the text of the edit. Besides the answer it
    // leaves qryFuncionario on the employee found, which is what the name label shows; the double
    // click calls it for that alone.
    qryFuncionario->Close();
    qryFuncionario->bind(QStringLiteral("codfunc"),
                         table()->FieldByName(QStringLiteral("codfunc")).value());
    qryFuncionario->Open();
    return !qryFuncionario->IsEmpty();
}

void TfrmFolhaPgto::askForEmployee()
{
    // The callback is the exit handler, so a picked code goes through the same lookup as a typed
    // one, and one not found brings this question back.
    if (ask(QStringLiteral("Não foi encontrado este funcionário. Deseja procurar em uma lista?")) ==
        Button::Yes)
        openSearch(windows::TfrmProcFuncFolha, edtCodFunc, [this] { edtCodFuncExit(); });
}

void TfrmFolhaPgto::edtCodFuncExit()
{
    // A cleared code becomes 0 and then fails the lookup like any other unregistered code, which
    // leads to the search.
    platform::Field &code = table()->FieldByName(QStringLiteral("codfunc"));
    if (code.IsNull())
        code.setValue(0);
    if (!findEmployee())
        askForEmployee();
}

void TfrmFolhaPgto::amountExit(const QString &column, bool changesNetPay)
{
    // Clearing an amount means zero: an emptied INSS turns from null to 0 first, and the net pay
    // is then worked out with that 0.
    platform::Field &amount = table()->FieldByName(column);
    if (amount.IsNull())
        amount.setValue(0);
    if (changesNetPay)
        workOutNetPay();
}

// Gathers just the columns finance::payslipItems() names, so a field outside that list has no
// bearing on the result. It starts from the row each time instead of adjusting the old figure, so
// running it twice gives the same net pay.
void TfrmFolhaPgto::workOutNetPay()
{
    finance::PayslipAmounts amounts;
    for (const finance::PayslipItem &item : finance::payslipItems())
        amounts.insert(item.column, table()->FieldByName(item.column).AsMoney());
    table()->FieldByName(QStringLiteral("vlpago")).setValue(finance::netPay(amounts));
}

// ---------------------------------------------------------------- printing

void TfrmFolhaPgto::ImprimirHolerite1Click()
{
    if (!list()->Active() || list()->IsEmpty())
        return;
    // Goes by the row selected in the list, whichever payslip the details page holds.
    printSlips({list()->FieldByName(QStringLiteral("coddebito")).value()});
}

void TfrmFolhaPgto::ImprimirTodos1Click()
{
    if (!list()->Active() || list()->IsEmpty())
        return;
    // Takes the rows the list holds now, so the filter of the last search decides what is printed,
    // in order of due date and then coddebito.
    QVariantList keys;
    const platform::QueryRows rows(*list());
    for (int row = 0; row < rows.count(); ++row)
        keys << rows.value(row, QStringLiteral("coddebito"));
    printSlips(keys);
}

void TfrmFolhaPgto::printSlips(const QVariantList &keys)
{
    qryEmpresa->Close();
    qryEmpresa->Open();
    const platform::QueryRows company(*qryEmpresa);
    // The index -1 stands for no company record; the payslips are printed all the same.
    const platform::PrintContext companyRecord(company, qryEmpresa->IsEmpty() ? -1 : 0);
    const QString observation = cbImprimirObs->isChecked() ? edtObs->text() : QString();
    platform::PrintJob job(finance::payslipProfile());
    // A query of its own, so printing does not move or close the payslip on the details page.
    // Changes not yet saved there do not reach the paper.
    platform::Query slip(this);
    slip.setSql(QString::fromLatin1(kStoredSlip));
    for (const QVariant &key : keys) {
        // The query is reused for each key and has to be closed before the next one is bound and
        // opened.
        slip.Close();
        slip.bind(QStringLiteral("coddebito"), key);
        slip.Open();
        // A payslip that was deleted, lost its Olerite mark or has no registered employee any more
        // gives no row; it is passed over and the rest still print.
        if (slip.IsEmpty())
            continue;
        const platform::QueryRows rows(slip);
        finance::printPayslip(job, platform::PrintContext(rows, 0), companyRecord, observation);
    }
    // If no key gave a row, no payslip was printed and there is no open job to finish.
    if (job.isOpen())
        job.close(this);
}

TARVELO_REGISTER_WINDOW(TfrmFolhaPgto)
