/*
 * Drives the window for a negotiated invoice as a clerk would, then compares the screen, the
 * dialogs and the database with figures worked out from one small seed. A test follows the
 * window's own order: "Novo" creates an order, lines are typed against the gap between quota and
 * qtestoque, and saving turns the order into an invoice. Answers to dialogs are queued before the
 * action that opens them, and the texts shown are taken back afterwards. The rule for CFOP and
 * rate is also tested apart from the window, from a table of cases.
 */
#include "tests/support/widgets.h"

#include "core/session/logincontext.h"
#include "fiscal/invoices/negotiatedinvoice.h"
#include "fiscal/invoices/tfrmdigitacaonfnegociar.h"
#include "platform/radiogroup.h"
#include "tests/support/refusedcommits.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::Button;
using namespace Qt::StringLiterals;

// The "nota a negociar": only what the fiscal stock holds above the physical
// may be typed; its invoice, under the company's own customer code, lowers
// both figures; the CFOP and rate follow the kind of sale and consolidation.
class TestNotaNegociar : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before a test function, and again before each data row, so a test may
    // change stock or parameters and the next still starts from the same seed.
    void init();
    void cfopAndRate_data();
    void cfopAndRate();
    void noteFromNewToSave();
    void stockTakenMeanwhileWritesNothing();
    void refusalsAndEmptySave();
};

namespace {

// Reads one value as text, so a query that joins its columns can be checked in a single
// comparison. concat_ws skips nulls and closes the gap, hence the ifnull(..., '-') where a null
// may be found.
QString row(const QString &sql, const QVariantList &values = {})
{
    return tests::scalar(sql, values).toString();
}

// Gives quota/qtestoque for the products in order of code; the seed reads "10/7,5/5".
QString stock()
{
    return row(u"select group_concat(concat(quota, '/', qtestoque) order by codprod) from cadprod"_s);
}

// Setting the text moves no focus, so the exit handlers are called by hand in the order a clerk
// leaves the fields. The value comes last because leaving the product code fills in the list
// price, which would overwrite a value typed earlier.
void typeLine(TfrmDigitacaoNFNegociar &w, const QString &code, const QString &qt, const QString &value)
{
    w.edtCodProd->setText(code);
    w.edtCodProdExit();
    w.edtQtde->setText(qt);
    w.edtQtdeExit();
    w.edtValor->setText(value);
    w.edtValorExit();
    w.btnInserir->click();
}

} // namespace

void TestNotaNegociar::init()
{
    // This init takes the place of the base class's, which therefore has to be called here.
    TestCase::init();
    tests::truncate({u"nfsaidas"_s, u"nfsaidasitens"_s, u"pedido"_s, u"pedidoitens"_s, u"cadcliente"_s,
                     u"cadprod"_s, u"extratoitens"_s});
    // Exactly one parameter row may remain: the update below and the later reads of cadparametos
    // have no where clause.
    tests::exec(u"delete from cadparametos where codempresa <> 1"_s);
    tests::exec(u"insert ignore into cadparametos (codempresa) values (1)"_s);
    tests::exec(u"update cadparametos set numnota = 1500, SeloFiscal = 700, serienf = '1', codcli_empresa = 5, "
                u"CFOPNotaNegociarDentro = 5917, CFOPNotaNegociarFora = 6917, CFOPNFConsolidada = 5929, "
                u"pericms_interno = 17, pericms_externo = 12, ObsFixaNF = 'MERCADORIA A NEGOCIAR', "
                u"EspecieNF = 'VOLUMES'"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, uf) values (5, 'NOSSA EMPRESA LTDA', 'SP')"_s);
    // What may be typed is quota less qtestoque: 10 - 7 = 3 for product 1, and 5 - 5 = 0 for
    // product 2, which the window must treat as not found.
    tests::exec(u"insert into cadprod (codprod, descricao, und, punit, prconcorrente, pcusto, custocont, percomis, "
                u"percdebpiscofins, percofins, cst, quota, qtestoque, revenda) values "
                u"(1, 'ANEL DE PRATA', 'UN', 60, 55, 20, 22, 0, 0, 3, '00', 10, 7, 'S'), "
                u"(2, 'CORRENTE', 'UN', 80, 70, 30, 31, 0, 0, 0, '00', 5, 5, 'S')"_s);
    CurrentUserCode = u"7"_s;
    CurrentLogin = u"MARIA"_s;
}

void TestNotaNegociar::cfopAndRate_data()
{
    QTest::addColumn<bool>("within");
    QTest::addColumn<bool>("consolidated");
    QTest::addColumn<QString>("cfop");
    QTest::addColumn<double>("rate");
    // Consolidation outranks the kind of sale: both consolidated rows expect 5929 and the internal
    // 17, even for a sale outside, which would otherwise take 6917 and 12.
    QTest::newRow("dentro") << true << false << u"5917"_s << 17.0;
    QTest::newRow("fora") << false << false << u"6917"_s << 12.0;
    QTest::newRow("consolidada_fora") << false << true << u"5929"_s << 17.0;
    QTest::newRow("consolidada_dentro") << true << true << u"5929"_s << 17.0;
}

void TestNotaNegociar::cfopAndRate()
{
    QFETCH(bool, within);
    QFETCH(bool, consolidated);
    QFETCH(QString, cfop);
    QFETCH(double, rate);
    // The blank after 6917 is deliberate: the "fora" row expects the code without it, so choose
    // has to trim what the parameters hold.
    const auto choice = invoicing::negotiated::choose({u"5917"_s, u"6917 "_s, u"5929"_s, 17, 12}, within, consolidated);
    QCOMPARE(choice.cfop, cfop);
    QCOMPARE(choice.rate, rate);
}

void TestNotaNegociar::noteFromNewToSave()
{
    TfrmDigitacaoNFNegociar w;
    QCOMPARE(w.lblCliente->text(), u"NOSSA EMPRESA LTDA"_s);
    // These defaults, a sale within and no consolidation, lead to the CFOP 5917 and the rate of 17
    // expected after the save.
    QCOMPARE(w.rgTipoVenda->itemIndex(), 0);
    QCOMPARE(w.rgConsolidacao->itemIndex(), 1);
    w.btnNovo->click();
    const qint64 numped = w.numped();
    // Billed ('S') from "Novo", dated billed only by the invoice's build, so that no report of billed
    // orders counts one still being typed.
    QCOMPARE(row(u"select concat_ws('|', codcli, dtpedido, ifnull(dtfatura, '-'), faturado, codusur) from pedido "
                 u"where numped = ?"_s,
                 {numped}),
             u"5|2026-03-16|-|S|7"_s);
    // The kind of sale is fixed once the order exists.
    QVERIFY(!w.rgTipoVenda->isEnabled());

    // 3 may go; 4 is refused.
    w.edtCodProd->setText(u"1"_s);
    w.edtCodProdExit();
    QCOMPARE(w.lblEstoque->text(), u"3,000"_s);
    QCOMPARE(w.edtValor->text(), u"60,00"_s);
    w.edtQtde->setText(u"4"_s);
    // The refusal arrives with no answer queued, so leniency is switched on around it and off
    // again, and an unexpected dialog elsewhere still shows up.
    tests::dialogs().setLenient(true);
    w.edtQtdeExit();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmDigitacaoNFNegociar::kSemEstoque});
    QVERIFY(!w.btnInserir->isEnabled());
    tests::dialogs().setLenient(false);
    typeLine(w, u"1"_s, u"2"_s, u"50,00"_s);
    // The 10,00 is the list price less the price typed, 60,00 - 50,00, for one unit; the total is
    // 2 x 50,00.
    QCOMPARE(gridRows(w.grdItens), QStringList{u"1|ANEL DE PRATA|2,000|60,00|50,00|10,00|100,00"_s});
    // What is on the order counts: one more unit is all that is left.
    tests::dialogs().setLenient(true);
    typeLine(w, u"1"_s, u"2"_s, u"50,00"_s);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmDigitacaoNFNegociar::kSemEstoque});
    tests::dialogs().setLenient(false);
    // The line sells for 100,00, so the profit and its percentage show the same figure. One row is
    // expected: a second would mean the refused line had been written.
    QCOMPARE(row(u"select concat_ws('|', vllucro, perlucro, vllucroreal, perlucroreal) from pedidoitens"_s),
             u"56.7|56.7|56.7|56.7"_s);

    w.rgConsolidacao->setItemIndex(1);
    // Answers are used up in the order queued: Yes to the question about saving, Ok to the notice
    // that gives the number.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{TfrmDigitacaoNFNegociar::kSalvar, u"Nota fiscal: \r\r1500\r\rGerada com sucesso!!!"_s}));
    QVERIFY(w.state() == TfrmDigitacaoNFNegociar::State::Saved);
    // On a base of 100, ICMS at 17 gives 17 and Cofins at 3 gives 3. CustoContabil is the
    // product's custocont, 22, for one unit and not for the two sold.
    QCOMPARE(row(u"select concat_ws('|', codcli, cfop, aliqicms, bsicms, vlicms, qtsaida, prvenda, vltotalnf, "
                 u"VlBasePIS, VlBaseCofins, AliqCofins, VlCofins, CustoContabil, numnota, serie) from nfsaidasitens"_s),
             u"5|5917|17|100|17|2|50|100|0|100|3|3|22|1500|1"_s);
    // "numped = ?" yields 1 when the invoice points back to the order typed. The SeloFiscal stored
    // is 700, the value the counter had before the save raised it.
    QCOMPARE(row(u"select concat_ws('|', codcli, tipo, cfop, pericms, baseicms, vlicms, vlprod, vlnota, numped = ?, "
                 u"numnotacompra, OBS, Especie, EstoqueFisico, SeloFiscal, ifnull(EntSai, '-')) from nfsaidas"_s,
                 {numped}),
             u"5|A|5917|17|100|17|100|100|1|0|MERCADORIA A NEGOCIAR|VOLUMES|S|700|SAIDA"_s);
    // Both figures fall by the 2 units sold, from 10/7 to 8/5, and no item movement is recorded in
    // extratoitens.
    QCOMPARE(stock(), u"8/5,5/5"_s);
    QCOMPARE(row(u"select count(*) from extratoitens"_s), u"0"_s);
    QCOMPARE(row(u"select concat(numnota, '/', SeloFiscal) from cadparametos"_s), u"1501/701"_s);
    // dtfatura was still null after "Novo"; the save fills it in.
    QCOMPARE(row(u"select concat(numnota, '|', emissaonf, '|', dtfatura) from pedido where numped = ?"_s, {numped}),
             u"1500|2026-03-16|2026-03-16"_s);
    // Saved: the product code does nothing.
    w.edtCodProd->setText(u"2"_s);
    w.edtCodProdExit();
    QCOMPARE(w.lblDescricao->text(), QString());
}

// Another workstation took the stock between the typing and the save: the
// check on the locked products refuses the note, and nothing is written.
void TestNotaNegociar::stockTakenMeanwhileWritesNothing()
{
    TfrmDigitacaoNFNegociar w;
    w.btnNovo->click();
    // Takes the whole gap of 3. Raising qtestoque to 8 afterwards leaves only 10 - 8 = 2, so a
    // line accepted while typing no longer fits at the save.
    typeLine(w, u"1"_s, u"3"_s, u"60,00"_s);
    tests::exec(u"update cadprod set qtestoque = 8 where codprod = 1"_s);
    tests::dialogs().setLenient(true);
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    // Only the last text matters here, because the question about saving comes before the refusal.
    QCOMPARE(tests::dialogs().takeTexts().last(), TfrmDigitacaoNFNegociar::kSemEstoque + u"\rProduto: 1"_s);
    // The counter must stay at 1500 as well, or the refused save would leave a hole in the
    // numbering.
    QCOMPARE(row(u"select concat((select count(*) from nfsaidas), '|', (select count(*) from nfsaidasitens), '|', "
                 u"(select numnota from cadparametos))"_s),
             u"0|0|1500"_s);
    QCOMPARE(stock(), u"10/8,5/5"_s);
    // The window stays in typing, with the order still open.
    QVERIFY(w.state() == TfrmDigitacaoNFNegociar::State::Typing);
}

void TestNotaNegociar::refusalsAndEmptySave()
{
    tests::dialogs().setLenient(true);
    tests::exec(u"update cadparametos set CFOPNotaNegociarFora = null"_s);
    TfrmDigitacaoNFNegociar w;
    w.btnNovo->click();
    // The outside CFOP is demanded although the sale selected is one within, and the refusal comes
    // before any order is written.
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmDigitacaoNFNegociar::kCfopNegociar});
    QVERIFY(!w.rgTipoVenda->isEnabled());
    QCOMPARE(row(u"select count(*) from pedido"_s), u"0"_s);
    tests::exec(u"update cadparametos set CFOPNotaNegociarFora = '6917'"_s);

    // An order the server refuses at every run: the window stays idle; once
    // refused, it is made again unseen.
    {
        // Refuses as many commits as there are runs, so the retries are used up and the clerk sees
        // one message. The block ends the refusals before the checks below.
        const tests::RefusedCommits refused(platform::kConflictRuns);
        w.btnNovo->click();
    }
    QCOMPARE(tests::dialogs().takeTexts().size(), 1);
    QCOMPARE(enabledButtons(&w, {u"btnNovo"_s, u"btnSalvar"_s, u"btnCancelar"_s, u"btnSair"_s}),
             (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    QCOMPARE(row(u"select count(*) from pedido"_s), u"0"_s);
    {
        const tests::RefusedCommits refused(1);
        w.btnNovo->click();
        // One refusal and one order in the table show that the second run did not leave a
        // duplicate.
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(row(u"select count(*) from pedido"_s), u"1"_s);
    // A product without fiscal stock above the physical is not found.
    tests::dialogs().answer(Button::No);
    w.edtCodProd->setText(u"2"_s);
    w.edtCodProdExit();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmDigitacaoNFNegociar::kNaoEncontrado});
    QVERIFY(!w.btnInserir->isEnabled());
    tests::exec(u"update cadcliente set uf = '' where codcli = 5"_s);
    w.btnCancelar->click(); // answered No: stays
    // Empties the list of texts, so that the comparison after the save sees only its own two
    // questions.
    tests::dialogs().takeTexts();
    QVERIFY(w.state() == TfrmDigitacaoNFNegociar::State::Typing);

    // Saving with no lines, answered Yes: the order goes, no invoice.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{TfrmDigitacaoNFNegociar::kSalvar, TfrmDigitacaoNFNegociar::kSemItens}));
    QCOMPARE(row(u"select concat((select count(*) from pedido), '|', (select count(*) from nfsaidas))"_s), u"0|0"_s);
    QVERIFY(w.rgTipoVenda->isEnabled());
}

TARVELO_TEST_MAIN(TestNotaNegociar)
#include "tst_notanegociar.moc"
