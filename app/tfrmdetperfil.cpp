/*
 * Shows and edits the rights of one profile as check boxes built from the table in
 * profileRightsPages(), each bound to its column of qryPerfil. The constructor creates, lays out
 * and connects the controls, then FormCreate opens the query and moves it to the profile chosen in
 * the parent list. The pages start disabled; "Editar" enables them and puts the row in editing,
 * and a successful save or a cancel disables them again. "Sair" works only outside editing, so
 * changes are first saved or cancelled.
 */
#include "app/tfrmdetperfil.h"

#include "app/profilerights.h"
#include "app/tfrmcadperfil.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Boxes fill a page downwards, then to the right: index 12 lands in row 12 of column 0, index 13
// in row 0 of column 1.
constexpr int kRowsPerColumn = 13;

} // namespace

// The order matters: layout and connections use the controls, and FormCreate needs the query and
// the pages. The base's constructor has by then run only its own FormCreate, not this one.
TfrmDetPerfil::TfrmDetPerfil(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmDetPerfil"));
    setWindowTitle(QStringLiteral("Detalhes do Perfil"));
    createControls();
    layoutControls();
    connectControls();
    FormCreate();
}

void TfrmDetPerfil::createControls()
{
    qryPerfil = newProfileQuery(this);

    btnAlterar = HeaderButton("btnAlterar", QStringLiteral("Editar"), 1);
    btnSalvar = HeaderButton("btnSalvar", QStringLiteral("Salvar"), 2);
    btnCancelar = HeaderButton("btnCancelar", QStringLiteral("Cancelar"), 3);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair [ESC]"), 6);
    lblPerfil = new QLabel(Panel1);
    lblPerfil->setObjectName(QStringLiteral("lblPerfil"));
    new platform::LabelBinder(lblPerfil, qryPerfil, QStringLiteral("perfil"));

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    for (const ProfileRightsPage &page : profileRightsPages()) {
        auto *sheet = new QWidget;
        // The page is appended at the end of the loop, so the first is named ts1, the second ts2.
        sheet->setObjectName(QStringLiteral("ts%1").arg(m_pages.size() + 1));
        auto *grid = new QGridLayout(sheet);
        int index = 0;
        for (const ProfileRight &right : page.rights) {
            const QString column = QString::fromLatin1(right.column);
            auto *box = new QCheckBox(QString::fromUtf8(right.caption), sheet);
            // The column name doubles as the object name, which is what rightBox searches for.
            box->setObjectName(column);
            new platform::CheckBoxBinder(box, qryPerfil, column);
            grid->addWidget(box, index % kRowsPerColumn, index / kRowsPerColumn);
            ++index;
        }
        // The row below the last box takes the spare height, so a short page keeps its boxes
        // together at the top.
        grid->setRowStretch(kRowsPerColumn, 1);
        PageControl1->addTab(sheet, QString::fromUtf8(page.title));
        m_pages.append(sheet);
    }
}

void TfrmDetPerfil::layoutControls()
{
    setClientSize(860, 470);
    auto *header = new QHBoxLayout(Panel1);
    header->setContentsMargins(4, 2, 4, 2);
    for (QPushButton *b : {btnAlterar, btnSalvar, btnCancelar, btnSair})
        header->addWidget(b);
    header->addSpacing(20);
    header->addWidget(new QLabel(QStringLiteral("Perfil:"), Panel1));
    header->addWidget(lblPerfil, 1);
    auto *body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);
    body->addWidget(PageControl1);
}

void TfrmDetPerfil::connectControls()
{
    auto handler = [this](QPushButton *b, void (TfrmDetPerfil::*step)()) {
        connect(b, &QPushButton::clicked, this,
                [this, step] { platform::guarded([&] { (this->*step)(); }); });
    };
    handler(btnAlterar, &TfrmDetPerfil::btnAlterarClick);
    handler(btnSalvar, &TfrmDetPerfil::btnSalvarClick);
    handler(btnCancelar, &TfrmDetPerfil::btnCancelarClick);
    handler(btnSair, &TfrmDetPerfil::btnSairClick);
}

void TfrmDetPerfil::FormCreate()
{
    PageControl1->setCurrentIndex(0);
    qryPerfil->Open();
    // This window has its own query, so it must be moved to the list's profile. Under another
    // parent it stays on the row where Open left it.
    if (auto *list = qobject_cast<TfrmCadPerfil *>(parent())) {
        qryPerfil->Locate(QStringLiteral("codperfil"),
                          list->qryPerfil->FieldByName(QStringLiteral("codperfil")).value());
    }
    // Set one by one rather than through setEditing(false), which would disable "Editar" too.
    btnAlterar->setEnabled(true);
    btnSair->setEnabled(true);
    btnSalvar->setEnabled(false);
    btnCancelar->setEnabled(false);
    for (QWidget *page : m_pages)
        page->setEnabled(false);
}

// Returns the first match over the pages, or null when no box carries that column's name.
QCheckBox *TfrmDetPerfil::rightBox(const QString &column) const
{
    for (QWidget *page : m_pages) {
        if (auto *box = page->findChild<QCheckBox *>(column))
            return box;
    }
    return nullptr;
}

void TfrmDetPerfil::setEditing(bool editing)
{
    btnAlterar->setEnabled(false);
    btnSalvar->setEnabled(editing);
    btnCancelar->setEnabled(editing);
    btnSair->setEnabled(!editing);
    // Disabling a page disables the boxes in it, while its tab can still be opened and read.
    for (QWidget *page : m_pages)
        page->setEnabled(editing);
}

void TfrmDetPerfil::btnAlterarClick()
{
    if (qryPerfil->IsEmpty())
        return;
    setEditing(true);
    qryPerfil->Edit();
}

void TfrmDetPerfil::btnSalvarClick()
{
    // A refused save keeps the rights in editing, to be saved again or
    // cancelled, never left read-only for "Sair" to drop.
    if (!qryPerfil->Post())
        return;
    setEditing(false);
}

void TfrmDetPerfil::btnCancelarClick()
{
    qryPerfil->Cancel();
    setEditing(false);
}

void TfrmDetPerfil::btnSairClick()
{
    qryPerfil->Close();
    // A close made by the program, not the window system, so the base's closeEvent lets it
    // through.
    close();
}

void TfrmDetPerfil::FormKeyDown(QKeyEvent *event)
{
    TfrmModelo::FormKeyDown(event);
    if (event->key() != Qt::Key_Escape)
        return;
    // Accepted even when "Sair" is disabled: the base then stops here and does not go on to the
    // "[ESC]" in the button's caption. During editing Esc therefore does nothing.
    event->accept();
    if (btnSair->isEnabled())
        btnSair->click();
}
