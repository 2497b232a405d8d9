/*
 * Runs a batch of cheques from opening to saving or cancelling, for whichever kind of batch the
 * setup describes. Novo stores a batch and keeps its number in m_batch, and a number other than 0
 * means a batch is open. Leaving the bank or cheque field looks its value up, and Inserir relies
 * on both lookups having found a row. The grid and totals are read again after each insertion or
 * removal. Salvar and Cancelar both return m_batch to 0, and until then the window refuses to
 * close.
 */
#include "finance/cheques/chequebatchwindow.h"

#include "app/charcase.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/logincontext.h"
#include "finance/chequestates.h"
#include "platform/dateedit.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"

#include <QAction>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

using platform::Button;
using platform::Icon;

namespace {

const QString kMoney = QStringLiteral("##,##0.00");

constexpr auto kBank = "select codbanco, banco from bancos where codbanco = :codbanco";

// The title typed, when it may go on a batch.
constexpr auto kCheque = R"(
select contasreceber.codrec, contasreceber.vlliq, contasreceber.numcheque,
       contasreceber.numbanco, contasreceber.codcli, cadcliente.cliente
from contasreceber
left join cadcliente on cadcliente.codcli = contasreceber.codcli
where contasreceber.codrec = :codrec
  and %1)";

// %1 is the kind's item table and %2 its batch column, names that cannot be bound as parameters.
// The left joins keep a line in the list even when its title or customer row is not found.
constexpr auto kItems = R"(
select i.CodItem, i.CodRec, c.cliente, i.NumBanco, i.NumCheque, i.Valor
from %1 i
left join contasreceber r on r.codrec = i.CodRec
left join cadcliente c on c.codcli = r.codcli
where i.%2 = :lote
order by i.CodItem)";

// A sum over no rows is null, so coalesce makes an empty batch total 0. Being an aggregate without
// grouping, this returns one row even then.
constexpr auto kTotal = R"(
select count(*) as Qtde, coalesce(sum(Valor), 0) as Total
from %1
where %2 = :lote)";

// Returns the same label it frames, so a label can be created, framed and assigned in one
// expression.
QLabel *shown(QLabel *label, int width)
{
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(width);
    return label;
}

} // namespace

// The order matters: layOut and connectHandlers use the controls createControls makes, and setOpen
// also looks at qryCheque. The window starts with no batch open.
ChequeBatchWindow::ChequeBatchWindow(QWidget *owner, const Setup &setup)
    : TfrmModelo(owner), m_setup(setup)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);
    createControls();
    layOut();
    connectHandlers();
    setOpen(false);
}

void ChequeBatchWindow::createControls()
{
    const finance::cheques::BatchKind &kind = *m_setup.kind;
    qryBanco = dataset(QStringLiteral("qryBanco"), QString::fromLatin1(kBank));
    qryBanco->setShownRows(QStringLiteral("bancos"), QStringLiteral("codbanco"));
    // The state condition goes into the query itself, so a title that exists but may not go on a
    // batch reads the same as one that does not exist.
    qryCheque =
        dataset(QStringLiteral("qryCheque"),
                QString::fromLatin1(kCheque).arg(finance::chequestate::kCustodyOrDepositPick));
    qryCheque->setShownRows(QStringLiteral("contasreceber"), QStringLiteral("codrec"));
    qryItens =
        dataset(QStringLiteral("qryItens"), QString::fromLatin1(kItems).arg(kind.items, kind.key));
    qryItens->setShownRows(kind.items, QStringLiteral("CodItem"), QStringLiteral("i"));
    qryItens->setDisplayFormat(QStringLiteral("Valor"), kMoney);
    qryTotal =
        dataset(QStringLiteral("qryTotal"), QString::fromLatin1(kTotal).arg(kind.items, kind.key));
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));

    btnNovo = HeaderButton("btnNovo", QStringLiteral("Novo"), 0);
    // These two buttons are made only for custody, which is why setOpen tests btnAlterar before
    // touching either.
    if (m_setup.custody) {
        btnAlterar = HeaderButton("btnAlterar", QStringLiteral("Alterar"), 1);
        btnExcluir = HeaderButton("btnExcluir", QStringLiteral("Excluir"), 4);
    }
    btnSalvar = HeaderButton("btnSalvar", QStringLiteral("Salvar"), 2);
    btnCancelar = HeaderButton("btnCancelar", QStringLiteral("Cancelar"), 3);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);

    DBText1 = shown(label("DBText1"), 70);
    DBText1->setMaximumWidth(110);
    edtNumBanco = new QLineEdit(this);
    edtNumBanco->setObjectName(QStringLiteral("edtNumBanco"));
    // Digits only, nine at most. An empty field also passes, and edtNumBancoExit turns it into 0.
    edtNumBanco->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,9}")), edtNumBanco));
    DBText7 = shown(label("DBText7"), 260);
    edtAgencia = new QLineEdit(this);
    edtAgencia->setObjectName(QStringLiteral("edtAgencia"));
    edtAgencia->setMaxLength(8);
    setCharCase(edtAgencia, CharCase::Upper);
    edtContaCorrente = new QLineEdit(this);
    edtContaCorrente->setObjectName(QStringLiteral("edtContaCorrente"));
    edtContaCorrente->setMaxLength(10);
    setCharCase(edtContaCorrente, CharCase::Upper);
    edtData = new platform::DateEdit(this);
    edtData->setObjectName(QString::fromLatin1(m_setup.dateField));
    DBText4 = shown(label("DBText4"), 70);
    DBText5 = shown(label("DBText5"), 160);

    edtCodigo = new QLineEdit(QStringLiteral("0"), this);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    // Eighteen digits stay below the 64-bit limit of 9223372036854775807, so toLongLong cannot
    // overflow on what is typed here.
    edtCodigo->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,18}")), edtCodigo));
    DBText6 = shown(label("DBText6"), 260);
    DBText8 = shown(label("DBText8"), 60);
    DBText9 = shown(label("DBText9"), 100);
    DBText10 = shown(label("DBText10"), 90);
    DBText10->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    btnInserir = button("btnInserir", QStringLiteral("Inserir"));

    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryItens,
                        {gridColumn(QStringLiteral("CodRec"), QStringLiteral("Lançamento"), 80),
                         gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 260),
                         gridColumn(QStringLiteral("NumBanco"), QStringLiteral("Nº Banco"), 70),
                         gridColumn(QStringLiteral("NumCheque"), QStringLiteral("Nº Cheque"), 90),
                         gridColumn(QStringLiteral("Valor"), QStringLiteral("Valor"), 90, kMoney)});
    // With this policy the grid builds its right-click menu from its own actions, so adding the
    // action is enough to offer it.
    if (m_setup.custody) {
        DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
        ExcluirItem1 = new QAction(QStringLiteral("Excluir Item"), DBGrid1);
        ExcluirItem1->setObjectName(QStringLiteral("ExcluirItem1"));
        DBGrid1->addAction(ExcluirItem1);
    }
    DBText2 = shown(label("DBText2"), 60);
    DBText3 = shown(label("DBText3"), 100);
    for (QLabel *l : {DBText2, DBText3})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void ChequeBatchWindow::layOut()
{
    setClientSize(700, 520);
    // The custody buttons go between Novo and Salvar, so the list is built in steps to keep the
    // order the same for both layouts.
    QList<QPushButton *> commands{btnNovo};
    if (m_setup.custody)
        commands << btnAlterar << btnExcluir;
    LayOutHeaderButtons(commands << btnSalvar << btnCancelar << btnSair);
    edtNumBanco->setMaximumWidth(80);
    edtCodigo->setMaximumWidth(110);
    edtAgencia->setMaximumWidth(110);
    edtContaCorrente->setMaximumWidth(130);
    using namespace layout;
    VBox{
        Form{{u"Código:", DBText1, u"Cód. Usuário:", DBText4},
             {u"Num. Banco:", HBox{edtNumBanco, DBText7}, u"Usuário......:", DBText5},
             {u"Agência:", edtAgencia, u"Conta Corrente:", edtContaCorrente},
             {u"Dt. Deposito:", edtData},
             {u"Lançamento:", HBox{edtCodigo, btnInserir, Stretch{}}},
             {u"Cliente:", DBText6},
             {u"Nº Banco", HBox{DBText8, u"Nº Cheque", DBText9, u"Valor", DBText10, Stretch{}}}},
        DBGrid1,
        HBox{Stretch{}, u"Quantidade:", DBText2, u"Total:", DBText3},
    }
        .attachTo(Panel2);
}

void ChequeBatchWindow::connectHandlers()
{
    onClick(btnNovo, &ChequeBatchWindow::btnNovoClick);
    onClick(btnSalvar, &ChequeBatchWindow::btnSalvarClick);
    onClick(btnCancelar, &ChequeBatchWindow::btnCancelarClick);
    onClick(btnSair, &ChequeBatchWindow::btnSairClick);
    onClick(btnInserir, &ChequeBatchWindow::btnInserirClick);
    if (ExcluirItem1)
        connect(ExcluirItem1, &QAction::triggered, this,
                [this] { platform::guarded([this] { ExcluirItem1Click(); }); });
    // Focus changes have no signal on these widgets that carries the reason, so eventFilter
    // watches them instead.
    for (QWidget *field : {static_cast<QWidget *>(edtNumBanco), static_cast<QWidget *>(edtData),
                           static_cast<QWidget *>(edtCodigo)})
        field->installEventFilter(this);
}

// A box or another window taking the focus is no exit: the field is left
// only for another control of this window.
bool ChequeBatchWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Without an open batch there is nothing to look up, so leaving a field then reads nothing and
    // asks nothing.
    if (event->type() == QEvent::FocusOut && m_batch != 0) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // In custody, leaving the date also repeats the bank lookup; in the other layout
            // leaving the date runs no step.
            if (watched == edtNumBanco || (watched == edtData && m_setup.custody))
                runExitStep(static_cast<QWidget *>(watched), [this] { edtNumBancoExit(); });
            else if (watched == edtCodigo)
                runExitStep(edtCodigo, [this] { edtCodigoExit(); });
        }
    }
    // The event is passed on whether or not a step ran, so the field still does its own handling
    // of the lost focus.
    return TfrmModelo::eventFilter(watched, event);
}

// Switches the window between its two states: closed, with Novo and Sair available, and open, with
// the fields, Salvar and Cancelar available. It changes only what is enabled; callers set m_batch
// and clear the data themselves.
void ChequeBatchWindow::setOpen(bool open)
{
    btnNovo->setEnabled(!open);
    btnSair->setEnabled(!open);
    btnSalvar->setEnabled(open);
    btnCancelar->setEnabled(open);
    if (btnAlterar) {
        btnAlterar->setEnabled(false);
        btnExcluir->setEnabled(false);
    }
    for (QWidget *field : {static_cast<QWidget *>(edtNumBanco), static_cast<QWidget *>(edtAgencia),
                           static_cast<QWidget *>(edtContaCorrente),
                           static_cast<QWidget *>(edtData), static_cast<QWidget *>(edtCodigo)})
        field->setEnabled(open);
    // An open batch is not enough for Inserir: a cheque must have been read too. Callers that drop
    // the cheque call clearCheque before this, or the button would follow the old one.
    btnInserir->setEnabled(open && qryCheque->Active() && !qryCheque->IsEmpty());
    if (ExcluirItem1)
        ExcluirItem1->setEnabled(open);
}

bool ChequeBatchWindow::ask(const QString &question)
{
    return platform::Ask(this, question, platform::titles::Atencao);
}

void ChequeBatchWindow::warn(const QString &text, Icon icon)
{
    platform::MessageBox(this, {.text = text, .title = platform::titles::Atencao, .icon = icon});
}

void ChequeBatchWindow::btnNovoClick()
{
    // The batch's day as openBatch stores it, the server's; the clerk may change it.
    const QDate today = platform::ServerClock::today();
    // The day is asked for first, so a failure there leaves no batch stored. If openBatch throws,
    // m_batch keeps its value and the window stays closed to typing.
    m_batch = finance::cheques::openBatch(*m_setup.kind);
    // Stored: the window opens on it before anything more is read, so a
    // connection lost at the reads below leaves it on the batch it stored.
    DBText1->setText(QString::number(m_batch));
    DBText4->setText(CurrentUserCode);
    DBText5->setText(CurrentLogin);
    edtNumBanco->clear();
    DBText7->clear();
    qryBanco->Close();
    edtAgencia->clear();
    edtContaCorrente->clear();
    edtData->setDate(today);
    edtCodigo->setText(QStringLiteral("0"));
    // Must come before setOpen, which would enable Inserir for a cheque left from an earlier
    // batch.
    clearCheque();
    setOpen(true);
    edtNumBanco->setFocus();
    refreshItems();
}

// Looks up the bank typed and shows its name. A bank picked from the search list comes back
// through this same method, so it is read and checked like a typed one. Answering No leaves
// qryBanco open but empty, which btnInserirClick refuses.
void ChequeBatchWindow::edtNumBancoExit()
{
    // An empty field becomes 0 and is looked up like any other number, so leaving it blank can
    // also bring up the question below.
    if (edtNumBanco->text().trimmed().isEmpty())
        edtNumBanco->setText(QStringLiteral("0"));
    qryBanco->Close();
    qryBanco->bind(QStringLiteral("codbanco"), edtNumBanco->text().toLongLong());
    qryBanco->Open();
    DBText7->setText(qryBanco->FieldByName(QStringLiteral("banco")).AsString());
    if (qryBanco->IsEmpty() &&
        ask(QStringLiteral("Não foi encontrado este banco. Deseja procurar em uma lista?")))
        openSearch(m_setup.bankSearch, edtNumBanco, [this] { edtNumBancoExit(); });
}

// Closes the query as well as clearing the labels, because setOpen and btnInserirClick judge by
// the query whether there is a cheque.
void ChequeBatchWindow::clearCheque()
{
    qryCheque->Close();
    for (QLabel *l : {DBText6, DBText8, DBText9, DBText10})
        l->clear();
    btnInserir->setEnabled(false);
}

void ChequeBatchWindow::edtCodigoExit()
{
    if (edtCodigo->text().trimmed().isEmpty())
        edtCodigo->setText(QStringLiteral("0"));
    // "Inserir" stays enabled while the cheque is read, and is disabled only
    // when none is found: a click on it that left the field inserts the
    // cheque just typed, as Tab and then the click do.
    qryCheque->Close();
    // The same labels clearCheque empties, cleared here directly because calling it would disable
    // Inserir before the read.
    for (QLabel *l : {DBText6, DBText8, DBText9, DBText10})
        l->clear();
    qryCheque->bind(QStringLiteral("codrec"), edtCodigo->text().toLongLong());
    qryCheque->Open();
    if (qryCheque->IsEmpty()) {
        clearCheque();
    } else {
        const auto text = [this](const char *field) {
            return qryCheque->FieldByName(QString::fromLatin1(field)).AsString();
        };
        DBText6->setText(text("cliente"));
        DBText8->setText(text("numbanco"));
        DBText9->setText(text("numcheque"));
        DBText10->setText(platform::FormatFloat(
            kMoney, qryCheque->FieldByName(QStringLiteral("vlliq")).AsMoney()));
        btnInserir->setEnabled(true);
        // Leaves here when a cheque was found, so the question below is put only when none was. A
        // cheque picked from the list runs this method again from the start.
        return;
    }
    if (ask(QStringLiteral("Não foi encontrado esse cheque. Deseja procurar em uma lista?")))
        openSearch(m_setup.chequeSearch, edtCodigo, [this] { edtCodigoExit(); });
}

void ChequeBatchWindow::btnInserirClick()
{
    // The bank is required before any cheque goes in, although it is not passed to addToBatch; it
    // is stored with the header on saving. Active is tested first because the query is closed
    // until the field has been left once.
    if (!qryBanco->Active() || qryBanco->IsEmpty())
        return warn(QStringLiteral("Não foi encontrado banco. Por favor, informe o banco "));
    if (!qryCheque->Active() || qryCheque->IsEmpty())
        return warn(QStringLiteral("Por favor digite um cheque válido."));
    try {
        // The cheque at the value shown beside its code.
        finance::cheques::addToBatch(
            *m_setup.kind, m_batch,
            platform::sql::RowAsRead::of(*qryCheque, QStringLiteral("contasreceber"), QStringLiteral("codrec"))
                .figure(QStringLiteral("vlliq"), QStringLiteral("O valor do cheque")));
    } catch (const finance::cheques::MoveRefused &refused) {
        // A refusal leaves the cheque on screen and the batch open, so the clerk can go on with
        // another code.
        warn(refused.refusal().text, refused.refusal().icon);
    } catch (const platform::sql::RowChanged &changed) {
        // The cheque shown as it now is, its code kept for another Inserir.
        edtCodigoExit();
        // Shown after the new read. If the cheque can no longer go on a batch, that read finds
        // none and asks about the search list before this message appears.
        warn(changed.message());
    }
    // Reached after a success and after either caught failure, so the grid and totals follow what
    // is stored in each case.
    refreshItems();
}

void ChequeBatchWindow::ExcluirItem1Click()
{
    // The grid keeps its rows after a save, so a listed line does not prove that a batch is open;
    // m_batch has to be tested as well.
    if (m_batch == 0 || !qryItens->Active() || qryItens->IsEmpty())
        return;
    if (!ask(QStringLiteral("Deseja realmente excluir este cheque?")))
        return;
    // Only the line as the grid shows it: one another desk changed meanwhile
    // is told, kept, and shown as it now is.
    try {
        // The alias i must match the one in kItems. The value goes along as the grid read it, and
        // its label carries the cheque number so that a message can say which cheque changed.
        finance::cheques::removeFromBatch(
            *m_setup.kind, m_batch,
            platform::sql::RowAsRead::of(*qryItens, m_setup.kind->items, QStringLiteral("CodItem"),
                                         QStringLiteral("i"))
                .figure(QStringLiteral("Valor"),
                        QStringLiteral("O valor do cheque %1")
                            .arg(qryItens->FieldByName(QStringLiteral("NumCheque")).AsString().trimmed())));
    } catch (const platform::sql::RowChanged &changed) {
        // The list is read again before the message, so the grid behind the box already shows the
        // current lines.
        refreshItems();
        warn(changed.message());
        return;
    } catch (const finance::cheques::MoveRefused &refused) {
        refreshItems();
        warn(refused.refusal().text, refused.refusal().icon);
        return;
    }
    refreshItems();
}

// Reads the lines and the totals again for the batch in m_batch. Both queries are closed and
// reopened together, so the count and sum match the list: cheques of 100.00 and 250.50 give a
// quantity of 2 and a total of 350.50, whatever line is highlighted.
void ChequeBatchWindow::refreshItems()
{
    for (platform::Query *q : {qryItens, qryTotal}) {
        q->Close();
        q->bind(QStringLiteral("lote"), m_batch);
        q->Open();
    }
    // No test for an empty result is needed, since kTotal returns its row even for a batch without
    // cheques.
    DBText2->setText(qryTotal->FieldByName(QStringLiteral("Qtde")).AsString());
    DBText3->setText(
        platform::FormatFloat(kMoney, qryTotal->FieldByName(QStringLiteral("Total")).AsMoney()));
}

void ChequeBatchWindow::btnCancelarClick()
{
    if (!ask(QStringLiteral("Deseja realmente cancelar esta operação?")))
        return;
    // Runs while m_batch still holds the number. If it throws, the lines below are skipped and the
    // batch stays open on screen, so cancelling can be tried again.
    finance::cheques::cancelBatch(*m_setup.kind, m_batch);
    // From here the window may close, and leaving a field no longer starts a lookup.
    m_batch = 0;
    for (platform::Query *q : {qryBanco, qryItens, qryTotal})
        q->Close();
    clearCheque();
    for (QLabel *l : {DBText1, DBText4, DBText5, DBText7, DBText2, DBText3})
        l->clear();
    setOpen(false);
}

// Saves the batch with the header fields as typed. Only this step sends the bank, branch, account
// and date to the batch; the cheques were already added one by one by Inserir.
void ChequeBatchWindow::btnSalvarClick()
{
    if (!ask(m_setup.saveQuestion))
        return;
    const finance::HolderLog log = finance::HolderLog::forEveryUser();
    const finance::cheques::BatchHeader header{.numBanco = edtNumBanco->text().toLongLong(),
                                               .agencia = edtAgencia->text(),
                                               .contaCorrente = edtContaCorrente->text(),
                                               .date = edtData->date()};
    try {
        // Saved as the batch shows it: its total and its cheques as listed.
        const platform::Money total = qryTotal->Active() && !qryTotal->IsEmpty()
                                          ? qryTotal->FieldByName(QStringLiteral("Total")).AsMoney()
                                          : platform::Money();
        // The total passed is the one on screen, or zero if qryTotal is not open, as after a
        // connection lost while btnNovoClick was reading the items.
        finance::cheques::saveBatch(*m_setup.kind, m_batch, header, log, total);
    } catch (const finance::cheques::MoveRefused &refused) {
        // The refused batch stays open, and reading it again shows its present lines and total,
        // which the next Salvar will send.
        refreshItems();
        return warn(refused.refusal().text, refused.refusal().icon);
    }
    // Unlike cancelling, saving leaves the header, the list and the totals on screen, so the clerk
    // still sees the batch just saved. They are replaced at the next Novo.
    m_batch = 0;
    clearCheque();
    setOpen(false);
}

void ChequeBatchWindow::btnSairClick()
{
    // Goes through closeEvent, so the check for an open batch is made there and not here.
    close();
}

void ChequeBatchWindow::closeEvent(QCloseEvent *event)
{
    if (m_batch != 0) {
        // Ignoring the event keeps the window open. Otherwise the batch would stay stored, neither
        // saved nor cancelled, with its number gone from the screen.
        event->ignore();
        warn(QStringLiteral("Salve ou cancele o lote antes de sair."));
        return;
    }
    TfrmModelo::closeEvent(event);
}

// Esc in a Qt dialog calls reject and not close, so the check in closeEvent is repeated here.
// Without it, Esc could dismiss the window with a batch still open.
void ChequeBatchWindow::reject()
{
    if (m_batch != 0) {
        warn(QStringLiteral("Salve ou cancele o lote antes de sair."));
        return;
    }
    TfrmModelo::reject();
}
