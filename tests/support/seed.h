#pragma once

#include <QDate>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

namespace tests {

// A program folder of its own for a test: sys.txt naming the test server,
// banco.txt naming the test database and tarvelo.ini with its port and
// password, put in place of the real program folder while it lives.
class ProgramFolder
{
public:
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder &) = delete;
    ProgramFolder &operator=(const ProgramFolder &) = delete;

    QString path() const { return m_dir.path(); }
    // Writes a file (relative path, folders made as needed); lines end in CRLF.
    void write(const QString &relative, const QStringList &lines);
    void remove(const QString &relative);
    // The same files for another database of the test server.
    void useDatabase(const QString &name);

private:
    QTemporaryDir m_dir;
};

// Seeds rows with plain statements; each fails the test on error.
void seedCompany(int code, const QString &tradeName, const QVariant &cnpj = QStringLiteral("00.000.000/0001-00"));
void seedParameters(int company, const QString &geraEstoque, const QDate &lastBackup = {});
// A profile granting the given rights columns ('S'); every other right is 'N'.
void seedProfile(int code, const QString &name, const QStringList &rights = {});

// The stored form of a typed password, as the program's own hash but at
// libsodium's lowest cost: the program verifies it like any other, and a
// test that logs in does not spend a tenth of a second of the machine's
// processors (seconds on a busy one) on each check. Tests of the hash itself
// use the program's.
QString quickHash(const QString &typed);

// A user of the given profile; senha is the stored form (a hash, an old
// clear text, or null).
void seedUser(int code, const QString &login, const QVariant &senha, int profile = 1,
              const QString &status = QStringLiteral("S"), const QVariant &employee = {});
void seedEmployee(int code, const QString &name, const QVariant &nickname = {},
                  const QDate &birth = {});

// Every text column of the tables that holds a text filled to its full width:
// the text followed by letters W, the widest. A number written with its
// punctuation or a code of digits (phone, postal code, cheque number)
// followed by nines, so it stays a number, of full width (a document, CPF,
// CNPJ or state registration, written whole is as long as one gets, and
// stays valid as it is); an empty
// phone (tel..., fone..., cel..., fax...) given one of full width. Columns of
// one or two characters are flags and states, kept as they are, as are the
// columns named in `kept` (the paths of pictures name files).
void fillToFullWidth(const QStringList &tables, const QStringList &kept);
// Every text column whose name `columns` matches, in every table of the
// schema (a document's instalment, history, observation or message), filled
// to its full width by letters W; with `empty`, an empty one too. Columns of
// one or two characters are flags, and long texts (text, not varchar) have
// no width to reach: both are kept as they are.
void fillTextsToFullWidth(const QRegularExpression &columns, bool empty);

} // namespace tests
