/*
 * Checks what the card companies owe and how a card title is settled, edited or refused, comparing
 * grids and table rows with literal strings. Titles are inserted by SQL, then reached either
 * through the summary form, which opens the card's list as a modal dialog, or by preparing that
 * list directly. Work inside the modal list runs in a handler registered before it opens, with the
 * answers to its own boxes queued there. A successful settlement both closes the receivable and
 * books the administration fee as a payable, so the tests look at both tables; a refused one must
 * leave both as they were.
 */
#include "platform/connection.h"
#include "tests/support/centsweep.h"
#include "tests/finance/cashfixture.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "finance/cards/cardsettlement.h"
#include "finance/cards/tfrmcontrolecartoes.h"
#include "finance/cards/tfrmrellanccartao.h"
#include "platform/dateedit.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>

using namespace Qt::StringLiterals;
using platform::Button;

namespace {

// Open card titles of species 5 CARTAO (supplier 4, no bank of its own), due
// in the period unless told.
void cardTitle(double vlliq, const QVariant &rate, const QDate &due = QDate(2026, 3, 16), int moeda = 5)
{
    // The rate is a percentage, 2.5 meaning 2,50 %. The species goes into both moeda and
    // moedaorig, and settling later overwrites the first with 1.
    tests::exec(u"insert into contasreceber (vlliq, txadministrativa, moeda, moedaorig, dtfaturamento, "
                "dtvencimento, parcela, acertado, codcli) values (?, ?, ?, ?, '2026-03-01', ?, '1', 'S', 10)"_s,
                {vlliq, rate, moeda, QString::number(moeda), due});
}

QString summary(TfrmControleCartoes &w)
{
    return gridRows(w.DBGrid1).join(u"\n"_s);
}

// The highest key stands for the newest title only right after an insert, so callers ask for it
// before anything else is added.
qint64 lastTitle()
{
    return tests::scalar(u"select max(codrec) from contasreceber"_s).toLongLong();
}

} // namespace

// What the card companies still owe, and the settlement of what they paid.
class TestCartoes : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void resumoTruncaOLiquido_data();
    void resumoTruncaOLiquido();
    void resumoSemDatas();
    void listaDoCartao();
    void quitacao_data();
    void quitacao();
    void quitacaoRecusada_data();
    void quitacaoRecusada();
    void quitacaoDeTituloJaQuitado();
    void alterarVencimento();
};

void TestCartoes::init()
{
    tests::TestCase::init();
    cashfixture::registers();
    // An update of species 5, so the shared registers have to be created first. Of the species
    // added below, 6 has no supplier, 8 points to a supplier that is not registered, and 7 has
    // both a supplier and a bank of its own.
    tests::exec(u"update cadmoeda set codfornec = 4 where codmoeda = 5"_s);
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo, codfornec, codbanco) values "
                "(6, 'VISA', 'CC', null, 0), (7, 'MASTER', 'CC', 4, 1), (8, 'ELO', 'CC', 99, 0)"_s);
    // Bank 2 is what a card without its own bank falls back on, and account 9 is where the fee is
    // booked. Both show up in the rows quitacao expects.
    tests::exec(u"update cadparametos set bancorecebimentocartao = 2, contaadmcartao = 9"_s);
    tests::registered(tests::Register::Account, {9});
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
}

void TestCartoes::cleanup()
{
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestCartoes::resumoTruncaOLiquido_data()
{
    QTest::addColumn<QVariantList>("titles"); // gross, rate pairs of card 5
    QTest::addColumn<QString>("rows");
    // The net is the gross less the rate, cut at the cent and not rounded: 100 at 3.333 % leaves
    // 96.667, shown as 96,66. The rate's own column is a separate display and reads 3,33 %.
    QTest::newRow("taxa_2_5") << QVariantList{100.0, 2.5} << u"CARTAO|2,50 %|100,00|97,50"_s;
    QTest::newRow("trunca_sem_arredondar") << QVariantList{100.0, 3.333}
                                           << u"CARTAO|3,33 %|100,00|96,66"_s;
    QTest::newRow("taxa_zero") << QVariantList{59.99, 0.0} << u"CARTAO|0,00 %|59,99|59,99"_s;
    // truncated once over the sum: 33,33 x 0,97 three times is 96,9903
    QTest::newRow("soma_truncada_uma_vez") << QVariantList{33.33, 3.0, 33.33, 3.0, 33.33, 3.0}
                                           << u"CARTAO|3,00 %|99,99|96,99"_s;
    QTest::newRow("taxas_diferentes_em_linhas")
        << QVariantList{100.0, 2.5, 50.0, 4.0}
        << u"CARTAO|2,50 %|100,00|97,50\nCARTAO|4,00 %|50,00|48,00"_s;
}

void TestCartoes::resumoTruncaOLiquido()
{
    QFETCH(QVariantList, titles);
    QFETCH(QString, rows);
    // The list is flat, value then rate, so it is walked in steps of two.
    for (qsizetype i = 0; i < titles.size(); i += 2)
        cardTitle(titles[i].toDouble(), titles[i + 1]);
    // not owed by a card company: settled, cash, or due outside the period
    cardTitle(10, 1.0, QDate(2027, 1, 1));
    cardTitle(10, 1.0, QDate(2026, 3, 16), 1);
    cardTitle(10, 1.0);
    // Settles the title inserted just above. With the other two extra titles, it gives the summary
    // three reasons to leave a title out, each worth 10,00 and so visible in the total if it
    // slipped in.
    tests::exec(u"update contasreceber set dtquitacao = '2026-03-10' where codrec = ?"_s, {lastTitle()});
    TfrmControleCartoes w;
    w.show();
    // The period opens as the year ending on 16/03/2026. The titles expected in the summary fall
    // due on that last day, so the closing date counts as inside.
    QCOMPARE(w.edtPeriodo1->text(), u"16/03/2025"_s);
    QCOMPARE(w.edtPeriodo2->text(), u"16/03/2026"_s);
    QCOMPARE(summary(w), rows);
}

void TestCartoes::resumoSemDatas()
{
    cardTitle(100, 2.5);
    TfrmControleCartoes w;
    w.show();
    w.edtPeriodo1->clear();
    w.edtPeriodo2->clear();
    tests::dialogs().answer(Button::Ok);
    w.btnPesquisa->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Por favor, digite um valor válido para as datas"_s});
    // The refused field is marked by its background as well as by the message.
    QCOMPARE(w.edtPeriodo1->palette().color(QPalette::Base), QColor(Qt::cyan));

    // an empty summary opens no list
    tests::exec(u"delete from contasreceber"_s);
    // Valid dates are needed again for the search to run; it then finds no titles, and the double
    // click has no row to open.
    w.edtPeriodo1->setDate(QDate(2026, 1, 1));
    w.edtPeriodo2->setDate(QDate(2026, 12, 31));
    w.btnPesquisa->click();
    tests::dialogs().answer(Button::Ok);
    w.DBGrid1DblClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Não lançamentos a serem exibidos."_s});
}

// The list of either rate's row shows all the card's titles; the header keeps
// the figures of the summary row; overdue rows are red.
void TestCartoes::listaDoCartao()
{
    // Due six days before the period's end, this title counts as overdue, while the next one, due
    // on the 16th itself, does not. The third belongs to species 7 and must stay off the list.
    cardTitle(100, 2.5, QDate(2026, 3, 10));
    cardTitle(50, 4.0);
    cardTitle(70, 1.0, QDate(2026, 3, 16), 7);
    TfrmControleCartoes w;
    w.show();
    QStringList header, rows;
    // Both flags start at the opposite of what is expected, so the test fails if the handler never
    // runs.
    bool overdueRed = false, currentRed = true;
    tests::dialogs().onModal(u"TfrmRelLancCartao"_s, [&](QDialog *d) {
        auto *list = static_cast<TfrmRelLancCartao *>(d);
        header << list->lblCartao->text() << list->lblTotalBruto->text() << list->lblTaxa->text()
               << list->lblTotalLiquido->text() << list->edtPeriodo1->text();
        rows = gridRows(list->DBGrid2);
        auto *model = list->DBGrid2->model();
        overdueRed = model->index(0, 5).data(Qt::ForegroundRole).value<QBrush>().color() == QColor(Qt::red);
        currentRed = model->index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color() == QColor(Qt::red);
        return 0;
    });
    w.qryCartoes->First();
    QCOMPARE(w.qryCartoes->FieldByName(u"moeda"_s).AsString(), u"CARTAO"_s);
    w.DBGrid1DblClick();
    // The list holds 150,00 in titles, yet the header still shows 100,00 and 97,50: they come from
    // the summary row at 2,50 % that was opened, not from adding up the list.
    QCOMPARE(header, (QStringList{u"CARTAO"_s, u"100,00"_s, u"2,50"_s, u"97,50"_s, u"16/03/2025"_s}));
    QCOMPARE(rows, (QStringList{u"CARTAO|01/03/2026|10/03/2026|2,50 %|100,00|97,50"_s,
                                u"CARTAO|01/03/2026|16/03/2026|4,00 %|50,00|48,00"_s}));
    QVERIFY(overdueRed);
    QVERIFY(!currentRed);
}

void TestCartoes::quitacao_data()
{
    QTest::addColumn<int>("moeda");
    QTest::addColumn<double>("gross");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("title"); // dtquitacao|moeda|vlliq|vltotal|codbanco
    QTest::addColumn<QString>("fee");
    // Shared start of the fee's history text; the card's name follows it, so each row ends it with
    // its own species.
    const QString history = u"LANÇAMENTO REF. TAXA ADMINISTRATIVA DO CARTÃO DE CRÉDITO "_s;
    QTest::newRow("taxa_2_5_banco_do_parametro")
        << 5 << 100.0 << 2.5 << u"2026-03-18|1|100|100|2"_s
        << u"2026-03-18|2026-03-18|2026-03-18|2.5|2.5|1|"_s + history + u"CARTAO|9|S|7|MARIA|2|7|4"_s;
    // The fee is the gross less the truncated net: 100 - 96.66 = 3.34, although 3.333 alone would
    // round to 3.33. Net and fee therefore add up to the gross.
    QTest::newRow("trunca_a_taxa_sobe") << 5 << 100.0 << 3.333 << u"2026-03-18|1|100|100|2"_s
                                        << u"2026-03-18|2026-03-18|2026-03-18|3.34|3.34|1|"_s + history +
                                               u"CARTAO|9|S|7|MARIA|2|7|4"_s;
    // A rate of zero still books a payable, with a value of 0.
    QTest::newRow("taxa_zero") << 5 << 80.0 << 0.0 << u"2026-03-18|1|80|80|2"_s
                               << u"2026-03-18|2026-03-18|2026-03-18|0|0|1|"_s + history +
                                      u"CARTAO|9|S|7|MARIA|2|7|4"_s;
    // Species 7 has bank 1, which takes the place of bank 2 from the parameters in both the title
    // and the fee.
    QTest::newRow("banco_do_cartao") << 7 << 200.0 << 1.5 << u"2026-03-18|1|200|200|1"_s
                                     << u"2026-03-18|2026-03-18|2026-03-18|3|3|1|"_s + history +
                                            u"MASTER|9|S|7|MARIA|1|7|4"_s;
}

void TestCartoes::quitacao()
{
    QFETCH(int, moeda);
    QFETCH(double, gross);
    QFETCH(double, rate);
    QFETCH(QString, title);
    QFETCH(QString, fee);
    cardTitle(gross, rate, QDate(2026, 3, 16), moeda);
    const qint64 codrec = lastTitle();
    TfrmControleCartoes w;
    w.show();
    // Starts at -1 so that an empty list, 0, cannot be confused with a handler that never ran.
    int leftInList = -1;
    tests::dialogs().onModal(u"TfrmRelLancCartao"_s, [&](QDialog *d) {
        auto *list = static_cast<TfrmRelLancCartao *>(d);
        // The date is given with blanks around it, and the settlement must still accept it. These
        // answers are for boxes raised inside the list, in the order they come up: first the date,
        // then the confirmation.
        tests::dialogs().answerInput(u" 18/03/2026 "_s);
        tests::dialogs().answer(Button::Yes);
        list->QuitarLancamento1->trigger();
        leftInList = int(gridRows(list->DBGrid2).size());
        return 0;
    });
    w.DBGrid1DblClick();
    QCOMPARE(leftInList, 0); // settled: off the list
    QCOMPARE(gridRows(w.DBGrid1).size(), 0); // and off the summary
    // The value stays at the gross; the card's share appears only in the payable.
    QCOMPARE(tests::scalar(u"select concat_ws('|', dtquitacao, moeda, vlliq, vltotal, codbanco) "
                           "from contasreceber where codrec = ?"_s, {codrec}).toString(), title);
    // There is no where clause, as the table should hold this one fee. concat_ws skips NULL, so a
    // column left unfilled would shorten the string and fail the comparison.
    QCOMPARE(tests::scalar(u"select concat_ws('|', dtlancamento, dtvencimento, dtpagamento, valor, vlpago, "
                           "moeda, historico, codconta, quitado, codusur, nomeusur, codbanco, codusurbaixa, "
                           "codfornec) from contaspagar"_s).toString(), fee);
    // A fee of 3,333 % is booked at the cent, as is every money figure of the settlement.
    QCOMPARE(tests::fractionsOfCent(), QStringList());
}

void TestCartoes::quitacaoRecusada_data()
{
    QTest::addColumn<int>("moeda");
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("refusal"); // empty: ends without a box
    // An empty answer and a date short of ten characters are turned down before the confirmation.
    // The supplier is looked up only after a Yes, so those two rows need confirm set.
    QTest::newRow("data_vazia") << 5 << QString() << false << u"Data informada inválida ou nula."_s;
    QTest::newRow("data_curta") << 5 << u"1/3/2026"_s << false << u"Data informada inválida ou nula."_s;
    QTest::newRow("resposta_nao") << 5 << u"18/03/2026"_s << false << QString();
    QTest::newRow("cartao_sem_fornecedor")
        << 6 << u"18/03/2026"_s << true
        << u"Não foi encontrado o fornecedor desta moeda. Por favor, verifique no cadastro desta moeda."_s;
    QTest::newRow("fornecedor_inexistente")
        << 8 << u"18/03/2026"_s << true
        << u"Não foi encontrado o fornecedor desta moeda. Por favor, verifique no cadastro desta moeda."_s;
}

void TestCartoes::quitacaoRecusada()
{
    QFETCH(int, moeda);
    QFETCH(QString, date);
    QFETCH(bool, confirm);
    QFETCH(QString, refusal);
    cardTitle(100, 2.5, QDate(2026, 3, 16), moeda);
    TfrmRelLancCartao list;
    // The list is given its card and period by hand, before it is shown, so the summary form is
    // not needed.
    list.prepare(CardOfSummary{moeda, u"X"_s, u"01/01/2026"_s, u"31/12/2026"_s, {}, {}, {}});
    list.show();
    tests::dialogs().answerInput(date);
    // The confirmation comes up only for a date of full length, dd/mm/yyyy. The answer is queued
    // under the same condition, so that none is left over in the other rows.
    if (date.size() == 10)
        tests::dialogs().answer(confirm ? Button::Yes : Button::No);
    if (!refusal.isEmpty())
        tests::dialogs().answer(Button::Ok);
    list.QuitarLancamento1->trigger();
    QStringList boxes = tests::dialogs().takeTexts();
    // The question itself is taken out, leaving only a refusal to compare; after a No, nothing may
    // remain.
    boxes.removeAll(u"Deseja relamente baixar esse lançamento?"_s);
    QCOMPARE(boxes, refusal.isEmpty() ? QStringList{} : QStringList{refusal});
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber where dtquitacao is null"_s).toInt(), 1);
    QCOMPARE(tests::scalar(u"select count(*) from contaspagar"_s).toInt(), 0);
}

// Two workstations on one title: the second finds it settled and books no
// second fee.
void TestCartoes::quitacaoDeTituloJaQuitado()
{
    cardTitle(100, 2.5);
    const qint64 codrec = lastTitle();
    // An empty result means the title was settled; otherwise it holds the message for the user.
    // The second call tries another date, so the final check on the 18th also proves that the
    // first settlement was not overwritten.
    QVERIFY(!finance::cards::settleCardTitle(platform::sql::RowAsRead::byKey(u"contasreceber"_s, u"codrec"_s, codrec), QDate(2026, 3, 18)));
    const auto again = finance::cards::settleCardTitle(platform::sql::RowAsRead::byKey(u"contasreceber"_s, u"codrec"_s, codrec), QDate(2026, 3, 19));
    QCOMPARE(again.value_or(QString()), u"Este lançamento já foi baixado ou excluído por outro usuário."_s);
    QCOMPARE(tests::scalar(u"select count(*) from contaspagar"_s).toInt(), 1);
    QCOMPARE(tests::scalar(u"select dtquitacao from contasreceber"_s).toDate(), QDate(2026, 3, 18));
}

void TestCartoes::alterarVencimento()
{
    cardTitle(100, 2.5);
    cardTitle(60, 2.5, QDate(2026, 3, 25));
    TfrmRelLancCartao list;
    list.prepare(CardOfSummary{5, u"CARTAO"_s, u"01/01/2026"_s, u"31/12/2026"_s, {}, {}, {}});
    list.show();
    QVERIFY(!list.pnlVencimento->isVisible());
    // Moves to the title due on 25 March, so the panel must open with the current row's date and
    // not the first one's.
    list.qryCartoesDetalhes->Last();
    list.DBGrid2DblClick();
    QVERIFY(list.pnlVencimento->isVisible());
    QCOMPARE(list.edtVencimento->text(), u"25/03/2026"_s);
    // The new date falls before the other title's 16 March, which could change the order of the
    // list. The last check, on the value 60, makes sure the cursor stays on the edited title.
    list.edtVencimento->setDate(QDate(2026, 3, 12));
    list.Button1->click();
    QVERIFY(!list.pnlVencimento->isVisible());
    // Ordering by key shows which title holds which date: the first is untouched and only the
    // second has moved.
    QCOMPARE(tests::scalar(u"select group_concat(dtvencimento order by codrec) from contasreceber"_s).toString(),
             u"2026-03-16,2026-03-12"_s);
    QCOMPARE(list.qryCartoesDetalhes->FieldByName(u"vlliq"_s).AsFloat(), 60.0); // still on it
}

TARVELO_TEST_MAIN(TestCartoes)
#include "tst_cartoes.moc"
