// Restores a backup of the program into a new database:
//     tarvelo-restaura HOST PORTA ARQUIVO BANCO [--fotos]
// ARQUIVO is the database's copy in a backup's folder (the .sql file the
// backup wrote into c:\bkp\ddmmyyyy, a Windows path or the mapped one); BANCO
// must not exist yet or hold no table. With --fotos the pictures and documents
// of that folder go back to their folder too. The password is the database
// password of the settings (TARVELO_BANCO_SENHA or tarvelo.ini), never the
// command line, where other users of the machine could read it.
#include "app/tools/backupfiles.h"
#include "platform/databasecopy.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    QTextStream out(stdout);
    if (args.size() < 5) {
        err << "uso: tarvelo-restaura HOST PORTA ARQUIVO BANCO [--fotos]\n";
        return 2;
    }
    const platform::ServerAccount account{args[1], args[2].toInt(), QStringLiteral("root"),
                                          platform::setting(QStringLiteral("banco/senha"))};
    const QString file = platform::windowsPath(args[3]);
    const QString database = args[4];
    const platform::CopyOutcome restored = platform::restoreDatabase(account, file, database);
    if (!restored.ok) {
        err << restored.error << "\n";
        return 1;
    }
    out << "banco " << database << " restaurado de " << QDir::toNativeSeparators(file) << "\n";
    if (args.contains(QStringLiteral("--fotos"))) {
        const QString pictures = backup::picturesCopy(QFileInfo(file).absolutePath());
        const QString target = backup::picturesFolder();
        if (!QDir().mkpath(target)) {
            err << "não foi possível criar a pasta " << target << "\n";
            return 1;
        }
        const QStringList failed = backup::copyPictures(pictures, target);
        if (!failed.isEmpty()) {
            err << "fotos e documentos não restaurados: " << failed.join(QStringLiteral(", "))
                << "\n";
            return 1;
        }
        out << "fotos e documentos restaurados em " << QDir::toNativeSeparators(target) << "\n";
    }
    return 0;
}
