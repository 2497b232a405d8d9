#include "finance/financing/loosereceivable.h"

#include "finance/chequestates.h"
#include "platform/br/extenso.h"
#include "platform/numbers/datetime.h"
#include "platform/numbers/format.h"
#include "platform/print/printjob.h"
#include "platform/print/roomtext.h"

namespace finance {

namespace Style = platform::Style;

QString chequeStateOfNewTitle(QDate dueDate, QDate today)
{
    if (!dueDate.isValid())
        return {};
    return dueDate == today ? chequestate::ForToday : chequestate::PreDated;
}

QString accountingAccountTaken(const QString &codContaN4)
{
    const QString code = codContaN4.trimmed();
    return code.size() > 5 ? code : QString();
}

QString longWrittenDate(QDate date)
{
    return QStringLiteral(" %1 , %2 de %3 de %4")
        .arg(platform::DayName(date.dayOfWeek()))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(platform::MonthName(date.month()))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

namespace {

// A masked document left empty on the customer's record reads as its
// punctuation alone: a blank stands in for it.
QString documentOrBlank(const QString &document)
{
    const QString trimmed = document.trimmed();
    return trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('.')) ? QStringLiteral(" ") : document;
}

} // namespace

// The slip's texts reach its page's last column (108 letters at 17 cpi from
// column 5 of 80).
constexpr int kSlipLine = 108;

void printBankSlip(platform::PrintJob &job, const BankSlip &slip)
{
    job.open();
    job.field(2, 55, 26,
              slip.onPresentation ? QStringLiteral("CONTRA APRESENTAÇÃO")
                                  : platform::DateToStr(slip.dueDate),
              Style::Cpi12);
    job.field(5, 2, 10, platform::DateToStr(slip.billingDate), Style::Cpi17);
    // The document ends at column 25, starting after the billing date.
    job.field(5, 25, 22, slip.document, Style::Cpi17, platform::Align::Right);
    job.text(5, 30, QStringLiteral("DM"), Style::Cpi17);
    job.figure(6, 65, 16, QStringLiteral("##,##0.00"), slip.value, Style::Cpi12);
    job.field(10, 5, kSlipLine, platform::amountInWords(slip.value), Style::Cpi17);
    job.text(12, 5, QStringLiteral("PROTESTO APOS 05(CINCO) DIAS"), Style::Cpi10);
    job.text(13, 5, QStringLiteral("DO VENCIMENTO, APOS VENCIMENTO"), Style::Cpi10);
    job.text(14, 5, QStringLiteral("COBRAR 0,40% AO DIA"), Style::Cpi10);
    const QString blanks5(5, QLatin1Char(' '));
    // The name gives up its end before the documents do.
    const QString documents =
        blanks5 + documentOrBlank(slip.cpf) + QString(6, QLatin1Char(' ')) + documentOrBlank(slip.cnpj);
    job.field(16, 5, kSlipLine, platform::inRoom(slip.customer, kSlipLine - int(documents.size())) + documents,
              Style::Cpi17 | Style::Bold);
    // The address gives up its end so that the town, state and postal code
    // stay on the page.
    const QString dash = QStringLiteral("  -  ");
    const QString place = dash + slip.district + dash + slip.city + dash + slip.state + blanks5 + slip.postalCode;
    job.field(17, 5, kSlipLine,
              platform::inRoom(slip.address.left(40), std::max(1, kSlipLine - int(place.size()))) + place,
              Style::Cpi17 | Style::Bold);
}

void printTitleReceipt(platform::PrintJob &job, const TitleReceipt &receipt)
{
    // What the page holds from column 2: 95 letters at 12 cpi, 135 at 17 cpi.
    constexpr int kLine12 = 95;
    constexpr int kLine17 = 135;
    const QString words = platform::amountInWords(receipt.value);
    const QString amount = platform::FormatFloat(QStringLiteral("R$ ##,##0.00"), receipt.value);
    job.open();
    job.text(2, 2, QStringLiteral("Recibo"), Style::Bold | Style::Expanded);
    // The box around the value, in double lines.
    const QString rule = QLatin1Char('+') + QString(68, QLatin1Char('=')) + QLatin1Char('+');
    job.text(3, 1, rule);
    job.text(4, 1, QStringLiteral("|"));
    job.text(4, 70, QStringLiteral("|"));
    job.text(5, 1, rule);
    job.text(4, 2, QStringLiteral("Valor:"), Style::Expanded);
    // Up to the box's bar at column 70: 16 expanded letters.
    job.figure(4, 30, 16, QStringLiteral("R$ ##,##0.00"), receipt.value, Style::Bold | Style::Expanded);
    job.text(7, 2, QStringLiteral("Valor por Extenso:"), Style::Bold | Style::Cpi12);
    // The words of a large value go on to the blank line under them.
    const QStringList wordLines = platform::wrappedText(words, kLine12);
    for (qsizetype i = 0; i < wordLines.size() && i < 2; ++i)
        job.field(8 + int(i), 2, kLine12, wordLines.at(i), Style::Cpi12);
    job.text(10, 2, QStringLiteral("Histórico:"), Style::Bold | Style::Cpi12);
    // The history runs on to the lines below as it reaches the page's edge,
    // broken between words.
    const QStringList history = platform::wrappedText(
        QStringLiteral("Recebemos do(a) cliente ") + receipt.customer + QStringLiteral(" o valor de ") + amount +
            QStringLiteral(" (") + words + QStringLiteral(")."),
        kLine17);
    for (qsizetype i = 0; i < history.size() && i < 8; ++i)
        job.field(11 + int(i), 2, kLine17, history.at(i), Style::Cpi17);
    job.text(20, 2, QStringLiteral("Data: ") + longWrittenDate(receipt.today) + QLatin1Char('.'),
             Style::Bold | Style::Cpi12);
    job.text(25, 2, QString(56, QLatin1Char('_')), Style::Cpi12);
    job.field(26, 2, kLine12, receipt.companyName, Style::Bold | Style::Cpi12);
    job.field(27, 2, kLine12, QStringLiteral("CNPJ: ") + receipt.companyCnpj, Style::Cpi12);
}

} // namespace finance
