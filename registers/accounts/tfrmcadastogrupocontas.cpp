/*
 * Lets the user keep the rows of cadgrupoconta through a list sorted by description and a small
 * detail form. The setup struct tells RegisterWindow which table, key and columns to work on, and
 * the base class does the saving and cancelling; the overrides here run it first and then tell the
 * user. Deletion takes its own path: ask, drop the pending edit, then delete with references() as
 * the list of what may still hold the group.
 */
#include "registers/accounts/tfrmcadastogrupocontas.h"

#include "app/windownames.h"
#include "platform/data/query.h"

#include <QLabel>
#include <QLineEdit>

namespace {

constexpr auto kGroups = R"(
select *
from cadgrupoconta
order by descricao)";

RegisterWindow::Setup setup()
{
    RegisterWindow::Setup s;
    s.objectName = QStringLiteral("frmCadastoGrupoContas");
    s.caption = QStringLiteral("Cadasto de Grupo de Contas Gerencial");
    s.clientSize = QSize(520, 360);
    s.tableName = QStringLiteral("tblGrupoConta");
    s.tableSql = QString::fromLatin1(kGroups);
    s.updateTable = QStringLiteral("cadgrupoconta");
    s.keyField = QStringLiteral("codgrupoconta");
    s.listColumns = {platform::GridColumn{QStringLiteral("codgrupoconta"), QStringLiteral("Código"),
                                          70, {}, {}, true},
                     gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 380)};
    s.excluir = {QStringLiteral("btnExcluir"), QStringLiteral("Excluir")};
    return s;
}


} // namespace

TfrmCadastoGrupoContas::TfrmCadastoGrupoContas(QWidget *owner) : RegisterWindow(owner, setup())
{
    declareFields({
        {&lblCodigo, "lblCodigo", "Código:", "codgrupoconta", 0, Case::Upper, false, 80},
        {&edtDescricao, "edtDescricao", "Descrição:", "descricao", 50},
    });
    // Typing a description in the list puts the group into editing, to save
    // or cancel with the buttons.
    DBGrid1->setEditable(true, true);
    // The style depends on the row's position alone; the query passed in is not used.
    DBGrid1->datasetModel()->rowStyle = [](const platform::Query &, int row) {
        // Record numbers count from 1: the odd ones white on grey.
        return row % 2 == 0 ? platform::RowStyle{QBrush(Qt::gray), QBrush(Qt::white)}
                            : platform::RowStyle{QBrush(Qt::white), QBrush(Qt::black)};
    };
    FormCreate();
    showDetails();
}

// Editar is offered once a group is chosen in the list; Excluir only while
// one is being edited.
RegisterWindow::ButtonStates TfrmCadastoGrupoContas::buttonStates(Mode mode) const
{
    ButtonStates s = RegisterWindow::buttonStates(mode);
    // Only Excluir departs from the base's answer. As it needs Editing, btnExcluirClick starts
    // with an edit still pending and has to end it itself.
    s.excluir = mode == Mode::Editing;
    return s;
}

void TfrmCadastoGrupoContas::btnSalvarClick()
{
    // The base save returns nothing, so its outcome is read from the mode: a window still editing
    // has not saved, and gets no success message.
    RegisterWindow::btnSalvarClick();
    if (!isEditing())
        inform(QStringLiteral("Registro salvo com sucesso."), platform::titles::Atencao, platform::Icon::Information);
}

void TfrmCadastoGrupoContas::btnCancelarClick()
{
    RegisterWindow::btnCancelarClick();
    inform(QStringLiteral("Operação cancelada com sucesso."), platform::titles::Atencao,
           platform::Icon::Information);
}

QList<Reference> TfrmCadastoGrupoContas::references()
{
    return {{QStringLiteral("cadcontagerencial"), QStringLiteral("codgrupoconta"),
             QStringLiteral("Este grupo não pode ser excluído porque existem contas gerenciais "
                            "cadastradas nele.")}};
}

void TfrmCadastoGrupoContas::btnExcluirClick()
{
    // The answer is only kept here. The edit is cancelled and the window goes back to browsing
    // whatever it is, so a No also drops what was typed.
    const bool yes = ask(QStringLiteral("Tem certeza de que quer excluir esse registro?")) ==
                     platform::Button::Yes;
    // The group is deleted as it is stored, not as it was being edited.
    table()->Cancel();
    setMode(Mode::Browsing);
    showDetails();
    if (!yes) {
        inform(QStringLiteral("Operação abortada com sucesso."), platform::titles::Atencao,
               platform::Icon::Information);
        return;
    }
    if (deleteCurrentRow(references(), platform::titles::Atencao, platform::Icon::Warning))
        inform(QStringLiteral("Registro excluído com sucesso."), platform::titles::Atencao,
               platform::Icon::Information);
}

TARVELO_REGISTER_WINDOW(TfrmCadastoGrupoContas)
