#pragma once

#include "platform/data/rowasread.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

// The text file the outside NF-e issuer program imports: a count line, then
// the records of each invoice on a workstation's work list, fields separated
// by "|", in Windows-1252 with CR LF.
namespace nfe {

constexpr auto kFilePath = "C:\\NOTAFISCAL.txt";

// The issuer's folding of accents: the accented Latin-1 vowels, Ç and Ñ one
// for one into their plain letters, case kept; everything else unchanged.
QString removeAccents(const QString &text);

// Numbers as the file writes them, always with the decimal point.
QString fixed(double value, int decimals); // "0.00", rounded
QString cut2(double value);                // cut to cents, shortest form: 18, 18.5, 1.15
QString shortest(double value);            // 2, 2.5

// An invoice whose data the issuer would refuse: nothing is written.
class FileRefused : public std::runtime_error
{
public:
    explicit FileRefused(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The invoices of a workstation's work list (:estacao), by the conditions
// its list shows them by and the file writes them by, one for both: not
// cancelled, of a series other than 'D', with lines, a known CFOP and a
// customer in a known state. The statement's "from ... where" part, the list
// under `w`, the invoice `n`, its customer `c`.
extern const char *const kWorkList;

struct FileRun
{
    QString station;          // whose work list
    QDate runDate;            // the exit date written in record B
    QString purpose = QStringLiteral("1"); // "1" Normal, "2" Complementar, "3" Ajuste
    // The invoices as the work list's grid shows them: the file writes those
    // and only those, each as shown.
    QList<platform::sql::RowAsRead> shown;
};

// The file's lines, for the invoices the list shows as it shows them: one
// that left the list meanwhile (cancelled at another workstation), one that
// joined it or one changed is named in a FileRefused and nothing is written.
// Throws FileRefused.
QStringList buildFile(const FileRun &run);

} // namespace nfe
