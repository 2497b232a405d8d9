/*
 * Brings a company database to the schema of the SQL scripts built into the program, and creates
 * new ones. Scripts are numbered from 1 without gaps, and the table versao_esquema holds a row for
 * each one applied, so an upgrade runs just those above the highest number recorded. A database
 * with tables but no such record is first compared with a scratch database built from the
 * subsystem files and completed from it. Nearly all SQL goes through run(), which works in
 * whichever database is current on the connection, so the order of `use` statements matters
 * throughout.
 */
#include "db/schema.h"

#include "platform/connection.h"
#include "platform/sqlscript.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>

namespace db {

namespace {

// The subsystem files: what a database made before changes were recorded is
// completed to, before the later changes run on it.
constexpr int kSubsystemFiles = 8;

// The primary key allows one row per change, so recording the same number twice fails.
constexpr auto kRecordTable = R"(
create table if not exists versao_esquema (
    numero int not null,
    arquivo varchar(100) not null,
    aplicado_em datetime not null,
    primary key (numero)
))";

constexpr auto kRecordChange = R"(
insert into versao_esquema (numero, arquivo, aplicado_em) values (?, ?, current_timestamp))";

constexpr auto kHasTable = R"(
select 1 from information_schema.tables where table_schema = ? and table_name = ?)";

// Counts views as well as tables, so a database holding nothing but views is not taken for an
// empty one.
constexpr auto kTableCount = R"(
select count(*) from information_schema.tables where table_schema = ?)";

// An empty record gives 0 rather than null, which makes change 1 the next to run.
constexpr auto kLastChange = "select coalesce(max(numero), 0) from versao_esquema";

// Views are left out here; readStructure() uses this list to drop their columns too.
constexpr auto kTables = R"(
select table_name from information_schema.tables
where table_schema = ? and table_type = 'BASE TABLE'
order by table_name)";

// The order by position matters: adopt() places a missing column after the one that precedes it in
// this list.
constexpr auto kColumns = R"(
select table_name, column_name, column_type, is_nullable, column_default, extra,
       ordinal_position
from information_schema.columns
where table_schema = ?
order by table_name, ordinal_position)";

// One row per column of an index. seq_in_index keeps the columns in key order, without which an
// index on (a, b) could be read as (b, a).
constexpr auto kIndexes = R"(
select table_name, index_name, non_unique, index_type, column_name, sub_part
from information_schema.statistics
where table_schema = ?
order by table_name, index_name, seq_in_index)";

// Runs one statement and hands any error to fail(), together with its SQL. Callers go on as if the
// statement succeeded, so they count on a failure leaving by exception. Without values the text is
// executed directly, which script statements and `use` depend on, as MySQL does not take every
// statement in prepared form.
QSqlQuery run(platform::Connection &connection, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(connection.database_());
    if (values.isEmpty()) {
        if (!q.exec(sql))
            connection.fail(q.lastError(), sql);
        // After a `use`, unqualified table names mean another database, so statements prepared
        // under the former one must not be used again.
        if (sql.startsWith(QLatin1String("use "), Qt::CaseInsensitive))
            connection.forgetStatements();
        return q;
    }
    if (!q.prepare(sql))
        connection.fail(q.lastError(), sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        connection.fail(q.lastError(), sql);
    return q;
}

// First column of the first row. No row at all gives an invalid QVariant, which hasTable() relies
// on; a row holding SQL null gives a valid QVariant that is null.
QVariant scalar(platform::Connection &connection, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q = run(connection, sql, values);
    return q.next() ? q.value(0) : QVariant();
}

// Names in DDL cannot be bound; these come from the server's own catalogue or
// from the program, and are quoted as identifiers.
QString quoted(const QString &name)
{
    QString n = name;
    // A backtick inside a name is doubled so that it does not end the identifier: a`b becomes
    // `a``b`.
    n.replace(u'`', QStringLiteral("``"));
    return u'`' + n + u'`';
}

// Empty when the connection has no database selected, since the server then answers null.
QString currentDatabase(platform::Connection &connection)
{
    return scalar(connection, QStringLiteral("select database()")).toString();
}

// Rows written under a laxer mode, or restored from such a copy, may hold zero
// dates ('0000-00-00', a month or day of 0), which the mode every connection
// works in refuses: a change that copies such a table would fail on them. While
// it lives, the connection works in the mode those rows were written in; a
// later change turns them into nulls (71_shell_zero_dates.sql).
class ModeOfOlderRows
{
public:
    explicit ModeOfOlderRows(platform::Connection &connection)
        : m_connection(connection),
          m_mode(scalar(connection, QStringLiteral("select @@session.sql_mode")).toString())
    {
        // The other flags keep their order: "STRICT_TRANS_TABLES,NO_ZERO_IN_DATE,NO_ZERO_DATE"
        // becomes "STRICT_TRANS_TABLES", so strictness about other values stays as it was.
        QStringList kept;
        for (const QString &flag : m_mode.split(u',', Qt::SkipEmptyParts)) {
            if (flag != QLatin1String("NO_ZERO_DATE") && flag != QLatin1String("NO_ZERO_IN_DATE"))
                kept << flag;
        }
        setMode(kept.join(u','));
    }
    // Also runs while a failed change is unwinding, when a second exception leaving a destructor
    // would end the program; hence the catch of everything.
    ~ModeOfOlderRows()
    {
        try {
            setMode(m_mode);
        } catch (...) {
            // A connection lost half-way opens again in the program's own mode.
        }
    }
    ModeOfOlderRows(const ModeOfOlderRows &) = delete;
    ModeOfOlderRows &operator=(const ModeOfOlderRows &) = delete;

private:
    void setMode(const QString &mode)
    {
        run(m_connection, QStringLiteral("set session sql_mode = ?"), {mode});
    }

    platform::Connection &m_connection;
    QString m_mode;
};

bool hasTable(platform::Connection &connection, const QString &database, const QString &table)
{
    return scalar(connection, QString::fromLatin1(kHasTable), {database, table}).isValid();
}

void record(platform::Connection &connection, const SchemaChange &change)
{
    run(connection, QString::fromLatin1(kRecordChange),
        {change.number, change.file});
}

// Runs a change and records it only once its whole script has succeeded. A change that failed
// half-way stays unrecorded, so the next upgrade starts it again from its first statement, over
// whatever the first attempt left behind.
void apply(platform::Connection &connection, const SchemaChange &change)
{
    try {
        applyScript(connection, QStringLiteral(":/db/") + change.file);
    } catch (const platform::DatabaseError &e) {
        // Adds the number and file of the change to the server's message, so the user can be told
        // which one stopped the upgrade.
        throw ChangeFailedError(change, e.message());
    }
    record(connection, change);
}

struct Column
{
    QString name;
    QString type;
    bool nullable = true;
    QVariant defaultValue; // the server's text of the default, or null for none
    QString extra;
    int position = 0;
};

struct Index
{
    QString name;
    bool unique = false;
    QString type;
    QStringList columns; // `col` or `col`(len)
};

struct Table
{
    QList<Column> columns;
    QMap<QString, Index> indexes;
};

// Reads tables, columns and indexes in three queries and joins them by lower-cased table name, so
// two databases still match if the server reports their names in different case.
QMap<QString, Table> readStructure(platform::Connection &connection, const QString &database)
{
    QMap<QString, Table> tables;
    QSqlQuery t = run(connection, QString::fromLatin1(kTables), {database});
    while (t.next())
        tables.insert(t.value(0).toString().toLower(), {});
    QSqlQuery c = run(connection, QString::fromLatin1(kColumns), {database});
    while (c.next()) {
        const QString table = c.value(0).toString().toLower();
        // The catalogue lists columns of views too; those have no entry in the map and are
        // skipped.
        if (!tables.contains(table))
            continue;
        Column column;
        column.name = c.value(1).toString();
        column.type = c.value(2).toString();
        column.nullable = c.value(3).toString() == u"YES";
        column.defaultValue = c.value(4);
        column.extra = c.value(5).toString();
        column.position = c.value(6).toInt();
        tables[table].columns.append(column);
    }
    QSqlQuery i = run(connection, QString::fromLatin1(kIndexes), {database});
    while (i.next()) {
        const QString table = i.value(0).toString().toLower();
        if (!tables.contains(table))
            continue;
        // The first row of an index creates its entry and later rows add to it. An index on a and
        // the first 10 characters of b arrives as two rows and ends with the columns `a` and
        // `b`(10).
        Index &index = tables[table].indexes[i.value(1).toString()];
        index.name = i.value(1).toString();
        index.unique = i.value(2).toInt() == 0;
        index.type = i.value(3).toString();
        QString part = quoted(i.value(4).toString());
        if (!i.value(5).isNull())
            part += QStringLiteral("(%1)").arg(i.value(5).toInt());
        index.columns.append(part);
    }
    return tables;
}

// Writes a column as it would stand in DDL, for instance `n` int(11) not null default 0. The
// default goes in unquoted because it is already the server's own text. Without withAutoIncrement
// the attribute is left off, for a column that has no key yet.
QString definition(const Column &column, bool withAutoIncrement)
{
    // "null" is written out because a timestamp column that says nothing may be made not null by
    // the server.
    QString text = quoted(column.name) + u' ' + column.type
                   + (column.nullable ? QStringLiteral(" null") : QStringLiteral(" not null"));
    if (!column.defaultValue.isNull())
        text += QStringLiteral(" default ") + column.defaultValue.toString();
    const QString extra = column.extra.toLower();
    if (withAutoIncrement && extra.contains(u"auto_increment"))
        text += QStringLiteral(" auto_increment");
    if (extra.contains(u"on update current_timestamp"))
        text += QStringLiteral(" on update current_timestamp()");
    return text;
}

// Names and positions are not compared: adopt() has already paired the columns by name, and a
// column that merely stands elsewhere in the table is not altered. A null default and an empty
// text are told apart by the isNull() test, as both give an empty string.
bool sameColumn(const Column &a, const Column &b)
{
    return a.type == b.type && a.nullable == b.nullable
           && a.defaultValue.isNull() == b.defaultValue.isNull()
           && a.defaultValue.toString() == b.defaultValue.toString()
           && a.extra.toLower() == b.extra.toLower();
}

QString indexDefinition(const Index &index)
{
    const QString columns = index.columns.join(QStringLiteral(", "));
    // The server gives every primary key the name PRIMARY, and it has a syntax of its own without
    // a name.
    if (index.name == u"PRIMARY")
        return QStringLiteral("primary key (%1)").arg(columns);
    QString kind = index.unique ? QStringLiteral("unique index") : QStringLiteral("index");
    if (index.type == u"FULLTEXT")
        kind = QStringLiteral("fulltext index");
    return QStringLiteral("%1 %2 (%3)").arg(kind, quoted(index.name), columns);
}

// Completes a database made before changes were recorded to what the
// subsystem files make now: missing tables, columns and indexes are added and
// columns whose definition changed are altered, in strict mode, so that a
// change that would cut or lose a stored value fails instead.
void adopt(platform::Connection &connection, const QList<SchemaChange> &changes)
{
    const QString target = currentDatabase(connection);
    // A database name may have 64 characters. Cutting the target to 48 leaves room for the 11 of
    // the suffix, 59 at most.
    const QString scratch = target.left(48) + QStringLiteral("_referencia");
    // An earlier run that was cut short may have left its scratch database behind.
    run(connection, QStringLiteral("drop database if exists %1").arg(quoted(scratch)));
    run(connection, QStringLiteral("create database %1 character set utf8mb4 collate "
                                   "utf8mb4_general_ci")
                        .arg(quoted(scratch)));
    // Read while ModeOfOlderRows is in force in upgradeDatabase(), so what is put back later is
    // the mode that accepts zero dates, still needed by the changes that follow.
    const QVariant mode = scalar(connection, QStringLiteral("select @@session.sql_mode"));
    auto restore = [&] {
        // Going back to the target comes before the drop, because dropping the current database
        // would leave the connection with none selected. The two statements after it ignore their
        // errors, so that they do not hide the one that led here.
        run(connection, QStringLiteral("use %1").arg(quoted(target)));
        QSqlQuery q(connection.database_());
        q.prepare(QStringLiteral("set session sql_mode = ?"));
        q.addBindValue(mode);
        q.exec();
        q.exec(QStringLiteral("drop database if exists %1").arg(quoted(scratch)));
    };
    try {
        run(connection, QStringLiteral("use %1").arg(quoted(scratch)));
        for (const SchemaChange &change : changes) {
            // Later changes are left out: they run on the target itself afterwards, through
            // upgradeDatabase(), and may move data as well as structure.
            if (change.number <= kSubsystemFiles)
                applyScript(connection, QStringLiteral(":/db/") + change.file);
        }
        run(connection, QStringLiteral("use %1").arg(quoted(target)));
        // Set only now, so the subsystem scripts above run without it and just the alterations of
        // the company's tables are held to it.
        run(connection, QStringLiteral("set session sql_mode = concat(@@session.sql_mode, "
                                       "',STRICT_ALL_TABLES')"));

        // Both structures are read once, before anything is altered. The loop goes over what is
        // wanted, so tables, columns and indexes that only the company's database has are left as
        // they are.
        const QMap<QString, Table> wanted = readStructure(connection, scratch);
        const QMap<QString, Table> have = readStructure(connection, target);
        for (auto t = wanted.cbegin(); t != wanted.cend(); ++t) {
            const QString table = quoted(t.key());
            if (!have.contains(t.key())) {
                // `like` copies columns, auto-increment and indexes but no rows, so a missing
                // table needs none of the comparisons below.
                run(connection, QStringLiteral("create table %1 like %2.%1").arg(table, quoted(scratch)));
                continue;
            }
            const Table &old = have[t.key()];
            QString previous;
            for (const Column &column : t->columns) {
                const auto found = std::find_if(old.columns.cbegin(), old.columns.cend(),
                                                [&](const Column &c) {
                                                    return c.name.compare(column.name, Qt::CaseInsensitive) == 0;
                                                });
                // With a, b, c wanted and only a, c present, b is added "after `a`". The column
                // named here exists by then: it was there before or was added in the previous turn
                // of the loop.
                const QString place = previous.isEmpty() ? QStringLiteral(" first")
                                                         : QStringLiteral(" after ") + quoted(previous);
                // Added without auto-increment, because the server refuses such a column until it
                // has a key; the last loop gives it back once the indexes are in place.
                if (found == old.columns.cend())
                    run(connection, QStringLiteral("alter table %1 add column %2%3")
                                        .arg(table, definition(column, false), place));
                else if (!sameColumn(*found, column))
                    run(connection, QStringLiteral("alter table %1 modify column %2")
                                        .arg(table, definition(column, true)));
                // Follows the wanted order, whether or not the column had to be touched.
                previous = column.name;
            }
            for (const Index &index : t->indexes) {
                // An index that differs in any of these is dropped and made anew, as its columns
                // cannot be altered in place. A primary key is added when the table has none, but
                // an existing one is never replaced.
                const auto found = old.indexes.constFind(index.name);
                if (found != old.indexes.cend() && found->unique == index.unique
                    && found->columns == index.columns && found->type == index.type)
                    continue;
                if (found != old.indexes.cend()) {
                    if (index.name == u"PRIMARY")
                        continue; // a different key is the table's own business
                    run(connection, QStringLiteral("alter table %1 drop index %2")
                                        .arg(table, quoted(index.name)));
                }
                run(connection, QStringLiteral("alter table %1 add %2").arg(table, indexDefinition(index)));
            }
            // Columns the subsystem files gave auto-increment after the key existed.
            for (const Column &column : t->columns) {
                if (column.extra.contains(u"auto_increment", Qt::CaseInsensitive)) {
                    const auto found = std::find_if(old.columns.cbegin(), old.columns.cend(),
                                                    [&](const Column &c) {
                                                        return c.name.compare(column.name, Qt::CaseInsensitive) == 0;
                                                    });
                    // `old` still describes the table before the alterations, so not finding the
                    // column there means the first loop has just added it.
                    if (found == old.columns.cend())
                        run(connection, QStringLiteral("alter table %1 modify column %2")
                                            .arg(table, definition(column, true)));
                }
            }
        }
    } catch (...) {
        // The connection must leave here on the target database and in its former mode, on failure
        // as on success; the rethrow keeps the type of the exception for the callers.
        restore();
        throw;
    }
    restore();
}

} // namespace

NewerDatabaseError::NewerDatabaseError(int databaseChange, int programChange)
    : std::runtime_error("database newer than the program"), m_databaseChange(databaseChange),
      m_programChange(programChange)
{
}

QString NewerDatabaseError::message() const
{
    return QStringLiteral("O banco de dados foi atualizado por uma versão mais nova do sistema "
                          "(alteração %1; este programa conhece até a %2). Atualize o programa "
                          "antes de usá-lo com este banco.")
        .arg(m_databaseChange)
        .arg(m_programChange);
}

ChangeFailedError::ChangeFailedError(const SchemaChange &change, const QString &serverMessage)
    : std::runtime_error("schema change failed"), m_change(change), m_serverMessage(serverMessage)
{
}

QString ChangeFailedError::message() const
{
    // File and server message are filled in by a single arg() call, so a "%3" that happens to be
    // in the file name is not taken for a placeholder.
    return QStringLiteral("Não foi possível atualizar o banco de dados: a alteração %1 (%2) "
                          "falhou.\n%3")
        .arg(m_change.number)
        .arg(m_change.file, m_serverMessage);
}

// Lists the numbered scripts among the program's resources, lowest number first. Files without a
// leading number, such as start_rows.sql, are not changes and are passed over.
QList<SchemaChange> schemaChanges()
{
    static const QRegularExpression numbered(QStringLiteral("^(\\d+)_.+\\.sql$"));
    QList<SchemaChange> changes;
    const QStringList files = QDir(QStringLiteral(":/db")).entryList(QDir::Files);
    for (const QString &file : files) {
        const QRegularExpressionMatch m = numbered.match(file);
        if (m.hasMatch())
            changes.append({m.captured(1).toInt(), file});
    }
    // The directory listing is ordered as text, where 10_ comes before 9_, so the numbers have to
    // be sorted as numbers.
    std::sort(changes.begin(), changes.end(),
              [](const SchemaChange &a, const SchemaChange &b) { return a.number < b.number; });
    // A gap or a number used twice would leave a change unapplied somewhere.
    for (int i = 0; i < changes.size(); ++i) {
        // With 1, 2, 4 the third place expects 3 and finds 4; with 1, 2, 2 it expects 3 and finds
        // 2. Both stop before any change is run. A number too large for an int reads as 0 and
        // fails at the first place.
        if (changes[i].number != i + 1)
            throw platform::DatabaseError(
                QStringLiteral("alterações do esquema fora de ordem: esperava a %1, achei %2")
                    .arg(i + 1)
                    .arg(changes[i].file));
    }
    return changes;
}

// Runs the statements one by one in the current database and stops at the first that fails.
// Nothing here undoes the ones before it.
void applyScript(platform::Connection &connection, const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::DatabaseError(QStringLiteral("arquivo de esquema ausente: ") + resource);
    const QStringList statements = platform::splitSqlScript(QString::fromUtf8(file.readAll()));
    for (const QString &statement : statements)
        run(connection, statement);
}

// Needs a connection already open on the database to upgrade. There are three starting points: an
// empty database runs every change, one with a record runs those after its last, and one with
// tables but no record is adopted first and then runs those after the subsystem files. onStep may
// be empty; it is called before each change, but not for the work of adoption.
UpgradeResult upgradeDatabase(platform::Connection &connection,
                              const std::function<void(const SchemaChange &)> &onStep)
{
    // A change to a big table of a company's database may take minutes.
    const platform::LongJob longJob(&connection);
    const QList<SchemaChange> changes = schemaChanges();
    const int programChange = changes.isEmpty() ? 0 : changes.last().number;
    const QString database = currentDatabase(connection);
    const ModeOfOlderRows olderRows(connection);
    UpgradeResult result;

    if (!hasTable(connection, database, QStringLiteral("versao_esquema"))) {
        // Must be counted before the record table is created, which would itself make the database
        // look used.
        const bool empty = scalar(connection, QString::fromLatin1(kTableCount), {database}).toInt() == 0;
        if (!empty) {
            // Comes before the record table is made: if adoption fails, the next run still finds
            // no record and adopts again.
            adopt(connection, changes);
            result.adopted = true;
        }
        run(connection, QString::fromLatin1(kRecordTable));
        if (!empty) {
            for (const SchemaChange &change : changes) {
                // Adoption has already brought in what these files make, so they are recorded
                // without being run, and the changes below start at 9.
                if (change.number <= kSubsystemFiles)
                    record(connection, change);
            }
        }
    }

    const int last = scalar(connection, QString::fromLatin1(kLastChange)).toInt();
    // An adopted database has 8 recorded by now, yet had no record when the upgrade began, so it
    // is reported as coming from 0.
    result.from = result.adopted ? 0 : last;
    // Checked before the loop, so a database already ahead of the program gets none of its
    // changes.
    if (last > programChange)
        throw NewerDatabaseError(last, programChange);
    for (const SchemaChange &change : changes) {
        if (change.number <= last)
            continue;
        if (onStep)
            onStep(change);
        apply(connection, change);
    }
    result.to = programChange;
    return result;
}

// Takes a database only as far as change `count`; 0 makes just the record table. It does not look
// at what is already recorded and starts from change 1 each time, so it is for a database that has
// had no changes yet.
void applyFirstChanges(platform::Connection &connection, int count)
{
    run(connection, QString::fromLatin1(kRecordTable));
    for (const SchemaChange &change : schemaChanges()) {
        if (change.number <= count)
            apply(connection, change);
    }
}

// Creates the database, runs every change on it and fills it as `contents` says. Without `replace`
// an existing database of that name makes the creation fail, leaving it untouched. A failure later
// on does not remove the new database, so another attempt under that name needs `replace`.
void createDatabase(platform::Connection &connection, const QString &name, Contents contents,
                    bool replace)
{
    // A database name is an identifier, not a value: it cannot be bound, so
    // only plain names are accepted.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    if (!plain.match(name).hasMatch())
        throw platform::DatabaseError(QStringLiteral("nome de banco inválido: ") + name);
    // Opened with no database selected, since the one named may not exist yet; it is opened again
    // on the new one once that is made.
    connection.setDatabase(QString());
    connection.open();
    if (replace)
        run(connection, QStringLiteral("drop database if exists %1").arg(quoted(name)));
    run(connection, QStringLiteral("create database %1 character set utf8mb4 collate "
                                   "utf8mb4_general_ci")
                        .arg(quoted(name)));
    connection.setDatabase(name);
    connection.open();
    try {
        upgradeDatabase(connection);
    } catch (const ChangeFailedError &e) {
        // Callers get a failed change as the same type as the other database errors here, with its
        // number and file kept in the text.
        throw platform::DatabaseError(e.message());
    }
    if (contents == Contents::Schema)
        return;
    // The start rows go in for both kinds of company, before the script that is particular to
    // each.
    applyScript(connection, QStringLiteral(":/db/start_rows.sql"));
    if (contents == Contents::StartRowsAndOwn)
        applyScript(connection, QStringLiteral(":/db/own_company.sql"));
    if (contents == Contents::StartRowsAndDemo)
        applyScript(connection, QStringLiteral(":/db/demo.sql"));
}

// Describes a database as sorted lines of text, so two databases can be compared line by line.
// Neither the order of the tables nor the position of columns within them shows in the result,
// while the order of columns within an index does.
QStringList structureOf(platform::Connection &connection, const QString &database)
{
    QStringList lines;
    const QMap<QString, Table> tables = readStructure(connection, database);
    for (auto t = tables.cbegin(); t != tables.cend(); ++t) {
        lines.append(QStringLiteral("tabela %1").arg(t.key()));
        for (const Column &c : t->columns)
            lines.append(QStringLiteral("coluna %1.%2 %3").arg(t.key(), c.name, definition(c, true)));
        for (const Index &i : t->indexes)
            lines.append(QStringLiteral("índice %1.%2 %3").arg(t.key(), i.name, indexDefinition(i)));
    }
    lines.sort();
    return lines;
}

} // namespace db
