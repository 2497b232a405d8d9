/*
 * Enters a customer credit by hand or corrects one that is still open. The window is either at
 * rest or entering, and setEntering switches the buttons and fields between the two. Novo appends
 * a record to tblCredCli and Alterar edits the one shown; Salvar checks the record's fields and
 * posts it, Cancelar drops the changes. showCredit loads a credit and readCustomer finds the name
 * for its code, setting m_customerFound, which the save depends on. m_changing tells the check
 * that runs inside Post whether an existing credit is being changed, and m_closedMeanwhile carries
 * that check's answer back to btnSalvarClick.
 */
#include "finance/credit/tfrmlanccredcliavulso.h"

#include "app/charcase.h"
#include "app/formlayout.h"
#include "app/logincontext.h"
#include "app/searchpick.h"
#include "app/windownames.h"
#include "finance/credit/creditboxes.h"
#include "finance/credit/customercredit.h"
#include "finance/payroll/fieldexits.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/typednumber.h"
#include "platform/windowregistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

using finance::credit::shownValue;
using finance::credit::warn;
using finance::credit::yes;

namespace {

constexpr auto kCredit = "select * from credcli where CodCred = :codcred";
constexpr auto kCustomer = "select codcli, cliente from cadcliente where codcli = :codcli";
// A billing or a reversal that closed the credit while it was being changed
// wins: the change is not written.
constexpr auto kStillAvailable =
    "select DtBaixaCredito from credcli where CodCred = :codcred for update";
} // namespace

TfrmLancCredCliAvulso::TfrmLancCredCliAvulso(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(u"frmLancCredCliAvulso"_s);
    setWindowTitle(u"Lançamento de Crédito de Cliente Avulso"_s);
    // showCredit and setEntering below use the table, the label and the buttons, so they can run
    // only after the controls have been created.
    createControls();
    layOut();
    connectHandlers();
    showCredit(-1); // no credit shown until one is typed or picked
    setEntering(false);
}

void TfrmLancCredCliAvulso::createControls()
{
    tblCredCli = dataset(u"tblCredCli"_s, QString::fromLatin1(kCredit));
    tblCredCli->setUpdateTable(u"credcli"_s, u"CodCred"_s);
    tblCredCli->setDisplayFormat(u"valor"_s, u"##,##0.00"_s);
    // Money to the cent, as every amount typed; a value below zero is read
    // and then refused at the save in the words of the other checks.
    tblCredCli->setTypedNumber(u"valor"_s, {.decimals = 2, .negative = true});
    // Asked under the row's lock before anything is written: a credit used
    // meanwhile is refused in its own words.
    tblCredCli->BeforePost = [this](platform::Query &credit) { return stillAvailable(credit); };
    qryCliente = dataset(u"qryCliente"_s, QString::fromLatin1(kCustomer));
    qryCliente->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"));

    btnNovo = HeaderButton("btnNovo", u"Novo"_s, 0);
    btnAlterar = HeaderButton("btnAlterar", u"Alterar"_s, 1);
    btnSalvar = HeaderButton("btnSalvar", u"Salvar"_s, 2);
    btnCancelar = HeaderButton("btnCancelar", u"Cancelar"_s, 3);
    btnLocaliza = HeaderButton("btnLocaliza", u"Localizar"_s, 7);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);

    // The bound edits write into the fields of tblCredCli, which is why the save checks read the
    // fields and not the edits. lblCliente is the exception: the name is not part of the credit,
    // so readCustomer sets it by hand.
    edtValor = boundEdit("edtValor", tblCredCli, u"valor"_s);
    edtValor->setMaximumWidth(120);
    edtCodCli = boundEdit("edtCodCli", tblCredCli, u"CodCli"_s);
    edtCodCli->setMaximumWidth(90);
    lblCliente = shownValue(label("lblCliente"), 320);
    edtHistorico = boundEdit("edtHistorico", tblCredCli, u"Historico"_s, 100);
    setCharCase(edtHistorico, CharCase::Upper);
    edtHistorico->setMinimumWidth(420);
    lblUsuario = shownValue(boundLabel("lblUsuario", tblCredCli, u"usuario"_s), 160);
    lblDtLancamento = shownValue(boundLabel("lblDtLancamento", tblCredCli, u"dtlancamento"_s), 100);
    lblCodCred = shownValue(boundLabel("lblCodCred", tblCredCli, u"CodCred"_s), 100);
}

void TfrmLancCredCliAvulso::layOut()
{
    setClientSize(640, 300);
    LayOutHeaderButtons({btnNovo, btnAlterar, btnSalvar, btnCancelar, btnLocaliza, btnSair});
    using namespace layout;
    VBox{Form{{u"Cód. Crédito:", HBox{lblCodCred, Stretch{}}},
              {u"Valor:", edtValor},
              {u"Cód. Cliente:", HBox{edtCodCli, lblCliente}},
              {u"Histórico:", edtHistorico},
              {u"Usuário:", HBox{lblUsuario, Stretch{}}},
              {u"Dt. Lançamento:", HBox{lblDtLancamento, Stretch{}}}},
         Stretch{}}
        .attachTo(Panel2);
}

void TfrmLancCredCliAvulso::connectHandlers()
{
    onClick(btnNovo, &TfrmLancCredCliAvulso::btnNovoClick);
    onClick(btnSalvar, &TfrmLancCredCliAvulso::btnSalvarClick);
    onClick(btnCancelar, &TfrmLancCredCliAvulso::btnCancelarClick);
    onClick(btnSair, &TfrmLancCredCliAvulso::btnSairClick);
    onClick(btnAlterar, &TfrmLancCredCliAvulso::btnAlterarClick);
    onClick(btnLocaliza, &TfrmLancCredCliAvulso::btnLocalizaClick);
    auto *exits = new FieldExits(this);
    exits->add(edtCodCli, [this] { edtCodCliExit(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

// Sair, Novo and Localizar are off while entering, so a started entry ends through Salvar or
// Cancelar. Alterar is switched off in both states and only showCredit switches it on. Where it
// should end up enabled, showCredit therefore has to be called after this method.
void TfrmLancCredCliAvulso::setEntering(bool entering)
{
    btnNovo->setEnabled(!entering);
    btnSair->setEnabled(!entering);
    btnLocaliza->setEnabled(!entering);
    btnAlterar->setEnabled(false);
    btnSalvar->setEnabled(entering);
    btnCancelar->setEnabled(entering);
    for (QWidget *w : std::initializer_list<QWidget *>{edtValor, edtCodCli, edtHistorico})
        w->setEnabled(entering);
}

void TfrmLancCredCliAvulso::btnNovoClick()
{
    // Read before the window turns to entering: a connection lost at either
    // leaves it as it was, Novo to be pressed again.
    const QDateTime now = platform::ServerClock::now(); // shown, never typed
    // Empties the table first, so the new record is appended to an empty result. Cancelling it
    // later leaves the table empty again, which btnCancelarClick uses to tell a new credit from a
    // changed one.
    showCredit(-1);
    setEntering(true);
    m_changing = false;
    tblCredCli->Append();
    // Fills the fields the user does not type: the mark, the date and time from the server clock,
    // and the login.
    const auto set = [this](const char *field, const QVariant &value) {
        tblCredCli->FieldByName(QString::fromLatin1(field)).setValue(value);
    };
    set("Avulso", u"S"_s);
    set("dtlancamento", now.date());
    set("hrlancamento", now.time());
    set("usuario", CurrentLogin);
    set("codusuario", CurrentUserCode.toLongLong());
    qryCliente->Close();
    lblCliente->clear();
    // showCredit does not reset this flag when it finds no credit, so it is done here. Otherwise
    // the customer of the credit shown before would still count as found.
    m_customerFound = false;
    edtValor->setFocus();
}

// Takes the code from the credit's field, not from the edit, so the name belongs to the value that
// would be saved. It sets the label and m_customerFound together to keep them in step.
void TfrmLancCredCliAvulso::readCustomer()
{
    qryCliente->Close();
    qryCliente->bind(u"codcli"_s, tblCredCli->FieldByName(u"CodCli"_s).value());
    qryCliente->Open();
    m_customerFound = !qryCliente->IsEmpty();
    lblCliente->setText(qryCliente->FieldByName(u"cliente"_s).AsString());
}

// An empty code is stored as 0. A code without a customer opens the search, whose callback is this
// same method, so a picked code is looked up like a typed one.
void TfrmLancCredCliAvulso::edtCodCliExit()
{
    platform::Field &code = tblCredCli->FieldByName(u"CodCli"_s);
    if (edtCodCli->text().trimmed().isEmpty())
        code.setValue(0);
    readCustomer();
    if (!m_customerFound)
        openSearch(windows::TfrmProcCli3, edtCodCli, [this] { edtCodCliExit(); });
}

void TfrmLancCredCliAvulso::btnSalvarClick()
{
    // The checks below read the record's fields, so input that was not accepted has to end the
    // save before them.
    if (!tblCredCli->inputAccepted())
        return;
    platform::Field &history = tblCredCli->FieldByName(u"Historico"_s);
    // Counted without the blanks at either end: "DEVOLUCAO" has 9 characters and is refused,
    // "DEVOLUCOES" has 10 and passes.
    if (history.AsString().trimmed().size() < 10) {
        warn(u"Por favor, informe o histórico deste lançamento."_s, this);
        return;
    }
    // A credit is money owed to the customer: a value below zero is no credit.
    if (tblCredCli->FieldByName(u"valor"_s).AsMoney() <= platform::Money()) {
        warn(u"Por favor, informe um valor para este lançamento."_s, this);
        return;
    }
    // The name shown must be the one of the code about to be saved.
    if (tblCredCli->FieldByName(u"CodCli"_s).AsInteger() != 0)
        readCustomer();
    // Code 0 is tested by itself because the lookup above is skipped for it and m_customerFound
    // may still hold an earlier answer.
    if (tblCredCli->FieldByName(u"CodCli"_s).AsInteger() == 0 || !m_customerFound) {
        warn(u"Por favor, informe um cliente para este lançamento."_s, this);
        return;
    }
    if (!yes(u"Deseja salvar este crédito agora?"_s, this))
        return;
    // stillAvailable sets this during Post. Cleared first, it lets a Post that fails for another
    // reason be told apart: then the window stays in entering with the typed values.
    m_closedMeanwhile = false;
    if (!tblCredCli->Post()) {
        if (m_closedMeanwhile) {
            // The "-" is passed where btnAlterarClick passes the closing date, so both places
            // refuse in the same words. The result is used without a test, so creditEditRefusal
            // must keep returning a text for it.
            warn(*finance::credit::creditEditRefusal(u"-"_s), this);
            // The order matters: the edit is dropped, the window goes back to rest, and then the
            // credit is read again as it now is. With showCredit last, Alterar matches the credit
            // found.
            tblCredCli->Cancel();
            setEntering(false);
            showCredit(tblCredCli->FieldByName(u"CodCred"_s).AsInteger());
        }
        return;
    }
    setEntering(false);
}

bool TfrmLancCredCliAvulso::stillAvailable(platform::Query &credit)
{
    if (!m_changing)
        return true; // a new credit
    // Runs on the credit's own connection, so the row lock taken by "for update" belongs to the
    // session that writes. Held by another connection, the lock would block that very write.
    platform::Query check(nullptr, credit.connection());
    check.setSql(QString::fromLatin1(kStillAvailable));
    check.bind(u"codcred"_s, credit.FieldByName(u"CodCred"_s).value());
    check.Open();
    // A deleted row counts as closed too. It is tested first, so the date is read only when there
    // is a row.
    m_closedMeanwhile = check.IsEmpty() || !check.FieldByName(u"DtBaixaCredito"_s).IsNull();
    return !m_closedMeanwhile;
}

void TfrmLancCredCliAvulso::btnCancelarClick()
{
    if (!yes(u"Deseja realmente cancelar esta operação?"_s, this))
        return;
    tblCredCli->Cancel();
    setEntering(false);
    // After cancelling a new credit the table is empty and the name goes. After cancelling a
    // change the old customer code is back, so its name is looked up again.
    if (tblCredCli->IsEmpty())
        lblCliente->clear();
    else
        readCustomer();
}

void TfrmLancCredCliAvulso::btnSairClick()
{
    tblCredCli->Close();
    close();
}

void TfrmLancCredCliAvulso::btnLocalizaClick()
{
    platform::OpenWindowWith(windows::TfrmProcCredito, this,
                             SearchTarget{.fill = [this](const QVariant &codcred) {
                                 showCredit(codcred.toLongLong());
                                 return true;
                             }});
}

void TfrmLancCredCliAvulso::showCredit(qint64 codcred)
{
    // Read again in place: a read that fails (a connection lost) leaves the
    // credit shown and the buttons that go with it.
    tblCredCli->bind(u"codcred"_s, codcred);
    tblCredCli->Refresh();
    if (tblCredCli->IsEmpty()) {
        qryCliente->Close();
        lblCliente->clear();
        btnAlterar->setEnabled(false);
        return;
    }
    readCustomer();
    btnAlterar->setEnabled(true);
}

// Only a credit still available is corrected: one a billing used or that was
// reversed has already moved its money.
void TfrmLancCredCliAvulso::btnAlterarClick()
{
    // The code is kept and the credit read again, so the test below judges the row as it is now
    // and not as it was when picked. If it was deleted in the meantime, showCredit has already
    // cleared the window.
    const qint64 codcred = tblCredCli->FieldByName(u"CodCred"_s).AsInteger();
    showCredit(codcred);
    if (tblCredCli->IsEmpty())
        return;
    if (auto refusal = finance::credit::creditEditRefusal(
            tblCredCli->FieldByName(u"DtBaixaCredito"_s).AsString())) {
        warn(*refusal, this);
        return;
    }
    setEntering(true);
    // Makes stillAvailable check the row again at the save, since the credit can be closed while
    // the user is still typing.
    m_changing = true;
    tblCredCli->Edit();
    edtValor->setFocus();
}

TARVELO_REGISTER_WINDOW(TfrmLancCredCliAvulso)
