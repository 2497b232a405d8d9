#pragma once

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

class QSqlQuery;
struct st_mysql_bind;

namespace platform {

// The type the Qt driver gives a column of the client library's type and
// flags.
QMetaType columnType(int sqlType, unsigned flags);

// The double the Qt driver gives for a number's text; null when it is none.
QVariant doubleFromText(const char *text, unsigned long length);

// The whole result of one run of a statement: its columns as the Qt driver
// describes them, its rows, and what a change reports.
class StatementResult
{
public:
    QSqlRecord record() const { return m_record; }
    // Steps to the next row (the first on the first call).
    bool next() { return ++m_at < qsizetype(m_rows.size()); }
    QVariant value(int column) const { return m_rows[size_t(m_at)].at(column); }
    int numRowsAffected() const { return int(m_affected); }
    QVariant lastInsertId() const { return m_insertId; }
    // The rows, handed over.
    std::vector<QVariantList> takeRows() { return std::move(m_rows); }

    // Reads what a QSqlQuery has just run.
    static StatementResult read(QSqlQuery &query);

private:
    friend class PreparedStatement;
    QSqlRecord m_record;
    std::vector<QVariantList> m_rows;
    qint64 m_affected = -1;
    QVariant m_insertId;
    qsizetype m_at = -1;
};

// A statement prepared once on the server and run again with new values,
// straight over the client library under the Qt driver's own connection:
// one round trip per run (the Qt driver resets the statement on the server
// before every run, a second one). The values are bound and the rows decoded
// into the same types the Qt driver gives.
class PreparedStatement
{
public:
    // `mysql` is the driver's MYSQL handle; false from prepared() when the
    // server refused the text (error()).
    PreparedStatement(void *mysql, const QString &sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

    bool prepared() const { return m_prepared; }
    void *connectionHandle() const { return m_mysql; }
    // Runs it with the values in order of the '?' marks; false with error()
    // when the server refused the run.
    bool execute(const QVariantList &values, StatementResult &result);
    QSqlError error() const { return m_error; }

    // The same run with its rows taken one at a time: start() runs it and
    // leaves its rows with the client library (record and what a change
    // reports in `result`, no rows); each fetch() reads the next row into
    // `row`, reusing its room, false at the end or on an error (failed());
    // finish() lets the rows go, which the next start() or execute() does too.
    // While rows are open, other statements of the connection may run.
    bool start(const QVariantList &values, StatementResult &result);
    bool fetch(QVariantList &row);
    // The rows of the run started, all of them waiting with the client library.
    qint64 storedRows() const;
    bool failed() const { return m_fetchFailed; }
    void finish();
    // The last run failed at reading its rows because the server had
    // prepared the statement again with other columns: prepare it anew.
    bool stale() const { return m_stale; }
    // A column of bits, which the driver gives as text only over the text
    // protocol.
    bool readsBits() const;

private:
    void setError(const char *what);
    void releaseBuffers();

    struct ReadColumn;

    void *m_mysql = nullptr;
    void *m_stmt = nullptr;
    bool m_prepared = false;
    bool m_stale = false;
    bool m_rowsOpen = false;
    bool m_fetchFailed = false;
    bool m_asText = false;
    struct PreparedColumn
    {
        int type;
        unsigned flags;
        unsigned long length;
        bool operator==(const PreparedColumn &) const = default;
    };
    std::vector<PreparedColumn> m_columns;
    std::vector<PreparedColumn> m_described; // by the last run, with its record
    QSqlRecord m_record;
    QSqlError m_error;
    // What the rows are read into, kept from one run to the next.
    std::vector<ReadColumn> m_read;
    std::vector<st_mysql_bind> m_readBinds;
    // The read binds were set up for the columns of m_described, with values
    // bound (true) or without, and none of them is sized by the run's longest
    // value or gives its room back at finish(): a run describing the same
    // columns reads into them as they are.
    std::optional<bool> m_bindsReadyWithValues;
};

} // namespace platform
