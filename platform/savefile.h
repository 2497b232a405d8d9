#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

namespace platform {

// Every file the program writes reaches its place whole or not at all. It is
// written under a temporary name in the folder of its place, flushed to the
// disk, closed, and only then renamed over the file it replaces: a full
// disk, a folder without permission or the program killed half way leave the
// file that was there as it was, at most with a temporary file beside it,
// which the next write of that place takes away. A place that is not a plain
// file (a printer's device, a pipe) cannot be replaced: it is written
// directly, every write checked.
//
// Written through the device (a PDF writer, an image, a stream of lines), or
// by name for a library that writes a file of its own (temporaryPath()).
class SaveFile : public QIODevice
{
public:
    explicit SaveFile(const QString &path);
    ~SaveFile() override; // a file not committed leaves nothing behind
    SaveFile(const SaveFile &) = delete;
    SaveFile &operator=(const SaveFile &) = delete;

    // Creates the temporary file. With Append, it starts with what the file
    // holds now (a device is written at its end). False when it cannot be
    // made: reason() says why.
    bool open(OpenMode mode = WriteOnly) override;
    // Ends writing through the device; nothing is put in place before commit().
    void close() override;
    // Written in order only: a writer cannot go back over what it wrote.
    bool isSequential() const override { return true; }

    // The temporary file's name, for a library that writes the file by name
    // (it may replace it); the device is closed then.
    QString temporaryPath();
    // A failure the caller met while writing (a library's own error): the
    // file is not put in place.
    void fail(const QString &reason);
    // The same from the system's error number (errno).
    void fail(int systemError) { failWith(systemError); }

    enum class Replace { Yes, No };
    // Puts the file in place; false when any write, the flush, the close or
    // the rename failed (or, with Replace::No, a file is already there): the
    // temporary file goes and the place is as it was.
    bool commit(Replace replace = Replace::Yes);

    QString path() const { return m_path; }
    // Why it failed, in words for the user: "não há espaço livre no disco".
    QString reason() const { return m_reason; }
    // The whole message for a box: the file, the reason, and that the file
    // that was there is kept.
    QString error() const;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool flushBuffer();
    bool failWith(int error);
    void discard();
    void releaseLock();

    QString m_path;      // the place, a link followed to its file
    QString m_temporary; // empty for a place written directly
    int m_fd = -1;
    int m_lockFd = -1; // a lock on the temporary file while it is written
    bool m_direct = false;
    bool m_existed = false;
    bool m_committed = false;
    QByteArray m_buffer;
    QString m_reason;
};

// The whole content written to `path` through a SaveFile; false with the
// box's message in `error`.
bool saveFile(const QString &path, QByteArrayView content, QString *error = nullptr);
// `bytes` added at the end of the file (a device takes them as they come).
bool appendToFile(const QString &path, QByteArrayView bytes, QString *error = nullptr);
// A copy of the file `from`; with Replace::No an existing `to` is kept and
// the copy refused.
bool copyFile(const QString &from, const QString &to, SaveFile::Replace replace = SaveFile::Replace::Yes,
              QString *error = nullptr);

} // namespace platform
