/*
 * Exercises changing the customer of an order that waits for billing, from the cash desk's popup
 * down to the database rows. seedOrder() lays down two orders of one customer before each test,
 * fromCashDesk() opens the dialog on order 500 and hands it to the test's callback, and orders()
 * turns the order tables into one text to compare. The outcomes covered are a change accepted,
 * declined, overtaken by another workstation, and committed only at the second try.
 */
#include "tests/support/widgets.h"
#include "tests/support/refusedcommits.h"

#include "app/logincontext.h"
#include "finance/cashdesk/billing.h"
#include "finance/cashdesk/tfrmfaturamento.h"
#include "sales/orders/ordercancellation.h"
#include "sales/orders/tfrmalteracliente.h"

#include <QAction>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

// Order 500 of ANA waits for billing at the cash desk.
void seedOrder()
{
    // Emptied first, so that the fixed keys can be inserted again and no receivable of an earlier
    // test is counted.
    tests::truncate({u"pedido"_s, u"pedidoitens"_s, u"cadcliente"_s, u"contasreceber"_s, u"cadmoeda"_s,
                     u"credcli"_s, u"pedidotroca"_s, u"extratoitens"_s, u"cadprod"_s});
    tests::exec(u"update cadparametos set VerEstoque = 'S', moedadinheiro = 1"_s);
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo) values (1, 'DINHEIRO', 'D'), "
                u"(4, 'BORDERO', 'BD')"_s);
    // BRUNO has a lower code than BRENDA but sorts after her, which tells order by name from order
    // by code. BRITO is a second word, which tells a match at the start of the name from one
    // anywhere.
    tests::exec(u"insert into cadcliente (codcli, cliente, ContaCorrente) values "
                u"(10, 'ANA SILVA', 'N'), (11, 'BRUNO COSTA', 'N'), (12, 'BRENDA LIMA', 'N'), "
                u"(13, 'CARLOS BRITO', 'N')"_s);
    // Order 501 has the same customer, to catch a change that goes by customer instead of by
    // order.
    tests::exec(u"insert into pedido (numped, codcli, cliente, dtpedido, vlliquido, Estatistica, status, "
                u"tipopedido) values (500, 10, 'ANA SILVA', '2026-03-16', 100, 'S', 'V', 'V'), "
                u"(501, 10, 'ANA SILVA', '2026-03-16', 40, 'S', 'V', 'V')"_s);
    tests::registered(tests::Register::Product, {1, 2});
    tests::exec(u"insert into pedidoitens (numped, codcli, codprod, qt) values "
                u"(500, 10, 1, 2), (500, 10, 2, 1), (501, 10, 1, 1)"_s);
}

// Every column of the orders and their lines, as text.
QString orders()
{
    // concat_ws skips nulls, so the dtfatura of an unbilled order becomes '-' to keep its place in
    // the text.
    return tests::scalar(u"select group_concat(concat_ws('/', numped, codcli, cliente, vlliquido, "
                         u"ifnull(dtfatura, '-'), Estatistica, status, tipopedido) order by numped) from pedido"_s)
               .toString() +
           u" "_s +
           tests::scalar(u"select group_concat(concat_ws('/', numped, codcli, codprod, qt) order by coditem) "
                         u"from pedidoitens"_s)
               .toString();
}

// Opens the dialog from the cash desk's popup on order 500 and lets `use` work it.
void fromCashDesk(TfrmFaturamento &desk, const std::function<void(TfrmAlteraCliente &)> &use)
{
    // The dialog works on the order the desk stands on. A failed check returns from this helper
    // alone: the dialog stays shut and the calling test goes on.
    QVERIFY(desk.qryFaturar->Locate(u"numped"_s, 500));
    // Holding use by reference works because trigger() runs the dialog to its end before this
    // function returns.
    tests::dialogs().onModal(u"TfrmAlteraCliente"_s, [&use](QDialog *d) {
        use(*static_cast<TfrmAlteraCliente *>(d));
        return 0;
    });
    desk.AlterarCliente1->trigger();
}

} // namespace

class TestAlteraCliente : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void changedOrderIsBilledToTheNewCustomer();
    void noAndSairChangeNothing();
    void orderChangedMeanwhileKeepsItsCustomer_data();
    void orderChangedMeanwhileKeepsItsCustomer();
    void refusedCommitChangesOnceUnseen();
};

void TestAlteraCliente::init()
{
    TestCase::init();
    seedOrder();
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
}

void TestAlteraCliente::changedOrderIsBilledToTheNewCustomer()
{
    TfrmFaturamento desk;
    fromCashDesk(desk, [](TfrmAlteraCliente &d) {
        QCOMPARE(d.windowTitle(), u"Altera Cliente"_s);
        QCOMPARE(gridRows(d.DBGrid1), (QStringList{u"10|ANA SILVA"_s, u"12|BRENDA LIMA"_s, u"11|BRUNO COSTA"_s,
                                                   u"13|CARLOS BRITO"_s}));
        // Case does not matter, but the text must begin the name: CARLOS BRITO drops out.
        type(d.searchEdit, u"br"_s);
        QCOMPARE(gridRows(d.DBGrid1), (QStringList{u"12|BRENDA LIMA"_s, u"11|BRUNO COSTA"_s}));
        // The answer is laid ready first, since the question comes up while the key press is
        // handled. Return takes the row the filtered grid stands on, BRENDA with code 12.
        tests::dialogs().answer(Button::Yes);
        QTest::keyClick(d.DBGrid1, Qt::Key_Return);
        QVERIFY(!d.isVisible());
    });
    // The record holds more than message boxes, so the rest is dropped; the size is checked before
    // asked[0] is read.
    QList<tests::RecordedDialog> asked = tests::dialogs().take();
    asked.removeIf([](const tests::RecordedDialog &d) { return d.kind != tests::RecordedDialog::Kind::Box; });
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].text, u"Deseja alterar o cliente deste pedido?"_s);
    QCOMPARE(asked[0].title, u"Atenção"_s);
    QCOMPARE(asked[0].icon, platform::Icon::Warning);
    QCOMPARE(asked[0].buttons, Button::Yes | Button::No);
    // Only the customer code changes, of the order and of its lines; the
    // other order of the customer stays hers.
    QCOMPARE(orders(), u"500/12/ANA SILVA/100/-/S/V/V,501/10/ANA SILVA/40/-/S/V/V "
                       u"500/12/1/2,500/12/2/1,501/10/1/1"_s);
    // The cash desk shows it under the new name, on the order.
    QCOMPARE(desk.qryFaturar->FieldByName(u"numped"_s).AsInteger(), 500);
    // The order's own cliente column still says ANA SILVA, so this name is found through the new
    // codcli, in data read again after the change.
    QCOMPARE(desk.qryFaturar->FieldByName(u"cliente"_s).AsString(), u"BRENDA LIMA"_s);
    QCOMPARE(finance::cashdesk::billOrder(500), finance::cashdesk::BillingOutcome::Billed);
    QCOMPARE(tests::scalar(u"select concat_ws('/', codcli, parcela, vlliq) from contasreceber where numped = 500"_s)
                 .toString(),
             u"12/0/100"_s);
}

void TestAlteraCliente::noAndSairChangeNothing()
{
    const QString before = orders();
    TfrmFaturamento desk;
    fromCashDesk(desk, [](TfrmAlteraCliente &d) {
        // With an empty list there would be no row to pick and the unchanged orders would prove
        // little.
        QVERIFY(d.DBGrid1->model()->rowCount() > 0);
        // No leaves the dialog open on its list.
        tests::dialogs().answer(Button::No);
        d.pick();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja alterar o cliente deste pedido?"_s});
        d.exitButton->click();
    });
    QCOMPARE(orders(), before);
}

// Another workstation billed, cancelled (with its invoice: withdrawn) or
// deleted the order between the list and the choice: the order keeps its
// customer and nothing is billed to anyone, and the clerk is told which.
void TestAlteraCliente::orderChangedMeanwhileKeepsItsCustomer_data()
{
    // Here titles holds the customer codes expected in contasreceber: 10 where the order was
    // billed before the choice, none where it was cancelled or deleted.
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("titles");
    QTest::newRow("faturado") << u"faturado"_s << TfrmAlteraCliente::kBilled << u"10"_s;
    QTest::newRow("cancelado_com_nota") << u"cancelado"_s << TfrmAlteraCliente::kWithdrawn << QString();
    QTest::newRow("excluido") << u"excluido"_s << TfrmAlteraCliente::kDeleted << QString();
}

void TestAlteraCliente::orderChangedMeanwhileKeepsItsCustomer()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, told);
    QFETCH(QString, titles);
    TfrmFaturamento desk;
    fromCashDesk(desk, [&](TfrmAlteraCliente &d) {
        // The change runs inside the open dialog, after its list was loaded and before pick(), so
        // the dialog's view of the order is out of date.
        if (meanwhile == u"faturado") {
            QCOMPARE(finance::cashdesk::billOrder(500), finance::cashdesk::BillingOutcome::Billed);
        } else {
            // The invoice date decides what the same cancelOrder() call does: with it the order
            // stays as withdrawn, without it the order and its lines are deleted.
            if (meanwhile == u"cancelado")
                tests::exec(u"update pedido set emissaonf = '2026-03-16' where numped = 500"_s);
            QCOMPARE(ordercancellation::cancelOrder(500, true),
                     meanwhile == u"cancelado" ? ordercancellation::Outcome::Withdrawn
                                              : ordercancellation::Outcome::Deleted);
        }
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        QVERIFY(d.query()->Locate(u"codcli"_s, 13));
        d.pick();
    });
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{u"Deseja alterar o cliente deste pedido?"_s, told}));
    // The distinct folds both lines into one 10; had one of them moved, the text would hold 13 as
    // well. No rows give null, read as an empty text.
    QCOMPARE(tests::scalar(u"select group_concat(distinct codcli) from pedidoitens where numped = 500"_s).toString(),
             meanwhile == u"excluido" ? QString() : u"10"_s);
    QCOMPARE(tests::scalar(u"select ifnull(group_concat(codcli), '') from pedido where numped = 500"_s).toString(),
             meanwhile == u"excluido" ? QString() : u"10"_s);
    // A withdrawn order is not billed afterwards either.
    if (meanwhile == u"cancelado")
        QCOMPARE(finance::cashdesk::billOrder(500), finance::cashdesk::BillingOutcome::Withdrawn);
    // Coming after the second billing attempt, this also shows that the attempt left no receivable
    // for a withdrawn order.
    QCOMPARE(tests::scalar(u"select ifnull(group_concat(codcli), '') from contasreceber where numped = 500"_s)
                 .toString(),
             titles);
}

// A commit refused once (a cluster refuses one that another node's
// transaction beat to its rows) is run again unseen: the order and its lines
// change customer, and the clerk is asked nothing more.
void TestAlteraCliente::refusedCommitChangesOnceUnseen()
{
    TfrmFaturamento desk;
    fromCashDesk(desk, [](TfrmAlteraCliente &d) {
        QVERIFY(d.query()->Locate(u"codcli"_s, 13));
        tests::dialogs().answer(Button::Yes);
        // Made just before pick(), so the one refusal falls on the commit of the change.
        const tests::RefusedCommits refused(1);
        d.pick();
        // Without this count the test would also pass if no commit had been refused.
        QCOMPARE(refused.refused(), 1);
    });
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja alterar o cliente deste pedido?"_s});
    QCOMPARE(orders(), u"500/13/ANA SILVA/100/-/S/V/V,501/10/ANA SILVA/40/-/S/V/V "
                       u"500/13/1/2,500/13/2/1,501/10/1/1"_s);
}

TARVELO_TEST_MAIN(TestAlteraCliente)
#include "tst_alteracliente.moc"
