#include "tests/finance/partsfixture.h"
#include "tests/support/droppedbefore.h"
#include "tests/support/centsweep.h"
#include "tests/support/widgets.h"

#include "app/handoffs.h"
#include "app/logincontext.h"
#include "finance/cashdesk/billing.h"
#include "finance/cashdesk/tfrmfaturamento.h"
#include "finance/cashdesk/tfrmparcelamentocaixa.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/dateedit.h"
#include "sales/orders/ordercancellation.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>

#include <stdexcept>

using namespace Qt::StringLiterals;
using platform::Button;
using platform::Money;
namespace cashdesk = finance::cashdesk;
using partsfixture::part;

namespace {

// Order 600 of customer 20 (limit 1.000,00), R$ 100,00, commission 10,00 of
// salesperson 4, billed: its pending title waits for the split.
void seedSplit()
{
    tests::truncate({u"pedido"_s, u"pedidoitens"_s, u"cadcliente"_s, u"cadprod"_s, u"cadmoeda"_s,
                     u"contasreceber"_s, u"contaspagar"_s, u"credcli"_s, u"pedidotroca"_s, u"extratoitens"_s,
                     u"cadformapag"_s, u"aprcred"_s, u"liberacoes"_s, u"bancos"_s, u"pedidoaux"_s});
    tests::exec(u"update cadparametos set moedadinheiro = 1, VerEstoque = 'S', CodCliConsumidor = 99, "
                "PontosPorReais = 1, limiteMaxParaTroca = 50, validadepontos = 365"_s);
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo, txadministrativa) values "
                "(1, 'DINHEIRO', 'D', 0), (2, 'CHEQUE', 'CH', 0), (3, 'CARTAO', 'CC', 3.5), "
                "(4, 'BORDERO', 'BD', 0), (6, 'PONTOS', 'PO', 0), (7, 'DUPLICATA', 'DS', 0)"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, limcred) values (20, 'CARLA DIAS', 1000), "
                "(99, 'CONSUMIDOR', 0)"_s);
    tests::registered(tests::Register::Employee, {4});
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, vlliquido, Estatistica, status, tipopedido, "
                "VLCOMISSAO, PERCCOMISS, codfunc) values "
                "(600, 20, '2026-03-10', 100, 'S', 'V', 'V', 10, 10, 4), "
                "(601, 99, '2026-03-10', 100, 'S', 'V', 'P', 0, 0, 4)"_s);
    tests::exec(u"insert into bancos (codbanco, banco) values (1, 'BANCO DO BRASIL'), (341, 'ITAU') on duplicate key update banco = values(banco)"_s);
    tests::registered(tests::Register::Employee, {4});
    tests::exec(u"insert into pedidoaux (numped, FormaPag, valor) values (600, 'CHEQUE', 40), "
                "(600, 'DINHEIRO', 30), (600, 'DINHEIRO', 30)"_s);
    QCOMPARE(cashdesk::billOrder(600), cashdesk::BillingOutcome::Billed);
    QCOMPARE(cashdesk::billOrder(601), cashdesk::BillingOutcome::Billed);
}

qint64 pendingKey(int numped)
{
    return tests::scalar(u"select codrec from contasreceber where numped = ? and parcela = 0"_s, {numped})
        .toLongLong();
}

QString splitState()
{
    QStringList parts;
    for (const char *sql :
         {"select group_concat(concat_ws('/', numped, parcela, vlliq, acertado) order by codrec) from contasreceber",
          "select group_concat(concat_ws('/', numped, valor) order by codforma) from cadformapag",
          "select group_concat(concat_ws('/', codcli, valor) order by CodCred) from credcli",
          "select count(*) from aprcred",
          "select group_concat(concat_ws('/', numped, tipopedido, ifnull(status, '-'), ifnull(dtfatura, '-')) "
          "order by numped) from pedido"})
        parts << tests::scalar(QString::fromLatin1(sql)).toString();
    return parts.join(u" | "_s);
}

void leave(QWidget *field)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

void chooseSpecies(TfrmParcelamentoCaixa &w, const QString &name)
{
    w.DBLookupComboBox1MouseActivate();
    QVERIFY(chooseItem(w.DBLookupComboBox1, name));
    w.DBLookupComboBox1CloseUp();
}

} // namespace

class TestParcelamentoCaixa : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void gravaAsParcelas_data();
    void gravaAsParcelas();
    void falhaNoMeioNaoGravaNada();
    void pendenteSumiu_data();
    void pendenteSumiu();
    void tituloAlteradoEmOutraEstacao();
    void valorEParcelasAlteradosJuntos();
    void doisCaixasAoMesmoTempo();
    void doisCaixasNoMesmoPedido();
    void estornoDepoisDoParcelamento();
    void parcelasDaTela();
    void fecharSemCobrirDescartaAsParcelas();
    void especiesDoConsumidor();
    void creditoRecusado_data();
    void creditoRecusado();
    void autorizacaoCorrigidaNoPainel();
    void chequeNaLarguraDoTitulo();
    void bancoDoChequeCorrigidoSemCadastroRecusado();
    void parcelasAlteradasEmOutraEstacao_data();
    void parcelasAlteradasEmOutraEstacao();
    void parcelasAlteradasAntesDaTrava();
    void leituraPerdidaNaoEOutraEstacao();
    void valorComFracaoDeCentavoFechaNoCentavo();
    void semCaixaDoUsuarioNaoGrava_data();
    void semCaixaDoUsuarioNaoGrava();
};

void TestParcelamentoCaixa::init()
{
    tests::TestCase::init();
    seedSplit();
    partsfixture::logIn(u"JOAO"_s, u"5"_s);
}

void TestParcelamentoCaixa::cleanup()
{
    QCOMPARE(tests::titleTotalsDifference(), QString());
    partsfixture::cleanUp();
    tests::TestCase::cleanup();
}

// After the split: sum of titles = sum of parts = value + excess, the excess
// one credit, points one row, titles numbered by due date, no work rows and
// no pending title left.
void TestParcelamentoCaixa::gravaAsParcelas_data()
{
    QTest::addColumn<int>("numped");
    QTest::addColumn<QString>("parts"); // species:due:value;...
    QTest::addColumn<QString>("titles");
    QTest::addColumn<QString>("credit");
    QTest::addColumn<QString>("points");
    QTest::newRow("cheque e dinheiro")
        << 600 << u"1:2026-04-16:60;2:2026-03-20:40"_s
        << u"1/40/2/2026-03-20/S/4/10/4/2,2/60/1/2026-04-16/S/6/10/4/2"_s << QString() << QString();
    QTest::newRow("excesso vira crédito")
        << 600 << u"1:2026-03-16:60;1:2026-04-16:50"_s
        << u"1/60/1/2026-03-16/S/6/10/4/2,2/50/1/2026-04-16/S/5/10/4/2"_s << u"20/10"_s << QString();
    QTest::newRow("pontos")
        << 600 << u"6:2026-03-16:20;1:2026-03-16:80"_s
        << u"1/20/6/2026-03-16/S/2/10/4/2,2/80/1/2026-03-16/S/8/10/4/2"_s << QString() << u"20/20"_s;
    QTest::newRow("borderô volta a pendente")
        << 600 << u"4:2026-05-01:30;1:2026-03-16:70"_s
        << u"1/70/1/2026-03-16/S/7/10/4/2,0/30/4/2026-05-01/N/3/10/4/2"_s << QString() << QString();
    QTest::newRow("consumidor não guarda crédito; pré-venda vira externa")
        << 601 << u"1:2026-03-16:120"_s << u"1/120/1/2026-03-16/S/0/0/4/2"_s << QString() << QString();
}

void TestParcelamentoCaixa::gravaAsParcelas()
{
    QFETCH(int, numped);
    QFETCH(QString, parts);
    QFETCH(QString, titles);
    QFETCH(QString, credit);
    QFETCH(QString, points);
    Money sum;
    for (const QString &p : parts.split(u';')) {
        const QStringList f = p.split(u':');
        part(numped, f[0].toInt(), f[1].toLatin1().constData(), f[2].toLatin1().constData());
        sum += Money::parse(f[2]);
    }
    const qint64 pending = pendingKey(numped);
    const cashdesk::SplitResult result = cashdesk::writeSplit(
        {.numped = numped, .codcli = numped == 600 ? 20 : 99, .codrec = pending, .value = Money(100)});
    QCOMPARE(result.outcome, cashdesk::SplitOutcome::Written);
    QCOMPARE(result.excess, sum - Money(100));
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', parcela, vlliq, moeda, dtvencimento, acertado, "
                           "round(VLCOMISSAO, 2), round(PERCCOMISS, 2), CodVendedor, codcaixa) order by codrec) "
                           "from contasreceber where numped = ? and codrec <> ?"_s,
                           {numped, pending})
                 .toString()
                 .replace(u".00"_s, QString()),
             titles);
    QCOMPARE(tests::scalar(u"select sum(vlliq) from contasreceber where numped = ? and codrec <> ?"_s,
                           {numped, pending})
                 .toDouble(),
             sum.toDouble());
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber where codrec = ?"_s, {pending}).toInt(), 0);
    QCOMPARE(tests::scalar(u"select count(*) from cadformapag where numped = ?"_s, {numped}).toInt(), 0);
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', codcli, valor)) from credcli"_s).toString(),
             credit);
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', CodCli, Pontos)) from aprcred"_s).toString(),
             points);
    QCOMPARE(tests::scalar(u"select group_concat(tipopedido order by numped) from pedido"_s).toString(),
             numped == 601 ? u"V,E"_s : u"V,P"_s);
}

// A failure on the second title leaves the order as it was before the split.
void TestParcelamentoCaixa::falhaNoMeioNaoGravaNada()
{
    part(600, 1, "2026-03-16", "60");
    part(600, 1, "2026-04-16", "50");
    partsfixture::failOnSecondTitle();
    const QString before = splitState();
    QVERIFY_THROWS_EXCEPTION(platform::DatabaseError,
                             cashdesk::writeSplit({.numped = 600, .codcli = 20, .codrec = pendingKey(600),
                                                   .value = Money(100)}));
    QCOMPARE(splitState(), before);
}

// The pending title gone when the split is written: nothing is written, and
// the cashier is told what took it.
void TestParcelamentoCaixa::pendenteSumiu_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("told");
    QTest::newRow("outro_caixa_parcelou") << u"parcelado"_s << cashdesk::kSplitByAnother;
    QTest::newRow("faturamento_estornado") << u"estornado"_s << cashdesk::kSplitBillingReversed;
    QTest::newRow("pedido_com_nota_cancelado") << u"cancelado"_s << cashdesk::kSplitOrderWithdrawn;
    QTest::newRow("pedido_excluido") << u"excluido"_s << cashdesk::kSplitOrderDeleted;
}

void TestParcelamentoCaixa::pendenteSumiu()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, told);
    part(600, 1, "2026-03-16", "100");
    const cashdesk::SplitOrder order{.numped = 600, .codcli = 20, .codrec = pendingKey(600), .value = Money(100)};
    if (meanwhile == u"parcelado") {
        QCOMPARE(cashdesk::writeSplit(order).outcome, cashdesk::SplitOutcome::Written);
        part(600, 1, "2026-03-16", "100");
    } else if (meanwhile == u"estornado") {
        QCOMPARE(cashdesk::reverseBilling(600), cashdesk::ReversalOutcome::Reversed);
    } else {
        if (meanwhile == u"cancelado")
            tests::exec(u"update pedido set emissaonf = '2026-03-12' where numped = 600"_s);
        QCOMPARE(ordercancellation::cancelOrder(600, true),
                 meanwhile == u"cancelado" ? ordercancellation::Outcome::Withdrawn
                                          : ordercancellation::Outcome::Deleted);
    }
    const QString before = splitState();
    const cashdesk::SplitResult result = cashdesk::writeSplit(order);
    QCOMPARE(result.outcome, cashdesk::SplitOutcome::PendingGone);
    QCOMPARE(result.gone, told);
    QCOMPARE(splitState(), before);
}

// The order edit's Sair raised the pending title from 100 to 120 while the
// split was open at 100: the split closes against the title as it is now, so
// nothing is written and the cashier is told; 20,00 of receivables stay owed.
void TestParcelamentoCaixa::tituloAlteradoEmOutraEstacao()
{
    part(600, 1, "2026-03-16", "100");
    const qint64 pending = pendingKey(600);
    tests::exec(u"update contasreceber set vlliq = 120 where codrec = ?"_s, {pending});
    const QString before = splitState();
    const cashdesk::SplitResult result = cashdesk::writeSplit(
        {.numped = 600, .codcli = 20, .codrec = pending, .value = Money(100)});
    QCOMPARE(result.outcome, cashdesk::SplitOutcome::PendingChanged);
    QCOMPARE(result.pending, Money(120));
    QCOMPARE(splitState(), before);
    QCOMPARE(result.changed,
             u"O valor do pedido mudou em outra estação (100,00 na tela, 120,00 agora); nada foi gravado."_s);
}

// Another desk raised the pending title and added a part while the split was
// open: one "Sair" names both changes at once and shows the value and the
// parts as they now are, so the next "Sair" writes what is shown instead of
// being refused again for what the first left unsaid. Under the lock, with
// both changes landing after the dialog compared, the split tells both too.
void TestParcelamentoCaixa::valorEParcelasAlteradosJuntos()
{
    part(600, 1, "2026-03-16", "60");
    part(600, 1, "2026-03-16", "40");
    const qint64 pending = pendingKey(600);
    TfrmParcelamentoCaixa w;
    w.prepare({.numped = 600, .codcli = 20, .cliente = u"CARLA DIAS"_s, .codrec = pending, .value = Money(100)});
    w.show();
    const auto otherDesk = [&](int value) {
        tests::SecondDesk other;
        other.connection().open();
        other.connection().execute(u"update contasreceber set vlliq = ? where codrec = ?"_s, {value, pending});
        other.connection().execute(
            u"insert into cadformapag (numped, parcela, forma, codmoeda, dtvencimento, valor, txadministrativa, "
            "documento, autorizacao, numcheque, numbanco, tipo) "
            "values (600, 3, 'DINHEIRO', 1, '2026-03-16', 25, 0, '0', '0', '0', 0, 1)"_s,
            {});
    };
    otherDesk(125);
    const QString before = splitState();
    tests::dialogs().answer(Button::Ok);
    w.SpeedButton1->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"O valor do pedido mudou em outra estação (100,00 na tela, 125,00 agora); o valor das "
                         "parcelas mudou em outra estação (100,00 na tela, 125,00 agora); nada foi gravado."_s});
    QVERIFY(w.isVisible());
    QCOMPARE(splitState(), before);
    QCOMPARE(w.lblValor->text(), u"125,00"_s);
    QCOMPARE(w.lblSaldo->text(), u"0,00"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 3);

    w.SpeedButton1->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{});
    QVERIFY(!w.isVisible());
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', parcela, vlliq) order by codrec) "
                           "from contasreceber where numped = 600"_s)
                 .toString(),
             u"1/60,2/40,3/25"_s);

    // The same under the lock: the parts and value the dialog closed on are
    // no longer those stored.
    tests::exec(u"delete from contasreceber where numped = 600"_s);
    tests::exec(u"insert into contasreceber (codrec, numped, codcli, parcela, vlliq, dtfaturamento, acertado) "
                "values (?, 600, 20, '0', 100, '2026-03-16', 'N')"_s,
                {pending});
    part(600, 1, "2026-03-16", "60");
    part(600, 1, "2026-03-16", "40");
    const auto shown = platform::sql::rows("select * from cadformapag where numped = 600 order by codforma");
    const cashdesk::ShownParts parts = cashdesk::partsOf(*shown);
    otherDesk(125);
    const QString held = splitState();
    const cashdesk::SplitResult result = cashdesk::writeSplit(
        {.numped = 600, .codcli = 20, .codrec = pending, .value = Money(100), .parts = parts});
    QCOMPARE(result.outcome, cashdesk::SplitOutcome::PendingChanged);
    QCOMPARE(result.pending, Money(125));
    QCOMPARE(result.changed,
             u"O valor do pedido mudou em outra estação (100,00 na tela, 125,00 agora); o valor das parcelas "
             "mudou em outra estação (100,00 na tela, 125,00 agora); nada foi gravado."_s);
    QCOMPARE(splitState(), held);
}

// Two cash desks split two orders paid in the same species at the same time:
// neither waits for the other (the one still writing holds its own order's
// titles and parts only, not the species' row nor the titles written after
// its own), and each borderô part goes back to pending with no other title.
void TestParcelamentoCaixa::doisCaixasAoMesmoTempo()
{
    part(600, 1, "2026-03-16", "70");
    part(600, 4, "2026-05-01", "30");
    part(601, 1, "2026-03-16", "60");
    part(601, 4, "2026-05-01", "40");
    const qint64 pending600 = pendingKey(600);
    const qint64 pending601 = pendingKey(601);

    platform::Connection station(u"outro_caixa"_s);
    tests::TestDatabase::pointAt(station);
    station.open();
    station.startTransaction();
    QCOMPARE(cashdesk::writeSplit({.numped = 601, .codcli = 99, .codrec = pending601, .value = Money(100)},
                                  &station)
                 .outcome,
             cashdesk::SplitOutcome::Written);

    // The other cash desk has not committed yet: a lock of its shows here as
    // a failure within a second, not after the server's usual wait.
    tests::exec(u"set session innodb_lock_wait_timeout = 1"_s);
    QString waited;
    try {
        QCOMPARE(cashdesk::writeSplit({.numped = 600, .codcli = 20, .codrec = pending600, .value = Money(100)})
                     .outcome,
                 cashdesk::SplitOutcome::Written);
    } catch (const platform::DatabaseError &e) {
        waited = e.message() + u" | "_s + e.statement();
    }
    tests::exec(u"set session innodb_lock_wait_timeout = default"_s);
    station.commit();
    QCOMPARE(waited, QString());
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', numped, parcela, vlliq, moeda, acertado) "
                           "order by numped, moeda) from contasreceber"_s)
                 .toString(),
             u"600/1/70/1/S,600/0/30/4/N,601/1/60/1/S,601/0/40/4/N"_s);
}

// Two cash desks close the split of one order at once: the other desk has
// written its titles and holds its transaction open until this desk's split
// waits for the pending title; this desk is then told the order was split
// elsewhere, and the titles are there once. Fails with kLockPending
// (finance/cashdesk/billing.cpp) without "for update": this desk reads the
// pending title as it was, finds no parts once the other commits and closes
// without a word.
void TestParcelamentoCaixa::doisCaixasNoMesmoPedido()
{
    part(600, 1, "2026-03-16", "100");
    const cashdesk::SplitOrder order{.numped = 600, .codcli = 20, .codrec = pendingKey(600), .value = Money(100)};
    TfrmParcelamentoCaixa w;
    w.prepare({.numped = order.numped, .codcli = order.codcli, .cliente = u"CARLA DIAS"_s, .codrec = order.codrec,
               .value = order.value});
    w.show();
    tests::OtherWorkstation other(tests::heldUntilWaitedFor([&order](platform::Connection &connection) {
        if (cashdesk::writeSplit(order, &connection).outcome != cashdesk::SplitOutcome::Written)
            throw std::runtime_error("a outra estação não parcelou o pedido");
    }));
    other.waitUntilReached();
    tests::dialogs().answer(Button::Ok);
    w.SpeedButton1->click();
    QCOMPARE(other.finish(), QString());
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"O parcelamento deste pedido já foi feito em outro caixa."_s});
    QVERIFY(!w.isVisible());
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', parcela, vlliq, acertado) order by codrec) "
                           "from contasreceber where numped = 600"_s)
                 .toString(),
             u"1/100/S"_s);
}

// A borderô part back in the pending list is no billing to undo: the order's
// other titles stand, so the reversal is refused and changes nothing.
void TestParcelamentoCaixa::estornoDepoisDoParcelamento()
{
    part(600, 4, "2026-05-01", "30");
    part(600, 1, "2026-03-16", "70");
    QCOMPARE(cashdesk::writeSplit({.numped = 600, .codcli = 20, .codrec = pendingKey(600), .value = Money(100)})
                 .outcome,
             cashdesk::SplitOutcome::Written);
    const QString split = splitState();
    TfrmFaturamento desk;
    desk.show();
    desk.PageControl1->setCurrentIndex(1);
    QVERIFY(desk.qryPendentes->Locate(u"numped"_s, 600));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    desk.Estornar1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja estorna o faturamento?"_s,
                          u"Este pedido já foi parcelado; o faturamento não pode mais ser estornado."_s}));
    QCOMPARE(splitState(), split);
    QCOMPARE(tests::scalar(u"select count(*) from pedido where numped = 600 and dtfatura is not null"_s).toInt(), 1);
}

// The cashier's road: the cash desk opens the split of the pending title, a
// cash part and a cheque whose bank is picked from the list, the excess asked
// for and booked as credit.
void TestParcelamentoCaixa::parcelasDaTela()
{
    TfrmFaturamento desk;
    desk.show();
    desk.PageControl1->setCurrentIndex(1);
    QVERIFY(desk.qryPendentes->Locate(u"numped"_s, 600));
    bool ran = false;
    tests::dialogs().onModal(u"TfrmParcelamentoCaixa"_s, [&](QDialog *d) {
        auto &w = *static_cast<TfrmParcelamentoCaixa *>(d);
        ran = true;
        [&] {
            QCOMPARE(w.lblCliente->text(), u"CARLA DIAS"_s);
            QCOMPARE(w.lblValor->text(), u"100,00"_s);
            QCOMPARE(w.edtParcela->text(), u"1"_s);
            QCOMPARE(gridRows(w.DBGrid2), (QStringList{u"CHEQUE|40,00"_s, u"DINHEIRO|60,00"_s}));
            QVERIFY(!w.Button1->isEnabled());
            chooseSpecies(w, u"DINHEIRO"_s);
            QVERIFY(!w.edtVencimento->isEnabled());
            // The amount's keys: what no figure holds is kept out; the rest
            // goes in as typed and reads the one way ("6.000" would be 6000).
            type(w.edtValor, u"6x0,0 0"_s);
            QCOMPARE(w.edtValor->text(), u"60,00"_s);
            w.Button1->click();
            QCOMPARE(w.lblSaldo->text(), u"40,00"_s);
            QCOMPARE(w.edtParcela->text(), u"2"_s);
            QCOMPARE(w.edtVencimento->date(), QDate(2026, 4, 16));

            chooseSpecies(w, u"CHEQUE"_s);
            QVERIFY(w.edtNumCheque->isEnabled() && w.edtNumBanco->isEnabled() && !w.edtDocumento->isEnabled());
            w.edtVencimento->setEnabled(true);
            w.edtVencimento->setDate(QDate(2026, 4, 20));
            type(w.edtNumCheque, u"123456"_s);
            type(w.edtNumBanco, u"999"_s);
            tests::dialogs().answer(Button::Ok);
            tests::dialogs().onModal(u"TfrmListaBancos"_s, [](QDialog *list) {
                type(list->findChild<QLineEdit *>(u"Edit1"_s), u"ITA"_s);
                auto *grid = list->findChild<platform::DBGrid *>(u"DBGrid1"_s);
                QTest::keyClick(grid, Qt::Key_Return);
                return 1;
            });
            leave(w.edtNumBanco);
            QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"O banco informado não existe."_s});
            QCOMPARE(w.edtNumBanco->text(), u"341"_s);
            QVERIFY(w.Button1->isEnabled());
            type(w.edtValor, u"50,00"_s);
            tests::dialogs().answer(Button::Yes);
            w.Button1->click();
            QCOMPARE(tests::dialogs().takeTexts(),
                     QStringList{u"O valor das parcelas supera ou já iguala ao valor do pedido. Deseja continuar "
                                 "para gerar crédito?"_s});
            QCOMPARE(gridRows(w.DBGrid1),
                     (QStringList{u"1|DINHEIRO|16/03/2026|60,00|0|0|0|0"_s,
                                  u"2|CHEQUE|20/04/2026|50,00|0|0|123456|341"_s}));
            QCOMPARE(w.lblSaldo->text(), u"-10,00"_s);

            // The cheque's number corrected in the editing panel.
            QVERIFY(w.qryParcelas->Locate(u"forma"_s, u"CHEQUE"_s));
            w.Editar1->trigger();
            QVERIFY(w.Panel4->isVisible());
            type(w.edtEdNumCheque, u"123457"_s);
            w.Button2->click();
            QVERIFY(!w.Panel4->isVisible());
            QCOMPARE(w.qryParcelas->FieldByName(u"numcheque"_s).AsString(), u"123457"_s);

            tests::dialogs().answer(Button::No);
            w.SpeedButton1->click();
            QVERIFY(w.isVisible()); // No keeps it open
            tests::dialogs().answer(Button::Yes);
            w.SpeedButton1->click();
        }();
        return 1;
    });
    desk.ParcelarPedido1->trigger();
    QVERIFY(ran);
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"O valor das parcelas supera ou já iguala ao valor do pedido. Deseja continuar e "
                          "gerar crédito?"_s,
                          u"O valor das parcelas supera ou já iguala ao valor do pedido. Deseja continuar e "
                          "gerar crédito?"_s}));
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', parcela, vlliq, moeda, numcheque, numbanco, "
                           "dtvencimento) order by codrec) from contasreceber where numped = 600"_s)
                 .toString(),
             u"1/60/1/0/0/2026-03-16,2/50/2/123457/341/2026-04-20"_s);
    QCOMPARE(tests::scalar(u"select concat_ws('/', NumPedOrig, codcli, valor, codusuario, usuario, dtlancamento) "
                           "from credcli"_s)
                 .toString(),
             u"600/20/10/5/JOAO/2026-03-16"_s);
    // The split hands nothing over: the cash closing logs the titles later.
    QCOMPARE(tests::scalar(u"select count(*) from portador"_s).toInt(), 0);
    QCOMPARE(gridRows(desk.DBGrid2).size(), 1); // the consumer's order still waits
}

void TestParcelamentoCaixa::fecharSemCobrirDescartaAsParcelas()
{
    part(600, 1, "2026-03-16", "30");
    const QString before = splitState();
    TfrmParcelamentoCaixa w;
    w.prepare({.numped = 600, .codcli = 20, .cliente = u"CARLA DIAS"_s, .codrec = pendingKey(600),
               .value = Money(100)});
    w.show();
    QCOMPARE(w.edtParcela->text(), u"2"_s);
    const QString question = u"Por favor informe o resto das parcelas, caso contrário excluirei todo o "
                             "parcelamento. Deseja realmente fechar esta rotina?"_s;
    tests::dialogs().answer(Button::No);
    w.SpeedButton1->click();
    QCOMPARE(splitState(), before);
    tests::dialogs().answer(Button::Yes);
    w.SpeedButton1->click();
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{question, question}));
    QCOMPARE(tests::scalar(u"select count(*) from cadformapag"_s).toInt(), 0);
    QCOMPARE(tests::scalar(u"select vlliq from contasreceber where codrec = ?"_s, {pendingKey(600)}).toInt(), 100);

    // With no parts at all it closes at once and leaves the pending title.
    TfrmParcelamentoCaixa again;
    again.prepare({.numped = 600, .codcli = 20, .codrec = pendingKey(600), .value = Money(100)});
    again.show();
    again.SpeedButton1->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QVERIFY(pendingKey(600) != 0);
}

// A pending title kept with a fraction of a cent (an order totalled before
// its figures stopped at the cent) is split in cents: a part of its cents
// covers it with no question and leaves no half centavo as credit.
void TestParcelamentoCaixa::valorComFracaoDeCentavoFechaNoCentavo()
{
    tests::exec(u"update pedido set vlliquido = 92.805 where numped = 600"_s);
    tests::exec(u"update contasreceber set vlliq = 92.805 where numped = 600 and parcela = 0"_s);
    TfrmParcelamentoCaixa w;
    w.prepare({.numped = 600, .codcli = 20, .cliente = u"CARLA DIAS"_s, .codrec = pendingKey(600),
               .value = Money::fromDouble(92.805)});
    w.show();
    QCOMPARE(w.lblValor->text(), u"92,81"_s);
    chooseSpecies(w, u"DINHEIRO"_s);
    type(w.edtValor, u"92,81"_s);
    w.Button1->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(w.lblSaldo->text(), u"0,00"_s);
    w.SpeedButton1->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', parcela, vlliq)) from contasreceber "
                           "where numped = 600"_s)
                 .toString(),
             u"1/92.81"_s);
    QCOMPARE(tests::scalar(u"select count(*) from credcli"_s).toInt(), 0);
    // The order row seeded above is the one figure left finer than a cent.
    QCOMPARE(tests::fractionsOfCent(), QStringList{u"pedido.vlliquido = 92.805"_s});
}

void TestParcelamentoCaixa::semCaixaDoUsuarioNaoGrava_data()
{
    QTest::addColumn<QString>("caixa");
    QTest::newRow("vazio") << QString();
    QTest::newRow("0") << u"0"_s;
    QTest::newRow("sem cadastro") << u"77"_s;
}

// The parts enter the user's cash day through his cash box: a login with
// none, or one the register lacks, writes no title and says where to mend.
void TestParcelamentoCaixa::semCaixaDoUsuarioNaoGrava()
{
    QFETCH(QString, caixa);
    tests::exec(u"delete from cadbanco where codbanco = 77"_s);
    part(600, 1, "2026-03-16", "100");
    CurrentCashAccount = caixa;
    const QString before = splitState();
    TfrmParcelamentoCaixa w;
    w.prepare({.numped = 600, .codcli = 20, .cliente = u"CARLA DIAS"_s, .codrec = pendingKey(600),
               .value = Money(100)});
    w.show();
    tests::dialogs().answer(Button::Ok);
    w.SpeedButton1->click();
    const QStringList told = tests::dialogs().takeTexts();
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.at(0).contains(u"caixa"_s) && told.at(0).contains(u"Nada foi gravado"_s), qPrintable(told.at(0)));
    QCOMPARE(splitState(), before);
    QVERIFY(w.isVisible());
}

void TestParcelamentoCaixa::especiesDoConsumidor()
{
    TfrmParcelamentoCaixa w;
    w.prepare({.numped = 601, .codcli = 99, .codrec = pendingKey(601), .value = Money(100)});
    w.show();
    w.DBLookupComboBox1MouseActivate();
    QStringList offered;
    for (int i = 0; i < w.DBLookupComboBox1->count(); ++i)
        offered << w.DBLookupComboBox1->itemText(i);
    QCOMPARE(offered, (QStringList{u"BORDERO"_s, u"CARTAO"_s, u"DINHEIRO"_s}));

    TfrmParcelamentoCaixa other;
    other.prepare({.numped = 600, .codcli = 20, .codrec = pendingKey(600), .value = Money(100)});
    other.DBLookupComboBox1MouseActivate();
    QCOMPARE(other.DBLookupComboBox1->count(), 6);
    chooseSpecies(other, u"CARTAO"_s);
    QVERIFY(other.edtDocumento->isEnabled() && other.edtAutorizacao->isEnabled());
    QVERIFY(!other.edtNumCheque->isEnabled());
}

// A card's authorisation code carries letters where it is first typed, and
// keeps them where it is corrected.
void TestParcelamentoCaixa::autorizacaoCorrigidaNoPainel()
{
    TfrmParcelamentoCaixa w;
    w.prepare({.numped = 600, .codcli = 20, .codrec = pendingKey(600), .value = Money(100)});
    w.show();
    chooseSpecies(w, u"CARTAO"_s);
    type(w.edtAutorizacao, u"AUT55"_s);
    type(w.edtValor, u"100,00"_s);
    w.Button1->click();
    QCOMPARE(w.qryParcelas->FieldByName(u"autorizacao"_s).AsString(), u"AUT55"_s);
    w.Editar1->trigger();
    QCOMPARE(w.edtEdAutorizacao->text(), u"AUT55"_s);
    type(w.edtEdAutorizacao, u"AUT56"_s);
    w.Button2->click();
    QCOMPARE(tests::scalar(u"select autorizacao from cadformapag where numped = 600"_s).toString(), u"AUT56"_s);
}

// A cheque's number and its bank become the title's, of 15 and 5
// characters: the fields take no more, typed or pasted, where the part is
// typed and where it is corrected, so what the clerk sees is what is kept.
void TestParcelamentoCaixa::chequeNaLarguraDoTitulo()
{
    TfrmParcelamentoCaixa w;
    w.prepare({.numped = 600, .codcli = 20, .codrec = pendingKey(600), .value = Money(100)});
    w.show();
    chooseSpecies(w, u"CHEQUE"_s);
    type(w.edtNumCheque, u"12345678901234567890"_s);
    QCOMPARE(w.edtNumCheque->text(), u"123456789012345"_s);
    paste(w.edtNumCheque, u"98765432109876543210"_s);
    QCOMPARE(w.edtNumCheque->text(), u"987654321098765"_s);
    type(w.edtNumBanco, u"3410000"_s);
    QCOMPARE(w.edtNumBanco->text(), u"34100"_s);
    type(w.edtNumBanco, u"341"_s);
    type(w.edtValor, u"100,00"_s);
    w.Button1->click();
    QCOMPARE(w.qryParcelas->FieldByName(u"numcheque"_s).AsString(), u"987654321098765"_s);
    w.Editar1->trigger();
    type(w.edtEdNumCheque, u"11112222333344445555"_s);
    QCOMPARE(w.edtEdNumCheque->text(), u"111122223333444"_s);
    w.Button2->click();
    w.SpeedButton1->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(tests::scalar(u"select group_concat(concat(numcheque, '/', numbanco)) from contasreceber "
                           u"where numped = 600 and parcela <> '0'"_s)
                 .toString(),
             u"111122223333444/341"_s);
}

// A cheque's bank corrected to one the bank list lacks would be a cheque
// of no bank: refused as "Adicionar" refuses it, the panel left with what
// was typed, the part as it was; the bank mended, it is written.
void TestParcelamentoCaixa::bancoDoChequeCorrigidoSemCadastroRecusado()
{
    tests::exec(u"delete from bancos where codbanco = 999"_s);
    TfrmParcelamentoCaixa w;
    w.prepare({.numped = 600, .codcli = 20, .codrec = pendingKey(600), .value = Money(100)});
    w.show();
    chooseSpecies(w, u"CHEQUE"_s);
    type(w.edtNumCheque, u"000123"_s);
    type(w.edtNumBanco, u"341"_s);
    type(w.edtValor, u"100,00"_s);
    w.Button1->click();
    w.Editar1->trigger();
    type(w.edtEdNumBanco, u"999"_s);
    tests::dialogs().answer(Button::Ok);
    w.Button2->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"O banco informado não existe."_s});
    QVERIFY(w.Panel4->isVisible());
    QCOMPARE(w.edtEdNumBanco->text(), u"999"_s);
    QCOMPARE(tests::scalar(u"select numbanco from cadformapag where numped = 600"_s).toInt(), 341);
    type(w.edtEdNumBanco, u"1"_s);
    w.Button2->click();
    QVERIFY(!w.Panel4->isVisible());
    QCOMPARE(tests::scalar(u"select numbanco from cadformapag where numped = 600"_s).toInt(), 1);
}

void TestParcelamentoCaixa::creditoRecusado_data()
{
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QString>("species");
    QTest::addColumn<QString>("refusal"); // empty: added
    const QString overdue = u"insert into contasreceber (codcli, numped, parcela, vlliq, acertado, moeda, "
                            "dtvencimento) values (20, 0, '1', 10, 'S', 7, '2026-03-11')"_s;
    QTest::newRow("vencido há 5 dias") << overdue << u"DUPLICATA"_s << u"Existem títulos em atraso deste cliente."_s;
    QTest::newRow("vencido, mas quitado")
        << overdue + u"; update contasreceber set dtquitacao = '2026-03-12' where numped = 0"_s << u"DUPLICATA"_s
        << QString();
    QTest::newRow("vencido, pago no cartão") << overdue << u"CARTAO"_s << QString();
    QTest::newRow("vencido há 4 dias")
        << overdue + u"; update contasreceber set dtvencimento = '2026-03-12' where numped = 0"_s
        << u"DUPLICATA"_s << QString();
    QTest::newRow("vencido, liberado")
        << overdue + u"; insert into liberacoes (CodCli, Pedido) values (20, 600)"_s << u"DUPLICATA"_s
        << QString();
    QTest::newRow("sem limite") << u"update cadcliente set limcred = 950 where codcli = 20; "
                                   "insert into contasreceber (codcli, numped, parcela, vlliq, acertado, moeda, "
                                   "dtvencimento) values (20, 0, '1', 900.01, 'S', 7, '2026-04-11')"_s
                                << u"DUPLICATA"_s
                                << u"Cliente sem limite de crédito suficiente para esta operação"_s;
}

void TestParcelamentoCaixa::creditoRecusado()
{
    QFETCH(QString, seed);
    QFETCH(QString, species);
    QFETCH(QString, refusal);
    for (const QString &statement : seed.split(u"; "_s, Qt::SkipEmptyParts))
        tests::exec(statement);
    TfrmParcelamentoCaixa w;
    w.prepare({.numped = 600, .codcli = 20, .codrec = pendingKey(600), .value = Money(100)});
    w.show();
    chooseSpecies(w, species);
    type(w.edtValor, u"100,00"_s);
    if (!refusal.isEmpty())
        tests::dialogs().answer(Button::Ok);
    w.Button1->click();
    QCOMPARE(tests::dialogs().takeTexts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
    QCOMPARE(tests::scalar(u"select count(*) from cadformapag"_s).toInt(), refusal.isEmpty() ? 1 : 0);
}

// Two cash desks share an order's parts: desk A's split shows 60,00 and
// 40,00 in cash; desk B changes the parts before A's "Sair". A writes only
// the parts its grid showed: told what changed, nothing written, the dialog
// still open with the parts as they now are; a second "Sair" writes those.
void TestParcelamentoCaixa::parcelasAlteradasEmOutraEstacao_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("written"); // by A's second "Sair"
    QTest::newRow("a parte em dinheiro virou cheque")
        << u"update cadformapag set codmoeda = 2, forma = 'CHEQUE', numcheque = '777', numbanco = 341 "
           "where numped = 600 and valor = 40"_s
        << u"As parcelas mudaram em outra estação (na tela: 40,00 DINHEIRO 16/03/2026; agora: 40,00 CHEQUE "
           "16/03/2026 cheque nº 777 banco 341); nada foi gravado."_s
        << u"1/60/1/0,2/40/2/777"_s;
    QTest::newRow("mais uma parte")
        << u"insert into cadformapag (numped, parcela, forma, codmoeda, dtvencimento, valor, txadministrativa, "
           "documento, autorizacao, numcheque, numbanco, tipo) "
           "values (600, 3, 'DINHEIRO', 1, '2026-03-16', 25, 0, '0', '0', '0', 0, 1)"_s
        << u"O valor das parcelas mudou em outra estação (100,00 na tela, 125,00 agora); nada foi gravado."_s
        << u"1/60/1/0,2/40/1/0,3/25/1/0"_s;
}

void TestParcelamentoCaixa::parcelasAlteradasEmOutraEstacao()
{
    QFETCH(QString, change);
    QFETCH(QString, told);
    QFETCH(QString, written);
    part(600, 1, "2026-03-16", "60");
    part(600, 1, "2026-03-16", "40");
    TfrmParcelamentoCaixa w;
    w.prepare({.numped = 600, .codcli = 20, .cliente = u"CARLA DIAS"_s, .codrec = pendingKey(600),
               .value = Money(100)});
    w.show();
    QCOMPARE(gridRows(w.DBGrid1).size(), 2);
    {
        tests::SecondDesk other;
        other.connection().open();
        other.connection().execute(change, {});
    }
    const QString before = splitState();
    tests::dialogs().answer(Button::Ok);
    w.SpeedButton1->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{told});
    QVERIFY(w.isVisible());
    QCOMPARE(splitState(), before);
    QCOMPARE(gridRows(w.DBGrid1).size(), written.count(u',') + 1);

    // Seen, the parts are the clerk's to write (an excess asked about first).
    const bool excess = written.count(u',') == 2;
    if (excess)
        tests::dialogs().answer(Button::Yes);
    w.SpeedButton1->click();
    tests::dialogs().takeTexts();
    QVERIFY(!w.isVisible());
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', parcela, vlliq, moeda, numcheque) order by codrec) "
                           "from contasreceber where numped = 600"_s)
                 .toString(),
             written);
}

// The parts are held under their lock as the clerk closed on them: another
// workstation's change that lands after the dialog read them again (while a
// question was on the screen) still refuses the split, nothing written.
void TestParcelamentoCaixa::parcelasAlteradasAntesDaTrava()
{
    part(600, 1, "2026-03-16", "60");
    part(600, 1, "2026-03-16", "40");
    const auto shown = platform::sql::rows("select * from cadformapag where numped = 600 order by codforma");
    const cashdesk::ShownParts parts = cashdesk::partsOf(*shown);
    tests::exec(u"update cadformapag set valor = 45 where numped = 600 and valor = 40"_s);
    const QString before = splitState();
    const cashdesk::SplitResult result = cashdesk::writeSplit(
        {.numped = 600, .codcli = 20, .codrec = pendingKey(600), .value = Money(100), .parts = parts});
    QCOMPARE(result.outcome, cashdesk::SplitOutcome::PartsChanged);
    QCOMPARE(result.changed,
             u"O valor das parcelas mudou em outra estação (100,00 na tela, 105,00 agora); nada foi gravado."_s);
    QCOMPARE(splitState(), before);
}

// The connection falls while the dialog reads its parts again: the grid is
// left without them. "Sair" then finds the parts the clerk never saw, not a
// change of another workstation, which there is none: it says so, shows
// them and writes nothing; the next "Sair" writes what is shown.
void TestParcelamentoCaixa::leituraPerdidaNaoEOutraEstacao()
{
    part(600, 1, "2026-03-16", "60");
    part(600, 1, "2026-03-16", "40");
    TfrmParcelamentoCaixa w;
    w.prepare({.numped = 600, .codcli = 20, .cliente = u"CARLA DIAS"_s, .codrec = pendingKey(600),
               .value = Money(100)});
    w.show();
    chooseSpecies(w, u"DINHEIRO"_s);
    type(w.edtValor, u"5,00"_s);
    {
        // "Adicionar" reads the parts again before the new one: the read is lost.
        tests::DroppedBefore drop(u"select * from cadformapag where numped = ?"_s, true);
        tests::dialogs().answer(Button::Ok);
        w.Button1->click();
        QCOMPARE(tests::dialogs().take().size(), 1);
    }
    tests::TestDatabase::connection().ensureOpen();
    QCOMPARE(gridRows(w.DBGrid1).size(), 0);
    const QString before = splitState();
    tests::dialogs().answer(Button::Ok);
    w.SpeedButton1->click();
    const QStringList told = tests::dialogs().takeTexts();
    QCOMPARE(told.size(), 1);
    QVERIFY2(!told.first().contains(u"outra estação"_s), qPrintable(told.first()));
    QCOMPARE(told.first(), cashdesk::kPartsReadAgain);
    QVERIFY(w.isVisible());
    QCOMPARE(splitState(), before);
    QCOMPARE(gridRows(w.DBGrid1).size(), 2);
    w.SpeedButton1->click();
    tests::dialogs().takeTexts();
    QVERIFY(!w.isVisible());
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', parcela, vlliq) order by codrec) "
                           "from contasreceber where numped = 600"_s)
                 .toString(),
             u"1/60,2/40"_s);
}

TARVELO_TEST_MAIN(TestParcelamentoCaixa)
#include "tst_parcelamentocaixa.moc"
