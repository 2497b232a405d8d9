#include "app/tfrmcadperfil.h"

#include "app/charcase.h"
#include "app/profilerights.h"
#include "app/tfrmdetperfil.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "app/windownames.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmCadPerfil::TfrmCadPerfil(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmCadPerfil"));
    setWindowTitle(QStringLiteral("Cadastro de Perfis"));
    createControls();
    layoutControls();
    connectControls();
    FormCreate();
}

void TfrmCadPerfil::createControls()
{
    qryPerfil = newProfileQuery(this);

    btnNovo = HeaderButton("btnNovo", QStringLiteral("Novo"), 0);
    btnAlterar = HeaderButton("btnAlterar", QStringLiteral("Editar"), 1);
    btnSalvar = HeaderButton("btnSalvar", QStringLiteral("Salvar"), 2);
    btnCancelar = HeaderButton("btnCancelar", QStringLiteral("Cancelar"), 3);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair [ESC]"), 6);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsDescricao"));
    PageControl1->addTab(page, QStringLiteral("Descrição"));
    DBGrid1 = new platform::DBGrid(page);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryPerfil, {{QStringLiteral("codperfil"), QStringLiteral("Código"), 70},
                                    {QStringLiteral("perfil"), QStringLiteral("Perfil"), 300}});

    pnlPerfil = new QFrame(page);
    pnlPerfil->setObjectName(QStringLiteral("pnlPerfil"));
    pnlPerfil->setFrameStyle(QFrame::Panel | QFrame::Raised);
    lblTitulo = new QLabel(pnlPerfil);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont bold = lblTitulo->font();
    bold.setBold(true);
    lblTitulo->setFont(bold);
    edtPerfil = new QLineEdit(pnlPerfil);
    edtPerfil->setObjectName(QStringLiteral("edtPerfil"));
    edtPerfil->setMaxLength(50);
    setCharCase(edtPerfil, CharCase::Upper);
    btnSalvarPerfil = new QPushButton(QStringLiteral("Salvar"), pnlPerfil);
    btnSalvarPerfil->setObjectName(QStringLiteral("btnSalvarPerfil"));
    btnSalvarPerfil->setFlat(true);
    btnCancelarPerfil = new QPushButton(QStringLiteral("Cancelar"), pnlPerfil);
    btnCancelarPerfil->setObjectName(QStringLiteral("btnCancelarPerfil"));
    btnCancelarPerfil->setFlat(true);
    pnlPerfil->hide();
}

void TfrmCadPerfil::layoutControls()
{
    setClientSize(520, 420);
    LayOutHeaderButtons({btnNovo, btnAlterar, btnSalvar, btnCancelar, btnSair});

    auto *body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);
    body->addWidget(PageControl1);

    auto *panel = new QVBoxLayout(pnlPerfil);
    panel->addWidget(lblTitulo);
    panel->addWidget(new QLabel(QStringLiteral("Nome do Perfil:"), pnlPerfil));
    panel->addWidget(edtPerfil);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSalvarPerfil);
    buttons->addWidget(btnCancelarPerfil);
    panel->addLayout(buttons);

    auto *page = new QVBoxLayout(PageControl1->widget(0));
    page->addWidget(DBGrid1, 1);
    page->addWidget(pnlPerfil);
}

void TfrmCadPerfil::connectControls()
{
    onClick(btnNovo, &TfrmCadPerfil::btnNovoClick);
    onClick(btnAlterar, &TfrmCadPerfil::btnAlterarClick);
    onClick(btnSalvar, &TfrmCadPerfil::btnSalvarClick);
    onClick(btnCancelar, &TfrmCadPerfil::btnCancelarClick);
    onClick(btnSair, &TfrmCadPerfil::btnSairClick);
    onClick(btnSalvarPerfil, &TfrmCadPerfil::btnSalvarClick);
    onClick(btnCancelarPerfil, &TfrmCadPerfil::btnCancelarClick);
    for (auto signal : {&platform::DBGrid::rowDoubleClicked, &platform::DBGrid::enterPressed})
        connect(DBGrid1, signal, this, [this] { platform::guarded([this] { DBGrid1DblClick(); }); });
}

void TfrmCadPerfil::FormCreate()
{
    setButtons(false);
    qryPerfil->Open();
}

void TfrmCadPerfil::setButtons(bool editing)
{
    btnNovo->setEnabled(!editing);
    btnAlterar->setEnabled(false);
    btnSalvar->setEnabled(editing);
    btnCancelar->setEnabled(editing);
    btnSair->setEnabled(!editing);
}

void TfrmCadPerfil::showPanel(const QString &title)
{
    lblTitulo->setText(title);
    pnlPerfil->show();
    edtPerfil->setFocus();
}

void TfrmCadPerfil::btnNovoClick()
{
    setButtons(true);
    qryPerfil->Append();
    edtPerfil->clear();
    showPanel(QStringLiteral("Inclusão de Perfil"));
}

void TfrmCadPerfil::btnAlterarClick()
{
    if (qryPerfil->IsEmpty())
        return;
    setButtons(true);
    qryPerfil->Edit();
    edtPerfil->setText(qryPerfil->FieldByName(QStringLiteral("perfil")).AsString());
    showPanel(QStringLiteral("Alteração de Perfil"));
}

void TfrmCadPerfil::btnSalvarClick()
{
    qryPerfil->FieldByName(QStringLiteral("perfil")).setValue(edtPerfil->text());
    qryPerfil->Post();
    pnlPerfil->hide();
    setButtons(false);
}

// Both "Cancelar" buttons discard the row and close the panel, so the
// register is never left with the panel open and nothing to save.
void TfrmCadPerfil::btnCancelarClick()
{
    qryPerfil->Cancel();
    pnlPerfil->hide();
    setButtons(false);
}

void TfrmCadPerfil::btnSairClick()
{
    qryPerfil->Close();
    close();
}

void TfrmCadPerfil::DBGrid1DblClick()
{
    if (qryPerfil->IsEmpty() || qryPerfil->State() != platform::DatasetState::Browse)
        return;
    {
        TfrmDetPerfil detail(this);
        platform::ShowModal(&detail);
    }
    btnAlterar->setEnabled(true);
}

void TfrmCadPerfil::FormKeyDown(QKeyEvent *event)
{
    TfrmModelo::FormKeyDown(event);
    if (event->key() != Qt::Key_Escape)
        return;
    event->accept();
    if (btnSair->isEnabled())
        btnSair->click();
}

TARVELO_REGISTER_WINDOW(TfrmCadPerfil)
