/*
 * Drives the windows that register, assemble, cancel and print loads, and checks the result in the
 * grids, in the message boxes and in the database tables. Before each test the tables are emptied
 * and seeded again and the login and current-load globals are reset, so expected codes, counts and
 * dates hold in whatever order tests run. A test queues the answers to message boxes, or a handler
 * for a modal window, then triggers the action and collects the texts that were shown. Where two
 * workstations matter, two windows are opened on the same rows before either one writes.
 */
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "app/tfrmpincipal.h"
#include "platform/print/graphicreport.h"
#include "platform/print/preview.h"
#include "sales/loads/loads.h"
#include "sales/loads/loadsearches.h"
#include "sales/loads/tfrmcadlote.h"
#include "sales/loads/tfrmcancelamentolotes.h"
#include "sales/loads/tfrmimppedidosporlote.h"
#include "sales/loads/tfrmmotagemlote.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

// Loads 1 (open, of employee 7), 2 (open, production order 0) and 3 (in
// production) and 4 (closed). Orders 101 and 102 of ANA (102 billed), 103 of
// BRUNO; 104 of ANA already on load 2; 105 on load 1 with no lines.
void seed()
{
    // Emptying comes before the inserts below, which use fixed codes and would collide with rows
    // left by an earlier test.
    tests::truncate({u"cadlote"_s, u"loteitens"_s, u"pedido"_s, u"pedidoitens"_s, u"cadcliente"_s,
                     u"cadfunc"_s, u"cadprod"_s, u"contaspagar"_s});
    // Saving a load writes these two into usuario and codusuario, and the printed reports show
    // MARIA, so changing them breaks expectations further down.
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"4"_s;
    // The three current-load values are globals that outlive a window.
    // menuActivationSetsTheCurrentLoad leaves load 2 in them and itself expects to start from "0".
    CodLoteAtual = u"0"_s;
    NomeLoteAtual.clear();
    CodFuncLoteAtual = u"0"_s;
    // Both names begin with JO, so the search for JOA has to tell employee 8 from employee 7.
    tests::exec(u"insert into cadfunc (codfunc, nome, Apelido, cpf) values "
                u"(7, 'JOSE MOTORISTA', 'ZE', '123.456.789-00'), (8, 'JOAO VENDEDOR', 'JOCA', null)"_s);
    // A load counts as open when codos is null or 0 and dtconclusao is null. Load 1 covers the
    // null, load 2 the 0; load 3 falls out through codos 12, and load 4 through its dtconclusao
    // although its codos is 0.
    tests::exec(u"insert into cadlote (codlote, lote, datalote, dtsaida, CodFunc, obs, codos, dtconclusao) values "
                u"(1, 'SERTAO NORTE', '2026-03-10', '2026-03-18', 7, 'LEVAR LONA', null, null), "
                u"(2, 'LITORAL', '2026-03-11', null, null, null, 0, null), "
                u"(3, 'SERRA', '2026-03-01', null, 8, null, 12, null), "
                u"(4, 'CARIRI', '2026-02-01', null, 8, null, 0, '2026-02-20')"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, cidade, endereco, numero, tel1) values "
                u"(1, 'ANA LIMA', 'SOBRAL', 'RUA A', '10', '88 3611-0001'), "
                u"(2, 'BRUNO COSTA', 'CRATO', 'RUA B', '20', null)"_s);
    // obs1 comes in three kinds that the observations report treats differently: text (101), null
    // (102) and an empty string (103). Order 105 has text but no rows in pedidoitens.
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, vlliquido, dtfatura, lote, obs1, Estatistica) values "
                u"(101, 1, '2026-03-12', 100, null, null, 'ENTREGAR DE MANHA', 'S'), "
                u"(102, 1, '2026-03-13', 50.5, '2026-03-14', null, null, 'S'), "
                u"(103, 2, '2026-03-14', 30, null, null, '', 'S'), "
                u"(104, 1, '2026-03-09', 80, null, 2, null, 'S'), "
                u"(105, 2, '2026-03-09', 10, null, 1, 'SEM ITENS', 'S')"_s);
    tests::exec(u"insert into cadprod (codprod, descricao, qtestoque) values "
                u"(1, 'ANEL', 5), (2, 'BRINCO', 9)"_s);
    // The load is held twice, in pedido and on each line here, so 104 carries load 2 in both. ANEL
    // is in 101 and 103 with 2 and 3 pieces, which the product report adds up to 5.
    tests::exec(u"insert into pedidoitens (numped, codprod, qt, lote) values "
                u"(101, 1, 2, null), (101, 2, 1, null), (102, 1, 1, null), (103, 1, 3, null), "
                u"(104, 2, 4, 2)"_s);
}

// Folds a table into one string such as "101:1,102:-", where "-" stands for a null lote. The
// distinct merges the lines of an order when they agree; if only one line of 101 were moved, the
// result would hold both "101:-" and "101:1" and the comparison would fail. The table name goes
// into the SQL as it is, so pass only pedido or pedidoitens.
QString onLoad(const char *table)
{
    return tests::scalar(u"select group_concat(distinct concat(numped, ':', ifnull(lote, '-')) "
                         u"order by numped) from "_s + QString::fromLatin1(table))
        .toString();
}

// Assembly and cancellation refuse with the same words when the load is no longer open, so both
// tests compare against this one text.
const QString kNotOpen =
    u"Este lote não está mais aberto: foi cancelado, encerrado ou posto em produção em outra estação."_s;

} // namespace

class tst_Carregamentos : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds this slot by its name and runs it before each test function below.
    void init();
    void registerStartsOpenLoadsAndKeepsClosedOnes();
    void registerRefusesAnEmployeeNobodyHas();
    void assemblyPutsOrdersOnTheLoadAndTakesThemOff();
    void assemblyListsAndRefusals();
    void loadBoxOpensAtTheFirstClick();
    void notesChangedElsewhereKeepTheTyping();
    void anOrderGoesOnOneLoadOnly();
    void menuActivationSetsTheCurrentLoad();
    void cancellationReleasesTheOrders();
    void printsTheLoadsOrders();
    void printsTheProductsTheOrdersNeed();
};

void tst_Carregamentos::init()
{
    // This slot takes the place of the base class's init, which therefore has to be called by
    // hand, and before the seeding.
    TestCase::init();
    seed();
}

// Walks the register through a closed load, an open one, a new one given up and a new one saved
// with an employee picked from the search.
void tst_Carregamentos::registerStartsOpenLoadsAndKeepsClosedOnes()
{
    TfrmCadLote w;
    QCOMPARE(w.PageControl1->currentWidget(), w.tsListagem);
    QCOMPARE(w.PageControl1->tabText(1), u"Lista"_s);
    QCOMPARE(gridRows(w.DBGrid1).first(), u"1|SERTAO NORTE|10/03/2026|"_s);

    // A closed load is not opened for change.
    QVERIFY(w.list()->Locate(u"codlote"_s, 4));
    // The answer is queued ahead of the double click because the box opens and waits inside that
    // call.
    tests::dialogs().answer(Button::Ok);
    w.DBGrid1DblClick();
    const auto boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text,
             u"Esse lote já está encerrado, portanto, não se pode mais alterar nada nele."_s);
    QCOMPARE(boxes.first().icon, platform::Icon::Information);
    QVERIFY(!w.btnAlterar->isEnabled());

    // An open one is, with its employee's name.
    QVERIFY(w.list()->Locate(u"codlote"_s, 1));
    w.DBGrid1DblClick();
    QCOMPARE(w.lblNomeFunc->text(), u"JOSE MOTORISTA"_s);
    // Opening a load only shows it: btnSalvar stays disabled until a change is begun.
    QCOMPARE(enabledButtons(&w, {u"btnNovo"_s, u"btnAlterar"_s, u"btnSalvar"_s, u"btnSair"_s}),
             (QStringList{u"btnNovo"_s, u"btnAlterar"_s, u"btnSair"_s}));

    // The window has to be shown and active for the focus changes below to reach its fields.
    w.show();
    QApplication::setActiveWindow(&w);
    // Cancelar drops the new load and goes back to the list.
    w.btnNovo->click();
    w.btnCancelarClick();
    QCOMPARE(w.PageControl1->currentWidget(), w.tsListagem);
    // Still the four seeded loads, so a new load that is given up leaves no row behind.
    QCOMPARE(tests::scalar(u"select count(*) from cadlote"_s).toInt(), 4);
    w.btnNovo->click();
    QCOMPARE(enabledButtons(&w, {u"btnNovo"_s, u"btnAlterar"_s, u"btnSalvar"_s, u"btnCancelar"_s,
                                 u"btnSair"_s}),
             (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
    // Typed in small letters and read back from the table as ROTA LESTE.
    type(w.edtLote, u"rota leste"_s);
    // Only digits are typed, in day, month, year order: 20032026 is stored as 2026-03-20.
    type(w.edtDtSaida, u"20032026"_s);
    // An employee not found opens the search, whose pick goes into the load.
    QStringList listed;
    // The handler is registered before the code is typed because the search opens from within that
    // entry. It copies the grid rows into listed while the search is still there to be read, then
    // picks the single match with Return.
    tests::dialogs().onModal(u"TfrmProcFunc2"_s, [&](QDialog *d) {
        auto *search = static_cast<TfrmProcFunc2 *>(d);
        type(search->searchEdit, u"JOA"_s);
        listed = gridRows(search->DBGrid1);
        QTest::keyClick(search->DBGrid1, Qt::Key_Return);
        return 1;
    });
    w.edtCodFunc->setFocus();
    // The seed has only employees 7 and 8, so 99 cannot be found.
    type(w.edtCodFunc, u"99"_s);
    w.edtLote->setFocus();
    QCOMPARE(listed, QStringList{u"8|JOAO VENDEDOR|JOCA"_s});
    QCOMPARE(w.edtCodFunc->text(), u"8"_s);
    QCOMPARE(w.lblNomeFunc->text(), u"JOAO VENDEDOR"_s);
    w.btnSalvar->click();
    // The seeded loads end at 4, so the new one gets 5. concat_ws leaves out nulls, hence the
    // ifnull that makes an empty dtconclusao visible as "-"; a null in another column would
    // shorten the string and fail. The codos of 0 is what makes the new load open, and the
    // datalote is the same day the printed paper shows.
    QCOMPARE(tests::scalar(u"select concat_ws('|', lote, datalote, dtsaida, CodFunc, codos, usuario, "
                           u"codusuario, ifnull(dtconclusao, '-')) from cadlote where codlote = 5"_s)
                 .toString(),
             u"ROTA LESTE|2026-03-16|2026-03-20|8|0|MARIA|4|-"_s);
    QCOMPARE(w.PageControl1->currentWidget(), w.tsListagem);

    // The new load is offered for assembly at once.
    TfrmMotagemLote m;
    // Loads 1, 2 and the new 5; load 3 is in production and load 4 is closed.
    QCOMPARE(m.cbLote->count(), 3);
    QVERIFY(chooseItem(m.cbLote, u"5"_s));
    QCOMPARE(m.lblNomeLote->text(), u"ROTA LESTE"_s);
}

// The search left without a pick keeps the code typed: Save refuses it
// naming the code and the field, the load stays being typed; mended, it is
// saved. "0" is a load without an employee.
void tst_Carregamentos::registerRefusesAnEmployeeNobodyHas()
{
    tests::exec(u"delete from cadfunc where codfunc = 999"_s);
    TfrmCadLote w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.btnNovo->click();
    type(w.edtLote, u"rota sul"_s);
    // Returns without picking a row, so the field keeps the 999 that was typed.
    tests::dialogs().onModal(u"TfrmProcFunc2"_s, [](QDialog *) { return 0; });
    w.edtCodFunc->setFocus();
    type(w.edtCodFunc, u"999"_s);
    w.edtLote->setFocus();
    QCOMPARE(w.edtCodFunc->text(), u"999"_s);
    // Counted before the refused save. The final count of loads + 1 then shows that the refusal
    // wrote nothing and that the second save wrote exactly one row.
    const int loads = tests::scalar(u"select count(*) from cadlote"_s).toInt();
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"O código 999 do campo \"Cód. Vendedor:\" não está no cadastro de funcionários: informe "
                         u"um funcionário cadastrado, ou 0 para um carregamento sem funcionário. Nada foi gravado."_s});
    QCOMPARE(tests::scalar(u"select count(*) from cadlote where CodFunc = 999"_s).toInt(), 0);
    QVERIFY(w.btnSalvar->isEnabled());
    tests::dialogs().onModal(u"TfrmProcFunc2"_s, [](QDialog *) { return 0; });
    w.edtCodFunc->setFocus();
    type(w.edtCodFunc, u"0"_s);
    w.edtLote->setFocus();
    w.btnSalvar->click();
    // An empty list means that the save with 0 went through without a message box.
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(tests::scalar(u"select count(*) from cadlote"_s).toInt(), loads + 1);
    QCOMPARE(tests::scalar(u"select CodFunc from cadlote order by codlote desc limit 1"_s).toInt(), 0);
}

// Takes order 101 onto load 1 and off again, checking after each step that pedido and pedidoitens
// agree, since the load is stored in both.
void tst_Carregamentos::assemblyPutsOrdersOnTheLoadAndTakesThemOff()
{
    TfrmMotagemLote w;
    QVERIFY(chooseItem(w.cbLote, u"1"_s));
    // The one order is 105, which counts here although it has no lines.
    QCOMPARE(w.PageControl1->tabText(1), u"Pedidos do Lote: SERTAO NORTE já somam 1 pedidos"_s);
    // Agrupar1 and Liberar1 work on the current row of their list, so each test places the cursor
    // with Locate first.
    QVERIFY(w.qrySemLote->Locate(u"numped"_s, 101));
    w.Agrupar1->trigger();
    QCOMPARE(onLoad("pedido"), u"101:1,102:-,103:-,104:2,105:1"_s);
    // 105 is missing from this string because it has no lines to carry a load.
    QCOMPARE(onLoad("pedidoitens"), u"101:1,102:-,103:-,104:2"_s);
    // Of the orders without a load, 102 is billed and hidden by default, which leaves 103 alone
    // once 101 has moved.
    QCOMPARE(gridRows(w.grdSemLote), QStringList{u"103|14/03/2026|2|BRUNO COSTA|30,00"_s});
    QCOMPARE(gridRows(w.grdDoLote),
             (QStringList{u"101|12/03/2026|1|ANA LIMA|100,00"_s, u"105|09/03/2026|2|BRUNO COSTA|10,00"_s}));
    QCOMPARE(w.PageControl1->tabText(1), u"Pedidos do Lote: SERTAO NORTE já somam 2 pedidos"_s);
    // Counts the list of orders without a load, not those on it, and pads to two digits.
    QCOMPARE(w.lblQuantidade->text(), u"Quantidade: 01"_s);

    // Liberar asks first; No keeps the order on the load.
    QVERIFY(w.qryDoLote->Locate(u"numped"_s, 101));
    tests::dialogs().answer(Button::No);
    w.Liberar1->trigger();
    QCOMPARE(onLoad("pedido"), u"101:1,102:-,103:-,104:2,105:1"_s);
    tests::dialogs().answer(Button::Yes);
    w.Liberar1->trigger();
    // Holds the question twice, once for No and once for Yes; last() is the one answered Yes.
    const auto asked = tests::dialogs().take();
    QCOMPARE(asked.last().text, u"Deseja realmente retirar esse pedido desse lote?"_s);
    QCOMPARE(asked.last().title, u"Pergunta"_s);
    QCOMPARE(onLoad("pedido"), u"101:-,102:-,103:-,104:2,105:1"_s);
    QCOMPARE(onLoad("pedidoitens"), u"101:-,102:-,103:-,104:2"_s);
    QCOMPARE(gridRows(w.grdSemLote).size(), 2);

    // The load's observations are kept with the load.
    w.btnObs->click();
    // The window is never shown in this test, so isVisible would be false either way; isVisibleTo
    // tells whether the panel itself is hidden.
    QVERIFY(w.pnlObs->isVisibleTo(&w));
    w.memObs->setPlainText(u"LEVAR LONA E CORDA"_s);
    w.btnFecharObs->click();
    QVERIFY(!w.pnlObs->isVisibleTo(&w));
    // Closing the panel is what writes the note; no separate save is pressed.
    QCOMPARE(tests::scalar(u"select obs from cadlote where codlote = 1"_s).toString(), u"LEVAR LONA E CORDA"_s);
}

// Another workstation changes load 1's note while this one types its own:
// "X Fechar" is refused naming what the other desk wrote, the panel stays
// with the typing, and the next "X Fechar" saves what the clerk sees. The
// panel has no way to give the typing up short of leaving the window.
void tst_Carregamentos::notesChangedElsewhereKeepTheTyping()
{
    TfrmMotagemLote w;
    w.show();
    QVERIFY(chooseItem(w.cbLote, u"1"_s));
    w.btnObs->click();
    w.memObs->setFocus();
    w.memObs->selectAll();
    QTest::keyClicks(w.memObs, u"LEVAR LONA E CORDA"_s);
    tests::SecondDesk desk;
    // This write falls between opening the panel and closing it, so the window still holds LEVAR
    // LONA as the note it read.
    desk.act([] { tests::exec(u"update cadlote set obs = 'LEVAR LONA E ESCADA' where codlote = 1"_s); });
    tests::dialogs().answer(Button::Ok);
    w.btnFecharObs->click();
    const QStringList told = tests::dialogs().takeTexts();
    QCOMPARE(told.size(), 1);
    // The message gives the change as the note this window had read, then the one now stored.
    QVERIFY2(told.first().contains(u"LEVAR LONA para LEVAR LONA E ESCADA"_s), qPrintable(told.first()));
    QVERIFY(w.pnlObs->isVisibleTo(&w));
    QCOMPARE(w.memObs->toPlainText(), u"LEVAR LONA E CORDA"_s);
    QCOMPARE(tests::scalar(u"select obs from cadlote where codlote = 1"_s).toString(), u"LEVAR LONA E ESCADA"_s);
    // Nothing is retyped between the two clicks. The first refusal must therefore leave the window
    // taking LEVAR LONA E ESCADA as the note already seen, or this click would be refused for the
    // same difference.
    w.btnFecharObs->click();
    QVERIFY(tests::dialogs().takeTexts().isEmpty());
    QVERIFY(!w.pnlObs->isVisibleTo(&w));
    QCOMPARE(tests::scalar(u"select obs from cadlote where codlote = 1"_s).toString(), u"LEVAR LONA E CORDA"_s);
}

// One click opens the load box below it, listing the open loads as they are
// then: one registered by another workstation after the window opened is
// there. Laid over the box, a list of one load looked like a box that had
// not opened.
void tst_Carregamentos::loadBoxOpensAtTheFirstClick()
{
    TfrmMotagemLote w;
    w.show();
    // The click and the screen positions compared below need a window that is really on the
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Inserted after the window was built, so load 7 can appear only if the list is read again
    // when the box opens.
    tests::exec(u"insert into cadlote (codlote, lote, datalote, CodFunc) values (7, 'LOTE NOVO', '2026-03-16', 0)"_s);
    QTest::mouseClick(w.cbLote, Qt::LeftButton);
    QVERIFY(w.cbLote->view()->isVisible());
    QVERIFY(w.cbLote->findText(u"7"_s) >= 0);
    // Both sides are in screen coordinates. height() - 1 is the last pixel row of the box, so with
    // a box 24 pixels high the list may start at row 23 or lower, sharing at most its bottom edge.
    QVERIFY(w.cbLote->view()->window()->geometry().top() >=
            w.cbLote->mapToGlobal(QPoint(0, w.cbLote->height() - 1)).y());
    // An open popup holds on to the mouse, so it is closed before the window goes away.
    w.cbLote->hidePopup();
}

// Covers which loads and orders the assembly window offers, how its filters combine, and what
// Agrupar does with no load chosen.
void tst_Carregamentos::assemblyListsAndRefusals()
{
    TfrmMotagemLote w;
    // Open loads only, by code.
    QStringList offered;
    for (int i = 0; i < w.cbLote->count(); ++i)
        offered << w.cbLote->itemText(i);
    QCOMPARE(offered, (QStringList{u"1"_s, u"2"_s}));
    // Newest order first; billed ones only on request.
    QCOMPARE(gridRows(w.grdSemLote),
             (QStringList{u"103|14/03/2026|2|BRUNO COSTA|30,00"_s, u"101|12/03/2026|1|ANA LIMA|100,00"_s}));
    // Adds the billed 102 to 101 and 103. Orders 104 and 105 stay out because they are already on
    // loads.
    w.chkFaturados->setChecked(true);
    QCOMPARE(gridRows(w.grdSemLote).size(), 3);
    QCOMPARE(w.lblQuantidade->text(), u"Quantidade: 03"_s);
    // The name filter works together with the check box: both orders of ANA stay, the billed one
    // included, still newest first.
    type(w.edtCliente, u"an"_s);
    QCOMPARE(w.edtCliente->text(), u"AN"_s);
    QCOMPARE(gridRows(w.grdSemLote),
             (QStringList{u"102|13/03/2026|1|ANA LIMA|50,50"_s, u"101|12/03/2026|1|ANA LIMA|100,00"_s}));
    // A percent sign is searched for as a plain character. Taken as an SQL wildcard it would have
    // matched all three orders.
    type(w.edtCliente, u"%"_s);
    QCOMPARE(gridRows(w.grdSemLote).size(), 0);
    // The filter is cleared but chkFaturados stays on, because the last step here has to find the
    // billed 102 in the list.
    type(w.edtCliente, QString());

    // Agrupar without a load changes nothing.
    tests::dialogs().answer(Button::Ok);
    w.Agrupar1->trigger();
    const auto boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, u"É necessário selecionar um lote para que o processo seja feito."_s);
    QCOMPARE(boxes.first().icon, platform::Icon::Error);
    QCOMPARE(onLoad("pedido"), u"101:-,102:-,103:-,104:2,105:1"_s);

    // A billed order can go on a load too.
    QVERIFY(chooseItem(w.cbLote, u"2"_s));
    QVERIFY(w.qrySemLote->Locate(u"numped"_s, 102));
    w.Agrupar1->trigger();
    QCOMPARE(onLoad("pedido"), u"101:-,102:2,103:-,104:2,105:1"_s);
}

// Several windows in one process play the workstations. Each keeps the lists it read until it acts
// itself, so a second window can act on a row that the first has already changed.
void tst_Carregamentos::anOrderGoesOnOneLoadOnly()
{
    TfrmMotagemLote first;
    TfrmMotagemLote second;
    QVERIFY(chooseItem(first.cbLote, u"1"_s));
    QVERIFY(chooseItem(second.cbLote, u"2"_s));
    QVERIFY(first.qrySemLote->Locate(u"numped"_s, 103));
    // Both cursors are put on 103 before either window acts; after first has grouped it, second is
    // working from an outdated list.
    QVERIFY(second.qrySemLote->Locate(u"numped"_s, 103));
    first.Agrupar1->trigger();
    tests::dialogs().answer(Button::Ok);
    second.Agrupar1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Este pedido já foi colocado em um lote em outra estação."_s});
    QCOMPARE(onLoad("pedido"), u"101:-,102:-,103:1,104:2,105:1"_s);
    // The refused attempt must not touch the lines either: they stay on load 1 instead of going to
    // second's load 2.
    QCOMPARE(onLoad("pedidoitens"), u"101:-,102:-,103:1,104:2"_s);

    // Taken off the load at one workstation, then at the other, which still
    // lists it there: the second is told, and its list follows.
    TfrmMotagemLote third;
    QVERIFY(chooseItem(third.cbLote, u"1"_s));
    QVERIFY(first.qryDoLote->Locate(u"numped"_s, 103));
    QVERIFY(third.qryDoLote->Locate(u"numped"_s, 103));
    tests::dialogs().answer(Button::Yes);
    first.Liberar1->trigger();
    // The Yes is for the question in third and the Ok below for the notice that follows it. The
    // question comes first because the window learns that the order is gone only when it tries to
    // release it.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    third.Liberar1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja realmente retirar esse pedido desse lote?"_s,
                          u"Deseja realmente retirar esse pedido desse lote?"_s,
                          u"Este pedido já foi retirado deste lote em outra estação."_s}));
    // After the refusal both lists of third are read again, so 103 has moved from one to the
    // other.
    QVERIFY(!third.qryDoLote->Locate(u"numped"_s, 103));
    QVERIFY(third.qrySemLote->Locate(u"numped"_s, 103));
    QCOMPARE(onLoad("pedido"), u"101:-,102:-,103:-,104:2,105:1"_s);
    // Back on load 1, as the rest of this walk has it.
    QVERIFY(first.qrySemLote->Locate(u"numped"_s, 103));
    first.Agrupar1->trigger();
    QCOMPARE(onLoad("pedido"), u"101:-,102:-,103:1,104:2,105:1"_s);

    // A load cancelled at another workstation takes no order.
    QVERIFY(second.qrySemLote->Locate(u"numped"_s, 101));
    // Cancelled through the function and not through a window, so second still has load 2 chosen
    // when it tries to group. The cancelling also releases 104, which shows as "104:-" below.
    QCOMPARE(loads::cancelLoad(2), loads::Cancelling::Cancelled);
    tests::dialogs().answer(Button::Ok);
    second.Agrupar1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{kNotOpen});
    QCOMPARE(onLoad("pedido"), u"101:-,102:-,103:1,104:-,105:1"_s);
    // 0 means no load chosen: the refusal also drops the cancelled load from the box.
    QCOMPARE(second.chosenLoad(), 0);
}

// Pressing the mouse on the order grid copies the chosen load into the three globals that the
// other load windows can read.
void tst_Carregamentos::menuActivationSetsTheCurrentLoad()
{
    TfrmMotagemLote w;
    w.show();
    QTest::mouseClick(w.grdSemLote->viewport(), Qt::RightButton);
    // With no load chosen, the globals keep the "0" that the seed gave them.
    QCOMPARE(CodLoteAtual, u"0"_s);
    QVERIFY(chooseItem(w.cbLote, u"1"_s));
    QTest::mouseClick(w.grdSemLote->viewport(), Qt::RightButton);
    QCOMPARE((QStringList{CodLoteAtual, NomeLoteAtual, CodFuncLoteAtual}),
             (QStringList{u"1"_s, u"SERTAO NORTE"_s, u"7"_s}));
    QVERIFY(chooseItem(w.cbLote, u"2"_s));
    QTest::mouseClick(w.grdSemLote->viewport(), Qt::LeftButton);
    // The left button updates the globals as well. Load 2 has a null CodFunc, which becomes "0",
    // so the 7 of the load before it does not linger.
    QCOMPARE((QStringList{CodLoteAtual, NomeLoteAtual, CodFuncLoteAtual}),
             (QStringList{u"2"_s, u"LITORAL"_s, u"0"_s}));
    // The menu offers the load's windows after Agrupar, in groups.
    QStringList menu;
    for (QAction *a : w.grdSemLote->actions())
        menu << (a->isSeparator() ? u"-"_s : a->objectName());
    // The order and the separators are part of the check, so adding or moving an action means
    // changing this list.
    QCOMPARE(menu, (QStringList{u"Agrupar1"_s, u"-"_s, u"CadFuncionario1"_s, u"CadLote1"_s,
                                u"OpVendaProdutos1"_s, u"-"_s, u"OpLacProdCarregamento1"_s,
                                u"OpLancViagem1"_s, u"OpLancValeViagem1"_s, u"OpRelDevolucao1"_s}));
}

void tst_Carregamentos::cancellationReleasesTheOrders()
{
    // With 105 already there, load 1 now has three orders, one of them without lines, and the
    // cancelling has to release them all.
    tests::exec(u"update pedido set lote = 1 where numped in (101, 103)"_s);
    tests::exec(u"update pedidoitens set lote = 1 where numped in (101, 103)"_s);
    // This row and the one in contaspagar are there to show, further down, that cancelling does
    // not delete them.
    tests::exec(u"insert into loteitens (CodLote, CodProd, Qtde, Preco) values (1, 1, 5, 10)"_s);
    tests::exec(u"insert into contaspagar (codlote, valor) values (1, 40)"_s);
    TfrmCancelamentoLotes w;
    // Opened before the cancelling, so its list goes on showing load 1 after the other window has
    // removed it.
    TfrmCancelamentoLotes stale;
    // Open loads by name: one in production or closed is not offered.
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"2|LITORAL"_s, u"1|SERTAO NORTE"_s}));
    QVERIFY(w.qryLotes->Locate(u"codlote"_s, 1));
    QVERIFY(stale.qryLotes->Locate(u"codlote"_s, 1));
    tests::dialogs().answer(Button::No);
    w.CancelarLote1->trigger();
    QCOMPARE(tests::scalar(u"select count(*) from cadlote"_s).toInt(), 4);
    tests::dialogs().answer(Button::Yes);
    w.CancelarLote1->trigger();
    const auto asked = tests::dialogs().take();
    QCOMPARE(asked.last().text, u"Deseja cancelar esse lote?"_s);
    QCOMPARE(asked.last().buttons, Button::Yes | Button::No);
    // Only the orders of load 1 are released; 104 keeps load 2.
    QCOMPARE(onLoad("pedido"), u"101:-,102:-,103:-,104:2,105:-"_s);
    QCOMPARE(onLoad("pedidoitens"), u"101:-,102:-,103:-,104:2"_s);
    QCOMPARE(tests::scalar(u"select group_concat(codlote order by codlote) from cadlote"_s).toString(),
             u"2,3,4"_s);
    // The load's row is gone from cadlote, yet its rows in loteitens and contaspagar stay, still
    // pointing at code 1.
    QCOMPARE(tests::scalar(u"select count(*) from loteitens where CodLote = 1"_s).toInt(), 1);
    QCOMPARE(tests::scalar(u"select count(*) from contaspagar where codlote = 1"_s).toInt(), 1);
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"2|LITORAL"_s});

    // The orders are offered for assembly again.
    TfrmMotagemLote m;
    // Orders 101, 103 and 105. The billed 102 is hidden by default and 104 is on load 2.
    QCOMPARE(gridRows(m.grdSemLote).size(), 3);

    // The other workstation's list still showed it.
    tests::dialogs().answer(Button::Yes);
    // Two boxes come up: the question, answered Yes, and then the refusal, closed with this Ok.
    tests::dialogs().answer(Button::Ok);
    stale.CancelarLote1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{u"Deseja cancelar esse lote?"_s, kNotOpen}));

    // Load 1 is already cancelled, 3 is in production and 4 is closed, so without load 2 there is
    // nothing to offer. The notice then comes up in place of the question.
    tests::exec(u"delete from cadlote where codlote = 2"_s);
    tests::dialogs().answer(Button::Ok);
    TfrmCancelamentoLotes empty;
    empty.CancelarLote1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Não há lotes a serem cancelados."_s});
}

void tst_Carregamentos::printsTheLoadsOrders()
{
    // Only pedido is changed and the lines keep a null lote. The reports still have to print these
    // orders, so they must go by the load held in pedido.
    tests::exec(u"update pedido set lote = 1 where numped in (101, 103)"_s);
    TfrmImpPedidosPorLote w;
    // Unlike assembly and cancellation, printing offers loads in any state, those in production
    // and closed ones included.
    QCOMPARE(gridRows(w.DBGrid1).size(), 4);
    type(w.Edit1, u"se"_s);
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{u"3|SERRA|01/03/2026||12"_s, u"1|SERTAO NORTE|10/03/2026||"_s}));
    QVERIFY(w.qryLotes->Locate(u"codlote"_s, 1));

    QStringList texts;
    // The texts are taken while the preview is open, because its document is reached through the
    // window.
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *d) {
        texts = static_cast<platform::PrintPreview *>(d)->document()->allTexts();
        return 0;
    });
    tests::dialogs().answer(Button::Yes);
    w.ImprimirLote1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Deseja realmente imprimir esses pedidos desse lote?"_s});
    // Order 105 has no lines: it is no delivery.
    for (const QString &expected :
         {u"Relação de Pedidos por Carregamento"_s, u"Carregamento: 1 - SERTAO NORTE"_s,
          u"Dt. Saída: 18/03/2026"_s, u"Usuário(a): MARIA"_s, u"ANA LIMA"_s, u"SOBRAL"_s,
          u"Endereço: RUA A, 10"_s, u"Fone: 88 3611-0001"_s, u"BRUNO COSTA"_s, u"130,00"_s, u"2,0"_s, u"LEVAR LONA"_s})
        QVERIFY2(texts.contains(expected), qPrintable(expected + u" | "_s + texts.join(u" / "_s)));
    // 10,00 is the value of order 105. It is also missing from the total, which is 100 + 30 =
    // 130,00 and would otherwise be 140,00. The list is searched for whole texts, so a longer
    // amount cannot match by accident.
    QVERIFY(!texts.contains(u"10,00"_s));
    // indexOf gives -1 for a missing text, which would pass here; the loop above has already made
    // sure that both names are present.
    QVERIFY(texts.indexOf(u"ANA LIMA"_s) < texts.indexOf(u"BRUNO COSTA"_s));

    // Observations: the empty one prints with an empty memo, the missing one not at all.
    texts.clear();
    // texts was emptied first, so if this preview failed to open, the loop below would fail
    // instead of passing on strings from the first report.
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *d) {
        texts = static_cast<platform::PrintPreview *>(d)->document()->allTexts();
        return 0;
    });
    tests::dialogs().answer(Button::Yes);
    w.ImprimirObservacoes1->trigger();
    for (const QString &expected : {u"Relação de Obsevações dos  Pedidos por Carregamento"_s,
                                    u"Observações do Pedido: ENTREGAR DE MANHA"_s, u"Observações do Pedido:"_s,
                                    u"BRUNO COSTA"_s})
        QVERIFY2(texts.contains(expected), qPrintable(expected + u" | "_s + texts.join(u" / "_s)));
    // 105 does have an observation, but an order without lines is left out of this report too.
    QVERIFY(!texts.contains(u"SEM ITENS"_s));
    // Clears the question already shown, so the final comparison holds only the four texts of the
    // load without orders.
    tests::dialogs().take();

    // A load without orders prints nothing.
    QVERIFY(w.qryLotes->Locate(u"codlote"_s, 3));
    tests::dialogs().answer(Button::Yes);
    // Each of the two print actions needs a Yes for its question and an Ok for the notice. No
    // preview handler is set because none should open.
    tests::dialogs().answer(Button::Ok);
    w.ImprimirLote1->trigger();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.ImprimirObservacoes1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja realmente imprimir esses pedidos desse lote?"_s, u"Não há pedidos nesse lote."_s,
                          u"Deseja realmente imprimir as oberservações desses pedidos desse lote?"_s,
                          u"Não há pedidos nesse lote ou observações a serem impressas."_s}));
}

void tst_Carregamentos::printsTheProductsTheOrdersNeed()
{
    tests::exec(u"update pedido set lote = 1 where numped in (101, 103)"_s);
    TfrmImpPedidosPorLote w;
    QVERIFY(w.qryLotes->Locate(u"codlote"_s, 1));
    // Compares the whole page, positions included, so a moved column fails as a wrong value does.
    // ANEL is 2 from order 101 plus 3 from 103, which makes 5, and BRINCO is 1 from order 101. The
    // 4 BRINCO of order 104 stay out because it is on load 2. The header carries the time to the
    // second, so the text can match only while the clock is held at that moment.
    const QString paper = tests::previewedPaper([&] { w.ImprimirItens1->trigger(); });
    // ANEL ordered in two orders is one line.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"02  2+3..87+7        8  Relacao de Produtos por Carregamento\n"
        u"03  30+5..59+5      32  Carregamento: 1 - SERTAO NORTE\n"
        u"03  79+6..90       128  Impresso por: MARIA\n"
        u"04  79+6..90       128  16/03/2026 10:30:00\n"
        u"05  1..6            32  Codigo\n"
        u"05  10..18          32  Descricao\n"
        u"05  90..93          32  Qtde\n"
        u"06  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"07  1..1            32  1\n"
        u"07  10..13          32  ANEL\n"
        u"07  90..90          32  5\n"
        u"08  1..1            32  2\n"
        u"08  10..15          32  BRINCO\n"
        u"08  90..90          32  1\n"));
}

// The class with Q_OBJECT is defined in this .cpp, so the moc output included below has to be
// compiled together with it.
TARVELO_TEST_MAIN(tst_Carregamentos)
#include "tst_carregamentos.moc"
