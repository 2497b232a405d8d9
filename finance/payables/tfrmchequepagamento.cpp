#include "finance/payables/tfrmchequepagamento.h"

#include "app/parameters.h"
#include "app/windownames.h"
#include "finance/payables/chequepayment.h"
#include "finance/payables/settlement.h"
#include "platform/numbers/format.h"

#include <QLabel>

using platform::Money;

TfrmChequePagamento::TfrmChequePagamento(QWidget *owner)
    : ChequePaymentDialog(owner, QStringLiteral("frmChequePagamento"),
                          QStringLiteral("Cheques para Pagamento"), false)
{
}

void TfrmChequePagamento::prepare(const ChequePaymentOfTitle &payment)
{
    m_payment = payment;
    const PayableInSettlement &t = payment.title;
    const QString mask = QStringLiteral("##,##0.00");
    lblFornecedor->setText(t.fornecedor);
    lblVencimento->setText(t.dtvencimento.toString(QStringLiteral("dd/MM/yyyy")));
    lblValor->setText(platform::FormatFloat(mask, t.valor));
    showTitleAmounts(t.juros, t.desconto, t.vlpago);
    openPayment();
}

QList<qint64> TfrmChequePagamento::payables() const
{
    return {m_payment.title.coddebito};
}

qint64 TfrmChequePagamento::lineKey() const
{
    return m_payment.title.coddebito;
}

Money TfrmChequePagamento::due() const
{
    return m_payment.title.vlpago;
}

// The title's own discount is in what it pays; the dialog's writes nothing.
Money TfrmChequePagamento::discountInBalance() const
{
    return {};
}

QString TfrmChequePagamento::notFoundQuestion() const
{
    return QStringLiteral("Não foi encotrado este cheque. Deseja procurar em uma lista?");
}

QStringView TfrmChequePagamento::searchWindow() const
{
    return windows::TfrmBuscaCheque;
}

// The lines stay for the next opening.
void TfrmChequePagamento::answeredNoToProcessing()
{
    if (m_payment.enableSave)
        m_payment.enableSave(false);
    close();
}

void TfrmChequePagamento::answeredNoToUndo()
{
    close();
}

void TfrmChequePagamento::workUndone()
{
    if (m_payment.enableSave)
        m_payment.enableSave(false);
}

bool TfrmChequePagamento::process(const finance::HolderLog &log, Money credit, Money linesTotal)
{
    // A title that pays nothing is settled by nothing: its cheques would all
    // go to the supplier as credit.
    if (const QString refusal = finance::settlementRefusal(due()); !refusal.isEmpty())
        throw finance::SettlementRefused(refusal);
    platform::Query *parameters = ParametersRow(nullptr, QStringLiteral("qryParametros"));
    const std::unique_ptr<platform::Query> owned(parameters);
    parameters->Open();
    const finance::ChequeHandOver handOver{
        .coddebitos = payables(),
        .logKey = m_payment.title.coddebito,
        .codfornec = m_payment.title.codfornec,
        .fornecedor = m_payment.title.fornecedor,
        .credit = credit,
        .creditKey = m_payment.title.coddebito,
        .settleCheques =
            parameters->FieldByName(QStringLiteral("BaixaCHPagFornec")).AsString().trimmed() == u"S",
        .confirmedTotal = linesTotal,
    };
    if (!m_payment.pressSave)
        return false;
    if (m_payment.enableSave)
        m_payment.enableSave(true);
    // A refusal throws with nothing written. Otherwise the window has told
    // how its Save ended, and what is left is there: a field to mend before
    // its Salvar writes the payment with the settlement, or nothing.
    m_payment.pressSave({.pays = due(), .handOver = [log, handOver](Money settles) {
                             finance::ChequeHandOver booked = handOver;
                             booked.settles = settles;
                             finance::handOverCheques(log, booked);
                         }});
    return true;
}

// Nothing was written: the settlement waits for this payment again.
void TfrmChequePagamento::processingRefused()
{
    if (m_payment.enableSave)
        m_payment.enableSave(false);
}

// The settlement window leaves the title, as it does when Quitar finds it
// settled, and shows it as it now is. The lines of a title still open stay
// under it for its next payment.
void TfrmChequePagamento::paymentGivenUp()
{
    if (m_payment.enableSave)
        m_payment.enableSave(false);
    if (m_payment.leaveTitle)
        m_payment.leaveTitle();
}

TARVELO_REGISTER_WINDOW(TfrmChequePagamento)
