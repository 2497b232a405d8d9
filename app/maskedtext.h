#pragma once

#include <QString>

class QLineEdit;

// Masks of the registers' document, postal-code and phone fields: '0' stands
// for a digit, '9' for a digit that may be left out, anything else is kept as
// typed punctuation. The columns keep the punctuation ("123.456.789-09"); the
// places of the digits left out stay blank ("(  )3244-5000").
namespace masks {
inline const QString Cpf = QStringLiteral("000.000.000-00");
inline const QString Cnpj = QStringLiteral("00.000.000/0000-00");
inline const QString Cep = QStringLiteral("00.000-000");
// The area code may be left out: a local number is a phone too.
inline const QString Phone = QStringLiteral("(99)0000-0000");
inline const QString Date = QStringLiteral("00/00/0000");
inline const QString Ncm = QStringLiteral("0000.00.00"); // the Mercosur nomenclature
} // namespace masks

// The digits of the text, in order.
QString digitsOf(const QString &text);

// The digits of the text laid into the mask when there are exactly as many as
// the mask holds, or as many as it requires (the digits that may be left out
// then blank); the empty text when there are none; otherwise the text as
// typed (trimmed), so that a check can say what is missing.
QString applyDigitMask(const QString &text, const QString &mask);

// Makes the edit type into the mask: digits go into their places as they are
// typed (anything else is dropped), a digit typed into a full field replaces
// the one after the cursor, and the focus coming in selects a field that holds
// only zeros or puts the cursor after the last digit of one half typed. The
// text is laid into the mask again when the edit is left. Install it before
// the edit's field binder, so the binder stores the masked text. The mask is
// kept in the edit's "digitMask" property.
void setDigitMask(QLineEdit *edit, const QString &mask);

// What a CPF or CNPJ field holds, for the checks run when it is left.
enum class DocumentState {
    Empty,      // nothing typed: no check
    Incomplete, // not every digit position holds a digit
    Wrong,      // the check digits do not match
    Right,
};
DocumentState cpfState(const QString &text);
DocumentState cnpjState(const QString &text);
