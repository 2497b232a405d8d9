#include "finance/payables/chequepaymentdialog.h"

#include "app/fieldkit.h"
#include "app/formlayout.h"
#include "app/parameters.h"
#include "finance/chequestates.h"
#include "finance/payables/chequepayment.h"
#include "finance/payables/settlement.h"
#include "platform/radiogroup.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/numbers/conversionerror.h"
#include "platform/numbers/format.h"

#include <QAction>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QLineEdit>
#include <QPushButton>

using platform::Button;
using platform::Icon;
using platform::Money;

namespace {

constexpr auto kLines = R"(
select *
from pagtitulo
where coddebito in (%1)
order by CodPag)";

// A cheque the supplier may still be paid with, and whose customer it came from.
constexpr auto kCheque = R"(
select contasreceber.codrec, contasreceber.numcheque, contasreceber.numbanco,
       contasreceber.vlliq, contasreceber.codcli, cadcliente.cliente
from contasreceber
left join cadcliente on cadcliente.codcli = contasreceber.codcli
where contasreceber.codrec = :codrec
  and %1)";

// A cheque of the cash desk whose cash day is not closed yet.
constexpr auto kChequeInOpenCash = R"(
select contasreceber.codrec
from contasreceber
where contasreceber.codrec = :codrec
  and %1)";

constexpr auto kLineOfCheque = "select CodPag from pagtitulo where codrec = :codrec";

const platform::Title &kQuestion = platform::titles::Pergunta;
const QString kMoneyMask = QStringLiteral("##,##0.00");
const QString kAlreadyInLine = QStringLiteral("Este cheque já foi lançado anteriromente.");

QString money(Money value)
{
    return platform::FormatFloat(kMoneyMask, value);
}

// Refusals after which the payment as built can never be processed.
bool endsThePayment(const finance::SettlementRefused &refused)
{
    const QString refusal = refused.message();
    return refused.endsPayment() || refusal == finance::kAlreadySettled ||
           refusal == finance::kTitleOfAnotherSupplier;
}

} // namespace

ChequePaymentDialog::ChequePaymentDialog(QWidget *owner, const QString &objectName,
                                         const QString &caption, bool severalTitles)
    : TfrmModelo(owner)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    createControls(severalTitles);
    layOut(severalTitles);
    connectHandlers();
}

void ChequePaymentDialog::createControls(bool severalTitles)
{
    qryLinhas = dataset(QStringLiteral("qryLinhas"));
    qryLinhas->setShownRows(QStringLiteral("pagtitulo"), QStringLiteral("CodPag"));
    qryLinhas->setDisplayFormat(QStringLiteral("valor"), kMoneyMask);
    qryCheque = dataset(QStringLiteral("qryCheque"),
                        QString::fromLatin1(kCheque).arg(finance::chequestate::kSupplierPaymentPick));
    qryCheque->setShownRows(QStringLiteral("contasreceber"), QStringLiteral("codrec"));
    qryCheque->setDisplayFormat(QStringLiteral("vlliq"), kMoneyMask);

    const auto shown = [this](const char *name, int width = 100) {
        QLabel *l = label(name);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(width);
        return l;
    };
    lblFornecedor = shown("lblFornecedor", 380);
    if (!severalTitles)
        lblVencimento = shown("lblVencimento");
    lblValor = shown("lblValor");
    lblJuros = shown("lblJuros");
    lblDesconto = shown("lblDesconto");
    lblPagamento = shown("lblPagamento");
    if (severalTitles) {
        rgTipoCheque = new platform::RadioGroup("rgTipoCheque", QStringLiteral("Tipo de Cheque:"),
                                      {QStringLiteral("Terceiros"), QStringLiteral("Próprio")}, 2,
                                      this);
        rgTipoCheque->setItemIndex(0);
    }
    edtLancamento = new QLineEdit(QStringLiteral("0"), this);
    edtLancamento->setObjectName(QStringLiteral("edtLancamento"));
    edtLancamento->setMaximumWidth(110);
    lblNumCheque = shown("lblNumCheque");
    lblNumBanco = shown("lblNumBanco", 60);
    lblValorCheque = shown("lblValorCheque");
    lblCliente = shown("lblCliente", 300);
    btnInserir = button("btnInserir", QStringLiteral("&Inserir"), 0);
    btnInserir->setEnabled(false);
    btnSaldarDinheiro = HeaderButton("btnSaldarDinheiro", QStringLiteral("Saldar com Dinheiro"), 2);
    btnSaldarDinheiro->setToolTip(QStringLiteral("Paga saldo, mostrado no rodapé, com Dinheiro do Caixa"));
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    CheckBox1 = new QCheckBox(QStringLiteral("Conceder Desconto"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    edtDesconto = new QLineEdit(QStringLiteral("0,00"), this);
    edtDesconto->setObjectName(QStringLiteral("edtDesconto"));
    decimalField(edtDesconto, platform::TypedNumber::amount());
    edtDesconto->setMaximumWidth(110);
    edtDesconto->setEnabled(false);

    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryLinhas,
                        {gridColumn(QStringLiteral("codrec"), QStringLiteral("Lançamento"), 80),
                         gridColumn(QStringLiteral("valor"), QStringLiteral("Valor"), 80, kMoneyMask),
                         gridColumn(QStringLiteral("numcheque"), QStringLiteral("Nº Cheque"), 80),
                         gridColumn(QStringLiteral("numbanco"), QStringLiteral("Nº Banco"), 65),
                         gridColumn(QStringLiteral("codusuario"), QStringLiteral("Cód. Usuário"), 80),
                         gridColumn(QStringLiteral("usuario"), QStringLiteral("Usuário"), 100),
                         gridColumn(QStringLiteral("dtlancamento"), QStringLiteral("Data"), 80),
                         gridColumn(QStringLiteral("hrlancamento"), QStringLiteral("Hora"), 65)});
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    Excluir1 = new QAction(QStringLiteral("Excluir"), DBGrid1);
    Excluir1->setObjectName(QStringLiteral("Excluir1"));
    DBGrid1->addAction(Excluir1);

    lblTotal = shown("lblTotal");
    lblQuantidade = shown("lblQuantidade", 50);
    lblSaldo = shown("lblSaldo");
    for (QLabel *l : {lblValor, lblJuros, lblDesconto, lblPagamento, lblValorCheque, lblTotal,
                      lblQuantidade, lblSaldo})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void ChequePaymentDialog::layOut(bool severalTitles)
{
    setClientSize(720, 500);
    LayOutHeaderButtons({btnSaldarDinheiro, btnSair});
    using namespace layout;
    const Item amounts = severalTitles
                             ? Item(Form{{u"Fornecedor:", lblFornecedor},
                                         {u"Valor:", lblValor, u"Valor do Juro:", lblJuros},
                                         {u"Valor do Desconto:", lblDesconto,
                                          u"Valor do Pagamento:", lblPagamento}})
                             : Item(Form{{u"Fornecedor:", lblFornecedor},
                                         {u"Vencimento:", lblVencimento, u"Valor:", lblValor},
                                         {u"Valor do Juro:", lblJuros, u"Valor do Desconto:",
                                          lblDesconto},
                                         {u"Valor do Pagamento:", lblPagamento}});
    const Item cheque = Form{{u"Lançamento:", HBox{edtLancamento, btnInserir, Stretch{}},
                              u"Nº Cheque:", lblNumCheque, u"Nº Banco:", lblNumBanco},
                             {u"Valor:", lblValorCheque, u"Cliente:", lblCliente}};
    const Item discount = HBox{CheckBox1, edtDesconto, Stretch{}};
    const Item footer = HBox{Stretch{}, u"Total:", lblTotal, u"Quantidade:", lblQuantidade,
                             u"Saldo:", lblSaldo};
    if (severalTitles)
        VBox{HBox{amounts, Stretch{}}, HBox{rgTipoCheque, Stretch{}}, cheque, discount, DBGrid1,
             footer}
            .attachTo(Panel2);
    else
        VBox{HBox{amounts, Stretch{}}, cheque, discount, DBGrid1, footer}.attachTo(Panel2);
}

void ChequePaymentDialog::connectHandlers()
{
    onClick(btnInserir, &ChequePaymentDialog::btnInserirClick);
    onClick(btnSaldarDinheiro, &ChequePaymentDialog::btnSaldarDinheiroClick);
    onClick(btnSair, &ChequePaymentDialog::btnSairClick);
    onClick(CheckBox1, &ChequePaymentDialog::CheckBox1Click);
    connect(Excluir1, &QAction::triggered, this,
            [this] { platform::guarded([this] { Excluir1Click(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    edtLancamento->installEventFilter(this);
    edtDesconto->installEventFilter(this);
}

bool ChequePaymentDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A box or another window taking the focus is no exit.
    if ((watched == edtLancamento || watched == edtDesconto) && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == edtLancamento)
                platform::guarded([this] { edtLancamentoExit(); });
            else
                platform::guarded([this] { edtDescontoExit(); });
        }
    }
    return TfrmModelo::eventFilter(watched, event);
}

void ChequePaymentDialog::warn(const QString &text, Icon icon)
{
    platform::MessageBox(this, {.text = text, .title = platform::titles::Atencao, .icon = icon});
}

Button ChequePaymentDialog::ask(const QString &text, const platform::Title &title)
{
    return platform::MessageBox(this, {.text = text, .title = title, .icon = Icon::Question, .buttons = Button::Yes | Button::No});
}

void ChequePaymentDialog::showTitleAmounts(Money juros, Money desconto, Money pagamento)
{
    lblJuros->setText(money(juros));
    lblDesconto->setText(money(desconto));
    lblPagamento->setText(money(pagamento));
}

void ChequePaymentDialog::openPayment()
{
    refreshLines();
    btnInserir->setEnabled(false);
    showBalance(finance::paymentBalance(due(), total(), discountInBalance()));
}

// A payable settled meanwhile by other means: the lines left under it paid
// nothing, and their cheques are free again for another payment.
void ChequePaymentDialog::releaseSettled()
{
    finance::releaseChequesOfSettled(payables());
    refreshLines();
}

void ChequePaymentDialog::refreshLines()
{
    finance::setKeyList(*qryLinhas, QString::fromLatin1(kLines), payables());
    qryLinhas->Open();
    lblTotal->setText(money(total()));
    lblQuantidade->setText(QString::number(qryLinhas->RecordCount()));
}

Money ChequePaymentDialog::total() const
{
    Money sum;
    for (int row = 0; row < qryLinhas->RecordCount(); ++row)
        qryLinhas->readRow(row, [&] { sum += qryLinhas->FieldByName(QStringLiteral("valor")).AsMoney(); });
    return sum;
}

Money ChequePaymentDialog::discount() const
{
    if (!CheckBox1->isChecked())
        return {};
    // Never negative (its field takes no sign): a negative discount would hand
    // the supplier cheques beyond the debt with no credit and no record of it.
    return edtDesconto->text().trimmed().isEmpty() ? Money() : typedMoney(edtDesconto);
}

void ChequePaymentDialog::showBalance(Money balance)
{
    lblSaldo->setText(money(balance));
}

// No cheque looked up, none to insert: a lookup that fails after this leaves
// "&Inserir" off, never on from the cheque looked up before.
void ChequePaymentDialog::resetLookup()
{
    forgetCheque();
    btnInserir->setEnabled(false);
}

void ChequePaymentDialog::forgetCheque()
{
    qryCheque->Close();
    for (QLabel *l : {lblNumCheque, lblNumBanco, lblValorCheque, lblCliente})
        l->clear();
}

// ---------------------------------------------------------------- the cheque

void ChequePaymentDialog::edtLancamentoExit()
{
    if (edtLancamento->text().trimmed().isEmpty())
        edtLancamento->setText(QStringLiteral("0"));
    // "&Inserir" stays as it stands while the cheque is read, and goes off
    // when none is found: a press on it that left the field inserts the
    // cheque just typed, as Tab and then the press do, not the one looked up
    // before it (a button turned off under the press would drop it).
    forgetCheque();
    // Settled by what the look-up finds; a look-up that stops short (an
    // error, nothing to look for) leaves it off.
    bool settled = false;
    const auto offUnlessSettled = qScopeGuard([&] {
        if (!settled)
            btnInserir->setEnabled(false);
    });
    if (!lookupAllowed())
        return;
    bool number = false;
    const qint64 codrec = edtLancamento->text().trimmed().toLongLong(&number);
    if (!number)
        throw platform::ConversionError(
            QStringLiteral("'%1' não é um número inteiro válido").arg(edtLancamento->text()));
    // Nothing typed: nothing to look for.
    if (codrec == 0)
        return;
    qryCheque->bind(QStringLiteral("codrec"), codrec);
    qryCheque->Open();
    if (!qryCheque->IsEmpty()) {
        settled = true;
        const auto field = [this](const char *name) {
            return qryCheque->FieldByName(QString::fromLatin1(name)).DisplayText();
        };
        lblNumCheque->setText(field("numcheque"));
        lblNumBanco->setText(field("numbanco"));
        lblValorCheque->setText(field("vlliq"));
        lblCliente->setText(field("cliente"));
        btnInserir->setEnabled(true);
        return;
    }
    // Off before the question: the search's pick looks its cheque up anew.
    resetLookup();
    settled = true;
    // A cheque taken at the cash desk pays a supplier once its cash day is
    // closed: the clerk is told so, rather than only that it is not found.
    QString question = notFoundQuestion();
    if (!platform::sql::rows(QString::fromLatin1(kChequeInOpenCash).arg(finance::chequestate::kAwaitingCashClosing),
                             {{"codrec", codrec}})
             ->IsEmpty())
        question = QStringLiteral("O lançamento %1 é um cheque recebido num caixa ainda não encerrado: ele só pode "
                                  "pagar um fornecedor depois do \"Encerrar Caixa\" desse dia, na tela do Caixa.\r")
                       .arg(codrec) +
                   question;
    if (ask(question, platform::titles::Atencao) == Button::Yes)
        openSearch(searchWindow(), edtLancamento, [this] { edtLancamentoExit(); });
}

void ChequePaymentDialog::btnInserirClick()
{
    if (!qryCheque->Active() || qryCheque->IsEmpty())
        return;
    const qint64 codrec = qryCheque->FieldByName(QStringLiteral("codrec")).AsInteger();
    const auto alreadyInLine = [&] {
        platform::Query line(this);
        line.setSql(QString::fromLatin1(kLineOfCheque));
        line.bind(QStringLiteral("codrec"), codrec);
        line.Open();
        return !line.IsEmpty();
    };
    if (alreadyInLine()) {
        warn(kAlreadyInLine, Icon::Warning);
        btnInserir->setEnabled(false);
        return;
    }
    const Money paid = total() + qryCheque->FieldByName(QStringLiteral("vlliq")).AsMoney();
    const Money balance = finance::paymentBalance(due(), paid, discount());
    if (balance < Money() &&
        ask(QStringLiteral("O valor deste título não suporta este cheque. Deseja gerar crédito?"),
            platform::titles::Atencao) != Button::Yes) {
        btnInserir->setEnabled(false);
        return;
    }
    bool added = false;
    try {
        added = finance::addChequeLine({.codrec = codrec, .coddebito = lineKey()});
    } catch (const finance::SettlementRefused &refused) {
        warn(refused.message(), Icon::Warning);
        btnInserir->setEnabled(false);
        releaseSettled();
        return;
    }
    if (!added) {
        // Another workstation took it since it was looked up.
        warn(alreadyInLine() ? kAlreadyInLine
                             : QStringLiteral("Este cheque não está mais disponível para pagamento."),
             Icon::Warning);
        btnInserir->setEnabled(false);
        return;
    }
    refreshLines();
    btnInserir->setEnabled(false);
    edtLancamento->setText(QStringLiteral("0"));
    resetLookup();
    showBalance(balance);
}

// ---------------------------------------------------------------- cash, deleting, discount

void ChequePaymentDialog::btnSaldarDinheiroClick()
{
    if (ask(QStringLiteral("Deseja pagar o saldo deste título com dinheiro?"), kQuestion) !=
        Button::Yes)
        return;
    // What cash pays is what is left now, as processing will count it: worked
    // out under the payables' locks, so that two workstations do not both pay it.
    std::optional<Money> paid;
    try {
        paid = finance::payBalanceInCash(
            {.payables = payables(), .lineKey = lineKey(), .due = due(), .discount = discountInBalance()});
    } catch (const finance::SettlementRefused &refused) {
        releaseSettled();
        warn(refused.message(), Icon::Warning);
        return;
    }
    refreshLines();
    if (!paid) {
        showBalance(finance::paymentBalance(due(), total(), discountInBalance()));
        warn(QStringLiteral("O valor deste título não suporta este valor."));
        return;
    }
    btnInserir->setEnabled(false);
    edtLancamento->setText(QStringLiteral("0"));
    resetLookup();
    showBalance(finance::paymentBalance(due(), total(), discountInBalance()));
}

void ChequePaymentDialog::Excluir1Click()
{
    if (!qryLinhas->Active() || qryLinhas->IsEmpty())
        return;
    if (ask(QStringLiteral("Deseja excluir este lançamento?"), platform::titles::Atencao) != Button::Yes)
        return;
    // Only the line as the grid shows it: one another desk changed meanwhile
    // is told, kept, and shown as it now is.
    const QString numcheque = qryLinhas->FieldByName(QStringLiteral("numcheque")).AsString().trimmed();
    bool deleted = false;
    try {
        deleted = finance::deleteLine(
            platform::sql::RowAsRead::of(*qryLinhas, QStringLiteral("pagtitulo"), QStringLiteral("CodPag"))
                .figure(QStringLiteral("valor"), numcheque.isEmpty() || numcheque == u"0"
                                                     ? QStringLiteral("O valor do lançamento")
                                                     : QStringLiteral("O valor do cheque %1").arg(numcheque)));
    } catch (const platform::sql::RowChanged &changed) {
        refreshLines();
        warn(changed.message(), Icon::Warning);
        showBalance(finance::paymentBalance(due(), total(), discountInBalance()));
        return;
    }
    refreshLines();
    if (!deleted)
        warn(finance::kAlreadySettled, Icon::Warning);
    showBalance(finance::paymentBalance(due(), total(), discountInBalance()));
}

void ChequePaymentDialog::CheckBox1Click()
{
    platform::Query *parameters = ParametersRow(nullptr, QStringLiteral("qryParametros"));
    const std::unique_ptr<platform::Query> owned(parameters);
    parameters->Open();
    const QString account =
        parameters->FieldByName(QStringLiteral("contadescontosconcedidos")).AsString().trimmed();
    if (!account.isEmpty() && account != u"0") {
        edtDesconto->setEnabled(CheckBox1->isChecked());
        return;
    }
    // Both answers go on the same way: the box only tells.
    platform::MessageBox(this, {.text = QStringLiteral("O parâmetro de Descontos Concedidos não está preenchido."), .title = platform::titles::Atencao, .icon = Icon::Warning, .buttons = Button::Yes | Button::No});
    edtDesconto->setText(QStringLiteral("0,00"));
    edtDesconto->setEnabled(false);
}

void ChequePaymentDialog::edtDescontoExit()
{
    if (edtDesconto->text().trimmed().isEmpty())
        edtDesconto->setText(QStringLiteral("0,00"));
}

// ---------------------------------------------------------------- processing

void ChequePaymentDialog::btnSairClick()
{
    if (ask(QStringLiteral("Deseja processar a baixa deste título?"), kQuestion) != Button::Yes) {
        answeredNoToProcessing();
        return;
    }
    const std::optional<finance::HolderLog> log = finance::HolderLog::open(this);
    if (!log)
        return;
    if (payingPlaceRefused())
        return;
    // Settled meanwhile by other means, the lines left under it paid nothing:
    // no balance to undo, nothing to process.
    if (!finance::payablesOpen(payables())) {
        giveUp(finance::kAlreadySettled);
        return;
    }
    refreshLines();
    const Money balance = finance::paymentBalance(due(), total(), discountInBalance());
    showBalance(balance);
    if (balance > Money()) {
        if (ask(QStringLiteral("Não é possível continuar a operação. Não posso permitir ter saldo "
                               "neste título. Se desejar continuar será desfeito todo o trabalho "
                               "realizado. Deseja continuar"),
                platform::titles::Atencao) != Button::Yes) {
            answeredNoToUndo();
            return;
        }
        // The work undone is the payment of the title the new lines went to;
        // lines kept under the other selected titles stay for their own payment.
        // A title settled meanwhile keeps the lines that record its payment.
        finance::deleteLinesOf(lineKey());
        workUndone();
        close();
        return;
    }
    Money credit;
    if (balance < Money()) {
        if (ask(QStringLiteral("A soma dos cheques já ultrapassou o valor débito. Deseja gerar "
                               "crédito para esse fornecedor?"),
                platform::titles::Atencao) != Button::Yes)
            return;
        credit = -balance;
    }
    try {
        if (process(*log, credit, total())) {
            close();
            return;
        }
    } catch (const finance::SettlementRefused &refused) {
        if (endsThePayment(refused)) {
            giveUp(refused.message());
            return;
        }
        processingRefused();
        warn(refused.message(), Icon::Warning);
        releaseSettled();
    }
    refreshLines();
    showBalance(finance::paymentBalance(due(), total(), discountInBalance()));
}

// Nothing is left to do here once a payable of the payment was settled,
// deleted or changed by other means: asked again, processing would only be
// refused again. The cheques a settled payable held go back to be used, and
// the dialog closes; what is left to do is said in `why`.
void ChequePaymentDialog::giveUp(const QString &why)
{
    warn(why, Icon::Warning);
    releaseSettled();
    paymentGivenUp();
    close();
}
