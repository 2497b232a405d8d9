/*
 * Drives the employee expense window through its own fields and buttons, then reads contaspagar to
 * see what was booked or that nothing was. init empties and seeds the tables, and typeExpense
 * presses Novo and fills an expense that would be accepted, so a test spoils just the field it is
 * about. Answers to message boxes are queued before the click on Salvar, because the boxes open
 * and close while that click runs. The texts shown are taken afterwards and compared in order. The
 * remaining tests drive the search windows through a handler that must likewise be registered
 * before the window opens.
 */
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "finance/payroll/tfrmdespesasfuncionarios.h"
#include "app/searchdialog.h"
#include "finance/payroll/tfrmprocfunc1.h"

#include <QApplication>
#include <QLabel>

using namespace Qt::StringLiterals;
using platform::Button;

namespace {

// Expected lists follow this order. Two states occur below: btnNovo with btnSair while idle,
// btnSalvar with btnCancelar while an expense is being typed.
const QStringList kButtons{u"btnNovo"_s, u"btnSalvar"_s, u"btnCancelar"_s, u"btnSair"_s};
const QString kConfirm = u"Deseja confirmar esta despesa?"_s;

// An expense typed as the clerk does; a field given in `changes` (by object
// name) gets that text instead.
void typeExpense(TfrmDespesasFuncionarios &w, const QHash<QString, QString> &changes = {})
{
    // The employee field is disabled until Novo is pressed, so this has to come before any typing.
    w.btnNovo->click();
    // Codes 12, 5 and 3 are the rows init inserts, so with no changes the expense passes the
    // checks. The value is typed with a decimal comma.
    const QList<std::pair<QLineEdit *, QString>> fields{
        {w.edtCodFunc, u"12"_s},       {w.edtCodConta, u"5"_s},
        {w.edtDestino, u"3"_s},        {w.edtHistorico, u"almoço na viagem d'água"_s},
        {w.edtValor, u"45,90"_s}};
    // A name present in `changes` wins even when its text is empty, which is how a field is left
    // blank. A name that matches no field changes nothing, and the plain expense is typed.
    for (const auto &[field, text] : fields)
        type(field, changes.value(field->objectName(), text));
}

// Counts the whole table, with no filter: the figure belongs to the running test only because init
// truncates contaspagar.
int expenses()
{
    return tests::scalar(u"select count(*) from contaspagar"_s).toInt();
}

} // namespace

// Employee expenses: booked as a payable paid on the day, after checks that
// write nothing when they refuse.
class TestDespesas : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void salvarLancaDespesaPaga();
    // Qt Test calls the slot ending in _data first, then runs the slot of the same name once for
    // each row it added.
    void recusasNaoGravam_data();
    void recusasNaoGravam();
    void semMoedaDoDinheiroNaoGrava_data();
    void semMoedaDoDinheiroNaoGrava();
    void valorInicialIntocadoLancaZero();
    void codigoDesconhecidoAbreAPesquisa();
    void pesquisasDeContaEDestino_data();
    void pesquisasDeContaEDestino();
};

// Runs before each test and each data row, so no row sees what an earlier one booked. The base
// set-up is called by hand because this slot takes its place.
void TestDespesas::init()
{
    tests::TestCase::init();
    // salvarLancaDespesaPaga and valorInicialIntocadoLancaZero read contaspagar without a where
    // clause, which needs the table to start empty.
    tests::truncate({u"contaspagar"_s, u"cadfunc"_s, u"cadcontagerencial"_s, u"cadbanco"_s,
                     u"cadparametos"_s});
    // Two employees, so that typing "bru" in the search proves the list was narrowed to one.
    tests::exec(u"insert into cadfunc (codfunc, nome, Apelido) values (12, 'ANA SOUZA', 'ANINHA'), "
                "(13, 'BRUNO LIMA', 'BRUNÃO')"_s);
    tests::exec(u"insert into cadcontagerencial (codconta, descricao) values (5, 'VIAGENS')"_s);
    tests::exec(u"insert into cadbanco (codbanco, banco, caixa) values (3, 'CAIXA LOJA', 'S')"_s);
    // The cash species the expense is paid in: the 1 here is the 1 expected in moeda.
    // semMoedaDoDinheiroNaoGrava overwrites it.
    tests::exec(u"insert into cadparametos (codempresa, moedadinheiro) values (1, 1)"_s);
    // Both end up in the booked row: the login as nomeusur, the code as codusur and again as
    // codusurbaixa.
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
}

void TestDespesas::cleanup()
{
    // The login outlives the window, so it is cleared here rather than left to the next test.
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestDespesas::salvarLancaDespesaPaga()
{
    TfrmDespesasFuncionarios w;
    w.show();
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    QVERIFY(!w.edtCodFunc->isEnabled());
    // The value field is already enabled while idle, unlike the employee field.
    QVERIFY(w.edtValor->isEnabled());
    typeExpense(w);
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    // The title is compared with its leading blank, so trimming it in the window would fail here.
    QCOMPARE(tests::dialogs().take().first().title, u" Atenção"_s);
    // One string holds the row, in column order. The typed 45,90 is stored as 45.9 in both valor
    // and vlpago, and the history comes out in capitals, without accents and with the apostrophe
    // turned into a blank. concat_ws skips nulls, so codfornec is coalesced to '-' to show that it
    // is empty.
    QCOMPARE(tests::scalar(u"select concat_ws('|', codfunc, dtlancamento, dtvencimento, dtpagamento, "
                           "valor, vlpago, moeda, historico, codconta, quitado, codusur, nomeusur, "
                           "codbanco, codusurbaixa, coalesce(codfornec, '-')) from contaspagar"_s)
                 .toString(),
             u"12|2026-03-16|2026-03-16|2026-03-16|45.9|45.9|1|ALMOCO NA VIAGEM D AGUA|5|S|7|MARIA|"
             "3|7|-"_s);
    // Saving takes the window back to the idle state, so the next expense has to start with Novo
    // again.
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    QVERIFY(!w.edtCodFunc->isEnabled());

    // Without an employee: it stays 0; the account is the one typed.
    typeExpense(w, {{u"edtCodFunc"_s, u"0"_s}, {u"edtHistorico"_s, u"  TAXIS  "_s}});
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{kConfirm});
    // The first expense is still there, so the highest coddebito selects the new one. The blanks
    // around the history are kept as typed.
    QCOMPARE(tests::scalar(u"select concat_ws('|', codfunc, codconta, historico) from contaspagar "
                           "order by coddebito desc limit 1"_s)
                 .toString(),
             u"0|5|  TAXIS  "_s);
}

// Each row spoils one field of an otherwise good expense and lists the boxes expected. The
// refusals do not include the confirmation, so these checks must come before the question.
void TestDespesas::recusasNaoGravam_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("told");
    const QString value = u"Por favor, informe um valor válido para o campo de valor."_s;
    const QString destination = u"Por favor, informe um valor válido para o campo Destino."_s;
    QTest::newRow("valor_zero") << u"edtValor"_s << u"0"_s << QStringList{value};
    QTest::newRow("valor_vazio") << u"edtValor"_s << QString() << QStringList{value};
    // A negative value gets a message of its own that quotes the typed text, not the general one
    // used for zero and empty.
    QTest::newRow("valor_negativo") << u"edtValor"_s << u"-45,90"_s
                                    << QStringList{u"'-45,90' não é um valor válido: o valor não pode ser negativo."_s};
    QTest::newRow("sem_destino") << u"edtDestino"_s << u"0"_s << QStringList{destination};
    QTest::newRow("destino_inexistente") << u"edtDestino"_s << u"99"_s << QStringList{destination};
    // Eight characters with the blanks but four without, and it is refused, while "  TAXIS  " is
    // booked: the length is measured without the outer blanks.
    QTest::newRow("historico_de_4_letras") << u"edtHistorico"_s << u"  TAXI  "_s
                                           << QStringList{u"Por favor, informe um histórico válido."_s};
    // Only a code that is not registered is refused; 0 means no employee and is booked. This test
    // does not activate the window or move the focus, and it prepares no search window.
    QTest::newRow("funcionario_inexistente")
        << u"edtCodFunc"_s << u"99"_s
        << QStringList{u"Por favor, informe um valor válido para o campo Código Funcionário."_s};
    QTest::newRow("conta_inexistente")
        << u"edtCodConta"_s << u"88"_s
        << QStringList{u"Por favor, informe um valor válido para o campo Conta Gerencial."_s};
    // The cash book reads the expense through its account: none is refused too.
    QTest::newRow("sem_conta") << u"edtCodConta"_s << QString()
                               << QStringList{u"Por favor, informe um valor válido para o campo Conta Gerencial."_s};
    // The empty field name leaves the expense complete, so the question is reached and the answer
    // No is what stops it.
    QTest::newRow("resposta_nao") << QString() << QString() << QStringList{kConfirm};
}

void TestDespesas::recusasNaoGravam()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QStringList, told);
    TfrmDespesasFuncionarios w;
    w.show();
    typeExpense(w, {{field, text}});
    // An empty field name marks the row that gets as far as the question; the others show a
    // warning with just Ok to press.
    tests::dialogs().answer(field.isEmpty() ? Button::No : Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), told);
    QCOMPARE(expenses(), 0);
    // After a refusal the window stays in the typing state, so the clerk can correct the expense
    // and save again.
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
}

void TestDespesas::semMoedaDoDinheiroNaoGrava_data()
{
    // A QVariant column, because an invalid QVariant is bound as null and has to be told apart
    // from 0.
    QTest::addColumn<QVariant>("moeda");
    QTest::addColumn<QString>("told");
    const QString none = u"Não há moeda informada em \"Moeda do Dinheiro\" no cadastro de parâmetros: informe uma "
                         "moeda cadastrada. Nada foi gravado."_s;
    // Null and 0 both count as no species given and share one message; a code that is given but
    // not registered is quoted in the other.
    QTest::newRow("vazia") << QVariant() << none;
    QTest::newRow("0") << QVariant(0) << none;
    QTest::newRow("sem cadastro") << QVariant(99)
                                  << u"A moeda 99 informada em \"Moeda do Dinheiro\" no cadastro de parâmetros "
                                     "não está cadastrada: informe uma moeda cadastrada. Nada foi gravado."_s;
}

// The expense is paid in the cash species of the parameters: one naming no
// species is told, naming the parameter, and nothing is written.
void TestDespesas::semMoedaDoDinheiroNaoGrava()
{
    QFETCH(QVariant, moeda);
    QFETCH(QString, told);
    // init does not empty cadmoeda, so 99 is removed here to make sure that it names no species.
    tests::exec(u"delete from cadmoeda where codmoeda = 99"_s);
    // Has no where clause: init leaves a single row of parameters.
    tests::exec(u"update cadparametos set moedadinheiro = ?"_s, {moeda});
    TfrmDespesasFuncionarios w;
    w.show();
    typeExpense(w);
    // Two boxes in this order: the species is checked after the clerk has confirmed, unlike the
    // field checks of recusasNaoGravam, which come before the question.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{kConfirm, told}));
    QCOMPARE(expenses(), 0);
    QCOMPARE(enabledButtons(&w, kButtons), (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
}

// The value field still showing its starting "0,00" passes the value check
// and books an expense of 0.
void TestDespesas::valorInicialIntocadoLancaZero()
{
    TfrmDespesasFuncionarios w;
    w.show();
    // typeExpense is not used because it would type a value. The employee is left alone as well,
    // and is booked as 0.
    w.btnNovo->click();
    type(w.edtDestino, u"3"_s);
    type(w.edtCodConta, u"5"_s);
    type(w.edtHistorico, u"TAXIS"_s);
    // Pins the starting text the test depends on. A typed "0" is refused in recusasNaoGravam, so
    // the two zeros are treated differently.
    QCOMPARE(w.edtValor->text(), u"0,00"_s);
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{kConfirm});
    QCOMPARE(tests::scalar(u"select concat_ws('|', codfunc, valor, vlpago, quitado, codbanco) from contaspagar"_s)
                 .toString(),
             u"0|0|0|S|3"_s);
}

void TestDespesas::codigoDesconhecidoAbreAPesquisa()
{
    TfrmDespesasFuncionarios w;
    w.show();
    // Qt gives keyboard focus only within the active window, and the lookup under test is set off
    // by focus leaving the code field.
    QApplication::setActiveWindow(&w);
    w.btnNovo->click();
    QStringList seen;
    // Registers what to do when the search opens, so it is called before each opening. `pick` is
    // captured by copy because the handler runs after this lambda has returned; `seen` is shared,
    // to gather the rows listed.
    const auto search = [&](bool pick) {
        tests::dialogs().onModal(u"TfrmProcFunc1"_s, [&seen, pick](QDialog *d) {
            auto *s = static_cast<TfrmProcFunc1 *>(d);
            // Lower case is typed while the names are stored in capitals, so the match has to
            // ignore case.
            type(s->searchEdit, u"bru"_s);
            seen << gridRows(s->DBGrid1).join(u',');
            // Enter picks nothing here.
            QTest::keyClick(s->DBGrid1, Qt::Key_Return);
            if (pick)
                Q_EMIT s->DBGrid1->rowDoubleClicked();
            else
                s->exitButton->click();
            return 1;
        });
    };
    search(true);
    w.edtCodFunc->setFocus();
    type(w.edtCodFunc, u"77"_s);
    // Leaving the field sets off the lookup: 77 is no employee, so the search opens, and the row
    // picked replaces it with 13.
    w.edtHistorico->setFocus();
    QCOMPARE(seen, QStringList{u"13|BRUNO LIMA|BRUNÃO"_s});
    QCOMPARE(w.edtCodFunc->text(), u"13"_s);
    QCOMPARE(w.lblNome->text(), u"BRUNO LIMA"_s);
    QCOMPARE(w.lblApelido->text(), u"BRUNÃO"_s);

    // Left without a pick, the code typed stays, and Salvar refuses it.
    search(false);
    w.edtCodFunc->setFocus();
    type(w.edtCodFunc, u"77"_s);
    w.edtHistorico->setFocus();
    QCOMPARE(w.edtCodFunc->text(), u"77"_s);
    // The other fields are made valid, so the employee code is the only thing left to refuse.
    type(w.edtCodConta, u"5"_s);
    type(w.edtDestino, u"3"_s);
    type(w.edtHistorico, u"HOTEL"_s);
    type(w.edtValor, u"100"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Por favor, informe um valor válido para o campo Código Funcionário."_s});
    QCOMPARE(expenses(), 0);
}

// `titles` and `rows` are what the grid should show before and after narrowing; `picked` is the
// code handed to the opener.
void TestDespesas::pesquisasDeContaEDestino_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("picked");
    const QStringList accountTitles{u"Código"_s, u"Descrição"_s, u"Despesa"_s, u"Conta Contábil"_s};
    QTest::newRow("conta_da_despesa") << u"TfrmProcConta1"_s << u"vi"_s << accountTitles
                                      << QStringList{u"5|VIAGENS|S|3.1.02"_s} << u"5"_s;
    QTest::newRow("conta_das_parcelas") << u"TfrmProcConta"_s << u"vi"_s << accountTitles
                                        << QStringList{u"5|VIAGENS|S|3.1.02"_s} << u"5"_s;
    QTest::newRow("destino") << u"TfrmProcBanco10"_s << u"cai"_s
                             << QStringList{u"Código"_s, u"Banco"_s}
                             << QStringList{u"3|CAIXA LOJA"_s} << u"3"_s;
}

void TestDespesas::pesquisasDeContaEDestino()
{
    QFETCH(QString, window);
    QFETCH(QString, typed);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, rows);
    QFETCH(QString, picked);
    // Runs before account 6 is inserted, so only account 5 gets the two values shown in its
    // expected row.
    tests::exec(u"update cadcontagerencial set despesa = 'S', CodContaN4 = '3.1.02'"_s);
    // With this account and the bank below, each search opens on two rows, and a list of one after
    // typing proves the filter worked.
    tests::exec(u"insert into cadcontagerencial (codconta, descricao) values (6, 'ALUGUEL')"_s);
    tests::exec(u"insert into cadbanco (codbanco, banco) values (4, 'BANCO DO BRASIL')"_s);
    // Takes the place of a real window as the one asking for the search; its log keeps the calls
    // received and their order.
    PickOpener opener;
    QStringList shownTitles;
    int listed = 0;
    QStringList narrowed;
    tests::dialogs().onModal(window, [&](QDialog *d) {
        auto *search = static_cast<SearchDialog *>(d);
        shownTitles = gridTitles(search->DBGrid1);
        listed = int(gridRows(search->DBGrid1).size());
        type(search->searchEdit, typed);
        narrowed = gridRows(search->DBGrid1);
        // Return on the grid picks the row in these searches, whereas in TfrmProcFunc1 it picks
        // nothing.
        QTest::keyClick(search->DBGrid1, Qt::Key_Return);
        return 1;
    });
    opener.openSearch(window);
    QCOMPARE(shownTitles, titles);
    QCOMPARE(listed, 2);
    QCOMPARE(narrowed, rows);
    // The code is filled in before the follow-up call. For the destination the log reads "fill
    // TfrmProcBanco10 3" and then "after TfrmProcBanco10".
    QCOMPARE(opener.log, (QStringList{u"fill %1 %2"_s.arg(window, picked), u"after "_s + window}));
}

#include "tst_despesas.moc"
TARVELO_TEST_MAIN(TestDespesas)
