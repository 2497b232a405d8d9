/*
 * Drives the product search and order search windows over freshly seeded tables and checks what
 * their grids, labels and opener log show. A test registers a handler for the modal window before
 * opening it; the handler works the controls and stores what it sees in local lists, which are
 * compared once the window has returned. The expected lists depend on the seeded rows, so changing
 * a name, date or flag there means working those lists out again.
 */
#include "tests/support/widgets.h"

#include "platform/dateedit.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>

namespace {

// The grid's values of one field, top to bottom.
QStringList valuesOf(QDialog *d, const char *field)
{
    // The values come from the dataset behind the grid rather than from painted cells, so grid
    // formatting plays no part. The window must have a grid named DBGrid1.
    platform::Query *q = child<platform::DBGrid>(d, "DBGrid1")->dataset();
    QStringList values;
    // The column is looked up once and the rows are then read by position, without stepping
    // through the records.
    const int index = q->FieldByName(QString::fromLatin1(field)).index();
    for (int row = 0; row < q->RecordCount(); ++row)
        values << q->valueAt(row, index).toString();
    return values;
}

// An opener whose fill takes only the values it is told to.
class RefusingOpener : public PickOpener
{
public:
    // Held as text, so "12" also matches an order number that arrives as an integer.
    QStringList refused;
    // Wraps the fill of the base target. The lambda keeps a pointer to this opener, so the opener
    // has to outlive the target it hands out.
    SearchTarget target(const QString &search)
    {
        SearchTarget t = PickOpener::target(search);
        // Taken before t.fill is replaced, so the wrapper can still reach the base fill.
        const auto fill = t.fill;
        // A refused value returns false before the base fill runs, so it leaves no "fill" entry in
        // the log; other values get the base fill's own answer.
        t.fill = [this, fill](const QVariant &value) {
            return !refused.contains(value.toString()) && fill(value);
        };
        return t;
    }
};

} // namespace

// Qt Test runs init and cleanup around each test function and each data row, so the tests don't
// depend on their order.
class TestPesquisasVendaProdutos : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { tests::TestCase::cleanup(); }

    void produtoPeloComecoDaDescricao();
    void produtoMarcasValemNaProximaDigitacao();
    void produtoCoresOrdemEEscolha();
    void pedidoPorFiltro_data();
    void pedidoPorFiltro();
    void pedidoFaturadosTotaisEPeriodo();
    void pedidoRecusadoDeixaAProcuraAberta();
};

void TestPesquisasVendaProdutos::init()
{
    // The base set-up comes first; the tables are then emptied so that fixed keys can be inserted
    // again for the next test.
    tests::TestCase::init();
    tests::truncate({QStringLiteral("cadprod"), QStringLiteral("cadcliente"),
                     QStringLiteral("pedido")});
    tests::exec(QStringLiteral(R"(
        insert into cadprod (codprod, Referencia, descricao, qtestoque, materiaprima)
        values (1, 'AN0001', 'ANEL LISO', 3, 'N'),
               (2, 'AN0002', 'ANEL BRUTO', 0, 'S'),
               (3, 'AN0003', 'ANEL INACABADO', 2, 'I'),
               (4, 'CO0004', 'CORRENTE ANELADA', 1, 'N'),
               (5, 'AN0005', 'ANEL DE OURO', 0, 'N'))"));
    // MARIA begins one client's name and sits inside another's, and PEREIRA begins a fantasia but
    // ends the matching client's name, so a search for text anywhere would list too much.
    tests::exec(QStringLiteral(R"(
        insert into cadcliente (codcli, cliente, fantasia)
        values (1, 'MARIA SOUZA', 'LOJA DA MARIA'), (2, 'JOAO PEREIRA', 'PEREIRA JOIAS'),
               (3, 'ANA MARIA LIMA', 'ANA BIJU'))"));
    // Orders of the period (14/01 to 16/03/2026) of every kind, one before it,
    // one after it, one withdrawn and two billed.
    tests::exec(QStringLiteral(R"(
        insert into pedido (numped, codcli, dtpedido, Estatistica, dtfatura, vlliquido, tipopedido)
        values (12, 1, '2026-03-01', 'S', null, 100, 'I'),
               (120, 2, '2026-03-01', 'S', null, 50.5, 'O'),
               (121, 3, '2026-03-16', 'S', null, 10, 'V'),
               (13, 1, '2026-01-13', 'S', null, 70, 'I'),
               (14, 1, '2026-01-15', 'S', null, 5, 'P'),
               (15, 2, '2026-03-17', 'S', null, 9, 'I'),
               (16, 2, '2026-03-02', 'N', null, 30, 'I'),
               (17, 3, '2026-03-03', 'S', '2026-03-03', 40, 'E'),
               (18, 1, '2026-03-04', 'S', '2026-03-05', 60, 'I'))"));
}

// Only descriptions that begin with the text; finished products only while
// "Somente Produto Final" is ticked, as it is when the window opens.
void TestPesquisasVendaProdutos::produtoPeloComecoDaDescricao()
{
    PickOpener opener;
    QStringList listed;
    tests::dialogs().onModal(QStringLiteral("TfrmProcProdRef"), [&](QDialog *d) {
        // Title and ticks form one entry: "10" means finished products ticked and stock unticked.
        listed << d->windowTitle() + u'|' +
                      QString::number(child<QCheckBox>(d, "chkProdutoFinal")->isChecked()) +
                      QString::number(child<QCheckBox>(d, "chkEstoque")->isChecked());
        listed << valuesOf(d, "descricao").join(u',');
        // Lower case on purpose: the stored descriptions are in capitals and must still match.
        type(child<QLineEdit>(d, "Edit1"), QStringLiteral("anel"));
        listed << valuesOf(d, "descricao").join(u',');
        type(child<QLineEdit>(d, "Edit1"), QStringLiteral("ANELADA"));
        // An empty grid still adds an entry, an empty string, which the last expected value stands
        // for.
        listed << valuesOf(d, "descricao").join(u',');
        return 0;
    });
    opener.openSearch(QStringLiteral("TfrmProcProdRef"));
    QCOMPARE(listed, (QStringList{QStringLiteral("Procura Produtos|10"),
                                  QStringLiteral("ANEL DE OURO,ANEL LISO,CORRENTE ANELADA"),
                                  QStringLiteral("ANEL DE OURO,ANEL LISO"), QString()}));
}

// Ticking a box leaves the grid as it is; the new setting counts from the next change of the text.
// So "5,1" is still listed after the first click, and "2,5,3,1" comes with the next typing.
void TestPesquisasVendaProdutos::produtoMarcasValemNaProximaDigitacao()
{
    PickOpener opener;
    QStringList listed;
    tests::dialogs().onModal(QStringLiteral("TfrmProcProdRef"), [&](QDialog *d) {
        auto *edit = child<QLineEdit>(d, "Edit1");
        type(edit, QStringLiteral("ANEL"));
        child<QCheckBox>(d, "chkProdutoFinal")->click();
        listed << valuesOf(d, "codprod").join(u',');
        // The text gets shorter so that it really changes, while the same four products still
        // match.
        type(edit, QStringLiteral("ANE"));
        listed << valuesOf(d, "codprod").join(u',');
        // With stock required, products 2 and 5 (quantity 0) drop out and 3 and 1 remain, still in
        // order of description.
        child<QCheckBox>(d, "chkEstoque")->click();
        type(edit, QStringLiteral("AN"));
        listed << valuesOf(d, "codprod").join(u',');
        return 0;
    });
    opener.openSearch(QStringLiteral("TfrmProcProdRef"));
    QCOMPARE(listed, (QStringList{QStringLiteral("5,1"), QStringLiteral("2,5,3,1"),
                                  QStringLiteral("3,1")}));
}

void TestPesquisasVendaProdutos::produtoCoresOrdemEEscolha()
{
    PickOpener opener;
    QStringList inks;
    QStringList orders;
    tests::dialogs().onModal(QStringLiteral("TfrmProcProdRef"), [&](QDialog *d) {
        // Unticked before typing, otherwise the raw and unfinished products, whose colours are
        // checked, would not be listed.
        child<QCheckBox>(d, "chkProdutoFinal")->click();
        type(child<QLineEdit>(d, "Edit1"), QStringLiteral("ANEL"));
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            inks << grid->model()->index(r, 0).data(Qt::ForegroundRole).value<QBrush>().color().name();
        // A title sorts ascending, the same title again descending.
        grid->horizontalHeader()->sectionClicked(0);
        orders << valuesOf(d, "codprod").join(u',');
        grid->horizontalHeader()->sectionClicked(0);
        // After the second sort the current record is number 1, now product 5, so Return picks
        // AN0005.
        orders << valuesOf(d, "codprod").join(u',') + u'|' + QString::number(grid->dataset()->RecNo());
        QTest::keyClick(grid, Qt::Key_Return);
        return 0;
    });
    opener.openSearch(QStringLiteral("TfrmProcProdRef"));
    // ANEL BRUTO raw material, ANEL DE OURO, ANEL INACABADO unfinished, ANEL LISO.
    QCOMPARE(inks, (QStringList{QStringLiteral("#0000ff"), QStringLiteral("#000000"),
                                QStringLiteral("#ff0000"), QStringLiteral("#000000")}));
    QCOMPARE(orders, (QStringList{QStringLiteral("1,2,3,5"), QStringLiteral("5,3,2,1|1")}));
    // The opener receives the product's reference, not its codprod, and the "after" step follows
    // the fill.
    QCOMPARE(opener.log, (QStringList{QStringLiteral("fill TfrmProcProdRef AN0005"),
                                      QStringLiteral("after TfrmProcProdRef")}));
}

void TestPesquisasVendaProdutos::pedidoPorFiltro_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("orders");
    // Orders 120 and 12 share a date, so the client decides: JOAO before MARIA. Left out are 13
    // and 15 (outside the period), 16 (Estatistica N) and the billed 17 and 18.
    QTest::newRow("todos_do_periodo_por_data_e_cliente")
        << 0 << "" << QStringList{"14", "120", "12", "121"};
    QTest::newRow("cliente_pelo_comeco_do_nome") << 0 << "MARIA" << QStringList{"14", "12"};
    // An exact match, since a prefix would bring 120 and 121 too.
    QTest::newRow("pedido_pelo_numero_exato") << 1 << "12" << QStringList{"12"};
    // Text that isn't a number gives an empty list rather than an error or the whole period.
    QTest::newRow("pedido_com_texto_que_nao_e_numero") << 1 << "1A" << QStringList();
    QTest::newRow("fantasia_pelo_comeco") << 2 << "PEREIRA" << QStringList{"120"};
}

void TestPesquisasVendaProdutos::pedidoPorFiltro()
{
    QFETCH(int, filter);
    QFETCH(QString, text);
    QFETCH(QStringList, orders);
    PickOpener opener;
    QStringList listed;
    QString opened;
    tests::dialogs().onModal(QStringLiteral("TfrmProcPedido1"), [&](QDialog *d) {
        opened = d->windowTitle() + u'|' + child<platform::DateEdit>(d, "d1")->text() + u'|' +
                 child<platform::DateEdit>(d, "d2")->text();
        // The filter number completes the button's name, so 2 gives RadioGroup12. The Latin-1
        // temporary lives until the end of the statement, long enough for child().
        child<QRadioButton>(d, QStringLiteral("RadioGroup1%1").arg(filter).toLatin1().constData())->click();
        // For an empty search an X is typed and then removed, so that the text changes and the
        // list is loaded again under the chosen filter.
        type(child<QLineEdit>(d, "Edit1"), text.isEmpty() ? QStringLiteral("X") : text);
        if (text.isEmpty())
            type(child<QLineEdit>(d, "Edit1"), QString());
        listed = valuesOf(d, "numped");
        return 0;
    });
    opener.openSearch(QStringLiteral("TfrmProcPedido1"));
    // Both ends of the period count: order 14 is dated 15/01 and order 121 is dated 16/03, and
    // both are listed.
    QCOMPARE(opened, QStringLiteral("Localiza Pedido|15/01/2026|16/03/2026"));
    QCOMPARE(listed, orders);
}

void TestPesquisasVendaProdutos::pedidoFaturadosTotaisEPeriodo()
{
    PickOpener opener;
    QStringList seen;
    tests::dialogs().onModal(QStringLiteral("TfrmProcPedido1"), [&](QDialog *d) {
        // Order numbers, count and total are read together, so one entry shows whether the labels
        // agree with the grid: 5 + 50,50 + 100 + 10 = 165,50.
        const auto footer = [&]() -> QString {
            return valuesOf(d, "numped").join(u',') + u'|' + child<QLabel>(d, "lblQuantidade")->text() +
                   u'|' + child<QLabel>(d, "lblTotal")->text();
        };
        seen << footer();
        // Unlike the boxes of the product search, this one takes effect at once and swaps the open
        // orders for the billed ones, 40 + 60 = 100,00.
        child<QCheckBox>(d, "CheckBox1")->click();
        seen << footer();
        // A new period counts from the next change of the text.
        type(child<platform::DateEdit>(d, "d1"), QStringLiteral("01012026"));
        type(child<platform::DateEdit>(d, "d2"), QStringLiteral("04032026"));
        seen << footer();
        // The client of order 17 begins with A in both cliente and fantasia, the client of order
        // 18 in neither, so 17 remains.
        type(child<QLineEdit>(d, "Edit1"), QStringLiteral("A"));
        seen << footer();
        return 0;
    });
    opener.openSearch(QStringLiteral("TfrmProcPedido1"));
    QCOMPARE(seen, (QStringList{QStringLiteral("14,120,12,121|4|165,50"),
                                QStringLiteral("17,18|2|100,00"), QStringLiteral("17,18|2|100,00"),
                                QStringLiteral("17|1|40,00")}));
}

void TestPesquisasVendaProdutos::pedidoRecusadoDeixaAProcuraAberta()
{
    RefusingOpener opener;
    opener.refused = {QStringLiteral("12")};
    QStringList visible;
    tests::dialogs().onModal(QStringLiteral("TfrmProcPedido1"), [&](QDialog *d) {
        // Shown explicitly, because the test reads isVisible() to tell whether a choice closed the
        // window.
        d->show();
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        grid->dataset()->Locate(QStringLiteral("numped"), 12);
        QTest::keyClick(grid, Qt::Key_Return);
        visible << QString::number(d->isVisible());
        grid->dataset()->Locate(QStringLiteral("numped"), 121);
        QTest::keyClick(grid, Qt::Key_Return);
        visible << QString::number(d->isVisible());
        return 0;
    });
    // The target is built here and handed over directly, so the window works with the refusing
    // fill.
    platform::OpenWindowWith(QStringLiteral("TfrmProcPedido1"), &opener,
                             opener.target(QStringLiteral("TfrmProcPedido1")));
    QCOMPARE(visible, (QStringList{QStringLiteral("1"), QStringLiteral("0")}));
    // The refused order 12 leaves no trace: neither a fill nor an "after" step is logged for it.
    QCOMPARE(opener.log, (QStringList{QStringLiteral("fill TfrmProcPedido1 121"),
                                      QStringLiteral("after TfrmProcPedido1")}));
}

TARVELO_TEST_MAIN(TestPesquisasVendaProdutos)
#include "tst_pesquisasvendaprodutos.moc"
