#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "app/tfrmpincipal.h"
#include "db/schema.h"
#include "sales/entry/tfrmvendadeprodutos.h"
#include "sales/entry/tfrmvendas.h"
#include "sales/entry/tfrmvendasnq.h"
#include "sales/loads/tfrmmotagemlote.h"
#include "services/quotes/tfrmorcamentonq.h"
#include "services/serviceorders/tfrmservicosnq.h"

#include <QTabWidget>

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
    // The customer of each: the assembly lists an order by its customer.
    tests::exec(u"update pedido set codcli = 2 where codcli = 0 or codcli is null"_s);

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

TARVELO_TEST_MAIN(TestPedidosNoLote)
#include "tst_pedidosnolote.moc"
