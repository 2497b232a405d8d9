// Several workstations on one server write orders whose numbers follow each
// other: a change of one order takes that order's locks only, so billing an
// order never waits for the workstation writing the next one (which may be
// waiting for the billing in turn: a deadlock).
#include "app/logincontext.h"
#include "finance/cashdesk/billing.h"
#include "platform/connection.h"
#include "tests/support/testsupport.h"

#include <QtTest>

using namespace Qt::StringLiterals;
namespace cashdesk = finance::cashdesk;

namespace {

class TestTravasPedidos : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void faturarNaoEsperaOutroPedido_data();
    void faturarNaoEsperaOutroPedido();
    void servidoresNaoDividemTotais_data();
    void servidoresNaoDividemTotais();
};

void TestTravasPedidos::init()
{
    tests::TestCase::init();
    tests::truncate({u"pedido"_s, u"pedidoitens"_s, u"cadcliente"_s, u"cadprod"_s, u"cadmoeda"_s,
                     u"contasreceber"_s, u"extratoitens"_s, u"resumovendas"_s, u"resumotitulos"_s});
    tests::exec(u"update cadparametos set moedadinheiro = 1, VerEstoque = 'N'"_s);
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo) values (1, 'DINHEIRO', 'D')"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente) values (10, 'ANA SILVA')"_s);
    tests::exec(u"insert into cadprod (codprod, descricao, revenda, qtestoque) values "
                "(1, 'ANEL', 'S', 10), (2, 'BRINCO', 'S', 10)"_s);
    // Orders 499 to 501 of the same day, in statistics, not billed.
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, vlliquido, Estatistica, status, tipopedido) "
                "values (499, 10, '2026-03-16', 30, 'S', 'V', 'V'), (500, 10, '2026-03-16', 100, 'S', 'V', 'V'), "
                "(501, 10, '2026-03-16', 40, 'S', 'V', 'V')"_s);
    tests::exec(u"insert into pedidoitens (numped, codcli, codprod, qt, vlliq) values "
                "(499, 10, 2, 1, 30), (500, 10, 1, 2, 100), (501, 10, 2, 1, 40)"_s);
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    CurrentCashAccount = u"2"_s;
    // A lock held by the other workstation shows as a failure within a
    // second, not after the server's usual wait.
    tests::exec(u"set session innodb_lock_wait_timeout = 1"_s);
}

void TestTravasPedidos::cleanup()
{
    tests::exec(u"set session innodb_lock_wait_timeout = default"_s);
    tests::TestCase::cleanup();
}

void TestTravasPedidos::faturarNaoEsperaOutroPedido_data()
{
    QTest::addColumn<QString>("other");
    QTest::newRow("totais do pedido seguinte regravados")
        << u"update pedido set vlliquido = 45, vlcusto = 20 where numped = 501"_s;
    QTest::newRow("pedido seguinte faturado noutro caixa")
        << u"update pedido set dtfatura = '2026-03-16' where numped = 501"_s;
    QTest::newRow("totais do pedido anterior regravados")
        << u"update pedido set vlliquido = 35 where numped = 499"_s;
}

void TestTravasPedidos::faturarNaoEsperaOutroPedido()
{
    QFETCH(QString, other);
    platform::Connection station(u"outra_estacao"_s);
    tests::TestDatabase::pointAt(station);
    station.open();
    station.startTransaction();
    station.execute(other, {});

    // The other workstation's transaction is still open.
    try {
        QCOMPARE(cashdesk::billOrder(500), cashdesk::BillingOutcome::Billed);
    } catch (const platform::DatabaseError &e) {
        station.rollback();
        QFAIL(qPrintable(u"o faturamento esperou pela outra estação: "_s + e.message()));
    }
    QVERIFY(!tests::scalar(u"select dtfatura from pedido where numped = 500"_s).isNull());
    QCOMPARE(tests::scalar(u"select group_concat(vlliq) from contasreceber where numped = 500"_s).toString(),
             u"100"_s);
    station.commit();
    QCOMPARE(tests::salesTotalsDifference(), QString());
}

// Two servers of a database cluster, each taking writes: two orders of one
// product and day, or two titles of one customer and day, written on both at
// once add to the kept totals without waiting for each other (nor, on a
// cluster, being refused at the commit for the other's row): each server
// adds to rows of its own, and the totals read are their sum.
void TestTravasPedidos::servidoresNaoDividemTotais_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("table");
    QTest::newRow("linhas do mesmo produto e dia")
        << u"insert into pedidoitens (numped, codcli, codprod, qt, vlliq) values (%1, 10, 2, 1, 5)"_s
        << u"resumovendas"_s;
    QTest::newRow("títulos do mesmo cliente e dia")
        << u"insert into contasreceber (numped, codcli, dtfaturamento, vlliq, parcela) "
           "values (%1, 10, '2026-03-16', 5, 1)"_s
        << u"resumotitulos"_s;
}

void TestTravasPedidos::servidoresNaoDividemTotais()
{
    QFETCH(QString, write);
    QFETCH(QString, table);
    tests::exec(u"insert into contasreceber (numped, codcli, dtfaturamento, vlliq, parcela) "
                "values (499, 10, '2026-03-16', 30, 1)"_s);
    platform::Connection station(u"outro_servidor"_s);
    tests::TestDatabase::pointAt(station);
    station.open();
    // The other node of the cluster, as far as the totals can tell.
    station.execute(u"set session server_id = @@global.server_id + 1"_s, {});
    station.startTransaction();
    station.execute(write.arg(499), {});
    // The other server's transaction is still open: a row of the totals
    // that both write would keep this one waiting past its second.
    tests::exec(write.arg(501));
    station.commit();
    QVERIFY(tests::scalar(u"select count(*) from %1 where servidor <> @@server_id"_s.arg(table)).toInt() > 0);
    QCOMPARE(tests::salesTotalsDifference(), QString());
    QCOMPARE(tests::titleTotalsDifference(), QString());
}

} // namespace

TARVELO_TEST_MAIN(TestTravasPedidos)
#include "tst_travaspedidos.moc"
