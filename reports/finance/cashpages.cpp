/*
 * Builds the SQL conditions that resume a date-ordered list just after the last row read, and that
 * let every row through while :pagina is 0.
 */
#include "reports/finance/cashpages.h"

namespace cashpages {

QString invoicesAfter()
{
    // After an invoice without a number, the rest of its day is the numbered ones and those
    // without a number whose transaction is higher.
    return QStringLiteral(
        "(:pagina = 0 or n.dtemissao > :apos_dtemissao"
        " or (n.dtemissao = :apos_dtemissao"
        " and (n.numnota > :apos_numnota"
        " or (:apos_numnota is null and n.numnota is not null)"
        " or (n.numnota <=> :apos_numnota and n.numtranssaida > :apos_numtranssaida))))");
}

QString paymentsAfter(const QString &dateKey, int half)
{
    // With :apos_ramo at 1, half 2 still admits the same payment and half 1 does not.
    const QString sameDay = half == 0
                                ? QStringLiteral("p.coddebito > :apos_coddebito")
                                : QStringLiteral("(p.coddebito > :apos_coddebito"
                                                 " or (p.coddebito = :apos_coddebito and :apos_ramo < %1))")
                                      .arg(half);
    return QStringLiteral("(:pagina = 0 or p.dtpagamento > :apos_%1"
                          " or (p.dtpagamento = :apos_%1 and %2))")
        .arg(dateKey, sameDay);
}

} // namespace cashpages
