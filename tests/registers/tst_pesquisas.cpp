/*
 * Drives modal search dialogs by class name and checks which rows they list, what a pick reports
 * back and that leaving reports nothing. A case that opens a dialog first registers a handler with
 * onModal under that name, then calls openSearch on a PickOpener; the handler types and clicks in
 * the dialog and stores what it saw in locals, which are compared once openSearch has returned.
 * The expected lists rest on the rows that init puts into four tables, so a changed row there can
 * alter several cases. The last case opens nothing: it creates windows through the registry and
 * checks title and parent.
 */
#include "tests/support/widgets.h"

#include "platform/windowregistry.h"

#include <QHeaderView>
#include <QRadioButton>

namespace {

// Takes one field of the whole result as text, in the order the query holds it, so a comparison
// checks sorting as well as content. The query must be open on a result that has the field, which
// is looked up even when there are no rows.
QStringList column(platform::Query *query, const char *field)
{
    QStringList values;
    const int index = query->FieldByName(QString::fromLatin1(field)).index();
    // Rows are addressed by number from 0, without First or Next, whereas RecNo, used in the
    // sorting case, counts the first row as 1.
    for (int row = 0; row < query->RecordCount(); ++row)
        values << query->valueAt(row, index).toString();
    return values;
}

} // namespace

// Qt Test runs each private slot as a case and takes the rows for it from the slot of the same
// name ending in _data.
class TestPesquisas : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { tests::TestCase::cleanup(); }

    void escolhaPreencheOCampoERodaOPasso_data();
    void escolhaPreencheOCampoERodaOPasso();
    void produtosServicosOuMercadorias();
    void nomenclaturaUmaLinhaPorCodigo();
    void secaoContemFornecedorComeca();
    void ordenarPeloTituloVoltaAPrimeiraLinha();
    void sairNaoEscolhe_data();
    void sairNaoEscolhe();
    void janelasRegistradas_data();
    void janelasRegistradas();
};

// Runs before each case and again before each data row, so a case never sees rows another one
// left.
void TestPesquisas::init()
{
    tests::TestCase::init();
    tests::truncate({QStringLiteral("cadprod"), QStringLiteral("cadsecao"),
                     QStringLiteral("cadfornec"), QStringLiteral("u_cadmercosul")});
    // Codes 1 and 2 are the 'N' rows and 3 and 5 the 'S' rows. Code 4 also begins with BANHO but
    // carries 'X', so it must show up in neither list: a filter written as "not S" would let it
    // through.
    tests::exec(QStringLiteral(R"(
        insert into cadprod (codprod, descricao, revenda)
        values (1, 'BANHO DE OURO', 'N'), (2, 'BANHO DE PRATA', 'N'), (3, 'ANEL LISO', 'S'),
               (4, 'BANHO ESPECIAL', 'X'), (5, 'ANEL 50% PRATA', 'S'))"));
    // BRINCOS stands once at the start of a name and once at the end, which is what tells a
    // contains search from a begins-with search.
    tests::exec(QStringLiteral(R"(
        insert into cadsecao (codsecao, secao)
        values (1, 'ANEIS'), (2, 'BRINCOS'), (3, 'ARGOLAS E BRINCOS'), (4, 'CORRENTES'))"));
    // OURO begins one supplier name and sits in the middle of another, while OURIVESARIA shares
    // only its first three letters.
    tests::exec(QStringLiteral(R"(
        insert into cadfornec (codfornec, fornecedor, fantasia)
        values (10, 'OURO FINO LTDA', 'OURO FINO'), (11, 'PRATA E OURO SA', 'PRATOURO'),
               (12, 'OURIVESARIA NORTE', 'NORTE'))"));
    // The first code is stored twice, differing only in cest, so that the search has a duplicate
    // to fold into one line.
    tests::exec(QStringLiteral(R"(
        insert into u_cadmercosul (CodNCM, NomeNCM, cest)
        values ('7113.11.00', 'ARTEFATOS DE JOALHARIA DE PRATA', '1000100'),
               ('7113.11.00', 'ARTEFATOS DE JOALHARIA DE PRATA', '1000200'),
               ('7113.19.00', 'ARTEFATOS DE JOALHARIA DE OUTROS METAIS', null),
               ('7117.19.00', 'BIJUTERIAS DE METAIS COMUNS', null))"));
}

void TestPesquisas::escolhaPreencheOCampoERodaOPasso_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pickedValue");
    // Each typed text has to match exactly one row of the fixture. Here "banho de p" leaves out
    // BANHO DE OURO and BANHO ESPECIAL, so code 2 remains.
    QTest::newRow("produto") << "TfrmPesquisaProdutos"
                             << "edtProduto"
                             << "banho de p"
                             << "2";
    QTest::newRow("ncm") << "TfrmProcNomenclatura"
                         << "Edit1"
                         << "bij"
                         << "7117.19.00";
    QTest::newRow("secao") << "TfrmPesquisaDepartamento"
                           << "edtDepartamentoPesquisa"
                           << "corr"
                           << "4";
    QTest::newRow("fornecedor") << "TfrmPesquisaFornecProdut"
                                << "MaskEdit2"
                                << "prata"
                                << "11";
}

void TestPesquisas::escolhaPreencheOCampoERodaOPasso()
{
    QFETCH(QString, dialog);
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, pickedValue);
    PickOpener opener;
    // Starting values that fail the checks below, so a handler that never ran cannot pass for a
    // good result.
    int listed = -1;
    bool closed = false;
    // Results are gathered here and compared outside, because a failing QCOMPARE only returns from
    // the function it stands in, which would be the lambda and not the test.
    tests::dialogs().onModal(dialog, [&](QDialog *d) {
        type(d->findChild<QLineEdit *>(edit), typed);
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        listed = grid->dataset()->RecordCount();
        // The cursor is not moved first: with a single row listed, Enter can only pick that one.
        QTest::keyClick(grid, Qt::Key_Return);
        closed = !d->isVisible();
        return -1;
    });
    opener.openSearch(dialog);
    QCOMPARE(listed, 1);
    QVERIFY(closed);
    // The order counts: the field is filled first, then the follow-up step runs. For the "produto"
    // row the log reads "fill TfrmPesquisaProdutos 2", then "after TfrmPesquisaProdutos".
    QCOMPARE(opener.log, (QStringList{QStringLiteral("fill %1 %2").arg(dialog, pickedValue),
                                      QStringLiteral("after ") + dialog}));
}

void TestPesquisas::produtosServicosOuMercadorias()
{
    PickOpener opener;
    QStringList atOpening, services, goodsBeforeKey, goods, wildcard;
    tests::dialogs().onModal(QStringLiteral("TfrmPesquisaProdutos"), [&](QDialog *d) {
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        auto *edit = child<QLineEdit>(d, "edtProduto");
        atOpening = column(grid->dataset(), "descricao");
        type(edit, QStringLiteral("banho"));
        services = column(grid->dataset(), "descricao");
        child<QRadioButton>(d, "RadioButton2")->click();
        // Read between the click and the next typing, the only moment at which the old list can
        // still be seen.
        goodsBeforeKey = column(grid->dataset(), "descricao");
        type(edit, QStringLiteral("anel"));
        goods = column(grid->dataset(), "descricao");
        type(edit, QStringLiteral("anel 50%"));
        wildcard = column(grid->dataset(), "descricao");
        // A double-click picks as Enter does.
        grid->dataset()->First();
        Q_EMIT grid->rowDoubleClicked();
        return -1;
    });
    opener.openSearch(QStringLiteral("TfrmPesquisaProdutos"));
    const QStringList allServices{QStringLiteral("BANHO DE OURO"),
                                  QStringLiteral("BANHO DE PRATA")};
    QCOMPARE(atOpening, allServices);
    QCOMPARE(services, allServices);
    QCOMPARE(goodsBeforeKey, allServices); // the kind takes effect at the next key
    // Code 5 comes before code 3, so the list is ordered by description and not by code.
    QCOMPARE(goods, (QStringList{QStringLiteral("ANEL 50% PRATA"), QStringLiteral("ANEL LISO")}));
    QCOMPARE(wildcard, QStringList{QStringLiteral("ANEL 50% PRATA")});
    QCOMPARE(opener.log.first(), QStringLiteral("fill TfrmPesquisaProdutos 5"));
}

void TestPesquisas::nomenclaturaUmaLinhaPorCodigo()
{
    PickOpener opener;
    QStringList all, byName;
    tests::dialogs().onModal(QStringLiteral("TfrmProcNomenclatura"), [&](QDialog *d) {
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        all = column(grid->dataset(), "CodNCM");
        type(child<QLineEdit>(d, "Edit1"), QStringLiteral("artefatos de joalharia de p"));
        byName = column(grid->dataset(), "CodNCM");
        child<QPushButton>(d, "SpeedButton1")->click();
        return -1;
    });
    opener.openSearch(QStringLiteral("TfrmProcNomenclatura"));
    // Four stored rows give three lines. The order is that of the names, not the codes: OUTROS
    // METAIS sorts before PRATA, which puts 7113.19.00 ahead of 7113.11.00.
    QCOMPARE(all, (QStringList{QStringLiteral("7113.19.00"), QStringLiteral("7113.11.00"),
                               QStringLiteral("7117.19.00")}));
    QCOMPARE(byName, QStringList{QStringLiteral("7113.11.00")});
}

// Sections match the typed text anywhere in the name, suppliers only at its start. Both dialogs
// are left without a pick, one by Escape and one by its button, so the shared log must stay empty.
void TestPesquisas::secaoContemFornecedorComeca()
{
    PickOpener opener;
    QStringList sections, suppliersAtOpening, suppliers;
    tests::dialogs().onModal(QStringLiteral("TfrmPesquisaDepartamento"), [&](QDialog *d) {
        type(child<QLineEdit>(d, "edtDepartamentoPesquisa"), QStringLiteral("brincos"));
        sections = column(child<platform::DBGrid>(d, "DBGrid1")->dataset(), "secao");
        QTest::keyClick(child<QLineEdit>(d, "edtDepartamentoPesquisa"), Qt::Key_Escape);
        return -1;
    });
    tests::dialogs().onModal(QStringLiteral("TfrmPesquisaFornecProdut"), [&](QDialog *d) {
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        // The supplier query may still be closed at this point, and a closed query counts as an
        // empty list instead of being read.
        suppliersAtOpening =
            grid->dataset()->Active() ? column(grid->dataset(), "fornecedor") : QStringList{};
        type(child<QLineEdit>(d, "MaskEdit2"), QStringLiteral("ouro"));
        suppliers = column(grid->dataset(), "fornecedor");
        child<QPushButton>(d, "btnSair")->click();
        return -1;
    });
    opener.openSearch(QStringLiteral("TfrmPesquisaDepartamento"));
    opener.openSearch(QStringLiteral("TfrmPesquisaFornecProdut"));
    QCOMPARE(sections,
             (QStringList{QStringLiteral("ARGOLAS E BRINCOS"), QStringLiteral("BRINCOS")}));
    QCOMPARE(suppliersAtOpening, QStringList{});
    // PRATA E OURO SA contains the text but does not begin with it, so only code 10 is left.
    QCOMPARE(suppliers, QStringList{QStringLiteral("OURO FINO LTDA")});
    QVERIFY(opener.log.isEmpty());
}

void TestPesquisas::ordenarPeloTituloVoltaAPrimeiraLinha()
{
    PickOpener opener;
    QStringList ascending, descending;
    int rowAfterSort = -1;
    tests::dialogs().onModal(QStringLiteral("TfrmPesquisaDepartamento"), [&](QDialog *d) {
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        // Moves off the first row beforehand; otherwise a row number of 1 after sorting would
        // prove nothing.
        grid->dataset()->Last();
        // Emitting the header's signal stands for a click on the title. The first one sorts
        // ascending and the second, on the same column, reverses it.
        Q_EMIT grid->horizontalHeader()->sectionClicked(1); // SEÇÃO
        ascending = column(grid->dataset(), "secao");
        // Taken before the second click, so it tells where the first sort left the cursor.
        rowAfterSort = grid->dataset()->RecNo();
        Q_EMIT grid->horizontalHeader()->sectionClicked(1);
        descending = column(grid->dataset(), "secao");
        return -1;
    });
    opener.openSearch(QStringLiteral("TfrmPesquisaDepartamento"));
    QCOMPARE(ascending.first(), QStringLiteral("ANEIS"));
    QCOMPARE(descending.first(), QStringLiteral("CORRENTES"));
    QCOMPARE(rowAfterSort, 1);
}

void TestPesquisas::sairNaoEscolhe_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("exit");
    QTest::newRow("produtos") << "TfrmPesquisaProdutos"
                              << "btnSairPesquisaProduto";
    QTest::newRow("departamentos") << "TfrmPesqDepto"
                                   << "btnSair";
    QTest::newRow("bancos") << "TfrmProcBanco4"
                            << "btnSair";
    QTest::newRow("fornecedores") << "TfrmProcFornecedor2"
                                  << "btnSair";
}

void TestPesquisas::sairNaoEscolhe()
{
    QFETCH(QString, dialog);
    QFETCH(QString, exit);
    PickOpener opener;
    bool closed = false;
    tests::dialogs().onModal(dialog, [&](QDialog *d) {
        d->findChild<QPushButton *>(exit)->click();
        closed = !d->isVisible();
        return -1;
    });
    opener.openSearch(dialog);
    // Without this check, an empty log could also mean that the dialog never opened or ignored the
    // button.
    QVERIFY(closed);
    QVERIFY(opener.log.isEmpty());
}

void TestPesquisas::janelasRegistradas_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    const QList<QPair<const char *, const char *>> windows{
        {"TfrmCadastroDepartamento", "Cadastro de Departamentos"},
        {"TfrmCadSecao", "Cadastro de Seção"},
        {"TfrmCadSubSecao", "Cadastro de Sub-Seção"},
        {"TfrmPesqDepto", "Pesquisa Departamento"},
        {"TfrmCadastroEmpresa", "Cadastro da Empresa"},
        {"TfrmCadastroDeFuncionarios", "Cadastro de Funcionários"},
        {"TfrmCadastroBanco", "Cadastro de Banco"},
        {"TfrmCadastroMoeda", "Cadastro de Moedas"},
        {"TfrmProcBanco4", "Procura Banco/Caixa"},
        {"TfrmProcFornecedor2", "Procura Fornecedor"},
        {"TfrmPesquisaProdutos", "Pesquisa Produtos"},
        {"TfrmProcNomenclatura", "Procura da Nomenclatura do Mercosul"},
        {"TfrmPesquisaDepartamento", "Pesquisa de Seções"},
        {"TfrmPesquisaFornecProdut", "Pesquisa Fornecedores"},
        {"TfrmConsultaProdutos", "Consulta de Produtos"},
        {"TfrmNomenclatura", "Relação de Nomenclatura do Mercosul"},
        {"TfrmCalculaTroco", "Corvane - Cálculo de Troco"}};
    for (const auto &[window, caption] : windows)
        QTest::newRow(window) << QString::fromLatin1(window) << QString::fromUtf8(caption);
}

// The commands open these windows by their class names.
void TestPesquisas::janelasRegistradas()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    // Declared before the dialog so that it is destroyed after it. The other way round, the owner
    // would delete its child and the unique_ptr would delete it a second time.
    QWidget owner;
    const std::unique_ptr<QDialog> w = platform::WindowRegistry::instance().create(window, &owner);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->parentWidget(), &owner);
}

TARVELO_TEST_MAIN(TestPesquisas)
#include "tst_pesquisas.moc"
