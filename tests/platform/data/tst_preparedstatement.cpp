#include "tests/support/testsupport.h"

#include "platform/connection.h"
#include "platform/numbers/money.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <memory>

namespace {

// What the Qt driver gives for a statement prepared through it, as a result
// to compare with ours.
platform::StatementResult throughDriver(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(tests::TestDatabase::connection().database_());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!q.prepare(sql))
        qFatal("%s", qPrintable(q.lastError().text()));
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
    return platform::StatementResult::read(q);
}

// What the Qt driver gives for a text sent as it is.
platform::StatementResult asText(const QString &sql)
{
    QSqlQuery q(tests::TestDatabase::connection().database_());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!q.exec(sql))
        qFatal("%s", qPrintable(q.lastError().text()));
    return platform::StatementResult::read(q);
}

QString describe(const QVariant &v)
{
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromLatin1(v.metaType().name()), v.isNull() ? QStringLiteral("null") : QStringLiteral("-"),
             v.toString());
}

void compareResults(platform::StatementResult ours, platform::StatementResult driver)
{
    const QSqlRecord a = ours.record(), b = driver.record();
    QCOMPARE(a.count(), b.count());
    for (int i = 0; i < a.count(); ++i) {
        const QSqlField x = a.field(i), y = b.field(i);
        QCOMPARE(x.name(), y.name());
        QCOMPARE(x.metaType(), y.metaType());
        QCOMPARE(x.tableName(), y.tableName());
        QCOMPARE(x.isAutoValue(), y.isAutoValue());
        QCOMPARE(x.requiredStatus(), y.requiredStatus());
        QCOMPARE(x.length(), y.length());
        QCOMPARE(x.precision(), y.precision());
    }
    int rows = 0;
    while (driver.next()) {
        QVERIFY(ours.next());
        ++rows;
        for (int i = 0; i < a.count(); ++i) {
            const QVariant x = ours.value(i), y = driver.value(i);
            // a moment also in the same time zone
            const bool sameZone = x.typeId() != QMetaType::QDateTime ||
                                  x.toDateTime().timeSpec() == y.toDateTime().timeSpec();
            QVERIFY2(x.metaType() == y.metaType() && x.isNull() == y.isNull() && x == y && sameZone,
                     qPrintable(QStringLiteral("linha %1, %2: %3 / %4")
                                    .arg(rows)
                                    .arg(a.fieldName(i), describe(x), describe(y))));
        }
    }
    QVERIFY(!ours.next());
    QCOMPARE(ours.numRowsAffected(), driver.numRowsAffected());
}

} // namespace

// Statements prepared once run straight over the client library: what they
// read and what they bind must be what the Qt driver reads and binds.
class tst_PreparedStatement : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readsEveryColumnTypeAsTheDriver();
    void readsEachRunWhateverTheRunBeforeRead();
    void bindsEveryValueAsTheDriver();
    void reportsChangesAndErrors();
    void readsWithoutValuesAsTheText();
    void runsAsTextWhatCannotBePrepared();
    void readsCursorsRowByRowAsTheDriver();
    void readsTextCursorsAsTheCursor();
    void textCursorLostHalfwayFails();
    void textCursorOutlivesItsConnection();
};

void tst_PreparedStatement::initTestCase()
{
    tests::exec(QStringLiteral(R"(
        create table tipos (
            ai int auto_increment primary key,
            i int, iu int unsigned, ti tinyint, tiu tinyint unsigned, si smallint, mi mediumint,
            bi bigint, biu bigint unsigned, d double, f float, dd double(12,2), dec2 decimal(15,2),
            dec4 decimal(15,4), vc varchar(50), c char(1), t text, mt mediumtext, b blob,
            vb varbinary(20), dt date, dtt datetime, ts timestamp null, tm time, yr year,
            en enum('A','B'), nn varchar(10) not null default '')
    )"));
    tests::exec(QStringLiteral(R"(
        insert into tipos (i, iu, ti, tiu, si, mi, bi, biu, d, f, dd, dec2, dec4, vc, c, t, mt, b, vb,
                           dt, dtt, ts, tm, yr, en)
        values (-7, 4000000000, -5, 250, -300, 70000, -9000000000, 18000000000000000000,
                0.1 + 0.2, 1.25, 12.345, 1234567890123.45, -0.0001, 'AÇÃO ü € 😀', 'S',
                repeat('texto longo ', 5000), 'mt', unhex('00FF10'), unhex('DEADBEEF'),
                '2026-03-16', '2026-03-16 10:30:15', '2026-03-16 10:30:15', '838:59:59', 2026, 'B'),
               (null, null, null, null, null, null, null, null, null, null, null, null, null, null,
                null, null, null, null, null, null, null, null, null, null, null),
               (0, 0, 0, 0, 0, 0, 0, 0, 1e300, -3.5, 0, 0, 0, '', '', '', '', '', '',
                '1900-01-01', '1900-01-01 00:00:00', null, '-01:02:03', 1999, 'A'))"));
}

void tst_PreparedStatement::readsEveryColumnTypeAsTheDriver()
{
    const QList<std::pair<QString, QVariantList>> statements{
        {QStringLiteral("select * from tipos where ai >= ? order by ai"), {1}},
        {QStringLiteral("select tipos.*, concat(vc, ?) juntos, ? + 1 soma, cast(? as date) dia, "
                        "ifnull(dec2, 0) valor, dtt + interval 1 day depois, i * 1.5 meio "
                        "from tipos order by ai"),
         {QStringLiteral("!"), 41, QStringLiteral("2026-02-03")}},
        {QStringLiteral("select count(*), sum(d), sum(dec2), max(dtt), min(dt), avg(i), group_concat(vc) "
                        "from tipos where ai > ?"),
         {0}},
        {QStringLiteral("select * from tipos where ai = ?"), {-1}},
    };
    platform::Connection &c = tests::TestDatabase::connection();
    for (const auto &[sql, values] : statements) {
        // twice: the second run goes to the statement prepared by the first
        for (int run = 0; run < 2; ++run)
            compareResults(c.execute(sql, values), throughDriver(sql, values));
    }
}

// The rows of one statement run again are read into what its runs before
// left behind: each run must still read only its own values.
void tst_PreparedStatement::readsEachRunWhateverTheRunBeforeRead()
{
    const QString sql = QStringLiteral("select *, repeat(?, ?) repetido from tipos where ai = ?");
    // short texts, a row far longer than any kept between runs, shorter
    // again, a row of nulls, then the long one once more
    const QList<QVariantList> runs{{QStringLiteral("ab"), 3, 3},
                                   {QStringLiteral("xyz"), 30000, 1},
                                   {QStringLiteral("c"), 1, 3},
                                   {QStringLiteral("d"), 0, 2},
                                   {QStringLiteral("xyz"), 30000, 1},
                                   {QStringLiteral("e"), 2, -1}};
    platform::Connection &c = tests::TestDatabase::connection();
    for (const QVariantList &values : runs)
        compareResults(c.execute(sql, values), throughDriver(sql, values));
    // Columns none of which is sized by its longest value: each run reads
    // into the room the run before set up.
    const QString fixed = QStringLiteral("select i, iu, ti, tiu, si, mi, bi, biu, d, f, dd, dec2, dec4, vc, c, "
                                         "dt, dtt, ts, tm, yr, en, nn from tipos where ai = ?");
    for (const int row : {1, 2, 3, 1, -1, 3, 2, 1})
        compareResults(c.execute(fixed, {row}), throughDriver(fixed, {row}));
}

void tst_PreparedStatement::bindsEveryValueAsTheDriver()
{
    const QVariantList values{QVariant(),
                              QVariant(QString()),
                              QStringLiteral(""),
                              QStringLiteral("O'Brien \\ \"AÇÃO\" 😀"),
                              42,
                              4000000000u,
                              qint64(-9000000000),
                              quint64(18000000000000000000ull),
                              0.1 + 0.2,
                              1e-7,
                              true,
                              QDate(2026, 3, 16),
                              QDate(),
                              QTime(10, 30, 15, 250),
                              QDateTime(QDate(2026, 3, 16), QTime(23, 59, 58)),
                              QByteArray::fromHex("00ff"),
                              QVariant::fromValue(platform::Money::parse(QStringLiteral("12.34"), u'.')),
                              QVariant(QMetaType(QMetaType::Int))};
    // Each value stored by both into a text, a number and a date column, and
    // read back as text. A strict session would refuse most of them (a text
    // in the number column): what is compared is how both bind, so this one
    // converts as a lenient server does.
    const QVariant mode = tests::scalar(QStringLiteral("select @@session.sql_mode"));
    tests::exec(QStringLiteral("set session sql_mode = 'NO_ENGINE_SUBSTITUTION'"));
    auto restore = qScopeGuard([mode] { tests::exec(QStringLiteral("set session sql_mode = ?"), {mode}); });
    tests::exec(QStringLiteral("create table ligados (id int auto_increment primary key, origem char(1), "
                               "txt text, num double, dia datetime, hora time)"));
    platform::Connection &c = tests::TestDatabase::connection();
    const QString insert = QStringLiteral("insert into ligados (origem, txt, num, dia, hora) values (?, ?, ?, ?, ?)");
    for (const QVariant &v : values) {
        c.execute(insert, {QStringLiteral("n"), v, v, v, v});
        throughDriver(insert, {QStringLiteral("q"), v, v, v, v});
    }
    const auto stored = [](const char *origin) {
        QStringList rows;
        QSqlQuery q(tests::TestDatabase::connection().database_());
        q.exec(QStringLiteral("select concat_ws('|', ifnull(txt, 'NULL'), ifnull(num, 'NULL'), ifnull(dia, 'NULL'), "
                              "ifnull(hora, 'NULL')) from ligados where origem = '%1' order by id")
                   .arg(QLatin1String(origin)));
        while (q.next())
            rows << q.value(0).toString();
        return rows;
    };
    QCOMPARE(stored("n").size(), values.size());
    QCOMPARE(stored("n"), stored("q"));
    // and read back by both as the values were bound
    const QString echo = QStringLiteral("select txt, num, dia, hora, txt is null nulo from ligados where id = ?");
    for (int id = 1; id <= values.size(); ++id)
        compareResults(c.execute(echo, {id}), throughDriver(echo, {id}));
}

void tst_PreparedStatement::reportsChangesAndErrors()
{
    platform::Connection &c = tests::TestDatabase::connection();
    const platform::StatementResult added =
        c.execute(QStringLiteral("insert into tipos (i, vc) values (?, ?)"), {5, QStringLiteral("novo")});
    QCOMPARE(added.numRowsAffected(), 1);
    QCOMPARE(added.lastInsertId(), tests::scalar(QStringLiteral("select max(ai) from tipos")));
    QCOMPARE(added.lastInsertId().metaType(), QMetaType(QMetaType::ULongLong));
    QCOMPARE(c.execute(QStringLiteral("update tipos set vc = ? where i = ?"), {QStringLiteral("x"), 5})
                 .numRowsAffected(),
             1);
    QCOMPARE(c.execute(QStringLiteral("update tipos set vc = ? where i = ?"), {QStringLiteral("x"), 5})
                 .numRowsAffected(),
             0);
    QVERIFY(c.execute(QStringLiteral("delete from tipos where i = ?"), {5}).lastInsertId().isNull());

    // A refused statement and a refused run both fail with the server's words.
    for (const auto &[sql, values] :
         QList<std::pair<QString, QVariantList>>{{QStringLiteral("select nada from tipos where ai = ?"), {1}},
                                                 {QStringLiteral("insert into tipos (ai) values (?)"), {1}},
                                                 {QStringLiteral("insert into tipos (nn) values (?)"), {QVariant()}}}) {
        try {
            c.execute(sql, values);
            QFAIL(qPrintable(sql));
        } catch (const platform::DatabaseError &e) {
            QVERIFY2(!e.message().isEmpty() && e.statement() == sql, qPrintable(e.message()));
        }
    }
    // The connection goes on after an error.
    QCOMPARE(c.execute(QStringLiteral("select count(*) from tipos where ai = ?"), {1}).record().count(), 1);
}

void tst_PreparedStatement::readsWithoutValuesAsTheText()
{
    tests::exec(QStringLiteral("create table outros (id int primary key, b1 bit(1), b10 bit(10), ok boolean, "
                               "dz date, dtz datetime, fl float(7,3), dbl double, n decimal(5,0))"));
    tests::exec(QStringLiteral("insert into outros values (1, b'1', b'1000000001', true, '2026-02-28', "
                               "'2026-02-28 23:59:59.000', 3.125, -2.5e-10, 99999), "
                               "(2, b'0', b'0', false, null, null, 0, 0, 0), "
                               "(3, null, null, null, '1000-01-01', '9999-12-31 23:59:59', null, null, null)"));
    const QStringList statements{
        QStringLiteral("select * from tipos order by ai"),
        QStringLiteral("select * from outros order by id"),
        QStringLiteral("select tipos.*, concat(vc, '!') juntos, 41 + 1 soma, cast('2026-02-03' as date) dia, "
                       "ifnull(dec2, 0) valor, dtt + interval 1 day depois, i * 1.5 meio, null nada, "
                       "true verdade, 1.5 um, 2.5e0 dois, now() is not null agora from tipos order by ai"),
        QStringLiteral("select count(*), sum(d), sum(dec2), max(dtt), min(dt), avg(i), group_concat(vc), "
                       "sum(b1), bit_or(b10) from tipos join outros on outros.id = tipos.ai"),
        QStringLiteral("  (select ai from tipos where ai < 2) union all (select id from outros) order by 1"),
        QStringLiteral("with t as (select ai, vc from tipos) select * from t where ai = 99"),
    };
    platform::Connection &c = tests::TestDatabase::connection();
    for (const QString &sql : statements) {
        for (int run = 0; run < 2; ++run)
            compareResults(c.execute(sql, {}), asText(sql));
    }
    // A statement kept prepared reads the columns a change of its table gives.
    const QString all = QStringLiteral("select * from outros order by id");
    tests::exec(QStringLiteral("alter table outros add column extra varchar(5) default 'novo' after id, "
                               "modify ok varchar(3)"));
    compareResults(c.execute(all, {}), asText(all));
    // Changes without values: what they report, and a transaction undoes them.
    const QString change = QStringLiteral("update outros set n = n - 1 where id <= 2");
    {
        platform::Transaction t(&c);
        QCOMPARE(c.execute(change, {}).numRowsAffected(), 2);
    }
    QCOMPARE(tests::scalar(QStringLiteral("select sum(n) from outros")).toInt(), 99999);
    QCOMPARE(c.execute(QStringLiteral("insert into tipos (vc) values ('sem valores')"), {}).lastInsertId(),
             tests::scalar(QStringLiteral("select max(ai) from tipos")));
}

void tst_PreparedStatement::runsAsTextWhatCannotBePrepared()
{
    platform::Connection &c = tests::TestDatabase::connection();
    // Each of these in turn, twice: statements other than reads and changes
    // of rows, and texts the server will not prepare.
    const QStringList statements{
        QStringLiteral("create table if not exists soltas (id int primary key, v int)"),
        QStringLiteral("set @marca = 7"),
        QStringLiteral("lock tables soltas write"),
        QStringLiteral("insert into soltas values (1, @marca) on duplicate key update v = v + 1"),
        QStringLiteral("unlock tables"),
        QStringLiteral("update soltas set v = v + 10; update soltas set v = v * 2"),
        QStringLiteral("show tables like 'soltas'"),
    };
    for (int run = 0; run < 2; ++run) {
        for (const QString &sql : statements)
            c.execute(sql, {});
    }
    QCOMPARE(tests::scalar(QStringLiteral("select v from soltas")).toInt(), ((7 + 10) * 2 + 1 + 10) * 2);
    // A wrong text without values fails as the text sent on its own does.
    for (const QString &sql : {QStringLiteral("select nada from soltas"), QStringLiteral("selec 1"),
                               QStringLiteral("insert into soltas values (1, 1)")}) {
        QSqlQuery q(c.database_());
        QVERIFY(!q.exec(sql));
        try {
            c.execute(sql, {});
            QFAIL(qPrintable(sql));
        } catch (const platform::DatabaseError &e) {
            QCOMPARE(e.message(), q.lastError().databaseText());
            QCOMPARE(e.statement(), sql);
        }
    }
    QCOMPARE(c.execute(QStringLiteral("select count(*) from soltas"), {}).record().count(), 1);
}

TARVELO_TEST_MAIN(tst_PreparedStatement)
// Rows taken one at a time, from two reads open at once with other
// statements run between their rows, are the rows the driver reads; a read
// the server refuses fails at its opening.
void tst_PreparedStatement::readsCursorsRowByRowAsTheDriver()
{
    platform::Connection &c = tests::TestDatabase::connection();
    const QString all = QStringLiteral("select * from tipos where ai >= ? order by ai");
    const QString names = QStringLiteral("select ai, concat(ifnull(vc, '-'), '|') vc from tipos order by ai desc");
    platform::StatementResult allByDriver = throughDriver(all, {1});
    platform::StatementResult namesByDriver = asText(names);
    const auto first = c.openCursor(all, {1});
    const auto second = c.openCursor(names, {});
    QCOMPARE(first->record().count(), allByDriver.record().count());
    QCOMPARE(first->indexOf(QStringLiteral("VC")), allByDriver.record().indexOf(QStringLiteral("vc")));
    QCOMPARE(first->indexOf(QStringLiteral("nenhuma")), -1);
    int rows = 0;
    while (allByDriver.next()) {
        QVERIFY(first->next());
        QVERIFY(namesByDriver.next());
        QVERIFY(second->next());
        ++rows;
        QCOMPARE(c.execute(QStringLiteral("select count(*) from tipos where ai <> ?"), {rows}).takeRows().size(), 1u);
        for (int i = 0; i < first->record().count(); ++i) {
            const QVariant x = first->value(i), y = allByDriver.value(i);
            QVERIFY2(x.metaType() == y.metaType() && x.isNull() == y.isNull() && x == y,
                     qPrintable(QStringLiteral("linha %1, %2: %3 / %4")
                                    .arg(rows)
                                    .arg(first->record().fieldName(i), describe(x), describe(y))));
        }
        QCOMPARE(second->row(), (QVariantList{namesByDriver.value(0), namesByDriver.value(1)}));
    }
    QVERIFY(rows >= 3);
    QVERIFY(!first->next());
    QVERIFY(!second->next());
    QVERIFY_THROWS_EXCEPTION(platform::DatabaseError,
                             c.openCursor(QStringLiteral("select nenhuma from tipos where ai = ?"), {1}));
}

// A read that binds nothing, its rows taken as the server sends them as
// text, gives the values a cursor of the same text gives; once its rows are
// read the connection runs other statements. A column whose text is not its
// value is refused, as is a text the server refuses.
void tst_PreparedStatement::readsTextCursorsAsTheCursor()
{
    platform::Connection &c = tests::TestDatabase::connection();
    const QString sql = QStringLiteral("select ai, i, iu, ti, tiu, si, mi, bi, biu, d, dd, dec2, dec4, vc, c, t, mt, "
                                       "b, vb, dt, dtt, ts, tm, yr, en, nn from tipos order by ai");
    const auto binary = c.openCursor(sql, {});
    const QSqlRecord record = binary->record();
    QList<QVariantList> expected;
    while (binary->next())
        expected << binary->row();
    QVERIFY(expected.size() >= 3);

    const auto text = c.openTextCursor(sql);
    QCOMPARE(text->record().count(), record.count());
    for (int i = 0; i < record.count(); ++i) {
        QCOMPARE(text->record().fieldName(i), record.fieldName(i));
        QCOMPARE(text->type(i), record.field(i).metaType());
    }
    QCOMPARE(text->indexOf(QStringLiteral("VC")), record.indexOf(QStringLiteral("vc")));
    for (const QVariantList &row : std::as_const(expected)) {
        QVERIFY(text->next());
        for (int i = 0; i < record.count(); ++i) {
            const QVariant x = text->value(i), y = row.at(i);
            QVERIFY2(x.metaType() == y.metaType() && x.isNull() == y.isNull() && x == y &&
                         text->isNull(i) == y.isNull(),
                     qPrintable(QStringLiteral("%1: %2 / %3").arg(record.fieldName(i), describe(x), describe(y))));
        }
        QCOMPARE(text->row(), row);
        const int vc = record.indexOf(QStringLiteral("vc"));
        QCOMPARE(text->text(vc).toByteArray(), row.at(vc).toString().toUtf8());
    }
    QVERIFY(!text->next());
    QCOMPARE(c.execute(QStringLiteral("select count(*) from tipos"), {}).takeRows().size(), 1u);

    QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, c.openTextCursor(QStringLiteral("select ai, f from tipos")));
    QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, c.openTextCursor(QStringLiteral("select nenhuma from tipos")));
    QCOMPARE(c.execute(QStringLiteral("select count(*) from tipos"), {}).takeRows().size(), 1u);
}

// The rows of a text cursor come as it reads them: a connection lost
// halfway fails the read instead of ending it as if every row had come,
// which would leave a file written from it cut short.
void tst_PreparedStatement::textCursorLostHalfwayFails()
{
    platform::Connection reader(QStringLiteral("tst_preparedstatement_leitor"));
    tests::TestDatabase::pointAt(reader);
    const qlonglong id =
        reader.execute(QStringLiteral("select connection_id()"), {}).takeRows().at(0).at(0).toLongLong();
    // More than the sockets hold between the server and the client.
    const auto rows = reader.openTextCursor(QStringLiteral("select seq, repeat('x', 200) from seq_1_to_300000"));
    QVERIFY(rows->next());
    tests::exec(QStringLiteral("kill connection %1").arg(id));
    qint64 read = 1;
    QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, [&] {
        while (rows->next())
            ++read;
    }());
    QVERIFY(read < 300000);
}

// The connection closed, or opened anew, while a text cursor reads: the
// cursor's next read fails as a lost connection, reading nothing the closed
// connection freed, and the connection works on.
void tst_PreparedStatement::textCursorOutlivesItsConnection()
{
    platform::Connection reader(QStringLiteral("tst_preparedstatement_leitor2"));
    tests::TestDatabase::pointAt(reader);
    for (const bool reopened : {false, true}) {
        const auto rows = reader.openTextCursor(QStringLiteral("select seq, repeat('x', 200) from seq_1_to_300000"));
        QVERIFY(rows->next());
        reader.close();
        if (reopened)
            QCOMPARE(reader.execute(QStringLiteral("select 7"), {}).takeRows().at(0).at(0).toInt(), 7);
        QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, rows->next());
    }
    QCOMPARE(reader.execute(QStringLiteral("select 8"), {}).takeRows().at(0).at(0).toInt(), 8);
    // The connection gone before its cursor.
    auto gone = std::make_unique<platform::Connection>(QStringLiteral("tst_preparedstatement_leitor3"));
    tests::TestDatabase::pointAt(*gone);
    const auto rows = gone->openTextCursor(QStringLiteral("select seq from seq_1_to_300000"));
    QVERIFY(rows->next());
    gone.reset();
    QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, rows->next());
}

#include "tst_preparedstatement.moc"
