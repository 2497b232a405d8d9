/*
 * Tests four pick windows used while entering a receipt: suppliers, products, CFOPs and outgoing
 * notes still to be settled. Each test builds a window around a PickOpener, types into its search
 * box, compares the rows left in the grid and picks one. The pick is read back from the opener's
 * log as a "fill" entry holding the target's name and the chosen key; where the whole log is
 * compared, an "after" entry follows it. Rows are compared as ordered lists, so a change of
 * sorting fails a test too.
 */
#include "tests/stock/receiptcase.h"

#include "platform/radiogroup.h"
#include "stock/receipt/receiptsearches.h"

#include <QLabel>

namespace {

// Hands the window the opener's address, then prepares it for the named target without showing it.
// Tests declare the opener before the search, so the search is destroyed first and never outlives
// the opener.
template <typename Search> std::unique_ptr<Search> open(PickOpener &opener, const QString &name)
{
    auto search = std::make_unique<Search>(&opener);
    search->prepare(opener.target(name));
    return search;
}

// Cuts one field, counted from 0, out of each grid row and keeps the grid's order. A "|" inside a
// cell's text would shift the fields after it.
QStringList column(platform::DBGrid *grid, int at)
{
    QStringList cells;
    for (const QString &row : gridRows(grid))
        cells << row.split(u'|').at(at);
    return cells;
}

} // namespace

class TestPesquisasEntrada : public ReceiptCase
{
    Q_OBJECT

private Q_SLOTS:
    void fornecedorPorFiltro();
    // Qt Test runs the _data slot first, then the test of the same name once for each row it
    // added.
    void produtoPorTipoDePesquisa_data();
    void produtoPorTipoDePesquisa();
    void cfopSoDeEntrada();
    void notasANegociarAindaSemRetorno();
};

void TestPesquisasEntrada::fornecedorPorFiltro()
{
    PickOpener opener;
    auto search = open<TfrmProcuraFornecedorNota>(opener, QStringLiteral("fornecedor"));
    // Prepared but not yet shown, the window already lists the suppliers while its search box is
    // disabled; only after show() is a filter chosen and the box enabled.
    QVERIFY(!search->searchEdit->isEnabled());
    QCOMPARE(search->promptLabel->text(),
             QStringLiteral("Selecione um dos filtros ao lado para executar a pesquisa:"));
    QCOMPARE(column(search->DBGrid1, 2),
             (QStringList{QStringLiteral("ATACADO NORTE SA"), QStringLiteral("DISTRIBUIDORA SUL LTDA"),
                          QStringLiteral("NOSSA LOJA LTDA")}));
    search->show();
    QCOMPARE(search->rgFiltros->itemText(), QStringLiteral("Razão Social"));
    QVERIFY(search->searchEdit->isEnabled());
    type(search->searchEdit, QStringLiteral("dist"));
    QCOMPARE(column(search->DBGrid1, 1), QStringList{QStringLiteral("12")});
    // Typed text is a value, never SQL: a quote or a wildcard finds nothing.
    type(search->searchEdit, QStringLiteral("%' OR '1'='1"));
    QCOMPARE(gridRows(search->DBGrid1), QStringList{});

    search->rgFiltros->setItemIndex(2);
    // The test calls the handler itself after setting the index; the prompt must then name the new
    // filter.
    search->rgFiltrosClick();
    QCOMPARE(search->promptLabel->text(), QStringLiteral("Digite um NOME FANTASIA para a pesquisa"));
    type(search->searchEdit, QStringLiteral("NOR"));
    QCOMPARE(column(search->DBGrid1, 1), QStringList{QStringLiteral("13")});

    search->rgFiltros->setItemIndex(0);
    search->rgFiltrosClick();
    QCOMPARE(search->promptLabel->text(), QStringLiteral("Digite um CNPJ para a pesquisa"));
    type(search->searchEdit, QStringLiteral("55666"));
    QCOMPARE(column(search->DBGrid1, 1), QStringList{QStringLiteral("13")});
    search->pick();
    QCOMPARE(opener.log, (QStringList{QStringLiteral("fill fornecedor 13"), QStringLiteral("after fornecedor")}));
}

void TestPesquisasEntrada::produtoPorTipoDePesquisa_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("picked");
    QTest::newRow("barras") << QStringLiteral("BARRAS") << QStringLiteral("7890000000028");
    QTest::newRow("fabricante") << QStringLiteral("FABRICANTE") << QStringLiteral("FAB-2");
    QTest::newRow("interno") << QStringLiteral("INTERNO") << QStringLiteral("2");
}

void TestPesquisasEntrada::produtoPorTipoDePesquisa()
{
    QFETCH(QString, kind);
    QFETCH(QString, picked);
    // Set before the window is built, so the value is in place whenever the window reads it.
    tests::exec(QStringLiteral("update cadparametos set TipoPesqPedido = ?"), {kind});
    PickOpener opener;
    auto search = open<TfrmProduraProdutosNF>(opener, QStringLiteral("produto"));
    // Every product is listed, whatever its kind.
    QCOMPARE(column(search->DBGrid1, 4), (QStringList{QStringLiteral("ANEL PRATA"), QStringLiteral("CAIXA PRESENTE"),
                                                      QStringLiteral("CONSERTO")}));
    type(search->searchEdit, QStringLiteral("ca"));
    QCOMPARE(column(search->DBGrid1, 0), QStringList{QStringLiteral("2")});
    type(search->searchEdit, QStringLiteral("XYZ"));
    QCOMPARE(gridRows(search->DBGrid1), QStringList{});
    // FAB-2 is typed in all three cases while the expected key changes, so the key must follow the
    // parameter and not the text that found the product.
    search->rgFiltros->setItemIndex(1);
    type(search->searchEdit, QStringLiteral("FAB-2"));
    search->pick();
    QCOMPARE(opener.log, (QStringList{QStringLiteral("fill produto ") + picked, QStringLiteral("after produto")}));
}

void TestPesquisasEntrada::cfopSoDeEntrada()
{
    PickOpener opener;
    auto search = open<TfrmProcuraCFOP>(opener, QStringLiteral("cfop"));
    QCOMPARE(column(search->DBGrid1, 0), (QStringList{QStringLiteral("1102"), QStringLiteral("1917")}));
    type(search->searchEdit, QStringLiteral("RET"));
    QCOMPARE(column(search->DBGrid1, 0), QStringList{QStringLiteral("1917")});
    search->pick();
    QCOMPARE(opener.log.first(), QStringLiteral("fill cfop 1917"));
}

void TestPesquisasEntrada::notasANegociarAindaSemRetorno()
{
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente) values (40, 'CLIENTE A NEGOCIAR')"));
    // Notes 70 and 71 qualify. Each of the others fails on one condition alone: 72 is cancelled,
    // 73 has CFOP 5102, and 74 is named by the entry inserted below.
    tests::exec(QStringLiteral(R"(
        insert into nfsaidas (numtranssaida, codcli, dtemissao, numnota, cfop, vlnota, dtcancel)
        values (70, 40, '2026-03-01', 321, '5917', 80, null),
               (71, 40, '2026-03-05', 322, '6917', 90, null),
               (72, 40, '2026-03-06', 323, '5917', 10, '2026-03-07'),
               (73, 40, '2026-03-07', 324, '5102', 10, null),
               (74, 40, '2026-03-08', 325, '5917', 10, null))"));
    // A saved return (its Save counted its lines).
    tests::exec(QStringLiteral("insert into nfentradas (numnota, NumTransSaidaNfNegociar, QtItens) values (500, 74, 1)"));
    PickOpener opener;
    auto search = open<TfrmProcNfNEgociar>(opener, QStringLiteral("negociar"));
    // Newest first; cancelled, of another CFOP or already returned: not listed.
    QCOMPARE(column(search->DBGrid1, 2), (QStringList{QStringLiteral("322"), QStringLiteral("321")}));
    QCOMPARE(column(search->DBGrid1, 7).first(), QStringLiteral("CLIENTE A NEGOCIAR"));
    search->pick();
    // The key handed over is numtranssaida 71, not the note number 322 shown in the grid.
    QCOMPARE(opener.log.first(), QStringLiteral("fill negociar 71"));
}

TARVELO_TEST_MAIN(TestPesquisasEntrada)
#include "tst_pesquisasentrada.moc"
