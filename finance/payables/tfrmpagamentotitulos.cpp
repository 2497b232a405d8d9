#include "finance/payables/tfrmpagamentotitulos.h"

#include "app/windownames.h"
#include "core/finance/moneyplaces.h"
#include "finance/payables/chequepayment.h"
#include "finance/payables/settlement.h"
#include "platform/radiogroup.h"
#include "platform/data/query.h"
#include "platform/numbers/format.h"

#include <QLabel>

using platform::Money;

namespace {

constexpr auto kSupplier = "select fornecedor from cadfornec where codfornec = :codfornec";
constexpr auto kTitles = "select valor from contaspagar where coddebito in (%1)";

} // namespace

TfrmPagamentoTitulos::TfrmPagamentoTitulos(QWidget *owner)
    : ChequePaymentDialog(owner, QStringLiteral("frmPagamentoTitulos"),
                          QStringLiteral("Pagamento de Títulos"), true)
{
    connect(rgTipoCheque, &platform::RadioGroup::itemClicked, this,
            [this] { platform::guarded([this] { rgTipoChequeClick(); }); });
}

void TfrmPagamentoTitulos::prepare(const ChequePaymentOfTitles &payment)
{
    m_payment = payment;
    platform::Query supplier(this);
    supplier.setSql(QString::fromLatin1(kSupplier));
    supplier.bind(QStringLiteral("codfornec"), payment.codfornec);
    supplier.Open();
    m_fornecedor = supplier.FieldByName(QStringLiteral("fornecedor")).AsString();
    lblFornecedor->setText(m_fornecedor);
    readTitles();
    showTitleAmounts(payment.title.juros, payment.title.desconto, payment.title.vlpago);
    openPayment();
}

// What the titles are worth, as they now are.
void TfrmPagamentoTitulos::readTitles()
{
    platform::Query titles(this);
    finance::setKeyList(titles, QString::fromLatin1(kTitles), m_payment.coddebitos);
    titles.Open();
    m_due = Money();
    for (titles.First(); !titles.Eof(); titles.Next())
        m_due += titles.FieldByName(QStringLiteral("valor")).AsMoney();
    lblValor->setText(platform::FormatFloat(QStringLiteral("##,##0.00"), m_due));
}

// Own cheques are not looked up among the received ones.
void TfrmPagamentoTitulos::rgTipoChequeClick()
{
    if (!lookupAllowed())
        btnInserir->setEnabled(false);
}

QList<qint64> TfrmPagamentoTitulos::payables() const
{
    return m_payment.coddebitos;
}

// New lines go under the payment's settlement code, the key its titles will
// carry, so that they are found under it once the titles are settled.
qint64 TfrmPagamentoTitulos::lineKey() const
{
    return finance::settlementCode(m_payment.coddebitos);
}

Money TfrmPagamentoTitulos::due() const
{
    return m_due;
}

// The discount is written as a paid row of its own, so the lines pay the rest.
Money TfrmPagamentoTitulos::discountInBalance() const
{
    return discount();
}

QString TfrmPagamentoTitulos::notFoundQuestion() const
{
    return QStringLiteral("Não foi encontrado este cheque. Deseja procurar em uma lista?");
}

QStringView TfrmPagamentoTitulos::searchWindow() const
{
    return windows::TfrmBuscaCheque2;
}

bool TfrmPagamentoTitulos::lookupAllowed() const
{
    return rgTipoCheque->itemIndex() == 0;
}

void TfrmPagamentoTitulos::answeredNoToProcessing()
{
    finance::deleteLinesOf(lineKey());
    close();
}

void TfrmPagamentoTitulos::answeredNoToUndo() {}

void TfrmPagamentoTitulos::workUndone() {}

// The payables are settled from the user's cash box.
bool TfrmPagamentoTitulos::payingPlaceRefused()
{
    return !finance::userCashBoxOrTell(this);
}

bool TfrmPagamentoTitulos::process(const finance::HolderLog &log, Money credit, Money linesTotal)
{
    const finance::TitlesPayment payment{
        .coddebitos = m_payment.coddebitos,
        .due = m_due,
        .discount = discount(),
        .handOver = {.coddebitos = payables(),
                     .logKey = lineKey(),
                     .codfornec = m_payment.codfornec,
                     .fornecedor = m_fornecedor,
                     .credit = credit,
                     .creditKey = lineKey(),
                     .confirmedTotal = linesTotal},
    };
    finance::payTitlesWithCheques(log, payment);
    if (m_payment.refreshList)
        m_payment.refreshList();
    return true;
}

// A title's value changed at another workstation refuses the payment built
// on the old one: the titles are read again, so that the balance shown, and
// the next processing, stand on what they are worth now.
void TfrmPagamentoTitulos::processingRefused()
{
    readTitles();
    if (m_payment.refreshList)
        m_payment.refreshList();
}

// The payment as built can no longer be made: its lines go, as with No to
// processing, so that its cheques are free for another payment.
void TfrmPagamentoTitulos::paymentGivenUp()
{
    finance::deleteLinesOf(lineKey());
    if (m_payment.refreshList)
        m_payment.refreshList();
}

TARVELO_REGISTER_WINDOW(TfrmPagamentoTitulos)
