#include "core/finance/pendingtitle.h"
#include "tests/support/testsupport.h"

using namespace Qt::StringLiterals;
using platform::Money;

// The order edit's Sair and the product-sales Save move the pending title to
// the order's new net. A title netted at billing (order 100, a credit of 20
// used: pending 80) stays netted: the customer never owes the 20 twice.
class TestPendingTitle : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void followsTheNetLessTheNetting_data();
    void followsTheNetLessTheNetting();
};

void TestPendingTitle::followsTheNetLessTheNetting_data()
{
    QTest::addColumn<QString>("netting"); // the settled title billing wrote, "" for none
    QTest::addColumn<double>("pending");
    QTest::newRow("sem_aproveitamento") << QString() << 120.0;
    QTest::newRow("credito_aproveitado") << u"20"_s << 100.0;
    QTest::newRow("troca_negativa") << u"-15"_s << 105.0;
}

void TestPendingTitle::followsTheNetLessTheNetting()
{
    QFETCH(QString, netting);
    QFETCH(double, pending);
    tests::truncate({u"contasreceber"_s});
    tests::registered(tests::Register::Customer, {3});
    tests::exec(u"insert into contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado) "
                u"values (50, 3, '0', 80, '2026-03-16', 'N'), (51, 3, '0', 70, '2026-03-16', 'N')"_s);
    // A borderô part sent back as installment 0 after another order's split.
    tests::exec(u"insert into contasreceber (numped, codcli, parcela, vlliq, acertado, moeda) "
                u"values (50, 3, '0', 30, 'N', 4)"_s);
    if (!netting.isEmpty())
        tests::exec(u"insert into contasreceber (numped, codcli, parcela, vlliq, acertado, moeda, dtquitacao) "
                    u"values (50, 3, '1', ?, 'S', 1, '2026-03-16')"_s,
                    {netting.toDouble()});
    QCOMPARE(finance::followOrderNet(50, Money(120)), 1);
    QCOMPARE(tests::scalar(u"select group_concat(cast(vlliq as signed) order by codrec) from contasreceber "
                           u"where parcela = 0"_s)
                 .toString(),
             QStringLiteral("%1,70,30").arg(pending));
}

TARVELO_TEST_MAIN(TestPendingTitle)
#include "tst_titulopendente.moc"
