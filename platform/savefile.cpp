#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Lines and pages reach the disk some tens of kilobytes at a time.
constexpr qsizetype kChunk = 65536;

QString reasonOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("não há espaço livre no disco");
    case EACCES:
    case EPERM:
        return QStringLiteral("não há permissão para gravar nessa pasta");
    case EROFS:
        return QStringLiteral("o disco não aceita gravação");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("a pasta não existe");
    case EISDIR:
        return QStringLiteral("já existe uma pasta com esse nome");
    case EEXIST:
        return QStringLiteral("já existe um arquivo com esse nome");
    case EFBIG:
        return QStringLiteral("o arquivo é grande demais para o disco");
    case EIO:
        return QStringLiteral("erro de leitura ou gravação no disco");
    case ENAMETOOLONG:
        return QStringLiteral("o nome do arquivo é longo demais");
    default:
        return QStringLiteral("erro %1 do sistema").arg(error);
    }
}

QByteArray nameOf(const QString &path)
{
    return QFile::encodeName(path);
}


constexpr int kSuffixLength = 6;

// Whether `suffix` (what follows the place's name and a dot) is one of our
// temporary names: six letters and digits, and not a word in small letters
// nor a number, which a person may well have given a copy of the file
// ("relatorio.pdf.antigo", "relatorio.pdf.201612").
bool temporarySuffix(QStringView suffix)
{
    if (suffix.size() != kSuffixLength)
        return false;
    bool lower = true;
    bool digits = true;
    for (const QChar c : suffix) {
        const char16_t u = c.unicode();
        const bool isLower = u >= u'a' && u <= u'z';
        const bool isDigit = u >= u'0' && u <= u'9';
        if (!isLower && !isDigit && !(u >= u'A' && u <= u'Z'))
            return false;
        lower = lower && isLower;
        digits = digits && isDigit;
    }
    return !lower && !digits;
}

// Six letters and digits after the place's name: a name nobody else is
// writing, two workstations saving to one shared folder at once included.
QString temporaryName(const QString &path)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    do {
        suffix.clear();
        for (int i = 0; i < kSuffixLength; ++i)
            suffix += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
    } while (!temporarySuffix(suffix));
    return path + u'.' + suffix;
}

// The temporary files of `path` that a writer stopped half way left beside
// it (the program killed, the machine turned off). A writer still at work
// holds a lock on its file until it is in place or gone, so only files
// nobody holds are taken away; the lock goes with the writer however it
// ends.
void removeLeftovers(const QString &path)
{
    const QFileInfo place(path);
    const QString prefix = place.fileName() + u'.';
    const QDir folder = place.absoluteDir();
    const QStringList names = folder.entryList({prefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!name.startsWith(prefix) || !temporarySuffix(QStringView(name).mid(prefix.size())))
            continue;
        const QByteArray file = nameOf(folder.filePath(name));
        const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        struct stat left;
        if (::fstat(fd, &left) == 0 && S_ISREG(left.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(file.constData());
        ::close(fd);
    }
}

bool writeAll(int fd, const char *data, qsizetype size, int *error)
{
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size_t(size));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        data += done;
        size -= done;
    }
    return true;
}

bool putInPlace(const QByteArray &from, const QByteArray &to, SaveFile::Replace replace)
{
    if (replace == SaveFile::Replace::Yes)
        return ::rename(from.constData(), to.constData()) == 0;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    // A disk that cannot refuse the rename itself (a network share): looked at first.
    struct stat there;
    if (::lstat(to.constData(), &there) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

} // namespace

SaveFile::SaveFile(const QString &path)
{
    const QFileInfo info(path);
    m_path = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
}

SaveFile::~SaveFile()
{
    if (!m_committed)
        discard();
}

bool SaveFile::open(OpenMode mode)
{
    if (m_fd >= 0 || m_committed || !m_temporary.isEmpty())
        return false;
    m_reason.clear();
    const QByteArray place = nameOf(m_path);
    struct stat there;
    const bool exists = ::stat(place.constData(), &there) == 0;
    if (exists && S_ISDIR(there.st_mode))
        return failWith(EISDIR);
    if (exists && !S_ISREG(there.st_mode)) {
        m_direct = true;
        m_fd = ::open(place.constData(), O_WRONLY | O_CLOEXEC | (mode.testFlag(Append) ? O_APPEND : 0));
        if (m_fd < 0)
            return failWith(errno);
        return QIODevice::open(WriteOnly);
    }
    m_existed = exists;
    removeLeftovers(m_path);
    for (int tries = 0; m_fd < 0; ++tries) {
        const QString name = temporaryName(m_path);
        // Made with the permissions a new file of this user gets, or those of
        // the file it will replace.
        m_fd = ::open(nameOf(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0) {
            if (errno != EEXIST || tries == 100)
                return failWith(errno);
            continue;
        }
        // Held on a handle of its own, which a write by name does not close:
        // another writer of the same place leaves this file alone.
        m_lockFd = ::open(nameOf(name).constData(), O_RDONLY | O_CLOEXEC);
        struct stat made;
        if (m_lockFd >= 0 && ::flock(m_lockFd, LOCK_EX) == 0 && ::fstat(m_fd, &made) == 0 && made.st_nlink > 0) {
            m_temporary = name;
            break;
        }
        // Taken for a leftover by another writer between its making and its
        // lock: made again.
        const int error = errno;
        ::close(m_fd);
        m_fd = -1;
        if (m_lockFd >= 0)
            ::close(m_lockFd);
        m_lockFd = -1;
        if (tries == 100)
            return failWith(error);
    }
    if (exists)
        ::fchmod(m_fd, there.st_mode & 07777);
    if (exists && mode.testFlag(Append)) {
        const int old = ::open(place.constData(), O_RDONLY | O_CLOEXEC);
        if (old < 0)
            return failWith(errno);
        char chunk[kChunk];
        int error = 0;
        for (;;) {
            const ssize_t got = ::read(old, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                error = errno;
            if (got <= 0 || !writeAll(m_fd, chunk, got, &error))
                break;
        }
        ::close(old);
        if (error != 0)
            return failWith(error);
    }
    return QIODevice::open(WriteOnly);
}

void SaveFile::close()
{
    flushBuffer();
    QIODevice::close();
}

QString SaveFile::temporaryPath()
{
    if (m_fd < 0 && m_temporary.isEmpty() && !open())
        return {};
    if (m_fd >= 0 && !m_direct) {
        flushBuffer();
        if (::close(m_fd) != 0)
            failWith(errno);
        m_fd = -1;
        QIODevice::close();
    }
    return m_temporary;
}

void SaveFile::fail(const QString &reason)
{
    if (m_reason.isEmpty())
        m_reason = reason;
}

bool SaveFile::commit(Replace replace)
{
    if (m_committed)
        return true;
    if (m_fd < 0 && m_temporary.isEmpty()) {
        if (m_reason.isEmpty())
            failWith(EBADF);
        return false;
    }
    if (m_fd >= 0) {
        flushBuffer();
        // The bytes reach the disk before the name does: a machine that
        // stops at once after the rename has the whole new file.
        if (!m_direct && m_reason.isEmpty() && ::fsync(m_fd) != 0)
            failWith(errno);
        if (::close(m_fd) != 0)
            failWith(errno);
        m_fd = -1;
    } else if (m_reason.isEmpty()) {
        // Written by name: synced through a handle of our own.
        const int fd = ::open(nameOf(m_temporary).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0)
            failWith(errno);
        if (fd >= 0)
            ::close(fd);
    }
    if (isOpen())
        QIODevice::close();
    if (!m_reason.isEmpty()) {
        discard();
        return false;
    }
    if (m_direct) {
        m_committed = true;
        return true;
    }
    if (!putInPlace(nameOf(m_temporary), nameOf(m_path), replace)) {
        if (errno == EEXIST)
            m_existed = true;
        failWith(errno);
        discard();
        return false;
    }
    m_temporary.clear();
    releaseLock();
    m_committed = true;
    // The new name itself reaches the disk with its folder.
    const int folder = ::open(nameOf(QFileInfo(m_path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

QString SaveFile::error() const
{
    if (m_reason.isEmpty())
        return {};
    QString message = QStringLiteral("Não foi possível gravar o arquivo %1: %2.")
                          .arg(QDir::toNativeSeparators(m_path), m_reason);
    if (m_existed && !m_direct)
        message += QStringLiteral(" O arquivo existente foi mantido.");
    return message;
}

qint64 SaveFile::readData(char *, qint64)
{
    return -1;
}

qint64 SaveFile::writeData(const char *data, qint64 size)
{
    if (m_fd < 0 || !m_reason.isEmpty())
        return -1;
    // A writer that gathers its own chunks (a file of lines) goes straight through.
    if (m_buffer.isEmpty() && size >= kChunk) {
        int error = 0;
        return writeAll(m_fd, data, size, &error) ? size : (failWith(error), -1);
    }
    m_buffer.append(data, size);
    if (m_buffer.size() >= kChunk && !flushBuffer())
        return -1;
    return size;
}

bool SaveFile::flushBuffer()
{
    if (m_buffer.isEmpty() || m_fd < 0)
        return m_reason.isEmpty();
    int error = 0;
    const bool written = m_reason.isEmpty() && writeAll(m_fd, m_buffer.constData(), m_buffer.size(), &error);
    m_buffer.truncate(0);
    if (error != 0)
        failWith(error);
    return written;
}

bool SaveFile::failWith(int error)
{
    if (m_reason.isEmpty())
        m_reason = reasonOf(error);
    return false;
}

void SaveFile::discard()
{
    m_buffer.clear();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.isEmpty())
        ::unlink(nameOf(m_temporary).constData());
    m_temporary.clear();
    releaseLock();
    if (isOpen())
        QIODevice::close();
}

void SaveFile::releaseLock()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = -1;
}

namespace {

bool written(SaveFile &file, QByteArrayView bytes, QIODevice::OpenMode mode, SaveFile::Replace replace,
             QString *error)
{
    const bool ok = file.open(mode) && file.write(bytes.data(), bytes.size()) == bytes.size() && file.commit(replace);
    if (!ok && error)
        *error = file.error();
    return ok;
}

} // namespace

bool saveFile(const QString &path, QByteArrayView content, QString *error)
{
    SaveFile file(path);
    return written(file, content, QIODevice::WriteOnly, SaveFile::Replace::Yes, error);
}

bool appendToFile(const QString &path, QByteArrayView bytes, QString *error)
{
    SaveFile file(path);
    return written(file, bytes, QIODevice::WriteOnly | QIODevice::Append, SaveFile::Replace::Yes, error);
}

bool copyFile(const QString &from, const QString &to, SaveFile::Replace replace, QString *error)
{
    SaveFile file(to);
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        file.fail(QStringLiteral("não foi possível ler %1").arg(QDir::toNativeSeparators(from)));
    } else if (file.open()) {
        while (!source.atEnd()) {
            const QByteArray chunk = source.read(kChunk);
            if (chunk.isEmpty() && source.error() != QFileDevice::NoError) {
                file.fail(QStringLiteral("não foi possível ler %1").arg(QDir::toNativeSeparators(from)));
                break;
            }
            if (file.write(chunk) != chunk.size())
                break;
        }
    }
    const bool ok = file.commit(replace);
    if (!ok && error)
        *error = file.error();
    return ok;
}

} // namespace platform
