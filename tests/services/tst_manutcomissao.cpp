/*
 * Tests the window where orders are searched, confirmed or set back to pending, and given another
 * commission percent, plus the dialog that does the same for one line. init() seeds the same
 * orders each time, and the window opens with order 12 as its one listed row, so many tests act on
 * it without locating it. Input and button answers are queued before the command is triggered, and
 * the outcome is read from the database with orderRow(). Several tests change an order between the
 * reading of the list and the command, to check that a stale screen writes nothing.
 */
#include "tests/services/commissionfixture.h"
#include "tests/services/percentbox.h"

#include "platform/data/query.h"
#include "platform/radiogroup.h"
#include "services/commissions/tfrmdetalhescomissao.h"
#include "services/commissions/tfrmmanutcomissao.h"
#include "tests/support/refusedcommits.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using platform::Button;
using namespace commissionfixture;

namespace {

// The window opens on the orders taken from 14/02/2026 to 16/03/2026.
void seedOrders()
{
    clear();
    customers();
    salesperson(5, u"ANA"_s, u"ANA MARIA"_s);
    salesperson(6, QVariant(), u"BRUNO COSTA"_s);
    tests::exec(u"insert into cadprod (codprod, descricao, Referencia, und) values "
                u"(1, 'ANEL', 'AN-1', 'UN'), (2, 'COLAR', 'CO-2', 'PC')"_s);
    // The figures agree on purpose of the sums below: 6 on 300 and 2 on 100 make 8 on 400, which
    // is 2 percent for each line and for the order. With no date given, the order counts as taken
    // on 10/03/2026.
    order({12, 5, u"P"_s, 400, 8});
    line({12, 5, 6, {}, 300, 1, 3, 100, 100});
    line({12, 5, 2, {}, 100, 2});
    order({120, 6, u"P"_s, 100, 1, {}, {}, QDate(2026, 3, 1), 11}); // no trade name
    // Taken on the very first day of the period and already confirmed: finding it shows that the
    // start date is included. Order 13 below lies one day outside.
    order({1234, 5, u"C"_s, 50, 1, {}, {}, QDate(2026, 2, 14)});
    order({13, 5, u"P"_s, 70, 1, {}, {}, QDate(2026, 2, 13)}); // before the period
    // Confirmed like 1234, but with a settlement date, which is what keeps it out of the confirmed
    // list.
    order({15, 5, u"C"_s, 90, 9, {}, QDate(2026, 3, 2)});      // settled
}

// Gives the order numbers in the order listed. It walks the window's own dataset and so moves its
// current row: with several orders listed, a test that goes on to run a command has to Locate its
// order again.
QStringList orders(const TfrmManutComissao &w)
{
    QStringList found;
    for (w.qryLista->First(); !w.qryLista->Eof(); w.qryLista->Next())
        found << w.qryLista->FieldByName(u"numped"_s).AsString();
    return found;
}

// Returns state, confirming user, cash day, percent and commission, split by bars. The dashes keep
// the places: concat_ws would drop a null together with its bar, and typedPercent() counts on the
// percent being the fourth piece.
QString orderRow(qint64 numped)
{
    return tests::scalar(u"select concat_ws('|', situacao, ifnull(UsurConf, '-'), ifnull(dtcaixa, '-'), "
                         u"round(PercComiss, 2), round(vlcomissao, 2)) from pedido where numped = ?"_s,
                         {numped})
        .toString();
}

} // namespace

// Data-driven slots run once per row, and init() seeds again before each row as well, so a row may
// alter order 12 without touching the next one.
class tst_ManutComissao : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void search_data();
    void search();
    void salespersonRegisteredMeanwhile();
    void cashDayReadAsEveryDateField_data();
    void cashDayReadAsEveryDateField();
    void confirmAndPending();
    void orderPercent();
    void linesDialogRewritesTheOrder();
    void refusedCommitWritesOnce_data();
    void refusedCommitWritesOnce();
    void typedPercent_data();
    void typedPercent();
    void changedElsewhereSinceListed_data();
    void changedElsewhereSinceListed();
};

void tst_ManutComissao::initTestCase()
{
    // typedPercent() casts tests::dialogs() to this class unchecked, so it must be in place before
    // any test runs.
    KeyedInputBoxes::install();
}

void tst_ManutComissao::init()
{
    // The base slot is hidden by this one and has to be called by name, before the orders are
    // seeded.
    TestCase::init();
    seedOrders();
}

void tst_ManutComissao::search_data()
{
    QTest::addColumn<int>("pesquisa"); // Cliente, Nome Fantasia, Pedido
    QTest::addColumn<int>("filtro");   // Confirmados, Pendentes
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("vendedor"); // 0: no filter
    QTest::addColumn<QStringList>("found");
    // The window's first state: pending orders by trade name. Order 120 belongs to a customer
    // without one and so is missing, though it is pending and in the period.
    QTest::newRow("inicial_sem_fantasia_nula") << 1 << 1 << QString() << 0 << QStringList{u"12"_s};
    // By customer name the order without a trade name appears too. It comes first, being of 1
    // March where 12 is of the 10th.
    QTest::newRow("por_cliente_todos") << 0 << 1 << QString() << 0 << QStringList{u"120"_s, u"12"_s};
    QTest::newRow("por_cliente_inicio") << 0 << 1 << u"MARIA"_s << 0 << QStringList{u"120"_s};
    // A number is matched by its beginning, so 12 finds 120 as well. Order 1234 begins the same
    // way but is confirmed, not pending.
    QTest::newRow("pedido_comeca_com") << 2 << 1 << u"12"_s << 0 << QStringList{u"120"_s, u"12"_s};
    // Of the numbers beginning with 1, orders 12, 120 and 13 are pending and 15 is settled, which
    // leaves 1234.
    QTest::newRow("confirmados_sem_acertados") << 2 << 0 << u"1"_s << 0 << QStringList{u"1234"_s};
    // A percent sign is searched for as a character. Taken as a pattern it would match every
    // customer and list both pending orders.
    QTest::newRow("curinga_digitado_e_texto") << 0 << 1 << u"%"_s << 0 << QStringList{};
    QTest::newRow("por_vendedor") << 0 << 1 << QString() << 6 << QStringList{u"120"_s};
}

void tst_ManutComissao::search()
{
    QFETCH(int, pesquisa);
    QFETCH(int, filtro);
    QFETCH(QString, texto);
    QFETCH(int, vendedor);
    QFETCH(QStringList, found);
    TfrmManutComissao w;
    QCOMPARE(w.dt1->typed(), u"14/02/2026"_s);
    // The salesperson box opens disabled and is enabled by ticking CheckBox1, so a row with a
    // salesperson ticks it first.
    QVERIFY(!w.DBLookupComboBox1->isEnabled());
    w.RadioGroup2->setItemIndex(pesquisa);
    w.RadioGroup1->setItemIndex(filtro);
    if (vendedor) {
        w.CheckBox1->click();
        QVERIFY(w.DBLookupComboBox1->isEnabled());
        // The item is found by the salesperson's code, kept as item data, and not by the name
        // shown.
        w.DBLookupComboBox1->setCurrentIndex(w.DBLookupComboBox1->findData(vendedor));
    }
    type(w.Edit1, texto);
    w.btnPesquisar->click();
    QCOMPARE(orders(w), found);
}

// The salesperson list is read again when it is opened: one registered
// after the box was ticked is offered, and his orders found.
void tst_ManutComissao::salespersonRegisteredMeanwhile()
{
    TfrmManutComissao w;
    // Ticked before CARLA exists, so a list read just at this moment could not offer her.
    w.CheckBox1->click();
    salesperson(7, u"CARLA"_s, u"CARLA DIAS"_s);
    order({130, 7, u"P"_s, 60, 1});
    QVERIFY(chooseItem(w.DBLookupComboBox1, u"CARLA"_s));
    // The search button is not pressed: choosing the salesperson is enough to list her order.
    QCOMPARE(orders(w), QStringList{u"130"_s});
}

// The day of the cash is read as every date field reads a typed date.
void tst_ManutComissao::cashDayReadAsEveryDateField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // Eight digits are read as day, month and year: 16, 12, 2025.
    QTest::newRow("so_digitos") << u"16122025"_s << u"2025-12-16"_s;
    QTest::newRow("sem_zeros") << u"1/2/2024"_s << u"2024-02-01"_s;
    // Without a year the current one, 2026, is taken, even though 16 December is still to come on
    // 16 March.
    QTest::newRow("dia_e_mes") << u"1612"_s << u"2026-12-16"_s;
}

void tst_ManutComissao::cashDayReadAsEveryDateField()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    TfrmManutComissao w;
    // Makes sure that order 12 is the only one listed, since the command below acts on the current
    // row.
    QCOMPARE(orders(w), QStringList{u"12"_s});
    tests::dialogs().answerInput(typed);
    w.PedidoConfirmado1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    // Confirming sets the state, the user and the cash day; the percent and the commission stay as
    // seeded.
    QCOMPARE(orderRow(12), u"C|7|%1|2.00|8.00"_s.arg(stored));
}

// Takes order 12 through cancel, two impossible dates, confirmation and back to pending, then
// checks that settled orders resist both commands. The steps build on each other, so their
// sequence cannot be changed freely.
void tst_ManutComissao::confirmAndPending()
{
    TfrmManutComissao w;
    QCOMPARE(orders(w), QStringList{u"12"_s});
    tests::dialogs().answerInput(QString()); // Cancel
    w.PedidoConfirmado1->trigger();
    tests::dialogs().answerInput(u"32/1/2024"_s);
    tests::dialogs().answer(Button::Ok);
    w.PedidoConfirmado1->trigger();
    tests::dialogs().answerInput(u"31/02/2024"_s);
    tests::dialogs().answer(Button::Ok);
    w.PedidoConfirmado1->trigger();
    const auto boxes = tests::dialogs().take();
    // One box for the cancelled input, then an input and a warning for each bad date: 1 + 2 + 2.
    // That puts the warnings at indexes 2 and 4.
    QCOMPARE(boxes.size(), 5);
    QCOMPARE(boxes[2].text, u"Data informada inválida"_s);
    QCOMPARE(boxes[2].icon, platform::Icon::Warning);
    QVERIFY(boxes[4].text.contains(u"não é uma data válida"_s));
    // Neither the cancel nor the two refusals may have written anything.
    QCOMPARE(orderRow(12), u"P|-|-|2.00|8.00"_s);

    // The spaces around a typed date are ignored.
    tests::dialogs().answerInput(u" 01/02/2024 "_s);
    w.PedidoConfirmado1->trigger();
    tests::dialogs().take();
    QCOMPARE(orderRow(12), u"C|7|2024-02-01|2.00|8.00"_s);

    QCOMPARE(orders(w), QStringList{}); // gone from the pending ones

    w.RadioGroup1->setItemIndex(0);
    w.btnPesquisar->click();
    // The confirmed list also holds 1234, so the order has to be located.
    QVERIFY(w.qryLista->Locate(u"numped"_s, 12));
    tests::dialogs().answerInput(u"05/05/2025"_s);
    w.PedidoConfirmado1->trigger(); // already confirmed: nothing changes
    tests::dialogs().take();
    QCOMPARE(orderRow(12), u"C|7|2024-02-01|2.00|8.00"_s);
    // Setting an order back to pending also clears the user and the cash day that the confirmation
    // stored.
    w.PedidoPendente1->trigger();
    QCOMPARE(orderRow(12), u"P|-|-|2.00|8.00"_s);
    // A settled order keeps its state, whatever a stale list asks: a
    // confirmed one is not set pending, one that shows pending (as an older
    // database may hold) is not confirmed.
    // The clerk is told, and the list no longer shows it.
    QVERIFY(w.qryLista->Locate(u"numped"_s, 1234));
    // Settles the order behind the window's back, after the list was read, so the row on screen is
    // out of date when the command runs.
    tests::exec(u"update pedido set DtPagComissInicialVendedor = '2026-03-16' where numped = 1234"_s);
    tests::dialogs().answer(Button::Ok);
    w.PedidoPendente1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"A comissão do pedido 1234 já foi acertada em outra estação; nada foi gravado."_s});
    // The seed confirms 1234 without a user or a cash day, so the dashes are its original state
    // and not the work of the command.
    QCOMPARE(orderRow(1234), u"C|-|-|2.00|1.00"_s);
    QVERIFY(!orders(w).contains(u"1234"_s));
    w.RadioGroup1->setItemIndex(1);
    w.btnPesquisar->click();
    QVERIFY(w.qryLista->Locate(u"numped"_s, 12));
    // The same for an order listed as pending. Here a valid date is typed first, so the refusal
    // can come only from the settlement.
    tests::exec(u"update pedido set DtPagComissInicialVendedor = '2026-03-16' where numped = 12"_s);
    tests::dialogs().answerInput(u"05/05/2025"_s);
    tests::dialogs().answer(Button::Ok);
    w.PedidoConfirmado1->trigger();
    QCOMPARE(tests::dialogs().takeTexts().last(),
             u"A comissão do pedido 12 já foi acertada em outra estação; nada foi gravado."_s);
    QCOMPARE(orderRow(12), u"P|-|-|2.00|8.00"_s);
}

void tst_ManutComissao::orderPercent()
{
    TfrmManutComissao w;
    // Blank input is refused with a message, unlike a cancelled box, which is silent.
    tests::dialogs().answerInput(u"  "_s);
    tests::dialogs().answer(Button::Ok);
    w.AlterarComisso1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Valor informado inválido"_s});
    tests::dialogs().answerInput(u"2,5"_s);
    w.AlterarComisso1->trigger();
    // 2,5 percent of the order's 400,00 is 10,00.
    QCOMPARE(orderRow(12), u"P|-|-|2.50|10.00"_s);
    // The lines keep theirs.
    QCOMPARE(tests::scalar(u"select sum(vlcomissao) from pedidoitens where numped = 12"_s).toDouble(), 8.0);
    QCOMPARE(gridRows(w.DBGrid1).first(), u"10/03/2026|12|400,00|2,50|10,00|10|JOSE DAS COUVES"_s);
}

void tst_ManutComissao::linesDialogRewritesTheOrder()
{
    TfrmManutComissao w;
    QString caption, valor;
    QStringList rows;
    // Everything between here and the return runs while the lines dialog is open, with the first
    // line, ANEL, as its current row.
    tests::dialogs().onModal(u"TfrmDetalhesComissao"_s, [&](QDialog *d) {
        auto *detail = static_cast<TfrmDetalhesComissao *>(d);
        caption = detail->windowTitle();
        valor = detail->lblValor->text();
        // A dot is taken as the decimal mark, so this is two and a half and not twenty-five.
        tests::dialogs().answerInput(u"2.5"_s);
        detail->AlterarComisso1->trigger(); // the first line: 300,00 net
        // Read before the second attempt, so that the rows show the effect of the first change
        // alone: 2,5 percent of 300,00 is 7,50.
        rows = gridRows(detail->DBGrid1);
        // A line already paid keeps its commission.
        tests::exec(u"update pedidoitens set dtpagcomissao = '2026-03-16' where codprod = 2"_s);
        // Moves to the line that was just marked as paid in the database, while the dialog still
        // holds it as read before. The refusal therefore has to come from the stored date.
        detail->qryItensPedido->Locate(u"codprod"_s, 2);
        tests::dialogs().answerInput(u"50"_s);
        tests::dialogs().answer(Button::Ok);
        detail->AlterarComisso1->trigger();
        return 0;
    });
    w.ExibirItens1->trigger();
    QCOMPARE(caption, u"Detalhes do Pedido: 12 - JOSE DAS COUVES"_s);
    QCOMPARE(valor, u"400,00"_s);
    QCOMPARE(rows, (QStringList{u"1|AN-1|ANEL|UN|3|100,000|300,00|2,50|7,50"_s,
                                u"2|CO-2|COLAR|PC|1|100,000|100,00|2,00|2,00"_s}));
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"A comissão deste item já foi paga e não pode ser alterada."_s});
    // The order is again the sum of its lines, as a percent of its net value.
    QCOMPARE(orderRow(12), u"P|-|-|2.38|9.50"_s);
    // 7,50 + 2,00 is 9,50, and 9,50 over 400,00 is 2,375, shown as 2,38. The list takes the new
    // figures when the dialog closes.
    QCOMPARE(gridRows(w.DBGrid1).first(), u"10/03/2026|12|400,00|2,38|9,50|10|JOSE DAS COUVES"_s);
}

// Each change of an order's commission runs again when the server refuses its
// commit: written once, and nobody is told.
void tst_ManutComissao::refusedCommitWritesOnce_data()
{
    QTest::addColumn<int>("filtro"); // Confirmados, Pendentes
    QTest::addColumn<int>("numped");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("answer"); // typed into the input box, if one opens
    QTest::addColumn<QString>("row");
    QTest::newRow("pedido_confirmado") << 1 << 12 << u"PedidoConfirmado1"_s << u"01/02/2024"_s
                                       << u"C|7|2024-02-01|2.00|8.00"_s;
    // Setting back to pending opens no input box, so the answer is empty and none is queued.
    QTest::newRow("pedido_pendente") << 0 << 1234 << u"PedidoPendente1"_s << QString()
                                     << u"P|-|-|2.00|1.00"_s;
    QTest::newRow("alterar_comissao") << 1 << 12 << u"AlterarComisso1"_s << u"2,5"_s
                                      << u"P|-|-|2.50|10.00"_s;
}

void tst_ManutComissao::refusedCommitWritesOnce()
{
    QFETCH(int, filtro);
    QFETCH(int, numped);
    QFETCH(QString, action);
    QFETCH(QString, answer);
    QFETCH(QString, row);
    TfrmManutComissao w;
    w.RadioGroup1->setItemIndex(filtro);
    w.btnPesquisar->click();
    QVERIFY(w.qryLista->Locate(u"numped"_s, numped));
    // An answer is queued only for a command that asks for one; otherwise nothing would use it.
    if (!answer.isEmpty())
        tests::dialogs().answerInput(answer);
    {
        // The braces limit how long commits are refused: the object is gone before the result is
        // read back.
        const tests::RefusedCommits refused(1);
        // The action is found by its object name, so the names in the data rows must be those
        // given in the window.
        w.findChild<QAction *>(action)->trigger();
        // Shows that a commit was in fact refused. Without this the test would also pass if the
        // command had never met the refusal.
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{});
    QCOMPARE(orderRow(numped), row);
}

// A percent is typed and pasted into the box as any figure is, read the one
// way; one below zero is refused in words, and the box opens again with what
// was typed, to be corrected or given up.
void tst_ManutComissao::typedPercent_data()
{
    // Items act on the first line, net 300,00, and orders on order 12, net 400,00. The same 2,5
    // percent therefore ends as 7,50 or as 10,00.
    QTest::addColumn<bool>("item");           // the lines dialog, else the order
    QTest::addColumn<QStringList>("steps");   // the clerk's work in each box shown
    QTest::addColumn<QStringList>("offered"); // the text each box opened with
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("percent"); // the order's, or the first line's, afterwards
    const QString negative = u"'-2,5' não é um valor válido: o valor não pode ser negativo."_s;
    QTest::newRow("pedido_negativo_corrigido")
        << false << QStringList{u"teclas:-2,5"_s, u"corrigir"_s} << QStringList{QString(), u"-2,5"_s}
        << QStringList{negative} << u"2.50|10.00"_s;
    // A null step gives the box up, and the order keeps its 2 percent and 8,00.
    QTest::newRow("pedido_negativo_colado_desistido")
        << false << QStringList{u"colar:-2,5"_s, QString()} << QStringList{QString(), u"-2,5"_s}
        << QStringList{negative} << u"2.00|8.00"_s;
    QTest::newRow("pedido_ponto_do_teclado") << false << QStringList{u"teclas:2.5"_s} << QStringList{QString()}
                                             << QStringList{} << u"2.50|10.00"_s;
    // The pasted text replaces the refused one whole, and its outer spaces are ignored: 3,75
    // percent of 400,00 is 15,00.
    QTest::newRow("pedido_nao_numero_colado_por_cima")
        << false << QStringList{u"teclas:2,5%"_s, u"colar: 3,75 "_s} << QStringList{QString(), u"2,5%"_s}
        << QStringList{u"'2,5%' não é um valor numérico válido"_s} << u"3.75|15.00"_s;
    QTest::newRow("item_negativo_corrigido")
        << true << QStringList{u"teclas:-2,5"_s, u"corrigir"_s} << QStringList{QString(), u"-2,5"_s}
        << QStringList{negative} << u"2.50|7.50"_s;
    // Giving up leaves the line at 6,00 on 300,00, its seeded 2 percent.
    QTest::newRow("item_negativo_desistido")
        << true << QStringList{u"teclas:-2,5"_s, QString()} << QStringList{QString(), u"-2,5"_s}
        << QStringList{negative} << u"2.00|6.00"_s;
    // A commission is never more than the whole sale.
    QTest::newRow("pedido_acima_de_cem_corrigido")
        << false << QStringList{u"teclas:150"_s, u"corrigir"_s} << QStringList{QString(), u"150"_s}
        << QStringList{u"'150' está fora da faixa de valores deste campo."_s} << u"50.00|200.00"_s;
    // Half a point over the limit is already refused, so the range ends at 100 for a line too.
    QTest::newRow("item_acima_de_cem_desistido")
        << true << QStringList{u"teclas:100,5"_s, QString()} << QStringList{QString(), u"100,5"_s}
        << QStringList{u"'100,5' está fora da faixa de valores deste campo."_s} << u"2.00|6.00"_s;
    QTest::newRow("item_colado_com_ponto") << true << QStringList{u"colar:2.5"_s} << QStringList{QString()}
                                           << QStringList{} << u"2.50|7.50"_s;
}

void tst_ManutComissao::typedPercent()
{
    QFETCH(bool, item);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, offered);
    QFETCH(QStringList, messages);
    QFETCH(QString, percent);
    auto &boxes = static_cast<KeyedInputBoxes &>(tests::dialogs());
    // The steps are handed over before the window is built, one for each time the box is expected
    // to open.
    boxes.act(steps);
    // One Ok for each refusal expected, to close its message and let the box open again.
    for (qsizetype i = 0; i < messages.size(); ++i)
        tests::dialogs().answer(Button::Ok);
    TfrmManutComissao w;
    if (item) {
        tests::dialogs().onModal(u"TfrmDetalhesComissao"_s, [](QDialog *d) {
            static_cast<TfrmDetalhesComissao *>(d)->AlterarComisso1->trigger(); // 300,00 net
            return 0;
        });
        w.ExibirItens1->trigger();
    } else {
        w.AlterarComisso1->trigger();
    }
    // A step left over would mean that a wrong value was accepted or that the box did not open
    // again.
    QCOMPARE(boxes.unused(), 0);
    QCOMPARE(boxes.offered(), offered);
    QCOMPARE(tests::dialogs().takeTexts(), messages);
    // For a line the percent is worked out again from what was stored, commission over net value:
    // 7,50 * 100 / 300 gives 2.50. For an order the last two pieces of orderRow() are taken.
    const QString written =
        item ? tests::scalar(u"select concat_ws('|', round(vlcomissao * 100 / vlliq, 2), round(vlcomissao, 2)) "
                             u"from pedidoitens where numped = 12 and codprod = 1"_s)
                   .toString()
             : orderRow(12).section(u'|', 3);
    QCOMPARE(written, percent);
}

// Each command acts on the order as the list shows it: another workstation's
// change of its value, state or commission, or its settlement, since the list
// was read writes nothing, is told, and the list shows the order as it now is.
void tst_ManutComissao::changedElsewhereSinceListed_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("row");
    const QString value = u"O valor do pedido 12 mudou em outra estação (400,00 na tela, 900,00 agora); "
                          u"nada foi gravado."_s;
    // The new percent would be worked out on a value the clerk has not seen. The expected row
    // still has 2 percent and 8,00, so the command did not recalculate on 900 either.
    QTest::newRow("alterar_valor_mudou") << u"AlterarComisso1"_s << u"5"_s
                                         << u"update pedido set vlliquido = 900 where numped = 12"_s << value
                                         << u"P|-|-|2.00|8.00"_s;
    QTest::newRow("alterar_acertado")
        << u"AlterarComisso1"_s << u"5"_s
        << u"update pedido set DtPagComissInicialVendedor = '2026-03-16' where numped = 12"_s
        << u"A comissão do pedido 12 já foi acertada em outra estação; nada foi gravado."_s << u"P|-|-|2.00|8.00"_s;
    QTest::newRow("confirmar_valor_mudou") << u"PedidoConfirmado1"_s << u"01/02/2024"_s
                                           << u"update pedido set vlliquido = 900 where numped = 12"_s << value
                                           << u"P|-|-|2.00|8.00"_s;
    // The other workstation's confirmation stays whole: user 9 and 1 March are not replaced by the
    // date typed here.
    QTest::newRow("confirmar_ja_confirmado")
        << u"PedidoConfirmado1"_s << u"01/02/2024"_s
        << u"update pedido set situacao = 'C', UsurConf = 9, dtcaixa = '2026-03-01' where numped = 12"_s
        << u"A situação do pedido 12 mudou em outra estação; nada foi gravado."_s << u"C|9|2026-03-01|2.00|8.00"_s;
    // Listed among the confirmed ones.
    QTest::newRow("pendente_comissao_mudou")
        << u"PedidoPendente1"_s << QString() << u"update pedido set vlcomissao = 20 where numped = 12"_s
        << u"A comissão do pedido 12 mudou em outra estação (8,00 na tela, 20,00 agora); nada foi gravado."_s
        << u"C|-|-|2.00|20.00"_s;
}

void tst_ManutComissao::changedElsewhereSinceListed()
{
    QFETCH(QString, action);
    QFETCH(QString, answer);
    QFETCH(QString, change);
    QFETCH(QString, refusal);
    QFETCH(QString, row);
    TfrmManutComissao w;
    // This command is for confirmed orders, while order 12 is seeded as pending. It is confirmed
    // first and the list read again, so that this is not yet the change the window misses.
    if (action == u"PedidoPendente1"_s) {
        tests::exec(u"update pedido set situacao = 'C' where numped = 12"_s);
        w.RadioGroup1->setItemIndex(0);
        w.btnPesquisar->click();
    }
    QVERIFY(w.qryLista->Locate(u"numped"_s, 12));
    // The change has to fall between the reading of the list and the command; made earlier, the
    // list would already show it and there would be nothing to refuse.
    tests::exec(change);
    if (!answer.isEmpty())
        tests::dialogs().answerInput(answer);
    tests::dialogs().answer(Button::Ok);
    w.findChild<QAction *>(action)->trigger();
    QCOMPARE(tests::dialogs().takeTexts().last(), refusal);
    // The expected row holds the other workstation's change where it touched these columns, and
    // nothing from the refused command.
    QCOMPARE(orderRow(12), row);
}

TARVELO_TEST_MAIN(tst_ManutComissao)
#include "tst_manutcomissao.moc"
