#include "tests/app/shellfixture.h"
#include "tests/support/seed.h"
#include "tests/support/widgets.h"

#include "app/actionlist.h"
#include "app/logincontext.h"
#include "app/tfrmpincipal.h"
#include "db/schema.h"
#include "sales/entry/tfrmvendadeprodutos.h"
#include "sales/entry/tfrmvendas.h"
#include "sales/entry/tfrmvendasnq.h"
#include "sales/loads/tfrmmotagemlote.h"
#include "services/quotes/tfrmorcamentonq.h"
#include "services/serviceorders/tfrmservicosnq.h"

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QToolButton>

using platform::Button;
using namespace Qt::StringLiterals;

// Every screen that starts an order, with no delivery load in hand, leaves it
// where the load assembly finds it: some write 0 for "no load", others null,
// and both are an order waiting for a load.
class TestPedidosNoLote : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void pedidoDeCadaTelaChegaAoLote();
    void cargaSoEnquantoAMontagemEstaAberta();
};

void TestPedidosNoLote::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
}

void TestPedidosNoLote::init()
{
    tests::TestCase::init();
    tests::truncate({u"pedido"_s, u"pedidoitens"_s, u"cadlote"_s});
    tests::exec(u"insert into cadlote (codlote, lote, datalote, CodFunc, codos) "
                u"values (1, 'SERTAO NORTE', current_date, 2, 0)"_s);
    CurrentLogin = u"ADMIN"_s;
    CurrentUserCode = u"1"_s;
    CurrentProfileCode = u"1"_s;
    CodLoteAtual = u"0"_s;
    NomeLoteAtual.clear();
    CodFuncLoteAtual = u"0"_s;
}

void TestPedidosNoLote::pedidoDeCadaTelaChegaAoLote()
{
    QMap<QString, qint64> orders;
    {
        TfrmVendasNQ w;
        w.show();
        w.sbNovo->click();
        orders[u"Vendas"_s] = w.currentOrder();
    }
    {
        TfrmVendas w;
        w.show();
        w.btnNovo->click();
        orders[u"Pedido de Venda"_s] = w.currentOrder();
    }
    {
        TfrmVendaDeProdutos w;
        w.show();
        tests::dialogs().answer(Button::No); // no commission question's salesperson
        w.btnNovo->click();
        orders[u"Venda de Produtos"_s] = w.currentOrder();
    }
    {
        TfrmOrcamentoNQ w;
        w.show();
        w.sbNovo->click();
        orders[u"Orçamento"_s] = w.QuoteNumber();
    }
    {
        TfrmServicosNQ w;
        w.show();
        w.sbNovo->click();
        orders[u"Serviços"_s] = w.CurrentServiceOrder();
    }
    tests::dialogs().take();
    for (auto it = orders.cbegin(); it != orders.cend(); ++it)
        QVERIFY2(it.value() > 0, qPrintable(it.key()));
    // The customer of each: the assembly lists an order by its customer. Not
    // yet saved, none is listed; each is as its Save leaves it (this test is
    // of how each screen marks "no load").
    tests::exec(u"update pedido set codcli = 2 where codcli = 0 or codcli is null"_s);
    {
        TfrmMotagemLote unsaved;
        QVERIFY(chooseItem(unsaved.cbLote, u"1"_s));
        QCOMPARE(unsaved.qrySemLote->RecordCount(), 0);
    }
    tests::exec(u"update pedido set Estatistica = 'S'"_s);

    TfrmMotagemLote assembly;
    QVERIFY(chooseItem(assembly.cbLote, u"1"_s));
    QCOMPARE(assembly.qrySemLote->RecordCount(), int(orders.size()));
    for (auto it = orders.cbegin(); it != orders.cend(); ++it) {
        QVERIFY2(assembly.qrySemLote->Locate(u"numped"_s, it.value()), qPrintable(it.key()));
        assembly.Agrupar1->trigger();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
        QCOMPARE(tests::scalar(u"select ifnull(lote, 'nenhum') from pedido where numped = ?"_s, {it.value()})
                     .toString(),
                 u"1"_s);
    }
    QCOMPARE(assembly.qrySemLote->RecordCount(), 0);
    QCOMPARE(assembly.PageControl1->tabText(1),
             u"Pedidos do Lote: SERTAO NORTE já somam %1 pedidos"_s.arg(orders.size()));
}

// The load chosen in the assembly is the current load only while the
// assembly is open: the quote, service order and sales order started from the
// toolbar after it was used and left join no load, are not the load's
// driver's, and the sales screen names no load.
void TestPedidosNoLote::cargaSoEnquantoAMontagemEstaAberta()
{
    tests::exec(u"update cadlote set CodFunc = 3"_s); // the demo's driver
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, tipopedido, status, faturado, Estatistica) "
                u"values (50, 2, current_date, 'V', 'V', 'N', 'S')"_s);
    shelltest::resetProgramState();
    tests::ProgramFolder folder;
    shelltest::MainWindow window;
    QVERIFY(shelltest::login(window.get(), u"ADMIN"_s, u"admin"_s));
    shelltest::takeBoxes();
    tests::dialogs().onModal(u"TfrmMotagemLote"_s, [](QDialog *d) {
        auto *assembly = static_cast<TfrmMotagemLote *>(d);
        QApplication::setActiveWindow(assembly);
        chooseItem(assembly->cbLote, u"1"_s);
        QTest::mouseClick(assembly->grdSemLote->viewport(), Qt::RightButton);
        if (assembly->qrySemLote->Locate(u"numped"_s, 50))
            assembly->Agrupar1->trigger();
        assembly->btnSair->click();
        return 0;
    });
    window->Action1->find(u"OpMontagemLote"_s)->trigger();
    QCOMPARE(tests::scalar(u"select lote from pedido where numped = 50"_s).toInt(), 1);

    QMap<QString, qint64> orders;
    QString caption;
    // A new document from a toolbar button: its number, and its caption.
    const auto start = [&]<typename Window>(QToolButton *button, qint64 (Window::*number)() const) {
        const QString name = QString::fromLatin1(Window::staticMetaObject.className());
        tests::dialogs().onModal(name, [&](QDialog *d) {
            auto *w = static_cast<Window *>(d);
            w->sbNovo->click();
            orders[name] = (w->*number)();
            caption = w->windowTitle();
            return 0;
        });
        button->click();
    };
    start(window->AdvGlowButton4, &TfrmOrcamentoNQ::QuoteNumber);
    start(window->AdvGlowButton5, &TfrmServicosNQ::CurrentServiceOrder);
    start(window->AdvGlowButton3, &TfrmVendasNQ::currentOrder);
    shelltest::takeBoxes();
    QCOMPARE(orders.size(), 3);
    for (auto it = orders.cbegin(); it != orders.cend(); ++it) {
        QVERIFY2(it.value() > 0, qPrintable(it.key()));
        QCOMPARE(tests::scalar(u"select concat(ifnull(lote, 0), '|', codfunc = 3) from pedido "
                               u"where numped = ?"_s,
                               {it.value()})
                     .toString(),
                 u"0|0"_s);
    }
    // The sales screen, opened last, names no load.
    QVERIFY2(!caption.contains(u"Carregamento"_s), qPrintable(caption));
}

TARVELO_TEST_MAIN(TestPedidosNoLote)
#include "tst_pedidosnolote.moc"
