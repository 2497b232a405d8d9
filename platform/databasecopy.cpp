/*
 * Copies a database to a file and loads it back by running the MariaDB command line tools as child
 * processes. Both directions write the account to a temporary option file, start the tool through
 * run and report its error text in a CopyOutcome. A dump is written to a temporary path and must
 * pass its checks before it is committed to its final name. A restore checks the file first, then
 * uses a short-lived connection to make sure the target is empty and exists, and only then feeds
 * the file to the client.
 */
#include "platform/databasecopy.h"

#include "platform/connection.h"
#include "platform/savefile.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUuid>

#include <memory>

namespace platform {

namespace {

// An option file with the account, readable by its owner only (QTemporaryFile
// makes it so), removed when it goes.
std::unique_ptr<QTemporaryFile> optionFile(const ServerAccount &account)
{
    // The caller must keep the returned file alive until the tool has ended, because destroying it
    // removes the file from disk. Null means it could not be created or fully written.
    auto file = std::make_unique<QTemporaryFile>();
    if (!file->open())
        return nullptr;
    const auto quoted = [](const QString &value) {
        QString escaped = value;
        // Backslashes are doubled before quotes are escaped; the other way round, the backslash
        // added for a quote would be doubled too. The value a"b\c becomes "a\"b\\c".
        escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        return QString(u'"' + escaped + u'"');
    };
    // Both values go in through one arg call, so a "%2" inside the user name is not taken for the
    // password's place.
    const QString text = QStringLiteral("[client]\nuser=%1\npassword=%2\n"
                                        "default-character-set=utf8mb4\n")
                             .arg(quoted(account.user), quoted(account.password));
    const QByteArray bytes = text.toUtf8();
    // Flushed because another process reads the file by name, and bytes still in this object's
    // buffer would not be there for it.
    if (file->write(bytes) != bytes.size() || !file->flush())
        return nullptr;
    return file;
}

// The tools accept --defaults-file only as their first argument, so callers append their own
// options after this list and put nothing before it.
QStringList serverArguments(const QTemporaryFile &options, const ServerAccount &account)
{
    // The option file is the only one read: what the machine's own files say
    // does not change the copy.
    return {QStringLiteral("--defaults-file=") + options.fileName(),
            QStringLiteral("--host=") + account.host,
            QStringLiteral("--port=") + QString::number(account.port)};
}

// Runs a tool to its end; the empty text when it went well, else why not.
QString run(QProcess &process, const QString &program, const QStringList &arguments,
            const std::function<void()> &whileRunning = {})
{
    process.start(program, arguments);
    if (!process.waitForStarted())
        return QStringLiteral("Não foi possível executar %1: %2").arg(program, process.errorString());
    if (whileRunning) {
        // waitForFinished gives false both on its 250 ms timeout and when the process has already
        // ended, so the state check is what stops the loop in the second case. The callback runs
        // on the calling thread, between waits.
        while (!process.waitForFinished(250) && process.state() != QProcess::NotRunning)
            whileRunning();
    } else {
        // -1 waits without limit; the default of 30 seconds would give up on a large database.
        process.waitForFinished(-1);
    }
    // A crash is tested apart from the exit code, which means nothing unless the process ended
    // normally.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // When the tool wrote nothing to its error output, the exit code stands in for the reason.
        const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return QStringLiteral("%1 terminou com erro: %2")
            .arg(program, said.isEmpty() ? QString::number(process.exitCode()) : said);
    }
    return {};
}

// The tables whose structure the dump holds.
QSet<QString> tablesIn(QFile &dump)
{
    QSet<QString> tables;
    const QByteArray prefix = "CREATE TABLE `";
    while (!dump.atEnd()) {
        // Read line by line, so that a large dump is not held in memory whole.
        const QByteArray line = dump.readLine();
        if (!line.startsWith(prefix))
            continue;
        // In "CREATE TABLE `Pedido` (" the prefix takes 14 bytes and the closing backtick is at
        // 20, so the 6 bytes between them are the name. It is stored as "pedido", because
        // dumpDatabase looks names up in lower case.
        const qsizetype end = line.indexOf('`', prefix.size());
        if (end > 0)
            tables.insert(QString::fromUtf8(line.mid(prefix.size(), end - prefix.size()))
                              .replace(QStringLiteral("``"), QStringLiteral("`"))
                              .toLower());
    }
    return tables;
}

// A name the tools take as a database, never as one of their options.
bool usableName(const QString &name)
{
    return !name.trimmed().isEmpty() && !name.startsWith(u'-');
}

QString quotedName(const QString &name)
{
    // A backtick inside the name is doubled, so that it does not end the quoted name: a`b becomes
    // `a``b`.
    QString escaped = name;
    escaped.replace(u'`', QStringLiteral("``"));
    return u'`' + escaped + u'`';
}

} // namespace

bool dumpComplete(const QString &file)
{
    QFile dump(file);
    if (!dump.open(QIODevice::ReadOnly) || dump.size() == 0)
        return false;
    // The completion line is the last one the tool writes.
    dump.seek(std::max<qint64>(0, dump.size() - 256));
    const QList<QByteArray> lines = dump.readAll().trimmed().split('\n');
    return !lines.isEmpty() && lines.last().startsWith("-- Dump completed");
}

CopyOutcome dumpDatabase(const ServerAccount &account, const QString &database,
                         const QStringList &tables, const QString &file,
                         const std::function<void(qint64 bytes)> &progress)
{
    if (!usableName(database))
        return {false, QStringLiteral("Nome de banco de dados inválido: %1").arg(database)};
    // Held in this function until it returns, so the option file outlasts the tool's run.
    const auto options = optionFile(account);
    if (!options)
        return {false, QStringLiteral("Não foi possível preparar a cópia do banco de dados.")};
    // The tool writes beside the copy's place; the copy goes there once checked.
    SaveFile copy(file);
    const QString partial = copy.temporaryPath();
    if (partial.isEmpty())
        return {false, copy.error()};
    QProcess dump;
    // The database name is the last, bare argument, which is why usableName refuses a leading
    // dash. Routines are asked for by name because the tool leaves them out by default. The
    // progress callback makes a new QFileInfo each time, since one object would keep the size it
    // read first.
    const QString failed = run(dump, QStringLiteral("mariadb-dump"),
                               serverArguments(*options, account) +
                                   QStringList{QStringLiteral("--single-transaction"),
                                               QStringLiteral("--routines"),
                                               QStringLiteral("--triggers"),
                                               QStringLiteral("--hex-blob"),
                                               QStringLiteral("--no-tablespaces"),
                                               QStringLiteral("--result-file=") + partial,
                                               database},
                               progress ? std::function<void()>([&] { progress(QFileInfo(partial).size()); })
                                        : std::function<void()>());
    const auto fail = [](const QString &why) { return CopyOutcome{false, why}; };
    if (!failed.isEmpty())
        return fail(failed);
    // A clean exit code is not taken as proof: the completion line is checked as well, on the
    // temporary file, before anything replaces an earlier copy.
    if (!dumpComplete(partial))
        return fail(QStringLiteral("A cópia do banco de dados %1 ficou incompleta.").arg(database));
    QFile written(partial);
    if (!written.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Não foi possível ler a cópia %1.").arg(partial));
    const QSet<QString> copied = tablesIn(written);
    // Closed before the commit, since Windows does not let a file held open this way be renamed.
    written.close();
    QStringList missing;
    // An empty list of tables asks for nothing, so the check passes.
    for (const QString &table : tables) {
        if (!copied.contains(table.toLower()))
            missing << table;
    }
    if (!missing.isEmpty())
        return fail(QStringLiteral("A cópia do banco de dados %1 não tem as tabelas: %2")
                        .arg(database, missing.join(QStringLiteral(", "))));
    if (!copy.commit())
        return fail(copy.error());
    return {true, {}};
}

CopyOutcome restoreDatabase(const ServerAccount &account, const QString &file,
                            const QString &database)
{
    // The file is checked before the server is contacted, so a missing or cut-off copy does not
    // lead to a database being created.
    if (!QFileInfo::exists(file))
        return {false, QStringLiteral("A cópia %1 não existe.").arg(file)};
    if (!dumpComplete(file))
        return {false, QStringLiteral("A cópia %1 está incompleta.").arg(file)};
    if (!usableName(database))
        return {false, QStringLiteral("Nome de banco de dados inválido: %1").arg(database)};

    // Qt keeps connections in a registry by name; a random name keeps this one from replacing
    // another that is in use.
    const QString name = QStringLiteral("restauracao_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        // The inner block ends this connection before the client tool starts. The query is
        // declared after it and so is destroyed first, as Qt needs before a connection is removed.
        Connection server(name);
        server.setServer(account.host);
        server.setPort(account.port);
        server.setUserName(account.user);
        server.setPassword(account.password);
        // Logs in without choosing a database, as the target may not exist yet.
        server.setDatabase(QString());
        try {
            server.open();
            QSqlQuery q(server.database_());
            q.prepare(QStringLiteral("select count(*) from information_schema.tables "
                                     "where table_schema = ?"));
            q.addBindValue(database);
            if (!q.exec() || !q.next())
                return {false, q.lastError().text()};
            // A database that does not exist also counts 0 tables, so missing and empty targets
            // both go on to the create statement, which leaves an existing one as it is.
            if (q.value(0).toInt() > 0)
                return {false, QStringLiteral("O banco de dados %1 já tem tabelas: a cópia só é "
                                              "restaurada num banco novo ou vazio.")
                                   .arg(database)};
            // A name cannot be bound; it goes in quoted as a name.
            if (!q.exec(QStringLiteral("create database if not exists %1 character set utf8mb4 "
                                       "collate utf8mb4_general_ci")
                            .arg(quotedName(database))))
                return {false, q.lastError().text()};
        } catch (const DatabaseError &e) {
            return {false, e.message()};
        }
    }

    const auto options = optionFile(account);
    if (!options)
        return {false, QStringLiteral("Não foi possível preparar a restauração.")};
    QProcess client;
    // Set before the start: the client reads the dump as its standard input, straight from the
    // file, without passing through this program.
    client.setStandardInputFile(file);
    const QString failed =
        run(client, QStringLiteral("mariadb"),
            serverArguments(*options, account) +
                QStringList{QStringLiteral("--database=") + database});
    if (!failed.isEmpty())
        return {false, failed};
    return {true, {}};
}

} // namespace platform
