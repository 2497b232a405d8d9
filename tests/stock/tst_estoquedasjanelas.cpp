#include "tests/app/shellfixture.h"
#include "tests/finance/salepath.h"
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "db/schema.h"
#include "finance/cashdesk/tfrmfaturamento.h"
#include "platform/dateedit.h"
#include "platform/radiogroup.h"
#include "reports/products/tfrmanaliseperformance.h"
#include "reports/products/tfrmanaliseperformanceproduto.h"
#include "reports/stock/tfrmanaliseestoque.h"
#include "reports/stock/tfrmanalisegiro.h"
#include "reports/stock/tfrmrelestoque.h"
#include "stock/extract/tfrmextratoprod.h"
#include "stock/extract/tfrmrelacaoconferenciaestoque.h"
#include "stock/receipt/tfrmrelentradamercadorias.h"
#include "fiscal/inventorybook/tfrmrelinventariofiscal.h"
#include "reports/products/tfrmrelacaoprecos.h"
#include "reports/products/tfrmrelprodfornecedor.h"
#include "reports/stock/tfrmrelatorioreabastecimento.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using platform::Button;

// The stock of one day at the demo company, moved by the windows a clerk
// moves it with, read by the windows and reports of the stock. Made once for
// the test functions: the day's snapshot taken at the login, ten rings
// received from the supplier, three sold, billed and invoiced.
class TestEstoqueDasJanelas : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void giroDoProduto();
    void nivelDeEstoque();
    void extratoDoProduto();
    void conferenciaDeEstoque();
    void entradasDeMercadorias();
    void desempenhoDoProduto();
    void reabastecimento();
    void tabelaDePrecosEProdutosDoFornecedor();
    void inventarioFiscal();

private:
    qint64 m_order = 0;
};

void TestEstoqueDasJanelas::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
    tests::TestCase::init();
    tests::ProgramFolder folder;
    shelltest::MainWindow window;
    QVERIFY(window->started());
    QVERIFY(shelltest::login(window.get(), u"ADMIN"_s, u"admin"_s));
    tests::dialogs().take();
    // Ten rings bought from the demo's supplier on its note 4512 of the 14th.
    QVERIFY(salepath::receiveNote(window.get(), {.supplier = u"1"_s, .number = u"4512"_s, .issued = QDate(2026, 3, 14),
                                                 .cfop = u"1102"_s, .product = u"1"_s, .quantity = u"10"_s,
                                                 .price = u"18,50"_s, .total = u"185,00"_s}));
    m_order = salepath::saveOrder(window.get(), u"2"_s, u"AN0003"_s, u"3"_s);
    QVERIFY(m_order > 0);
    {
        TfrmFaturamento desk(window.get());
        desk.show();
        QVERIFY(salepath::billOrder(desk, m_order));
    }
    QVERIFY(salepath::printInvoice(window.get(), m_order));
    tests::dialogs().take();
    // The minimum stocks the shop keeps of the rings, the earrings and the chain.
    tests::exec(u"update cadprod set estoqueminimo = case codprod when 1 then 35 when 2 then 40 else 5 end "
                "where codprod in (1, 2, 3)"_s);
    tests::TestCase::cleanup();
}

void TestEstoqueDasJanelas::cleanupTestCase()
{
    ClearLoginContext();
}

// The rings' turnover: 25 at the day's snapshot, 10 bought, 3 sold.
void TestEstoqueDasJanelas::giroDoProduto()
{
    TfrmAnaliseGiro w;
    w.show();
    type(w.edtDescricao, u"ANEL SOL"_s);
    w.grdProdutosDblClick();
    QCOMPARE(gridRows(w.grdMovimento),
             (QStringList{u"16/03/2026|1|10|EM|FOLHEADOS LIMEIRA INDÚSTRIA LTDA|1|ADMIN|10:30:00|4512|"_s,
                          u"16/03/2026|1|-3|SP|ANA PAULA FERREIRA|1|ADMIN|10:30:00||%1"_s.arg(m_order)}));
    QCOMPARE((QStringList{w.lblEstoqueInicial->text(), w.lblDataEstoqueInicial->text(), w.lblEstoqueAtual->text(),
                          w.lblEntradasCompras->text(), w.lblSaidasVendas->text(), w.lblMediaVenda->text()}),
             (QStringList{u"25"_s, u"16/03/2026"_s, u"32"_s, u"10"_s, u"3"_s, u"3,00"_s}));
}

void TestEstoqueDasJanelas::nivelDeEstoque()
{
    TfrmAnaliseEstoque level;
    level.show();
    QVERIFY(gridRows(level.grdProdutos).contains(u"1|ANEL SOLITÁRIO FOLHEADO|32|592,00|13,675 %"_s));
    QCOMPARE(gridRows(level.grdDepartamento).value(1), u"JOIAS E SEMIJOIAS|134|57,265 %|2.683,42"_s);
    TfrmRelEstoque list;
    list.show();
    QVERIFY(gridRows(list.DBGrid1).contains(u"1|ANEL SOLITÁRIO FOLHEADO|32|18,50|592,00"_s));
    QCOMPARE(list.lblTotal->text(), u"8.383,42"_s);
}

// The fiscal movement of the rings: the note received and the invoice issued.
void TestEstoqueDasJanelas::extratoDoProduto()
{
    TfrmExtratoProd w;
    w.show();
    w.btnPesquisar->click();
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{u"16/03/2026|1|1||ANEL SOLITÁRIO FOLHEADO|-3|45,00|ANA PAULA FERREIRA|123.456.789-09"_s,
                          u"16/03/2026|4512|1||ANEL SOLITÁRIO FOLHEADO|10|18,50|FOLHEADOS LIMEIRA INDÚSTRIA LTDA|"
                          "45.987.654/0001-10"_s}));
}

// The invoice took from the fiscal stock what the billing took from the
// physical one: the rings' two figures still agree.
void TestEstoqueDasJanelas::conferenciaDeEstoque()
{
    TfrmRelacaoConferenciaEstoque w;
    w.show();
    QVERIFY(gridRows(w.DBGrid1).contains(u"1|ANEL SOLITÁRIO FOLHEADO|32|32|0|18,50|0,00"_s));
}

void TestEstoqueDasJanelas::entradasDeMercadorias()
{
    TfrmRelEntradaMercadorias w;
    w.show();
    w.btnPesquisar->click();
    QCOMPARE(gridRows(w.DBGrid2), QStringList{u"16/03/2026|4512|1|AN0003|ANEL SOLITÁRIO FOLHEADO|10,000|18,50|185,00"_s});
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
    QCOMPARE(w.lblTotalNotas->text(), u"185,00"_s);
}

// The rings bought and sold, with whom.
void TestEstoqueDasJanelas::desempenhoDoProduto()
{
    TfrmAnalisePerformanceProduto w;
    w.show();
    type(w.edtDescricao, u"ANEL SOL"_s);
    QStringList seen;
    tests::dialogs().onModal(u"TfrmAnalisePerformance"_s, [&seen](QDialog *d) {
        seen = gridRows(static_cast<TfrmAnalisePerformance *>(d)->DBGrid1);
        return int(QDialog::Rejected);
    });
    w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(0, 0));
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QCOMPARE(seen, (QStringList{u"16/03/2026|%1|ANA PAULA FERREIRA|0|-3"_s.arg(m_order),
                                u"16/03/2026|4512|FOLHEADOS LIMEIRA INDÚSTRIA LTDA|10|0"_s}));
}

// What is at or under its minimum once the day's moves are in: the rings,
// received and sold down to 32 of 35, and the earrings untouched at 40; not
// the chain.
void TestEstoqueDasJanelas::reabastecimento()
{
    TfrmRelatorioReabastecimento w;
    w.show();
    QStringList rows;
    for (const QString &row : gridRows(w.DBGrid1))
        rows << row.section(u'|', 0, 0) + u'|' + row.section(u'|', 4, 5);
    QCOMPARE(rows, (QStringList{u"1|35|32"_s, u"2|40|40"_s}));
}

// The stock the windows left, as the price table prints it and the
// supplier's product list shows it.
void TestEstoqueDasJanelas::tabelaDePrecosEProdutosDoFornecedor()
{
    TfrmRelacaoPrecos prices;
    prices.show();
    prices.rgColocarEstoque->button(0)->click(); // "Colocar Estoque:" "Sim"
    QVERIFY(gridRows(prices.DBGrid1).contains(u"1|AN0003|ANEL SOLITÁRIO FOLHEADO|UND|32|45,00"_s));
    const QString paper = tests::previewedPaper([&] { prices.btnImprimir->click(); });
    QVERIFY2(paper.contains(u"ANEL SOLITARIO FOLHEADO\n"_s) && paper.contains(u"  64  32\n"_s), qPrintable(paper));
    TfrmRelProdFornecedor supplier;
    supplier.show();
    type(supplier.edtFornecedor, u"FOLHEADOS"_s);
    supplier.grdFornecedorDblClick();
    QVERIFY(gridRows(supplier.grdProdutos).contains(u"1|ANEL SOLITÁRIO FOLHEADO|N|FOLHEADOS LIMEIRA INDÚSTRIA LTDA|32|||"_s));
}

// The fiscal inventory of the day: the products as they stand (the day's
// snapshot, taken at the login, still says 25 rings), and the snapshot
// rebuilt from the invoices: 10 rings received on the note, 3 invoiced.
void TestEstoqueDasJanelas::inventarioFiscal()
{
    TfrmRelInventarioFiscal w;
    w.show();
    w.RadioGroup1->setItemIndex(3); // "Todos"
    Q_EMIT w.RadioGroup1->itemClicked(3);
    const auto rings = [&w] {
        for (const QString &row : gridRows(w.DBGrid1))
            if (row.startsWith(u"1|"_s))
                return row;
        return QString();
    };
    QCOMPARE(rings(), u"1|ANEL SOLITÁRIO FOLHEADO|25|18,500|462,500"_s);
    w.CheckBox1->click(); // "Atual"
    QCOMPARE(rings(), u"1|ANEL SOLITÁRIO FOLHEADO|32|18,500|592,000"_s);
    w.CheckBox1->click();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::No);
    tests::dialogs().answer(Button::Ok);
    w.btnRecalcular->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Estoque recalculado com sucesso!!!"_s);
    QCOMPARE(rings(), u"1|ANEL SOLITÁRIO FOLHEADO|7|18,500|129,500"_s);
}

TARVELO_TEST_MAIN(TestEstoqueDasJanelas)
#include "tst_estoquedasjanelas.moc"
