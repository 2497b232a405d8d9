/*
 * Two windows that enter a payment for the current load: an expense on an account the user types,
 * and a voucher handed to the load's employee. Each gives TripPaymentWindow its title, a parameter
 * name and a message, and overrides entryRefused and book. Both end in
 * finance::bookPaidToEmployee, with values taken from the fields, the parameters and
 * CodFuncLoteAtual. entryRefused has to run before book: in the voucher window it finds the
 * account and the cash box that book then uses.
 */
#include "sales/loads/tfrmlanccontapagarlote.h"

#include "app/fieldsteps.h"
#include "app/logincontext.h"
#include "app/namedcolumns.h"
#include "app/tfrmpincipal.h"
#include "app/windownames.h"
#include "core/finance/moneyplaces.h"
#include "core/finance/paidtoemployee.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

constexpr auto kAccount = "select codconta, descricao from cadcontagerencial where codconta = :codconta";
// The column apelido comes back as nome, the field name appendedToHistory reads.
constexpr auto kEmployee = "select codfunc, apelido nome from cadfunc where codfunc = :codfunc";

// Gives a code as a number, or null for text that is no positive whole number: " 15 " gives 15,
// while "", "0", "-3" and "12A" give null. Bound into an equality, null matches no row, so a
// malformed code and an unknown one both end as an empty dataset.
QVariant codeOrNull(const QString &code)
{
    bool ok = false;
    const qint64 value = code.trimmed().toLongLong(&ok);
    return ok && value > 0 ? QVariant(value) : QVariant();
}

} // namespace

TfrmLancContaPagarLote::TfrmLancContaPagarLote(QWidget *owner)
    : TripPaymentWindow(owner,
                        {u"Lançamento  de Despesas de Viagem"_s, "ContaDespesaViagem",
                         u"Não é possível continuar com o processo de lançamento pelo fato de não ter "
                         u"conta informada no campo de CONTA DE DESPESAS DE VIAGEM no cadastro de "
                         u"parâmetros."_s})
{
    qryConta = dataset(u"qryConta"_s, QString::fromLatin1(kAccount));
    qryConta->setShownRows(QStringLiteral("cadcontagerencial"), QStringLiteral("codconta"));
    // The expense is paid from the company's cash box, which no field shows.
    namedcolumns::nameColumn(this, u"contaspagar.codbanco"_s, u"Caixa da empresa"_s, false);
    // addFields puts this field and lblConta into a row, so both must exist before it is called.
    edtCodConta = new QLineEdit(tsLancamento);
    edtCodConta->setObjectName(u"edtCodConta"_s);
    edtCodConta->setMaximumWidth(100);
    lblConta = label("lblConta");
    lblConta->setMinimumWidth(240);
    // Proposed and, left so, stored: the server's day, the day the payable is
    // entered on.
    edtData->setDate(ServerClock::today());
    const QVariant account = parameter("ContaDespesaViagem");
    // Without the parameter the field holds 0, which codeOrNull turns into null, so the lookup
    // below finds no account.
    edtCodConta->setText(account.isNull() ? u"0"_s : account.toString());
    // Called directly and not through edtCodContaExit, so that a proposed code that is not found
    // opens no search while the window is being built.
    lookUpAccount();
    auto *steps = new FieldSteps(this);
    steps->onExit(edtCodConta, [this] { guarded([this] { edtCodContaExit(); }); });
    FormCreate();
}

void TfrmLancContaPagarLote::addFields(QList<QPair<QString, QWidget *>> &rows)
{
    // A row takes one widget for its caption, so the code and the account's description share a
    // container; the stretch of 1 gives the spare width to the description.
    auto *account = new QWidget(tsLancamento);
    auto *row = new QHBoxLayout(account);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(edtCodConta);
    row->addWidget(lblConta, 1);
    rows.append({u"Conta Gerencial:"_s, account});
}

void TfrmLancContaPagarLote::lookUpAccount()
{
    // Closed before the new code is bound, so that the dataset never stays open on the account of
    // an earlier code.
    qryConta->Close();
    qryConta->bind(u"codconta"_s, codeOrNull(edtCodConta->text()));
    qryConta->Open();
    lblConta->setText(qryConta->IsEmpty() ? QString()
                                          : qryConta->FieldByName(u"descricao"_s).AsString());
}

void TfrmLancContaPagarLote::edtCodContaExit()
{
    if (edtCodConta->text().trimmed().isEmpty())
        edtCodConta->setText(u"0"_s);
    // The search is handed lookUpAccount and not this method, so a code set from there is looked
    // up without opening a second search.
    lookUpAccount();
    if (qryConta->IsEmpty())
        openSearch(windows::TfrmProcConta2, edtCodConta, [this] { lookUpAccount(); });
}

// The expense is booked on an account of the register: a code that is no
// number ("12A", "0") or names no account would book it on none.
bool TfrmLancContaPagarLote::entryRefused()
{
    // Looked up afresh, as the text may differ from what was last checked on leaving the field;
    // book reads the same text again.
    lookUpAccount();
    if (!qryConta->IsEmpty())
        return false;
    Warn(this,
         u"A conta gerencial \"%1\" não está cadastrada. Informe o código de uma conta cadastrada."_s.arg(
             edtCodConta->text().trimmed()),
         titles::Atencao);
    edtCodConta->setFocus();
    return true;
}

void TfrmLancContaPagarLote::book(Money valor, QDate day, qint64 codlote)
{
    finance::bookPaidToEmployee({.codfunc = codeOrNull(CodFuncLoteAtual),
                                 .valor = valor,
                                 // Paid in the cash species, which must name one.
                                 .moeda = finance::parameterSpecies(parameter("moedadinheiro"),
                                                                    finance::kCashSpeciesField),
                                 .historico = edtHistorico->text(),
                                 .codconta = codeOrNull(edtCodConta->text()),
                                 .codbanco = finance::kCompanyCashBox,
                                 .date = day,
                                 .codlote = codlote});
}

TfrmLancValesViagem::TfrmLancValesViagem(QWidget *owner)
    : TripPaymentWindow(owner,
                        {u"Lançamento de Vales de Viagens"_s, "ContaDespesaValeViagem",
                         u"Não é possível continuar com o processo de lançamento pelo fato de não ter "
                         u"conta informada no campo de CONTA DE DESPESAS DE VALES DE VIAGEM no "
                         u"cadastro de parâmetros."_s})
{
    qryFuncionario = dataset(u"qryFuncionario"_s, QString::fromLatin1(kEmployee));
    qryFuncionario->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    // The employee is read once, as the window is built. A CodFuncLoteAtual of "0" binds null and
    // leaves the dataset empty, a case that book and appendedToHistory both allow for.
    qryFuncionario->bind(u"codfunc"_s, codeOrNull(CodFuncLoteAtual));
    qryFuncionario->Open();
    FormCreate();
}

// The voucher's money leaves the user's cash box, on the parameters'
// account: either naming nothing is told before the question.
bool TfrmLancValesViagem::entryRefused()
{
    // parameterAccount reports a refusal by throwing; its message is shown and the entry refused,
    // with m_account left as it was.
    try {
        m_account = finance::parameterAccount(parameter("ContaDespesaValeViagem"),
                                              u"CONTA DE DESPESAS DE VALES DE VIAGEM"_s);
    } catch (const finance::PlaceRefused &refused) {
        Warn(this, refused.message(), titles::Atencao);
        return true;
    }
    // No cash box refuses the entry without another message from here.
    const std::optional<qint64> cashBox = finance::userCashBoxOrTell(this);
    if (!cashBox)
        return true;
    m_cashBox = *cashBox;
    return false;
}

void TfrmLancValesViagem::book(Money valor, QDate day, qint64 codlote)
{
    // An employee who is not found goes on as a null codfunc; the voucher is not refused for it.
    const bool found = !qryFuncionario->IsEmpty();
    finance::bookPaidToEmployee(
        {.codfunc = found ? qryFuncionario->FieldByName(u"codfunc"_s).value() : QVariant(),
         .valor = valor,
         .moeda = u"1"_s,
         .historico = edtHistorico->text() + appendedToHistory(),
         .codconta = m_account,
         .codbanco = m_cashBox,
         .date = day,
         .codlote = codlote});
}

// Ends the typed history with the employee: "Vale" typed and a nome of "Motorista" give "Vale -
// Motorista". With no employee only the dash is added.
QString TfrmLancValesViagem::appendedToHistory() const
{
    return u" - "_s + (qryFuncionario->IsEmpty() ? QString() : qryFuncionario->FieldByName(u"nome"_s).AsString());
}

TARVELO_REGISTER_WINDOW(TfrmLancContaPagarLote)
TARVELO_REGISTER_WINDOW(TfrmLancValesViagem)
