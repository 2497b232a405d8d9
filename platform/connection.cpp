#include "platform/connection.h"

#include <QSqlQuery>

namespace platform {

namespace {
Connection *g_default = nullptr;
}

DatabaseError::DatabaseError(const QString &message, const QString &statement)
    : std::runtime_error(message.toStdString()), m_message(message), m_statement(statement)
{
}

Connection::Connection(const QString &name) : m_name(name)
{
    QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_name);
}

Connection::~Connection()
{
    if (g_default == this)
        g_default = nullptr;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Connection::database_() const
{
    return QSqlDatabase::database(m_name, false);
}

void Connection::open()
{
    if (beforeConnect)
        beforeConnect(*this);
    QSqlDatabase db = database_();
    if (db.isOpen())
        db.close();
    db.setHostName(m_server);
    db.setPort(m_port);
    db.setDatabaseName(m_database);
    db.setUserName(m_userName);
    db.setPassword(m_password);
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5"));
    if (!db.open())
        fail(db.lastError());
    QSqlQuery q(db);
    // The screens send and read text as utf8mb4 whatever the server's default.
    if (!q.exec(QStringLiteral("SET NAMES utf8mb4")))
        fail(q.lastError(), q.lastQuery());
    m_transactionDepth = 0;
    m_rollbackOnly = false;
}

void Connection::close()
{
    QSqlDatabase db = database_();
    if (db.isOpen())
        db.close();
    m_transactionDepth = 0;
}

bool Connection::isOpen() const
{
    return database_().isOpen();
}

void Connection::startTransaction()
{
    ensureOpen();
    if (m_transactionDepth++ > 0)
        return;
    m_rollbackOnly = false;
    QSqlDatabase db = database_();
    if (!db.transaction()) {
        m_transactionDepth = 0;
        fail(db.lastError());
    }
}

void Connection::commit()
{
    if (m_transactionDepth == 0)
        return;
    if (--m_transactionDepth > 0)
        return;
    QSqlDatabase db = database_();
    if (m_rollbackOnly) {
        db.rollback();
        m_rollbackOnly = false;
        fail(QSqlError(QStringLiteral("transação desfeita"), {}, QSqlError::TransactionError));
    }
    if (!db.commit())
        fail(db.lastError());
}

void Connection::rollback()
{
    if (m_transactionDepth == 0)
        return;
    if (--m_transactionDepth > 0) {
        // An inner level gave up: the outer one can no longer commit.
        m_rollbackOnly = true;
        return;
    }
    m_rollbackOnly = false;
    database_().rollback();
}

void Connection::fail(const QSqlError &error, const QString &statement)
{
    QString message = error.databaseText();
    if (message.isEmpty())
        message = error.driverText();
    if (message.isEmpty())
        message = error.text();
    if (onError)
        onError(message);
    throw DatabaseError(message, statement);
}

Connection *Connection::defaultConnection()
{
    return g_default;
}

void Connection::setDefaultConnection(Connection *connection)
{
    g_default = connection;
}

Transaction::Transaction(Connection *connection)
    : m_connection(connection ? connection : Connection::defaultConnection())
{
    m_connection->startTransaction();
}

Transaction::~Transaction()
{
    if (!m_done)
        m_connection->rollback();
}

void Transaction::commit()
{
    m_done = true;
    m_connection->commit();
}

} // namespace platform
