/*
 * Drives the warranty return screen, its list of past returns and the goodsreturn functions
 * beneath them against a seeded database, checking the rows written, the grids, the dialogs and
 * the printed page. A return is opened first, then a customer and a product are entered, a sale
 * line is chosen and a quantity confirmed, and Salvar or Cancelar ends it. Seeding runs again
 * before a test, so the sales, the earlier return 90 and the login start out the same. Expected
 * dates rest on a clock standing at 16/03/2026 10:30:00. Answers to dialogs are queued before the
 * action that opens them.
 */
#include "tests/support/paper.h"
#include "tests/support/seed.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "sales/returns/goodsreturn.h"
#include "sales/returns/tfrmdevolucaomercgarantia.h"
#include "sales/returns/tfrmreldevgrarantia.h"
#include "sales/returns/warrantysearches.h"

#include <QAction>
#include <QFont>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;
using platform::Button;

namespace {

// Customer 30 bought rings (AN0001): order 600 three units, two of them
// already returned under warranty (return 90 of 2026-03-02); order 604 three
// units on the first day of the 365 searched; order 601 before it; order
// 602 withdrawn. Customer 31 bought one in order 603.
void seedWarrantySales()
{
    tests::truncate({u"pedido"_s, u"pedidoitens"_s, u"cadcliente"_s, u"cadprod"_s, u"troca"_s,
                     u"trocaitens"_s, u"credcli"_s});
    tests::exec(u"update cadparametos set fotos = ''"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente) values (30, 'CARLOS NUNES'), (31, 'DORA LIMA')"_s);
    // Product 3 shares the "AN0" start of AN0001 but has revenda 'N', and product 2 has
    // materiaprima 'S'. The product search test depends on both flags: if either changed, a second
    // row would appear in its list.
    tests::exec(u"insert into cadprod (codprod, referencia, descricao, und, revenda, materiaprima, qtestoque) "
                "values (1, 'AN0001', 'ANEL SOLITARIO', 'UN', 'S', 'N', 4), "
                "(2, 'MP0001', 'ANEL BRUTO', 'GR', 'S', 'S', 0), (3, 'AN0002', 'ANEL DE USO', 'UN', 'N', 'N', 0)"_s);
    // Orders 601 and 604 lie one day apart, so together they pin the first day of the search.
    // Order 602 falls well inside the period and differs only by Estatistica 'N', which leaves
    // that flag as the one reason for its absence from the grid.
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, Estatistica, dtfatura) values "
                "(600, 30, '2026-03-01', 'S', '2026-03-01'), (601, 30, '2025-03-15', 'S', '2025-03-15'), "
                "(602, 30, '2026-02-01', 'N', '2026-02-01'), (603, 31, '2026-03-10', 'S', '2026-03-10'), "
                "(604, 30, '2025-03-16', 'S', '2025-03-16')"_s);
    tests::exec(u"insert into pedidoitens (coditem, numped, codprod, qt, punit, vlliq) values "
                "(11, 600, 1, 3, 10, 30), (12, 601, 1, 1, 10, 10), (13, 602, 1, 1, 10, 10), "
                "(14, 603, 1, 1, 10, 10), (15, 604, 1, 3, 12.5, 37.5)"_s);
    // EmDigitacao is left to the column's default. The grid's 2 under the returned quantity of
    // order 600 relies on such a return counting as saved.
    tests::exec(u"insert into troca (CodTroca, DtTroca, HrTroca, CodUsur, Usuario) "
                "values (90, '2026-03-02', '09:00:00', 5, 'JOSE')"_s);
    tests::exec(u"insert into trocaitens (CodTroca, NumPed, CodItem, Qtde, PrVenda, CodProd, UND) "
                "values (90, 600, 11, 2, 10, 1, 'UN')"_s);
    // These are globals shared with the application code. The new return's Usuario and CodUsur and
    // the "Impresso por" of the printed page are checked against them.
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
}

// The expected lists in the tests name their buttons in this same order, so reordering it means
// reordering them too.
const QStringList kButtons{u"btnInserir"_s, u"btnSalvar"_s, u"btnCancelar"_s, u"btnImprimir"_s,
                           u"btnPesquisar"_s, u"btnSair"_s};

// Opens a return for customer 30 and the ring.
void openReturn(TfrmDevolucaoMercGarantia &w)
{
    // The click has to come first: until a return is open the product field is disabled.
    w.btnInserir->click();
    w.edtCodCli->setText(u"30"_s);
    // setText moves no focus, so the exit handler that looks the customer up is called by hand;
    // the same goes for the product below.
    w.edtCodCliExit();
    w.edtCod->setText(u"AN0001"_s);
    w.edtCodExit();
}

// Chooses the sale line of the order and types the quantity into the panel.
void returnFrom(TfrmDevolucaoMercGarantia &w, qint64 numped, const QString &typed, bool pasted = false)
{
    // DBGrid1Choose works on the dataset's current row, so the cursor must be placed first. A
    // failed QVERIFY here only leaves this helper: the calling test runs on and fails again at its
    // own checks.
    QVERIFY(w.qryVendas->Locate(u"numped"_s, numped));
    w.DBGrid1Choose();
    if (pasted)
        paste(w.Edit1, typed);
    else
        type(w.Edit1, typed);
    w.Button1->click();
}

QString linesOf(qint64 codtroca)
{
    return tests::scalar(u"select group_concat(concat_ws('|', NumPed, CodItem, Qtde, PrVenda, CodProd, UND) "
                         "order by CodItemTr separator ';') from trocaitens where CodTroca = ?"_s,
                         {codtroca})
        .toString();
}

} // namespace

class TestDevolucaoGarantia : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void inserirAbreEListaAsVendasDoAno();
    void quantidadeDeTroca_data();
    void quantidadeDeTroca();
    void duasDevolucoesNaoPassamDoVendido();
    void linhaDevolvidaComoMostrada_data();
    void linhaDevolvidaComoMostrada();
    void devolucaoEmDigitacaoNaoConta();
    void excluirItemDevolveOSaldo();
    void cancelarApagaADevolucao();
    void escFechaOPainelEDepoisATela();
    void salvarImprimeADevolucao();
    void nomeEReferenciaLongosCortados();
    void codigosDesconhecidosAbremAsProcuras();
    void relacaoListaEReimprime();
    void devolucaoNaLarguraCheia();
};

// Qt Test calls this by name before a test function and again before each of its data rows, so a
// return written by one row never lowers the balance seen by the next.
void TestDevolucaoGarantia::init()
{
    tests::TestCase::init();
    seedWarrantySales();
}

void TestDevolucaoGarantia::inserirAbreEListaAsVendasDoAno()
{
    TfrmDevolucaoMercGarantia w;
    QCOMPARE(w.windowTitle(), u"Devolução de Mercadorias em Garantia"_s);
    // 16/03/2026 less 365 days; no 29 February falls between, so it is the same day of the year
    // before.
    QCOMPARE(w.MaskEdit1->text(), u"16/03/2025"_s);
    QVERIFY(!w.MaskEdit1->isEnabled());
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnInserir"_s, u"btnPesquisar"_s, u"btnSair"_s}));
    QVERIFY(!w.edtCod->isEnabled());

    openReturn(w);
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
    // The header is written as soon as the return is opened, before any line exists. Its NumPed
    // stays 0 because one return may take lines from several orders; the order number is kept on
    // the line.
    QCOMPARE(tests::scalar(u"select concat_ws('|', NumPed, DtTroca, HrTroca, CodUsur, Usuario) from troca "
                           "where CodTroca = ?"_s,
                           {w.currentReturn()})
                 .toString(),
             u"0|2026-03-16|10:30:00|7|MARIA"_s);
    QCOMPARE(w.lblCliente->text(), u"CARLOS NUNES"_s);
    QCOMPARE(w.lblDescricao->text(), u"ANEL SOLITARIO"_s);
    QCOMPARE(w.lbOrigemFt->text(), u"logo.jpg"_s);
    // Order 601 is older than the year searched, 602 withdrawn, 603 another customer's.
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{u"16/03/2025|604|AN0001|ANEL SOLITARIO|UN|3|0|3|12,50|37,50"_s,
                          u"01/03/2026|600|AN0001|ANEL SOLITARIO|UN|3|2|1|10,00|30,00"_s}));
    QCOMPARE(w.lblTotal->text(), u"0,00"_s);
    // The window is never shown in this test, so isVisible() would be false whatever the panel's
    // state. isVisibleTo() tells whether the panel would appear along with its window.
    QVERIFY(!w.pnlTroca->isVisibleTo(&w));
}

void TestDevolucaoGarantia::quantidadeDeTroca_data()
{
    QTest::addColumn<qint64>("numped");
    QTest::addColumn<bool>("pasted"); // pasted past the keys' filter, else typed
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("written");
    // The texts pass through fromUtf8 because the messages carry accents. An empty message stands
    // for an accepted quantity, an empty written for a refused one.
    const auto row = [](const char *name, qint64 numped, bool pasted, const char *typed, const char *message,
                        const char *written) {
        QTest::newRow(name) << numped << pasted << QString::fromUtf8(typed) << QString::fromUtf8(message)
                            << QString::fromUtf8(written);
    };
    const char *invalid = "Não foi informada uma quantidade válida.";
    row("o_saldo", 600, false, "1", "", "600|11|1|10|1|UN");
    row("acima_do_saldo", 600, false, "2", "Quantidade maior que a permitida.", "");
    row("um_e_meio_acima_do_saldo", 600, false, "1,5", "Quantidade maior que a permitida.", "");
    row("um_e_meio_de_tres", 604, false, "1,5", "", "604|15|1.5|12.5|1|UN");
    row("zero", 604, false, "0", invalid, "");
    row("vazio", 604, false, "", invalid, "");
    // A typed "." is the decimal comma; so is a pasted one that cannot group
    // thousands; one that can is a thousands dot.
    row("ponto_digitado", 604, false, "1.5", "", "604|15|1.5|12.5|1|UN");
    row("ponto_colado", 604, true, "1.5", "", "604|15|1.5|12.5|1|UN");
    // Read as 1234.5, well above the 3 sold. Getting the balance message instead of the invalid
    // one proves that the text was understood as a number.
    row("milhar_colado", 604, true, "1.234,5", "Quantidade maior que a permitida.", "");
    row("dois_pontos_colados", 604, true, "1.2.3", invalid, "");
    row("texto", 604, true, "um", invalid, "");
    row("nan_colado", 604, true, "nan", invalid, "");
    // Finer than the sale's quantity: it would come back as a return worth nothing.
    row("um_decimo_de_milionesimo", 604, true, "1e-7",
        "'1e-7' não é um valor numérico válido", "");
}

void TestDevolucaoGarantia::quantidadeDeTroca()
{
    QFETCH(qint64, numped);
    QFETCH(bool, pasted);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, written);
    TfrmDevolucaoMercGarantia w;
    openReturn(w);
    // The dialog is modal and opens inside the click, so its answer is queued beforehand, and only
    // for the rows that expect one.
    if (!message.isEmpty())
        tests::dialogs().answer(Button::Ok);
    returnFrom(w, numped, typed, pasted);
    const QList<tests::RecordedDialog> shown = tests::dialogs().take();
    QCOMPARE(shown.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(shown[0].text, message);
        QCOMPARE(shown[0].title, u"Atenção"_s);
    }
    QCOMPARE(linesOf(w.currentReturn()), written);
    // A quantity that does not read stays in the panel to be corrected.
    const bool mended = !message.isEmpty() && !message.startsWith(u"Quantidade"_s);
    // The two kinds of refusal end differently: a quantity above the balance closes the panel and
    // gives the grid back, while one that cannot be read, zero or empty keeps the panel open with
    // the grid locked behind it.
    QCOMPARE(w.pnlTroca->isVisibleTo(&w), mended);
    QCOMPARE(w.DBGrid1->isEnabled(), !mended);
    // The customer is fixed once a line of his is returned.
    QCOMPARE(w.edtCodCli->isEnabled(), !written.isEmpty() ? false : true);
    QCOMPARE(tests::scalar(u"select qtestoque from cadprod where codprod = 1"_s).toDouble(), 4.0);
    QCOMPARE(tests::scalar(u"select count(*) from credcli"_s).toInt(), 0);
    if (written.isEmpty())
        return;
    // The grid is read again after the line is written, and the cursor must still be on the sale
    // the clerk chose.
    QCOMPARE(w.qryVendas->FieldByName(u"numped"_s).AsInteger(), numped);
    // Only the quantity 1 is accepted for order 600: 2 returned before plus 1 now make the 3 sold.
    // The balance of 0 turns that row red and struck out, while row 0, order 604, stays plain.
    // Rows run by date, which puts 600 second.
    if (numped == 600) {
        QCOMPARE(gridRows(w.DBGrid1).at(1), u"01/03/2026|600|AN0001|ANEL SOLITARIO|UN|3|3|0|10,00|30,00"_s);
        const QModelIndex cell = w.DBGrid1->model()->index(1, 0);
        QCOMPARE(cell.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
        QVERIFY(cell.data(Qt::FontRole).value<QFont>().strikeOut());
        QVERIFY(!w.DBGrid1->model()->index(0, 0).data(Qt::FontRole).value<QFont>().strikeOut());
    }
    QCOMPARE(gridRows(w.DBGrid2).size(), 1);
}

// Two workstations returning the same line: the second counts what the
// first wrote and cannot pass what the line sold.
void TestDevolucaoGarantia::duasDevolucoesNaoPassamDoVendido()
{
    const qint64 first = goodsreturn::open();
    const qint64 second = goodsreturn::open();
    QCOMPARE(goodsreturn::warrantyLine({first, 15, 2}), goodsreturn::Refusal::None);
    // The save is what makes the first return's 2 count against the second; before it the next
    // call would find all 3 units free.
    QVERIFY(goodsreturn::saveWarranty(first));
    // 2 saved plus 2 asked make 4, above the 3 sold. The next call asks for 1 and lands exactly on
    // 3, which is still allowed.
    QCOMPARE(goodsreturn::warrantyLine({second, 15, 2}), goodsreturn::Refusal::AboveSold);
    QCOMPARE(goodsreturn::warrantyLine({second, 15, 1}), goodsreturn::Refusal::None);
    QCOMPARE(goodsreturn::warrantyLine({second, 999, 1}), goodsreturn::Refusal::LineGone);
    // The sum of 2 and 1 also shows that the refused calls left no row behind.
    QCOMPARE(tests::scalar(u"select sum(Qtde) from trocaitens where CodItem = 15"_s).toDouble(), 3.0);
    // Parts that add up to what was sold pass, whatever the float sum says.
    tests::exec(u"delete from trocaitens where CodItem = 15"_s);
    // Added as doubles in this order the parts give 3.0000000000000004, so a bare comparison with
    // 3 would refuse the last one. The 0.001 tried afterwards shows that the tolerance stays below
    // a thousandth.
    for (const double part : {0.1, 2.7, 0.2})
        QCOMPARE(goodsreturn::warrantyLine({first, 15, part}), goodsreturn::Refusal::None);
    QCOMPARE(goodsreturn::warrantyLine({second, 15, 0.001}), goodsreturn::Refusal::AboveSold);
}

// A return still being typed elsewhere (at another desk, or left by a
// workstation that stopped) gives back nothing yet: it shows in no
// "Devolvidos" and keeps no other return from the line. Of two that
// together pass what was sold, the first saved stands and the other's
// "Salvar" is refused with nothing written.
void TestDevolucaoGarantia::linhaDevolvidaComoMostrada_data()
{
    QTest::addColumn<QString>("meanwhile"); // another desk's change to line 15 of order 604
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("listed"); // the line still among the customer's sales
    QTest::newRow("preco") << u"update pedidoitens set punit = 15, vlliq = 45 where coditem = 15"_s
                           << u"O preço do item 15 do pedido 604 mudou em outra estação (12,50 na tela, 15,00 "
                              u"agora); nada foi gravado."_s
                           << true;
    // The clerk types 2, which still fits the new quantity of 2. It is refused all the same,
    // because what counts is that the screen showed 3, not whether the return would fit.
    QTest::newRow("quantidade") << u"update pedidoitens set qt = 2, vlliq = 25 where coditem = 15"_s
                                << u"A quantidade vendida do item 15 do pedido 604 mudou em outra estação (3,00 "
                                   u"na tela, 2,00 agora); nada foi gravado."_s
                                << true;
    QTest::newRow("pedido_cancelado") << u"update pedido set Estatistica = 'N' where numped = 604"_s
                                      << u"O pedido 604 foi cancelado em outra estação; nada foi gravado."_s
                                      << false;
    QTest::newRow("outro_cliente") << u"update pedido set codcli = 31 where numped = 604"_s
                                   << u"O cliente do pedido 604 mudou em outra estação (30 CARLOS NUNES na tela, "
                                      u"31 DORA LIMA agora); nada foi gravado."_s
                                   << false;
}

// The grid shows the sale line's quantity and price; another desk changes
// them, or cancels the order or gives it to another customer, while the
// clerk types the quantity given back: the return would record a price
// nobody saw, or goods of a sale that no longer stands. Nothing is written, the clerk reads what
// changed and the grid shows the line as it now is.
void TestDevolucaoGarantia::linhaDevolvidaComoMostrada()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, told);
    QFETCH(bool, listed);
    TfrmDevolucaoMercGarantia w;
    openReturn(w);
    QVERIFY(w.qryVendas->Locate(u"numped"_s, 604));
    w.DBGrid1Choose();
    type(w.Edit1, u"2"_s);
    tests::SecondDesk desk;
    // The change has to fall between choosing the line and confirming it. Made earlier, the grid
    // would already show the new figures and there would be nothing to refuse.
    desk.act([&] { tests::exec(meanwhile); });
    tests::dialogs().answer(Button::Ok);
    w.Button1->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{told});
    QCOMPARE(linesOf(w.currentReturn()), QString());
    // A refusal also refreshes the customer's sales: a line with a new price or quantity is still
    // found, while one whose order was cancelled or moved to customer 31 is gone.
    QCOMPARE(w.qryVendas->Locate(u"numped"_s, 604), listed);
    if (!listed)
        return;
    QCOMPARE(w.qryVendas->FieldByName(u"punit"_s).AsFloat(),
             tests::scalar(u"select punit from pedidoitens where coditem = 15"_s).toDouble());
}

void TestDevolucaoGarantia::devolucaoEmDigitacaoNaoConta()
{
    const qint64 elsewhere = goodsreturn::open();
    QCOMPARE(goodsreturn::warrantyLine({elsewhere, 15, 3}), goodsreturn::Refusal::None);
    TfrmDevolucaoMercGarantia w;
    w.show();
    openReturn(w);
    QCOMPARE(gridRows(w.DBGrid1).at(0), u"16/03/2025|604|AN0001|ANEL SOLITARIO|UN|3|0|3|12,50|37,50"_s);
    returnFrom(w, 604, u"1"_s);
    // The screen counts its own unsaved line, so returned goes to 1 and the balance to 2, although
    // the 3 typed in the other open return remain unseen.
    QCOMPARE(gridRows(w.DBGrid1).at(0), u"16/03/2025|604|AN0001|ANEL SOLITARIO|UN|3|1|2|12,50|37,50"_s);
    QVERIFY(goodsreturn::saveWarranty(elsewhere));
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Outra devolução, salva antes desta, já devolveu parte destes itens: a quantidade "
                         u"passaria da vendida."_s});
    // The one return still being typed is this window's, since the other was saved. Salvar stays
    // enabled so the clerk can correct the lines and try again.
    QCOMPARE(tests::scalar(u"select count(*) from troca where EmDigitacao = 'S'"_s).toInt(), 1);
    QVERIFY(w.btnSalvar->isEnabled());
}

void TestDevolucaoGarantia::excluirItemDevolveOSaldo()
{
    TfrmDevolucaoMercGarantia w;
    openReturn(w);
    returnFrom(w, 604, u"2"_s);
    returnFrom(w, 600, u"1"_s);
    // The returned lines are listed in the order they were entered, not by sale date: 2 x 12,50 =
    // 25,00 and 1 x 10,00 make the total of 35,00.
    QCOMPARE(gridRows(w.DBGrid2), (QStringList{u"AN0001|ANEL SOLITARIO|UN|2|12,50|25,00"_s,
                                               u"AN0001|ANEL SOLITARIO|UN|1|10,00|10,00"_s}));
    QCOMPARE(w.lblTotal->text(), u"35,00"_s);
    // ExcluirItem acts on the dataset's current row, so the cursor is moved to the first line, the
    // one from order 604.
    w.qryItensTroca->setRecNo(1);
    tests::dialogs().answer(Button::Yes);
    w.ExcluirItem->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja excluir esse registro?"_s});
    QCOMPARE(linesOf(w.currentReturn()), u"600|11|1|10|1|UN"_s);
    QCOMPARE(w.lblTotal->text(), u"10,00"_s);
    QCOMPARE(gridRows(w.DBGrid1).at(0), u"16/03/2025|604|AN0001|ANEL SOLITARIO|UN|3|0|3|12,50|37,50"_s);
}

void TestDevolucaoGarantia::cancelarApagaADevolucao()
{
    TfrmDevolucaoMercGarantia w;
    openReturn(w);
    returnFrom(w, 604, u"1"_s);
    const qint64 codtroca = w.currentReturn();
    // Answering No must leave the return and its line as they were; the same button is then
    // pressed again with Yes.
    tests::dialogs().answer(Button::No);
    w.btnCancelar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja cancelar a operação?"_s});
    QCOMPARE(linesOf(codtroca), u"604|15|1|12.5|1|UN"_s);

    tests::dialogs().answer(Button::Yes);
    w.btnCancelar->click();
    tests::dialogs().take();
    // Cancelling deletes the header as well as its lines, because the header was already written
    // when the return was opened.
    QCOMPARE(tests::scalar(u"select count(*) from troca where CodTroca = ?"_s, {codtroca}).toInt(), 0);
    QCOMPARE(linesOf(codtroca), QString());
    QCOMPARE(tests::scalar(u"select count(*) from trocaitens"_s).toInt(), 1); // return 90's
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{u"btnInserir"_s, u"btnImprimir"_s, u"btnPesquisar"_s, u"btnSair"_s}));
    QVERIFY(!w.edtCod->isEnabled() && !w.edtCodCli->isEnabled());
}

void TestDevolucaoGarantia::escFechaOPainelEDepoisATela()
{
    TfrmDevolucaoMercGarantia w;
    // The window is really shown here, as isVisible() and the outcome of closing it are what this
    // test checks.
    w.show();
    openReturn(w);
    QVERIFY(w.qryVendas->Locate(u"numped"_s, 604));
    w.DBGrid1Choose();
    QVERIFY(w.pnlTroca->isVisible());
    // The first Escape closes only the panel and unlocks the grid. Pressed in the grid it closes
    // the screen, but only once no return is open, which is why the test cancels before the last
    // key press.
    QTest::keyClick(w.Edit1, Qt::Key_Escape);
    QVERIFY(!w.pnlTroca->isVisible());
    QVERIFY(w.DBGrid1->isEnabled());
    // While the return is open the screen stays.
    QTest::keyClick(w.DBGrid1, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    // Nor does the title bar close it.
    tests::dialogs().answer(Button::Ok);
    QVERIFY(!w.close());
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Salve ou cancele a devolução antes de sair."_s});
    QVERIFY(w.isVisible());
    tests::dialogs().answer(Button::Yes);
    w.btnCancelar->click();
    tests::dialogs().take();
    QTest::keyClick(w.DBGrid1, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

// Saves lines from two orders and compares the whole page: 1,5 x 12,50 = 18,75 and 1 x 10,00 add
// up to 28,75.
void TestDevolucaoGarantia::salvarImprimeADevolucao()
{
    TfrmDevolucaoMercGarantia w;
    openReturn(w);
    returnFrom(w, 604, u"1,5"_s);
    returnFrom(w, 600, u"1"_s);
    const QString paper = tests::previewedPaper([&] { w.btnSalvar->click(); });
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{u"btnInserir"_s, u"btnImprimir"_s, u"btnPesquisar"_s, u"btnSair"_s}));
    QVERIFY(!w.edtCod->isEnabled() && !w.edtCodCli->isEnabled());
    // A row gives the line on the page, the first and last column of the text, and the text
    // itself, so AN0001 fills columns 1 to 6. Figures are aligned on their right edge: 1,5 and 1
    // both end in column 67.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  38+5..57+5      32  Relacao de Devolucao\n"
        u"01  84..96          32  Pagina 1 de 1\n"
        u"02  34+5..61+5      32  Cliente: 0030 - CARLOS NUNES\n"
        u"02  65..96          32  Impresso em: 16/03/2026 10:30:00\n"
        u"03  78..96          32  Impresso por: MARIA\n"
        u"04  1..10           32  Referencia\n"
        u"04  15..23          32  Descricao\n"
        u"04  55..57          32  UND\n"
        u"04  60..63          32  Qtde\n"
        u"04  70..77          32  Pr.Venda\n"
        u"04  85..93          32  Sub-Total\n"
        u"05  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"06  1..6            32  AN0001\n"
        u"06  15..28          32  ANEL SOLITARIO\n"
        u"06  55..56          32  UN\n"
        u"06  65..67          32  1,5\n"
        u"06  74..78          32  12,50\n"
        u"06  89..93          32  18,75\n"
        u"07  1..6            32  AN0001\n"
        u"07  15..28          32  ANEL SOLITARIO\n"
        u"07  55..56          32  UN\n"
        u"07  67..67          32  1\n"
        u"07  74..78          32  10,00\n"
        u"07  89..93          32  10,00\n"
        u"08  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"09  60..69          32  Total....:\n"
        u"09  89..93          32  28,75\n"));
    // Nothing moves: no stock, no credit.
    QCOMPARE(tests::scalar(u"select qtestoque from cadprod where codprod = 1"_s).toDouble(), 4.0);
    QCOMPARE(tests::scalar(u"select count(*) from credcli"_s).toInt(), 0);
    // Printing again from the button must repeat the saved page exactly, the time of printing
    // included, since the clock does not move.
    QCOMPARE(tests::previewedPaper([&] { w.btnImprimir->click(); }), paper);
}

// A customer's name and a reference at their columns' full width keep to
// their places on the line: the name stops short of "Impresso em:", the
// reference short of the description, as the description stops short of the
// unit.
void TestDevolucaoGarantia::nomeEReferenciaLongosCortados()
{
    tests::exec(u"update cadcliente set cliente = rpad('MARIA APARECIDA DOS SANTOS ', 80, 'X') where codcli = 30"_s);
    // Twenty characters, of which the page keeps 13: "AN0001ABCDEFG" ends in column 13 and the
    // description starts in 15.
    tests::exec(u"update cadprod set referencia = 'AN0001ABCDEFGHIJKLMN' where codprod = 1"_s);
    TfrmDevolucaoMercGarantia w;
    w.btnInserir->click();
    w.edtCodCli->setText(u"30"_s);
    w.edtCodCliExit();
    w.edtCod->setText(u"AN0001ABCDEFGHIJKLMN"_s);
    w.edtCodExit();
    returnFrom(w, 600, u"1"_s);
    const QStringList lines =
        tests::previewedPaper([&] { w.btnSalvar->click(); }).split(u'\n');
    // 16 characters of label and code plus 15 of the name fill columns 33 to 63, leaving column 64
    // blank before "Impresso em:".
    QVERIFY(lines.contains(u"02  33..63          32  Cliente: 0030 - MARIA APARECIDA"_s));
    QVERIFY(lines.contains(u"02  65..96          32  Impresso em: 16/03/2026 10:30:00"_s));
    QVERIFY(lines.contains(u"06  1..13           32  AN0001ABCDEFG"_s));
    QVERIFY(lines.contains(u"06  15..28          32  ANEL SOLITARIO"_s));
}

void TestDevolucaoGarantia::codigosDesconhecidosAbremAsProcuras()
{
    TfrmDevolucaoMercGarantia w;
    w.btnInserir->click();
    w.edtCodCli->setText(u"77"_s);
    QStringList listed;
    // The handler is registered before the exit call because the search opens modally inside it.
    // It notes the list unfiltered, then after each text typed.
    tests::dialogs().onModal(u"TfrmProcCli6"_s, [&](QDialog *d) {
        auto *search = static_cast<TfrmProcCli6 *>(d);
        listed << gridRows(search->DBGrid1).join(u';');
        // Both codes, 30 and 31, begin with 3, so a typed number keeps both customers, while the
        // lower-case name below leaves only DORA LIMA.
        type(search->searchEdit, u"3"_s);
        listed << gridRows(search->DBGrid1).join(u';');
        type(search->searchEdit, u"dora"_s);
        listed << gridRows(search->DBGrid1).join(u';');
        search->pick();
        return 0;
    });
    w.edtCodCliExit();
    QCOMPARE(listed, (QStringList{u"30|CARLOS NUNES;31|DORA LIMA"_s, u"30|CARLOS NUNES;31|DORA LIMA"_s,
                                  u"31|DORA LIMA"_s}));
    QCOMPARE(w.edtCodCli->text(), u"31"_s);
    QCOMPARE(w.lblCliente->text(), u"DORA LIMA"_s);

    listed.clear();
    w.edtCod->setText(u"XX"_s);
    tests::dialogs().onModal(u"TfrmProcProd3"_s, [&](QDialog *d) {
        auto *search = static_cast<TfrmProcProd3 *>(d);
        // Raw material and goods not for resale are not offered.
        listed << gridRows(search->DBGrid1).join(u';');
        // AN0002 begins with the same letters and must still be left out, so the text typed cannot
        // bring back a product the search excludes.
        type(search->searchEdit, u"an0"_s);
        listed << gridRows(search->DBGrid1).join(u';');
        search->pick();
        return 0;
    });
    w.edtCodExit();
    QCOMPARE(listed, (QStringList{u"AN0001|ANEL SOLITARIO"_s, u"AN0001|ANEL SOLITARIO"_s}));
    QCOMPARE(w.edtCod->text(), u"AN0001"_s);
    // The pick is looked up at once: the grid lists the only sale of customer 31, order 603, with
    // none of customer 30's sales of the same ring.
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"10/03/2026|603|AN0001|ANEL SOLITARIO|UN|1|0|1|10,00|10,00"_s});
}

void TestDevolucaoGarantia::relacaoListaEReimprime()
{
    // Return 92 gets two lines and must still be listed once. Returns 91 and 92 share a day, and
    // 92, with the higher code and the earlier hour, comes first.
    tests::exec(u"insert into troca (CodTroca, DtTroca, HrTroca, CodUsur, Usuario) values "
                "(91, '2026-03-10', '15:00:00', 7, 'MARIA'), (92, '2026-03-10', '08:00:00', 7, 'MARIA'), "
                "(93, '2026-03-12', '10:00:00', 7, 'MARIA'), (94, '2026-01-05', '10:00:00', 7, 'MARIA')"_s);
    // 93 had its lines deleted; 94 is before the period.
    tests::exec(u"insert into trocaitens (CodTroca, NumPed, CodItem, Qtde, PrVenda, CodProd, UND) values "
                "(91, 603, 14, 1, 10, 1, 'UN'), (92, 604, 15, 1, 12.5, 1, 'UN'), (92, 604, 15, 1, 12.5, 1, 'UN'), "
                "(94, 600, 11, 1, 10, 1, 'UN')"_s);
    TfrmRelDevGrarantia w;
    QCOMPARE(w.windowTitle(), u"RELAÇÃO DE DEVOLUÇÕES DE GARANTIA"_s);
    // The period opens as the 30 days up to today, 14/02 to 16/03/2026.
    QCOMPARE(w.d1->date(), QDate(2026, 2, 14));
    QCOMPARE(w.d2->date(), QDate(2026, 3, 16));
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{u"92|10/03/2026|08:00:00|MARIA|0,00|30|CARLOS NUNES"_s,
                          u"91|10/03/2026|15:00:00|MARIA|0,00|31|DORA LIMA"_s,
                          u"90|02/03/2026|09:00:00|JOSE|0,00|30|CARLOS NUNES"_s}));
    type(w.Edit1, u"lima"_s);
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"91|10/03/2026|15:00:00|MARIA|0,00|31|DORA LIMA"_s});

    // The filter has left return 91 alone in the grid, so its customer and its line of 10,00 are
    // what must be printed.
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    QVERIFY2(paper.contains(u"Cliente: 0031 - DORA LIMA"_s), qPrintable(paper));
    QVERIFY2(paper.contains(u"10,00"_s), qPrintable(paper));
}

// The customers and the products at their columns' full width, a return of
// the largest figures: the return printed by its Save keeps its texts apart
// and on the paper.
void TestDevolucaoGarantia::devolucaoNaLarguraCheia()
{
    tests::fillToFullWidth({u"cadcliente"_s, u"cadprod"_s}, {u"foto"_s});
    // 99999 x 99.99 = 9998900.01, which keeps the line's total in step with its quantity and
    // price. Return 90 still counts 2 of these, so the 99990 returned below fits within the 99997
    // left.
    tests::exec(u"update pedidoitens set qt = 99999, punit = 99.99, vlliq = 9998900.01 where coditem = 11"_s);
    TfrmDevolucaoMercGarantia w;
    w.btnInserir->click();
    w.edtCodCli->setText(u"30"_s);
    w.edtCodCliExit();
    // Filling the columns replaced the reference, so it is read back from the table instead of
    // being typed as AN0001.
    w.edtCod->setText(tests::scalar(u"select referencia from cadprod where codprod = 1"_s).toString());
    w.edtCodExit();
    returnFrom(w, 600, u"99990"_s);
    QVERIFY(tests::previewCarries([&] { w.btnSalvar->click(); }, u"WWW"_s));
}

// The class with Q_OBJECT is defined in this source and not in a header, so the file generated by
// moc has to be included after it or the test's slots would have no meta-object code.
TARVELO_TEST_MAIN(TestDevolucaoGarantia)
#include "tst_devolucaogarantia.moc"
