/*
 * Edits the sections in cadsecao, each of which may belong to a department. The base window
 * searches and lists through one query and edits through another, both described in setup(). A
 * further query, qryDepto, holds the department of the current row: it is read again when the
 * table moves, when the code field is left and before a save. Deleting asks the user first and is
 * refused while products use the section.
 */
#include "registers/tfrmcadsecao.h"

#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "app/fieldkit.h"
#include "app/windownames.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr auto kTable = "select * from cadsecao";
// The base fills :texto from the search box. The code is the second sort key, so sections with the
// same name keep a steady order.
constexpr auto kList = R"(
select *
from cadsecao
where secao like :texto
order by secao asc, codsecao asc)";
constexpr auto kDepartment = R"(
select *
from caddepartamento
where coddepto = :coddepto)";

RegisterWindow::Setup setup()
{
    RegisterWindow::Setup s;
    s.objectName = QStringLiteral("frmCadSecao");
    s.caption = QStringLiteral("Cadastro de Seção");
    s.clientSize = QSize(600, 430);
    s.tableName = QStringLiteral("tblSecao");
    s.tableSql = QString::fromLatin1(kTable);
    s.updateTable = QStringLiteral("cadsecao");
    s.keyField = QStringLiteral("codsecao");
    s.listName = QStringLiteral("qryLista");
    s.listSql = QString::fromLatin1(kList);
    // The search matches the beginning of the name: CAM finds CAMISAS but not ESCAMAS.
    s.like = RegisterWindow::Like::Prefix;
    s.searchEditName = QStringLiteral("Edit1");
    s.listColumns = {gridColumn(QStringLiteral("codsecao"), QStringLiteral("CÓDIGO"), 70),
                     gridColumn(QStringLiteral("secao"), QStringLiteral("SEÇÃO"), 280),
                     gridColumn(QStringLiteral("abreviacao"), QStringLiteral("ABREVIAÇÃO"), 90),
                     gridColumn(QStringLiteral("camada"), QStringLiteral("CAMADA"), 80)};
    s.excluir = {QStringLiteral("btnExcluir"), QStringLiteral("Excluir")};
    return s;
}

} // namespace

TfrmCadSecao::TfrmCadSecao(QWidget *owner) : RegisterWindow(owner, setup())
{
    Edit1 = searchEdit();
    qryDepto = dataset(QStringLiteral("qryDepto"), QString::fromLatin1(kDepartment));
    qryDepto->setShownRows(QStringLiteral("caddepartamento"), QStringLiteral("coddepto"));

    // declareFields receives the addresses of the members and fills them in. Until it has run they
    // are nullptr, so whatever uses a control, such as decimalField or onExit below, must come
    // after the call that declares it.
    declareFields({
        {&DBText1, "DBText1", "Código", "codsecao", 0, Case::Upper, false, 80},
        {&edtSecao, "edtSecao", "Descrição", "secao", 50},
        {&edtCodDepto, "edtCodDepto", "Cód. Depto", "coddepto", 0, Case::Normal, false, 80},
    });
    lblDepartamento = boundLabel("lblDepartamento", qryDepto, QStringLiteral("departamento"));
    // Room for any department's name from the start, so that nothing moves
    // under the user's hand when one appears.
    lblDepartamento->setMinimumWidth(
        lblDepartamento->fontMetrics().horizontalAdvance(QString(50, u'A')));
    place(QStringLiteral("Departamento"), lblDepartamento, 2, 1);
    declareFields({
        {&DBEdit3, "DBEdit3", "Abreviação:", "abreviacao", 2, Case::Upper, false, 40},
        {&DBEdit4, "DBEdit4", "Camada:", "camada", 0, Case::Normal, false, 80},
        {&DBRadioGroup1, "DBRadioGroup1", "Tipo:", "cormiudeza", 1, Case::Upper, false, 0,
         {{QStringLiteral("Corrente"), QStringLiteral("C")},
          {QStringLiteral("Miudeza"), QStringLiteral("M")}}},
        {&DBRadioGroup2, "DBRadioGroup2", "Venda em Ouro:", "vendaemouro", 1, Case::Upper, true, 0,
         {{QStringLiteral("Sim"), QStringLiteral("S")}, {QStringLiteral("Não"), QStringLiteral("N")}}},
    });
    decimalField(DBEdit4, platform::TypedNumber::amount());
    for (QLineEdit *edit : {edtSecao, edtCodDepto, DBEdit3, DBEdit4})
        paintWhileFocused(edit);
    onExit(edtCodDepto, [this] { edtCodDeptoExit(); });

    // Connected before FormCreate and showList, so that a move of the table made by either of them
    // already brings the department's name along.
    connect(table(), &platform::Query::scrolled, this,
            [this] { platform::guarded([this] { showDepartmentName(); }); });
    FormCreate();
    showList();
}

// Editar and Excluir work on the table's current row, so they are offered
// whenever the table holds one.
RegisterWindow::ButtonStates TfrmCadSecao::buttonStates(Mode mode) const
{
    // While a row is being edited the base's answer stands. Otherwise both buttons depend on the
    // table, and Active is tested first so that a closed table is not asked for its rows.
    ButtonStates s = RegisterWindow::buttonStates(mode);
    if (!isEditing()) {
        const bool rows = table()->Active() && !table()->IsEmpty();
        s.alterar = s.excluir = rows;
    }
    return s;
}

// The code is the database's, given when the section is saved: until then
// none is shown, so the code seen is always the one kept.
void TfrmCadSecao::btnNovoClick()
{
    // The base step goes first because a disabled edit cannot take the focus.
    RegisterWindow::btnNovoClick();
    edtSecao->setFocus();
}

void TfrmCadSecao::btnCancelarClick()
{
    RegisterWindow::btnCancelarClick();
    refreshList();
}

void TfrmCadSecao::btnExcluirClick()
{
    if (ask(QStringLiteral("Deseja realmente excluir este resgistro?")) != platform::Button::Yes)
        return;
    // Names where products keep the section's code and the message for the user when one is found.
    const QList<Reference> references{
        {QStringLiteral("cadprod"), QStringLiteral("codsecao"),
         QStringLiteral("Existem produtos cadastrados nessa seção. Não posso excluir.")}};
    // False means that the row was not deleted; the mode and the list then stay as they are.
    if (!deleteCurrentRow(references, platform::titles::Atencao, platform::Icon::Warning))
        return;
    setMode(Mode::Browsing);
    refreshList();
}

void TfrmCadSecao::edtCodDeptoExit()
{
    // Spaces count as blank. The 0 is written both to the row, which the lookup reads, and to the
    // edit, which the user sees.
    if (edtCodDepto->text().trimmed().isEmpty()) {
        table()->FieldByName(QStringLiteral("coddepto")).setValue(0);
        edtCodDepto->setText(QStringLiteral("0"));
    }
    showDepartmentName();
    if (!qryDepto->IsEmpty())
        return;
    // Answering no keeps the unknown code for now; validateBeforeSave brings the question back.
    // After a search the step runs again on the code in the row.
    if (ask(QStringLiteral("Não foi encontrado esse departamento. Deseja procurar uma lista?")) ==
        platform::Button::Yes)
        openSearch(windows::TfrmPesqDepto, edtCodDepto, [this] { edtCodDeptoExit(); });
}

// A department code the field's step did not find is not stored: the
// step's question comes again, with its list. "0" is the section of no
// department.
bool TfrmCadSecao::validateBeforeSave()
{
    const platform::Field &code = table()->FieldByName(QStringLiteral("coddepto"));
    // Null, blank and 0 all mean no department and are accepted without a query. A code such as 7
    // goes on to the lookup and needs a row there.
    if (code.IsNull() || code.AsString().trimmed().isEmpty() || code.AsString().trimmed() == u"0")
        return true;
    showDepartmentName();
    if (!qryDepto->IsEmpty())
        return true;
    // The save is given up whatever the user answers, so a department picked now is stored by the
    // next save.
    edtCodDeptoExit();
    return false;
}

// Without a current row the code is bound as null. In SQL a comparison with null matches nothing,
// so the query comes back empty instead of keeping the department of the section shown before.
void TfrmCadSecao::showDepartmentName()
{
    qryDepto->Close();
    qryDepto->bind(QStringLiteral("coddepto"),
                   table()->Active() && !table()->IsEmpty()
                       ? table()->FieldByName(QStringLiteral("coddepto")).value()
                       : QVariant());
    qryDepto->Open();
}

TARVELO_REGISTER_WINDOW(TfrmCadSecao)
