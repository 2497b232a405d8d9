/*
 * Drives the goods exchange window against a real test database: an exchange is opened on a billed
 * order, lines are given back, and the exchange is saved or cancelled. Dialog answers are queued
 * before the action that raises them, and the recorded dialogs are taken afterwards and compared.
 * Outcomes are read both from the widgets and by SQL from the exchange, credit, stock and movement
 * tables. Tests share the seeded orders and the login globals, which are set again before each
 * test, so a test may change orders or stock freely. Further windows and a second desk play the
 * part of other workstations working on the same order.
 */
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "sales/returns/goodsreturn.h"
#include "sales/returns/tfrmprocpedido2.h"
#include "sales/returns/tfrmtrocamercadoria.h"
#include "sales/orders/tfrmcancelpedidos.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;
using platform::Button;

namespace {

// Order 500 of ANA, billed: line 1 five rings at 10,00; line 2 four earrings
// at 25,00 with 10% off (90,00); line 3 a line of quantity 0. Order 501 not
// billed, 502 billed but withdrawn, 503 of BRUNO billed.
void seedExchangeOrders()
{
    // Emptying these tables first lets later checks read a whole table without a filter: the
    // helpers below concatenate every row they find, so a leftover row would show up in their
    // result.
    tests::truncate({u"pedido"_s, u"pedidoitens"_s, u"cadcliente"_s, u"cadprod"_s, u"credcli"_s,
                     u"troca"_s, u"trocaitens"_s, u"extratoitens"_s, u"contasreceber"_s});
    tests::exec(u"insert into cadcliente (codcli, cliente, endereco, numero, cidade, uf) values "
                "(20, 'ANA LIMA', 'RUA A', '10', 'LIMEIRA', 'SP'), (21, 'BRUNO REIS', '', '', '', '')"_s);
    // Opening stock is 3, 0 and 1, which stock() gives as "1=3,2=0,3=1". Tests compare with that
    // literal to show that no goods have moved, so changing these figures means changing it there
    // too.
    tests::exec(u"insert into cadprod (codprod, referencia, descricao, und, qtestoque) values "
                "(1, 'AN0001', 'ANEL', 'UN', 3), (2, 'BR0001', 'BRINCO', 'PR', 0), (3, 'CO0001', 'COLAR', 'UN', 1)"_s);
    tests::exec(u"insert into pedido (numped, codcli, cliente, dtpedido, dtfatura, Estatistica, vlliquido) values "
                "(500, 20, 'ANA', '2026-03-01', '2026-03-01', 'S', 140), "
                "(501, 20, 'ANA', '2026-03-02', null, 'S', 10), "
                "(502, 20, 'ANA', '2026-03-03', '2026-03-03', 'N', 10), "
                "(503, 21, 'BRUNO', '2026-03-04', '2026-03-04', 'S', 30)"_s);
    tests::exec(u"insert into pedidoitens (coditem, numped, codprod, qt, punit, vldesc, vlliq, ptabela) values "
                "(1, 500, 1, 5, 10, 0, 50, 10), (2, 500, 2, 4, 25, 10, 90, 25), (3, 500, 3, 0, 10, 0, 0, 10), "
                "(4, 501, 1, 1, 10, 0, 10, 10), (5, 502, 1, 1, 10, 0, 10, 10), (6, 503, 3, 3, 10, 0, 30, 10)"_s);
    // These globals are the source of the 7 and MARIA expected in the exchange and credit rows.
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
}

// Joins all credit rows into one string, oldest code first, so a single comparison checks both
// their number and their content. With no rows group_concat yields NULL, which becomes an empty
// string; that is why tests compare with QString() to prove nothing was booked. concat_ws drops
// NULL columns, so a missing value shortens the row instead of leaving an empty field.
QString credits()
{
    return tests::scalar(u"select group_concat(concat_ws('|', NumPedOrig, codcli, format(valor, 2), "
                         "codusuario, usuario, dtlancamento, Historico, CodTroca) order by CodCred "
                         "separator ';') from credcli"_s)
        .toString();
}

// Gives the stock of all products as "code=quantity" pairs in code order, so a movement on the
// wrong product fails the comparison as well.
QString stock()
{
    return tests::scalar(u"select group_concat(concat(codprod, '=', qtestoque) order by codprod) from cadprod"_s)
        .toString();
}

// Covers the lines of all exchanges, saved or still being typed, in the order they were given
// back. The first field is the exchange code, which tests put in front of their expected text; the
// result is empty when no line is left.
QString returnedLines()
{
    return tests::scalar(u"select group_concat(concat_ws('|', CodTroca, NumPed, CodItem, Qtde, "
                         "PrVenda, CodProd, UND) order by CodItemTr separator ';') from trocaitens"_s)
        .toString();
}

// Opens an exchange on the order typed into "Pedido:".
void openOn(TfrmTrocaMercadoria &w, qint64 numped)
{
    // Setting the text from code does not move the focus, so the exit handler that looks the order
    // up has to be called by hand. The button comes first because the order field is disabled
    // until an exchange is open.
    w.btnNovo->click();
    w.edtNumPed->setText(QString::number(numped));
    w.edtNumPedExit();
}

// Returns the order line at the given row with the typed quantity.
void giveBack(TfrmTrocaMercadoria &w, int row, const QString &typed)
{
    // Rows count from 0 here while record numbers count from 1: row 1 is record 2, the earrings.
    // The answer must be queued before the trigger, since the quantity is asked for while the
    // action runs.
    w.qryItens->setRecNo(row + 1);
    tests::dialogs().answerInput(typed);
    w.Devolver->trigger();
}

} // namespace

// Qt Test runs each slot by itself and pairs it with the slot of the same name ending in _data,
// calling it once per row. Renaming one of a pair without the other breaks that link.
class TestTrocaMercadoria : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and also before each data row, so rows of one table do not
    // see each other's returns, credits or stock changes.
    void init();
    void novoAbreATrocaEAchaOPedido();
    void salvarCreditaOClienteEDevolveOEstoque_data();
    void salvarCreditaOClienteEDevolveOEstoque();
    void devolucoesRecusadas_data();
    void devolucoesRecusadas();
    void itemDeOutraTrocaNaoVoltaMesmoComSaldo();
    void pedidoSemFaturaOuRetiradoNaoEAchado_data();
    void pedidoSemFaturaOuRetiradoNaoEAchado();
    void excluirItemRecalculaEDestravaOPedido();
    void cancelarApagaATrocaSemCreditoNemEstoque();
    void salvarSemItensCreditaZero();
    void procuraListaOsFaturadosEEscolhe();
    void salvarDepoisDeOutraEstacaoMudarOPedido_data();
    void salvarDepoisDeOutraEstacaoMudarOPedido();
    void salvarSemPedidoRecusado();
};

void TestTrocaMercadoria::init()
{
    tests::TestCase::init();
    // The seeding follows the base class set-up, which has to be called explicitly because this
    // slot hides it.
    seedExchangeOrders();
}

void TestTrocaMercadoria::novoAbreATrocaEAchaOPedido()
{
    TfrmTrocaMercadoria w;
    QCOMPARE(w.windowTitle(), u"Troca de Mercadoria"_s);
    const QStringList all{u"btnNovo"_s, u"btnSalvar"_s, u"btnCancelar"_s, u"btnSair"_s};
    // With no exchange open only New and Exit work; once one is open the two pairs swap. The same
    // button list is checked again after saving and after cancelling.
    QCOMPARE(enabledButtons(&w, all), (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    QVERIFY(!w.edtNumPed->isEnabled());
    w.btnNovo->click();
    QCOMPARE(enabledButtons(&w, all), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
    QVERIFY(w.edtNumPed->isEnabled());
    // The exchange row exists as soon as New is clicked, with order 0 and value 0. Looking an
    // order up does not fill in NumPed; saving does, which later tests rely on to tell a draft
    // from a saved exchange.
    QCOMPARE(tests::scalar(u"select concat_ws('|', CodTroca, NumPed, DtTroca, CodUsur, Usuario, Valor) "
                           "from troca"_s)
                 .toString(),
             u"%1|0|2026-03-16|7|MARIA|0"_s.arg(w.currentExchange()));
    w.edtNumPed->setText(u"500"_s);
    w.edtNumPedExit();
    QCOMPARE(w.lblValor->text(), u"140,00"_s);
    QCOMPARE(w.lblCliente->text(), u"ANA LIMA"_s);
    QCOMPARE(w.lblEndereco->text(), u"RUA A, 10"_s);
    QCOMPARE(w.lblCidade->text(), u"LIMEIRA - SP"_s);
    // The line of quantity 0 is listed too, although giving it back is refused. Unit prices show
    // three decimals, the other amounts two.
    QCOMPARE(gridRows(w.DBGrid2),
             (QStringList{u"AN0001|ANEL|UN|5|10,000|0,00|50,00|10,00"_s,
                          u"BR0001|BRINCO|PR|4|25,000|10,00|90,00|25,00"_s,
                          u"CO0001|COLAR|UN|0|10,000|0,00|0,00|10,00"_s}));
}

void TestTrocaMercadoria::salvarCreditaOClienteEDevolveOEstoque_data()
{
    // "line" is the text returnedLines() gives after the exchange code: order, item, quantity,
    // price, product and unit. The test also cuts the product and the quantity out of it by
    // position, so the field order matters.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("stockAfter");
    QTest::addColumn<bool>("resale");
    // The line was sold at 50,00 for five, so 10,00 each: two give a credit of 20,00 and lift
    // product 1 from 3 to 5.
    QTest::newRow("2_de_5_a_10") << 0 << "2" << "500|1|2|10|1|UN" << "20,00" << "1=5,2=0,3=1" << true;
    // The credit is what the customer paid: 90,00 for four, 22,50 each.
    QTest::newRow("com_desconto_um_e_meio") << 1 << "1,5" << "500|2|1.5|22.5|2|PR" << "33,75"
                                            << "1=3,2=1.5,3=1" << true;
    // Pasted from elsewhere: a dot that cannot group thousands is the decimal
    // comma, as every number field reads it.
    QTest::newRow("ponto_colado_um_e_meio") << 1 << "1.5" << "500|2|1.5|22.5|2|PR" << "33,75" << "1=3,2=1.5,3=1"
                                            << true;
    // Giving back the full quantity is allowed and restores exactly what was paid, 4 x 22,50 =
    // 90,00, with no rounding difference.
    QTest::newRow("tudo") << 1 << "4" << "500|2|4|22.5|2|PR" << "90,00" << "1=3,2=4,3=1" << true;
    // A product not for resale is credited, and its movement row written,
    // but it has no stock for the goods to come back to.
    QTest::newRow("nao_revenda") << 1 << "4" << "500|2|4|22.5|2|PR" << "90,00" << "1=3,2=0,3=1" << false;
}

void TestTrocaMercadoria::salvarCreditaOClienteEDevolveOEstoque()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, line);
    QFETCH(QString, total);
    QFETCH(QString, stockAfter);
    QFETCH(bool, resale);
    // Set before the window opens so that the whole exchange runs with the product marked as not
    // for resale. Other rows leave the column as seeded.
    if (!resale)
        tests::exec(u"update cadprod set revenda = 'N' where codprod = 2"_s);
    TfrmTrocaMercadoria w;
    openOn(w, 500);
    giveBack(w, row, typed);
    const qint64 exchange = w.currentExchange();
    // Taking the dialogs also clears the record, so the check after the save sees only what the
    // save itself asked.
    const QList<tests::RecordedDialog> asked = tests::dialogs().take();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].title, u"Informe a quantidade de Troca"_s);
    QCOMPARE(asked[0].text, u"Quantidade"_s);
    QCOMPARE(returnedLines(), u"%1|"_s.arg(exchange) + line);
    QCOMPARE(w.lblTotal->text(), total);
    // Once a line has been given back the order can no longer be changed, which keeps the lines of
    // one exchange on a single order.
    QVERIFY(!w.edtNumPed->isEnabled());
    // Giving a line back only notes it in the exchange. Stock stays as seeded until the save.
    QCOMPARE(stock(), u"1=3,2=0,3=1"_s);

    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja processar a devolução agora?"_s});
    // The screen total has a decimal comma and the SQL text a dot, so "33,75" becomes "33.75"
    // before comparing. This plain swap holds for totals under a thousand; from there on both
    // sides would carry grouping marks as well.
    QCOMPARE(credits(), u"500|20|%1|7|MARIA|2026-03-16|Lançamento referente devolução de mercadoria.|%2"_s
                            .arg(QString(total).replace(u',', u'.'))
                            .arg(exchange));
    QCOMPARE(stock(), stockAfter);
    // A return is written to the movements as type EN with a negative quantity. From
    // "500|2|1.5|22.5|2|PR", field 4 is the product and field 2 the quantity, so the expected row
    // is "2|-1.5|EN|500|20".
    QCOMPARE(tests::scalar(u"select concat_ws('|', codprod, qt + 0, tipo, numped, codcli) from extratoitens"_s)
                 .toString(),
             u"%1|-%2|EN|500|20"_s.arg(line.section(u'|', 4, 4), line.section(u'|', 2, 2)));
    // The save is what ties the exchange row to its order; until then NumPed is 0.
    QCOMPARE(tests::scalar(u"select NumPed from troca where CodTroca = ?"_s, {exchange}).toLongLong(), 500);
    QCOMPARE(enabledButtons(&w, {u"btnNovo"_s, u"btnSalvar"_s, u"btnCancelar"_s, u"btnSair"_s}),
             (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    QVERIFY(!w.edtNumPed->isEnabled());
    QVERIFY(!w.btnSalvar->isEnabled());
}

void TestTrocaMercadoria::devolucoesRecusadas_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed"); // "-" when no question is asked
    QTest::addColumn<QString>("message");
    QTest::newRow("vazio") << 0 << "" << "Não foi informada uma quantidade válida.";
    QTest::newRow("zero") << 0 << "0" << "Não foi informada uma quantidade válida.";
    QTest::newRow("zero_virgula") << 0 << "0,0" << "Não foi informada uma quantidade válida.";
    QTest::newRow("negativa") << 0 << "-1" << "Não foi informada uma quantidade válida.";
    QTest::newRow("texto") << 0 << "dois" << "Não foi informada uma quantidade válida.";
    // Record 3 was sold with quantity 0, so nothing typed could be valid and the refusal comes
    // without asking for a quantity.
    QTest::newRow("linha_sem_quantidade") << 2 << "-" << "Não foi informada uma quantidade válida.";
    // Finer than the sale's quantity: a return worth nothing, no goods back.
    QTest::newRow("um_decimo_de_milionesimo")
        << 0 << "1e-7" << "'1e-7' não é um valor numérico válido";
    QTest::newRow("maior_que_vendida") << 0 << "5,5" << "A quantidade Informada é maior que a vendida.";
}

void TestTrocaMercadoria::devolucoesRecusadas()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    TfrmTrocaMercadoria w;
    openOn(w, 500);
    w.qryItens->setRecNo(row + 1);
    // An input answer is queued only if the question is expected, so that none is left over for a
    // line refused outright.
    if (typed != u"-"_s)
        tests::dialogs().answerInput(typed);
    tests::dialogs().answer(Button::Ok);
    w.Devolver->trigger();
    const QList<tests::RecordedDialog> shown = tests::dialogs().take();
    // Two dialogs mean the quantity question followed by the warning; one means the warning alone.
    // The warning is the last in both cases.
    QCOMPARE(shown.size(), typed == u"-"_s ? 1 : 2);
    QCOMPARE(shown.last().text, message);
    QCOMPARE(shown.last().title, u"Atenção"_s);
    QCOMPARE(shown.last().icon, platform::Icon::Warning);
    QCOMPARE(returnedLines(), QString());
    QCOMPARE(w.lblTotal->text(), u"0,00"_s);
    // A refused return records no line, so the order field must not be locked.
    QVERIFY(w.edtNumPed->isEnabled());
}

// A line given back once, even in part, never comes back again, whichever
// exchange or workstation tries. An exchange still being typed (in hand at
// another desk, or left there by a workstation that stopped) gives back
// nothing yet and holds no line: the first of two to be saved takes it, and
// the other's "Salvar" is refused with nothing written.
void TestTrocaMercadoria::itemDeOutraTrocaNaoVoltaMesmoComSaldo()
{
    TfrmTrocaMercadoria first;
    openOn(first, 500);
    giveBack(first, 0, u"2"_s);
    tests::dialogs().take();

    TfrmTrocaMercadoria second;
    openOn(second, 500);
    giveBack(second, 0, u"1"_s);
    QCOMPARE(tests::dialogs().take().size(), 1); // the quantity asked, no refusal
    // Both drafts hold a row for the same order line: 2 pieces in the first exchange and 1 in the
    // second.
    QCOMPARE(tests::scalar(u"select count(*) from trocaitens where CodItem = 1"_s).toInt(), 2);

    // Answers are used up in the order they were queued. The first save needs one Yes; the second
    // needs a Yes for the question and an Ok for the refusal.
    tests::dialogs().answer(Button::Yes);
    first.btnSalvar->click();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    second.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja processar a devolução agora?"_s, u"Deseja processar a devolução agora?"_s,
                          u"Um item desta troca já foi devolvido em outra troca, salva antes desta."_s}));
    QCOMPARE(tests::scalar(u"select count(*) from credcli"_s).toInt(), 1);
    // Only the second exchange is still marked as being typed. Its Save button stays enabled, so
    // the clerk can remove the line or cancel.
    QCOMPARE(tests::scalar(u"select count(*) from troca where EmDigitacao = 'S'"_s).toInt(), 1);
    QVERIFY(second.btnSalvar->isEnabled());

    // Once saved, the line is refused at once, by the window and past it by
    // the locked count.
    TfrmTrocaMercadoria third;
    openOn(third, 500);
    tests::dialogs().answer(Button::Ok);
    third.qryItens->setRecNo(1);
    // No quantity is queued, as the refusal comes before the question. Three of the five rings
    // were never returned, yet the line is closed because part of it was.
    third.Devolver->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Este item já foi devolvido."_s});
    // Calling the function directly skips the window's own check and shows that the rule also
    // holds below it. The count that follows is still 2, so neither refusal wrote a row.
    QCOMPARE(goodsreturn::exchangeLine({third.currentExchange(), 1, 1}), goodsreturn::Refusal::AlreadyReturned);
    QCOMPARE(tests::scalar(u"select count(*) from trocaitens where CodItem = 1"_s).toInt(), 2);
}

// All four inputs, from an unbilled order to text that is no number, are expected to end in the
// same warning, so the clerk is not told which condition failed.
void TestTrocaMercadoria::pedidoSemFaturaOuRetiradoNaoEAchado_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("nao_faturado") << "501";
    QTest::newRow("retirado") << "502";
    QTest::newRow("inexistente") << "999";
    QTest::newRow("texto") << "abc";
}

void TestTrocaMercadoria::pedidoSemFaturaOuRetiradoNaoEAchado()
{
    QFETCH(QString, typed);
    TfrmTrocaMercadoria w;
    w.btnNovo->click();
    w.edtNumPed->setText(typed);
    tests::dialogs().answer(Button::Ok);
    bool searched = false;
    tests::dialogs().onModal(u"TfrmProcPedido2"_s, [&](QDialog *) {
        searched = true;
        return 0;
    });
    w.edtNumPedExit();
    const QList<tests::RecordedDialog> shown = tests::dialogs().take();
    QCOMPARE(shown[0].text, u"Não foi encontrado este pedido."_s);
    QCOMPARE(shown[0].icon, platform::Icon::Warning);
    QVERIFY(searched);
    QVERIFY(w.qryItens->IsEmpty());
    QCOMPARE(w.lblCliente->text(), QString());
}

void TestTrocaMercadoria::excluirItemRecalculaEDestravaOPedido()
{
    TfrmTrocaMercadoria w;
    openOn(w, 500);
    giveBack(w, 0, u"2"_s);
    giveBack(w, 1, u"1"_s);
    tests::dialogs().take();
    // Two rings at 10,00 plus one pair of earrings at 22,50 make 42,50.
    QCOMPARE(w.lblTotal->text(), u"42,50"_s);
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"1|ANEL|UN|2|10,00|20,00"_s, u"2|BRINCO|PR|1|22,50|22,50"_s}));

    w.qryDevolvidos->setRecNo(1);
    // Answering No must leave both returned lines in place.
    tests::dialogs().answer(Button::No);
    w.ExcluirItem->trigger();
    QCOMPARE(tests::dialogs().take().at(0).text, u"Deseja excluir este item?"_s);
    QCOMPARE(w.qryDevolvidos->RecordCount(), 2);

    // The row is not selected again between rounds, so the second removal works on whatever line
    // is current after the first. With both gone the total is back to zero and the order field is
    // free again.
    for (int i = 0; i < 2; ++i) {
        tests::dialogs().answer(Button::Yes);
        w.ExcluirItem->trigger();
    }
    tests::dialogs().take();
    QCOMPARE(returnedLines(), QString());
    QCOMPARE(w.lblTotal->text(), u"0,00"_s);
    QVERIFY(w.edtNumPed->isEnabled());
}

void TestTrocaMercadoria::cancelarApagaATrocaSemCreditoNemEstoque()
{
    TfrmTrocaMercadoria w;
    openOn(w, 500);
    giveBack(w, 0, u"2"_s);
    tests::dialogs().take();

    // Closing by the title bar would leave the returned line counted.
    w.show();
    tests::dialogs().answer(Button::Ok);
    // A false result means the window refused to close. The exchange stays open and has to be
    // saved or cancelled first.
    QVERIFY(!w.close());
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Salve ou cancele a troca antes de sair."_s});
    QVERIFY(w.isVisible());

    // Cancelling asks for confirmation, and No keeps the exchange row and the Save button as they
    // were.
    tests::dialogs().answer(Button::No);
    w.btnCancelar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja cancelar esta operação?"_s});
    QCOMPARE(tests::scalar(u"select count(*) from troca"_s).toInt(), 1);
    QVERIFY(w.btnSalvar->isEnabled());

    tests::dialogs().answer(Button::Yes);
    w.btnCancelar->click();
    tests::dialogs().take();
    // The exchange row itself is deleted along with its lines, not just marked. No credit or stock
    // change has to be undone, since neither is written before the save.
    QCOMPARE(tests::scalar(u"select count(*) from troca"_s).toInt(), 0);
    QCOMPARE(returnedLines(), QString());
    QCOMPARE(credits(), QString());
    QCOMPARE(stock(), u"1=3,2=0,3=1"_s);
    QVERIFY(!w.qryItens->Active());
    QCOMPARE(enabledButtons(&w, {u"btnNovo"_s, u"btnSalvar"_s, u"btnCancelar"_s, u"btnSair"_s}),
             (QStringList{u"btnNovo"_s, u"btnSair"_s}));
}

// Saving with no line given back is allowed once an order has been found. It books a credit of
// 0.00 for that order's customer, here customer 21 of order 503, and moves no stock.
void TestTrocaMercadoria::salvarSemItensCreditaZero()
{
    TfrmTrocaMercadoria w;
    openOn(w, 503);
    // Answering No to the confirmation writes nothing and leaves the exchange open, so the same
    // window can save it afterwards.
    tests::dialogs().answer(Button::No);
    w.btnSalvar->click();
    QCOMPARE(credits(), QString());
    QVERIFY(w.btnSalvar->isEnabled());

    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    tests::dialogs().take();
    QCOMPARE(credits(), u"503|21|0.00|7|MARIA|2026-03-16|Lançamento referente devolução de mercadoria.|%1"_s
                            .arg(tests::scalar(u"select CodTroca from troca"_s).toLongLong()));
    QCOMPARE(stock(), u"1=3,2=0,3=1"_s);
}

void TestTrocaMercadoria::procuraListaOsFaturadosEEscolhe()
{
    tests::exec(u"insert into pedido (numped, codcli, cliente, dtpedido, dtfatura, Estatistica, vlliquido) "
                "values (504, 20, 'ANA', '2026-03-10', '2026-03-10', 'S', 15)"_s);
    TfrmTrocaMercadoria w;
    w.btnNovo->click();
    // Order 501 is not billed, so typing it is a way to reach the search window through the
    // warning.
    w.edtNumPed->setText(u"501"_s);
    tests::dialogs().answer(Button::Ok);
    tests::dialogs().onModal(u"TfrmProcPedido2"_s, [&](QDialog *d) {
        // The cast is sound because the handler is registered for this window class by name.
        auto *search = static_cast<TfrmProcPedido2 *>(d);
        // QCOMPARE leaves its function with a plain return when it fails, which does not fit a
        // handler that returns an int. The inner lambda returns nothing and takes that exit; the
        // lines after it still run, so the window gets its pick even after a failed check.
        [&] {
            QCOMPARE(search->windowTitle(), u"Procura Pedido"_s);
            // Order 501, not billed, and 502, withdrawn, are missing from the list. ANA comes
            // before BRUNO, and 504 before her older order 500.
            QCOMPARE(gridRows(search->DBGrid1),
                     (QStringList{u"504|15,00|10/03/2026|ANA|ANA LIMA|20"_s, u"500|140,00|01/03/2026|ANA|ANA LIMA|20"_s,
                                  u"503|30,00|04/03/2026|BRUNO|BRUNO REIS|21"_s}));
            type(search->searchEdit, u"bru"_s);
            QCOMPARE(search->searchEdit->text(), u"BRU"_s);
            QCOMPARE(search->DBGrid1->model()->rowCount(), 1);
        }();
        type(search->searchEdit, u"an"_s);
        // With "an" typed, the second record is expected to be order 500, behind 504. Picking it
        // puts the number in the exchange window and loads its three lines.
        search->query()->setRecNo(2);
        search->pick();
        return 0;
    });
    w.edtNumPedExit();
    tests::dialogs().take();
    QCOMPARE(w.edtNumPed->text(), u"500"_s);
    QCOMPARE(w.lblCliente->text(), u"ANA LIMA"_s);
    QCOMPARE(w.qryItens->RecordCount(), 3);
}

void TestTrocaMercadoria::salvarDepoisDeOutraEstacaoMudarOPedido_data()
{
    // Holds either the word "cancelar", which sends the second desk through the real cancel
    // window, or an SQL statement to run as it stands.
    QTest::addColumn<QString>("meanwhile"); // what the other desk does
    QTest::addColumn<QString>("refusal");
    QTest::newRow("pedido_cancelado")
        << u"cancelar"_s << u"O pedido 500 foi excluído em outra estação; nada foi gravado."_s;
    QTest::newRow("pedido_retirado_das_estatisticas")
        << u"update pedido set Estatistica = 'N' where numped = 500"_s
        << u"O pedido 500 foi cancelado em outra estação; nada foi gravado."_s;
    QTest::newRow("faturamento_estornado")
        << u"update pedido set dtfatura = null where numped = 500"_s
        << u"O pedido 500 teve o faturamento estornado em outra estação; nada foi gravado."_s;
    QTest::newRow("cliente_zerado")
        << u"update pedido set codcli = 0 where numped = 500"_s
        << u"O pedido 500 mudou de cliente em outra estação; nada foi gravado."_s;
    // One cent is enough to refuse the save, and the message gives both the figure on screen and
    // the current one.
    QTest::newRow("valor_do_pedido")
        << u"update pedido set vlliquido = 140.01 where numped = 500"_s
        << u"O valor do pedido 500 mudou em outra estação (140,00 na tela, 140,01 agora); nada foi gravado."_s;
    // Quantity and net value change together, 40 for 4, so the paid price stays at 10,00 and the
    // quantity is the figure that gets named.
    QTest::newRow("quantidade_da_linha_devolvida")
        << u"update pedidoitens set qt = 4, vlliq = 40 where coditem = 1"_s
        << u"A quantidade vendida do item 1 do pedido 500 mudou em outra estação (5,00 na tela, 4,00 agora); "
           u"nada foi gravado."_s;
    // A figure the credit is not worked out from is named too, never
    // "altered" without a word of what.
    QTest::newRow("preco_da_linha_devolvida")
        << u"update pedidoitens set punit = 12 where coditem = 1"_s
        << u"O preço do item 1 do pedido 500 mudou em outra estação (10,00 na tela, 12,00 agora); "
           u"nada foi gravado."_s;
    QTest::newRow("linha_devolvida_excluida")
        << u"delete from pedidoitens where coditem = 1"_s
        << u"O item 1 do pedido 500 foi excluído em outra estação; nada foi gravado."_s;
}

// Ring line 1 of order 500 given back, then another desk changes or cancels
// the order before "Salvar": the credit would be booked for goods of a sale
// that is no longer the one shown (or for customer 0, of a sale that is
// gone). Nothing is written, the clerk reads what changed, and the exchange
// stays open so its lines can be taken off or the exchange cancelled.
void TestTrocaMercadoria::salvarDepoisDeOutraEstacaoMudarOPedido()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, refusal);
    // Billed and waiting for its split, so that it can still be cancelled.
    tests::exec(u"insert into contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado) "
                u"values (500, 20, '0', 140, '2026-03-01', 'N')"_s);
    TfrmTrocaMercadoria w;
    openOn(w, 500);
    giveBack(w, 0, u"1"_s);
    tests::dialogs().take();
    const qint64 exchange = w.currentExchange();

    tests::SecondDesk desk;
    // The change is made after the line was given back and before the save, so the window still
    // shows the old figures when Save is clicked.
    desk.act([&] {
        if (meanwhile != u"cancelar"_s) {
            tests::exec(meanwhile);
            return;
        }
        TfrmCancelPedidos other;
        QVERIFY(other.qryLista->Locate(u"numped"_s, 500));
        tests::dialogs().answer(Button::Yes);
        other.ExcluirPedido1->trigger();
        // Takes the other desk's question off the record, so the count after the save covers the
        // exchange window alone.
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Tem certeza de que deseja excluir esse pedido?"_s});
    });
    // Read after the other desk has acted, because cancelling an order may move stock by itself.
    // The later comparison then concerns only the refused save.
    const QString stockBefore = stock();

    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    const QList<tests::RecordedDialog> shown = tests::dialogs().take();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].text, refusal);
    QCOMPARE(shown[1].icon, platform::Icon::Warning);
    QCOMPARE(credits(), QString());
    QCOMPARE(stock(), stockBefore);
    QCOMPARE(tests::scalar(u"select count(*) from extratoitens where tipo = 'EN'"_s).toInt(), 0);
    // The refused save leaves the row as a draft: order number still 0 and still marked as being
    // typed.
    QCOMPARE(tests::scalar(u"select concat_ws('|', NumPed, EmDigitacao) from troca where CodTroca = ?"_s, {exchange})
                 .toString(),
             u"0|S"_s);
    // Still open: it can be cancelled, taking its lines with it.
    QCOMPARE(w.currentExchange(), exchange);
    QVERIFY(w.btnCancelar->isEnabled());
    tests::dialogs().answer(Button::Yes);
    w.btnCancelar->click();
    tests::dialogs().take();
    QCOMPARE(returnedLines(), QString());
}

// A credit is always somebody's: an exchange whose order was never found, or
// whose order has no customer, books none.
void TestTrocaMercadoria::salvarSemPedidoRecusado()
{
    TfrmTrocaMercadoria w;
    w.btnNovo->click();
    // The confirmation comes first and the missing order is noticed only after the Yes, so two
    // answers are needed.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja processar a devolução agora?"_s,
                          u"Nenhum pedido foi escolhido para esta troca: informe o pedido ou cancele a troca."_s}));
    QCOMPARE(credits(), QString());
    QVERIFY(w.btnCancelar->isEnabled());
    // New is disabled while an exchange is open, so this one must be cancelled before openOn can
    // start another in the same window.
    tests::dialogs().answer(Button::Yes);
    w.btnCancelar->click();
    tests::dialogs().take();

    // A register row of code 0 lets an order of no customer be found.
    tests::exec(u"insert into cadcliente (codcli, cliente) values (99, 'SEM CLIENTE')"_s);
    // The code is changed to 0 afterwards instead of being inserted as 0, because MySQL by default
    // replaces a 0 inserted into an auto-increment key with the next number.
    tests::exec(u"update cadcliente set codcli = 0 where codcli = 99"_s);
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, dtfatura, Estatistica, vlliquido) "
                "values (505, 0, '2026-03-10', '2026-03-10', 'S', 10)"_s);
    tests::exec(u"insert into pedidoitens (coditem, numped, codprod, qt, punit, vldesc, vlliq, ptabela) "
                "values (9, 505, 1, 1, 10, 0, 10, 10)"_s);
    openOn(w, 505);
    giveBack(w, 0, u"1"_s);
    tests::dialogs().take();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    // value(1) gives an empty string when there is no second dialog, so a missing refusal fails
    // the comparison instead of reading past the end of the list.
    QCOMPARE(tests::dialogs().takeTexts().value(1),
             u"O pedido 505 não tem cliente; a troca não gera crédito para ninguém e nada foi gravado."_s);
    QCOMPARE(credits(), QString());
    QCOMPARE(stock(), u"1=3,2=0,3=1"_s);
}

// Supplies the program's entry point for this test class. The moc include that follows is needed
// because a class with Q_OBJECT is declared in a source file, not a header.
TARVELO_TEST_MAIN(TestTrocaMercadoria)
#include "tst_trocamercadoria.moc"
