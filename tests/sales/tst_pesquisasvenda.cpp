/*
 * Drives the search dialogs for products, customers and orders, and checks what they list, in
 * which order, and what a pick hands back. Each test registers a handler with onModal and then
 * calls openSearch; while the dialog is open the handler types, clicks and copies what it sees
 * into locals, which are mostly compared after it has closed. PickOpener's log tells whether
 * something was picked: a pick leaves a "fill" entry with the value, and leaving without one must
 * keep the log empty. Enter means two things here: in the text field it searches, in the grid it
 * picks.
 */
#include "tests/support/widgets.h"

#include "platform/dateedit.h"
#include "platform/windowregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

using platform::Button;

namespace {

// Reads one field of the grid's dataset in row order, so a comparison with the result checks the
// sorting as well as the rows found. A null comes out as an empty string, and no rows give an
// empty list.
QStringList columnOf(platform::DBGrid *grid, const char *field)
{
    QStringList values;
    platform::Query *q = grid->dataset();
    const int index = q->FieldByName(QString::fromLatin1(field)).index();
    for (int row = 0; row < q->RecordCount(); ++row)
        values << q->valueAt(row, index).toString();
    return values;
}

// Types the text and runs the search as Enter does; the focus stays in the
// field and nothing is picked.
void searchFor(QDialog *d, const QString &text)
{
    // Edit1 is the name of the text field in each dialog searched through here. Enter must go to
    // it and not to the grid, where the same key would pick a row.
    auto *edit = child<QLineEdit>(d, "Edit1");
    type(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

// Functions ending in _data supply the rows for the test of the same name. Qt Test runs that test
// once for each row, with init before and cleanup after, so the rows share no state.
class TestPesquisasVenda : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { tests::TestCase::cleanup(); }

    void produtoPorDescricaoOuReferencia_data();
    void produtoPorDescricaoOuReferencia();
    void produtoCoresDasLinhas();
    void produtoForaDeLinhaNaoEscolhe();
    void clientePorFiltro_data();
    void clientePorFiltro();
    void pedidoPorFiltro_data();
    void pedidoPorFiltro();
    void pedidoTotaisEPeriodo();
    void sairNaoEscolhe_data();
    void sairNaoEscolhe();
    void enterNoCampoSoListaEFicaNele_data();
    void enterNoCampoSoListaEFicaNele();
};

void TestPesquisasVenda::init()
{
    tests::TestCase::init();
    tests::truncate({QStringLiteral("cadprod"), QStringLiteral("cadcliente"),
                     QStringLiteral("pedido")});
    // Product 6 has ANEL only in its reference and product 4 has it but is excluded, so a search
    // for it must find the one and leave out the other. Product 5 carries a real percent sign.
    // Products 2, 3 and 5 each have a flag of their own that the colour test relies on.
    tests::exec(QStringLiteral(R"(
        insert into cadprod (codprod, Referencia, descricao, ean13, qtestoque, punit, excluido,
                             foradelinha, materiaprima)
        values (1, 'AN0001', 'ANEL LISO', '789000000001', 3, 59.9, 'N', 'N', 'N'),
               (2, 'BR0002', 'BRINCO ARGOLA', null, 0, 20, 'N', 'N', 'S'),
               (3, 'CO0003', 'CORRENTE ANELADA', null, 1, 120, 'N', 'S', 'N'),
               (4, 'AN0004', 'ANEL EXCLUIDO', null, 0, 10, 'S', 'N', 'N'),
               (5, 'XX0005', 'PINGENTE 50% OURO', null, 2, 80, 'N', 'N', 'I'),
               (6, 'ANEL06', 'BROCHE', null, 2, 80, 'N', 'N', 'N'))"));
    // Customers 1 and 2 share the digits 333.444 inside their CPF, in the opposite order to their
    // codes, so the sorting by CPF shows. Customer 3 has a CNPJ instead, and MARIA in the middle
    // of the name.
    tests::exec(QStringLiteral(R"(
        insert into cadcliente (codcli, cliente, fantasia, cpf, cnpj, cidade, uf)
        values (1, 'MARIA SOUZA', 'LOJA DA MARIA', '222.333.444-05', null, 'FORTALEZA', 'CE'),
               (2, 'JOAO PEREIRA', 'PEREIRA JOIAS', '111.333.444-99', null, 'CRATO', 'CE'),
               (3, 'ANA MARIA LIMA', 'ANA BIJU', null, '12.345.678/0001-90', 'SOBRAL', 'CE'))"));
    // Sales of the period (16/01 to 16/03/2026), one before it, a quote, a
    // withdrawn order, one billed and one of the gross kind.
    tests::exec(QStringLiteral(R"(
        insert into pedido (numped, codcli, dtpedido, status, Estatistica, dtfatura, VENDABRUTO,
                            vlliquido, tipopedido)
        values (12, 1, '2026-03-01', 'V', 'S', null, 'N', 100, 'V'),
               (120, 2, '2026-03-10', 'V', 'S', null, 'N', 50.5, 'V'),
               (125, 3, '2026-02-01', 'V', 'S', null, 'S', 30, 'V'),
               (1200, 1, '2026-01-20', 'V', 'S', '2026-01-21', 'N', 70, 'V'),
               (129, 1, '2025-12-01', 'V', 'S', null, 'N', 10, 'V'),
               (121, 1, '2026-03-02', 'O', 'S', null, 'N', 10, 'O'),
               (122, 1, '2026-03-02', 'V', 'N', null, 'N', 10, 'V'),
               (13, 2, '2026-03-03', 'V', 'S', null, 'N', 20, 'V'))"));
}

void TestPesquisasVenda::produtoPorDescricaoOuReferencia_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("codes");
    // By description: ANEL LISO, BRINCO, BROCHE, CORRENTE, PINGENTE. Product 4 is missing because
    // it is excluded, while product 3 is listed although it is out of line.
    QTest::newRow("vazio_lista_os_usaveis_por_descricao")
        << "" << QStringList{"1", "2", "6", "3", "5"};
    // Finds 1 by description, 6 by reference and 3 through "ANELADA", still sorted by description.
    // The lower-case text must match upper-case data.
    QTest::newRow("anel_na_descricao_ou_na_referencia") << "anel" << QStringList{"1", "6", "3"};
    // Taken as a wildcard, the percent sign would let "0%" match any text with a zero, such as the
    // reference AN0001. Taken literally it is found in "50% OURO" alone.
    QTest::newRow("porcento_e_so_porcento") << "0%" << QStringList{"5"};
}

void TestPesquisasVenda::produtoPorDescricaoOuReferencia()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, codes);
    PickOpener opener;
    QStringList listed, titles;
    QString caption;
    tests::dialogs().onModal(QStringLiteral("TfrmPesquisaProdutoNQ"), [&](QDialog *d) {
        caption = d->windowTitle();
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        titles = gridTitles(grid);
        // The row with no text runs no search, so it checks the list as the dialog opens.
        if (!typed.isEmpty())
            searchFor(d, typed);
        listed = columnOf(grid, "codprod");
        // Enter in the grid picks the current row, expected to be the first one listed.
        QTest::keyClick(grid, Qt::Key_Return);
        return 0;
    });
    opener.openSearch(QStringLiteral("TfrmPesquisaProdutoNQ"));
    QCOMPARE(caption, QStringLiteral("Pesquisa de Produtos"));
    QCOMPARE(listed, codes);
    QCOMPARE(titles, (QStringList{"Código", "Cód. Barras", "Referência", "Descrição", "Estoque",
                                  "Preço"}));
    // The product search hands back the reference, not the code. Only codes 1 and 5 are mapped
    // here, so a new data row whose list starts with another code needs its reference added, or
    // the log comparison fails.
    const QString first = codes.first() == u"1" ? QStringLiteral("AN0001")
                           : codes.first() == u"5" ? QStringLiteral("XX0005")
                                                   : QString();
    QCOMPARE(opener.log, (QStringList{QStringLiteral("fill TfrmPesquisaProdutoNQ ") + first,
                                      QStringLiteral("after TfrmPesquisaProdutoNQ")}));
}

// The colours are read from the model's roles in the first column, not from painted pixels, so the
// dialog need not be on screen. Each pair holds background, then text colour; the background is
// compared only for the out-of-line product.
void TestPesquisasVenda::produtoCoresDasLinhas()
{
    PickOpener opener;
    QList<QPair<QColor, QColor>> colours;
    tests::dialogs().onModal(QStringLiteral("TfrmPesquisaProdutoNQ"), [&](QDialog *d) {
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        const QAbstractItemModel *m = grid->model();
        for (int row = 0; row < m->rowCount(); ++row)
            colours << qMakePair(m->index(row, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
                                 m->index(row, 0).data(Qt::ForegroundRole).value<QBrush>().color());
        return 0;
    });
    opener.openSearch(QStringLiteral("TfrmPesquisaProdutoNQ"));
    // ANEL LISO, BRINCO (raw material), BROCHE, CORRENTE (out of line), PINGENTE (unfinished).
    QCOMPARE(colours.size(), 5);
    QCOMPARE(colours[0].second, QColor(Qt::black));
    QCOMPARE(colours[1].second, QColor(Qt::blue));
    QCOMPARE(colours[2].second, QColor(Qt::black));
    QCOMPARE(colours[3], qMakePair(QColor(Qt::gray), QColor(Qt::yellow)));
    QCOMPARE(colours[4].second, QColor(Qt::red));
}

void TestPesquisasVenda::produtoForaDeLinhaNaoEscolhe()
{
    PickOpener opener;
    bool stayed = false;
    tests::dialogs().onModal(QStringLiteral("TfrmPesquisaProdutoNQ"), [&](QDialog *d) {
        // isVisible is false for a dialog that was not shown, so without this the check that it
        // stayed open could not succeed.
        d->show();
        // The answer has to be queued before Enter is pressed, because the message box opens
        // during that key press.
        tests::dialogs().answer(Button::Ok);
        searchFor(d, QStringLiteral("corrente"));
        QTest::keyClick(child<platform::DBGrid>(d, "DBGrid1"), Qt::Key_Return);
        // Read inside the handler, while the dialog still exists; the refusal must leave it open
        // so that another product can be chosen.
        stayed = d->isVisible();
        return 0;
    });
    opener.openSearch(QStringLiteral("TfrmPesquisaProdutoNQ"));
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Produto Fora de Linha")});
    QVERIFY(stayed);
    QVERIFY(opener.log.isEmpty());
}

void TestPesquisasVenda::clientePorFiltro_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("codes");
    // MARIA is found at the start of one name and in the middle of another. The result is sorted
    // by name, so ANA MARIA LIMA (3) comes before MARIA SOUZA (1).
    QTest::newRow("cliente_contem_o_texto") << 0 << "maria" << QStringList{"3", "1"};
    QTest::newRow("fantasia") << 1 << "joias" << QStringList{"2"};
    // 111.333.444-99 sorts before 222.333.444-05, hence 2 before 1; by name the result would also
    // start with JOAO.
    QTest::newRow("cpf_contem_os_digitos_ordenado_por_cpf")
        << 2 << "333.444" << QStringList{"2", "1"};
    QTest::newRow("cnpj") << 3 << "0001" << QStringList{"3"};
    // As a wildcard the underscore would match the space after MARIA and find customers 1 and 3.
    // Read literally it finds nobody.
    QTest::newRow("sublinhado_nao_e_curinga") << 0 << "MARIA_" << QStringList();
}

void TestPesquisasVenda::clientePorFiltro()
{
    QFETCH(int, filter);
    QFETCH(QString, typed);
    QFETCH(QStringList, codes);
    PickOpener opener;
    QStringList listed, atOpening;
    tests::dialogs().onModal(QStringLiteral("TfrmProcClienteVenda"), [&](QDialog *d) {
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        // Taken before the filter is touched: the dialog opens with the three customers listed by
        // name.
        atOpening = columnOf(grid, "codcli");
        child<QComboBox>(d, "ComboBox1")->setCurrentIndex(filter);
        searchFor(d, typed);
        listed = columnOf(grid, "codcli");
        // Also pressed when the search found nothing; with no row to pick, the log must then stay
        // empty.
        QTest::keyClick(grid, Qt::Key_Return);
        return 0;
    });
    opener.openSearch(QStringLiteral("TfrmProcClienteVenda"));
    QCOMPARE(atOpening, (QStringList{"3", "2", "1"}));
    QCOMPARE(listed, codes);
    if (!codes.isEmpty())
        QCOMPARE(opener.log.first(), QStringLiteral("fill TfrmProcClienteVenda ") + codes.first());
    else
        QVERIFY(opener.log.isEmpty());
}

void TestPesquisasVenda::pedidoPorFiltro_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("billed");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("orders");
    // Of the numbers starting with 12, 1200 is billed, 129 is before the period, 121 is a quote
    // and 122 has Estatistica 'N'. The remaining three come in descending numeric order.
    QTest::newRow("numero_comeca_com_12_no_periodo") << 1 << "12" << false << 2
                                                     << QStringList{"125", "120", "12"};
    // The billed choice replaces the list rather than adding to it: 1200 appears and the unbilled
    // 125, 120 and 12 go.
    QTest::newRow("somente_faturados") << 1 << "12" << true << 2 << QStringList{"1200"};
    QTest::newRow("cliente_comeca_com") << 0 << "joao" << false << 2 << QStringList{"120", "13"};
    QTest::newRow("fantasia") << 2 << "ana" << false << 2 << QStringList{"125"};
    // The last number chooses the kind: 0 lists the gross sales, 1 the others and 2 both. An empty
    // text leaves the number unrestricted.
    QTest::newRow("bruto") << 1 << "" << false << 0 << QStringList{"125"};
    QTest::newRow("nao_bruto") << 1 << "" << false << 1 << QStringList{"120", "13", "12"};
}

void TestPesquisasVenda::pedidoPorFiltro()
{
    QFETCH(int, filter);
    QFETCH(QString, typed);
    QFETCH(bool, billed);
    QFETCH(int, kind);
    QFETCH(QStringList, orders);
    PickOpener opener;
    QStringList listed;
    QString caption;
    tests::dialogs().onModal(QStringLiteral("TfrmProcPedVenda"), [&](QDialog *d) {
        caption = d->windowTitle();
        // The button's name ends in the option's index, so filter 1 clicks RadioGroup11. The
        // temporary byte array lives until the whole expression ends, which keeps the pointer
        // valid during the lookup.
        child<QRadioButton>(d, QStringLiteral("RadioGroup1%1").arg(filter).toLatin1().constData())
            ->click();
        // A click toggles the box, so this counts on the dialog opening with it clear.
        if (billed)
            child<QCheckBox>(d, "CheckBox1")->click();
        child<QRadioButton>(d, QStringLiteral("RadioGroup5%1").arg(kind).toLatin1().constData())
            ->click();
        searchFor(d, typed);
        listed = columnOf(child<platform::DBGrid>(d, "DBGrid1"), "numped");
        return 0;
    });
    opener.openSearch(QStringLiteral("TfrmProcPedVenda"));
    QCOMPARE(caption, QStringLiteral("Localiza Venda"));
    QCOMPARE(listed, orders);
}

void TestPesquisasVenda::pedidoTotaisEPeriodo()
{
    PickOpener opener;
    QString quantity, total, prompt, periodQuantity, from, to;
    QStringList titles;
    tests::dialogs().onModal(QStringLiteral("TfrmProcPedVenda"), [&](QDialog *d) {
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        titles = gridTitles(grid);
        from = child<platform::DateEdit>(d, "d1")->text();
        to = child<platform::DateEdit>(d, "d2")->text();
        // The opening totals cover orders 12, 120, 125 and 13: 100 + 50.50 + 30 + 20 = 200.50.
        // They are read before the period changes, as the search below updates the labels.
        quantity = child<QLabel>(d, "lblQuantidade")->text();
        total = child<QLabel>(d, "lblTotal")->text();
        child<QRadioButton>(d, "RadioGroup11")->click();
        // A new period takes effect with Enter in the text field.
        child<platform::DateEdit>(d, "d1")->setDate(QDate(2025, 12, 1));
        // With the start moved back to 01/12/2025, order 129 joins the four others. Having the
        // highest number it becomes the first row, and so the one picked by Enter in the grid.
        searchFor(d, QString());
        periodQuantity = child<QLabel>(d, "lblQuantidade")->text();
        // The prompt is looked up by how its text starts. It is read after RadioGroup11 is
        // clicked, since its wording names the field being searched.
        for (QLabel *l : d->findChildren<QLabel *>()) {
            if (l->text().startsWith(u"DIGITE"))
                prompt = l->text();
        }
        QTest::keyClick(grid, Qt::Key_Return);
        return 0;
    });
    opener.openSearch(QStringLiteral("TfrmProcPedVenda"));
    QCOMPARE(titles, (QStringList{"ORÇAMENTO", "DATA", "CÓDIGO", "CLIENTE", "FANTASIA", "VALOR"}));
    QCOMPARE(from, QStringLiteral("15/01/2026"));
    QCOMPARE(to, QStringLiteral("16/03/2026"));
    QCOMPARE(quantity, QStringLiteral("4"));
    QCOMPARE(total, QStringLiteral("200,50"));
    QCOMPARE(periodQuantity, QStringLiteral("5"));
    QCOMPARE(prompt, QStringLiteral("DIGITE O NÚMERO DO PEDIDO"));
    QCOMPARE(opener.log.first(), QStringLiteral("fill TfrmProcPedVenda 129"));
}

void TestPesquisasVenda::sairNaoEscolhe_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("escape");
    // Three dialogs with two ways out make six rows, named after the dialog, such as
    // "TfrmProcPedVenda_esc".
    for (const char *d : {"TfrmPesquisaProdutoNQ", "TfrmProcClienteVenda", "TfrmProcPedVenda"}) {
        QTest::addRow("%s_sair", d) << QString::fromLatin1(d) << false;
        QTest::addRow("%s_esc", d) << QString::fromLatin1(d) << true;
    }
}

void TestPesquisasVenda::sairNaoEscolhe()
{
    QFETCH(QString, dialog);
    QFETCH(bool, escape);
    PickOpener opener;
    bool closed = false;
    tests::dialogs().onModal(dialog, [&](QDialog *d) {
        // Shown first so that closing can be seen: a dialog never shown is not visible either, and
        // the check would pass without the button or Escape doing anything.
        d->show();
        if (escape)
            QTest::keyClick(child<QLineEdit>(d, "Edit1"), Qt::Key_Escape);
        else
            child<QPushButton>(d, "btnSair")->click();
        closed = !d->isVisible();
        return 0;
    });
    opener.openSearch(dialog);
    QVERIFY(closed);
    QVERIFY(opener.log.isEmpty());
}

void TestPesquisasVenda::enterNoCampoSoListaEFicaNele_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("typed"); // finds one row
    QTest::addColumn<QString>("picked");
    // The value picked depends on the dialog: a reference for products, a code for customers, a
    // number for orders.
    QTest::newRow("produto") << "TfrmPesquisaProdutoNQ" << "liso" << "AN0001";
    QTest::newRow("cliente") << "TfrmProcClienteVenda" << "joao" << "2";
    // A single order found is not reloaded into the sales screen by Enter.
    QTest::newRow("pedido") << "TfrmProcPedVenda" << "ana" << "125";
    // The searches of the product sales form list as the text is typed.
    QTest::newRow("produto_por_referencia") << "TfrmProcProdRef" << "ANEL L" << "AN0001";
    QTest::newRow("localiza_pedido") << "TfrmProcPedido1" << "ANA" << "125";
}

// Enter in the field picks nothing and keeps the focus there, even when one
// row is found; the row is chosen in the grid.
void TestPesquisasVenda::enterNoCampoSoListaEFicaNele()
{
    QFETCH(QString, dialog);
    QFETCH(QString, typed);
    QFETCH(QString, picked);
    // The typed text goes only to the run and the picked value only to the expectation. Joining
    // each list into one string makes a failure show the whole sequence instead of the first item
    // that differs.
    QCOMPARE(enterInSearchField(dialog, typed).join(u" / "),
             enterStaysInSearchField(dialog, picked).join(u" / "));
}

TARVELO_TEST_MAIN(TestPesquisasVenda)
#include "tst_pesquisasvenda.moc"
