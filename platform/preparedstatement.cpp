/*
 * Runs statements prepared on the server through the MySQL client library and decodes their rows
 * into QVariants. start() binds the values, runs the statement, stores its whole result on the
 * client and points the read binds at one buffer per column; fetch() decodes a row out of those
 * buffers, and finish() frees the stored rows. execute() strings the three together, while
 * StatementResult::read() fills the same kind of result from a QSqlQuery. Buffers, read binds and
 * record live on between runs and are used again while the columns are described alike, so nothing
 * may move them once they are bound.
 */
#include "platform/preparedstatement.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QSqlField>
#include <QSqlQuery>

#include <mysql.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <deque>
#include <memory>

namespace platform {

namespace {

// The column types as the Qt driver gives them.
QMetaType typeOf(enum_field_types type, unsigned flags)
{
    const bool isUnsigned = flags & UNSIGNED_FLAG;
    switch (type) {
    case MYSQL_TYPE_TINY:
        return QMetaType(isUnsigned ? QMetaType::UChar : QMetaType::Char);
    case MYSQL_TYPE_SHORT:
        return QMetaType(isUnsigned ? QMetaType::UShort : QMetaType::Short);
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
        return QMetaType(isUnsigned ? QMetaType::UInt : QMetaType::Int);
    // YEAR gives a signed int whatever its flags say, unlike the integer types around it.
    case MYSQL_TYPE_YEAR:
        return QMetaType(QMetaType::Int);
    case MYSQL_TYPE_BIT:
    case MYSQL_TYPE_LONGLONG:
        return QMetaType(isUnsigned ? QMetaType::ULongLong : QMetaType::LongLong);
    // A decimal becomes a double, so digits past a double's precision (some 15 to 17 significant
    // ones) are lost here.
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return QMetaType(QMetaType::Double);
    case MYSQL_TYPE_DATE:
        return QMetaType(QMetaType::QDate);
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return QMetaType(QMetaType::QDateTime);
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_GEOMETRY:
    case MYSQL_TYPE_JSON:
        // TEXT and BLOB columns share their type codes, and so do CHAR and BINARY; the flag alone
        // decides between bytes and text.
        return QMetaType((flags & BINARY_FLAG) ? QMetaType::QByteArray : QMetaType::QString);
    default: // TIME (it may pass 24 hours), ENUM, SET
        return QMetaType(QMetaType::QString);
    }
}

// The types whose read buffer start() sizes by the longest value of the run instead of the
// declared length, which for these can run to gigabytes.
bool isBlob(enum_field_types t)
{
    return t == MYSQL_TYPE_TINY_BLOB || t == MYSQL_TYPE_BLOB || t == MYSQL_TYPE_MEDIUM_BLOB ||
           t == MYSQL_TYPE_LONG_BLOB || t == MYSQL_TYPE_JSON;
}

// The types read into a MYSQL_TIME. TIME is not among them, so it is bound and decoded as text.
bool isDateOrTime(enum_field_types t)
{
    return t == MYSQL_TYPE_DATE || t == MYSQL_TYPE_DATETIME || t == MYSQL_TYPE_TIMESTAMP;
}

// Takes a QMetaType id, not a column type. A type listed here is read as raw bytes from an 8-byte
// buffer, so a type added to typeOf() as an integer belongs here too.
bool isInteger(int t)
{
    return t == QMetaType::Char || t == QMetaType::UChar || t == QMetaType::Short ||
           t == QMetaType::UShort || t == QMetaType::Int || t == QMetaType::UInt ||
           t == QMetaType::LongLong || t == QMetaType::ULongLong;
}

// A value bound as SQL NULL: a null variant, or a null text, date or time.
bool isNullValue(const QVariant &v)
{
    // In Qt 6 a variant holding a null QString is not itself null, hence the look inside by type
    // below. A text that is empty but not null stays an empty text.
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate *>(v.constData())->isNull();
    case QMetaType::QTime:
        return static_cast<const QTime *>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return static_cast<const QDateTime *>(v.constData())->isNull();
    default:
        return false;
    }
}

// The values of one run, alive until it ends.
struct Parameters
{
    // The binds hold bare pointers into the members below. The deques keep their elements in place
    // as they grow at the end, and `nulls` has its full size from the start; a vector growing by
    // emplace_back would leave earlier binds pointing at freed memory.
    std::vector<MYSQL_BIND> binds;
    std::vector<my_bool> nulls;
    std::deque<QVariant> copies;
    std::deque<MYSQL_TIME> times;
    std::deque<QByteArray> texts;

    explicit Parameters(const QVariantList &values) : binds(size_t(values.size())), nulls(size_t(values.size()))
    {
        for (size_t i = 0; i < binds.size(); ++i) {
            const QVariant &v = values[qsizetype(i)];
            MYSQL_BIND &b = binds[i];
            std::memset(&b, 0, sizeof b);
            // A null value still goes through the switch and gets a type and a buffer, but the
            // client library sends NULL on this flag and leaves the buffer unread.
            nulls[i] = isNullValue(v);
            b.is_null = &nulls[i];
            switch (v.typeId()) {
            case QMetaType::QByteArray: {
                const QByteArray &bytes = texts.emplace_back(v.toByteArray());
                b.buffer_type = MYSQL_TYPE_BLOB;
                b.buffer = const_cast<char *>(bytes.constData());
                b.buffer_length = static_cast<unsigned long>(bytes.size());
                break;
            }
            case QMetaType::QTime:
            case QMetaType::QDate:
            case QMetaType::QDateTime: {
                MYSQL_TIME &t = times.emplace_back();
                std::memset(&t, 0, sizeof t);
                QDate date;
                QTime time;
                if (v.typeId() == QMetaType::QTime) {
                    time = v.toTime();
                    b.buffer_type = MYSQL_TYPE_TIME;
                    t.time_type = MYSQL_TIMESTAMP_TIME;
                } else if (v.typeId() == QMetaType::QDate) {
                    date = v.toDate();
                    b.buffer_type = MYSQL_TYPE_DATE;
                    t.time_type = MYSQL_TIMESTAMP_DATE;
                } else {
                    // Date and time are taken as the QDateTime shows them in its own time zone;
                    // nothing is converted to UTC or to the server's zone.
                    const QDateTime at = v.toDateTime();
                    date = at.date();
                    time = at.time();
                    b.buffer_type = MYSQL_TYPE_DATETIME;
                    t.time_type = MYSQL_TIMESTAMP_DATETIME;
                }
                if (v.typeId() != QMetaType::QDate) {
                    t.hour = unsigned(time.hour());
                    t.minute = unsigned(time.minute());
                    t.second = unsigned(time.second());
                    // second_part counts microseconds: 250 ms is sent as 250000.
                    t.second_part = static_cast<unsigned long>(time.msec()) * 1000;
                }
                if (v.typeId() != QMetaType::QTime) {
                    t.year = unsigned(date.year());
                    t.month = unsigned(date.month());
                    t.day = unsigned(date.day());
                }
                b.buffer = &t;
                b.buffer_length = sizeof(MYSQL_TIME);
                break;
            }
            case QMetaType::UInt:
            case QMetaType::Int:
                b.buffer_type = MYSQL_TYPE_LONG;
                b.buffer = const_cast<void *>(copies.emplace_back(v).constData());
                b.buffer_length = sizeof(int);
                // The sign flag is what tells the two types apart: 3000000000 sent without it
                // would arrive as -1294967296.
                b.is_unsigned = v.typeId() != QMetaType::Int;
                break;
            case QMetaType::Bool:
                b.buffer_type = MYSQL_TYPE_TINY;
                b.buffer = const_cast<void *>(copies.emplace_back(v).constData());
                b.buffer_length = sizeof(bool);
                break;
            case QMetaType::Double:
                b.buffer_type = MYSQL_TYPE_DOUBLE;
                b.buffer = const_cast<void *>(copies.emplace_back(v).constData());
                b.buffer_length = sizeof(double);
                break;
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                b.buffer_type = MYSQL_TYPE_LONGLONG;
                b.buffer = const_cast<void *>(copies.emplace_back(v).constData());
                b.buffer_length = sizeof(qint64);
                b.is_unsigned = v.typeId() == QMetaType::ULongLong;
                break;
            // Texts and the types not named above go as UTF-8 text, which the server converts to
            // what the column needs. An invalid variant lands here too, with its null flag already
            // set.
            default: {
                const QByteArray &text = texts.emplace_back(v.toString().toUtf8());
                b.buffer_type = MYSQL_TYPE_STRING;
                b.buffer = const_cast<char *>(text.constData());
                b.buffer_length = static_cast<unsigned long>(text.size());
                break;
            }
            }
        }
    }
};

} // namespace

// One column of a result as it is read; its buffer serves the next runs of
// the statement too, as long as their values fit.
struct PreparedStatement::ReadColumn
{
    // Worked out by typeOf() and kept until the column's type or flags change. The binds point at
    // `length`, `null` and `error` below, so a ReadColumn must stay where it is while its bind is
    // in use.
    QMetaType type;
    enum_field_types sqlType = MYSQL_TYPE_NULL;
    unsigned flags = 0; // with sqlType, what `type` was worked out from
    std::unique_ptr<char[]> buffer;
    // The bytes asked for; the buffer itself holds one more.
    unsigned long capacity = 0;
    // Written by the client library at each fetch: the size of the current value, which bounds the
    // reading of texts, bytes and numbers sent as text.
    unsigned long length = 0;
    my_bool null = 0;
    my_bool error = 0;

    // `asText`: the values the driver gives for a text sent as it is, where
    // a short number comes as an int.
    QVariant value(bool asText) const
    {
        // A null keeps its column's type, so a caller can still tell a null date from a null
        // number.
        if (null)
            return QVariant(type);
        if (isInteger(type.id())) {
            QVariant v(type, buffer.get());
            // never a char variant
            if (type.id() == QMetaType::UChar || (asText && type.id() == QMetaType::UShort))
                return v.toUInt();
            // Short stays a Short when values were bound and becomes an int when none were; a Char
            // becomes an int either way.
            if (type.id() == QMetaType::Char || (asText && type.id() == QMetaType::Short))
                return v.toInt();
            return v;
        }
        // Goes by the column's type because the buffer holds a MYSQL_TIME and no text. A zero date
        // (0000-00-00) gives an invalid QDate, and microseconds are cut to milliseconds: 123456
        // becomes 123.
        if (isDateOrTime(sqlType)) {
            const auto *t = reinterpret_cast<const MYSQL_TIME *>(buffer.get());
            const QDate date(int(t->year), int(t->month), int(t->day));
            if (type.id() == QMetaType::QDate)
                return date;
            return QDateTime(date, QTime(int(t->hour), int(t->minute), int(t->second),
                                         int(t->second_part / 1000)));
        }
        // Built with the length given, so zero bytes inside the value are kept.
        if (type.id() == QMetaType::QByteArray)
            return QByteArray(buffer.get(), qsizetype(length));
        if (type.id() == QMetaType::Double)
            return doubleFromText(buffer.get(), length);
        return QString::fromUtf8(buffer.get(), qsizetype(length));
    }

    // Room for `size` bytes, cleared; a buffer big enough already is kept.
    void reserve(unsigned long size)
    {
        // A kept buffer has just its start cleared, enough for an integer or a MYSQL_TIME. What an
        // earlier, longer text left further on is not read, since value() stops at `length`.
        if (!buffer || capacity < size) {
            buffer.reset(new char[size + 1]{});
            capacity = size;
        } else {
            std::memset(buffer.get(), 0, std::min<unsigned long>(capacity, sizeof(MYSQL_TIME)) + 1);
        }
    }
};

namespace {

// A run's buffers past this size go with the run rather than wait for the
// next one: a statement reading a photo or a long text now and then keeps
// no megabytes between runs.
constexpr unsigned long kKeptBuffer = 65536;

} // namespace

// The text of a decimal or floating column as the driver reads it: the
// client library writes plain C-locale digits, read straight from its bytes
// without a string made only to be read; anything else goes the long way.
QVariant doubleFromText(const char *text, unsigned long length)
{
    double d = 0;
    const auto [end, error] = std::from_chars(text, text + length, d);
    if (error == std::errc() && end == text + length && length > 0)
        return d;
    bool ok = false;
    d = QByteArrayView(text, qsizetype(length)).toDouble(&ok);
    return ok ? QVariant(d) : QVariant();
}

// The type travels as an int so that the header can declare this without including mysql.h.
QMetaType columnType(int sqlType, unsigned flags)
{
    return typeOf(static_cast<enum_field_types>(sqlType), flags);
}

// Expects a query that has run and still stands before its first row, as rows already stepped past
// would be left out. Figures, record and rows are copied before finish() lets the driver's result
// go.
StatementResult StatementResult::read(QSqlQuery &query)
{
    StatementResult result;
    result.m_affected = query.numRowsAffected();
    result.m_insertId = query.lastInsertId();
    if (query.isSelect()) {
        result.m_record = query.record();
        const int columns = result.m_record.count();
        while (query.next()) {
            QVariantList row;
            row.reserve(columns);
            for (int i = 0; i < columns; ++i)
                row.append(query.value(i));
            result.m_rows.push_back(std::move(row));
        }
    }
    query.finish();
    return result;
}

// Does not throw: a failure leaves m_prepared false and the reason in m_error, so prepared() must
// be asked before the first run.
PreparedStatement::PreparedStatement(void *mysql, const QString &sql) : m_mysql(mysql)
{
    MYSQL_STMT *stmt = mysql_stmt_init(static_cast<MYSQL *>(mysql));
    // Kept before preparing, so that setError() can read the failure from it and the destructor
    // closes it even when the server refuses the text.
    m_stmt = stmt;
    if (!stmt) {
        // There is no statement handle to ask yet, so the reason comes from the connection and not
        // through setError().
        m_error = QSqlError(QStringLiteral("QMYSQL: Unable to prepare statement"),
                            QString::fromUtf8(mysql_error(static_cast<MYSQL *>(mysql))),
                            QSqlError::StatementError,
                            QString::number(mysql_errno(static_cast<MYSQL *>(mysql))));
        return;
    }
    const QByteArray text = sql.toUtf8();
    if (mysql_stmt_prepare(stmt, text.constData(), static_cast<unsigned long>(text.size())) != 0) {
        setError("Unable to prepare statement");
        return;
    }
    // The values are read as the columns were typed when the text was
    // prepared, before any value was bound, as the Qt driver reads them.
    if (MYSQL_RES *meta = mysql_stmt_result_metadata(stmt)) {
        const unsigned count = mysql_num_fields(meta);
        const MYSQL_FIELD *fields = mysql_fetch_fields(meta);
        for (unsigned i = 0; i < count; ++i)
            m_columns.push_back({int(fields[i].type), fields[i].flags, fields[i].length});
        // The metadata is a separate result that belongs to the caller. A statement that returns
        // no rows has none, and m_columns stays empty.
        mysql_free_result(meta);
    }
    // The longest text or blob is known once the rows are stored.
    const my_bool maxLength = 1;
    // Must be on before mysql_stmt_store_result(), which otherwise leaves max_length unfilled, and
    // start() sizes the blob buffers by it.
    mysql_stmt_attr_set(stmt, STMT_ATTR_UPDATE_MAX_LENGTH, &maxLength);
    m_prepared = true;
}

// Judged by the columns found at preparation, so the answer is there before the first run.
bool PreparedStatement::readsBits() const
{
    return std::any_of(m_columns.begin(), m_columns.end(),
                       [](const PreparedColumn &c) { return c.type == MYSQL_TYPE_BIT; });
}

// Closes the statement alone; the connection belongs to the Qt driver.
PreparedStatement::~PreparedStatement()
{
    if (m_stmt)
        mysql_stmt_close(static_cast<MYSQL_STMT *>(m_stmt));
}

// Needs a statement handle, and must come before another call on that handle replaces its error.
void PreparedStatement::setError(const char *what)
{
    auto *stmt = static_cast<MYSQL_STMT *>(m_stmt);
    m_error = QSqlError(QStringLiteral("QMYSQL: ") + QString::fromLatin1(what),
                        QString::fromUtf8(mysql_stmt_error(stmt)), QSqlError::StatementError,
                        QString::number(mysql_stmt_errno(stmt)));
}

bool PreparedStatement::execute(const QVariantList &values, StatementResult &result)
{
    if (!start(values, result))
        return false;
    // start() succeeded without opening rows: the statement returns no columns, and `result`
    // already holds what it changed.
    if (!m_rowsOpen)
        return true;
    // Runs on each way out below, after the return value is settled, so the row count read at the
    // end still finds the stored rows.
    const auto release = qScopeGuard([this] { finish(); });
    result.m_rows.reserve(size_t(mysql_stmt_num_rows(static_cast<MYSQL_STMT *>(m_stmt))));
    QVariantList row;
    // exchange hands the row over and leaves an empty list, so the next fetch() builds a new one.
    while (fetch(row))
        result.m_rows.push_back(std::exchange(row, QVariantList()));
    // `result` keeps the rows read before the failure.
    if (m_fetchFailed)
        return false;
    // A read without values tells how many rows it gave, as sent as text.
    if (values.isEmpty())
        result.m_affected = qint64(mysql_stmt_num_rows(static_cast<MYSQL_STMT *>(m_stmt)));
    return true;
}

bool PreparedStatement::start(const QVariantList &values, StatementResult &result)
{
    // Frees rows a caller left open; the handle cannot run again properly while an earlier result
    // is pending.
    finish();
    m_fetchFailed = false;
    // A run without values decodes short integers as a text query would; see ReadColumn::value().
    m_asText = values.isEmpty();
    auto *stmt = static_cast<MYSQL_STMT *>(m_stmt);
    result = StatementResult();
    m_stale = false;
    // Must outlive mysql_stmt_execute(), which reads the values from this memory and not from a
    // copy made when binding.
    Parameters parameters(values);
    // mysql_stmt_bind_param() takes no array size and reads one bind for each '?': with two marks
    // and one value it would read past the end of the vector.
    if (mysql_stmt_param_count(stmt) != static_cast<unsigned long>(values.size())) {
        m_error = QSqlError(QStringLiteral("QMYSQL: Unable to bind value"),
                            QStringLiteral("%1 valores para %2 parâmetros")
                                .arg(values.size())
                                .arg(mysql_stmt_param_count(stmt)),
                            QSqlError::StatementError);
        return false;
    }
    if (!values.isEmpty() && mysql_stmt_bind_param(stmt, parameters.binds.data()) != 0) {
        setError("Unable to bind value");
        return false;
    }
    if (mysql_stmt_execute(stmt) != 0) {
        setError("Unable to execute statement");
        return false;
    }
    result.m_affected = qint64(mysql_stmt_affected_rows(stmt));
    // Zero means that no automatic number was generated, and the insert id then stays an invalid
    // variant.
    if (const my_ulonglong id = mysql_stmt_insert_id(stmt))
        result.m_insertId = QVariant(quint64(id));
    // Every run tells the columns again, as the values bound make them.
    const unsigned count = mysql_stmt_field_count(stmt);
    if (count == 0)
        return true;
    // Brings all the rows to the client. That frees the connection for other statements, makes the
    // row count known and fills max_length, which the sizes below rely on.
    if (mysql_stmt_store_result(stmt) != 0) {
        setError("Unable to store statement results");
        return false;
    }
    const MYSQL_FIELD *fields = stmt->fields;
    // The columns as this run describes them; the same as the last run's
    // but for a value bound of another type.
    std::vector<PreparedColumn> described(count);
    for (unsigned i = 0; i < count; ++i)
        described[i] = {int(fields[i].type), fields[i].flags, fields[i].length};
    // Compares type, flags and declared length. The longest value of the run takes no part, so
    // binds that depend on it are kept out of reuse through `reusable` below.
    const bool sameColumns = described == m_described;
    if (!sameColumns) {
        m_bindsReadyWithValues.reset();
        m_record.clear();
        for (unsigned i = 0; i < count; ++i) {
            const MYSQL_FIELD &f = fields[i];
            QSqlField field(QString::fromUtf8(f.name), typeOf(f.type, f.flags), QString::fromUtf8(f.table));
            field.setRequired(IS_NOT_NULL(f.flags));
            field.setLength(int(f.length));
            field.setPrecision(int(f.decimals));
            field.setAutoValue(f.flags & AUTO_INCREMENT_FLAG);
            m_record.append(field);
        }
        m_described = std::move(described);
    }
    result.m_record = m_record;
    // The server prepared it again after a change of its tables, and the
    // client library kept the old columns.
    const auto bindFailed = [&] {
        // m_rowsOpen is still false here, so finish() would do nothing and the stored rows are
        // freed directly. The error is read first, before freeing can clear it.
        m_stale = true;
        m_bindsReadyWithValues.reset();
        setError("Unable to bind outvalues");
        mysql_stmt_free_result(stmt);
        releaseBuffers();
        return false;
    };
    // An empty optional equals neither true nor false, so binds not marked ready fail this test.
    // With or without values matters because the two cases may take their column types from
    // different descriptions.
    if (sameColumns && m_bindsReadyWithValues == !values.isEmpty() && m_read.size() == count) {
        if (mysql_stmt_bind_result(stmt, m_readBinds.data()) != 0)
            return bindFailed();
        m_rowsOpen = true;
        return true;
    }
    // Stays empty until the new binds are accepted, so a failure on the way cannot pass half-made
    // binds on to the next run.
    m_bindsReadyWithValues.reset();
    bool reusable = true;
    // Sized before the loop because the binds take addresses inside these elements; growing the
    // vector later would leave them dangling.
    m_read.resize(count);
    m_readBinds.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        ReadColumn &c = m_read[i];
        const MYSQL_FIELD &f = fields[i];
        // Without values the run's columns are the prepared ones, unless a
        // change of a table made the server prepare it again.
        const PreparedColumn typed = !values.isEmpty() && i < m_columns.size()
                                         ? m_columns[i]
                                         : PreparedColumn{int(f.type), f.flags, f.length};
        const auto sqlType = static_cast<enum_field_types>(typed.type);
        if (c.sqlType != sqlType || c.flags != typed.flags || !c.type.isValid()) {
            c.type = typeOf(sqlType, typed.flags);
            c.sqlType = sqlType;
            c.flags = typed.flags;
        }
        c.length = 0;
        c.null = 0;
        c.error = 0;
        MYSQL_BIND &b = m_readBinds[i];
        std::memset(&b, 0, sizeof b);
        // Room for the longest value this run may give; a double is
        // written as text in the width the Qt driver gives it.
        const unsigned long declared = std::max(typed.length, f.length);
        // A declared length of 40 gives 41 bytes. A declared 200000 goes by the longest value of
        // this run instead: 300 gives 301, and 10 gives 65 through the minimum of 64.
        unsigned long size = declared <= 65536 ? declared + 1 : std::max(f.max_length, 64ul) + 1;
        b.buffer_type = sqlType;
        // A later run may hold a longer value than the one measured here, so these binds serve
        // this run alone.
        if (declared > 65536)
            reusable = false;
        // Blobs get the size of the longest value, at least one byte when all are empty. Dates and
        // integers have fixed sizes. The rest, decimals and doubles included, is converted to text
        // by the client library and decoded in value().
        if (isBlob(sqlType)) {
            size = std::max(f.max_length, 1ul);
            reusable = false;
        }
        else if (isDateOrTime(sqlType))
            size = sizeof(MYSQL_TIME);
        else if (isInteger(c.type.id()))
            size = 8;
        else
            b.buffer_type = MYSQL_TYPE_STRING;
        c.reserve(size);
        // releaseBuffers() will free this buffer, and a bind used again would point at freed
        // memory. A declared length of 65536 already ends here, with its 65537 bytes.
        if (c.capacity > kKeptBuffer)
            reusable = false;
        b.buffer = c.buffer.get();
        // The size for this run, even if the kept buffer is larger.
        b.buffer_length = size;
        b.length = &c.length;
        b.is_null = &c.null;
        b.error = &c.error;
        // Has to agree with the type typeOf() chose from the same flags, since value() reads the
        // bytes as that type.
        b.is_unsigned = (typed.flags & UNSIGNED_FLAG) ? 1 : 0;
    }
    if (mysql_stmt_bind_result(stmt, m_readBinds.data()) != 0)
        return bindFailed();
    if (reusable)
        m_bindsReadyWithValues = !values.isEmpty();
    m_rowsOpen = true;
    return true;
}

// At the end or on an error `row` is left as it was, so the return value must be checked before
// using it.
bool PreparedStatement::fetch(QVariantList &row)
{
    if (!m_rowsOpen)
        return false;
    const int status = mysql_stmt_fetch(static_cast<MYSQL_STMT *>(m_stmt));
    if (status != 0) {
        // A value cut for lack of room (MYSQL_DATA_TRUNCATED) counts as a failure too, instead of
        // passing on part of a value.
        if (status != MYSQL_NO_DATA) {
            setError("Unable to fetch data");
            m_fetchFailed = true;
        }
        return false;
    }
    const qsizetype count = qsizetype(m_read.size());
    // A row of another size is built anew; one of the right size has its values replaced in place,
    // so a caller that keeps a row must copy it or move it away first.
    if (row.size() != count) {
        row.clear();
        row.reserve(count);
        for (const ReadColumn &c : m_read)
            row.append(c.value(m_asText));
    } else {
        for (qsizetype i = 0; i < count; ++i)
            row[i] = m_read[size_t(i)].value(m_asText);
    }
    return true;
}

// Counts the whole stored result, including rows already fetched; zero once finish() has run or
// when the statement returned no columns.
qint64 PreparedStatement::storedRows() const
{
    return m_rowsOpen ? qint64(mysql_stmt_num_rows(static_cast<MYSQL_STMT *>(m_stmt))) : 0;
}

// Calling it again does nothing. m_fetchFailed is left alone, so failed() still answers after the
// rows are gone.
void PreparedStatement::finish()
{
    if (!m_rowsOpen)
        return;
    m_rowsOpen = false;
    mysql_stmt_free_result(static_cast<MYSQL_STMT *>(m_stmt));
    releaseBuffers();
}

// Leaves m_readBinds pointing at the freed buffers. That holds because start() does not mark binds
// with such a buffer as ready, and so sets them up again.
void PreparedStatement::releaseBuffers()
{
    for (ReadColumn &c : m_read) {
        if (c.capacity > kKeptBuffer) {
            c.buffer.reset();
            c.capacity = 0;
        }
    }
}

} // namespace platform
