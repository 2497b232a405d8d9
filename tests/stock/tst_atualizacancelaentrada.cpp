/*
 * Checks how a supplier's entry moves the stock when it is updated and gives it back when it is
 * cancelled, through the two windows and through receipt::updateStock and receipt::cancel. A test
 * puts an entry straight into the tables, acts on it, then reads products, movement rows and entry
 * back. Dialog answers are queued before the click that opens the dialogs, and the texts shown are
 * taken afterwards. Many checks count whole tables, so a test needs to start with no entries or
 * movements stored.
 */
#include "tests/stock/receiptcase.h"

#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/dateedit.h"
#include "platform/radiogroup.h"
#include "stock/receipt/receiptstock.h"
#include "stock/receipt/tfrmatualizanfentrada.h"
#include "stock/receipt/tfrmcancelanfentrada.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <atomic>
#include <thread>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

// An entry saved without its stock update, of supplier 12, number 900: two
// lines of product 1 (4 at 7, 6 at 9) and one of product 2 ('I', 2 at 3).
qint64 savedEntry(const QString &tipo, const QString &entered = QStringLiteral("2026-03-16"),
                  const QVariant &selo = {})
{
    tests::exec(QStringLiteral("insert into nfentradas (codfornec, numnota, tipo, dtentrada, dtemissao, vltotalnf, "
                               "SeloFiscal, QtItens) values (12, 900, ?, ?, ?, 100, ?, 3)"),
                {tipo, entered, entered, selo});
    // Supplier and number don't identify an entry, as one test saves 12/900 twice. The highest
    // numtransent is the row just inserted as long as nothing else inserts entries meanwhile.
    const qint64 numtransent = tests::scalar(QStringLiteral("select max(numtransent) from nfentradas")).toLongLong();
    // Product 1 comes on two lines at different prices, so an update has to add 4 + 6 = 10 and
    // weigh both prices. The line of 4 goes in first, and linhasMudadasEmOutraEstacao counts on it
    // having the lowest codent.
    tests::exec(QStringLiteral("insert into nfentradasitens (numtransent, numnota, codfornec, codprod, qtent, prcompra) "
                               "values (?, 900, 12, 1, 4, 7), (?, 900, 12, 2, 2, 3), (?, 900, 12, 1, 6, 9)"),
                {numtransent, numtransent, numtransent});
    return numtransent;
}

// Packs physical quantity, fiscal quantity and cost into one string, so that one comparison covers
// the three, as in 15|20|6.6. Ten significant digits for the cost drop the binary noise of a
// double.
QString stockOf(int codprod)
{
    auto row = [codprod](const char *column) {
        return tests::scalar(QStringLiteral("select %1 from cadprod where codprod = ?").arg(QLatin1String(column)),
                             {codprod})
            .toDouble();
    };
    return QStringLiteral("%1|%2|%3")
        .arg(row("qtestoque"))
        .arg(row("quota"))
        .arg(QString::number(row("custocont"), 'g', 10));
}

int rows()
{
    return tests::scalar(QStringLiteral("select count(*) from extratoitens")).toInt();
}

void updateThroughWindow(qint64 numtransent)
{
    TfrmAtualizaNFEntrada w;
    QVERIFY(w.qryNotas->Locate(QStringLiteral("numtransent"), numtransent));
    w.DBGrid1DblClick();
    QCOMPARE(w.PageControl1->currentIndex(), 1);
    QCOMPARE(gridRows(w.DBGrid2).size(), 3);
    // Yes goes to the confirmation and Ok to the closing message. They are queued first because
    // click() returns only after the handler has run.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnAtualizaEstoque->click();
    QCOMPARE(tests::dialogs().takeTexts().last(),
             QStringLiteral("Estoque atualizado com sucesso. Não esqueça de conferir os custos do produto antes de "
                            "iniciar qualquer venda."));
    QVERIFY(!w.qryNotas->Locate(QStringLiteral("numtransent"), numtransent));
}

// Another workstation cancels the entry and holds its transaction open for a
// moment after `locked` turns true. Runs on a thread with a connection of its own.
void otherWorkstationCancels(qint64 numtransent, std::atomic<bool> *locked, receipt::Cancelled *outcome)
{
    platform::Connection other(QStringLiteral("outra_estacao"));
    tests::TestDatabase::pointAt(other);
    // An exception leaving a thread's function would end the process, so it stops here. Setting
    // locked again after the block frees the test's waiting loop when the connection fails; the
    // outcome then stays NoEntry and the test fails instead of hanging.
    try {
        other.open();
        // The cancellation runs on this connection, inside this transaction, so its deletions stay
        // uncommitted until commit() below.
        platform::Transaction transaction(&other);
        *outcome = receipt::cancel(numtransent, &other);
        *locked = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        transaction.commit();
    } catch (const std::exception &) {
    }
    *locked = true;
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which Qt Test runs once
// per row. Expected figures start from product 1 at 5|10|5 and product 2 at 3|0|2, in the form
// stockOf gives.
class TestAtualizaCancelaEntrada : public ReceiptCase
{
    Q_OBJECT

private Q_SLOTS:
    void atualizarECancelarVoltaAoQueEra_data();
    void atualizarECancelarVoltaAoQueEra();
    void cancelarSemAtualizarNaoMoveEstoque();
    void falhaNoCancelamentoNaoDeixaNada();
    void cancelarLeSoAsLinhasDaPropriaEntrada();
    void perguntaDepoisDeCincoDias_data();
    void perguntaDepoisDeCincoDias();
    void retornoAtualizadoNaoCancela();
    void duasEstacoesCancelamUmaVez();
    void pesquisaDoCancelamento();
    void filtroQueTiraANotaCarregada();
    void periodoQueNaoEDataRecusado();
    void linhasMudadasEmOutraEstacao_data();
    void linhasMudadasEmOutraEstacao();
};

void TestAtualizaCancelaEntrada::atualizarECancelarVoltaAoQueEra_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("updated1");
    QTest::addColumn<QString>("updated2");
    QTest::addColumn<int>("rowsAfterUpdate");
    QTest::addColumn<QString>("cancelled1");

    // Product 1 starts at 5 physical, 10 fiscal at cost 5: 4 at 7 then 6 at 9
    // come to 6,6. The cost stays after a cancellation.
    QTest::newRow("simples_remessa_a") << u"A"_s << u"5|20|6.6"_s << u"3|0|3"_s << 0 << u"5|10|6.6"_s;
    // Type A moves the fiscal quantity, B the physical one, AB both, EC and CT neither. The cost
    // follows the fiscal side: (10 x 5 + 4 x 7 + 6 x 9) / 20 = 6.6. Product 2 keeps its quantities
    // throughout, but having no fiscal stock it takes the 3 paid as its cost under A and AB.
    // Movement rows appear where the physical side moves, three for the three lines.
    QTest::newRow("entrada_reguladora_b") << u"B"_s << u"15|10|5"_s << u"3|0|2"_s << 3 << u"5|10|5"_s;
    QTest::newRow("compra_ab") << u"AB"_s << u"15|20|6.6"_s << u"3|0|3"_s << 3 << u"5|10|6.6"_s;
    QTest::newRow("consumo_interno_ec") << u"EC"_s << u"5|10|5"_s << u"3|0|2"_s << 0 << u"5|10|5"_s;
    QTest::newRow("conhecimento_ct") << u"CT"_s << u"5|10|5"_s << u"3|0|2"_s << 0 << u"5|10|5"_s;
}

void TestAtualizaCancelaEntrada::atualizarECancelarVoltaAoQueEra()
{
    QFETCH(QString, tipo);
    QFETCH(QString, updated1);
    QFETCH(QString, updated2);
    QFETCH(int, rowsAfterUpdate);
    QFETCH(QString, cancelled1);

    const qint64 numtransent = savedEntry(tipo);
    updateThroughWindow(numtransent);
    QCOMPARE(stockOf(1), updated1);
    QCOMPARE(stockOf(2), updated2);
    QCOMPARE(rows(), rowsAfterUpdate);
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', dtatualizacao, usuratualizacao) from nfentradas"))
                 .toString(),
             u"2026-03-16|JOAO"_s);

    TfrmCancelaNFEntrada w;
    QVERIFY(w.qryNotas->Locate(QStringLiteral("numtransent"), numtransent));
    w.DBGrid1DblClick();
    QVERIFY(w.btnCancelaNota->isEnabled());
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnCancelaNota->click();
    const auto shown = tests::dialogs().take();
    QCOMPARE(shown.first().title, u"Perguta."_s);
    QCOMPARE(shown.last().text, u"Nota fiscal cancelada e estoque atualizado com sucesso. Não esqueça de conferir "
                                u"os custos do produto antes de iniciar qualquer venda."_s);
    QCOMPARE(stockOf(1), cancelled1);
    // The cost of product 2 is left out because the update sets it by type: 3 after A or AB, 2
    // otherwise.
    QCOMPARE(stockOf(2).section(u'|', 0, 1), u"3|0"_s);
    QCOMPARE(rows(), 0);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from nfentradas")).toInt(), 0);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from nfentradasitens")).toInt(), 0);
    QVERIFY(!w.btnCancelaNota->isEnabled());
}

// An entry that never moved stock must be deleted without giving any back: the figures stay 5|10|5
// and don't fall to -5|0|5. A second call finds no entry and says so through NoEntry.
void TestAtualizaCancelaEntrada::cancelarSemAtualizarNaoMoveEstoque()
{
    const qint64 numtransent = savedEntry(u"AB"_s);
    QCOMPARE(receipt::cancel(numtransent), receipt::Cancelled::Cancelled);
    QCOMPARE(stockOf(1), u"5|10|5"_s);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from nfentradasitens")).toInt(), 0);
    QCOMPARE(receipt::cancel(numtransent), receipt::Cancelled::NoEntry);
}

// The header cannot be deleted after the stock was given back: the window
// tells the server's message and the entry, its lines, its rows and the
// stock stay as the update left them; cancelled again once the fault is
// gone, the stock goes back once.
void TestAtualizaCancelaEntrada::falhaNoCancelamentoNaoDeixaNada()
{
    const qint64 numtransent = savedEntry(u"AB"_s);
    QCOMPARE(receipt::updateStock(numtransent, false), receipt::Outcome::Updated);
    tests::exec(QStringLiteral("create trigger tst_falha before delete on nfentradas for each row "
                               "signal sqlstate '45000' set message_text = 'falha forçada'"));
    // Drops the trigger even when a comparison below fails and returns early; left in place, it
    // would block cancellations in later tests.
    auto drop = qScopeGuard([] { tests::exec(QStringLiteral("drop trigger if exists tst_falha")); });

    TfrmCancelaNFEntrada w;
    QVERIFY(w.qryNotas->Locate(QStringLiteral("numtransent"), numtransent));
    w.DBGrid1DblClick();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnCancelaNota->click();
    QVERIFY(tests::dialogs().takeTexts().last().contains(u"falha forçada"));
    QCOMPARE(stockOf(1), u"15|20|6.6"_s);
    QCOMPARE(rows(), 3);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from nfentradasitens")).toInt(), 3);
    QVERIFY(!tests::scalar(QStringLiteral("select dtatualizacao from nfentradas")).isNull());

    drop.dismiss();
    tests::exec(QStringLiteral("drop trigger tst_falha"));
    QCOMPARE(receipt::cancel(numtransent), receipt::Cancelled::Cancelled);
    // Given back once, 15 - 10 = 5 and 20 - 10 = 10. Had the failed attempt kept its stock change,
    // this would read -5|0|6.6.
    QCOMPARE(stockOf(1), u"5|10|6.6"_s);
    QCOMPARE(rows(), 0);
}

// Two entries of one supplier with one number, both updated today: the
// cancellation of one takes back its own rows and stock only.
void TestAtualizaCancelaEntrada::cancelarLeSoAsLinhasDaPropriaEntrada()
{
    // Two B entries give 5 + 10 + 10 = 25 physical, and cancelling one must leave 15. Supplier,
    // number and dates are the same in both, so numtransent is what tells their rows apart.
    const qint64 first = savedEntry(u"B"_s);
    const qint64 second = savedEntry(u"B"_s);
    QCOMPARE(receipt::updateStock(first, false), receipt::Outcome::Updated);
    QCOMPARE(receipt::updateStock(second, false), receipt::Outcome::Updated);
    QCOMPARE(stockOf(1), u"25|10|5"_s);
    QCOMPARE(receipt::cancel(first), receipt::Cancelled::Cancelled);
    QCOMPARE(stockOf(1), u"15|10|5"_s);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from extratoitens where numtransent = ?"), {second}).toInt(),
             3);
    QCOMPARE(rows(), 3);
    // Checks the balance against the movements: the opening 5 plus the signed sum of product 1's
    // remaining rows, 4 + 6 = 10, must equal the 15 in cadprod.
    QCOMPARE(tests::scalar(QStringLiteral("select qtestoque from cadprod where codprod = 1")).toDouble(),
             5 + tests::scalar(QStringLiteral("select sum(") + stock::signedQuantitySql()
                               + QStringLiteral(") from extratoitens where codprod = 1"))
                     .toDouble());
}

void TestAtualizaCancelaEntrada::perguntaDepoisDeCincoDias_data()
{
    QTest::addColumn<QString>("entered");
    QTest::addColumn<bool>("asked");
    // Counted to 2026-03-16, the date the update stamps in these tests, the 11th is five days back
    // and not yet more than five. The 10th is six days back, the first age that brings the
    // question.
    QTest::newRow("cinco_dias_sem_pergunta") << u"2026-03-11"_s << false;
    QTest::newRow("seis_dias_pergunta") << u"2026-03-10"_s << true;
}

void TestAtualizaCancelaEntrada::perguntaDepoisDeCincoDias()
{
    QFETCH(QString, entered);
    QFETCH(bool, asked);
    savedEntry(u"AB"_s, entered);
    TfrmCancelaNFEntrada w;
    w.rgFiltro2->setItemIndex(1);
    w.rgFiltro2Click();
    QCOMPARE(w.lblPeriodo->text(), u"Período de entrada:"_s);
    w.qryNotas->First();
    w.DBGrid1DblClick();
    if (asked)
        tests::dialogs().answer(Button::No);
    else
        tests::dialogs().answer(Button::No);
    w.btnCancelaNota->click();
    const auto shown = tests::dialogs().take();
    // One dialog appears in both cases, and declining it leaves the entry in place. The two rows
    // differ in whether its text opens with the warning about age.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text.startsWith(u"Esta nota fiscal já faz mais de 05 (cinco) dias"), asked);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from nfentradas")).toInt(), 1);
}

void TestAtualizaCancelaEntrada::retornoAtualizadoNaoCancela()
{
    // Both entries carry a SeloFiscal and differ in the stock update alone. Updated entries
    // without that value are cancelled in other tests, so the refusal takes both conditions
    // together.
    const qint64 notUpdated = savedEntry(u"AB"_s, u"2026-03-16"_s, 7000);
    const qint64 updated = savedEntry(u"AB"_s, u"2026-03-16"_s, 7001);
    QCOMPARE(receipt::updateStock(updated, false), receipt::Outcome::Updated);
    TfrmCancelaNFEntrada w;
    QVERIFY(w.qryNotas->Locate(QStringLiteral("numtransent"), updated));
    w.DBGrid1DblClick();
    tests::dialogs().answer(Button::Ok);
    w.btnCancelaNota->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Não posso cancelar esta nota por de Retorno de Remessa de Venda a Negociar e estar "
                         u"atualizada."_s});
    QCOMPARE(receipt::cancel(updated), receipt::Cancelled::UpdatedReturnOfSale);
    QCOMPARE(receipt::cancel(notUpdated), receipt::Cancelled::Cancelled);
    // With more than one entry left, group_concat would give a list such as 1,2, which converts to
    // 0. Equality therefore proves that the updated entry alone remains.
    QCOMPARE(tests::scalar(QStringLiteral("select group_concat(numtransent) from nfentradas")).toLongLong(), updated);
}

void TestAtualizaCancelaEntrada::duasEstacoesCancelamUmaVez()
{
    const qint64 numtransent = savedEntry(u"AB"_s);
    QCOMPARE(receipt::updateStock(numtransent, false), receipt::Outcome::Updated);
    std::atomic<bool> locked = false;
    receipt::Cancelled otherOutcome = receipt::Cancelled::NoEntry;
    std::thread other(otherWorkstationCancels, numtransent, &locked, &otherOutcome);
    // Waits until the other cancellation has done its work without committing. Calling cancel
    // sooner would leave to chance which of the two comes first.
    while (!locked)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const receipt::Cancelled outcome = receipt::cancel(numtransent);
    other.join();
    QCOMPARE(otherOutcome, receipt::Cancelled::Cancelled);
    // The late call must report NoEntry even though it began while the other transaction was still
    // open. Stock given back twice would show below as -5|0|6.6.
    QCOMPARE(outcome, receipt::Cancelled::NoEntry);
    QCOMPARE(stockOf(1), u"5|10|6.6"_s);
    QCOMPARE(rows(), 0);
}

void TestAtualizaCancelaEntrada::pesquisaDoCancelamento()
{
    savedEntry(u"AB"_s, u"2026-03-10"_s);
    tests::exec(QStringLiteral("insert into nfentradas (codfornec, numnota, tipo, dtentrada, dtemissao, QtItens) "
                               "values (13, 455, 'B', '2026-03-12', '2026-03-12', 0), (13, 456, 'B', '2025-12-01', "
                               "'2025-12-01', 0)"));
    TfrmCancelaNFEntrada w;
    // The proposed start is 60 days before 2026-03-16. Entries 900 and 455 fall after it and 456,
    // of December, before it, hence two rows in the list.
    QCOMPARE(w.dtInicial->date(), QDate(2026, 1, 15));
    QCOMPARE(gridRows(w.DBGrid1).size(), 2);
    type(w.edtPesquisa, u"ATA"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
    // Changing what is searched empties the box, so a text typed for one criterion isn't applied
    // to the next. By number, 90 finds 900 and passes over 455.
    w.rgFiltro->setItemIndex(1);
    w.rgFiltroClick();
    QVERIFY(w.edtPesquisa->text().isEmpty());
    type(w.edtPesquisa, u"90"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
    QVERIFY(gridRows(w.DBGrid1).first().contains(u"DISTRIBUIDORA SUL LTDA"));
    // Typed text is a value: a wildcard matches nothing by itself.
    type(w.edtPesquisa, u"%"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 0);
}

// The entry loaded by the double click is dropped from the list by the
// filter: "Cancela Nota" no longer offers to cancel what the list does not
// show (its click found nothing and said nothing); loaded again, it does.
void TestAtualizaCancelaEntrada::filtroQueTiraANotaCarregada()
{
    const qint64 numtransent = savedEntry(u"AB"_s, u"2026-03-10"_s);
    TfrmCancelaNFEntrada w;
    QVERIFY(w.qryNotas->Locate(QStringLiteral("numtransent"), numtransent));
    w.DBGrid1DblClick();
    QVERIFY(w.btnCancelaNota->isEnabled());
    type(w.edtPesquisa, u"ZZZ"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 0);
    QVERIFY(!w.btnCancelaNota->isEnabled());
    type(w.edtPesquisa, QString());
    QVERIFY(w.qryNotas->Locate(QStringLiteral("numtransent"), numtransent));
    w.DBGrid1DblClick();
    QVERIFY(w.btnCancelaNota->isEnabled());
    // A filter that keeps the entry keeps the button, and the row shown.
    type(w.edtPesquisa, tests::scalar(u"select left(fornecedor, 3) from cadfornec where codfornec = 12"_s).toString());
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
    QVERIFY(w.btnCancelaNota->isEnabled());
}

// A period date that is no date is refused with its reason, and the list
// keeps the period it showed (never the one proposed at opening).
void TestAtualizaCancelaEntrada::periodoQueNaoEDataRecusado()
{
    savedEntry(u"AB"_s, u"2026-03-10"_s);
    tests::exec(QStringLiteral("insert into nfentradas (codfornec, numnota, tipo, dtentrada, dtemissao, QtItens) "
                               "values (13, 456, 'B', '2025-12-01', '2025-12-01', 0)"));
    TfrmCancelaNFEntrada w;
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
    // Starting in November brings in the December entry, so the period shown no longer equals the
    // one proposed at opening. A fall back to that proposal would give one row instead of two.
    w.dtInicial->setDate(QDate(2025, 11, 1));
    w.btnPesquisar->click();
    QCOMPARE(gridRows(w.DBGrid1).size(), 2);
    // Tries both ends of the period in turn. The valid date goes back in at the end of a pass, so
    // the second refusal can't come from the first field.
    for (platform::DateEdit *field : {w.dtInicial, w.dtFinal}) {
        const QDate before = field->date();
        field->setText(u"31/02/2026"_s);
        tests::dialogs().answer(Button::Ok);
        w.btnPesquisar->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"'31/02/2026' não é uma data válida"_s});
        QCOMPARE(gridRows(w.DBGrid1).size(), 2);
        field->setDate(before);
    }
}

// Another workstation changes the lines of the note the window opened,
// between the double click that showed them and the click: the stock moves
// by the lines the clerk saw or not at all, so nothing is updated or
// cancelled and the clerk is told what changed.
void TestAtualizaCancelaEntrada::linhasMudadasEmOutraEstacao_data()
{
    QTest::addColumn<bool>("cancels");
    QTest::addColumn<QString>("change"); // ? is the first line's key
    QTest::addColumn<QString>("told");
    // This statement takes the first line from 4 to 5 and keeps the number of lines; the one below
    // adds a fourth line and leaves the others alone. Both take a single key, so the test can run
    // either the same way.
    const QString quantity = u"update nfentradasitens set qtent = 5 where codent = ?"_s;
    const QString added = u"insert into nfentradasitens (numtransent, numnota, codfornec, codprod, qtent, prcompra) "
                          "select numtransent, 900, 12, 2, 1, 3 from nfentradasitens where codent = ?"_s;
    const QString quantityTold = u"A quantidade do item mudou em outra estação (4,00 na tela, 5,00 agora); nada foi gravado."_s;
    const QString addedTold = u"Os itens da nota mudaram em outra estação (3 na tela, 4 agora); nada foi gravado."_s;
    QTest::newRow("atualizar: quantidade") << false << quantity << quantityTold;
    QTest::newRow("atualizar: item a mais") << false << added << addedTold;
    QTest::newRow("cancelar: quantidade") << true << quantity << quantityTold;
    QTest::newRow("cancelar: item a mais") << true << added << addedTold;
}

void TestAtualizaCancelaEntrada::linhasMudadasEmOutraEstacao()
{
    QFETCH(bool, cancels);
    QFETCH(QString, change);
    QFETCH(QString, told);
    const qint64 numtransent = savedEntry(u"AB"_s);
    const QVariant first =
        tests::scalar(QStringLiteral("select min(codent) from nfentradasitens where numtransent = ?"), {numtransent});
    const QString before = stockOf(1) + u' ' + stockOf(2);
    // The auto parameter lets one body drive both windows, which share the member names used here.
    // It returns nothing because QVERIFY and QCOMPARE leave a function with a bare return.
    const auto act = [&](auto &w, QAbstractButton *button) {
        QVERIFY(w.qryNotas->Locate(QStringLiteral("numtransent"), numtransent));
        w.DBGrid1DblClick();
        QCOMPARE(gridRows(w.DBGrid2).size(), 3);
        // The change is made on another connection after the window has shown its three lines, and
        // finish() must come before the click for the window to meet changed lines.
        tests::OtherWorkstation other([&](platform::Connection &c, tests::OtherWorkstation &) {
            (void)c.execute(change, {first});
        });
        QCOMPARE(other.finish(), QString());
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        button->click();
        QCOMPARE(tests::dialogs().takeTexts().last(), told);
    };
    if (cancels) {
        TfrmCancelaNFEntrada w;
        act(w, w.btnCancelaNota);
    } else {
        TfrmAtualizaNFEntrada w;
        act(w, w.btnAtualizaEstoque);
    }
    QCOMPARE(stockOf(1) + u' ' + stockOf(2), before);
    QCOMPARE(rows(), 0);
    QVERIFY(tests::scalar(QStringLiteral("select dtatualizacao from nfentradas where numtransent = ?"), {numtransent})
                .isNull());
}

// The test class carries Q_OBJECT inside a .cpp file, so the generated moc file has to be included
// after it.
TARVELO_TEST_MAIN(TestAtualizaCancelaEntrada)
#include "tst_atualizacancelaentrada.moc"
