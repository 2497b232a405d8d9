/*
 * Runs the profiles register as a single page, with the list on top and a panel under it for
 * typing the name. New and edit start the base's step and then open the panel; save and cancel run
 * the base's step and then close it. The name field has no binder, so the text is copied by hand,
 * out of the row on edit and into it by validateBeforeSave. A double-click opens TfrmDetPerfil
 * over this window, which finds its profile through qryPerfil.
 */
#include "app/tfrmcadperfil.h"

#include "app/charcase.h"
#include "app/formlayout.h"
#include "app/tfrmdetperfil.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A free function, because its result goes to the base's constructor, before any member of this
// class exists.
RegisterWindow::Setup setup()
{
    RegisterWindow::Setup s;
    s.objectName = QStringLiteral("frmCadPerfil");
    s.caption = QStringLiteral("Cadastro de Perfis");
    s.clientSize = QSize(520, 420);
    s.tableName = QStringLiteral("qryPerfil");
    s.tableSql = QStringLiteral("select * from cadperfil");
    s.updateTable = QStringLiteral("cadperfil");
    s.keyField = QStringLiteral("codperfil");
    s.listColumns = {gridColumn(QStringLiteral("codperfil"), QStringLiteral("Código"), 70),
                     gridColumn(QStringLiteral("perfil"), QStringLiteral("Perfil"), 300)};
    return s;
}

} // namespace

TfrmCadPerfil::TfrmCadPerfil(QWidget *owner) : RegisterWindow(owner, setup())
{
    // Another name for the base's own table, not a second query: moving or refreshing it moves the
    // list, and the rights window reads its current codperfil.
    qryPerfil = table();
    // One page: the list, with the naming panel under it.
    PageControl1->removeTab(PageControl1->indexOf(tsDetalhes));
    // Index 0 is set after the details tab is gone. removeTab does not delete the page widget, so
    // tsDetalhes remains a valid object.
    PageControl1->setTabText(0, QStringLiteral("Descrição"));
    tsListagem->setObjectName(QStringLiteral("tsDescricao"));

    pnlPerfil = new QFrame(tsListagem);
    pnlPerfil->setObjectName(QStringLiteral("pnlPerfil"));
    pnlPerfil->setFrameStyle(QFrame::Panel | QFrame::Raised);
    lblTitulo = label("lblTitulo");
    QFont bold = lblTitulo->font();
    bold.setBold(true);
    lblTitulo->setFont(bold);
    edtPerfil = new QLineEdit(pnlPerfil);
    edtPerfil->setObjectName(QStringLiteral("edtPerfil"));
    edtPerfil->setMaxLength(50);
    setCharCase(edtPerfil, CharCase::Upper);
    btnSalvarPerfil = button("btnSalvarPerfil", QStringLiteral("Salvar"));
    btnSalvarPerfil->setFlat(true);
    btnCancelarPerfil = button("btnCancelarPerfil", QStringLiteral("Cancelar"));
    btnCancelarPerfil->setFlat(true);
    using namespace layout;
    VBox{lblTitulo, Form{{u"Nome do Perfil:"}, {edtPerfil}},
         HBox{Stretch{}, btnSalvarPerfil, btnCancelarPerfil}}
        .attachTo(pnlPerfil);
    listLayout()->addWidget(pnlPerfil);
    pnlPerfil->hide();

    // The panel's buttons run the same overridden steps as the base's save and cancel.
    onClick(btnSalvarPerfil, &TfrmCadPerfil::btnSalvarClick);
    onClick(btnCancelarPerfil, &TfrmCadPerfil::btnCancelarClick);
    FormCreate();
}

void TfrmCadPerfil::showPanel(const QString &title)
{
    lblTitulo->setText(title);
    pnlPerfil->show();
    edtPerfil->setFocus();
}

void TfrmCadPerfil::btnNovoClick()
{
    RegisterWindow::btnNovoClick();
    edtPerfil->clear();
    showPanel(QStringLiteral("Inclusão de Perfil"));
}

void TfrmCadPerfil::btnAlterarClick()
{
    // With no row there is no name to load, so neither the editing nor the panel is started.
    if (qryPerfil->IsEmpty())
        return;
    RegisterWindow::btnAlterarClick();
    edtPerfil->setText(qryPerfil->FieldByName(QStringLiteral("perfil")).AsString());
    showPanel(QStringLiteral("Alteração de Perfil"));
}

bool TfrmCadPerfil::validateBeforeSave()
{
    // The typed name reaches the row only here; until then it lives in the edit alone.
    qryPerfil->FieldByName(QStringLiteral("perfil")).setValue(edtPerfil->text());
    return true;
}

void TfrmCadPerfil::btnSalvarClick()
{
    RegisterWindow::btnSalvarClick();
    // Still editing means the save did not go through: the panel stays open with the typed name.
    if (!isEditing())
        pnlPerfil->hide();
}

// Both "Cancelar" buttons discard the row and close the panel, so the
// register is never left with the panel open and nothing to save.
void TfrmCadPerfil::btnCancelarClick()
{
    RegisterWindow::btnCancelarClick();
    pnlPerfil->hide();
}

void TfrmCadPerfil::DBGrid1DblClick()
{
    // A row being named is not left for its rights, and an empty list has no profile to show.
    if (isEditing() || qryPerfil->IsEmpty())
        return;
    {
        // The block destroys the window before the refresh below. Passing this as owner matters:
        // the rights window casts its parent to find the chosen profile.
        TfrmDetPerfil detail(this);
        platform::ShowModal(&detail);
    }
    // The rights the detail wrote are this list's row too: renamed from here
    // next, it is posted over the row as it now is.
    qryPerfil->Refresh();
    setMode(Mode::Picked);
}

TARVELO_REGISTER_WINDOW(TfrmCadPerfil)
