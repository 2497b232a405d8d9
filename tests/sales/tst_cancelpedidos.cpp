#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "core/stock/stockwriter.h"
#include "sales/orders/ordercancellation.h"
#include "sales/orders/tfrmcancelpedidos.h"
#include "sales/orders/tfrmconsultapedidos.h"
#include "sales/returns/tfrmdevolucaomercgarantia.h"
#include "sales/returns/tfrmtrocamercadoria.h"
#include "services/commissions/tfrmformulariocomissao.h"

#include <QAction>
#include <QLineEdit>
#include <QScopeGuard>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

// Product 1 and 2 are for resale, 3 is a service.
void seedCatalogue()
{
    tests::exec(u"insert into cadcliente (codcli, cliente) values "
                u"(10, 'ANA SOUZA'), (11, 'BRUNO LIMA'), (12, 'CARLA ANA')"_s);
    tests::exec(u"insert into cadprod (codprod, descricao, revenda, qtestoque, quota) values "
                u"(1, 'ANEL', 'S', 10, 10), (2, 'CORRENTE', 'S', 20, 20), "
                u"(3, 'CONSERTO', 'N', 0, 0)"_s);
}

void addOrder(qint64 numped, int codcli, const QString &kind, const QDate &day,
              const QVariant &dtfatura = {}, const QVariant &emissaonf = {})
{
    tests::exec(u"insert into pedido (numped, codcli, tipopedido, Estatistica, dtpedido, vlliquido, "
                u"dtfatura, emissaonf) values (?, ?, ?, 'S', ?, 150, ?, ?)"_s,
                {numped, codcli, kind, day, dtfatura, emissaonf});
}

void addLine(qint64 numped, int codcli, int codprod, double qt)
{
    tests::exec(u"insert into pedidoitens (numped, codcli, codprod, qt, punit, vlliq) "
                u"values (?, ?, ?, ?, 10, 10)"_s,
                {numped, codcli, codprod, qt});
}

void addMove(qint64 numped, int codprod, double qt, const QString &tipo)
{
    tests::exec(u"insert into extratoitens (numped, codprod, qt, tipo) values (?, ?, ?, ?)"_s,
                {numped, codprod, qt, tipo});
}

void addPendingTitle(qint64 numped, int codcli)
{
    tests::exec(u"insert into contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado) "
                u"values (?, ?, '0', 150, '2026-03-16', 'N')"_s,
                {numped, codcli});
}

double stockOf(int codprod)
{
    return tests::scalar(u"select qtestoque from cadprod where codprod = ?"_s, {codprod}).toDouble();
}

qint64 count(const QString &table, qint64 numped)
{
    return tests::scalar(u"select count(*) from %1 where numped = ?"_s.arg(table), {numped}).toLongLong();
}

// "header lines moves pending-titles stock1 stock2 stock3"
QString stateOf(qint64 numped)
{
    const QVariant statistics =
        tests::scalar(u"select Estatistica from pedido where numped = ?"_s, {numped});
    return u"%1 %2 %3 %4 %5 %6 %7"_s.arg(statistics.isValid() ? statistics.toString() : u"-"_s)
        .arg(count(u"pedidoitens"_s, numped))
        .arg(count(u"extratoitens"_s, numped))
        .arg(tests::scalar(u"select count(*) from contasreceber where numped = ? and parcela = 0"_s, {numped})
                 .toLongLong())
        .arg(stockOf(1))
        .arg(stockOf(2))
        .arg(stockOf(3));
}

bool pick(TfrmCancelPedidos &w, qint64 numped)
{
    return w.qryLista->Locate(u"numped"_s, numped);
}

} // namespace

class TestCancelPedidos : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void listsOrdersNotYetSplit();
    void cancellation_data();
    void cancellation();
    void stockOfASavedOrderComesBackOnce();
    void answeringNoWritesNothing();
    void orderSplitMeanwhileIsLeftAlone();
    void orderGivenALineSinceTheListIsKept();
    void orderOfAnotherCustomerSinceTheListIsKept();
    void documentsMadeOfTheOrderKeepIt_data();
    void documentsMadeOfTheOrderKeepIt();
};

void TestCancelPedidos::init()
{
    TestCase::init();
    tests::truncate({u"pedido"_s, u"pedidoitens"_s, u"extratoitens"_s, u"contasreceber"_s,
                     u"cadprod"_s, u"cadcliente"_s, u"vale"_s, u"troca"_s, u"trocaitens"_s, u"credcli"_s,
                     u"cadfunc"_s, u"contaspagar"_s});
    tests::exec(u"update cadparametos set VerEstoque = 'N'"_s);
    CurrentLogin = u"JOAO"_s;
    CurrentUserCode = u"1"_s;
    seedCatalogue();
}

void TestCancelPedidos::cleanup()
{
    QCOMPARE(tests::titleTotalsDifference(), QString());
    // The sales totals follow the orders cancelled and deleted.
    QCOMPARE(tests::salesTotalsDifference(), QString());
    TestCase::cleanup();
}

void TestCancelPedidos::listsOrdersNotYetSplit()
{
    const QDate day(2026, 3, 10);
    addOrder(1, 10, u"V"_s, day.addDays(2));                     // not billed
    addOrder(2, 11, u"E"_s, day, day);                           // billed, waiting for the split
    addPendingTitle(2, 11);
    addOrder(3, 12, u"I"_s, day, day);                           // billed and split
    tests::exec(u"insert into contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado) "
                u"values (3, 12, '1', 150, '2026-03-10', 'N')"_s);
    addOrder(4, 10, u"V"_s, day);
    tests::exec(u"update pedido set Estatistica = 'N' where numped = 4"_s); // withdrawn
    addOrder(5, 12, u"V"_s, day);
    // Billed and split, its borderô part sent back to pending by the split.
    addOrder(6, 11, u"V"_s, day, day);
    tests::exec(u"insert into contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado, moeda) "
                u"values (6, 11, '1', 100, '2026-03-10', 'S', 1), (6, 11, '0', 50, '2026-03-10', 'N', 4)"_s);

    TfrmCancelPedidos w;
    QCOMPARE(gridTitles(w.DBGrid1), (QStringList{u"Data"_s, u"Pedido"_s, u"Código"_s, u"Cliente"_s, u"Valor"_s}));
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"10/03/2026|2|11|BRUNO LIMA|150,00"_s,
                                               u"10/03/2026|5|12|CARLA ANA|150,00"_s,
                                               u"12/03/2026|1|10|ANA SOUZA|150,00"_s}));
    // External sales are painted yellow.
    const auto background = [&w](int row) {
        return w.DBGrid1->model()->index(row, 0).data(Qt::BackgroundRole).value<QBrush>().color();
    };
    QCOMPARE(background(0), QColor(Qt::yellow));
    QVERIFY(background(1) != QColor(Qt::yellow));
    // The name matches from its start only.
    type(w.Edit1, u"ana"_s);
    QCOMPARE(w.Edit1->text(), u"ANA"_s);
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"12/03/2026|1|10|ANA SOUZA|150,00"_s}));
    QCOMPARE(w.DBGrid1->actions().size(), 1);
    QCOMPARE(w.ExcluirPedido1->text(), u"Excluir Pedido"_s);
}

void TestCancelPedidos::cancellation_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("billed");
    QTest::addColumn<bool>("invoiced");
    QTest::addColumn<QStringList>("moves"); // "product:qt:tipo"
    // stateOf after the Yes answers: the stock is back where it stood before
    // the sale (10, 20), the service untouched.
    QTest::addColumn<QString>("after");

    // Stock lowered at the Save (PN and a line reduced, EN) comes back; the
    // service line has its row too, written without a stock change, so
    // nothing comes back to it.
    QTest::newRow("venda_gravada_com_baixa")
        << u"V"_s << false << false << QStringList{u"1:2:PN"_s, u"2:3:PN"_s, u"2:-1:EN"_s, u"3:1:PN"_s}
        << u"- 0 0 0 10 20 0"_s;
    // Every row of the order is deleted, so every row gives back what it
    // took, a return's 'SD' rows included.
    QTest::newRow("linhas_de_devolucao_tambem_voltam")
        << u"V"_s << false << false << QStringList{u"1:2:SD"_s, u"2:1:PN"_s} << u"- 0 0 0 10 20 0"_s;
    // Saved while the stock waits for billing, never billed: nothing was
    // lowered, nothing comes back.
    QTest::newRow("venda_sem_baixa_nao_faturada") << u"V"_s << false << false << QStringList{}
                                                  << u"- 0 0 0 10 20 0"_s;
    // Internal sale billed at the cash desk, which lowered its stock: the
    // pending title goes and the stock comes back with the order.
    QTest::newRow("interna_faturada") << u"I"_s << true << false
                                      << QStringList{u"1:2:SP"_s, u"2:2:SP"_s, u"3:1:SP"_s}
                                      << u"- 0 0 0 10 20 0"_s;
    QTest::newRow("interna_nao_faturada") << u"I"_s << false << false << QStringList{}
                                          << u"- 0 0 0 10 20 0"_s;
    // Pre-sale lowered at its Save and billed by it.
    QTest::newRow("pre_venda_faturada") << u"P"_s << true << false << QStringList{u"1:2:PN"_s, u"2:2:PN"_s}
                                        << u"- 0 0 0 10 20 0"_s;
    // An invoiced order stays out of the statistics with its lines; its
    // movement rows and pending title go and its stock comes back.
    QTest::newRow("com_nota_fiscal") << u"E"_s << true << true << QStringList{u"1:2:PN"_s, u"2:2:PN"_s}
                                     << u"N 3 0 0 10 20 0"_s;
}

void TestCancelPedidos::cancellation()
{
    QFETCH(QString, kind);
    QFETCH(bool, billed);
    QFETCH(bool, invoiced);
    QFETCH(QStringList, moves);
    QFETCH(QString, after);
    const QDate day(2026, 3, 16);
    addOrder(7, 10, kind, day, billed ? QVariant(day) : QVariant(), invoiced ? QVariant(day) : QVariant());
    addLine(7, 10, 1, 2);
    addLine(7, 10, 2, 2);
    addLine(7, 10, 3, 1);
    for (const QString &move : moves) {
        const QStringList parts = move.split(u':');
        addMove(7, parts[0].toInt(), parts[1].toDouble(), parts[2]);
        tests::exec(u"update cadprod set qtestoque = qtestoque - ? where codprod = ? and revenda = 'S'"_s,
                    {parts[1].toDouble(), parts[0].toInt()});
    }
    if (billed)
        addPendingTitle(7, 10);
    // An installment of another order of the customer and a voucher stay.
    tests::exec(u"insert into contasreceber (numped, codcli, parcela, vlliq, acertado) "
                u"values (8, 10, '1', 99, 'N')"_s);
    tests::registered(tests::Register::Employee, {1});
    tests::exec(u"insert into vale (codfunc, valor, numped) values (1, 30, 7)"_s);

    TfrmCancelPedidos w;
    QVERIFY(pick(w, 7));
    tests::dialogs().answer(Button::Yes);
    if (invoiced)
        tests::dialogs().answer(Button::Yes);
    w.ExcluirPedido1->trigger();
    QStringList boxes{u"Tem certeza de que deseja excluir esse pedido?"_s};
    if (invoiced)
        boxes << u"Para este pedido já fôra emitida Nota Fiscal. Deseja assim mesmo excluí-lo?"_s;
    QCOMPARE(tests::dialogs().takeTexts(), boxes);
    QCOMPARE(stateOf(7), after);
    QVERIFY(!pick(w, 7));
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber where numped = 8"_s).toInt(), 1);
    QCOMPARE(tests::scalar(u"select count(*) from vale where numped = 7"_s).toInt(), 1);
}

// The stock the sales order's Save took through its movement rows comes
// back to the unit, a product on two lines included.
void TestCancelPedidos::stockOfASavedOrderComesBackOnce()
{
    addOrder(9, 11, u"V"_s, QDate(2026, 3, 16));
    addLine(9, 11, 1, 1.5);
    addLine(9, 11, 1, 2);
    addLine(9, 11, 2, 4);
    stock::settleOrder(9, 11);
    QCOMPARE(stockOf(1), 6.5);
    QCOMPARE(stockOf(2), 16.0);

    TfrmCancelPedidos w;
    QVERIFY(pick(w, 9));
    tests::dialogs().answer(Button::Yes);
    w.ExcluirPedido1->trigger();
    tests::dialogs().takeTexts();
    QCOMPARE(stateOf(9), u"- 0 0 0 10 20 0"_s);
    // A second workstation cancelling the same order finds it gone and gives
    // nothing back again.
    QCOMPARE(ordercancellation::cancelOrder(9, false), ordercancellation::Outcome::Changed);
    QCOMPARE(stateOf(9), u"- 0 0 0 10 20 0"_s);
}

void TestCancelPedidos::answeringNoWritesNothing()
{
    const QDate day(2026, 3, 16);
    addOrder(7, 10, u"E"_s, day, day, day);
    addLine(7, 10, 1, 2);
    addMove(7, 1, 2, u"PN"_s);
    addPendingTitle(7, 10);
    const QString before = stateOf(7);
    TfrmCancelPedidos w;
    for (int noAt : {0, 1}) {
        QVERIFY(pick(w, 7));
        if (noAt == 1)
            tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::No);
        w.ExcluirPedido1->trigger();
        QCOMPARE(tests::dialogs().takeTexts().size(), noAt + 1);
        QCOMPARE(stateOf(7), before);
    }
}

// Another cash desk split the order between the list and the answer: the
// cancellation tells so and writes nothing.
void TestCancelPedidos::orderSplitMeanwhileIsLeftAlone()
{
    const QDate day(2026, 3, 16);
    addOrder(7, 10, u"I"_s, day, day);
    addLine(7, 10, 1, 2);
    addMove(7, 1, 2, u"SP"_s);
    addPendingTitle(7, 10);
    TfrmCancelPedidos w;
    QVERIFY(pick(w, 7));
    tests::exec(u"update contasreceber set parcela = '1' where numped = 7"_s);
    const QString before = stateOf(7);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.ExcluirPedido1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Tem certeza de que deseja excluir esse pedido?"_s, ordercancellation::kChanged}));
    QCOMPARE(stateOf(7), before);
    QVERIFY(!pick(w, 7));
    // A billing that netted a credit is undone at the cash desk first.
    addOrder(4, 10, u"V"_s, day, day);
    addPendingTitle(4, 10);
    tests::exec(u"insert into contasreceber (numped, codcli, parcela, vlliq, acertado) "
                u"values (4, 10, '1', 20, 'S')"_s);
    QCOMPARE(ordercancellation::cancelOrder(4, false), ordercancellation::Outcome::Netted);
    QCOMPARE(count(u"contasreceber"_s, 4), 2);
    QCOMPARE(count(u"pedido"_s, 4), 1);
    // An invoice issued meanwhile without the user's yes is left alone too.
    addOrder(6, 10, u"V"_s, day);
    QCOMPARE(ordercancellation::cancelOrder(6, false), ordercancellation::Outcome::Deleted);
    addOrder(5, 10, u"V"_s, day, {}, day);
    QCOMPARE(ordercancellation::cancelOrder(5, false), ordercancellation::Outcome::Changed);
    QCOMPARE(count(u"pedido"_s, 5), 1);
}

// Order 9 listed at 150,00; another desk gives it a line, its total going
// to 160,00, before "Excluir Pedido": the line would go with the order
// unseen. Nothing is deleted, the clerk reads what changed and the list
// shows the order as it now is.
void TestCancelPedidos::orderGivenALineSinceTheListIsKept()
{
    addOrder(9, 11, u"V"_s, QDate(2026, 3, 16));
    addLine(9, 11, 1, 1);
    TfrmCancelPedidos w;
    QVERIFY(pick(w, 9));
    tests::SecondDesk desk;
    desk.act([] {
        addLine(9, 11, 2, 1);
        tests::exec(u"update pedido set vlliquido = 160 where numped = 9"_s);
    });
    const QString before = stateOf(9);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.ExcluirPedido1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Tem certeza de que deseja excluir esse pedido?"_s,
                          u"O valor do pedido 9 mudou em outra estação (150,00 na tela, 160,00 agora); "
                          u"nada foi gravado."_s}));
    QCOMPARE(stateOf(9), before);
    QVERIFY(pick(w, 9));
    QCOMPARE(w.qryLista->FieldByName(u"vlliquido"_s).AsFloat(), 160.0);
}

// Order 9 listed for customer 11; another desk gives it to customer 12
// before "Excluir Pedido": the words name the customer, as listed and now.
void TestCancelPedidos::orderOfAnotherCustomerSinceTheListIsKept()
{
    addOrder(9, 11, u"V"_s, QDate(2026, 3, 16));
    addLine(9, 11, 1, 1);
    TfrmCancelPedidos w;
    QVERIFY(pick(w, 9));
    tests::SecondDesk desk;
    desk.act([] { tests::exec(u"update pedido set codcli = 12 where numped = 9"_s); });
    const QString before = stateOf(9);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.ExcluirPedido1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Tem certeza de que deseja excluir esse pedido?"_s,
                          u"O cliente do pedido 9 mudou em outra estação (11 BRUNO LIMA na tela, 12 CARLA ANA "
                          u"agora); nada foi gravado."_s}));
    QCOMPARE(stateOf(9), before);
}

void TestCancelPedidos::documentsMadeOfTheOrderKeepIt_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("fromOrderList"); // "Consulta de Pedidos"'s "Excluir"
    const QString exchange =
        u"O pedido 7 não pode ser excluído: a troca de mercadoria %1 deste pedido deu ao cliente um "
        u"crédito de R$ 10,00, que continua lançado."_s;
    // A credit used since at another sale still stands for goods given back
    // on the strength of this one: the words say where it went.
    const QString used = u"O pedido 7 não pode ser excluído: a troca de mercadoria %1 deste pedido "
                         u"deu ao cliente um crédito de R$ 10,00, já aproveitado no pedido 8."_s;
    const QString warranty = u"O pedido 7 não pode ser excluído: a devolução %1 registra mercadoria deste pedido."_s;
    const QString commission = u"O pedido 7 não pode ser excluído: a comissão deste pedido já foi paga ao vendedor."_s;
    for (const bool list : {false, true}) {
        const char *where = list ? "_na_consulta" : "";
        QTest::addRow("troca_de_mercadoria%s", where) << u"troca"_s << exchange << list;
        QTest::addRow("credito_da_troca_aproveitado%s", where)
            << u"troca_aproveitada"_s << used << list;
        QTest::addRow("devolucao_em_garantia%s", where) << u"garantia"_s << warranty << list;
        QTest::addRow("comissao_paga%s", where) << u"comissao"_s << commission << list;
    }
}

// Order 7 of ANA, billed and waiting for its split (two rings of 10,00): what
// another window made of the sale (a credit for goods given back, a warranty
// return of its goods, the salesperson's commission paid) stands for money or
// goods that changed hands on the strength of the sale, so the order is not
// cancelled from under it: the customer would keep a credit for goods she
// never paid for, the salesperson a commission on no sale.
void TestCancelPedidos::documentsMadeOfTheOrderKeepIt()
{
    QFETCH(QString, writer);
    QFETCH(QString, refusal);
    QFETCH(bool, fromOrderList);
    const QDate day(2026, 3, 16);
    tests::exec(u"update cadprod set referencia = 'AN0001', und = 'UN' where codprod = 1"_s);
    tests::exec(u"insert into cadfunc (codfunc, nome, recebecomissao) values (5, 'ANA MARIA', 'S')"_s);
    tests::registered(tests::Register::Account, {44});
    tests::exec(u"update cadparametos set contacomissao = 44"_s);
    addOrder(7, 10, u"V"_s, day, day);
    tests::exec(u"update pedido set vlliquido = 20 where numped = 7"_s);
    tests::exec(u"insert into pedidoitens (numped, codcli, codprod, qt, punit, vlliq, codfunc, vlcomissao, dtpedido) "
                u"values (7, 10, 1, 2, 10, 20, 5, 1, '2026-03-16')"_s);
    stock::settleOrder(7, 10);
    addPendingTitle(7, 10);

    qint64 document = 0;
    if (writer.startsWith(u"troca"_s)) {
        TfrmTrocaMercadoria w;
        w.btnNovo->click();
        w.edtNumPed->setText(u"7"_s);
        w.edtNumPedExit();
        w.qryItens->setRecNo(1);
        tests::dialogs().answerInput(u"1"_s);
        w.Devolver->trigger();
        document = w.currentExchange();
        tests::dialogs().answer(Button::Yes);
        w.btnSalvar->click();
        // The cash desk netted the credit in order 8's billing, marking it
        // as that billing does.
        if (writer == u"troca_aproveitada"_s)
            tests::exec(
                u"update credcli set DtBaixaCredito = '2026-03-16', UsuarioBaixaCredito = 'JOAO', "
                u"CodUsuarioBaixaCredito = 1, NumPedDest = 8"_s);
    } else if (writer == u"garantia"_s) {
        TfrmDevolucaoMercGarantia w;
        w.btnInserir->click();
        w.edtCodCli->setText(u"10"_s);
        w.edtCodCliExit();
        w.edtCod->setText(u"AN0001"_s);
        w.edtCodExit();
        QVERIFY(w.qryVendas->Locate(u"numped"_s, 7));
        w.DBGrid1Choose();
        type(w.Edit1, u"1"_s);
        w.Button1->click();
        tests::previewedPaper([&] { w.btnSalvar->click(); });
        document = tests::scalar(u"select CodTroca from troca"_s).toLongLong();
    } else {
        TfrmFormularioComissao w;
        QVERIFY(w.qryRelatorioSintetico->Locate(u"codfunc"_s, 5));
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w.Gerar1->trigger();
        QCOMPARE(tests::dialogs().takeTexts().last(), u"Comissão lançada com sucesso."_s);
    }
    tests::dialogs().take();
    const auto kept = [] {
        return tests::scalar(u"select concat_ws('|', (select count(*) from credcli), (select count(*) from trocaitens), "
                             u"(select count(*) from contaspagar), (select count(*) from pedidoitens where numped = 7), "
                             u"(select count(*) from contasreceber where numped = 7), "
                             u"(select qtestoque from cadprod where codprod = 1))"_s)
            .toString();
    };
    if (fromOrderList) {
        // The order list deletes only an order not billed: its billing was
        // undone at the cash desk after the other document was made of it.
        tests::exec(u"update pedido set dtfatura = null where numped = 7"_s);
        tests::exec(u"delete from contasreceber where numped = 7 and parcela = 0"_s);
    }
    const QString before = kept();

    if (fromOrderList) {
        CurrentExcluiPedido = u"S"_s;
        const auto rightGone = qScopeGuard([] { CurrentExcluiPedido.clear(); });
        TfrmConsultaPedidos w;
        QVERIFY(w.qryEst->Locate(u"numped"_s, 7));
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w.ExcluirClick();
        const QList<tests::RecordedDialog> shown = tests::dialogs().take();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].text, refusal.contains(u"%1"_s) ? refusal.arg(document) : refusal);
        QCOMPARE(shown[1].icon, platform::Icon::Warning);
        QCOMPARE(kept(), before);
        QVERIFY(w.qryEst->Locate(u"numped"_s, 7));
        return;
    }
    TfrmCancelPedidos w;
    QVERIFY(pick(w, 7));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.ExcluirPedido1->trigger();
    const QList<tests::RecordedDialog> shown = tests::dialogs().take();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].text, refusal.contains(u"%1"_s) ? refusal.arg(document) : refusal);
    QCOMPARE(shown[1].icon, platform::Icon::Warning);
    QCOMPARE(kept(), before);
    QVERIFY(pick(w, 7));
}

TARVELO_TEST_MAIN(TestCancelPedidos)
#include "tst_cancelpedidos.moc"
