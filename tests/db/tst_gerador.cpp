// The benchmarks' data generator: a shop's history in the program's own
// schema, the same for the same seed however its parts were shared out, with
// every index and trigger back as the schema made it, the kept totals as the
// schema sums them, and a stopped fill never taken for a full one.
#include "bench/datagen.h"
#include "db/schema.h"
#include "platform/connection.h"
#include "tests/support/testsupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

class TestGerador : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void fillsRepeatablyWithTheSchemaIntact();
    void keptTotalsAsTheSchemaSumsThem();
    void failedPartLeavesTheDatabaseUnfinished();

private:
    static bench::DataSizes small(int connections);
    static void empty();
    static QString checksums();
    static QStringList triggers();
    static QString rows(const QString &table);
};

const QStringList kTables{QStringLiteral("cadprod"),        QStringLiteral("cadcliente"),
                          QStringLiteral("pedido"),         QStringLiteral("pedidoitens"),
                          QStringLiteral("contasreceber"),  QStringLiteral("portador"),
                          QStringLiteral("extratoitens"),   QStringLiteral("contaspagar"),
                          QStringLiteral("pagtitulo"),      QStringLiteral("pagtitulocred"),
                          QStringLiteral("deposito"),       QStringLiteral("depositoitens"),
                          QStringLiteral("depositodinheiro"), QStringLiteral("cadchequeproprio"),
                          QStringLiteral("custodia"),       QStringLiteral("liberacaopreco"),
                          QStringLiteral("estoque"),        QStringLiteral("nfsaidas"),
                          QStringLiteral("nfsaidasitens"),  QStringLiteral("nfentradas"),
                          QStringLiteral("nfentradasitens"), QStringLiteral("resumovendas"),
                          QStringLiteral("resumotitulos")};

// Parts far smaller than the data, so several run at once on every table.
bench::DataSizes TestGerador::small(int connections)
{
    bench::DataSizes sizes;
    sizes.sections = 4;
    sizes.products = 300;
    sizes.customers = 120;
    sizes.orders = 400;
    sizes.connections = connections;
    sizes.rowsPerPart = 100; // 20 orders a part
    return sizes;
}

void TestGerador::empty()
{
    tests::truncate(kTables + QStringList{QStringLiteral("cadsecao"), QStringLiteral("cadfornec")});
    tests::exec(QStringLiteral("drop table if exists bench_passo"));
    tests::exec(QStringLiteral("delete from cadfunc where codfunc > 1"));
}

QString TestGerador::checksums()
{
    QSqlQuery q(tests::TestDatabase::connection().database_());
    QStringList tables = kTables;
    tables.removeOne(QStringLiteral("pagtitulo"));
    if (!q.exec(QStringLiteral("checksum table ") + tables.join(QStringLiteral(", "))))
        return q.lastError().text();
    QString all;
    while (q.next())
        all += q.value(1).toString() + QLatin1Char(' ');
    // The server's table checksum of pagtitulo, whose cheque column is a
    // stored generated one, changes from one run to the next over the same
    // rows: its written columns are summed row by row instead.
    if (!q.exec(QStringLiteral("select count(*), sum(crc32(concat_ws('|', CodPag, codrec, valor, numcheque, "
                               "numbanco, codusuario, usuario, dtlancamento, hrlancamento, coddebito))) "
                               "from pagtitulo")) ||
        !q.next())
        return q.lastError().text();
    return all + q.value(0).toString() + QLatin1Char('/') + q.value(1).toString();
}

QStringList TestGerador::triggers()
{
    QSqlQuery q(tests::TestDatabase::connection().database_());
    q.exec(QStringLiteral("select trigger_name, action_statement from information_schema.triggers "
                          "where trigger_schema = database() order by trigger_name"));
    QStringList all;
    while (q.next())
        all << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
    return all;
}

// Every row of the table in the order of its key, one text.
QString TestGerador::rows(const QString &table)
{
    QSqlQuery q(tests::TestDatabase::connection().database_());
    if (!q.exec(QStringLiteral("select * from %1 order by 1, 2, 3, 4, 5").arg(table)))
        return q.lastError().text();
    QString all;
    while (q.next()) {
        for (int i = 0; i < q.record().count(); ++i)
            all += q.value(i).toString() + QLatin1Char('|');
        all += QLatin1Char('\n');
    }
    return all;
}

void TestGerador::fillsRepeatablyWithTheSchemaIntact()
{
    platform::Connection &c = tests::TestDatabase::connection();
    const QStringList structure = db::structureOf(c, tests::TestDatabase::name());
    const QStringList triggersBefore = triggers();
    QVERIFY(!triggersBefore.isEmpty());
    QVERIFY(!bench::complete(c));
    QStringList told;
    bench::generate(c, small(4), [&](const QString &table, qint64, double) { told << table; });
    // The schema as it was, beside the table where the fill marks itself complete.
    QStringList after = db::structureOf(c, tests::TestDatabase::name());
    after.removeIf([](const QString &line) { return line.contains(QLatin1String(" bench_passo")); });
    QCOMPARE(after, structure);
    QCOMPARE(triggers(), triggersBefore);
    QVERIFY(bench::filled(c));
    QVERIFY(bench::complete(c));
    // The account totals built after the rows are what the triggers keep.
    QCOMPARE(tests::accountBalancesDifference(), QString());
    for (const QString &table : kTables.first(8) + QStringList{QStringLiteral("resumovendas"), QStringLiteral("resumotitulos")})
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
    // Every line of every order billed has the billing's movement, dated as
    // the billing and keyed as the line; beside them a year of purchases and
    // a count of a few products.
    const qint64 lines = count(QStringLiteral("select count(*) from pedidoitens"));
    QCOMPARE(count(QStringLiteral("select count(*) from extratoitens e join pedidoitens i on "
                                  "i.coditem = e.codextrato and i.numped = e.numped and i.codprod = e.codprod "
                                  "join pedido o on o.numped = i.numped "
                                  "where e.qt = i.qt and e.tipo = 'SP' and e.dtmov = o.dtfatura")),
             lines);
    QCOMPARE(count(QStringLiteral("select count(*) from extratoitens where numped is not null")), lines);
    QCOMPARE(count(QStringLiteral("select count(*) from extratoitens where numped is null")),
             13 * count(QStringLiteral("select count(*) from cadprod where codprod % 100 = 42 and revenda = 'S'")));
    // Each day's stock snapshot and the movements since give the stock now
    // (a product not for resale keeps its stock whatever moved).
    QCOMPARE(count(QStringLiteral(
                 "select count(*) from estoque e join cadprod p on p.codprod = e.codprod "
                 "where abs(e.qt + if(p.revenda = 'S', (select ifnull(sum(case when m.tipo in ('EM', 'EI', 'SI') "
                 "then m.qt else -m.qt end), 0) from extratoitens m where m.codprod = e.codprod "
                 "and m.dtmov >= e.dtestoque), 0) - p.qtestoque) > 0.0001")),
             0);
    QCOMPARE(count(QStringLiteral("select count(*) from estoque")), 600);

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

// The totals are summed a month at a time on several connections; the schema
// change sums the whole history in one statement each. Both must give the
// same rows, to the last decimal.
void TestGerador::keptTotalsAsTheSchemaSumsThem()
{
    platform::Connection &c = tests::TestDatabase::connection();
    empty();
    bench::DataSizes sizes = small(4);
    sizes.orders = 1200; // over three years: every month has some
    bench::generate(c, sizes);
    // A title of an order kept out of the statistics, which the title totals leave out.
    tests::exec(QStringLiteral("update pedido set Estatistica = 'N' where numped % 7 = 0"));
    bench::buildKeptTotals(c, 4);
    const QString sales = rows(QStringLiteral("resumovendas"));
    const QString titles = rows(QStringLiteral("resumotitulos"));
    const QString accounts = rows(QStringLiteral("saldocontas"));
    QVERIFY(sales.count(QLatin1Char('\n')) > 1000);
    QVERIFY(titles.count(QLatin1Char('\n')) > 1000);
    QVERIFY(accounts.count(QLatin1Char('\n')) > 100);
    // The changes that make the totals, applied again in their order: each
    // sums its totals afresh, the later ones put their triggers back.
    for (const db::SchemaChange &change : db::schemaChanges())
        if (change.file.contains(QLatin1String("_reports_sales_totals"))
            || change.file.contains(QLatin1String("_reports_title_totals"))
            || change.file.contains(QLatin1String("_reports_account_balances")))
            db::applyScript(c, QStringLiteral(":/db/") + change.file);
    QCOMPARE(rows(QStringLiteral("resumovendas")), sales);
    QCOMPARE(rows(QStringLiteral("resumotitulos")), titles);
    QCOMPARE(rows(QStringLiteral("saldocontas")), accounts);
}

void TestGerador::failedPartLeavesTheDatabaseUnfinished()
{
    platform::Connection &c = tests::TestDatabase::connection();
    empty();
    // An order already there where a later part writes one.
    tests::exec(QStringLiteral("insert into pedido (numped, codcli) values (250, 0)"));
    tests::dialogs().setLenient(true);
    QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, bench::generate(c, small(4)));
    tests::dialogs().setLenient(false);
    QVERIFY(!bench::filled(c));
}

} // namespace

TARVELO_TEST_MAIN(TestGerador)
#include "tst_gerador.moc"
