/*
 * Takes a part payment of one open supplier title and shows the balance it would leave. prepare
 * receives the title from the window that opens this one and fills the lists and labels; leaving
 * Edit1 then works out the balance and enables or disables btnProcessar. The click passes the
 * typed figures to finance::payPart together with the title as qryTitulo read it, so a title
 * changed meanwhile is refused there. After a refusal the window reads the title again and stays
 * open; after a success it refreshes the caller's list and closes.
 */
#include "finance/payables/tfrmbaixacontaspagarparcial.h"

#include "app/fieldkit.h"
#include "app/charcase.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/windownames.h"
#include "finance/payables/dropdownlookup.h"
#include "finance/payables/settlement.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/dialogs.h"
#include "platform/numbers/format.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::Button;
using platform::Icon;
using platform::Money;

namespace {

// Only an open title of a registered supplier.
constexpr auto kTitle = R"(
select contaspagar.*, cadfornec.fantasia, cadfornec.fornecedor
from contaspagar
join cadfornec on cadfornec.codfornec = contaspagar.codfornec
where contaspagar.dtpagamento is null
  and contaspagar.codfornec = :codfornec
  and contaspagar.coddebito = :coddebito)";
// Read apart from the title, so that a title without an account is still found and shown.
constexpr auto kAccount = "select descricao from cadcontagerencial where codconta = :codconta";
// Narrower than the full settlement's list: only species of tipo 'D' are offered, so the cheque
// species 'CH' and 'CP', which need a cheque payment, cannot be chosen here.
constexpr auto kCashSpecies = "select * from cadmoeda where tipo = 'D' order by moeda";
constexpr auto kBanks = "select * from cadbanco order by banco";

// Shared by the title's value and the balance, so the clerk compares two figures written alike.
const QString kMoneyMask = QStringLiteral("##,##0.00");

} // namespace

// The order matters: the layout and the handlers use the widgets and datasets that createControls
// makes. No title is read here; that waits for prepare.
TfrmBaixaContasPagarParcial::TfrmBaixaContasPagarParcial(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmBaixaContasPagarParcial"));
    setWindowTitle(QStringLiteral("Pagamento Parcial de Títulos de Fornecedor"));
    createControls();
    layOut();
    connectHandlers();
}

void TfrmBaixaContasPagarParcial::createControls()
{
    qryTitulo = dataset(QStringLiteral("qryTitulo"), QString::fromLatin1(kTitle));
    qryTitulo->setShownRows(QStringLiteral("contaspagar"), QStringLiteral("coddebito"));
    // showTitle takes the value through DisplayText, which is where this mask applies.
    qryTitulo->setDisplayFormat(QStringLiteral("valor"), kMoneyMask);
    qryConta = dataset(QStringLiteral("qryConta"), QString::fromLatin1(kAccount));
    qryConta->setShownRows(QStringLiteral("cadcontagerencial"), QStringLiteral("codconta"));
    qryMoeda = dataset(QStringLiteral("qryMoeda"), QString::fromLatin1(kCashSpecies));
    qryMoeda->setShownRows(QStringLiteral("cadmoeda"), QStringLiteral("codmoeda"));
    qryBanco = dataset(QStringLiteral("qryBanco"), QString::fromLatin1(kBanks));
    qryBanco->setShownRows(QStringLiteral("cadbanco"), QStringLiteral("codbanco"));

    // These labels are not bound to a dataset: showTitle fills them, and has to be called again
    // whenever the title is read again.
    const auto shown = [this](const char *name, int width = 110) {
        QLabel *l = label(name);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(width);
        return l;
    };
    lblFantasia = shown("lblFantasia", 360);
    lblRazaoSocial = shown("lblRazaoSocial", 360);
    lblVencimento = shown("lblVencimento");
    lblValor = shown("lblValor");
    lblValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblContaGerencial = shown("lblContaGerencial", 360);
    lblTipo = shown("lblTipo", 40);
    lblHistorico = shown("lblHistorico", 480);
    lblHistorico->setWordWrap(true);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    decimalField(Edit1, platform::TypedNumber::amount());
    Edit1->setMaximumWidth(120);
    lkMoeda = new DropDownLookup(this);
    lkMoeda->setObjectName(QStringLiteral("lkMoeda"));
    lkMoeda->setMinimumWidth(180);
    lkBanco = new DropDownLookup(this);
    lkBanco->setObjectName(QStringLiteral("lkBanco"));
    lkBanco->setMinimumWidth(220);
    edtHistorico = new QLineEdit(this);
    edtHistorico->setObjectName(QStringLiteral("edtHistorico"));
    // The same limit the full settlement window sets on this column.
    edtHistorico->setMaxLength(500);
    edtHistorico->setMinimumWidth(420);
    // The box holds capitals whatever case the title's history has, which is why the refusal
    // branch in btnProcessarClick compares the two without regard to case.
    setCharCase(edtHistorico, CharCase::Upper);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // Display only: payPart works the balance out again from the locked title and never receives
    // this text.
    Edit2->setReadOnly(true);
    Edit2->setMaximumWidth(120);
    Edit2->setAlignment(Qt::AlignRight);
    lblDtVencimentoSaldo = shown("lblDtVencimentoSaldo");
    btnProcessar = button("btnProcessar", QStringLiteral("Processar Pagamento"), 2);
    // Stays off until Edit1Exit finds a balance above zero, so the amount field has to be visited
    // first.
    btnProcessar->setEnabled(false);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
}

void TfrmBaixaContasPagarParcial::layOut()
{
    setClientSize(620, 480);
    LayOutHeaderButtons({btnSair});
    using namespace layout;
    VBox{Group{QStringLiteral("Dados do Título a Ser Baixado:"),
               Form{{u"Fornecedor..:", lblFantasia},
                    {u"Razão Social:", lblRazaoSocial},
                    {u"Vencimento.:", lblVencimento, u"Valor..........:", lblValor},
                    {u"Conta Gerencial:", lblContaGerencial},
                    {u"Tipo................:", lblTipo},
                    {u"Histórico:", lblHistorico}}},
         Group{QStringLiteral("Dados do Recebimento Parcial:"),
               Form{{u"Valor Pago:", Edit1, u"Moeda:", lkMoeda},
                    {u"Banco:", lkBanco},
                    {u"Histórico da Parcela Paga:", edtHistorico}}},
         Group{QStringLiteral("Saldo do Recebimento Parcial:"),
               Form{{u"Valor do Saldo em Aberto:", Edit2, u"Data de Vencimento:",
                     lblDtVencimentoSaldo},
                    {HBox{Stretch{}, btnProcessar}}}},
         Stretch{}}
        .attachTo(Panel2);
}

void TfrmBaixaContasPagarParcial::connectHandlers()
{
    onClick(btnProcessar, &TfrmBaixaContasPagarParcial::btnProcessarClick);
    onClick(btnSair, &TfrmBaixaContasPagarParcial::btnSairClick);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    // Without this the window's eventFilter would not see Edit1 losing the focus, and neither the
    // balance nor btnProcessar would follow the amount typed.
    Edit1->installEventFilter(this);
    // The key and text columns must be the ones prepare passes to fill, because btnProcessarClick
    // takes currentData as the code to store.
    lkMoeda->readAgainOnDropDown(qryMoeda, QStringLiteral("codmoeda"), QStringLiteral("moeda"));
    lkBanco->readAgainOnDropDown(qryBanco, QStringLiteral("codbanco"), QStringLiteral("banco"));
}

bool TfrmBaixaContasPagarParcial::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching to another window or opening a popup, such as the field's context menu, does
        // not count as leaving the field, so no warning comes up halfway through typing.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            runExitStep(Edit1, [this] { Edit1Exit(); });
    }
    // The event is passed on in either case, so the line edit still does its own work on losing
    // the focus.
    return TfrmModelo::eventFilter(watched, event);
}

void TfrmBaixaContasPagarParcial::prepare(const PartialPaymentOfTitle &title)
{
    // Kept for later: btnProcessarClick needs the title's key and the callback that refreshes the
    // caller's list.
    m_title = title;
    qryBanco->Open();
    lkBanco->fill(*qryBanco, QStringLiteral("codbanco"), QStringLiteral("banco"));
    qryMoeda->Open();
    lkMoeda->fill(*qryMoeda, QStringLiteral("codmoeda"), QStringLiteral("moeda"));
    // Cash is proposed when the list has it. findText gives -1 when it does not, and the selection
    // is then left as fill made it.
    const int cash = lkMoeda->findText(QStringLiteral("DINHEIRO"));
    if (cash >= 0)
        lkMoeda->setCurrentIndex(cash);

    // The select also asks for an open title, so one settled since the caller's list was read
    // gives no row.
    qryTitulo->bind(QStringLiteral("codfornec"), title.codfornec)
        .bind(QStringLiteral("coddebito"), title.coddebito);
    qryTitulo->Open();
    showTitle();
    // The title's own history is the starting text for the paid part. Set here and not in
    // showTitle, so that showing the title again does not wipe what the clerk typed.
    edtHistorico->setText(qryTitulo->FieldByName(QStringLiteral("historico")).AsString());
}

void TfrmBaixaContasPagarParcial::showTitle()
{
    const auto field = [this](const char *name) -> const platform::Field & {
        return qryTitulo->FieldByName(QString::fromLatin1(name));
    };
    lblFantasia->setText(field("fantasia").AsString());
    lblRazaoSocial->setText(field("fornecedor").AsString());
    lblVencimento->setText(field("dtvencimento").AsString());
    // The balance's due date is the title's own, since payPart copies dtvencimento to the new
    // title.
    lblDtVencimentoSaldo->setText(field("dtvencimento").AsString());
    lblValor->setText(field("valor").DisplayText());
    lblTipo->setText(field("tipo").AsString());
    lblHistorico->setText(field("historico").AsString());
    // Cleared first because showTitle also runs after a refusal, when the title may have lost the
    // account it had.
    lblContaGerencial->clear();
    if (!field("codconta").IsNull()) {
        qryConta->bind(QStringLiteral("codconta"), field("codconta").value());
        qryConta->Open();
        lblContaGerencial->setText(qryConta->FieldByName(QStringLiteral("descricao")).AsString());
    }
}

void TfrmBaixaContasPagarParcial::Edit1Exit()
{
    // An emptied field is given a figure, so that typedMoney below has a number to read.
    if (Edit1->text().trimmed().isEmpty())
        Edit1->setText(QStringLiteral("0"));
    // With no title there is no value to subtract from, and the button stays as it was.
    if (qryTitulo->IsEmpty())
        return;
    const Money paid = typedMoney(Edit1);
    const Money balance = qryTitulo->FieldByName(QStringLiteral("valor")).AsMoney() - paid;
    Edit2->setText(platform::FormatFloat(kMoneyMask, balance));
    // For a title of 100,00, typing 30,00 shows 70,00 and enables the button. Typing 100,00 shows
    // 0,00, disables it and warns, because paying the whole value is not a partial payment.
    if (balance > Money()) {
        btnProcessar->setEnabled(true);
        return;
    }
    btnProcessar->setEnabled(false);
    platform::Warn(this, finance::kPartRefusal, platform::titles::Atencao);
}

void TfrmBaixaContasPagarParcial::btnProcessarClick()
{
    // Declining leaves the figures and the button as they are.
    if (!platform::Ask(this, QStringLiteral("Deseja processar esse pagamento?"), platform::titles::Atencao))
        return;
    try {
        // The amount is read from the field again, not kept from Edit1Exit. asShown carries what
        // qryTitulo read, which payPart compares with the locked row. The designated initialisers
        // must follow the order of PartPayment's members. Only SettlementRefused is caught below;
        // a database error goes on to the caller.
        finance::payPart({.coddebito = m_title.coddebito,
                          .paid = typedMoney(Edit1),
                          .moeda = lkMoeda->currentData(),
                          .codbanco = lkBanco->currentData(),
                          .historico = edtHistorico->text(),
                          .asShown = platform::sql::RowAsRead::of(*qryTitulo, QStringLiteral("contaspagar"),
                                                                  QStringLiteral("coddebito"))});
    } catch (const finance::SettlementRefused &refused) {
        // The title as it now is, and the balance it leaves. The paid part's
        // history follows the title's unless the clerk typed one of his own.
        const QString historyShown = qryTitulo->FieldByName(QStringLiteral("historico")).AsString();
        // The history shown so far has to be taken before this, because reopening replaces the row
        // it comes from.
        qryTitulo->Close();
        qryTitulo->Open();
        // A title settled or deleted elsewhere gives no row now; the old figures then stay on
        // screen under the warning.
        if (!qryTitulo->IsEmpty()) {
            showTitle();
            const platform::Field &value = qryTitulo->FieldByName(QStringLiteral("valor"));
            // Worked out again from the new value: with 30,00 typed, a title raised from 100,00 to
            // 120,00 now shows 90,00.
            Edit2->setText(platform::FormatFloat(kMoneyMask, value.AsMoney() - typedMoney(Edit1)));
            // Text equal to the old history means the clerk left it alone, so it follows the new
            // one; anything else is his own and is kept.
            if (edtHistorico->text().compare(historyShown, Qt::CaseInsensitive) == 0)
                edtHistorico->setText(qryTitulo->FieldByName(QStringLiteral("historico")).AsString());
        }
        // Shown after the reading, so the clerk finds the current figures behind the message. The
        // window stays open for another try.
        platform::Warn(this, refused.message(), platform::titles::Atencao);
        return;
    }
    // The callback may be unset, and calling an empty std::function would throw after the payment
    // was already committed.
    if (m_title.refreshList)
        m_title.refreshList();
    platform::MessageBox(this, {.text = QStringLiteral("Operação concluída com sucesso!!!"), .title = platform::titles::Atencao, .icon = Icon::None});
    // Last, since the message box above has this window as its owner.
    close();
}

void TfrmBaixaContasPagarParcial::btnSairClick()
{
    // There is nothing to undo: the payment is written only inside payPart, which commits or fails
    // before it returns.
    close();
}

// The list window's BaixaParcial1Click opens this window through OpenWindowWith, handing over the
// title that prepare receives.
TARVELO_REGISTER_WINDOW(TfrmBaixaContasPagarParcial)
