/*
 * Fills one own-cheque leaf from the payable being typed and hands it back through the launch
 * callback, writing nothing to the database. prepare reads the leaf, Alterar puts it in edit and
 * copies the payable's data over it, and Salvar collects the result, cancels the edit and closes.
 * The window is either idle or editing: idle and btnAlterarClick switch the buttons and Panel2
 * between the two, and Sair is off while editing, so an edit ends through Salvar or Cancelar.
 */
#include "finance/payables/tfrmlanccontaspagar.h"

#include "app/fieldkit.h"
#include "app/formlayout.h"
#include "app/logincontext.h"
#include "app/windownames.h"
#include "platform/data/columntext.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/datetime.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr auto kLeaf = "select * from cadchequeproprio where CodCheque = :codcheque";

} // namespace

TfrmLancContasPagar::TfrmLancContasPagar(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmLancContasPagar"));
    setWindowTitle(QStringLiteral("Lançamentos de Cheques"));
    createControls();
    layOut();
    connectHandlers();
    idle();
}

void TfrmLancContasPagar::createControls()
{
    tblCheque = dataset(QStringLiteral("tblCheque"), QString::fromLatin1(kLeaf));
    // Edited in memory only: the register writes the leaf with the payable.
    tblCheque->setUpdateTable(QStringLiteral("cadchequeproprio"), QStringLiteral("CodCheque"));
    // Alterar is the one place that calls Edit, after the server's date has been read.
    tblCheque->setAutoEdit(false);
    tblCheque->setDisplayFormat(QStringLiteral("Valor"), QStringLiteral("##,##0.00"));
    DBText1 = boundLabel("DBText1", tblCheque, QStringLiteral("NumCheque"));
    DBText2 = boundLabel("DBText2", tblCheque, QStringLiteral("DtPagamento"));
    DBText3 = boundLabel("DBText3", tblCheque, QStringLiteral("UsuarioPagamento"));
    edtValor = boundEdit("edtValor", tblCheque, QStringLiteral("Valor"));
    decimalField(edtValor, platform::TypedNumber::amount());
    // The limits of 200 here and 80 for the payee equal the cuts made in btnAlterarClick, so text
    // filled in and text typed obey the same length.
    edtHistorico = boundEdit("edtHistorico", tblCheque, QStringLiteral("Historico"), 200);
    edtFavorecido = boundEdit("edtFavorecido", tblCheque, QStringLiteral("Favorecido"), 80);
    btnAlterar = HeaderButton("btnAlterar", QStringLiteral("Alterar"), 1);
    btnSalvar = HeaderButton("btnSalvar", QStringLiteral("Salvar"), 2);
    btnCancelar = HeaderButton("btnCancelar", QStringLiteral("Cancelar"), 3);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
}

void TfrmLancContasPagar::layOut()
{
    setClientSize(520, 230);
    LayOutHeaderButtons({btnAlterar, btnSalvar, btnCancelar, btnSair});
    for (QLabel *l : {DBText1, DBText2, DBText3}) {
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(90);
    }
    edtValor->setMaximumWidth(120);
    using namespace layout;
    Form{{u"Nº Cheque:", DBText1, u"Dt. Pagamento:", DBText2},
         {u"Usuário:", DBText3},
         {u"Valor:", edtValor},
         {u"Historico:", edtHistorico},
         {u"Favorecido:", edtFavorecido}}
        .attachTo(Panel2);
}

void TfrmLancContasPagar::connectHandlers()
{
    onClick(btnAlterar, &TfrmLancContasPagar::btnAlterarClick);
    onClick(btnSalvar, &TfrmLancContasPagar::btnSalvarClick);
    onClick(btnCancelar, &TfrmLancContasPagar::btnCancelarClick);
    onClick(btnSair, &TfrmLancContasPagar::btnSairClick);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

// Only reads the leaf; the payable's data stay in m_payment until Alterar. The query is closed
// first so that it reopens with the new code.
void TfrmLancContasPagar::prepare(const OwnChequeLaunch &launch)
{
    m_payment = launch.payment;
    tblCheque->Close();
    tblCheque->bind(QStringLiteral("codcheque"), launch.codcheque);
    tblCheque->Open();
}

// The state outside editing. The constructor ends in it, and so do Salvar and Cancelar once the
// edit is cancelled.
void TfrmLancContasPagar::idle()
{
    btnAlterar->setEnabled(true);
    btnSair->setEnabled(true);
    btnSalvar->setEnabled(false);
    btnCancelar->setEnabled(false);
    Panel2->setEnabled(false);
}

void TfrmLancContasPagar::btnAlterarClick()
{
    // If the leaf's row was not found there is nothing to edit, and the buttons stay idle.
    if (!tblCheque->Active() || tblCheque->IsEmpty())
        return;
    // Read before the window turns to editing: a connection lost here leaves
    // it as it was, Alterar to be pressed again.
    const QDate today = platform::ServerClock::today();
    btnAlterar->setEnabled(false);
    btnSair->setEnabled(false);
    btnSalvar->setEnabled(true);
    btnCancelar->setEnabled(true);
    tblCheque->Edit();
    const auto set = [this](const char *field, const QVariant &value) {
        tblCheque->FieldByName(QString::fromLatin1(field)).setValue(value);
    };
    // The payable's date and value arrive as typed text. One that does not read becomes a null
    // column instead of an error here; the clerk can still type the value, while the date has no
    // edit in this window.
    const std::optional<QDate> due = platform::TryStrToDate(m_payment.dtvencimento);
    const std::optional<platform::Money> value = platform::Money::tryParseTyped(m_payment.valor);
    set("DtEmissaoCheque", today); // never shown
    set("DtPagamento", due ? QVariant(*due) : QVariant());
    // The payable's history (500) and the supplier's name (90) are longer
    // than the cheque's columns.
    set("Historico", platform::cutToChars(m_payment.historico, 200));
    set("Favorecido", platform::cutToChars(m_payment.fornecedor, 80));
    set("Valor", value ? QVariant(value->toDouble()) : QVariant());
    set("UsuarioPagamento", CurrentLogin);
    set("CodUsuarioPagamento", CurrentUserCode.toLongLong());
    Panel2->setEnabled(true);
    // Must follow the enabling of Panel2, because a field inside a disabled panel cannot take the
    // focus.
    edtValor->setFocus();
}

void TfrmLancContasPagar::btnSalvarClick()
{
    // What the edits hold, as the clerk left them. A value emptied or that
    // does not read is refused as the field refuses it, the leaf still in
    // edit: no cheque goes out for an amount nobody typed.
    const platform::Money value = typedMoney(edtValor);
    // Answering No leaves the leaf in edit with the typed text intact.
    if (!platform::Ask(this, QStringLiteral("Deseja mesmo salvar esta alteração?"), platform::titles::Atencao))
        return;
    OwnChequeLeaf leaf;
    // The leaf is filled before Cancel, which drops the edited row. The dates come from the
    // dataset, having no edits of their own; value, history and payee come from the edits. The
    // user set by Alterar is not passed on.
    leaf.codcheque = tblCheque->FieldByName(QStringLiteral("CodCheque")).AsInteger();
    leaf.dtpagamento = tblCheque->FieldByName(QStringLiteral("DtPagamento")).AsDate();
    leaf.dtemissaocheque = tblCheque->FieldByName(QStringLiteral("DtEmissaoCheque")).AsDate();
    leaf.valor = value;
    leaf.historico = edtHistorico->text();
    leaf.favorecido = edtFavorecido->text();
    tblCheque->Cancel();
    // Back to idle before the callback, so an exception from launch does not leave the window
    // looking as if it were still editing.
    idle();
    // The list of leaves compares launchedLeaf before and after this window, so the launch has to
    // happen before it closes.
    if (m_payment.launch)
        m_payment.launch(leaf);
    btnSairClick();
}

// Corrections are lost, but the window stays open. After 150 corrected to 140 and cancelled,
// Alterar fills in 150 again from the payable.
void TfrmLancContasPagar::btnCancelarClick()
{
    tblCheque->Cancel();
    idle();
}

// Also called directly by Salvar, after its edit has been cancelled, so the dataset is not in edit
// when it closes.
void TfrmLancContasPagar::btnSairClick()
{
    tblCheque->Close();
    close();
}

TARVELO_REGISTER_WINDOW(TfrmLancContasPagar)
