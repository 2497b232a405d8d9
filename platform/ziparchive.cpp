#include "platform/ziparchive.h"

#include "platform/savefile.h"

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
    // Written beside the archive's place and put there once complete.
    SaveFile file(archive);
    const QString partial = file.temporaryPath();
    if (partial.isEmpty())
        throw ZipError(file.error());
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(partial).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        const QString why = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        throw ZipError(QStringLiteral("Não foi possível criar %1: %2").arg(archive, why));
    }
    for (const QString &name : files) {
        zip_source_t *source = zip_source_file(zip, QFile::encodeName(name).constData(), 0, -1);
        const QByteArray entry = QFileInfo(name).fileName().toUtf8();
        const zip_int64_t index =
            source ? zip_file_add(zip, entry.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            const QString why = zipMessage(zip);
            if (source)
                zip_source_free(source);
            zip_discard(zip);
            throw ZipError(QStringLiteral("Não foi possível incluir %1 em %2: %3").arg(name, archive, why));
        }
        zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    }
    // The files are read only now, when the archive is written.
    if (zip_close(zip) != 0) {
        // A disk that is full or refuses the file is told as any other file's;
        // the library's own words for the rest.
        const int systemError = zip_error_code_system(zip_get_error(zip));
        if (zip_error_system_type(zip_get_error(zip)) == ZIP_ET_SYS && systemError != 0)
            file.fail(systemError);
        else
            file.fail(zipMessage(zip));
        zip_discard(zip);
        throw ZipError(file.error());
    }
    if (!file.commit())
        throw ZipError(file.error());
}

} // namespace platform
