/*
 * Computes and checks Brazilian document numbers and EAN-13 digits. Both check digits of a CPF or
 * a CNPJ come from one weighted-sum helper, run twice, the second run taking in the first digit.
 * The isValid functions and DocumentValidator strip the punctuation, recompute the digits from the
 * base and compare them as text. Only the validator turns down a number made of one repeated digit
 * and says in words what failed.
 */
#include "platform/br/documents.h"

namespace platform {

namespace {

bool allDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        // Compared with ASCII 0 and 9, as QChar::isDigit would also let in the digits of other
        // scripts.
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The weights set how many digits are read, so the text must be at least as long as the list; the
// callers check the length first.
int modulo11Digit(const QString &digits, const QList<int> &weights)
{
    int sum = 0;
    for (int i = 0; i < weights.size(); ++i)
        sum += digits.at(i).digitValue() * weights.at(i);
    // Remainders 0 and 1 give 11 and 10, which become 0. Base 123456789 sums to 210, remainder 1,
    // digit 0; with that 0 appended the sum is 255, remainder 2, digit 9, so the pair is "09".
    const int digit = 11 - sum % 11;
    return digit >= 10 ? 0 : digit;
}

QString withoutPunctuation(const QString &text)
{
    QString out = text.trimmed();
    out.remove(u'.');
    out.remove(u'/');
    out.remove(u'-');
    return out;
}

} // namespace

QString cpfCheckDigits(const QString &baseDigits)
{
    if (baseDigits.size() != 9 || !allDigits(baseDigits))
        return {};
    const int first = modulo11Digit(baseDigits, {10, 9, 8, 7, 6, 5, 4, 3, 2});
    const int second =
        modulo11Digit(baseDigits + QString::number(first), {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
    return QString::number(first) + QString::number(second);
}

QString cnpjCheckDigits(const QString &baseDigits)
{
    if (baseDigits.size() != 12 || !allDigits(baseDigits))
        return {};
    const int first = modulo11Digit(baseDigits, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    const int second =
        modulo11Digit(baseDigits + QString::number(first), {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    return QString::number(first) + QString::number(second);
}

bool isValidCpf(const QString &text)
{
    const QString digits = withoutPunctuation(text);
    return digits.size() == 11 && allDigits(digits) &&
           cpfCheckDigits(digits.left(9)) == digits.right(2);
}

bool isValidCnpj(const QString &text)
{
    const QString digits = withoutPunctuation(text);
    return digits.size() == 14 && allDigits(digits) &&
           cnpjCheckDigits(digits.left(12)) == digits.right(2);
}

int ean13CheckDigit(const QString &digits)
{
    if (digits.size() > 12 || !allDigits(digits))
        return -1;
    const QString padded = digits.rightJustified(12, u'0');
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += padded.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    // The outer % 10 turns 10 into 0 when the sum is already a multiple. 123456789012 sums to 26 +
    // 3 x 22 = 92, so the digit is 8.
    return (10 - sum % 10) % 10;
}

DocumentValidator::DocumentValidator(Kind kind, QObject *parent) : QObject(parent), m_kind(kind) {}

bool DocumentValidator::validate()
{
    m_error.clear();
    const QString digits = withoutPunctuation(m_document);
    if (digits.isEmpty() || digits.trimmed().isEmpty())
        return true;

    const bool cpf = m_kind == Kind::Cpf;
    const QString name = cpf ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
    const int length = cpf ? 11 : 14;
    // The length goes first: the branches after it take the first digit, the base and the last two
    // for granted.
    if (digits.size() != length || !allDigits(digits)) {
        m_error = QStringLiteral("%1 deve ter %2 dígitos. (Apenas números)").arg(name).arg(length);
    } else if (digits.count(digits.at(0)) == digits.size()) {
        // All-equal numbers pass the check digits but are never issued.
        m_error = QStringLiteral("%1 inválido.").arg(name);
    } else if ((cpf ? cpfCheckDigits(digits.left(9)) : cnpjCheckDigits(digits.left(12))) !=
               digits.right(2)) {
        m_error = QStringLiteral("Dígito verificador do %1 inválido.").arg(name);
    }
    if (m_error.isEmpty())
        return true;
    // m_error is set by now, so a slot that calls errorMessage() reads this same text.
    Q_EMIT error(m_error);
    return false;
}

} // namespace platform
