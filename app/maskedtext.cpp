#include "app/maskedtext.h"

#include "platform/br/documents.h"

#include <QLineEdit>

QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

QString applyDigitMask(const QString &text, const QString &mask)
{
    const QString digits = digitsOf(text);
    if (digits.isEmpty()) {
        // Only the mask's punctuation and blanks: nothing was typed.
        for (const QChar c : text) {
            if (!c.isSpace() && !mask.contains(c))
                return text.trimmed();
        }
        return {};
    }
    if (digits.size() != mask.count(u'0'))
        return text.trimmed();
    QString result;
    qsizetype next = 0;
    for (const QChar m : mask)
        result += m == u'0' ? digits.at(next++) : m;
    return result;
}

void setDigitMask(QLineEdit *edit, const QString &mask)
{
    // Room for the digits typed with or without the punctuation.
    edit->setMaxLength(int(mask.size()) + 2);
    edit->setProperty("digitMask", mask);
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit, mask] {
        const QString masked = applyDigitMask(edit->text(), mask);
        if (masked != edit->text())
            edit->setText(masked);
    });
}

namespace {

// Only digits and the mask's punctuation may stand in a document field; a
// letter or a blank between the digits makes it incomplete, never a crash.
DocumentState documentState(const QString &text, int length, bool valid)
{
    QString typed = text;
    typed.remove(u'.').remove(u'/').remove(u'-').remove(u' ');
    if (typed.isEmpty())
        return DocumentState::Empty;
    if (typed != digitsOf(typed) || typed.size() != length || text.trimmed().contains(u' '))
        return DocumentState::Incomplete;
    return valid ? DocumentState::Right : DocumentState::Wrong;
}

} // namespace

DocumentState cpfState(const QString &text)
{
    const QString digits = digitsOf(text);
    const bool valid =
        digits.size() == 11 && platform::cpfCheckDigits(digits.left(9)) == digits.right(2);
    return documentState(text, 11, valid);
}

DocumentState cnpjState(const QString &text)
{
    const QString digits = digitsOf(text);
    const bool valid =
        digits.size() == 14 && platform::cnpjCheckDigits(digits.left(12)) == digits.right(2);
    return documentState(text, 14, valid);
}
