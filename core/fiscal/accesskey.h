#pragma once

#include <QDate>
#include <QString>

#include <stdexcept>

namespace platform {
class Connection;
}

// The 44-digit access key of an electronic invoice: the state, the month of
// issue, the issuer's CNPJ, the model, series, number and a numeric code,
// closed by a check digit.
namespace fiscal {

// Modulo 11 over the digits from the right, weights 2 to 9 repeating: "0"
// when the remainder is 0 or 1, else 11 minus it; "X" when a character is not
// a digit.
QChar accessKeyCheckDigit(const QString &first43Digits);

struct AccessKeyParts
{
    QString stateCode;   // cadparametos.CodUFEmpresa
    QDate issued;
    QString cnpj;        // punctuation is dropped
    QString model;       // cadparametos.ModelDocFiscal
    QString series;
    qint64 number = 0;
    QString numericCode; // nine digits
};

// The key without its check digit: series and number padded with zeros on
// the left to 3 and 9 characters (a longer text is kept whole).
QString accessKeyBody(const AccessKeyParts &parts);
// The body followed by its check digit.
QString accessKey(const AccessKeyParts &parts);

// A key that cannot be built (a series with letters makes it no number).
class AccessKeyRefused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Gives the invoice its key when it has no numeric code yet, in one
// transaction: the code drawn below the parameters' bound (which keeps the
// drawn number), raised by one while another invoice holds it, and the key
// stored on this invoice alone. False when it already had one. Throws
// AccessKeyRefused with the reason in Portuguese, writing nothing.
bool giveAccessKey(qint64 numtranssaida, platform::Connection *connection = nullptr);

} // namespace fiscal
