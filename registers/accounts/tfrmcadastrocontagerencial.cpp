/*
 * Keeps the accounts of cadcontagerencial, each carrying a group code and the code of a level-4
 * accounting account. The base class runs the list, the modes and the editing from setup(); this
 * class adds the lookups that turn the codes into names. showGroup and showAccountingAccount read
 * a code from the table's current row, not from the controls, and reopen qryGrupo or qryVer, which
 * feed the labels. The group can come from the code edit, the combo or the list's current row, and
 * all three end in the codgrupoconta field. Saving requires an accounting code that qryVer finds.
 */
#include "registers/accounts/tfrmcadastrocontagerencial.h"

#include "app/actionlist.h"
#include "app/logincontext.h"
#include "app/reportwindow.h"
#include "app/tfrmpincipal.h"
#include "app/windownames.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/print/printdata.h"
#include "registers/accounts/accountsprint.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr auto kTable = "select * from cadcontagerencial";
// With Like::Prefix in setup(), :texto is matched from the start of the name: CAIXA finds CAIXA
// GERAL but not FUNDO DE CAIXA.
constexpr auto kList = R"(
select *
from cadcontagerencial
where descricao like :texto
order by descricao)";
constexpr auto kGroup = R"(
select *
from cadgrupoconta
where codgrupoconta = :codigo)";
constexpr auto kGroups = R"(
select *
from cadgrupoconta
order by descricao)";
constexpr auto kAccountingAccount = R"(
select *
from cadcontacontabilnv4
where codcontan4 = :codigo)";


RegisterWindow::Setup setup()
{
    RegisterWindow::Setup s;
    s.objectName = QStringLiteral("frmCadastroContaGerencial");
    s.caption = QStringLiteral("Cadastro de Contas Gerenciais");
    s.clientSize = QSize(620, 420);
    s.tableName = QStringLiteral("tblContasGerenciais");
    s.tableSql = QString::fromLatin1(kTable);
    s.updateTable = QStringLiteral("cadcontagerencial");
    s.keyField = QStringLiteral("codconta");
    s.listName = QStringLiteral("qryLista");
    s.listSql = QString::fromLatin1(kList);
    s.like = RegisterWindow::Like::Prefix;
    s.searchEditName = QStringLiteral("Edit1");
    s.searchPrompt = QStringLiteral("Digite o a Descrição da Conta:");
    s.listColumns = {gridColumn(QStringLiteral("codconta"), QStringLiteral("Código"), 70),
                     gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 340),
                     gridColumn(QStringLiteral("codgrupoconta"), QStringLiteral("Grupo"), 70)};
    s.alterar = {QStringLiteral("btnAlterar"), QStringLiteral("Alterar")};
    s.excluir = {QStringLiteral("btnExcluir"), QStringLiteral("Excluir")};
    s.sair = {QStringLiteral("btnSair"), QStringLiteral("Sair")};
    s.buttonOrder = {QStringLiteral("btnNovo"),     QStringLiteral("btnAlterar"),
                     QStringLiteral("btnCancelar"), QStringLiteral("btnSalvar"),
                     QStringLiteral("btnExcluir"),  QStringLiteral("btnSair")};
    s.escCloses = false;
    // kTable has no where clause, so opening it together with the window would ask for every
    // account.
    s.openTableAtCreation = false;
    return s;
}

// Each pair is the text shown and then the value stored, so the S that newRowDefaults puts in
// despesa shows as Sim.
QList<QPair<QString, QString>> yesNo()
{
    return {{QStringLiteral("Sim"), QStringLiteral("S")},
            {QStringLiteral("Não"), QStringLiteral("N")}};
}

// A code is missing when it is empty, only spaces or a single 0, which is what
// edtCodContaContabilExit stores for an emptied field. " 0 " is blank, "00" is not.
bool blank(const QString &code)
{
    return code.trimmed().isEmpty() || code.trimmed() == u"0";
}

} // namespace

TfrmCadastroContaGerencial::TfrmCadastroContaGerencial(QWidget *owner)
    : RegisterWindow(owner, setup())
{
    Edit1 = searchEdit();
    qryGrupo = dataset(QStringLiteral("qryGrupo"), QString::fromLatin1(kGroup));
    qryGrupo->setShownRows(QStringLiteral("cadgrupoconta"), QStringLiteral("codgrupoconta"));
    qryGrupos = dataset(QStringLiteral("qryGrupos"), QString::fromLatin1(kGroups));
    qryGrupos->setShownRows(QStringLiteral("cadgrupoconta"), QStringLiteral("codgrupoconta"));
    qryVer = dataset(QStringLiteral("qryVer"), QString::fromLatin1(kAccountingAccount));
    qryVer->setShownRows(QStringLiteral("cadcontacontabilnv4"), QStringLiteral("codcontan4"));

    lblCodigo = dataLabel(QStringLiteral("lblCodigo"), QStringLiteral("codconta"));
    edtCodConta = dataEdit(QStringLiteral("edtCodConta"), QStringLiteral("codgrupoconta"),
                           Case::Normal);
    lblGrupo = new QLabel(tsDetalhes);
    lblGrupo->setObjectName(QStringLiteral("lblGrupo"));
    // The label takes its text from qryGrupo, so showGroup only closes or reopens the query and
    // never sets the label itself.
    new platform::LabelBinder(lblGrupo, qryGrupo, QStringLiteral("descricao"));
    edtDescricao = dataEdit(QStringLiteral("edtDescricao"), QStringLiteral("descricao"),
                            Case::Upper, 50);
    rgDespesa = dataRadioGroup(QStringLiteral("rgDespesa"), QStringLiteral("Despesa:"),
                               QStringLiteral("despesa"), yesNo(), 2);
    rgFixa = dataRadioGroup(QStringLiteral("rgFixa"), QStringLiteral("Fixa:"),
                            QStringLiteral("Fixa"), yesNo(), 2);
    edtCodContaContabil = dataEdit(QStringLiteral("edtCodContaContabil"),
                                   QStringLiteral("CodContaN4"), Case::Normal, 30);
    lblContaContabil = new QLabel(tsDetalhes);
    lblContaContabil->setObjectName(QStringLiteral("lblContaContabil"));
    new platform::LabelBinder(lblContaContabil, qryVer, QStringLiteral("Descricao"));
    // This edit is bound to no field. DBEdit5Change fills it, and its text also serves as the
    // memory of the last group seen.
    DBEdit5 = new QLineEdit(tsDetalhes);
    DBEdit5->setObjectName(QStringLiteral("DBEdit5"));
    DBEdit5->setReadOnly(true);
    // The combo and edtCodConta work on the same codgrupoconta field: one picks the group by name,
    // the other takes its code.
    lkGrupoConta = dataLookup(QStringLiteral("lkGrupoConta"), QStringLiteral("codgrupoconta"),
                              qryGrupos, QStringLiteral("codgrupoconta"),
                              QStringLiteral("descricao"));
    SpeedButton2 = button("SpeedButton2", QStringLiteral("Imprimir"), 5);
    SpeedButton2->setParent(tsListagem);

    place(QStringLiteral("Código:"), lblCodigo, 0, 0);
    place(QStringLiteral("Cód. Grupo:"), edtCodConta, 1, 0);
    place(QStringLiteral("Grupo:"), lblGrupo, 1, 1);
    place(QStringLiteral("Descrição:"), edtDescricao, 2, 0, 2);
    place({}, rgDespesa, 3, 0);
    place({}, rgFixa, 3, 1);
    place(QStringLiteral("Cód. Conta Contábil:"), edtCodContaContabil, 4, 0);
    place({}, lblContaContabil, 4, 1);
    place(QStringLiteral("Código:"), DBEdit5, 5, 0);
    place({}, lkGrupoConta, 5, 1);
    for (QWidget *w : {static_cast<QWidget *>(lblCodigo), static_cast<QWidget *>(edtCodConta),
                       static_cast<QWidget *>(DBEdit5)})
        w->setMaximumWidth(90);
    edtCodContaContabil->setMaximumWidth(140);
    for (QGroupBox *choice : {rgDespesa, rgFixa})
        choice->setMaximumWidth(200);
    lkGrupoConta->setMinimumWidth(240);

    // The print button beside the search edit.
    listLayout()->removeWidget(Edit1);
    // The edit has just left the list's layout because a widget can sit in only one layout at a
    // time; it now shares a row with the button.
    auto *search = new QHBoxLayout;
    search->addWidget(Edit1, 1);
    search->addWidget(SpeedButton2);
    listLayout()->insertLayout(1, search);

    // Under this policy Qt builds the page's context menu from the actions added to it; with no
    // main window, none is added here.
    tsDetalhes->setContextMenuPolicy(Qt::ActionsContextMenu);
    if (frmPincipal)
        tsDetalhes->addAction(frmPincipal->Action1->action(QStringLiteral("CadGrupoConta")));

    onExit(edtCodConta, [this] { edtCodContaExit(); });
    onExit(edtCodContaContabil, [this] { edtCodContaContabilExit(); });
    // The binder writes the group before this runs.
    connect(lkGrupoConta, &QComboBox::activated, this,
            [this] { platform::guarded([this] { showGroup(false); }); });
    // The filter sees the mouse press before the combo does, which leaves time to read the groups
    // again.
    lkGrupoConta->installEventFilter(this);
    connect(list(), &platform::Query::scrolled, this,
            [this] { platform::guarded([this] { DBEdit5Change(); }); });
    onClick(SpeedButton2, &TfrmCadastroContaGerencial::SpeedButton2Click);

    // The groups are opened before the details are first shown, so the combo already has names to
    // match a code against.
    qryGrupos->Open();
    FormCreate();
    showDetails();
}

// Alterar is offered once an account is loaded from the list; Excluir only
// while one is being edited.
RegisterWindow::ButtonStates TfrmCadastroContaGerencial::buttonStates(Mode mode) const
{
    ButtonStates s = RegisterWindow::buttonStates(mode);
    // Excluir is tied to Editing, so btnExcluirClick has a pending edit to cancel before it
    // deletes.
    s.excluir = mode == Mode::Editing;
    return s;
}

void TfrmCadastroContaGerencial::newRowDefaults()
{
    // A new account starts as an expense that is not fixed. The two lookups are closed because the
    // new row has no codes yet, and the labels would otherwise keep the names of the account shown
    // before.
    table()->FieldByName(QStringLiteral("despesa")).setValue(QStringLiteral("S"));
    table()->FieldByName(QStringLiteral("Fixa")).setValue(QStringLiteral("N"));
    qryGrupo->Close();
    qryVer->Close();
}

bool TfrmCadastroContaGerencial::validateBeforeSave()
{
    // This stops an empty code and the 0 that stands for one, before any lookup is made.
    if (blank(table()->FieldByName(QStringLiteral("CodContaN4")).AsString())) {
        platform::Warn(this, QStringLiteral("Não foi informado a conta contabil para esta conta "
                                            "gerencial, por favor, selecione antes de salvar."), platform::titles::Atencao);
        return false;
    }
    // A code the field's step did not find is not stored: it is told again,
    // with the list to find the one wanted.
    showAccountingAccount();
    // qryVer was reopened just above for the code now in the row, so the answer does not rest on
    // an earlier lookup.
    if (!qryVer->IsEmpty())
        return true;
    // The exit step repeats the lookup, warns and opens the search. The save is refused even if an
    // account is then chosen there, so the user has to press Salvar again.
    edtCodContaContabilExit();
    return false;
}

// The list stays as it was read: it is read again when the search changes.
void TfrmCadastroContaGerencial::btnSalvarClick()
{
    // What is still in the controls goes into the row first, as the checks read the fields. Input
    // that was not accepted ends the save before validation, so no lookup or search window follows
    // it.
    commitEdits();
    if (!table()->inputAccepted() || !validateBeforeSave())
        return;
    // A failed Post returns before the mode changes, so the account stays in editing with its
    // values.
    if (!table()->Post())
        return;
    setMode(Mode::Browsing);
}

void TfrmCadastroContaGerencial::btnCancelarClick()
{
    RegisterWindow::btnCancelarClick();
    inform(QStringLiteral("Operação cancelada com sucesso."), platform::titles::Atencao,
           platform::Icon::Information);
}

QList<Reference> TfrmCadastroContaGerencial::references()
{
    // Two messages are used, so the user learns whether entries or the system parameters hold the
    // account.
    const QString titles = QStringLiteral("Esta conta gerencial não pode ser excluída porque "
                                          "existem lançamentos utilizando essa conta.");
    const QString parameters = QStringLiteral("Esta conta gerencial não pode ser excluída porque "
                                              "está informada nos parâmetros do sistema.");
    // Every money row on the account keeps its code.
    QList<Reference> all = moneyReferences(QStringLiteral("cadcontagerencial"), titles);
    all.append({QStringLiteral("nfentradas"), QStringLiteral("codconta"), titles});
    // The parameters name accounts in 17 separate columns, and each gets its own Reference with
    // the same message. A new column of that kind has to be added here, or an account named only
    // there would not be held back from deletion.
    for (const char *column :
         {"contacomissao", "contavale", "contaadmcartao", "contajurospagos", "contajurosrecebidos",
          "containadimplencia", "contadescontosconcedidos", "contaadiantfornec",
          "contcompramercadoria", "contavendamerc", "contaverbafornec", "codcontatroca",
          "ContaEstornoCredito", "ContaAvaria", "ContaTransfNumerario", "ContaDespesaValeViagem",
          "ContaDespesaViagem"})
        all.append({QStringLiteral("cadparametos"), QString::fromLatin1(column), parameters});
    return all;
}

void TfrmCadastroContaGerencial::btnExcluirClick()
{
    // The mode changes before the question and the edit is cancelled after it, so either answer
    // ends the editing and a No also drops the changes typed.
    setMode(Mode::Browsing);
    const bool yes = ask(QStringLiteral("Tem certeza que quer excluir esse registro?")) ==
                     platform::Button::Yes;
    // The account is deleted as it is stored, not as it was being edited.
    table()->Cancel();
    if (!yes) {
        inform(QStringLiteral("Operação cancelada com sucesso."), platform::titles::Atencao,
               platform::Icon::Information);
        return;
    }
    // When nothing was deleted, there is no success message and the list is not read again.
    if (!deleteCurrentRow(references(), platform::titles::Atencao, platform::Icon::Warning))
        return;
    inform(QStringLiteral("Registro excluído com sucesso."), platform::titles::Atencao, platform::Icon::Information);
    // The list would otherwise still offer the deleted account.
    refreshList();
}

void TfrmCadastroContaGerencial::rowPicked()
{
    // A group code of 0 has to be caught here: showGroup skips only empty codes, so it would look
    // 0 up and report the group as not found.
    if (!blank(table()->FieldByName(QStringLiteral("codgrupoconta")).AsString()))
        showGroup(true);
    else
        qryGrupo->Close();
    showAccountingAccount();
}

// The list's current row gives its group; an account being entered or edited
// takes it.
void TfrmCadastroContaGerencial::DBEdit5Change()
{
    // A closed list or a missing column gives a null field, and an empty list has no row to read;
    // both end as an empty code below.
    const platform::Field *group =
        list()->Active() ? list()->FindField(QStringLiteral("codgrupoconta")) : nullptr;
    const QString code = group && !list()->IsEmpty() ? group->AsString() : QString();
    // Moving between accounts of the same group changes nothing. While an account is being edited,
    // going from a row of group 3 to another of group 3 leaves it alone, but going on to a row of
    // group 5 writes 5 into it.
    if (DBEdit5->text() == code)
        return;
    DBEdit5->setText(code);
    // While browsing, the code is only shown; the account in the table is not touched.
    if (!isEditing())
        return;
    table()->FieldByName(QStringLiteral("codgrupoconta")).setText(code);
    showGroup(false);
}

// Callers pass true for a typed code and for an account picked from the list, where a missing
// group is reported. The combo and the list's current row pass false, and a group not found just
// leaves the label without a name.
void TfrmCadastroContaGerencial::showGroup(bool tellWhenMissing)
{
    const QString code = table()->FieldByName(QStringLiteral("codgrupoconta")).AsString();
    // Closing comes before the check for an empty code, so that clearing the code also clears the
    // old group's name.
    qryGrupo->Close();
    if (code.trimmed().isEmpty())
        return;
    qryGrupo->bind(QStringLiteral("codigo"), code);
    qryGrupo->Open();
    if (qryGrupo->IsEmpty() && tellWhenMissing)
        platform::ShowError(this, QStringLiteral("Não foi encontrado esse grupo informado."), platform::titles::Atencao);
}

void TfrmCadastroContaGerencial::edtCodContaExit()
{
    showGroup(true);
}

void TfrmCadastroContaGerencial::showAccountingAccount()
{
    // An empty code leaves qryVer closed, an unknown one leaves it open without rows, and neither
    // is reported here. The callers that test IsEmpty afterwards rule out an empty code first.
    const QString code = table()->FieldByName(QStringLiteral("CodContaN4")).AsString();
    qryVer->Close();
    if (code.trimmed().isEmpty())
        return;
    qryVer->bind(QStringLiteral("codigo"), code);
    qryVer->Open();
}

void TfrmCadastroContaGerencial::edtCodContaContabilExit()
{
    // The field is held by reference, so the 0 put in place of an empty code goes into the row
    // itself. That 0 is then looked up like any other code, and leads to the warning and the
    // search if no such account exists.
    platform::Field &code = table()->FieldByName(QStringLiteral("CodContaN4"));
    if (code.AsString().trimmed().isEmpty())
        code.setValue(QStringLiteral("0"));
    showAccountingAccount();
    if (!qryVer->IsEmpty())
        return;
    platform::Warn(this, QStringLiteral("Não foi encontrada esta conta contábil. Mostrarei uma "
                                       "lista para que encontre a desejada."), platform::titles::Atencao);
    // The callback reads the code from the row again, so the name beside it follows the account
    // chosen.
    openSearch(windows::TfrmPesquisaContaContabil, edtCodContaContabil,
               [this] { showAccountingAccount(); });
}

void TfrmCadastroContaGerencial::lkGrupoContaMouseActivate()
{
    // Groups added or renamed in another window since the last read appear in the combo this way.
    qryGrupos->Refresh();
}

void TfrmCadastroContaGerencial::SpeedButton2Click()
{
    // The search is emptied and run again so that the report is not limited to the last text
    // typed. The list on screen stays that way after printing.
    Edit1->clear();
    listSearch();
    platform::PrintJob job(MatrixPrintProfile(QStringLiteral("Relação de Contas Gerenciais")));
    // The report takes its rows from the list query, and so comes out in the order of descricao.
    printManagementAccounts(job, platform::QueryRows(*list()), CurrentLogin);
    job.close(this);
}

bool TfrmCadastroContaGerencial::eventFilter(QObject *watched, QEvent *event)
{
    // The groups are read again before the list drops down.
    if (watched == lkGrupoConta && event->type() == QEvent::MouseButtonPress)
        platform::guarded([this] { lkGrupoContaMouseActivate(); });
    // The press is not consumed here; the base class decides whether it goes on to the combo.
    return RegisterWindow::eventFilter(watched, event);
}

TARVELO_REGISTER_WINDOW(TfrmCadastroContaGerencial)
