/*
 * Builds the register form for the rows of cadprodinacabado on top of RegisterWindow. setup()
 * gives the base its table, list query and button captions; the constructor then declares the
 * edits, locks four of them and hooks the exit and key events. Text in Edit1 drives the list
 * through listSearch(), and a double click or a printable key on the grid leads to the inherited
 * DBGrid1DblClick(). New rows and the sector default are written to the fields of table(), not to
 * the edits.
 */
#include "stock/production/tfrmcadprodinacabado.h"

#include "app/windownames.h"
#include "core/session/logincontext.h"
#include "platform/application.h"
#include "platform/numbers/clock.h"
#include "stock/production/productionwindows.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

constexpr auto kTable = "select * from cadprodinacabado";
constexpr auto kList = R"(
select codprodi, descricao
from cadprodinacabado
where descricao like :texto
order by descricao)";

// A free function, since its result is an argument of the base constructor and has to be complete
// before any member of this class is initialised.
RegisterWindow::Setup setup()
{
    RegisterWindow::Setup s;
    s.objectName = QStringLiteral("frmCadProdInacabado");
    s.caption = QStringLiteral("Cadastro de Produto Inacabado");
    s.clientSize = QSize(600, 400);
    s.tableName = QStringLiteral("tblProdInacabado");
    s.tableSql = QString::fromLatin1(kTable);
    s.updateTable = QStringLiteral("cadprodinacabado");
    s.keyField = QStringLiteral("codprodi");
    s.listName = QStringLiteral("qryLista");
    s.listSql = QString::fromLatin1(kList);
    s.like = RegisterWindow::Like::Prefix;
    s.listColumns = {gridColumn(QStringLiteral("codprodi"), QStringLiteral("Código"), 70),
                     gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 380)};
    s.searchEditName = QStringLiteral("Edit1");
    s.searchPrompt = QStringLiteral("Digite a descrição do produto desejado:");
    s.alterar = {QStringLiteral("btnAlterar"), QStringLiteral("Alterar")};
    s.sair = {QStringLiteral("btnSair"), QStringLiteral("Sair")};
    s.escCloses = false;
    s.openTableAtCreation = false; // opened by the first pick or Novo
    return s;
}

} // namespace

TfrmCadProdInacabado::TfrmCadProdInacabado(QWidget *owner) : RegisterWindow(owner, setup())
{
    Edit1 = searchEdit();
    // Each entry passes the address of a member pointer, which is null until this call fills it.
    // The lockForever and onExit calls below read those pointers, so they have to come after it.
    declareFields({
        {&edtCodigo, "edtCodigo", "Código:", "codprodi", 0, Case::Upper, false, 90},
        {&edtDtCadastro, "edtDtCadastro", "Dt. Cadastro:", "dtcadastro", 0, Case::Upper, true, 110},
        {&edtCodUsuario, "edtCodUsuario", "Cód. Usuário:", "codusuario", 0, Case::Upper, false, 90},
        {&edtUsuario, "edtUsuario", "Usuário:", "usuario", 0, Case::Upper, true},
        {&edtDescricao, "edtDescricao", "Descrição:", "descricao", 50},
        {&edtSetor, "edtSetor", "Setor de Produção:", "setorprod", 9, Case::Upper, false, 90},
        {&rgUnidade, "rgUnidade", "Unidade de Medida:", "unidade", 3, Case::Upper, false, 0,
         production::unitChoices(6)},
    });
    for (QLineEdit *readOnly : {edtCodigo, edtDtCadastro, edtCodUsuario, edtUsuario})
        lockForever(readOnly);
    onExit(edtSetor, [this] { edtSetorExit(); });
    // Routes the grid's key presses through eventFilter() below before the grid itself sees them.
    DBGrid1->installEventFilter(this);
    FormCreate();
    showDetails();
}

// The list stays empty until something is typed.
void TfrmCadProdInacabado::listSearch()
{
    // The text is not trimmed, so a single space already counts as a search. While Edit1 is still
    // null the test is skipped and the base search runs.
    if (Edit1 && Edit1->text().isEmpty()) {
        list()->Close();
        return;
    }
    RegisterWindow::listSearch();
}

// The date comes from platform::ServerClock, so that it does not hang on the workstation's own
// date. The sector is not set here; edtSetorExit() supplies it when the edit is left blank.
void TfrmCadProdInacabado::newRowDefaults()
{
    table()->FieldByName(QStringLiteral("dtcadastro")).setValue(platform::ServerClock::today());
    table()->FieldByName(QStringLiteral("usuario")).setValue(CurrentLogin);
    table()->FieldByName(QStringLiteral("codusuario")).setValue(CurrentUserCode.toInt());
    table()->FieldByName(QStringLiteral("unidade")).setValue(QStringLiteral("UN"));
}

// A sector left blank is the first one.
void TfrmCadProdInacabado::edtSetorExit()
{
    // Blanks alone count as empty: "  " gives sector 1, while "5" is left as typed.
    if (!edtSetor->text().trimmed().isEmpty())
        return;
    table()->FieldByName(QStringLiteral("setorprod")).setValue(1);
}

// Any character typed on the list picks its row, as a double click does.
bool TfrmCadProdInacabado::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Arrow keys carry no text, and Enter or Esc carry a control character, so they fail this
        // test and go on to the base. A letter, a digit or a space passes it.
        if (!key->text().isEmpty() && key->text().at(0).isPrint()) {
            platform::guarded([this] { DBGrid1DblClick(); });
            // Consumes the key, so the grid does not handle the same press a second time.
            return true;
        }
    }
    return RegisterWindow::eventFilter(watched, event);
}

TARVELO_REGISTER_WINDOW(TfrmCadProdInacabado)
