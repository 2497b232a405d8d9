/*
 * Joins account codes from parent, point and padded number, and counts upward past codes a
 * callback reports taken.
 */
#include "registers/accounts/accountcodes.h"

QString accountCode(const QString &parentCode, int sequence, int level)
{
    // The width is a minimum: 100 at level 2 is written whole.
    return parentCode + u'.' + QStringLiteral("%1").arg(sequence, level >= 4 ? 3 : 2, 10, QLatin1Char('0'));
}

QString nextAccountCode(const QString &parentCode, int siblings, int level,
                        const std::function<bool(const QString &)> &taken)
{
    int sequence = siblings + 1;
    QString code = accountCode(parentCode, sequence, level);
    while (taken && taken(code))
        code = accountCode(parentCode, ++sequence, level);
    return code;
}
