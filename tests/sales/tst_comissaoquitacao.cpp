/*
 * Checks the window that lists commissions on settled titles by salesperson, from the list it
 * opens with to payment, detail and printed paper. A window test fills the tables, then builds the
 * window, which reads its list on opening, so rows must be in place first. It queues the dialog
 * answers in the order the boxes will appear, triggers the action, and compares grid, boxes, paper
 * and table rows with fixed text. The expected texts rest on a shared seed, a fixed day and the
 * login set before each test, so a change to any of these moves many expectations at once. The
 * rounding cases call the payout's own sum without a window.
 */
#include "tests/support/droppedbefore.h"
#include "tests/support/paper.h"
#include "tests/support/seed.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "platform/connection.h"
#include "platform/print/preview.h"
#include "sales/commission/commissionpayout.h"
#include "sales/commission/tfrmbaixacomissaoquitacao.h"
#include "sales/commission/tfrmdetalhamentocomissao.h"

#include <QAction>
#include <QLabel>

using platform::Button;
using platform::Money;
using namespace Qt::StringLiterals;

namespace {

// The test's day is 16/03/2026: the window opens on 01/03/2026 to 16/03/2026.
const QDate kFirst(2026, 3, 1);
// The period's last day is also the test's day: payments are expected with this date, and paper
// and receipt are dated by it. The seeds use both bounds, and the days just outside them, to show
// that the period includes its two ends.
const QDate kLast(2026, 3, 16);

// The arguments take the nickname before the name, while the insert lists nome first. A null
// QVariant stores a null nickname, which is how a salesperson known only by name is made. Leaving
// cpf out gives grid rows that end in an empty last column, as in "5|ANA|100,00|5,00|5,00|".
void addSalesperson(int codfunc, const QVariant &apelido, const QString &nome,
                    const QString &cpf = {})
{
    tests::exec(u"insert into cadfunc (codfunc, nome, Apelido, cpf, recebecomissao) "
                u"values (?, ?, ?, ?, 'S')"_s,
                {codfunc, nome, apelido, cpf});
}

// Filled by position, so the order of the fields matters to each seed below. In {5, "2", kLast,
// 200.5, 10.03, 5, {}, 11, 2} the empty braces leave the commission unpaid, so that customer 11
// and currency 2 can be given after it.
struct Title
{
    int vendedor;
    // Text, not a number. "0" marks the pending title of a billed order, which must stay out of
    // the list and of the payout even when it has a settlement date inside the period.
    QString parcela;
    QDate quitacao; // null: still open
    double vlliq;
    double comissao;
    double perc;
    // Null means the commission is still owed. The payout fills this column, and a title that
    // already has it no longer counts.
    QDate pagcomissao = {};
    int codcli = 10;
    int moeda = 1;
};

// Inserts one title and returns its codrec, read back as the highest in the table; that holds as
// long as codrec grows with each insert. The currency goes in twice, as a number in moeda and as
// text in moedaorig.
qint64 addTitle(const Title &t)
{
    tests::registered(tests::Register::Species, {t.moeda});
    tests::exec(u"insert into contasreceber (numped, parcela, codcli, vlliq, dtquitacao, moeda, "
                u"moedaorig, acertado, VLCOMISSAO, PERCCOMISS, CodVendedor, dtpagcomissao) "
                u"values (1, ?, ?, ?, ?, ?, ?, 'S', ?, ?, ?, ?)"_s,
                {t.parcela, t.codcli, t.vlliq, t.quitacao, t.moeda, QString::number(t.moeda),
                 t.comissao, t.perc, t.vendedor, t.pagcomissao});
    return tests::scalar(u"select max(codrec) from contasreceber"_s).toLongLong();
}

// Two salespeople, the second known only by name, with titles of every kind.
void seedPeriod()
{
    addSalesperson(5, u"ANA"_s, u"ANA MARIA DA SILVA"_s, u"123.456.789-09"_s);
    addSalesperson(6, QVariant(), u"BRUNO COSTA"_s, u"987.654.321-00"_s);
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo) values (1, 'DINHEIRO', 'DN'), "
                u"(2, 'CHEQUE', 'CH')"_s);
    // The figures most tests expect come from here. ANA has 1000 + 200.50 = 1200.50 in sales and
    // 50 + 10.03 = 60.03 in commission, on the first and last day of the period; BRUNO has 300 and
    // 9. Together they make the 1.500,50 and 69,03 of the printed totals.
    addTitle({5, u"1"_s, kFirst, 1000, 50, 5});
    addTitle({5, u"2"_s, kLast, 200.5, 10.03, 5, {}, 11, 2});
    addTitle({6, u"1"_s, QDate(2026, 3, 10), 300, 9, 3});
}

} // namespace

// Qt Test finds the tests through these private slots: a slot ending in _data supplies the rows
// for the slot of the same name, and init runs again before each row. A test defined below but not
// declared here as a slot would not run.
class tst_ComissaoQuitacao : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void titlesCounted_data();
    void titlesCounted();
    void amountPaidInCents_data();
    void amountPaidInCents();
    void payoutBooksPayableAndMarksOnlyTheTitlesCounted();
    void payoutRunTwicePaysNothingTheSecondTime();
    void payoutToAnAccountThatNamesNothing_data();
    void payoutToAnAccountThatNamesNothing();
    void clickAfterTheListWasLostReadsItAgain();
    void periodThatIsNoDateIsToldPlainly();
    void detailShowsTheTitlesOfTheHighlightedSalesperson();
    void printedList();
    void printedReceiptMatchesThePayable();
    void printedReceiptLarguraCheia();
    void printedDetail();
};

// Starts each test, and each data row, from empty tables, so that counts such as "one payable"
// mean what the test itself did. Customers 10 and 11 are the ones the titles point to; the second
// has a long name to show where the printed column cuts it.
void tst_ComissaoQuitacao::init()
{
    // This slot takes the place of the base class's init, so the base has to be called by hand,
    // before anything here touches the tables.
    TestCase::init();
    tests::truncate({u"contasreceber"_s, u"contaspagar"_s, u"cadfunc"_s, u"cadcliente"_s,
                     u"cadmoeda"_s});
    tests::exec(u"insert into cadcliente (codcli, cliente) values (10, 'JOSE DAS COUVES'), "
                u"(11, 'MARIA PEREIRA DOS SANTOS DE OLIVEIRA')"_s);
    tests::exec(u"delete from cadcontagerencial"_s);
    // Account 44 is the one registered account and also the commission account in the parameters,
    // so a payout can be booked by default. The tests on a wrong account overwrite the parameter
    // after this has run.
    tests::exec(u"insert into cadcontagerencial (codconta, descricao) values (44, 'COMISSOES')"_s);
    tests::exec(u"update cadparametos set contacomissao = 44"_s);
    // The name and code of this login are expected in the booked payable as Usuario, CodUsuario
    // and codusurbaixa, and the name in "Impresso por: MARIA".
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
}

// Each case: the titles of salesperson 5 (ANA) or 6 (BRUNO, no nickname) and
// the list the window shows for the first half of March.
void tst_ComissaoQuitacao::titlesCounted_data()
{
    // The numbers are positions in the table inside titlesCounted. A row reads code, name shown,
    // sales, commission, percentage and CPF, with the CPF empty because these salespeople are
    // seeded without one.
    QTest::addColumn<QList<int>>("cases");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("venda");
    QTest::addColumn<QString>("comissao");
    // Which titles of the table below each case seeds.
    QTest::newRow("parcela_0_nunca_conta")
        << QList<int>{0, 1} << QStringList{u"5|ANA|100,00|5,00|5,00|"_s} << u"100,00"_s << u"5,00"_s;
    // Titles 2 and 3 fall on the two ends of the period and count: 100 + 200 = 300 and 5 + 10 =
    // 15. Titles 4 and 5, one day outside on either side, would add 70 and 80 to the sales if a
    // bound were wrong.
    QTest::newRow("limites_do_periodo_incluidos")
        << QList<int>{2, 3, 4, 5}
        << QStringList{u"5|ANA|300,00|15,00|5,00|"_s} << u"300,00"_s << u"15,00"_s;
    QTest::newRow("aberto_ou_ja_pago_nao_conta")
        << QList<int>{1, 6, 7} << QStringList{u"5|ANA|100,00|5,00|5,00|"_s} << u"100,00"_s
        << u"5,00"_s;
    // BRUNO's percentage is the plain average of his titles' rates, (3 + 2) / 2 = 2,50, and not
    // commission over sales, which would be 4.50 / 150 = 3,00. The totals add both salespeople:
    // 100 + 150 = 250 and 5 + 4.50 = 9.50.
    QTest::newRow("sem_apelido_pelo_nome_em_ordem_de_nome")
        << QList<int>{1, 8, 9}
        << QStringList{u"5|ANA|100,00|5,00|5,00|"_s, u"6|BRUNO COSTA|150,00|4,50|2,50|"_s}
        << u"250,00"_s << u"9,50"_s;
    // A nickname of two blanks counts as none, just like a null one, so the full name is shown.
    // The commission of 0.333 appears as 0,33.
    QTest::newRow("apelido_em_branco_pelo_nome")
        << QList<int>{10} << QStringList{u"7|ZELIA ROCHA|10,00|0,33|3,33|"_s} << u"10,00"_s
        << u"0,33"_s;
    QTest::newRow("nada_no_periodo") << QList<int>{0, 6} << QStringList{} << u"0,00"_s << u"0,00"_s;
}

void tst_ComissaoQuitacao::titlesCounted()
{
    QFETCH(QList<int>, cases);
    QFETCH(QStringList, rows);
    QFETCH(QString, venda);
    QFETCH(QString, comissao);
    addSalesperson(5, u"ANA"_s, u"ANA MARIA DA SILVA"_s);
    addSalesperson(6, QVariant(), u"BRUNO COSTA"_s);
    addSalesperson(7, u"  "_s, u"ZELIA ROCHA"_s);
    // The data rows pick titles by position, so a new title belongs at the end; one put in the
    // middle would shift the meaning of the existing cases.
    const Title table[] = {
        {5, u"0"_s, QDate(2026, 3, 5), 999, 99, 9},          // 0 pending title of a billed order
        {5, u"1"_s, QDate(2026, 3, 5), 100, 5, 5},           // 1
        {5, u"1"_s, kFirst, 100, 5, 5},                      // 2 first day
        {5, u"2"_s, kLast, 200, 10, 5},                      // 3 last day
        {5, u"3"_s, kFirst.addDays(-1), 70, 7, 10},          // 4 the day before
        {5, u"4"_s, kLast.addDays(1), 80, 8, 10},            // 5 the day after
        {5, u"2"_s, QDate(), 500, 50, 10},                   // 6 still open
        {5, u"3"_s, QDate(2026, 3, 6), 60, 6, 10, QDate(2026, 3, 7)}, // 7 commission paid
        {6, u"1"_s, QDate(2026, 3, 2), 50, 1.5, 3},          // 8
        {6, u"2"_s, QDate(2026, 3, 3), 100, 3, 2},           // 9
        {7, u"1"_s, QDate(2026, 3, 4), 10, 0.333, 3.33},     // 10
    };
    for (const int i : cases)
        addTitle(table[i]);
    // Built after the titles are added, because the test never presses search: what it compares is
    // the list read on opening, for the period the window filled in by itself.
    TfrmBaixaComissaoQuitacao w;
    QCOMPARE(w.d1->typed(), u"01/03/2026"_s);
    QCOMPARE(w.d2->typed(), u"16/03/2026"_s);
    QCOMPARE(gridRows(w.DBGrid1), rows);
    QCOMPARE(w.lblVenda->text(), venda);
    QCOMPARE(w.lblComissao->text(), comissao);
}

void tst_ComissaoQuitacao::amountPaidInCents_data()
{
    QTest::addColumn<QList<double>>("commissions");
    QTest::addColumn<QString>("paid");
    QTest::newRow("nenhum") << QList<double>{} << u"0"_s;
    QTest::newRow("centavos_exatos") << QList<double>{10.03, 5} << u"15.03"_s;
    // The sum is rounded once, at the end: 0.3333 + 0.3333 + 0.3334 = 1.0000. Rounding each title
    // first would give 0.33 three times and pay 0.99.
    QTest::newRow("tercos_somam_antes_de_arredondar") << QList<double>{0.3333, 0.3333, 0.3334}
                                                     << u"1"_s;
    // Two quarters of a cent make 0.005, which rounds up to 0.01, while rounded one by one they
    // would vanish. For this the amounts must keep more than two decimals until they are summed;
    // the next case, 0.0049, stays below half a cent and pays zero.
    QTest::newRow("meio_centavo_para_cima") << QList<double>{0.0025, 0.0025} << u"0.01"_s;
    QTest::newRow("menos_de_meio_centavo_some") << QList<double>{0.0049} << u"0"_s;
    QTest::newRow("estorno_negativo_desconta") << QList<double>{10, -2.5} << u"7.5"_s;
}

void tst_ComissaoQuitacao::amountPaidInCents()
{
    QFETCH(QList<double>, commissions);
    QFETCH(QString, paid);
    QList<Money> amounts;
    for (const double c : commissions)
        amounts << Money::fromDouble(c);
    // The expected amounts are written with a decimal point, so the separator is passed along;
    // elsewhere in these tests amounts such as "60,03" are parsed with the comma and no separator
    // given.
    QCOMPARE(sales::commissionToPay(amounts), Money::parse(paid, u'.'));
}

void tst_ComissaoQuitacao::payoutBooksPayableAndMarksOnlyTheTitlesCounted()
{
    seedPeriod();
    // Two more titles of ANA that the payout must leave alone: one pending, with a date inside the
    // period, and one settled the day after it ends. Paying either would change both the 60.03
    // booked and the list of marked titles.
    const qint64 pending = addTitle({5, u"0"_s, QDate(2026, 3, 5), 999, 99, 9});
    const qint64 later = addTitle({5, u"3"_s, kLast.addDays(1), 80, 8, 10});
    TfrmBaixaComissaoQuitacao w;
    QCOMPARE(gridRows(w.DBGrid1).size(), 2);
    // The payout acts on the highlighted row, so the test moves there first. The answers are
    // queued before the trigger because the boxes open while it runs: Yes for the question, Ok for
    // the message that follows.
    QVERIFY(w.qryLista->Locate(u"codfunc"_s, 5));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.PagarComissao1->trigger();
    const auto boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0].text, u"Tem certeza de que quer pagar a comissão hoje?"_s);
    QCOMPARE(boxes[0].title, u"Atenção"_s);
    QCOMPARE(boxes[1].text, u"Comissão lançada com sucesso."_s);
    QCOMPARE(boxes[1].icon, platform::Icon::Information);

    QCOMPARE(tests::scalar(u"select count(*) from contaspagar"_s).toInt(), 1);
    // One payable holds both titles, 50 + 10.03 = 60.03, and is booked as already settled: entry,
    // due and payment dates are all today, and the amount paid equals the amount owed.
    QCOMPARE(tests::scalar(u"select concat_ws('|', codfunc, dtlancamento, dtvencimento, "
                           u"dtpagamento, valor, vlpago, historico, codconta, codusurbaixa, "
                           u"Usuario, CodUsuario) from contaspagar"_s)
                 .toString(),
             u"5|2026-03-16|2026-03-16|2026-03-16|60.03|60.03|Lançamento ref. comissão de ANA|44|"
             u"7|MARIA|7"_s);
    // ANA's two titles of the period are paid today; her pending title, her
    // title settled after the period and BRUNO's stay unpaid.
    QCOMPARE(tests::scalar(u"select group_concat(concat(CodVendedor, ':', parcela, ':', "
                           u"coalesce(dtpagcomissao, '-')) order by codrec) from contasreceber"_s)
                 .toString(),
             u"5:1:2026-03-16,5:2:2026-03-16,6:1:-,5:0:-,5:3:-"_s);
    Q_UNUSED(pending);
    Q_UNUSED(later);
    // The window reads its list again after paying, with no click on search: ANA has nothing left
    // in the period and disappears, and the total falls from 69,03 to BRUNO's 9,00.
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"6|BRUNO COSTA|300,00|9,00|3,00|987.654.321-00"_s});
    QCOMPARE(w.lblComissao->text(), u"9,00"_s);

    // Answering No pays nothing.
    tests::dialogs().answer(Button::No);
    w.PagarComissao1->trigger();
    tests::dialogs().take();
    QCOMPARE(tests::scalar(u"select count(*) from contaspagar"_s).toInt(), 1);
}

void tst_ComissaoQuitacao::payoutToAnAccountThatNamesNothing_data()
{
    QTest::addColumn<QVariant>("account");
    QTest::addColumn<QString>("told");
    const QString none = u"Informe a conta de comissão nos parâmetros antes de pagar a comissão."_s;
    // A null account and account zero both count as not informed and get the same message. Account
    // 999 is informed but has no row in cadcontagerencial, so its message names the number.
    QTest::newRow("sem conta") << QVariant() << none;
    QTest::newRow("conta zero") << QVariant(0) << none;
    QTest::newRow("conta sem cadastro")
        << QVariant(999)
        << u"A conta gerencial 999 informada em \"CONTA DE COMISSÃO\" no cadastro de parâmetros não está "
           u"cadastrada: informe uma conta cadastrada. Nada foi gravado."_s;
}

// Paid on an account that names nothing, the commission would be money no
// report shows: nothing is paid, no title marked, the list as it was.
void tst_ComissaoQuitacao::payoutToAnAccountThatNamesNothing()
{
    QFETCH(QVariant, account);
    QFETCH(QString, told);
    seedPeriod();
    tests::exec(u"update cadparametos set contacomissao = ?"_s, {account});
    TfrmBaixaComissaoQuitacao w;
    QVERIFY(w.qryLista->Locate(u"codfunc"_s, 5));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.PagarComissao1->trigger();
    // The order of the texts matters: the question comes first, and the account is refused only
    // after the clerk says Yes, which is why two answers are queued.
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{u"Tem certeza de que quer pagar a comissão hoje?"_s, told}));
    QCOMPARE(tests::scalar(u"select count(*) from contaspagar"_s).toInt(), 0);
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber where dtpagcomissao is not null"_s).toInt(), 0);
    QCOMPARE(gridRows(w.DBGrid1).size(), 2);
}

// Two workstations show the same salesperson; the second to pay finds
// nothing left of what it listed, is told so and books nothing.
void tst_ComissaoQuitacao::payoutRunTwicePaysNothingTheSecondTime()
{
    seedPeriod();
    // Both windows must be open before the first one pays, so that the second still shows the 9,00
    // that is no longer owed. Opened later, it would simply not list BRUNO.
    TfrmBaixaComissaoQuitacao first;
    TfrmBaixaComissaoQuitacao second;
    for (auto *w : {&first, &second})
        QVERIFY(w->qryLista->Locate(u"codfunc"_s, 6));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    first.PagarComissao1->trigger();
    tests::dialogs().take();

    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    second.PagarComissao1->trigger();
    const auto boxes = tests::dialogs().take();
    // The payout compares the amount on the screen with what the titles add up to now, 9,00
    // against 0,00, and refuses when they differ, instead of booking a payable of zero.
    QCOMPARE(boxes.last().text,
             u"A comissão de BRUNO COSTA mudou em outra estação (9,00 na tela, 0,00 agora); nada foi gravado."_s);
    QCOMPARE(tests::scalar(u"select count(*) from contaspagar"_s).toInt(), 1);
    QCOMPARE(tests::scalar(u"select sum(vlpago) from contaspagar"_s).toDouble(), 9.0);
    // The second window shows what is left, ANA alone, and was not paid for
    // her in BRUNO's place.
    QCOMPARE(gridRows(second.DBGrid1).size(), 1);
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber where dtpagcomissao is not null"_s)
                 .toInt(),
             1);

    // The same through the payout itself.
    QVERIFY(!sales::payCommission({6, u"BRUNO COSTA"_s}, {kFirst, kLast}, 44).has_value());
    // Called directly, the payout returns the amount paid, or an empty result when nothing is
    // owed. ANA gets 60,03 once and nothing on the second call, so the table ends with two
    // payables: BRUNO's from the first window and hers from here.
    QCOMPARE(*sales::payCommission({5, u"ANA"_s}, {kFirst, kLast}, 44), Money::parse(u"60,03"_s));
    QVERIFY(!sales::payCommission({5, u"ANA"_s}, {kFirst, kLast}, 44).has_value());
    QCOMPARE(tests::scalar(u"select count(*) from contaspagar"_s).toInt(), 2);
}

// BRUNO is paid, and the connection is lost, the server gone for a while,
// as "Pagar Comissão" reads the list again after the payment: the list goes
// with the connection. Once the server is back the next click reads the list
// again, on the salesperson highlighted: BRUNO, paid, is no longer in it, so
// that click pays nobody and shows what is left; the clerk need not know to
// press "Pesquisar" before ANA can be paid.
void tst_ComissaoQuitacao::clickAfterTheListWasLostReadsItAgain()
{
    seedPeriod();
    TfrmBaixaComissaoQuitacao w;
    // The opening words of the list's query, used to recognise it among the statements sent. If
    // that query comes to start differently, this text must follow, or the search below finds no
    // place to drop the connection.
    const QString listRead = u"select coalesce(nullif(trim(f.Apelido)"_s;
    // Where the list is read after the payment: the statements of one
    // payment, counted on a run undone afterwards.
    QStringList sent;
    {
        platform::Connection &c = tests::TestDatabase::connection();
        const auto hook = c.onStatement;
        // Records each statement and still passes it on to the hook that was there before. The
        // lambda refers to locals of this block, so the earlier hook has to be put back before the
        // block ends.
        c.onStatement = [&](const QString &sql, const QVariantList &values) {
            if (hook)
                hook(sql, values);
            sent << sql.simplified();
        };
        QVERIFY(w.qryLista->Locate(u"codfunc"_s, 6));
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w.PagarComissao1->trigger();
        c.onStatement = hook;
    }
    tests::dialogs().take();
    // Undoes the trial payment by hand, then searches and highlights BRUNO again, so that the real
    // run starts from the same state and the statement counted in the trial falls in the same
    // place.
    tests::exec(u"delete from contaspagar"_s);
    tests::exec(u"update contasreceber set dtpagcomissao = null"_s);
    w.btnPesquisarClick();
    QVERIFY(w.qryLista->Locate(u"codfunc"_s, 6));
    // Walks back from the end to the last reading of the list, the one made after the payment. The
    // position must be above zero: -1 means it was not found, and a reading in first place would
    // have no payment before it.
    qsizetype refresh = sent.size() - 1;
    while (refresh >= 0 && !sent[refresh].startsWith(listRead))
        --refresh;
    QVERIFY(refresh > 0);
    {
        // Positions in the recorded list start at 0 and the drop counts from 1, hence the + 1:
        // position 11 would be the twelfth statement. It is created right before the click, since
        // it counts from that moment.
        tests::DroppedBefore drop(tests::DroppedBefore::FromNow{}, int(refresh) + 1, true);
        tests::dialogs().answer(Button::Yes);
        // Only the answer to the question is queued, as the boxes that follow a lost connection
        // are not what is tested here. The leniency covers this single click, so that later ones
        // are again held to the answers queued.
        tests::dialogs().setLenient(true);
        w.PagarComissao1->trigger();
        tests::dialogs().setLenient(false);
        drop.stop();
        // Confirms that the drop hit the reading of the list and came after the commit. Without
        // both, the checks below could pass or fail for some other reason than the one under test.
        QVERIFY(drop.statement().simplified().startsWith(listRead));
        QVERIFY(drop.afterCommit());
    }
    tests::TestDatabase::connection().ensureOpen();
    tests::dialogs().take();
    QCOMPARE(tests::scalar(u"select concat_ws('|', codfunc, vlpago) from contaspagar"_s).toString(), u"6|9"_s);
    QVERIFY(!w.qryLista->Active());

    // No answer is queued, and no box may appear: with the list closed, this click reads it again
    // and stops before the question. The payable count stays at one, so BRUNO is not paid twice.
    w.PagarComissao1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"5|ANA|1.200,50|60,03|5,00|123.456.789-09"_s});
    QCOMPARE(tests::scalar(u"select count(*) from contaspagar"_s).toInt(), 1);

    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.PagarComissao1->trigger();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Comissão lançada com sucesso."_s);
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('|', codfunc, vlpago) order by codfunc) from contaspagar"_s)
                 .toString(),
             u"5|60.03,6|9"_s);
}

void tst_ComissaoQuitacao::periodThatIsNoDateIsToldPlainly()
{
    seedPeriod();
    TfrmBaixaComissaoQuitacao w;
    w.d2->setText(u"31/02/2026"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnPesquisar->click();
    auto boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text,
             u"'31/02/2026' não é uma data válida. Informe o período no formato DD/MM/AAAA."_s);
    QCOMPARE(boxes[0].title, u"Atenção"_s);
    QCOMPARE(boxes[0].icon, platform::Icon::Warning);
    QCOMPARE(gridRows(w.DBGrid1).size(), 2); // the last search stays

    // Paying with such a period pays nothing.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.PagarComissao1->trigger();
    boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 2);
    QVERIFY(boxes[1].text.contains(u"não é uma data válida"_s));
    QCOMPARE(tests::scalar(u"select count(*) from contaspagar"_s).toInt(), 0);
}

void tst_ComissaoQuitacao::detailShowsTheTitlesOfTheHighlightedSalesperson()
{
    seedPeriod();
    TfrmBaixaComissaoQuitacao w;
    QVERIFY(w.qryLista->Locate(u"codfunc"_s, 5));
    QStringList rows;
    QString venda, comissao, vendedor, periodo;
    // The reader is registered before the trigger, because the detail window is modal and the
    // trigger returns only once it has closed. The texts are copied into locals while the window
    // is open and compared afterwards.
    tests::dialogs().onModal(u"TfrmDetalhamentoComissao"_s, [&](QDialog *d) {
        auto *detail = static_cast<TfrmDetalhamentoComissao *>(d);
        rows = gridRows(detail->DBGrid1);
        venda = detail->lblVenda->text();
        comissao = detail->lblComissao->text();
        vendedor = detail->lblVendedor->text();
        periodo = detail->lblPeriodo->text();
        return 0;
    });
    w.Detalhamento1->trigger();
    QCOMPARE(vendedor, u"ANA"_s);
    QCOMPARE(periodo, u"01/03/2026 a 16/03/2026"_s);
    QCOMPARE(rows, (QStringList{u"01/03/2026|10|JOSE DAS COUVES|1.000,00|5,00 %|50,00|DINHEIRO"_s,
                                u"16/03/2026|11|MARIA PEREIRA DOS SANTOS DE OLIVEIRA|200,50|5,00 %|"
                                u"10,03|CHEQUE"_s}));
    QCOMPARE(venda, u"1.200,50"_s);
    QCOMPARE(comissao, u"60,03"_s);
}

void tst_ComissaoQuitacao::printedList()
{
    seedPeriod();
    TfrmBaixaComissaoQuitacao w;
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    // The whole page is compared as text, position and style included, so moving a column or
    // changing a label breaks this test on purpose. The print time is part of it and depends on
    // the tests' fixed clock.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  10+1..85+9       8  Relacao de Comissao por Quitacao\n"
        u"01  89+2..96       128  Pagina 1 de 1\n"
        u"02  32..64          32  Quitacao: 01/03/2026 a 16/03/2026\n"
        u"02  77+8..96       128  Impresso em: 16/03/2026 10:30:00\n"
        u"03  85+6..96       128  Impresso por: MARIA\n"
        u"04  1..4+2          64  Codigo\n"
        u"04  10..11+8        64  Nome\n"
        u"04  60..64+6        64  Vl.Venda\n"
        u"04  80..84+6        64  Comissao\n"
        u"05  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"06  1..0+7          64  5\n"
        u"06  10..11+1        64  ANA\n"
        u"06  60+7..65+3      64  1.200,50\n"
        u"06  82+8..85+3      64  60,03\n"
        u"07  1..0+7          64  6\n"
        u"07  10..16+7        64  BRUNO COSTA\n"
        u"07  62+1..65+3      64  300,00\n"
        u"07  83+5..85+3      64  9,00\n"
        u"08  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"09  1..19+6         65  Valor da Venda...:  1.500,50\n"
        u"09  70..88+6        65  Valor da Comissao:     69,03\n"));
}

void tst_ComissaoQuitacao::printedReceiptMatchesThePayable()
{
    seedPeriod();
    TfrmBaixaComissaoQuitacao w;
    QVERIFY(w.qryLista->Locate(u"codfunc"_s, 5));
    // The receipt is printed before anything is paid, from the highlighted row. The same
    // commission is paid afterwards, to show that the 60,03 on paper, in figures and in words, is
    // the amount booked.
    const QString paper = tests::previewedPaper([&] { w.ReciboComissao1->trigger(); });
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"02  1..43+2          9  Recibo de Comissao\n"
        u"02  45..58+4         8  Valor:\n"
        u"02  60..78+2         9  R$ 60,03\n"
        u"05  1..18           33  Valor por Extenso:\n"
        u"06  1..21           64  sessenta reais e tres centavos\n"
        u"08  1..10           33  Historico:\n"
        u"09  1..22+4         64  Lancamento ref. comissao de ANA.\n"
        u"10  1..42           65  Referente as comissoes do periodo de 01/03/2026 a 16/03/2026\n"
        u"20  1..43           33  Data:  segunda-feira , 16 de marco de 2026.\n"
        u"25  1..56           32  ________________________________________________________\n"
        u"26  1..3            33  ANA\n"
        u"27  1..19           32  CPF: 123.456.789-09\n"));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.PagarComissao1->trigger();
    tests::dialogs().take();
    QCOMPARE(tests::scalar(u"select vlpago from contaspagar"_s).toDouble(), 60.03);
}

// The salespeople at their columns' full width and commissions of millions:
// the receipt keeps the name, the history and the amounts on the page, none
// over another.
void tst_ComissaoQuitacao::printedReceiptLarguraCheia()
{
    seedPeriod();
    // Widens the names already seeded, so it must come after seedPeriod and before the window
    // reads them. With the amounts set next, ANA's two titles give a commission of 2 x
    // 9.999.999,99 = 19.999.999,98 on the receipt.
    tests::fillToFullWidth({u"cadfunc"_s, u"cadcliente"_s, u"cadmoeda"_s}, {u"foto"_s});
    tests::exec(u"update contasreceber set vlliq = 99999999.99, VLCOMISSAO = 9999999.99"_s);
    TfrmBaixaComissaoQuitacao w;
    QVERIFY(w.qryLista->Locate(u"codfunc"_s, 5));
    QVERIFY(tests::previewCarries([&] { w.ReciboComissao1->trigger(); }, u"WWW"_s));
}

void tst_ComissaoQuitacao::printedDetail()
{
    seedPeriod();
    TfrmBaixaComissaoQuitacao w;
    QVERIFY(w.qryLista->Locate(u"codfunc"_s, 5));
    QString paper;
    tests::dialogs().onModal(u"TfrmDetalhamentoComissao"_s, [&](QDialog *d) {
        auto *detail = static_cast<TfrmDetalhamentoComissao *>(d);
        // The print button belongs to the detail window, so the preview has to be captured inside
        // this callback, while that window is still open.
        paper = tests::previewedPaper([&] { detail->btnImprimir->click(); });
        return 0;
    });
    w.Detalhamento1->trigger();
    // The customer's name is cut at 30 characters on paper, "MARIA PEREIRA DOS SANTOS DE OL",
    // though the grid of the same window shows it whole. The totals, 1.200,50 and 60,03, are those
    // of ANA's row in the list.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  19+7..76+3       8  Detalhamento de Comissao\n"
        u"01  82+6..90       128  Pagina: 1 de 1\n"
        u"02  32+5..63+5      32  Periodo: 01/03/2026 a 16/03/2026\n"
        u"02  71+8..90       128  Impresso em: 16/03/2026 10:30:00\n"
        u"03  40+5..55+5      32  Vendedor(a): ANA\n"
        u"03  79+6..90       128  Impresso por: MARIA\n"
        u"04  1..5+6          64  Quitacao\n"
        u"04  10..14+6        64  Cod.Cli.\n"
        u"04  20..23+9        64  Cliente\n"
        u"04  50..52+5        64  Moeda\n"
        u"04  70..72+5        64  Valor\n"
        u"04  80..82+5        64  Perc.\n"
        u"04  90..94+6        64  Comissao\n"
        u"05  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"06  1..7            64  01/03/2026\n"
        u"06  10..10+4        64  10\n"
        u"06  20..29+5        64  JOSE DAS COUVES\n"
        u"06  50..54+6        64  DINHEIRO\n"
        u"06  70+7..75+3      64  1.000,00\n"
        u"06  83+5..86+7      64  5,00 %\n"
        u"06  92+8..95+3      64  50,00\n"
        u"07  1..7            64  16/03/2026\n"
        u"07  10..10+4        64  11\n"
        u"07  20..40          64  MARIA PEREIRA DOS SANTOS DE OL\n"
        u"07  50..53+2        64  CHEQUE\n"
        u"07  72+1..75+3      64  200,50\n"
        u"07  83+5..86+7      64  5,00 %\n"
        u"07  92+8..95+3      64  10,03\n"
        u"08  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"09  1..19           32  Vendas  :  1.200,50\n"
        u"09  48..66          32  Comissao:     60,03\n"));
}

// The class is declared in a .cpp, so its generated moc code has to be included here, after the
// class, for the slots to be found.
TARVELO_TEST_MAIN(tst_ComissaoQuitacao)
#include "tst_comissaoquitacao.moc"
