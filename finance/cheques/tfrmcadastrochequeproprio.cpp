/*
 * Keeps the register of own cheque leaves on top of RegisterWindow, which works on one row of
 * cadchequeproprio beside a joined list. Leaving the bank or the number field runs a lookup that
 * sets m_unknownBank or m_duplicate. buttonStates reads both flags to hold back "Salvar", so each
 * change of a flag is followed by a refresh of the buttons. validateBeforeSave repeats the lookups
 * just before the row is written. Deletion replaces the base handler and works over the row as it
 * was read.
 */
#include "finance/cheques/tfrmcadastrochequeproprio.h"

#include "app/logincontext.h"
#include "app/maskedtext.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/numbers/clock.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

using platform::Button;
using platform::Icon;

namespace {

constexpr auto kTable = "select * from cadchequeproprio";
// The left join keeps a leaf in the list when its bank has no row in bancos; its bank name is then
// empty. The alias c must stay the same as listAlias in setup().
constexpr auto kList = R"(
select c.CodCheque, c.CodBanco, b.banco, c.NumCheque, c.DtEmissaoTalao, c.Usuario, c.Valor,
       c.DtPagamento, c.DtEmissaoCheque, c.UsuarioPagamento, c.Favorecido, c.Historico
from cadchequeproprio c
left join bancos b on b.codbanco = c.CodBanco
order by b.banco, c.NumCheque)";
constexpr auto kBanks = "select codbanco, banco from bancos order by banco";
// Asked of the database at each check, so it also sees a bank added after qryBancos was opened by
// the constructor.
constexpr auto kBank = "select codbanco from bancos where codbanco = :codbanco";
// With :novo = 1 every row of the bank and number counts. With :novo = 0 the leaf being changed is
// left out by its key, or it would be reported as a duplicate of itself. A new row may have no key
// yet, and a comparison with null is never true, so the key alone could not serve both cases.
constexpr auto kSameLeaf = R"(
select CodCheque
from cadchequeproprio
where CodBanco = :codbanco
  and NumCheque = :numcheque
  and (:novo = 1 or CodCheque <> :codcheque)
limit 1)";
// Another workstation may have used the leaf since it was read.
constexpr auto kDeleteUnused = R"(
delete from cadchequeproprio
where CodCheque = :codcheque
  and DtPagamento is null)";


// A free function, because its result is handed to the base constructor before the members of the
// window exist.
RegisterWindow::Setup setup()
{
    RegisterWindow::Setup s;
    s.objectName = QStringLiteral("frmCadastroChequeProprio");
    s.caption = QStringLiteral("Cadastro de Cheque Próprio");
    s.clientSize = QSize(640, 400);
    s.tableName = QStringLiteral("tblCheque");
    s.tableSql = QString::fromLatin1(kTable);
    s.updateTable = QStringLiteral("cadchequeproprio");
    s.keyField = QStringLiteral("CodCheque");
    s.listName = QStringLiteral("qryLista");
    s.listSql = QString::fromLatin1(kList);
    s.listAlias = QStringLiteral("c");
    const QString money = QStringLiteral("##,##0.00");
    s.listColumns = {gridColumn(QStringLiteral("CodCheque"), QStringLiteral("Código"), 55),
                     gridColumn(QStringLiteral("CodBanco"), QStringLiteral("Nº Banco"), 60,
                                QStringLiteral("000")),
                     gridColumn(QStringLiteral("banco"), QStringLiteral("Banco"), 150),
                     gridColumn(QStringLiteral("NumCheque"), QStringLiteral("Nº Cheque"), 70),
                     gridColumn(QStringLiteral("DtEmissaoTalao"), QStringLiteral("Emissão Talão"), 90),
                     gridColumn(QStringLiteral("Usuario"), QStringLiteral("Usuário"), 80),
                     gridColumn(QStringLiteral("Valor"), QStringLiteral("Valor"), 80, money),
                     gridColumn(QStringLiteral("DtPagamento"), QStringLiteral("Dt. Pagamento"), 90),
                     gridColumn(QStringLiteral("DtEmissaoCheque"), QStringLiteral("Emissão Cheque"), 95),
                     gridColumn(QStringLiteral("UsuarioPagamento"), QStringLiteral("Usuário Pag."), 85),
                     gridColumn(QStringLiteral("Favorecido"), QStringLiteral("Favorecido"), 160),
                     gridColumn(QStringLiteral("Historico"), QStringLiteral("Histórico"), 220)};
    s.alterar = {QStringLiteral("btnAlterar"), QStringLiteral("Alterar")};
    s.excluir = {QStringLiteral("btnExcluir"), QStringLiteral("Excluir")};
    s.sair = {QStringLiteral("btnSair"), QStringLiteral("Sair")};
    s.escCloses = false;
    return s;
}

} // namespace

// The order matters: the bank dataset is opened before the lookup built on it, and the fields
// exist before their exit handlers are attached and before FormCreate runs.
TfrmCadastroChequeProprio::TfrmCadastroChequeProprio(QWidget *owner) : RegisterWindow(owner, setup())
{
    qryBancos = dataset(QStringLiteral("qryBancos"), QString::fromLatin1(kBanks));
    qryBancos->setShownRows(QStringLiteral("bancos"), QStringLiteral("codbanco"));
    qryBancos->Open();
    // rgBanco and edtNumBanco are bound to the same field, CodBanco, so a bank may be chosen by
    // name or typed by number and the same check serves both.
    rgBanco = dataLookup(QStringLiteral("rgBanco"), QStringLiteral("CodBanco"), qryBancos,
                         QStringLiteral("codbanco"), QStringLiteral("banco"));
    rgBanco->setMinimumWidth(260);
    edtNumBanco = dataEdit(QStringLiteral("edtNumBanco"), QStringLiteral("CodBanco"), Case::Normal);
    edtNumCheque = dataEdit(QStringLiteral("edtNumCheque"), QStringLiteral("NumCheque"), Case::Normal);
    edtDtEmissaoTalao = dataEdit(QStringLiteral("edtDtEmissaoTalao"), QStringLiteral("DtEmissaoTalao"),
                                 Case::Normal, 10, masks::Date);
    lblUsuario = dataLabel(QStringLiteral("lblUsuario"), QStringLiteral("Usuario"));
    // The casts give the braced list a single element type; QLineEdit and QLabel pointers mixed
    // would not compile here.
    for (QWidget *w : {static_cast<QWidget *>(edtNumCheque), static_cast<QWidget *>(edtDtEmissaoTalao),
                       static_cast<QWidget *>(edtNumBanco), static_cast<QWidget *>(lblUsuario)})
        w->setMaximumWidth(140);
    place(QStringLiteral("Banco:"), rgBanco, 0, 0);
    place(QStringLiteral("Nº Banco:"), edtNumBanco, 1, 0);
    place(QStringLiteral("Nº Cheque:"), edtNumCheque, 2, 0);
    place(QStringLiteral("Dt. Emissão Talão"), edtDtEmissaoTalao, 3, 0);
    place(QStringLiteral("Usuário:"), lblUsuario, 4, 0);
    // Column 2 takes the spare width, so the narrow fields stay at the left when the window grows.
    detailsGrid()->setColumnStretch(2, 1);
    PageControl1->setTabText(PageControl1->indexOf(tsDetalhes), QStringLiteral("Detalhes da Folha"));
    // Puts the second tab first. Positions change with this, which is why the details tab is
    // looked up with indexOf and not by a fixed number.
    PageControl1->tabBar()->moveTab(1, 0);
    // Needed for eventFilter to see the focus entering the number field.
    edtNumCheque->installEventFilter(this);
    onExit(edtNumCheque, [this] { edtNumChequeExit(); });
    onExit(edtNumBanco, [this] { edtNumBancoExit(); });
    // activated is sent for a choice made by the user, not for an index set by code, so moving to
    // another row does not run the bank check or show its warning.
    connect(rgBanco, &QComboBox::activated, this, [this] {
        platform::guarded([this] {
            if (isEditing())
                edtNumBancoExit();
        });
    });
    // Called from this constructor, where virtual calls reach the overrides of this class; from
    // the base constructor they would not.
    FormCreate();
    showList();
}

RegisterWindow::ButtonStates TfrmCadastroChequeProprio::buttonStates(Mode mode) const
{
    ButtonStates s = RegisterWindow::buttonStates(mode);
    // The mode is tested first, so DtPagamento is read only while a stored leaf is being edited. A
    // leaf with a payment date never offers "Excluir".
    s.excluir = mode == Mode::Editing &&
                table()->FieldByName(QStringLiteral("DtPagamento")).IsNull();
    // Outside editing, the base's answer for "Salvar" stands; the flags count only for a row being
    // typed.
    if (isEditing())
        s.salvar = !m_duplicate && !m_unknownBank;
    return s;
}

void TfrmCadastroChequeProprio::setFieldsEnabled(bool enabled)
{
    RegisterWindow::setFieldsEnabled(enabled);
    if (mode() == Mode::Browsing)
        showList();
}

void TfrmCadastroChequeProprio::newRowDefaults()
{
    // Flags left by an earlier row would otherwise keep "Salvar" off for the new one.
    m_duplicate = false;
    m_unknownBank = false;
    // Values set here go straight to the fields and pass no exit handler, so the starting bank and
    // number are first checked when a field is left or the row is saved.
    const auto set = [this](const char *field, const QVariant &value) {
        table()->FieldByName(QString::fromLatin1(field)).setValue(value);
    };
    set("Valor", 0);
    // The day the booklet was registered, which the clerk may change: the
    // server's, as every date a new row starts with.
    set("DtEmissaoTalao", platform::ServerClock::today());
    set("NumCheque", 0);
    set("CodUsuario", CurrentUserCode.toLongLong());
    set("Usuario", CurrentLogin);
    set("CodBanco", 1);
}

// Works as a pair with edtNumChequeExit: a 0 is cleared when the field gets the focus, and put
// back if nothing was typed. The whole text is compared, so 10 is left alone. The event is still
// passed on to the base, since the field must receive its focus.
bool TfrmCadastroChequeProprio::eventFilter(QObject *watched, QEvent *event)
{
    // A number still to type starts empty.
    // (before the field's binder shows the value being typed)
    if (watched == edtNumCheque && event->type() == QEvent::FocusIn && isEditing() &&
        table()->FieldByName(QStringLiteral("NumCheque")).AsString() == u"0")
        table()->FieldByName(QStringLiteral("NumCheque")).Clear();
    return RegisterWindow::eventFilter(watched, event);
}

void TfrmCadastroChequeProprio::edtNumChequeExit()
{
    // The duplicate query needs a number: compared with null it would match no row and the check
    // would pass. A 0 is checked like any other number, so a second leaf with 0 at the same bank
    // is a duplicate.
    if (edtNumCheque->text().trimmed().isEmpty())
        table()->FieldByName(QStringLiteral("NumCheque")).setValue(0);
    checkDuplicate();
}

bool TfrmCadastroChequeProprio::unknownBank() const
{
    const QVariant codbanco = table()->FieldByName(QStringLiteral("CodBanco")).value();
    // A row without a bank counts as unknown, without a query.
    if (codbanco.isNull())
        return true;
    // No parent is given because in a const method this points to a const object. The query ends
    // with the function.
    platform::Query bank(nullptr);
    bank.setSql(QString::fromLatin1(kBank));
    bank.bind(QStringLiteral("codbanco"), codbanco);
    bank.Open();
    return bank.IsEmpty();
}

// A bank number typed that no bank has keeps "Salvar" off until a bank of
// the list is typed or chosen.
void TfrmCadastroChequeProprio::edtNumBancoExit()
{
    // The buttons are refreshed here because the early return skips checkDuplicate, which
    // otherwise does it. m_duplicate keeps its former value meanwhile, with no effect on "Salvar",
    // which the unknown bank already holds off.
    m_unknownBank = unknownBank();
    if (m_unknownBank) {
        inform(QStringLiteral("O banco informado não existe."), platform::titles::Atencao, Icon::Warning);
        refreshButtons();
        return;
    }
    // The bank is half of what must be unique, so a new bank can create or remove a duplicate even
    // with the number unchanged.
    checkDuplicate();
}

bool TfrmCadastroChequeProprio::checkDuplicate()
{
    // Changing leaf 12 with bank 1 and number 500, the query skips row 12 and finds only another
    // row, say 31, with the same pair. A new leaf with that pair finds 12 or 31. The values come
    // from the row's fields, not from the text on the screen.
    platform::Query same(this);
    same.setSql(QString::fromLatin1(kSameLeaf));
    same.bind(QStringLiteral("codbanco"), table()->FieldByName(QStringLiteral("CodBanco")).value())
        .bind(QStringLiteral("numcheque"), table()->FieldByName(QStringLiteral("NumCheque")).value())
        .bind(QStringLiteral("novo"), mode() == Mode::Inserting ? 1 : 0)
        .bind(QStringLiteral("codcheque"), table()->FieldByName(QStringLiteral("CodCheque")).value());
    same.Open();
    // Set on every run, so correcting the number also lifts the block. The buttons are refreshed
    // after that, whichever way the answer went.
    m_duplicate = !same.IsEmpty();
    if (m_duplicate)
        inform(QStringLiteral("Este cheque já está cadastrado no sistema, por favor, erifique os "
                              "dados dele."),
               platform::titles::Atencao, Icon::Warning);
    refreshButtons();
    return m_duplicate;
}

// Another workstation may have registered the same leaf meanwhile.
bool TfrmCadastroChequeProprio::validateBeforeSave()
{
    // One call covers both rules, since it goes on to checkDuplicate when the bank exists. If the
    // bank is unknown, the first test below refuses by itself and an older m_duplicate does not
    // matter.
    edtNumBancoExit();
    return !m_unknownBank && !m_duplicate;
}

void TfrmCadastroChequeProprio::btnCancelarClick()
{
    RegisterWindow::btnCancelarClick();
    // Cleared before refreshButtons, which would otherwise work from the flags of the cancelled
    // row.
    m_duplicate = false;
    m_unknownBank = false;
    refreshButtons();
}

// The base handler is not called: this method does the confirmation, the delete, the change of
// mode and the reading again.
void TfrmCadastroChequeProprio::btnExcluirClick()
{
    if (ask(QStringLiteral("Deseja excluir este cheque?")) != Button::Yes)
        return;
    // Only the leaf as the window shows it: one used at another workstation
    // meanwhile is told so, one changed there is told what changed, and the
    // window shows it as it now is. Deleted before the window lets the leaf
    // go: a connection lost at the delete leaves it on the screen, to be
    // deleted again.
    const QString used = QStringLiteral("Este cheque já foi utilizado e não pode ser excluído.");
    // Comes before the row is taken below, so that values typed but not saved are not mistaken for
    // the ones read.
    table()->Cancel();
    const platform::sql::RowAsRead shown =
        platform::sql::RowAsRead::of(*table(), QStringLiteral("cadchequeproprio"), QStringLiteral("CodCheque"))
            .tellAs(QStringLiteral("DtPagamento"), used)
            .figure(QStringLiteral("Valor"),
                    QStringLiteral("O valor do cheque %1")
                        .arg(table()->FieldByName(QStringLiteral("NumCheque")).AsString().trimmed()))
            .figuresTold();
    // An empty text means the delete may go ahead. Any other text is the reason to show, and the
    // delete is skipped or was refused.
    QString changed = table()->FieldByName(QStringLiteral("DtPagamento")).IsNull() ? QString() : used;
    try {
        if (changed.isEmpty())
            platform::sql::runOverRowAsRead(shown, [&] {
                platform::Query statement(this);
                statement.setSql(QString::fromLatin1(kDeleteUnused));
                statement.bind(QStringLiteral("codcheque"), shown.key);
                statement.ExecSQL();
            });
    } catch (const platform::sql::RowChanged &refused) {
        // Only a changed row is handled here. Any other exception leaves the method before the
        // mode changes, which keeps the leaf on the screen.
        changed = refused.message();
    }
    m_duplicate = false;
    m_unknownBank = false;
    setMode(Mode::Browsing);
    if (!changed.isEmpty())
        inform(changed, platform::titles::Atencao, Icon::Warning);
    // Done after a refusal as well, so the row and the list both show what is now stored.
    table()->Refresh();
    refreshList();
}

TARVELO_REGISTER_WINDOW(TfrmCadastroChequeProprio)
