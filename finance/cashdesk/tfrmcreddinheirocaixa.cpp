/*
 * Enters one cash credit at a time into contasreceber through tblCred, a dataset opened without
 * rows, to which btnNovoClick appends and btnSalvarClick posts. The window is either idle or
 * entering, and setEntering switches buttons and fields between the two. While entering,
 * eventFilter colours the focused field and, as focus leaves it, runs the field's exit step, which
 * looks its code up and may open a search. Salvar checks the codes again for itself, so a row is
 * posted only after its own checks.
 */
#include "finance/cashdesk/tfrmcreddinheirocaixa.h"

#include "core/finance/moneyplaces.h"
#include "app/fieldkit.h"
#include "app/charcase.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/logincontext.h"
#include "app/parameters.h"
#include "app/windownames.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::Button;
using platform::Icon;

namespace {

// No row is read: the window only adds.
constexpr auto kCredit = "select * from contasreceber where 1 = 0";
// The three lookups share the parameter name :codigo, which lets lookUp and the check in
// btnSalvarClick bind any of them alike. A renamed parameter has to change in both.
constexpr auto kEmployee = "select * from cadfunc where codfunc = :codigo";
constexpr auto kAccount = "select * from cadcontagerencial where codconta = :codigo";
constexpr auto kBank = "select * from cadbanco where codbanco = :codigo";


// Only the Base role, the ground behind the text of an edit, is changed. The palette is copied,
// altered and set back, so the widget's other colours stay.
void paint(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

} // namespace

// The order matters: layOut places and connectHandlers wires what createControls has made. tblCred
// is opened before Novo can append to it, and setEntering comes last because it touches every
// button and field.
TfrmCredDinheiroCaixa::TfrmCredDinheiroCaixa(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmCredDinheiroCaixa"));
    setWindowTitle(QStringLiteral("Crédito em Dinheiro no Caixa"));
    createControls();
    layOut();
    connectHandlers();
    tblCred->Open();
    setEntering(false);
}

void TfrmCredDinheiroCaixa::createControls()
{
    tblCred = dataset(QStringLiteral("tblCred"), QString::fromLatin1(kCredit));
    tblCred->setUpdateTable(QStringLiteral("contasreceber"), QStringLiteral("codrec"));
    tblCred->setAutoEdit(false);
    qryParametos = ParametersRow(this, QStringLiteral("qryParametos"));
    qryFunc = dataset(QStringLiteral("qryFunc"), QString::fromLatin1(kEmployee));
    qryFunc->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    qryConta = dataset(QStringLiteral("qryConta"), QString::fromLatin1(kAccount));
    qryConta->setShownRows(QStringLiteral("cadcontagerencial"), QStringLiteral("codconta"));
    qryBanco = dataset(QStringLiteral("qryBanco"), QString::fromLatin1(kBank));
    qryBanco->setShownRows(QStringLiteral("cadbanco"), QStringLiteral("codbanco"));

    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    btnNovo = HeaderButton("btnNovo", QStringLiteral("Novo"), 0);
    btnSalvar = HeaderButton("btnSalvar", QStringLiteral("Salvar"), 2);
    btnCancelar = HeaderButton("btnCancelar", QStringLiteral("Cancelar"), 3);
    edtCodFunc = boundEdit("edtCodFunc", tblCred, QStringLiteral("codfunc"));
    edtValor = boundEdit("edtValor", tblCred, QStringLiteral("vlliq"));
    decimalField(edtValor, platform::TypedNumber::amount());
    edtHistorico = boundEdit("edtHistorico", tblCred, QStringLiteral("historico"), 100);
    setCharCase(edtHistorico, CharCase::Upper);
    edtConta = boundEdit("edtConta", tblCred, QStringLiteral("codconta"));
    edtBanco = boundEdit("edtBanco", tblCred, QStringLiteral("codbanco"));
    // Each name label is bound to its lookup query, so reopening the query with another code is
    // all it takes to change the name shown.
    const auto shown = [this](const char *name, platform::Query *lookup, const char *field) {
        QLabel *l = boundLabel(name, lookup, QString::fromLatin1(field));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(260);
        return l;
    };
    lblFunc = shown("lblFunc", qryFunc, "nome");
    lblConta = shown("lblConta", qryConta, "descricao");
    lblBanco = shown("lblBanco", qryBanco, "banco");
    for (QLineEdit *e : {edtCodFunc, edtValor, edtConta, edtBanco})
        e->setMaximumWidth(110);
    edtHistorico->setMinimumWidth(380);
}

void TfrmCredDinheiroCaixa::layOut()
{
    setClientSize(560, 240);
    LayOutHeaderButtons({btnSair, btnNovo, btnSalvar, btnCancelar});
    using namespace layout;
    VBox{Group{QStringLiteral("Funcionário"), Form{{u"Código:", HBox{edtCodFunc, lblFunc}}}},
         Form{{u"Valor:", edtValor},
              {u"Histórico:", edtHistorico},
              {u"Código Conta:", HBox{edtConta, lblConta}},
              {u"Cód. Caixa/Banco:", HBox{edtBanco, lblBanco}}},
         Stretch{}}
        .attachTo(Panel2);
}

void TfrmCredDinheiroCaixa::connectHandlers()
{
    onClick(btnSair, &TfrmCredDinheiroCaixa::btnSairClick);
    onClick(btnNovo, &TfrmCredDinheiroCaixa::btnNovoClick);
    onClick(btnSalvar, &TfrmCredDinheiroCaixa::btnSalvarClick);
    onClick(btnCancelar, &TfrmCredDinheiroCaixa::btnCancelarClick);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    // edtHistorico is watched too, for the colour alone: it has no branch among the exit steps.
    for (QLineEdit *e : {edtCodFunc, edtValor, edtHistorico, edtConta, edtBanco})
        e->installEventFilter(this);
}

// The event is always handed on to the base class, so the edit still handles its own focus change
// after the colour and the exit step.
bool TfrmCredDinheiroCaixa::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        paint(edit, event->type() == QEvent::FocusIn ? QColor(Qt::yellow) : QColor(Qt::white));
        // A box or another window taking the focus is no exit.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Qt takes the focus from a widget as it is disabled, so the isEnabled test keeps
        // setEntering(false), after a save or a cancel, from starting a lookup on a finished
        // entry.
        if (event->type() == QEvent::FocusOut && edit->isEnabled() && !m_inExit &&
            reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // An exit step can open a search window or a box and so move the focus again. The flag
            // keeps such a focus loss from starting a second step inside the first.
            m_inExit = true;
            runExitStep(edit, [this, edit] {
                if (edit == edtCodFunc)
                    edtCodFuncExit();
                else if (edit == edtValor)
                    edtValorExit();
                else if (edit == edtConta)
                    edtContaExit();
                else if (edit == edtBanco)
                    edtBancoExit();
            });
            m_inExit = false;
        }
    }
    return TfrmModelo::eventFilter(watched, event);
}

// Sair and Novo are open exactly when Salvar and Cancelar are not, so an entry under way ends by
// saving or cancelling before another begins.
void TfrmCredDinheiroCaixa::setEntering(bool entering)
{
    btnSair->setEnabled(!entering);
    btnNovo->setEnabled(!entering);
    btnSalvar->setEnabled(entering);
    btnCancelar->setEnabled(entering);
    for (QLineEdit *e : {edtCodFunc, edtValor, edtHistorico, edtConta, edtBanco})
        e->setEnabled(entering);
}

// The focus is set after the box is closed, so the user lands in the field that has to be
// corrected.
void TfrmCredDinheiroCaixa::warn(const QString &text, QWidget *focus)
{
    platform::Warn(this, text, platform::titles::Atencao);
    focus->setFocus();
}

void TfrmCredDinheiroCaixa::btnNovoClick()
{
    // Read before the window turns to entering: a connection lost at either
    // leaves it as it was, Novo to be pressed again.
    qryParametos->Close();
    // Closed and opened at each press, so the species comes from the parameters as they are now
    // and not as an earlier entry read them.
    qryParametos->Open();
    // The credit is received in the cash species: one naming none is told
    // before anything is typed.
    const std::optional<qint64> species = finance::parameterSpeciesOrTell(
        this, qryParametos->FieldByName(QStringLiteral("moedadinheiro")).value(), finance::kCashSpeciesField);
    if (!species)
        return;
    // moeda takes the number and moedaorig the same number as text: species 1 is stored as 1 and
    // as "1".
    const QVariant cash = *species;
    // Read once and used for billing, due date and settlement, so the three dates cannot differ
    // even around midnight.
    const QDate today = platform::ServerClock::today(); // the title is born settled
    setEntering(true);
    // Clears the names left on the labels by the entry before.
    for (platform::Query *lookup : {qryFunc, qryConta, qryBanco})
        lookup->Close();
    // The append has to come before the defaults, since set writes into the row it opens.
    tblCred->Append();
    const auto set = [this](const char *field, const QVariant &value) {
        tblCred->FieldByName(QString::fromLatin1(field)).setValue(value);
    };
    set("codfunc", 0);
    set("vltotal", 0);
    set("vlliq", 0);
    set("dtfaturamento", today);
    set("dtvencimento", today);
    set("dtquitacao", today);
    set("avulso", QStringLiteral("S"));
    set("moeda", cash);
    set("moedaorig", cash.isNull() ? QVariant() : QVariant(cash.toString()));
    set("codusur", CurrentUserCode.toLongLong());
    set("codconta", 0);
    set("codbanco", 0);
    // Works only because setEntering(true) has already enabled the field: Qt gives no focus to a
    // disabled widget.
    edtCodFunc->setFocus();
}

// Returns false only when no row has the code and search is true, which tells the caller to open
// its search window. An unknown code with search false returns true and merely leaves the name
// label empty.
bool TfrmCredDinheiroCaixa::lookUp(QLineEdit *field, platform::Query *lookup, const char *column,
                                   bool search)
{
    platform::Field &code = tblCred->FieldByName(QString::fromLatin1(column));
    // A blank box becomes 0 in the row, so the lookup binds a number and the checks in
    // btnSalvarClick meet the same "no code" as on a new row.
    if (field->text().trimmed().isEmpty())
        code.setValue(0);
    lookup->Close();
    lookup->bind(QStringLiteral("codigo"), code.value());
    lookup->Open();
    return !lookup->IsEmpty() || !search;
}

// The step passes itself on as the callback of the search, so a code picked there goes through the
// same lookup and its name appears.
void TfrmCredDinheiroCaixa::edtCodFuncExit()
{
    if (!lookUp(edtCodFunc, qryFunc, "codfunc", true))
        openSearch(windows::TfrmProcFuncCred, edtCodFunc, [this] { edtCodFuncExit(); });
}

// A blank amount becomes 0, which btnSalvarClick then refuses.
void TfrmCredDinheiroCaixa::edtValorExit()
{
    if (edtValor->text().trimmed().isEmpty())
        tblCred->FieldByName(QStringLiteral("vlliq")).setValue(0);
}

// No account typed (0) is not searched for as it is left: "Salvar" asks for one.
void TfrmCredDinheiroCaixa::edtContaExit()
{
    // Taken from the text before lookUp changes the row. A blank or "0" gives search false and
    // opens nothing, while "37" without a row opens the search.
    const bool none = edtConta->text().trimmed().isEmpty() || edtConta->text().trimmed() == u"0";
    if (!lookUp(edtConta, qryConta, "codconta", !none))
        openSearch(windows::TfrmProcContaCred, edtConta, [this] { edtContaExit(); });
}

// Unlike the account, a blank or 0 is searched for here, unless cadbanco has a row with code 0.
void TfrmCredDinheiroCaixa::edtBancoExit()
{
    if (!lookUp(edtBanco, qryBanco, "codbanco", true))
        openSearch(windows::TfrmProcBanco5, edtBanco, [this] { edtBancoExit(); });
}

// The checks run in a fixed order and stop at the first failure, with one warning and the row
// still in insertion, so nothing typed is lost.
void TfrmCredDinheiroCaixa::btnSalvarClick()
{
    if (tblCred->State() != platform::DatasetState::Insert || !tblCred->inputAccepted())
        return;
    // The return type is spelled out because a lambda would otherwise return a copy of the field,
    // and setValue on it would not reach the row.
    const auto field = [this](const char *name) -> platform::Field & {
        return tblCred->FieldByName(QString::fromLatin1(name));
    };
    // A code nobody has is no code: the money must land in a known place.
    const auto known = [](platform::Query *lookup, const QVariant &code) {
        // Read again at saving: the row may have been deleted since the field was left, and the
        // earlier lookup does not stop an unknown code.
        lookup->Close();
        lookup->bind(QStringLiteral("codigo"), code);
        lookup->Open();
        return !lookup->IsEmpty();
    };
    if (field("historico").AsString().trimmed().size() < 10) {
        warn(QStringLiteral("Por favor digite um histório com mais de 10 caracteres"), edtHistorico);
        return;
    }
    // Code 0 is refused before any query runs, so it stays "no code" even if the table had a row
    // 0.
    if (field("codfunc").AsInteger() == 0 || !known(qryFunc, field("codfunc").value())) {
        warn(QStringLiteral("Por favor digite o código do funcionário"), edtCodFunc);
        return;
    }
    if (field("codbanco").AsInteger() == 0 || !known(qryBanco, field("codbanco").value())) {
        warn(QStringLiteral("Por favor digite o código do caixa ou do banco que recebe o dinheiro"),
             edtBanco);
        return;
    }
    if (field("vlliq").AsMoney() <= platform::Money()) {
        warn(QStringLiteral("Por favor digite o valor do lançamento"), edtValor);
        return;
    }
    // The cash book and the statements read a credit through its account:
    // one booked to none would be money no report shows.
    if (field("codconta").AsInteger() == 0 || !known(qryConta, field("codconta").value())) {
        warn(QStringLiteral("Por favor, informe uma conta gerencial cadastrada."), edtConta);
        return;
    }
    // The cash box is the code just checked as codbanco, copied last so that both columns hold the
    // same place.
    field("codcaixa").setValue(field("codbanco").value());
    // When the post fails the window stays in entering with the row open, so Salvar can be pressed
    // again.
    if (!tblCred->Post())
        return;
    setEntering(false);
    qryParametos->Close();
}

void TfrmCredDinheiroCaixa::btnCancelarClick()
{
    // Drops the appended row before the fields are disabled; nothing of it was written, as only
    // Salvar posts.
    tblCred->Cancel();
    setEntering(false);
    for (platform::Query *lookup : {qryFunc, qryConta, qryBanco})
        lookup->Close();
}

void TfrmCredDinheiroCaixa::btnSairClick()
{
    tblCred->Close();
    close();
}

TARVELO_REGISTER_WINDOW(TfrmCredDinheiroCaixa)
