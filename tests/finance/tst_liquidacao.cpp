/*
 * Checks the arithmetic of settling a payable and the partial payment that closes one title and
 * opens another for the rest. settledAmount, settlementRefusal and splitPart are driven by rows of
 * amounts, while payPart runs against contaspagar and its effect is read back with SQL. The
 * expected rows rest on what init prepares, namely an empty table, supplier 3, account 4 and the
 * login of user 7, and on a current date of 2026-03-16.
 */
#include "tests/support/testsupport.h"

#include "app/logincontext.h"
#include "finance/payables/settlement.h"

using namespace Qt::StringLiterals;
using platform::Money;

namespace {

Money m(const char *text)
{
    return Money::parse(QString::fromLatin1(text));
}

} // namespace

// What the settlement of a payable pays, and the partial payment that splits
// a title into the part paid and an open balance.
class TestLiquidacao : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void valorPago_data();
    void valorPago();
    void parcial_data();
    void parcial();
    void parcialGravaSaldoNovo();
    void parcialRecusadaNaoGrava_data();
    void parcialRecusadaNaoGrava();
};

void TestLiquidacao::init()
{
    tests::TestCase::init();
    // The tests insert title 10 themselves and one of them sums the whole table, so rows left by
    // another test would break both.
    tests::truncate({u"contaspagar"_s});
    tests::registered(tests::Register::Supplier, {3});
    tests::registered(tests::Register::Account, {4});
    // payPart records this user: the code 7 as the one who settled the title, and 7 with MARIA on
    // the new balance row.
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
}

void TestLiquidacao::cleanup()
{
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestLiquidacao::valorPago_data()
{
    QTest::addColumn<Money>("valor");
    QTest::addColumn<Money>("juros");
    QTest::addColumn<Money>("desconto");
    QTest::addColumn<Money>("pago");
    QTest::addColumn<bool>("refused");
    QTest::newRow("sem_juros_nem_desconto") << m("100") << Money() << Money() << m("100") << false;
    QTest::newRow("juros_e_desconto") << m("100") << m("5") << m("2") << m("103") << false;
    // In binary floating point 0.1 + 0.2 is not exactly 0.3, so this row passes only while cents
    // are added exactly.
    QTest::newRow("centavos_exatos") << m("0,10") << m("0,20") << Money() << m("0,30") << false;
    QTest::newRow("desconto_de_tudo_recusado") << m("100") << Money() << m("100") << Money() << true;
    // 100 + 1 - 150 gives -49: the amount comes back negative rather than cut to zero, and the
    // refusal is decided from it.
    QTest::newRow("desconto_acima_do_valor_recusado")
        << m("100") << m("1") << m("150") << m("-49") << true;
    QTest::newRow("titulo_sem_valor_recusado") << Money() << Money() << Money() << Money() << true;
}

void TestLiquidacao::valorPago()
{
    QFETCH(Money, valor);
    QFETCH(Money, juros);
    QFETCH(Money, desconto);
    QFETCH(Money, pago);
    QFETCH(bool, refused);
    const Money paid = finance::settledAmount(valor, juros, desconto);
    QCOMPARE(paid, pago);
    QCOMPARE(!finance::settlementRefusal(paid).isEmpty(), refused);
}

void TestLiquidacao::parcial_data()
{
    QTest::addColumn<Money>("valor");
    QTest::addColumn<Money>("pago");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<Money>("saldo");
    QTest::newRow("quarenta_de_cem") << m("100") << m("40") << true << m("60");
    QTest::newRow("um_centavo_de_saldo") << m("100") << m("99,99") << true << m("0,01");
    // A split needs something paid and something left: 100 - 99,99 leaves 0,01 and passes, 100 -
    // 100 leaves nothing. On refused rows the saldo is a filler that parcial does not compare.
    QTest::newRow("tudo_nao_e_parcial") << m("100") << m("100") << false << Money();
    QTest::newRow("mais_que_o_valor") << m("100") << m("120") << false << Money();
    QTest::newRow("nada_pago") << m("100") << Money() << false << Money();
    QTest::newRow("pago_negativo") << m("100") << m("-10") << false << Money();
}

void TestLiquidacao::parcial()
{
    QFETCH(Money, valor);
    QFETCH(Money, pago);
    QFETCH(bool, accepted);
    QFETCH(Money, saldo);
    const std::optional<finance::PartSplit> split = finance::splitPart(valor, pago);
    QCOMPARE(split.has_value(), accepted);
    if (split) {
        QCOMPARE(split->paid, pago);
        QCOMPARE(split->balance, saldo);
    }
}

void TestLiquidacao::parcialGravaSaldoNovo()
{
    tests::exec(u"insert into contaspagar (coddebito, codfornec, dtlancamento, dtvencimento, valor, "
                "historico, codconta, tipo, numnota, dtemissaonf, quitado) values (10, 3, "
                "'2026-03-01', '2026-03-20', 100, 'NOTA 77', 4, 'B', 77, '2026-02-28', 'N')"_s);
    // The request carries neither date nor user, yet the paid row below must hold 2026-03-16 and
    // 7.
    const qint64 balance = finance::payPart(
        {.coddebito = 10, .paid = m("40"), .moeda = 1, .codbanco = 1, .historico = u"PARTE"_s});
    QCOMPARE(tests::scalar(u"select concat_ws('|', valor, vlpago, dtpagamento, quitado, moeda, "
                           "codbanco, codusurbaixa, historico) from contaspagar where coddebito = 10"_s)
                 .toString(),
             u"100|40|2026-03-16|S|1|1|7|PARTE"_s);
    QVERIFY(balance > 10);
    // The new row repeats the title's supplier, dates, text and invoice, but its value is 100 - 40
    // = 60 and it is open. The closing 1 comes from "dtpagamento is null", since concat_ws would
    // silently skip a null date.
    QCOMPARE(tests::scalar(u"select concat_ws('|', codfornec, dtlancamento, dtvencimento, valor, "
                           "historico, codconta, quitado, CodUsuario, Usuario, tipo, numnota, "
                           "dtemissaonf, dtpagamento is null) from contaspagar where coddebito = ?"_s,
                           {balance})
                 .toString(),
             u"3|2026-03-01|2026-03-20|60|NOTA 77|4|N|7|MARIA|B|77|2026-02-28|1"_s);
}

void TestLiquidacao::parcialRecusadaNaoGrava_data()
{
    QTest::addColumn<QString>("paidAt");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("sem_saldo") << QString() << u"100"_s << finance::kPartRefusal;
    QTest::newRow("zero") << QString() << u"0"_s << finance::kPartRefusal;
    // A part of 40 out of 100 would be valid, so this refusal can only come from the payment date
    // already stored.
    QTest::newRow("ja_quitado_por_outro") << u"2026-03-15"_s << u"40"_s
                                          << finance::kAlreadySettled;
}

void TestLiquidacao::parcialRecusadaNaoGrava()
{
    QFETCH(QString, paidAt);
    QFETCH(QString, part);
    QFETCH(QString, refusal);
    tests::exec(u"insert into contaspagar (coddebito, codfornec, valor, historico, dtpagamento) "
                "values (10, 3, 100, 'NOTA', ?)"_s,
                {paidAt.isEmpty() ? QVariant() : QVariant(paidAt)});
    try {
        finance::payPart({.coddebito = 10, .paid = Money::parse(part), .moeda = 1, .codbanco = 1});
        // Reached only when payPart returns without throwing.
        QFAIL("the part was written");
    } catch (const finance::SettlementRefused &e) {
        QCOMPARE(e.message(), refusal);
    }
    // One row summing 100 rules out both an added balance row and a changed value; vlpago is still
    // unset and shows as 0.
    QCOMPARE(tests::scalar(u"select concat_ws('|', count(*), sum(valor), max(historico), "
                           "coalesce(max(vlpago), 0)) from contaspagar"_s)
                 .toString(),
             u"1|100|NOTA|0"_s);
}

TARVELO_TEST_MAIN(TestLiquidacao)
#include "tst_liquidacao.moc"
