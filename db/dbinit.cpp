// Creates a company database on a server, or brings an existing one up to this
// program's schema: tarvelo-dbinit HOST PORT NAME [--demo] [--replace]
// A new one is a company of one's own, ready for its first day, or with
// --demo the demo company.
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
    QTextStream out(stdout);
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
                connection.setDatabase(name);
                connection.open();
                const db::UpgradeResult result = db::upgradeDatabase(
                    connection, [&](const db::SchemaChange &change) {
                        out << "banco " << name << ": aplicando a alteração " << change.number
                            << " (" << change.file << ")\n";
                        out.flush();
                    });
                if (result.adopted)
                    out << "banco " << name << ": completado pelas tabelas deste programa\n";
                out << "banco " << name << " em dia (alteração " << result.to << ")\n";
                return 0;
            }
        }
        db::createDatabase(connection, name,
                           args.contains(QStringLiteral("--demo")) ? db::Contents::StartRowsAndDemo
                                                                   : db::Contents::StartRowsAndOwn,
                           replace);
    } catch (const db::NewerDatabaseError &e) {
        err << e.message() << "\n";
        return 1;
    } catch (const db::ChangeFailedError &e) {
        err << e.message() << "\n";
        return 1;
    } catch (const platform::DatabaseError &e) {
        err << "erro no banco " << name << ": " << e.message() << "\n";
        return 1;
    }
    out << "banco " << name << " criado\n";
    return 0;
}
