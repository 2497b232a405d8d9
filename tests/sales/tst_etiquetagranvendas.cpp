/*
 * Drives the window that stages large labels for one line of a sales order and checks what it
 * leaves in the etiquetas table. init() empties the tables and seeds two products before each test
 * and data row; a test then hands the window an order and a product, clicks through it and
 * compares the table, folded into one string by SQL, with the rows expected. The last test reaches
 * the window from the sales screen, where it runs modally.
 */
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "sales/labels/tfrmetiquetagranvendas.h"
#include "sales/entry/tfrmvendasnq.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>

using platform::Button;

namespace {

QString staged()
{
    // The fields are codprod, codfabricante, prunit and order, rows in the order staged. concat_ws
    // drops nulls, so ifnull puts '-' where a row has no order and each row keeps four fields. An
    // empty table reads as an empty string.
    return tests::scalar(QStringLiteral(R"(
        select group_concat(concat_ws('|', codprod, codfabricante, prunit, ifnull(numped, '-'))
                            order by codetiqueta separator ';')
        from etiquetas)"))
        .toString();
}

// The same, rows alike counted: "1|G|50|77 x100".
QString stagedCounts()
{
    // min(codetiqueta) keeps the groups in the order their first row was staged.
    return tests::scalar(QStringLiteral(R"(
        select group_concat(linha order by primeira separator ';')
        from (select concat(concat_ws('|', codprod, codfabricante, prunit, ifnull(numped, '-')), ' x', count(*)) linha,
                     min(codetiqueta) primeira
              from etiquetas
              group by codprod, codfabricante, prunit, numped) e)"))
        .toString();
}

} // namespace

class TestEtiquetaGranVendas : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void padronizacaoInseridaDuasVezes();
    void sairExcluiSoAsEtiquetasDaEstacao_data();
    void sairExcluiSoAsEtiquetasDaEstacao();
    void abertaPelaLinhaDoPedido();
};

void TestEtiquetaGranVendas::init()
{
    tests::TestCase::init();
    tests::truncate({QStringLiteral("etiquetas"), QStringLiteral("cadprod"),
                     QStringLiteral("pedido"), QStringLiteral("pedidoitens"),
                     QStringLiteral("cadcliente")});
    tests::exec(QStringLiteral(R"(
        insert into cadprod (codprod, Referencia, descricao, und, punit, cormiudeza)
        values (1, 'AN0001', 'ANEL', 'UN', 50, 'M'), (2, 'BR0002', 'BRINCO', 'PR', 20, 'M'))"));
}

void TestEtiquetaGranVendas::padronizacaoInseridaDuasVezes()
{
    TfrmEtiquetaGranVendas w;
    // Order 77 has no row in pedido: the number handed to prepare() is enough for the window.
    w.prepare({77, 1});
    QCOMPARE(w.windowTitle(), QStringLiteral("Gerar Etiqueta Grande"));
    QCOMPARE(w.lblNumVenda->text(), QStringLiteral("77"));
    QCOMPARE(w.edtQnt->text(), QStringLiteral("1"));
    QVERIFY(w.edtQnt->isReadOnly());
    w.RadioGroup2Items->button(2)->click();
    QCOMPARE(w.edtQnt->text(), QStringLiteral("50"));
    // Each click stages 50 rows, and prunit holds the quantity of the row's own insertion: 50, not
    // the 100 the grid counts.
    w.Button1->click();
    w.Button1->click();
    // One row a label, as the large-label screen stages them.
    QCOMPARE(stagedCounts(), QStringLiteral("1|G|50|77 x100"));
    QCOMPARE(w.edtQnt->text(), QStringLiteral("50"));
    QCOMPARE(gridRows(w.DBGrid1), QStringList{QStringLiteral("AN0001|UN|50,00|100")});
}

void TestEtiquetaGranVendas::sairExcluiSoAsEtiquetasDaEstacao_data()
{
    QTest::addColumn<bool>("exclui");
    QTest::addColumn<QString>("ficam");
    QTest::newRow("nao_guarda_todas") << false << "1|G|1|77;2|G|5|-;1|G|1|88;2|G|2|-";
    QTest::newRow("sim_exclui_as_desta_estacao") << true << "2|G|5|-;1|G|1|88";
}

// Other workstations stage labels in the same table: Sair removes only those
// this workstation staged, for this order or collected by the label screens.
void TestEtiquetaGranVendas::sairExcluiSoAsEtiquetasDaEstacao()
{
    QFETCH(bool, exclui);
    QFETCH(QString, ficam);
    // The window takes the workstation's name when it is created, so the variable is needed only
    // around the constructor and is gone before a failed check can end the test.
    qputenv("TARVELO_ESTACAO_NOME", "BALCAO");
    TfrmEtiquetaGranVendas w;
    qunsetenv("TARVELO_ESTACAO_NOME");
    w.prepare({77, 1});
    w.Button1->click();
    // After the button's label for order 77 come CAIXA's without an order, CAIXA's for order 88
    // and BALCAO's without an order. A Yes removes the first and the last of the four.
    tests::exec(QStringLiteral("insert into etiquetas (codprod, codfabricante, prunit, estacao) "
                               "values (2, 'G', 5, 'CAIXA')"));
    tests::exec(QStringLiteral("insert into etiquetas (codprod, codfabricante, prunit, numped, estacao) "
                               "values (1, 'G', 1, 88, 'CAIXA'), (2, 'G', 2, null, 'BALCAO')"));
    // A window never shown is already invisible: without this the last check would prove nothing.
    w.show();
    tests::dialogs().answer(exclui ? Button::Yes : Button::No);
    w.sbSair->click();
    const QList<tests::RecordedDialog> shown = tests::dialogs().take();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Deseja excluir as etiquetas"));
    QCOMPARE(shown[0].buttons, Button::Yes | Button::No);
    QCOMPARE(staged(), ficam);
    QVERIFY(!w.isVisible());
}

// "Etiqueta" on the sales screen stages labels for the highlighted line.
void TestEtiquetaGranVendas::abertaPelaLinhaDoPedido()
{
    tests::exec(QStringLiteral("update cadparametos set fotos = '', CodCliConsumidor = 1"));
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente) values (1, 'CONSUMIDOR')"));
    CurrentLogin = QStringLiteral("JOAO");
    CurrentUserCode = QStringLiteral("1");
    TfrmVendasNQ sale;
    sale.sbNovo->click();
    for (int codprod : {1, 2})
        tests::exec(QStringLiteral("insert into pedidoitens (numped, codprod, qt, vlliq) values (?, ?, 1, 10)"),
                    {sale.currentOrder(), codprod});
    // The lines went in by SQL behind the window's back, so its query reads again before Last()
    // can land on product 2.
    sale.qryItensPedido->Refresh();
    QVERIFY(sale.SpeedButton1->isEnabled());
    sale.qryItensPedido->Last();
    QString shown;
    // The click below returns only once the modal window closes, so its texts are read and its
    // button is clicked from this handler, set beforehand.
    tests::dialogs().onModal(QStringLiteral("TfrmEtiquetaGranVendas"), [&](QDialog *d) {
        shown = child<QLabel>(d, "lblNumVenda")->text() + u' ' + child<QLabel>(d, "lblProduto")->text();
        child<QPushButton>(d, "Button1")->click();
        return 0;
    });
    sale.SpeedButton1->click();
    QCOMPARE(shown, QStringLiteral("%1 BR0002 - BRINCO").arg(sale.currentOrder()));
    QCOMPARE(staged(), QStringLiteral("2|G|1|%1").arg(sale.currentOrder()));
    ClearLoginContext();
}

TARVELO_TEST_MAIN(TestEtiquetaGranVendas)
#include "tst_etiquetagranvendas.moc"
