/*
 * Finds configuration values and maps Windows paths onto this machine's folders. Lookups start
 * from one process-wide folder, the override if set and otherwise the executable's own, so moving
 * it moves the ini file and the default Windows root together. windowsPath() takes its root from
 * windowsRoot(), which asks setting(), so an environment variable can relocate the whole tree.
 */
#include "platform/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace platform {

namespace {
QString g_programFolder;
}

QString programFolder()
{
    if (!g_programFolder.isEmpty())
        return g_programFolder;
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString &folder)
{
    g_programFolder = folder;
}

QString setting(const QString &key, const QString &defaultValue)
{
    // For example, caminhos/raiz_windows is looked up as TARVELO_CAMINHOS_RAIZ_WINDOWS.
    QString envName = QStringLiteral("TARVELO_") + key.toUpper();
    envName.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QByteArray env = qgetenv(envName.toLatin1().constData());
    // Only a null array means unset: a variable set to nothing still hides the ini value.
    if (!env.isNull())
        return QString::fromUtf8(env);
    QSettings ini(programFolder() + QStringLiteral("/tarvelo.ini"), QSettings::IniFormat);
    return ini.value(key, defaultValue).toString();
}

QString windowsRoot()
{
    const QString root = setting(QStringLiteral("caminhos/raiz_windows"));
    if (!root.isEmpty())
        return QDir::cleanPath(root);
    return programFolder() + QStringLiteral("/windows");
}

QString windowsPath(const QString &path)
{
    static const QRegularExpression drive(QStringLiteral("^([A-Za-z]):[\\\\/]?"));
    QString rest = path;
    QString driveLetter;
    const auto match = drive.match(path);
    if (match.hasMatch()) {
        driveLetter = match.captured(1).toLower();
        rest = path.mid(match.capturedLength());
    } else if (path.startsWith(QLatin1Char('\\'))) {
        // "\bkp\sys.txt": the root of the Windows drive.
        driveLetter = QStringLiteral("c");
        rest = path.mid(1);
    } else {
        return path;
    }
    QString current = windowsRoot() + QLatin1Char('/') + driveLetter;
    const QStringList parts = rest.split(QRegularExpression(QStringLiteral("[\\\\/]")),
                                         Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        QString chosen = part;
        const QDir dir(current);
        // An exact name wins and spares the listing. A part found in no letter case keeps its
        // spelling, so the path of a file yet to be created still comes out whole.
        if (dir.exists() && !QFileInfo::exists(current + QLatin1Char('/') + part)) {
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot
                                                      | QDir::Hidden | QDir::System);
            for (const QString &entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    chosen = entry;
                    break;
                }
            }
        }
        current += QLatin1Char('/') + chosen;
    }
    // The split dropped empty parts, and with them a closing separator.
    if (path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/')))
        current += QLatin1Char('/');
    return current;
}

} // namespace platform
