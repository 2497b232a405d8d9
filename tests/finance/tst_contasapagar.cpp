/*
 * Drives the payables window and the dialogs it opens through their own widgets, then checks the
 * outcome in the message boxes raised, the buttons enabled and the rows in the database. Answers
 * and modal handlers are queued before the click or focus change that raises the box, because
 * boxes run inside that call; the recorded texts are taken afterwards, which also clears them for
 * the next step. Before each test the tables are emptied and the login context is filled with the
 * user whose name, code and cash box the expected rows repeat. The expected dates take 2026-03-16
 * as the current day, so a change of that day breaks the comparisons of payment and entry dates.
 */
#include "tests/support/refusedcommits.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "finance/payables/dropdownlookup.h"
#include "finance/payables/tfrmcadastrocontasapagar.h"
#include "finance/payables/tfrmchdisponiveis.h"
#include "finance/payables/tfrmlanccontaspagar.h"
#include "finance/payables/tfrmpesquisacontagerencial.h"

#include <QApplication>
#include <functional>
#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using platform::Button;

namespace {

// The expected lists of enabled buttons are written in this order, and comparing string lists is
// sensitive to order, so moving an entry here breaks them.
const QStringList kButtons{u"btnNovo"_s,     u"btnAlterar"_s, u"btnSalvar"_s,
                           u"btnCancelar"_s, u"btnExcluir"_s, u"btnSair"_s};
// A successful save is expected to raise exactly this one box, so tests compare the whole list of
// recorded texts with it.
const QString kSaved = u"O registro foi salvo com sucesso."_s;

// NULL and an empty text both come back as an empty string; where the difference matters, the SQL
// must mark the NULL itself or the test must read the scalar and ask isNull().
QString stored(const QString &sql, const QVariantList &values = {})
{
    return tests::scalar(sql, values).toString();
}

// The settlement columns of a payable: dtpagamento|vlpago|quitado|codbanco|codusurbaixa.
QString payment(const QVariant &coddebito)
{
    // concat_ws skips NULL arguments, so without the coalesce an open payable would read as an
    // empty text and a half-filled one would shift its columns. With it, open reads "-|-|-|-|-"
    // and paid in cash reads "2026-03-16|150|S|1|7".
    return stored(u"select concat_ws('|', coalesce(dtpagamento, '-'), coalesce(vlpago, '-'), "
                  "coalesce(quitado, '-'), coalesce(codbanco, '-'), coalesce(codusurbaixa, '-')) "
                  "from contaspagar where coddebito = ?"_s,
                  {coddebito});
}

// A new payable typed as the clerk does.
void typeNew(TfrmCadastroContasAPagar &w, const QString &value = u"150,00"_s)
{
    // The new record is started before anything is typed; afterwards only btnSalvar and
    // btnCancelar are expected to be enabled. The window is left with every field filled and
    // nothing saved, so the caller decides what happens next.
    w.btnNovo->click();
    // Keys reach only the field that holds the keyboard.
    w.show();
    QApplication::setActiveWindow(&w);
    w.edtCodFornec->setFocus();
    // Supplier 3 and account 4 are among the rows init() inserts, so the typed codes are found
    // when their fields are left.
    type(w.edtCodFornec, u"3"_s);
    type(w.edtContaGerencial, u"4"_s);
    type(w.edtHistorico, u"CONTA DE LUZ"_s);
    // Only the digits are typed and the field puts in the slashes: 20032026 stands for 20/03/2026
    // and is stored as 2026-03-20.
    type(w.edtDtVenc, u"20032026"_s);
    type(w.edtValor, value);
}

// Works only for a payable the list shows, that is, an open one with a registered supplier. A
// failing QVERIFY returns from this helper alone, so the calling test would carry on with
// whichever row was current.
void pickRow(TfrmCadastroContasAPagar &w, const QVariant &coddebito)
{
    w.PageControl1->setCurrentWidget(w.tsListagem);
    QVERIFY(w.list()->Locate(u"coddebito"_s, coddebito));
    // Return on the grid opens the record on the details page, and only then does btnAlterar
    // become available.
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
}

// One leaf of an own cheque book, available.
void oneLeaf()
{
    // The upsert keeps the insert from failing if bank 341 is already in the table.
    tests::exec(u"insert into bancos (codbanco, banco) values (341, 'ITAU') on duplicate key update banco = values(banco)"_s);
    // DtPagamento stays null, which is what makes the leaf available. DtEmissaoTalao stays null as
    // well, so the leaf is listed with an empty date, as "1001|ITAU||341".
    tests::exec(u"insert into cadchequeproprio (CodCheque, CodBanco, NumCheque) values (1, 341, "
                "1001)"_s);
}

// The own cheque species chosen for the payable being typed; `inList` works
// the list of available cheques it opens.
void chooseOwnCheque(TfrmCadastroContasAPagar &w,
                     const std::function<void(TfrmCHDisponiveis *)> &inList)
{
    // Answers the notice that asks for cheques to be selected, which comes up before the list
    // itself.
    tests::dialogs().answer(Button::Ok);
    // The list runs modally inside chooseItem(), so the handler has to be waiting beforehand. By
    // the time this helper returns the list is closed, and variables the caller's lambda captured
    // by reference are filled.
    tests::dialogs().onModal(u"TfrmCHDisponiveis"_s, [inList](QDialog *d) {
        inList(static_cast<TfrmCHDisponiveis *>(d));
        return 1;
    });
    // The choice counts as made even when the list is left without a leaf, so this check says
    // nothing about payment.
    QVERIFY(chooseItem(w.DBLookupComboBox1, u"CHEQUE PRÓPRIO"_s));
}

// The list's current leaf launched for the payable, or the launch given up.
void launchCurrentLeaf(TfrmCHDisponiveis *list, bool save)
{
    // Registered from inside the list's own handler: the launch window is a second modal nested in
    // the first. The flag is captured by value because the lambda is stored by the dialog recorder
    // before it runs.
    tests::dialogs().onModal(u"TfrmLancContasPagar"_s, [save](QDialog *l) {
        auto *launch = static_cast<TfrmLancContasPagar *>(l);
        // The launch opens with only btnAlterar and btnSair enabled, so editing has to be started
        // before either saving or cancelling.
        launch->btnAlterar->click();
        if (save) {
            tests::dialogs().answer(Button::Yes);
            // Saving ends the launch by itself, after the confirmation answered with Yes. Giving
            // up takes two steps, btnCancelar to leave editing and then btnSair to leave the
            // window.
            launch->btnSalvar->click();
        } else {
            launch->btnCancelar->click();
            launch->btnSair->click();
        }
        return 1;
    });
    // Return on the list opens the launch for the current row, and the handler above runs within
    // this call.
    QTest::keyClick(list->DBGrid1, Qt::Key_Return);
}

} // namespace

// The payables register: typing, correcting and deleting open payables, and
// paying a new one at once in cash or with an own cheque leaf.
class TestContasAPagar : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init() and cleanup() around each data row as well as each plain test, so rows
    // of one table do not see each other's records.
    void init();
    void cleanup();

    void listaSoAbertosDeFornecedorCadastrado();
    // Qt Test pairs a slot ending in _data with the test of the same name, so both must be renamed
    // together or the test loses its rows.
    void salvarPagaNaHoraSoComMoedaEscolhida_data();
    void salvarPagaNaHoraSoComMoedaEscolhida();
    void pagoNaHoraSemCaixaDoUsuarioRecusado_data();
    void pagoNaHoraSemCaixaDoUsuarioRecusado();
    void moedaSoAbreComCamposPreenchidos_data();
    void moedaSoAbreComCamposPreenchidos();
    void salvarSemCampoObrigatorioNaoGrava_data();
    void salvarSemCampoObrigatorioNaoGrava();
    void alterarOutroTituloNaoOPaga();
    void valorMudadoEmOutraEstacaoGuardaOHistorico();
    void titulosPagosNaoMudam_data();
    void titulosPagosNaoMudam();
    void excluirAberto();
    void vencimentoPassadoSoAvisa();
    void contaDesconhecidaProcuraNaLista();
    void chequeProprioPagaComAFolhaLancada();
    void chequeProprioSemFolhaNaoPaga();
    void folhaComTextosDoTituloNaLarguraCheia();
    void folhaUsadaPorOutraEstacaoNaoGrava();
    void valorDaFolhaIlegivelRecusado_data();
    void valorDaFolhaIlegivelRecusado();
    void codigoVazioNaoProcuraECancelarSoCancela();
    void valorIlegivelUmaCaixaSo_data();
    void valorIlegivelUmaCaixaSo();
};

void TestContasAPagar::init()
{
    tests::TestCase::init();
    // Several checks read a table without a where clause, or count all its rows, and rely on
    // nothing being left over from an earlier test.
    tests::truncate({u"contaspagar"_s, u"cadfornec"_s, u"cadcontagerencial"_s, u"bancos"_s,
                     u"cadchequeproprio"_s});
    tests::exec(u"insert into cadfornec (codfornec, fornecedor) values (3, 'ACME LTDA'), "
                "(4, 'BETA COMERCIO')"_s);
    // Code 99 is left out on purpose of the tests: contaDesconhecidaProcuraNaLista() types it as
    // an account that does not exist.
    tests::exec(u"insert into cadcontagerencial (codconta, descricao) values (4, 'ALUGUEL'), "
                "(5, 'ENERGIA')"_s);
    // Cash box 1 has to be in the register because it is the user's box below; a payment made at
    // once on a box that is not there is refused.
    tests::registered(tests::Register::CashBox, {1});
    // These globals are what the window stamps on its rows: MARIA and 7 as the user, 1 as the cash
    // box paid from. The employee code 12 differs from the user code 7, so a column filled from
    // the wrong one would fail the comparison.
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    CurrentCashAccount = u"1"_s;
    CurrentEmployeeCode = u"12"_s;
}

void TestContasAPagar::cleanup()
{
    // The login context is global and outlives the window, so it is cleared before the next test
    // sets its own.
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestContasAPagar::listaSoAbertosDeFornecedorCadastrado()
{
    // Supplier 99 was deleted after its payable was written.
    tests::registered(tests::Register::Supplier, {99});
    // Two of the four rows must be missing from the list: 3 has a payment date and 4 belongs to
    // the removed supplier. The other two come by due date, so 2 (20/03) stands before 1 (10/04)
    // despite its higher code.
    tests::exec(u"insert into contaspagar (coddebito, codfornec, dtlancamento, dtvencimento, "
                "valor, dtpagamento) values (1, 3, '2026-03-01', '2026-04-10', 10, null), "
                "(2, 4, '2026-03-01', '2026-03-20', 1234.5, null), "
                "(3, 3, '2026-03-01', '2026-03-18', 30, '2026-03-10'), "
                "(4, 99, '2026-03-01', '2026-03-17', 40, null)"_s);
    tests::deregistered(tests::Register::Supplier, {99});
    TfrmCadastroContasAPagar w;
    w.show();
    QCOMPARE(w.PageControl1->tabText(1), u"Relação"_s);
    QCOMPARE(gridTitles(w.DBGrid1), (QStringList{u"Débito"_s, u"Lançamento"_s, u"Vencimento"_s,
                                                 u"Código"_s, u"Fornecedor"_s, u"Valor"_s}));
    // Dates and values are compared as the grid shows them, so the stored 1234.5 is expected as
    // 1.234,50.
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{u"2|01/03/2026|20/03/2026|4|BETA COMERCIO|1.234,50"_s,
                          u"1|01/03/2026|10/04/2026|3|ACME LTDA|10,00"_s}));
    // The details show the list's first payable until one is picked.
    QCOMPARE(w.lblCodigo->text(), u"2"_s);
    QCOMPARE(w.lblFornecedor->text(), u"BETA COMERCIO"_s);
    // The filter matches the start of the supplier's name: "AC" leaves ACME LTDA and drops BETA
    // COMERCIO.
    type(w.MaskEdit1, u"AC"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
    // The details already show a payable at this point, but it has not been picked, so btnAlterar
    // is still disabled.
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    pickRow(w, 1);
    QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
    QCOMPARE(w.lblFornecedor->text(), u"ACME LTDA"_s);
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{u"btnNovo"_s, u"btnAlterar"_s, u"btnSair"_s}));
}

void TestContasAPagar::salvarPagaNaHoraSoComMoedaEscolhida_data()
{
    QTest::addColumn<QString>("species");
    QTest::addColumn<QString>("paid");
    // The text has the layout payment() returns: payment date, value paid, settled flag, cash box
    // and user code.
    QTest::newRow("dinheiro_paga") << u"DINHEIRO"_s << u"2026-03-16|150|S|1|7"_s;
    // An empty species means the combo box is left untouched, and the payable must then be saved
    // without any settlement column filled.
    QTest::newRow("sem_moeda_fica_em_aberto") << QString() << u"-|-|-|-|-"_s;
}

void TestContasAPagar::salvarPagaNaHoraSoComMoedaEscolhida()
{
    QFETCH(QString, species);
    QFETCH(QString, paid);
    TfrmCadastroContasAPagar w;
    w.show();
    typeNew(w);
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
    if (!species.isEmpty())
        QVERIFY(chooseItem(w.DBLookupComboBox1, species));
    // Queued for the box that confirms the save; the click below does not return until that box is
    // answered.
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{kSaved});
    const QVariant key = tests::scalar(u"select max(coddebito) from contaspagar"_s);
    // No where clause is needed because the table was empty before this save. Besides what was
    // typed, the row must carry the entry date, the user, the type, the branch and zero interest
    // and discount; a NULL among them would drop out of the text and fail the comparison.
    QCOMPARE(stored(u"select concat_ws('|', codfornec, codconta, historico, dtvencimento, valor, "
                    "dtlancamento, Usuario, CodUsuario, tipo, CodFilial, vljuros, vldesconto) "
                    "from contaspagar"_s),
             u"3|4|CONTA DE LUZ|2026-03-20|150|2026-03-16|MARIA|7|A|1|0|0"_s);
    QCOMPARE(payment(key), paid);
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    // The list holds open payables only, so the new one is found in it exactly when no species was
    // chosen.
    QCOMPARE(w.list()->Locate(u"coddebito"_s, key), species.isEmpty());
}

void TestContasAPagar::pagoNaHoraSemCaixaDoUsuarioRecusado_data()
{
    QTest::addColumn<QString>("cashBox");
    QTest::addColumn<QString>("told");
    // An empty cash box and a zero one count alike as having none, and both get the same message;
    // only a real number that the register lacks is quoted back, as in the row for 99.
    QTest::newRow("usuario_sem_caixa")
        << QString()
        << u"O usuário MARIA não tem caixa no cadastro de usuários: informe o caixa dele e entre de novo no "
           "sistema. Nada foi gravado."_s;
    QTest::newRow("caixa_zero")
        << u"0"_s
        << u"O usuário MARIA não tem caixa no cadastro de usuários: informe o caixa dele e entre de novo no "
           "sistema. Nada foi gravado."_s;
    QTest::newRow("caixa_que_nao_existe")
        << u"99"_s
        << u"O caixa 99 do usuário MARIA não está no cadastro de caixas e bancos: corrija o caixa dele no "
           "cadastro de usuários. Nada foi gravado."_s;
}

// Paid at once, the money leaves the user's cash box: without one, or on
// one the register lacks, nothing is written and the payable stays typed.
void TestContasAPagar::pagoNaHoraSemCaixaDoUsuarioRecusado()
{
    QFETCH(QString, cashBox);
    QFETCH(QString, told);
    // Makes sure the register really lacks box 99, whatever it held before this test.
    tests::exec(u"delete from cadbanco where codbanco = 99"_s);
    CurrentCashAccount = cashBox;
    TfrmCadastroContasAPagar w;
    w.show();
    typeNew(w);
    QVERIFY(chooseItem(w.DBLookupComboBox1, u"DINHEIRO"_s));
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{told});
    QCOMPARE(tests::scalar(u"select count(*) from contaspagar"_s).toInt(), 0);
    // The refusal leaves the window in editing with the typed value intact, so the clerk need not
    // type the payable again.
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
    QCOMPARE(w.edtValor->text(), u"150,00"_s);
    // The login mended, the same Salvar pays it.
    CurrentCashAccount = u"1"_s;
    // Neither the window nor the species is renewed before this second attempt. It succeeds
    // because the cash box is read from the login context at each save, and because the refusal
    // kept the chosen species.
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{kSaved});
    QCOMPARE(payment(tests::scalar(u"select max(coddebito) from contaspagar"_s)), u"2026-03-16|150|S|1|7"_s);
}

void TestContasAPagar::moedaSoAbreComCamposPreenchidos_data()
{
    QTest::addColumn<QString>("empty");
    QTest::addColumn<QString>("refusal");
    // Each row spoils a single field and names the refusal for it, since the combo box checks the
    // fields one by one and reports the one at fault.
    QTest::newRow("vencimento") << u"edtDtVenc"_s << u"Por favor, informe uma data para pagamento."_s;
    QTest::newRow("valor") << u"edtValor"_s << u"Por favor, informe um valor para o pagamento."_s;
    QTest::newRow("fornecedor") << u"edtCodFornec"_s
                                << u"Por favor, informe um fornecedor para o pagamento."_s;
    QTest::newRow("conta") << u"edtContaGerencial"_s
                           << u"Por favor, informe uma conta para o pagamento."_s;
    QTest::newRow("historico_curto") << u"edtHistorico"_s
                                     << u"Por favor, informe um histórico para o pagamento."_s;
}

void TestContasAPagar::moedaSoAbreComCamposPreenchidos()
{
    QFETCH(QString, empty);
    QFETCH(QString, refusal);
    TfrmCadastroContasAPagar w;
    w.show();
    typeNew(w);
    auto *field = w.findChild<QLineEdit *>(empty);
    // type() replaces what the field held, so an empty text clears it. Two fields are spoiled
    // otherwise: the value becomes 0, and the history becomes "LUZ ", which is not empty but still
    // too short to be accepted.
    type(field, empty == u"edtHistorico" ? u"LUZ "_s : empty == u"edtValor" ? u"0"_s : QString());
    tests::dialogs().answer(Button::Ok);
    // The choice must fail, because the refused combo box offers no items to choose from.
    QVERIFY(!chooseItem(w.DBLookupComboBox1, u"DINHEIRO"_s));
    // The whole records are taken here, not just their texts, because the title is compared too.
    const QList<tests::RecordedDialog> boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, refusal);
    QCOMPARE(boxes.first().title, u"Atenção"_s);
    // The species are queried only after the fields pass, so a refusal leaves the query closed and
    // the combo box empty.
    QVERIFY(!w.qryMoeda->Active());
    QCOMPARE(w.DBLookupComboBox1->count(), 0);
}

void TestContasAPagar::salvarSemCampoObrigatorioNaoGrava_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("refusal");
    const QString missing = u"Por favor, verifique se algum campo ficou em sem ser preenchido."_s;
    // Each row name doubles as the object name of the field to empty, which the test looks up with
    // findChild.
    for (const char *name : {"edtCodFornec", "edtDtVenc", "edtValor", "edtHistorico",
                             "edtContaGerencial"})
        QTest::newRow(name) << QString::fromLatin1(name) << missing;
    // The part after the equals sign is typed into the field in place of an empty text. A zero
    // value is filled in, so it gets a different message from a missing one.
    QTest::newRow("valor_zero") << u"edtValor=0,00"_s << u"Por favor, digite um valor real válido."_s;
}

void TestContasAPagar::salvarSemCampoObrigatorioNaoGrava()
{
    QFETCH(QString, field);
    QFETCH(QString, refusal);
    TfrmCadastroContasAPagar w;
    w.show();
    typeNew(w);
    // Splitting "edtValor=0,00" gives the field and its new text. A plain "edtDtVenc" gives one
    // part, and value(1) then yields an empty string, which clears the field.
    const QStringList parts = field.split(u'=');
    type(w.findChild<QLineEdit *>(parts.first()), parts.value(1));
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{refusal});
    QCOMPARE(tests::scalar(u"select count(*) from contaspagar"_s).toInt(), 0);
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
    // The history field is expected in cyan whichever required field was emptied; the zero value,
    // with its two parts, skips this check.
    if (parts.size() == 1)
        QCOMPARE(w.edtHistorico->palette().color(QPalette::Base), QColor(Qt::cyan));
}

// The species chosen for one payable pays that one only.
void TestContasAPagar::alterarOutroTituloNaoOPaga()
{
    // The stored payable already has a species in moeda but no settlement, so saving a change to
    // it must not be mistaken for paying it.
    tests::exec(u"insert into contaspagar (coddebito, codfornec, codconta, historico, "
                "dtvencimento, valor, moeda) values (1, 4, 5, 'ALUGUEL MARCO', '2026-03-25', 800, "
                "'1')"_s);
    TfrmCadastroContasAPagar w;
    w.show();
    typeNew(w);
    QVERIFY(chooseItem(w.DBLookupComboBox1, u"DINHEIRO"_s));
    tests::dialogs().answer(Button::Ok);
    // Cancelling has to discard the species along with the typing; a choice that survived would
    // settle the next payable saved in the same window.
    w.btnCancelar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Procedimento cancelado com sucesso."_s});

    pickRow(w, 1);
    w.btnAlterar->click();
    // btnExcluir joins the other two only when an existing payable is being changed, not while a
    // new one is typed.
    QCOMPARE(enabledButtons(&w, kButtons),
             (QStringList{u"btnSalvar"_s, u"btnCancelar"_s, u"btnExcluir"_s}));
    type(w.edtValor, u"850,00"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{kSaved});
    QCOMPARE(stored(u"select valor from contaspagar where coddebito = 1"_s), u"850"_s);
    // The new value is written while all five settlement columns stay NULL.
    QCOMPARE(payment(1), u"-|-|-|-|-"_s);
    // One row in total shows that the cancelled payable was not written either.
    QCOMPARE(tests::scalar(u"select count(*) from contaspagar"_s).toInt(), 1);
}

// Desk A retypes the history of a payable of 800,00; desk B sets its value
// to 950,00 meanwhile. A's "Salvar" is refused naming the value, shown and
// now; the window shows 950,00 with the history typed, and the next
// "Salvar" writes the history over B's value, which it never writes back.
void TestContasAPagar::valorMudadoEmOutraEstacaoGuardaOHistorico()
{
    tests::exec(u"insert into contaspagar (coddebito, codfornec, codconta, historico, "
                "dtvencimento, valor, moeda) values (1, 4, 5, 'ALUGUEL MARCO', '2026-03-25', 800, "
                "'1')"_s);
    TfrmCadastroContasAPagar w;
    w.show();
    pickRow(w, 1);
    w.btnAlterar->click();
    type(w.edtHistorico, u"ALUGUEL DE MARCO"_s);
    // The other desk writes after btnAlterar, while this window still holds 800,00. Had it written
    // before the row was opened, the window would have read 950,00 and there would be no conflict
    // to report.
    tests::SecondDesk desk;
    desk.act([] { tests::exec(u"update contaspagar set valor = 950 where coddebito = 1"_s); });
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    const QStringList told = tests::dialogs().takeTexts();
    QCOMPARE(told.size(), 1);
    // The message must name the field with both figures, the one on screen and the one now stored.
    QVERIFY2(told.first().contains(u"Valor (800,00 na tela, 950,00 agora)"_s), qPrintable(told.first()));
    QCOMPARE(w.edtValor->text(), u"950,00"_s);
    QCOMPARE(w.edtHistorico->text(), u"ALUGUEL DE MARCO"_s);
    // The refused save wrote nothing, not even the history, which the other desk had left alone.
    QCOMPARE(stored(u"select concat_ws('|', historico, valor) from contaspagar where coddebito = 1"_s),
             u"ALUGUEL MARCO|950"_s);
    tests::dialogs().answer(Button::Ok);
    // The window now holds 950,00 as the value it read, so the comparison with the database passes
    // and only the typed history changes.
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{kSaved});
    QCOMPARE(stored(u"select concat_ws('|', historico, valor) from contaspagar where coddebito = 1"_s),
             u"ALUGUEL DE MARCO|950"_s);
}

void TestContasAPagar::titulosPagosNaoMudam_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("boxes");
    const QString cannotChange =
        u"Não posso fazer essa alteração pelo fato desse lançamento já está baixado."_s;
    QTest::newRow("alterar") << u"alterar"_s << QStringList{cannotChange};
    QTest::newRow("salvar_alteracao") << u"salvar"_s << QStringList{cannotChange};
    // The question comes before the paid check, so even a deletion that is bound to be refused
    // raises two boxes.
    QTest::newRow("excluir")
        << u"excluir"_s
        << QStringList{u"Tem certeza de que deseja excluir o lançamento?"_s,
                       u"Este título já está pago, não posso excluir!"_s};
}

// Paid by another workstation after this one listed it.
void TestContasAPagar::titulosPagosNaoMudam()
{
    QFETCH(QString, command);
    QFETCH(QStringList, boxes);
    tests::exec(u"insert into contaspagar (coddebito, codfornec, codconta, historico, "
                "dtvencimento, valor) values (1, 3, 4, 'NOTA 5', '2026-03-25', 80)"_s);
    TfrmCadastroContasAPagar w;
    w.show();
    pickRow(w, 1);
    // For saving and deleting, editing has to begin while the payable is still open, or btnAlterar
    // itself would be refused. The "alterar" row tests exactly that refusal and so skips this
    // step.
    if (command != u"alterar")
        w.btnAlterar->click();
    // Written directly to the table, so the window still believes the payable is open and has to
    // read it again to find out.
    tests::exec(u"update contaspagar set dtpagamento = '2026-03-16', quitado = 'S', vlpago = 80 "
                "where coddebito = 1"_s);
    if (command == u"alterar") {
        tests::dialogs().answer(Button::Ok);
        w.btnAlterar->click();
        // recorded() leaves the boxes in place, which lets the title be checked here and the texts
        // be taken at the end.
        QCOMPARE(tests::dialogs().recorded().last().title, u"Atenção!"_s);
    } else if (command == u"salvar") {
        type(w.edtHistorico, u"OUTRO"_s);
        tests::dialogs().answer(Button::Ok);
        w.btnSalvar->click();
    } else {
        // Answers are used in the order queued: Yes to the question, then Ok to the refusal.
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w.btnExcluir->click();
    }
    QCOMPARE(tests::dialogs().takeTexts(), boxes);
    // The stored history and values are unchanged, including in the "salvar" row, where another
    // history was typed.
    QCOMPARE(stored(u"select concat_ws('|', historico, valor, vlpago) from contaspagar"_s),
             u"NOTA 5|80|80"_s);
}

void TestContasAPagar::excluirAberto()
{
    tests::exec(u"insert into contaspagar (coddebito, codfornec, codconta, historico, "
                "dtvencimento, valor) values (1, 3, 4, 'NOTA 5', '2026-03-25', 80), "
                "(2, 3, 4, 'NOTA 6', '2026-03-26', 90)"_s);
    TfrmCadastroContasAPagar w;
    w.show();
    pickRow(w, 1);
    w.btnAlterar->click();
    // No to the question and Ok to the notice that the deletion was abandoned; both payables must
    // remain.
    tests::dialogs().answer(Button::No);
    tests::dialogs().answer(Button::Ok);
    w.btnExcluir->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"A operação foi abortada com sucesso."_s);
    QCOMPARE(tests::scalar(u"select count(*) from contaspagar"_s).toInt(), 2);

    // A commit the server refuses once is run again unseen.
    pickRow(w, 1);
    w.btnAlterar->click();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    {
        // The guard lives in its own block, so its effect on commits ends before the checks that
        // follow.
        const tests::RefusedCommits refused(1);
        w.btnExcluir->click();
        // Proves that a commit was in fact refused; without this count the test would pass even if
        // the retry had not been exercised.
        QCOMPARE(refused.refused(), 1);
    }
    // Only the usual two boxes appear, so the clerk is told nothing of the repeated commit.
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Tem certeza de que deseja excluir o lançamento?"_s,
                          u"Registro excluído com sucesso."_s}));
    // group_concat joins the remaining keys into one text, so "2" shows both that payable 1 is
    // gone and that payable 2 is not.
    QCOMPARE(stored(u"select group_concat(coddebito) from contaspagar"_s), u"2"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnNovo"_s, u"btnSair"_s}));
}

void TestContasAPagar::vencimentoPassadoSoAvisa()
{
    TfrmCadastroContasAPagar w;
    w.show();
    QApplication::setActiveWindow(&w);
    typeNew(w);
    w.edtDtVenc->setFocus();
    // The day before the current one, so the smallest overdue date.
    type(w.edtDtVenc, u"15032026"_s);
    // The date is judged when its field loses focus. No answer is queued, since the warning is a
    // label and not a box.
    w.edtValor->setFocus();
    // isVisibleTo() reads the label's own state relative to the window, independent of whether the
    // window is on screen.
    QVERIFY(w.Label16->isVisibleTo(&w));
    QCOMPARE(w.edtDtVenc->text(), u"15/03/2026"_s);
    w.edtDtVenc->setFocus();
    // A payable due on the current day is not overdue, and the label must be hidden again rather
    // than stay from the earlier date.
    type(w.edtDtVenc, u"16032026"_s);
    w.edtValor->setFocus();
    QVERIFY(!w.Label16->isVisibleTo(&w));
}

void TestContasAPagar::contaDesconhecidaProcuraNaLista()
{
    TfrmCadastroContasAPagar w;
    w.show();
    QApplication::setActiveWindow(&w);
    typeNew(w);
    w.edtContaGerencial->setFocus();
    type(w.edtContaGerencial, u"99"_s);
    QStringList listed;
    // Yes to the question opens the search window, whose handler must therefore be queued too
    // before the focus moves.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(u"TfrmPesquisaContaGerencial"_s, [&](QDialog *d) {
        auto *search = static_cast<TfrmPesquisaContaGerencial *>(d);
        // The rows are recorded twice, first unfiltered and then after typing "ene", which finds
        // ENERGIA regardless of case.
        listed << gridRows(search->DBGrid1).join(u',');
        type(search->edt, u"ene"_s);
        listed << gridRows(search->DBGrid1).join(u',');
        // Return takes the only row left; its code 5 replaces the unknown 99 in the field and its
        // description goes to the label.
        QTest::keyClick(search->DBGrid1, Qt::Key_Return);
        return 1;
    });
    // Leaving the account field starts the lookup, so the question, the search and the choice are
    // all over when this call returns.
    w.edtHistorico->setFocus();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{
                 u"Não foi encontrada essa conta em nossos registros, deseja procurar em uma lista?"_s});
    QCOMPARE(listed, (QStringList{u"4|ALUGUEL,5|ENERGIA"_s, u"5|ENERGIA"_s}));
    QCOMPARE(w.edtContaGerencial->text(), u"5"_s);
    QCOMPARE(w.lblConta->text(), u"ENERGIA"_s);
}

void TestContasAPagar::chequeProprioPagaComAFolhaLancada()
{
    tests::exec(u"insert into bancos (codbanco, banco) values (341, 'ITAU'), (1, 'BANCO DO BRASIL') on duplicate key update banco = values(banco)"_s);
    // Two leaves of one bank and one of another let the bank filter be seen at work; the issue
    // dates differ so that each row of the list can be told apart.
    tests::exec(u"insert into cadchequeproprio (CodCheque, CodBanco, NumCheque, DtEmissaoTalao) "
                "values (1, 341, 1001, '2026-01-10'), (2, 341, 1002, '2026-01-10'), "
                "(3, 1, 500, '2026-02-01')"_s);
    TfrmCadastroContasAPagar w;
    w.show();
    typeNew(w, u"1250,00"_s);
    // Focus goes into the supplier field and out again to force the lookup of the name, which the
    // launch below offers as the payee.
    w.edtCodFornec->setFocus();
    QApplication::setActiveWindow(&w);
    w.edtHistorico->setFocus(); // the supplier's name is looked up
    QCOMPARE(w.lblFornecedor->text(), u"ACME LTDA"_s);

    QStringList seen;
    tests::dialogs().answer(Button::Ok);
    tests::dialogs().onModal(u"TfrmCHDisponiveis"_s, [&](QDialog *d) {
        auto *list = static_cast<TfrmCHDisponiveis *>(d);
        seen << gridRows(list->DBGrid1).join(u',');
        // Restricts the list to one bank, chosen on the next line; leaf 500 of the other bank then
        // drops out.
        list->CheckBox1->click(); // one bank
        chooseItem(list->DBLookupComboBox1, u"ITAU"_s);
        seen << list->DBText5->text() + u' ' + gridRows(list->DBGrid1).join(u',');
        // Makes leaf 1001 the current row explicitly, because the Return key further down launches
        // whichever row is current.
        list->qryCheques->Locate(u"NumCheque"_s, 1001);
        tests::dialogs().onModal(u"TfrmLancContasPagar"_s, [&](QDialog *l) {
            auto *launch = static_cast<TfrmLancContasPagar *>(l);
            seen << enabledButtons(launch, {u"btnAlterar"_s, u"btnSalvar"_s, u"btnCancelar"_s,
                                            u"btnSair"_s})
                        .join(u',');
            launch->btnAlterar->click();
            // The launch starts from the payable itself: due date, value, history and the
            // supplier's name as payee.
            seen << launch->DBText2->text() + u'|' + launch->edtValor->text() + u'|' +
                        launch->edtHistorico->text() + u'|' + launch->edtFavorecido->text();
            // The payee may differ from the supplier, and the changed text is the one that must
            // reach the cheque.
            type(launch->edtFavorecido, u"ACME LTDA - FILIAL"_s);
            tests::dialogs().answer(Button::Yes);
            launch->btnSalvar->click();
            return 1;
        });
        QTest::keyClick(list->DBGrid1, Qt::Key_Return);
        // The launched leaf is no longer offered, and no second one may be picked.
        seen << gridRows(list->DBGrid1).join(u',');
        seen << (list->DBGrid1->isEnabled() ? u"grade livre"_s : u"grade fechada"_s);
        // For the save confirmation: leaving the list with a launched leaf saves the payable
        // without a click on btnSalvar in the main window.
        tests::dialogs().answer(Button::Ok);
        list->btnSair->click();
        return 1;
    });
    QVERIFY(chooseItem(w.DBLookupComboBox1, u"CHEQUE PRÓPRIO"_s));
    // The three boxes in order belong to the species, the launch and the payable's own save.
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Foi selecionado a forma de pagamento de CHEQUE PRÓPRIO, por favor, "
                          "selecione os cheques a serem utilizados e selecione os prazos."_s,
                          u"Deseja mesmo salvar esta alteração?"_s, kSaved}));
    // Entries appear in the order they were recorded: the full list, the list of one bank, the
    // launch's buttons, its prefilled fields, the list after the launch and the state of the grid.
    QCOMPARE(seen, (QStringList{u"500|BANCO DO BRASIL|01/02/2026|1,1001|ITAU|10/01/2026|341,"
                                "1002|ITAU|10/01/2026|341"_s,
                                u"ITAU 1001|ITAU|10/01/2026|341,1002|ITAU|10/01/2026|341"_s,
                                u"btnAlterar,btnSair"_s,
                                u"20/03/2026|1.250,00|CONTA DE LUZ|ACME LTDA"_s,
                                u"1002|ITAU|10/01/2026|341"_s, u"grade fechada"_s}));
    const QVariant key = tests::scalar(u"select max(coddebito) from contaspagar"_s);
    // The payable is settled on the current day from the user's cash box 1, not from the leaf's
    // bank 341.
    QCOMPARE(payment(key), u"2026-03-16|1250|S|1|7"_s);
    // The leaf takes the current day as its issue date, but the payable's due date, 2026-03-20, as
    // its payment date.
    QCOMPARE(stored(u"select concat_ws('|', DtEmissaoCheque, DtPagamento, Valor, Historico, "
                    "Favorecido, UsuarioPagamento, CodUsuarioPagamento) from cadchequeproprio "
                    "where CodCheque = 1"_s),
             u"2026-03-16|2026-03-20|1250|CONTA DE LUZ|ACME LTDA - FILIAL|MARIA|7"_s);
    // Exactly one leaf is used; the other two stay available.
    QCOMPARE(tests::scalar(u"select count(*) from cadchequeproprio where DtPagamento is not null"_s)
                 .toInt(),
             1);
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnNovo"_s, u"btnSair"_s}));
}

// Leaving the list without a leaf pays nothing: the payable is still being
// typed, and saved it stays open.
void TestContasAPagar::chequeProprioSemFolhaNaoPaga()
{
    oneLeaf();
    TfrmCadastroContasAPagar w;
    w.show();
    typeNew(w);
    QStringList offered;
    chooseOwnCheque(w, [&](TfrmCHDisponiveis *list) {
        // A launch given up leaves the leaf to pick.
        launchCurrentLeaf(list, false);
        // A disabled grid is recorded as an empty list, so the comparison below fails both when
        // the leaf is gone and when it can no longer be picked.
        offered = list->DBGrid1->isEnabled() ? gridRows(list->DBGrid1) : QStringList();
        list->btnSair->click();
    });
    // Drops the notice about the species, so that the later check sees the save confirmation
    // alone.
    tests::dialogs().take();
    QCOMPARE(offered, QStringList{u"1001|ITAU||341"_s});
    QCOMPARE(tests::scalar(u"select count(*) from contaspagar"_s).toInt(), 0);
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
    // The due date stays locked after the own cheque was chosen, although no leaf was launched.
    QVERIFY(!w.edtDtVenc->isEnabled());

    tests::dialogs().answer(Button::Ok);
    // With no leaf launched, saving writes the payable with its settlement columns NULL and leaves
    // the leaf unused.
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{kSaved});
    QCOMPARE(payment(tests::scalar(u"select max(coddebito) from contaspagar"_s)),
             u"-|-|-|-|-"_s);
    QVERIFY(tests::scalar(u"select DtPagamento from cadchequeproprio"_s).isNull());
}

// The leaf launched for a payable whose supplier's name (90) and history
// (500) fill their columns: the cheque keeps the characters its own columns
// hold (80, 200), never half of one, and is launched.
void TestContasAPagar::folhaComTextosDoTituloNaLarguraCheia()
{
    oneLeaf();
    // An emoji falls on the last character each column of the cheque holds.
    const QString emoji = u"\U0001F48E"_s;
    // 5 + 74 characters put the emoji at position 80, and 10 more make 90. QString stores the
    // emoji as two code units, so cutting at 80 units would keep half of it.
    const QString supplier = u"ACME "_s + QString(74, u'F') + emoji + QString(10, u'F');
    // The same edge for the history: 6 + 193 characters put the emoji at position 200, and 300
    // more make 500.
    const QString history = u"CONTA "_s + QString(193, u'H') + emoji + QString(300, u'H');
    tests::exec(u"update cadfornec set fornecedor = ? where codfornec = 3"_s, {supplier});
    TfrmCadastroContasAPagar w;
    w.show();
    // The steps of typeNew() are repeated here because the history has to be pasted in full
    // instead of being the fixed text.
    w.btnNovo->click();
    // Keys reach only the field that holds the keyboard.
    QApplication::setActiveWindow(&w);
    w.edtCodFornec->setFocus();
    type(w.edtCodFornec, u"3"_s);
    type(w.edtContaGerencial, u"4"_s);
    paste(w.edtHistorico, history);
    type(w.edtDtVenc, u"20032026"_s);
    type(w.edtValor, u"150,00"_s);
    // Entering and leaving the supplier field looks the long name up, so that the launch has it to
    // shorten.
    w.edtCodFornec->setFocus();
    QApplication::setActiveWindow(&w);
    w.edtHistorico->setFocus(); // the supplier's name is looked up
    QCOMPARE(w.lblFornecedor->text(), supplier);
    chooseOwnCheque(w, [&](TfrmCHDisponiveis *list) {
        launchCurrentLeaf(list, true);
        // For the box raised when the payable is saved on leaving the list.
        tests::dialogs().answer(Button::Ok);
        list->btnSair->click();
    });
    tests::dialogs().take();
    // Both texts end with the whole emoji: the history at its 200th character and the payee at its
    // 80th.
    QCOMPARE(stored(u"select concat_ws('|', Historico, Favorecido) from cadchequeproprio where CodCheque = 1"_s),
             u"CONTA "_s + QString(193, u'H') + emoji + u"|ACME "_s + QString(74, u'F') + emoji);
}

// The launch's value emptied, or typed so that it does not read: refused as
// the field refuses it, the leaf still being launched; nothing is written.
void TestContasAPagar::valorDaFolhaIlegivelRecusado_data()
{
    QTest::addColumn<QString>("typed");
    // The refusal quotes what was typed, so an emptied field is expected as two quotation marks
    // with nothing between them.
    QTest::newRow("apagado") << QString();
    QTest::newRow("letras") << u"abc"_s;
    QTest::newRow("meio_numero") << u"12,3x"_s;
}

void TestContasAPagar::valorDaFolhaIlegivelRecusado()
{
    QFETCH(QString, typed);
    oneLeaf();
    TfrmCadastroContasAPagar w;
    w.show();
    typeNew(w);
    QStringList shown;
    chooseOwnCheque(w, [&](TfrmCHDisponiveis *list) {
        tests::dialogs().onModal(u"TfrmLancContasPagar"_s, [&](QDialog *l) {
            auto *launch = static_cast<TfrmLancContasPagar *>(l);
            launch->btnAlterar->click();
            // The field is prefilled from the payable, so it is cleared with keys first and the
            // unreadable text, if there is one, is put in alone.
            launch->edtValor->selectAll();
            QTest::keyClick(launch->edtValor, Qt::Key_Delete);
            // The keys keep letters out of a figure field; a paste brings them in.
            if (!typed.isEmpty())
                paste(launch->edtValor, typed);
            tests::dialogs().answer(Button::Ok);
            launch->btnSalvar->click();
            // Taken while the launch is still open, so the list begins with the notice about the
            // species, then the refusal; the enabled buttons are added last. The comparison below
            // therefore looks at the final two entries.
            shown = tests::dialogs().takeTexts();
            shown << enabledButtons(launch, {u"btnAlterar"_s, u"btnSalvar"_s, u"btnCancelar"_s,
                                             u"btnSair"_s})
                         .join(u',');
            // The refused launch is still in editing and has to be cancelled before it can be
            // left.
            launch->btnCancelar->click();
            launch->btnSair->click();
            return 1;
        });
        QTest::keyClick(list->DBGrid1, Qt::Key_Return);
        list->btnSair->click();
    });
    tests::dialogs().take();
    // After the box of the own cheque species: the refusal, the leaf still in edit.
    QCOMPARE(shown.last(2), (QStringList{u"'"_s + typed + u"' não é um valor numérico válido"_s,
                                         u"btnSalvar,btnCancelar"_s}));
    QVERIFY(tests::scalar(u"select DtPagamento from cadchequeproprio"_s).isNull());
    // No payable was settled either, so neither side of the payment was written.
    QCOMPARE(tests::scalar(u"select count(*) from contaspagar where dtpagamento is not null"_s).toInt(), 0);
}

void TestContasAPagar::folhaUsadaPorOutraEstacaoNaoGrava()
{
    oneLeaf();
    TfrmCadastroContasAPagar w;
    w.show();
    typeNew(w);
    chooseOwnCheque(w, [&](TfrmCHDisponiveis *list) {
        launchCurrentLeaf(list, true);
        // Falls between saving the launch and leaving the list. The leaf must be checked again
        // when the payable is written, since it was still free when it was picked.
        tests::exec(u"update cadchequeproprio set DtPagamento = '2026-03-16', Valor = 9"_s);
        tests::dialogs().answer(Button::Ok);
        list->btnSair->click();
    });
    QCOMPARE(tests::dialogs().takeTexts().last(),
             u"Esta folha de cheque já foi utilizada por outro usuário. Por favor, selecione outro "
             "cheque."_s);
    // The payable and the cheque stand or fall together: no payable is written, and the 9 put
    // there by the other station is not overwritten.
    QCOMPARE(tests::scalar(u"select count(*) from contaspagar"_s).toInt(), 0);
    QCOMPARE(stored(u"select Valor from cadchequeproprio"_s), u"9"_s);
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
}

// After "Novo" the clerk clicks from field to field: a code nobody typed
// looks nothing up and asks nothing, and "Cancelar" gives the typing up
// without judging it, with its own message only.
void TestContasAPagar::codigoVazioNaoProcuraECancelarSoCancela()
{
    TfrmCadastroContasAPagar w;
    w.show();
    QApplication::setActiveWindow(&w);
    // Focus changes count only in an active window, and this test depends on real ones.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // A mouse click moves the keyboard focus as a clerk's does, whereas click() on a button
    // presses it without leaving the current field.
    QTest::mouseClick(w.btnNovo, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), w.edtCodFornec);
    QTest::mouseClick(w.edtContaGerencial, Qt::LeftButton);
    // The supplier field was left empty, so leaving it must neither look anything up nor hold the
    // focus back.
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(QApplication::focusWidget(), w.edtContaGerencial);
    QTest::mouseClick(w.edtHistorico, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QTest::mouseClick(w.edtContaGerencial, Qt::LeftButton);
    // Whatever part of this the field accepts, it matches no account, since only 4 and 5 exist;
    // leaving the field normally would raise the question about searching the list.
    QTest::keyClicks(w.edtContaGerencial, u"3COMPRA D"_s);
    tests::dialogs().answer(Button::Ok);
    QTest::mouseClick(w.btnCancelar, Qt::LeftButton);
    // The single message shows that leaving the account field by way of btnCancelar skipped the
    // lookup.
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Procedimento cancelado com sucesso."_s});
    QCOMPARE(tests::scalar(u"select count(*) from contaspagar"_s).toInt(), 0);
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnNovo"_s, u"btnSair"_s}));
}

// A value that cannot be read is told once, by the field, quoting it.
void TestContasAPagar::valorIlegivelUmaCaixaSo_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pasted"); // the keys take no letter: an exponent comes only by pasting
    // Too many decimals and a negative sign can both be entered with the keys, so these two rows
    // are typed and not pasted.
    QTest::newRow("tres_decimais") << u"12,345"_s << false;
    QTest::newRow("expoente") << u"1e300"_s << true;
    QTest::newRow("negativo") << u"-5"_s << false;
}

void TestContasAPagar::valorIlegivelUmaCaixaSo()
{
    QFETCH(QString, typed);
    QFETCH(bool, pasted);
    TfrmCadastroContasAPagar w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(w.btnNovo, Qt::LeftButton);
    QTest::mouseClick(w.edtValor, Qt::LeftButton);
    if (pasted)
        paste(w.edtValor, typed);
    else
        type(w.edtValor, typed);
    tests::dialogs().answer(Button::Ok);
    // Tab leaves the value field, and that is the moment its text is judged.
    pressTab(&w);
    const QStringList told = tests::dialogs().takeTexts();
    // Exactly one box: the refusal must not be repeated when the focus is sent back to the field.
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(typed), qPrintable(told.first()));
    // The focus returns to the refused value, so it can be corrected at once.
    QCOMPARE(QApplication::focusWidget(), w.edtValor);
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the generated
// moc code has to be included after it; without it the program would not link.
TARVELO_TEST_MAIN(TestContasAPagar)
#include "tst_contasapagar.moc"
