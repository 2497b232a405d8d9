/*
 * Keeps the product departments in a single-page window where code and name sit over the grid.
 * RegisterWindow does the loading and saving; the code here adds the name rule, checked both on
 * leaving the field and before a save, and the deletion, which is refused while products use the
 * department. Deleting is also offered during editing, so declining it has to cancel the edit as
 * well.
 */
#include "registers/tfrmcadastrodepartamento.h"

#include "platform/data/query.h"
#include "app/windownames.h"

#include <QApplication>
#include <QLineEdit>

namespace {

constexpr auto kTable = "select * from caddepartamento";
constexpr auto kList = R"(
select *
from caddepartamento
order by departamento)";

RegisterWindow::Setup setup()
{
    RegisterWindow::Setup s;
    s.objectName = QStringLiteral("frmCadastroDepartamento");
    s.caption = QStringLiteral("Cadastro de Departamentos");
    s.clientSize = QSize(520, 420);
    s.tableName = QStringLiteral("tblDepartamento");
    s.tableSql = QString::fromLatin1(kTable);
    s.updateTable = QStringLiteral("caddepartamento");
    s.keyField = QStringLiteral("coddepto");
    s.listName = QStringLiteral("qryDepto");
    s.listSql = QString::fromLatin1(kList);
    s.listColumns = {
        gridColumn(QStringLiteral("coddepto"), QStringLiteral("Código"), 70),
        gridColumn(QStringLiteral("departamento"), QStringLiteral("Departamento"), 360)};
    s.gridCaption = QStringLiteral("Departamentos Criados:");
    s.alterar = {QStringLiteral("btnAltera"), QStringLiteral("Editar")};
    s.salvar = {QStringLiteral("btnSalva"), QStringLiteral("Salvar")};
    s.excluir = {QStringLiteral("btnExcluir"), QStringLiteral("Excluir")};
    s.pages = false;
    return s;
}

const QString kNameMissing = QStringLiteral("Por favor, digite o nome do departamento.");

} // namespace

TfrmCadastroDepartamento::TfrmCadastroDepartamento(QWidget *owner) : RegisterWindow(owner, setup())
{
    table()->sortBy(QStringLiteral("departamento"));

    DBEdit1 = dataEdit(QStringLiteral("DBEdit1"), QStringLiteral("coddepto"), Case::Normal);
    // The code is the key field that identifies the row, so it is shown but never typed.
    lockForever(DBEdit1);
    edtDepartamento = dataEdit(QStringLiteral("edtDepartamento"), QStringLiteral("departamento"),
                               Case::Upper, 50);
    paintWhileFocused(edtDepartamento);
    onExit(edtDepartamento, [this] { edtDepartamentoExit(); });
    place(QStringLiteral("Código:"), DBEdit1, 0, 0);
    place(QStringLiteral("Departamento:"), edtDepartamento, 1, 0);
    DBEdit1->setMaximumWidth(80);

    // The model counts rows from 0, hence the + 1: row 0 is number 1 and gets white on grey, row 1
    // is number 2 and gets black on white.
    DBGrid1->datasetModel()->rowStyle = [](const platform::Query &, int row) {
        // Odd row numbers, counted from 1, white on grey.
        platform::RowStyle style;
        const bool odd = (row + 1) % 2 == 1;
        style.background = odd ? QBrush(Qt::gray) : QBrush(Qt::white);
        style.foreground = odd ? QBrush(Qt::white) : QBrush(Qt::black);
        return style;
    };
    FormCreate();
}

// Takes the base states and adds Excluir while editing; btnExcluirClick relies on this when it
// cancels the edit.
RegisterWindow::ButtonStates TfrmCadastroDepartamento::buttonStates(Mode mode) const
{
    ButtonStates s = RegisterWindow::buttonStates(mode);
    if (mode == Mode::Editing)
        s.excluir = true;
    return s;
}

// Shared by the exit check and the save check, so both give the same message and return the focus
// to the name.
void TfrmCadastroDepartamento::askForName()
{
    inform(kNameMissing, platform::titles::Atencao, platform::Icon::Information);
    edtDepartamento->setFocus();
}

// Sends the user back to an empty name. The test on the focused widget works because the focus has
// already moved when this runs.
void TfrmCadastroDepartamento::edtDepartamentoExit()
{
    // Leaving for Cancelar is how a user gives up a department: no question then.
    if (QApplication::focusWidget() == btnCancelar)
        return;
    if (edtDepartamento->text().trimmed().isEmpty())
        askForName();
}

// Repeats the exit check for a save, because a save need not follow an exit from the field. Spaces
// alone count as empty.
bool TfrmCadastroDepartamento::validateBeforeSave()
{
    if (!edtDepartamento->text().trimmed().isEmpty())
        return true;
    askForName();
    return false;
}

void TfrmCadastroDepartamento::btnExcluirClick()
{
    if (ask(QStringLiteral("Tem certeza que quer excluir esse departamento?")) !=
        platform::Button::Yes) {
        // The row may be in editing here, so a "no" discards the changes before the window returns
        // to browsing.
        table()->Cancel();
        setMode(Mode::Browsing);
        inform(QStringLiteral("Processo abortado com sucesso."), platform::titles::Atencao,
               platform::Icon::Information);
        return;
    }
    // Names the table and column that may still refer to the department, with the message shown if
    // one does. Another table that stores coddepto would need its own entry.
    const QList<Reference> references{
        {QStringLiteral("cadprod"), QStringLiteral("coddepto"),
         QStringLiteral("Existem produtos cadastrados neste departamento. Não posso excluir.")}};
    // On a refusal or failure the mode and the list stay untouched, and the success message is not
    // reached.
    if (!deleteCurrentRow(references, platform::titles::Atencao, platform::Icon::Warning))
        return;
    setMode(Mode::Browsing);
    refreshList();
    inform(QStringLiteral("Departamento excluído com sucesso."), platform::titles::Atencao,
           platform::Icon::Information);
}

TARVELO_REGISTER_WINDOW(TfrmCadastroDepartamento)
