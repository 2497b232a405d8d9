/*
 * Prepares what a test needs before the program runs: a temporary folder of settings files, and
 * rows in the test database. ProgramFolder writes its files first and then makes its folder the
 * platform's program folder, until it is destroyed. The seed functions each insert through exec
 * with bound values, and quickHash gives a password in the form seedUser stores unchanged. The two
 * fill functions work on rows already there, so they come after the seeding: they read column
 * widths from information_schema and build updates that pad the texts in SQL.
 */
#include "tests/support/seed.h"

#include "platform/connection.h"
#include "platform/settings.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <sodium.h>

#include <stdexcept>

namespace tests {

ProgramFolder::ProgramFolder()
{
    useDatabase(TestDatabase::name());
    platform::setProgramFolder(m_dir.path());
}

// The body runs before m_dir is destroyed, so the platform has let go of the path by the time
// QTemporaryDir deletes the folder.
ProgramFolder::~ProgramFolder()
{
    platform::setProgramFolder(QString());
}

// Can be called again during a test: write truncates, so the three files are replaced and only the
// database name differs. The program folder itself stays the same.
void ProgramFolder::useDatabase(const QString &name)
{
    write(QStringLiteral("sys.txt"), {TestDatabase::host()});
    write(QStringLiteral("banco.txt"), {name});
    write(QStringLiteral("tarvelo.ini"),
          {QStringLiteral("[banco]"), QStringLiteral("porta=%1").arg(TestDatabase::port()),
           QStringLiteral("senha=%1").arg(TestDatabase::password())});
    // The file holds the database password, so only its owner may read or write it.
    QFile::setPermissions(m_dir.filePath(QStringLiteral("tarvelo.ini")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void ProgramFolder::write(const QString &relative, const QStringList &lines)
{
    const QString path = m_dir.filePath(relative);
    // QFile does not create missing folders, so the parent is made first; mkpath also succeeds
    // when it already exists.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // qFail only records the failure and does not leave the function, hence the return before
        // writing to a file that is not open.
        QTest::qFail(qPrintable(QStringLiteral("não gravei ") + path), __FILE__, __LINE__);
        return;
    }
    for (const QString &line : lines)
        file.write(line.toUtf8() + "\r\n");
}

void ProgramFolder::remove(const QString &relative)
{
    QFile::remove(m_dir.filePath(relative));
}

void seedCompany(int code, const QString &tradeName, const QVariant &cnpj)
{
    exec(QStringLiteral("insert into cadempresa (codempresa, cnpj, razaosocial, fantasia) "
                        "values (?, ?, ?, ?)"),
         {code, cnpj, tradeName, tradeName});
}

void seedParameters(int company, const QString &geraEstoque, const QDate &lastBackup)
{
    // On a duplicate key only these two columns change and the rest of the row stays. An invalid
    // date is bound as NULL, so calling again without lastBackup clears an earlier UltBackup.
    exec(QStringLiteral("insert into cadparametos (codempresa, GeraEstoque, UltBackup) "
                        "values (?, ?, ?) on duplicate key update GeraEstoque = values(GeraEstoque), "
                        "UltBackup = values(UltBackup)"),
         {company, geraEstoque, lastBackup.isValid() ? QVariant(lastBackup) : QVariant()});
}

void seedProfile(int code, const QString &name, const QStringList &rights)
{
    exec(QStringLiteral("insert into cadperfil (codperfil, perfil) values (?, ?)"), {code, name});
    for (const QString &right : rights) {
        // Column names cannot be bound; these come from the test's own list.
        exec(QStringLiteral("update cadperfil set `%1` = 'S' where codperfil = ?").arg(right),
             {code});
    }
}

QString quickHash(const QString &typed)
{
    // Runs once per process. sodium_init gives 0 the first time, 1 if already initialised and -1
    // on failure, so both 0 and 1 count as ready.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium não pôde ser iniciada");
    // As the login compares it: trimmed and upper-cased.
    const QByteArray plain = typed.trimmed().toUpper().toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Each call draws a new random salt, so hashing the same password twice gives different
    // strings: check them with libsodium's verification, not by equality.
    if (crypto_pwhash_str(out, plain.constData(), quint64(plain.size()), crypto_pwhash_OPSLIMIT_MIN,
                          crypto_pwhash_MEMLIMIT_MIN)
        != 0)
        throw std::runtime_error("crypto_pwhash_str");
    return QString::fromLatin1(out);
}

void seedUser(int code, const QString &login, const QVariant &senha, int profile,
              const QString &status, const QVariant &employee)
{
    // The values follow the order of the placeholders, not of the parameters: employee comes
    // before status. An employee left out is stored as NULL.
    exec(QStringLiteral("insert into cadusuario (codusur, login, senha, perfil, depto, CodFunc, "
                        "codcaixa, status) values (?, ?, ?, ?, 'VENDAS', ?, 1, ?)"),
         {code, login, senha, profile, employee, status});
}

// Builds one update per table, without a where clause, so every row present is filled. Running it
// twice is harmless, as rpad leaves a text already at full width unchanged.
void fillToFullWidth(const QStringList &tables, const QStringList &kept)
{
    for (const QString &table : tables) {
        QStringList sets;
        QSqlQuery q(TestDatabase::connection().database_());
        q.prepare(QStringLiteral("select column_name, character_maximum_length from information_schema.columns "
                                 "where table_schema = database() and table_name = ? "
                                 "and data_type in ('varchar', 'char') and character_maximum_length >= 3"));
        q.addBindValue(table);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        while (q.next()) {
            const QString column = q.value(0).toString();
            if (kept.contains(column, Qt::CaseInsensitive))
                continue;
            const int width = q.value(1).toInt();
            // A number written with its punctuation (a document, a phone, a
            // postal code, a code of digits) grows by digits, so it is still
            // read as one; an empty phone becomes one of full width, as a
            // customer with all his phones has; any other text grows by W.
            static const QRegularExpression phone(QStringLiteral("^(tel|fone|cel|fax)"),
                                                  QRegularExpression::CaseInsensitiveOption);
            // A document (CPF, CNPJ, state registration) written in full is as
            // long as one gets already, and digits added would spoil its check
            // digits, which the documents' screens verify.
            static const QRegularExpression document(QStringLiteral("^(cpf|cnpj|cgc|ie|rg)$"),
                                                     QRegularExpression::CaseInsensitiveOption);
            if (document.match(column).hasMatch())
                continue;
            // rpad also cuts: the 15-character pattern becomes "(99) 99999" in a column of 10, and
            // gains five nines in one of 20. For other columns the empty value is the column
            // itself, so NULL stays NULL.
            const QString empty = phone.match(column).hasMatch()
                                      ? QStringLiteral("rpad('(99) 99999-9999', %1, '9')").arg(width)
                                      : QStringLiteral("`%1`").arg(column);
            // In a column of 6, "123" becomes "123999" and "ANA" becomes "ANAWWW". The empty test
            // comes first so that blank phones reach their own branch.
            sets << QStringLiteral("`%1` = case when ifnull(`%1`, '') = '' then %3 "
                                   "when `%1` regexp '^[-0-9 ./()]+$' then rpad(`%1`, %2, '9') "
                                   "else rpad(`%1`, %2, 'W') end")
                        .arg(column)
                        .arg(width)
                        .arg(empty);
        }
        // Fails on a misspelt table name or a table with no column left to fill, either of which
        // would otherwise give an update with nothing to set.
        QVERIFY2(!sets.isEmpty(), qPrintable(table));
        exec(QStringLiteral("update %1 set %2").arg(table, sets.join(QStringLiteral(", "))));
    }
}

// Unlike fillToFullWidth, this pads numbers with W too and spares no documents, so `columns` must
// pick only free texts. The pattern may match anywhere in a name unless it is anchored, and
// matching nothing changes nothing.
void fillTextsToFullWidth(const QRegularExpression &columns, bool empty)
{
    QSqlQuery q(TestDatabase::connection().database_());
    // The join with tables keeps views out, leaving base tables to update.
    QVERIFY2(q.exec(QStringLiteral("select c.table_name, c.column_name, c.character_maximum_length "
                                   "from information_schema.columns c join information_schema.tables t "
                                   "on t.table_schema = c.table_schema and t.table_name = c.table_name "
                                   "where c.table_schema = database() and t.table_type = 'BASE TABLE' "
                                   "and c.data_type in ('varchar', 'char') and c.character_maximum_length >= 3")),
             qPrintable(q.lastError().text()));
    // Gathers the assignments by table, so each table is updated once however many of its columns
    // match.
    QMap<QString, QStringList> sets;
    while (q.next()) {
        const QString column = q.value(1).toString();
        if (!columns.match(column).hasMatch())
            continue;
        // The ifnull matters because rpad of NULL is NULL. In a column of 5, "AB" becomes "ABWWW",
        // and with `empty` a NULL becomes "WWWWW".
        const QString full = QStringLiteral("rpad(ifnull(`%1`, ''), %2, 'W')").arg(column).arg(q.value(2).toInt());
        sets[q.value(0).toString()]
            << QStringLiteral("`%1` = %2")
                   .arg(column, empty ? full
                                      : QStringLiteral("case when ifnull(`%1`, '') = '' then `%1` else %2 end")
                                            .arg(column, full));
    }
    for (auto it = sets.cbegin(); it != sets.cend(); ++it)
        exec(QStringLiteral("update `%1` set %2").arg(it.key(), it.value().join(QStringLiteral(", "))));
}

void seedEmployee(int code, const QString &name, const QVariant &nickname, const QDate &birth)
{
    // The employee is always active ('S'); an invalid birth date is stored as NULL.
    exec(QStringLiteral("insert into cadfunc (codfunc, nome, Apelido, dtnascimento, ativo) "
                        "values (?, ?, ?, ?, 'S')"),
         {code, name, nickname, birth.isValid() ? QVariant(birth) : QVariant()});
}

} // namespace tests
