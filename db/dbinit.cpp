// Creates a company database on a server: tarvelo-dbinit HOST PORT NAME [--demo] [--replace]
// The password comes from the environment (TARVELO_BANCO_SENHA), never the
// command line, where other users of the machine could read it.
#include "db/schema.h"
#include "platform/connection.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() < 4) {
        err << "uso: tarvelo-dbinit HOST PORTA BANCO [--demo] [--replace]\n";
        return 2;
    }
    platform::Connection connection(QStringLiteral("dbinit"));
    connection.setServer(args[1]);
    connection.setPort(args[2].toInt());
    connection.setPassword(qEnvironmentVariable("TARVELO_BANCO_SENHA"));
    const QString name = args[3];
    const bool replace = args.contains(QStringLiteral("--replace"));
    try {
        if (!replace) {
            connection.setDatabase(QString());
            connection.open();
            QSqlQuery q(connection.database_());
            q.prepare(QStringLiteral("SELECT 1 FROM information_schema.schemata WHERE schema_name = ?"));
            q.addBindValue(name);
            if (q.exec() && q.next()) {
                QTextStream(stdout) << "banco " << name << " já existe\n";
                return 0;
            }
        }
        db::createDatabase(connection, name,
                           args.contains(QStringLiteral("--demo")) ? db::Contents::StartRowsAndDemo
                                                                   : db::Contents::StartRows,
                           replace);
    } catch (const platform::DatabaseError &e) {
        err << "erro criando o banco " << name << ": " << e.message() << "\n";
        return 1;
    }
    QTextStream(stdout) << "banco " << name << " criado\n";
    return 0;
}
