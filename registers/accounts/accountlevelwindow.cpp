/*
 * Lists the accounts under one parent and adds or renames them, with tables, fields and texts
 * taken from an AccountLevel. prepare binds the parent and opens qryLista, which fills the grid;
 * tblConta holds the single account being entered. The menu actions load tblConta and call enter,
 * which shows Panel3 and locks the grid; saving or cancelling ends in leave, which undoes that and
 * rereads the list. A new code is offered when the entry starts and checked again by takeFreeCode
 * when it is posted, and m_offeredTaken carries a replaced code from there to btnSalvarClick.
 */
#include "registers/accounts/accountlevelwindow.h"

#include "app/charcase.h"
#include "app/formlayout.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "registers/accounts/accountcodes.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {


} // namespace

// The order matters: layOut and connectHandlers use the widgets createControls makes. m_level
// copies the pointers in level, not the texts, so those must outlive the window.
AccountLevelWindow::AccountLevelWindow(QWidget *owner, const AccountLevel &level)
    : TfrmModelo(owner), m_level(level)
{
    setObjectName(QString::fromLatin1(level.objectName));
    setWindowTitle(QString::fromUtf8(level.caption));
    createControls();
    layOut();
    connectHandlers();
}

void AccountLevelWindow::createControls()
{
    const QString table = QString::fromLatin1(m_level.table);
    const QString code = QString::fromLatin1(m_level.codeField);
    const QString parent = QString::fromLatin1(m_level.parentField);
    // Table and field names are written into the text because a parameter can stand only for a
    // value. pai is bound in prepare, and codigo in openAccount.
    qryLista = dataset(QString::fromLatin1(m_level.listName),
                       QStringLiteral("select *\nfrom %1\nwhere %2 = :pai\norder by %3")
                           .arg(table, parent, code));
    qryLista->setShownRows(table, code);
    tblConta = dataset(QStringLiteral("tblConta"),
                       QStringLiteral("select *\nfrom %1\nwhere %2 = :codigo").arg(table, code));
    tblConta->setUpdateTable(table, code);
    tblConta->setAutoEdit(false);
    // Only an insert looks for a free code; an edited account keeps the one its row already holds.
    tblConta->BeforePost = [this](platform::Query &q) {
        if (q.State() == platform::DatasetState::Insert)
            takeFreeCode(q);
        return true;
    };

    lblConta = label("lblConta");
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryLista, {gridColumn(code, QStringLiteral("Código"), 130),
                                   gridColumn(QStringLiteral("Descricao"),
                                              QStringLiteral("Descrição"), 380)});
    CadastrarContaContbil1 = new QAction(QStringLiteral("Cadastrar Conta Contábil"), DBGrid1);
    CadastrarContaContbil1->setObjectName(QStringLiteral("CadastrarContaContbil1"));
    EditarDescriaodaContaContbil1 =
        new QAction(QStringLiteral("Editar Descriçao da Conta Contábil"), DBGrid1);
    EditarDescriaodaContaContbil1->setObjectName(QStringLiteral("EditarDescriaodaContaContbil1"));
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    DBGrid1->addActions({CadastrarContaContbil1, EditarDescriaodaContaContbil1});

    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel4 = label("Panel4");
    Panel4->setAlignment(Qt::AlignCenter);
    Panel4->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QFont bold = Panel4->font();
    bold.setBold(true);
    Panel4->setFont(bold);
    lblCodigo = boundLabel("lblCodigo", tblConta, code);
    DBEdit1 = boundEdit("DBEdit1", tblConta, QStringLiteral("Descricao"), 60);
    setCharCase(DBEdit1, CharCase::Upper);
    btnSalvar = button("btnSalvar", QStringLiteral("Salvar"), 2);
    btnCancelar = button("btnCancelar", QStringLiteral("Cancelar"), 3);
}

void AccountLevelWindow::layOut()
{
    setClientSize(580, 420);
    auto *header = new QHBoxLayout(Panel1);
    header->setContentsMargins(4, 2, 4, 2);
    header->addWidget(new QLabel(QStringLiteral("Conta Contábil:"), Panel1));
    header->addWidget(lblConta, 1);
    header->addWidget(btnSair);
    lblConta->setParent(Panel1);
    btnSair->setParent(Panel1);
    QFont bold = lblConta->font();
    bold.setBold(true);
    lblConta->setFont(bold);

    using namespace layout;
    VBox{Panel4,
         Form{{u"Código:", lblCodigo}, {u"Descrição:", DBEdit1}},
         HBox{Stretch{}, btnSalvar, btnCancelar}}
        .attachTo(Panel3);
    VBox{DBGrid1, Panel3}.attachTo(Panel2);
    // The panel starts hidden because entering() takes its visibility as the sign of an open
    // entry.
    Panel3->hide();
}

void AccountLevelWindow::connectHandlers()
{
    onClick(btnSair, &AccountLevelWindow::btnSairClick);
    onClick(btnSalvar, &AccountLevelWindow::btnSalvarClick);
    onClick(btnCancelar, &AccountLevelWindow::btnCancelarClick);
    connect(CadastrarContaContbil1, &QAction::triggered, this,
            [this] { platform::guarded([this] { CadastrarContaContbil1Click(); }); });
    connect(EditarDescriaodaContaContbil1, &QAction::triggered, this,
            [this] { platform::guarded([this] { EditarDescriaodaContaContbil1Click(); }); });
    // With no child window, as at the last level, neither the double click nor Enter is connected.
    if (!m_level.child.isEmpty()) {
        connect(DBGrid1, &platform::DBGrid::rowDoubleClicked, this,
                [this] { platform::guarded([this] { DBGrid1DblClick(); }); });
        if (m_level.enterOpensChild)
            connect(DBGrid1, &platform::DBGrid::enterPressed, this,
                    [this] { platform::guarded([this] { DBGrid1DblClick(); }); });
    }
}

void AccountLevelWindow::prepare(const AccountingParent &parent)
{
    m_parent = parent;
    lblConta->setText(parent.descricao);
    // Closed before binding, so the list is read anew for this parent.
    qryLista->Close();
    qryLista->bind(QStringLiteral("pai"), parent.code);
    qryLista->Open();
}

bool AccountLevelWindow::entering() const
{
    // isVisibleTo asks whether the panel itself is hidden, so the answer holds even while the
    // whole window is not shown.
    return Panel3->isVisibleTo(this);
}

void AccountLevelWindow::openAccount(const QString &code)
{
    tblConta->Close();
    tblConta->bind(QStringLiteral("codigo"), code);
    tblConta->Open();
}

// Looks the code up by loading it into tblConta, so whatever that dataset held is replaced; call
// it only before an entry begins.
bool AccountLevelWindow::codeTaken(const QString &code)
{
    openAccount(code);
    return !tblConta->IsEmpty();
}

void AccountLevelWindow::enter(const QString &title)
{
    Panel4->setText(title);
    // Leaving by the button or changing the row is blocked until the entry is saved or cancelled.
    btnSair->setEnabled(false);
    DBGrid1->setEnabled(false);
    Panel3->show();
    DBEdit1->setFocus();
}

void AccountLevelWindow::leave()
{
    btnSair->setEnabled(true);
    DBGrid1->setEnabled(true);
    Panel3->hide();
    qryLista->Refresh();
}

void AccountLevelWindow::CadastrarContaContbil1Click()
{
    if (entering())
        return;
    // With two accounts under 1.01 at level 2 the first try is 1.01.03; if that is taken, 1.01.04
    // follows.
    const QString code =
        nextAccountCode(m_parent.code.toString(), qryLista->RecordCount(), m_level.level,
                        [this](const QString &candidate) { return codeTaken(candidate); });
    // The free code matches no row, so the new record is appended to an empty result.
    openAccount(code);
    tblConta->Append();
    // qryLista selects by this field, so without it the new account would not appear under its
    // parent.
    tblConta->FieldByName(QString::fromLatin1(m_level.parentField)).setValue(m_parent.code);
    tblConta->FieldByName(QString::fromLatin1(m_level.codeField)).setValue(code);
    enter(QStringLiteral("Incluindo Conta Contábil"));
}

void AccountLevelWindow::EditarDescriaodaContaContbil1Click()
{
    if (entering() || !qryLista->Active() || qryLista->IsEmpty())
        return;
    // Loads the record from the table by its code, so the edit starts from what is stored now, not
    // from the list's older copy.
    openAccount(qryLista->FieldByName(QString::fromLatin1(m_level.codeField)).AsString());
    // Another workstation may have removed it meanwhile.
    if (tblConta->IsEmpty()) {
        qryLista->Refresh();
        return;
    }
    tblConta->Edit();
    enter(QStringLiteral("Editando Conta Contábil"));
}

// Another workstation may have saved an account under the same parent since
// this entry's code was offered: the entry then takes the next free code, as
// the offer would now, and keeps what its clerk typed. Run inside the save's
// transaction: the locking reads see what is committed and wait for an
// account another workstation is saving, so two saves never meet on a code.
void AccountLevelWindow::takeFreeCode(platform::Query &q)
{
    const QString table = QString::fromLatin1(m_level.table);
    const QString codeField = QString::fromLatin1(m_level.codeField);
    // Runs on the save's own connection, so the row locks belong to its transaction.
    const auto takenNow = [&](const QString &candidate) {
        return !platform::sql::rows(QStringLiteral("select %1 from %2 where %1 = :codigo for update")
                                        .arg(codeField, table),
                                    {{"codigo", candidate}}, q.connection())
                    ->IsEmpty();
    };
    platform::Field &code = q.FieldByName(codeField);
    if (!takenNow(code.AsString()))
        return;
    // A run again after a conflict keeps the code the clerk was offered.
    if (m_offeredTaken.isEmpty())
        m_offeredTaken = code.AsString();
    // Counts by fetching the rows, which locks them too. This entry is not yet inserted and so not
    // counted: offered 1.01.03 beside two accounts, it finds three once another save took that
    // code, and gets 1.01.04.
    const int siblings =
        int(platform::sql::rows(QStringLiteral("select %1 from %2 where %3 = :pai for update")
                                    .arg(codeField, table, QString::fromLatin1(m_level.parentField)),
                                {{"pai", m_parent.code}}, q.connection())
                ->RecordCount());
    code.setValue(nextAccountCode(m_parent.code.toString(), siblings, m_level.level, takenNow));
}

void AccountLevelWindow::btnSalvarClick()
{
    if (!platform::Ask(this, QStringLiteral("Deseja salvar as alteraçãoes feitas?"), platform::titles::Atencao))
        return;
    // A refused save keeps the entry open, to mend or cancel.
    m_offeredTaken.clear();
    // Post runs BeforePost, where takeFreeCode may change the code and fill m_offeredTaken.
    if (!tblConta->Post())
        return;
    // leave rereads only qryLista; tblConta keeps the saved record, whose final code the message
    // below reads.
    leave();
    // The clerk was shown another code: the account is found by the one it got.
    if (!m_offeredTaken.isEmpty())
        platform::Inform(
            this,
            QStringLiteral("O código %1 foi gravado em outra conta enquanto esta era digitada; "
                           "esta conta ficou com o código %2.")
                .arg(m_offeredTaken,
                     tblConta->FieldByName(QString::fromLatin1(m_level.codeField)).AsString()),
            platform::titles::Atencao);
    m_offeredTaken.clear();
}

void AccountLevelWindow::btnCancelarClick()
{
    if (!platform::Ask(this, QStringLiteral("Deseja cancelar as alteraçãoes feitas?"), platform::titles::Atencao))
        return;
    // The typed values are dropped before the panel closes and the list is reread.
    tblConta->Cancel();
    leave();
}

void AccountLevelWindow::btnSairClick()
{
    close();
}

void AccountLevelWindow::DBGrid1DblClick()
{
    if (entering() || !qryLista->Active() || qryLista->IsEmpty())
        return;
    // The selected account becomes the parent for the next level: a window of this class binds its
    // list to the code and shows the description in lblConta.
    const AccountingParent child{
        qryLista->FieldByName(QString::fromLatin1(m_level.codeField)).AsString(),
        qryLista->FieldByName(QStringLiteral("Descricao")).AsString()};
    platform::OpenWindowWith(m_level.child, this, child);
}
