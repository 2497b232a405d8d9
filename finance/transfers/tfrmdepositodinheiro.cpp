/*
 * Enters a deposit of cash and, on saving, books it as money moved between two own places.
 * btnNovoClick() stores a bare row first, which gives the deposit its number, and leaves it in
 * edit; the exit steps of the code fields look up the names. btnSalvarClick() checks both places
 * and the transfers' account and posts, and writeMoves(), run inside that post, adds the two
 * movements. btnCancelarClick() deletes the row stored at the start. setEntering() switches
 * buttons and fields between entry and rest.
 */
#include "finance/transfers/tfrmdepositodinheiro.h"

#include "app/fieldkit.h"
#include "app/charcase.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/logincontext.h"
#include "app/parameters.h"
#include "core/finance/moneyplaces.h"
#include "app/windownames.h"
#include "finance/transfers/moneymoves.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::Button;
using platform::Icon;

namespace {

constexpr auto kDeposit = "select * from depositodinheiro where CodDeposito = :codigo";
// Origin and destination are looked up among the own places of cadbanco, the bank number in the
// list bancos. Both queries return codbanco and banco, so labels and exit steps work alike for
// either.
constexpr auto kOwnBank = "select codbanco, banco from cadbanco where codbanco = :codigo";
constexpr auto kBankList = "select codbanco, banco from bancos where codbanco = :codigo";
constexpr auto kDrop = "delete from depositodinheiro where CodDeposito = :codigo";


bool yes(const QString &question, QWidget *parent)
{
    return platform::Ask(parent, question, platform::titles::Atencao, platform::Preset::No);
}

} // namespace

// The call to setEntering() touches the buttons and fields, so it comes after createControls().
// The window starts outside entry, with Novo and Sair enabled.
TfrmDepositoDinheiro::TfrmDepositoDinheiro(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmDepositoDinheiro"));
    setWindowTitle(QStringLiteral("Depósito em Dinheiro"));
    createControls();
    layOut();
    connectHandlers();
    setEntering(false);
}

void TfrmDepositoDinheiro::createControls()
{
    tblDeposito = dataset(QStringLiteral("tblDeposito"), QString::fromLatin1(kDeposit));
    tblDeposito->setUpdateTable(QStringLiteral("depositodinheiro"), QStringLiteral("CodDeposito"));
    // Ties the movements to the deposit's save: posting the row calls writeMoves() before the
    // commit. btnNovoClick() takes this hook off for its first store.
    tblDeposito->BeforeCommit = [this](platform::Query &deposit) { return writeMoves(deposit); };
    qryBanco = dataset(QStringLiteral("qryBanco"), QString::fromLatin1(kBankList));
    qryBanco->setShownRows(QStringLiteral("bancos"), QStringLiteral("codbanco"));
    qryOrigem = dataset(QStringLiteral("qryOrigem"), QString::fromLatin1(kOwnBank));
    qryOrigem->setShownRows(QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
    qryDestino = dataset(QStringLiteral("qryDestino"), QString::fromLatin1(kOwnBank));
    qryDestino->setShownRows(QStringLiteral("cadbanco"), QStringLiteral("codbanco"));

    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    btnNovo = HeaderButton("btnNovo", QStringLiteral("Novo"), 0);
    btnSalvar = HeaderButton("btnSalvar", QStringLiteral("Salvar"), 2);
    btnCancelar = HeaderButton("btnCancelar", QStringLiteral("Cancelar"), 3);
    lblCodigo = boundLabel("lblCodigo", tblDeposito, QStringLiteral("CodDeposito"));
    edtNumBanco = boundEdit("edtNumBanco", tblDeposito, QStringLiteral("NumBanco"));
    edtAgencia = boundEdit("edtAgencia", tblDeposito, QStringLiteral("Agencia"), 8);
    setCharCase(edtAgencia, CharCase::Upper);
    edtContaCorrente = boundEdit("edtContaCorrente", tblDeposito, QStringLiteral("ContaCorrente"), 10);
    setCharCase(edtContaCorrente, CharCase::Upper);
    edtDtDeposito = new platform::DateEdit(this);
    edtDtDeposito->setObjectName(QStringLiteral("edtDtDeposito"));
    new platform::EditBinder(edtDtDeposito, tblDeposito, QStringLiteral("DtDeposito"));
    edtValor = boundEdit("edtValor", tblDeposito, QStringLiteral("Valor"));
    decimalField(edtValor, platform::TypedNumber::amount());
    edtOrigem = boundEdit("edtOrigem", tblDeposito, QStringLiteral("CodBancoOrig"));
    edtDestino = boundEdit("edtDestino", tblDeposito, QStringLiteral("CodBancoDest"));
    edtHistorico = boundEdit("edtHistorico", tblDeposito, QStringLiteral("Historico"), 150);
    setCharCase(edtHistorico, CharCase::Upper);
    lblCodUsuario = boundLabel("lblCodUsuario", tblDeposito, QStringLiteral("CodUsuario"));
    lblUsuario = boundLabel("lblUsuario", tblDeposito, QStringLiteral("Usuario"));
    const auto shown = [this](const char *name, platform::Query *lookup) {
        QLabel *l = boundLabel(name, lookup, QStringLiteral("banco"));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(260);
        return l;
    };
    lblBanco = shown("lblBanco", qryBanco);
    lblOrigem = shown("lblOrigem", qryOrigem);
    lblDestino = shown("lblDestino", qryDestino);
    for (QLineEdit *e : {edtNumBanco, edtAgencia, edtContaCorrente, edtValor, edtOrigem, edtDestino})
        e->setMaximumWidth(110);
    edtHistorico->setMinimumWidth(380);
}

void TfrmDepositoDinheiro::layOut()
{
    setClientSize(600, 360);
    LayOutHeaderButtons({btnSair, btnNovo, btnSalvar, btnCancelar});
    using namespace layout;
    VBox{Form{{u"Código:", lblCodigo},
              {u"Num. Banco:", HBox{edtNumBanco, lblBanco}},
              {u"Agência:", edtAgencia},
              {u"Conta Corrente:", edtContaCorrente},
              {u"Dt. Deposito:", edtDtDeposito},
              {u"Valor", edtValor},
              {u"Banco/Caixa Origem:", HBox{edtOrigem, lblOrigem}},
              {u"Banco/Caixa Destino:", HBox{edtDestino, lblDestino}},
              {u"Historico", edtHistorico},
              {u"Cód. Usuário:", lblCodUsuario},
              {u"Usuário......:", lblUsuario}},
         Stretch{}}
        .attachTo(Panel2);
}

void TfrmDepositoDinheiro::connectHandlers()
{
    onClick(btnSair, &TfrmDepositoDinheiro::btnSairClick);
    onClick(btnNovo, &TfrmDepositoDinheiro::btnNovoClick);
    onClick(btnSalvar, &TfrmDepositoDinheiro::btnSalvarClick);
    onClick(btnCancelar, &TfrmDepositoDinheiro::btnCancelarClick);
    // Ties the end of editing, by Enter or by leaving the field, to its lookup step. A disabled
    // field runs none, so closing the entry brings up no search window.
    const auto exitOf = [this](QLineEdit *field, void (TfrmDepositoDinheiro::*step)()) {
        connect(field, &QLineEdit::editingFinished, this, [this, field, step] {
            if (field->isEnabled())
                runExitStep(field, [this, step] { (this->*step)(); });
        });
    };
    exitOf(edtNumBanco, &TfrmDepositoDinheiro::edtNumBancoExit);
    exitOf(edtOrigem, &TfrmDepositoDinheiro::edtOrigemExit);
    exitOf(edtDestino, &TfrmDepositoDinheiro::edtDestinoExit);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

// The two pairs of buttons are opposites: during entry Salvar and Cancelar answer, and each
// settles the row Novo has already stored. Outside entry the fields are locked, so nothing is
// typed without a row behind it.
void TfrmDepositoDinheiro::setEntering(bool entering)
{
    btnNovo->setEnabled(!entering);
    btnSair->setEnabled(!entering);
    btnSalvar->setEnabled(entering);
    btnCancelar->setEnabled(entering);
    for (QWidget *w : std::initializer_list<QWidget *>{edtNumBanco, edtAgencia, edtContaCorrente, edtDtDeposito,
                                                        edtValor, edtOrigem, edtDestino, edtHistorico})
        w->setEnabled(entering);
}

// The deposit's number comes from the table's own key when its row is
// stored, so two workstations never share one.
void TfrmDepositoDinheiro::btnNovoClick()
{
    // The names found for the previous deposit would otherwise stay beside the new one's fields.
    for (platform::Query *lookup : {qryBanco, qryOrigem, qryDestino})
        lookup->Close();
    tblDeposito->Close();
    // No stored deposit is numbered -1, so the query opens without a row but with its columns, and
    // Append() starts the new one.
    tblDeposito->bind(QStringLiteral("codigo"), -1);
    tblDeposito->Open();
    tblDeposito->Append();
    const auto set = [this](const char *field, const QVariant &value) {
        tblDeposito->FieldByName(QString::fromLatin1(field)).setValue(value);
    };
    // The row is stored at once: dated by the server's clock, the deposit's day
    // the clerk may still change included.
    const QDateTime now = platform::ServerClock::now();
    set("DtDeposito", now.date());
    set("DtReal", now.date());
    set("HrDeposito", now.time());
    set("Usuario", CurrentLogin);
    set("CodUsuario", CurrentUserCode.toLongLong());
    set("Valor", 0);
    set("CodBancoOrig", 0);
    set("CodBancoDest", 0);
    // This first store must book nothing: the value and both places are still 0, and the movements
    // belong to Salvar. The hook is lifted for this one Post() and put back before the result is
    // tested, so a store that returns false leaves it in place too.
    const auto moves = std::exchange(tblDeposito->BeforeCommit, {});
    const bool stored = tblDeposito->Post();
    tblDeposito->BeforeCommit = moves;
    if (!stored)
        return;
    setEntering(true);
    // The stored row goes straight back to edit, so what is typed changes it instead of adding
    // another.
    tblDeposito->Edit();
    edtNumBanco->setFocus();
}

// Looks the bank number up and shows the name found. An emptied field counts as 0 and is looked up
// like any other code. When no bank answers, the clerk may open the search, which is handed this
// same step so that a picked code is looked up too.
void TfrmDepositoDinheiro::edtNumBancoExit()
{
    platform::Field &code = tblDeposito->FieldByName(QStringLiteral("NumBanco"));
    if (edtNumBanco->text().trimmed().isEmpty())
        code.setValue(0);
    qryBanco->Close();
    qryBanco->bind(QStringLiteral("codigo"), code.value());
    qryBanco->Open();
    if (qryBanco->IsEmpty() &&
        yes(QStringLiteral("Não foi encontrado este banco. Deseja procurar em uma lista?"), this))
        openSearch(windows::TfrmProcBanco3, edtNumBanco, [this] { edtNumBancoExit(); });
}

// Works as edtNumBancoExit() but among the own places, and opens the search without asking first.
// btnSalvarClick() later refuses an origin not found there.
void TfrmDepositoDinheiro::edtOrigemExit()
{
    platform::Field &code = tblDeposito->FieldByName(QStringLiteral("CodBancoOrig"));
    if (edtOrigem->text().trimmed().isEmpty())
        code.setValue(0);
    qryOrigem->Close();
    qryOrigem->bind(QStringLiteral("codigo"), code.value());
    qryOrigem->Open();
    if (qryOrigem->IsEmpty())
        openSearch(windows::TfrmProcBanco8, edtOrigem, [this] { edtOrigemExit(); });
}

// The same for the destination, with a query of its own so that both names can stand in the window
// together.
void TfrmDepositoDinheiro::edtDestinoExit()
{
    platform::Field &code = tblDeposito->FieldByName(QStringLiteral("CodBancoDest"));
    if (edtDestino->text().trimmed().isEmpty())
        code.setValue(0);
    qryDestino->Close();
    qryDestino->bind(QStringLiteral("codigo"), code.value());
    qryDestino->Open();
    if (qryDestino->IsEmpty())
        openSearch(windows::TfrmProcBanco9, edtDestino, [this] { edtDestinoExit(); });
}

// Inside the deposit's own save: the row and its two movements are written
// together or not at all.
bool TfrmDepositoDinheiro::writeMoves(platform::Query &deposit)
{
    const auto field = [&](const char *name) -> platform::Field & {
        return deposit.FieldByName(QString::fromLatin1(name));
    };
    // Read again under the save, as another workstation may have changed it.
    const std::optional<qint64> account = finance::transfers::transferAccount(deposit.connection());
    // The exception breaks off the save, since a deposit must not be stored without its movements.
    if (!account)
        throw finance::PlaceRefused(finance::transfers::kNoTransferAccount);
    // The values go in the order of MoneyMove's members. Origin and destination are both QVariant,
    // so swapping them would compile and turn the money round. A deposit of 250.00 from 1 to 5
    // credits 5 and debits 1. The connection is the deposit's own, which puts the movements in its
    // transaction.
    finance::transfers::writeMoneyMove(
        {field("Valor").AsMoney(), field("CodBancoOrig").value(), field("CodBancoDest").value(), *account,
         field("Historico").AsString()},
        deposit.connection());
    return true;
}

// Makes its checks before Post(), so a refusal leaves the window in entry with the typed values
// kept. The order is question, origin, destination, account, and the first that fails ends the
// save.
void TfrmDepositoDinheiro::btnSalvarClick()
{
    if (!tblDeposito->Active() || tblDeposito->IsEmpty())
        return;
    if (!yes(QStringLiteral("Deseja salvar este depósito?"), this))
        return;
    // Money from or to a cash box or account nobody has would leave from,
    // or land in, nowhere.
    const auto own = [this](const char *column) {
        // Asks with a fresh query and the code now in the row, as qryOrigem and qryDestino hold
        // what the last exit step found. The 0 set by btnNovoClick() passes only if cadbanco has a
        // place numbered 0.
        platform::Query bank(nullptr);
        bank.setSql(QString::fromLatin1(kOwnBank));
        bank.bind(QStringLiteral("codigo"), tblDeposito->FieldByName(QString::fromLatin1(column)).value());
        bank.Open();
        return !bank.IsEmpty();
    };
    const auto refuse = [this](const QString &text, QLineEdit *field) {
        platform::Warn(this, text, platform::titles::Atencao);
        field->setFocus();
    };
    if (!own("CodBancoOrig"))
        return refuse(QStringLiteral("Por favor, informe um caixa ou banco cadastrado para o campo Origem."),
                      edtOrigem);
    if (!own("CodBancoDest"))
        return refuse(QStringLiteral("Por favor, informe um caixa ou banco cadastrado para o campo Destino."),
                      edtDestino);
    // The moves are booked on the transfers' account, as the transfer's are.
    if (!finance::transfers::transferAccount()) {
        platform::Warn(this, finance::transfers::kNoTransferAccount, platform::titles::Atencao);
        return;
    }
    if (tblDeposito->State() == platform::DatasetState::Browse)
        tblDeposito->Edit();
    // When the store fails the window stays in entry, and the clerk can correct the deposit or
    // cancel it.
    if (!tblDeposito->Post())
        return;
    setEntering(false);
}

// Cancel() drops what was typed since the row was stored, so the row itself has to be deleted.
// There are no movements to undo, as they are written by Salvar's Post(), after which this button
// is disabled.
void TfrmDepositoDinheiro::btnCancelarClick()
{
    if (!yes(QStringLiteral("Deseja realmente cancelar esta operação?"), this))
        return;
    // Read first, while the dataset still stands on the row.
    const QVariant code = tblDeposito->FieldByName(QStringLiteral("CodDeposito")).value();
    tblDeposito->Cancel();
    platform::Query drop(nullptr);
    drop.setSql(QString::fromLatin1(kDrop));
    drop.bind(QStringLiteral("codigo"), code);
    drop.ExecSQL();
    tblDeposito->Close();
    setEntering(false);
}

void TfrmDepositoDinheiro::btnSairClick()
{
    tblDeposito->Close();
    close();
}

TARVELO_REGISTER_WINDOW(TfrmDepositoDinheiro)
