/*
 * Checks the series and the issue date of a goods receipt as the clerk leaves each field. A failed
 * check shows its message first and then puts the focus back on the field, and the false result
 * tells the caller to stop there.
 */
#include "stock/receipt/receiptheader.h"

#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/conversionerror.h"

#include <QLineEdit>

namespace receipt {

bool seriesLeft(QWidget *window, QLineEdit *series)
{
    if (!series->text().trimmed().isEmpty())
        return true;
    platform::ShowError(window, QStringLiteral("Por favor, informe a série da nota de entrada."),
                        platform::titles::Atencao);
    series->setFocus();
    return false;
}

bool issueDateLeft(QWidget *window, platform::DateEdit *issued)
{
    // With the slashes and blanks taken out, an untouched date such as "  /  /    " is empty and
    // passes, so the date may be left untyped.
    if (issued->typed().trimmed().remove(u'/').trimmed().isEmpty())
        return true;
    // The text is converted here, so a date that does not exist ends in the catch below with its
    // own message.
    QDate date;
    try {
        date = issued->date();
    } catch (const platform::ConversionError &) {
        platform::ShowError(window, QStringLiteral("'%1' não é uma data válida").arg(issued->typed()),
                            platform::titles::Atencao);
        issued->setFocus();
        return false;
    }
    // Ahead of the server's day.
    if (date > platform::ServerClock::today()) {
        platform::ShowError(window, QStringLiteral("Por favor, digite uma data de emissão válida para a nota de "
                                                   "entrada"),
                            platform::Title(QStringLiteral("Atenção.")));
        issued->setFocus();
        return false;
    }
    return true;
}

} // namespace receipt
