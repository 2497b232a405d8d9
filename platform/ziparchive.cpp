#include "platform/ziparchive.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace platform {

ZipError::ZipError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

namespace {

QString zipMessage(zip_t *archive)
{
    return QString::fromUtf8(zip_strerror(archive));
}

} // namespace

void createZip(const QString &archive, const QStringList &files)
{
    // Written beside the target and moved over it once complete.
    const QString partial = archive + QStringLiteral(".parcial");
    QFile::remove(partial);
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(partial).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        const QString why = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        throw ZipError(QStringLiteral("Não foi possível criar %1: %2").arg(archive, why));
    }
    for (const QString &file : files) {
        zip_source_t *source = zip_source_file(zip, QFile::encodeName(file).constData(), 0, -1);
        const QByteArray name = QFileInfo(file).fileName().toUtf8();
        const zip_int64_t index =
            source ? zip_file_add(zip, name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)
                   : -1;
        if (index < 0) {
            const QString why = zipMessage(zip);
            if (source)
                zip_source_free(source);
            zip_discard(zip);
            QFile::remove(partial);
            throw ZipError(QStringLiteral("Não foi possível incluir %1 em %2: %3")
                               .arg(file, archive, why));
        }
        zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    }
    // The files are read only now, when the archive is written.
    if (zip_close(zip) != 0) {
        const QString why = zipMessage(zip);
        zip_discard(zip);
        QFile::remove(partial);
        throw ZipError(QStringLiteral("Não foi possível gravar %1: %2").arg(archive, why));
    }
    QFile::remove(archive);
    if (!QFile::rename(partial, archive)) {
        QFile::remove(partial);
        throw ZipError(QStringLiteral("Não foi possível gravar %1.").arg(archive));
    }
}

} // namespace platform
