/*
 * Drives the two windows that withdraw goods from the store room and checks what they leave in the
 * database. Each run starts from the products, parameters and login set by seed(), picks a product
 * through the search list, fills the fields and clicks btnInserir. Answers to dialogs are queued
 * before the click that opens them, and the recorded texts are read afterwards. The outcome is
 * then compared with the stock, the history rows and, for damaged goods, the payable and
 * receivable. Refusals must leave all of these as they were.
 */
#include "tests/support/seed.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "core/stock/stockwriter.h"
#include "stock/withdrawals/tfrmretiradaavulsa.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabWidget>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

// Two raw materials and a finished product; user 1 (JOAO) at cash box 3.
void seed()
{
    // Empties the tables that rowsWritten() counts, so a result of 0 means the withdrawal under
    // test wrote nothing there.
    tests::truncate({QStringLiteral("cadprod"), QStringLiteral("extratomp"), QStringLiteral("extratoitens"),
                     QStringLiteral("contaspagar"), QStringLiteral("contasreceber")});
    // The figures are chosen for the tests: PRATA costs 4, so 3 damaged units are worth 12; FECHO
    // has no cost price, which a damage withdrawal refuses; ANEL is not a raw material, so it is
    // listed only with chkTodos ticked.
    tests::exec(QStringLiteral(R"(
        insert into cadprod (codprod, descricao, und, qtestoque, materiaprima, Referencia, pcusto, revenda)
        values (1, 'PRATA 950', 'GR', 10, 'S', 'PR950', 4, 'N'),
               (2, 'FECHO DE PRESSÃO', 'UN', 5, 'S', 'FP1', 0, 'N'),
               (3, 'ANEL PRONTO', 'UN', 8, 'N', 'AN1', 20, 'S'))"));
    // The parameters are updated, not truncated, so this also restores the company's customer code
    // after the refusal row that sets it to 0. Accounts 31 and 40 reappear as codconta of the
    // payable and of the receivable.
    tests::exec(QStringLiteral("update cadparametos set codcli_empresa = 77, moedadinheiro = 1, ContaAvaria = 31, "
                               "contavendamerc = 40"));
    CurrentLogin = QStringLiteral("JOAO");
    CurrentUserCode = QStringLiteral("1");
    CurrentCashAccount = QStringLiteral("3");
    // These numbers must match the parameters and the cash box set above; change them together.
    tests::registered(tests::Register::Customer, {77});
    tests::registered(tests::Register::Account, {31, 40});
    tests::registered(tests::Register::CashBox, {3});
}

double stockOf(int codprod)
{
    return tests::scalar(QStringLiteral("select qtestoque from cadprod where codprod = ?"), {codprod}).toDouble();
}

// One text per history row, in numtransmp order, with the fields joined by "|". concat_ws skips
// nulls, so a null column shortens the row instead of leaving an empty place, and the comparison
// fails. With no rows the text is empty.
QString historyRows()
{
    return tests::scalar(QStringLiteral("select group_concat(concat_ws('|', codmateria, qtde, tipomov, lote, codusur, "
                                        "usuario, motivo, dtmov, hrmov) order by numtransmp separator ', ') "
                                        "from extratomp"))
        .toString();
}

// Adds up the history, payable and receivable rows, so one comparison with 0 covers all three
// tables.
int rowsWritten()
{
    return tests::scalar(QStringLiteral("select (select count(*) from extratomp) + (select count(*) from contaspagar) "
                                        "+ (select count(*) from contasreceber)"))
        .toInt();
}

// Keeps the part before the first "|" of each grid row: "1|PRATA 950|GR|7,5" gives "1". The grid's
// order is kept, so comparisons check the sorting too.
QStringList codes(platform::DBGrid *grid)
{
    QStringList c;
    for (const QString &row : gridRows(grid))
        c << row.section(u'|', 0, 0);
    return c;
}

// Finds the product in the list and picks it, as a double click does.
void pick(WithdrawalWindow &w, const QString &description)
{
    type(w.edtPesquisa, description);
    // A failed QVERIFY returns from this helper only: the calling test is marked as failed but
    // goes on with its next line.
    QVERIFY(!w.qryLista->IsEmpty());
    w.DBGrid1DblClick();
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. init() and cleanup() run around every such row, so no row sees the stock left by
// another.
class TestRetiradaAvulsa : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        tests::TestCase::init();
        seed();
    }
    void cleanup()
    {
        // The login values are globals that outlive a test, so they are emptied here and set again
        // by seed().
        CurrentLogin.clear();
        CurrentUserCode.clear();
        CurrentCashAccount.clear();
        tests::TestCase::cleanup();
    }

    void retiradaBaixaEstoqueEGravaHistorico();
    void recusasNaoGravamNada_data();
    void recusasNaoGravamNada();
    void quantidadeLidaComoNasOutrasTelas_data();
    void quantidadeLidaComoNasOutrasTelas();
    void avariaLancaPagarEReceberQuitados();
    void falhaNoMeioNaoDeixaNada();
    void modeloAntigo();
};

void TestRetiradaAvulsa::retiradaBaixaEstoqueEGravaHistorico()
{
    TfrmRetiradaAvulsaAlmoxarife w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Retirada Avulsa do Almoxarifado"));
    QCOMPARE(w.PageControl1->currentIndex(), 0);
    // Only the products with materiaprima 'S' are listed at first; ticking chkTodos adds product
    // 3, and unticking it below brings the shorter list back.
    QCOMPARE(codes(w.DBGrid1), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    w.chkTodos->click();
    QCOMPARE(codes(w.DBGrid1), (QStringList{QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1")}));
    w.chkTodos->click();
    QVERIFY(!w.btnInserir->isEnabled());

    pick(w, QStringLiteral("PRATA"));
    QCOMPARE(w.PageControl1->currentIndex(), 1);
    QCOMPARE(QStringList({w.edtCodigo->text(), w.edtReferencia->text(), w.edtDescricao->text(), w.edtUnidade->text()}),
             (QStringList{QStringLiteral("1"), QStringLiteral("PR950"), QStringLiteral("PRATA 950"),
                          QStringLiteral("GR")}));
    QVERIFY(w.btnInserir->isEnabled());
    w.edtQuantidade->setText(QStringLiteral("2,5"));
    w.edtLote->clear();
    // Called directly in place of a change of focus. An emptied lot becomes "0", the lot then
    // expected in the history row, and the quantity already entered is left alone.
    w.edtLoteExit();
    QCOMPARE(w.edtLote->text(), QStringLiteral("0"));
    QCOMPARE(w.edtQuantidade->text(), QStringLiteral("2,5"));

    tests::dialogs().answer(Button::Yes);
    w.btnInserir->click();
    const QList<tests::RecordedDialog> asked = tests::dialogs().take();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).text, QStringLiteral("Confirma saída desta matéria-prima?"));
    QCOMPARE(asked.at(0).buttons, Button::Yes | Button::No);
    // 10 in stock less 2.5 withdrawn.
    QCOMPARE(stockOf(1), 7.5);
    // The quantity is stored negative, so summing the history gives the change in stock. The exact
    // date and time tie this text to the fixed clock the tests run under.
    QCOMPARE(historyRows(), QStringLiteral("1|-2.5|RA|0|1|JOAO|RETIRADA AVULSA DO ALMOXARIFADO|2026-03-16|10:30:00"));
    // A finished withdrawal disables the button, so a second click cannot repeat it; after a
    // refusal it stays enabled.
    QVERIFY(!w.btnInserir->isEnabled());
    // The movement log is the sales' and receipts': a withdrawal writes none.
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from extratoitens")).toInt(), 0);
    // The stock is its opening figure plus what the history took.
    QCOMPARE(stockOf(1), 10 + tests::scalar(QStringLiteral("select sum(qtde) from extratomp where codmateria = 1"))
                                  .toDouble());
    // The list shows the stock as it is now.
    QCOMPARE(gridRows(w.DBGrid1).at(0), QStringLiteral("1|PRATA 950|GR|7,5"));

    // Picking from an empty list tells so.
    w.PageControl1->setCurrentIndex(0);
    type(w.edtPesquisa, QStringLiteral("NADA"));
    tests::dialogs().answer(Button::Ok);
    w.DBGrid1DblClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Não há produto selecionado.")});
}

void TestRetiradaAvulsa::recusasNaoGravamNada_data()
{
    QTest::addColumn<QString>("produto");
    QTest::addColumn<QString>("qt");
    QTest::addColumn<QString>("lote");
    QTest::addColumn<bool>("avaria");
    QTest::addColumn<QString>("obs");
    QTest::addColumn<bool>("semEmpresa");
    QTest::addColumn<QString>("message");
    // Takes plain literals and converts them from UTF-8, so the accented messages compare
    // correctly.
    const auto row = [](const char *name, const char *produto, const char *qt, const char *lote, bool avaria,
                        const char *obs, bool semEmpresa, const char *message) {
        QTest::newRow(name) << QString::fromUtf8(produto) << QString::fromUtf8(qt) << QString::fromUtf8(lote)
                            << avaria << QString::fromUtf8(obs) << semEmpresa << QString::fromUtf8(message);
    };
    const char *quantity = "Informe uma quantidade maior que zero para a retirada.";
    row("quantidade zero", "PRATA", "0", "0", false, "", false, quantity);
    row("quantidade negativa", "PRATA", "-1", "0", false, "", false, quantity);
    row("quantidade ilegível", "PRATA", "2,x", "0", false, "", false, quantity);
    // More decimals than the stock keeps: told, not rounded away.
    row("quantidade além do estoque", "PRATA", "1,23456789", "0", false, "", false,
        "'1,23456789' não é um valor válido: informe o valor com até quatro casas decimais.");
    row("lote ilegível", "PRATA", "1", "A1", false, "", false, "'A1' não é um número de lote válido.");
    // The note has 14 characters, one short of the minimum. The rows that follow use a note of 19,
    // so they pass this check and reach their own refusal.
    row("observação de 14", "PRATA", "1", "0", true, "Quebrou demais", false,
        "Informe uma observação de pelo menos 15 caracteres.");
    row("sem preço de custo", "FECHO", "1", "0", true, "Mercadoria Avariada", false,
        "Não existe preço de custo para este produto. Não posso continuar.");
    row("sem a empresa como cliente", "PRATA", "1", "0", true, "Mercadoria Avariada", true,
        "No cadastro de Parâmetros do sistema, falta informar, o código da empresa como cliente.");
}

void TestRetiradaAvulsa::recusasNaoGravamNada()
{
    QFETCH(QString, produto);
    QFETCH(QString, qt);
    QFETCH(QString, lote);
    QFETCH(bool, avaria);
    QFETCH(QString, obs);
    QFETCH(bool, semEmpresa);
    QFETCH(QString, message);
    // Done before the window is built, so the value is in place whenever the window reads it.
    if (semEmpresa)
        tests::exec(QStringLiteral("update cadparametos set codcli_empresa = 0"));
    TfrmRetiradaAvulsaAlmoxarife w;
    pick(w, produto);
    // Pasted: the keys' filter would not let "-" or "x" in.
    paste(w.edtQuantidade, qt);
    type(w.edtLote, lote);
    if (avaria) {
        w.chkAvaria->click();
        // isVisibleTo tells whether the group would show if the window did; isVisible would be
        // false as long as the window itself is hidden.
        QVERIFY(w.grpObservacao->isVisibleTo(&w));
        QCOMPARE(w.mmObservacao->toPlainText(), QStringLiteral("Mercadoria Avariada"));
        w.mmObservacao->setPlainText(obs);
    }
    tests::dialogs().answer(Button::Ok);
    w.btnInserir->click();
    const QList<tests::RecordedDialog> shown = tests::dialogs().take();
    // A single dialog means the refusal came in place of the confirmation question, not after it.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).text, message);
    QCOMPARE(shown.at(0).title, QStringLiteral("Atenção"));
    QCOMPARE(rowsWritten(), 0);
    QCOMPARE(stockOf(1), 10.0);
    QCOMPARE(stockOf(2), 5.0);
    QVERIFY(w.btnInserir->isEnabled());

    // A No to the question writes nothing either.
    if (!avaria && qt == u"0") {
        // With the quantity corrected, the same window gets past the check and asks its question,
        // which shows that a refusal does not block a new attempt.
        w.edtQuantidade->setText(QStringLiteral("1"));
        tests::dialogs().answer(Button::No);
        w.btnInserir->click();
        tests::dialogs().take();
        QCOMPARE(rowsWritten(), 0);
        QCOMPARE(stockOf(1), 10.0);
    }
}

// The quantity is read as on every screen: a "." typed becomes the decimal
// comma at the keys, a "." pasted that cannot group thousands is the decimal
// mark, one that can is a thousands dot, and a text that reads neither way is
// refused. Never a withdrawal ten or a thousand times what was meant.
void TestRetiradaAvulsa::quantidadeLidaComoNasOutrasTelas_data()
{
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("qt");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("withdrawn"); // 0: refused
    QTest::newRow("ponto_colado") << true << u"1.5"_s << u"1.5"_s << 1.5;
    QTest::newRow("ponto_digitado") << false << u"1.5"_s << u"1,5"_s << 1.5;
    QTest::newRow("duas_casas_coladas") << true << u"0.25"_s << u"0.25"_s << 0.25;
    QTest::newRow("quatro_casas_coladas") << true << u"2.1234"_s << u"2.1234"_s << 2.1234;
    QTest::newRow("milhar_e_virgula") << true << u"1.000,5"_s << u"1.000,5"_s << 1000.5;
    // Three digits follow the dot, so this reads as 1000 and the stock ends at 10 - 1000 = -990: a
    // withdrawal larger than the stock is accepted.
    QTest::newRow("ponto_de_milhar") << true << u"1.000"_s << u"1.000"_s << 1000.0;
    QTest::newRow("letra_digitada_nao_entra") << false << u"2x"_s << u"2"_s << 2.0;
    QTest::newRow("dois_pontos") << true << u"1.2.3"_s << u"1.2.3"_s << 0.0;
    QTest::newRow("ponto_depois_da_virgula") << true << u"1,5.0"_s << u"1,5.0"_s << 0.0;
}

void TestRetiradaAvulsa::quantidadeLidaComoNasOutrasTelas()
{
    QFETCH(bool, pasted);
    QFETCH(QString, qt);
    QFETCH(QString, shown);
    QFETCH(double, withdrawn);
    TfrmRetiradaAvulsaAlmoxarife w;
    pick(w, QStringLiteral("PRATA"));
    if (pasted)
        paste(w.edtQuantidade, qt);
    else
        type(w.edtQuantidade, qt);
    QCOMPARE(w.edtQuantidade->text(), shown);
    // The 0 comes straight from the data row, so an exact comparison is enough.
    if (withdrawn == 0) {
        tests::dialogs().answer(Button::Ok);
        w.btnInserir->click();
        QCOMPARE(tests::dialogs().takeTexts(),
                 QStringList{QStringLiteral("Informe uma quantidade maior que zero para a retirada.")});
        QCOMPARE(rowsWritten(), 0);
        QCOMPARE(stockOf(1), 10.0);
        return;
    }
    tests::dialogs().answer(Button::Yes);
    w.btnInserir->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Confirma saída desta matéria-prima?")});
    // QCOMPARE compares doubles with a tolerance, which results such as 10 - 2.1234 need.
    QCOMPARE(stockOf(1), 10 - withdrawn);
    // Reads without a filter, which works because seed() emptied the table and this withdrawal
    // wrote its only row.
    QCOMPARE(tests::scalar(QStringLiteral("select qtde from extratomp")).toDouble(), -withdrawn);
}

void TestRetiradaAvulsa::avariaLancaPagarEReceberQuitados()
{
    TfrmRetiradaAvulsaAlmoxarife w;
    pick(w, QStringLiteral("PRATA"));
    w.edtQuantidade->setText(QStringLiteral("3"));
    w.chkAvaria->click();
    w.mmObservacao->setPlainText(QStringLiteral("Peças amassadas na entrega"));
    tests::dialogs().answer(Button::Yes);
    w.btnInserir->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{QStringLiteral("Confirma saída desta avaria?")});
    QCOMPARE(stockOf(1), 7.0);
    // Damage is recorded as MA instead of RA, and the typed note takes the place of the standard
    // reason, stored without its accents.
    QCOMPARE(historyRows(), QStringLiteral("1|-3|MA|0|1|JOAO|Pecas amassadas na entrega|2026-03-16|10:30:00"));
    const QString history = QStringLiteral("AVARIA DO PRODUTO: Cód. 1 - PRATA 950- QTDE: 3 LANÇADO POR JOAO");
    // The value is 3 units at a cost of 4, so 12, both owed and paid on the same day.
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', codcli, dtlancamento, dtvencimento, dtpagamento, "
                                          "valor, vlpago, moeda, historico, codconta, quitado, codusur, nomeusur, "
                                          "codbanco, codusurbaixa) from contaspagar"))
                 .toString(),
             QStringLiteral("77|2026-03-16|2026-03-16|2026-03-16|12|12|1|%1|31|S|1|JOAO|3|1").arg(history));
    // The same 12 is entered as already settled. Its history text loses the accents that the
    // payable keeps, so it is spelled out here instead of reusing the variable.
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', codcli, parcela, vlliq, dtfaturamento, dtquitacao, "
                                          "acertado, dtvencimento, txadministrativa, moeda, codusur, nomeusur, "
                                          "moedaorig, cxencerrado, historico, avulso, codcaixa, codbanco, codconta) "
                                          "from contasreceber"))
                 .toString(),
             // On the account a cash closing gives the titles it takes.
             QStringLiteral("77|1|12|2026-03-16|2026-03-16|S|2026-03-16|0|1|1|JOAO|1|2026-03-16|"
                            "AVARIA DO PRODUTO: Cod. 1 - PRATA 950- QTDE: 3 LANCADO POR JOAO|S|3|3|40"));
    QVERIFY(!w.btnInserir->isEnabled());
}

void TestRetiradaAvulsa::falhaNoMeioNaoDeixaNada()
{
    // The receivable, written last, fails: the stock, the history and the
    // payable written before it are undone with it.
    tests::exec(QStringLiteral("create trigger trg_falha before insert on contasreceber for each row "
                               "signal sqlstate '45000' set message_text = 'falha simulada'"));
    // A failed check returns early from the test, and truncating tables does not remove a trigger;
    // the guard drops it on every way out.
    const auto dropTrigger = qScopeGuard([] { tests::exec(QStringLiteral("drop trigger if exists trg_falha")); });
    TfrmRetiradaAvulsaAlmoxarife w;
    pick(w, QStringLiteral("PRATA"));
    w.edtQuantidade->setText(QStringLiteral("3"));
    w.chkAvaria->click();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().setLenient(true); // the server's message
    w.btnInserir->click();
    tests::dialogs().setLenient(false);
    QVERIFY(tests::dialogs().takeTexts().join(u' ').contains(QStringLiteral("falha simulada")));
    QCOMPARE(rowsWritten(), 0);
    QCOMPARE(stockOf(1), 10.0);
    QVERIFY(w.btnInserir->isEnabled());

    // A product another workstation deleted after the pick is refused.
    tests::exec(QStringLiteral("delete from cadprod where codprod = 1"));
    // This second click unticks the damage box, so the plain question is the one expected below.
    w.chkAvaria->click();
    // Two answers are queued because the missing product is noticed only after the Yes.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnInserir->click();
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{QStringLiteral("Confirma saída desta matéria-prima?"),
                                                        QStringLiteral("Não há matéria-prima selecionada.")}));
    QCOMPARE(rowsWritten(), 0);
}

void TestRetiradaAvulsa::modeloAntigo()
{
    TfrmRetiradaAvulsa w;
    // This window has no damage option, and its button is enabled before anything is picked.
    QVERIFY(!w.findChild<QCheckBox *>(QStringLiteral("chkAvaria")));
    QCOMPARE(gridTitles(w.DBGrid1), (QStringList{QStringLiteral("Código"), QStringLiteral("Descrição"),
                                                 QStringLiteral("Unidade"), QStringLiteral("Quantidade")}));
    QCOMPARE(codes(w.DBGrid1), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    QVERIFY(w.btnInserir->isEnabled());
    // Nothing picked: asked first, then told.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnInserir->click();
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{QStringLiteral("Confirma saída desta matéria-prima?"),
                                                        QStringLiteral("Não há matéria-prima selecionada.")}));
    QCOMPARE(rowsWritten(), 0);
    // A pick from an empty list does nothing.
    type(w.edtPesquisa, QStringLiteral("NADA"));
    // No answer is queued, since this window stays silent where the other one shows a message.
    w.DBGrid1DblClick();
    QCOMPARE(w.PageControl1->currentIndex(), 0);

    // FECHO has no cost price, yet a plain withdrawal of it goes through: 5 - 2 leaves 3.
    pick(w, QStringLiteral("FECHO"));
    w.edtQuantidade->setText(QStringLiteral("2"));
    w.edtLote->setText(QStringLiteral("15"));
    tests::dialogs().answer(Button::Yes);
    w.btnInserir->click();
    tests::dialogs().take();
    QCOMPARE(stockOf(2), 3.0);
    QCOMPARE(historyRows(), QStringLiteral("2|-2|RA|15|1|JOAO|RETIRADA AVULSA DO ALMOXARIFADO|2026-03-16|10:30:00"));
    // Unlike the other window, this one keeps the button enabled after a withdrawal.
    QVERIFY(w.btnInserir->isEnabled());
}

TARVELO_TEST_MAIN(TestRetiradaAvulsa)
#include "tst_retiradaavulsa.moc"
