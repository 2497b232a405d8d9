/*
 * Checks the percentage change of sale prices, through the TfrmModificacaoMassa window and through
 * massprice::apply() directly. init() loads products of several reference prefixes with known
 * prices and costs; a test runs the change and compares prices, margins and the LogPrecos history
 * as joined strings. Further tests cover what happens around the change: refused input, a failure
 * midway, a repeated commit, row locks and a product screen left open. Dialog answers are queued
 * in the order the window asks for them, before the button is clicked.
 */
#include "app/logincontext.h"
#include "platform/connection.h"
#include "platform/numbers/clock.h"
#include "registers/products/massprice.h"
#include "registers/products/tfrmcustos.h"
#include "registers/products/tfrmmodificacaomassa.h"
#include "tests/support/refusedcommits.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

// Reference, purchase, accessory price and cost, gross price and cost.
void massProduct(int code, const char *reference, const QVariant &punit, const QVariant &pcusto,
                 const QVariant &prbruto = 0, const QVariant &prcustobruto = 0)
{
    // The purchase price is ten times the code, so a history row shows which product it came from.
    // Both margins start at 1, which marks a row the change did not touch. Odd codes are out of
    // line, yet the expected results change them too, so foradelinha does not exempt a product.
    tests::exec(QStringLiteral("insert into cadprod (codprod, Referencia, descricao, pcompra, "
                               "punit, pcusto, PRBRUTO, PRCUSTOBRUTO, perlucro, MARGELUCROBRUTO, "
                               "foradelinha) values (?, ?, ?, ?, ?, ?, ?, ?, 1, 1, ?)"),
                {code, QString::fromLatin1(reference),
                 QStringLiteral("PRODUTO %1").arg(code), code * 10, punit, pcusto, prbruto,
                 prcustobruto, code % 2 ? QStringLiteral("S") : QStringLiteral("N")});
}

// Every product as "reference price margin" of the column pair asked.
QString pricesOf(const char *price, const char *margin)
{
    // The column names go into the SQL text, since a placeholder can only stand for a value.
    // Without coalesce, concat_ws would drop a null and an unset price could not be told from a
    // missing column. Ordering by codprod keeps the string stable.
    return tests::scalar(QStringLiteral("select group_concat(concat_ws(' ', Referencia, "
                                        "coalesce(%1, 'null'), coalesce(%2, 'null')) "
                                        "order by codprod separator ', ') from cadprod")
                             .arg(QString::fromLatin1(price), QString::fromLatin1(margin)))
        .toString();
}

// One entry per history row: product, purchase and old price in the accessory columns, the same
// for the gross columns, then date, time and user. A dash marks a column left null. With no rows
// group_concat gives null, which reads as an empty string.
QString historyRows()
{
    return tests::scalar(QStringLiteral(
                             "select group_concat(concat_ws(' ', CodProd, "
                             "coalesce(AcessorioCompra, '-'), coalesce(Acessorio, '-'), "
                             "coalesce(BrutoCompra, '-'), coalesce(Bruto, '-'), DtPreco, "
                             "HrPreco, CodUsur, Usuario) order by CodProd separator ', ') "
                             "from LogPrecos"))
        .toString();
}

// Enters the percentage, picks the family and starts the change. The click runs the whole change
// with its dialogs, so the answers have to be queued before this is called.
void run(TfrmModificacaoMassa &w, const QString &percent, int choice)
{
    type(w.edtSubTotal, percent);
    Q_EMIT w.edtSubTotal->editingFinished();
    w.ComboBox1->setCurrentIndex(choice);
    w.brnMassa->click();
}

} // namespace

class TestModificacaoMassa : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void familyPricesChangeWithTheirHistory_data();
    void familyPricesChangeWithTheirHistory();
    void refusals_data();
    void refusals();
    void failureChangesNoPrice();
    void progressNamesTheProductEveryStep();
    void refusedCommitRunsTheChangeOnce();
    void locksOnlyTheFamilysRows_data();
    void locksOnlyTheFamilysRows();
    void productScreenOpenShowsTheNewPrices_data();
    void productScreenOpenShowsTheNewPrices();
    void productBeingEditedKeepsWhatWasTyped();
};

void TestModificacaoMassa::init()
{
    tests::TestCase::init();
    // User 7, MARIA, is what the expected history rows end with.
    CurrentUserCode = QStringLiteral("7");
    CurrentLogin = QStringLiteral("MARIA");
    CurrentProfileCode = QStringLiteral("1");
    // Removed before each test as well as after it, since a trigger left by an interrupted run
    // would make every update of product 5 fail.
    tests::exec(QStringLiteral("drop trigger if exists tst_falha_preco"));
    tests::truncate({QStringLiteral("cadprod"), QStringLiteral("LogPrecos")});
    massProduct(1, "AN0001", 0, 0, 123.45, 100);
    massProduct(2, "AC0001", 30, 20);
    massProduct(3, "PB0001", 50, 0);
    massProduct(4, "DV0001", 10, 8);
    massProduct(5, "GP0001", 0, 0, QVariant(), 50); // a gross price never set
    massProduct(6, "ZZ0001", 40, 20, 40, 20);
    // The accessory family's other prefixes.
    massProduct(8, "KT0001", 20, 10);
    massProduct(9, "FV0001", 100, 50);
    massProduct(10, "PQ0001", 5, 4);
}

void TestModificacaoMassa::cleanup()
{
    // Dropped before the base class cleans up, so that the trigger is gone whatever follows.
    tests::exec(QStringLiteral("drop trigger if exists tst_falha_preco"));
    tests::TestCase::cleanup();
}

void TestModificacaoMassa::familyPricesChangeWithTheirHistory_data()
{
    QTest::addColumn<QString>("percent");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("prices"); // punit perlucro, or PRBRUTO MARGELUCROBRUTO
    QTest::addColumn<QString>("history");
    // Day and time are taken while the data table is built, before the change runs. The history is
    // compared to the second, so the clock must not advance between the two.
    const QString day = platform::Clock::now().date().toString(Qt::ISODate);
    const QString time = platform::Clock::now().time().toString(QStringLiteral("HH:mm:ss"));
    const QString who = QStringLiteral(" %1 %2 7 MARIA").arg(day, time);
    // Choice 1 changes the gross prices of AN and GP. 123.45 plus 10 % is 135.795, rounded to
    // 135.8, which over the cost of 100 is a margin of 35.8. The unset price of GP0001 stays null
    // and so does its margin, but the product still gets a history row.
    QTest::newRow("bruto_mais_10")
        << "10" << 1
        << "AN0001 135.8 35.8, AC0001 0 1, PB0001 0 1, DV0001 0 1, GP0001 null null, ZZ0001 40 1, "
           "KT0001 0 1, FV0001 0 1, PQ0001 0 1"
        << QStringLiteral("1 - - 10 123.45%1, 5 - - 50 -%1").arg(who);
    // Choice 0 covers AC, PB, KT, FV and PQ and works on punit. For AC0001, 30 less 10 % is 27,
    // and over the cost of 20 the margin is 35. PB0001 has cost 0, so its margin becomes null
    // instead of a division by zero.
    QTest::newRow("acessorio_menos_10")
        << "-10" << 0
        << "AN0001 0 1, AC0001 27 35, PB0001 45 null, DV0001 10 1, GP0001 0 1, ZZ0001 40 1, "
           "KT0001 18 80, FV0001 90 80, PQ0001 4.5 12.5"
        << QStringLiteral("2 20 30 - -%1, 3 30 50 - -%1, 8 80 20 - -%1, 9 90 100 - -%1, 10 100 5 - -%1")
               .arg(who);
    // A margin of 40,625 % is rounded on the exact figure, half away from zero.
    QTest::newRow("diversos_so_dv")
        << "12,5" << 2
        << "AN0001 0 1, AC0001 30 1, PB0001 50 1, DV0001 11.25 40.63, GP0001 0 1, ZZ0001 40 1, "
           "KT0001 20 1, FV0001 100 1, PQ0001 5 1"
        << QStringLiteral("4 40 10 - -%1").arg(who);
}

void TestModificacaoMassa::familyPricesChangeWithTheirHistory()
{
    QFETCH(QString, percent);
    QFETCH(int, choice);
    QFETCH(QString, prices);
    QFETCH(QString, history);
    TfrmModificacaoMassa w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Aumento de Preços de Venda em Percentual"));
    // Yes answers the question, Ok the message at the end; the order of the queue has to follow
    // the order of the dialogs.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    run(w, percent, choice);
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{QStringLiteral("Recalcular Preço"),
                          QStringLiteral("Acréscimo feito com sucesso")}));
    if (choice == 1)
        QCOMPARE(pricesOf("PRBRUTO", "MARGELUCROBRUTO"), prices);
    else
        QCOMPARE(pricesOf("punit", "perlucro"), prices);
    QCOMPARE(historyRows(), history);
    // The entries hold no comma of their own, as SQL writes decimals with a point, so the
    // separators plus one give the number of products changed.
    const int changed = int(history.count(u',') + 1);
    QCOMPARE(w.Label3->text(), QStringLiteral("%1/%1").arg(changed));
    QCOMPARE(w.Gauge1->value(), changed);
    QCOMPARE(w.Gauge1->maximum(), changed);
}

void TestModificacaoMassa::refusals_data()
{
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("answer"); // to "Recalcular Preço"; Ok when not asked
    QTest::addColumn<QStringList>("told");
    QTest::newRow("percentual_zero") << "0" << "1" << int(Button::Ok)
                                     << QStringList{QStringLiteral("Informe um percentual válido")};
    // A percentage reads as every figure, to the hundredth; one that does not
    // is refused as it stands (it was once 0, or rounded without a word).
    QTest::newRow("texto_nao_numerico") << "abc" << "1" << int(Button::Ok)
                                        << QStringList{QStringLiteral("'abc' não é um valor numérico válido")};
    QTest::newRow("casas_demais") << "12,345" << "1" << int(Button::Ok)
                                  << QStringList{QStringLiteral("'12,345' não é um valor válido: informe o valor com "
                                                                "até duas casas decimais.")};
    // A cut of 100 % or more would leave every price of the family at zero or
    // below, where no later percentage could bring it back.
    const QStringList belowZero{
        QStringLiteral("Um percentual de -100 ou menos zeraria os preços: informe um percentual maior que -100.")};
    QTest::newRow("menos_cem") << "-100" << "1" << int(Button::Ok) << belowZero;
    QTest::newRow("menos_cento_e_cinquenta") << "-150" << "1" << int(Button::Ok) << belowZero;
    // Here the percentage is accepted, so the question comes; No ends it with no second message.
    QTest::newRow("nao_recalcula") << "10" << "1" << int(Button::No)
                                   << QStringList{QStringLiteral("Recalcular Preço")};
    // With another profile no dialog may appear at all, and -1 tells the test to queue no answer.
    QTest::newRow("outro_perfil") << "10" << "2" << -1 << QStringList();
}

void TestModificacaoMassa::refusals()
{
    QFETCH(QString, percent);
    QFETCH(QString, profile);
    QFETCH(int, answer);
    QFETCH(QStringList, told);
    CurrentProfileCode = profile;
    // The second argument is a price here and not a margin: one string watches both price columns,
    // whichever family is picked.
    const QString before = pricesOf("punit", "PRBRUTO");
    TfrmModificacaoMassa w;
    if (answer >= 0)
        tests::dialogs().answer(static_cast<Button>(answer));
    w.edtSubTotal->setText(percent);
    w.ComboBox1->setCurrentIndex(1);
    QCOMPARE(w.brnMassa->isEnabled(), profile == u"1");
    // Calls the handler itself, because click() does nothing on a disabled button; the handler has
    // to refuse the other profile on its own.
    platform::guarded([&] { w.brnMassaClick(); });
    QCOMPARE(tests::dialogs().takeTexts(), told);
    QCOMPARE(pricesOf("punit", "PRBRUTO"), before);
    QCOMPARE(historyRows(), QString());
}

void TestModificacaoMassa::failureChangesNoPrice()
{
    // The last product of the family fails after the others were changed.
    tests::exec(QStringLiteral("create trigger tst_falha_preco before update on cadprod for each "
                               "row begin if new.codprod = 5 then signal sqlstate '45000' set "
                               "message_text = 'disco cheio'; end if; end"));
    // Taken after the trigger exists but before the change, and compared again at the end: product
    // 1 comes before product 5, so its new price and history row must be undone together with the
    // failed one.
    const QString before = pricesOf("PRBRUTO", "MARGELUCROBRUTO");
    TfrmModificacaoMassa w;
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    run(w, QStringLiteral("10"), 1);
    const QStringList told = tests::dialogs().takeTexts();
    // The question and the error, and no message of success between or after them.
    QCOMPARE(told.size(), 2);
    QVERIFY2(told.last().contains(QStringLiteral("disco cheio")), qPrintable(told.last()));
    QCOMPARE(pricesOf("PRBRUTO", "MARGELUCROBRUTO"), before);
    QCOMPARE(historyRows(), QString());
    // The button must be usable again after an error, so the user can retry.
    QVERIFY(w.brnMassa->isEnabled());
}

// On a catalogue of hundreds the progress moves every hundred products and
// names the product being changed, not once at the end.
void TestModificacaoMassa::progressNamesTheProductEveryStep()
{
    tests::exec(QStringLiteral("delete from cadprod"));
    // seq_1_to_250 is a virtual table of MariaDB's sequence engine that yields the numbers 1 to
    // 250, so this test needs that server.
    tests::exec(QStringLiteral("insert into cadprod (codprod, Referencia, descricao, punit, pcusto) "
                               "select seq, concat('AC', lpad(seq, 4, '0')), concat('PRODUTO ', seq), 10, 5 "
                               "from seq_1_to_250"));
    QStringList steps;
    // Only the percentage is set. The steps below count all 250 AC products, so the default family
    // has to be the accessories.
    massprice::Change change;
    change.percent = 10;
    massprice::apply(*platform::Connection::defaultConnection(), change,
                     [&steps](const massprice::Progress &p) {
                         steps << QStringLiteral("%1/%2 %3").arg(p.done).arg(p.total).arg(p.product);
                     });
    // done counts the finished products while the name is that of the next one: after 100 comes
    // PRODUTO 101. At the end there is no next product, so the last report names the 250th.
    QCOMPARE(steps, (QStringList{u"0/250 PRODUTO 1"_qs, u"100/250 PRODUTO 101"_qs,
                                 u"200/250 PRODUTO 201"_qs, u"250/250 PRODUTO 250"_qs}));
    // The window runs a second change over the same rows; its labels must end on the last report.
    TfrmModificacaoMassa w;
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    run(w, QStringLiteral("10"), 0);
    tests::dialogs().take();
    QCOMPARE(w.Label3->text(), QStringLiteral("250/250"));
    QCOMPARE(w.DBText1->text(), QStringLiteral("PRODUTO 250"));
}

// The server refuses the change's commit for a conflict with another
// workstation: the whole change runs again unseen, and each price is raised
// once, with one history row.
void TestModificacaoMassa::refusedCommitRunsTheChangeOnce()
{
    TfrmModificacaoMassa w;
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    {
        // Refuses the first commit only. The block ends the object before the results are read, so
        // the checks below run on a connection that behaves normally.
        const tests::RefusedCommits refused(1);
        run(w, QStringLiteral("10"), 1);
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{QStringLiteral("Recalcular Preço"),
                          QStringLiteral("Acréscimo feito com sucesso")}));
    // A second run on top of the first would have given 135.8 plus 10 %, or 149.38, and four
    // history rows instead of two.
    QCOMPARE(pricesOf("PRBRUTO", "MARGELUCROBRUTO"),
             u"AN0001 135.8 35.8, AC0001 0 1, PB0001 0 1, DV0001 0 1, GP0001 null null, "
             "ZZ0001 40 1, KT0001 0 1, FV0001 0 1, PQ0001 0 1"_s);
    QCOMPARE(tests::scalar(u"select count(*) from LogPrecos"_s).toInt(), 2);
    QCOMPARE(w.Label3->text(), u"2/2"_s);
}

void TestModificacaoMassa::locksOnlyTheFamilysRows_data()
{
    QTest::addColumn<int>("product");
    // True when the sale must be held up by the locks of the running change.
    QTest::addColumn<bool>("waits");
    QTest::newRow("outra_familia") << 6 << false;
    // InnoDB can lock the first record past a range it reads, so the product right after the AC
    // references is the one most easily caught by mistake.
    QTest::newRow("vizinha_da_familia_na_referencia") << 7 << false;
    QTest::newRow("da_familia") << 2 << true;
}

// While the accessories' prices change, a sale at another workstation lowers
// a product's stock: it waits only for a product of the family.
void TestModificacaoMassa::locksOnlyTheFamilysRows()
{
    QFETCH(int, product);
    QFETCH(bool, waits);
    massProduct(7, "AD0001", 15, 10); // the next reference after the family's "AC"
    QString sale;
    bool sold = false;
    massprice::Change change;
    change.percent = 10;
    massprice::apply(*platform::Connection::defaultConnection(), change, [&](const massprice::Progress &) {
        // The callback is called more than once; only its first call makes the sale, while the
        // transaction of the change is still open.
        if (std::exchange(sold, true))
            return;
        tests::OtherWorkstation other([product](platform::Connection &c, tests::OtherWorkstation &) {
            // The change waits inside this callback until the sale has finished, and the sale may
            // be waiting for the change's lock. The limit of one second ends that wait with an
            // error instead of leaving both standing for the server's default time.
            c.execute(u"set session innodb_lock_wait_timeout = 1"_s, {});
            c.execute(u"update cadprod set qtestoque = qtestoque - 1 where codprod = ?"_s, {product});
        });
        sale = other.finish();
    });
    QVERIFY(sold);
    // The text is the sale's error, so it has to be empty when no wait is expected and filled when
    // the lock held it up.
    QVERIFY2(sale.isEmpty() != waits, qPrintable(sale));
    // A sale that went through takes the stock from 0 to -1; one that timed out leaves it at 0.
    QCOMPARE(tests::scalar(u"select qtestoque from cadprod where codprod = ?"_s, {product}).toDouble(),
             waits ? 0.0 : -1.0);
    // Entries 1 and 2, counted from zero, are AC0001 and PB0001. The change must complete either
    // way: 30 becomes 33, a margin of 65 over the cost of 20.
    QCOMPARE(pricesOf("punit", "perlucro").section(u", "_s, 1, 2), u"AC0001 33 65, PB0001 55 null"_s);
}

// The product screen left open behind the change lets its product go before
// the prices change, and shows it again at the new price when the change's
// window is left: found again by the reference typed for "PROCURAR", or,
// with none, the product it showed.
void TestModificacaoMassa::productScreenOpenShowsTheNewPrices_data()
{
    QTest::addColumn<bool>("byReference");
    QTest::newRow("referência digitada") << true;
    QTest::newRow("sem referência") << false;
}

void TestModificacaoMassa::productScreenOpenShowsTheNewPrices()
{
    QFETCH(bool, byReference);
    TfrmCustos custos;
    custos.show();
    type(custos.edtRefConf, u"AN0001"_s);
    QTest::mouseClick(custos.BitBtn1, Qt::LeftButton);
    // Emptied after the product was found, so the screen still shows it but has no typed reference
    // to search by.
    if (!byReference)
        type(custos.edtRefConf, QString());
    QCOMPARE(custos.edtPrBruto->text(), u"123,45"_s);

    TfrmModificacaoMassa w;
    w.show();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    run(w, u"10"_s, 1);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList({u"Recalcular Preço"_s, u"Acréscimo feito com sucesso"_s}));
    QCOMPARE(tests::scalar(u"select PRBRUTO from cadprod where codprod = 1"_s).toDouble(), 135.8);
    // The dataset is closed at this point: the prices have changed, but the product is loaded
    // again only when the window is left.
    QVERIFY(!custos.tblCadProd->Active());

    QTest::mouseClick(w.btnSair, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{});
    QVERIFY(custos.tblCadProd->Active());
    // Checked by code as well as by price, so that reopening on another product does not pass.
    QCOMPARE(custos.tblCadProd->FieldByName(u"codprod"_s).AsInteger(), 1);
    QCOMPARE(custos.edtPrBruto->text(), u"135,80"_s);
}

// A product being edited on the open screen is not let go without the
// clerk's word: asked to save it first, "Cancelar" keeps what he typed, and
// the change waits, nothing written.
void TestModificacaoMassa::productBeingEditedKeepsWhatWasTyped()
{
    TfrmCustos custos;
    custos.show();
    type(custos.edtRefConf, u"AN0001"_s);
    QTest::mouseClick(custos.BitBtn1, Qt::LeftButton);
    QTest::mouseClick(custos.btnAlterar, Qt::LeftButton);
    type(custos.edtDescricao, u"ANEL NOVO"_s);
    const QString before = pricesOf("PRBRUTO", "MARGELUCROBRUTO");

    TfrmModificacaoMassa w;
    w.show();
    // Yes starts the change, and Cancel answers the product screen's question about saving, which
    // has to come before the first price is written.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Cancel);
    run(w, u"10"_s, 1);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList({u"Recalcular Preço"_s, u"O produto atual tem alterações não salvas. Deseja salvá-las?"_s}));
    QCOMPARE(pricesOf("PRBRUTO", "MARGELUCROBRUTO"), before);
    QCOMPARE(historyRows(), QString());
    // The save button still enabled shows that the product remains in editing.
    QVERIFY(custos.btnSalvar->isEnabled());
    QCOMPARE(custos.edtDescricao->text(), u"ANEL NOVO"_s);

    // Leaving the window reloads the product when the change had closed it. Here it was never
    // closed, so a reload would throw away the typed description.
    QTest::mouseClick(w.btnSair, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{});
    QCOMPARE(custos.edtDescricao->text(), u"ANEL NOVO"_s);
    QVERIFY(custos.btnSalvar->isEnabled());
}

TARVELO_TEST_MAIN(TestModificacaoMassa)

#include "tst_modificacaomassa.moc"
