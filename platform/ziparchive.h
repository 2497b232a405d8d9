#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace platform {

class ZipError : public std::runtime_error
{
public:
    explicit ZipError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Writes a new ZIP archive (replacing any file of that name) holding the
// files under their own names, compressed at the fastest level. Throws
// ZipError; a half-written archive is not left behind.
void createZip(const QString &archive, const QStringList &files);

} // namespace platform
