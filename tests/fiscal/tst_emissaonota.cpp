/*
 * Checks the writer of outgoing invoices through a real test database. The init slot puts the same
 * counters, orders and logged-in user back before a test; the test then passes a draft to
 * issueGoodsInvoice and reads the stored rows back with SQL, so what counts is what reached the
 * tables and not just the returned value. The contention test holds the first build inside an open
 * transaction while a second connection tries its own, and the failure test compares the counters
 * and row counts around a build that throws.
 */
#include "core/fiscal/outgoinginvoice.h"
#include "core/session/logincontext.h"
#include "platform/connection.h"
#include "tests/support/testsupport.h"

using namespace Qt::StringLiterals;

// Writing an outgoing invoice: the number and seal the parameters hold, the
// lines under the header's own key, the totals from the lines, the order
// marked; two workstations never share a number and a failed build leaves
// nothing behind.
class TestEmissaoNota : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void invoiceWithItsLinesAndTotals();
    void linesOfAnotherInvoiceOfTheSameNumberStayApart();
    void twoWorkstations_data();
    void twoWorkstations();
    void failedBuildLeavesNothing_data();
    void failedBuildLeavesNothing();
    void transmittedInvoice();
};

namespace {

// The lines are chosen so that the header's totals can be traced: 2 x 15.5 + 1 x 100 = 131 for
// products and base, 5.27 + 12 = 17.27 for ICMS. VlPIS stands on the first line alone and VlIPI on
// the second alone, so their totals also show that a key absent from a line adds nothing.
invoicing::InvoiceDraft draft(qint64 numped = 900, qint64 codcli = 10)
{
    invoicing::InvoiceDraft d;
    d.header = {{u"codcli"_s, codcli}, {u"tipo"_s, u"A"_s}, {u"cfop"_s, u"5102"_s}, {u"numped"_s, numped}};
    d.lines = {{{u"codprod"_s, 1}, {u"und"_s, u"UN"_s}, {u"qtsaida"_s, 2.0}, {u"prvenda"_s, 15.5},
                {u"aliqicms"_s, 17.0}, {u"bsicms"_s, 31.0}, {u"vlicms"_s, 5.27}, {u"VlPIS"_s, 0.2}},
               {{u"codprod"_s, 2}, {u"und"_s, u"CX"_s}, {u"qtsaida"_s, 1.0}, {u"prvenda"_s, 100.0},
                {u"aliqicms"_s, 12.0}, {u"bsicms"_s, 100.0}, {u"vlicms"_s, 12.0}, {u"VlIPI"_s, 5.0}}};
    return d;
}

// Gives "numnota/SeloFiscal" per parameters row, in company order. With no row left group_concat
// yields NULL, read here as an empty text, so the value can still be compared before and after.
QString counters()
{
    return tests::scalar(u"select group_concat(concat(numnota, '/', SeloFiscal) order by codempresa) "
                         u"from cadparametos"_s)
        .toString();
}

QString written()
{
    return tests::scalar(u"select concat((select count(*) from nfsaidas), ' notas, ', "
                         u"(select count(*) from nfsaidasitens), ' itens')"_s)
        .toString();
}

} // namespace

void TestEmissaoNota::init()
{
    TestCase::init();
    tests::truncate({u"nfsaidas"_s, u"nfsaidasitens"_s, u"pedido"_s});
    // Leaves exactly one parameters row whatever the previous test did: extra companies go, and
    // row 1 comes back if it was deleted. The update below has no where clause and relies on this.
    tests::exec(u"delete from cadparametos where codempresa <> 1"_s);
    tests::exec(u"insert ignore into cadparametos (codempresa) values (1)"_s);
    tests::exec(u"update cadparametos set numnota = 1500, SeloFiscal = 700, serienf = '1'"_s);
    tests::registered(tests::Register::Customer, {10, 11});
    tests::registered(tests::Register::Product, {1, 2, 9});
    // Neither order gets emissaonf or numnota, so both start without an invoice mark.
    tests::exec(u"insert into pedido (numped, codcli) values (900, 10), (901, 11)"_s);
    CurrentUserCode = u"7"_s;
    CurrentLogin = u"MARIA"_s;
}

void TestEmissaoNota::invoiceWithItsLinesAndTotals()
{
    // The first row's numbers are taken; a second parameters row advances
    // alike, as every row's counters always have.
    tests::exec(u"insert into cadparametos (codempresa, numnota, SeloFiscal) values (2, 90, 9)"_s);
    const invoicing::IssuedInvoice issued = invoicing::issueGoodsInvoice(draft());
    QCOMPARE(issued.numnota, qint64(1500));
    QCOMPARE(issued.seal, qint64(700));
    QCOMPARE(issued.series, u"1"_s);
    // The parameters hold the next number to give: the invoice takes 1500/700 and leaves 1501/701.
    // The second row moves from 90/9 to 91/10 although its own numbers were not used.
    QCOMPARE(counters(), u"1501/701,91/10"_s);

    // concat_ws skips NULL, so a column left unwritten shortens the text and the comparison fails.
    // The date and time are literals and need the test clock to stand at that moment. vlnota
    // equals vlprod: the IPI of 5 is stored without being added.
    QCOMPARE(tests::scalar(u"select concat_ws('|', numtranssaida, numnota, serie, SeloFiscal, codcli, dtemissao, "
                           u"hremissao, codusur, usuario, baseicms, pericms, vlicms, vlprod, vlnota, VlPIS, "
                           u"VlIPI, numped, EntSai) from nfsaidas"_s)
                 .toString(),
             u"%1|1500|1|700|10|2026-03-16|10:30:00|7|MARIA|131|17|17.27|131|131|0.2|5|900|SAIDA"_s.arg(
                 issued.numtranssaida));
    // The draft has no line total: 31 comes from 2 x 15.5. Ordering by numsaidas expects the lines
    // stored in the draft's order.
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('|', numtranssaida, numnota, serie, codcli, dtsaida, "
                           u"dtemissao, qtsaiger, vltotalnf, vltotalnfger, usuario) order by numsaidas "
                           u"separator ' / ') from nfsaidasitens"_s)
                 .toString(),
             u"%1|1500|1|10|2026-03-16|2026-03-16|2|31|31|MARIA / %1|1500|1|10|2026-03-16|2026-03-16|1|100|100|MARIA"_s
                 .arg(issued.numtranssaida));
    QCOMPARE(tests::scalar(u"select concat(emissaonf, '|', numnota) from pedido where numped = 900"_s).toString(),
             u"2026-03-16|1500"_s);
}

// Lines find their header by its key: another invoice that happens to carry
// the same number on the same day (a second series, a typed number) never
// takes them, nor gives its own.
void TestEmissaoNota::linesOfAnotherInvoiceOfTheSameNumberStayApart()
{
    // This line has no numtranssaida but matches the coming invoice in number, date and customer.
    // Were lines gathered by those, the total below would be 132 instead of 131.
    tests::exec(u"insert into nfsaidasitens (numnota, dtemissao, codcli, codprod, qtsaida, prvenda) "
                u"values (1500, '2026-03-16', 10, 9, 1, 1)"_s);
    const invoicing::IssuedInvoice issued = invoicing::issueGoodsInvoice(draft());
    QCOMPARE(tests::scalar(u"select count(*) from nfsaidasitens where numtranssaida = ?"_s, {issued.numtranssaida})
                 .toInt(),
             2);
    QVERIFY(tests::scalar(u"select numtranssaida from nfsaidasitens where codprod = 9"_s).isNull());
    QCOMPARE(tests::scalar(u"select vlprod from nfsaidas"_s).toDouble(), 131.0);
}

void TestEmissaoNota::twoWorkstations_data()
{
    QTest::addColumn<qint64>("otherOrder");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("invoices");
    QTest::newRow("pedidos_diferentes") << qint64(901) << u"1501"_s << u"1500:700:900,1501:701:901"_s;
    QTest::newRow("mesmo_pedido") << qint64(900) << u"faturado na 1500"_s << u"1500:700:900"_s;
}

// The second workstation waits for the first one's build to commit: another
// order takes the next number; the same order finds the first one's mark and
// writes nothing.
void TestEmissaoNota::twoWorkstations()
{
    QFETCH(qint64, otherOrder);
    QFETCH(QString, outcome);
    QFETCH(QString, invoices);
    QString second;
    {
        // The outer transaction keeps the first build uncommitted, so the locks it took stay held
        // until commit() below.
        platform::Transaction first;
        QCOMPARE(invoicing::issueGoodsInvoice(draft(900)).numnota, qint64(1500));
        // The outcome goes into second, which is read only after finish() has returned. The
        // refusal is caught here and turned into text, so both outcomes compare as plain strings.
        tests::OtherWorkstation other([&](platform::Connection &connection, tests::OtherWorkstation &) {
            try {
                second = QString::number(invoicing::issueGoodsInvoice(draft(otherOrder, 11), &connection).numnota);
            } catch (const invoicing::OrderAlreadyInvoiced &e) {
                second = u"faturado na %1"_s.arg(e.numnota);
            }
        });
        // Commit must wait until the second build is seen blocked; otherwise the first could end
        // before the other began, and the test would pass without contention.
        tests::waitForLockWait(tests::TestDatabase::connection());
        first.commit();
        QCOMPARE(other.finish(), QString());
    }
    QCOMPARE(second, outcome);
    // One comma means two invoices, so the counters reach 1502/702; for the same order they stay
    // at 1501/701, as the refused build uses up no number.
    const int taken = invoices.count(u',') + 1;
    QCOMPARE(counters(), u"%1/%2"_s.arg(1500 + taken).arg(700 + taken));
    QCOMPARE(tests::scalar(u"select group_concat(concat(numnota, ':', SeloFiscal, ':', numped) order by numnota) "
                           u"from nfsaidas"_s)
                 .toString(),
             invoices);
    QCOMPARE(tests::scalar(u"select count(*) from nfsaidasitens i join nfsaidas n "
                           u"on n.numtranssaida = i.numtranssaida and n.numnota = i.numnota"_s)
                 .toInt(),
             2 * taken);
    // For an order without a number concat gives NULL and group_concat drops it, which is why
    // order 901 is absent when both stations take order 900.
    QCOMPARE(tests::scalar(u"select group_concat(concat(numped, ':', numnota) order by numped) from pedido"_s)
                 .toString(),
             taken == 2 ? u"900:1500,901:1501"_s : u"900:1500"_s);
}

void TestEmissaoNota::failedBuildLeavesNothing_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("linha_falha_depois_do_cabecalho") << u"linha"_s;
    QTest::newRow("pedido_ja_faturado") << u"faturado"_s;
    QTest::newRow("sem_parametros") << u"parametros"_s;
}

void TestEmissaoNota::failedBuildLeavesNothing()
{
    QFETCH(QString, failure);
    invoicing::InvoiceDraft d = draft();
    if (failure == u"linha"_s) {
        // One line is written, then the build stops.
        d.writeLines = [](const invoicing::IssuedInvoice &issued) {
            // The header's key already exists when this runs. The line must vanish with the
            // header, so this insert has to share the writer's transaction.
            tests::exec(u"insert into nfsaidasitens (numtranssaida, numnota, codprod) values (?, ?, 1)"_s,
                        {issued.numtranssaida, issued.numnota});
            throw std::runtime_error("stopped");
        };
    } else if (failure == u"faturado"_s) {
        // Another workstation invoiced the order a moment ago.
        tests::exec(u"update pedido set emissaonf = '2026-03-16', numnota = 1499 where numped = 900"_s);
    } else {
        tests::exec(u"delete from cadparametos"_s);
    }
    const QString before = counters();
    // Called as the screens call it, in no transaction of the caller's: the
    // writer's own must take back what it wrote.
    try {
        invoicing::issueGoodsInvoice(d);
        QFAIL("the build should have failed");
    } catch (const std::runtime_error &error) {
        // Both refusals arrive as std::runtime_error and are told apart by their dynamic type. For
        // the interrupted line both casts must give null: the plain error comes through as neither
        // of them.
        QCOMPARE(bool(dynamic_cast<const invoicing::OrderAlreadyInvoiced *>(&error)), failure == u"faturado"_s);
        QCOMPARE(bool(dynamic_cast<const invoicing::NoInvoiceNumber *>(&error)), failure == u"parametros"_s);
    }
    QCOMPARE(written(), u"0 notas, 0 itens"_s);
    QCOMPARE(counters(), before);
    QCOMPARE(tests::scalar(u"select coalesce(numnota, 0) from pedido where numped = 900"_s).toInt(),
             failure == u"faturado"_s ? 1499 : 0);
}

void TestEmissaoNota::transmittedInvoice()
{
    const qint64 key = invoicing::issueGoodsInvoice(draft()).numtranssaida;
    QVERIFY(!invoicing::isTransmitted(key));
    tests::exec(u"update nfsaidas set ProtocoloNFe = '123456789012345' where numtranssaida = ?"_s, {key});
    QVERIFY(invoicing::isTransmitted(key));
    // Asks again while the caller holds a transaction open; the answer must be the same.
    platform::Transaction locked;
    QVERIFY(invoicing::isTransmitted(key));
}

TARVELO_TEST_MAIN(TestEmissaoNota)
#include "tst_emissaonota.moc"
