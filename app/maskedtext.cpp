#include "app/maskedtext.h"

#include "platform/br/documents.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

namespace {

bool digitPlace(QChar m)
{
    return m == u'0' || m == u'9';
}

qsizetype digitPlaces(const QString &mask)
{
    return mask.count(u'0') + mask.count(u'9');
}

} // namespace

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
    // Every place filled, or only those that must be (the others blank).
    const bool whole = digits.size() == digitPlaces(mask);
    if (!whole && digits.size() != mask.count(u'0'))
        return text.trimmed();
    QString result;
    qsizetype next = 0;
    for (const QChar m : mask) {
        if (m == u'9' && !whole)
            result += u' ';
        else
            result += digitPlace(m) ? digits.at(next++) : m;
    }
    return result;
}

namespace {

// The digits laid into the mask as far as they reach: the punctuation before
// each digit typed, none after the last.
QString layPartly(const QString &digits, const QString &mask)
{
    QString result;
    qsizetype next = 0;
    for (const QChar m : mask) {
        if (next == digits.size())
            break;
        result += digitPlace(m) ? digits.at(next++) : m;
    }
    return result;
}

// Where the cursor goes to stand after the given number of digits.
int positionAfterDigits(const QString &text, qsizetype digits)
{
    if (digits == 0)
        return 0;
    qsizetype seen = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isDigit() && ++seen == digits)
            return i + 1;
    }
    return int(text.size());
}

// Typing into a masked edit: what is typed is laid into the mask at once, a
// digit typed into a full field takes the place of the one after the cursor,
// and coming into the field puts the cursor where the next digit goes.
class DigitMaskTyping : public QObject
{
public:
    DigitMaskTyping(QLineEdit *edit, const QString &mask)
        : QObject(edit), m_edit(edit), m_mask(mask), m_room(digitPlaces(mask))
    {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, &DigitMaskTyping::typed);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            // After the click that brought the focus has placed the cursor.
            QTimer::singleShot(0, this, &DigitMaskTyping::entered);
        // A click into the field that already has the focus (back from a box,
        // say) places the cursor among the starting zeros: what is typed
        // replaces them all, as when the field was entered.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
            !m_edit->hasSelectedText() && onlyZeros())
            QTimer::singleShot(0, this, &DigitMaskTyping::entered);
        return false;
    }

private:
    void typed(const QString &text)
    {
        QString digits = digitsOf(text);
        qsizetype before = digitsOf(text.left(m_edit->cursorPosition())).size();
        if (digits.size() > m_room) {
            if (before < digits.size())
                digits.remove(before, 1); // over the digit after the cursor
            else
                digits.remove(--before, 1); // no room at the end
        }
        const QString laid = layPartly(digits.left(m_room), m_mask);
        if (laid == text)
            return;
        m_edit->setText(laid);
        m_edit->setCursorPosition(positionAfterDigits(laid, before));
    }

    void entered()
    {
        if (!m_edit->hasFocus())
            return;
        // Only the starting zeros, or nothing: what is typed replaces it all.
        if (onlyZeros())
            m_edit->selectAll();
        else if (digitsOf(m_edit->text()).size() < m_room)
            m_edit->setCursorPosition(int(m_edit->text().size()));
    }

    bool onlyZeros() const
    {
        const QString digits = digitsOf(m_edit->text());
        return digits.count(u'0') == digits.size();
    }

    QLineEdit *m_edit;
    QString m_mask;
    qsizetype m_room;
};

} // namespace

void setDigitMask(QLineEdit *edit, const QString &mask)
{
    // Room for the digits typed with or without the punctuation.
    edit->setMaxLength(int(mask.size()) + 2);
    edit->setProperty("digitMask", mask);
    new DigitMaskTyping(edit, mask);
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
