/*
 * Writes out one of the company's own cheques to its cash box. prepare() opens the row by its key,
 * Alterar re-reads it and fills in the payment fields, the clerk types the value, and Salvar posts
 * the row and closes. The buttons follow two states: idle, with Alterar and Sair enabled, and
 * editing, with Salvar and Cancelar. DtPagamento marks a cheque as used, and it is tested both
 * when editing starts and again just before the post.
 */
#include "finance/cashdesk/tfrmalterachproprio.h"

#include "app/formlayout.h"
#include "app/logincontext.h"
#include "app/windownames.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// One row by key, or none until prepare() has bound :codcheque.
constexpr auto kLeaf = "select * from cadchequeproprio where CodCheque = :codcheque";

const QString kAlreadyUsed = QStringLiteral(
    "Este cheque já foi usado em outra estação e não está mais disponível.");

} // namespace

TfrmAlteraCHProprio::TfrmAlteraCHProprio(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmAlteraCHProprio"));
    setWindowTitle(QStringLiteral("Altera dados do Cheque"));
    tblCheque = dataset(QStringLiteral("tblCheque"), QString::fromLatin1(kLeaf));
    tblCheque->setUpdateTable(QStringLiteral("cadchequeproprio"), QStringLiteral("CodCheque"));
    tblCheque->setAutoEdit(false);
    tblCheque->setDisplayFormat(QStringLiteral("Valor"), QStringLiteral("##,##0.00"));
    // Used meanwhile at another workstation: there is no way back, so it is
    // never written over.
    tblCheque->BeforePost = [this](platform::Query &leaf) {
        // The edit has already put today's date in DtPagamento, so the stored value is the one to
        // test: the edited field would make every save look like a cheque already used. The flag
        // carries the reason out to btnSalvarClick, which sees only that Post failed.
        m_usedElsewhere = !leaf.StoredValue(QStringLiteral("DtPagamento")).isNull();
        return !m_usedElsewhere;
    };
    btnAlterar = HeaderButton("btnAlterar", QStringLiteral("Alterar"), 1);
    btnSalvar = HeaderButton("btnSalvar", QStringLiteral("Salvar"), 2);
    btnCancelar = HeaderButton("btnCancelar", QStringLiteral("Cancelar"), 3);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    edtValor = boundEdit("edtValor", tblCheque, QStringLiteral("Valor"));
    edtValor->setMaximumWidth(130);
    edtHistorico = boundEdit("edtHistorico", tblCheque, QStringLiteral("Historico"), 200);
    edtFavorecido = boundEdit("edtFavorecido", tblCheque, QStringLiteral("Favorecido"), 80);
    // Both texts are filled in by btnAlterarClick and not typed, so they stay disabled. The
    // colours are set for the Disabled group because that is the one Qt paints them with.
    for (QLineEdit *e : {edtHistorico, edtFavorecido}) {
        e->setEnabled(false);
        e->setMinimumWidth(640);
        QPalette p = e->palette();
        p.setColor(QPalette::Disabled, QPalette::Base, Qt::yellow);
        p.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
        e->setPalette(p);
    }
    setClientSize(720, 200);
    LayOutHeaderButtons({btnAlterar, btnSalvar, btnCancelar, btnSair});
    using namespace layout;
    VBox{Form{{u"Valor", edtValor}, {u"Historico", edtHistorico}, {u"Favorecido", edtFavorecido}},
         Stretch{}}
        .attachTo(Panel2);
    onClick(btnAlterar, &TfrmAlteraCHProprio::btnAlterarClick);
    onClick(btnSalvar, &TfrmAlteraCHProprio::btnSalvarClick);
    onClick(btnCancelar, &TfrmAlteraCHProprio::btnCancelarClick);
    onClick(btnSair, &TfrmAlteraCHProprio::btnSairClick);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    idle();
}

// Must run before Alterar can do anything, as it opens the row. Closing first lets the key be
// bound afresh.
void TfrmAlteraCHProprio::prepare(const OwnChequeForCash &leaf)
{
    tblCheque->Close();
    tblCheque->bind(QStringLiteral("codcheque"), leaf.codcheque);
    tblCheque->Open();
}

void TfrmAlteraCHProprio::idle()
{
    btnAlterar->setEnabled(true);
    btnSair->setEnabled(true);
    btnSalvar->setEnabled(false);
    btnCancelar->setEnabled(false);
}

void TfrmAlteraCHProprio::btnAlterarClick()
{
    if (!tblCheque->Active() || tblCheque->IsEmpty())
        return;
    // The list the leaf was picked from may be older than its use.
    tblCheque->Refresh();
    // Either the row is gone or it now has a payment date; both are told as used elsewhere, and
    // the dialog closes before any field is changed.
    if (tblCheque->IsEmpty() || !tblCheque->FieldByName(QStringLiteral("DtPagamento")).IsNull()) {
        usedElsewhere();
        return;
    }
    // Read before the dialog turns to editing: a connection lost here leaves
    // it as it was, Alterar to be pressed again.
    const QDateTime now = platform::ServerClock::now();
    // The reverse of idle(): while editing, the ways out are Salvar and Cancelar, and Cancelar
    // drops the values set below.
    btnAlterar->setEnabled(false);
    btnSair->setEnabled(false);
    btnSalvar->setEnabled(true);
    btnCancelar->setEnabled(true);
    // Puts the row in the Edit state that btnSalvarClick requires; the values set next stay in the
    // edit until Post.
    tblCheque->Edit();
    const auto set = [this](const char *field, const QVariant &value) {
        tblCheque->FieldByName(QString::fromLatin1(field)).setValue(value);
    };
    set("UsuarioPagamento", CurrentLogin);
    set("DtPagamento", now.date());
    set("DtEmissaoCheque", now.date());
    set("Valor", 0);
    set("Favorecido", QStringLiteral("CAIXA EMPRESA"));
    set("Historico", QString(QStringLiteral("CHEQUE USADO PARA ALIMENTAR CAIXA DA EMPRESA POR ") +
                             CurrentLogin + QStringLiteral(" EM ") +
                             now.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))));
    edtValor->setFocus();
}

void TfrmAlteraCHProprio::btnSalvarClick()
{
    if (tblCheque->State() != platform::DatasetState::Edit || !tblCheque->inputAccepted())
        return;
    // Alterar sets Valor to 0, so saving without typing a value is refused here: 0 fails, 0.01
    // passes. The row stays in edit for another try.
    if (tblCheque->FieldByName(QStringLiteral("Valor")).AsMoney() <= platform::Money()) {
        platform::Warn(this, QStringLiteral("Por favor informe um valor válido para o cheque."), platform::titles::Atencao);
        edtValor->setFocus();
        return;
    }
    // Cleared before each attempt, so that a true value after Post can only come from this one.
    m_usedElsewhere = false;
    if (!tblCheque->Post()) {
        if (m_usedElsewhere) {
            tblCheque->Cancel();
            usedElsewhere();
        }
        // After any other failure the dialog stays open, still in edit, with what was typed.
        return;
    }
    close();
}

// Said, and back to the list, which reads the cheques still available.
void TfrmAlteraCHProprio::usedElsewhere()
{
    platform::Warn(this, kAlreadyUsed, platform::titles::Atencao);
    tblCheque->Close();
    close();
}

void TfrmAlteraCHProprio::btnCancelarClick()
{
    // Takes back the payment fields as well as the typed value; nothing was posted, so the cheque
    // remains available.
    tblCheque->Cancel();
    idle();
}

void TfrmAlteraCHProprio::btnSairClick()
{
    tblCheque->Close();
    close();
}

TARVELO_REGISTER_WINDOW(TfrmAlteraCHProprio)
