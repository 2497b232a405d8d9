#pragma once

#include <QObject>
#include <QString>

namespace platform {

// Check digits by the published modulo-11 rules, from the base digits only
// ("123456789" for a CPF, "112223330001" for a CNPJ): the two digits as text,
// or the empty text when the base is not 9 (CPF) or 12 (CNPJ) digits.
// CPF: weights 10..2, then 11..2 over the base and the first digit; CNPJ:
// 5,4,3,2,9,8,7,6,5,4,3,2, then 6,5,4,3,2,9,8,7,6,5,4,3,2; a digit of 10 or 11 is 0.
QString cpfCheckDigits(const QString &baseDigits);
QString cnpjCheckDigits(const QString &baseDigits);

// Whether the document's check digits are right, "." "/" and "-" ignored:
// 11 digits for a CPF, 14 for a CNPJ.
bool isValidCpf(const QString &text);
bool isValidCnpj(const QString &text);

// EAN-13 check digit of up to 12 digits (leading zeros added): odd positions
// weigh 1, even positions 3, the digit brings the sum up to a multiple of 10.
// -1 when the text is not 1 to 12 digits.
int ean13CheckDigit(const QString &digits);

// The document validator the customer and employee registers use: it checks a
// CPF or a CNPJ, ignoring ".", "/" and "-", and reports what is wrong through
// error(). An empty document (blanks and punctuation only) is not its concern:
// the registers ask about it themselves.
//
//     connect(vlCPF, &DocumentValidator::error, this, &TfrmCadastroClientes::vlCPFMsgErro);
//     vlCPF->setDocument(edtCpf->text());
//     if (!vlCPF->validate()) ...
class DocumentValidator : public QObject
{
    Q_OBJECT

public:
    enum class Kind { Cpf, Cnpj };

    explicit DocumentValidator(Kind kind, QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    QString document() const { return m_document; }
    void setDocument(const QString &document) { m_document = document; }

    // True when the document passes; otherwise emits error() with the reason.
    bool validate();
    QString errorMessage() const { return m_error; }

Q_SIGNALS:
    void error(const QString &message);

private:
    Kind m_kind;
    QString m_document;
    QString m_error;
};

} // namespace platform
