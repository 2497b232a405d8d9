/*
 * Runs the window where an order's value is split into payment parts, kept as rows of cadformapag
 * until they are written as titles. start() sets the order and its value, and refresh() reads the
 * parts and their totals for them, so start() has to come before any adding or closing. The add
 * button checks the typed fields and inserts one part at a time. Closing first compares what the
 * screen shows with what is stored now, then either deletes an unfinished split or goes on to
 * writeParts(). The value in cents, the value as read and the parts last shown are the state these
 * steps share.
 */
#include "finance/cashdesk/partsdialog.h"

#include "app/charcase.h"
#include "app/fieldkit.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/paymentparts.h"
#include "app/windownames.h"
#include "core/finance/moneyplaces.h"
#include "finance/cashdesk/billing.h"
#include "finance/cashdesk/replacetitles.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"
#include "platform/wayout.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::Button;
using platform::Icon;
using platform::Money;
namespace cashdesk = finance::cashdesk;

namespace {

// The type and rate are read along with the names because Button1Click() takes them from the row
// of the chosen species, without a query of its own.
constexpr auto kSpecies = "select codmoeda, moeda, txadministrativa, tipo from cadmoeda order by moeda";

// A count gives an answer for an unknown code too: zero.
constexpr auto kBank = "select count(*) from bancos where codbanco = :codbanco";

// The species' rate is copied into the part, so a later change of the rate leaves parts already
// typed as they were. The fixed tipo 1 is what kDeleteParts goes by.
constexpr auto kAddPart = R"(
insert into cadformapag (parcela, dtvencimento, forma, numped, valor, tipo, codmoeda,
                         txadministrativa, documento, autorizacao, numcheque, numbanco)
values (:parcela, :vencimento, :forma, :numped, :valor, 1, :codmoeda, :taxa, :documento,
        :autorizacao, :numcheque, :numbanco))";

// Rows of the same order with another tipo stay untouched.
constexpr auto kDeleteParts = "delete from cadformapag where numped = :numped and tipo = 1";

// SpeedButton1Click() compares the header's text with a value formatted anew, so both must use
// this same mask or every close would report a changed value.
const QString kMoney = QStringLiteral("##,##0.00");

// The customer's name's room in the header however short the name.
constexpr int kNameRoom = 260;

} // namespace

// The order matters: the layout places the controls and the handlers hook on to them, so they have
// to exist first.
PartsDialog::PartsDialog(QWidget *owner, const Options &options) : PaymentPartsWindow(owner)
{
    setWindowTitle(options.caption);
    createControls(options);
    layOut(options);
    connectHandlers();
}

void PartsDialog::createControls(const Options &options)
{
    createDatasets(kSpecies, options.parameters);

    SpeedButton1 = HeaderButton("SpeedButton1", QStringLiteral("Sair"), 6);
    lblCliente = label("lblCliente");
    lblValor = label("lblValor");
    lblPedido = label("lblPedido");
    // Made only for the order header; layOut() tests the same option before it places this label.
    if (options.orderHeader)
        lblCodCli = label("lblCodCli");
    lblCliente->setMinimumWidth(kNameRoom);
    // Measured in the window's own font, so values up to this length do not shift the header.
    lblValor->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("9.999.999,99")));

    edtParcela = partEdit("edtParcela");
    createSpeciesBox();
    edtVencimento = new platform::DateEdit(this);
    edtVencimento->setObjectName(QStringLiteral("edtVencimento"));
    edtVencimento->setMinimumWidth(110);
    edtValor = partEdit("edtValor", QStringLiteral("0,00"));
    edtValor->setAlignment(Qt::AlignRight);
    edtValor->setMinimumWidth(110);
    edtValor->setMaximumWidth(130);
    createDocumentFields();
    // These fields start disabled, and eventFilter() checks the bank on exit only while its field
    // is enabled.
    for (QLineEdit *e : {edtDocumento, edtAutorizacao, edtNumCheque, edtNumBanco}) {
        e->setEnabled(false);
        e->setMinimumWidth(100);
        e->setMaximumWidth(140);
    }
    edtParcela->setMaximumWidth(60);
    decimalField(edtParcela, platform::TypedNumber::count());
    // Without this option the field is not made, and layOut() leaves out its row by testing the
    // pointer.
    if (options.globalHistory) {
        Edit1 = partEdit("Edit1");
        Edit1->setReadOnly(true);
        setCharCase(Edit1, CharCase::Upper);
    }
    Button1 = button("Button1", QStringLiteral("&Adicionar"), 8);
    // Starts off; among others, a known bank turns it on, in edtNumBancoExit() or after a pick
    // from the bank list.
    Button1->setEnabled(false);

    createPartsList();
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
}

void PartsDialog::layOut(const Options &options)
{
    setClientSize(820, 520);
    using namespace layout;
    if (options.orderHeader)
        VBox{HBox{Form{{u"Cliente..:", lblCliente, u"Pedido...:", lblPedido},
                       {u"Valor....:", lblValor, u"Cód. Cli.:", lblCodCli}},
                  Stretch{}, SpeedButton1}}
            .attachTo(Panel1);
    else
        VBox{HBox{Form{{u"Cliente:", lblCliente, u"Pedido:", lblPedido}, {u"Valor:", lblValor}}, Stretch{},
                  SpeedButton1}}
            .attachTo(Panel1);
    HBox entry{VBox{u"Parcela", edtParcela}, VBox{u"Moeda", DBLookupComboBox1},
               VBox{u"Vencimento", edtVencimento}, VBox{u"Valor", edtValor}, Stretch{}};
    const QString colon = options.colonCaptions ? QStringLiteral(":") : QString();
    HBox documents{VBox{u"Documento", edtDocumento}, VBox{u"Autorização", edtAutorizacao},
                   VBox{QString(QStringLiteral("Nº Cheque") + colon), edtNumCheque},
                   VBox{QString(QStringLiteral("Nº Banco") + colon), edtNumBanco}, VBox{Stretch{}, Button1}, Stretch{}};
    HBox totals{Stretch{}, Form{{u"Valor das Parcelas:", lblValorParcelas, u"Qtde de Parcelas.:", lblQtdeParcelas,
                                 u"Saldo a Parcelar:", lblSaldo}}};
    // Both choices are a VBox, which is what makes the cast to QVBoxLayout hold.
    m_body = static_cast<QVBoxLayout *>(
        (Edit1 ? VBox{entry, documents, Form{{u"Histórico Global:", Edit1}}, totals, Item(DBGrid1)}
               : VBox{entry, documents, totals, Item(DBGrid1)})
            .attachTo(Panel2));
    // The grid has to stay the last item in both layouts: index 4 of five with the history row,
    // index 3 of four without it. Anything added below it would take the stretch instead.
    m_body->setStretch(m_body->count() - 1, 1); // the grid takes the room left
}

void PartsDialog::connectHandlers()
{
    onClick(SpeedButton1, &PartsDialog::SpeedButton1Click);
    // Its "Sair" writes the parts the grid shows as titles: no way out.
    platform::markWrites(SpeedButton1);
    onClick(Button1, &PartsDialog::Button1Click);
    connectParts();
    // The element type is spelled out because a date edit and line edits in one list give no
    // common type to deduce.
    for (QWidget *e : std::initializer_list<QWidget *>{edtParcela, edtVencimento, edtValor, edtDocumento,
                                                       edtAutorizacao, edtNumCheque, edtNumBanco})
        e->installEventFilter(this);
}

// Paints the focused field and does the work of leaving one, then passes the event on to the base
// class in every case, so nothing is swallowed here.
bool PartsDialog::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        paymentparts::paintFocus(field, event->type() == QEvent::FocusIn);
        // The cast holds only inside this test, where the event is known to be a focus event.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // A box or another window taking the focus is no exit.
        if (event->type() == QEvent::FocusOut && !m_inExit && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason) {
            // The steps below can open a warning and move the focus, which may bring another
            // focus-out while they still run; the flag keeps that one from starting them again.
            m_inExit = true;
            platform::guarded([&] {
                // An empty value becomes 0,00 and other empty fields 0, but an empty installment
                // number is left empty. The bank field goes through its check only when enabled
                // and when checksBankOnExit() asks for it; otherwise it is filled with 0 like the
                // rest.
                if (field == edtValor && field->text().trimmed().isEmpty())
                    field->setText(QStringLiteral("0,00"));
                else if (field == edtNumBanco && field->isEnabled() && checksBankOnExit())
                    runExitStep(field, [this] { edtNumBancoExit(); });
                else if (field != edtValor && field != edtParcela && field->text().trimmed().isEmpty())
                    field->setText(QStringLiteral("0"));
            });
            m_inExit = false;
        }
    }
    return PaymentPartsWindow::eventFilter(watched, event);
}

void PartsDialog::start(qint64 numped, qint64 codcli, const QString &cliente, Money value)
{
    // Must be set before refresh(), which binds the order number and the value in cents to its
    // queries.
    m_numped = numped;
    m_codcli = codcli;
    // The parts are typed in cents and compared with the value in cents.
    m_value = value.atTheCent();
    // Kept beside the value in cents, so the figure as it was read is not lost to the rounding.
    m_valueAsRead = value;
    lblCliente->setText(cliente);
    // The clerk checks whose money he splits by this name: it shows whole,
    // however long, the header making room for it.
    lblCliente->setMinimumWidth(std::max(kNameRoom, lblCliente->sizeHint().width()));
    lblValor->setText(platform::FormatFloat(kMoney, value));
    lblPedido->setText(QString::number(numped));
    refresh();
    // Counts the rows refresh() has just read: with two parts stored, 3 is proposed.
    edtParcela->setText(QString::number(qryParcelas->RecordCount() + 1));
    // A due date the clerk may change, proposed as the server's day: a part
    // left as proposed becomes a title due on the day it is billed.
    edtVencimento->setDate(platform::ServerClock::today());
    DBLookupComboBox1MouseActivate();
}

// Reads the parts and their totals again and puts the grid back on the part it stood on.
void PartsDialog::refresh()
{
    // The key is taken before the reopening, which loses the position. With no open or no filled
    // list it stays invalid and no row is looked for.
    const QVariant at = qryParcelas->Active() && !qryParcelas->IsEmpty()
                            ? qryParcelas->FieldByName(QStringLiteral("codforma")).value()
                            : QVariant();
    cashdesk::reopen(qryParcelas, {{"numped", m_numped}});
    // The totals are worked out against m_value, so a change of that value shows in the balance
    // only after another refresh().
    cashdesk::reopen(qryTotal, {{"numped", m_numped}, {"valor", m_value.toDouble()}});
    if (at.isValid())
        qryParcelas->Locate(QStringLiteral("codforma"), at);
}

// ---------------------------------------------------------------- the bank

bool PartsDialog::bankKnown() const
{
    // An empty or non-numeric text is unknown without a query. Zero gets no special treatment
    // here, unlike in bankNamed().
    bool ok = false;
    const qint64 bank = edtNumBanco->text().trimmed().toLongLong(&ok);
    return ok && cashdesk::value(kBank, {{"codbanco", bank}}).toInt() > 0;
}

bool PartsDialog::bankNamed(const QString &typed)
{
    // Empty, 0 and 000 all count as no bank given and pass without a query; abc is refused, and 12
    // passes only if it is in the table.
    bool ok = false;
    const qint64 bank = typed.trimmed().toLongLong(&ok);
    if (typed.trimmed().isEmpty() || (ok && bank == 0))
        return true;
    return ok && cashdesk::value(kBank, {{"codbanco", bank}}).toInt() > 0;
}

void PartsDialog::refuseUnknownBank()
{
    // Turned off before the warning, and turned on again by the list's callback only if the picked
    // bank is found.
    Button1->setEnabled(false);
    platform::Warn(this, QStringLiteral("O banco informado não existe."), platform::titles::Atencao);
    // A bank picked in the list makes the part possible again.
    openSearch(windows::TfrmListaBancos, edtNumBanco, [this] {
        if (bankKnown())
            Button1->setEnabled(true);
    });
    edtNumBanco->setFocus();
}

void PartsDialog::edtNumBancoExit()
{
    // An empty field is then checked as bank 0, so it passes only if the table has such a row.
    if (edtNumBanco->text().trimmed().isEmpty())
        edtNumBanco->setText(QStringLiteral("0"));
    if (bankKnown())
        Button1->setEnabled(true);
    else
        refuseUnknownBank();
}

// ---------------------------------------------------------------- adding

void PartsDialog::Button1Click()
{
    // Moves qryMoeda to the chosen species, so that its type, code and rate below all come from
    // one row. With no species found the click does nothing.
    if (!qryMoeda->Locate(QStringLiteral("codmoeda"), DBLookupComboBox1->currentData()))
        return;
    const QString type = qryMoeda->FieldByName(QStringLiteral("tipo")).AsString();
    // Each check from here on leaves before the insert, so a refused part stores nothing and stays
    // typed for correction.
    if (const QString refused = typedFigureError(edtValor); !refused.isEmpty()) {
        platform::Warn(this, refused, platform::titles::Atencao);
        edtValor->setFocus();
        return;
    }
    const Money typed = typedMoney(edtValor);
    const std::optional<qint64> number = typedWholeOrTell(edtParcela);
    if (!number)
        return;
    const QDate due = edtVencimento->date();
    if (!due.isValid()) {
        platform::Warn(this, QStringLiteral("Informe uma data de vencimento válida."), platform::titles::Atencao);
        edtVencimento->setFocus();
        return;
    }
    if (!partAccepted(type, typed))
        return;
    // Checked here whatever happened in the field, since the check on exit runs only where
    // checksBankOnExit() says so.
    if (type == u"CH" && !bankKnown()) {
        refuseUnknownBank();
        return;
    }
    // Reads the totals again just before the excess is judged, so parts added to the order at
    // another workstation count too.
    refresh();
    const int rows = int(qryTotal->FieldByName(QStringLiteral("quantidade")).AsInteger());
    const Money listed = qryTotal->FieldByName(QStringLiteral("soma")).AsMoney();
    if (!excessAccepted(rows, listed, typed))
        return;
    // The part is stored at once, not when the window closes. A bank text that is not a number is
    // stored as 0.
    cashdesk::run(kAddPart, {{"parcela", *number},
                             {"vencimento", due},
                             {"forma", DBLookupComboBox1->currentText()},
                             {"numped", m_numped},
                             {"valor", typed.toDouble()},
                             {"codmoeda", qryMoeda->FieldByName(QStringLiteral("codmoeda")).value()},
                             {"taxa", qryMoeda->FieldByName(QStringLiteral("txadministrativa")).AsFloat()},
                             {"documento", paymentparts::textOrZero(edtDocumento)},
                             {"autorizacao", paymentparts::textOrZero(edtAutorizacao)},
                             {"numcheque", paymentparts::textOrZero(edtNumCheque)},
                             {"numbanco", paymentparts::textOrZero(edtNumBanco).toLongLong()}});
    refresh();
    edtParcela->setText(QString::number(*number + 1));
    edtParcela->setFocus();
    // Counted from the date just used, and cut to the length of the month: 31 January proposes 28
    // February in a common year, and that in turn 28 March.
    edtVencimento->setDate(due.addMonths(1));
}

// ---------------------------------------------------------------- closing

void PartsDialog::SpeedButton1Click()
{
    // A read the connection lost left the grid without the parts: there is
    // nothing the clerk saw to hold them to, and no other workstation to
    // blame. They are read and shown, for the clerk to close on them.
    if (!qryParcelas->Active()) {
        // Only shows the parts again; the clerk has to press the button a second time to close on
        // them.
        refresh();
        m_partsShown = cashdesk::partsOf(*qryParcelas);
        platform::Warn(this, cashdesk::kPartsReadAgain, platform::titles::Atencao);
        return;
    }
    // What the clerk closes on is the parts the grid shows and the value
    // over them: changed at another workstation meanwhile, every change is
    // told at once and shown, never written or thrown away unseen, and the
    // next "Sair" closes on what is then shown.
    const cashdesk::ShownParts shown = cashdesk::partsOf(*qryParcelas);
    // Both are taken before refresh(): the text is what the clerk saw, the other what is stored
    // now.
    const QString valueShown = lblValor->text();
    const std::optional<Money> valueStored = valueNow();
    refresh();
    m_partsShown = cashdesk::partsOf(*qryParcelas);
    // The value as the header shows it, to the cent.
    QString valueMoved;
    // Compared as formatted text, so a difference below the cent is no change: 100.004 and 100.00
    // both show the same. Without a stored value there is nothing to compare.
    if (valueStored && platform::FormatFloat(kMoney, *valueStored) != valueShown)
        valueMoved = QStringLiteral("%1 mudou em outra estação (%2 na tela, %3 agora); nada foi gravado.")
                         .arg(valueName(), valueShown, platform::FormatFloat(kMoney, *valueStored));
    if (const QString changed =
            cashdesk::changedTogether({valueMoved, cashdesk::partsChanged(shown, m_partsShown)});
        !changed.isEmpty()) {
        // The value is passed on only when it moved; otherwise the header stays as it is and just
        // the parts are shown again.
        changedElsewhere(changed, valueMoved.isEmpty() ? std::nullopt : valueStored);
        return;
    }
    // Compared in cents, as the parts are typed.
    const Money balance =
        qryTotal->FieldByName(QStringLiteral("saldo")).AsMoney().atTheCent();
    // A negative balance means the parts exceed the value: 120 in parts on a value of 100 leaves
    // -20. The question is asked only where asksCreditOnClose() says so; otherwise the closing
    // goes on.
    if (balance.isNegative() && asksCreditOnClose() &&
        !platform::Ask(this, QStringLiteral("O valor das parcelas supera ou já iguala ao valor do pedido. "
                                            "Deseja continuar e gerar crédito?"), platform::titles::Atencao))
        return;
    // Something is still left to split. Agreeing deletes the order's parts of tipo 1 and closes
    // without writing a title; refusing keeps both the window and the parts. A balance of exactly
    // zero passes both questions by.
    if (balance > Money()) {
        if (!platform::Ask(this, QStringLiteral("Por favor informe o resto das parcelas, caso contrário "
                                                "excluirei todo o parcelamento. Deseja realmente fechar esta "
                                                "rotina?"), platform::titles::Atencao))
            return;
        cashdesk::run(kDeleteParts, {{"numped", m_numped}});
        close();
        return;
    }
    try {
        // A false result keeps the window open with its parts.
        if (writeParts())
            close();
    } catch (const finance::PlaceRefused &refused) {
        // A part received at once into a cash box or on an account naming
        // nothing: nothing written, the parts stay to be processed again.
        platform::Warn(this, refused.message(), platform::titles::Atencao);
    }
}

// Tells the clerk how the writing went. False comes back for the outcomes after which the parts
// were read again and the clerk has to look at them; true for the rest.
bool PartsDialog::replaced(const cashdesk::ReplaceResult &result)
{
    switch (result.outcome) {
    case cashdesk::ReplaceOutcome::TitlesChanged:
        // The outcome's own text goes first, the general one only when it brought none.
        platform::Warn(this, result.changed.isEmpty() ? cashdesk::kTitlesChanged : result.changed,
                       platform::titles::Atencao);
        return true;
    case cashdesk::ReplaceOutcome::ValueChanged:
    case cashdesk::ReplaceOutcome::PartsChanged:
        // The value may be absent, in which case the header keeps the one it shows.
        changedElsewhere(result.changed, result.value);
        return false;
    case cashdesk::ReplaceOutcome::Short:
        // Another workstation changed the parts meanwhile: show them as they are.
        refresh();
        return false;
    // Nothing to write, and no message either.
    case cashdesk::ReplaceOutcome::NoParts:
        return true;
    case cashdesk::ReplaceOutcome::Written:
        break;
    }
    // Only a finished writing gets this far, as every other outcome has returned above.
    if (result.noBordero)
        platform::Inform(this, QStringLiteral("Não existe moeda Borderô cadastrada no sistema"), platform::titles::Aviso);
    return true;
}

void PartsDialog::changedElsewhere(const QString &changed, std::optional<Money> valueNow)
{
    // The value goes first because the totals depend on it. The parts are then read and remembered
    // before the warning, so the message comes up over the new figures and the next close is
    // compared with them.
    if (valueNow)
        showValue(*valueNow);
    refresh();
    m_partsShown = cashdesk::partsOf(*qryParcelas);
    platform::Warn(this, changed, platform::titles::Atencao);
}

void PartsDialog::showValue(Money value)
{
    // Replaces the same three things start() sets from the value, cents, value as read and header
    // text; left apart, the next close would compare with an old header. The refresh() at the end
    // brings the balance in line.
    m_value = value.atTheCent();
    m_valueAsRead = value;
    lblValor->setText(platform::FormatFloat(kMoney, value));
    refresh();
}
