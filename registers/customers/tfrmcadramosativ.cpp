/*
 * Lets the user list, add, change and delete the activity branches in cadramosativ. Nearly all the
 * work is done by RegisterWindow, which receives the table, key, listing and button captions
 * through setup(). The constructor then adds the two fields and starts the window, and the
 * overrides adjust when Excluir is offered, when the description is enabled and what may be saved.
 * Deleting is refused while a customer still uses the branch.
 */
#include "registers/customers/tfrmcadramosativ.h"

#include "app/windownames.h"

#include <QLabel>
#include <QLineEdit>

namespace {

constexpr auto kTable = "select * from cadramosativ";
// The text is matched against Ramo, the same column that orders the rows; setup() asks for prefix
// matching through s.like.
constexpr auto kList = R"(
select *
from cadramosativ
where Ramo like :texto
order by Ramo)";

RegisterWindow::Setup setup()
{
    RegisterWindow::Setup s;
    s.objectName = QStringLiteral("frmCadRamosAtiv");
    s.caption = QStringLiteral("Cadastro de Ramos de Atividade");
    s.clientSize = QSize(520, 400);
    s.tableName = QStringLiteral("tblRamo");
    s.tableSql = QString::fromLatin1(kTable);
    s.updateTable = QStringLiteral("cadramosativ");
    s.keyField = QStringLiteral("CodRamo");
    s.listName = QStringLiteral("qryLista");
    s.listSql = QString::fromLatin1(kList);
    s.like = RegisterWindow::Like::Prefix;
    s.listColumns = {gridColumn(QStringLiteral("CodRamo"), QStringLiteral("Código"), 70),
                     gridColumn(QStringLiteral("Ramo"), QStringLiteral("Descrição"), 300)};
    s.searchEditName = QStringLiteral("Edit1");
    s.searchPrompt = QStringLiteral("Digite o a Descrição do Ramo:");
    s.alterar = {QStringLiteral("btnAlterar"), QStringLiteral("Alterar")};
    s.excluir = {QStringLiteral("btnExcluir"), QStringLiteral("Excluir")};
    s.sair = {QStringLiteral("btnSair"), QStringLiteral("Sair")};
    s.escCloses = false;
    s.openTableAtCreation = false; // opened by the first pick or Novo
    return s;
}

} // namespace

// The fields are created before FormCreate because setFieldsEnabled dereferences edtDescricao.
// FormCreate is called from this constructor's body, where virtual calls already reach the
// overrides of this class; from the base constructor they would not.
TfrmCadRamosAtiv::TfrmCadRamosAtiv(QWidget *owner) : RegisterWindow(owner, setup())
{
    Edit1 = searchEdit();
    lblCodigo = dataLabel(QStringLiteral("lblCodigo"), QStringLiteral("CodRamo"));
    edtDescricao = dataEdit(QStringLiteral("edtDescricao"), QStringLiteral("Ramo"), Case::Upper, 30);
    place(QStringLiteral("Código:"), lblCodigo, 0, 0);
    place(QStringLiteral("Descrição:"), edtDescricao, 1, 0);
    // The description stays enabled while browsing; what is typed there only
    // reaches the branch after Novo or Alterar.
    table()->setAutoEdit(false);
    FormCreate();
    showList();
}

// Takes the base's states and replaces only Excluir, which is on in Mode::Editing and off in every
// other mode.
RegisterWindow::ButtonStates TfrmCadRamosAtiv::buttonStates(Mode mode) const
{
    ButtonStates s = RegisterWindow::buttonStates(mode);
    s.excluir = mode == Mode::Editing;
    return s;
}

void TfrmCadRamosAtiv::setFieldsEnabled(bool enabled)
{
    // The base call comes first: run after the next line, it could disable the description again.
    RegisterWindow::setFieldsEnabled(enabled);
    edtDescricao->setEnabled(true);
}

bool TfrmCadRamosAtiv::validateBeforeSave()
{
    // Text made only of blanks counts as empty, so three spaces are refused. The trimming serves
    // the test alone and leaves the field's text as typed.
    if (!edtDescricao->text().trimmed().isEmpty())
        return true;
    inform(QStringLiteral("É necessário preencher o campo de DESCRIÇÃO."), platform::titles::Atencao,
           platform::Icon::Warning);
    return false;
}

void TfrmCadRamosAtiv::btnExcluirClick()
{
    if (ask(QStringLiteral("Deseja excluir este registro?")) != platform::Button::Yes)
        return;
    // Each reference names a table, the column there that holds the branch code, and the message
    // for the user when a row still uses it.
    const QList<Reference> references{
        {QStringLiteral("cadcliente"), QStringLiteral("CodRamo"),
         QStringLiteral("Existem clientes cadastrados com esse código de ramos de atividade. "
                        "Não posso excluir.")}};
    // When the deletion does not go through, the window keeps its mode and its listing as they
    // were.
    if (!deleteCurrentRow(references, platform::titles::Atencao, platform::Icon::Warning))
        return;
    setMode(Mode::Browsing);
    refreshList();
}

TARVELO_REGISTER_WINDOW(TfrmCadRamosAtiv)
