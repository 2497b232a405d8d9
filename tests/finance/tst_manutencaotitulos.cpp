/*
 * Drives the title maintenance window against a real database and checks that listing, deleting,
 * reversing settlements and editing leave the right rows behind. Before each test the tables are
 * filled again with the same few receivables and payables, so the literal codes and strings
 * expected below depend on that seed. A test places the query cursor on a title, queues the dialog
 * answers or a callback for the edit dialog, and only then triggers the action, since a modal
 * dialog blocks until it is answered. Results are read back by SQL as well as from the grids, so a
 * stale list cannot pass for a stored change.
 */
#include "tests/support/refusedcommits.h"
#include "tests/support/widgets.h"

#include "finance/maintenance/tfrmedicaocontpagar.h"
#include "finance/maintenance/tfrmmanutencaotitulos.h"
#include "platform/connection.h"
#include "platform/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QScopeGuard>
#include <QTabWidget>

#include <utility>

using namespace Qt::StringLiterals;
using platform::Button;

namespace {

// Receivables 1 (JOAO, open), 2 (MARIA, settled), 3 (customer 99 deleted
// since); payables 10 (FORNECEDOR X, open), 11 (FORNECEDOR X, paid), 12
// (no supplier); titles 1 and 2 were used in payments.
void titles()
{
    tests::truncate({u"contasreceber"_s, u"contaspagar"_s, u"pagtitulo"_s, u"cadcliente"_s, u"cadfornec"_s});
    tests::exec(u"insert into cadcliente (codcli, cliente) values (10, 'JOAO'), (11, 'MARIA')"_s);
    tests::exec(u"insert into cadfornec (codfornec, fornecedor) values (4, 'FORNECEDOR X')"_s);
    tests::registered(tests::Register::Account, {2});
    // Customer 99 is in the register while title 3 is inserted and leaves it afterwards; this
    // order gives a title whose customer was deleted later.
    tests::registered(tests::Register::Customer, {99});
    // Currency and StatusCH differ between titles 1 and 2 so that a reversal touching more than
    // the settlement date would show.
    tests::exec(u"insert into contasreceber (codrec, codcli, vlliq, dtfaturamento, dtvencimento, dtquitacao, "
                "moeda, StatusCH) values (1, 10, 100, '2026-03-01', '2026-03-10', null, 2, 'CP'), "
                "(2, 11, 50, '2026-03-01', '2026-03-10', '2026-03-12', 1, 'RM'), "
                "(3, 99, 70, '2026-03-01', '2026-03-10', null, 1, null)"_s);
    tests::deregistered(tests::Register::Customer, {99});
    tests::exec(u"insert into contaspagar (coddebito, codfornec, dtlancamento, dtvencimento, dtpagamento, "
                "valor, vlpago, quitado, historico, codconta) values "
                "(10, 4, '2026-03-01', '2026-03-20', null, 80, null, 'N', 'ALUGUEL', 2), "
                "(11, 4, '2026-03-01', '2026-03-05', '2026-03-05', 30, 30, 'S', 'LUZ', 2), "
                "(12, null, '2026-03-01', '2026-03-05', null, 10, null, 'N', 'AVULSO', 2)"_s);
    tests::exec(u"insert into pagtitulo (codrec, valor) values (1, 60), (2, 50)"_s);
}

// Packs the whole table into one string ordered by code, so a single comparison also catches
// changes to rows that should stay untouched. Since concat_ws skips nulls, coalesce puts '-' in
// their place and keeps the positions fixed: title 1 reads "1|-|2|CP".
QString receivables()
{
    return tests::scalar(u"select group_concat(concat_ws('|', codrec, coalesce(dtquitacao, '-'), moeda, "
                         "coalesce(StatusCH, '-')) order by codrec) from contasreceber"_s)
        .toString();
}

// Works like the receivables string, but pairs the payment date with the paid flag because a
// payable's reversal must change both: 11 goes from "11|2026-03-05|S" to "11|-|N".
QString payables()
{
    return tests::scalar(u"select group_concat(concat_ws('|', coddebito, coalesce(dtpagamento, '-'), quitado) "
                         "order by coddebito) from contaspagar"_s)
        .toString();
}

} // namespace

class TestManutencaoTitulos : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void listas();
    void excluirReceber();
    void excluirPagar();
    void estornarBaixas();
    void editarPagar();
    void editarPagarComFornecedorSemCadastro_data();
    void editarPagarComFornecedorSemCadastro();
    void listasOcupamAPagina();
};

// Qt Test calls this before each test function and each data row, so a title deleted by one test
// is back for the next. The base class's init is hidden by this one and has to be called
// explicitly, ahead of the seeding.
void TestManutencaoTitulos::init()
{
    tests::TestCase::init();
    titles();
}

// Titles without a customer or supplier are not listed; the filters narrow
// by the name's beginning, a wildcard typed being a letter.
void TestManutencaoTitulos::listas()
{
    TfrmManutencaoTitulos w;
    w.show();
    QCOMPARE(w.PageControl1->currentIndex(), 0);
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"10|JOAO|100,00|01/03/2026|10/03/2026|"_s,
                                               u"11|MARIA|50,00|01/03/2026|10/03/2026|12/03/2026"_s}));
    // The last two columns are payment date and amount paid, so the open payable ends in two empty
    // fields.
    QCOMPARE(gridRows(w.DBGrid2), (QStringList{u"4|FORNECEDOR X|01/03/2026|20/03/2026||"_s,
                                               u"4|FORNECEDOR X|01/03/2026|05/03/2026|05/03/2026|30,00"_s}));
    type(w.Edit1, u"ma"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
    // Passed on as a wildcard, "%" would match both names and leave two rows instead of none.
    w.Edit1->setText(u"%"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 0);
    // FORNECEDOR X contains an "x" but does not begin with one, so zero rows tells a match on the
    // beginning from a match anywhere.
    type(w.Edit2, u"x"_s);
    QCOMPARE(gridRows(w.DBGrid2).size(), 0);
}

void TestManutencaoTitulos::excluirReceber()
{
    TfrmManutencaoTitulos w;
    w.show();
    // settled: refused until its settlement is reversed
    QVERIFY(w.qryReceber->Locate(u"codrec"_s, 2));
    // Two answers are queued: Yes for the question, then Ok for the refusal that follows it. The
    // refusal is therefore the second text, index 1.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.ExcluirLancamento1->trigger();
    QCOMPARE(tests::dialogs().takeTexts().value(1), u"Este título já está baixado."_s);
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber"_s).toInt(), 3);
    // Still on the refused title, whose settlement is the next thing to reverse.
    QCOMPARE(w.qryReceber->FieldByName(u"codrec"_s).AsInteger(), 2);

    // open, and answered No: kept
    QVERIFY(w.qryReceber->Locate(u"codrec"_s, 1));
    tests::dialogs().answer(Button::No);
    w.ExcluirLancamento1->trigger();
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber"_s).toInt(), 3);
    // Takes away the question just answered No, so that index 1 below is the refusal again.
    tests::dialogs().take();

    // settled on another workstation after the list was read: refused
    tests::exec(u"update contasreceber set dtquitacao = '2026-03-16' where codrec = 1"_s);
    // The window has not read its list again, so its row for title 1 still looks open; the refusal
    // has to come from the state in the database.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.ExcluirLancamento1->trigger();
    QCOMPARE(tests::dialogs().takeTexts().value(1), u"Este título já está baixado."_s);
    QCOMPARE(tests::scalar(u"select count(*) from pagtitulo where codrec = 1"_s).toInt(), 1);

    // open: gone with its uses in payments, a commit the server refuses once
    // run again unseen
    tests::exec(u"update contasreceber set dtquitacao = null where codrec = 1"_s);
    // Reads the list again after the change made directly by SQL; the title is then located afresh
    // before deleting.
    w.Edit1Change();
    QVERIFY(w.qryReceber->Locate(u"codrec"_s, 1));
    tests::dialogs().answer(Button::Yes);
    {
        // The block limits the refused commit to this one deletion. Only one answer is queued,
        // because the second run must not ask again.
        const tests::RefusedCommits refused(1);
        w.ExcluirLancamento1->trigger();
        // Proves that a commit really was refused; without this the test could pass with no retry
        // having happened.
        QCOMPARE(refused.refused(), 1);
    }
    // Comparing the whole list, not one entry, shows that the question came once and no error was
    // told.
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja excluir este lançamento?"_s});
    QCOMPARE(tests::scalar(u"select group_concat(codrec) from contasreceber"_s).toString(), u"2,3"_s);
    QCOMPARE(tests::scalar(u"select group_concat(codrec) from pagtitulo"_s).toString(), u"2"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
}

void TestManutencaoTitulos::excluirPagar()
{
    TfrmManutencaoTitulos w;
    w.show();
    QVERIFY(w.qryPagar->Locate(u"coddebito"_s, 11));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.ExcluirLancamento2->trigger();
    QCOMPARE(tests::dialogs().takeTexts().value(1), u"Este título já está baixado."_s);
    QCOMPARE(w.qryPagar->FieldByName(u"coddebito"_s).AsInteger(), 11);
    QVERIFY(w.qryPagar->Locate(u"coddebito"_s, 10));
    tests::dialogs().answer(Button::Yes);
    w.ExcluirLancamento2->trigger();
    // Payable 12 has no supplier and never appears in the grid, yet it must still be in the table.
    QCOMPARE(tests::scalar(u"select group_concat(coddebito) from contaspagar"_s).toString(), u"11,12"_s);
}

// A receivable's reversal only empties its settlement date; a payable's
// also marks it unpaid; the list is read again on the same title.
void TestManutencaoTitulos::estornarBaixas()
{
    TfrmManutencaoTitulos w;
    w.show();
    QVERIFY(w.qryReceber->Locate(u"codrec"_s, 2));
    tests::dialogs().answer(Button::Yes);
    w.EstornarBaixa1->trigger();
    QCOMPARE(receivables(), u"1|-|2|CP,2|-|1|RM,3|-|1|-"_s);
    QCOMPARE(w.qryReceber->FieldByName(u"codrec"_s).AsInteger(), 2);
    QCOMPARE(gridRows(w.DBGrid1).value(1), u"11|MARIA|50,00|01/03/2026|10/03/2026|"_s);

    QVERIFY(w.qryPagar->Locate(u"coddebito"_s, 11));
    tests::dialogs().answer(Button::No);
    w.EstornarBaixa2->trigger();
    QCOMPARE(payables(), u"10|-|N,11|2026-03-05|S,12|-|N"_s);
    tests::dialogs().answer(Button::Yes);
    w.EstornarBaixa2->trigger();
    QCOMPARE(payables(), u"10|-|N,11|-|N,12|-|N"_s);
    QCOMPARE(w.qryPagar->FieldByName(u"coddebito"_s).AsInteger(), 11);

    // now open, it can be deleted
    tests::dialogs().answer(Button::Yes);
    // No Locate comes before this: it relies on the reversal having left the cursor on title 2, or
    // another title would be deleted.
    w.ExcluirLancamento1->trigger();
    QCOMPARE(tests::scalar(u"select group_concat(codrec) from contasreceber"_s).toString(), u"1,3"_s);
}

void TestManutencaoTitulos::editarPagar()
{
    // Set before the window is built, with amounts above a thousand, so the dialog has to show
    // both the thousands point and the decimal comma.
    tests::exec(u"update contaspagar set valor = 1234.5, vlpago = 1000 where coddebito = 10"_s);
    TfrmManutencaoTitulos w;
    w.show();
    QVERIFY(w.qryPagar->Locate(u"coddebito"_s, 10));
    QStringList shown;
    // Runs while the edit dialog is open inside the trigger call below, so what it saw is kept in
    // "shown" and compared after the dialog has closed.
    tests::dialogs().onModal(u"TfrmEdicaoContPagar"_s, [&](QDialog *d) {
        auto *edit = static_cast<TfrmEdicaoContPagar *>(d);
        shown << edit->edtValor->text() << edit->edtVlPago->text();
        type(edit->edtValor, u"85,50"_s);
        type(edit->edtHistorico, u"aluguel de março"_s);
        // Emptied first so that the eight digits typed are the whole date: 25032026 is stored as
        // 2026-03-25.
        edit->edtDtVencimento->clear();
        type(edit->edtDtVencimento, u"25032026"_s);
        edit->btnSair->click();
        return 0;
    });
    w.EditarLancamento1->trigger();
    QCOMPARE(tests::scalar(u"select concat_ws('|', valor, historico, dtvencimento) from contaspagar "
                           "where coddebito = 10"_s).toString(),
             u"85.5|ALUGUEL DE MARÇO|2026-03-25"_s);
    QCOMPARE(shown, (QStringList{u"1.234,50"_s, u"1.000,00"_s}));
    QCOMPARE(w.qryPagar->FieldByName(u"coddebito"_s).AsInteger(), 10);
}

// Supplies the typed code and the message expected for it; the column names must match the QFETCH
// names in the test. A code the register lacks is named in its message, while "0" and an empty
// field share one text.
void TestManutencaoTitulos::editarPagarComFornecedorSemCadastro_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("told");
    const QString none = u"Informe em \"Cód. Fornecedor:\" o fornecedor cadastrado a quem esta conta é devida: "
                         "sem ele ela não aparece em nenhuma lista. Nada foi gravado."_s;
    QTest::newRow("999") << u"999"_s
                         << u"O código 999 do campo \"Cód. Fornecedor:\" não está no cadastro de fornecedores: "
                            "informe um fornecedor cadastrado. Nada foi gravado."_s;
    QTest::newRow("0") << u"0"_s << none;
    QTest::newRow("vazio") << QString() << none;
}

// A supplier that names nobody ("0", empty or a code the register lacks),
// typed and left by "Sair": the payable would drop out of every list of open
// payables, which join the suppliers. The clerk is told the code and the
// field, stays with what was typed, mends it and leaves.
void TestManutencaoTitulos::editarPagarComFornecedorSemCadastro()
{
    QFETCH(QString, typed);
    QFETCH(QString, told);
    tests::exec(u"delete from cadfornec where codfornec = 999"_s);
    // The server's refusals reach the clerk as the main window shows them.
    platform::Connection &c = tests::TestDatabase::connection();
    const auto hook = std::exchange(c.onError, [](const QString &message) {
        platform::Warn(nullptr, message, platform::titles::Atencao);
    });
    // The connection outlives this test, and a failing QCOMPARE returns early, so the former
    // handler is put back by a guard on every way out. The window is declared later and so is
    // destroyed while the replacement is still in place.
    const auto restore = qScopeGuard([&] { c.onError = hook; });
    TfrmManutencaoTitulos w;
    w.show();
    QVERIFY(w.qryPagar->Locate(u"coddebito"_s, 10));
    QStringList shown;
    tests::dialogs().onModal(u"TfrmEdicaoContPagar"_s, [&](QDialog *d) {
        auto *edit = static_cast<TfrmEdicaoContPagar *>(d);
        type(edit->edtCodFornec, typed);
        tests::dialogs().answer(Button::Ok);
        edit->btnSair->click();
        shown = tests::dialogs().takeTexts();
        // The check macros contain a bare return, which does not fit a callback returning a
        // number, hence the small lambdas. A failure is recorded but the callback goes on, so the
        // dialog is still mended and closed.
        [&] { QVERIFY(edit->isVisible()); }();
        [&] { QCOMPARE(edit->edtCodFornec->text(), typed); }();
        [&] { QCOMPARE(tests::scalar(u"select codfornec from contaspagar where coddebito = 10"_s).toInt(), 4); }();
        // With a registered supplier the second click can leave; the trigger call outside returns
        // only once the dialog has closed.
        type(edit->edtCodFornec, u"4"_s);
        edit->btnSair->click();
        return 0;
    });
    w.EditarLancamento1->trigger();
    QCOMPARE(shown, QStringList{told});
    QCOMPARE(tests::scalar(u"select codfornec from contaspagar where coddebito = 10"_s).toInt(), 4);
}

// On a full screen each list takes the room of its page below the name.
void TestManutencaoTitulos::listasOcupamAPagina()
{
    TfrmManutencaoTitulos w;
    w.resize(1280, 760);
    w.show();
    for (int page : {0, 1}) {
        w.PageControl1->setCurrentIndex(page);
        // Lets the layout of the page just chosen settle before it is measured.
        QApplication::processEvents();
        QWidget *grid = page == 0 ? static_cast<QWidget *>(w.DBGrid1) : w.DBGrid2;
        const QWidget *tab = w.PageControl1->currentWidget();
        // Maps the grid's bottom edge into the page's coordinates and allows a 12 pixel margin: on
        // a page 700 high it must reach at least 688.
        QVERIFY2(grid->mapTo(tab, QPoint(0, grid->height())).y() >= tab->height() - 12,
                 qPrintable(QStringLiteral("%1 of %2").arg(grid->height()).arg(tab->height())));
    }
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the class.
TARVELO_TEST_MAIN(TestManutencaoTitulos)
#include "tst_manutencaotitulos.moc"
