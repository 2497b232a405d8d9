#include "db/schema.h"

#include "platform/connection.h"
#include "platform/sqlscript.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

namespace db {

namespace {

const char *const kSchemaFiles[] = {"01_shell.sql",  "02_registers.sql", "03_sales.sql",
                                    "04_finance.sql", "05_stock.sql",    "06_fiscal.sql",
                                    "07_services.sql", "08_reports.sql"};

void exec(platform::Connection &connection, const QString &statement)
{
    QSqlQuery q(connection.database_());
    if (!q.exec(statement))
        connection.fail(q.lastError(), statement);
}

} // namespace

void applyScript(platform::Connection &connection, const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::DatabaseError(QStringLiteral("arquivo de esquema ausente: ") + resource);
    const QStringList statements = platform::splitSqlScript(QString::fromUtf8(file.readAll()));
    for (const QString &statement : statements)
        exec(connection, statement);
}

void createDatabase(platform::Connection &connection, const QString &name, Contents contents,
                    bool replace)
{
    // A database name is an identifier, not a value: it cannot be bound, so
    // only plain names are accepted.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    if (!plain.match(name).hasMatch())
        throw platform::DatabaseError(QStringLiteral("nome de banco inválido: ") + name);
    const QString target = name;
    connection.setDatabase(QString());
    connection.open();
    if (replace)
        exec(connection, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(target));
    exec(connection, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE "
                                    "utf8mb4_general_ci").arg(target));
    connection.setDatabase(target);
    connection.open();
    for (const char *file : kSchemaFiles)
        applyScript(connection, QStringLiteral(":/db/") + QString::fromLatin1(file));
    if (contents == Contents::Schema)
        return;
    applyScript(connection, QStringLiteral(":/db/start_rows.sql"));
    if (contents == Contents::StartRowsAndDemo)
        applyScript(connection, QStringLiteral(":/db/demo.sql"));
}

} // namespace db
