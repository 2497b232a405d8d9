/*
 * Checks the cheque state constants against their legends, and the two SQL conditions that pick
 * cheques against a table holding a single cheque. Both tests are driven by data rows. The legends
 * are plain text comparisons; the picks are run by the database itself, so the conditions are
 * tested as the pickers would use them.
 */
#include "tests/support/testsupport.h"

#include "finance/chequestates.h"

using namespace Qt::StringLiterals;
namespace state = finance::chequestate;

// The cheque states as the screens show them, and which cheques the custody,
// deposit and supplier payment pickers offer.
class TestEstadosCheque : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void legendas_data();
    void legendas();
    void selecaoDosCheques_data();
    void selecaoDosCheques();
};

void TestEstadosCheque::legendas_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("legend");
    QTest::newRow("pre_datado") << state::PreDated << u"CP = cheque pre-datado"_s;
    QTest::newRow("a_vista") << state::ForToday << u"CA = cheque avista"_s;
    QTest::newRow("devolvido_ao_cliente") << state::HandedBack
                                          << u"CDC = cheque devolvido ao cliente"_s;
    QTest::newRow("custodiado") << state::InCustody << u"CC = cheque custodiado"_s;
    // The spacing before the equals sign differs between legends, and the comparison is exact.
    QTest::newRow("primeira_devolucao") << state::FirstReturn << u"CD1= cheque devolvido 1ª vez"_s;
    QTest::newRow("segunda_devolucao") << state::SecondReturn << u"CD2= cheque devolvido 2ª vez"_s;
    QTest::newRow("fornecedor") << state::PaidToSupplier << u"PF = pagamento Fornecedor"_s;
    QTest::newRow("depositado") << state::Deposited << u"CDP= cheque depositado"_s;
    QTest::newRow("em_maos") << state::ReceivedInHand << u"RM = cheque recebido em mãos"_s;
    // A known state can be without a legend: it gives the same empty text as no state at all.
    QTest::newRow("rdp_sem_legenda") << state::ReceivedByDeposit << QString();
    QTest::newRow("sem_estado") << QString() << QString();
}

void TestEstadosCheque::legendas()
{
    // This variable shares its name with the namespace alias. In state::legend(state) the part
    // before the colons still means the namespace, because a name followed by :: is not looked up
    // among variables.
    QFETCH(QString, state);
    QFETCH(QString, legend);
    QCOMPARE(state::legend(state), legend);
}

void TestEstadosCheque::selecaoDosCheques_data()
{
    QTest::addColumn<QString>("row"); // moeda, StatusCH, Custodiado, TransfFornec
    QTest::addColumn<bool>("custodyOrDeposit");
    QTest::addColumn<bool>("supplier");
    // The two flags are positional: first custody or deposit, then supplier payment.
    const auto row = [](const char *name, const char *values, bool custody, bool supplier) {
        QTest::newRow(name) << QString::fromLatin1(values) << custody << supplier;
    };
    row("sem_estado", "2, null, 'N', 'N'", false, false);
    row("pre_datado", "2, 'CP', 'N', 'N'", true, true);
    row("a_vista", "2, 'CA', 'N', 'N'", true, true);
    row("devolvido", "2, 'CD1', 'N', 'N'", true, true);
    // A cheque in custody cannot be picked for custody or deposit again but can still pay a
    // supplier; RM behaves the same way.
    row("custodiado", "2, 'CC', 'N', 'N'", false, true);
    row("depositado", "2, 'CDP', 'N', 'N'", false, false);
    row("recebido_em_maos", "2, 'RM', 'N', 'N'", false, true);
    row("devolvido_ao_cliente", "2, 'CDC', 'N', 'N'", false, false);
    row("passado_a_fornecedor", "2, 'PF', 'N', 'S'", false, false);
    // The state alone would allow both picks, as in pre_datado; the Custodiado flag rules them
    // out. The next row does the same with another moeda.
    row("marcado_custodiado", "2, 'CP', 'S', 'N'", false, false);
    row("outra_especie", "1, 'CP', 'N', 'N'", false, false);
}

void TestEstadosCheque::selecaoDosCheques()
{
    QFETCH(QString, row);
    QFETCH(bool, custodyOrDeposit);
    QFETCH(bool, supplier);
    // With the table emptied for each data row, the count in offered can be just 0 or 1.
    tests::truncate({u"contasreceber"_s});
    // The values are joined in as SQL text and not bound, so that one string can carry the quoted
    // states as well as a bare null.
    tests::exec(u"insert into contasreceber (codrec, vlliq, moeda, StatusCH, Custodiado, "
                "TransfFornec) values (1, 10, "_s + row + u')');
    const auto offered = [](const QString &condition) {
        return tests::scalar(u"select count(*) from contasreceber where "_s + condition).toInt() ==
               1;
    };
    QCOMPARE(offered(state::kCustodyOrDepositPick), custodyOrDeposit);
    QCOMPARE(offered(state::kSupplierPaymentPick), supplier);
}

TARVELO_TEST_MAIN(TestEstadosCheque)
#include "tst_estadoscheque.moc"
