// The database server's clock is the one clock of record: a workstation whose
// clock is days off still stamps what it writes with the server's date and
// time. Each test puts the two clocks three days apart, across a new year:
// the server's moved forward, the workstation's back.

#include "tests/services/quotefixture.h"
#include "tests/services/serviceorderfixture.h"
#include "tests/stock/productionfixture.h"
#include "tests/stock/receiptfixture.h"
#include "tests/stock/stockfixture.h"

#include "tests/finance/partsfixture.h"

#include "core/stock/stockwriter.h"
#include "finance/cashdesk/billing.h"
#include "fiscal/invoices/invoicefromorder.h"
#include "fiscal/invoices/negotiatedinvoice.h"
#include "fiscal/typing/typedinvoice.h"
#include "fiscal/typing/typedorder.h"
#include "platform/connection.h"
#include "platform/numbers/clock.h"
#include "platform/radiogroup.h"
#include "registers/products/massprice.h"
#include "sales/entry/ordersave.h"
#include "sales/entry/productsaleorder.h"
#include "sales/loads/loads.h"
#include "services/quotes/tfrmorcamentonq.h"
#include "stock/extract/tfrmextratoprod.h"
#include "stock/inventory/inventorycounts.h"
#include "stock/production/productionorders.h"
#include "stock/receipt/tfrmentmercadoria.h"
#include "stock/withdrawals/withdrawal.h"

#include <QPushButton>

#include <functional>

using namespace Qt::StringLiterals;
using platform::Button;
using platform::Money;

namespace {

const QDateTime kServer(QDate(2027, 1, 1), QTime(9, 15, 0));
const QDateTime kWorkstation(QDate(2026, 12, 29), QTime(16, 40, 0));

// The stamps the server's clock gives, as the database writes them.
const QStringList kServerStamps{u"2027-01-01"_s, u"09:15:00"_s, u"2027-01-01 09:15:00"_s};

using Operation = std::function<void()>;

// The shop the invoice builders issue for: next number 1500, customer 10 in
// the company's state, product 1 taxed with fiscal stock above its physical.
void invoicingShop()
{
    tests::truncate({u"nfsaidas"_s, u"nfsaidasitens"_s, u"pedido"_s, u"pedidoitens"_s, u"cadcliente"_s,
                     u"cadprod"_s, u"extratoitens"_s});
    tests::exec(u"delete from cadparametos where codempresa <> 1"_s);
    tests::exec(u"insert ignore into cadparametos (codempresa) values (1)"_s);
    tests::exec(u"update cadparametos set numnota = 1500, SeloFiscal = 700, serienf = '1', CodCliConsumidor = 1, "
                u"cfop_venda_dentro_estado = '5102', cfop_venda_fora_estado = '6102', pericms_interno = 17, "
                u"pericms_externo = 12, VendaCeara = 'S', EspecieNF = 'VOLUMES', ObsFixaNF = 'CONFERIDA', "
                u"CFOPNotaNegociarDentro = 5917, CFOPNotaNegociarFora = 6917, CFOPNFConsolidada = 5949, "
                u"IncluiEstoque = 'N', ControlaEstoque = 'S', CriticaDadosNFe = 'N'"_s);
    tests::exec(u"update cadempresa set uf = 'SP', regrecolhimento = '1', CRT = 3"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, uf, cpf, HabilitadoNF, endereco, numero, bairro, cep, "
                u"cidade, codmunicipio) values (10, 'JOSE DAS COUVES LTDA', 'SP', '', 'S', 'RUA DAS FLORES', '10', "
                u"'CENTRO', '01000-000', 'SAO PAULO', '3550308')"_s);
    tests::exec(u"insert into cadprod (codprod, descricao, und, punit, pcusto, custocont, percdebicms, "
                u"percdebpiscofins, percofins, cst, peso, quota, qtestoque, revenda, Calcados, ProducPropria, "
                u"materiaprima) values (1, 'PARAFUSO', 'UN', 12, 4, 4.5, 17, 1.65, 7.6, '00', 0.5, 100, 80, 'S', "
                u"'N', 'N', 'N')"_s);
    CurrentUserCode = u"7"_s;
    CurrentLogin = u"MARIA"_s;
}

// A typed order of customer 10 with one line of product 1.
qint64 typedOrder()
{
    namespace typedorder = invoicing::typedorder;
    const qint64 numped = typedorder::create(10);
    typedorder::addLine(numped, 10, {.codprod = 1, .qt = 3, .punit = Money(10), .vlliq = Money(30)},
                        {.lastSale = true});
    return numped;
}

// What an invoice and its order carry of when it was issued, and `more`
// read beside it.
QString invoiceStamps(const QString &more = {})
{
    return u"select concat_ws('|', dtemissao, hremissao, (select group_concat(distinct dtsaida) from nfsaidasitens), "
           u"(select group_concat(distinct dtemissao) from nfsaidasitens), "
           u"(select emissaonf from pedido where pedido.numped = nfsaidas.numped)"_s
        + (more.isEmpty() ? QString() : u", "_s + more) + u") from nfsaidas"_s;
}

// A production lot of 5 tables (order 100) and its production order.
void productionLot()
{
    productionfixture::seed(u"S"_s, u"S"_s);
    tests::truncate({u"cadlote"_s, u"pedido"_s, u"pedidoitens"_s, u"cados"_s, u"itensos"_s, u"itensosinacabado"_s,
                     u"extratomp"_s, u"movitens"_s});
    tests::exec(u"insert into cadlote (codlote, lote, datalote) values (1, 'CARGA NORTE', '2026-12-28')"_s);
    tests::exec(u"insert into pedido (numped, codcli, lote, vlliquido) values (100, 1, 1, 50)"_s);
    tests::exec(u"insert into pedidoitens (numped, codprod, qt, lote) values (100, 10, 5, 1)"_s);
}

// Order 600 of customer 20, R$ 100,00, at the cash desk; the customer has a
// credit of R$ 25,00 from before.
void cashDesk()
{
    tests::truncate({u"pedido"_s, u"pedidoitens"_s, u"cadcliente"_s, u"cadprod"_s, u"cadmoeda"_s,
                     u"contasreceber"_s, u"contaspagar"_s, u"credcli"_s, u"pedidotroca"_s, u"pedidousadoitens"_s,
                     u"extratoitens"_s, u"cadformapag"_s, u"aprcred"_s, u"liberacoes"_s, u"portador"_s});
    tests::exec(u"update cadparametos set moedadinheiro = 1, ContaEstornoCredito = 31, VerEstoque = 'S', "
                u"CodCliConsumidor = 99"_s);
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo, txadministrativa) values "
                u"(1, 'DINHEIRO', 'D', 0), (4, 'BORDERO', 'BD', 0)"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, limcred) values (20, 'CARLA DIAS', 1000), "
                u"(99, 'CONSUMIDOR', 0)"_s);
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, vlliquido, Estatistica, status, tipopedido) "
                u"values (600, 20, '2026-12-28', 100, 'S', 'V', 'V')"_s);
    tests::exec(u"insert into credcli (codcli, valor) values (20, 25)"_s);
    partsfixture::logIn(u"JOAO"_s, u"5"_s);
}

} // namespace

Q_DECLARE_METATYPE(Operation)

class TestCarimbos : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void carimbosDoServidor_data();
    void carimbosDoServidor();
    void permanenciaNaProducao();
    void anoCorrenteDoRecalculoFiscal();
};

void TestCarimbos::cleanup()
{
    ClearLoginContext();
    serviceorderfixture::clear();
    tests::TestCase::cleanup();
}

void TestCarimbos::carimbosDoServidor_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("stamps"); // what the operation stamped, as a query gives it, '|' apart
    QTest::addColumn<int>("count");

    QTest::newRow("extrato do estoque de um pedido")
        << Operation([] {
               stockfixture::seed();
               tests::exec(u"insert into pedido (numped, codcli) values (500, 20)"_s);
               tests::exec(u"insert into pedidoitens (numped, codcli, codprod, qt) values (500, 20, 1, 2)"_s);
               platform::Transaction transaction;
               stock::moveOrderLines(500, stock::PutOnOrder);
               transaction.commit();
           })
        << u"select group_concat(dtmov) from extratoitens"_s << 1;

    QTest::newRow("entrada de mercadoria salva com o estoque")
        << Operation([] {
               receiptfixture::seed();
               TfrmEntMercadoria w;
               w.btnNovo->click();
               type(w.edtCodFornec, u"12"_s);
               w.edtCodFornecExit();
               type(w.edtNumNota, u"900"_s);
               w.edtNumNotaExit();
               type(w.edtSerie, u"1"_s);
               w.rgTipo->setItemIndex(2); // "AB": both stock figures
               Q_EMIT w.rgTipo->itemClicked(2);
               w.edtCodProd->setText(u"1"_s);
               w.edtCodProdExit();
               w.edtQt->setText(u"4"_s);
               w.edtPrUnit->setText(u"7"_s);
               w.edtIcms->setText(u"0"_s);
               w.edtIpi->setText(u"0"_s);
               w.btnAdicionaItem->click();
               tests::dialogs().answer(Button::Yes);
               tests::dialogs().answer(Button::Yes);
               tests::dialogs().answer(Button::Ok);
               w.btnSalvar->click();
               QCOMPARE(tests::dialogs().take().size(), 3);
           })
        << u"select concat_ws('|', (select group_concat(dtentrada) from nfentradasitens), "
           u"(select dtatualizacao from nfentradas), (select dtultcompra from cadprod where codprod = 1), "
           u"(select group_concat(dtmov) from extratoitens))"_s
        << 4;

    QTest::newRow("retirada do almoxarifado")
        << Operation([] {
               stockfixture::seed();
               stockfixture::setStock(3, 100, 100);
               QCOMPARE(withdrawals::withdraw({.codprod = 3, .qt = Money(2), .qtTyped = u"2"_s}),
                        withdrawals::Outcome::Done);
           })
        << u"select group_concat(dtmov) from extratomp"_s << 1;

    QTest::newRow("ordem de produção gerada, iniciada e finalizada")
        << Operation([] {
               productionLot();
               const qint64 codos = production::generateOrder(1, false).codos;
               QCOMPARE(production::startOrder(codos), production::Step::Done);
               QCOMPARE(production::finishOrder(codos), production::Step::Done);
           })
        << u"select concat_ws('|', data, dtinicio, dtfim, (select group_concat(distinct dtmov) from extratomp), "
           u"(select group_concat(distinct dtmov) from movitens)) from cados"_s
        << 5;

    QTest::newRow("nota fiscal gerada do pedido")
        << Operation([] {
               invoicingShop();
               tests::exec(u"insert into pedido (numped, codcli, dtpedido, dtfatura, Estatistica, desistiu) "
                           u"values (900, 10, '2026-12-20', '2026-12-20', 'S', 'N')"_s);
               tests::exec(u"insert into pedidoitens (numped, codcli, codprod, qt, punit) values (900, 10, 1, 3, 10)"_s);
               invoicing::fromorder::generate(900, false);
           })
        << invoiceStamps() << 5;

    QTest::newRow("nota fiscal digitada")
        << Operation([] {
               invoicingShop();
               invoicing::typed::build(typedOrder(), 10, invoicing::typed::Venda, {});
           })
        << invoiceStamps(u"(select group_concat(dtpedido) from pedidoitens), "
                         u"(select dtultvenda from cadprod where codprod = 1)"_s)
        << 7;

    QTest::newRow("nota a negociar")
        << Operation([] {
               invoicingShop();
               invoicing::negotiated::build({.numped = typedOrder(), .codcli = 10});
           })
        << invoiceStamps(u"(select group_concat(dtpedido) from pedidoitens)"_s) << 6;

    QTest::newRow("crédito do cliente usado no faturamento")
        << Operation([] {
               cashDesk();
               QCOMPARE(finance::cashdesk::billOrder(600), finance::cashdesk::BillingOutcome::Billed);
           })
        << u"select group_concat(DtBaixaCredito) from credcli"_s << 1;

    QTest::newRow("crédito do que o parcelamento passou do pedido")
        << Operation([] {
               cashDesk();
               tests::exec(u"delete from credcli"_s);
               QCOMPARE(finance::cashdesk::billOrder(600), finance::cashdesk::BillingOutcome::Billed);
               partsfixture::part(600, 1, "2026-12-29", "110");
               const qint64 pending =
                   tests::scalar(u"select codrec from contasreceber where numped = 600 and parcela = 0"_s).toLongLong();
               QCOMPARE(finance::cashdesk::writeSplit({.numped = 600, .codcli = 20, .codrec = pending,
                                                       .value = Money(100)})
                            .outcome,
                        finance::cashdesk::SplitOutcome::Written);
           })
        << u"select concat_ws('|', dtlancamento, hrlancamento) from credcli"_s << 2;

    QTest::newRow("linha de orçamento")
        << Operation([] {
               quotefixture::seed();
               TfrmOrcamentoNQ w;
               quotefixture::newQuote(w, u"1"_s);
               quotefixture::insertLine(w, u"AN0001"_s, u"2"_s);
               tests::dialogs().take();
           })
        << u"select group_concat(dtpedido) from pedidoitens"_s << 1;

    QTest::newRow("linha de ordem de serviço")
        << Operation([] {
               serviceorderfixture::seed();
               TfrmServicosNQ w;
               serviceorderfixture::newOrder(w, u"10"_s);
               serviceorderfixture::insertLine(w, u"SE0001"_s, u"1,5"_s);
               tests::dialogs().take();
           })
        << u"select group_concat(dtpedido) from pedidoitens"_s << 1;

    QTest::newRow("linha de venda de produtos")
        << Operation([] {
               stockfixture::seed();
               tests::exec(u"insert into pedido (numped, codcli) values (500, 20)"_s);
               productsale::insertLine({.numped = 500, .codcli = 20, .codprod = 1, .price = Money(4),
                                        .quantity = Money(1), .total = Money(4)});
           })
        << u"select group_concat(dtpedido) from pedidoitens"_s << 1;

    QTest::newRow("última venda do produto e visita do cliente")
        << Operation([] {
               stockfixture::seed();
               ordersave::stampSaleDate(1);
               ordersave::stampVisit(20);
           })
        << u"select concat_ws('|', (select dtultvenda from cadprod where codprod = 1), "
           u"(select dtultvisita from cadcliente where codcli = 20))"_s
        << 2;

    QTest::newRow("produto posto no carregamento")
        << Operation([] {
               stockfixture::seed();
               tests::truncate({u"loteitens"_s});
               QVERIFY(loads::loadProduct(1, 1, 2, Money(4)));
           })
        << u"select concat_ws('|', Data, Hora) from loteitens"_s << 2;

    QTest::newRow("histórico da modificação de preços em massa")
        << Operation([] {
               tests::truncate({u"cadprod"_s, u"LogPrecos"_s});
               tests::exec(u"insert into cadprod (codprod, Referencia, descricao, pcompra, punit, pcusto) "
                           u"values (1, 'AC0001', 'ARGOLA', 10, 30, 20)"_s);
               massprice::Change change;
               change.percent = 10;
               massprice::apply(*platform::Connection::defaultConnection(), change, {});
           })
        << u"select concat_ws('|', DtPreco, HrPreco) from LogPrecos"_s << 2;
}

void TestCarimbos::carimbosDoServidor()
{
    QFETCH(Operation, operation);
    QFETCH(QString, stamps);
    QFETCH(int, count);
    {
        const platform::FixedClock workstation(kWorkstation);
        const tests::ServerClock server(kServer);
        operation();
        if (QTest::currentTestFailed())
            return;
    }
    const QStringList written = tests::scalar(stamps).toString().split(u'|', Qt::SkipEmptyParts);
    QCOMPARE(written.size(), count);
    for (const QString &stamp : std::as_const(written))
        QVERIFY2(kServerStamps.contains(stamp), qPrintable(u"carimbo do relógio da estação: "_s + stamp));
}

// A stage started by the server's clock (the reception at Save, the sectors
// from the production status window) ends by it too: the time in a stage
// and its days are never negative, whatever the workstation's clock says.
void TestCarimbos::permanenciaNaProducao()
{
    const platform::FixedClock workstation(kWorkstation);
    const tests::ServerClock server(kServer);
    serviceorderfixture::seed();
    TfrmServicosNQ w;
    serviceorderfixture::newOrder(w, u"10"_s);
    const qint64 numped = w.CurrentServiceOrder();
    serviceorderfixture::insertLine(w, u"SE0001"_s, u"1,5"_s);
    serviceorderfixture::save(w);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(tests::scalar(u"select DataHoraInicio from situacao where reparticao = 'RECEBIMENTO'"_s).toDateTime(),
             kServer);

    // Forwarded to expedition two hours ago, as the status window does it.
    tests::exec(u"insert into situacao (numped, codcli, codItem, status, reparticao, codReparticao, DataHoraInicio, "
                u"codusurfinalizacao) select numped, 10, coditem, 'INICIADO', 'EXPEDIÇÃO', 9, "
                u"current_timestamp - interval 2 hour, 0 from pedidoitens"_s);
    tests::exec(u"update pedidoitens set kgsaida = kgentrada - 50"_s);
    QVERIFY(w.reloadOrder(numped));
    serviceorderfixture::save(w);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(tests::scalar(u"select concat_ws('|', status, DataHoraFim, permanencia, DiasDemora) from situacao "
                           u"where reparticao = 'EXPEDIÇÃO'"_s)
                 .toString(),
             u"ENTREGUE|2027-01-01 09:15:00|02:00:00|0"_s);
    QCOMPARE(tests::scalar(u"select dtconclusao from pedidoitens"_s).toDate(), kServer.date());
}

// The fiscal rebuild starts from the counts applied for the year before the
// server's: with the server in 2027, the count of 2026 and none of the
// documents of earlier years, though the workstation still says 2026.
void TestCarimbos::anoCorrenteDoRecalculoFiscal()
{
    const platform::FixedClock workstation(kWorkstation);
    const tests::ServerClock server(kServer);
    stockfixture::seed();
    stockfixture::setStock(1, 0, 99);
    stockfixture::entry(u"A"_s, QDate(2025, 5, 2), {{1, 5}});
    const auto &family = inventory::fiscalCounts();
    const qint64 count = inventory::openCount(family, QDate(2026, 12, 31));
    inventory::addLine(family, count, 1, 10, 7);
    QCOMPARE(inventory::applyFiscal(count), inventory::Applied::Applied);

    TfrmExtratoProd w;
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::No);
    tests::dialogs().answer(Button::Ok);
    w.btnRecalcular->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Estoque recalculado com sucesso!!!"_s);
    QCOMPARE(stockfixture::fiscal(1), 10.0);
}

TARVELO_TEST_MAIN(TestCarimbos)
#include "tst_carimbos.moc"
