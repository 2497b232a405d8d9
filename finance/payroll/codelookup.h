#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class QLineEdit;

namespace platform {
class Query;
}

// Codes typed into plain fields (employee, account, cash box, supplier) and
// the rows they name.
namespace finance {

// The code of the text: a blank text is 0; nullopt when it is no whole number.
std::optional<qint64> typedCode(const QString &text);

// An empty field shows 0, as a code left blank means none.
void zeroWhenBlank(QLineEdit *field);

// Reads the row of the typed code into the query, whose SQL names :codigo.
// True when the row is there, or when the code is 0 and `zeroIsNone`; text
// that is no code finds nothing.
bool codeFound(platform::Query &query, const QString &text, bool zeroIsNone);

} // namespace finance
