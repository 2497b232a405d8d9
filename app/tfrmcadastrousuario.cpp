/*
 * Edits the system's users on top of RegisterWindow, which gets the table, list and search from
 * setup() and runs the new, alter, save and cancel steps that the handlers here extend. Most
 * fields are bound to columns of qryUsuario; the password field is not, so the code clears it
 * whenever the shown row changes and turns it into a hash only at the save. Three queries feed the
 * choice lists and a fourth finds the cash box's name. User code 1 is the administrator and has
 * stricter rules for altering and saving.
 */
#include "app/tfrmcadastrousuario.h"

#include "app/actionlist.h"
#include "app/charcase.h"
#include "app/fieldkit.h"
#include "app/formlayout.h"
#include "app/logincontext.h"
#include "app/password.h"
#include "app/tfrmpincipal.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr auto kUsers = "select * from cadusuario";
constexpr auto kList = R"(
select *
from cadusuario
where login like :texto
order by login)";
constexpr auto kProfiles = "select * from cadperfil order by perfil";
// Employees whose trimmed name has two characters or fewer are left out of the choice: "Al" is
// skipped, "Ana" is listed.
constexpr auto kEmployees = "select * from cadfunc where length(trim(nome))>2 order by nome";
constexpr auto kStages = "select * from cadreparticao order by reparticao";
// Finds at most the rows of one code; an empty result is how edtCodCaixaExit() knows that the code
// is not registered.
constexpr auto kCashBox = "select * from cadbanco where codbanco = :codbanco";

// Marks the required fields when the administrator's row is refused; btnSalvarClick() paints them
// white again after a save that went through.
const QColor kAqua(0, 255, 255);

// The description is built by a free function because the base constructor needs it before any
// member of this class exists.
RegisterWindow::Setup setup()
{
    RegisterWindow::Setup s;
    s.objectName = QStringLiteral("frmCadastroUsuario");
    s.caption = QStringLiteral("Cadastro de Usuários");
    s.clientSize = QSize(720, 540);
    s.tableName = QStringLiteral("qryUsuario");
    s.tableSql = QString::fromLatin1(kUsers);
    s.updateTable = QStringLiteral("cadusuario");
    s.keyField = QStringLiteral("codusur");
    s.listName = QStringLiteral("qryLista");
    s.listSql = QString::fromLatin1(kList);
    s.like = RegisterWindow::Like::Contains;
    s.searchEditName = QStringLiteral("Edit1");
    s.searchPrompt = QStringLiteral("Digite o nome do Usuário desejado:");
    s.listColumns = {gridColumn(QStringLiteral("codusur"), QStringLiteral("CÓDIGO"), 70),
                     gridColumn(QStringLiteral("login"), QStringLiteral("LOGIN"), 160),
                     gridColumn(QStringLiteral("perfil"), QStringLiteral("PERFIL"), 70),
                     gridColumn(QStringLiteral("status"), QStringLiteral("ATIVO"), 60),
                     gridColumn(QStringLiteral("depto"), QStringLiteral("DEPARTAMENTO"), 200)};
    return s;
}

} // namespace

// The order of the steps matters. The list queries come first because the lookups in
// createFields() are tied to them, and the fields, groups and menu button must exist before
// layOut() places them and connectHandlers() hooks them. The three choice lists are opened at the
// end; qryCaixa is not, since it needs a cash box code bound first.
TfrmCadastroUsuario::TfrmCadastroUsuario(QWidget *owner) : RegisterWindow(owner, setup())
{
    qryUsuario = table();
    qryLista = list();
    Edit1 = searchEdit();
    qryPerfil = dataset(QStringLiteral("qryPerfil"), QString::fromLatin1(kProfiles));
    qryPerfil->setShownRows(QStringLiteral("cadperfil"), QStringLiteral("codperfil"));
    qryFunc = dataset(QStringLiteral("qryFunc"), QString::fromLatin1(kEmployees));
    qryFunc->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    qryReparticao = dataset(QStringLiteral("qryReparticao"), QString::fromLatin1(kStages));
    qryReparticao->setShownRows(QStringLiteral("cadreparticao"), QStringLiteral("codreparticao"));
    qryCaixa = dataset(QStringLiteral("qryCaixa"), QString::fromLatin1(kCashBox));
    qryCaixa->setShownRows(QStringLiteral("cadbanco"), QStringLiteral("codbanco"));

    createFields();
    createRights();
    createAuxiliaryMenu();
    layOut();
    connectHandlers();
    FormCreate();
    qryPerfil->Open();
    qryFunc->Open();
    qryReparticao->Open();
    showDetails();
}

void TfrmCadastroUsuario::createFields()
{
    declareFields({{&lblCodigo, "lblCodigo", "Código:", "codusur", 0, Case::Upper, false, 80},
                   {&edtLogin, "edtLogin", "Login:", "login", 15}});
    edtLogin->setToolTip(QStringLiteral(
        "Aqui deve-se colocar o login do usuário, é interessante colocar somente um nome."));
    // Never bound: a shown user shows no password, a typed one replaces the
    // stored one at the save.
    edtSenha = new QLineEdit(tsDetalhes);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    // The field accepts at most seven characters, in upper case, and the hash stored at the save
    // is made from the text in that form.
    edtSenha->setMaxLength(7);
    edtSenha->setEchoMode(QLineEdit::Password);
    setCharCase(edtSenha, CharCase::Upper);
    // The code field and the dbPerfil list beside it are bound to the same column, perfil, so
    // either one sets the user's profile.
    edtPerfil = dataEdit(QStringLiteral("edtPerfil"), QStringLiteral("perfil"), Case::Normal);
    edtPerfil->setToolTip(QStringLiteral("Aqui seleciona-se um perfil de usuário para o caso do "
                                         "sistema ter limite de acesso por usuário."));
    dbPerfil = dataLookup(QStringLiteral("dbPerfil"), QStringLiteral("perfil"), qryPerfil,
                          QStringLiteral("codperfil"), QStringLiteral("perfil"));
    edtDepto = dataEdit(QStringLiteral("edtDepto"), QStringLiteral("depto"), Case::Normal, 30);
    lbFunc = dataLookup(QStringLiteral("lbFunc"), QStringLiteral("CodFunc"), qryFunc,
                        QStringLiteral("codfunc"), QStringLiteral("nome"));
    lbReparticao = dataLookup(QStringLiteral("lbReparticao"), QStringLiteral("codreparticao"),
                              qryReparticao, QStringLiteral("codreparticao"),
                              QStringLiteral("reparticao"));
    edtCodCaixa = dataEdit(QStringLiteral("edtCodCaixa"), QStringLiteral("codcaixa"), Case::Normal);
    lblNomeCaixa = label("lblNomeCaixa");
}

// Each entry gives the member to fill, the object name, the caption and the column of cadusuario
// the box is bound to. A new right needs its column in that table and its entry here, and it then
// appears in the group in the order written.
void TfrmCadastroUsuario::createRights()
{
    gbOperacoes = flagGroup(
        "gbOperacoes", QStringLiteral("OPERAÇÕES"),
        {{&chkStatus, "chkStatus", "Ativo", "status"},
         {&chkLiberaPreco, "chkLiberaPreco", "Libera Preço", "LiberaPreco"},
         {&chkLiberaAtraso, "chkLiberaAtraso", "Libera Atraso", "LiberaAtraso"},
         {&chkAlteraJuros, "chkAlteraJuros", "Alterar Venda e Orçamento", "AlteraJuros"},
         {&chkAlteraCompra, "chkAlteraCompra", "Alterar Serviço", "AlteraCompra"},
         {&chkExcluiPedido, "chkExcluiPedido", "Excluir Pedido", "ExcluiPedido"},
         {&chkAlterarLimCred, "chkAlterarLimCred", "Alterar Limite de Crédito", "AlterarLimCred"}});
    gbCustos = flagGroup(
        "gbCustos", QStringLiteral("CUSTOS DO PRODUTO"),
        {{&chkAlteraBanho, "chkAlteraBanho", "Alterar Banho", "AlteraBanho"},
         {&chkAlteraSevico, "chkAlteraSevico", "Alterar Serviço", "AlteraSevico"},
         {&chkAlteraAcessorio, "chkAlteraAcessorio", "Alterar Acessório", "AlteraAcessorio"},
         {&chkAlteraBruto, "chkAlteraBruto", "Alterar Bruto", "AlteraBruto"},
         {&chkAlteraFolheado, "chkAlteraFolheado", "Alterar Folheado", "AlteraFolheado"},
         {&chkAlteraKIT, "chkAlteraKIT", "Alterar KIT", "AlteraKIT"},
         {&chkDetalhesProduto, "chkDetalhesProduto", "Detalhes do Produto", "DetalhesProduto"}});
}

void TfrmCadastroUsuario::createAuxiliaryMenu()
{
    btnCadastrosAuxiliares = new QToolButton(tsDetalhes);
    btnCadastrosAuxiliares->setObjectName(QStringLiteral("btnCadastrosAuxiliares"));
    btnCadastrosAuxiliares->setText(QStringLiteral("CADASTROS AUXILIARES"));
    btnCadastrosAuxiliares->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(btnCadastrosAuxiliares);
    menu->setObjectName(QStringLiteral("pmCadastrosAuxiliares"));
    // The menu reuses the main window's own actions, so a command behaves here as it does there.
    // Without a main window the menu stays empty but is still attached to the button.
    if (frmPincipal) {
        for (const char *command : {"CadFuncionario", "CadReparticao", "CadPerfil"})
            menu->addAction(frmPincipal->Action1->action(QString::fromLatin1(command)));
    }
    btnCadastrosAuxiliares->setMenu(menu);
}

void TfrmCadastroUsuario::connectHandlers()
{
    for (QLineEdit *edit : {edtLogin, edtSenha, edtPerfil, edtDepto})
        paintWhileFocused(edit);
    onExit(edtCodCaixa, [this] { edtCodCaixaExit(); });
    // The lists are read again before they drop down.
    for (QComboBox *combo : {dbPerfil, lbFunc, lbReparticao})
        combo->installEventFilter(this);
    // Moving to another row drops a password typed for the previous one, which would otherwise be
    // hashed into the wrong user at the next save. The cash box name is not a column of the user's
    // row, so it has to be looked up again too.
    connect(qryUsuario, &platform::Query::scrolled, this, [this] {
        edtSenha->clear();
        platform::guarded([this] { showCashBoxName(); });
    });
    setKeyButtons({{Qt::Key_F1, btnNovo},
                   {Qt::Key_F2, btnAlterar},
                   {Qt::Key_F5, btnSalvar},
                   {Qt::Key_F6, btnCancelar}});
}

// Creates one bound check box per entry, stores it through the entry's pointer and stacks it in a
// titled group. Captions are read as UTF-8 because they carry accents, while object and column
// names are plain ASCII. The group is only created here; layOut() puts it on the grid.
QGroupBox *TfrmCadastroUsuario::flagGroup(
    const char *name, const QString &title,
    std::initializer_list<std::tuple<QCheckBox **, const char *, const char *, const char *>> flags)
{
    auto *group = new QGroupBox(title, tsDetalhes);
    group->setObjectName(QString::fromLatin1(name));
    auto *column = new QVBoxLayout(group);
    for (const auto &[into, box, caption, field] : flags) {
        *into = dataCheck(QString::fromLatin1(box), QString::fromUtf8(caption),
                          QString::fromLatin1(field));
        column->addWidget(*into);
    }
    return group;
}

void TfrmCadastroUsuario::layOut()
{
    edtPerfil->setMaximumWidth(60);
    edtCodCaixa->setMaximumWidth(60);
    place(QStringLiteral("Senha:"), edtSenha, 2, 0);
    // The profile's code typed, or its name chosen beside it.
    auto *profile = new QWidget(tsDetalhes);
    auto *row = new QHBoxLayout(profile);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : {static_cast<QWidget *>(edtPerfil), static_cast<QWidget *>(dbPerfil)}) {
        layout::keepSizeHint(w);
        // The comparison doubles as the stretch factor: 0 for the code field and 1 for the list of
        // names, which therefore takes the space left.
        row->addWidget(w, w == dbPerfil);
    }
    place(QStringLiteral("Perfil:"), profile, 3, 0, 2);
    place(QStringLiteral("Departamento:"), edtDepto, 4, 0, 2);
    place(QStringLiteral("Funcionário:"), lbFunc, 5, 0, 2);
    place(QStringLiteral("Repartição:"), lbReparticao, 6, 0, 2);
    gbCaixa = new QGroupBox(QStringLiteral("Caixa Movimentação"), tsDetalhes);
    gbCaixa->setObjectName(QStringLiteral("gbCaixa"));
    auto *cash = new QHBoxLayout(gbCaixa);
    cash->addWidget(edtCodCaixa);
    cash->addWidget(lblNomeCaixa, 1);
    // The cash box group spans all four columns used here, and the two groups of rights share the
    // next row, two columns each.
    detailsGrid()->addWidget(gbCaixa, 7, 0, 1, 4);
    detailsGrid()->addWidget(gbOperacoes, 8, 0, 1, 2);
    detailsGrid()->addWidget(gbCustos, 8, 2, 1, 2);
    detailsGrid()->addWidget(btnCadastrosAuxiliares, 9, 0, 1, 2, Qt::AlignLeft);
}

// Outside inserting and editing no field takes input: a change there would
// bypass "Editar", and with it the rule that only the administrator alters
// the administrator.
void TfrmCadastroUsuario::setFieldsEnabled(bool enabled)
{
    RegisterWindow::setFieldsEnabled(enabled);
    // The password field was created by hand and not through the base's field helpers, so it is
    // switched here along with the others.
    edtSenha->setEnabled(enabled);
}

void TfrmCadastroUsuario::rowPicked()
{
    // Reads the employees again so that the picked user's employee can be shown by name even if he
    // was registered after this window opened.
    qryFunc->Refresh();
}

void TfrmCadastroUsuario::btnNovoClick()
{
    // The three lists are read again before the new row starts, so profiles, employees and stages
    // added meanwhile can be chosen at once.
    qryPerfil->Refresh();
    qryFunc->Refresh();
    qryReparticao->Refresh();
    RegisterWindow::btnNovoClick();
    // Without this, a password left in the field would become the new user's at the save.
    edtSenha->clear();
    edtLogin->setFocus();
}

// A new user starts active, without the right to release prices or to change credit limits, and on
// cash box 1. The other rights get no value here.
void TfrmCadastroUsuario::newRowDefaults()
{
    qryUsuario->FieldByName(QStringLiteral("status")).setValue(QStringLiteral("S"));
    qryUsuario->FieldByName(QStringLiteral("LiberaPreco")).setValue(QStringLiteral("N"));
    qryUsuario->FieldByName(QStringLiteral("AlterarLimCred")).setValue(QStringLiteral("N"));
    qryUsuario->FieldByName(QStringLiteral("codcaixa")).setValue(1);
}

void TfrmCadastroUsuario::btnAlterarClick()
{
    if (qryUsuario->IsEmpty())
        return;
    // Only user 1 may alter user 1. Someone logged in as 7 gets the message and returns before the
    // base starts the editing, while for any other row, or for user 1 himself, the method goes on.
    if (columnText(qryUsuario, "codusur") == u"1" && CurrentUserCode != u"1") {
        inform(QStringLiteral("Não é possível alterar o usuário ADMIN."), platform::titles::AtencaoExclamacao,
               platform::Icon::Information);
        btnAlterar->setEnabled(false);
        return;
    }
    RegisterWindow::btnAlterarClick();
    edtLogin->setFocus();
}

// The strict check, used for the administrator's row only: login, password, profile, department,
// employee and cash box must all be filled. A password already stored counts as well as one just
// typed, and employee code 0 counts as none.
bool TfrmCadastroUsuario::passesRequiredCheck() const
{
    const bool hasPassword =
        !edtSenha->text().isEmpty() || !columnText(qryUsuario, "senha").isEmpty();
    const QString employee = columnText(qryUsuario, "CodFunc");
    return !edtLogin->text().isEmpty() && hasPassword && !edtPerfil->text().isEmpty()
           && !edtDepto->text().isEmpty() && !employee.isEmpty() && employee != u"0"
           && !edtCodCaixa->text().isEmpty();
}

// Returns true when the save must stop, after showing the message and moving the focus to the
// field to fill. The caller chains the calls with ||, so the first missing item ends the chain and
// the user sees one message at a time.
bool TfrmCadastroUsuario::refusedWithout(bool missing, const QString &message, QWidget *field)
{
    if (!missing)
        return false;
    inform(message, platform::titles::Atencao, platform::Icon::Information);
    field->setFocus();
    return true;
}

// Decides whether the row may be saved, and completes it if so. User 1 first passes the strict
// check, which paints the required fields on failure; then every row, his included, needs a login,
// a password and a profile. Nothing is written to the row before all checks pass, so a refusal
// leaves its values as they were.
bool TfrmCadastroUsuario::validateBeforeSave()
{
    if (columnText(qryUsuario, "codusur") == u"1" && !passesRequiredCheck()) {
        inform(QStringLiteral("Existem campos que faltam ser preenchidos, por favor, verique"),
               platform::titles::Atencao, platform::Icon::Information);
        edtLogin->setFocus();
        for (QWidget *w : {static_cast<QWidget *>(edtLogin), static_cast<QWidget *>(edtSenha),
                           static_cast<QWidget *>(edtPerfil), static_cast<QWidget *>(edtDepto),
                           static_cast<QWidget *>(lbFunc), static_cast<QWidget *>(edtCodCaixa)})
            paintField(w, kAqua);
        return false;
    }
    // Without a login, a password or a profile the user could never log in.
    const bool noPassword =
        edtSenha->text().isEmpty() && columnText(qryUsuario, "senha").trimmed().isEmpty();
    // A profile code must also exist among the profiles read: if 9 is typed and no row of
    // cadperfil has it, the profile counts as missing. The blank test comes first, so no search is
    // made for an empty code.
    const bool noProfile = columnText(qryUsuario, "perfil").trimmed().isEmpty()
                           || !qryPerfil->Locate(QStringLiteral("codperfil"),
                                                 qryUsuario->FieldByName(QStringLiteral("perfil")).value());
    if (refusedWithout(edtLogin->text().trimmed().isEmpty(),
                       QStringLiteral("Digite o login do usuário."), edtLogin)
        || refusedWithout(noPassword,
                          QStringLiteral("Digite a senha do usuário: sem senha ele não consegue "
                                         "entrar no sistema."),
                          edtSenha)
        || refusedWithout(noProfile,
                          QStringLiteral("Escolha o perfil do usuário: sem um perfil ele não "
                                         "consegue entrar no sistema."),
                          dbPerfil))
        return false;
    // What the row takes at the save: cash box 1 when none was typed, and the
    // typed password as a hash.
    if (columnText(qryUsuario, "codcaixa").isEmpty())
        qryUsuario->FieldByName(QStringLiteral("codcaixa")).setValue(1);
    // An empty field means "keep the password": the stored hash is replaced only when something
    // was typed.
    if (!edtSenha->text().isEmpty())
        qryUsuario->FieldByName(QStringLiteral("senha")).setValue(password::hash(edtSenha->text()));
    return true;
}

void TfrmCadastroUsuario::btnSalvarClick()
{
    // A refused row or a server error leaves it in editing, to mend or cancel.
    RegisterWindow::btnSalvarClick();
    // Still editing means the save did not happen, so the typed password and the painted fields
    // stay for the next try.
    if (isEditing())
        return;
    // Once the save is done the row holds the hash, and the typed text is no longer needed.
    edtSenha->clear();
    // These are the same six fields that validateBeforeSave() paints; a field added to one list
    // belongs in the other too.
    for (QWidget *w : {static_cast<QWidget *>(edtLogin), static_cast<QWidget *>(edtSenha),
                       static_cast<QWidget *>(edtPerfil), static_cast<QWidget *>(edtDepto),
                       static_cast<QWidget *>(lbFunc), static_cast<QWidget *>(edtCodCaixa)})
        paintField(w, Qt::white);
}

void TfrmCadastroUsuario::btnCancelarClick()
{
    RegisterWindow::btnCancelarClick();
    // The password field is bound to no column, so undoing the row's changes does not empty it.
    edtSenha->clear();
}

// Checks the typed cash box when the field is left. A blank becomes 0, written to the row only
// while it is being edited, and 0 is then looked up like any other code. An unknown code clears
// the name and brings the message, but the code stays in the field and the focus is not forced
// back.
void TfrmCadastroUsuario::edtCodCaixaExit()
{
    if (edtCodCaixa->text().trimmed().isEmpty()) {
        if (isEditing())
            qryUsuario->FieldByName(QStringLiteral("codcaixa")).setValue(0);
        edtCodCaixa->setText(QStringLiteral("0"));
    }
    // The query is closed and opened again so that it runs with the code just bound.
    qryCaixa->Close();
    qryCaixa->bind(QStringLiteral("codbanco"), edtCodCaixa->text().trimmed());
    qryCaixa->Open();
    lblNomeCaixa->setText(columnText(qryCaixa, "banco"));
    if (qryCaixa->IsEmpty())
        inform(QStringLiteral("O código do caixa digitado ná está correto, por favor, verifique "
                              "no cadastro de bancos/caixas qual o correto"),
               platform::titles::Atencao, platform::Icon::Information);
}

// Does the same lookup from the stored column instead of the field, and without a message, so that
// moving through users whose cash box is not registered shows a blank name and does not interrupt
// with a warning.
void TfrmCadastroUsuario::showCashBoxName()
{
    qryCaixa->Close();
    qryCaixa->bind(QStringLiteral("codbanco"), columnText(qryUsuario, "codcaixa"));
    qryCaixa->Open();
    lblNomeCaixa->setText(columnText(qryCaixa, "banco"));
}

// The filter sees the mouse press before the combo box does, so the rows are fresh by the time the
// list drops down. The event is then handed to the base and not swallowed here, or the list would
// not open.
bool TfrmCadastroUsuario::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == dbPerfil)
            platform::guarded([this] { qryPerfil->Refresh(); });
        else if (watched == lbFunc)
            platform::guarded([this] { qryFunc->Refresh(); });
        else if (watched == lbReparticao)
            platform::guarded([this] { qryReparticao->Refresh(); });
    }
    return RegisterWindow::eventFilter(watched, event);
}

TARVELO_REGISTER_WINDOW(TfrmCadastroUsuario)
