/*
 * Lets a clerk enter one expense at a time and books it as money paid to an employee out of a cash
 * box or bank account. The window swings between idle and entering through setEntering(): Novo
 * opens an entry, Salvar or Cancelar ends it. Each code edit has its own query, whose row feeds
 * the labels beside it; leaving the edit runs the lookup and opens a search window when the code
 * is not found. Salvar checks the fields in refused(), asks for confirmation, reads the cash
 * species from the parameters and only then hands the figures to finance::bookPaidToEmployee().
 */
#include "finance/payroll/tfrmdespesasfuncionarios.h"

#include "app/fieldkit.h"
#include "app/charcase.h"
#include "app/formlayout.h"
#include "app/parameters.h"
#include "app/windownames.h"
#include "core/finance/moneyplaces.h"
#include "finance/payroll/codelookup.h"
#include "finance/payroll/employeepayments.h"
#include "finance/payroll/fieldexits.h"
#include "platform/dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::Button;
using platform::Icon;
using platform::Money;

namespace {

// The three lookups share the parameter name :codigo. codeFound() is handed a query and the typed
// text but no parameter name, so keep the name when changing one of these.
constexpr auto kEmployee = "select * from cadfunc where codfunc = :codigo";
constexpr auto kAccount = "select * from cadcontagerencial where codconta = :codigo";
constexpr auto kCashBox = "select * from cadbanco where codbanco = :codigo";

// The questions of this window carry a blank before their title.
const platform::Title kQuestionTitle{QStringLiteral(" Atenção")};

} // namespace

TfrmDespesasFuncionarios::TfrmDespesasFuncionarios(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmDespesasFuncionarios"));
    setWindowTitle(QStringLiteral("Despesa de Funcionários"));
    // Must come first: layOut(), connectHandlers() and setEntering() use the widgets made here,
    // and their pointers are null until then.
    createControls();
    layOut();
    connectHandlers();
    qryParametros->Open();
    setEntering(false);
}

void TfrmDespesasFuncionarios::createControls()
{
    qryFuncionario = dataset(QStringLiteral("qryFuncionario"), QString::fromLatin1(kEmployee));
    qryFuncionario->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    qryConta = dataset(QStringLiteral("qryConta"), QString::fromLatin1(kAccount));
    qryConta->setShownRows(QStringLiteral("cadcontagerencial"), QStringLiteral("codconta"));
    qryDestino = dataset(QStringLiteral("qryDestino"), QString::fromLatin1(kCashBox));
    qryDestino->setShownRows(QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
    qryParametros = ParametersRow(this);

    btnNovo = HeaderButton("btnNovo", QStringLiteral("Novo"), 0);
    btnSalvar = HeaderButton("btnSalvar", QStringLiteral("Salvar"), 2);
    btnCancelar = HeaderButton("btnCancelar", QStringLiteral("Cancelar"), 3);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);

    // These labels are bound to a query, not filled by hand: once codeFound() has run a lookup on
    // that query, the label follows the row it found.
    const auto shown = [this](const char *name, platform::Query *query, const char *field) {
        QLabel *l = boundLabel(name, query, QString::fromLatin1(field));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(220);
        return l;
    };
    edtCodFunc = lineEdit("edtCodFunc", QStringLiteral("0"));
    lblNome = shown("lblNome", qryFuncionario, "nome");
    lblApelido = shown("lblApelido", qryFuncionario, "Apelido");
    // Narrows the 220 set by the lambda so the employee line fits the 620 wide window: edit 110 +
    // name 220 + nickname 120 = 450, which leaves 170 for the caption, spacing and margins.
    lblApelido->setMinimumWidth(120);
    edtCodConta = lineEdit("edtCodConta", QStringLiteral("0"));
    lblConta = shown("lblConta", qryConta, "descricao");
    edtDestino = lineEdit("edtDestino", QStringLiteral("0"));
    lblDestino = shown("lblDestino", qryDestino, "banco");
    edtHistorico = lineEdit("edtHistorico", QString());
    edtHistorico->setMaxLength(500);
    setCharCase(edtHistorico, CharCase::Upper);
    edtValor = lineEdit("edtValor", QStringLiteral("0,00"));
    decimalField(edtValor, platform::TypedNumber::amount());
    for (QLineEdit *e : {edtCodFunc, edtCodConta, edtDestino, edtValor})
        e->setMaximumWidth(110);
    edtHistorico->setMinimumWidth(420);
}

void TfrmDespesasFuncionarios::layOut()
{
    setClientSize(620, 230);
    LayOutHeaderButtons({btnNovo, btnSalvar, btnCancelar, btnSair});
    using namespace layout;
    VBox{Form{{u"Código Funcionário:", HBox{edtCodFunc, lblNome, lblApelido}},
              {u"Conta Gerencial:", HBox{edtCodConta, lblConta, Stretch{}}},
              {u"Caixa/Banco:", HBox{edtDestino, lblDestino, Stretch{}}},
              {u"Histórico:", edtHistorico},
              {u"Valor:", HBox{edtValor, Stretch{}}}},
         Stretch{}}
        .attachTo(Panel2);
}

void TfrmDespesasFuncionarios::connectHandlers()
{
    onClick(btnNovo, &TfrmDespesasFuncionarios::btnNovoClick);
    onClick(btnSalvar, &TfrmDespesasFuncionarios::btnSalvarClick);
    onClick(btnCancelar, &TfrmDespesasFuncionarios::btnCancelarClick);
    onClick(btnSair, &TfrmDespesasFuncionarios::btnSairClick);
    m_exits = new FieldExits(this);
    m_exits->add(edtCodFunc, [this] { edtCodFuncExit(); });
    m_exits->add(edtCodConta, [this] { edtCodContaExit(); });
    m_exits->add(edtDestino, [this] { edtDestinoExit(); });
}

// The two states exclude each other: while an expense is being entered, Novo and Sair are off, so
// the buttons leave only Salvar or Cancelar as ways out. Texts and looked-up rows are not touched
// here.
void TfrmDespesasFuncionarios::setEntering(bool entering)
{
    for (QWidget *w : {edtCodFunc, edtCodConta, edtDestino, edtHistorico})
        w->setEnabled(entering);
    btnSalvar->setEnabled(entering);
    btnCancelar->setEnabled(entering);
    btnNovo->setEnabled(!entering);
    btnSair->setEnabled(!entering);
}

void TfrmDespesasFuncionarios::warn(const QString &text)
{
    platform::Warn(this, text, platform::titles::Atencao);
}

// ---------------------------------------------------------------- commands

void TfrmDespesasFuncionarios::btnNovoClick()
{
    setEntering(true);
    edtCodFunc->setFocus();
}

// Checks value, cash box, history, employee and account in that order and stops at the first
// failure, so the user gets one message at a time. The codes are looked up again because the exit
// handlers merely offer a search and let an unknown code stay in its edit.
bool TfrmDespesasFuncionarios::refused()
{
    const QString typed = edtValor->text().trimmed();
    // A value reading "0" or nothing is refused; the untouched "0,00" books
    // an expense of 0. One its field does not take (no figure, below zero,
    // past the cent) is refused with the field's reason and books nothing.
    if (typed.isEmpty() || typed == u"0") {
        warn(QStringLiteral("Por favor, informe um valor válido para o campo de valor."));
        return true;
    }
    if (const QString figure = typedFigureError(edtValor); !figure.isEmpty()) {
        warn(figure);
        return true;
    }
    if (!finance::codeFound(*qryDestino, edtDestino->text(), false)) {
        warn(QStringLiteral("Por favor, informe um valor válido para o campo Destino."));
        return true;
    }
    // Counted without the blanks around it: "TAXI " trims to 4 characters and is refused, "HOTEL"
    // has 5 and passes.
    if (edtHistorico->text().trimmed().size() < 5) {
        warn(QStringLiteral("Por favor, informe um histórico válido."));
        return true;
    }
    // The employee may stay at 0; a code typed must be one that exists. The
    // account must: the cash book reads the expense through it.
    if (!finance::codeFound(*qryFuncionario, edtCodFunc->text(), true)) {
        warn(QStringLiteral("Por favor, informe um valor válido para o campo Código Funcionário."));
        return true;
    }
    if (!finance::codeFound(*qryConta, edtCodConta->text(), false)) {
        warn(QStringLiteral("Por favor, informe um valor válido para o campo Conta Gerencial."));
        return true;
    }
    return false;
}

void TfrmDespesasFuncionarios::btnSalvarClick()
{
    // Has to stay ahead of the booking: the typedCode() results below are dereferenced without a
    // test and rely on these same texts having passed here.
    if (refused())
        return;
    if (!platform::Ask(this, QStringLiteral("Deseja confirmar esta despesa?"), kQuestionTitle))
        return;
    // Paid in the cash species: one naming none writes nothing.
    const std::optional<qint64> cash = finance::parameterSpeciesOrTell(
        this, finance::parameterNow(*qryParametros, "moedadinheiro"), finance::kCashSpeciesField);
    // Nothing is written yet, so leaving here keeps the entry open with what was typed.
    if (!cash)
        return;
    // A failed insert keeps the expense open, to save again or cancel.
    finance::bookPaidToEmployee({.codfunc = *finance::typedCode(edtCodFunc->text()),
                                 .valor = typedMoney(edtValor),
                                 .moeda = *cash,
                                 .historico = StripAccents(edtHistorico->text()),
                                 .codconta = *finance::typedCode(edtCodConta->text()),
                                 .codbanco = *finance::typedCode(edtDestino->text())});
    // The booking's result is not tested: a failure has to arrive as an exception, which skips
    // this line and so keeps the entry open.
    setEntering(false);
}

void TfrmDespesasFuncionarios::btnCancelarClick()
{
    // Nothing reaches the database before Salvar, so cancelling has no row to undo and only leaves
    // the entering state.
    if (!platform::Ask(this, QStringLiteral("Deseja cancelar esta despesa?"), kQuestionTitle))
        return;
    setEntering(false);
}

void TfrmDespesasFuncionarios::btnSairClick()
{
    close();
}

// ---------------------------------------------------------------- fields

void TfrmDespesasFuncionarios::edtCodFuncExit()
{
    // A cleared edit reads 0 from here on. The lookup passes false, unlike the employee check in
    // refused(), so leaving the field at 0 offers the search although 0 may be saved.
    finance::zeroWhenBlank(edtCodFunc);
    if (!finance::codeFound(*qryFuncionario, edtCodFunc->text(), false))
        openSearch(windows::TfrmProcFunc1, edtCodFunc, [this] { edtCodFuncExit(); });
}

// Hands itself to openSearch() as the callback, so running it repeats the lookup on the edit's new
// text and brings the account label up to date.
void TfrmDespesasFuncionarios::edtCodContaExit()
{
    finance::zeroWhenBlank(edtCodConta);
    if (!finance::codeFound(*qryConta, edtCodConta->text(), false))
        openSearch(windows::TfrmProcConta1, edtCodConta, [this] { edtCodContaExit(); });
}

void TfrmDespesasFuncionarios::edtDestinoExit()
{
    finance::zeroWhenBlank(edtDestino);
    if (!finance::codeFound(*qryDestino, edtDestino->text(), false))
        openSearch(windows::TfrmProcBanco10, edtDestino, [this] { edtDestinoExit(); });
}

TARVELO_REGISTER_WINDOW(TfrmDespesasFuncionarios)
