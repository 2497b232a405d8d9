/*
 * Drives the delivery dates list and the order control list through their widgets, against a
 * database seeded by the tests, and checks rows, totals, colours, dialogs, stored values and
 * printed pages. A test first inserts its orders and then builds the window, because the rows are
 * read without any search being clicked. Answers to dialogs are queued before the action that
 * opens them, are used up in that order, and the boxes shown are taken afterwards for checking.
 * The tables, the current login and the dialog queue are shared state. Dates and times assume a
 * current moment of 16/03/2026 10:30:00, as the printed pages show.
 */
#include "tests/support/paper.h"
#include "tests/support/refusedcommits.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "platform/print/preview.h"
#include "sales/delivery/tfrmrelcontrolepedido.h"
#include "sales/delivery/tfrmreldtentrega.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QRadioButton>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

// Filled by position in the seeds, so the order of the fields matters: four dates stand in a row,
// and swapping two of them would still compile. An empty QDate means the order has no such date.
struct Order
{
    qint64 numped;
    int codcli;
    int codfunc;
    QDate dtpedido;
    QDate dtfatura;
    QDate dtprevisao;
    QDate entrega;
    double vlliquido;
    // An invalid QVariant leaves the down payment unset rather than zero; the lists still show it
    // as 0,00, as order 105 does on the printed page.
    QVariant vlentrada = {};
    QString tipopedido = u"V"_s;
    // Orders marked 'S' can be listed. Order 104 carries 'N' and must appear in no result,
    // although its dates fall inside the period.
    QString estatistica = u"S"_s;
};

// Inserts one order with bound values, which must stay in the sequence of the column list. Only
// comanda is a literal 0, and that is the 0 seen in the Comanda column of the grid.
void addOrder(const Order &o)
{
    tests::exec(u"insert into pedido (numped, codcli, codfunc, dtpedido, dtfatura, dtprevisao, "
                u"DtEntrega, vlliquido, VlEntrada, tipopedido, Estatistica, comanda) "
                u"values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"_s,
                {o.numped, o.codcli, o.codfunc, o.dtpedido, o.dtfatura, o.dtprevisao, o.entrega,
                 o.vlliquido, o.vlentrada, o.tipopedido, o.estatistica});
}

// Inserts one installment. Number 0 stands for a billed amount not yet split: it gets no currency,
// whatever moeda says, and acertado 'N'; other numbers get 'S'. Without a settled date the
// installment is open. The customer is fixed at 10 even for orders of others, so names in the
// lists have to come from the order: 202 shows MARIA PEREIRA.
void addInstallment(qint64 numped, int parcela, double value, int moeda, QDate settled = {})
{
    tests::exec(u"insert into contasreceber (numped, parcela, codcli, vlliq, moeda, acertado, "
                u"dtquitacao) values (?, ?, 10, ?, ?, ?, ?)"_s,
                {numped, QString::number(parcela), value, parcela == 0 ? QVariant() : moeda,
                 parcela == 0 ? u"N"_s : u"S"_s, settled});
}

// Keeps the seeds short; March 2026 holds most of the seeded dates because the default period ends
// on 16/03/2026.
QDate march(int day)
{
    return QDate(2026, 3, day);
}

// Adds the people and currencies both seeds refer to, so it has to run before a window reads names
// or salespeople.
void seedPeople()
{
    // One customer for each case of the trade name: filled, empty and null. The third name is also
    // longer than the 30 characters the printed lists have room for.
    tests::exec(u"insert into cadcliente (codcli, cliente, fantasia) values "
                u"(10, 'JOSE DAS COUVES', 'MERCADINHO JOSE'), (11, 'MARIA PEREIRA', ''), "
                u"(12, 'ANTONIO LIMA DE OLIVEIRA SOBRINHO NETO', null)"_s);
    // Employee 6 has no nickname, so the full name must be shown instead. Employee 7 earns no
    // commission and must not be offered as a salesperson.
    tests::exec(u"insert into cadfunc (codfunc, nome, Apelido, recebecomissao) values "
                u"(5, 'ANA MARIA DA SILVA', 'ANA', 'S'), (6, 'BRUNO COSTA', null, 'S'), "
                u"(7, 'CAIO', 'CAIO', 'N')"_s);
    // The control list treats 'CH', 'CC' and 'CP' as cheques and cards, which its CheckBox2 leaves
    // out; 'DN' is counted either way.
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo) values (1, 'DINHEIRO', 'DN'), "
                u"(2, 'CHEQUE', 'CH'), (3, 'CARTAO', 'CC'), (4, 'CHEQUE PROPRIO', 'CP')"_s);
}

// The period opens on 14/02/2026 to 16/03/2026.
void seedDeliveries()
{
    seedPeople();
    // Expected on 10/03 and not delivered, so it is late on 16/03.
    addOrder({101, 10, 5, march(1), march(2), march(10), {}, 100});
    // The only delivered order here, and the only one with a down payment. Its expected date,
    // 20/03, lies after the period, so a search by expected date misses it.
    addOrder({102, 11, 6, march(5), march(6), march(20), march(12), 250, 50});
    // Taken before the period opens but expected inside it: a search by order date misses it and
    // one by expected date finds it.
    addOrder({103, 12, 5, QDate(2026, 2, 10), {}, march(15), {}, 80});
    addOrder({104, 10, 5, march(6), {}, march(9), {}, 999, {}, u"V"_s, u"N"_s});
    // Has neither billing, expected nor delivery date, so only a search by order date can find it.
    addOrder({105, 12, 6, march(8), {}, {}, {}, 40, {}, u"E"_s});
}

// Reads one column of the grid from top to bottom, so comparisons check the sequence of the rows
// as well as their content. The order number is column 5 in the delivery dates list and column 0
// in the control list.
QStringList orders(platform::DBGrid *grid, int column)
{
    QStringList numbers;
    for (const QString &row : gridRows(grid))
        numbers << row.section(u'|', column, column);
    return numbers;
}

// Turns on the salesperson filter and picks an employee by code. The click toggles the check box,
// so call this once per window: a second call would turn the filter off again.
void chooseSalesperson(sales::DeliveryListWindow &w, int codfunc)
{
    w.CheckBox1->click();
    w.cbVendedor->showPopup();
    // findData gives -1 for a code that is not in the box, which would leave no salesperson
    // selected; pass only employees who earn commission.
    w.cbVendedor->setCurrentIndex(w.cbVendedor->findData(codfunc));
    w.cbVendedor->hidePopup();
}

} // namespace

// Qt Test runs each private slot as a test and pairs it with the slot of the same name ending in
// _data, once per row. A renamed test needs its data slot renamed too.
class tst_Entregas : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void deliveryDatesListFilters_data();
    void deliveryDatesListFilters();
    void lateOrdersRedDeliveredStruckOut();
    void confirmingADelivery();
    void downPayment_data();
    void downPayment();
    void refusedCommitsRunAgainUnseen();
    void findingAnOrderWidensThePeriod();
    void periodThatIsNoDateIsToldPlainly();
    void printedDeliveryDates();

    void controlListKinds();
    void controlListColours_data();
    void controlListColours();
    void controlListFindsAndConfirms();
    void printedControlList();
    void printSearchesTheTypedPeriod_data();
    void printSearchesTheTypedPeriod();
};

// Runs before each test and each data row, so that no order, installment or person is left over
// from the one before.
void tst_Entregas::init()
{
    TestCase::init();
    tests::truncate({u"pedido"_s, u"contasreceber"_s, u"cadcliente"_s, u"cadfunc"_s,
                     u"cadmoeda"_s});
    // The login is printed after "Impresso por:", and the user code is what a confirmed delivery
    // stores in codfuncfechaos.
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
}

void tst_Entregas::deliveryDatesListFilters_data()
{
    // The column names must match the QFETCH names in the test, and the values of a row follow the
    // order of these calls.
    QTest::addColumn<int>("filtro");
    QTest::addColumn<int>("pesquisa");
    QTest::addColumn<int>("vendedor");
    QTest::addColumn<QString>("cliente");
    QTest::addColumn<QStringList>("pedidos");
    QTest::addColumn<QString>("total");
    using W = sales::DeliveryListWindow;
    // By expected delivery date, newest first; an order without one last.
    QTest::newRow("todos_por_data_do_pedido")
        << int(W::All) << int(W::OrderDate) << 0 << QString()
        << QStringList{u"102"_s, u"101"_s, u"105"_s} << u"390,00"_s;
    // 102 is delivered and drops out: 100 + 40 = 140.
    QTest::newRow("pendentes") << int(W::Pending) << int(W::OrderDate) << 0 << QString()
                               << QStringList{u"101"_s, u"105"_s} << u"140,00"_s;
    QTest::newRow("entregues") << int(W::Delivered) << int(W::OrderDate) << 0 << QString()
                               << QStringList{u"102"_s} << u"250,00"_s;
    // 105 was never billed, so it is missing here: 250 + 100 = 350.
    QTest::newRow("por_faturamento") << int(W::All) << int(W::BillingDate) << 0 << QString()
                                     << QStringList{u"102"_s, u"101"_s} << u"350,00"_s;
    QTest::newRow("por_entrega") << int(W::All) << int(W::DeliveryDate) << 0 << QString()
                                 << QStringList{u"102"_s} << u"250,00"_s;
    // 103 (15/03) and 101 (10/03) are expected inside the period, 80 + 100 = 180. 102, expected on
    // 20/03, is not.
    QTest::newRow("por_previsao_fora_do_periodo_de_pedido")
        << int(W::All) << int(W::ExpectedDate) << 0 << QString()
        << QStringList{u"103"_s, u"101"_s} << u"180,00"_s;
    QTest::newRow("vendedor_sem_apelido") << int(W::All) << int(W::OrderDate) << 6 << QString()
                                          << QStringList{u"102"_s, u"105"_s} << u"290,00"_s;
    // Lower case finds MERCADINHO JOSE. Customer 10 also owns 104, which stays out because of its
    // 'N'.
    QTest::newRow("cliente_pelo_nome_fantasia")
        << int(W::All) << int(W::OrderDate) << 0 << u"merc"_s << QStringList{u"101"_s}
        << u"100,00"_s;
    // An empty trade name makes the filter fall back to the customer's name.
    QTest::newRow("cliente_sem_fantasia_pelo_nome")
        << int(W::All) << int(W::OrderDate) << 0 << u"MARIA"_s << QStringList{u"102"_s}
        << u"250,00"_s;
    // Customer 10 is called JOSE DAS COUVES but has a trade name, so only MERCADINHO JOSE is
    // compared, and from its beginning: JOSE further along does not match.
    QTest::newRow("nome_com_fantasia_nao_serve")
        << int(W::All) << int(W::OrderDate) << 0 << u"JOSE"_s << QStringList{} << u"0,00"_s;
}

void tst_Entregas::deliveryDatesListFilters()
{
    QFETCH(int, filtro);
    QFETCH(int, pesquisa);
    QFETCH(int, vendedor);
    QFETCH(QString, cliente);
    QFETCH(QStringList, pedidos);
    QFETCH(QString, total);
    seedDeliveries();
    TfrmRelDtEntrega w;
    // The defaults are checked before anything is clicked. The period runs from 30 days before the
    // current date, 16/03, up to that date.
    QCOMPARE(w.D1->typed(), u"14/02/2026"_s);
    QCOMPARE(w.D2->typed(), u"16/03/2026"_s);
    QVERIFY(w.filtro->button(sales::DeliveryListWindow::All)->isChecked());
    QVERIFY(w.pesquisa->button(sales::DeliveryListWindow::OrderDate)->isChecked());
    QVERIFY(!w.cbVendedor->isEnabled());
    // Each choice searches again by itself; no search button is pressed before the rows are read.
    w.filtro->button(filtro)->click();
    w.pesquisa->button(pesquisa)->click();
    if (vendedor) {
        chooseSalesperson(w, vendedor);
        QVERIFY(w.cbVendedor->isEnabled());
        QCOMPARE(w.cbVendedor->count(), 2); // ANA and BRUNO COSTA earn commission
    }
    type(w.Edit1, cliente);
    QCOMPARE(orders(w.DBGrid1, 5), pedidos);
    // The count is padded to two digits: three orders read "03" and an empty list "00".
    QCOMPARE(w.lblQuantidade->text(), QStringLiteral("%1").arg(pedidos.size(), 2, 10, QChar(u'0')));
    QCOMPARE(w.lblTotal->text(), total);
}

void tst_Entregas::lateOrdersRedDeliveredStruckOut()
{
    seedDeliveries();
    TfrmRelDtEntrega w;
    QCOMPARE(gridTitles(w.DBGrid1),
             (QStringList{u"Previsão"_s, u"Data"_s, u"Faturamento"_s, u"Entrega"_s, u"TP"_s,
                          u"Pedido"_s, u"Comanda"_s, u"CodCli"_s, u"Cliente"_s, u"Vl. Entrada"_s,
                          u"Valor"_s}));
    // Row 0 is 102, since the latest expected date comes first. The rows below are addressed by
    // position, so a change to the seeds or to the sorting moves them.
    QCOMPARE(gridRows(w.DBGrid1).at(0),
             u"20/03/2026|05/03/2026|06/03/2026|12/03/2026|V|102|0|11|MARIA PEREIRA|50,00|250,00"_s);
    const QAbstractItemModel *m = w.DBGrid1->model();
    // 102 delivered: struck out; 101 expected on 10/03, not delivered: red;
    // 105 has no expected date.
    QVERIFY(m->index(0, 0).data(Qt::FontRole).value<QFont>().strikeOut());
    // An order gets one mark or none: a delivered one is struck out without a colour, a late one
    // is red without a strike. The model gives no value at all for a mark that does not apply.
    QVERIFY(!m->index(0, 0).data(Qt::ForegroundRole).isValid());
    QCOMPARE(m->index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    QVERIFY(!m->index(1, 0).data(Qt::FontRole).isValid());
    QVERIFY(!m->index(2, 0).data(Qt::ForegroundRole).isValid());
}

void tst_Entregas::confirmingADelivery()
{
    seedDeliveries();
    TfrmRelDtEntrega w;
    w.filtro->button(sales::DeliveryListWindow::Pending)->click();
    QVERIFY(w.qryLista->Locate(u"numped"_s, 105));
    // Reads the row from the database at each call, not from the window. concat_ws skips nulls, so
    // an order without delivery date and employee gives an empty text.
    const auto delivered = [] {
        return tests::scalar(u"select concat_ws('|', DtEntrega, codfuncfechaos) from pedido "
                             u"where numped = 105"_s)
            .toString();
    };

    // Three attempts that must store nothing: the question refused, the date left empty, and a
    // date that does not exist. They show 1, 3 and 3 boxes, which makes the 7 counted below; the
    // input box takes a place in that count too.
    tests::dialogs().answer(Button::No);
    w.ConfirmarEntrega1->trigger();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answerInput(QString());
    tests::dialogs().answer(Button::Ok);
    w.ConfirmarEntrega1->trigger();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answerInput(u"31/02/2026"_s);
    tests::dialogs().answer(Button::Ok);
    w.ConfirmarEntrega1->trigger();
    const auto boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 7);
    QCOMPARE(boxes[0].text, u"Deseja confirmar esta entrega?"_s);
    QCOMPARE(boxes[0].title, u"Atenção"_s);
    QCOMPARE(boxes[2].text, u"Informe a data de entrega DD/MM/AAAA:"_s);
    QCOMPARE(boxes[2].title, u"Data de Entrega"_s);
    QCOMPARE(boxes[3].text, u"Data de entrega não informada."_s);
    QCOMPARE(boxes[3].icon, platform::Icon::Warning);
    QCOMPARE(boxes[6].text, u"'31/02/2026' não é uma data válida"_s);
    QCOMPARE(delivered(), QString());

    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answerInput(u"15/03/2026"_s);
    w.ConfirmarEntrega1->trigger();
    tests::dialogs().take();
    // The 7 is the current user's code set in init, stored together with the date.
    QCOMPARE(delivered(), u"2026-03-15|7"_s);
    // Delivered, it leaves the pending list.
    QCOMPARE(orders(w.DBGrid1, 5), QStringList{u"101"_s});

    // Among all orders the cursor goes back to the order confirmed.
    w.filtro->button(sales::DeliveryListWindow::All)->click();
    // Under "all" a confirmed order stays listed, so the cursor can return to it; in the pending
    // list above the row was gone.
    QVERIFY(w.qryLista->Locate(u"numped"_s, 101));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answerInput(u"16/03/2026"_s);
    w.ConfirmarEntrega1->trigger();
    tests::dialogs().take();
    QCOMPARE(w.qryLista->FieldByName(u"numped"_s).AsInteger(), 101);
}

void tst_Entregas::downPayment_data()
{
    // "typed" is what goes into the input box, "stored" the value in the database afterwards, and
    // "error" a part of the message expected, empty when none is. Order 102 starts with 50, so
    // "50" means unchanged.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("error");
    QTest::newRow("vazio_nao_muda") << QString() << u"50"_s << QString();
    QTest::newRow("zero_nao_muda") << u"0"_s << u"50"_s << QString();
    QTest::newRow("zero_com_centavos_nao_muda") << u"0,00"_s << u"50"_s << QString();
    // The point separates thousands and the comma decimals, so 1.150,50 is stored as 1150.5.
    QTest::newRow("valor_com_virgula") << u"1.150,50"_s << u"1150.5"_s << QString();
    QTest::newRow("texto_recusado") << u"abc"_s << u"50"_s << u"abc"_s;
    QTest::newRow("negativo_recusado")
        << u"-10,00"_s << u"50"_s << u"'-10,00' não é um valor válido: o valor não pode ser negativo."_s;
}

void tst_Entregas::downPayment()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, error);
    seedDeliveries();
    TfrmRelDtEntrega w;
    QVERIFY(w.qryLista->Locate(u"numped"_s, 102));
    tests::dialogs().answerInput(typed);
    // A second answer is queued only when an error box is expected; otherwise the input box is the
    // only one, as the count below checks.
    if (!error.isEmpty())
        tests::dialogs().answer(Button::Ok);
    w.InformarValordeEntrada1->trigger();
    const auto boxes = tests::dialogs().take();
    QCOMPARE(boxes.at(0).title, u"Valor da Entrada"_s);
    QCOMPARE(boxes.at(0).text, u"Informe o valor da entrada"_s);
    QCOMPARE(boxes.size(), error.isEmpty() ? 1 : 2);
    if (!error.isEmpty())
        QVERIFY(boxes.at(1).text.contains(error));
    // The database writes a decimal point and the field a comma, hence the replacement two lines
    // down. It works on a copy because the fetched value is constant.
    QCOMPARE(tests::scalar(u"select VlEntrada from pedido where numped = 102"_s).toString(), stored);
    QCOMPARE(w.qryLista->FieldByName(u"numped"_s).AsInteger(), 102);
    QCOMPARE(w.qryLista->FieldByName(u"vlentrada"_s).AsString(), QString(stored).replace(u'.', u','));
}

// A commit refused once (a cluster refuses one that another node's
// transaction beat to its rows) is run again unseen: the delivery and the
// down payment are stored and the clerk is told nothing.
void tst_Entregas::refusedCommitsRunAgainUnseen()
{
    seedDeliveries();
    TfrmRelDtEntrega w;
    QVERIFY(w.qryLista->Locate(u"numped"_s, 101));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answerInput(u"15/03/2026"_s);
    {
        // The scope limits the refusal to this one action. The count is read before the scope ends
        // and proves that a commit really was refused, without which the test would pass for
        // nothing.
        const tests::RefusedCommits refused(1);
        w.ConfirmarEntrega1->trigger();
        QCOMPARE(refused.refused(), 1);
    }
    tests::dialogs().answerInput(u"12,50"_s);
    {
        const tests::RefusedCommits refused(1);
        w.InformarValordeEntrada1->trigger();
        QCOMPARE(refused.refused(), 1);
    }
    // The question alone; the two input boxes are not message boxes.
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja confirmar esta entrega?"_s});
    // Both actions wrote to the same order: the date and user code from the delivery, and 12,50 as
    // 12.5 from the down payment.
    QCOMPARE(tests::scalar(u"select concat_ws('|', DtEntrega, codfuncfechaos, VlEntrada) "
                           u"from pedido where numped = 101"_s)
                 .toString(),
             u"2026-03-15|7|12.5"_s);
    QCOMPARE(w.qryLista->FieldByName(u"numped"_s).AsInteger(), 101);
}

void tst_Entregas::findingAnOrderWidensThePeriod()
{
    seedDeliveries();
    TfrmRelDtEntrega w;
    // Starts from a search by delivery date, where 103 could not be listed since it has none.
    // Finding it must therefore switch the search back to the order date.
    w.pesquisa->button(sales::DeliveryListWindow::DeliveryDate)->click();
    tests::dialogs().answerInput(QString());
    tests::dialogs().answer(Button::Ok);
    w.LocalizaPedido1->trigger();
    tests::dialogs().answerInput(u"999"_s);
    tests::dialogs().answer(Button::Ok);
    w.LocalizaPedido1->trigger();
    auto boxes = tests::dialogs().take();
    // Two attempts with two boxes each, the input and the message: first an empty number, then one
    // that no order has.
    QCOMPARE(boxes.size(), 4);
    QCOMPARE(boxes[0].title, u"Localiza pelo número do pedido"_s);
    QCOMPARE(boxes[0].text, u"Informe o número do pedido"_s);
    QCOMPARE(boxes[1].text, u"Informe um numero de pedido válido"_s);
    QCOMPARE(boxes[3].text, u"Não foi localizado este pedido."_s);

    // 103 was taken on 10/02, before the period.
    tests::dialogs().answerInput(u"103"_s);
    w.LocalizaPedido1->trigger();
    tests::dialogs().take();
    // The new period reaches 30 days to each side of the order's date: 10/02 less 30 days is
    // 11/01, plus 30 days is 12/03.
    QCOMPARE(w.D1->typed(), u"11/01/2026"_s);
    QCOMPARE(w.D2->typed(), u"12/03/2026"_s);
    QVERIFY(w.pesquisa->button(sales::DeliveryListWindow::OrderDate)->isChecked());
    QCOMPARE(w.qryLista->FieldByName(u"numped"_s).AsInteger(), 103);
    // The highlighted row of the grid must be the query's row, or the clerk would see one order
    // marked and act on another.
    QCOMPARE(w.DBGrid1->currentIndex().row(), w.qryLista->currentRow());
}

void tst_Entregas::periodThatIsNoDateIsToldPlainly()
{
    seedDeliveries();
    TfrmRelControlePedido w;
    // Counted before the period is cleared, since the failed search must leave the rows of the
    // last good one in place.
    const int rows = int(gridRows(w.DBGrid1).size());
    w.D1->clear();
    tests::dialogs().answer(Button::Ok);
    w.btnPesquisar->click();
    const auto boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    // A cleared date box still holds the blanks and slashes of its mask, and the message quotes
    // them as they are.
    QCOMPARE(boxes[0].text,
             u"'  /  /    ' não é uma data válida. Informe o período no formato DD/MM/AAAA."_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), rows);
}

void tst_Entregas::printedDeliveryDates()
{
    seedDeliveries();
    TfrmRelDtEntrega w;
    chooseSalesperson(w, 6);
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    // The whole page is compared, positions included, so moving a column or changing a text fails
    // here. Salesperson 6 leaves 102 and 105: 250 + 40 = 290, two orders. 105 has no expected or
    // delivery date, so those cells print nothing, and its customer's name is cut to 30
    // characters.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  16+1..79+9       8  Relatorio de Entrega Diaria\n"
        u"01  89+2..96       128  Pagina 1 de 1\n"
        u"02  1..16+8         65  Vendedor(a): BRUNO COSTA\n"
        u"02  31..65          32  Dt. Pedido: 14/02/2026 a 16/03/2026\n"
        u"02  85+6..96       128  Impresso por: MARIA\n"
        u"03  42..54          33  Filtro: Todos\n"
        u"03  77+8..96       128  Impresso em: 16/03/2026 10:30:00\n"
        u"04  1..5+6          64  Previsao\n"
        u"04  10..16          64  Dt. Pedido\n"
        u"04  20..23+9        64  Entrega\n"
        u"04  30..30+4        64  TP\n"
        u"04  33..36+2        64  Pedido\n"
        u"04  43..46+9        64  Cliente\n"
        u"04  80..86+7        64  Vl. Entrada\n"
        u"04  90..92+5        64  Valor\n"
        u"05  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"06  1..7            64  20/03/2026\n"
        u"06  10..16          64  05/03/2026\n"
        u"06  20..26          64  12/03/2026\n"
        u"06  30..29+7        64  V\n"
        u"06  33..34+1        64  102\n"
        u"06  43..51+1        64  MARIA PEREIRA\n"
        u"06  82+8..85+3      64  50,00\n"
        u"06  92+1..95+3      64  250,00\n"
        u"07  10..16          64  08/03/2026\n"
        u"07  30..29+7        64  E\n"
        u"07  33..34+1        64  105\n"
        u"07  43..63          64  ANTONIO LIMA DE OLIVEIRA SOBRI\n"
        u"07  83+5..85+3      64  0,00\n"
        u"07  92+8..95+3      64  40,00\n"
        u"08  1..7            33  Resumo:\n"
        u"10  1..11           32  Quantidade:\n"
        u"10  30..31          32  02\n"
        u"11  1..11           32  Total.....:\n"
        u"11  33..38          32  290,00\n"));
    // By expected delivery date the period is not printed.
    w.CheckBox1->click();
    // The click above switched the salesperson filter off again, so the heading must lose the
    // "Vendedor(a)" line as well as the period.
    w.pesquisa->button(sales::DeliveryListWindow::ExpectedDate)->click();
    const QString byExpected = tests::previewedPaper([&] { w.btnImprimir->click(); });
    QVERIFY(!byExpected.contains(u"Prev. Entrega"_s));
    QVERIFY(!byExpected.contains(u"14/02/2026 a"_s));
    QVERIFY(!byExpected.contains(u"Vendedor(a)"_s));
    QVERIFY(byExpected.contains(u"Filtro: Todos"_s));
}

// Not billed (1000), billed and waiting to be split (0), split with open
// installments (the sum of their numbers); the cheque and card species
// counted only when asked.
void seedControl()
{
    seedPeople();
    // Not billed: the stored down payment counts, leaving 100 - 30 = 70 to pay.
    addOrder({201, 10, 5, march(1), {}, {}, {}, 100, 30});
    addOrder({202, 11, 6, march(2), march(3), {}, {}, 250});
    // Two open amounts not yet split, 200 + 50, which make up the full 250 still owed.
    addInstallment(202, 0, 200, 0);
    addInstallment(202, 0, 50, 0);
    // One installment paid, one open in cash and one open in a cheque. The balance is 100 with
    // cheques left out and 200 with them; what is left of the 300 shows as paid in.
    addOrder({203, 12, 5, march(3), march(3), {}, {}, 300});
    addInstallment(203, 1, 100, 1, march(10));
    addInstallment(203, 2, 100, 1);
    addInstallment(203, 3, 100, 2);
    // Open in cash for 120 and on a card for 80, so the balance is 120 without cards and 200 with
    // them.
    addOrder({204, 10, 6, march(4), march(4), {}, {}, 200});
    addInstallment(204, 1, 120, 1);
    addInstallment(204, 2, 80, 3);
    // Its single installment is settled, so nothing is owed and the order is in neither form of
    // the list.
    addOrder({205, 10, 5, march(5), march(5), {}, {}, 90});
    addInstallment(205, 1, 90, 1, march(6));
    addOrder({206, 11, 5, march(6), {}, {}, march(7), 60});
    // Owed only in an own cheque ('CP'), which the cheques and cards are left out with.
    addOrder({207, 12, 6, march(7), march(7), {}, {}, 70});
    addInstallment(207, 1, 70, 4);
}

void tst_Entregas::controlListKinds()
{
    seedControl();
    TfrmRelControlePedido w;
    // Checked means that cheques and cards are left out, so the first rows compared below exclude
    // them.
    QVERIFY(w.CheckBox2->isChecked());
    QCOMPARE(gridTitles(w.DBGrid1),
             (QStringList{u"Pedido"_s, u"Data"_s, u"Entrega"_s, u"Fatura"_s, u"Entrada"_s,
                          u"Valor"_s, u"Saldo"_s, u"Cliente"_s, u"Fantasia"_s, u"Vendedor"_s}));
    // For a split order the "Entrada" column is the value less the open installments counted: 203
    // gives 300 - 100 = 200 though no down payment is stored. 205 is missing because it is
    // settled, 207 because it is owed only in a cheque.
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{
                 u"201|01/03/2026|||30,00|100,00|70,00|JOSE DAS COUVES|MERCADINHO JOSE|ANA"_s,
                 u"202|02/03/2026||03/03/2026|0,00|250,00|250,00|MARIA PEREIRA||BRUNO COSTA"_s,
                 u"203|03/03/2026||03/03/2026|200,00|300,00|100,00|"
                 u"ANTONIO LIMA DE OLIVEIRA SOBRINHO NETO||ANA"_s,
                 u"204|04/03/2026||04/03/2026|80,00|200,00|120,00|JOSE DAS COUVES|"
                 u"MERCADINHO JOSE|BRUNO COSTA"_s,
                 u"206|06/03/2026|07/03/2026||0,00|60,00|60,00|MARIA PEREIRA||ANA"_s}));
    // With cheques and cards: both open installments of 204 count once
    // each, its net value once; 207, owed in an own cheque, is listed.
    w.CheckBox2->click();
    const QStringList all = gridRows(w.DBGrid1);
    QCOMPARE(all.size(), 6);
    // Sections 4 to 6 are Entrada, Valor and Saldo. For 203 the cheque now counts as owed: 300 -
    // 200 = 100.
    QCOMPARE(all[2].section(u'|', 4, 6), u"100,00|300,00|200,00"_s);
    QCOMPARE(all[3].section(u'|', 4, 6), u"0,00|200,00|200,00"_s);
    QCOMPARE(all[5].section(u'|', 0, 0) + u'|' + all[5].section(u'|', 4, 6), u"207|0,00|70,00|70,00"_s);
    // Customer and salesperson filters reach every kind.
    type(w.edtPendetes, u"jose"_s);
    // Unlike the delivery dates list, this one finds customer 10 by name even though there is a
    // trade name. 205 belongs to the same customer but is settled.
    QCOMPARE(orders(w.DBGrid1, 0), (QStringList{u"201"_s, u"204"_s}));
    chooseSalesperson(w, 5);
    // The salesperson filter adds to the customer filter: 204 was sold by employee 6, which leaves
    // 201.
    QCOMPARE(orders(w.DBGrid1, 0), (QStringList{u"201"_s}));
}

void tst_Entregas::controlListColours_data()
{
    // "parcela" is the sum of the open installment numbers, with 1000 for an order not billed and
    // 0 for one billed but not split.
    QTest::addColumn<int>("parcela");
    QTest::addColumn<bool>("delivered");
    QTest::addColumn<double>("entrada");
    QTest::addColumn<int>("colour");
    using C = sales::OrderControlColour;
    QTest::newRow("nao_faturado") << 1000 << false << 0.0 << int(C::Blue);
    QTest::newRow("faturado_sem_dividir") << 0 << false << 0.0 << int(C::Blue);
    QTest::newRow("dividido") << 3 << false << 0.0 << int(C::Red);
    QTest::newRow("entregue") << 3 << true << 0.0 << int(C::None);
    QTest::newRow("entregue_nao_faturado") << 1000 << true << 0.0 << int(C::None);
    // Money paid in is looked at first, then delivery, then billing: one cent is enough for green,
    // even on an order already delivered.
    QTest::newRow("entrada_vence_tudo") << 1000 << false << 0.01 << int(C::Green);
    QTest::newRow("entrada_mesmo_entregue") << 5 << true << 10.0 << int(C::Green);
}

void tst_Entregas::controlListColours()
{
    QFETCH(int, parcela);
    QFETCH(bool, delivered);
    QFETCH(double, entrada);
    QFETCH(int, colour);
    // The enum is compared as int because the data rows carry it that way.
    QCOMPARE(int(sales::orderControlColour(parcela, delivered, entrada)), colour);
}

void tst_Entregas::controlListFindsAndConfirms()
{
    seedControl();
    TfrmRelControlePedido w;
    const QAbstractItemModel *m = w.DBGrid1->model();
    // The rows are 201, 202, 203, 204 and 206. 204 is green through its calculated 80, with no
    // down payment stored; 202 is blue as billed but not split; 206 has no colour because it is
    // delivered and nothing was paid in.
    QCOMPARE(m->index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(),
             QColor(Qt::darkGreen));
    QCOMPARE(m->index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::blue));
    QCOMPARE(m->index(3, 0).data(Qt::ForegroundRole).value<QBrush>().color(),
             QColor(Qt::darkGreen));
    QVERIFY(!m->index(4, 0).data(Qt::ForegroundRole).isValid());

    tests::dialogs().answerInput(u"204"_s);
    w.LocalizarpeloNumerodoPedido1->trigger();
    QCOMPARE(w.qryLista->FieldByName(u"NumPed"_s).AsInteger(), 204);
    // An order that exists but is not listed leaves the cursor where it is.
    tests::dialogs().answerInput(u"205"_s);
    // 205 is in the database but settled, so this list does not hold it.
    w.LocalizarpeloNumerodoPedido1->trigger();
    QCOMPARE(w.qryLista->FieldByName(u"NumPed"_s).AsInteger(), 204);

    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answerInput(u"16/03/2026"_s);
    w.InformarDtEntrega1->trigger();
    tests::dialogs().take();
    QCOMPARE(tests::scalar(u"select concat_ws('|', DtEntrega, codfuncfechaos) from pedido "
                           u"where numped = 204"_s)
                 .toString(),
             u"2026-03-16|7"_s);
    // The list is read again after the confirmation: the cursor must still be on 204, and its
    // delivery column must already show the new date.
    QCOMPARE(w.qryLista->FieldByName(u"NumPed"_s).AsInteger(), 204);
    QCOMPARE(w.qryLista->FieldByName(u"entrega"_s).AsDate(), march(16));
}

void tst_Entregas::printedControlList()
{
    seedControl();
    TfrmRelControlePedido w;
    // Pending takes out 206, the one delivered order among those listed.
    w.filtro->button(sales::DeliveryListWindow::Pending)->click();
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    // The total adds up the balances, not the order values: 70 + 250 + 100 + 120 = 540 for four
    // orders. An order that was not billed or delivered prints nothing in that date's cell.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  16+1..79+9       8  Relatorio de Entrega Diaria\n"
        u"01  89+2..96       128  Pagina 1 de 1\n"
        u"02  31..65          32  Dt. Pedido: 14/02/2026 a 16/03/2026\n"
        u"02  85+6..96       128  Impresso por: MARIA\n"
        u"03  40..56          33  Filtro: Pendentes\n"
        u"03  77+8..96       128  Impresso em: 16/03/2026 10:30:00\n"
        u"04  1..6+3          64  Dt.Pedido\n"
        u"04  10..16          64  Dt.Entrega\n"
        u"04  20..25+3        64  Dt.Fatura\n"
        u"04  33..36+2        64  Pedido\n"
        u"04  43..46+9        64  Cliente\n"
        u"04  70..72+5        64  Valor\n"
        u"04  80..83+9        64  Entrada\n"
        u"04  90..92+5        64  Saldo\n"
        u"05  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"06  1..7            64  01/03/2026\n"
        u"06  33..34+1        64  201\n"
        u"06  43..52+5        64  JOSE DAS COUVES\n"
        u"06  72+1..75+3      64  100,00\n"
        u"06  82+8..85+3      64  30,00\n"
        u"06  92+8..95+3      64  70,00\n"
        u"07  1..7            64  02/03/2026\n"
        u"07  20..26          64  03/03/2026\n"
        u"07  33..34+1        64  202\n"
        u"07  43..51+1        64  MARIA PEREIRA\n"
        u"07  72+1..75+3      64  250,00\n"
        u"07  83+5..85+3      64  0,00\n"
        u"07  92+1..95+3      64  250,00\n"
        u"08  1..7            64  03/03/2026\n"
        u"08  20..26          64  03/03/2026\n"
        u"08  33..34+1        64  203\n"
        u"08  43..63          64  ANTONIO LIMA DE OLIVEIRA SOBRI\n"
        u"08  72+1..75+3      64  300,00\n"
        u"08  82+1..85+3      64  200,00\n"
        u"08  92+1..95+3      64  100,00\n"
        u"09  1..7            64  04/03/2026\n"
        u"09  20..26          64  04/03/2026\n"
        u"09  33..34+1        64  204\n"
        u"09  43..52+5        64  JOSE DAS COUVES\n"
        u"09  72+1..75+3      64  200,00\n"
        u"09  82+8..85+3      64  80,00\n"
        u"09  92+1..95+3      64  120,00\n"
        u"10  1..7            33  Resumo:\n"
        u"12  1..11           32  Quantidade:\n"
        u"12  30..31          32  04\n"
        u"13  1..11           32  Total.....:\n"
        u"13  33..38          32  540,00\n"));
}

void tst_Entregas::printSearchesTheTypedPeriod_data()
{
    // The flag picks the window, so both lists go through the same steps by way of their common
    // base class.
    QTest::addColumn<bool>("control");
    QTest::newRow("entregas") << false;
    QTest::newRow("controle") << true;
}

// A period typed after the last search: "Imprimir" prints the list of that
// period under its heading, not the rows last searched under another.
void tst_Entregas::printSearchesTheTypedPeriod()
{
    QFETCH(bool, control);
    seedDeliveries();
    std::unique_ptr<sales::DeliveryListWindow> w;
    if (control)
        w = std::make_unique<TfrmRelControlePedido>();
    else
        w = std::make_unique<TfrmRelDtEntrega>();
    w->show();
    QVERIFY(!w->qryLista->IsEmpty());
    // The order on the current row of the first search, which must not turn up on the page printed
    // for another period.
    const QString listed = w->qryLista->FieldByName(u"numped"_s).AsString();
    // Only the digits are typed, the mask having the slashes. 17/03 is one day after the default
    // period ends, and no seeded order was taken on it.
    type(w->D1, u"17032026"_s);
    type(w->D2, u"17032026"_s);
    const QString paper = tests::previewedPaper([&] { w->btnImprimir->click(); });
    QVERIFY2(paper.contains(u"17/03/2026 a 17/03/2026"_s), qPrintable(paper));
    // The two blanks before and the line end after make this match a printed cell that holds just
    // the order number, not the same digits inside a longer text.
    QVERIFY2(!paper.contains(u"  "_s + listed + u"\n"_s), qPrintable(paper));
    // Printing searched again, so the window's own list now follows the typed period too.
    QVERIFY(w->qryLista->IsEmpty());
}

// The moc output is included after this because the Q_OBJECT class is declared in a .cpp file;
// without it the test slots would have no meta-object code.
TARVELO_TEST_MAIN(tst_Entregas)
#include "tst_entregas.moc"
