/*
 * Checks the employee-order screen and the cancellation behind it against a small set of orders
 * written anew before each test. The tests open the real form, move its list to an order, trigger
 * its actions as a clerk would, and then read the tables, the dialog texts or the paper. Answers
 * to dialogs are queued before the action that raises them, because the action does not return
 * until its dialog is closed. Competing workstations are played by a second form with an old list,
 * by a second desk, or by another connection that changes the voucher during the cancellation.
 */
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "services/employeeorders/employeeorders.h"
#include "services/employeeorders/tfrmrelpedfunc.h"

#include "platform/connection.h"
#include "platform/data/query.h"

#include <QAction>
#include <QLineEdit>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

// Today is 16/03/2026. Order 31 of today: a resale ring (2, whose stock the
// sale took) and a service not for resale (1); order 30 of yesterday.
void seed()
{
    // These are the tables the seed fills, emptied first so that the fixed numbers 29 to 31 can be
    // inserted again and leftovers from an earlier test do not enter the sums.
    tests::truncate({u"pedido"_s, u"pedidoitens"_s, u"cadfunc"_s, u"cadprod"_s, u"extratoitens"_s,
                     u"vale"_s, u"contaspagar"_s});
    // The printed form shows this login in its "Impresso por: MARIA" row.
    CurrentLogin = u"MARIA"_s;
    // Codes 3 and 4 are the employees that orders 31 and 30 are charged to. The list and the
    // printed form show their name, CPF and address, so a change here has to be carried into the
    // expected texts.
    tests::exec(u"insert into cadfunc (codfunc, nome, cpf, endereco, bairro, cidade) values "
                u"(3, 'CARLOS LIMA', '111.222.333-44', 'RUA A, 10', 'CENTRO', 'SOBRAL'), "
                u"(4, 'BEATRIZ NUNES', '555.666.777-88', 'RUA B, 20', 'JUNCO', 'SOBRAL')"_s);
    // The stock is what remains after the sales below. Order 31 took 2 of product 1 and 1 of
    // product 3, so cancelling it must lead from 8 and 5 to 10 and 6, while product 2, with
    // revenda 'N', stays at 0.
    tests::exec(u"insert into cadprod (codprod, descricao, revenda, qtestoque) values "
                u"(1, 'ANEL DOURADO', 'S', 8), (2, 'LIMPEZA', 'N', 0), (3, 'BRINCO', 'S', 5)"_s);
    // Closed into their vouchers, which dated them billed.
    tests::exec(u"insert into pedido (numped, dtpedido, dtvenc, dtfatura, vlliquido, codfuncdeb) values "
                u"(31, '2026-03-16', '2026-04-05', '2026-03-16', 70, 3), "
                u"(30, '2026-03-15', '2026-04-05', '2026-03-15', 25.5, 4), "
                u"(29, '2026-03-16', null, null, 10, null)"_s);
    // The lines add up to their order's vlliquido: 50 + 15 + 5 = 70 for order 31, and 1.5 x 17 =
    // 25.5 for order 30. Order 29 gets no line, voucher or payable; it has no employee either, and
    // stands as a bystander that a cancellation must leave alone.
    tests::exec(u"insert into pedidoitens (numped, codfuncdeb, codprod, qt, punit, vlliq) values "
                u"(31, 3, 1, 2, 25, 50), (31, 3, 2, 1, 15, 15), (31, 3, 3, 1, 5, 5), "
                u"(30, 4, 3, 1.5, 17, 25.5)"_s);
    // Only the resale products have movements, so LIMPEZA has none. The quantities match the order
    // lines, and this is what lets the test compare stock with movements after a cancellation.
    tests::exec(u"insert into extratoitens (codprod, qt, tipo, numped) values "
                u"(1, 2, 'PN', 31), (3, 1, 'PN', 31), (3, 1.5, 'PN', 30)"_s);
    // Each billed order has one voucher of its full value. The column quitado is not set here; the
    // repayment test sets it to 'S' itself.
    tests::exec(u"insert into vale (codfunc, valor, numped) values (3, 70, 31), (4, 25.5, 30)"_s);
    // The payables mirror the vouchers row for row, so a cancellation has to clear both tables for
    // the order.
    tests::exec(u"insert into contaspagar (codfunc, valor, numped) values (3, 70, 31), (4, 25.5, 30)"_s);
}

// Gives the order numbers still present in a table as one ascending text, one entry per row.
// Repeats are kept: pedidoitens starts as "30,31,31,31", so a result of "30" proves that all three
// lines of order 31 are gone. The table name is spliced into the SQL because a name cannot be
// bound as a parameter.
QString left(const QString &table)
{
    // group_concat gives null when there are no rows; ifnull turns that into an empty text.
    return tests::scalar(u"select ifnull(group_concat(numped order by numped), '') from %1"_s.arg(table))
        .toString();
}

} // namespace

// Qt Test runs the private slots in the order declared and calls init before each test, so no test
// depends on what another one deleted.
class tst_RelPedFunc : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void listsByEmployeeNewestFirst();
    void cancelsTodaysOrderWhole();
    void keepsAnOrderWhoseVoucherWasRepaid();
    void keepsAnOrderChangedSinceTheList();
    void printedOrderForm();
    void formDescriptionKeepsToItsColumn();
    void printedList();
};

// The base class sets up first, then the seed runs. A form must be opened after this point, since
// its list is read from these rows.
void tst_RelPedFunc::init()
{
    TestCase::init();
    seed();
}

// The search box filters by employee name while it is typed in. Lower-case "bea" finds BEATRIZ,
// and "%" finds nobody, which shows that it is looked up as a plain character and not as the SQL
// wildcard that would match both rows.
void tst_RelPedFunc::listsByEmployeeNewestFirst()
{
    TfrmRelPedFunc w;
    // Two rows out of three orders: order 29 has no employee and is not listed. The newer date
    // comes first, although order 30 has the lower number.
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{u"16/03/2026|31|70,00|CARLOS LIMA|111.222.333-44|RUA A, 10|CENTRO|SOBRAL"_s,
                          u"15/03/2026|30|25,50|BEATRIZ NUNES|555.666.777-88|RUA B, 20|JUNCO|SOBRAL"_s}));
    type(w.Edit1, u"bea"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
    type(w.Edit1, u"%"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 0);
}

// Covers the three outcomes of the cancel action by date and by state: an order of yesterday is
// refused, one of today is removed with everything that hangs on it, and one already removed
// elsewhere is reported without touching the stock again.
void tst_RelPedFunc::cancelsTodaysOrderWhole()
{
    TfrmRelPedFunc w;
    // Order 30 is dated the 15th, one day before the test's today.
    QVERIFY(w.qryLista->Locate(u"numped"_s, 30));
    tests::dialogs().answer(Button::Ok);
    w.CancelarPedido1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Só é permitido cancelamento de pedido no mesmo dia que ele é digitado."_s});
    QCOMPARE(left(u"pedido"_s), u"29,30,31"_s);

    // This second form has to load its list before the cancellation below, otherwise order 31
    // would not be in it and Locate would fail.
    TfrmRelPedFunc stale;
    QVERIFY(w.qryLista->Locate(u"numped"_s, 31));
    QVERIFY(stale.qryLista->Locate(u"numped"_s, 31));
    w.CancelarPedido1->trigger();
    QCOMPARE(left(u"pedido"_s), u"29,30"_s);
    // Lines, voucher and payable must go together with the order; a row left in one of them would
    // point to an order that no longer exists.
    QCOMPARE(left(u"pedidoitens"_s), u"30"_s);
    QCOMPARE(left(u"vale"_s), u"30"_s);
    QCOMPARE(left(u"contaspagar"_s), u"30"_s);
    // The resale products get back what the sale took; the other is untouched,
    // and the stock still equals its movements.
    QCOMPARE(tests::scalar(u"select group_concat(qtestoque order by codprod) from cadprod"_s).toString(),
             u"10,0,6"_s);
    // The movements of order 31 are deleted, not balanced by opposite entries, so only the row of
    // order 30 remains.
    QCOMPARE(left(u"extratoitens"_s), u"30"_s);
    // The screen that cancelled reads its list again by itself; the test does not refresh it.
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);

    // The other workstation finds it gone and gives nothing back twice.
    tests::dialogs().answer(Button::Ok);
    // The old list still stands on order 31, so the action starts from a row whose order has been
    // deleted.
    stale.CancelarPedido1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Este pedido já foi cancelado em outra estação."_s});
    // A second return of the goods would show here as 12,0,7.
    QCOMPARE(tests::scalar(u"select group_concat(qtestoque order by codprod) from cadprod"_s).toString(),
             u"10,0,6"_s);
}

// A voucher repaid (at the voucher settlement, which books what she gave
// back) keeps its order: cancelling it would leave her money with no voucher
// to show for it. Repaid at another workstation while the cancellation runs,
// the voucher is read as that workstation left it.
void tst_RelPedFunc::keepsAnOrderWhoseVoucherWasRepaid()
{
    // The query is tied to the connection handed in, so the update belongs to the other
    // workstation and not to the one that cancels. If it does not hit exactly one voucher it
    // throws, so the test cannot go on with a voucher that was never repaid.
    tests::OtherWorkstation other(tests::heldUntilWaitedFor([](platform::Connection &connection) {
        platform::Query repaid(nullptr, &connection);
        repaid.setSql(u"update vale set quitado = 'S' where numped = 31"_s);
        if (repaid.ExecSQL() != 1)
            throw std::runtime_error("a outra estação não quitou o vale");
    }));
    // The cancellation may start only after the other side has made its update; started sooner, it
    // could find the voucher unpaid and delete the order.
    other.waitUntilReached();
    // The service is called without the screen here, to check the result it gives when the
    // repayment arrives from the other connection.
    QCOMPARE(int(services::cancelEmployeeOrder(31)), int(services::Cancellation::Repaid));
    // An empty text means the other workstation ended without an error, so the refusal above rests
    // on a repayment that really went through.
    QCOMPARE(other.finish(), QString());
    QCOMPARE(left(u"pedido"_s), u"29,30,31"_s);
    QCOMPARE(left(u"vale"_s), u"30,31"_s);
    QCOMPARE(left(u"contaspagar"_s), u"30,31"_s);

    // The same refusal is now checked through the screen, with the repayment already in place, for
    // the message the clerk reads.
    TfrmRelPedFunc w;
    QVERIFY(w.qryLista->Locate(u"numped"_s, 31));
    tests::dialogs().answer(Button::Ok);
    w.CancelarPedido1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"O vale deste pedido já foi quitado. Não é possível cancelar o pedido."_s});
    QCOMPARE(left(u"pedido"_s), u"29,30,31"_s);
}

// Order 31 listed at 70,00; another desk gives it a line, its value going
// to 75,00, before "Cancelar Pedido": the line, its voucher's new value and
// the stock it took would go unseen. Nothing is deleted, the clerk reads
// what changed and the list shows the order as it now is.
void tst_RelPedFunc::keepsAnOrderChangedSinceTheList()
{
    TfrmRelPedFunc w;
    QVERIFY(w.qryLista->Locate(u"numped"_s, 31));
    // The form has already loaded 70,00, so what this desk writes is unknown to the list. The new
    // line is worth 5, hence 70 + 5 = 75.
    tests::SecondDesk desk;
    desk.act([] {
        tests::exec(u"insert into pedidoitens (numped, codfuncdeb, codprod, qt, punit, vlliq) "
                    u"values (31, 3, 3, 1, 5, 5)"_s);
        tests::exec(u"update pedido set vlliquido = 75 where numped = 31"_s);
    });
    tests::dialogs().answer(Button::Ok);
    w.CancelarPedido1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"O valor do pedido 31 mudou em outra estação (70,00 na tela, 75,00 agora); "
                         u"nada foi gravado."_s});
    QCOMPARE(left(u"pedido"_s), u"29,30,31"_s);
    // The three seeded lines and the one added by the other desk are all still there.
    QCOMPARE(tests::scalar(u"select count(*) from pedidoitens where numped = 31"_s).toInt(), 4);
    QCOMPARE(left(u"vale"_s), u"30,31"_s);
    // The refusal reloads the list, so the order is looked up again before its value is read.
    QVERIFY(w.qryLista->Locate(u"numped"_s, 31));
    QCOMPARE(w.qryLista->FieldByName(u"vlliquido"_s).AsFloat(), 75.0);
}

void tst_RelPedFunc::printedOrderForm()
{
    TfrmRelPedFunc w;
    QVERIFY(w.qryLista->Locate(u"numped"_s, 31));
    // The action is triggered inside the callback so that the preview it opens can be caught and
    // read back as text.
    const QString paper = tests::previewedPaper([&] { w.ImprimirPedido1->trigger(); });
    // Three lines: the first copy on lines 1 to 23, the second from 33 to 56.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  20+3..69+7       8  Pedido de Funcionario\n"
        u"02  37+5..52+5      32  Data: 16/03/2026\n"
        u"03  36..54          32  Impresso por: MARIA\n"
        u"05  1..12           32  Pedido.....:\n"
        u"05  14..15          32  31\n"
        u"06  1..12           32  Funcionario:\n"
        u"06  14..24          32  CARLOS LIMA\n"
        u"07  1..12           32  Endereco...:\n"
        u"07  14..22          32  RUA A, 10\n"
        u"08  1..12           32  Bairro.....:\n"
        u"08  14..19          32  CENTRO\n"
        u"09  1..12           32  CPF........:\n"
        u"09  14..27          32  111.222.333-44\n"
        u"10  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"11  1..6            32  Codigo\n"
        u"11  14..35          32  Descricao dos Produtos\n"
        u"11  60..63          32  Qtde\n"
        u"11  70..78          32  Vl. Unit.\n"
        u"11  90..94          32  Total\n"
        u"12  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"13  1..1            32  1\n"
        u"13  14..25          32  ANEL DOURADO\n"
        u"13  64..64          32  2\n"
        u"13  73..77          32  25,00\n"
        u"13  92..96          32  50,00\n"
        u"14  1..1            32  2\n"
        u"14  14..20          32  LIMPEZA\n"
        u"14  64..64          32  1\n"
        u"14  73..77          32  15,00\n"
        u"14  92..96          32  15,00\n"
        u"15  1..1            32  3\n"
        u"15  14..19          32  BRINCO\n"
        u"15  64..64          32  1\n"
        u"15  74..77          32  5,00\n"
        u"15  93..96          32  5,00\n"
        u"16  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"17  1..24           32  Forma de Pagamento: Vale\n"
        u"17  60..68          33  Total...:\n"
        u"17  92..96          33  70,00\n"
        u"18  1..30           32  Vencimento........: 05/04/2026\n"
        u"21  23+5..66+5      32  ____________________________________________\n"
        u"22  40..50          32  CARLOS LIMA\n"
        u"23  36..54          32  CPF: 111.222.333-44\n"
        u"33  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"34  20+3..69+7       8  Pedido de Funcionario\n"
        u"35  37+5..52+5      32  Data: 16/03/2026\n"
        u"36  36..54          32  Impresso por: MARIA\n"
        u"38  1..12           32  Pedido.....:\n"
        u"38  14..15          32  31\n"
        u"39  1..12           32  Funcionario:\n"
        u"39  14..24          32  CARLOS LIMA\n"
        u"40  1..12           32  Endereco...:\n"
        u"40  14..22          32  RUA A, 10\n"
        u"41  1..12           32  Bairro.....:\n"
        u"41  14..19          32  CENTRO\n"
        u"42  1..12           32  CPF........:\n"
        u"42  14..27          32  111.222.333-44\n"
        u"43  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"44  1..6            32  Codigo\n"
        u"44  14..35          32  Descricao dos Produtos\n"
        u"44  60..63          32  Qtde\n"
        u"44  70..78          32  Vl. Unit.\n"
        u"44  90..94          32  Total\n"
        u"45  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"46  1..1            32  1\n"
        u"46  14..25          32  ANEL DOURADO\n"
        u"46  64..64          32  2\n"
        u"46  73..77          32  25,00\n"
        u"46  92..96          32  50,00\n"
        u"47  1..1            32  2\n"
        u"47  14..20          32  LIMPEZA\n"
        u"47  64..64          32  1\n"
        u"47  73..77          32  15,00\n"
        u"47  92..96          32  15,00\n"
        u"48  1..1            32  3\n"
        u"48  14..19          32  BRINCO\n"
        u"48  64..64          32  1\n"
        u"48  74..77          32  5,00\n"
        u"48  93..96          32  5,00\n"
        u"49  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"50  1..24           32  Forma de Pagamento: Vale\n"
        u"50  60..68          33  Total...:\n"
        u"50  92..96          33  70,00\n"
        u"51  1..30           32  Vencimento........: 05/04/2026\n"
        u"54  23+5..66+5      32  ____________________________________________\n"
        u"55  40..50          32  CARLOS LIMA\n"
        u"56  36..54          32  CPF: 111.222.333-44\n"));
}

// A description of the product register's full width stops short of
// "Qtde", the unit price and the total, on both copies.
void tst_RelPedFunc::formDescriptionKeepsToItsColumn()
{
    // The text becomes 13 characters of name and blank followed by 87 W, 100 in all, so it would
    // run far past the quantity column if it were not cut.
    tests::exec(u"update cadprod set descricao = rpad('ANEL DOURADO ', 100, 'W') where codprod = 1"_s);
    TfrmRelPedFunc w;
    QVERIFY(w.qryLista->Locate(u"numped"_s, 31));
    const QStringList rows = tests::previewedPaper([&] { w.ImprimirPedido1->trigger(); }).split(u'\n');
    const QStringList described = rows.filter(u"ANEL DOURADO"_s);
    // One row per copy. Without this count, a form that printed no description would pass the loop
    // below without a single comparison.
    QCOMPARE(described.size(), 2);
    // Skipping 4 characters passes the line number and its two blanks; the next 14 hold the column
    // span. The text may fill 14 to 58, while "Qtde" begins at 60.
    for (const QString &row : described)
        QCOMPARE(row.mid(4, 14).trimmed(), u"14..58"_s);
}

// The printed list ignores the search: "CAR" leaves one employee on screen, yet both orders are
// printed and the box is empty afterwards. The foot shows two orders as "02" and 70,00 + 25,50 =
// 95,50.
void tst_RelPedFunc::printedList()
{
    TfrmRelPedFunc w;
    type(w.Edit1, u"CAR"_s);
    const QString paper = tests::previewedPaper([&] { w.SpeedButton1->click(); });
    QCOMPARE(w.Edit1->text(), QString());
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"04  1..6+3          64  Dt.Pedido\n"
        u"04  10..16          64  Vencimento\n"
        u"04  20..23+2        64  Pedido\n"
        u"04  30..31+8        64  Nome\n"
        u"04  77..78+1        64  CPF\n"
        u"04  90..92+5        64  Valor\n"
        u"05  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"06  1..7            64  16/03/2026\n"
        u"06  10..16          64  05/04/2026\n"
        u"06  20..20+4        64  31\n"
        u"06  30..36+7        64  CARLOS LIMA\n"
        u"06  77..85+8        64  111.222.333-44\n"
        u"06  92+8..95+3      64  70,00\n"
        u"07  1..7            64  15/03/2026\n"
        u"07  10..16          64  05/04/2026\n"
        u"07  20..20+4        64  30\n"
        u"07  30..38+1        64  BEATRIZ NUNES\n"
        u"07  77..85+8        64  555.666.777-88\n"
        u"07  92+8..95+3      64  25,50\n"
        u"08  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"09  1..11           33  Quantidade:\n"
        u"09  15..16          33  02\n"
        u"09  75..80          33  Total:\n"
        u"09  92..96          33  95,50\n"));
}

// The class with Q_OBJECT is defined in a source file and not in a header, so its moc output is
// included at the end, after the class is complete.
TARVELO_TEST_MAIN(tst_RelPedFunc)
#include "tst_relpedfunc.moc"
