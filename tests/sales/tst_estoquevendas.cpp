#include "core/stock/stockwriter.h"
#include "finance/cashdesk/billing.h"
#include "platform/connection.h"
#include "sales/orders/ordercancellation.h"
#include "sales/orders/orderconversion.h"
#include "sales/entry/productsaleorder.h"
#include "sales/returns/goodsreturn.h"
#include "tests/support/testsupport.h"

using namespace Qt::StringLiterals;
using platform::Money;

namespace {

// Order 50 of customer 3. Products 1 and 2 are for resale, 3 is not: its
// lines get their movement rows without a stock change.
const QList<int> kProducts{1, 2, 3};
const QList<int> kResale{1, 2};
const QHash<int, double> kOpening{{1, 10}, {2, 20}, {3, 5}};

void seed()
{
    tests::truncate({u"pedido"_s, u"pedidoitens"_s, u"cadcliente"_s, u"cadprod"_s, u"contasreceber"_s,
                     u"contaspagar"_s, u"credcli"_s, u"pedidotroca"_s, u"pedidousadoitens"_s,
                     u"extratoitens"_s, u"troca"_s, u"trocaitens"_s, u"situacao"_s});
    tests::exec(u"update cadparametos set moedadinheiro = 1, VerEstoque = 'N', CodCliConsumidor = 99"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, ContaCorrente) values (3, 'ANA SILVA', 'N')"_s);
    tests::exec(u"insert into cadprod (codprod, descricao, revenda, qtestoque) values "
                u"(1, 'ANEL', 'S', 10), (2, 'CORRENTE', 'S', 20), (3, 'CONSERTO', 'N', 5)"_s);
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, vlliquido, Estatistica, status, tipopedido) "
                u"values (50, 3, '2026-03-16', 100, 'S', 'V', 'V')"_s);
}

double stockOf(int codprod)
{
    return tests::scalar(u"select qtestoque from cadprod where codprod = ?"_s, {codprod}).toDouble();
}

double loggedOf(int codprod)
{
    return tests::scalar(u"select ifnull(sum("_s + stock::signedQuantitySql() +
                             u"), 0) from extratoitens where codprod = ?"_s,
                         {codprod})
        .toDouble();
}

void addLine(int codprod, double qt)
{
    tests::exec(u"insert into pedidoitens (numped, codcli, codprod, qt, punit, vlliq) values (50, 3, ?, ?, 10, 10)"_s,
                {codprod, qt});
}

// One step of a sale, through the code each screen runs for it.
void step(const QString &name)
{
    if (name == u"linha_1") {
        addLine(1, 2);
    } else if (name == u"linha_2") {
        addLine(2, 1.5);
    } else if (name == u"linha_3") {
        addLine(3, 1);
    } else if (name == u"mais_1") {
        tests::exec(u"update pedidoitens set qt = qt + 1 where numped = 50 and codprod = 1"_s);
    } else if (name == u"tira_2") {
        tests::exec(u"delete from pedidoitens where numped = 50 and codprod = 2"_s);
    } else if (name == u"salvar") {
        // The Save of the sales order and the product-sales form, and the
        // employee sale's closing.
        platform::Transaction transaction;
        stock::settleOrder(50, 3);
        transaction.commit();
    } else if (name == u"liberar_3") {
        // The price release of an external order (and the order edit's line):
        // the line with its row, and the stock of a resale product.
        platform::Transaction transaction;
        addLine(3, 1);
        productsale::lowerLineStock(3, Money(1), 50, 3);
        transaction.commit();
    } else if (name == u"faturar") {
        QCOMPARE(finance::cashdesk::billOrder(50), finance::cashdesk::BillingOutcome::Billed);
    } else if (name == u"estornar") {
        QCOMPARE(finance::cashdesk::reverseBilling(50), finance::cashdesk::ReversalOutcome::Reversed);
    } else if (name == u"trocar_1") {
        tests::exec(u"insert into troca (CodTroca) values (7)"_s);
        tests::exec(u"insert into trocaitens (CodTroca, NumPed, CodItem, Qtde, PrVenda, CodProd) "
                    u"values (7, 50, 1, 1, 10, 1)"_s);
        QCOMPARE(goodsreturn::saveExchange(7, {platform::sql::RowAsRead::byKey(u"pedido"_s, u"numped"_s, 50), {}}), goodsreturn::SaveResult::Saved);
    } else if (name == u"cancelar") {
        QCOMPARE(ordercancellation::cancelOrder(50, false), ordercancellation::Outcome::Deleted);
    } else if (name == u"cancelar_recusado") {
        QCOMPARE(ordercancellation::cancelOrder(50, false), ordercancellation::Outcome::Kept);
    } else if (name == u"excluir_da_lista") {
        QVERIFY(orderconversion::deleteOrder(50));
    } else {
        QFAIL(qPrintable(u"passo desconhecido: "_s + name));
    }
}

} // namespace

class TestSalesStock : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void invariant_data();
    void invariant();
};

void TestSalesStock::invariant_data()
{
    QTest::addColumn<QStringList>("steps");
    // The stock at the end (products 1, 2, 3).
    QTest::addColumn<QList<double>>("stock");

    const auto steps = [](const char *text) { return QString::fromLatin1(text).split(u' '); };
    QTest::newRow("salvo") << steps("linha_1 linha_2 linha_3 salvar") << QList<double>{8, 18.5, 5};
    QTest::newRow("salvo_duas_vezes") << steps("linha_1 salvar salvar") << QList<double>{8, 20, 5};
    QTest::newRow("alterado_e_salvo_de_novo")
        << steps("linha_1 linha_2 salvar mais_1 tira_2 salvar") << QList<double>{7, 20, 5};
    QTest::newRow("salvo_e_cancelado") << steps("linha_1 linha_3 salvar cancelar") << QList<double>{10, 20, 5};
    // Deleting a saved order from the orders list gave nothing back.
    QTest::newRow("salvo_e_excluido_da_lista")
        << steps("linha_1 linha_2 salvar excluir_da_lista") << QList<double>{10, 20, 5};
    // A product not for resale keeps its stock through a release and the
    // cancellation, as through every step of an order.
    QTest::newRow("liberacao_nao_revenda_cancelada")
        << steps("linha_1 salvar liberar_3 cancelar") << QList<double>{10, 20, 5};
    QTest::newRow("liberacao_nao_revenda") << steps("linha_1 salvar liberar_3") << QList<double>{8, 20, 5};
    QTest::newRow("faturado") << steps("linha_1 linha_3 faturar") << QList<double>{8, 20, 5};
    QTest::newRow("faturado_e_estornado") << steps("linha_1 linha_3 faturar estornar") << QList<double>{10, 20, 5};
    QTest::newRow("faturado_estornado_faturado")
        << steps("linha_1 faturar estornar faturar") << QList<double>{8, 20, 5};
    QTest::newRow("faturado_e_cancelado") << steps("linha_1 liberar_3 faturar cancelar") << QList<double>{10, 20, 5};
    // The product not for resale has its row at the Save and at the billing,
    // and its stock stays; the cancellation leaves it so.
    QTest::newRow("nao_revenda_salvo_faturado_cancelado")
        << steps("linha_3 salvar faturar cancelar") << QList<double>{10, 20, 5};
    // The sale saved again after the cash desk billed it: the billing's rows
    // already took the goods, so the Save takes only what changed since.
    QTest::newRow("faturado_e_salvo_de_novo") << steps("linha_1 faturar salvar") << QList<double>{8, 20, 5};
    QTest::newRow("faturado_alterado_e_salvo")
        << steps("linha_1 linha_2 faturar mais_1 salvar") << QList<double>{7, 18.5, 5};
    // The exchange's credit keeps the order: the cancellation writes nothing,
    // so of the two rings sold one is back on the shelf.
    QTest::newRow("troca_depois_cancelamento")
        << steps("linha_1 salvar faturar trocar_1 cancelar_recusado") << QList<double>{9, 20, 5};
    // Saved again after the exchange, the order keeps to what it still holds:
    // of its two rings one came back, so it has taken one.
    QTest::newRow("troca_e_salvo_de_novo") << steps("linha_1 salvar trocar_1 salvar") << QList<double>{9, 20, 5};
}

void TestSalesStock::invariant()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<double>, stock);
    seed();
    for (const QString &name : std::as_const(steps)) {
        step(name);
        if (QTest::currentTestFailed())
            return;
        for (const int p : kResale)
            QVERIFY2(qFuzzyCompare(1 + stockOf(p), 1 + kOpening.value(p) + loggedOf(p)),
                     qPrintable(u"produto %1 depois de %2: estoque %3, abertura %4 + movimentos %5"_s.arg(p).arg(
                         name, QString::number(stockOf(p)), QString::number(kOpening.value(p)),
                         QString::number(loggedOf(p)))));
    }
    for (qsizetype i = 0; i < kProducts.size(); ++i)
        QCOMPARE(stockOf(kProducts.at(i)), stock.at(i));
}

TARVELO_TEST_MAIN(TestSalesStock)
#include "tst_estoquevendas.moc"
