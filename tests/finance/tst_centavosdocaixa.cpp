#include "tests/finance/demodesk.h"
#include "tests/finance/salepath.h"
#include "tests/support/centsweep.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "db/schema.h"
#include "finance/cashdesk/tfrmfaturamento.h"
#include "finance/cashdesk/tfrmparcelamentocaixa.h"
#include "finance/cashdesk/tfrmparcelamentoconciliacao.h"
#include "finance/cashdesk/tfrmquitarparcial.h"
#include "finance/cashdesk/tfrmrecebimentocaixa.h"
#include "finance/cashdesk/tfrmtrocanumerarios.h"
#include "finance/financing/tfrmprocrecibo.h"
#include "finance/financing/tfrmrecibo.h"
#include "finance/installments/tfrmparcelamentocpagar.h"
#include "finance/payables/tfrmbaixacontaspagarparcial.h"
#include "finance/payables/tfrmbaixadetituloapagar.h"
#include "platform/dateedit.h"
#include "sales/commission/tfrmbaixacomissaoquitacao.h"
#include "services/serviceorders/tfrmservicosnq.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QApplication>
#include <QFocusEvent>
#include <QScopeGuard>

using namespace Qt::StringLiterals;
using platform::Button;

// Money the cash desk's documents keep, driven through the windows a clerk
// works with on the demo company with figures that fall between cents: a
// plating service priced by the gram at four decimals, rings at a unit price
// of three decimals, a commission of 3,33 %, totals paid in three parts; the
// titles received in part, exchanged for other species and reconciled; the
// commission paid on what was received; payables paid in part and with
// interest and discount. After each, no money column of the schema holds a
// fraction of a cent (tests/support/centsweep.h finds the columns itself).
class TestCentavosDoCaixa : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void varreduraAchaAsColunasEOsCentavos();
    void servicoPeloOuroEmTresParcelas();
    void comissaoDeTresPorCentoPagaNaQuitacao();
    void trocaDeNumerariosEConciliacaoEmTercos();
    void contasAPagarEmParteComJurosEDesconto();
    void creditoDoTrocoAbatidoNoFaturamento();
    void reciboAvulsoComDescontoQuitado();
    void tituloComFracaoTrocadoEmCentavos();
    void tituloComFracaoRecebidoEmParte();
    void contaAPagarComFracaoPagaEmCentavos();
    void creditoComFracaoAbatidoEmCentavos();
};

namespace {

// The title's parts as "parcela/vlliq/moeda" in the order written.
QString titlesOf(qint64 numped)
{
    return tests::scalar(u"select group_concat(concat_ws('/', parcela, vlliq + 0, moeda) order by codrec) "
                         "from contasreceber where numped = ?"_s,
                         {numped})
        .toString();
}

// The order billed at the cash desk and split there in the parts typed: the
// parts close the total to the cent before the split is confirmed.
bool splitInParts(qint64 numped, const QList<salepath::Part> &parts)
{
    bool closed = false;
    TfrmFaturamento desk;
    desk.show();
    if (!salepath::billOrder(desk, numped))
        return false;
    tests::dialogs().onModal(u"TfrmParcelamentoCaixa"_s, [&](QDialog *d) {
        auto &split = *static_cast<TfrmParcelamentoCaixa *>(d);
        for (const salepath::Part &part : parts)
            salepath::addPart(split, part);
        closed = split.lblSaldo->text() == u"0,00"_s;
        split.SpeedButton1->click();
        return 1;
    });
    if (!desk.qryPendentes->Locate(u"numped"_s, numped))
        return false;
    QTest::keyClick(desk.DBGrid2, Qt::Key_Return);
    return tests::dialogs().takeTexts().isEmpty() && closed;
}

// A title received in part at the receipts window: `typed` of it.
void receivePartly(qint64 codrec, const QString &typed)
{
    TfrmRecebimentoCaixa receipts;
    receipts.show();
    QVERIFY(receipts.qryReceber->Locate(u"codrec"_s, codrec));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(u"TfrmQuitarParcial"_s, [typed](QDialog *d) {
        auto *edit = d->findChild<QLineEdit *>(u"Edit1"_s);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        static_cast<TfrmQuitarParcial *>(d)->Edit1Exit();
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        d->findChild<QPushButton *>(u"btnProcessar"_s)->click();
        return -1;
    });
    receipts.QuitarParcial1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja quitar parcialmente esse título?"_s, u"Deseja processar esse recebimento?"_s,
                          u"Operação concluída com sucesso!!!"_s}));
}

// A title received whole at the receipts window.
void receive(qint64 codrec)
{
    TfrmRecebimentoCaixa receipts;
    receipts.show();
    QVERIFY(receipts.qryReceber->Locate(u"codrec"_s, codrec));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    receipts.btnBaixar->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Título baixado com sucesso."_s);
}

qint64 titleKey(qint64 numped, const QString &parcela)
{
    return tests::scalar(u"select max(codrec) from contasreceber where numped = ? and parcela = ?"_s,
                         {numped, parcela})
        .toLongLong();
}

} // namespace

void TestCentavosDoCaixa::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
    // The ring at a unit price of three decimals, which three of make 92,805,
    // and its salesperson's commission at 3,33 %.
    tests::exec(u"update cadprod set punit = 30.935, percomis = 3.33 where Referencia = 'AN0003'"_s);
    tests::exec(u"update cadfunc set tipovendedor = 'I' where codfunc = 2"_s);
}

void TestCentavosDoCaixa::init()
{
    tests::TestCase::init();
    demodesk::logIn();
}

void TestCentavosDoCaixa::cleanup()
{
    QCOMPARE(tests::fractionsOfCent(), QStringList());
    tests::TestCase::cleanup();
}

void TestCentavosDoCaixa::cleanupTestCase()
{
    ClearLoginContext();
}

// The sweep takes its columns from the schema: the money columns of every
// window here among them, unit prices, rates and quantities not; a document
// table added later is swept as it comes; a fraction of a cent anywhere in
// them is named with its figure.
void TestCentavosDoCaixa::varreduraAchaAsColunasEOsCentavos()
{
    const QStringList swept = tests::cashDeskMoneyColumns();
    for (const char *column :
         {"pedido.vlliquido", "pedido.vltotal", "pedidoitens.vlliq", "cadformapag.valor", "contasreceber.vlliq",
          "contasreceber.vltotal", "credcli.valor", "comissaotitulo.vlbase", "comissaotitulo.vlcomissao",
          "contaspagar.valor", "contaspagar.vlpago", "contaspagar.vljuros", "contaspagar.vldesconto",
          "pagtitulo.valor", "recibo.valor", "recibo.desconto", "reciboitens.total", "movcaixa.valor",
          "vale.valor", "troca.valor", "pedidotroca.valor"})
        QVERIFY2(swept.contains(QString::fromLatin1(column)), column);
    for (const char *column : {"pedidoitens.punit", "reciboitens.punit", "pedidoitens.qt", "pedidoitens.kgentrada",
                               "contasreceber.perccomiss", "contasreceber.txadministrativa", "cadprod.punit",
                               "pedidocompraitens.vlunit"})
        QVERIFY2(!swept.contains(QString::fromLatin1(column)), column);

    tests::exec(u"create table documentonovo (codigo int primary key, vlparte double, percparte double)"_s);
    const auto dropped = qScopeGuard([] { tests::exec(u"drop table documentonovo"_s); });
    QVERIFY(tests::cashDeskMoneyColumns().contains(u"documentonovo.vlparte"_s));
    QVERIFY(!tests::cashDeskMoneyColumns().contains(u"documentonovo.percparte"_s));
    tests::exec(u"insert into documentonovo values (1, 30.94, 3.333), (2, 30.935, 3.33)"_s);
    QCOMPARE(tests::fractionsOfCent(), QStringList{u"documentonovo.vlparte = 30.935"_s});
}

// The demo's plating service on 333 g of pieces: 1,7538 a gram make
// 584,0154, kept as 584,02; three promissórias of 194,67, 194,67 and 194,68
// close it, the last taking the cent left; the first received in part.
void TestCentavosDoCaixa::servicoPeloOuroEmTresParcelas()
{
    qint64 numped = 0;
    {
        TfrmServicosNQ order;
        order.show();
        order.sbNovo->click();
        type(order.dbedtCodCli, u"2"_s);
        order.dbedtCodCliExit();
        type(order.edtCodProd, u"SE0001"_s);
        order.edtCodProdExit();
        order.cbxTipoServico->setCurrentIndex(0);
        type(order.edtKgEntrada, u"0,333"_s);
        order.edtKgEntradaExit();
        QCOMPARE(order.edtUnGr->text(), u"1,7538"_s);
        QCOMPARE(order.edtTotal->text(), u"584,02"_s);
        order.sbInserirClick();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
        numped = order.CurrentServiceOrder();
        tests::dialogs().onModal(u"platform::PrintPreview"_s, [](QDialog *) { return 0; });
        order.sbSalvarClick();
        tests::dialogs().take();
    }
    QVERIFY(numped > 0);
    QCOMPARE(tests::scalar(u"select vlliquido + 0 from pedido where numped = ?"_s, {numped}).toString(), u"584.02"_s);
    QVERIFY(splitInParts(numped, {{u"PROMISSÓRIA"_s, QDate(2026, 4, 16), u"194,67"_s},
                                  {u"PROMISSÓRIA"_s, QDate(2026, 5, 16), u"194,67"_s},
                                  {u"PROMISSÓRIA"_s, QDate(2026, 6, 16), u"194,68"_s}}));
    QCOMPARE(titlesOf(numped), u"1/194.67/6,2/194.67/6,3/194.68/6"_s);
    receivePartly(titleKey(numped, u"1"_s), u"64,89"_s);
    QCOMPARE(tests::scalar(u"select group_concat(vlliq + 0 order by codrec) from contasreceber "
                           "where numped = ? and parcela = '1'"_s,
                           {numped})
                 .toString(),
             u"64.89,129.78"_s);
}

// Three rings at 30,935 make 92,805, kept as 92,81; the salesperson earns
// 3,33 % of it. Paid in three promissórias due today, received (the first in
// part), the commission is paid on what was received, to the cent.
void TestCentavosDoCaixa::comissaoDeTresPorCentoPagaNaQuitacao()
{
    const qint64 numped =
        salepath::saveOrder(nullptr, {.codcli = u"3"_s, .lines = {{u"AN0003"_s, u"3"_s}}, .salesperson = u"2"_s});
    QVERIFY(numped > 0);
    QCOMPARE(tests::scalar(u"select concat_ws('/', vlliquido + 0, codfunc) from pedido where numped = ?"_s, {numped})
                 .toString(),
             u"92.81/2"_s);
    QVERIFY(splitInParts(numped, {{u"PROMISSÓRIA"_s, QDate(2026, 3, 16), u"30,94"_s},
                                  {u"PROMISSÓRIA"_s, QDate(2026, 3, 16), u"30,94"_s},
                                  {u"PROMISSÓRIA"_s, QDate(2026, 3, 16), u"30,93"_s}}));
    QCOMPARE(titlesOf(numped), u"1/30.94/6,2/30.94/6,3/30.93/6"_s);
    receivePartly(titleKey(numped, u"1"_s), u"10,31"_s);
    for (const QString &parcela : {u"1"_s, u"2"_s, u"3"_s})
        receive(titleKey(numped, parcela));
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber where numped = ? and dtquitacao is null"_s, {numped})
                 .toInt(),
             0);

    TfrmBaixaComissaoQuitacao w;
    w.show();
    QVERIFY(w.qryLista->Locate(u"codfunc"_s, 2));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.PagarComissao1->trigger();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Comissão lançada com sucesso."_s);
    // 3,33 % of 92,81 is 3,090573.
    QCOMPARE(tests::scalar(u"select concat_ws('/', valor + 0, vlpago + 0) from contaspagar where codfunc = 2"_s)
                 .toString(),
             u"3.09/3.09"_s);
}

// A duplicata of one ring (30,94) exchanged at the receipts window for cash
// and two promissórias of a third each; two orders of the wholesale customer
// (61,88) reconciled at the cash desk in three thirds.
void TestCentavosDoCaixa::trocaDeNumerariosEConciliacaoEmTercos()
{
    const qint64 exchanged = salepath::saveOrder(nullptr, u"3"_s, u"AN0003"_s, u"1"_s);
    QVERIFY(exchanged > 0);
    QVERIFY(splitInParts(exchanged, {{u"DUPLICATA SIMPLES"_s, QDate(2026, 3, 16), u"30,94"_s}}));
    {
        TfrmRecebimentoCaixa receipts;
        receipts.show();
        QVERIFY(receipts.qryReceber->Locate(u"numped"_s, exchanged));
        receipts.DBGrid1->selectRow(receipts.DBGrid1->currentIndex().row());
        bool closed = false;
        tests::dialogs().onModal(u"TfrmTrocaNumerarios"_s, [&closed](QDialog *d) {
            auto &exchange = *static_cast<TfrmTrocaNumerarios *>(d);
            salepath::addPart(exchange, {u"DINHEIRO"_s, QDate(2026, 3, 16), u"10,31"_s});
            salepath::addPart(exchange, {u"PROMISSÓRIA"_s, QDate(2026, 4, 16), u"10,31"_s});
            salepath::addPart(exchange, {u"PROMISSÓRIA"_s, QDate(2026, 5, 16), u"10,32"_s});
            closed = exchange.lblSaldo->text() == u"0,00"_s;
            exchange.SpeedButton1->click();
            return 1;
        });
        receipts.TrocaNumerarios1->trigger();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList());
        QVERIFY(closed);
    }
    QCOMPARE(tests::scalar(u"select group_concat(vlliq + 0 order by codrec) from contasreceber where numped = ?"_s,
                           {exchanged})
                 .toString(),
             u"10.31,10.31,10.32"_s);

    const qint64 reconciled = salepath::saveOrder(nullptr, u"4"_s, u"AN0003"_s, u"1"_s);
    const qint64 other = salepath::saveOrder(nullptr, u"4"_s, u"AN0003"_s, u"1"_s);
    QVERIFY(reconciled > 0 && other > 0);
    TfrmFaturamento desk;
    desk.show();
    QVERIFY(salepath::billOrder(desk, reconciled));
    QVERIFY(salepath::billOrder(desk, other));
    desk.PageControl1->setCurrentIndex(1);
    QVERIFY(desk.qryPendentes->Locate(u"numped"_s, reconciled));
    bool closed = false;
    tests::dialogs().onModal(u"TfrmParcelamentoConciliacao"_s, [&closed](QDialog *d) {
        auto &reconciliation = *static_cast<TfrmParcelamentoConciliacao *>(d);
        salepath::addPart(reconciliation, {u"DINHEIRO"_s, QDate(2026, 3, 16), u"20,62"_s});
        salepath::addPart(reconciliation, {u"DUPLICATA SIMPLES"_s, QDate(2026, 4, 16), u"20,63"_s});
        salepath::addPart(reconciliation, {u"DUPLICATA SIMPLES"_s, QDate(2026, 5, 16), u"20,63"_s});
        closed = reconciliation.lblSaldo->text() == u"0,00"_s;
        reconciliation.SpeedButton1->click();
        return 1;
    });
    tests::dialogs().answer(Button::Yes);
    desk.ConciliarCliente1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja conciliar os pedidos deste cliente?"_s});
    QVERIFY(closed);
    QCOMPARE(tests::scalar(u"select sum(cast(vlliq as decimal(15, 2))) from contasreceber "
                           "where numped in (?, ?) and parcela <> '0'"_s,
                           {reconciled, other})
                 .toString(),
             u"61.88"_s);
}

// Three installments of 33,33 to the demo's supplier; the first paid in part
// (11,11), the second in full with 3,33 of interest and 1,11 of discount.
namespace {

// Installments of `value` to the demo's supplier, typed in their window, due
// from today; their keys by due date.
QList<qint64> typeInstallments(const QString &value, const QString &count)
{
    tests::truncate({u"contaspagar"_s});
    TfrmParcelamentoCPagar w;
    w.show();
    w.btnNovoClick();
    type(w.edtCodFornec, u"1"_s);
    type(w.edtConta, u"4"_s);
    type(w.edtValor, value);
    type(w.edtParcela, count);
    type(w.edtHistorico, u"aluguel em tercos"_s);
    type(w.edtNota, u"77"_s);
    w.edtDtEmissao->setDate(QDate(2026, 3, 1));
    w.edtVencimento->setDate(QDate(2026, 3, 16));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnInserir->click();
    if (tests::dialogs().takeTexts().value(1) != u"Lançamentos feitos com sucesso."_s)
        return {};
    QList<qint64> keys;
    for (const QString &key :
         tests::scalar(u"select group_concat(coddebito order by dtvencimento) from contaspagar"_s).toString().split(u','))
        keys << key.toLongLong();
    return keys;
}

// The payable paid in part at its settlement window: `typed` of it.
void payPartly(TfrmBaixaDeTituloAPagar &w, qint64 coddebito, const QString &typed)
{
    w.PageControl1->setCurrentWidget(w.tsListagem);
    w.btnMostrarTodos->click();
    QVERIFY(w.qryDebitosEmAberto->Locate(u"coddebito"_s, coddebito));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(u"TfrmBaixaContasPagarParcial"_s, [typed](QDialog *dialog) {
        auto *d = static_cast<TfrmBaixaContasPagarParcial *>(dialog);
        d->Edit1->setFocus();
        type(d->Edit1, typed);
        d->Edit1Exit();
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        d->btnProcessar->click();
        return 1;
    });
    w.BaixaParcial1->trigger();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Operação concluída com sucesso!!!"_s);
}

// The payable settled in full in cash, with the interest and discount typed.
void settle(TfrmBaixaDeTituloAPagar &w, qint64 coddebito, const QString &interest, const QString &discount,
            const QString &paid)
{
    w.PageControl1->setCurrentWidget(w.tsListagem);
    w.btnMostrarTodos->click();
    QVERIFY(w.qryDebitosEmAberto->Locate(u"coddebito"_s, coddebito));
    Q_EMIT w.DBGrid1->rowDoubleClicked();
    w.btnQuitar->click();
    if (!interest.isEmpty())
        type(w.edtJuros, interest);
    if (!discount.isEmpty())
        type(w.edtDesconto, discount);
    QCOMPARE(w.lblVlPago->text(), paid);
    QVERIFY(chooseItem(w.lkMoeda, u"DINHEIRO"_s));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Baixa concluída com sucesso."_s);
}

} // namespace

void TestCentavosDoCaixa::contasAPagarEmParteComJurosEDesconto()
{
    const QList<qint64> keys = typeInstallments(u"33,33"_s, u"3"_s);
    QCOMPARE(keys.size(), 3);
    TfrmBaixaDeTituloAPagar w;
    w.show();
    payPartly(w, keys[0], u"11,11"_s);
    settle(w, keys[1], u"3,33"_s, u"1,11"_s, u"35,55"_s);
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', valor + 0, ifnull(vlpago + 0, '-'), "
                           "ifnull(vljuros + 0, '-'), ifnull(vldesconto + 0, '-')) order by coddebito) "
                           "from contaspagar"_s)
                 .toString(),
             u"33.33/11.11/-/-,33.33/35.55/3.33/1.11,33.33/-/-/-,22.22/-/-/-"_s);
}

// One ring (30,94) paid with 31,00 leaves a credit of 0,06; the customer's
// next order, three rings (92,81), is billed less that credit: 92,75 to split.
void TestCentavosDoCaixa::creditoDoTrocoAbatidoNoFaturamento()
{
    const qint64 first = salepath::saveOrder(nullptr, u"5"_s, u"AN0003"_s, u"1"_s);
    QVERIFY(first > 0);
    TfrmFaturamento desk;
    desk.show();
    QVERIFY(salepath::billOrder(desk, first));
    tests::dialogs().onModal(u"TfrmParcelamentoCaixa"_s, [](QDialog *d) {
        auto &split = *static_cast<TfrmParcelamentoCaixa *>(d);
        tests::dialogs().answer(Button::Yes);
        salepath::addPart(split, {u"DINHEIRO"_s, QDate(2026, 3, 16), u"31,00"_s});
        tests::dialogs().answer(Button::Yes);
        split.SpeedButton1->click();
        return 1;
    });
    QVERIFY(desk.qryPendentes->Locate(u"numped"_s, first));
    QTest::keyClick(desk.DBGrid2, Qt::Key_Return);
    tests::dialogs().take();
    QCOMPARE(tests::scalar(u"select group_concat(valor + 0) from credcli where NumPedOrig = ?"_s, {first}).toString(),
             u"0.06"_s);

    const qint64 second = salepath::saveOrder(nullptr, u"5"_s, u"AN0003"_s, u"3"_s);
    QVERIFY(second > 0);
    desk.PageControl1->setCurrentIndex(0);
    desk.qryFaturar->Close();
    desk.qryFaturar->Open();
    QVERIFY(desk.qryFaturar->Locate(u"numped"_s, second));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    QTest::keyClick(desk.DBGrid1, Qt::Key_Return);
    const QStringList told = tests::dialogs().takeTexts();
    QCOMPARE(told.first(), u"Deseja faturar este pedido?"_s);
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', parcela, vlliq + 0) order by codrec) "
                           "from contasreceber where numped = ?"_s,
                           {second})
                 .toString(),
             u"1/0.06,0/92.75"_s);
}

// A stand-alone service receipt of three hours at 33,33 less 3,33, settled:
// its title is born settled at 96,66.
void TestCentavosDoCaixa::reciboAvulsoComDescontoQuitado()
{
    const auto leave = [](QLineEdit *edit, const QString &text) {
        type(edit, text);
        QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &event);
    };
    TfrmRecibo w;
    w.show();
    w.btnNovo->click();
    leave(w.EdtCodCli, u"2"_s);
    type(w.edtServico, u"hora de ourives"_s);
    leave(w.EdtQuantidade, u"3"_s);
    leave(w.EdtPreco, u"33,33"_s);
    w.btnInserir->click();
    leave(w.EdtNfAdicional, u"3,33"_s);
    QCOMPARE(w.DBText5->text(), u"96,66"_s);
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja salvar este recibo?"_s});
    const qint64 number = w.qryRecibo->FieldByName(u"codrecibo"_s).AsInteger();
    tests::dialogs().onModal(u"TfrmProcRecibo"_s, [number](QDialog *d) {
        auto *search = static_cast<TfrmProcRecibo *>(d);
        if (search->query()->Locate(u"codrecibo"_s, number))
            search->QuitarRecibo1->trigger();
        return 1;
    });
    w.btnLocaliza->click();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnQuitar->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Recibo Quitado com sucesso!!!"_s);
    QCOMPARE(tests::scalar(u"select concat_ws('/', vlliq + 0, vltotal + 0, vldesc + 0) from contasreceber "
                           "where historico like concat('Lancamento Ref. a Recibo ', ?, '%')"_s,
                           {number})
                 .toString(),
             u"96.66/99.99/3.33"_s);
}

// A title kept with a fraction of a cent (30,935, written before titles
// stopped at the cent) is exchanged for what the cashier reads, 30,94: the
// parts close it in cents, with no half cent left over as a credit.
void TestCentavosDoCaixa::tituloComFracaoTrocadoEmCentavos()
{
    const qint64 numped = salepath::saveOrder(nullptr, u"3"_s, u"AN0003"_s, u"1"_s);
    QVERIFY(numped > 0);
    QVERIFY(splitInParts(numped, {{u"DUPLICATA SIMPLES"_s, QDate(2026, 3, 16), u"30,94"_s}}));
    tests::exec(u"update contasreceber set vlliq = 30.935 where numped = ? and parcela = '1'"_s, {numped});
    TfrmRecebimentoCaixa receipts;
    receipts.show();
    QVERIFY(receipts.qryReceber->Locate(u"numped"_s, numped));
    receipts.DBGrid1->selectRow(receipts.DBGrid1->currentIndex().row());
    QString balance;
    tests::dialogs().onModal(u"TfrmTrocaNumerarios"_s, [&balance](QDialog *d) {
        auto &exchange = *static_cast<TfrmTrocaNumerarios *>(d);
        salepath::addPart(exchange, {u"DINHEIRO"_s, QDate(2026, 3, 16), u"15,47"_s});
        salepath::addPart(exchange, {u"PROMISSÓRIA"_s, QDate(2026, 4, 16), u"15,47"_s});
        balance = exchange.lblSaldo->text();
        exchange.SpeedButton1->click();
        return 1;
    });
    receipts.TrocaNumerarios1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(balance, u"0,00"_s);
    QCOMPARE(tests::scalar(u"select group_concat(vlliq + 0 order by codrec) from contasreceber where numped = ?"_s,
                           {numped})
                 .toString(),
             u"15.47,15.47"_s);
    QCOMPARE(tests::scalar(u"select count(*) from credcli where NumPedOrig = ?"_s, {numped}).toInt(), 0);
}

// A title kept with a fraction of a cent (30,935) received in part, 10,00 of
// the 30,94 the cashier reads: the balance written is 20,94.
void TestCentavosDoCaixa::tituloComFracaoRecebidoEmParte()
{
    const qint64 numped = salepath::saveOrder(nullptr, u"3"_s, u"AN0003"_s, u"1"_s);
    QVERIFY(numped > 0);
    QVERIFY(splitInParts(numped, {{u"PROMISSÓRIA"_s, QDate(2026, 4, 16), u"30,94"_s}}));
    const qint64 codrec = titleKey(numped, u"1"_s);
    tests::exec(u"update contasreceber set vlliq = 30.935 where codrec = ?"_s, {codrec});
    receivePartly(codrec, u"10,00"_s);
    QCOMPARE(tests::scalar(u"select group_concat(vlliq + 0 order by codrec) from contasreceber where numped = ?"_s,
                           {numped})
                 .toString(),
             u"10,20.94"_s);
}

// Two payables kept with a fraction of a cent (33,335, written before money
// stopped at the cent): the first paid in part, 11,11 of the 33,34 the clerk
// reads, leaves a balance of 22,23; the second paid in full pays 33,34.
void TestCentavosDoCaixa::contaAPagarComFracaoPagaEmCentavos()
{
    const QList<qint64> keys = typeInstallments(u"33,33"_s, u"2"_s);
    QCOMPARE(keys.size(), 2);
    tests::exec(u"update contaspagar set valor = 33.335"_s);
    TfrmBaixaDeTituloAPagar w;
    w.show();
    payPartly(w, keys[0], u"11,11"_s);
    settle(w, keys[1], {}, {}, u"33,34"_s);
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', valor + 0, ifnull(vlpago + 0, '-')) "
                           "order by coddebito) from contaspagar"_s)
                 .toString(),
             u"33.335/11.11,33.335/33.34,22.23/-"_s);
    // The rows seeded above are the figures left finer than a cent; gone, the
    // sweep after the test finds none.
    QCOMPARE(tests::fractionsOfCent(), QStringList{u"contaspagar.valor = 33.335,33.335"_s});
    tests::exec(u"update contaspagar set valor = 33.34 where valor = 33.335"_s);
}

// A credit kept with a fraction of a cent (1,234, written before credits
// stopped at the cent) netted by the billing of three rings (92,81): 1,23 is
// netted, 91,58 left to split.
void TestCentavosDoCaixa::creditoComFracaoAbatidoEmCentavos()
{
    tests::exec(u"insert into credcli (NumPedOrig, codcli, valor, dtlancamento) values (0, 2, 1.234, '2026-03-10')"_s);
    const qint64 numped = salepath::saveOrder(nullptr, u"2"_s, u"AN0003"_s, u"3"_s);
    QVERIFY(numped > 0);
    TfrmFaturamento desk;
    desk.show();
    QVERIFY(desk.qryFaturar->Locate(u"numped"_s, numped));
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    QTest::keyClick(desk.DBGrid1, Qt::Key_Return);
    QCOMPARE(tests::dialogs().takeTexts().first(), u"Deseja faturar este pedido?"_s);
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws('/', parcela, vlliq + 0) order by codrec) "
                           "from contasreceber where numped = ?"_s,
                           {numped})
                 .toString(),
             u"1/1.23,0/91.58"_s);
    // The credit seeded above is the one figure left finer than a cent.
    QCOMPARE(tests::fractionsOfCent(), QStringList{u"credcli.valor = 1.234"_s});
    tests::exec(u"update credcli set valor = 1.23 where valor = 1.234"_s);
}

TARVELO_TEST_MAIN(TestCentavosDoCaixa)
#include "tst_centavosdocaixa.moc"
