/*
 * Drives the price release window and the product and customer search dialogs against a test
 * database that is refilled before each run. Release cases fill in a line, log in as a supervisor
 * and then read the log, the order item and the order total back with SQL. Search cases register a
 * handler for the modal dialog, open it through PickOpener and compare what the handler collected
 * with the rows listed and the pick logged. The logged-in user is global state, set in init() and
 * cleared in cleanup().
 */
#include "tests/support/widgets.h"
#include "tests/support/refusedcommits.h"
#include "tests/support/seed.h"

#include "app/handoffs.h"
#include "app/logincontext.h"
#include "sales/releases/tfrmliberacaopreco.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>

using platform::Button;
using platform::Money;

namespace {

// Turns a one-value query into text, so counts, sums and concat_ws rows are compared as strings.
// concat_ws skips nulls, so a column left null shortens the result and fails the comparison.
QString releaseRow(const QString &sql)
{
    return tests::scalar(sql).toString();
}

// Reads the dataset behind the grid, in its row order, instead of the painted cells. A query that
// is not open gives an empty list, the same result as a search that found nothing.
QStringList codesOf(platform::DBGrid *grid, const char *field)
{
    QStringList values;
    platform::Query *q = grid->dataset();
    if (!q->Active())
        return values;
    const int index = q->FieldByName(QString::fromLatin1(field)).index();
    for (int row = 0; row < q->RecordCount(); ++row)
        values << q->valueAt(row, index).toString();
    return values;
}

} // namespace

// QtTest runs init() and cleanup() around each data row, not once per function, so a row never
// sees the release or customers stored by the row before it.
class TestLiberacaoPrecoProcuras : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void liberacao_data();
    void liberacao();
    void produtoPorCodigoInterno_data();
    void produtoPorCodigoInterno();
    void produtoPorEan13();
    void clientePorFiltro_data();
    void clientePorFiltro();
    void clienteEnterFicaNoCampoESetaDesceAGrade();
};

void TestLiberacaoPrecoProcuras::init()
{
    tests::TestCase::init();
    tests::truncate({QStringLiteral("pedido"), QStringLiteral("pedidoitens"),
                     QStringLiteral("cadcliente"), QStringLiteral("cadprod"),
                     QStringLiteral("liberacaopreco"), QStringLiteral("extratoitens")});
    // User 1 stays, because the tests run logged in under code 1; users added for an earlier row
    // go, so codes 5 to 7 can be inserted again.
    tests::exec(QStringLiteral("delete from cadusuario where codusur > 1"));
    // Each product is there to be told apart by one rule: 2 has no stock, 3 is marked excluded, 4
    // is raw material, and 5 has no ANEL in its description. Only product 1 passes all the
    // filters.
    tests::exec(QStringLiteral(R"(
        insert into cadprod (codprod, Referencia, descricao, ean13, qtestoque, punit, vlmenorpreco, pcusto,
                             percomis, materiaprima, excluido)
        values (1, 'AN1', 'ANEL LISO', '7890000000011', 10, 10, 9, 4, 0, 'N', 'N'),
               (2, 'AN2', 'ANEL TORCIDO', '7890000000028', 0, 12, 0, 5, 0, 'N', 'N'),
               (3, 'AN3', 'ANEL VELHO', '7890000000035', 4, 8, 0, 3, 0, 'N', 'S'),
               (4, 'FI1', 'ANEL BRUTO', '7890000000042', 40, 1, 0, 1, 0, 'S', 'N'),
               (5, 'BR1', 'BRINCO', '7890000000059', 5, 20, 0, 8, 0, 'N', 'N'))"));
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente) values (10, 'ANA')"));
    tests::exec(QStringLiteral(
        "insert into pedido (numped, codcli, tipopedido, vldesconto) values (100, 10, 'I', 0)"));
    // The three users share one password, so a refusal of PRESO or VENDEDOR can come only from
    // status 'N' or LiberaPreco 'N', not from a mistyped password.
    tests::exec(QStringLiteral(
                    "insert into cadusuario (codusur, login, senha, perfil, status, LiberaPreco) "
                    "values (5, 'SUPER', ?, 1, 'S', 'S'), (6, 'PRESO', ?, 1, 'N', 'S'), "
                    "(7, 'VENDEDOR', ?, 1, 'S', 'N')"),
                {tests::quickHash(QStringLiteral("segredo")),
                 tests::quickHash(QStringLiteral("segredo")),
                 tests::quickHash(QStringLiteral("segredo"))});
    CurrentLogin = QStringLiteral("JOAO");
    CurrentUserCode = QStringLiteral("1");
}

void TestLiberacaoPrecoProcuras::cleanup()
{
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestLiberacaoPrecoProcuras::liberacao_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("commitRefused"); // once, by the server
    // The login is typed in lower case although the user is stored as SUPER; the log is expected
    // to hold the stored spelling.
    QTest::newRow("supervisor") << "super" << "segredo" << "" << false;
    // Run again unseen: the log row and the line are there once.
    QTest::newRow("supervisor, commit recusado") << "super" << "segredo" << "" << true;
    QTest::newRow("senha errada") << "SUPER" << "SEGREDO2" << "Login ou Senha incorreta!" << false;
    QTest::newRow("senha de outro usuario") << "SUPER" << "" << "Login ou Senha incorreta!" << false;
    QTest::newRow("bloqueado") << "PRESO" << "segredo"
        << "Este usuário está bloqueado. Procure o administrador do sistema." << false;
    QTest::newRow("sem permissao") << "VENDEDOR" << "segredo"
                                   << "Este usuário não tem permissão para liberação e preços." << false;
}

void TestLiberacaoPrecoProcuras::liberacao()
{
    QFETCH(QString, login);
    QFETCH(QString, senha);
    QFETCH(QString, refusal);
    QFETCH(bool, commitRefused);
    TfrmLiberacaoPreco w;
    // The price of 8 is below the minimum of 9, which is what calls for a release. The figures
    // agree with each other: 3 pieces at 8 make the subtotal of 24, against a list price of 10.
    PriceRelease line;
    line.numped = 100;
    line.codcli = 10;
    line.codprod = 1;
    line.price = Money(8);
    line.quantity = Money(3);
    line.subtotal = Money(24);
    line.listPrice = Money(10);
    line.minimumPrice = Money(9);
    line.cost = Money(4);
    w.prepare(line);
    QCOMPARE(w.windowTitle(), QStringLiteral("Liberação de Preço"));
    type(w.edtLogin, login);
    type(w.edtSenha, senha);
    // The answer is queued before the click because the refusal message opens while the click is
    // still being handled.
    if (!refusal.isEmpty())
        tests::dialogs().answer(Button::Ok);
    {
        // The refusal of commits is confined to this block, so the queries below run after it has
        // ended. With a count of 0 the same path runs without a refused commit.
        const tests::RefusedCommits refused(commitRefused ? 1 : 0);
        w.BitBtn1->click();
        QCOMPARE(refused.refused(), commitRefused ? 1 : 0);
    }
    QCOMPARE(tests::dialogs().takeTexts(),
             refusal.isEmpty() ? QStringList() : QStringList{refusal});
    // A refused login must leave nothing behind, neither a log row nor an order item.
    if (!refusal.isEmpty()) {
        QCOMPARE(releaseRow(QStringLiteral("select count(*) from liberacaopreco")),
                 QStringLiteral("0"));
        QCOMPARE(releaseRow(QStringLiteral("select count(*) from pedidoitens")),
                 QStringLiteral("0"));
        return;
    }
    // The seller is logged where the release analysis reads it, the
    // supervisor who released it in columns of their own.
    QCOMPARE(
        releaseRow(QStringLiteral("select concat_ws('|', codusuario, usuario, pvenda, pliberado, "
                                  "menorpreco, numped, qtde, codsupervisor, supervisor) from liberacaopreco")),
        QStringLiteral("1|JOAO|10|8|9|100|3|5|SUPER"));
    // The count of 1 also shows that a commit run again did not add the item twice. The discount
    // is kept per piece: 10 - 8 = 2, not 6 for the three.
    QCOMPARE(releaseRow(
                 QStringLiteral("select concat_ws('|', count(*), sum(qt), sum(vldesc), sum(vlliq)) "
                                "from pedidoitens where numped = 100")),
             QStringLiteral("1|3|2|24"));
    // init() leaves a single order, so no filter is needed; its total follows the released item, 3
    // x 8 = 24.
    QCOMPARE(releaseRow(QStringLiteral("select vlliquido from pedido")), QStringLiteral("24"));
}

void TestLiberacaoPrecoProcuras::produtoPorCodigoInterno_data()
{
    QTest::addColumn<bool>("finalOnly");
    QTest::addColumn<bool>("inStock");
    QTest::addColumn<bool>("hideDeleted");
    QTest::addColumn<QStringList>("codes");
    // Codes are expected in order of description: BRUTO (4), LISO (1), TORCIDO (2), VELHO (3).
    // That is why 4 leads once raw material is let in, and why 3 comes last when excluded products
    // are shown.
    QTest::newRow("como abre") << true << false << true << QStringList{"1", "2"};
    QTest::newRow("com estoque") << true << true << true << QStringList{"1"};
    QTest::newRow("com excluidos") << true << false << false << QStringList{"1", "2", "3"};
    QTest::newRow("tudo") << false << false << false << QStringList{"4", "1", "2", "3"};
}

void TestLiberacaoPrecoProcuras::produtoPorCodigoInterno()
{
    QFETCH(bool, finalOnly);
    QFETCH(bool, inStock);
    QFETCH(bool, hideDeleted);
    QFETCH(QStringList, codes);
    PickOpener opener;
    QStringList atOpening, listed, ticked;
    // The handler must be in place before openSearch(), which runs the dialog. It only collects
    // values; the checks come afterwards, since a failing QCOMPARE returns without a value and
    // cannot stand in a lambda that returns an int.
    tests::dialogs().onModal(QStringLiteral("TfrmProcProdInterno"), [&](QDialog *d) {
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        atOpening = codesOf(grid, "codprod");
        for (const char *box : {"chkProdutoFinal", "chkEstoque", "chkExcluidos"})
            ticked << QString::number(child<QCheckBox>(d, box)->isChecked());
        // Lower case must still find the upper-case descriptions. No Enter follows the text or the
        // boxes, so the list has to keep up with each change by itself.
        type(child<QLineEdit>(d, "Edit1"), QStringLiteral("anel"));
        child<QCheckBox>(d, "chkProdutoFinal")->setChecked(finalOnly);
        child<QCheckBox>(d, "chkEstoque")->setChecked(inStock);
        child<QCheckBox>(d, "chkExcluidos")->setChecked(hideDeleted);
        listed = codesOf(grid, "codprod");
        QTest::keyClick(grid, Qt::Key_Return);
        return 0;
    });
    opener.openSearch(QStringLiteral("TfrmProcProdInterno"));
    // The ticks were read before the handler set its own, so they are the dialog's defaults and
    // are the same for every data row.
    QCOMPARE(ticked, (QStringList{"1", "0", "1"}));
    QCOMPARE(atOpening, QStringList());
    QCOMPARE(listed, codes);
    QCOMPARE(opener.log.value(0), QStringLiteral("fill TfrmProcProdInterno ") + codes.first());
}

void TestLiberacaoPrecoProcuras::produtoPorEan13()
{
    PickOpener opener;
    QStringList atOpening, listed, sorted;
    tests::dialogs().onModal(QStringLiteral("TfrmProcProdEAN13"), [&](QDialog *d) {
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        atOpening = codesOf(grid, "codprod");
        type(child<QLineEdit>(d, "Edit1"), QStringLiteral("ANEL"));
        listed = codesOf(grid, "codprod");
        // A title click sorts by that column, a second one the other way round.
        grid->horizontalHeader()->sectionClicked(2);
        grid->horizontalHeader()->sectionClicked(2);
        sorted = codesOf(grid, "codprod");
        QTest::keyClick(grid, Qt::Key_Return);
        return 0;
    });
    opener.openSearch(QStringLiteral("TfrmProcProdEAN13"));
    QCOMPARE(atOpening, QStringList());
    // No box is touched here, and the raw material (4) and the excluded product (3) are both
    // listed, unlike in the search by internal code.
    QCOMPARE(listed, (QStringList{"4", "1", "2", "3"}));
    // In this order the seeded punit falls 12, 10, 8, 1, so the second click has left the highest
    // first.
    QCOMPARE(sorted, (QStringList{"2", "1", "3", "4"}));
    // The pick is the bar code of the first row after the sort.
    QCOMPARE(opener.log.value(0), QStringLiteral("fill TfrmProcProdEAN13 7890000000028"));
}

void TestLiberacaoPrecoProcuras::clientePorFiltro_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    // 101 names match but 100 are expected, so one too few or too many shows at once. The numbers
    // in the names are padded to three digits, so order by name equals order by code and 1001
    // comes first.
    QTest::newRow("nome em qualquer ponto, no maximo 100") << 0 << "MERCADO" << 100 << "1001";
    QTest::newRow("fantasia") << 1 << "PONTO" << 1 << "2000";
    QTest::newRow("nada") << 0 << "XYZ" << 0 << "";
}

void TestLiberacaoPrecoProcuras::clientePorFiltro()
{
    QFETCH(int, filter);
    QFETCH(QString, typed);
    QFETCH(int, count);
    QFETCH(QString, first);
    // 101 markets whose names hold MERCADO after other words, and one more customer.
    tests::exec(QStringLiteral(R"(
        insert into cadcliente (codcli, cliente, fantasia)
        select 1000 + seq, concat('SUPER MERCADO ', lpad(seq, 3, '0')), 'LOJA'
        from seq_1_to_101)"));
    // PONTO stands only in fantasia, not in the name BAR, so this customer is found only if the
    // second filter searches the other column.
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente, fantasia) "
                               "values (2000, 'BAR', 'BOM PONTO')"));
    PickOpener opener;
    QString caption;
    QStringList listed;
    tests::dialogs().onModal(QStringLiteral("TfrmProcCliente"), [&](QDialog *d) {
        caption = d->windowTitle();
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        child<QComboBox>(d, "ComboBox1")->setCurrentIndex(filter);
        auto *edit = child<QLineEdit>(d, "Edit1");
        type(edit, typed);
        // Enter in the field runs the search; Enter in the grid, below, picks the current row. The
        // list is read between the two, while the dialog is still open.
        QTest::keyClick(edit, Qt::Key_Return);
        listed = codesOf(grid, "codcli");
        QTest::keyClick(grid, Qt::Key_Return);
        return 0;
    });
    opener.openSearch(QStringLiteral("TfrmProcCliente"));
    QCOMPARE(caption, QStringLiteral("Procura de Clientes"));
    QCOMPARE(listed.size(), count);
    // value(0) gives an empty string on an empty list, which is what the row without matches
    // expects, both here and in the log.
    QCOMPARE(listed.value(0), first);
    QCOMPARE(opener.log.value(0),
             first.isEmpty() ? QString() : QStringLiteral("fill TfrmProcCliente ") + first);
}

// Enter lists and leaves the focus in the field, even on a single match; Down
// goes to the rows, where Enter picks.
void TestLiberacaoPrecoProcuras::clienteEnterFicaNoCampoESetaDesceAGrade()
{
    // SOL matches this customer alone, the case in which a search might be tempted to pick at
    // once.
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente) values (20, 'MERCADO SOL')"));
    QCOMPARE(enterInSearchField(QStringLiteral("TfrmProcCliente"), QStringLiteral("SOL")).join(u" / "),
             enterStaysInSearchField(QStringLiteral("TfrmProcCliente"), QStringLiteral("20")).join(u" / "));
}

// The moc include that follows is needed because a class with Q_OBJECT is declared in a .cpp file.
TARVELO_TEST_MAIN(TestLiberacaoPrecoProcuras)
#include "tst_liberacaoprecoprocuras.moc"
