/*
 * Reads codes typed as text and looks them up through a query the caller owns. The lookup rests on
 * a three-way reading of the text: blank is 0, a whole number is itself, and anything else is no
 * code.
 */
#include "finance/payroll/codelookup.h"

#include "platform/data/query.h"

#include <QLineEdit>

namespace finance {

std::optional<qint64> typedCode(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    bool ok = false;
    const qint64 code = trimmed.toLongLong(&ok);
    return ok ? std::optional<qint64>(code) : std::nullopt;
}

void zeroWhenBlank(QLineEdit *field)
{
    if (field->text().trimmed().isEmpty())
        field->setText(QStringLiteral("0"));
}

bool codeFound(platform::Query &query, const QString &text, bool zeroIsNone)
{
    const std::optional<qint64> code = typedCode(text);
    query.Close();
    // Text that is no code binds null, which an SQL equality matches with no row.
    query.bind(QStringLiteral("codigo"), code ? QVariant(*code) : QVariant());
    query.Open();
    if (!query.IsEmpty())
        return true;
    // An empty optional never equals 0, so bad text fails here even with zeroIsNone.
    return zeroIsNone && code == 0;
}

} // namespace finance
