#pragma once

// The floor a screen action is measured against: the statements it sent,
// sent again straight over the MariaDB client library on a connection of
// their own, each distinct text prepared once and bound again on every
// round, every row of every result read.

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace platform {
class Connection;
}

namespace bench {

struct Statement
{
    QString sql; // "begin" and "commit" open and end a transaction
    QVariantList values;
};

// The statements with each value that is the key `from` given as `to`: the
// statements one action sent for one row, sent raw for another made alike.
QList<Statement> rebased(QList<Statement> statements, qint64 from, qint64 to);

class RawReplay
{
public:
    // Connects to the same server and database as `like`.
    explicit RawReplay(const platform::Connection &like);
    ~RawReplay();
    RawReplay(const RawReplay &) = delete;
    RawReplay &operator=(const RawReplay &) = delete;

    // Throws platform::DatabaseError when a statement fails.
    void send(const QList<Statement> &statements);
    // Rolls back what the statements left open (an action that leaves its
    // transaction to a later save or cancel), as the screen's cancel does.
    void rollback();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace bench
