/*
 * Checks the texts that finance::holderHistory and finance::chequeHistory build, and the rows that
 * HolderLog and writeChequeHistory store. The text tests compare plain strings, while the row
 * tests write through the log and read the table back as one string joined with pipes. Both kinds
 * run as data tables, with a few single scenarios for transactions and refusals. The writers take
 * the user from the global login fields, so init() sets these first and a test that needs another
 * user overwrites them before it writes.
 */
#include "tests/support/testsupport.h"

#include "app/logincontext.h"
#include "core/finance/holderlog.h"
#include "platform/connection.h"

using namespace Qt::StringLiterals;
using finance::ChequeEvent;
using finance::Holder;
using finance::HolderEvent;
using finance::HolderLog;

// The holder log's texts and rows, and who may write them.
class TestPortador : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init() and cleanup() around each data row, not just around each test function,
    // so a row starts with empty tables and the same login.
    void init();
    void cleanup();

    // Qt Test pairs a slot with its table by name: textos_data() fills the rows that textos() runs
    // on. Renaming one without the other leaves the test without data.
    void textos_data();
    void textos();
    void linhaDeCadaPortador_data();
    void linhaDeCadaPortador();
    void usuarioSemFuncionarioRecusado_data();
    void usuarioSemFuncionarioRecusado();
    void codigoDoFuncionarioSoOndeAOperacaoPede_data();
    void codigoDoFuncionarioSoOndeAOperacaoPede();
    void gravaDentroDaTransacaoDeQuemChama();
    void eventoSemPortadorEFaltaDoChamador();
    void textosDoExtratoDoCheque_data();
    void textosDoExtratoDoCheque();
    void gravaExtratoDoCheque();
};

void TestPortador::init()
{
    tests::TestCase::init();
    // The queries below read these tables without a where clause, so a row left from an earlier
    // test would be read in place of the new one.
    tests::truncate({QStringLiteral("portador"), QStringLiteral("extratocheque")});
    tests::registered(tests::Register::Employee, {12});
    tests::registered(tests::Register::Customer, {88});
    // The supplier code is above 2147483647, the largest signed 32-bit value, so a code narrowed
    // to int on its way to the row would not come back as 4000000001.
    tests::registered(tests::Register::Supplier, {4000000001});
    // Three values that show up separately in the results: MARIA in the texts and in Usuario, 7 in
    // CodUsuario, 12 in CodFunc.
    CurrentLogin = QStringLiteral("MARIA");
    CurrentUserCode = QStringLiteral("7");
    CurrentEmployeeCode = QStringLiteral("12");
}

void TestPortador::cleanup()
{
    // The login fields are globals and outlive the test, so they are cleared here.
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestPortador::textos_data()
{
    QTest::addColumn<HolderEvent>("event");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("text");
    // The tail begins with its own blank. A text that already ends in a blank therefore has two in
    // a row before "dia".
    const QString tail = QStringLiteral(" dia 16/03/2026 às 10:30:00 por MARIA");
    const auto row = [](const char *name, HolderEvent event, const QString &detail,
                        const QString &text) { QTest::newRow(name) << event << detail << text; };
    // Spelled out instead of using the tail, because this text says "no dia" where the tail has
    // only "dia". The balance text below does the same.
    row("recebimento_total", HolderEvent::FullReceipt, {},
        u"Recebimento Total de Contas a Receber no dia 16/03/2026 às 10:30:00 por MARIA"_s);
    row("recebimento_parcial", HolderEvent::PartialReceipt, {},
        u"Recebimento Parcial de Contas a Receber"_s + tail);
    row("saldo_do_parcial", HolderEvent::PartialReceiptBalance, u"4521"_s,
        u"Lançamento de Saldo do Recebimento Parcial de Contas a Receber - LANÇAMENTO "
        "ORIGINAL: 4521 no dia 16/03/2026 às 10:30:00 por MARIA"_s);
    row("troca_de_numerarios", HolderEvent::SpeciesExchange, {}, u"Troca de numerários"_s + tail);
    row("fechamento_de_caixa", HolderEvent::CashClosing, {}, u"Fechamento de caixa"_s + tail);
    // The blank at the start belongs to the expected text. The comparison is exact, so trimming
    // the text would fail this row and the next.
    row("receber_avulso_com_branco_inicial", HolderEvent::LooseReceivable, {},
        u" Inserção de Contas a Receber Avulsa"_s + tail);
    row("conciliacao_com_branco_inicial", HolderEvent::ChequeConciliation, {},
        u" Conciliação de Cheques"_s + tail);
    row("custodia", HolderEvent::ChequeToCustody, u"31"_s,
        u"Cheque enviado para Custódia ref. Custódia: 31"_s + tail);
    row("deposito", HolderEvent::ChequeToDeposit, u"8"_s,
        u"Cheque enviado para Depósito ref. Depósito: 8"_s + tail);
    // The text ends in "vez. " and the tail starts with a blank, so the result reads "vez.  dia"
    // with two blanks.
    row("primeira_devolucao_dois_brancos", HolderEvent::FirstReturn, {},
        u"Cheque devolvido pela 1ª vez. "_s + tail);
    row("segunda_devolucao", HolderEvent::SecondReturn, {},
        u"Cheque devolvido pela 2ª vez. "_s + tail);
    row("recebido_em_maos", HolderEvent::ReceiptInHand, {}, u"Cheque recebido em mãos"_s + tail);
    row("retirado_do_deposito", HolderEvent::WithdrawalFromDeposit, u"8"_s,
        u"Cheque retirado de Depósito: 8"_s + tail);
    row("retirado_da_custodia", HolderEvent::WithdrawalFromCustody, u"31"_s,
        u"Cheque retirado da Custódia: 31"_s + tail);
    // Here the detail is the whole wording, followed by " - " and the moment without "dia". The
    // transfer row works the same way.
    row("devolvido_ao_cliente", HolderEvent::HandBackToCustomer, u"DEVOLVIDO AO CLIENTE"_s,
        u"DEVOLVIDO AO CLIENTE - 16/03/2026 às 10:30:00 por MARIA"_s);
    row("pagamento_a_fornecedor", HolderEvent::SupplierPayment, u"903"_s,
        u"Pagamento a Fornecedor ref. Lançamento: 903"_s + tail);
    row("transferencia", HolderEvent::Transfer, u"PARA O BANCO"_s,
        u"PARA O BANCO - 16/03/2026 às 10:30:00 por MARIA"_s);
}

void TestPortador::textos()
{
    QFETCH(HolderEvent, event);
    QFETCH(QString, detail);
    QFETCH(QString, text);
    // The moment and the login are passed in as arguments, which lets the table hold fixed
    // strings.
    QCOMPARE(finance::holderHistory(event, detail, tests::kNow, QStringLiteral("MARIA")), text);
}

void TestPortador::linhaDeCadaPortador_data()
{
    QTest::addColumn<QString>("userCode");
    QTest::addColumn<QString>("employee");
    // Event and kind travel as int and are cast back in the test. For the kind this also leaves
    // room for -1, which is no Holder::Kind the test looks for.
    QTest::addColumn<int>("event");
    QTest::addColumn<int>("holderKind"); // -1: the event's own
    QTest::addColumn<QString>("row");    // CodFunc|CodBanco|CodCli|CodFornec|CodRec
    const auto row = [](const char *name, const char *user, const char *employee,
                        HolderEvent event, int kind, const char *expected) {
        QTest::newRow(name) << QString::fromLatin1(user) << QString::fromLatin1(employee)
                            << int(event) << kind << QString::fromLatin1(expected);
    };
    // Reading the expected string: "12||||55" is CodFunc 12, then empty CodBanco, CodCli and
    // CodFornec, then CodRec 55.
    row("funcionario_do_usuario", "7", "12", HolderEvent::FullReceipt, -1, "12||||55");
    // User 1 may open the log without an employee, and both "0" and an empty code are stored as 0.
    // User 7 with the same codes is refused in usuarioSemFuncionarioRecusado().
    row("administrador_sem_funcionario", "1", "0", HolderEvent::CashClosing, -1, "0||||55");
    row("administrador_com_funcionario_vazio", "1", "", HolderEvent::CashClosing, -1, "0||||55");
    // When the holder is a bank, customer or supplier, only that column is filled. CodFunc stays
    // empty although the user has employee 12.
    row("banco_da_custodia", "7", "12", HolderEvent::ChequeToCustody,
        int(Holder::Kind::Bank), "|341|||55");
    row("cliente_na_devolucao", "7", "12", HolderEvent::HandBackToCustomer,
        int(Holder::Kind::Customer), "||88||55");
    row("fornecedor_no_pagamento", "7", "12", HolderEvent::SupplierPayment,
        int(Holder::Kind::Supplier), "|||4000000001|55");
}

void TestPortador::linhaDeCadaPortador()
{
    QFETCH(QString, userCode);
    QFETCH(QString, employee);
    QFETCH(int, event);
    QFETCH(int, holderKind);
    QFETCH(QString, row);
    CurrentUserCode = userCode;
    CurrentEmployeeCode = employee;
    std::optional<HolderLog> log = HolderLog::open(nullptr);
    QVERIFY(log);
    finance::HolderEntry entry{.codrec = 55, .event = HolderEvent(event), .detail = u"X"_s};
    // With -1 no branch matches and the holder stays unset, so the row must fall back to the
    // employee of the login.
    if (holderKind == int(Holder::Kind::Bank))
        entry.holder = Holder::bank(341);
    else if (holderKind == int(Holder::Kind::Customer))
        entry.holder = Holder::customer(88);
    else if (holderKind == int(Holder::Kind::Supplier))
        entry.holder = Holder::supplier(4000000001);
    log->write(entry);
    // concat_ws skips null arguments, so without coalesce the empty columns would vanish:
    // "|341|||55" would shrink to "341|55" and no longer show which column holds the code.
    QCOMPARE(tests::scalar(u"select concat_ws('|', coalesce(CodFunc, ''), coalesce(CodBanco, ''), "
                           "coalesce(CodCli, ''), coalesce(CodFornec, ''), CodRec) from portador"_s)
                 .toString(),
             row);
    // The two comparisons yield 1 when true. The time is only checked for presence, while the date
    // must be the database's current day.
    QCOMPARE(tests::scalar(u"select concat_ws('|', CodUsuario, Usuario, DtPorte = current_date, "
                           "HrPorte is not null) from portador"_s)
                 .toString(),
             userCode + u"|MARIA|1|1"_s);
    // The stored text must equal what holderHistory() returns for the same event and detail. The
    // wording itself is pinned by textos().
    QCOMPARE(tests::scalar(u"select Historico from portador"_s).toString(),
             finance::holderHistory(HolderEvent(event), u"X"_s, tests::kNow, u"MARIA"_s));
}

void TestPortador::usuarioSemFuncionarioRecusado_data()
{
    QTest::addColumn<QString>("employee");
    QTest::newRow("codigo_zero") << u"0"_s;
    QTest::newRow("sem_codigo") << QString();
}

void TestPortador::usuarioSemFuncionarioRecusado()
{
    QFETCH(QString, employee);
    CurrentEmployeeCode = employee;
    // The answer is set before open(), because the warning box comes up inside that call.
    tests::dialogs().answer(platform::Button::Ok);
    QVERIFY(!HolderLog::open(nullptr));
    const QList<tests::RecordedDialog> boxes = tests::dialogs().take();
    // QCOMPARE leaves the function when it fails, so first() below is not reached with an empty
    // list.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, finance::kMissingEmployeeMessage);
    QCOMPARE(boxes.first().title, u"Atenção"_s);
    QCOMPARE(boxes.first().icon, platform::Icon::Warning);
    QCOMPARE(tests::scalar(u"select count(*) from portador"_s).toInt(), 0);
}

void TestPortador::codigoDoFuncionarioSoOndeAOperacaoPede_data()
{
    QTest::addColumn<int>("event");
    QTest::addColumn<bool>("required");
    QTest::addColumn<QString>("row"); // CodFunc|CodBanco|CodCli|CodFornec|CodRec, when written
    // Refused events expect an empty string: write() throws, the table stays empty, and the query
    // without a row reads as "".
    const auto row = [](const char *name, HolderEvent event, bool required, const char *written) {
        QTest::newRow(name) << int(event) << required << QString::fromLatin1(written);
    };
    // The receipts, the cash closing, the receivable typed by hand, the
    // supplier payments and the transfer ask for it.
    row("recebimento_total", HolderEvent::FullReceipt, true, "");
    row("recebimento_parcial", HolderEvent::PartialReceipt, true, "");
    row("saldo_do_parcial", HolderEvent::PartialReceiptBalance, true, "");
    row("fechamento_de_caixa", HolderEvent::CashClosing, true, "");
    row("receber_avulso", HolderEvent::LooseReceivable, true, "");
    row("pagamento_a_fornecedor", HolderEvent::SupplierPayment, true, "");
    row("transferencia", HolderEvent::Transfer, true, "");
    // The rest write for any user, the employee 0 where the holder is one.
    row("troca_de_numerarios", HolderEvent::SpeciesExchange, false, "0||||55");
    row("conciliacao", HolderEvent::ChequeConciliation, false, "0||||55");
    row("custodia", HolderEvent::ChequeToCustody, false, "|341|||55");
    row("deposito", HolderEvent::ChequeToDeposit, false, "|341|||55");
    row("primeira_devolucao", HolderEvent::FirstReturn, false, "0||||55");
    row("segunda_devolucao", HolderEvent::SecondReturn, false, "0||||55");
    row("recebido_em_maos", HolderEvent::ReceiptInHand, false, "0||||55");
    row("retirado_do_deposito", HolderEvent::WithdrawalFromDeposit, false, "0||||55");
    row("retirado_da_custodia", HolderEvent::WithdrawalFromCustody, false, "0||||55");
    row("devolvido_ao_cliente", HolderEvent::HandBackToCustomer, false, "||88||55");
}

// A user without an employee code: each event's operation refuses it or
// writes its row.
void TestPortador::codigoDoFuncionarioSoOndeAOperacaoPede()
{
    QFETCH(int, event);
    QFETCH(bool, required);
    QFETCH(QString, row);
    // The user is still 7 from init(), so the exception for user 1 does not apply here.
    CurrentEmployeeCode = u"0"_s;
    QCOMPARE(finance::employeeCodeRequired(HolderEvent(event)), required);
    // Unlike open(), forEveryUser() hands out a log even without an employee code, so the decision
    // falls to write(), event by event.
    const HolderLog log = HolderLog::forEveryUser();
    finance::HolderEntry entry{.codrec = 55, .event = HolderEvent(event), .detail = u"X"_s};
    // Each event gets the holder it needs, so that a refusal can only come from the employee code.
    // Events held by an employee keep the holder unset. Supplier 4 is not registered by init(),
    // but its event is refused and leaves no row.
    if (HolderEvent(event) == HolderEvent::HandBackToCustomer)
        entry.holder = Holder::customer(88);
    else if (!finance::holderIsEmployee(HolderEvent(event)))
        entry.holder = HolderEvent(event) == HolderEvent::SupplierPayment ? Holder::supplier(4)
                                                                          : Holder::bank(341);
    if (required)
        QVERIFY_THROWS_EXCEPTION(finance::HolderLogRefused, log.write(entry));
    else
        log.write(entry);
    QCOMPARE(tests::scalar(u"select concat_ws('|', coalesce(CodFunc, ''), coalesce(CodBanco, ''), "
                           "coalesce(CodCli, ''), coalesce(CodFornec, ''), CodRec) from portador"_s)
                 .toString(),
             row);
}

// Written on the caller's transaction: undone with it.
void TestPortador::gravaDentroDaTransacaoDeQuemChama()
{
    std::optional<HolderLog> log = HolderLog::open(nullptr);
    QVERIFY(log);
    {
        // The transaction goes out of scope without commit(), which undoes the row written inside
        // it.
        platform::Transaction transaction;
        log->write({.codrec = 1, .event = HolderEvent::FullReceipt});
    }
    QCOMPARE(tests::scalar(u"select count(*) from portador"_s).toInt(), 0);
    {
        platform::Transaction transaction;
        log->write({.codrec = 1, .event = HolderEvent::FullReceipt});
        log->write({.codrec = 2, .event = HolderEvent::FullReceipt});
        transaction.commit();
    }
    // Ordered by CodPortador, so "1,2" also checks that the rows were numbered in the order they
    // were written.
    QCOMPARE(tests::scalar(u"select group_concat(CodRec order by CodPortador) from portador"_s)
                 .toString(),
             u"1,2"_s);
}

void TestPortador::eventoSemPortadorEFaltaDoChamador()
{
    std::optional<HolderLog> log = HolderLog::open(nullptr);
    QVERIFY(log);
    // A deposit is held by a bank, which the log cannot take from the login. Leaving the holder
    // out is a mistake of the calling code and raises std::logic_error, not the refusal meant for
    // a user.
    QVERIFY_THROWS_EXCEPTION(std::logic_error,
                             log->write({.codrec = 1, .event = HolderEvent::ChequeToDeposit}));
    // The login changed under a writer: it refuses rather than log nobody.
    CurrentEmployeeCode = u"0"_s;
    // open() succeeded with employee 12, so this refusal shows that write() looks at the current
    // login again.
    QVERIFY_THROWS_EXCEPTION(finance::HolderLogRefused,
                             log->write({.codrec = 1, .event = HolderEvent::FullReceipt}));
    QCOMPARE(tests::scalar(u"select count(*) from portador"_s).toInt(), 0);
}

void TestPortador::textosDoExtratoDoCheque_data()
{
    QTest::addColumn<ChequeEvent>("event");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("text");
    QTest::newRow("custodia") << ChequeEvent::SentToCustody << u"BRADESCO"_s
                              << u"CHEQUE CUSTODIADO PARA O BRADESCO"_s;
    QTest::newRow("deposito") << ChequeEvent::Deposited << u"ITAU"_s
                              << u"CHEQUE DEPOSITADO PARA O ITAU"_s;
    QTest::newRow("primeira_devolucao") << ChequeEvent::FirstReturn << QString()
                                        << u"CHEQUE DEVOLVIDO PELA 1ª VEZ"_s;
    QTest::newRow("segunda_devolucao") << ChequeEvent::SecondReturn << QString()
                                       << u"CHEQUE DEVOLVIDO PELA 2ª VEZ"_s;
    QTest::newRow("pago_em_maos") << ChequeEvent::PaidInHand << QString()
                                  << u"CHEQUE PAGO EM MÃOS"_s;
    QTest::newRow("retirado_do_deposito") << ChequeEvent::WithdrawnFromDeposit << u"8"_s
                                          << u"CHEQUE RETIRADO DO DEPÓSITO: 8"_s;
    QTest::newRow("retirado_da_custodia") << ChequeEvent::WithdrawnFromCustody << u"31"_s
                                          << u"CHEQUE RETIRADO DA CUSTODIA: 31"_s;
    // In this table only this text carries the login, as "POR MARIA". None carries a date, so
    // chequeHistory() takes no moment.
    QTest::newRow("entregue_ao_cliente") << ChequeEvent::HandedToCustomer << u"JOSE DA SILVA"_s
                                         << u"CHEQUE ENTREGUE AO CLIENTE JOSE DA SILVA POR MARIA"_s;
    QTest::newRow("pagamento_do_fornecedor") << ChequeEvent::PaidToSupplier << u"ACME LTDA"_s
                                             << u"PAGAMENTO DO FORNECEDOR ACME LTDA"_s;
}

void TestPortador::textosDoExtratoDoCheque()
{
    QFETCH(ChequeEvent, event);
    QFETCH(QString, detail);
    QFETCH(QString, text);
    QCOMPARE(finance::chequeHistory(event, detail, u"MARIA"_s), text);
}

void TestPortador::gravaExtratoDoCheque()
{
    // The longest texts end with a name: the column holds them whole.
    const QString name(80, u'N');
    // The text is 27 characters before the name, 80 for the name and 10 for " POR MARIA", 117 in
    // all. The amount is parsed with a dot for thousands and a comma for decimals, so 1.234,56 is
    // stored as 1234.56.
    finance::writeChequeHistory(55, platform::Money::parse(u"1.234,56"_s),
                                ChequeEvent::HandedToCustomer, name);
    // User code and login are not passed to writeChequeHistory(), so 7 and MARIA must come from
    // the login fields.
    QCOMPARE(tests::scalar(u"select concat_ws('|', valor, codrec, historico, data = current_date, "
                           "codusuario, usuario) from extratocheque"_s)
                 .toString(),
             u"1234.56|55|CHEQUE ENTREGUE AO CLIENTE "_s + name + u" POR MARIA|1|7|MARIA"_s);
}

// The moc include after this line is needed because the Q_OBJECT class is declared in a .cpp file.
TARVELO_TEST_MAIN(TestPortador)
#include "tst_portador.moc"
