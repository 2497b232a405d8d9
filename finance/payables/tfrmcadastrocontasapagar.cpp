/*
 * Lists unpaid supplier bills and lets the clerk enter, change, delete or pay one at once. The
 * list query picks a payable, openRow reads its full row into table(), and the editors write into
 * that row until btnSalvarClick posts it. Payment hangs on the species combo: dropping it down
 * opens qryMoeda, an own cheque also puts a leaf into m_leaf, and paysAtOnce reads both at Save.
 * closeSpecies clears that state and has to follow setMode, because it sets the due date field
 * from isEditing(). Checks against other workstations run inside the Post or the delete itself.
 */
#include "finance/payables/tfrmcadastrocontasapagar.h"

#include "app/logincontext.h"
#include "app/actionlist.h"
#include "app/tfrmpincipal.h"
#include "app/windownames.h"
#include "core/finance/moneyplaces.h"
#include "finance/payables/dropdownlookup.h"
#include "platform/data/binders.h"
#include "platform/data/rowasread.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/datetime.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::Button;
using platform::Icon;

namespace {

// With a null coddebito the comparison is true for no row, which is how btnNovoClick gets an open
// but empty table to append to.
constexpr auto kRow = "select * from contaspagar where coddebito = :coddebito";
// Only payables of a registered supplier are listed.
constexpr auto kList = R"(
select p.coddebito, p.dtlancamento, p.dtvencimento, p.codfornec, p.vldesconto, p.vljuros,
       p.valor, f.fornecedor
from contaspagar p
join cadfornec f on f.codfornec = p.codfornec
where (:texto = '%' or f.fornecedor like :texto)
  and p.dtpagamento is null
order by p.dtvencimento, p.coddebito)";
// This lookup and the account one below read a single row by code. No row back means the code is
// not registered, and the exit handlers and btnSalvarClick rely on that.
constexpr auto kSupplier = "select * from cadfornec where codfornec = :codfornec";
constexpr auto kAccount = "select * from cadcontagerencial where codconta = :codconta";
// Only the types 'CP' and 'D' are offered, the two that paysAtOnce knows how to judge. A type
// added here needs a branch there, or bills of that species are saved unpaid.
constexpr auto kSpecies = R"(
select *
from cadmoeda
where tipo in ('CP', 'D')
order by moeda)";
constexpr auto kCompanies = "select * from cadempresa order by codempresa";
// Another workstation may have paid the payable since it was read.
constexpr auto kLockRow = R"(
select quitado, dtpagamento
from contaspagar
where coddebito = :coddebito
for update)";
// Carries no check of its own on the paid state; btnExcluirClick runs it through runOverRowAsRead,
// which compares the row with what the window showed.
constexpr auto kDelete = "delete from contaspagar where coddebito = :coddebito";
// The leaf is taken only while nobody else has used it.
constexpr auto kUseLeaf = R"(
update cadchequeproprio
set DtEmissaoCheque = :emissao, DtPagamento = :pagamento, Historico = :historico,
    Favorecido = :favorecido, Valor = :valor, UsuarioPagamento = :usuario,
    CodUsuarioPagamento = :codusuario
where CodCheque = :codcheque and DtPagamento is null)";

// Shared by btnAlterarClick, which finds the payable paid before editing starts, and by stillOpen,
// which finds it paid during the Post.
const QString kPaidRefusal = QStringLiteral(
    "Não posso fazer essa alteração pelo fato desse lançamento já está baixado.");

// A free function because its result is an argument to the base constructor: it runs before the
// window exists, so it can use no member.
RegisterWindow::Setup setup()
{
    RegisterWindow::Setup s;
    s.objectName = QStringLiteral("frmCadastroContasAPagar");
    s.caption = QStringLiteral("Contas a Pagar");
    s.clientSize = QSize(760, 500);
    s.tableName = QStringLiteral("tblContasPagar");
    // Two separate queries feed the window: this one holds the single payable being shown or
    // typed, listSql the rows of the grid. Fields missing from the list are therefore found only
    // after openRow.
    s.tableSql = QString::fromLatin1(kRow);
    s.updateTable = QStringLiteral("contaspagar");
    s.keyField = QStringLiteral("coddebito");
    s.listName = QStringLiteral("qryContasApagar");
    s.listSql = QString::fromLatin1(kList);
    // Has to match the alias kList gives contaspagar; renaming it in the SQL means renaming it
    // here.
    s.listAlias = QStringLiteral("p");
    s.like = RegisterWindow::Like::Prefix;
    s.listColumns = {gridColumn(QStringLiteral("coddebito"), QStringLiteral("Débito"), 70),
                     gridColumn(QStringLiteral("dtlancamento"), QStringLiteral("Lançamento"), 80),
                     gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"), 80),
                     gridColumn(QStringLiteral("codfornec"), QStringLiteral("Código"), 60),
                     gridColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"), 260),
                     gridColumn(QStringLiteral("valor"), QStringLiteral("Valor"), 90,
                                QStringLiteral("##,##0.00"))};
    s.searchEditName = QStringLiteral("MaskEdit1");
    s.searchPrompt = QStringLiteral("Digite o nome do fornecedor desejado:");
    s.alterar = {QStringLiteral("btnAlterar"), QStringLiteral("Alterar")};
    s.excluir = {QStringLiteral("btnExcluir"), QStringLiteral("Excluir")};
    s.sair = {QStringLiteral("btnSair"), QStringLiteral("Sair")};
    return s;
}

void paint(QWidget *w, const QColor &colour)
{
    // Works on a copy of the widget's own palette and changes the background role alone, so text
    // and selection colours stay as they were.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

// An amount field left empty or at zero.
bool noAmount(const QString &text)
{
    // Answers only for empty and zero. Text that cannot be parsed yields no value and returns
    // false here, as a negative amount does; the Save makes its own check on the value.
    const std::optional<platform::Money> value = platform::Money::tryParseTyped(text);
    return text.trimmed().isEmpty() || (value && value->isZero());
}

// A code field left empty or at zero.
bool noCode(const QString &text)
{
    // Compared as text after trimming, so " 0 " counts as no code just as an empty field does.
    const QString t = text.trimmed();
    return t.isEmpty() || t == u"0";
}

} // namespace

TfrmCadastroContasAPagar::TfrmCadastroContasAPagar(QWidget *owner)
    : RegisterWindow(owner, setup())
{
    MaskEdit1 = searchEdit();
    PageControl1->setTabText(PageControl1->indexOf(tsListagem), QStringLiteral("Relação"));
    // Goes first of the three: layOutFields and connectFields use the widget pointers that
    // createFields sets.
    createFields();
    layOutFields();
    connectFields();
    FormCreate();
    openCompanies();
    showDetails();
    showDetailsPage();
    // Connected last, so that tab changes during construction do not run the handler; the first
    // load is the direct call to showDetailsPage above.
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this] { platform::guarded([this] { PageControl1Change(); }); });
}

void TfrmCadastroContasAPagar::createFields()
{
    table()->setDisplayFormat(QStringLiteral("valor"), QStringLiteral("##,##0.00"));
    // The four lookup queries are only created here. The two by code are opened by reloadLookups
    // and the exit handlers, the companies by openCompanies, and the species by the drop-down
    // alone.
    qryAchaFornec = dataset(QStringLiteral("qryAchaFornec"), QString::fromLatin1(kSupplier));
    qryAchaFornec->setShownRows(QStringLiteral("cadfornec"), QStringLiteral("codfornec"));
    qryContaGerencial = dataset(QStringLiteral("qryContaGerencial"), QString::fromLatin1(kAccount));
    qryContaGerencial->setShownRows(QStringLiteral("cadcontagerencial"),
                                    QStringLiteral("codconta"));
    qryMoeda = dataset(QStringLiteral("qryMoeda"), QString::fromLatin1(kSpecies));
    qryMoeda->setShownRows(QStringLiteral("cadmoeda"), QStringLiteral("codmoeda"));
    qryEmpresa = dataset(QStringLiteral("qryEmpresa"), QString::fromLatin1(kCompanies));
    qryEmpresa->setShownRows(QStringLiteral("cadempresa"), QStringLiteral("codempresa"));

    const auto edit = [this](const char *name, const char *field, Case charCase, int length,
                             const QString &mask = {}) {
        return dataEdit(QString::fromLatin1(name), QString::fromLatin1(field), charCase, length,
                        mask);
    };
    const QString dateMask = QStringLiteral("00/00/0000");
    lblEmpresa = label("lblEmpresa");
    QFont bold = lblEmpresa->font();
    bold.setBold(true);
    lblEmpresa->setFont(bold);
    lblCodigo = dataLabel(QStringLiteral("lblCodigo"), QStringLiteral("coddebito"));
    lblDtLancamento = dataLabel(QStringLiteral("lblDtLancamento"), QStringLiteral("dtlancamento"));
    lblUsuario = dataLabel(QStringLiteral("lblUsuario"), QStringLiteral("Usuario"));
    lblCodUsuario = dataLabel(QStringLiteral("lblCodUsuario"), QStringLiteral("CodUsuario"));
    DBLookupComboBox2 = dataLookup(QStringLiteral("DBLookupComboBox2"), QStringLiteral("CodFilial"),
                                   qryEmpresa, QStringLiteral("codempresa"),
                                   QStringLiteral("fantasia"));
    rgTipo = dataRadioGroup(QStringLiteral("rgTipo"), QStringLiteral("Tipo:"),
                            QStringLiteral("tipo"),
                            {{QStringLiteral("A"), QStringLiteral("A")},
                             {QStringLiteral("B"), QStringLiteral("B")}},
                            2);
    edtCodFornec = edit("edtCodFornec", "codfornec", Case::Normal, 18);
    btnPesqFornecedor = button("btnPesqFornecedor", QStringLiteral("..."));
    btnPesqFornecedor->setToolTip(QStringLiteral("Pesquisa de Fornecedor"));
    lblFornecedor = label("lblFornecedor");
    // The name shown is bound to the lookup query and not to the payable's row. Code that changes
    // codfornec without the editor's exit handler has to reopen qryAchaFornec itself, or the old
    // name stays beside the new code. The account label below works the same way.
    new platform::LabelBinder(lblFornecedor, qryAchaFornec, QStringLiteral("fornecedor"));
    edtContaGerencial = edit("edtContaGerencial", "codconta", Case::Upper, 9);
    btnPesqConta = button("btnPesqConta", QStringLiteral("..."));
    btnPesqConta->setToolTip(QStringLiteral("Pesquisa Conta Gerencial"));
    lblConta = label("lblConta");
    new platform::LabelBinder(lblConta, qryContaGerencial, QStringLiteral("descricao"));
    edtHistorico = edit("edtHistorico", "historico", Case::Normal, 500);
    edtDtVenc = edit("edtDtVenc", "dtvencimento", Case::Normal, 10, dateMask);
    // Starts hidden. edtDtVencExit shows or hides it by the date, and btnNovoClick and
    // btnAlterarClick hide it so that a warning for the previous payable does not carry over.
    Label16 = label("Label16", QStringLiteral("Data Menor que Atual"));
    QPalette red = Label16->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label16->setPalette(red);
    Label16->hide();
    edtValor = edit("edtValor", "valor", Case::Normal, 0);
    edtNumNota = edit("edtNumNota", "numnota", Case::Normal, 11);
    edtDtEmissao = edit("edtDtEmissao", "dtemissaonf", Case::Normal, 10, dateMask);
    edtDuplicata = edit("edtDuplicata", "Duplicata", Case::Upper, 20);

    // This combo type has the beforeDropDown hook that connectFields sets, through which the
    // window checks the payable before the species list opens.
    DBLookupComboBox1 = new DropDownLookup(tsDetalhes);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    // Writes the chosen codmoeda into the payable's moeda field and shows the species name.
    // paysAtOnce and the close-up handler read the code from the row, not from the combo.
    new platform::LookupComboBinder(DBLookupComboBox1, table(), QStringLiteral("moeda"), qryMoeda,
                                    QStringLiteral("codmoeda"), QStringLiteral("moeda"));
    lblMoeda = label("lblMoeda");
    // The species the payable names, not the list's current row.
    connect(DBLookupComboBox1, &QComboBox::currentIndexChanged, lblMoeda,
            [this] { lblMoeda->setText(DBLookupComboBox1->currentText()); });
}

void TfrmCadastroContasAPagar::layOutFields()
{
    QGridLayout *grid = detailsGrid();
    grid->addWidget(lblEmpresa, 0, 0, 1, 8);
    place(QStringLiteral("Código Lançamento:"), lblCodigo, 1, 0);
    place(QStringLiteral("Data Lançamento:"), lblDtLancamento, 1, 1);
    place(QStringLiteral("Usuário:"), lblUsuario, 1, 2);
    place(QStringLiteral("Cód. Usuár.:"), lblCodUsuario, 1, 3);
    place(QStringLiteral("Empresa:"), DBLookupComboBox2, 2, 0, 2);
    place({}, rgTipo, 2, 2, 2);

    // Puts a code editor and its search button into one box, so that the two fill a single place
    // in the grid. Adding them to the row layout makes the box their parent.
    const auto withButton = [this](QLineEdit *edit, QPushButton *search) {
        auto *box = new QWidget(tsDetalhes);
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(edit);
        row->addWidget(search);
        edit->setMaximumWidth(110);
        // The width comes from the height hint, which keeps the button nearly square at any font
        // size: a hint 24 pixels high gives a button 30 wide.
        search->setFixedWidth(search->sizeHint().height() + 6);
        return box;
    };
    place(QStringLiteral("Cód. Fornecedor:"), withButton(edtCodFornec, btnPesqFornecedor), 3, 0);
    place(QStringLiteral("Fornecedor:"), lblFornecedor, 3, 1, 3);
    place(QStringLiteral("Conta Gerencial:"), withButton(edtContaGerencial, btnPesqConta), 4, 0);
    place(QStringLiteral("Descrição:"), lblConta, 4, 1, 3);
    place(QStringLiteral("Histórico:"), edtHistorico, 5, 0, 4);
    place(QStringLiteral("Dt. Vencimento:"), edtDtVenc, 6, 0);
    place(QStringLiteral("Valor:"), edtValor, 6, 1);
    grid->addWidget(Label16, 7, 1);
    place(QStringLiteral("Nº Nota"), edtNumNota, 8, 0);
    place(QStringLiteral("Dt. Emissão"), edtDtEmissao, 8, 1);
    place(QStringLiteral("Duplicata"), edtDuplicata, 8, 2);
    for (QLineEdit *e : {edtDtVenc, edtDtEmissao, edtNumNota, edtValor})
        e->setMaximumWidth(110);

    auto *species = new QGroupBox(QStringLiteral("Moeda a ser utilizada para pagamento:"),
                                  tsDetalhes);
    species->setObjectName(QStringLiteral("GroupBox1"));
    auto *speciesRows = new QVBoxLayout(species);
    speciesRows->addWidget(DBLookupComboBox1);
    speciesRows->addWidget(lblMoeda);
    DBLookupComboBox1->setMinimumWidth(220);
    grid->addWidget(species, 9, 0, 1, 4);
    grid->setColumnStretch(7, 1);

    // With ActionsContextMenu, Qt builds the right-click menu from the actions added to the page,
    // in the order they are added.
    tsDetalhes->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Without a main window the page simply gets no menu entries. QWidget::addAction takes no
    // ownership, so the shared actions still belong to the main window's side; only the separator
    // is made for this page.
    if (frmPincipal) {
        tsDetalhes->addAction(frmPincipal->Action1->action(QStringLiteral("CadGrupoConta")));
        tsDetalhes->addAction(frmPincipal->Action1->action(QStringLiteral("CadContaGerencial")));
        auto *separator = new QAction(tsDetalhes);
        separator->setSeparator(true);
        tsDetalhes->addAction(separator);
        tsDetalhes->addAction(frmPincipal->Action1->action(QStringLiteral("CadForncedor")));
    }
}

void TfrmCadastroContasAPagar::connectFields()
{
    // The exit handlers read the row rather than the text for codes and dates, so they count on
    // the typed value having reached the field by the time they run.
    onExit(edtCodFornec, [this] { edtCodFornecExit(); });
    onExit(edtContaGerencial, [this] { edtContaGerencialExit(); });
    onExit(edtDtVenc, [this] { edtDtVencExit(); });
    onExit(edtValor, [this] { edtValorExit(); });
    onExit(edtDtEmissao, [this] { edtDtEmissaoExit(); });
    // The exit handler is passed on to the search so that a picked code goes through the same
    // lookup as a typed one, which also refreshes the supplier's name.
    onClick(btnPesqFornecedor, [this] {
        openSearch(windows::TfrmPesquisaFornecedores, edtCodFornec, [this] { edtCodFornecExit(); });
    });
    onClick(btnPesqConta, [this] {
        openSearch(windows::TfrmPesquisaContaGerencial, edtContaGerencial,
                   [this] { edtContaGerencialExit(); });
    });
    DBLookupComboBox1->beforeDropDown = [this] {
        // Starts as false, so a check that throws before it answers leaves the list closed and the
        // species not chosen.
        bool open = false;
        platform::guarded([&] { open = DBLookupComboBox1DropDown(); });
        return open;
    };
    // After the binder, which has put the chosen species into the row.
    connect(DBLookupComboBox1, &QComboBox::activated, this,
            [this] { platform::guarded([this] { DBLookupComboBox1CloseUp(); }); });
}

// ---------------------------------------------------------------- states

RegisterWindow::ButtonStates TfrmCadastroContasAPagar::buttonStates(Mode mode) const
{
    // Excluir stays usable while a payable is being changed, on top of what the base allows.
    // btnExcluirClick therefore has to expect an edit in progress, and gives it up first.
    ButtonStates s = RegisterWindow::buttonStates(mode);
    if (mode == Mode::Editing)
        s.excluir = true;
    return s;
}

void TfrmCadastroContasAPagar::setFieldsEnabled(bool enabled)
{
    // The base goes first, since it sets the fields as a group; the due date lock below must come
    // after it, or enabling the fields would unlock a date already given to a cheque.
    RegisterWindow::setFieldsEnabled(enabled);
    btnPesqFornecedor->setEnabled(enabled);
    btnPesqConta->setEnabled(enabled);
    // The own cheque launched took the due date.
    if (m_dueDateLocked)
        edtDtVenc->setEnabled(false);
}

void TfrmCadastroContasAPagar::openCompanies()
{
    qryEmpresa->Close();
    qryEmpresa->Open();
    // The heading shows company 1, the same one btnNovoClick gives a new payable as CodFilial. If
    // that company is not found the label keeps the text it had.
    if (qryEmpresa->Locate(QStringLiteral("codempresa"), 1))
        lblEmpresa->setText(qryEmpresa->FieldByName(QStringLiteral("fantasia")).AsString());
}

// Read again in place: a read that fails (a connection lost) leaves the
// payable shown, and the buttons that go with it. Called outside an entry,
// with nothing pending in the row.
void TfrmCadastroContasAPagar::openRow(const QVariant &coddebito)
{
    // Order matters: what is pending is dropped first, then the key is bound, then the row is read
    // with it. The key may be gone from the table, so callers that go on to use the row check
    // IsEmpty() afterwards.
    table()->Cancel();
    table()->bind(QStringLiteral("coddebito"), coddebito);
    table()->Refresh();
}

void TfrmCadastroContasAPagar::reloadLookups()
{
    // Takes both codes from the current row, so it is called after openRow and not before. Values
    // loaded by code do not pass through the editors' exit handlers, which otherwise do these
    // lookups.
    qryAchaFornec->Close();
    qryAchaFornec->bind(QStringLiteral("codfornec"),
                        table()->FieldByName(QStringLiteral("codfornec")).value());
    qryAchaFornec->Open();
    qryContaGerencial->Close();
    qryContaGerencial->bind(QStringLiteral("codconta"),
                            table()->FieldByName(QStringLiteral("codconta")).value());
    qryContaGerencial->Open();
}

// The species are read again at the next drop-down: the list open means it
// was dropped down for the payable being typed, and only then may Save pay it.
void TfrmCadastroContasAPagar::closeSpecies()
{
    // Clears the three marks of a payment in progress together: the open species list, the
    // launched leaf and the due date lock. A leaf left over from one payable could otherwise be
    // spent on the next.
    qryMoeda->Close();
    m_leaf.reset();
    m_dueDateLocked = false;
    // Depends on the mode already being the new one; called before setMode, it would leave the due
    // date open in browsing or shut in a new entry.
    edtDtVenc->setEnabled(isEditing());
}

void TfrmCadastroContasAPagar::PageControl1Change()
{
    if (PageControl1->currentWidget() == tsDetalhes) {
        showDetailsPage();
    } else if (!isEditing()) {
        // Back on the list, the rows are read again and the table follows the current one, so
        // Alterar and Excluir act on the payable the clerk sees marked. While one is being typed
        // nothing is read, as openRow would cancel it.
        refreshList();
        if (!list()->IsEmpty())
            openRow(list()->FieldByName(QStringLiteral("coddebito")).value());
    }
}

// The details follow the list's current payable, unless one is being typed.
void TfrmCadastroContasAPagar::showDetailsPage()
{
    if (isEditing())
        return;
    // An inactive list is opened on the first visit, so the page can be shown before the list has
    // been loaded.
    if (!list()->Active())
        refreshList();
    if (list()->IsEmpty())
        return;
    // The payable first, then its lookups, which are bound to the codes just read.
    openRow(list()->FieldByName(QStringLiteral("coddebito")).value());
    reloadLookups();
}

// ---------------------------------------------------------------- commands

void TfrmCadastroContasAPagar::btnNovoClick()
{
    // Read before the window turns to entering: a connection lost at any of
    // them leaves it with Novo to be pressed again, never entering a payable
    // it has not begun.
    openCompanies();
    const QDate today = platform::ServerClock::today(); // shown, never typed
    // The null key empties the table, so the new payable is appended to an open dataset that shows
    // nothing of the previous one. The two lookups are closed for the same reason.
    openRow(QVariant());
    qryAchaFornec->Close();
    qryContaGerencial->Close();
    setMode(Mode::Inserting);
    showDetails();
    table()->Append();
    // Defaults go through the row's fields and not the editors, so they are in the record even if
    // the clerk visits none of them. They can be set only after Append, which makes the row they
    // belong to.
    const auto set = [this](const char *field, const QVariant &value) {
        table()->FieldByName(QString::fromLatin1(field)).setValue(value);
    };
    set("dtlancamento", today);
    set("vljuros", 0);
    set("vldesconto", 0);
    set("Usuario", CurrentLogin);
    set("CodUsuario", CurrentUserCode.toLongLong());
    set("tipo", QStringLiteral("A"));
    set("CodFilial", 1);
    closeSpecies();
    Label16->hide();
    edtCodFornec->setFocus();
}

void TfrmCadastroContasAPagar::btnAlterarClick()
{
    // Works on whatever row table() holds, be it from the list, a double click or the details
    // page; with none there is nothing to change.
    if (!table()->Active() || table()->IsEmpty())
        return;
    // Read again: another workstation may have paid it meanwhile.
    openRow(table()->FieldByName(QStringLiteral("coddebito")).value());
    // The payable was deleted elsewhere between being shown and being read again, so the list is
    // refreshed to drop it too.
    if (table()->IsEmpty()) {
        setMode(Mode::Browsing);
        refreshList();
        return;
    }
    // Checked on the row just read. It can still be paid while the clerk types, which is why
    // stillOpen asks once more during the Post.
    if (table()->FieldByName(QStringLiteral("quitado")).AsString() == u"S") {
        inform(kPaidRefusal, platform::titles::AtencaoExclamacao, Icon::Error);
        return;
    }
    // Read before the window turns to editing.
    reloadLookups();
    setMode(Mode::Editing);
    // Taken before anything is typed; btnSalvarClick compares with it to tell an account left
    // alone from one newly entered.
    m_readAccount = table()->FieldByName(QStringLiteral("codconta")).value();
    Label16->hide();
    showDetails();
    table()->Edit();
    // Runs after setMode, and starts each change with no species list and no leaf: a payable
    // changed without dropping the list down is saved unpaid.
    closeSpecies();
}

void TfrmCadastroContasAPagar::btnSalvarClick()
{
    // Pushes the text of the editor still in focus into the row, since pressing Salvar by keyboard
    // may not have left it. The checks below read the row and would otherwise judge the old value.
    commitEdits();
    if (!table()->inputAccepted())
        return;
    // The same five editors that paintRequired colours; keep both lists alike, or a field is
    // refused without being marked.
    const QList<QLineEdit *> required{edtCodFornec, edtDtVenc, edtValor, edtHistorico,
                                      edtContaGerencial};
    for (QLineEdit *e : required) {
        if (e->text().trimmed().isEmpty()) {
            warn(QStringLiteral("Por favor, verifique se algum campo ficou em sem ser preenchido."));
            paintRequired(Qt::cyan);
            return;
        }
    }
    // Paid, a bill reaches the cash book through its account: one on none, or
    // on a code nobody has (the search left without a pick), would be money
    // no report shows. A payable changed keeps the account it was read with,
    // if the clerk leaves it so.
    const QVariant account = table()->FieldByName(QStringLiteral("codconta")).value();
    qryContaGerencial->Close();
    qryContaGerencial->bind(QStringLiteral("codconta"), account);
    qryContaGerencial->Open();
    // A payable read with account 12 and still on 12 passes even if 12 has since left the
    // register. Changed to an unregistered 99 it is refused, and a new payable gets no such
    // exception.
    const bool kept = mode() == Mode::Editing && account == m_readAccount;
    if (!kept && (account.toLongLong() == 0 || qryContaGerencial->IsEmpty())) {
        warn(QStringLiteral("Por favor, informe uma conta gerencial cadastrada."));
        edtContaGerencial->setFocus();
        return;
    }
    // A bill pays something: a value at or below zero would be booked as money in.
    if (table()->FieldByName(QStringLiteral("valor")).AsMoney() <= platform::Money()) {
        // Called for its message: with the value not above zero it warns and returns the focus to
        // the field.
        edtValorExit();
        return;
    }

    // Paying at once fills the settlement columns of this very Post; a Post
    // that fails leaves them as they were.
    const bool pay = paysAtOnce();
    // Paid at once, the money leaves the user's cash box: a login without
    // one, or on one the register lacks, would pay from no cash box's day.
    std::optional<qint64> cashBox;
    // The cash box is asked for only when paying; a plain save goes on without one. When paying,
    // an empty answer stops the Save before any settlement field is touched, so cashBox can be
    // dereferenced below.
    if (pay && !(cashBox = finance::userCashBoxOrTell(this)))
        return;
    // Each field's state is kept just before it is overwritten. Without it a refused Post would
    // leave the payable on screen marked as paid, and a later Save would carry those values along.
    QList<std::pair<platform::Field *, platform::Field::EditState>> before;
    if (pay) {
        const auto set = [&](const char *name, const QVariant &value) {
            platform::Field &f = table()->FieldByName(QString::fromLatin1(name));
            before.append({&f, f.editState()});
            f.setValue(value);
        };
        set("dtpagamento", platform::ServerClock::today());
        set("codusurbaixa", CurrentUserCode.toLongLong());
        set("codbanco", *cashBox);
        set("vlpago", table()->FieldByName(QStringLiteral("valor")).value());
        set("quitado", QStringLiteral("S"));
    }
    // Taken before the Post, because the mode turns to Browsing afterwards.
    const bool editing = mode() == Mode::Editing;
    // paysAtOnce has just placed qryMoeda on the chosen species, so its current row can be read
    // here. The type is tested again because a leaf may outlive the choice: launched for a 'CP'
    // and then changed to a 'D', the bill is paid and the leaf stays unused.
    const bool withLeaf = pay && m_leaf.has_value() &&
                          qryMoeda->FieldByName(QStringLiteral("tipo")).AsString().trimmed() == u"CP";
    // Runs within the Post, and a false answer refuses it. A new payable has no stored row to
    // check. stillOpen goes first, so that no leaf is marked as used for a bill somebody else has
    // already paid.
    table()->BeforePost = [this, editing, withLeaf](platform::Query &row) {
        return (!editing || stillOpen(row)) && (!withLeaf || writeLeaf(row));
    };
    // Emptied so that a reason left by an earlier Save is not told for this one. A Post that fails
    // without either check refusing leaves it empty, and then no message is added here.
    m_refusal.clear();
    const bool posted = table()->Post();
    // The hook holds this Save's own choices; left in place, a later Post would run with an old
    // editing flag and an old withLeaf.
    table()->BeforePost = nullptr;
    if (!posted) {
        // Puts the settlement fields back and keeps the mode, so the clerk's typing survives and
        // the Save can be tried again.
        for (const auto &[field, state] : std::as_const(before))
            field->restoreEditState(state);
        if (!m_refusal.isEmpty())
            inform(m_refusal, platform::titles::Atencao, Icon::Error);
        return;
    }
    // The mode changes before closeSpecies, which then leaves the due date shut and drops the leaf
    // now spent.
    setMode(Mode::Browsing);
    closeSpecies();
    paintRequired(Qt::white);
    refreshList();
    inform(QStringLiteral("O registro foi salvo com sucesso."), platform::titles::Informacao,
           Icon::Information);
}

bool TfrmCadastroContasAPagar::stillOpen(platform::Query &row)
{
    // Belongs in the BeforePost hook: a "for update" lock lasts only until its transaction ends,
    // so asking earlier would leave time for another workstation to pay the bill before the write.
    platform::Query lock(this);
    lock.setSql(QString::fromLatin1(kLockRow));
    lock.bind(QStringLiteral("coddebito"), row.FieldByName(QStringLiteral("coddebito")).value());
    lock.Open();
    // A row deleted meanwhile is told by the Post itself.
    if (!lock.IsEmpty() && (lock.FieldByName(QStringLiteral("quitado")).AsString() == u"S" ||
                            !lock.FieldByName(QStringLiteral("dtpagamento")).IsNull())) {
        // Either mark is enough, quitado at 'S' or a payment date. The reason is only stored here,
        // and btnSalvarClick tells it once the fields have been restored.
        m_refusal = kPaidRefusal;
        return false;
    }
    return true;
}

bool TfrmCadastroContasAPagar::writeLeaf(platform::Query &)
{
    // Needs m_leaf to be set, which withLeaf makes sure of. The row handed in is not used: the
    // leaf's values are those launched in the cheque window, and only the user comes from the
    // current login.
    platform::Query use(this);
    use.setSql(QString::fromLatin1(kUseLeaf));
    use.bind(QStringLiteral("emissao"), m_leaf->dtemissaocheque)
        .bind(QStringLiteral("pagamento"), m_leaf->dtpagamento)
        .bind(QStringLiteral("historico"), m_leaf->historico)
        .bind(QStringLiteral("favorecido"), m_leaf->favorecido)
        .bind(QStringLiteral("valor"), m_leaf->valor.toDouble())
        .bind(QStringLiteral("usuario"), CurrentLogin)
        .bind(QStringLiteral("codusuario"), CurrentUserCode.toLongLong())
        .bind(QStringLiteral("codcheque"), m_leaf->codcheque);
    // The update asks for DtPagamento to be null, so the count tells the outcome: 1 means this
    // payable took the leaf, 0 that somebody used it first. Reading first and writing later would
    // let two users take the same leaf.
    if (use.ExecSQL() == 1)
        return true;
    m_refusal = QStringLiteral("Esta folha de cheque já foi utilizada por outro usuário. Por "
                               "favor, selecione outro cheque.");
    // Dropped so the used leaf is not tried again. Until another is launched, paysAtOnce answers
    // false for an own cheque.
    m_leaf.reset();
    return false;
}

bool TfrmCadastroContasAPagar::paysAtOnce()
{
    // An open species list is the sign that it was dropped down for this payable. A species merely
    // stored in the row from an earlier save does not pay the bill.
    if (!qryMoeda->Active())
        return false;
    const QString moeda = table()->FieldByName(QStringLiteral("moeda")).AsString().trimmed();
    // Locate also moves qryMoeda to the species, and btnSalvarClick relies on that position when
    // it reads the type again.
    if (moeda.isEmpty() || !qryMoeda->Locate(QStringLiteral("codmoeda"), moeda))
        return false;
    const QString tipo = qryMoeda->FieldByName(QStringLiteral("tipo")).AsString().trimmed();
    // An own cheque pays only with its leaf launched.
    return tipo == u"D" || (tipo == u"CP" && m_leaf);
}

void TfrmCadastroContasAPagar::btnCancelarClick()
{
    // The row given up first: the field that had the focus, closed with the
    // others, then has no typing left to judge.
    table()->Cancel();
    setMode(Mode::Browsing);
    // Closed as well as cancelled, so no payable is left behind the fields; btnAlterarClick does
    // nothing until a row is opened again.
    table()->Close();
    qryAchaFornec->Close();
    qryContaGerencial->Close();
    closeSpecies();
    inform(QStringLiteral("Procedimento cancelado com sucesso."), platform::titles::AtencaoExclamacao,
           Icon::None);
}

void TfrmCadastroContasAPagar::btnExcluirClick()
{
    // Kept aside because the delete, its message and the rereading after a conflict all need the
    // key, whatever happens to the table meanwhile.
    const QVariant key = table()->FieldByName(QStringLiteral("coddebito")).value();
    // Excluir can be pressed in the middle of a change. Dropping the typed values first makes the
    // paid check and the comparison below work on the row as it was read, not as it was being
    // typed.
    table()->Cancel();
    setMode(Mode::Browsing);
    closeSpecies();
    if (table()->FieldByName(QStringLiteral("quitado")).AsString() == u"S") {
        inform(QStringLiteral("Este título já está pago, não posso excluir!"), platform::titles::Atencao,
               Icon::Error);
        return;
    }
    // Anything but a clear Yes, closing the box included, counts as a refusal and deletes nothing.
    if (ask(QStringLiteral("Tem certeza de que deseja excluir o lançamento?")) != Button::Yes) {
        table()->Close();
        inform(QStringLiteral("A operação foi abortada com sucesso."), platform::titles::Atencao, Icon::None);
        return;
    }
    // Only the title as the window shows it: one paid meanwhile is told as
    // paid, one changed or deleted at another workstation is told what
    // changed and shown as it now is.
    const QString paid = QStringLiteral("Este título já está pago, não posso excluir!");
    // Takes the values shown as the ones to compare with, and gives a payment found in either
    // column the same text, which the handler below recognises. It has to be built before the
    // table is read again, or the change would become the expected state.
    const platform::sql::RowAsRead shown =
        platform::sql::RowAsRead::of(*table(), QStringLiteral("contaspagar"), QStringLiteral("coddebito"))
            .tellAs(QStringLiteral("quitado"), paid)
            .tellAs(QStringLiteral("dtpagamento"), paid)
            .figure(QStringLiteral("valor"), QStringLiteral("O valor do título %1").arg(key.toString()))
            .figuresTold();
    // Only a changed row is handled here; other errors pass on to the caller.
    try {
        platform::sql::runOverRowAsRead(shown, [&] {
            platform::Query remove(this);
            remove.setSql(QString::fromLatin1(kDelete));
            remove.bind(QStringLiteral("coddebito"), key);
            remove.ExecSQL();
        });
    } catch (const platform::sql::RowChanged &changed) {
        // List and payable are both read again, so the clerk decides anew on the current figures
        // instead of having the delete repeated unseen.
        refreshList();
        openRow(key);
        // An empty result means the payable was deleted elsewhere, so there is nothing left to
        // show.
        if (table()->IsEmpty())
            table()->Close();
        // The message is compared with the paid text to choose the icon: paid is final and shown
        // as an error, while other changes are a warning the clerk can act on.
        inform(changed.message(), platform::titles::Atencao,
               changed.message() == paid ? Icon::Error : Icon::Warning);
        return;
    }
    // The list is read again before the success message, so the deleted payable is gone from it
    // while the box is open.
    refreshList();
    table()->Close();
    inform(QStringLiteral("Registro excluído com sucesso."), platform::titles::Atencao, Icon::None);
}

void TfrmCadastroContasAPagar::DBGrid1DblClick()
{
    // A double click during an entry is ignored, since opening another row would cancel what has
    // been typed.
    if (isEditing() || !list()->Active() || list()->IsEmpty())
        return;
    openRow(list()->FieldByName(QStringLiteral("coddebito")).value());
    // The list may be older than the table: a payable deleted since it was read comes back empty,
    // and refreshing the list removes it.
    if (table()->IsEmpty()) {
        refreshList();
        return;
    }
    setMode(Mode::Picked);
    showDetails();
    reloadLookups();
}

// ---------------------------------------------------------------- fields

// A code field left empty looks nothing up and asks nothing: nobody typed a
// code to look for, and Salvar refuses the payable while it stays empty.
void TfrmCadastroContasAPagar::edtCodFornecExit()
{
    platform::Field &code = table()->FieldByName(QStringLiteral("codfornec"));
    if (edtCodFornec->text().trimmed().isEmpty()) {
        // Closed so the name of the previous supplier does not stand beside an empty code.
        qryAchaFornec->Close();
        return;
    }
    qryAchaFornec->Close();
    qryAchaFornec->bind(QStringLiteral("codfornec"), code.value());
    qryAchaFornec->Open();
    // An unknown code is not cleared or refused here, only offered a search. A pick made there
    // comes back through this same handler, so it is looked up like a typed code.
    if (qryAchaFornec->IsEmpty() &&
        ask(QStringLiteral("Não foi encontrada esse fornecedor em nossos registros, deseja "
                           "procurar em uma lista?")) == Button::Yes)
        openSearch(windows::TfrmPesquisaFornecedores, edtCodFornec, [this] { edtCodFornecExit(); });
}

void TfrmCadastroContasAPagar::edtContaGerencialExit()
{
    // Follows the same steps as the supplier's handler. Answering no leaves the unknown code in
    // the field, and it is btnSalvarClick that refuses it.
    platform::Field &code = table()->FieldByName(QStringLiteral("codconta"));
    if (edtContaGerencial->text().trimmed().isEmpty()) {
        qryContaGerencial->Close();
        return;
    }
    qryContaGerencial->Close();
    qryContaGerencial->bind(QStringLiteral("codconta"), code.value());
    qryContaGerencial->Open();
    if (qryContaGerencial->IsEmpty() &&
        ask(QStringLiteral("Não foi encontrada essa conta em nossos registros, deseja procurar "
                           "em uma lista?")) == Button::Yes)
        openSearch(windows::TfrmPesquisaContaGerencial, edtContaGerencial,
                   [this] { edtContaGerencialExit(); });
}

void TfrmCadastroContasAPagar::edtDtVencExit()
{
    // Takes away the cyan a refused Save may have left. It is done before the date is judged, as
    // having visited the field is enough.
    paint(edtDtVenc, Qt::white);
    const QVariant due = table()->FieldByName(QStringLiteral("dtvencimento")).value();
    // Accepted either way: the label only warns. Past by the server's day.
    const bool past = due.isValid() && !due.isNull() && due.toDate() < platform::ServerClock::today();
    // Due today is not past: with the server on 10 March, 9 March beeps twice and shows the label,
    // while 10 March hides it. An empty date counts as not past.
    if (past) {
        QApplication::beep();
        QApplication::beep();
    }
    Label16->setVisible(past);
}

void TfrmCadastroContasAPagar::edtValorExit()
{
    paint(edtValor, Qt::white);
    platform::Field &value = table()->FieldByName(QStringLiteral("valor"));
    // A figure that cannot be read is refused by the field itself, in words
    // that quote it: one box is enough.
    if (!value.textError(edtValor->text()).isEmpty())
        return;
    // Strictly above zero: 0,01 passes, while 0 and negative amounts are warned about and the
    // focus returns to the field. btnSalvarClick applies the same limit.
    if (value.AsMoney() > platform::Money())
        return;
    warn(QStringLiteral("Por favor, digite um valor real válido."));
    edtValor->setFocus();
}

void TfrmCadastroContasAPagar::edtDtEmissaoExit()
{
    paint(edtDtEmissao, Qt::white);
    // The invoice date is optional, so an empty one passes in silence. Today passes as well;
    // tomorrow is told and the focus goes back.
    const QVariant issued = table()->FieldByName(QStringLiteral("dtemissaonf")).value();
    // Ahead of the server's day.
    if (issued.isNull() || !issued.isValid() || issued.toDate() <= platform::ServerClock::today())
        return;
    inform(QStringLiteral("Foi digitada uma data maior que a atual, por favor, corrija"), platform::titles::Atencao,
           Icon::Warning);
    edtDtEmissao->setFocus();
}

bool TfrmCadastroContasAPagar::DBLookupComboBox1DropDown()
{
    // The editor last typed in has to reach the row before the species is judged, since choosing
    // one may lead straight to payment.
    commitEdits();
    // Only the first failing check is told, in this order. A masked QLineEdit returns its
    // separators even with nothing typed, so an empty 00/00/0000 reads as two slashes; the limit
    // of 5 catches that where a test for emptiness would not. The history needs 5 characters too:
    // "luz" is refused, "aluguel" passes.
    const QString refusal =
        edtDtVenc->text().trimmed().size() < 5
            ? QStringLiteral("Por favor, informe uma data para pagamento.")
        : noAmount(edtValor->text()) ? QStringLiteral("Por favor, informe um valor para o pagamento.")
        : noCode(edtCodFornec->text())
            ? QStringLiteral("Por favor, informe um fornecedor para o pagamento.")
        : noCode(edtContaGerencial->text())
            ? QStringLiteral("Por favor, informe uma conta para o pagamento.")
        : edtHistorico->text().trimmed().size() < 5
            ? QStringLiteral("Por favor, informe um histórico para o pagamento.")
            : QString();
    if (!refusal.isEmpty()) {
        warn(refusal);
        // Closing it on a refusal matters: a list left open from an earlier drop-down would still
        // let paysAtOnce answer true.
        qryMoeda->Close();
        return false;
    }
    // Closed and opened again to read the species afresh; being active from here on is what
    // permits payment at Save.
    qryMoeda->Close();
    qryMoeda->Open();
    return true;
}

void TfrmCadastroContasAPagar::DBLookupComboBox1CloseUp()
{
    // Only the payable being typed is paid at once.
    if (!isEditing() || !qryMoeda->Active())
        return;
    // Read from the row, where the binder has already written the choice, because the query's own
    // position need not be on that species.
    const QString moeda = table()->FieldByName(QStringLiteral("moeda")).AsString().trimmed();
    const bool ownCheque = !moeda.isEmpty() &&
                           qryMoeda->Locate(QStringLiteral("codmoeda"), moeda) &&
                           qryMoeda->FieldByName(QStringLiteral("tipo")).AsString().trimmed() == u"CP";
    if (!ownCheque) {
        // Going from an own cheque to another species gives the due date back to the clerk.
        m_dueDateLocked = false;
        edtDtVenc->setEnabled(true);
        return;
    }
    warn(QStringLiteral("Foi selecionado a forma de pagamento de CHEQUE PRÓPRIO, por favor, "
                        "selecione os cheques a serem utilizados e selecione os prazos."));
    openOwnCheques();
}

void TfrmCadastroContasAPagar::openOwnCheques()
{
    // The cheque window gets the editors' texts and not the row, so the typing is settled first.
    commitEdits();
    // Carries the bill's figures to the cheque window, along with three callbacks that capture
    // this window. They must not be called after it is gone.
    OwnChequePayment payment;
    payment.dtvencimento = edtDtVenc->text();
    payment.historico = edtHistorico->text();
    payment.valor = edtValor->text();
    payment.fornecedor = lblFornecedor->text();
    // Launching only remembers the leaf. Nothing is written to cadchequeproprio until writeLeaf
    // runs within the Post, so cancelling the payable leaves the cheque unused.
    payment.launch = [this](const OwnChequeLeaf &leaf) { m_leaf = leaf; };
    // Zero stands for no leaf launched; the cheque window gets a number and not the optional
    // itself.
    payment.launchedLeaf = [this] { return m_leaf ? m_leaf->codcheque : qint64(0); };
    payment.save = [this] {
        // Follows the button's own state, so a Save asked for by the cheque window is not run when
        // this window would not accept the click.
        if (btnSalvar->isEnabled())
            btnSalvarClick();
    };
    platform::OpenWindowWith(windows::TfrmCHDisponiveis, this, payment);
    // The cheque window may already have saved through its callback, which ends the entry and
    // clears the lock. Locking again without this test would carry it over to the next payable.
    if (isEditing()) {
        m_dueDateLocked = true;
        edtDtVenc->setEnabled(false);
    }
}

void TfrmCadastroContasAPagar::paintRequired(const QColor &colour)
{
    // The casts give the braced list a single element type, which the range loop needs. Cyan marks
    // the fields when a Save is refused, and white clears all five once one succeeds.
    for (QWidget *w : {static_cast<QWidget *>(edtCodFornec), static_cast<QWidget *>(edtDtVenc),
                       static_cast<QWidget *>(edtValor), static_cast<QWidget *>(edtHistorico),
                       static_cast<QWidget *>(edtContaGerencial)})
        paint(w, colour);
}

void TfrmCadastroContasAPagar::warn(const QString &text)
{
    inform(text, platform::titles::Atencao, Icon::Warning);
}

TARVELO_REGISTER_WINDOW(TfrmCadastroContasAPagar)
