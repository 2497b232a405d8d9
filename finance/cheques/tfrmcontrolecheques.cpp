/*
 * Lists the received cheques that have an account holder and starts the moves made on them. The
 * filters all end in Edit1Change, which rebuilds the query from the radio buttons, the search text
 * and the period. A move first tests whether the cheque's state allows it, then asks the user,
 * then runs over the row as the list showed it. Afterwards refreshOn reads the list again and
 * returns to the same cheque. Deposit and custody are commands of the main window, which the
 * context menu only triggers.
 */
#include "finance/cheques/tfrmcontrolecheques.h"

#include "app/actionlist.h"
#include "app/charcase.h"
#include "app/formlayout.h"
#include "app/reportwindow.h"
#include "app/tfrmpincipal.h"
#include "app/windownames.h"
#include "finance/chequestates.h"
#include "finance/cheques/chequehandoffs.h"
#include "finance/cheques/chequelistprint.h"
#include "finance/cheques/creamcolumn.h"
#include "platform/dateedit.h"
#include "platform/numbers/clock.h"

#include <QAction>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using platform::Button;
using platform::Icon;
namespace cheques = finance::cheques;

namespace {


// The cheques received in a cheque species that have an account holder.
// %1 is the column the typed text begins.
constexpr auto kList = R"(
select r.codrec, r.codcli, r.numped, r.parcela, r.vlliq, r.dtfaturamento, r.dtvencimento,
       r.dtquitacao, r.numcheque, r.numbanco, r.codcor, r.historico, r.StatusCH,
       r.CodCustodia, r.CodDeposito, r.QtDevolucao, c.cliente, cor.correntista, cor.cpf,
       cor.cnpj
from contasreceber r
join cadmoeda m on m.codmoeda = r.moedaorig and m.tipo = 'CH'
join cadcliente c on c.codcli = r.codcli
join cadcorrentista cor on cor.codcor = r.codcor
where (:datas = 0
       or (:datas = 1 and r.dtfaturamento between :d1 and :d2)
       or (:datas = 2 and r.dtvencimento between :d1 and :d2))
  and (:situacao = '' or r.StatusCH = :situacao)
  and (:texto = '%' or %1 like :texto)
order by r.dtvencimento, c.cliente)";

// The column is put into the query text in place of %1, so it has to be a name that kList can
// resolve, with its table alias. The prompt is what Label1 shows while the filter is chosen.
struct NameFilter
{
    const char *caption;
    const char *column;
    const char *prompt;
};
// The position in the array is the id of the radio button in filtros. kByCustomer depends on this
// order.
constexpr NameFilter kNameFilters[] = {
    {"Correntista", "cor.correntista", "Digite o nome do Correntista:"},
    {"Cliente", "c.cliente", "Digite o nome do Cliente:"},
    {"CPF", "cor.cpf", "Digite o CPF do Correntista:"},
    {"CNPJ", "cor.cnpj", "Digite o CNPJ do Correntista:"},
    {"Nº Cheque", "r.numcheque", "Digite o número do Cheque:"},
    {"Pedido", "r.numped", "Digite o número do Pedido:"},
    {"Histórico", "r.historico", "Digite o Histórico:"},
};
constexpr int kByCustomer = 1;

// The state is compared with StatusCH; the item for all cheques has an empty one, which turns that
// condition off in kList.
struct StateFilter
{
    const char *caption;
    const char *state;
};
constexpr StateFilter kStateFilters[] = {
    {"Custodiado", "CC"},
    {"Devolvido 1ª Vez", "CD1"},
    {"Devolvido 2ª Vez", "CD2"},
    {"Depositado", "CDP"},
    {"Todos", ""},
    {"Pgto. de Fornecedor", "PF"},
};
constexpr int kAllStates = 4;

// The value of :datas for each item.
constexpr const char *kDateFilters[] = {"Faturamento", "Vencimento", "Todos"};
// Turns the position of the button into the value that kList tests: the first item gives 1 and
// compares dtfaturamento, the second gives 2 and compares dtvencimento, and the third gives 0, no
// period at all.
constexpr int kDateFilterValue[] = {1, 2, 0};

// The order here is the order of the legend below the grid; the texts come from
// finance::chequestate.
constexpr const char *kLegend[] = {"CP", "CA", "CDC", "CC", "CD1", "PF", "CD2", "CDP", "RM"};

// The position of cnpj among the grid's columns, counted from zero. A column added before it in
// createControls moves it, and F5 and F8 would then act on another column.
enum Column { CnpjColumn = 12 };

// Builds a titled box of radio buttons and hands their group back through the reference. Each
// button's id is its index in items, so checkedId can index the filter arrays.
QGroupBox *radioGroup(QWidget *parent, const char *name, const QString &title,
                      QButtonGroup *&buttons, const QStringList &items, int columns)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    buttons = new QButtonGroup(box);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(4, 0, 4, 2);
    grid->setVerticalSpacing(0);
    // Rounded up so that no item is left without a row: 7 items in 2 columns give (7 + 2 - 1) / 2
    // = 4 rows.
    const int rows = (int(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto *radio = new QRadioButton(items[i], box);
        radio->setObjectName(QString::fromLatin1(name) + QString::number(i));
        buttons->addButton(radio, i);
        // Fills downwards, column by column. With 4 rows, item 5 goes to row 5 % 4 = 1 and column
        // 5 / 4 = 1.
        grid->addWidget(radio, i % rows, i / rows);
    }
    return box;
}

// Takes both plain texts and the filter structures. The branch is chosen when compiling, because a
// pointer has no caption member and the other branch would not compile for it.
template <typename T, std::size_t N> QStringList captions(const T (&items)[N])
{
    QStringList list;
    for (const T &item : items) {
        if constexpr (std::is_pointer_v<T>)
            list << QString::fromUtf8(item);
        else
            list << QString::fromUtf8(item.caption);
    }
    return list;
}

} // namespace

// The controls and handlers come first, then the starting values, and the list is read once at the
// end by RadioGroup1Click.
TfrmControleCheques::TfrmControleCheques(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmControleCheques"));
    setWindowTitle(QStringLiteral("Controle de Cheques"));
    createControls();
    layOut();
    connectHandlers();
    // With the first date filter checked below, the window opens on the cheques invoiced from 365
    // days ago until today, by the server's date.
    d1->setDate(platform::ServerClock::today().addDays(-365));
    d2->setDate(platform::ServerClock::today());
    // Runs before the first reading, so the list is read from the table as this call leaves it.
    cheques::classifyUnstatedCheques();
    // Checking a button from code does not send idClicked, so these three lines do not each read
    // the list.
    filtros->button(kByCustomer)->setChecked(true);
    situacoes->button(kAllStates)->setChecked(true);
    datas->button(0)->setChecked(true);
    RadioGroup1Click();
}

void TfrmControleCheques::createControls()
{
    // Created without a query text: the searched column changes with the filter, so Edit1Change
    // sets the text each time.
    qryLista = dataset(QStringLiteral("qryLista"));
    qryLista->setShownRows(QStringLiteral("contasreceber"), QStringLiteral("codrec"),
                           QStringLiteral("r"));
    qryLista->setDisplayFormat(QStringLiteral("vlliq"), QStringLiteral("##,##0.00"));

    btnCheque = HeaderButton("btnCheque", QStringLiteral("Manutenção de Cheques"));
    btnImprimir = HeaderButton("btnImprimir", QStringLiteral("Imprimir"), 5);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    // Without a main window there is no command to run, and the button stays off.
    if (frmPincipal) {
        // Comes before the connection below because Qt runs slots in the order they were
        // connected, and the list has to be read after the command, not before it.
        frmPincipal->Action1->bind(btnCheque, QStringLiteral("OpManutencaoCheques"));
        // The maintenance window is modal: once it is closed, the list shows
        // what it changed.
        connect(btnCheque, &QAbstractButton::clicked, this,
                [this] { platform::guarded([this] { refreshOn(chosenTitle()); }); });
    } else
        btnCheque->setEnabled(false);

    Label1 = label("Label1", QString::fromUtf8(kNameFilters[0].prompt));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    setCharCase(Edit1, CharCase::Upper);
    // The call also sets filtros; the two groups after it set situacoes and datas in the same way.
    RadioGroup1 = radioGroup(this, "RadioGroup1", QStringLiteral("Filtros:"), filtros,
                             captions(kNameFilters), 2);
    RadioGroup2 = radioGroup(this, "RadioGroup2", QStringLiteral("Situação:"), situacoes,
                             captions(kStateFilters), 2);
    RadioGroup3 = radioGroup(this, "RadioGroup3", QStringLiteral("Filtro Datas:"), datas,
                             captions(kDateFilters), 1);
    d1 = new platform::DateEdit(this);
    d1->setObjectName(QStringLiteral("d1"));
    d2 = new platform::DateEdit(this);
    d2->setObjectName(QStringLiteral("d2"));

    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(QStringLiteral("Clique o botão direito para fazer as movimentações no "
                                       "cheque ou um duplo clique para detalhar o cheque."));
    DBGrid1->setDataset(
        qryLista, {gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"), 80),
                   gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 200),
                   gridColumn(QStringLiteral("correntista"), QStringLiteral("Correntista"), 200),
                   gridColumn(QStringLiteral("numped"), QStringLiteral("Pedido"), 60),
                   gridColumn(QStringLiteral("parcela"), QStringLiteral("Parc."), 40),
                   gridColumn(QStringLiteral("vlliq"), QStringLiteral("Valor"), 80),
                   gridColumn(QStringLiteral("numcheque"), QStringLiteral("Nº Cheque"), 80),
                   gridColumn(QStringLiteral("StatusCH"), QStringLiteral("Sit."), 40),
                   gridColumn(QStringLiteral("dtfaturamento"), QStringLiteral("Faturamento"), 80),
                   gridColumn(QStringLiteral("dtquitacao"), QStringLiteral("Quitação"), 80),
                   gridColumn(QStringLiteral("numbanco"), QStringLiteral("Nº Banco"), 60),
                   gridColumn(QStringLiteral("cpf"), QStringLiteral("CPF"), 110),
                   gridColumn(QStringLiteral("cnpj"), QStringLiteral("CNPJ"), 130),
                   gridColumn(QStringLiteral("historico"), QStringLiteral("Histórico"), 260)});
    // Column 5, counted from zero, is vlliq.
    creamColumn(DBGrid1, 5);
    // The second test is not an else: a cheque that is both returned and in the HandedBack state
    // ends up blue, not red. The state is trimmed and put in upper case before comparing, while
    // historico has to match exactly.
    DBGrid1->datasetModel()->rowStyle = [](const platform::Query &q, int) {
        platform::RowStyle style;
        if (q.FieldByName(QStringLiteral("historico")).AsString() == u"CHEQUE DEVOLVIDO")
            style = {QBrush(Qt::red), QBrush(Qt::white)};
        if (q.FieldByName(QStringLiteral("StatusCH")).AsString().trimmed().toUpper() ==
            finance::chequestate::HandedBack)
            style = {QBrush(Qt::blue), QBrush(Qt::white)};
        return style;
    };

    // Qt builds the context menu from the actions added to the grid, in the order they are created
    // below. The first two run commands of the main window; the others get their handlers in
    // connectHandlers.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    Depositar2 =
        mainWindowItem("Depositar2", "OpDepositoCheque", QStringLiteral("Depósito de Cheques"));
    Custodiar2 = mainWindowItem("Custodiar2", "OpCustodia", QStringLiteral("Custódia de Cheques"));
    Devolver2 = popupItem("Devolver2", QStringLiteral("Devolver"));
    ReceberemMos2 = popupItem("ReceberemMos2", QStringLiteral("Receber em Mãos"));
    RetirardeCusttidia1 = popupItem("RetirardeCusttidia1", QStringLiteral("Retirada de Custódia"));
    RetiradadeDepsito1 = popupItem("RetiradadeDepsito1", QStringLiteral("Retirada de Depósito"));

    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox2->setFlow(QListView::TopToBottom);
    ListBox2->setWrapping(true);
    ListBox2->setSelectionMode(QAbstractItemView::NoSelection);
    for (const char *state : kLegend)
        ListBox2->addItem(finance::chequestate::legend(QString::fromLatin1(state)));
}

QAction *TfrmControleCheques::popupItem(const char *name, const QString &caption)
{
    // The grid is the parent, so the items are deleted with it.
    auto *item = new QAction(caption, DBGrid1);
    item->setObjectName(QString::fromLatin1(name));
    DBGrid1->addAction(item);
    return item;
}

// An item that runs a command of the main window, enabled with it by the
// user's rights; the list is read again when the command's window closes.
QAction *TfrmControleCheques::mainWindowItem(const char *name, const char *command,
                                             const QString &caption)
{
    // The command may be missing, either because there is no main window or because it has none of
    // this name. The item is then shown with the caption given here, but disabled and not
    // connected.
    QAction *main =
        frmPincipal ? frmPincipal->Action1->find(QString::fromLatin1(command)) : nullptr;
    QAction *item = popupItem(name, main && !main->text().isEmpty() ? main->text() : caption);
    item->setEnabled(main && main->isEnabled());
    if (main) {
        // Follows later changes of the command too, such as being enabled after this window was
        // opened. With item as the context, the connection ends when the item is deleted.
        connect(main, &QAction::changed, item,
                [item, main] { item->setEnabled(main->isEnabled()); });
        connect(item, &QAction::triggered, this, [this, main] {
            // trigger runs the command's handlers before it returns, so the list is read after
            // them.
            main->trigger();
            platform::guarded([this] { refreshOn(chosenTitle()); });
        });
    }
    return item;
}

void TfrmControleCheques::layOut()
{
    setClientSize(980, 600);
    LayOutHeaderButtons({btnCheque, btnImprimir, btnSair});
    Edit1->setMinimumWidth(220);
    // The legend in three lines.
    ListBox2->setFixedHeight(3 * ListBox2->sizeHintForRow(0) + 2 * ListBox2->frameWidth() + 4);
    using namespace layout;
    auto *filters = new QWidget(Panel2);
    // The filters take no more height than they need, which leaves the rest of the panel to the
    // grid.
    filters->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *row = new QHBoxLayout(filters);
    row->setContentsMargins(0, 0, 0, 0);
    auto *name = new QVBoxLayout;
    name->addWidget(Label1);
    name->addWidget(Edit1);
    row->addLayout(name, 1);
    row->setAlignment(name, Qt::AlignTop);
    for (QGroupBox *group : {RadioGroup1, RadioGroup2, RadioGroup3})
        row->addWidget(group, 0, Qt::AlignTop);
    auto *period = new QVBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("Período:"), filters));
    period->addWidget(d1);
    period->addWidget(d2);
    row->addLayout(period);
    row->setAlignment(period, Qt::AlignTop);
    // From top to bottom: the filters, the list and the legend.
    VBox{filters, DBGrid1, ListBox2}.attachTo(Panel2);
}

void TfrmControleCheques::connectHandlers()
{
    onClick(btnImprimir, &TfrmControleCheques::btnImprimirClick);
    onClick(btnSair, &TfrmControleCheques::btnSairClick);
    connect(Edit1, &QLineEdit::textChanged, this,
            [this] { platform::guarded([this] { Edit1Change(); }); });
    // Goes through RadioGroup1Click because the prompt changes along with the searched column. The
    // other two groups change only the query.
    connect(filtros, &QButtonGroup::idClicked, this,
            [this] { platform::guarded([this] { RadioGroup1Click(); }); });
    for (QButtonGroup *group : {situacoes, datas})
        connect(group, &QButtonGroup::idClicked, this,
                [this] { platform::guarded([this] { Edit1Change(); }); });
    // The dates are not followed while they are typed; eventFilter reads the list when one of them
    // is left.
    for (QWidget *field : {static_cast<QWidget *>(d1), static_cast<QWidget *>(d2)})
        field->installEventFilter(this);
    // Enter on a row opens the same details as a double click.
    for (auto signal : {&platform::DBGrid::rowDoubleClicked, &platform::DBGrid::enterPressed})
        connect(DBGrid1, signal, this,
                [this] { platform::guarded([this] { DBGrid1DblClick(); }); });
    // Connects a menu item to a method of this window inside guarded. The method pointer is
    // captured by value because the inner function runs long after this one has returned.
    const auto item = [this](QAction *action, void (TfrmControleCheques::*handler)()) {
        connect(action, &QAction::triggered, this,
                [this, handler] { platform::guarded([this, handler] { (this->*handler)(); }); });
    };
    item(Devolver2, &TfrmControleCheques::Devolver2Click);
    item(ReceberemMos2, &TfrmControleCheques::ReceberemMos2Click);
    item(RetirardeCusttidia1, &TfrmControleCheques::RetirardeCusttidia1Click);
    item(RetiradadeDepsito1, &TfrmControleCheques::RetiradadeDepsito1Click);
}

bool TfrmControleCheques::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && (watched == d1 || watched == d2)) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching to another window or opening a popup also takes the focus away, but the user
        // has not finished with the date, so the list is not read then.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            platform::guarded([this] { Edit1Change(); });
    }
    return TfrmModelo::eventFilter(watched, event);
}

// The base handles the key first. F5 then shows the CNPJ column and F8 hides it.
void TfrmControleCheques::FormKeyDown(QKeyEvent *event)
{
    TfrmModelo::FormKeyDown(event);
    if (event->key() == Qt::Key_F5)
        DBGrid1->setColumnHidden(CnpjColumn, false);
    else if (event->key() == Qt::Key_F8)
        DBGrid1->setColumnHidden(CnpjColumn, true);
}

void TfrmControleCheques::RadioGroup1Click()
{
    // checkedId is -1 when nothing is checked, and the limit of 0 then falls back to the first
    // filter. The same guard is used wherever a group's id becomes an index.
    Label1->setText(QString::fromUtf8(kNameFilters[std::max(0, filtros->checkedId())].prompt));
    Edit1Change();
}

void TfrmControleCheques::Edit1Change()
{
    // With no date filter the two date fields are not read at all, so a wrong date left in them
    // does not stop the list.
    const int byDate = kDateFilterValue[std::max(0, datas->checkedId())];
    // A period typed wrong stops here, the list as it was.
    const QDate from = byDate ? d1->date() : QDate();
    const QDate to = byDate ? d2->date() : QDate();
    // Only the column's name is put into the text; the lone % in the query is not followed by a
    // digit, so arg leaves it alone.
    qryLista->setSql(QString::fromLatin1(kList).arg(
        QString::fromLatin1(kNameFilters[std::max(0, filtros->checkedId())].column)));
    // All parameters are bound again after the text is set. When the pattern is just %, kList
    // skips the comparison, so cheques with null in the searched column stay listed.
    qryLista->bind(QStringLiteral("datas"), byDate)
        .bind(QStringLiteral("d1"), from)
        .bind(QStringLiteral("d2"), to)
        .bind(QStringLiteral("situacao"),
              QString::fromLatin1(kStateFilters[std::max(0, situacoes->checkedId())].state))
        .bind(QStringLiteral("texto"), platform::likePrefix(Edit1->text()));
    qryLista->Open();
}

// The handlers test this before they read a field of the current cheque; chosenState and
// chosenAsShown do not test it themselves.
bool TfrmControleCheques::chosen() const
{
    return qryLista->Active() && !qryLista->IsEmpty();
}

qint64 TfrmControleCheques::chosenTitle() const
{
    // 0 stands for no cheque, and refreshOn then leaves the position alone.
    return chosen() ? qryLista->FieldByName(QStringLiteral("codrec")).AsInteger() : 0;
}

// The chosen cheque as the list read it: a move is made only over it.
platform::sql::RowAsRead TfrmControleCheques::chosenAsShown() const
{
    return platform::sql::RowAsRead::of(*qryLista, QStringLiteral("contasreceber"), QStringLiteral("codrec"),
                                        QStringLiteral("r"));
}

QString TfrmControleCheques::chosenState() const
{
    return qryLista->FieldByName(QStringLiteral("StatusCH")).AsString();
}

// Shows the reason, if there is one, and tells the caller whether to stop. The catch blocks use it
// only for the message and ignore the result.
bool TfrmControleCheques::refused(const cheques::Refusal &refusal)
{
    if (refusal)
        platform::MessageBox(this, {.text = refusal.text, .title = platform::titles::Atencao, .icon = refusal.icon});
    return bool(refusal);
}

bool TfrmControleCheques::ask(const QString &question)
{
    return platform::Ask(this, question, platform::titles::Atencao);
}

// The list read again, on the same cheque.
void TfrmControleCheques::refreshOn(qint64 codrec)
{
    // Reading the list loses the position, so callers take the key before this call. A cheque that
    // no longer passes the filters is not found again.
    Edit1Change();
    if (codrec != 0)
        qryLista->Locate(QStringLiteral("codrec"), codrec);
}

void TfrmControleCheques::Devolver2Click()
{
    if (!chosen())
        return;
    // Tested before the question, so the user is not asked to confirm a move that the shown state
    // already rules out.
    if (refused(cheques::returnRefusal(
            chosenState(), int(qryLista->FieldByName(QStringLiteral("QtDevolucao")).AsInteger()))))
        return;
    if (!ask(QStringLiteral("Deseja colocar este cheque como devolvido?")))
        return;
    const qint64 codrec = chosenTitle();
    try {
        // Can still refuse after the test above, since that test used the values of the list and
        // the stored row may have changed.
        cheques::returnCheque(finance::HolderLog::forEveryUser(), chosenAsShown());
    } catch (const cheques::MoveRefused &move) {
        refused(move.refusal());
    }
    // Reached after a refusal as well, so the list then shows the cheque as it now is.
    refreshOn(codrec);
}

void TfrmControleCheques::ReceberemMos2Click()
{
    if (!chosen() || refused(cheques::receiptInHandRefusal(chosenState())))
        return;
    if (!ask(QStringLiteral("Tem de que quer receber este título em mãos?")))
        return;
    // Kept in a variable because both ways out below read the list again and return to this
    // cheque.
    const qint64 codrec = chosenTitle();
    try {
        cheques::receiveInHand(finance::HolderLog::forEveryUser(), chosenAsShown());
    } catch (const cheques::MoveRefused &move) {
        refused(move.refusal());
        // Leaves here after a refusal, so the success message is not shown.
        return refreshOn(codrec);
    }
    refreshOn(codrec);
    platform::Inform(this, QStringLiteral("Título baixado com sucesso."), platform::titles::Informacao);
}

// Serves custody and deposit alike. The batch kind goes both to the test of the state and to the
// move itself, so the two cannot disagree.
void TfrmControleCheques::withdraw(const cheques::BatchKind &from, const QString &question)
{
    if (!chosen() || refused(cheques::withdrawalRefusal(chosenState(), from)))
        return;
    if (!ask(question))
        return;
    const qint64 codrec = chosenTitle();
    try {
        // The namespace is needed: inside the class, the plain name would mean this method.
        cheques::withdraw(finance::HolderLog::forEveryUser(), chosenAsShown(), from);
    } catch (const cheques::MoveRefused &move) {
        refused(move.refusal());
    }
    refreshOn(codrec);
}

void TfrmControleCheques::RetirardeCusttidia1Click()
{
    withdraw(cheques::Custody, QStringLiteral("Deseja retirar da Custódia?"));
}

void TfrmControleCheques::RetiradadeDepsito1Click()
{
    withdraw(cheques::Deposit, QStringLiteral("Deseja retirar do Depósito?"));
}

void TfrmControleCheques::DBGrid1DblClick()
{
    if (!chosen())
        return;
    // The names go along with the key, taken from the row already on the screen.
    platform::OpenWindowWith(
        windows::TfrmDetalhesCheque, this,
        ChequeDetails{chosenTitle(), qryLista->FieldByName(QStringLiteral("cliente")).AsString(),
                      qryLista->FieldByName(QStringLiteral("correntista")).AsString()});
}

void TfrmControleCheques::btnImprimirClick()
{
    // The list is read again first, so the printed rows match the filter texts built below from
    // the same controls.
    Edit1Change();
    const int byName = std::max(0, filtros->checkedId());
    const int byDate = std::max(0, datas->checkedId());
    const QString dates =
        kDateFilterValue[byDate] == 0
            ? QString(QString::fromUtf8(kDateFilters[0]) + QStringLiteral(" sem filtro de datas"))
            : QString(QString::fromUtf8(kDateFilters[byDate]) + QStringLiteral(": ") + d1->text() +
                      QStringLiteral(" a ") + d2->text());
    // Set before printing, since it is not among the values passed to printChequeList.
    SeparatorLine = QString(96, u'-');
    // Handed over by address, so it has to live until printChequeList returns.
    const platform::QueryRows rows(*qryLista);
    platform::PrintJob job(MatrixPrintProfile(QStringLiteral("Relação de Cheques")));
    printChequeList(job, {.period = dates,
                          .state = QString::fromUtf8(
                              kStateFilters[std::max(0, situacoes->checkedId())].caption),
                          .filter = QString::fromUtf8(kNameFilters[byName].caption) +
                                    QStringLiteral(": ") + Edit1->text(),
                          .cheques = &rows});
    job.close(this);
}

void TfrmControleCheques::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmControleCheques)
