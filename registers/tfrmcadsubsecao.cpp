/*
 * Edits the sub-sections in cadsubsecao, each with a department and a section. The section list
 * has two states: all sections, with the choice locked, or only those of one department, with the
 * choice open. Choosing a department, or editing a row that has one, leads to the second state; a
 * new row, a picked row, a finished save, a cancel and a deletion lead back to the first. The flag
 * m_sectionsUnlocked records the state, and setFieldsEnabled obeys it.
 */
#include "registers/tfrmcadsubsecao.h"

#include "app/actionlist.h"
#include "app/tfrmpincipal.h"
#include "platform/data/query.h"
#include "app/windownames.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace {

constexpr auto kTable = "SELECT * FROM cadsubsecao";
constexpr auto kList = R"(
select *
from cadsubsecao
where subsecao like :texto
order by subsecao)";
// qrySecao switches between this text and the next one. The full list lets a row show its
// section's name whatever the department.
constexpr auto kSections = "select * from cadsecao order by secao";
constexpr auto kSectionsOfDepartment = R"(
select *
from cadsecao
where coddepto = :coddepto
order by secao)";
constexpr auto kDepartments = "select * from caddepartamento order by departamento";

RegisterWindow::Setup setup()
{
    RegisterWindow::Setup s;
    s.objectName = QStringLiteral("frmCadSubSecao");
    s.caption = QStringLiteral("Cadastro de Sub-Seção");
    s.clientSize = QSize(560, 400);
    s.tableName = QStringLiteral("tblSub");
    s.tableSql = QString::fromLatin1(kTable);
    s.updateTable = QStringLiteral("cadsubsecao");
    s.keyField = QStringLiteral("CodSubSecao");
    s.listName = QStringLiteral("qryLista");
    s.listSql = QString::fromLatin1(kList);
    s.like = RegisterWindow::Like::Prefix;
    s.searchEditName = QStringLiteral("Edit1");
    s.searchPrompt = QStringLiteral("Digite a descrição da sub-seção:");
    s.listColumns = {gridColumn(QStringLiteral("CodSubSecao"), QStringLiteral("Código"), 70),
                     gridColumn(QStringLiteral("SubSecao"), QStringLiteral("Seção"), 360)};
    s.excluir = {QStringLiteral("btnExcluir"), QStringLiteral("Excluir")};
    return s;
}

} // namespace

TfrmCadSubSecao::TfrmCadSubSecao(QWidget *owner) : RegisterWindow(owner, setup())
{
    Edit1 = searchEdit();
    qrySecao = dataset(QStringLiteral("qrySecao"), QString::fromLatin1(kSections));
    qrySecao->setShownRows(QStringLiteral("cadsecao"), QStringLiteral("codsecao"));
    qryDepartamento = dataset(QStringLiteral("qryDepartamento"), QString::fromLatin1(kDepartments));
    qryDepartamento->setShownRows(QStringLiteral("caddepartamento"), QStringLiteral("coddepto"));

    // The code is the key of the row, so it is shown in a field that stays locked.
    DBEdit1 = dataEdit(QStringLiteral("DBEdit1"), QStringLiteral("CodSubSecao"), Case::Normal);
    lockForever(DBEdit1);
    edtSecao = dataEdit(QStringLiteral("edtSecao"), QStringLiteral("SubSecao"), Case::Upper, 30);
    // The lookup shows the department's name and stores its code in CodDepto, which the section
    // list is then filtered by.
    DBLookupComboBox2 =
        dataLookup(QStringLiteral("DBLookupComboBox2"), QStringLiteral("CodDepto"), qryDepartamento,
                   QStringLiteral("coddepto"), QStringLiteral("departamento"));
    DBLookupComboBox1 = dataLookup(QStringLiteral("DBLookupComboBox1"), QStringLiteral("CodSecao"),
                                   qrySecao, QStringLiteral("codsecao"), QStringLiteral("secao"));
    place(QStringLiteral("Código"), DBEdit1, 0, 0);
    place(QStringLiteral("Descrição"), edtSecao, 1, 0);
    place(QStringLiteral("Departamento"), DBLookupComboBox2, 2, 0);
    place(QStringLiteral("Seção"), DBLookupComboBox1, 3, 0);
    DBEdit1->setMaximumWidth(80);

    tsDetalhes->setToolTip(QStringLiteral(
        "Clique com o botão direito e acesse o menu de cadastro de Departamento e Seção"));
    tsDetalhes->setContextMenuPolicy(Qt::ActionsContextMenu);
    if (frmPincipal) {
        for (const char *command : {"CadSecao", "CadDepartamento"})
            tsDetalhes->addAction(frmPincipal->Action1->action(QString::fromLatin1(command)));
    }

    // The binder writes the department before this runs.
    connect(DBLookupComboBox2, &QComboBox::activated, this,
            [this] { platform::guarded([this] { DBLookupComboBox2CloseUp(); }); });
    // The filter sees the mouse press before the combo box does, in time for eventFilter to read
    // the list again.
    DBLookupComboBox2->installEventFilter(this);
    DBLookupComboBox1->installEventFilter(this);

    // Opened before showList, so that the stored department and section codes can be matched to
    // names from the first row on.
    qrySecao->Open();
    qryDepartamento->Open();
    FormCreate();
    showList();
}

// Editar is offered once a sub-section is loaded from the list; Excluir only
// while one is being edited.
RegisterWindow::ButtonStates TfrmCadSubSecao::buttonStates(Mode mode) const
{
    ButtonStates s = RegisterWindow::buttonStates(mode);
    if (mode == Mode::Editing)
        s.excluir = true;
    return s;
}

void TfrmCadSubSecao::setFieldsEnabled(bool enabled)
{
    RegisterWindow::setFieldsEnabled(enabled);
    // Has to follow the base call, which knows nothing of the section lock. With enabled true and
    // no department chosen yet, the section box ends up disabled.
    DBLookupComboBox1->setEnabled(enabled && m_sectionsUnlocked);
}

// Only the flag is cleared here; the box itself is disabled when setFieldsEnabled next runs.
void TfrmCadSubSecao::listAllSections()
{
    m_sectionsUnlocked = false;
    qrySecao->Close();
    qrySecao->setSql(QString::fromLatin1(kSections));
    qrySecao->Open();
}

// The SQL is replaced while the query is closed, and the code is bound afterwards because
// :coddepto exists only in the new text. Outside editing the box stays disabled even though the
// flag is set.
void TfrmCadSubSecao::listSectionsOf(const QVariant &department)
{
    qrySecao->Close();
    qrySecao->setSql(QString::fromLatin1(kSectionsOfDepartment));
    qrySecao->bind(QStringLiteral("coddepto"), department);
    qrySecao->Open();
    m_sectionsUnlocked = true;
    DBLookupComboBox1->setEnabled(isEditing());
}

void TfrmCadSubSecao::btnNovoClick()
{
    // Done before the base step, so that a call to setFieldsEnabled from there already finds the
    // sections locked.
    listAllSections();
    RegisterWindow::btnNovoClick();
}

void TfrmCadSubSecao::btnAlterarClick()
{
    // Here the base goes first, because listSectionsOf opens the section box only if isEditing()
    // is already true.
    RegisterWindow::btnAlterarClick();
    const QVariant department = table()->FieldByName(QStringLiteral("CodDepto")).value();
    // A null department would match no section, so the full list stays, locked, until one is
    // chosen. A 0 is not null and does filter the list.
    if (!department.isNull())
        listSectionsOf(department);
}

void TfrmCadSubSecao::btnSalvarClick()
{
    RegisterWindow::btnSalvarClick();
    // If the row is still being edited the save did not go through, and the user keeps the
    // department's sections to choose from.
    if (!isEditing())
        listAllSections();
}

void TfrmCadSubSecao::btnCancelarClick()
{
    RegisterWindow::btnCancelarClick();
    listAllSections();
    refreshList();
}

// The row just picked may belong to another department, so a list narrowed for the previous one
// could lack its section.
void TfrmCadSubSecao::rowPicked()
{
    listAllSections();
}

void TfrmCadSubSecao::DBLookupComboBox2CloseUp()
{
    // With no departments to choose from there is nothing to filter by: the section list is closed
    // and its box locked, whatever the mode.
    if (!qryDepartamento->IsEmpty()) {
        listSectionsOf(table()->FieldByName(QStringLiteral("CodDepto")).value());
    } else {
        qrySecao->Close();
        m_sectionsUnlocked = false;
        DBLookupComboBox1->setEnabled(false);
    }
}

void TfrmCadSubSecao::btnExcluirClick()
{
    if (ask(QStringLiteral("Deseja realmente excluir este resgistro?")) != platform::Button::Yes)
        return;
    const QList<Reference> references{
        {QStringLiteral("cadprod"), QStringLiteral("codsubsecao"),
         QStringLiteral("Existem produtos cadastrados nessa seção. Não posso excluir.")}};
    // When products still use the sub-section, or the deletion fails to happen for another reason,
    // the window stays in its present mode.
    if (!deleteCurrentRow(references, platform::titles::Atencao, platform::Icon::Warning))
        return;
    listAllSections();
    setMode(Mode::Browsing);
    refreshList();
}

bool TfrmCadSubSecao::eventFilter(QObject *watched, QEvent *event)
{
    // The lists are read again before they drop down.
    if (event->type() == QEvent::MouseButtonPress) {
        // Departments and sections can be added from the page's context menu while this window is
        // open, and the new ones appear this way. The section query may have been closed by
        // DBLookupComboBox2CloseUp, so it is refreshed only while active, with whichever SQL it
        // holds.
        if (watched == DBLookupComboBox2)
            platform::guarded([this] { qryDepartamento->Refresh(); });
        else if (watched == DBLookupComboBox1 && qrySecao->Active())
            platform::guarded([this] { qrySecao->Refresh(); });
    }
    // The press is passed on, not consumed, so the box still drops down.
    return RegisterWindow::eventFilter(watched, event);
}

TARVELO_REGISTER_WINDOW(TfrmCadSubSecao)
