// The benchmarks' data generator: a shop's history in the program's own
// schema, the same for the same seed however its parts were shared out, with
// every index back as the schema made it, and a stopped fill never taken for
// a full one.
#include "bench/datagen.h"
#include "db/schema.h"
#include "platform/connection.h"
#include "tests/support/testsupport.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

class TestGerador : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void fillsRepeatablyWithTheSchemaIntact();
    void failedPartLeavesTheDatabaseUnfinished();

private:
    static bench::DataSizes small(int connections);
    static void empty();
    static QString checksums();
};

const QStringList kTables{QStringLiteral("cadprod"),       QStringLiteral("cadcliente"),
                          QStringLiteral("pedido"),        QStringLiteral("pedidoitens"),
                          QStringLiteral("contasreceber"), QStringLiteral("portador"),
                          QStringLiteral("extratoitens")};

// Parts far smaller than the data, so several run at once on every table.
bench::DataSizes TestGerador::small(int connections)
{
    bench::DataSizes sizes;
    sizes.sections = 4;
    sizes.products = 300;
    sizes.customers = 120;
    sizes.orders = 400;
    sizes.stockMovements = 1000;
    sizes.connections = connections;
    sizes.rowsPerPart = 100; // 20 orders a part
    return sizes;
}

void TestGerador::empty()
{
    tests::truncate(kTables + QStringList{QStringLiteral("cadsecao"), QStringLiteral("cadfornec")});
    tests::exec(QStringLiteral("delete from cadfunc where codfunc > 1"));
}

QString TestGerador::checksums()
{
    QSqlQuery q(tests::TestDatabase::connection().database_());
    if (!q.exec(QStringLiteral("checksum table ") + kTables.join(QStringLiteral(", "))))
        return q.lastError().text();
    QString all;
    while (q.next())
        all += q.value(1).toString() + QLatin1Char(' ');
    return all;
}

void TestGerador::fillsRepeatablyWithTheSchemaIntact()
{
    platform::Connection &c = tests::TestDatabase::connection();
    const QStringList structure = db::structureOf(c, tests::TestDatabase::name());
    QStringList told;
    bench::generate(c, small(4), [&](const QString &table, qint64, double) { told << table; });
    QCOMPARE(db::structureOf(c, tests::TestDatabase::name()), structure);
    QVERIFY(bench::filled(c));
    for (const QString &table : kTables)
        QVERIFY2(told.contains(table), qPrintable(table));

    const auto count = [](const QString &sql) { return tests::scalar(sql).toLongLong(); };
    QCOMPARE(count(QStringLiteral("select count(*) from cadprod")), 300);
    QCOMPARE(count(QStringLiteral("select count(*) from cadcliente")), 120);
    QCOMPARE(count(QStringLiteral("select count(*) from pedido")), 400);
    // Every order: 3 to 8 lines, numbered from 1, its totals the sums of them.
    QCOMPARE(count(QStringLiteral(
                 "select count(*) from pedido o join (select numped, count(*) n, max(numitem) m, "
                 "sum(vlliq) v from pedidoitens group by numped) i on i.numped = o.numped "
                 "where i.n between 3 and 8 and i.m = i.n and o.vlliquido = i.v")),
             400);
    // 1 to 3 titles each, installments numbered from 1; one holder-log row a title.
    QCOMPARE(count(QStringLiteral(
                 "select count(*) from (select numped, count(*) n, max(parcela) m from contasreceber "
                 "group by numped) r where r.n between 1 and 3 and r.m = r.n")),
             400);
    QCOMPARE(count(QStringLiteral("select count(*) from portador p join contasreceber r on r.codrec = p.CodRec")),
             count(QStringLiteral("select count(*) from contasreceber")));
    // The stock movements: the oldest lines, as many as asked.
    QCOMPARE(count(QStringLiteral("select count(*) from extratoitens")), 1000);
    QCOMPARE(count(QStringLiteral("select count(*) from extratoitens e join pedidoitens i on "
                                  "i.coditem = e.codextrato and i.numped = e.numped and i.codprod = e.codprod "
                                  "where e.qt = -i.qt")),
             1000);
    QCOMPARE(count(QStringLiteral("select count(*) from pedidoitens where coditem < (select max(codextrato) "
                                  "from extratoitens)")),
             999);

    // The same seed on one connection, parts in another order: the same rows.
    const QString first = checksums();
    empty();
    bench::generate(c, small(1));
    QCOMPARE(checksums(), first);
    // Another seed: another history.
    empty();
    bench::DataSizes other = small(4);
    other.seed = 2;
    bench::generate(c, other);
    QVERIFY(checksums() != first);
}

void TestGerador::failedPartLeavesTheDatabaseUnfinished()
{
    platform::Connection &c = tests::TestDatabase::connection();
    empty();
    // An order already there where a later part writes one.
    tests::exec(QStringLiteral("insert into pedido (numped, codcli) values (250, 1)"));
    tests::dialogs().setLenient(true);
    QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, bench::generate(c, small(4)));
    tests::dialogs().setLenient(false);
    QVERIFY(!bench::filled(c));
}

} // namespace

TARVELO_TEST_MAIN(TestGerador)
#include "tst_gerador.moc"
