/*
 * Takes a partial payment on one open title. prepare keeps the title in m_title and shows it;
 * leaving Edit1 works out the remaining balance and enables or disables the process button;
 * btnProcessarClick tests the amount again, asks for confirmation and passes it to
 * receivePartially with the row as it was shown. Both steps read the amount through received, so
 * they judge the same figure, and both need prepare to have run.
 */
#include "finance/cashdesk/tfrmquitarparcial.h"

#include "app/fieldkit.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/windownames.h"
#include "finance/cashdesk/receipts.h"
#include "core/finance/holderlog.h"
#include "core/finance/moneyplaces.h"
#include "platform/dialogs.h"
#include "platform/numbers/format.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::Button;
using platform::Icon;
using platform::Money;

namespace {

const QString kMoneyMask = QStringLiteral("##,##0.00");

} // namespace

TfrmQuitarParcial::TfrmQuitarParcial(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmQuitarParcial"));
    setWindowTitle(QStringLiteral("Quitar Parcial"));
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    lblCliente = label("lblCliente");
    lblVencimento = label("lblVencimento");
    lblValor = label("lblValor");
    lblMoeda = label("lblMoeda");
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    decimalField(Edit1, platform::TypedNumber::amount());
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setReadOnly(true);
    lblDtVencimento = label("lblDtVencimento");
    btnProcessar = button("btnProcessar", QStringLiteral("Processar Recebimento"));
    // Stays disabled until Edit1Exit has accepted an amount.
    btnProcessar->setEnabled(false);

    setClientSize(520, 300);
    LayOutHeaderButtons({btnSair});
    using namespace layout;
    VBox{Group{QStringLiteral("Dados do Título a Ser Baixado:"),
               Form{{u"Cliente:", lblCliente}, {u"Vencimento:", lblVencimento, u"Valor:", lblValor},
                    {u"Moeda:", lblMoeda}}},
         Group{QStringLiteral("Dados do Recebimento Parcial:"), Form{{u"Valor Recebido:", Edit1}}},
         Group{QStringLiteral("Saldo do Recebimento Parcial:"),
               VBox{Form{{u"Valor do Saldo em Aberto:", Edit2}, {u"Data de Vencimento:", lblDtVencimento}},
                    HBox{Stretch{}, btnProcessar}}},
         Stretch{}}
        .attachTo(Panel2);

    onClick(btnSair, &TfrmQuitarParcial::btnSairClick);
    onClick(btnProcessar, &TfrmQuitarParcial::btnProcessarClick);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    // editingFinished also comes with Enter, so the balance is worked out without the focus having
    // to move.
    connect(Edit1, &QLineEdit::editingFinished, this,
            [this] { runExitStep(Edit1, [this] { Edit1Exit(); }); });
}

// Fills the labels and keeps the title that the later steps subtract from and write against. The
// balance is shown with the title's own due date, hence one text for both date labels.
void TfrmQuitarParcial::prepare(const TitleToReceive &title)
{
    m_title = title;
    // Handed no row as its opener read it: the title as the dialog shows it.
    if (m_title.asShown.table.isEmpty())
        m_title.asShown = platform::sql::RowAsRead::byKey(QStringLiteral("contasreceber"), QStringLiteral("codrec"),
                                                          title.codrec)
                              .with(QStringLiteral("vlliq"), title.vlliq.toDouble());
    lblCliente->setText(title.cliente);
    const QString due = title.dtvencimento.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    lblVencimento->setText(due);
    lblDtVencimento->setText(due);
    lblValor->setText(platform::FormatFloat(kMoneyMask, title.vlliq));
    lblMoeda->setText(title.moeda);
}

// Gives zero for text that typedFigureError refuses, so callers get a usable figure without
// handling the error themselves.
Money TfrmQuitarParcial::received() const
{
    return typedFigureError(Edit1).isEmpty() ? typedMoney(Edit1) : Money();
}

// Checks the typed text first and the amount second: unreadable text stops before any balance is
// worked out, while a readable amount shows its balance even if it is then refused.
void TfrmQuitarParcial::Edit1Exit()
{
    // An emptied field is turned into 0 before the checks, so it is judged as an amount like any
    // other.
    if (Edit1->text().trimmed().isEmpty())
        Edit1->setText(QStringLiteral("0"));
    if (const QString refused = typedFigureError(Edit1); !refused.isEmpty()) {
        // Past the cent, below zero or no amount at all: nothing is received.
        btnProcessar->setEnabled(false);
        platform::Warn(this, refused, platform::titles::Atencao);
        return;
    }
    // With a title of 100.00 and 30.00 typed, Edit2 shows 70.00.
    const Money paid = received();
    Edit2->setText(platform::FormatFloat(kMoneyMask, m_title.vlliq - paid));
    const bool accepted = finance::cashdesk::partialValueAccepted(paid, m_title.vlliq);
    btnProcessar->setEnabled(accepted);
    if (!accepted)
        platform::Warn(this, QStringLiteral("Não posso receber um valor menor ou igual a zero. Por favor, corrija o valor recebido."), platform::titles::Atencao);
}

// Nothing is written before receivePartially: a refused amount, no holder log or a no to the
// question each leave the dialog open with the typing intact.
void TfrmQuitarParcial::btnProcessarClick()
{
    const Money paid = received();
    // The button's state dates from the last exit of the field, so the amount is tested again
    // here; Edit1Exit then gives the warning and sets the button to match.
    if (!finance::cashdesk::partialValueAccepted(paid, m_title.vlliq)) {
        Edit1Exit();
        return;
    }
    const std::optional<finance::HolderLog> log = finance::HolderLog::open(this);
    if (!log)
        return;
    if (!platform::Ask(this, QStringLiteral("Deseja processar esse recebimento?"), platform::titles::Atencao, platform::Preset::No))
        return;
    // The balance shown is the balance written: a title changed or settled
    // at another desk meanwhile is told, and the list shows it as it now is.
    try {
        // The row as shown travels with the amount, which lets a title altered since then be
        // reported as RowChanged instead of being received on old figures.
        finance::cashdesk::receivePartially(*log, m_title.asShown, paid);
    } catch (const platform::sql::RowChanged &changed) {
        platform::Warn(this, changed.message(), platform::titles::Atencao);
        // The title held here is out of date, so the dialog closes; TfrmRecebimentoCaixa reads its
        // list again once its call to open this window returns.
        close();
        return;
    } catch (const finance::PlaceRefused &refused) {
        // Nothing written: the receipt stays as typed, for the login or the
        // parameters to be mended.
        platform::Warn(this, refused.message(), platform::titles::Atencao);
        return;
    }
    // Reached only when receivePartially returned normally; an exception other than the two caught
    // above leaves the method without this message and without closing the dialog.
    platform::Inform(this, QStringLiteral("Operação concluída com sucesso!!!"), platform::titles::Atencao);
    close();
}

void TfrmQuitarParcial::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmQuitarParcial)
