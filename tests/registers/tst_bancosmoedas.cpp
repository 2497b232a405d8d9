/*
 * Drives the bank and cash box form and the money type form through their own widgets, then checks
 * the stored rows, the enabled buttons, the visible tab and the message boxes. The init() slot
 * puts the shared tables back to a known state before each test, so the tests can rely on fixed
 * codes: bank 1 and money types up to 9 stay, anything above is a test's own row. Answers and
 * handlers for dialogs are set up before the click or key that opens the dialog, since a modal
 * dialog holds up the test until it closes.
 */
#include "tests/support/widgets.h"

#include "core/finance/moneyplaces.h"

#include "registers/tfrmcadastrobanco.h"
#include "registers/tfrmcadastromoeda.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

using platform::Button;

namespace {

// String lists compare in order, so the expected lists in the tests name their buttons in the
// order used here.
const QStringList kButtons{QStringLiteral("btnNovo"),    QStringLiteral("btnAlterar"),
                           QStringLiteral("btnSalvar"),  QStringLiteral("btnCancelar"),
                           QStringLiteral("btnExcluir"), QStringLiteral("btnSair")};

// Moves the grid's dataset to the row whose field has the value, then presses Return on the grid,
// which is how a user opens or chooses a row. A failed QVERIFY returns from this helper only: the
// calling test is marked as failed but still runs its next line.
void pickRow(platform::DBGrid *grid, const QString &field, const QVariant &value)
{
    QVERIFY(grid->dataset()->Locate(field, value));
    QTest::keyClick(grid, Qt::Key_Return);
}

// Refusal expected for each money column that bancoExcluir_data() takes from
// finance::moneyColumns().
const QString kTitles = QStringLiteral("Este registro não pode ser excluído por causa de "
                                       "existirem transações financeiras utilizando esse código.");

} // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after each one, and
// again for each data row. A row changed by one test is therefore not carried into the next as
// long as init() resets it.
class TestBancosMoedas : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { tests::TestCase::cleanup(); }

    void bancoNovoSalvarAlterarCancelar();
    // Qt Test pairs a slot ending in _data with the test of the same name, so the two must be
    // renamed together.
    void bancoExcluir_data();
    void bancoExcluir();
    void caixaDaEmpresaNaoExcluido();

    void moedaNovoSalvarMostraNaLista();
    void moedaOfereceOsOitoTipos();
    void moedaBancoVazioAbrePesquisaNaHora();
    void moedaBancoPesquisaSemEscolhaGuardaZero();
    void moedaFornecedor_data();
    void moedaFornecedor();
    void moedaEscolhaMostraFornecedorEBanco();
};

void TestBancosMoedas::init()
{
    tests::TestCase::init();
    // The money first: a cash box or species money names is not deleted.
    tests::truncate({QStringLiteral("contasreceber"), QStringLiteral("contaspagar"),
                     QStringLiteral("cadfornec"), QStringLiteral("movcaixa"), QStringLiteral("depositodinheiro"),
                     QStringLiteral("extratobancario"), QStringLiteral("portador")});
    // Bank 1 stays because the users and money types below are pointed at it. The tests can then
    // insert codes 5 and 6 without a clash.
    tests::exec(QStringLiteral("delete from cadbanco where codbanco > 1"));
    // Leaves codes 1 to 9, so a test finds the row it has just saved with "codmoeda > 9" without
    // knowing its code.
    tests::exec(QStringLiteral("delete from cadmoeda where codmoeda > 9"));
    // With users and money types all on bank 1, nothing here refers to bank 5, and bancoExcluir()
    // can add one single use at a time.
    tests::exec(QStringLiteral("update cadusuario set codcaixa = 1"));
    tests::exec(QStringLiteral("update cadmoeda set codbanco = 1, codfornec = null"));
}

// Walks one bank through new, save, pick, change and cancel, checking after the main steps which
// buttons are enabled.
void TestBancosMoedas::bancoNovoSalvarAlterarCancelar()
{
    TfrmCadastroBanco w;
    w.show();
    QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnSair")}));
    w.btnNovo->click();
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{QStringLiteral("btnSalvar"), QStringLiteral("btnCancelar")}));
    type(w.edtCaixa, QStringLiteral("banco do brasil"));
    type(w.edtAgencia, QStringLiteral("1234-5"));
    type(w.edtConta, QStringLiteral("99887-x"));
    type(w.edtNumBanco, QStringLiteral("001"));
    w.findChild<QRadioButton *>(QStringLiteral("rgCaixa1"))->click(); // Banco
    w.btnSalvar->click();
    // The new code is not known beforehand, so the row is looked up by what was typed. The name
    // goes in as lower case and comes back as upper case, and the second radio button is stored as
    // caixa = 'N'.
    const QVariant code =
        tests::scalar(QStringLiteral("select codbanco from cadbanco where banco = 'BANCO DO "
                                     "BRASIL' and contacorrente = '99887-X' and caixa = 'N'"));
    QVERIFY(code.isValid());
    QCOMPARE(w.lblCodigo->text(), code.toString());
    // Two rows: bank 1, kept by init(), and the one just saved.
    QCOMPARE(w.list()->RecordCount(), 2);

    pickRow(w.DBGrid1, QStringLiteral("codbanco"), code);
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnAlterar"),
                          QStringLiteral("btnExcluir"), QStringLiteral("btnSair")}));
    // The cancelled edit must leave the stored name as it was and lock the field again.
    w.btnAlterar->click();
    type(w.edtCaixa, QStringLiteral("outro"));
    w.btnCancelar->click();
    QCOMPARE(tests::scalar(QStringLiteral("select banco from cadbanco where codbanco = ?"), {code})
                 .toString(),
             QStringLiteral("BANCO DO BRASIL"));
    QVERIFY(!w.edtCaixa->isEnabled());
}

// Cash box 1 pays employees' purchases and trip expenses: with no money of
// its own yet it is still not deleted.
void TestBancosMoedas::caixaDaEmpresaNaoExcluido()
{
    // Adds bank 1 only when it is missing; an existing row is left as it is.
    tests::exec(QStringLiteral("insert ignore into cadbanco (codbanco, banco, caixa) values (1, 'CAIXA', 'S')"));
    // Undoes the links made by init(). Otherwise the refusal could come from a user or a money
    // type on this cash box, not from the rule for box 1 itself.
    tests::exec(QStringLiteral("update cadusuario set codcaixa = null"));
    tests::exec(QStringLiteral("update cadmoeda set codbanco = null"));
    TfrmCadastroBanco w;
    w.show();
    pickRow(w.DBGrid1, QStringLiteral("codbanco"), 1);
    // Yes is for the question and Ok for the refusal that follows, in the order the boxes open.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnExcluir->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{QStringLiteral("Tem certeza de que quer excluir esse registro?"),
                          QStringLiteral("Este caixa não pode ser excluído: é dele que saem as compras de "
                                         "funcionários na loja e as despesas de viagem.")}));
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadbanco where codbanco = 1")).toInt(), 1);
}

void TestBancosMoedas::bancoExcluir_data()
{
    // "use" is a statement with one placeholder, which bancoExcluir() binds to bank 5; "refusal"
    // is the text that must follow. Both empty means that the bank is free and gets deleted.
    QTest::addColumn<QString>("use");
    QTest::addColumn<QString>("refusal");
    // Each row made by the loop below is named after its table and column: table T with column C
    // gives "T.C" and runs "insert into T set C = ?", leaving the other columns to their defaults.
    QTest::newRow("sem_uso_excluido") << QString() << QString();
    // Every money row on the cash box or account holds it, as the schema's
    // checks list them.
    for (const finance::MoneyColumn &c : finance::moneyColumns())
        if (qstrcmp(c.registerTable, "cadbanco") == 0)
            QTest::addRow("%s.%s", c.table, c.column)
                << QStringLiteral("insert into %1 set %2 = ?").arg(QLatin1String(c.table), QLatin1String(c.column))
                << kTitles;
    QTest::newRow("caixa_de_usuario")
        << QStringLiteral("update cadusuario set codcaixa = ?")
        << QStringLiteral("Este registro não pode ser excluído porque é o caixa de usuários "
                          "cadastrados.");
    // Only money type 3 moves to the tested bank; the others stay on bank 1.
    QTest::newRow("baixa_de_moeda")
        << QStringLiteral("update cadmoeda set codbanco = ? where codmoeda = 3")
        << QStringLiteral("Este registro não pode ser excluído porque é o caixa/banco de baixa "
                          "de moedas cadastradas.");
}

// Creates bank 5, applies the use from the data row, tries to delete the bank and checks either
// outcome.
void TestBancosMoedas::bancoExcluir()
{
    QFETCH(QString, use);
    QFETCH(QString, refusal);
    tests::exec(QStringLiteral("insert into cadbanco (codbanco, banco, caixa) values (5, "
                               "'BRADESCO', 'N')"));
    if (!use.isEmpty())
        tests::exec(use, {5});
    TfrmCadastroBanco w;
    w.show();
    pickRow(w.DBGrid1, QStringLiteral("codbanco"), 5);
    tests::dialogs().answer(Button::Yes);
    // A second answer is queued only when a refusal is due, matching the one or two boxes counted
    // below.
    if (!refusal.isEmpty())
        tests::dialogs().answer(Button::Ok);
    w.btnExcluir->click();
    const QList<tests::RecordedDialog> boxes = tests::dialogs().take();
    QCOMPARE(boxes.first().text, QStringLiteral("Tem certeza de que quer excluir esse registro?"));
    QCOMPARE(boxes.first().title, QStringLiteral("Atenção"));
    // Holds for both outcomes: after a deletion and after a refusal, the form is back to having no
    // row to change or delete.
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnSair")}));
    const int left = tests::scalar(QStringLiteral("select count(*) from cadbanco where codbanco "
                                                  "= 5"))
                         .toInt();
    if (refusal.isEmpty()) {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(left, 0);
        // The form's own list must have dropped the row too, not just the table.
        QVERIFY(!w.list()->Locate(QStringLiteral("codbanco"), 5));
    } else {
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.last().text, refusal);
        QCOMPARE(boxes.last().title, QStringLiteral("Informação."));
        QCOMPARE(left, 1);
    }
}

void TestBancosMoedas::moedaNovoSalvarMostraNaLista()
{
    TfrmCadastroMoeda w;
    w.show();
    // This form opens on the list, while the bank form opens on the details.
    QCOMPARE(w.PageControl1->currentWidget(), w.tsListagem);
    const int before = w.DBGrid1->dataset()->RecordCount();
    w.btnNovo->click();
    QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
    type(w.edtMoeda, QStringLiteral("vale alimentação"));
    // Numbers are typed with a decimal comma and stored as numbers: "3,5" is read back as 3.5 and
    // "0,40" as 0.4.
    type(w.edtTaxa, QStringLiteral("3,5"));
    type(w.edtTxFixa, QStringLiteral("0,40"));
    type(w.edstPrazo, QStringLiteral("30"));
    w.findChild<QRadioButton *>(QStringLiteral("rgParcela1"))->click(); // Não
    w.findChild<QRadioButton *>(QStringLiteral("rgTipo1"))->click();    // Cartão de Crédito
    w.findChild<QRadioButton *>(QStringLiteral("rgDebito0"))->click();  // Sim
    w.btnSalvar->click();
    // One comparison covers seven columns. In SQL, concat gives null if any part is null, so a
    // column left unset fails it as well.
    QCOMPARE(tests::scalar(QStringLiteral("select concat(moeda, '|', txadministrativa, '|', "
                                          "txfixa, '|', prazo, '|', parcela, '|', tipo, '|', "
                                          "CartDebito) from cadmoeda where codmoeda > 9"))
                 .toString(),
             QStringLiteral("VALE ALIMENTAÇÃO|3.5|0.4|30|N|CC|S"));
    QCOMPARE(w.DBGrid1->dataset()->RecordCount(), before + 1);
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnSair")}));

    pickRow(w.DBGrid1, QStringLiteral("moeda"), QStringLiteral("CHEQUE"));
    w.btnAlterar->click();
    type(w.edtMoeda, QStringLiteral("x"));
    // The list is the edited table: it cannot move off the row being edited.
    QVERIFY(!w.DBGrid1->isEnabled());
    w.btnCancelar->click();
    QVERIFY(w.DBGrid1->isEnabled());
    QCOMPARE(
        tests::scalar(QStringLiteral("select moeda from cadmoeda where codmoeda = 2")).toString(),
        QStringLiteral("CHEQUE"));
}

// Checks captions and stored codes as two parallel lists: the second caption, "Cartão de Crédito",
// goes with the second code, CC, which is what moedaNovoSalvarMostraNaLista() finds saved after
// clicking rgTipo1. A new type must take the same position in both.
void TestBancosMoedas::moedaOfereceOsOitoTipos()
{
    TfrmCadastroMoeda w;
    QStringList offered;
    for (QAbstractButton *b : w.buttonGroupOf(w.rgTipo)->buttons())
        offered << b->text();
    QCOMPARE(offered,
             (QStringList{QStringLiteral("Borderô"), QStringLiteral("Cartão de Crédito"),
                          QStringLiteral("Cheque"), QStringLiteral("Cheque Próprio"),
                          QStringLiteral("Depósito Bancário"), QStringLiteral("Dinheiro"),
                          QStringLiteral("Duplicata Simples"), QStringLiteral("Promissória")}));
    QStringList codes;
    for (const auto &type : TfrmCadastroMoeda::types())
        codes << type.second;
    QCOMPARE(codes.join(u','), QStringLiteral("BD,CC,CH,CP,DB,D,DS,PR"));
}

void TestBancosMoedas::moedaBancoVazioAbrePesquisaNaHora()
{
    tests::exec(QStringLiteral("insert into cadbanco (codbanco, banco, caixa) values (5, "
                               "'BRADESCO', 'N'), (6, 'CAIXA LOJA 2', 'S')"));
    TfrmCadastroMoeda w;
    w.show();
    // Qt gives keyboard focus only to widgets of the active window, and this test depends on the
    // bank field really gaining and losing it.
    QApplication::setActiveWindow(&w);
    w.btnNovo->click();
    type(w.edtMoeda, QStringLiteral("pix"));
    w.edtCodBanco->setFocus();
    int listed = 0;
    // Runs while the search dialog is open, inside the Tab key press below. It counts the rows
    // before typing, then narrows the list and chooses bank 5.
    tests::dialogs().onModal(QStringLiteral("TfrmProcBanco4"), [&](QDialog *d) {
        auto *grid = child<platform::DBGrid>(d, "DBGrid1");
        listed = grid->dataset()->RecordCount();
        type(child<QLineEdit>(d, "Edit1"), QStringLiteral("bra"));
        pickRow(grid, QStringLiteral("codbanco"), 5);
        return -1;
    });
    // Tab leaves the bank empty: 0 is not a bank (a click elsewhere would
    // leave a field nobody typed without its search).
    QTest::keyClick(w.edtCodBanco, Qt::Key_Tab);
    // Bank 1 plus the two inserted above, counted before the filter text was typed.
    QCOMPARE(listed, 3);        // every bank at opening
    // Read from the row still being edited; nothing has been saved yet.
    QCOMPARE(w.table()->FieldByName(QStringLiteral("codbanco")).AsInteger(), 5);
    QCOMPARE(w.lblBanco->text(), QStringLiteral("BRADESCO"));
}

void TestBancosMoedas::moedaBancoPesquisaSemEscolhaGuardaZero()
{
    TfrmCadastroMoeda w;
    w.btnNovo->click();
    tests::dialogs().onModal(QStringLiteral("TfrmProcBanco4"), [&](QDialog *d) {
        child<QPushButton>(d, "btnSair")->click();
        return -1;
    });
    // Calls the exit handler directly, so the form needs neither to be shown nor to have focus.
    // The search is then left through its exit button with no bank chosen.
    w.edtCodBancoExit();
    w.btnSalvar->click();
    QCOMPARE(
        tests::scalar(QStringLiteral("select codbanco from cadmoeda where codmoeda > 9")).toInt(),
        0);
}

void TestBancosMoedas::moedaFornecedor_data()
{
    // The button is kept as an int and turned back into a Button in the test. "stored" is the
    // supplier code expected afterwards: 8 when the search is accepted, 0 when it is declined.
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("stored");
    QTest::newRow("sim_procura_e_escolhe") << int(Button::Yes) << 8;
    QTest::newRow("nao_guarda_zero") << int(Button::No) << 0;
}

void TestBancosMoedas::moedaFornecedor()
{
    QFETCH(int, answer);
    QFETCH(int, stored);
    tests::exec(QStringLiteral("insert into cadfornec (codfornec, fornecedor, fantasia, cgc) "
                               "values (7, 'REDECARD SA', 'REDE', '01.425.787/0001-04'), (8, "
                               "'CIELO SA', 'CIELO', '01.027.058/0001-91')"));
    TfrmCadastroMoeda w;
    w.btnNovo->click();
    tests::dialogs().answer(Button(answer));
    // Stays at -1 unless the search dialog opens, and is checked only for the row that expects a
    // supplier.
    int byTradeName = -1;
    if (Button(answer) == Button::Yes) {
        tests::dialogs().onModal(QStringLiteral("TfrmProcFornecedor2"), [&](QDialog *d) {
            child<QRadioButton>(d, "rgFiltros1")->click(); // Fantasia
            // Of the two suppliers inserted, only number 8 has a trade name matching "cie", so
            // Return can take the current row without a Locate first.
            type(child<QLineEdit>(d, "edtFornec"), QStringLiteral("cie"));
            auto *grid = child<platform::DBGrid>(d, "DBGrid1");
            byTradeName = grid->dataset()->RecordCount();
            QTest::keyClick(grid, Qt::Key_Return);
            return -1;
        });
    }
    w.edtCodFornecExit();
    // The question is asked whichever answer is given; only what follows it differs.
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Não foi encontrado o fornecedor desejado. Deseja "
                                        "procurar em uma lista agora?")});
    QCOMPARE(w.table()->FieldByName(QStringLiteral("codfornec")).AsInteger(), stored);
    if (stored) {
        QCOMPARE(byTradeName, 1);
        QCOMPARE(w.lblFantasia->text(), QStringLiteral("CIELO"));
        QCOMPARE(w.lblFornecedor->text(), QStringLiteral("CIELO SA"));
    }
}

// Picking a row from the list must fill in the names behind its codes: supplier 7 is set here, and
// bank 1 comes from init().
void TestBancosMoedas::moedaEscolhaMostraFornecedorEBanco()
{
    tests::exec(QStringLiteral("insert into cadfornec (codfornec, fornecedor, fantasia) values "
                               "(7, 'REDECARD SA', 'REDE')"));
    tests::exec(QStringLiteral("update cadmoeda set codfornec = 7 where codmoeda = 3"));
    TfrmCadastroMoeda w;
    w.show();
    pickRow(w.DBGrid1, QStringLiteral("codmoeda"), 3);
    QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
    QCOMPARE(w.edtMoeda->text(), QStringLiteral("CARTÃO DE CRÉDITO"));
    QCOMPARE(w.lblFantasia->text(), QStringLiteral("REDE"));
    QCOMPARE(w.lblBanco->text(), QStringLiteral("CAIXA"));
    // Delete is not enabled for a picked money type, whereas the bank form enables it for a picked
    // bank.
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{QStringLiteral("btnNovo"), QStringLiteral("btnAlterar"),
                          QStringLiteral("btnSair")}));
    // Picking a row only shows it; the fields stay locked.
    QVERIFY(!w.edtMoeda->isEnabled());
}

TARVELO_TEST_MAIN(TestBancosMoedas)
#include "tst_bancosmoedas.moc"
