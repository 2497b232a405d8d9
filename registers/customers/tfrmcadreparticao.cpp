/*
 * Maintains the production stages in cadreparticao through a listing tab and a form tab. A double
 * click or Enter in the grid copies a row into the form and remembers its code in m_shownCode;
 * Editar then unlocks it, while Novo starts a blank one. Salvar follows m_editing: it either
 * writes the change through the grid's row or runs an INSERT. Changing and deleting go by
 * m_shownCode and not by the grid's current row, and both cope with a stage that another
 * workstation changed or removed.
 */
#include "registers/customers/tfrmcadreparticao.h"

#include "app/charcase.h"
#include "app/fieldkit.h"
#include "app/rowrefusal.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/dialogs.h"
#include "app/windownames.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// All columns are read although the grid shows two: the form also needs Reincidencia, and saving a
// change writes codfunc and Reincidencia into this row.
constexpr auto kGrid = "select * from cadreparticao order by reparticao";
// What Novo shows: the code the stage will probably get. The database gives
// the real one at the INSERT, and Salvar then shows that one.
constexpr auto kNextCode = "select max(codreparticao) + 1 ultimo from cadreparticao";
// last_insert_id() belongs to the connection, so inserts from other workstations do not disturb
// it, but it has to be read on the connection that ran the INSERT and before another insert there.
constexpr auto kSavedCode = "select last_insert_id() codreparticao";
constexpr auto kInsert = R"(
insert into cadreparticao (reparticao, codfunc, Reincidencia)
values (:reparticao, :codfunc, :reincidencia))";
constexpr auto kDelete = "delete from cadreparticao where codreparticao = :codreparticao";

} // namespace

TfrmCadReparticao::TfrmCadReparticao(QWidget *owner) : TfrmModelo(owner)
{
    createControls();
    layoutControls();
    connectControls();
    qryGrid->Open();
    // Stored as text: the INSERT binds it as it is, while saveShownStage converts it to the number
    // 0.
    m_codfunc = QStringLiteral("0");
    setButtons(true, false, false, false, false);
    PageControl1->setCurrentWidget(tsListagem);
}

void TfrmCadReparticao::createControls()
{
    setObjectName(QStringLiteral("frmCadReparticao"));
    setWindowTitle(QStringLiteral("Cadastro de Repartições"));
    btnNovo = namedButton(Panel1, "btnNovo", QStringLiteral("Novo [F1]"), 0);
    btnAlterar = namedButton(Panel1, "btnAlterar", QStringLiteral("Editar [F2]"), 1);
    btnSalvar = namedButton(Panel1, "btnSalvar", QStringLiteral("Salvar [F5]"), 2);
    btnCancelar = namedButton(Panel1, "btnCancelar", QStringLiteral("Cancelar [F6]"), 3);
    btnExcluir = namedButton(Panel1, "btnExcluir", QStringLiteral("Excluir [F8]"), 4);
    btnSair = namedButton(Panel1, "btnSair", QStringLiteral("Sair [ESC]"), 6);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tsCadastro = new QWidget;
    tsCadastro->setObjectName(QStringLiteral("tsCadastro"));
    tsListagem = new QWidget;
    tsListagem->setObjectName(QStringLiteral("tsListagem"));
    PageControl1->addTab(tsCadastro, QStringLiteral("Cadastro"));
    PageControl1->addTab(tsListagem, QStringLiteral("Listagem"));

    lblCodigo = new QLabel(tsCadastro);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    Edit2 = new QLineEdit(tsCadastro);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(50);
    setCharCase(Edit2, CharCase::Upper);
    // The name can be typed only after Novo or Editar, which lift this; saving, cancelling,
    // deleting and loading a row set it again.
    Edit2->setReadOnly(true);
    CheckBox1 = new QCheckBox(QStringLiteral("PERMITE REINCIDENCIA"), tsCadastro);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));

    qryGrid = dataset("qryGrid", QString::fromLatin1(kGrid));
    // A stage changed is written into the grid's row, over the stage as the
    // grid read it.
    qryGrid->setUpdateTable(QStringLiteral("cadreparticao"), QStringLiteral("codreparticao"));
    qryUltimoCod = dataset("qryUltimoCod", QString::fromLatin1(kNextCode));
    qryUltimoCod->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    // Created without a statement, because it serves both the INSERT of Salvar and the DELETE of
    // Excluir. Each sets its own SQL and parameters just before ExecSQL.
    qryInsert = new platform::Query(this);
    qryInsert->setShowsNoRows(QStringLiteral("comandos que a janela executa"));
    qryInsert->setObjectName(QStringLiteral("qryInsert"));

    DBGrid1 = new platform::DBGrid(tsListagem);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryGrid, {{QStringLiteral("codreparticao"), QStringLiteral("CÓDIGO"), 80},
                                  {QStringLiteral("reparticao"), QStringLiteral("REPARTIÇÃO"), 300}});
}

void TfrmCadReparticao::layoutControls()
{
    setClientSize(560, 380);
    auto *header = new QHBoxLayout(Panel1);
    header->setContentsMargins(4, 2, 4, 2);
    for (QPushButton *b : {btnNovo, btnAlterar, btnSalvar, btnCancelar, btnExcluir, btnSair})
        header->addWidget(b);
    header->addStretch();
    auto *body = new QVBoxLayout(Panel2);
    body->setContentsMargins(2, 2, 2, 2);
    body->addWidget(PageControl1);
    auto *form = new QGridLayout(tsCadastro);
    form->addWidget(new QLabel(QStringLiteral("Código:"), tsCadastro), 0, 0);
    form->addWidget(lblCodigo, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Repartição:"), tsCadastro), 1, 0);
    form->addWidget(Edit2, 1, 1);
    form->addWidget(CheckBox1, 2, 1);
    form->setRowStretch(3, 1);
    auto *list = new QVBoxLayout(tsListagem);
    list->addWidget(DBGrid1);
}

void TfrmCadReparticao::connectControls()
{
    setKeyButtons({{Qt::Key_Escape, btnSair},
                   {Qt::Key_F1, btnNovo},
                   {Qt::Key_F2, btnAlterar},
                   {Qt::Key_F5, btnSalvar},
                   {Qt::Key_F6, btnCancelar},
                   {Qt::Key_F8, btnExcluir}});
    onClick(btnNovo, &TfrmCadReparticao::btnNovoClick);
    onClick(btnAlterar, &TfrmCadReparticao::btnAlterarClick);
    onClick(btnSalvar, &TfrmCadReparticao::btnSalvarClick);
    onClick(btnCancelar, &TfrmCadReparticao::btnCancelarClick);
    onClick(btnExcluir, &TfrmCadReparticao::btnExcluirClick);
    onClick(btnSair, &TfrmCadReparticao::btnSairClick);
    // Double click and Enter load the stage in the same way. The two signals can share this list
    // only because their member pointers have the same type.
    for (auto signal : {&platform::DBGrid::rowDoubleClicked, &platform::DBGrid::enterPressed})
        connect(DBGrid1, signal, this, [this] { platform::guarded([this] { DBGrid1DblClick(); }); });
    // The grid sorts itself on the click (ascending, then descending); the
    // window then goes to the first row.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this] { platform::guarded([this] { DBGrid1TitleClick(); }); });
}

void TfrmCadReparticao::DBGrid1TitleClick()
{
    if (qryGrid->Active())
        qryGrid->First();
}

// Four combinations are used: Novo alone when nothing is loaded, Novo and Editar for a stage on
// screen, Salvar and Cancelar while adding, and those two plus Excluir while editing. Deleting is
// therefore reached only through Editar. Sair is not touched here.
void TfrmCadReparticao::setButtons(bool novo, bool alterar, bool salvar, bool cancelar,
                                   bool excluir)
{
    btnNovo->setEnabled(novo);
    btnAlterar->setEnabled(alterar);
    btnSalvar->setEnabled(salvar);
    btnCancelar->setEnabled(cancelar);
    btnExcluir->setEnabled(excluir);
}

// Loads the grid's current row into the form, locked. Callers that want a particular stage must
// Locate it first, as the refusal paths of Salvar and Excluir do. With no row to read, the form is
// left as it was.
void TfrmCadReparticao::DBGrid1DblClick()
{
    if (!qryGrid->Active() || qryGrid->IsEmpty())
        return;
    // The code is kept as the field's own value, apart from the label's text, so that later Locate
    // calls compare it with the column directly.
    m_shownCode = qryGrid->FieldByName(QStringLiteral("codreparticao")).value();
    lblCodigo->setText(qryGrid->FieldByName(QStringLiteral("codreparticao")).AsString());
    Edit2->setText(qryGrid->FieldByName(QStringLiteral("reparticao")).AsString());
    // Only "S" ticks the box; "N" or any other content leaves it clear.
    CheckBox1->setChecked(qryGrid->FieldByName(QStringLiteral("Reincidencia")).AsString()
                          == u"S");
    PageControl1->setCurrentWidget(tsCadastro);
    setButtons(true, true, false, false, false);
    Edit2->setReadOnly(true);
}

void TfrmCadReparticao::btnNovoClick()
{
    Edit2->setReadOnly(false);
    Edit2->clear();
    // Closing and reopening runs the query again, so stages added since the last Novo are counted.
    // With 12 as the highest code the label shows 13. If 12 has been deleted and 11 is now the
    // highest, it shows 12, though the database may give 13.
    qryUltimoCod->Close();
    qryUltimoCod->Open();
    lblCodigo->setText(qryUltimoCod->FieldByName(QStringLiteral("ultimo")).AsString());
    m_editing = false;
    // A new stage has no code of its own until Salvar reads it back, so the previous stage's code
    // must not linger.
    m_shownCode.clear();
    setButtons(false, false, true, true, false);
    PageControl1->setCurrentWidget(tsCadastro);
    Edit2->setFocus();
}

void TfrmCadReparticao::btnAlterarClick()
{
    // This flag is what sends Salvar to saveShownStage instead of the INSERT. The stage concerned
    // is the one DBGrid1DblClick left in m_shownCode.
    m_editing = true;
    setButtons(false, false, true, true, true);
    Edit2->setReadOnly(false);
}

void TfrmCadReparticao::btnSalvarClick()
{
    const QString reincidencia = CheckBox1->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    if (m_editing) {
        // After a refusal saveShownStage has already put the window in the right state, either
        // showing the stage as it now is or cleared, so the steps below must not run over it.
        if (!saveShownStage(reincidencia))
            return;
    } else {
        qryInsert->setSql(QString::fromLatin1(kInsert));
        qryInsert->bind(QStringLiteral("reparticao"), Edit2->text());
        qryInsert->bind(QStringLiteral("codfunc"), m_codfunc);
        qryInsert->bind(QStringLiteral("reincidencia"), reincidencia);
        qryInsert->ExecSQL();
        platform::Query saved(nullptr);
        saved.setSql(QString::fromLatin1(kSavedCode));
        saved.Open();
        // The code really given replaces the estimate from Novo, both in the label and in
        // m_shownCode.
        m_shownCode = saved.FieldByName(QStringLiteral("codreparticao")).value();
        lblCodigo->setText(m_shownCode.toString());
    }
    setButtons(true, false, false, false, false);
    Edit2->setReadOnly(true);
    // Reads the listing again so that an added stage, or a new name and its place in the order,
    // appears there.
    qryGrid->Refresh();
    m_editing = false;
}

// The stage on screen written over the stage as the grid read it, only what
// changed: another workstation's change (or deletion) found there refuses
// it, nothing is written, and the stage is shown as it now is.
bool TfrmCadReparticao::saveShownStage(const QString &reincidencia)
{
    // Brings the grid back to the stage on the form, since the user may have moved on. With stage
    // 3 on the form and the grid on stage 7, the change still goes to 3. Not finding it means the
    // row is no longer in the grid's data.
    if (!qryGrid->Locate(QStringLiteral("codreparticao"), m_shownCode)) {
        platform::Warn(this, QStringLiteral("O registro foi excluído por outro usuário; nada foi gravado."),
                       platform::titles::Atencao);
        btnCancelarClick();
        qryGrid->Refresh();
        return false;
    }
    qryGrid->Edit();
    qryGrid->FieldByName(QStringLiteral("reparticao")).setValue(Edit2->text());
    qryGrid->FieldByName(QStringLiteral("codfunc")).setValue(m_codfunc.toLongLong());
    qryGrid->FieldByName(QStringLiteral("Reincidencia")).setValue(reincidencia);
    // The callback puts the window right after a refusal. It clears m_editing itself because
    // DBGrid1DblClick does not, and locates the stage first because that method loads whatever row
    // is current.
    return rowrefusal::post(qryGrid, [this] {
        m_editing = false;
        if (qryGrid->Locate(QStringLiteral("codreparticao"), m_shownCode))
            DBGrid1DblClick();
        else
            btnCancelarClick();
    });
}

// Besides the button, the paths that find the stage gone end here, to empty the form and leave
// only Novo enabled.
void TfrmCadReparticao::btnCancelarClick()
{
    Edit2->setReadOnly(true);
    Edit2->clear();
    lblCodigo->clear();
    m_editing = false;
    setButtons(true, false, false, false, false);
}

void TfrmCadReparticao::btnExcluirClick()
{
    // Users and the production tracking keep the code of a deleted stage, so the
    // user confirms before it goes.
    if (!platform::Ask(this, QStringLiteral("Deseja excluir esta repartição?"), platform::titles::Atencao))
        return;
    // Only the stage as the window shows it (its row in the grid): one
    // changed or deleted at another workstation meanwhile is told, kept, and
    // shown as it now is.
    using platform::sql::RowAsRead;
    // If the stage is in the grid, the row as read there is what the deletion is checked against;
    // otherwise only its key is available.
    const RowAsRead shown =
        qryGrid->Locate(QStringLiteral("codreparticao"), m_shownCode)
            ? RowAsRead::of(*qryGrid, QStringLiteral("cadreparticao"), QStringLiteral("codreparticao"))
            : RowAsRead::byKey(QStringLiteral("cadreparticao"), QStringLiteral("codreparticao"), m_shownCode);
    try {
        platform::sql::runOverRowAsRead(shown, [&] {
            qryInsert->setSql(QString::fromLatin1(kDelete));
            qryInsert->bind(QStringLiteral("codreparticao"), m_shownCode);
            qryInsert->ExecSQL();
        });
    } catch (const platform::sql::RowChanged &changed) {
        // The refresh has to come before the Locate, or the form would be filled again with the
        // old values. m_shownCode is independent of the grid's position, so it still identifies
        // the stage afterwards.
        qryGrid->Refresh();
        if (qryGrid->Locate(QStringLiteral("codreparticao"), m_shownCode))
            DBGrid1DblClick();
        else
            btnCancelarClick();
        platform::Warn(this, changed.message(), platform::titles::Atencao);
        return;
    }
    Edit2->setReadOnly(true);
    Edit2->clear();
    lblCodigo->clear();
    m_editing = false;
    setButtons(true, false, false, false, false);
    qryGrid->Refresh();
}

void TfrmCadReparticao::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmCadReparticao)
