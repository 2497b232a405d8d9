/*
 * Checks the order list window: which orders its filters, period, salesperson and limit let
 * through, the count and total shown with them, and what its menus, printing, editing and deleting
 * do with the current order. init() writes twelve orders and a login before each test, and a
 * window fills its list as it is built, so whatever its first list depends on must be set before
 * it is constructed. Tests read the list with listed() and pick the current order with locate().
 * Previews and child windows are met by handlers that must be registered before the click that
 * opens them. With the default filters the list holds orders 101 to 109, worth 4.500,00 together,
 * and many expected figures start from that.
 */
#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "app/tfrmmodelo.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/print/preview.h"
#include "platform/print/printjob.h"
#include "sales/orders/tfrmconsultapedidos.h"

#include <QButtonGroup>
#include <QScopeGuard>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>

#include <functional>

using platform::Button;

namespace {

// Counted orders of every kind the program writes, a withdrawn one, one of a
// distributor and one older than the list's default period.
void seedOrders()
{
    // Customer 2 is the only one with revenda 'S', which the default filter leaves out. The phones
    // cover the odd cases: an empty text and a '0' for customer 1, and a missing first phone for
    // customer 3. The accent and the apostrophe in customer 3's name serve the search and the
    // printed list.
    tests::exec(QStringLiteral(R"(
        insert into cadcliente (codcli, cliente, fantasia, revenda, tel1, tel2, tel3)
        values (1, 'ANA LIMA', 'ANA', 'N', '(11) 3333-4444', '', '0'),
               (2, 'BETO DISTRIBUIDOR', 'BETO', 'S', '(11) 5555-6666', null, null),
               (3, 'JOSÉ D''ÁVILA', 'ZE', 'N', null, '(12) 9999-0000', '(12) 8888-7777'))"));
    // Employees 7 and 8 have recebecomissao 'S' and are the two the salesperson box offers;
    // employee 1 has 'N' and is the login's own code in init(). Employee 8 has no Apelido, so the
    // titles must fall back on the full name.
    tests::exec(QStringLiteral(R"(
        insert into cadfunc (codfunc, nome, Apelido, recebecomissao)
        values (1, 'ADMINISTRADOR', null, 'N'), (7, 'MARIA BALCAO', 'MARIA', 'S'),
               (8, 'PEDRO EXTERNO', null, 'S'))"));
    // Orders 101 to 109 are worth 100 to 900, the last digit times a hundred, so a wrong total
    // points to the order that is missing or extra. Order 110 has Estatistica 'N', 111 belongs to
    // customer 2 and 112 dates from January, so each of the three drops out of the default list
    // for a different reason. Order 103 keeps tipopedido 'O' but has status 'V', which separates
    // code that goes by type from code that goes by status.
    tests::exec(QStringLiteral(R"(
        insert into pedido (numped, tipopedido, status, Estatistica, VENDABRUTO, codcli, codfunc,
                            dtpedido, dtfatura, vlliquido)
        values (101, 'O', 'O', 'S', 'N', 1, 7, '2026-03-10', null, 100),
               (102, 'O', 'O', 'S', 'S', 1, 8, '2026-03-10', null, 200),
               (103, 'O', 'V', 'S', 'N', 3, 7, '2026-03-11', '2026-03-12', 300),
               (104, 'V', 'V', 'S', 'N', 1, 7, '2026-03-12', null, 400),
               (105, 'I', 'V', 'S', 'N', 3, 8, '2026-03-12', null, 500),
               (106, 'E', 'V', 'S', 'N', 1, 8, '2026-03-13', '2026-03-13', 600),
               (107, 'P', 'V', 'S', 'N', 1, 7, '2026-03-13', null, 700),
               (108, 'S', 'S', 'S', 'N', 3, 7, '2026-03-14', null, 800),
               (109, 'V', 'V', 'S', 'N', 1, 8, '2026-03-16', '2026-03-16', 900),
               (110, 'V', 'V', 'N', 'N', 1, 7, '2026-03-16', null, 1000),
               (111, 'V', 'V', 'S', 'N', 2, 7, '2026-03-16', null, 1100),
               (112, 'O', 'O', 'S', 'N', 1, 7, '2026-01-05', null, 1200))"));
}

// Returns the order numbers in the order listed. It reads by row number and calls neither Next nor
// Locate, so the order a test has chosen stays the current one.
QStringList listed(const TfrmConsultaPedidos &w)
{
    QStringList numbers;
    for (int row = 0; row < w.qryEst->RecordCount(); ++row)
        numbers << w.qryEst->valueAt(row, w.qryEst->FieldByName(QStringLiteral("numped")).index()).toString();
    return numbers;
}

QStringList split(const char *numbers)
{
    return QString::fromLatin1(numbers).split(u' ', Qt::SkipEmptyParts);
}

// Makes the order the current one, which the window's actions then work on. The result is false
// when the filters or the limit keep the order out of the list.
bool locate(TfrmConsultaPedidos &w, int numped)
{
    return w.qryEst->Locate(QStringLiteral("numped"), numped);
}

// The title of the preview a click opens, and its paper.
struct Printed
{
    QString title;
    QString paper;
};

// Registers the preview's handler first and clicks afterwards, because the handler runs while the
// click is still waiting for the modal preview. Title and paper are copied out there, while the
// job is at hand. If no preview opens, both texts stay empty and the caller's comparison fails.
Printed printed(const std::function<void()> &click)
{
    Printed result;
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        const platform::PrintJob &job = tests::previewJob(d);
        result.title = job.title();
        result.paper = tests::paperText(job);
        return 0;
    });
    click();
    return result;
}

// Joins a menu's entries into one line, with "-" for a separator and " (off)" after a disabled
// entry. An expected text without " (off)" therefore also states that the entries are enabled.
QString actionNames(QMenu *menu)
{
    QStringList names;
    for (QAction *a : menu->actions())
        names << (a->isSeparator() ? QStringLiteral("-")
                                   : a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)")));
    return names.join(QStringLiteral(", "));
}

} // namespace

// Each test gets its own seeded orders and login from init(), so the tests may bill, reprice or
// delete orders without putting them back.
class TestConsultaPedidos : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void abreComOsPedidosDosUltimosDezDias();
    void filtros_data();
    void filtros();
    void semPeriodoComoUmaSoCondicao_data();
    void semPeriodoComoUmaSoCondicao();
    void vendedorVeSoOsSeus();
    void limiteNaoMudaAQuantidade();
    void listaLongaCortadaPeloLimite();
    void coresEMenusPorTipo();
    void imprimirPedidoPeloStatus_data();
    void imprimirPedidoPeloStatus();
    void relatorioDaLista();
    void relatorioDaListaEmPaginas();
    void prazoDePrestacaoGravaOTextoDigitado();
    void editarPedidoRecusa_data();
    void editarPedidoRecusa();
    void abreSituacaoECondicoesDoPedido();
    void termoPreVendaSoDePreVenda();
    void contagemETotalSeguemAsJanelasFilhas_data();
    void contagemETotalSeguemAsJanelasFilhas();
    void semPeriodoPorNomeLinhasInteirasETotaisQueSeguem();
    void excluirSoOPedidoComoListado();
};

void TestConsultaPedidos::init()
{
    tests::TestCase::init();
    tests::truncate({QStringLiteral("pedido"), QStringLiteral("pedidoitens"), QStringLiteral("cadcliente"),
                     QStringLiteral("cadfunc"), QStringLiteral("contasreceber")});
    // The orders must be in place before a test builds its window, since the window lists them
    // without being asked to search.
    seedOrders();
    CurrentLogin = QStringLiteral("JOAO");
    CurrentUserCode = QStringLiteral("1");
    CurrentProfileCode = QStringLiteral("1");
    // Employee 1 may look at all salespeople's orders. vendedorVeSoOsSeus sets 7 instead, which
    // ties the window to that employee.
    CurrentEmployeeCode = QStringLiteral("1");
}

void TestConsultaPedidos::cleanup()
{
    ClearLoginContext();
    tests::TestCase::cleanup();
}

// Pins down the state of a window nobody has touched, which the other tests take as their starting
// point. The period covers the ten days before 16 March, both ends included.
void TestConsultaPedidos::abreComOsPedidosDosUltimosDezDias()
{
    TfrmConsultaPedidos w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Consulta de Pedidos"));
    QCOMPARE(w.d1->typed(), QStringLiteral("06/03/2026"));
    QCOMPARE(w.d2->typed(), QStringLiteral("16/03/2026"));
    QVERIFY(w.CheckBox2->isChecked());
    QCOMPARE(w.SpinEdit1->value(), 30);
    // The checked ids stand for no restriction in the first three groups. In RadioGroup5Items, id
    // 1 means without distributors, 0 distributors only and 2 both, so order 111 is missing here
    // while its kind and date would fit.
    QCOMPARE(w.RadioGroup4Items->checkedId(), 4);
    QCOMPARE(w.RadioGroup3Items->checkedId(), 3);
    QCOMPARE(w.RadioGroup2Items->checkedId(), 2);
    QCOMPARE(w.RadioGroup5Items->checkedId(), 1);
    QVERIFY(!w.CheckBox1->isChecked());
    QVERIFY(!w.DBLookupComboBox1->isEnabled());
    // Every kind and status; not the withdrawn order, the distributor's or the old one.
    QCOMPARE(listed(w), split("109 108 107 106 105 104 103 102 101"));
    QCOMPARE(w.Label5->text(), QStringLiteral("A quantidade de pedidos é de: 9"));
    QCOMPARE(w.DBText1->text(), QStringLiteral("9"));
    QCOMPARE(w.DBText2->text(), QStringLiteral("4.500,00"));
    QVERIFY(!w.DBText2->isHidden());
    QCOMPARE(gridTitles(w.DBGrid1),
             QStringList({u"Pedido/OS"_qs, u"Dt.Pedido"_qs, u"Código"_qs, u"Cliente"_qs, u"Fantasia"_qs,
                          u"Valor"_qs, u"TEL 1"_qs, u"TEL 2"_qs, u"TEL 3"_qs}));
    // The phones appear as stored: the empty second one as nothing and the '0' of the third as it
    // is. The printed list treats them differently.
    QCOMPARE(gridRows(w.DBGrid1).first(),
             QStringLiteral("109|16/03/2026|1|ANA LIMA|ANA|900,00|(11) 3333-4444||0"));

    // The profile is changed before a second window is built; there the total is hidden, while the
    // first window, opened with profile 1, showed it.
    CurrentProfileCode = QStringLiteral("2");
    TfrmConsultaPedidos other;
    QVERIFY(other.DBText2->isHidden());
}

// Each row carries a function that makes one choice in a fresh window, the orders then expected
// and the two titles that describe the filters. As just one filter differs from the default each
// time, the expected list can be worked out from seedOrders() directly.
void TestConsultaPedidos::filtros_data()
{
    QTest::addColumn<std::function<void(TfrmConsultaPedidos &)>>("choose");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("kindTitle");
    QTest::addColumn<QString>("billingTitle");
    using W = TfrmConsultaPedidos;
    // Takes a pointer to the member that holds the button group, because no window exists yet
    // while the rows are being set up. The click happens later, on the window that filtros()
    // passes in.
    const auto radio = [](QButtonGroup *W::*group, int id) {
        return std::function<void(W &)>([group, id](W &w) { (w.*group)->button(id)->click(); });
    };
    // Typing alone is not taken as the search; the Enter key sent afterwards starts it.
    const auto text = [](const QString &typed) {
        return std::function<void(W &)>([typed](W &w) {
            type(w.Edit1, typed);
            QTest::keyClick(w.Edit1, Qt::Key_Return);
        });
    };
    // Kinds 0 and 1 are both tipopedido 'O' and are told apart by VENDABRUTO: 102 has 'S', 101 and
    // 103 have 'N'. Order 103 stays among the quotes although its status is already 'V'.
    QTest::newRow("orcamento_bruto") << radio(&W::RadioGroup4Items, 0) << "102" << "Orçamentos" << "TODOS";
    QTest::newRow("orcamento") << radio(&W::RadioGroup4Items, 1) << "103 101" << "Orçamentos" << "TODOS";
    QTest::newRow("venda_de_toda_tela") << radio(&W::RadioGroup4Items, 2) << "109 107 106 105 104"
                                        << "Vendas" << "TODOS";
    QTest::newRow("servico") << radio(&W::RadioGroup4Items, 3) << "108" << "Serviços" << "TODOS";
    QTest::newRow("interno") << radio(&W::RadioGroup3Items, 0) << "105" << "Todos" << "TODOS";
    QTest::newRow("externo") << radio(&W::RadioGroup3Items, 1) << "106" << "Todos" << "TODOS";
    QTest::newRow("pre_venda") << radio(&W::RadioGroup3Items, 2) << "107" << "Todos" << "TODOS";
    // An order counts as billed when it has a dtfatura, whatever its type: 103 is a quote by type
    // and is listed among the billed ones.
    QTest::newRow("faturados") << radio(&W::RadioGroup2Items, 0) << "109 106 103" << "Todos"
                               << "SOMENTE FATURADOS";
    QTest::newRow("nao_faturados") << radio(&W::RadioGroup2Items, 1) << "108 107 105 104 102 101" << "Todos"
                                   << "NÃO FATURADOS";
    QTest::newRow("somente_distribuidor") << radio(&W::RadioGroup5Items, 0) << "111" << "Todos" << "TODOS";
    QTest::newRow("todas_as_vendas") << radio(&W::RadioGroup5Items, 2)
                                     << "111 109 108 107 106 105 104 103 102 101" << "Todos" << "TODOS";
    QTest::newRow("nome") << text(QStringLiteral("lima")) << "109 107 106 104 102 101" << "Todos" << "TODOS";
    QTest::newRow("fantasia") << text(QStringLiteral("ZE")) << "108 105 103" << "Todos" << "TODOS";
    QTest::newRow("numero") << text(QStringLiteral("105")) << "105" << "Todos" << "TODOS";
    // The apostrophe belongs to the name searched for and must not disturb the statement; the
    // percent sign in the next row must be looked up as a character. If it worked as a wildcard,
    // that row would list all nine orders.
    QTest::newRow("apostrofo") << text(QStringLiteral("D'ÁVILA")) << "108 105 103" << "Todos" << "TODOS";
    QTest::newRow("percentual_so_ele") << text(QStringLiteral("%")) << "" << "Todos" << "TODOS";
    // Moving the start to 13 March keeps orders 106 and 107, dated that very day. Without a
    // period, order 112 of January joins the list.
    QTest::newRow("periodo") << std::function<void(W &)>([](W &w) { w.d1->setDate(QDate(2026, 3, 13)); })
                             << "109 108 107 106" << "Todos" << "TODOS";
    QTest::newRow("sem_periodo") << std::function<void(W &)>([](W &w) { w.CheckBox2->click(); })
                                 << "112 109 108 107 106 105 104 103 102 101" << "Todos" << "TODOS";
}

void TestConsultaPedidos::filtros()
{
    QFETCH(std::function<void(TfrmConsultaPedidos &)>, choose);
    QFETCH(QString, expected);
    QFETCH(QString, kindTitle);
    QFETCH(QString, billingTitle);
    TfrmConsultaPedidos w;
    w.show();
    choose(w);
    // Empty parts are skipped so that an expected "" becomes an empty list; a plain split would
    // give a list with one empty text.
    QCOMPARE(listed(w), expected.split(u' ', Qt::SkipEmptyParts));
    QCOMPARE(w.kindTitle(), kindTitle);
    QCOMPARE(w.billingTitle(), billingTitle);
    // The date boxes can be used only while the period box is ticked.
    QCOMPARE(w.d1->isEnabled(), w.CheckBox2->isChecked());
}

// Without a period the typed text is looked up by name and by number
// separately; the list, its count and its total stay those of the one
// condition across both: no order twice when its customer's name holds its
// number, none lost when the customer has no trade name. Within a period or
// without, the list shows the highest numbers up to its limit while the count
// and total cover every order found, whether the orders are read once (a
// limit) or twice (no limit, or a very long one).
void TestConsultaPedidos::semPeriodoComoUmaSoCondicao_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("billedOnly");
    QTest::addColumn<bool>("period");
    QTest::addColumn<int>("limit");
    // The texts aim at where the two lookups meet. "113" is both an order number and part of the
    // name LOJA 113, "caio 105" matches no name but holds the number of an order, "50%" and "_"
    // contain wildcard characters that also stand in a customer's name, and "zzz" finds nothing.
    // Each text runs with and without the billed filter and the period, 68 rows in all.
    for (const char *typed : {"", "lima", "ze", "jose", "D'ÁVILA", "113", "114", "115", "11", "1", "0", "50%",
                              "_", "%", "caio 105", "LOJA 113", "zzz"}) {
        QTest::newRow(*typed ? typed : "vazio") << QString::fromUtf8(typed) << false << false << 30;
        QTest::newRow(QByteArray(QByteArray(typed) + " faturados").constData())
            << QString::fromUtf8(typed) << true << false << 30;
        QTest::newRow(QByteArray(QByteArray(typed) + " periodo").constData())
            << QString::fromUtf8(typed) << false << true << 30;
        QTest::newRow(QByteArray(QByteArray(typed) + " periodo faturados").constData())
            << QString::fromUtf8(typed) << true << true << 30;
    }
    // 0 means no limit and 20000 is far above the number of orders, so both list everything found,
    // while 1 and 2 cut the list where there is more. These 24 rows come on top of those above.
    for (const int limit : {1, 2, 0, 20000}) {
        for (const bool period : {false, true}) {
            for (const char *typed : {"", "lima", "11"}) {
                QTest::newRow(QStringLiteral("%1 %2 limite %3")
                                  .arg(QString::fromUtf8(*typed ? typed : "vazio"),
                                       period ? QStringLiteral("periodo") : QStringLiteral("sem periodo"))
                                  .arg(limit)
                                  .toUtf8()
                                  .constData())
                    << QString::fromUtf8(typed) << false << period << limit;
            }
        }
    }
}

// Works out the expected rows, count and total with one plain condition on the database, then
// makes the same choices in the window and compares. Typing "113" without a period, for example,
// finds order 113 by name and by number and order 115 by name only: the list must be 115, 113, the
// count 2 and the total 40,50, with 113 counted once.
void TestConsultaPedidos::semPeriodoComoUmaSoCondicao()
{
    QFETCH(QString, typed);
    QFETCH(bool, billedOnly);
    QFETCH(bool, period);
    QFETCH(int, limit);
    // Customer 4 has no trade name, customer 5 has wildcard characters in the name, and customer 6
    // has neither name. A null never satisfies a like, so customer 6's order can only turn up by
    // its number or when nothing is typed.
    tests::exec(QStringLiteral(R"(
        insert into cadcliente (codcli, cliente, fantasia, revenda)
        values (4, 'LOJA 113', null, 'N'), (5, 'CAIO 50%_', null, 'N'), (6, null, null, 'N'))"));
    tests::exec(QStringLiteral(R"(
        insert into pedido (numped, tipopedido, status, Estatistica, VENDABRUTO, codcli, codfunc,
                            dtpedido, dtfatura, vlliquido)
        values (113, 'V', 'V', 'S', 'N', 4, 7, '2025-06-01', '2025-06-01', 10.5),
               (114, 'V', 'V', 'S', 'N', 5, 7, '2025-06-02', null, 20.25),
               (115, 'V', 'V', 'S', 'N', 4, 7, '2025-06-03', null, 30),
               (116, 'V', 'V', 'S', 'N', 6, 7, '2025-06-04', null, 5))"));
    // Both ends fall on days that have orders, 114 on the first and 106 and 107 on the last, so an
    // end left out of the range would show. Order 113, a day earlier, must drop out.
    const QDate from(2025, 6, 2), to(2026, 3, 13);
    const QString condition = QStringLiteral(R"(
        from pedido join cadcliente on cadcliente.codcli = pedido.codcli
        where pedido.Estatistica = 'S' %1 %2 %3)")
                                  .arg(billedOnly ? QStringLiteral("and pedido.dtfatura is not null") : QString(),
                                       period ? QStringLiteral("and pedido.dtpedido between ? and ?") : QString(),
                                       // Nothing typed, no condition: a customer without a name is listed too.
                                       typed.isEmpty() ? QString()
                                                       : QStringLiteral("and (cadcliente.cliente like ? or "
                                                                        "cadcliente.fantasia like ? or "
                                                                        "pedido.numped = ?)"));
    // The values go in the order of the question marks: the two dates first, then the text for
    // each name and the number. A part left out of the condition must leave its values out too.
    QVariantList values;
    if (period)
        values << from << to;
    if (!typed.isEmpty())
        values << platform::likeContains(typed) << platform::likeContains(typed) << TfrmModelo::DigitsOnly(typed);
    // With nothing found, group_concat gives null, which becomes an empty text and then an empty
    // list. Sorting by falling number matches the order of the window's list.
    QStringList rows =
        tests::scalar(u"select group_concat(pedido.numped order by pedido.numped desc separator ' ') " + condition,
                      values)
            .toString()
            .split(u' ', Qt::SkipEmptyParts);
    const QString count = tests::scalar(u"select count(*) " + condition, values).toString();
    // The limit shortens only the expected rows; the count and the total below are taken over
    // everything the condition finds.
    if (limit > 0)
        rows = rows.mid(0, limit);

    TfrmConsultaPedidos w;
    w.show();
    w.SpinEdit1->setValue(limit);
    w.RadioGroup2Items->button(billedOnly ? 0 : 2)->click();
    // Distributors are let in, as the condition above does not look at revenda; the window's
    // default would leave out order 111.
    w.RadioGroup5Items->button(2)->click();
    if (period) {
        w.d1->setDate(from);
        w.d2->setDate(to);
    } else {
        // The period box is ticked in a new window, so one click takes the period away.
        w.CheckBox2->click();
    }
    QCOMPARE(w.CheckBox2->isChecked(), period);
    type(w.Edit1, typed);
    QTest::keyClick(w.Edit1, Qt::Key_Return);
    QCOMPARE(listed(w), rows);
    QCOMPARE(w.DBText1->text(), count);
    // ifnull turns the null sum of an empty result into 0, shown as 0,00. The Brazilian format
    // puts a point between thousands and a comma before the two decimals.
    QCOMPARE(w.DBText2->text(),
             QLocale(QLocale::Portuguese, QLocale::Brazil)
                 .toString(tests::scalar(u"select ifnull(sum(pedido.vlliquido), 0) " + condition, values).toDouble(),
                           'f', 2));
}

// With employee 7 logged in, the salesperson box is ticked and cannot be changed, it offers one
// name, and the list keeps the orders with codfunc 7. Employee 1 gets a free choice between two
// names, and clearing the tick brings back all nine orders.
void TestConsultaPedidos::vendedorVeSoOsSeus()
{
    CurrentEmployeeCode = QStringLiteral("7");
    TfrmConsultaPedidos w;
    QVERIFY(w.CheckBox1->isChecked());
    QVERIFY(!w.CheckBox1->isEnabled());
    QVERIFY(!w.DBLookupComboBox1->isEnabled());
    QCOMPARE(w.DBLookupComboBox1->count(), 1);
    QCOMPARE(w.DBText3->text(), QStringLiteral("MARIA"));
    QCOMPARE(w.salespersonTitle(), QStringLiteral("MARIA"));
    QCOMPARE(listed(w), split("108 107 104 103 101"));

    // Anyone else chooses the salesperson.
    CurrentEmployeeCode = QStringLiteral("1");
    TfrmConsultaPedidos other;
    other.show();
    QCOMPARE(other.DBLookupComboBox1->count(), 2);
    other.CheckBox1->click();
    QVERIFY(other.DBLookupComboBox1->isEnabled());
    other.DBLookupComboBox1->setCurrentIndex(other.DBLookupComboBox1->findText(QStringLiteral("PEDRO EXTERNO")));
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice made by the
    // user, so the signal is sent by hand to make the window search.
    Q_EMIT other.DBLookupComboBox1->activated(other.DBLookupComboBox1->currentIndex());
    QCOMPARE(listed(other), split("109 106 105 102"));
    QCOMPARE(other.salespersonTitle(), QStringLiteral("PEDRO EXTERNO"));
    other.CheckBox1->click();
    QCOMPARE(listed(other).size(), 9);
    QCOMPARE(other.salespersonTitle(), QStringLiteral("TODOS"));
}

// Two figures look alike but differ: Label5 counts the rows listed, 2 with this limit, while
// DBText1 counts the orders found, still 9. A limit of 0 lists them all.
void TestConsultaPedidos::limiteNaoMudaAQuantidade()
{
    TfrmConsultaPedidos w;
    w.SpinEdit1->setValue(2);
    QCOMPARE(listed(w), split("109 108"));
    QCOMPARE(w.DBText1->text(), QStringLiteral("9"));
    QCOMPARE(w.Label5->text(), QStringLiteral("A quantidade de pedidos é de: 2"));
    w.SpinEdit1->setValue(0);
    QCOMPARE(listed(w).size(), 9);
}

// Past some thousands of orders the list reads its rows and its totals
// apart; the count and total still cover the orders the limit leaves out.
void TestConsultaPedidos::listaLongaCortadaPeloLimite()
{
    // Ten thousand orders through the sales totals' triggers, written and
    // taken away again: on a busy machine either outlasts the interactive
    // limit of a statement.
    const auto dropOrders = qScopeGuard([] {
        platform::LongJob longJob;
        tests::exec(QStringLiteral("delete from pedido where numped > 1000"));
    });
    {
        platform::LongJob longJob;
        // Five copies of the ten digits make the numbers 1 to 100000, of which the first 10010 are
        // used, giving orders 1001 to 11010. The customer is 1 for an even i and 3 for an odd one,
        // never distributor 2, so the default filter keeps them all. The value i / 4 gives the
        // total decimals to carry.
        tests::exec(QStringLiteral(R"(
        insert into pedido (numped, tipopedido, status, Estatistica, VENDABRUTO, codcli, codfunc,
                            dtpedido, dtfatura, vlliquido)
        with d (i) as (select 0 union all select 1 union all select 2 union all select 3 union all select 4
                       union all select 5 union all select 6 union all select 7 union all select 8
                       union all select 9),
             n (i) as (select 1 + a.i + 10 * b.i + 100 * c.i + 1000 * e.i + 10000 * f.i
                       from d a, d b, d c, d e, d f)
        select 1000 + i, 'V', 'V', 'S', 'N', 1 + 2 * (i % 2), 7, '2026-03-15', null, i / 4
        from n
        where i <= 10010)"));
    }
    TfrmConsultaPedidos w;
    // With the nine seeded orders 10019 are found, so this limit leaves out 14. The highest
    // numbers stay: from 11010 down, 10005 rows end at 1006, and 1001 to 1005 and 101 to 109 are
    // missing from the list but not from the total.
    w.SpinEdit1->setValue(10005);
    const QStringList shown = listed(w);
    QCOMPARE(shown.size(), 10005);
    QCOMPARE(shown.first(), QStringLiteral("11010"));
    QCOMPARE(shown.last(), QStringLiteral("1006"));
    QCOMPARE(w.DBText1->text(), QStringLiteral("10019"));
    // 4,500.00 of the seeded orders and 10,010 * 10,011 / 8 of the new ones.
    QCOMPARE(w.DBText2->text(), QStringLiteral("12.530.763,75"));
}

void TestConsultaPedidos::coresEMenusPorTipo()
{
    TfrmConsultaPedidos w;
    // Gives the text and background colour of an order's first cell. RecNo() counts from 1 and the
    // model's rows from 0, hence the subtraction. "-" means that the model sets no background.
    const auto colours = [&](int numped) {
        locate(w, numped);
        const QModelIndex cell = w.DBGrid1->model()->index(w.qryEst->RecNo() - 1, 0);
        const QColor text = cell.data(Qt::ForegroundRole).value<QBrush>().color();
        const QVariant background = cell.data(Qt::BackgroundRole);
        return QStringLiteral("%1 %2").arg(text.name(), background.isValid()
                                                            ? background.value<QBrush>().color().name()
                                                            : QStringLiteral("-"));
    };
    QCOMPARE(colours(101), QStringLiteral("#ff0000 -"));       // quote
    QCOMPARE(colours(103), QStringLiteral("#ff0000 #c0c0c0")); // a quote turned into a billed sale
    QCOMPARE(colours(104), QStringLiteral("#0000ff -"));       // sales of every screen
    QCOMPARE(colours(107), QStringLiteral("#0000ff -"));
    QCOMPARE(colours(108), QStringLiteral("#008000 -"));       // service order

    // The menu follows the order's type; the empty type of a list without a current order gets the
    // general menu, PopupMenu1.
    QCOMPARE(w.menuFor(QStringLiteral("O")), w.PopupMenu3);
    QCOMPARE(w.menuFor(QStringLiteral("V")), w.PopupMenu4);
    QCOMPARE(w.menuFor(QStringLiteral("E")), w.PopupMenu4);
    QCOMPARE(w.menuFor(QStringLiteral("S")), w.PopupMenu2);
    QCOMPARE(w.menuFor(QString()), w.PopupMenu1);
    QCOMPARE(actionNames(w.PopupMenu1),
             QStringLiteral("Imprimir Orçamento, Imprimir Vendas, Imprimir Serviços, -, Excluir"));
    QCOMPARE(actionNames(w.PopupMenu3),
             QStringLiteral("Imprimir Orçamento, Imprimir Orçamento Com Foto, Tornar Venda, Gerar Excel, "
                            "Imprimir Orçamento com Mark Up do Cliente, Imprimir Mostruário, -, Excluir"));
    QCOMPARE(actionNames(w.PopupMenu4), QStringLiteral("Imprimir Vendas, Imprimir Vendas Com Foto, -, Excluir"));
    QCOMPARE(actionNames(w.PopupMenu2), QStringLiteral("Imprimir Serviços, Consulta Situação O.S, -, Excluir"));
}

// The status decides which form is printed, not the type: 101 and 103 are both of type 'O', but
// 103 has status 'V' and prints as a sale.
void TestConsultaPedidos::imprimirPedidoPeloStatus_data()
{
    QTest::addColumn<int>("numped");
    QTest::addColumn<QString>("title");
    QTest::newRow("orcamento") << 101 << "Orçamento";
    QTest::newRow("orcamento_que_virou_venda") << 103 << "Vendas";
    QTest::newRow("venda") << 105 << "Vendas";
    QTest::newRow("servico") << 108 << "Servicos";
}

void TestConsultaPedidos::imprimirPedidoPeloStatus()
{
    QFETCH(int, numped);
    QFETCH(QString, title);
    TfrmConsultaPedidos w;
    w.show();
    QVERIFY(locate(w, numped));
    // The button and the Enter key in the grid must lead to the same form, so the preview is
    // opened once by each.
    QCOMPARE(printed([&] { w.btnImp->click(); }).title, title);
    QCOMPARE(printed([&] { QTest::keyClick(w.DBGrid1, Qt::Key_Return); }).title, title);
}

// The limit is set to 3 while five sales match. The report must still print all five, with the
// total 900 + 700 + 600 + 500 + 400 = 3.100,00, so it does not simply copy the rows on the screen.
void TestConsultaPedidos::relatorioDaLista()
{
    TfrmConsultaPedidos w;
    w.show();
    w.SpinEdit1->setValue(3);
    w.RadioGroup4Items->button(2)->click();
    const Printed report = printed([&] { w.btnImprimir->click(); });
    QCOMPARE(report.title, QStringLiteral("Relação de Pedidos"));
    // Customer 3's name is printed without its accent, and with no first phone the line starts at
    // the second and goes on with the third. For customer 1 only the first phone appears; neither
    // the empty one nor the '0' is printed.
    QCOMPARE(report.paper, QString::fromUtf16(u"== página 1 de 1 ==\n"
                                              u"01  34+3..105+3      8  Relacao de Pedidos\n"
                                              u"01  117+4..140      32  Pagina: 1 de 1\n"
                                              u"02  43+5..96+1      32  Periodo: 06/03/2026 a 16/03/2026\n"
                                              u"02  123..140       128  Impresso por: JOAO\n"
                                              u"03  52+1..87+5      32  Tipo de Pedido: Vendas\n"
                                              u"03  109..140       128  Impresso em: 16/03/2026 10:30:00\n"
                                              u"04  53..87          32  Tipo de Fatura: TODOS\n"
                                              u"05  58..82          33  Vendedor: TODOS\n"
                                              u"07  1..4+4          65  DATA\n"
                                              u"07  15..21          65  PEDIDO\n"
                                              u"07  25..31          65  CODIGO\n"
                                              u"07  35..42+1        65  CLIENTE\n"
                                              u"07  75..83+2        65  TELEFONE\n"
                                              u"07  135+1..140      65  VALOR\n"
                                              u"08  1..140         128  --------------------------------------------------------------------------------------------------------------------------------------------\n"
                                              u"09  1..11+4         64  16/03/2026\n"
                                              u"09  15..17+3        64  109\n"
                                              u"09  25..25+1        64  1\n"
                                              u"09  35..43+2        64  ANA LIMA\n"
                                              u"09  76+1..91+3      64  (11) 3333-4444\n"
                                              u"09  134..140        64  900,00\n"
                                              u"10  1..11+4         64  13/03/2026\n"
                                              u"10  15..17+3        64  107\n"
                                              u"10  25..25+1        64  1\n"
                                              u"10  35..43+2        64  ANA LIMA\n"
                                              u"10  76+1..91+3      64  (11) 3333-4444\n"
                                              u"10  134..140        64  700,00\n"
                                              u"11  1..11+4         64  13/03/2026\n"
                                              u"11  15..17+3        64  106\n"
                                              u"11  25..25+1        64  1\n"
                                              u"11  35..43+2        64  ANA LIMA\n"
                                              u"11  76+1..91+3      64  (11) 3333-4444\n"
                                              u"11  134..140        64  600,00\n"
                                              u"12  1..11+4         64  12/03/2026\n"
                                              u"12  15..17+3        64  105\n"
                                              u"12  25..25+1        64  3\n"
                                              u"12  35..48          64  JOSE D'AVILA\n"
                                              u"12  76+1..109       64  (12) 9999-0000 (12) 8888-7777\n"
                                              u"12  134..140        64  500,00\n"
                                              u"13  1..11+4         64  12/03/2026\n"
                                              u"13  15..17+3        64  104\n"
                                              u"13  25..25+1        64  1\n"
                                              u"13  35..43+2        64  ANA LIMA\n"
                                              u"13  76+1..91+3      64  (11) 3333-4444\n"
                                              u"13  134..140        64  400,00\n"
                                              u"14  1..140         128  --------------------------------------------------------------------------------------------------------------------------------------------\n"
                                              u"15  1..16+2         65  QUANTIDADE: 05\n"
                                              u"15  123+3..140      65  TOTAL: 3.100,00\n"));
    // Afterwards the list shows fifty orders at most.
    QCOMPARE(w.SpinEdit1->value(), 50);
    QCOMPARE(listed(w).size(), 5);
}

// A long list runs on pages of 66 lines: the rows stop after line 63 and go
// on from line 9 of the next page.
void TestConsultaPedidos::relatorioDaListaEmPaginas()
{
    QStringList orders;
    for (int i = 0; i < 60; ++i)
        orders << QStringLiteral("(%1, 'V', 'V', 'S', 'N', 1, 7, '2026-03-15', null, 10)").arg(300 + i);
    tests::exec(QStringLiteral("insert into pedido (numped, tipopedido, status, Estatistica, VENDABRUTO, "
                               "codcli, codfunc, dtpedido, dtfatura, vlliquido) values ") +
                orders.join(u','));
    TfrmConsultaPedidos w;
    w.show();
    w.SpinEdit1->setValue(3);
    w.RadioGroup4Items->button(2)->click();
    const Printed report = printed([&] { w.btnImprimir->click(); });
    // Each page of the paper text starts with this heading, so splitting on it gives one text per
    // page.
    const QStringList pages = report.paper.split(QStringLiteral("== página "), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    // "1..11+4" is the place of the date column, so the text looked for is an order's row on that
    // very line. On failure the end of the page is printed to show where the rows really stopped.
    QVERIFY2(pages[0].contains(QStringLiteral("\n63  1..11+4")), qPrintable(pages[0].right(400)));
    QVERIFY2(!pages[0].contains(QStringLiteral("\n64  ")), qPrintable(pages[0].right(400)));
    QVERIFY2(pages[1].contains(QStringLiteral("\n09  1..11+4")), qPrintable(pages[1].left(1600)));
    QVERIFY(pages[1].contains(QStringLiteral("QUANTIDADE: 65")));
}

// The typed text holds quotes and reads like a further assignment. It must be stored character by
// character as the deadline, with vlliquido still 400.
void TestConsultaPedidos::prazoDePrestacaoGravaOTextoDigitado()
{
    TfrmConsultaPedidos w;
    QVERIFY(locate(w, 104));
    tests::dialogs().answerInput(QStringLiteral("30 DIAS', vlliquido = '0"));
    w.AlterarPrazoPrestacaoContas();
    QCOMPARE(tests::scalar(QStringLiteral("select concat(PrazoEntrega, '|', vlliquido) from pedido where numped = 104"))
                 .toString(),
             QStringLiteral("30 DIAS', vlliquido = '0|400"));
    // A null answer must leave the deadline stored before as it is.
    tests::dialogs().answerInput(QString());
    w.AlterarPrazoPrestacaoContas();
    QCOMPARE(tests::scalar(QStringLiteral("select PrazoEntrega from pedido where numped = 104")).toString(),
             QStringLiteral("30 DIAS', vlliquido = '0"));
}

// The last column holds either the message that refuses the edit or, for the accepted rows, the
// class name of the window that opens. Order 107 appears twice: it can be edited only while it has
// an open title in contasreceber, that is, one with acertado 'N'.
void TestConsultaPedidos::editarPedidoRecusa_data()
{
    QTest::addColumn<int>("numped");
    QTest::addColumn<bool>("pendingTitle");
    QTest::addColumn<QString>("message");
    QTest::newRow("faturado") << 103 << false
                              << "Este pedido não pode ser editado pelo fato de já ter sido faturado.";
    QTest::newRow("externo") << 106 << false
                             << "Este pedido não pode ser editado pelo fato de ser um pedido externo.";
    QTest::newRow("pre_venda_acertada") << 107 << false
                                        << "Este pedido já está acertado, não pode mais ser alterado.";
    // Accepted: the edit window opens on the order.
    QTest::newRow("pre_venda_pendente") << 107 << true << "TfrmEdicaoPedidoVenda";
    QTest::newRow("venda_aberta") << 104 << false << "TfrmEdicaoPedidoVenda";
}

void TestConsultaPedidos::editarPedidoRecusa()
{
    QFETCH(int, numped);
    QFETCH(bool, pendingTitle);
    QFETCH(QString, message);
    // Order 106 is seeded as billed. Without a billing date, being an external order is what
    // remains to refuse it for.
    tests::exec(QStringLiteral("update pedido set dtfatura = null where numped = 106"));
    if (pendingTitle) {
        tests::exec(QStringLiteral(R"(
            insert into contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado)
            values (?, 1, '0', 700, '2026-03-13', 'N'))"), {numped});
    }
    TfrmConsultaPedidos w;
    QVERIFY(locate(w, numped));
    QString opened;
    // A message that starts with "Tfrm" names a window, so a handler is set for it; otherwise the
    // refusal is a message box that needs an Ok.
    if (message.startsWith(u"Tfrm")) {
        tests::dialogs().onModal(message, [&](QDialog *d) {
            opened = child<QLabel>(d, "Label8")->text();
            return 0;
        });
    } else {
        tests::dialogs().answer(Button::Ok);
    }
    w.EditarPedido();
    QStringList shownNow;
    for (const tests::RecordedDialog &d : tests::dialogs().take())
        shownNow << d.text;
    // A window that opened is recorded under its class name, which lets one comparison serve both
    // outcomes. It also fails if a second dialog came up beside the expected one.
    QCOMPARE(shownNow, QStringList{message});
    if (message.startsWith(u"Tfrm"))
        QCOMPARE(opened, QStringLiteral("Pedido: \n%1").arg(numped));
}

// Both windows must open on the current order. The handlers read what they need while the window
// is open and return 0 to end it.
void TestConsultaPedidos::abreSituacaoECondicoesDoPedido()
{
    TfrmConsultaPedidos w;
    QVERIFY(locate(w, 104));
    QString title, number;
    tests::dialogs().onModal(QStringLiteral("TfrmConsultaOS"), [&](QDialog *d) {
        title = d->windowTitle();
        return 0;
    });
    w.ConsultaSituacaoOSClick();
    QCOMPARE(title, QStringLiteral("Consulta Situação da O.S"));
    tests::dialogs().onModal(QStringLiteral("TfrmCondicaoPagamento"), [&](QDialog *d) {
        number = child<QLabel>(d, "lblNumped")->text();
        return 0;
    });
    w.CondicaoPagamento();
    QCOMPARE(number, QStringLiteral("104"));
    tests::dialogs().take();
}

void TestConsultaPedidos::termoPreVendaSoDePreVenda()
{
    TfrmConsultaPedidos w;
    // Only order 107 is of type 'P'. The texts are taken on each pass, so the message of one order
    // cannot count for the next.
    for (const auto &[numped, refused] : {std::pair{107, false}, {104, true}, {101, true}, {106, true}}) {
        QVERIFY(locate(w, numped));
        if (refused)
            tests::dialogs().answer(Button::Ok);
        w.TermoPreVenda();
        QCOMPARE(tests::dialogs().takeTexts(),
                 refused ? QStringList{u"Este não é uma Pré-venda."_qs} : QStringList{});
    }
}

void TestConsultaPedidos::contagemETotalSeguemAsJanelasFilhas_data()
{
    QTest::addColumn<int>("limit");
    QTest::newRow("lista_inteira") << 0;
    QTest::newRow("lista_cortada") << 2; // count and total read apart from the rows
}

// A window opened from the list changes an order; the list's count and total
// follow at once, not at the next search, and the list stays on the order.
void TestConsultaPedidos::contagemETotalSeguemAsJanelasFilhas()
{
    QFETCH(int, limit);
    CurrentExcluiPedido = QStringLiteral("S");
    TfrmConsultaPedidos w;
    // With a limit of 2 the list shows 109 and 108, so order 108 can be located in both rows of
    // the data.
    w.SpinEdit1->setValue(limit);
    QVERIFY(locate(w, 108));
    // The change is made while the child window is open, in the way its own work on the order
    // would be. On return the total must go from 4.500,00 to 4.550,00.
    tests::dialogs().onModal(QStringLiteral("TfrmConsultaOS"), [](QDialog *) {
        tests::exec(QStringLiteral("update pedido set vlliquido = 850 where numped = 108"));
        return 0;
    });
    w.ConsultaSituacaoOSClick();
    QCOMPARE(w.DBText1->text(), QStringLiteral("9"));
    QCOMPARE(w.DBText2->text(), QStringLiteral("4.550,00"));
    QCOMPARE(w.qryEst->FieldByName(QStringLiteral("numped")).AsInteger(), 108);

    tests::dialogs().answer(Button::Yes);
    // Deleting 108 takes its new value of 850 away: 4.550,00 becomes 3.700,00 and nine orders
    // become eight. With the limit of 2 the next order moves up, so Label5 still says 2.
    w.ExcluirClick();
    QCOMPARE(w.DBText1->text(), QStringLiteral("8"));
    QCOMPARE(w.DBText2->text(), QStringLiteral("3.700,00"));
    QCOMPARE(w.Label5->text(), QStringLiteral("A quantidade de pedidos é de: %1").arg(limit ? 2 : 8));
    tests::dialogs().take();
}

// By a name without a period the rows come with the count and total of every
// order found: the page's rows are whole, and the figures follow a window
// opened from the list.
void TestConsultaPedidos::semPeriodoPorNomeLinhasInteirasETotaisQueSeguem()
{
    TfrmConsultaPedidos w;
    w.show();
    w.SpinEdit1->setValue(2);
    w.CheckBox2->click();
    type(w.Edit1, QStringLiteral("ana"));
    QTest::keyClick(w.Edit1, Qt::Key_Return);
    // The list goes by order number and not by date, so 112 of January stands before 109 of March.
    // The seven orders of customer 1 add up to 100 + 200 + 400 + 600 + 700 + 900 + 1200 =
    // 4.100,00, although only two rows are shown.
    QCOMPARE(gridRows(w.DBGrid1),
             QStringList({u"112|05/01/2026|1|ANA LIMA|ANA|1.200,00|(11) 3333-4444||0"_qs,
                          u"109|16/03/2026|1|ANA LIMA|ANA|900,00|(11) 3333-4444||0"_qs}));
    QCOMPARE(w.Label5->text(), QStringLiteral("A quantidade de pedidos é de: 2"));
    QCOMPARE(w.DBText1->text(), QStringLiteral("7"));
    QCOMPARE(w.DBText2->text(), QStringLiteral("4.100,00"));

    QVERIFY(locate(w, 109));
    tests::dialogs().onModal(QStringLiteral("TfrmConsultaOS"), [](QDialog *) {
        tests::exec(QStringLiteral("update pedido set vlliquido = 950 where numped = 109"));
        return 0;
    });
    w.ConsultaSituacaoOSClick();
    QCOMPARE(w.DBText1->text(), QStringLiteral("7"));
    QCOMPARE(w.DBText2->text(), QStringLiteral("4.150,00"));
    // Reading the figures again must not move the list away from the order the window was opened
    // on.
    QCOMPARE(w.qryEst->FieldByName(QStringLiteral("numped")).AsInteger(), 109);

    // Nothing found: no rows, and the figures say so.
    type(w.Edit1, QStringLiteral("zzz"));
    QTest::keyClick(w.Edit1, Qt::Key_Return);
    QVERIFY(listed(w).isEmpty());
    QCOMPARE(w.DBText1->text(), QStringLiteral("0"));
    QCOMPARE(w.DBText2->text(), QStringLiteral("0,00"));
}

// Order 108 listed; another desk gives it a line, its total going to
// 850,00, before "Excluir": the line would go with the order unseen.
// Nothing is deleted, the clerk reads what changed and the list shows the
// order as it now is.
void TestConsultaPedidos::excluirSoOPedidoComoListado()
{
    CurrentExcluiPedido = QStringLiteral("S");
    TfrmConsultaPedidos w;
    QVERIFY(locate(w, 108));
    // The displayed value is kept before the other desk changes it, because the message expected
    // below quotes what the screen showed at that time.
    const QString listed = w.qryEst->FieldByName(QStringLiteral("vlliquido")).DisplayText();
    tests::SecondDesk desk;
    tests::registered(tests::Register::Customer, {1});
    tests::registered(tests::Register::Product, {1});
    // The new line and the new total are written as the second desk, after the window has read the
    // order, so its copy is out of date when the deletion is tried.
    desk.act([] {
        tests::exec(QStringLiteral("insert into pedidoitens (numped, codcli, codprod, qt, punit, vlliq) "
                                   "values (108, 1, 1, 1, 50, 50)"));
        tests::exec(QStringLiteral("update pedido set vlliquido = 850 where numped = 108"));
    });
    // The answers are used up in this order: Yes to the question whether to delete, then Ok to the
    // message that refuses it. That message is the last text recorded.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.ExcluirClick();
    QCOMPARE(tests::dialogs().takeTexts().last(),
             QStringLiteral("O valor do pedido 108 mudou em outra estação (%1 na tela, 850,00 agora); "
                            "nada foi gravado.")
                 .arg(listed));
    // Both the other desk's line and the order itself must still be there. The last two checks
    // need the list to have been read again, since the old rows held 800.
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedidoitens where numped = 108 and vlliq = 50"))
                 .toInt(),
             1);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from pedido where numped = 108")).toInt(), 1);
    QVERIFY(locate(w, 108));
    QCOMPARE(w.qryEst->FieldByName(QStringLiteral("vlliquido")).AsFloat(), 850.0);
}

// As the Q_OBJECT class above is declared in a .cpp file, its moc output has to be included here
// for the slots to be found and linked.
TARVELO_TEST_MAIN(TestConsultaPedidos)
#include "tst_consultapedidos.moc"
