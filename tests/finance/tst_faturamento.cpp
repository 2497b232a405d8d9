#include "tests/support/droppedbefore.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "finance/cashdesk/billing.h"
#include "finance/cashdesk/splitrules.h"
#include "finance/cashdesk/tfrmfaturamento.h"
#include "platform/radiogroup.h"
#include "platform/connection.h"
#include "sales/entry/ordersave.h"
#include "sales/entry/tfrmvendadeprodutos.h"
#include "sales/entry/tfrmvendasnq.h"
#include "sales/orders/ordercancellation.h"

#include <QAction>
#include <QRadioButton>
#include <QTabWidget>

#include <memory>

using namespace Qt::StringLiterals;
using platform::Button;
using platform::Money;
namespace cashdesk = finance::cashdesk;

namespace {

// Order 500 of customer 10: R$ 100,00 with a resale line (2 of product 1) and
// a line of a product made here (1 of product 2); commission R$ 5,00 of
// salesperson 3.
void seedCashDesk()
{
    tests::truncate({u"pedido"_s, u"pedidoitens"_s, u"cadcliente"_s, u"cadprod"_s, u"cadmoeda"_s,
                     u"contasreceber"_s, u"contaspagar"_s, u"credcli"_s, u"pedidotroca"_s,
                     u"pedidousadoitens"_s, u"extratoitens"_s, u"cadformapag"_s, u"aprcred"_s,
                     u"liberacoes"_s, u"bancos"_s, u"portador"_s});
    tests::exec(u"update cadparametos set moedadinheiro = 1, MoedaContaCorrente = 5, codcontatroca = 30, "
                "ContaEstornoCredito = 31, VerEstoque = 'N', CodCliConsumidor = 99, PontosPorReais = 1, "
                "limiteMaxParaTroca = 50, validadepontos = 365"_s);
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo, txadministrativa) values "
                "(1, 'DINHEIRO', 'D', 0), (2, 'CHEQUE', 'CH', 0), (3, 'CARTAO', 'CC', 3.5), "
                "(4, 'BORDERO', 'BD', 0), (5, 'CONTA CORRENTE', 'CN', 0), (6, 'PONTOS', 'PO', 0), "
                "(7, 'DUPLICATA', 'DS', 0)"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, limcred, ContaCorrente, PrazoContaCorrente) values "
                "(10, 'ANA SILVA', 10000, 'N', null), (11, 'BRUNO COSTA', 0, 'S', 30), "
                "(99, 'CONSUMIDOR', 0, 'N', null)"_s);
    tests::exec(u"insert into cadprod (codprod, descricao, revenda, qtestoque) values "
                "(1, 'ANEL', 'S', 10), (2, 'BRINCO', 'N', 5), (3, 'COLAR', 'S', 1)"_s);
    tests::registered(tests::Register::Employee, {3});
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, vlliquido, Estatistica, status, tipopedido, "
                "VLCOMISSAO, PERCCOMISS, codfunc) values "
                "(500, 10, '2026-03-16', 100, 'S', 'V', 'V', 5, 5, 3), "
                "(501, 11, '2026-03-16', 80, 'S', 'V', 'V', 0, 0, 3)"_s);
    tests::exec(u"insert into pedidoitens (numped, codcli, codprod, qt) values "
                "(500, 10, 1, 2), (500, 10, 2, 1), (501, 11, 1, 1)"_s);
    tests::exec(u"insert into bancos (codbanco, banco) values (1, 'BANCO DO BRASIL'), (341, 'ITAU') on duplicate key update banco = values(banco)"_s);
    tests::registered(tests::Register::Employee, {3});
    tests::registered(tests::Register::Account, {30, 31});
}

// Everything billing and its reversal touch, as text.
QString moneyState()
{
    QStringList parts;
    for (const char *sql :
         {"select group_concat(concat_ws('/', numped, parcela, vlliq, acertado, ifnull(dtquitacao, '-'), "
          "ifnull(moeda, '-'), ifnull(codconta, '-'), ifnull(VLCOMISSAO, '-'), ifnull(CodVendedor, '-')) "
          "order by codrec) from contasreceber",
          "select group_concat(concat_ws('/', ifnull(codcli, '-'), valor, historico) order by coddebito) "
          "from contaspagar",
          // A used credit with the values of the title and the payable it points at.
          "select group_concat(concat_ws('/', CodCred, valor, ifnull(DtBaixaCredito, '-'), "
          "ifnull(NumPedDest, '-'), CodRecBaixaCredito is null, CodDebitoBaixaCredito is null, "
          "ifnull((select vlliq from contasreceber where codrec = CodRecBaixaCredito), '-'), "
          "ifnull((select vlpago from contaspagar where coddebito = CodDebitoBaixaCredito), '-')) "
          "order by CodCred) from credcli",
          "select group_concat(concat_ws('/', NumPedUsado, ifnull(dtprocessamento, '-'), ifnull(numped, '-')) "
          "order by NumPedUsado) from pedidotroca",
          "select group_concat(concat_ws('/', codprod, qtestoque) order by codprod) from cadprod",
          "select group_concat(concat_ws('/', codprod, qt, tipo) order by codprod) from extratoitens",
          "select group_concat(concat_ws('/', numped, ifnull(dtfatura, '-')) order by numped) from pedido"})
        parts << tests::scalar(QString::fromLatin1(sql)).toString();
    return parts.join(u"|"_s);
}

QString pendingOf(int numped)
{
    return tests::scalar(u"select group_concat(vlliq order by codrec) from contasreceber "
                         "where numped = ? and parcela = 0 and acertado = 'N'"_s,
                         {numped})
        .toString();
}

} // namespace

class TestFaturamento : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void regraDeCompensacao_data();
    void regraDeCompensacao();
    void faturamentoCompensa_data();
    void faturamentoCompensa();
    void historicoDeMuitasTrocas();
    void contaCorrente_data();
    void contaCorrente();
    void estoqueSoQuandoATelaNaoBaixou();
    void pedidoEmAbertoFaturadoComEstoqueNaVenda_data();
    void pedidoEmAbertoFaturadoComEstoqueNaVenda();
    void estornoRestauraOPedido_data();
    void estornoRestauraOPedido();
    void estornoDePedidoComNota();
    void estornoDeTituloAlteradoEmOutraEstacao();
    void doisCaixasFaturamUmaVez();
    void telaFatura();
    void conexaoPerdidaAoFaturar();
    void faturamentoRecusado_data();
    void faturamentoRecusado();
    void faturamentoEsperaOCancelamento();
    void semLugarDoDinheiroNadaFaturaNemEncerra();
    void valorAlteradoEmOutraEstacao_data();
    void valorAlteradoEmOutraEstacao();
    void clienteDoPedidoMudouEmOutraEstacao_data();
    void clienteDoPedidoMudouEmOutraEstacao();
    void listasEFiltros();
    void perguntasDeExcesso_data();
    void perguntasDeExcesso();
    void recusaDePontos_data();
    void recusaDePontos();
};

void TestFaturamento::init()
{
    tests::TestCase::init();
    seedCashDesk();
    tests::registered(tests::Register::CashBox, {2});
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    CurrentCashAccount = u"2"_s;
}

void TestFaturamento::cleanup()
{
    QCOMPARE(tests::titleTotalsDifference(), QString());
    QCOMPARE(tests::salesTotalsDifference(), QString());
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestFaturamento::regraDeCompensacao_data()
{
    QTest::addColumn<QString>("exchanges");
    QTest::addColumn<QString>("credits");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("netted");
    QTest::newRow("nada") << u"0"_s << u"0"_s << int(cashdesk::NettingKind::None) << false;
    QTest::newRow("troca") << u"30"_s << u"20"_s << int(cashdesk::NettingKind::Exchange) << true;
    QTest::newRow("troca igual") << u"100"_s << u"0"_s << int(cashdesk::NettingKind::Exchange) << true;
    QTest::newRow("troca acima") << u"100,01"_s << u"20"_s << int(cashdesk::NettingKind::Exchange) << false;
    QTest::newRow("crédito") << u"0"_s << u"40"_s << int(cashdesk::NettingKind::Credit) << true;
    QTest::newRow("crédito acima") << u"0"_s << u"150"_s << int(cashdesk::NettingKind::Credit) << false;
}

void TestFaturamento::regraDeCompensacao()
{
    QFETCH(QString, exchanges);
    QFETCH(QString, credits);
    QFETCH(int, kind);
    QFETCH(bool, netted);
    const cashdesk::Netting n = cashdesk::nettingOf(Money::parse(exchanges), Money::parse(credits), Money(100));
    QCOMPARE(int(n.kind), kind);
    QCOMPARE(n.netted, netted);
}

// Billed value = pending title + netted value, whatever was open.
void TestFaturamento::faturamentoCompensa_data()
{
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QString>("pending");
    QTest::addColumn<QString>("netted"); // the settled title; empty: none
    QTest::addColumn<QString>("payables");
    QTest::addColumn<QString>("stock");
    QTest::newRow("sem compensação") << QString() << u"100"_s << QString() << QString() << u"1/8,2/5,3/1"_s;
    QTest::newRow("troca") << u"insert into pedidotroca (codcli, NumPedUsado, valor) values (10, 71, 30); "
                              "insert into pedidousadoitens (NumPedUsado, CodProd, Qt) values (71, 3, 2), (71, 2, 1)"_s
                           << u"70"_s << u"30/30/Lançamento ref. troca de mercadoria no pedido 500"_s
                           << u"30/LANÇAMENTO REF. A TROCA DE MERCADORIA USADA DO PEDIDO 500 DE PEDIDO DE "
                              "TROCA Nº71 "_s
                           << u"1/8,2/5,3/3"_s;
    QTest::newRow("troca do valor todo")
        << u"insert into pedidotroca (codcli, NumPedUsado, valor) values (10, 71, 60), (10, 72, 40)"_s
        << QString() << u"100/30/Lançamento ref. troca de mercadoria no pedido 500"_s
        << u"100/LANÇAMENTO REF. A TROCA DE MERCADORIA USADA DO PEDIDO 500 DE PEDIDO DE TROCA Nº"_s
        << u"1/8,2/5,3/1"_s;
    QTest::newRow("crédito") << u"insert into credcli (codcli, valor) values (10, 15.5), (10, 4.5)"_s << u"80"_s
                             << u"20/31/Lançamento ref. aproveitamento de crédito no caixa no pedido 500"_s
                             << u"-20/ESTORNO DE CRÉDITO REFERENTE AO PEDIDO 500"_s << u"1/8,2/5,3/1"_s;
    QTest::newRow("troca e crédito: só a troca")
        << u"insert into pedidotroca (codcli, NumPedUsado, valor) values (10, 71, 10); "
           "insert into credcli (codcli, valor) values (10, 20)"_s
        << u"90"_s << u"10/30/Lançamento ref. troca de mercadoria no pedido 500"_s
        << u"10/LANÇAMENTO REF. A TROCA DE MERCADORIA USADA DO PEDIDO 500 DE PEDIDO DE TROCA Nº"_s
        << u"1/8,2/5,3/1"_s;
    QTest::newRow("troca acima do valor fica aberta")
        << u"insert into pedidotroca (codcli, NumPedUsado, valor) values (10, 71, 150)"_s << u"100"_s
        << QString() << QString() << u"1/8,2/5,3/1"_s;
}

void TestFaturamento::faturamentoCompensa()
{
    QFETCH(QString, seed);
    QFETCH(QString, pending);
    QFETCH(QString, netted);
    QFETCH(QString, payables);
    QFETCH(QString, stock);
    for (const QString &statement : seed.split(u"; "_s, Qt::SkipEmptyParts))
        tests::exec(statement);
    QCOMPARE(cashdesk::billOrder(500), cashdesk::BillingOutcome::Billed);
    QCOMPARE(pendingOf(500), pending);
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', vlliq, codconta, historico)) from contasreceber "
                           "where numped = 500 and parcela = 1 and dtquitacao = '2026-03-16' "
                           "and cxencerrado = '2026-03-16' and moeda = 1"_s)
                 .toString(),
             netted);
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', valor, historico)) from contaspagar "
                           "where quitado = 'S' and dtpagamento = '2026-03-16'"_s)
                 .toString(),
             payables);
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', codprod, qtestoque) order by codprod) "
                           "from cadprod"_s)
                 .toString(),
             stock);
    // Billed value = pending title + netted value.
    QCOMPARE(tests::scalar(u"select sum(vlliq) from contasreceber where numped = 500"_s).toDouble(), 100.0);
    QCOMPARE(tests::scalar(u"select dtfatura from pedido where numped = 500"_s).toDate(), QDate(2026, 3, 16));
    // The commission reaches every title of the order.
    QCOMPARE(tests::scalar(u"select group_concat(distinct concat_ws('/', VLCOMISSAO, PERCCOMISS, CodVendedor)) "
                           "from contasreceber where numped = 500"_s)
                 .toString(),
             u"5/5/3"_s);
    // What was netted is closed; what was not stays open.
    QCOMPARE(tests::scalar(u"select count(*) from pedidotroca where dtprocessamento is null and valor <= 100"_s)
                 .toInt(),
             0);
    QCOMPARE(tests::scalar(u"select count(*) from credcli where DtBaixaCredito is null"_s).toInt(),
             QTest::currentDataTag() == u"troca e crédito: só a troca"_s ? 1 : 0);
}

void TestFaturamento::contaCorrente_data()
{
    QTest::addColumn<QStringList>("titles"); // due date, settlement date or "null"
    QTest::addColumn<QDate>("due");
    QTest::newRow("a vencer em 10 e 40 dias")
        << QStringList{u"'2026-03-26', null"_s, u"'2026-04-25', null"_s, u"'2026-06-01', '2026-03-01'"_s}
        << QDate(2026, 4, 25);
    QTest::newRow("só vencidos: prazo") << QStringList{u"'2026-03-01', null"_s} << QDate(2026, 4, 15);
}

void TestFaturamento::contaCorrente()
{
    QFETCH(QStringList, titles);
    QFETCH(QDate, due);
    for (const QString &title : titles)
        tests::exec(u"insert into contasreceber (codcli, numped, parcela, vlliq, acertado, moeda, dtvencimento, "
                    "dtquitacao) values (11, 0, '1', 10, 'S', 1, %1)"_s.arg(title));
    tests::exec(u"insert into credcli (codcli, valor) values (11, 30)"_s);
    QCOMPARE(cashdesk::billOrder(501), cashdesk::BillingOutcome::Billed);
    QCOMPARE(tests::scalar(u"select concat_ws('/', vlliq, parcela, acertado, moeda, moedaorig, dtvencimento) "
                           "from contasreceber where numped = 501 and moeda = 5"_s)
                 .toString(),
             u"50/1/S/5/5/"_s + due.toString(u"yyyy-MM-dd"_s));
    // The netted title carries no history on this path; no pending title is left.
    QCOMPARE(tests::scalar(u"select concat_ws('/', vlliq, ifnull(historico, '-')) from contasreceber "
                           "where numped = 501 and moeda = 1"_s)
                 .toString(),
             u"30/-"_s);
    QCOMPARE(pendingOf(501), QString());
}

void TestFaturamento::estoqueSoQuandoATelaNaoBaixou()
{
    // A line of a product no longer registered moves nothing and gets no row;
    // one not for resale (product 2) moves nothing but gets its row, as every
    // line does, in the lines' order; a product on two lines is lowered by both.
    tests::writtenBeforeGone({{tests::Register::Product, 9}}, [] {
        tests::exec(u"insert into pedidoitens (numped, codcli, codprod, qt) values "
                    "(500, 10, 9, 4), (500, 10, 3, 1), (500, 10, 1, 1)"_s);
    });
    QCOMPARE(cashdesk::billOrder(500), cashdesk::BillingOutcome::Billed);
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', codprod, codcli, qt, tipo, numped, codusur, usuario, "
                           "dtmov, hora, ifnull(numnota, '-')) order by codextrato) from extratoitens"_s)
                 .toString(),
             u"1/10/2/SP/500/7/MARIA/2026-03-16/10:30:00/-,2/10/1/SP/500/7/MARIA/2026-03-16/10:30:00/-,"
             "3/10/1/SP/500/7/MARIA/2026-03-16/10:30:00/-,1/10/1/SP/500/7/MARIA/2026-03-16/10:30:00/-"_s);
    const auto stock = [] {
        return tests::scalar(u"select group_concat(concat_ws('/', codprod, qtestoque) order by codprod) "
                             "from cadprod"_s)
            .toString();
    };
    // Product 2 is made here: its stock is not the shop's to lower.
    QCOMPARE(stock(), u"1/7,2/5,3/0"_s);
    QCOMPARE(cashdesk::reverseBilling(500), cashdesk::ReversalOutcome::Reversed);
    QCOMPARE(stock(), u"1/10,2/5,3/1"_s);
    // While the Save lowers the stock, the billing takes nothing of an order
    // its Save took, nor of a service order, whose Save takes none.
    tests::exec(u"update cadparametos set VerEstoque = 'S'"_s);
    {
        platform::Transaction transaction;
        ordersave::settleStock(501, 11, true);
        transaction.commit();
    }
    QCOMPARE(stock(), u"1/9,2/5,3/1"_s);
    QCOMPARE(cashdesk::billOrder(501), cashdesk::BillingOutcome::Billed);
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', codprod, qt, tipo)) from extratoitens "
                           "where numped = 501"_s)
                 .toString(),
             u"1/1/PN"_s);
    tests::exec(u"update pedido set tipopedido = 'S', status = 'S' where numped = 500"_s);
    QCOMPARE(cashdesk::billOrder(500), cashdesk::BillingOutcome::Billed);
    QCOMPARE(tests::scalar(u"select count(*) from extratoitens where numped = 500"_s).toInt(), 0);
    QCOMPARE(stock(), u"1/9,2/5,3/1"_s);
}

// While the Save lowers the stock, an order of the sales screens the cash desk
// bills before any Save took its goods: the product sales form's order kept
// open ("Deseja encerrar esse pedido?" answered No: every line already
// stored, the order saved so). One left on a window that went away mid-entry
// is not billed at all. The goods leave the shop with the billing, so the
// billing takes them, as the billing's own rows; its reversal gives them
// back, and a Save after the billing finds them taken. (A billing that took
// nothing here would let the goods of such an order leave the shop still
// counted.)
void TestFaturamento::pedidoEmAbertoFaturadoComEstoqueNaVenda_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("keptOpen"); // else the window goes away mid-entry
    QTest::newRow("venda de produtos mantida aberta") << u"TfrmVendaDeProdutos"_s << true;
    QTest::newRow("venda de produtos fechada no meio") << u"TfrmVendaDeProdutos"_s << false;
    QTest::newRow("pedido de venda fechado no meio") << u"TfrmVendasNQ"_s << false;
}

void TestFaturamento::pedidoEmAbertoFaturadoComEstoqueNaVenda()
{
    QFETCH(QString, screen);
    QFETCH(bool, keptOpen);
    tests::exec(u"update cadparametos set VerEstoque = 'S', LancContReceberPedido = 'N', VendeCliAtraso = 'S', "
                "ImpLaser = 'N', ImpCupom = 'N', ImpMatricial = 'N', indice = 250, vlourocompra = 250"_s);
    tests::exec(u"update cadprod set Referencia = concat('RF000', codprod), und = 'UN', punit = 50, pcusto = 0, "
                "vlmenorpreco = 0, cormiudeza = 'M', vendaemouro = 'N', TipoFracionamento = 'INTEIRO', QtMinVenda = 0, "
                "excluido = 'N', foradelinha = 'N', materiaprima = 'N'"_s);
    const auto stock = [] {
        return tests::scalar(u"select group_concat(concat_ws('/', codprod, qtestoque + 0) order by codprod) "
                             "from cadprod"_s)
            .toString();
    };
    const auto rows = [](qint64 numped) {
        return tests::scalar(u"select group_concat(concat_ws('/', codprod, qt + 0, tipo) order by codextrato) "
                             "from extratoitens where numped = ?"_s,
                             {numped})
            .toString();
    };

    // Two rings and the only necklace, typed and stored line by line.
    qint64 numped = 0;
    std::unique_ptr<TfrmVendaDeProdutos> form;
    if (screen == u"TfrmVendaDeProdutos") {
        form = std::make_unique<TfrmVendaDeProdutos>();
        form->show();
        tests::dialogs().answer(Button::No); // no commission
        form->btnNovo->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Neste pedido tem comissão?"_s});
        type(form->edtCodCliente, u"10"_s);
        form->edtCodCliExit();
        for (const auto &[codprod, qt] : {std::pair{u"1"_s, u"2"_s}, std::pair{u"3"_s, u"1"_s}}) {
            type(form->edtCodProd, codprod);
            form->edtCodProdExit();
            type(form->edtQt, qt);
            form->edtQtExit();
            type(form->edtVlUnit, u"50"_s);
            type(form->edtdesconto, u"0"_s);
            form->edtdescontoExit();
            form->btnInserir->click();
        }
        numped = form->currentOrder();
        if (keptOpen) {
            tests::dialogs().answer(Button::No);
            form->btnSalvarClick();
        } else {
            form.reset();
        }
    } else {
        TfrmVendasNQ order;
        order.show();
        order.sbNovo->click();
        type(order.dbedtCodCli, u"10"_s);
        order.dbedtCodCliExit();
        for (const auto &[reference, qt] : {std::pair{u"RF0001"_s, u"2"_s}, std::pair{u"RF0003"_s, u"1"_s}}) {
            type(order.edtCodProd, reference);
            order.edtCodProdExit();
            order.edtQtEnter();
            type(order.edtQt, qt);
            order.edtQtExit();
            order.edtDescExit();
            order.sbInserirClick();
        }
        numped = order.currentOrder();
    }
    QCOMPARE(tests::dialogs().takeTexts(), keptOpen ? QStringList{u"Deseja encerrar esse pedido?"_s} : QStringList());
    QCOMPARE(tests::scalar(u"select count(*) from pedidoitens where numped = ?"_s, {numped}).toInt(), 2);
    QCOMPARE(stock(), u"1/10,2/5,3/1"_s);

    // "Caixa": the order double-clicked on "Listagem" and billed.
    TfrmFaturamento desk;
    desk.show();
    QCOMPARE(desk.PageControl1->currentIndex(), 0);
    if (!keptOpen) {
        // An order is no sale until its Save has finished: left mid-entry it
        // is not offered for billing, but at the next login, to be finished.
        QVERIFY(!desk.qryFaturar->Locate(u"numped"_s, numped));
        return;
    }
    QVERIFY(desk.qryFaturar->Locate(u"numped"_s, numped));
    const QModelIndex at = desk.DBGrid1->currentIndex();
    QVERIFY(at.isValid());
    tests::dialogs().answer(Button::Yes);
    const QPoint point = desk.DBGrid1->visualRect(at).center();
    QTest::mouseClick(desk.DBGrid1->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(desk.DBGrid1->viewport(), Qt::LeftButton, {}, point);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja faturar este pedido?"_s});
    QVERIFY(!tests::scalar(u"select dtfatura from pedido where numped = ?"_s, {numped}).isNull());
    QCOMPARE(stock(), u"1/8,2/5,3/0"_s);
    QCOMPARE(rows(numped), u"1/2/SP,3/1/SP"_s);

    // Closed on the form after the billing, the order takes nothing again.
    if (form) {
        tests::dialogs().answer(Button::Yes);
        form->btnSalvarClick();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja encerrar esse pedido?"_s});
        QCOMPARE(stock(), u"1/8,2/5,3/0"_s);
        QCOMPARE(rows(numped), u"1/2/SP,3/1/SP"_s);
    }

    // The billing reversed at the cash desk gives back what it took.
    QVERIFY(desk.qryPendentes->Locate(u"numped"_s, numped));
    tests::dialogs().answer(Button::Yes);
    desk.Estornar1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja estorna o faturamento?"_s});
    QCOMPARE(stock(), u"1/10,2/5,3/1"_s);
    QCOMPARE(rows(numped), QString());
}

// A reversal brings back exactly what the order was before billing, so
// billing again charges it once.
void TestFaturamento::estornoRestauraOPedido_data()
{
    QTest::addColumn<QString>("seed");
    QTest::newRow("simples") << QString();
    QTest::newRow("troca") << u"insert into pedidotroca (codcli, NumPedUsado, valor) values (10, 71, 30); "
                              "insert into pedidousadoitens (NumPedUsado, CodProd, Qt) values (71, 3, 2)"_s;
    QTest::newRow("crédito") << u"insert into credcli (codcli, valor) values (10, 25)"_s;
    // A credit spent on an earlier order stays spent on it: billing takes the
    // open credits only, and the reversal gives back only what it took.
    QTest::newRow("crédito já usado antes")
        << u"insert into credcli (codcli, valor, DtBaixaCredito, NumPedDest) values (10, 40, '2026-01-10', 400); "
           "insert into credcli (codcli, valor) values (10, 25)"_s;
    QTest::newRow("estoque da tela") << u"update cadparametos set VerEstoque = 'S'"_s;
}

void TestFaturamento::estornoRestauraOPedido()
{
    QFETCH(QString, seed);
    for (const QString &statement : seed.split(u"; "_s, Qt::SkipEmptyParts))
        tests::exec(statement);
    const QString before = moneyState();
    QCOMPARE(cashdesk::billOrder(500), cashdesk::BillingOutcome::Billed);
    const QString billed = moneyState();
    QVERIFY(billed != before);
    QCOMPARE(cashdesk::reverseBilling(500), cashdesk::ReversalOutcome::Reversed);
    QCOMPARE(moneyState(), before);
    QCOMPARE(cashdesk::billOrder(500), cashdesk::BillingOutcome::Billed);
    QCOMPARE(moneyState(), billed);
    QCOMPARE(cashdesk::reverseBilling(500), cashdesk::ReversalOutcome::Reversed);
    QCOMPARE(cashdesk::reverseBilling(500), cashdesk::ReversalOutcome::NotBilled);
}

void TestFaturamento::estornoDePedidoComNota()
{
    QCOMPARE(cashdesk::billOrder(500), cashdesk::BillingOutcome::Billed);
    tests::exec(u"update pedido set numnota = 123 where numped = 500"_s);
    const QString billed = moneyState();
    TfrmFaturamento w;
    w.show();
    w.PageControl1->setCurrentIndex(1);
    QCOMPARE(gridRows(w.DBGrid2).size(), 1);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.Estornar1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{u"Deseja estorna o faturamento?"_s,
                                                        u"Para este pedido já foi emitido uma nota fiscal."_s}));
    QCOMPARE(moneyState(), billed);
}

// The billing is undone over the pending title as the list showed it: its
// value changed at another desk since, nothing is undone and the list shows
// the title as it now is; undone again from there, it is.
void TestFaturamento::estornoDeTituloAlteradoEmOutraEstacao()
{
    QCOMPARE(cashdesk::billOrder(500), cashdesk::BillingOutcome::Billed);
    TfrmFaturamento w;
    w.show();
    w.PageControl1->setCurrentIndex(1);
    QVERIFY(w.qryPendentes->Locate(u"numped"_s, 500));
    {
        tests::SecondDesk other;
        other.connection().open();
        other.connection().execute(u"update contasreceber set vlliq = 150 where numped = 500 and parcela = 0"_s, {});
    }
    const QString changed = moneyState();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.Estornar1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja estorna o faturamento?"_s,
                          u"O valor do título pendente mudou em outra estação (100,00 na tela, 150,00 agora); "
                          "nada foi gravado."_s}));
    QCOMPARE(moneyState(), changed);
    QCOMPARE(w.qryPendentes->FieldByName(u"vlliq"_s).AsMoney(), Money(150));

    tests::dialogs().answer(Button::Yes);
    w.Estornar1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja estorna o faturamento?"_s});
    QVERIFY(tests::scalar(u"select dtfatura from pedido where numped = 500"_s).isNull());
}

// Two cash desks on one order: the first bills it, the second waits for the
// row and then finds it billed.
void TestFaturamento::doisCaixasFaturamUmaVez()
{
    cashdesk::BillingOutcome second = cashdesk::BillingOutcome::Billed;
    {
        platform::Transaction first;
        QCOMPARE(cashdesk::billOrder(500), cashdesk::BillingOutcome::Billed);
        tests::OtherWorkstation other([&](platform::Connection &connection, tests::OtherWorkstation &) {
            second = cashdesk::billOrder(500, &connection);
        });
        tests::waitForLockWait(tests::TestDatabase::connection());
        first.commit();
        QCOMPARE(other.finish(), QString());
    }
    QCOMPARE(second, cashdesk::BillingOutcome::AlreadyBilled);
    QCOMPARE(pendingOf(500), u"100"_s);
    // Billed once: one row for each of its two lines.
    QCOMPARE(tests::scalar(u"select count(*) from extratoitens"_s).toInt(), 2);
}

void TestFaturamento::telaFatura()
{
    tests::exec(u"insert into credcli (codcli, valor) values (10, 25)"_s);
    TfrmFaturamento w;
    w.show();
    QCOMPARE(gridRows(w.DBGrid1).size(), 2);
    QVERIFY(w.qryFaturar->Locate(u"numped"_s, 500));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.Gerar1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja faturar este pedido?"_s,
                          u"Para este cliente existe um crédito no valor de R$ 25,00 a ser aproveitado."_s}));
    QCOMPARE(w.PageControl1->currentIndex(), 1);
    QCOMPARE(gridRows(w.DBGrid2), (QStringList{u"2|500||10|ANA SILVA|75,00"_s}));
    QCOMPARE(w.lblQuantidade->text(), u"01"_s);
    QCOMPARE(w.lblTotal->text(), u"75,00"_s);

}

// The connection lost before each statement in turn of a billing at the cash
// desk, counted on past its commit through the reads that show the order
// billed. Before the commit nothing is billed and the clerk is told so; at
// the commit, whose answer is lost, the program finds out on a new
// connection that it was not kept and says so; after it the order is billed,
// the list, read again on a new connection, shows it, and the clerk is told
// at most that it is saved. Billed again after a failure, it is billed once.
void TestFaturamento::conexaoPerdidaAoFaturar()
{
    // Read on the test's connection, which the drop leaves to be opened again.
    const auto moneyState = [] {
        tests::TestDatabase::connection().ensureOpen();
        return ::moneyState();
    };
    const QString before = moneyState();
    QCOMPARE(cashdesk::billOrder(500), cashdesk::BillingOutcome::Billed);
    const QString billed = moneyState();
    QCOMPARE(cashdesk::reverseBilling(500), cashdesk::ReversalOutcome::Reversed);
    QCOMPARE(moneyState(), before);
    const QString question = u"Deseja faturar este pedido?"_s;
    // The question answered "Sim", any other box "OK"; the other boxes' texts.
    const auto bill = [&](TfrmFaturamento &w) {
        w.PageControl1->setCurrentIndex(0);
        if (!w.qryFaturar->Locate(u"numped"_s, 500))
            return QStringList{u"pedido 500 fora da lista"_s};
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().setLenient(true);
        w.Gerar1->trigger();
        tests::dialogs().setLenient(false);
        QStringList shown = tests::dialogs().takeTexts();
        shown.removeOne(question);
        return shown;
    };
    int dropped = 0, afterCommit = 0;
    for (int at = 1;; ++at) {
        TfrmFaturamento w;
        w.show();
        tests::DroppedBefore drop(at, false);
        const QStringList shown = bill(w);
        drop.stop();
        if (drop.statement().isEmpty())
            break;
        ++dropped;
        const QString where = u"antes de: "_s + drop.statement().left(60);
        if (drop.afterCommit()) {
            // A read is read again on a new connection, unasked; a change
            // sent on its own afterwards (the pending titles tidied) is work
            // of its own, which may or may not have reached the server.
            ++afterCommit;
            const bool read = drop.statement().trimmed().startsWith(u"select"_s, Qt::CaseInsensitive);
            const QString said = read ? u"ela está gravada"_s : u"pode ter sido gravada ou não"_s;
            QVERIFY2(shown.isEmpty() || (shown.size() == 1 && shown.first().contains(said)),
                     qPrintable(where + u' ' + shown.join(u'|')));
        } else {
            QCOMPARE(shown.size(), 1);
            const QString said = drop.statement() == u"commit" ? u"e ela não foi gravada"_s : u"nada foi gravado"_s;
            QVERIFY2(shown.first().startsWith(u"A conexão com o servidor foi perdida"_s) && shown.first().contains(said),
                     qPrintable(where + u' ' + shown.first()));
            QCOMPARE(moneyState(), before);
            QCOMPARE(bill(w), QStringList());
        }
        QVERIFY2(moneyState() == billed, qPrintable(where));
        if (shown.isEmpty() || !drop.afterCommit()) {
            QCOMPARE(w.PageControl1->currentIndex(), 1);
            QCOMPARE(gridRows(w.DBGrid2).size(), 1);
        }
        QCOMPARE(cashdesk::reverseBilling(500), cashdesk::ReversalOutcome::Reversed);
        QCOMPARE(moneyState(), before);
    }
    QVERIFY(dropped >= 10);
    QVERIFY(afterCommit >= 1);
}

// Refusals of the conta-corrente customer's order: nothing written by the refused billing.
// Refused with what stands in the way, from a list read before another
// workstation billed, cancelled or deleted the order: nothing is written.
void TestFaturamento::faturamentoRecusado_data()
{
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<int>("titles");
    QTest::newRow("sem moeda da conta corrente")
        << u"update cadparametos set MoedaContaCorrente = 0"_s << QString()
        << u"No cadastro de parâmetros não está informada a Moeda da Conta Corrente."_s << 0;
    QTest::newRow("faturado por outro caixa") << QString() << u"faturado"_s << u"Esse pedido já está faturado"_s << 1;
    QTest::newRow("cancelado com nota") << u"update pedido set emissaonf = '2026-03-16' where numped = 501"_s
                                        << u"cancelado"_s << cashdesk::kOrderWithdrawn << 0;
    QTest::newRow("excluido") << QString() << u"excluido"_s << cashdesk::kOrderDeleted << 0;
}

void TestFaturamento::faturamentoRecusado()
{
    QFETCH(QString, seed);
    QFETCH(QString, meanwhile);
    QFETCH(QString, refusal);
    QFETCH(int, titles);
    if (!seed.isEmpty())
        tests::exec(seed);
    TfrmFaturamento w;
    w.show();
    QVERIFY(w.qryFaturar->Locate(u"numped"_s, 501));
    if (meanwhile == u"faturado")
        QCOMPARE(cashdesk::billOrder(501), cashdesk::BillingOutcome::Billed);
    else if (!meanwhile.isEmpty())
        QCOMPARE(ordercancellation::cancelOrder(501, true),
                 meanwhile == u"cancelado" ? ordercancellation::Outcome::Withdrawn
                                          : ordercancellation::Outcome::Deleted);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    tests::dialogs().answer(Button::Ok);
    w.Gerar1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja faturar este pedido?"_s,
                          u"Cliente conta-corrente. Será gerado um débito para ele automaticamente."_s, refusal}));
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber where numped = 501"_s).toInt(), titles);
    QCOMPARE(tests::scalar(u"select dtfatura from pedido where numped = 501"_s).isNull(), meanwhile != u"faturado");
    // Billed once at most: the stock the billing lowers, and its row.
    QCOMPARE(tests::scalar(u"select count(*) from extratoitens where numped = 501"_s).toInt(), titles);
    QCOMPARE(tests::scalar(u"select qtestoque from cadprod where codprod = 1"_s).toInt(), 10 - titles);
}

// The netting's money goes through the user's cash box, the day's closing
// onto the sales account: either naming nothing is told in the window, which
// stays as it was, with nothing billed or closed.
void TestFaturamento::semLugarDoDinheiroNadaFaturaNemEncerra()
{
    tests::exec(u"insert into credcli (codcli, valor) values (10, 20)"_s);
    tests::exec(u"update cadparametos set contavendamerc = null"_s);
    CurrentCashAccount.clear();
    TfrmFaturamento w;
    w.show();
    QVERIFY(w.qryFaturar->Locate(u"numped"_s, 500));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    tests::dialogs().answer(Button::Ok);
    w.Gerar1->trigger();
    // Told as the window's own refusals are, not as an error of the program.
    const tests::RecordedDialog billed = tests::dialogs().take().last();
    QCOMPARE(billed.text, u"O usuário MARIA não tem caixa no cadastro de usuários: informe o caixa dele e entre de "
                          u"novo no sistema. Nada foi gravado."_s);
    QCOMPARE(billed.icon, platform::Icon::Warning);
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber"_s).toInt(), 0);
    QCOMPARE(tests::scalar(u"select count(*) from credcli where DtBaixaCredito is null"_s).toInt(), 1);
    QVERIFY(tests::scalar(u"select dtfatura from pedido where numped = 500"_s).isNull());
    QVERIFY(w.qryFaturar->Locate(u"numped"_s, 500));

    CurrentCashAccount = u"2"_s;
    CurrentEmployeeCode = u"3"_s;
    QCOMPARE(cashdesk::billOrder(501), cashdesk::BillingOutcome::Billed);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnEncerrar->click();
    const QList<tests::RecordedDialog> closing = tests::dialogs().take();
    QCOMPARE(closing.size(), 2);
    QCOMPARE(closing.last().text, u"Não há conta gerencial informada em \"CONTA DE VENDA DE MERCADORIAS\" no cadastro "
                                  u"de parâmetros: informe uma conta cadastrada. Nada foi gravado."_s);
    QCOMPARE(closing.last().title, u"Atenção"_s);
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber where cxencerrado is not null"_s).toInt(), 0);
}

// The cancellation of an invoiced order, not committed yet, holds the order:
// the billing waits for it, then finds the order withdrawn.
void TestFaturamento::faturamentoEsperaOCancelamento()
{
    tests::OtherWorkstation other(tests::heldUntilWaitedFor([](platform::Connection &connection) {
        connection.execute(u"update pedido set Estatistica = 'N' where numped = 500"_s, {});
    }));
    other.waitUntilReached();
    QCOMPARE(cashdesk::billOrder(500), cashdesk::BillingOutcome::Withdrawn);
    QCOMPARE(other.finish(), QString());
    QCOMPARE(pendingOf(500), QString());
    QCOMPARE(tests::scalar(u"select count(*) from extratoitens"_s).toInt(), 0);
}

// The list shows the order at one value; another workstation changes it
// before "Gerar". The order is billed at the value on its row or not at all:
// the clerk is told both figures, nothing is written (no pending title, no
// conta-corrente debit booked at a figure no screen showed) and the list
// shows the row as it now is, which a second "Gerar" bills.
void TestFaturamento::valorAlteradoEmOutraEstacao_data()
{
    QTest::addColumn<int>("numped");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("changed");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("billed");
    const QStringList bill{u"Deseja faturar este pedido?"_s};
    QTest::newRow("pedido comum") << 500 << u"100,00"_s << u"150,00"_s << bill << u"500/0/150/N"_s;
    QTest::newRow("conta-corrente")
        << 501 << u"80,00"_s << u"130,00"_s
        << (bill + QStringList{u"Cliente conta-corrente. Será gerado um débito para ele automaticamente."_s})
        << u"501/1/130/S"_s;
}

void TestFaturamento::valorAlteradoEmOutraEstacao()
{
    QFETCH(int, numped);
    QFETCH(QString, shown);
    QFETCH(QString, changed);
    QFETCH(QStringList, asked);
    QFETCH(QString, billed);
    TfrmFaturamento w;
    w.show();
    QVERIFY(w.qryFaturar->Locate(u"numped"_s, numped));
    {
        tests::SecondDesk other;
        other.connection().open();
        other.connection().execute(u"update pedido set vlliquido = ? where numped = ?"_s,
                                   {Money::parse(changed).toDouble(), numped});
    }
    const QString before = moneyState();
    // "Sim" to the question, OK to every other box.
    const auto gerar = [&](qsizetype boxes) {
        for (qsizetype i = 0; i < boxes; ++i)
            tests::dialogs().answer(i == 0 ? Button::Yes : Button::Ok);
        w.Gerar1->trigger();
        return tests::dialogs().takeTexts();
    };
    QCOMPARE(gerar(asked.size() + 1),
             asked + QStringList{u"O valor do pedido mudou em outra estação (%1 na tela, %2 agora); "
                                 "nada foi gravado."_s.arg(shown, changed)});
    QCOMPARE(moneyState(), before);
    QCOMPARE(w.PageControl1->currentIndex(), 0);
    QCOMPARE(w.qryFaturar->FieldByName(u"numped"_s).AsInteger(), numped);
    QCOMPARE(w.qryFaturar->FieldByName(u"vlliquido"_s).AsMoney(), Money::parse(changed));

    QCOMPARE(gerar(asked.size()), asked);
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', numped, parcela, vlliq, acertado)) "
                           "from contasreceber where numped = ?"_s,
                           {numped})
                 .toString(),
             billed);
}

// Another desk gave order 500 to another customer while the cash desk listed
// it under ANA SILVA: "Encerrar Caixa", "Parcelar Pedido" and "Conciliar
// Pedidos deste Cliente" name the change with both customers, write nothing
// and read the lists again, so the next press acts on what they then show.
void TestFaturamento::clienteDoPedidoMudouEmOutraEstacao_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<bool>("billed"); // order 500 waits for its split
    QTest::newRow("Encerrar Caixa") << u"encerrar"_s << false;
    QTest::newRow("Parcelar Pedido") << u"parcelar"_s << true;
    QTest::newRow("Conciliar Pedidos deste Cliente") << u"conciliar"_s << true;
}

void TestFaturamento::clienteDoPedidoMudouEmOutraEstacao()
{
    QFETCH(QString, press);
    QFETCH(bool, billed);
    tests::exec(u"update cadparametos set contavendamerc = 30"_s);
    CurrentEmployeeCode = u"3"_s;
    // A debit of the open cash day, for the closing to close.
    QCOMPARE(cashdesk::billOrder(501), cashdesk::BillingOutcome::Billed);
    if (billed)
        QCOMPARE(cashdesk::billOrder(500), cashdesk::BillingOutcome::Billed);
    TfrmFaturamento w;
    w.show();
    if (billed) {
        w.PageControl1->setCurrentIndex(1);
        QVERIFY(w.qryPendentes->Locate(u"numped"_s, 500));
    } else {
        QVERIFY(w.qryFaturar->Locate(u"numped"_s, 500));
    }
    {
        tests::SecondDesk other;
        other.connection().open();
        other.connection().execute(u"update pedido set codcli = 11 where numped = 500"_s, {});
    }
    const auto state = []() -> QString {
        return moneyState() + u'|' +
               tests::scalar(u"select concat_ws('/', (select count(*) from portador), "
                             "(select count(*) from contasreceber where cxencerrado is not null))"_s)
                   .toString();
    };
    const QString before = state();
    const auto pressed = [&] {
        if (press == u"encerrar") {
            tests::dialogs().answer(Button::Yes);
            tests::dialogs().answer(Button::Ok);
            w.btnEncerrar->click();
        } else if (press == u"parcelar") {
            tests::dialogs().answer(Button::Ok);
            w.ParcelarPedido1->trigger();
        } else {
            tests::dialogs().answer(Button::Yes);
            tests::dialogs().answer(Button::Ok);
            w.ConciliarCliente1->trigger();
        }
        return tests::dialogs().takeTexts();
    };
    // No split nor reconciliation is opened: a dialog nobody scripted would
    // fail the test.
    QCOMPARE(pressed().constLast(), u"O cliente do pedido 500 mudou em outra estação (10 ANA SILVA na tela, "
                                    "11 BRUNO COSTA agora); nada foi gravado."_s);
    QCOMPARE(state(), before);
    if (billed) {
        // Its pending title is listed only under its order's customer.
        QVERIFY(!w.qryPendentes->Locate(u"numped"_s, 500));
        return;
    }
    QVERIFY(w.qryFaturar->Locate(u"numped"_s, 500));
    QCOMPARE(w.qryFaturar->FieldByName(u"codcli"_s).AsInteger(), 11);
    QCOMPARE(pressed(), (QStringList{u"Tem certeza de que quer fechar o caixa?"_s, u"Caixa fechado com sucesso."_s}));
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber where cxencerrado is not null"_s).toInt(), 1);
}

void TestFaturamento::listasEFiltros()
{
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, vlliquido, Estatistica, status, tipopedido) "
                "values (502, 10, '2026-03-15', 20, 'S', null, 'V'), (503, 10, '2026-03-15', 30, 'S', 'O', 'O'), "
                "(504, 10, '2026-03-15', 40, 'N', 'V', 'V')"_s);
    TfrmFaturamento w;
    w.show();
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"15/03/2026|502|10|ANA SILVA|20,00"_s,
                                               u"16/03/2026|500|10|ANA SILVA|100,00"_s,
                                               u"16/03/2026|501|11|BRUNO COSTA|80,00"_s}));
    type(w.edtCliente, u"bru"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
    w.RadioGroup1->button(1)->click();
    QCOMPARE(w.Label26->text(), u"Digite o Número do Pedido do Cliente Desejado:"_s);
    type(w.edtCliente, u"503"_s); // a quote: never billed here
    QCOMPARE(gridRows(w.DBGrid1).size(), 0);
    type(w.edtCliente, u"502"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);

    for (int numped : {500, 502})
        QCOMPARE(cashdesk::billOrder(numped), cashdesk::BillingOutcome::Billed);
    tests::exec(u"update contasreceber set moeda = 4 where numped = 502"_s);
    w.PageControl1->setCurrentIndex(1);
    QCOMPARE(gridRows(w.DBGrid2).size(), 2);
    QCOMPARE(w.lblTotal->text(), u"120,00"_s);
    QVERIFY(w.qryPendentes->Locate(u"numped"_s, 502));
    const platform::RowStyle bordero = w.DBGrid2->datasetModel()->rowStyle(*w.qryPendentes, 0);
    QVERIFY(bordero.bold);
    w.RadioGroup2->button(1)->click();
    type(w.edtNome, u"500"_s);
    QCOMPARE(gridRows(w.DBGrid2).size(), 1);
    QCOMPARE(w.lblTotal->text(), u"100,00"_s);

    // Reconciling needs two titles chosen.
    tests::dialogs().answer(Button::Ok);
    w.ConciliarSelecionados1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Não está selecionado mais de um lançamento para que possamos prosseguir."_s}));
}

void TestFaturamento::perguntasDeExcesso_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("questions");
    QTest::newRow("primeira parte") << 0 << 0 << 60 << 0;
    QTest::newRow("primeira acima") << 0 << 0 << 120 << 1;
    QTest::newRow("segunda completa") << 1 << 60 << 40 << 0;
    QTest::newRow("segunda passa") << 1 << 60 << 50 << 1;
    QTest::newRow("já coberto") << 1 << 100 << 10 << 2;
    QTest::newRow("já acima") << 2 << 110 << 10 << 1;
}

void TestFaturamento::perguntasDeExcesso()
{
    QFETCH(int, rows);
    QFETCH(int, listed);
    QFETCH(int, added);
    QFETCH(int, questions);
    QCOMPARE(cashdesk::excessQuestions(rows, Money(listed), Money(added), Money(100)), questions);
}

void TestFaturamento::recusaDePontos_data()
{
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("added");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("cabe") << 5 << 20 << QString();
    QTest::newRow("acima do saldo") << 10 << 31 << u"Limite para CRM ultrapassa valor permitido"_s;
    QTest::newRow("acima do limite") << 0 << 26
                                     << u"O valor é maior que o valor Informado com Percentual Máximo para "
                                        "Troca.\n\nValor permitido até: R$ 25,00"_s;
}

void TestFaturamento::recusaDePontos()
{
    QFETCH(int, used);
    QFETCH(int, added);
    QFETCH(QString, refusal);
    QCOMPARE(cashdesk::pointsRefusal(Money(used), Money(added), Money(40), cashdesk::pointsLimit(Money(50), 50)),
             refusal);
}

// A customer with many open exchanges: the payable's history names the used
// orders while they fit its column and says how many more there are, instead
// of being cut mid-number (or refused by a strict server).
void TestFaturamento::historicoDeMuitasTrocas()
{
    QStringList exchanges, items;
    for (int i = 0; i < 150; ++i) {
        exchanges << u"(10, %1, 0.5)"_s.arg(100000 + i);
        items << u"(%1, 3, 1)"_s.arg(100000 + i);
    }
    tests::exec(u"insert into pedidotroca (codcli, NumPedUsado, valor) values "_s + exchanges.join(u','));
    tests::exec(u"insert into pedidousadoitens (NumPedUsado, CodProd, Qt) values "_s + items.join(u','));
    QCOMPARE(cashdesk::billOrder(500), cashdesk::BillingOutcome::Billed);
    const QString history =
        tests::scalar(u"select historico from contaspagar where quitado = 'S' and valor = 75"_s).toString();
    QVERIFY2(history.size() <= 500, qPrintable(history));
    QVERIFY2(history.startsWith(u"LANÇAMENTO REF. A TROCA DE MERCADORIA USADA DO PEDIDO 500 DE PEDIDO DE "
                                "TROCA Nº 100000 100001 "_s),
             qPrintable(history));
    static const QRegularExpression tail(u" (\\d+) E MAIS (\\d+) PEDIDOS$"_s);
    const QRegularExpressionMatch m = tail.match(history);
    QVERIFY2(m.hasMatch(), qPrintable(history));
    // The last number listed is whole, and with the ones left makes all 150.
    QCOMPARE(m.captured(1).toInt() - 100000 + 1 + m.captured(2).toInt(), 150);

    QCOMPARE(cashdesk::exchangePayableHistory(7, {71, 72}),
             u"LANÇAMENTO REF. A TROCA DE MERCADORIA USADA DO PEDIDO 7 DE PEDIDO DE TROCA Nº 71 72"_s);
}

TARVELO_TEST_MAIN(TestFaturamento)
#include "tst_faturamento.moc"
