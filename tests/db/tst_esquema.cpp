// Schema changes: a database made at an earlier change is brought up to the
// last one with its rows, and ends with the structure of a database made fresh.
#include "db/schema.h"
#include "platform/connection.h"
#include "tests/support/testsupport.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

class TestEsquema : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void changesAreNumberedInOrder();
    void upgradeFromAnEarlierChange_data();
    void upgradeFromAnEarlierChange();
    void databaseMadeBeforeChangesWereRecorded();
    void databaseOfANewerProgramIsRefused();
    void zeroDatesOfAnOlderDatabaseBecomeNull();
    void failedChangeStopsAndResumes();
    void olderInvoicesGetTheirDirection();
    void confirmingUserBecomesAUserCode();
    void movementsWrittenBeforeKeepTodaysFlag();
    void paymentLinesGoUnderTheirSettlement();
    void everyTableHasAPrimaryKey();

private:
    // A database of its own for one test, on a connection of its own.
    void makeEmpty(const QString &name);
    QVariant value(const QString &sql);
    void run(const QString &sql);

    std::unique_ptr<platform::Connection> m_connection;
    QStringList m_fresh; // the structure of a database made fresh
    QStringList m_made;
};

void TestEsquema::initTestCase()
{
    // The structure every upgraded database must end with.
    m_fresh = db::structureOf(tests::TestDatabase::connection(), tests::TestDatabase::name());
    QVERIFY(m_fresh.contains(QStringLiteral("tabela versao_esquema")));
}

void TestEsquema::cleanupTestCase()
{
}

void TestEsquema::init()
{
    tests::TestCase::init();
    m_connection = std::make_unique<platform::Connection>(QStringLiteral("tst_esquema"));
    m_connection->setServer(tests::TestDatabase::host());
    m_connection->setPort(tests::TestDatabase::port());
    m_connection->setPassword(tests::TestDatabase::password());
}

void TestEsquema::cleanup()
{
    for (const QString &name : std::as_const(m_made))
        tests::exec(QStringLiteral("drop database if exists `%1`").arg(name));
    m_made.clear();
    m_connection.reset();
    tests::TestCase::cleanup();
}

void TestEsquema::makeEmpty(const QString &name)
{
    const QString full = tests::TestDatabase::name() + u'_' + name;
    m_made.append(full);
    tests::exec(QStringLiteral("drop database if exists `%1`").arg(full));
    tests::exec(QStringLiteral("create database `%1` character set utf8mb4 collate "
                               "utf8mb4_general_ci")
                    .arg(full));
    m_connection->setDatabase(full);
    m_connection->open();
}

QVariant TestEsquema::value(const QString &sql)
{
    QSqlQuery q(m_connection->database_());
    if (!q.exec(sql) || !q.next()) {
        QTest::qFail(qPrintable(sql + u' ' + q.lastError().text()), __FILE__, __LINE__);
        return {};
    }
    return q.value(0);
}

void TestEsquema::run(const QString &sql)
{
    QSqlQuery q(m_connection->database_());
    if (!q.exec(sql))
        QTest::qFail(qPrintable(sql + u' ' + q.lastError().text()), __FILE__, __LINE__);
}

void TestEsquema::changesAreNumberedInOrder()
{
    const QList<db::SchemaChange> changes = db::schemaChanges();
    QVERIFY(changes.size() >= 8);
    QCOMPARE(changes.first().file, QStringLiteral("01_shell.sql"));
    QCOMPARE(changes[7].file, QStringLiteral("08_reports.sql"));
    for (int i = 0; i < changes.size(); ++i)
        QCOMPARE(changes[i].number, i + 1);
}

void TestEsquema::upgradeFromAnEarlierChange_data()
{
    QTest::addColumn<int>("had");
    // The registers' tables come with the second change: from there one
    // database is walked through every later change, its rows looked at after
    // each. A database left at a change half-way along is brought up once
    // from the middle, so that an upgrade that does not start at the
    // beginning is also seen to pick up where the database stands.
    const int last = int(db::schemaChanges().size());
    QTest::addRow("desde_a_alteracao_2") << 2;
    QTest::addRow("desde_a_alteracao_%d", last / 2) << last / 2;
}

void TestEsquema::upgradeFromAnEarlierChange()
{
    QFETCH(int, had);
    makeEmpty(QStringLiteral("antigo"));
    db::applyFirstChanges(*m_connection, had);
    run(QStringLiteral("insert into cadperfil (codperfil, perfil, cadclient) values (7, 'CAIXA', 'S')"));
    run(QStringLiteral("insert into cadcliente (codcli, cliente) values (41, 'MARIA DAS DORES')"));

    // What the database holds between two changes: its rows, and each change
    // before recorded once.
    const auto stateAfter = [&](int change) {
        QStringList wrong;
        QSqlQuery q(m_connection->database_());
        if (!q.exec(QStringLiteral("select (select perfil from cadperfil where codperfil = 7), "
                                   "(select cliente from cadcliente where codcli = 41), "
                                   "(select count(*) from versao_esquema), "
                                   "(select count(distinct numero) from versao_esquema), "
                                   "(select max(numero) from versao_esquema)"))
            || !q.next())
            return QStringLiteral("após a alteração %1: %2").arg(change).arg(q.lastError().text());
        if (q.value(0).toString() != QLatin1String("CAIXA"))
            wrong << QStringLiteral("o perfil 7 é '%1'").arg(q.value(0).toString());
        if (q.value(1).toString() != QLatin1String("MARIA DAS DORES"))
            wrong << QStringLiteral("o cliente 41 é '%1'").arg(q.value(1).toString());
        if (q.value(2).toInt() != change || q.value(3).toInt() != change || q.value(4).toInt() != change)
            wrong << QStringLiteral("versao_esquema tem %1 linhas (%2 distintas, a última %3)")
                         .arg(q.value(2).toInt())
                         .arg(q.value(3).toInt())
                         .arg(q.value(4).toInt());
        return wrong.isEmpty() ? QString()
                               : QStringLiteral("após a alteração %1: %2").arg(change).arg(wrong.join(u"; "));
    };

    QList<int> applied;
    QStringList faults;
    const db::UpgradeResult result = db::upgradeDatabase(*m_connection, [&](const db::SchemaChange &change) {
        // Heard before each change is applied: the one before it is done.
        const QString fault = stateAfter(change.number - 1);
        if (!fault.isEmpty())
            faults << fault;
        applied.append(change.number);
    });
    QCOMPARE(result.from, had);
    QCOMPARE(result.to, int(db::schemaChanges().size()));
    QVERIFY(!result.adopted);
    QVERIFY(!applied.isEmpty());
    QCOMPARE(applied.first(), had + 1);
    QCOMPARE(applied.size(), result.to - had);
    const QString fault = stateAfter(result.to);
    if (!fault.isEmpty())
        faults << fault;
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    QCOMPARE(db::structureOf(*m_connection, m_connection->database()), m_fresh);

    // Nothing left to do the second time.
    applied.clear();
    db::upgradeDatabase(*m_connection, [&](const db::SchemaChange &c) { applied.append(c.number); });
    QVERIFY(applied.isEmpty());
}

// An earlier build made its databases from the subsystem files as they were
// then, without recording anything: what has been added since is put in, what
// changed is altered, and every row stays.
void TestEsquema::databaseMadeBeforeChangesWereRecorded()
{
    makeEmpty(QStringLiteral("legado"));
    db::applyFirstChanges(*m_connection, 8);
    run(QStringLiteral("drop table versao_esquema"));
    run(QStringLiteral("drop table aprcred"));
    run(QStringLiteral("alter table cadcliente drop column limcred"));
    run(QStringLiteral("alter table pedido modify numped int not null auto_increment"));
    run(QStringLiteral("alter table contasreceber drop index ") + value(QStringLiteral(
        "select index_name from information_schema.statistics where table_schema = database() "
        "and table_name = 'contasreceber' and index_name <> 'PRIMARY' limit 1")).toString());
    run(QStringLiteral("insert into cadcliente (codcli, cliente) values (41, 'MARIA DAS DORES')"));
    run(QStringLiteral("insert into pedido (numped, codcli) values (1234, 41)"));

    const db::UpgradeResult result = db::upgradeDatabase(*m_connection);
    QVERIFY(result.adopted);
    QCOMPARE(result.to, int(db::schemaChanges().size()));
    QCOMPARE(value(QStringLiteral("select cliente from cadcliente where codcli = 41")).toString(),
             QStringLiteral("MARIA DAS DORES"));
    QCOMPARE(value(QStringLiteral("select codcli from pedido where numped = 1234")).toInt(), 41);
    QCOMPARE(db::structureOf(*m_connection, m_connection->database()), m_fresh);
    QCOMPARE(value(QStringLiteral("select count(*) from information_schema.schemata where "
                                  "schema_name like '%referencia'"))
                 .toInt(),
             0);
}

// Rows written under a laxer mode, and their restores, hold zero dates, which
// every connection now refuses: the upgrade still reads them, turns them into
// nulls and leaves every real date alone.
void TestEsquema::zeroDatesOfAnOlderDatabaseBecomeNull()
{
    const QList<db::SchemaChange> changes = db::schemaChanges();
    const auto cleanup = std::find_if(changes.cbegin(), changes.cend(), [](const db::SchemaChange &c) {
        return c.file.endsWith(QLatin1String("_shell_zero_dates.sql"));
    });
    QVERIFY(cleanup != changes.cend() && cleanup != changes.cbegin());
    makeEmpty(QStringLiteral("datas_zeradas"));
    db::applyFirstChanges(*m_connection, std::prev(cleanup)->number);
    run(QStringLiteral("set session sql_mode = 'STRICT_ALL_TABLES,NO_ENGINE_SUBSTITUTION'"));
    run(QStringLiteral("insert into pedido (numped, codcli, dtpedido, dtfatura) values "
                       "(1, 41, '0000-00-00', '2026-00-10'), (2, 41, '2026-03-16', '2026-03-00')"));
    run(QStringLiteral("insert into nfsaidas (numtranssaida, numnota, dtemissao, dtcancel) values "
                       "(1, 1234, '0000-00-00', '2026-03-16')"));
    // The program opens its connections in its own mode.
    m_connection->close();
    m_connection->open();

    db::upgradeDatabase(*m_connection);
    QCOMPARE(value(QStringLiteral("select group_concat(concat_ws('|', numped, ifnull(dtpedido, '-'), "
                                  "ifnull(dtfatura, '-')) order by numped separator ' ') from pedido"))
                 .toString(),
             QStringLiteral("1|-|- 2|2026-03-16|-"));
    QCOMPARE(value(QStringLiteral("select concat_ws('|', ifnull(dtemissao, '-'), dtcancel) from nfsaidas"))
                 .toString(),
             QStringLiteral("-|2026-03-16"));
    QCOMPARE(value(QStringLiteral("select @@session.sql_mode")).toString(),
             QStringLiteral("STRICT_ALL_TABLES,NO_ZERO_IN_DATE,NO_ZERO_DATE,ERROR_FOR_DIVISION_BY_ZERO,"
                            "NO_ENGINE_SUBSTITUTION"));

    // From now on neither a statement nor a restore can write one again.
    for (const QString &day : {QStringLiteral("0000-00-00"), QStringLiteral("2026-00-10")}) {
        QSqlQuery q(m_connection->database_());
        QVERIFY2(!q.exec(QStringLiteral("insert into pedido (numped, dtpedido) values (3, '%1')").arg(day)),
                 qPrintable(day));
    }
    QCOMPARE(value(QStringLiteral("select count(*) from pedido")).toInt(), 2);
}

void TestEsquema::databaseOfANewerProgramIsRefused()
{
    makeEmpty(QStringLiteral("novo"));
    // The newer change is seen before anything is applied: the first change
    // stands for all the others the database would have.
    db::applyFirstChanges(*m_connection, 1);
    run(QStringLiteral("insert into versao_esquema values (9999, '9999_futuro.sql', now())"));
    try {
        db::upgradeDatabase(*m_connection);
        QFAIL("um banco mais novo foi aceito");
    } catch (const db::NewerDatabaseError &e) {
        QCOMPARE(e.databaseChange(), 9999);
        QVERIFY(e.message().contains(QStringLiteral("Atualize o programa")));
    }
}

// A change that fails is named with the server's message and is not recorded;
// once its cause is gone, the next upgrade goes on from it.
void TestEsquema::failedChangeStopsAndResumes()
{
    makeEmpty(QStringLiteral("falha"));
    db::applyFirstChanges(*m_connection, 2);
    run(QStringLiteral("create table pedido (x int)")); // the third change creates it
    try {
        db::upgradeDatabase(*m_connection);
        QFAIL("a alteração deveria falhar");
    } catch (const db::ChangeFailedError &e) {
        QCOMPARE(e.change().number, 3);
        QVERIFY2(e.message().startsWith(QStringLiteral(
                     "Não foi possível atualizar o banco de dados: a alteração 3 (03_sales.sql) falhou.")),
                 qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("pedido")), qPrintable(e.message()));
    }
    QCOMPARE(value(QStringLiteral("select max(numero) from versao_esquema")).toInt(), 2);
    run(QStringLiteral("drop table pedido"));
    const db::UpgradeResult result = db::upgradeDatabase(*m_connection);
    QCOMPARE(result.from, 2);
    QCOMPARE(db::structureOf(*m_connection, m_connection->database()), m_fresh);
}

// Invoices written before every builder recorded their direction are taken as
// outgoing, as the NF-e listing took them; an entry invoice stays one.
void TestEsquema::olderInvoicesGetTheirDirection()
{
    const QList<db::SchemaChange> changes = db::schemaChanges();
    const auto change = std::find_if(changes.cbegin(), changes.cend(), [](const db::SchemaChange &c) {
        return c.file.endsWith(QStringLiteral("_fiscal_invoice_direction.sql"));
    });
    QVERIFY(change != changes.cend());
    makeEmpty(QStringLiteral("direcao"));
    db::applyFirstChanges(*m_connection, change->number - 1);
    run(QStringLiteral("insert into nfsaidas (numtranssaida, numnota, tipo, EntSai) values "
                       "(1, 10, 'A', null), (2, 11, 'A', 'ENTRADA'), (3, 12, 'S', 'SAIDA'), (4, 13, 'A', null)"));
    db::upgradeDatabase(*m_connection);
    QCOMPARE(value(QStringLiteral("select group_concat(concat(numtranssaida, ':', ifnull(EntSai, '-')) "
                                  "order by numtranssaida) from nfsaidas"))
                 .toString(),
             QStringLiteral("1:SAIDA,2:ENTRADA,3:SAIDA,4:SAIDA"));
}

// Who confirmed an order's commission becomes a user code, the codes written
// as text kept, a login name turned into its user's code; a CFOP's description
// takes 500 characters.
void TestEsquema::confirmingUserBecomesAUserCode()
{
    const QList<db::SchemaChange> changes = db::schemaChanges();
    const auto change = std::find_if(changes.cbegin(), changes.cend(), [](const db::SchemaChange &c) {
        return c.file.endsWith(QStringLiteral("_fiscal_sales_column_types.sql"));
    });
    QVERIFY(change != changes.cend());
    makeEmpty(QStringLiteral("tipos"));
    db::applyFirstChanges(*m_connection, change->number - 1);
    run(QStringLiteral("insert into cadusuario (codusur, login) values (3, 'JOAO')"));
    run(QStringLiteral("insert into pedido (numped, UsurConf) values "
                       "(1, '7'), (2, ' 12 '), (3, 'JOAO'), (4, 'NINGUEM'), (5, null), (6, '')"));
    db::upgradeDatabase(*m_connection);
    QCOMPARE(value(QStringLiteral("select group_concat(concat(numped, ':', ifnull(UsurConf, '-')) order by numped) "
                                  "from pedido"))
                 .toString(),
             QStringLiteral("1:7,2:12,3:3,4:-,5:-,6:-"));
    QCOMPARE(value(QStringLiteral("select data_type from information_schema.columns where table_schema = database() "
                                  "and table_name = 'pedido' and column_name = 'UsurConf'"))
                 .toString(),
             QStringLiteral("int"));
    const QString longText(500, QLatin1Char('X'));
    run(QStringLiteral("insert into cadcfop (cfop, Descricao) values (9999, '%1')").arg(longText));
    QCOMPARE(value(QStringLiteral("select length(Descricao) from cadcfop where cfop = 9999")).toInt(), 500);
}

// Movement rows and document lines written before they recorded whether
// they moved the stock record it by the product's flag as it stood at the
// upgrade (the counts' rows moved every product); lines no stock update has
// reached yet wait for theirs.
void TestEsquema::movementsWrittenBeforeKeepTodaysFlag()
{
    const QList<db::SchemaChange> changes = db::schemaChanges();
    const auto change = std::find_if(changes.cbegin(), changes.cend(), [](const db::SchemaChange &c) {
        return c.file.endsWith(QStringLiteral("_stock_moved_flags.sql"));
    });
    QVERIFY(change != changes.cend());
    makeEmpty(QStringLiteral("movido"));
    db::applyFirstChanges(*m_connection, change->number - 1);
    run(QStringLiteral("insert into cadprod (codprod, revenda) values (1, 'S'), (2, 'N')"));
    run(QStringLiteral("insert into extratoitens (codextrato, codprod, qt, tipo) values "
                       "(1, 1, 2, 'PN'), (2, 2, 1, 'SP'), (3, 2, 4, 'EI'), (4, 1, 3, 'EM')"));
    run(QStringLiteral("insert into nfentradas (numtransent, dtatualizacao) values (1, '2026-03-10'), (2, null)"));
    run(QStringLiteral("insert into nfentradasitens (codent, numtransent, codprod, qtent) values "
                       "(1, 1, 1, 5), (2, 1, 2, 5), (3, 2, 1, 5)"));
    run(QStringLiteral("insert into nfsaidas (numtranssaida, EstoqueFisico) values (1, 'S'), (2, null)"));
    run(QStringLiteral("insert into nfsaidasitens (numsaidas, numtranssaida, codprod, qtsaida) values "
                       "(1, 1, 1, 1), (2, 1, 2, 1), (3, 2, 1, 1)"));
    run(QStringLiteral("insert into pedidotroca (NumPedUsado, codcli, dtprocessamento) values "
                       "(900, 10, '2026-03-10'), (901, 10, null)"));
    run(QStringLiteral("insert into pedidousadoitens (NumPedUsado, CodProd, Qt) values (900, 1, 1), (900, 2, 1), "
                       "(901, 1, 1)"));
    db::upgradeDatabase(*m_connection);
    const auto stamps = [this](const QString &table, const QString &key) {
        return value(QStringLiteral("select group_concat(ifnull(MovEstoque, '-') order by %2) from %1").arg(table, key))
            .toString();
    };
    QCOMPARE(stamps(QStringLiteral("extratoitens"), QStringLiteral("codextrato")), QStringLiteral("S,N,S,S"));
    QCOMPARE(stamps(QStringLiteral("nfentradasitens"), QStringLiteral("codent")), QStringLiteral("S,N,-"));
    QCOMPARE(stamps(QStringLiteral("nfsaidasitens"), QStringLiteral("numsaidas")), QStringLiteral("S,N,-"));
    QCOMPARE(stamps(QStringLiteral("pedidousadoitens"), QStringLiteral("NumPedUsado, CodProd")),
             QStringLiteral("S,N,-"));
}

// The lines and credit of a payment of several payables, written under the
// title that was the list's current row, go under the payment's settlement
// code; a title paid alone, a payment reversed since and a title still open
// keep theirs.
void TestEsquema::paymentLinesGoUnderTheirSettlement()
{
    const QList<db::SchemaChange> changes = db::schemaChanges();
    const auto change = std::find_if(changes.cbegin(), changes.cend(), [](const db::SchemaChange &c) {
        return c.file.endsWith(QStringLiteral("_finance_payment_lines_settlement.sql"));
    });
    QVERIFY(change != changes.cend());
    makeEmpty(QStringLiteral("linhas"));
    db::applyFirstChanges(*m_connection, change->number - 1);
    // 20 and 21 paid together under 21; 22 alone; 30 and 31 under 31, which
    // was reopened since; 40 and 41 under 41, 40 reopened; 50 open.
    run(QStringLiteral("insert into contaspagar (coddebito, codfornec, dtpagamento, quitado, coddebitobaixa) "
                       "values (20, 4, '2026-03-10', 'S', 21), (21, 4, '2026-03-10', 'S', 21), "
                       "(22, 4, '2026-03-11', 'S', 22), (30, 4, '2026-03-10', 'S', 31), "
                       "(31, 4, null, 'N', 31), (40, 4, null, 'N', 41), (41, 4, '2026-03-10', 'S', 41), "
                       "(50, 4, null, 'N', null)"));
    run(QStringLiteral("insert into pagtitulo (codrec, valor, coddebito) values (101, 250, 20), (0, 100, 20), "
                       "(102, 60, 22), (103, 70, 30), (104, 80, 40), (105, 90, 50), (106, 10, 21)"));
    run(QStringLiteral("insert into pagtitulocred (valor, coddebito) values (5, 20), (6, 22), (7, 30)"));
    db::upgradeDatabase(*m_connection);
    QCOMPARE(value(QStringLiteral("select group_concat(concat(codrec, ':', coddebito) order by CodPag) "
                                  "from pagtitulo"))
                 .toString(),
             QStringLiteral("101:21,0:21,102:22,103:30,104:40,105:50,106:21"));
    QCOMPARE(value(QStringLiteral("select group_concat(concat(valor, ':', coddebito) order by id) "
                                  "from pagtitulocred"))
                 .toString(),
             QStringLiteral("5:21,6:22,7:30"));
}

// A database cluster, and any replica fed row by row, finds a changed row on
// the other servers by its primary key: every table has one.
void TestEsquema::everyTableHasAPrimaryKey()
{
    QSqlQuery q(tests::TestDatabase::connection().database_());
    QVERIFY(q.exec(QStringLiteral(
        "select group_concat(t.table_name order by t.table_name) from information_schema.tables t "
        "where t.table_schema = database() and t.table_type = 'BASE TABLE' "
        "and not exists (select 1 from information_schema.table_constraints k "
        "where k.table_schema = t.table_schema and k.table_name = t.table_name "
        "and k.constraint_type = 'PRIMARY KEY')")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString());
}

} // namespace

TARVELO_TEST_MAIN(TestEsquema)
#include "tst_esquema.moc"
