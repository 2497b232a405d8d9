/*
 * Sends recorded statements straight through the C client library and reads their results to the
 * end. A RawReplay holds one connection and its prepared statements from construction to
 * destruction, so repeated calls of send() pay for preparing a text only the first time. send()
 * chooses the way of each statement: a transaction mark, plain text through query(), or execute(),
 * which binds the values held by a Bound. fail() turns the client's error text into a
 * DatabaseError, and a transaction still open then is left to rollback().
 */
#include "bench/rawreplay.h"

#include "platform/connection.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QTime>

#include <mysql.h>

#include <cstring>
#include <deque>
#include <unordered_map>
#include <vector>

namespace bench {

namespace {

[[noreturn]] void fail(const char *error, const QString &sql = {})
{
    throw platform::DatabaseError(QString::fromUtf8(error), sql);
}

MYSQL_TIME timeOf(const QDateTime &at)
{
    // Zeroed first, so the sign and the fraction of a second are defined: 10:15:30.250 goes as
    // 10:15:30.
    MYSQL_TIME t{};
    t.year = unsigned(at.date().year());
    t.month = unsigned(at.date().month());
    t.day = unsigned(at.date().day());
    t.hour = unsigned(at.time().hour());
    t.minute = unsigned(at.time().minute());
    t.second = unsigned(at.time().second());
    t.time_type = MYSQL_TIMESTAMP_DATETIME;
    return t;
}

// The values of one execution, alive until it ends.
struct Bound
{
    std::vector<MYSQL_BIND> binds;
    // The binds point into these deques. A deque leaves its elements where they are on
    // emplace_back, while a growing vector would move them and leave the earlier binds pointing at
    // freed memory.
    std::deque<long long> integers;
    std::deque<double> reals;
    std::deque<MYSQL_TIME> times;
    std::deque<QByteArray> texts;

    explicit Bound(const QVariantList &values) : binds(size_t(values.size()))
    {
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QVariant &v = values[i];
            MYSQL_BIND &b = binds[size_t(i)];
            std::memset(&b, 0, sizeof b);
            // Tested before the type, since a null variant can still carry one: a null Int would
            // otherwise go as 0 instead of NULL.
            if (v.isNull()) {
                b.buffer_type = MYSQL_TYPE_NULL;
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                b.buffer_type = MYSQL_TYPE_LONGLONG;
                b.buffer = &integers.emplace_back(v.toLongLong());
                break;
            case QMetaType::Double:
                b.buffer_type = MYSQL_TYPE_DOUBLE;
                b.buffer = &reals.emplace_back(v.toDouble());
                break;
            case QMetaType::QDate: {
                // timeOf marks its result as a date and time, so the mark is narrowed here to
                // match the bind's type.
                MYSQL_TIME &t = times.emplace_back(timeOf(v.toDate().startOfDay()));
                t.time_type = MYSQL_TIMESTAMP_DATE;
                b.buffer_type = MYSQL_TYPE_DATE;
                b.buffer = &t;
                break;
            }
            case QMetaType::QTime: {
                // timeOf needs a full date, so an arbitrary one is lent and then cleared; a day
                // left in a TIME value would count as extra days.
                MYSQL_TIME &t = times.emplace_back(timeOf(QDateTime(QDate(2000, 1, 1), v.toTime())));
                t.year = t.month = t.day = 0;
                t.time_type = MYSQL_TIMESTAMP_TIME;
                b.buffer_type = MYSQL_TYPE_TIME;
                b.buffer = &t;
                break;
            }
            case QMetaType::QDateTime:
                b.buffer_type = MYSQL_TYPE_DATETIME;
                b.buffer = &times.emplace_back(timeOf(v.toDateTime()));
                break;
            default: {
                // Other types go as their UTF-8 text. The bytes are kept in the deque because the
                // bind holds only a pointer, and buffer_length gives their size as no length
                // pointer is set.
                QByteArray &text = texts.emplace_back(v.toString().toUtf8());
                b.buffer_type = MYSQL_TYPE_STRING;
                b.buffer = text.data();
                b.buffer_length = static_cast<unsigned long>(text.size());
                break;
            }
            }
        }
    }
};

} // namespace

struct RawReplay::Private
{
    MYSQL *mysql = nullptr;
    std::unordered_map<QString, MYSQL_STMT *> statements;

    MYSQL_STMT *prepared(const QString &sql)
    {
        // A reference to the map's own slot: a new text gets a null entry, and the assignment
        // below stores the handle for the next rounds.
        MYSQL_STMT *&stmt = statements[sql];
        if (!stmt) {
            stmt = mysql_stmt_init(mysql);
            const QByteArray text = sql.toUtf8();
            if (mysql_stmt_prepare(stmt, text.constData(), static_cast<unsigned long>(text.size())) != 0)
                fail(mysql_stmt_error(stmt), sql);
            // Makes mysql_stmt_store_result work out each column's longest value, which execute()
            // needs to size its buffers.
            const my_bool maxLength = 1;
            mysql_stmt_attr_set(stmt, STMT_ATTR_UPDATE_MAX_LENGTH, &maxLength);
        }
        return stmt;
    }

    void execute(const Statement &s)
    {
        MYSQL_STMT *stmt = prepared(s.sql);
        Bound bound(s.values);
        if (!bound.binds.empty() && mysql_stmt_bind_param(stmt, bound.binds.data()) != 0)
            fail(mysql_stmt_error(stmt), s.sql);
        if (mysql_stmt_execute(stmt) != 0)
            fail(mysql_stmt_error(stmt), s.sql);
        MYSQL_RES *meta = mysql_stmt_result_metadata(stmt);
        // No metadata means the statement yields no rows, as an insert or update, so there is
        // nothing to read.
        if (!meta)
            return;
        if (mysql_stmt_store_result(stmt) != 0)
            fail(mysql_stmt_error(stmt), s.sql);
        const unsigned columns = mysql_num_fields(meta);
        const MYSQL_FIELD *fields = mysql_fetch_fields(meta);
        std::vector<MYSQL_BIND> out(columns);
        std::vector<QByteArray> buffers(columns);
        std::vector<unsigned long> lengths(columns);
        std::vector<my_bool> nulls(columns);
        for (unsigned i = 0; i < columns; ++i) {
            // max_length is known only once the result is stored, so this must follow that call. A
            // longest value of 12 bytes gives a buffer of 13, and a column with nothing in it
            // still gets one byte. Every column is fetched as text, whatever its type.
            buffers[i].resize(qsizetype(fields[i].max_length) + 1);
            std::memset(&out[i], 0, sizeof out[i]);
            out[i].buffer_type = MYSQL_TYPE_STRING;
            out[i].buffer = buffers[i].data();
            out[i].buffer_length = static_cast<unsigned long>(buffers[i].size());
            out[i].length = &lengths[i];
            out[i].is_null = &nulls[i];
        }
        if (columns > 0 && mysql_stmt_bind_result(stmt, out.data()) != 0)
            fail(mysql_stmt_error(stmt), s.sql);
        int status = 0;
        // The empty body is the point: fetching alone copies each row into the buffers, and a
        // truncated row still counts as read.
        while ((status = mysql_stmt_fetch(stmt)) == 0 || status == MYSQL_DATA_TRUNCATED) {
        }
        // The statement stays prepared for the next round, so its stored rows are released here.
        mysql_stmt_free_result(stmt);
        mysql_free_result(meta);
    }

    // Statements without values go as text, as the dataset sends them.
    void query(const QString &sql)
    {
        const QByteArray text = sql.toUtf8();
        if (mysql_real_query(mysql, text.constData(), static_cast<unsigned long>(text.size())) != 0)
            fail(mysql_error(mysql), sql);
        MYSQL_RES *result = mysql_store_result(mysql);
        if (!result) {
            // A null result is normal for a statement that returns no rows; it is a failure only
            // when the server announced columns.
            if (mysql_field_count(mysql) != 0)
                fail(mysql_error(mysql), sql);
            return;
        }
        while (mysql_fetch_row(result)) {
        }
        mysql_free_result(result);
    }
};

RawReplay::RawReplay(const platform::Connection &like) : d(std::make_unique<Private>())
{
    const QSqlDatabase db = like.database_();
    d->mysql = mysql_init(nullptr);
    // Set before connecting, so the session starts in the encoding that the statement texts and
    // bound strings are converted to.
    mysql_options(d->mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    if (!mysql_real_connect(d->mysql, like.server().toUtf8().constData(), like.userName().toUtf8().constData(),
                            db.password().toUtf8().constData(), like.database().toUtf8().constData(),
                            static_cast<unsigned>(like.port()), nullptr, 0))
        fail(mysql_error(d->mysql));
}

RawReplay::~RawReplay()
{
    // Closing a statement tells the server to drop it, which needs the connection still open, so
    // the connection goes last.
    for (auto &[sql, stmt] : d->statements)
        mysql_stmt_close(stmt);
    mysql_close(d->mysql);
}

void RawReplay::send(const QList<Statement> &statements)
{
    for (const Statement &s : statements) {
        // The marks are matched exactly, in lower case. Any other text without values goes
        // unprepared unless it contains a question mark, even one inside a literal, which sends it
        // through execute().
        if (s.sql == u"begin")
            d->query(QStringLiteral("start transaction"));
        else if (s.sql == u"commit") {
            if (mysql_commit(d->mysql) != 0)
                fail(mysql_error(d->mysql));
        } else if (s.values.isEmpty() && !s.sql.contains(u'?'))
            d->query(s.sql);
        else
            d->execute(s);
    }
}

void RawReplay::rollback()
{
    if (mysql_rollback(d->mysql) != 0)
        fail(mysql_error(d->mysql));
}

// The statements with each value that is the key `from` given as `to`.
QList<Statement> rebased(QList<Statement> statements, qint64 from, qint64 to)
{
    // Zero stands for no key here: replacing it would change every zero among the values.
    if (from == 0 || from == to)
        return statements;
    const QString key = QString::number(from);
    for (Statement &st : statements) {
        for (QVariant &value : st.values) {
            switch (value.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Double:
            case QMetaType::QString:
                // Compared as text so one test serves all these types: with `from` 1042, the
                // integer 1042, the double 1042.0 and the string "1042" match, but "01042" does
                // not. A match becomes a 64-bit integer whatever its type was, and is then bound
                // as one.
                if (value.toString() == key)
                    value = to;
                break;
            default:
                break;
            }
        }
    }
    return statements;
}

} // namespace bench
