#include "tests/support/widgets.h"

#include "core/session/logincontext.h"
#include "fiscal/cancellation/invoicecancellation.h"
#include "fiscal/invoices/invoicesearches.h"
#include "fiscal/invoices/tfrmdigitacaoblocoseried.h"
#include "platform/dateedit.h"
#include "platform/radiogroup.h"
#include "stock/recalculation/stockrecalculation.h"
#include "tests/support/refusedcommits.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::Button;
using namespace Qt::StringLiterals;

// Serie D documents typed from paper: the header by hand, each line taking its
// quantity off the fiscal stock while it exists; Cancel of a new document,
// "Excluir Item" and "Excluir" give it back, once; the paper's number is used
// and no counter moves.
class TestSerieD : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void lineFigures();
    void newThenCancelLeavesNothing();
    void savedFoundChangedAndDeleted();
    void refusals();
    void saveTakesOnlyACustomerInserirTakes_data();
    void saveTakesOnlyACustomerInserirTakes();
    void typedNumbers_data();
    void typedNumbers();
    void qtdeDigitadaNoTecladoNumerico();
    void cancelledDocumentNoLongerChanges();
    void fiscalRebuildCountsTheLinesAsTyped();
};

namespace {

QString row(const QString &sql, const QVariantList &values = {})
{
    return tests::scalar(sql, values).toString();
}

QString quota()
{
    return row(u"select group_concat(concat(quota, '/', qtestoque) order by codprod) from cadprod"_s);
}

void typeHeader(TfrmDigitacaoBlocoSerieD &w, const QString &codcli, const QString &numero)
{
    w.edtCodCli->setText(codcli);
    w.edtCodCliExit();
    w.edtNumNF->setText(numero);
    w.edtNumNFExit();
}

void typeLine(TfrmDigitacaoBlocoSerieD &w, const QString &codprod, const QString &qt, const QString &price,
              const QString &rate = u"0"_s)
{
    w.edtCodProd->setText(codprod);
    w.edtCodProdExit();
    w.edtQtde->setText(qt);
    w.edtQtdeExit();
    w.edtPrVenda->setText(price);
    w.edtPrVendaExit();
    w.edtAliqICMS->setText(rate);
    w.edtAliqICMSExit();
    w.btnInserir->click();
}

const QStringList kButtons{u"btnNovo"_s,    u"btnSalvar"_s,  u"btnCancelar"_s, u"btnSair"_s,
                           u"btnAlterar"_s, u"btnExcluir"_s, u"btnLocalizar"_s};

} // namespace

void TestSerieD::init()
{
    TestCase::init();
    tests::truncate({u"nfsaidas"_s, u"nfsaidasitens"_s, u"cadcliente"_s, u"cadprod"_s, u"extratoitens"_s});
    tests::exec(u"delete from cadparametos where codempresa <> 1"_s);
    tests::exec(u"insert ignore into cadparametos (codempresa) values (1)"_s);
    tests::exec(u"update cadparametos set numnota = 1500, SeloFiscal = 700, cfop_venda_dentro_estado = '5102'"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, endereco, bairro, cidade, uf) values "
                u"(10, 'JOSE DAS COUVES', 'RUA DAS FLORES 10', 'CENTRO', 'FORTALEZA', 'CE')"_s);
    tests::exec(u"insert into cadprod (codprod, descricao, und, cst, custocont, quota, qtestoque, revenda) values "
                u"(1, 'PARAFUSO', 'UN', '00', 4.5, 100, 80, 'S'), (2, 'CAIXA', 'CX', '20', 20, 10, 10, 'S')"_s);
    CurrentUserCode = u"7"_s;
    CurrentLogin = u"MARIA"_s;
}

// "Qtde" 2 at 10,00 with 18%: ICMS 3,6 on a base of the price; the line as stored.
void TestSerieD::lineFigures()
{
    TfrmDigitacaoBlocoSerieD w;
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnNovo"_s, u"btnSair"_s, u"btnLocalizar"_s}));
    w.rgTipoNF->setItemIndex(1);
    {
        // The document is made once even when the server refuses its first commit.
        const tests::RefusedCommits refused(1);
        w.btnNovo->click();
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
    QCOMPARE(row(u"select concat_ws('|', tipo, dtemissao, numnota, serie, cfop, vlprod) from nfsaidas"_s),
             u"A|2026-03-16|0|D|5102|0"_s);
    QCOMPARE(w.edtSerie->text(), u"D"_s);
    typeHeader(w, u"10"_s, u"4711"_s);
    QCOMPARE(w.lblCidade->text(), u"FORTALEZA"_s);
    w.edtCodProd->setText(u"1"_s);
    w.edtCodProdExit();
    w.edtQtde->setText(u"2"_s);
    w.edtPrVenda->setText(u"10,00"_s);
    w.edtPrVendaExit();
    QCOMPARE(w.edtVlTotal->text(), u"20"_s);
    QCOMPARE(w.edtBsICMS->text(), u"20"_s);
    w.edtAliqICMS->setText(u"18"_s);
    w.edtAliqICMSExit();
    QCOMPARE(w.edtVlICMS->text(), u"3,6"_s);
    QCOMPARE(w.edtBsICMS->text(), u"10,00"_s);
    w.btnInserir->click();
    QCOMPARE(row(u"select concat_ws('|', numtranssaida = ?, dtsaida, dtemissao, codprod, und, prvenda, aliqicms, "
                 u"bsicms, vlicms, qtsaida, qtsaiger, vltotalnf, vltotalnfger, numnota, serie, cfop, codusur, "
                 u"usuario, codcli, CST, CustoContabil) from nfsaidasitens"_s,
                 {w.document()}),
             u"1|2026-03-16|2026-03-16|1|UN|10|18|10|3.6|2|2|20|20|4711|D|5102|7|MARIA|10|00|4.5"_s);
    QCOMPARE(quota(), u"98/80,10/10"_s);
    QCOMPARE(w.lblSomaItens->text(), u"20,00"_s);
    QVERIFY(!w.btnInserir->isEnabled());
    // The products value goes into the note's value while that is still 0,00.
    w.edtVlProdutos->setText(u"1.020,00"_s);
    w.edtVlProdutosExit();
    QCOMPARE(w.edtVlNota->text(), u"1.020,00"_s);
    w.btnSalvar->click();
    QCOMPARE(row(u"select concat_ws('|', codcli, numnota, vlprod, vlnota) from nfsaidas"_s), u"10|4711|1020|1020"_s);
    QCOMPARE(row(u"select concat(numnota, '/', SeloFiscal) from cadparametos"_s), u"1500/700"_s);
    QCOMPARE(row(u"select count(*) from extratoitens"_s), u"0"_s);
}

void TestSerieD::newThenCancelLeavesNothing()
{
    TfrmDigitacaoBlocoSerieD w;
    w.btnNovo->click();
    typeHeader(w, u"10"_s, u"12"_s);
    typeLine(w, u"1"_s, u"3"_s, u"5,00"_s);
    typeLine(w, u"1"_s, u"2"_s, u"5,00"_s);
    QCOMPARE(quota(), u"95/80,10/10"_s);
    tests::dialogs().answer(Button::Yes);
    w.btnCancelar->click();
    const auto asked = tests::dialogs().take();
    QCOMPARE(asked.first().text, TfrmDigitacaoBlocoSerieD::kCancelar);
    QCOMPARE(asked.first().buttons, platform::Buttons(Button::Yes | Button::No));
    QCOMPARE(quota(), u"100/80,10/10"_s);
    QCOMPARE(row(u"select concat((select count(*) from nfsaidas), '|', (select count(*) from nfsaidasitens))"_s),
             u"0|0"_s);
    QVERIFY(w.mode() == TfrmDigitacaoBlocoSerieD::Mode::Idle);
}

void TestSerieD::savedFoundChangedAndDeleted()
{
    TfrmDigitacaoBlocoSerieD w;
    w.btnNovo->click(); // "Nota Fiscal": series NF1
    typeHeader(w, u"10"_s, u"55"_s);
    typeLine(w, u"1"_s, u"1,5"_s, u"4,00"_s);
    w.btnSalvar->click();
    w.rgTipoNF->setItemIndex(1);
    w.btnNovo->click();
    typeHeader(w, u"10"_s, u"56"_s);
    w.btnSalvar->click();

    // The search lists only the chosen kind's series.
    {
        TfrmProcNF search;
        QCOMPARE(gridRows(search.DBGrid1).size(), 1);
        QVERIFY(gridRows(search.DBGrid1).first().contains(u"|56|D|"_s));
        search.rgTipo->setItemIndex(1);
        search.search();
        QCOMPARE(gridRows(search.DBGrid1).size(), 1);
        QVERIFY(gridRows(search.DBGrid1).first().contains(u"|55|NF1|"_s));
        search.edtNumero->setText(u"56"_s);
        search.search();
        QCOMPARE(gridRows(search.DBGrid1), QStringList());
    }
    const qint64 nf1 = row(u"select numtranssaida from nfsaidas where serie = 'NF1'"_s).toLongLong();
    QVERIFY(w.openDocument(nf1));
    QCOMPARE(w.edtNumNF->text(), u"55"_s);
    QCOMPARE(w.lblCliente->text(), u"JOSE DAS COUVES"_s);
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{u"btnNovo"_s, u"btnSair"_s, u"btnAlterar"_s, u"btnLocalizar"_s}));
    w.btnAlterar->click();
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s, u"btnExcluir"_s}));
    // Cancel of an edit drops only the header's changes.
    w.edtNumNF->setText(u"999"_s);
    tests::dialogs().answer(Button::Yes);
    w.btnCancelar->click();
    tests::dialogs().take();
    QCOMPARE(row(u"select numnota from nfsaidas where numtranssaida = ?"_s, {nf1}), u"55"_s);
    QCOMPARE(quota(), u"98.5/80,10/10"_s);

    QVERIFY(w.openDocument(nf1));
    w.btnAlterar->click();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnExcluir->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{TfrmDigitacaoBlocoSerieD::kExcluir, TfrmDigitacaoBlocoSerieD::kExcluida}));
    QCOMPARE(quota(), u"100/80,10/10"_s);
    QCOMPARE(row(u"select group_concat(serie) from nfsaidas"_s), u"D"_s);
    QCOMPARE(row(u"select count(*) from nfsaidasitens where numtranssaida = ?"_s, {nf1}), u"0"_s);
}

void TestSerieD::refusals()
{
    tests::dialogs().setLenient(true);
    TfrmDigitacaoBlocoSerieD w;
    w.btnNovo->click();
    typeLine(w, u"1"_s, u"1"_s, u"5,00"_s);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmDigitacaoBlocoSerieD::kSemCliente});
    typeHeader(w, u"10"_s, u""_s);
    QCOMPARE(w.edtNumNF->text(), u"0"_s);
    typeLine(w, u"1"_s, u"1"_s, u"5,00"_s);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmDigitacaoBlocoSerieD::kSemNumero});
    // A price beyond the cent writes nothing.
    typeHeader(w, u"10"_s, u"77"_s);
    typeLine(w, u"1"_s, u"1"_s, u"5,005"_s);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"'5,005' não é um valor válido: informe o valor com até duas casas decimais."_s});
    QCOMPARE(row(u"select count(*) from nfsaidasitens"_s), u"0"_s);
    QCOMPARE(quota(), u"100/80,10/10"_s);
    // No line to delete.
    w.ExcluirItem1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmDigitacaoBlocoSerieD::kSemItem});
    // An unknown product is told; the search is not wanted.
    tests::dialogs().answer(Button::No);
    w.edtCodProd->setText(u"9"_s);
    w.edtCodProdExit();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmDigitacaoBlocoSerieD::kProdutoNaoEncontrado});
    QVERIFY(!w.btnInserir->isEnabled());
}

// "Salvar" takes the customer "&Inserir" takes, and no other: a code of
// nobody (or none) is told as "&Inserir" tells it, nothing is written and the
// header stays in hand; a registered one is saved.
void TestSerieD::saveTakesOnlyACustomerInserirTakes_data()
{
    QTest::addColumn<QString>("codcli");
    QTest::addColumn<bool>("saved");
    QTest::newRow("sem_cliente") << u"0"_s << false;
    QTest::newRow("cliente_que_nao_existe") << u"777"_s << false;
    QTest::newRow("cliente_cadastrado") << u"10"_s << true;
}

void TestSerieD::saveTakesOnlyACustomerInserirTakes()
{
    QFETCH(QString, codcli);
    QFETCH(bool, saved);
    TfrmDigitacaoBlocoSerieD w;
    w.btnNovo->click();
    if (!saved)
        tests::dialogs().answer(Button::No); // the customer's search is offered and not wanted
    typeHeader(w, codcli, u"66"_s);
    tests::dialogs().take();
    tests::dialogs().setLenient(true);
    w.btnSalvar->click();
    const QStringList told = tests::dialogs().takeTexts();
    QCOMPARE(told, saved ? QStringList() : QStringList{TfrmDigitacaoBlocoSerieD::kSemCliente});
    QCOMPARE(row(u"select concat_ws('|', codcli, numnota) from nfsaidas"_s), saved ? u"10|66"_s : u"0|0"_s);
    QCOMPARE(w.mode() == TfrmDigitacaoBlocoSerieD::Mode::New, !saved);
}

// Figures typed or pasted on a line are read as everywhere else: thousands
// dots and a typed decimal point are taken (where a bare number reader would
// refuse them), a text that reads neither way is refused and writes nothing.
void TestSerieD::typedNumbers_data()
{
    QTest::addColumn<QString>("qt");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("stored"); // qtsaida|prvenda|aliqicms|vlicms|vltotalnf, or empty when refused
    QTest::newRow("virgula") << u"1,5"_s << u"4,00"_s << u"18"_s << u"1.5|4|18|1.08|6"_s;
    QTest::newRow("milhar") << u"2"_s << u"1.234,56"_s << u"0"_s << u"2|1234.56|0|0|2469.12"_s;
    QTest::newRow("ponto_decimal") << u"1.5"_s << u"1234.56"_s << u"12.5"_s << u"1.5|1234.56|12.5|231.48|1851.84"_s;
    QTest::newRow("ilegivel") << u"1,2.5"_s << u"4,00"_s << u"0"_s << QString();
}

void TestSerieD::typedNumbers()
{
    QFETCH(QString, qt);
    QFETCH(QString, price);
    QFETCH(QString, rate);
    QFETCH(QString, stored);
    tests::dialogs().setLenient(true);
    TfrmDigitacaoBlocoSerieD w;
    w.btnNovo->click();
    typeHeader(w, u"10"_s, u"90"_s);
    typeLine(w, u"1"_s, qt, price, rate);
    const QStringList told = tests::dialogs().takeTexts();
    QCOMPARE(row(u"select ifnull(concat_ws('|', qtsaida, prvenda, aliqicms, vlicms, vltotalnf), '') "
                 u"from nfsaidasitens"_s),
             stored);
    QCOMPARE(told.size(), stored.isEmpty() ? 1 : 0);
}

// "Qtde" typed on the numeric keypad: its "." types the decimal comma, so
// "1.500" is one and a half as the field shows it, never fifteen hundred.
void TestSerieD::qtdeDigitadaNoTecladoNumerico()
{
    TfrmDigitacaoBlocoSerieD w;
    w.btnNovo->click();
    typeHeader(w, u"10"_s, u"90"_s);
    w.edtCodProd->setText(u"1"_s);
    w.edtCodProdExit();
    type(w.edtQtde, u"1.500"_s);
    QCOMPARE(w.edtQtde->text(), u"1,500"_s);
    w.edtQtdeExit();
    w.edtPrVenda->setText(u"4,00"_s);
    w.edtPrVendaExit();
    w.edtAliqICMS->setText(u"0"_s);
    w.edtAliqICMSExit();
    w.btnInserir->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(row(u"select concat_ws('|', qtsaida, vltotalnf) from nfsaidasitens"_s), u"1.5|6"_s);
}

// A document cancelled as an outgoing invoice got its fiscal stock back there:
// its lines no longer change, and deleting it gives nothing back twice.
void TestSerieD::cancelledDocumentNoLongerChanges()
{
    TfrmDigitacaoBlocoSerieD w;
    w.btnNovo->click();
    typeHeader(w, u"10"_s, u"88"_s);
    typeLine(w, u"1"_s, u"4"_s, u"5,00"_s);
    w.btnSalvar->click();
    const qint64 key = row(u"select numtranssaida from nfsaidas"_s).toLongLong();
    QCOMPARE(invoicing::cancellation::cancel(key), invoicing::cancellation::Outcome::Cancelled);
    QCOMPARE(quota(), u"100/80,10/10"_s);

    QVERIFY(w.openDocument(key));
    w.btnAlterar->click();
    tests::dialogs().setLenient(true);
    typeLine(w, u"1"_s, u"1"_s, u"5,00"_s);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmDigitacaoBlocoSerieD::kCancelada});
    QVERIFY(w.mode() == TfrmDigitacaoBlocoSerieD::Mode::Idle);
    QVERIFY(w.openDocument(key));
    w.btnAlterar->click();
    tests::dialogs().answer(Button::Yes);
    w.btnExcluir->click();
    tests::dialogs().take();
    QCOMPARE(quota(), u"100/80,10/10"_s);
    QCOMPARE(row(u"select concat((select count(*) from nfsaidas), '|', (select count(*) from nfsaidasitens))"_s),
             u"0|0"_s);
}

// The fiscal stock rebuilt from the documents counts a document's lines from
// the moment they are typed, as the stock took them: while its header, with
// the customer and the number, still waits for the Save, and once the number
// was changed after the lines went in.
void TestSerieD::fiscalRebuildCountsTheLinesAsTyped()
{
    // Last year's applied count is where the rebuild starts from.
    tests::truncate({u"inventario"_s, u"inventarioitens"_s});
    tests::exec(u"insert into inventario (codinvent, dtinvent, atualizado) values (1, '2025-12-31', 'S')"_s);
    tests::exec(u"insert into inventarioitens (codinvent, codprod, qt) values (1, 1, 100), (1, 2, 10)"_s);
    QCOMPARE(recalculation::rebuildFiscal(), 0);

    TfrmDigitacaoBlocoSerieD w;
    w.btnNovo->click();
    typeHeader(w, u"10"_s, u"12"_s);
    typeLine(w, u"1"_s, u"3"_s, u"5,00"_s);
    QCOMPARE(quota(), u"97/80,10/10"_s);
    QCOMPARE(recalculation::rebuildFiscal(), 0);
    QCOMPARE(quota(), u"97/80,10/10"_s);
    typeHeader(w, u"10"_s, u"13"_s);
    w.btnSalvar->click();
    QCOMPARE(recalculation::rebuildFiscal(), 0);
    QCOMPARE(quota(), u"97/80,10/10"_s);
}

TARVELO_TEST_MAIN(TestSerieD)
#include "tst_seried.moc"
