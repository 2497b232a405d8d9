#include "tests/app/shellfixture.h"
#include "tests/finance/demodesk.h"
#include "tests/finance/salepath.h"
#include "tests/services/quotefixture.h"
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "db/schema.h"
#include "platform/dateedit.h"
#include "platform/radiogroup.h"
#include "sales/entry/tfrmparcelaspedido.h"
#include "sales/entry/tfrmvendasnq.h"
#include "sales/orders/tfrmcancelpedidos.h"
#include "services/quotes/tfrmorcamentonq.h"
#include "reports/sales/tfrmvendasvendedor.h"
#include "reports/sales/tfrmabcprodutos.h"
#include "reports/sales/tfrmabcclientes.h"
#include "reports/sales/tfrmrelacaovendas.h"
#include "reports/sales/tfrmvendaspordepartamento.h"
#include "reports/sales/tfrmvendaporfornecedor.h"
#include "reports/sales/tfrmanalisevendaporcidade.h"
#include "reports/sales/tfrmrelacaocomissao.h"
#include "reports/sales/tfrmanaliseprazo.h"
#include "reports/sales/tfrmprojecaovendas.h"
#include "reports/sales/tfrmrelatoriovendastipopagamento.h"
#include "reports/profit/tfrmanalisedelucratividadeporpedido.h"
#include "reports/profit/tfrmanaliselucratividadeporitens.h"
#include "reports/finance/tfrmpontoequilibrio.h"
#include "reports/customers/tfrmanalisedepositivacaoclientes.h"
#include "sales/commission/tfrmbaixacomissaoquitacao.h"
#include "services/commissions/tfrmacertocomissao.h"
#include "services/commissions/tfrmmanutcomissao.h"
#include "reports/finance/tfrmrelacaocontaspagas.h"
#include "reports/customers/tfrmitenspedido.h"
#include "reports/customers/tfrmrelclivendedor.h"
#include "reports/customers/tfrmrelhistoricoclientes.h"
#include "reports/customers/tfrmrelpedidos.h"
#include "reports/customers/tfrmconsumoclienteproduto.h"
#include "reports/customers/tfrmrelprodutosconsumidos.h"
#include "reports/products/tfrmprodutossemvenda.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>

using namespace Qt::StringLiterals;
using platform::Button;

// The sales of one day at the demo company, every order made by the window a
// seller makes it with, read by the sales reports and analyses. Made once for
// the test functions: two orders of the salesperson MARIA billed and split at
// the cash desk (cash; duplicata), an order taken and not billed, an order
// cancelled, and a quote.
class TestVendasDasJanelas : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void vendasPorVendedor();
    void curvaAbc();
    void relacaoDeVendas();
    void vendasPorClasse();
    void comissoes();
    void comissaoPorQuitacao();
    void lucratividade();
    void pontoDeEquilibrio();
    void positivacao();
    void vendasPelosTitulos();
    void comissaoConfirmadaEPaga();
    void historicoDoCliente();
    void consumoDoCliente();
    void ultimoPedidoDoCliente();
    void produtosSemVenda();

private:
    qint64 m_cash = 0;      // ANA PAULA, 2 rings: 90,00, billed, paid in cash
    qint64 m_duplicata = 0; // BIJUTERIAS SOBRALENSES, 3 earrings and a chain: 187,70, billed, duplicata
    qint64 m_open = 0;      // JOSÉ CARLOS, a ring: 45,00, not billed
    qint64 m_quote = 0;     // MARIA DAS GRAÇAS, a bracelet: 75,00, a quote
};

namespace {

// A sales order typed as the seller types it, with the salesperson MARIA (2)
// on commission; saved without a plan, the cash desk takes the payment. Its
// number, 0 when a check failed.
qint64 saveOrder(const QString &codcli, const QList<std::pair<QString, QString>> &lines)
{
    return salepath::saveOrder(nullptr, {.codcli = codcli, .lines = lines, .salesperson = u"2"_s});
}

// The grid's row holding `text` in column `col`, picked as the user does:
// selected, then Enter.
void pick(platform::DBGrid *grid, const QString &text, int col)
{
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        if (grid->model()->index(row, col).data().toString() == text) {
            grid->setCurrentIndex(grid->model()->index(row, 0));
            QTest::keyClick(grid, Qt::Key_Return);
            return;
        }
    }
    QFAIL(qPrintable(text));
}

} // namespace

void TestVendasDasJanelas::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
    // The shop pays its counter salesperson 5 % on rings, earrings and chains.
    tests::exec(u"update cadprod set percomis = 5 where codprod in (1, 2, 3)"_s);
    tests::exec(u"update cadfunc set tipovendedor = 'I' where codfunc = 2"_s);
    tests::TestCase::init();
    demodesk::logIn();

    m_cash = saveOrder(u"2"_s, {{u"AN0003"_s, u"2"_s}});
    QVERIFY(m_cash > 0);
    QVERIFY(salepath::billAndSplit(nullptr, m_cash, {{u"DINHEIRO"_s, QDate(2026, 3, 16), u"90,00"_s}}));
    m_duplicata = saveOrder(u"4"_s, {{u"BC0001"_s, u"3"_s}, {u"CO0001"_s, u"1"_s}});
    QVERIFY(m_duplicata > 0);
    QVERIFY(salepath::billAndSplit(nullptr, m_duplicata, {{u"DUPLICATA SIMPLES"_s, QDate(2026, 4, 16), u"187,70"_s}}));
    m_open = saveOrder(u"3"_s, {{u"AN0003"_s, u"1"_s}});
    QVERIFY(m_open > 0);
    // An order typed by mistake and cancelled.
    const qint64 cancelled = saveOrder(u"3"_s, {{u"AC0001"_s, u"1"_s}});
    QVERIFY(cancelled > 0);
    {
        TfrmCancelPedidos w;
        w.show();
        QVERIFY(w.qryLista->Locate(u"numped"_s, cancelled));
        tests::dialogs().answer(Button::Yes);
        w.ExcluirPedido1->trigger();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Tem certeza de que deseja excluir esse pedido?"_s});
    }
    // A quote of a bracelet.
    {
        TfrmOrcamentoNQ w;
        w.show();
        quotefixture::newQuote(w, u"5"_s);
        quotefixture::insertLine(w, u"PU0001"_s, u"1"_s);
        m_quote = tests::scalar(u"select max(numped) from pedido"_s).toLongLong();
        quotefixture::save(w);
        tests::dialogs().take();
    }
    // The day closed: the cash is received.
    QVERIFY(salepath::closeCashDay(nullptr));
    tests::TestCase::cleanup();
}

void TestVendasDasJanelas::cleanup()
{
    QCOMPARE(tests::salesTotalsDifference(), QString());
    tests::TestCase::cleanup();
}

void TestVendasDasJanelas::cleanupTestCase()
{
    ClearLoginContext();
}

// Billed, the two orders of MARIA; by the order date, also the order not
// billed and the quote, which counts in the statistics.
void TestVendasDasJanelas::vendasPorVendedor()
{
    TfrmVendasVendedor w;
    w.show();
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"MARIA|277,70"_s});
    QCOMPARE(w.lblTotal->text(), u"277,70"_s);
    w.RadioGroup1->button(1)->click();
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"ADMIN|75,00"_s, u"MARIA|322,70"_s}));
    QCOMPARE(w.lblTotal->text(), u"397,70"_s);
}

void TestVendasDasJanelas::curvaAbc()
{
    TfrmABCProdutos products;
    products.show();
    products.btnPesquisa->click();
    QCOMPARE(gridRows(products.DBGrid1),
             (QStringList{u"2|BRINCO ARGOLA PRATA|3,0|89,70|50,000 %"_s, u"1|ANEL SOLITÁRIO FOLHEADO|2,0|90,00|33,333 %"_s,
                          u"3|CORRENTE VENEZIANA 60CM|1,0|98,00|16,667 %"_s}));
    QCOMPARE(products.lblTotal->text(), u"277,70"_s);
    TfrmABCClientes customers;
    customers.show();
    customers.btnPesquisar->click();
    QCOMPARE(gridRows(customers.DBGrid1), (QStringList{u"4|BIJUTERIAS SOBRALENSES LTDA|1|187,70|67,591 %"_s,
                                                       u"2|ANA PAULA FERREIRA|1|90,00|32,409 %"_s}));
}

// Every order of the day that counts in the statistics, billed or not, the
// quote among them; the cancelled one is gone.
void TestVendasDasJanelas::relacaoDeVendas()
{
    TfrmRelacaoVendas w;
    w.show();
    QCOMPARE(gridRows(w.grdProd), (QStringList{u"1|ANEL SOLITÁRIO FOLHEADO|3,00|135,00"_s,
                                               u"2|BRINCO ARGOLA PRATA|3,00|89,70"_s,
                                               u"3|CORRENTE VENEZIANA 60CM|1,00|98,00"_s,
                                               u"4|PULSEIRA ELO PORTUGUÊS|1,00|75,00"_s}));
    QCOMPARE(gridRows(w.grdFunc), (QStringList{u"1|ADMINISTRADOR|75,00"_s, u"2|MARIA APARECIDA DOS SANTOS|322,70"_s}));
    QCOMPARE(w.lblTotalProd->text(), u"397,70"_s);
}

void TestVendasDasJanelas::vendasPorClasse()
{
    TfrmVendasPorDepartamento departments;
    departments.show();
    departments.btnPesquisar->click();
    QCOMPARE(gridRows(departments.DBGrid1), QStringList{u"JOIAS E SEMIJOIAS|277,70|100,000 %"_s});
    QCOMPARE(departments.lblQtde->text(), u"3"_s);
    TfrmVendaPorFornecedor suppliers;
    suppliers.show();
    suppliers.btnPesquisar->click();
    QCOMPARE(gridRows(suppliers.DBGrid1),
             QStringList{u"1|FOLHEADOS LIMEIRA INDÚSTRIA LTDA|6|277,70|100,000 %|100,000 %"_s});
    TfrmAnaliseVendaPorCidade cities;
    cities.show();
    cities.btnPesquisar->click();
    QCOMPARE(gridRows(cities.DBGrid1), (QStringList{u"FORTALEZA|90,00|1|32,409 %"_s, u"SOBRAL|187,70|1|67,591 %"_s}));
}

// 5 % of the lines billed: 4,50 + 4,485 + 4,90.
void TestVendasDasJanelas::comissoes()
{
    TfrmRelacaoComissao w;
    w.show();
    w.btnPesquisar->click();
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"2|MARIA APARECIDA DOS SANTOS|13,89"_s});
    QCOMPARE(w.lblTotal->text(), u"R$ 13,89"_s);
}

// Only the cash title is received (at the closing); its commission is due.
void TestVendasDasJanelas::comissaoPorQuitacao()
{
    TfrmBaixaComissaoQuitacao w;
    w.show();
    w.btnPesquisar->click();
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"2|MARIA|90,00|4,50|5,00|"_s});
    QCOMPARE(w.lblComissao->text(), u"4,50"_s);
}

// The cost of sale of an order is its pieces' cost and commission, whatever
// the quantity of a line: two rings of 18,50 at 2,25 of commission each cost
// 41,50 and leave 53,888 % of the 90,00.
void TestVendasDasJanelas::lucratividade()
{
    TfrmAnaliseDeLucratividadePorPedido orders;
    orders.show();
    QCOMPARE(gridRows(orders.DBGrid1),
             (QStringList{u"16/03/2026|16/03/2026|%1|ANA PAULA FERREIRA|53,888|53,888|41,50|41,50|90,00|90,00|0,00|"_s
                              .arg(m_cash),
                          u"16/03/2026|16/03/2026|%1|BIJUTERIAS SOBRALENSES LTDA|50,407|50,407|93,09|93,09|187,70|"
                          "187,70|0,00|"_s.arg(m_duplicata),
                          u"16/03/2026||%1|JOSÉ CARLOS OLIVEIRA|53,888|53,888|20,75|20,75|45,00|45,00|0,00|"_s
                              .arg(m_open),
                          u"16/03/2026||%1|MARIA DAS GRAÇAS SILVA|0,000|0,000|75,00|75,00|75,00|75,00|0,00|"_s
                              .arg(m_quote)}));
    TfrmAnaliseLucratividadePorItens lines;
    lines.show();
    lines.btnPesquisar->click();
    QCOMPARE(gridRows(lines.grdProdutos).first(),
             u"1|ANEL SOLITÁRIO FOLHEADO|45,00|2|90,00|48,50|53,888 %|48,50|53,888 %"_s);
}

void TestVendasDasJanelas::pontoDeEquilibrio()
{
    TfrmPontoEquilibrio w;
    w.show();
    w.btnPesquisar->click();
    QCOMPARE(gridRows(w.grdVendas), (QStringList{u"1|ANEL SOLITÁRIO FOLHEADO|41,50|90,00"_s,
                                                 u"2|BRINCO ARGOLA PRATA|43,19|89,70"_s,
                                                 u"3|CORRENTE VENEZIANA 60CM|49,90|98,00"_s}));
    QCOMPARE(w.lblTotalVenda->text(), u"277,70"_s);
    QCOMPARE(w.lblTotalCusto->text(), u"134,59"_s);
    // The cash received at the closing, by its account.
    QCOMPARE(gridRows(w.grdReceitas), QStringList{u"1|VENDA DE MERCADORIAS|90,00|100,000 %"_s});
    QCOMPARE(w.lblTotalReceitas->text(), u"90,00"_s);
}

// Four customers bought by the order date: the quote's among them.
void TestVendasDasJanelas::positivacao()
{
    TfrmAnaliseDePositivacaoClientes w;
    w.show();
    QCOMPARE(w.lblQuantidade->text(), u"04"_s);
    QCOMPARE(w.lblPositivados->text(), u"04"_s);
    QCOMPARE(w.lblValor->text(), u"397,70"_s);
}

// The sales by the titles the cash desk made of them: by species, by term
// and by day.
void TestVendasDasJanelas::vendasPelosTitulos()
{
    TfrmRelatorioVendasTipoPagamento species;
    species.show();
    QCOMPARE(gridRows(species.DBGrid1), (QStringList{u"1|DINHEIRO|90,00|1,0"_s, u"5|DUPLICATA SIMPLES|187,70|1,0"_s}));
    QCOMPARE(species.lblTotal->text(), u"277,70"_s);
    TfrmAnalisePrazo terms;
    terms.show();
    QStringList rows = gridRows(terms.DBGrid1);
    rows.sort();
    QCOMPARE(rows, (QStringList{u"0|90,00|1|50,0000 %"_s, u"31|187,70|1|50,0000 %"_s}));
    TfrmProjecaoVendas days;
    days.show();
    QCOMPARE(gridRows(days.DBGrid1), QStringList{u"277,70|16/03/2026"_s});
    QCOMPARE(days.lblTotal->text(), u"R$ 277,70"_s);
}

// The cash order confirmed in the commission maintenance once it passed the
// cash desk; its commission settled for MARIA and paid as a payable.
void TestVendasDasJanelas::comissaoConfirmadaEPaga()
{
    {
        TfrmManutComissao w;
        w.show();
        w.RadioGroup2->button(0)->click(); // by the customer's name
        // Every order taken, pending, with the commission its lines earn.
        QCOMPARE(gridRows(w.DBGrid1),
                 (QStringList{u"16/03/2026|%1|90,00|5,00|4,50|2|ANA PAULA FERREIRA"_s.arg(m_cash),
                              u"16/03/2026|%1|187,70|5,00|9,39|4|BIJUTERIAS SOBRALENSES LTDA"_s.arg(m_duplicata),
                              u"16/03/2026|%1|45,00|5,00|2,25|3|JOSÉ CARLOS OLIVEIRA"_s.arg(m_open),
                              u"16/03/2026|%1|75,00|0,00|0,00|5|MARIA DAS GRAÇAS SILVA"_s.arg(m_quote)}));
        QVERIFY(w.qryLista->Locate(u"numped"_s, m_cash));
        tests::dialogs().answerInput(u"16/03/2026"_s);
        w.PedidoConfirmado1->trigger();
    }
    {
        TfrmAcertoComissao w;
        w.show();
        QCOMPARE(gridRows(w.DBGrid1), QStringList{u"2|MARIA|4,50|90,00"_s});
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w.GerarComisso1->trigger();
        QCOMPARE(tests::dialogs().takeTexts().last(), u"Comissão lançada com sucesso."_s);
        QCOMPARE(gridRows(w.DBGrid1), QStringList());
    }
    {
        TfrmRelacaoContasPagas w;
        w.show();
        QCOMPARE(gridRows(w.grdSintetica), QStringList{u"7|COMISSÕES|4,50"_s});
        QCOMPARE(gridRows(w.grdFornecedor), QStringList{u"16/03/2026|MARIA APARECIDA DOS SANTOS|4,50|16/03/2026|7|"
                                                        "COMISSÕES|Lançamento ref. comissão de MARIA"_s});
    }
}

// The customer's billed orders and their lines, as the history opens them:
// the order taken and not billed is not history yet.
void TestVendasDasJanelas::historicoDoCliente()
{
    TfrmRelHistoricoClientes w;
    w.show();
    QStringList seen;
    tests::dialogs().onModal(u"TfrmRelPedidos"_s, [&](QDialog *d) {
        auto *orders = static_cast<TfrmRelPedidos *>(d);
        seen << gridRows(orders->DBGrid1) << orders->lblQuantidade->text() + u'|' + orders->lblTotal->text();
        tests::dialogs().onModal(u"TfrmItensPedido"_s, [&](QDialog *i) {
            auto *lines = static_cast<TfrmItensPedido *>(i);
            seen << gridRows(lines->DBGrid1) << lines->lblQuantidade->text() + u'|' + lines->lblTotal->text();
            return int(QDialog::Rejected);
        });
        pick(orders->DBGrid1, QString::number(m_duplicata), 0);
        return int(QDialog::Rejected);
    });
    pick(w.DBGrid1, u"BIJUTERIAS SOBRALENSES LTDA"_s, 1);
    QCOMPARE(seen, (QStringList{u"%1|4|BIJUTERIAS SOBRALENSES LTDA|187,70"_s.arg(m_duplicata), u"01|187,70"_s,
                                u"2|BRINCO ARGOLA PRATA|3|29,90|89,70"_s,
                                u"3|CORRENTE VENEZIANA 60CM|1|98,00|98,00"_s, u"02|187,70"_s}));
    seen.clear();
    tests::dialogs().onModal(u"TfrmRelPedidos"_s, [&](QDialog *d) {
        auto *orders = static_cast<TfrmRelPedidos *>(d);
        seen << gridRows(orders->DBGrid1) << orders->lblQuantidade->text();
        return int(QDialog::Rejected);
    });
    pick(w.DBGrid1, u"JOSÉ CARLOS OLIVEIRA"_s, 1);
    QCOMPARE(seen, (QStringList{u"00"_s}));
}

// What a customer bought, by the billed orders' lines.
void TestVendasDasJanelas::consumoDoCliente()
{
    TfrmConsumoClienteProduto w;
    w.show();
    QStringList seen;
    tests::dialogs().onModal(u"TfrmRelProdutosConsumidos"_s, [&](QDialog *d) {
        auto *consumed = static_cast<TfrmRelProdutosConsumidos *>(d);
        for (const QString &row : gridRows(consumed->DBGrid1))
            seen << row.section(u'|', 4, 8);
        seen << consumed->lblQtde->text() + u'|' + consumed->lblTotal->text();
        return int(QDialog::Rejected);
    });
    pick(w.DBGrid1, u"BIJUTERIAS SOBRALENSES LTDA"_s, 1);
    QCOMPARE(seen, (QStringList{u"3|29,90|89,70|BRINCO ARGOLA PRATA|2"_s,
                                u"1|98,00|98,00|CORRENTE VENEZIANA 60CM|3"_s, u"02|187,70"_s}));
}

// Each customer's last order in the printout of the customers: the latest
// the order windows took and kept in the statistics, the quote among them,
// never the order cancelled after it.
void TestVendasDasJanelas::ultimoPedidoDoCliente()
{
    TfrmRelCliVendedor w;
    w.show();
    w.chkVendedor->click(); // every salesperson's customers
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    QStringList last;
    QString customer;
    for (const QString &text : tests::printedTexts(paper)) {
        if (text.startsWith(u"Cliente.:"_s))
            customer = text.mid(9);
        else if (text.startsWith(u"Ult.Ped.:"_s) || text.startsWith(u"Vl.Pedid:"_s))
            last << customer + u' ' + text;
    }
    // City by city, then by district.
    QCOMPARE(last, (QStringList{u"JOSE CARLOS OLIVEIRA Ult.Ped.:%1"_s.arg(m_open),
                                u"JOSE CARLOS OLIVEIRA Vl.Pedid:R$ 45,00"_s,
                                u"CONSUMIDOR Ult.Ped.:"_s, u"CONSUMIDOR Vl.Pedid:R$ 0,00"_s,
                                u"ANA PAULA FERREIRA Ult.Ped.:%1"_s.arg(m_cash),
                                u"ANA PAULA FERREIRA Vl.Pedid:R$ 90,00"_s,
                                u"MARIA DAS GRACAS SILVA Ult.Ped.:%1"_s.arg(m_quote),
                                u"MARIA DAS GRACAS SILVA Vl.Pedid:R$ 75,00"_s,
                                u"BIJUTERIAS SOBRALENSES LTDA Ult.Ped.:%1"_s.arg(m_duplicata),
                                u"BIJUTERIAS SOBRALENSES LTDA Vl.Pedid:R$ 187,70"_s}));
}

// A month on, the products the billed orders sold and no one bought since:
// the ring, the earrings and the chain, with the stock the sales left.
void TestVendasDasJanelas::produtosSemVenda()
{
    tests::ServerClock later(QDateTime(QDate(2026, 4, 20), QTime(9, 0)));
    TfrmProdutosSemVenda w;
    w.show();
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"1|ANEL SOLITÁRIO FOLHEADO|35|16/03/2026|425,50|23"_s,
                                               u"2|BRINCO ARGOLA PRATA|35|16/03/2026|477,30|37"_s,
                                               u"3|CORRENTE VENEZIANA 60CM|35|16/03/2026|495,00|11"_s}));
    QCOMPARE((QStringList{w.lblQuantidade->text(), w.lblMedia->text(), w.lblValor->text()}),
             (QStringList{u"3"_s, u"35"_s, u"1.397,80"_s}));
}

TARVELO_TEST_MAIN(TestVendasDasJanelas)
#include "tst_vendasdasjanelas.moc"
