#include "core/numbering/documentnumbers.h"
#include "platform/connection.h"
#include "tests/support/testsupport.h"

using namespace Qt::StringLiterals;

// A document takes the number its counter holds and leaves the next one
// there; a number no document can use, or a document that rolls back, leaves
// the counter as it was.
class TestNumbering : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void invoiceTakesNumberAndSealAndAdvancesEveryRow();
    void numberAloneWritesTheNextIntoEveryRow();
    void barcodeAdvancesOnlyWhenUsable_data();
    void barcodeAdvancesOnlyWhenUsable();
    void rolledBackDocumentGivesItsNumberBack();
    void noParametersRowNoNumber();
};

void TestNumbering::init()
{
    tests::exec(u"delete from cadparametos where codempresa <> 1"_s);
    tests::exec(u"insert ignore into cadparametos (codempresa) values (1)"_s);
    tests::exec(u"update cadparametos set numnota = 1500, SeloFiscal = 700, serienf = '1', "
                u"BarrasAtual = 789000000001"_s);
}

void TestNumbering::invoiceTakesNumberAndSealAndAdvancesEveryRow()
{
    // A second parameters row is advanced alike: the first row's numbers are taken.
    tests::exec(u"insert into cadparametos (codempresa, numnota, SeloFiscal, serienf) values (2, 90, 9, '2')"_s);
    const auto taken = numbering::takeInvoiceNumber();
    QVERIFY(taken);
    QCOMPARE(taken->number, qint64(1500));
    QCOMPARE(taken->seal, qint64(700));
    QCOMPARE(taken->series, u"1"_s);
    QCOMPARE(tests::scalar(u"select group_concat(concat(numnota, '/', SeloFiscal) order by codempresa) "
                           u"from cadparametos"_s)
                 .toString(),
             u"1501/701,91/10"_s);
}

// The NF-e made from an order: the first row's number, no seal; every row
// then holds the next number, whatever it held before.
void TestNumbering::numberAloneWritesTheNextIntoEveryRow()
{
    tests::exec(u"insert into cadparametos (codempresa, numnota, SeloFiscal, serienf) values (2, 90, 9, '2')"_s);
    const auto taken = numbering::takeInvoiceNumberOnly();
    QVERIFY(taken);
    QCOMPARE(taken->number, qint64(1500));
    QCOMPARE(taken->seal, qint64(0));
    QCOMPARE(taken->series, u"1"_s);
    QCOMPARE(tests::scalar(u"select group_concat(concat(numnota, '/', SeloFiscal) order by codempresa) "
                           u"from cadparametos"_s)
                 .toString(),
             u"1501/700,1501/9"_s);
}

void TestNumbering::barcodeAdvancesOnlyWhenUsable_data()
{
    QTest::addColumn<bool>("usable");
    QTest::addColumn<QString>("after");
    QTest::newRow("usado") << true << u"789000000002"_s;
    QTest::newRow("recusado") << false << u"789000000001"_s;
}

void TestNumbering::barcodeAdvancesOnlyWhenUsable()
{
    QFETCH(bool, usable);
    QFETCH(QString, after);
    tests::exec(u"insert into cadparametos (codempresa, BarrasAtual) values (2, 5)"_s);
    qint64 offered = 0;
    const auto taken = numbering::takeBarcodeNumber([&](qint64 n) {
        offered = n;
        return usable;
    });
    QCOMPARE(offered, qint64(789000000001));
    QCOMPARE(taken.has_value(), usable);
    QCOMPARE(tests::scalar(u"select group_concat(BarrasAtual order by codempresa) from cadparametos"_s)
                 .toString(),
             after + u",5"_s);
}

void TestNumbering::rolledBackDocumentGivesItsNumberBack()
{
    {
        platform::Transaction document;
        QCOMPARE(numbering::takeInvoiceNumber()->number, qint64(1500));
        // The document fails before its commit.
    }
    QCOMPARE(tests::scalar(u"select numnota from cadparametos"_s).toInt(), 1500);
    QCOMPARE(numbering::takeInvoiceNumber()->number, qint64(1500));
}

void TestNumbering::noParametersRowNoNumber()
{
    tests::exec(u"delete from cadparametos"_s);
    QVERIFY(!numbering::takeInvoiceNumber());
    QVERIFY(!numbering::takeBarcodeNumber([](qint64) { return true; }));
}

TARVELO_TEST_MAIN(TestNumbering)
#include "tst_numeracao.moc"
