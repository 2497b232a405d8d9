// Two workstations on one row, through the windows that write what they show
// of it with a command of their own (a list's popup, a header typed into
// plain boxes, a line taken into its boxes, a printout that saves first):
// desk A opens the window on the row, desk B changes a column A showed and
// saves, A acts: refused, with nothing written and B's value kept. In the
// other order (B first, then A opens and acts) A's action is written over
// B's change, which stays. Each case drives the window's own command, so a
// window that went back to writing with a statement of its own fails here.
//
// Beside them, the current delivery load cancelled at one workstation while
// another still has it current: nothing that would join it (a new order,
// quote or service order, a trip's payable, a line of goods) is written.

#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/handoffs.h"
#include "app/logincontext.h"
#include "app/tfrmpincipal.h"
#include "db/schema.h"
#include "finance/cashdesk/tfrmparcelamentocaixa.h"
#include "fiscal/invoices/tfrmdigitacaoblocoseried.h"
#include "fiscal/invoices/tfrmemissaonotanegociar.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/numbers/money.h"
#include "registers/customers/tfrmcadreparticao.h"
#include "sales/delivery/tfrmrelcontrolepedido.h"
#include "sales/delivery/tfrmreldtentrega.h"
#include "sales/entry/tfrmvendadeprodutos.h"
#include "sales/entry/tfrmvendasnq.h"
#include "sales/loads/tfrmlanccontapagarlote.h"
#include "sales/loads/tfrmlancprodcarregamento.h"
#include "sales/warranty/tfrmrelrenovacaogarantia.h"
#include "services/quotes/tfrmorcamentonq.h"
#include "services/serviceorders/tfrmservicosnq.h"
#include "stock/purchases/tfrmpedidocompra.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

const QString kChanged = u"O registro foi alterado por outro usuário; nada foi gravado."_s;

// One window's command over a row another workstation changes.
struct RowCase
{
    // Desk A's window, opened on the row as a person finds it.
    std::function<std::unique_ptr<QDialog>()> open;
    // Desk A's command, the answers its questions take queued first.
    std::function<void(QDialog *)> act;
    // What desk B saves meanwhile; in the other order, what B saved before
    // A opened (when another change, as when the first would take the row
    // off A's list).
    QString other;
    QString otherBefore;
    // The row's columns A writes and B changed, as stored.
    QString watched;
    QString refused; // after A was refused: B's, A's as it was
    QString written; // after A wrote over what B saved before
};

template <class W> std::unique_ptr<QDialog> opened(std::unique_ptr<W> window)
{
    window->show();
    return window;
}

// A list window W on the row of its list `rows` whose `key` is `value`;
// `row` names the row when it is not there.
template <class W, class Rows>
std::function<std::unique_ptr<QDialog>()> listedOn(Rows rows, const char *key, int value, const char *row)
{
    return [rows, key, value, row] {
        auto w = std::make_unique<W>();
        if (!(w.get()->*rows)->Locate(QString::fromLatin1(key), value))
            QTest::qFail(qPrintable(QString::fromUtf8(row) + u" não está na lista"_s), __FILE__, __LINE__);
        return opened(std::move(w));
    };
}

std::unique_ptr<QDialog> seriesD()
{
    auto w = std::make_unique<TfrmDigitacaoBlocoSerieD>();
    if (!w->openDocument(9004))
        QTest::qFail("a nota 9004 não abriu", __FILE__, __LINE__);
    w->btnAlterar->click();
    return opened(std::move(w));
}

std::unique_ptr<QDialog> returnedNote()
{
    auto w = std::make_unique<TfrmEmissaoNotaNegociar>();
    w->prepare(EntryNote{9005});
    return opened(std::move(w));
}

std::unique_ptr<QDialog> paymentSplit()
{
    auto w = std::make_unique<TfrmParcelamentoCaixa>();
    w->prepare({.numped = 9006, .codcli = 2, .cliente = u"ANA PAULA FERREIRA"_s, .codrec = 0,
                .value = platform::Money(100)});
    return opened(std::move(w));
}

std::unique_ptr<QDialog> purchaseOrder()
{
    auto w = std::make_unique<TfrmPedidoCompra>();
    if (!w->loadOrder(9007))
        QTest::qFail("o pedido de compra 9007 não abriu", __FILE__, __LINE__);
    return opened(std::move(w));
}

QList<std::pair<const char *, RowCase>> rowCases()
{
    return {
        {"entrega_confirmada",
         {listedOn<TfrmRelDtEntrega>(&TfrmRelDtEntrega::qryLista, "numped", 9001, "o pedido 9001"),
          [](QDialog *window) {
              auto *w = static_cast<TfrmRelDtEntrega *>(window);
              tests::dialogs().answer(Button::Yes);
              tests::dialogs().answerInput(u"15/03/2026"_s);
              w->ConfirmarEntrega1->trigger();
          },
          u"update pedido set DtEntrega = '2026-03-12', codfuncfechaos = 9 where numped = 9001"_s, {},
          u"select concat_ws('|', DtEntrega, codfuncfechaos) from pedido where numped = 9001"_s,
          u"2026-03-12|9"_s, u"2026-03-15|7"_s}},
        {"valor_de_entrada",
         {listedOn<TfrmRelControlePedido>(&TfrmRelControlePedido::qryLista, "numped", 9001, "o pedido 9001"),
          [](QDialog *window) {
              auto *w = static_cast<TfrmRelControlePedido *>(window);
              tests::dialogs().answerInput(u"50,00"_s);
              w->InformarValordaEntrada1->trigger();
          },
          u"update pedido set VlEntrada = 30 where numped = 9001"_s, {},
          u"select VlEntrada from pedido where numped = 9001"_s, u"30"_s, u"50"_s}},
        {"troca_informada",
         {listedOn<TfrmRelRenovacaoGarantia>(&TfrmRelRenovacaoGarantia::qryLista, "numped", 9003,
                                             "o item do pedido 9003"),
          [](QDialog *window) {
              auto *w = static_cast<TfrmRelRenovacaoGarantia *>(window);
              tests::dialogs().answer(Button::Yes);
              w->InformarTroca1->trigger();
          },
          u"update pedidoitens set dttroca = '2026-03-10' where numped = 9003"_s,
          u"update pedidoitens set qt = 5 where numped = 9003"_s,
          u"select concat_ws('|', ifnull(dttroca, '-'), qt) from pedidoitens where numped = 9003"_s,
          u"2026-03-10|1"_s, u"2026-03-16|5"_s}},
        {"cabecalho_serie_d",
         {seriesD,
          [](QDialog *window) {
              auto *w = static_cast<TfrmDigitacaoBlocoSerieD *>(window);
              type(w->edtCFOP, u"5405"_s);
              w->btnSalvar->click();
          },
          u"update nfsaidas set vlnota = 150 where numtranssaida = 9004"_s, {},
          u"select concat_ws('|', vlnota, cfop, codcli, numnota) from nfsaidas where numtranssaida = 9004"_s,
          u"150|5102|2|55"_s, u"150|5405|2|55"_s}},
        {"transportador_da_nota_a_negociar",
         {returnedNote,
          [](QDialog *window) {
              auto *w = static_cast<TfrmEmissaoNotaNegociar *>(window);
              type(w->edtObs, u"ENTREGAR NA LOJA"_s);
              tests::dialogs().answer(Button::Yes);
              w->btnImprimir->click();
          },
          u"update nfentradas set PlacaVeiculo = 'XYZ9999' where numtransent = 9005"_s, {},
          u"select concat_ws('|', PlacaVeiculo, Transportador, ifnull(obs, '-')) from nfentradas "
          u"where numtransent = 9005"_s,
          u"XYZ9999|TRANSPORTES SOL|-"_s, u"XYZ9999|TRANSPORTES SOL|ENTREGAR NA LOJA"_s}},
        {"parcela_do_parcelamento",
         {paymentSplit,
          [](QDialog *window) {
              auto *w = static_cast<TfrmParcelamentoCaixa *>(window);
              w->Editar1->trigger();
              type(w->edtEdNumCheque, u"777"_s);
              w->Button2->click();
          },
          u"update cadformapag set autorizacao = 'AUTB' where numped = 9006"_s, {},
          u"select concat_ws('|', autorizacao, numcheque) from cadformapag where numped = 9006"_s,
          u"AUTB|100"_s, u"AUTB|777"_s}},
        {"item_do_pedido_de_compra",
         {purchaseOrder,
          [](QDialog *window) {
              auto *w = static_cast<TfrmPedidoCompra *>(window);
              w->DBGrid1DblClick();
              type(w->edtUnit, u"12,00"_s);
              w->sbAlterar->click();
          },
          u"update pedidocompraitens set qtde = 5 where NumPed = 9007"_s, {},
          u"select concat_ws('|', qtde, vlunit) from pedidocompraitens where NumPed = 9007"_s, u"5|10"_s,
          u"5|12"_s}},
        {"reparticao",
         {listedOn<TfrmCadReparticao>(&TfrmCadReparticao::qryGrid, "codreparticao", 90, "a repartição 90"),
          [](QDialog *window) {
              auto *w = static_cast<TfrmCadReparticao *>(window);
              w->DBGrid1DblClick();
              w->btnAlterar->click();
              w->CheckBox1->click();
              w->btnSalvar->click();
          },
          u"update cadreparticao set reparticao = 'LIXAMENTO' where codreparticao = 90"_s, {},
          u"select concat_ws('|', reparticao, Reincidencia) from cadreparticao where codreparticao = 90"_s,
          u"LIXAMENTO|N"_s, u"LIXAMENTO|S"_s}},
    };
}

// The rows the cases work on, beside the demo company's.
void seedRows()
{
    tests::exec(u"delete from pedido where numped between 9001 and 9007"_s);
    tests::exec(u"delete from pedidoitens where numped between 9001 and 9007"_s);
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, dtprevisao, vlliquido, tipopedido, Estatistica, "
                u"comanda) values (9001, 2, '2026-03-10', '2026-03-20', 100, 'V', 'S', 0)"_s);
    // A billed order of a ring with ten days of warranty, due in the month.
    tests::exec(u"delete from cadprod where codprod = 9003"_s);
    tests::exec(u"insert into cadprod (codprod, Referencia, descricao, DiasGarantia) "
                u"values (9003, 'RG9003', 'RELOGIO', 10)"_s);
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, dtfatura, vlliquido, tipopedido, Estatistica) "
                u"values (9003, 2, '2026-03-01', '2026-03-01', 80, 'V', 'S')"_s);
    tests::exec(u"insert into pedidoitens (numped, codcli, codprod, dtpedido, qt, punit, vlliq) "
                u"values (9003, 2, 9003, '2026-03-01', 1, 80, 80)"_s);
    tests::exec(u"delete from nfsaidas where numtranssaida = 9004"_s);
    tests::exec(u"insert into nfsaidas (numtranssaida, tipo, dtemissao, numnota, serie, cfop, codcli, vlprod, "
                u"vlnota, pericms, baseicms, vlicms, EntSai) "
                u"values (9004, 'A', '2026-03-14', 55, 'D', '5102', 2, 100, 100, 0, 0, 0, 'SAIDA')"_s);
    tests::exec(u"delete from nfentradas where numtransent = 9005"_s);
    tests::exec(u"insert into nfentradas (numtransent, codfornec, numnota, serie, dtemissao, cfop, "
                u"Transportador, PlacaVeiculo, tipofrete) "
                u"values (9005, 1, 321, '1', '2026-03-14', '1917', 'TRANSPORTES SOL', 'ABC1234', 0)"_s);
    tests::exec(u"delete from cadformapag where numped = 9006"_s);
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, vlliquido, tipopedido, Estatistica) "
                u"values (9006, 2, '2026-03-16', 100, 'V', 'S')"_s);
    tests::exec(u"insert into cadformapag (numped, parcela, forma, codmoeda, dtvencimento, valor, documento, "
                u"autorizacao, numcheque, numbanco, tipo) "
                u"values (9006, 1, 'CHEQUE', 1, '2026-04-16', 100, '0', 'AUTA', '100', 1, 1)"_s);
    tests::exec(u"delete from pedidocompra where NumPed = 9007"_s);
    tests::exec(u"delete from pedidocompraitens where NumPed = 9007"_s);
    tests::exec(u"insert into pedidocompra (NumPed, CodFornec, DtPedido, Valor, obs) "
                u"values (9007, 1, '2026-03-14', 30, '')"_s);
    tests::exec(u"insert into pedidocompraitens (NumPed, codprod, qtde, und, vlunit, desconto, vlliq, vltotal) "
                u"values (9007, 1, 3, 'UN', 10, 0, 10, 30)"_s);
    tests::exec(u"replace into cadreparticao (codreparticao, reparticao, codfunc, Reincidencia) "
                u"values (90, 'POLIMENTO', 0, 'N')"_s);
}

// Desk B's statement, on its own connection.
void otherDeskSaves(const QString &sql)
{
    tests::OtherWorkstation other([&](platform::Connection &c, tests::OtherWorkstation &) {
        if (c.execute(sql, {}).numRowsAffected() != 1)
            throw std::runtime_error("a outra estação não mudou a linha");
    });
    QCOMPARE(other.finish(), QString());
}

// Each case twice, its name followed by `no` with its index and false, then
// by `yes` with its index and true.
template <class Case>
void eachCaseTwice(const QList<std::pair<const char *, Case>> &cases, const char *flag, const QString &no,
                   const QString &yes)
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>(flag);
    for (int i = 0; i < cases.size(); ++i) {
        const QString name = QString::fromLatin1(cases[i].first);
        QTest::newRow(qPrintable(name + no)) << i << false;
        QTest::newRow(qPrintable(name + yes)) << i << true;
    }
}

bool toldChanged(const QList<tests::RecordedDialog> &boxes)
{
    return std::any_of(boxes.begin(), boxes.end(),
                       [](const tests::RecordedDialog &box) { return box.text.startsWith(kChanged); });
}

QString texts(const QList<tests::RecordedDialog> &boxes)
{
    QStringList all;
    for (const tests::RecordedDialog &box : boxes)
        all << box.text;
    return all.join(u" / "_s);
}

// ---------------------------------------------------------------- loads

// Load 77, open, current at desk A with its employee.
void seedCurrentLoad()
{
    tests::exec(u"delete from cadlote where codlote = 77"_s);
    tests::exec(u"delete from contaspagar where codlote = 77"_s);
    tests::exec(u"delete from loteitens where CodLote = 77"_s);
    tests::exec(u"update pedido set lote = null where lote = 77"_s);
    tests::exec(u"insert into cadlote (codlote, lote, datalote, CodFunc, codos) "
                u"values (77, 'SERTAO CENTRAL', '2026-03-16', 3, 0)"_s);
    tests::exec(u"update cadparametos set ContaDespesaViagem = 10, ContaDespesaValeViagem = 10"_s);
    CodLoteAtual = u"77"_s;
    NomeLoteAtual = u"SERTAO CENTRAL"_s;
    CodFuncLoteAtual = u"3"_s;
    // The trip voucher's money leaves the user's cash box.
    CurrentCashAccount = u"1"_s;
}

// What points at load 77 anywhere.
QString pointingAtTheLoad()
{
    return tests::scalar(u"select concat_ws('|', (select count(*) from pedido where lote = 77), "
                         u"(select count(*) from contaspagar where codlote = 77), "
                         u"(select count(*) from loteitens where CodLote = 77))"_s)
        .toString();
}

// The cancellation's own statements (the cancellation window's), at desk B.
void cancelLoad(platform::Connection &c)
{
    if (!c.execute(u"select codlote from cadlote where codlote = 77 for update"_s, {}).next())
        throw std::runtime_error("o carregamento não está lá");
    c.execute(u"update pedido set lote = null where lote = 77"_s, {});
    c.execute(u"update pedidoitens set lote = null where lote = 77"_s, {});
    c.execute(u"delete from cadlote where codlote = 77"_s, {});
}

struct LoadCase
{
    std::function<std::unique_ptr<QDialog>()> open;
    std::function<void(QDialog *)> act;
};

template <class W> std::unique_ptr<QDialog> openedNew()
{
    return opened(std::make_unique<W>());
}

// A window W opened afresh, its button `press` clicked.
template <class W, class Button> LoadCase openedAndPressed(Button press)
{
    return {openedNew<W>, [press](QDialog *w) { (static_cast<W *>(w)->*press)->click(); }};
}

QList<std::pair<const char *, LoadCase>> loadCases()
{
    const auto trip = [](QDialog *window) {
        auto *w = static_cast<TripPaymentWindow *>(window);
        w->btnNovo->click();
        type(w->edtValor, u"80,00"_s);
        w->edtData->setDate(QDate(2026, 3, 16));
        tests::dialogs().answer(Button::Yes);
        w->btnSalvar->click();
    };
    return {
        {"pedido_de_vendas", openedAndPressed<TfrmVendasNQ>(&TfrmVendasNQ::sbNovo)},
        {"venda_de_produtos", openedAndPressed<TfrmVendaDeProdutos>(&TfrmVendaDeProdutos::btnNovo)},
        {"orcamento", openedAndPressed<TfrmOrcamentoNQ>(&TfrmOrcamentoNQ::sbNovo)},
        {"ordem_de_servico", openedAndPressed<TfrmServicosNQ>(&TfrmServicosNQ::sbNovo)},
        {"despesa_de_viagem", {openedNew<TfrmLancContaPagarLote>, trip}},
        {"vale_de_viagem", {openedNew<TfrmLancValesViagem>, trip}},
        {"produto_no_carregamento",
         {openedNew<TfrmLancProdCarregamento>,
          [](QDialog *window) {
              auto *w = static_cast<TfrmLancProdCarregamento *>(window);
              type(w->edtCodProd, u"1"_s);
              w->edtCodProdExit();
              type(w->edtQtde, u"2"_s);
              type(w->edtValor, u"10,00"_s);
              w->btnInserir->click();
          }}},
    };
}

} // namespace

class TestDuasEstacoes : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void rowWrittenOnlyAsItWasShown_data();
    void rowWrittenOnlyAsItWasShown();
    void currentLoadCancelledAtAnotherDesk_data();
    void currentLoadCancelledAtAnotherDesk();
    void newOrderWaitsForTheLoadsCancellation();
};

void TestDuasEstacoes::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
}

void TestDuasEstacoes::init()
{
    tests::TestCase::init();
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    CurrentAlteraJuros = u"S"_s;
    CurrentProfileCode = u"1"_s;
    CurrentEmployeeCode = u"2"_s;
    CodLoteAtual = u"0"_s;
    NomeLoteAtual.clear();
    CodFuncLoteAtual = u"0"_s;
    seedRows();
}

void TestDuasEstacoes::cleanup()
{
    tests::dialogs().setLenient(false);
    CodLoteAtual = u"0"_s;
    CodFuncLoteAtual = u"0"_s;
    tests::TestCase::cleanup();
}

void TestDuasEstacoes::rowWrittenOnlyAsItWasShown_data()
{
    eachCaseTwice(rowCases(), "otherFirst", u"_b_depois_de_a_abrir"_s, u"_b_antes_de_a_abrir"_s);
}

void TestDuasEstacoes::rowWrittenOnlyAsItWasShown()
{
    QFETCH(int, index);
    QFETCH(bool, otherFirst);
    const RowCase c = rowCases().at(index).second;
    if (otherFirst)
        otherDeskSaves(c.otherBefore.isEmpty() ? c.other : c.otherBefore);
    const std::unique_ptr<QDialog> window = c.open();
    QVERIFY(window);
    if (!otherFirst)
        otherDeskSaves(c.other);
    // The boxes a refusal and a printout bring are answered as they come.
    tests::dialogs().setLenient(true);
    c.act(window.get());
    const auto boxes = tests::dialogs().take();
    const QString stored = tests::scalar(c.watched).toString();
    if (otherFirst) {
        QVERIFY2(!toldChanged(boxes), qPrintable(texts(boxes)));
        QCOMPARE(stored, c.written);
    } else {
        QVERIFY2(toldChanged(boxes), qPrintable(texts(boxes)));
        QCOMPARE(stored, c.refused);
    }
}

void TestDuasEstacoes::currentLoadCancelledAtAnotherDesk_data()
{
    // "held": B's cancellation still open as A acts.
    eachCaseTwice(loadCases(), "held", u"_cancelado_antes"_s, u"_cancelando_ao_mesmo_tempo"_s);
}

// Desk A has load 77 current (its window opened for it); desk B cancels the
// load, before A acts or while A acts (A then waits for B's cancellation);
// whatever A starts for it is refused and nothing points at the load that is
// gone.
void TestDuasEstacoes::currentLoadCancelledAtAnotherDesk()
{
    QFETCH(int, index);
    QFETCH(bool, held);
    const LoadCase c = loadCases().at(index).second;
    seedCurrentLoad();
    const std::unique_ptr<QDialog> window = c.open();
    std::unique_ptr<tests::OtherWorkstation> cancelling;
    if (held) {
        cancelling = std::make_unique<tests::OtherWorkstation>(
            tests::heldUntilWaitedFor([](platform::Connection &db) { cancelLoad(db); }));
        cancelling->waitUntilReached();
    } else {
        tests::OtherWorkstation other([](platform::Connection &db, tests::OtherWorkstation &) {
            platform::Transaction transaction(&db);
            cancelLoad(db);
            transaction.commit();
        });
        QCOMPARE(other.finish(), QString());
    }
    tests::dialogs().setLenient(true);
    c.act(window.get());
    if (cancelling)
        QCOMPARE(cancelling->finish(), QString());
    const QString told = texts(tests::dialogs().take());
    QVERIFY2(told.contains(u"O carregamento 77 n"_s), qPrintable(told));
    QCOMPARE(pointingAtTheLoad(), u"0|0|0"_s);
}

// Desk B's cancellation holds the load, its orders already released, when
// desk A presses "Novo" for it: A waits for B, then finds the load gone and
// writes nothing, rather than an order in a load that no longer exists. No
// load is current afterwards, so the next "Novo" is an order of no load
// rather than the same refusal again.
void TestDuasEstacoes::newOrderWaitsForTheLoadsCancellation()
{
    seedCurrentLoad();
    const qint64 orders = tests::scalar(u"select count(*) from pedido"_s).toLongLong();
    TfrmVendasNQ w;
    w.show();
    QCOMPARE(w.windowTitle(), u"Venda de Produtos do Carregamento: 77 - SERTAO CENTRAL"_s);
    tests::OtherWorkstation cancelling(tests::heldUntilWaitedFor([](platform::Connection &db) { cancelLoad(db); }));
    cancelling.waitUntilReached();
    tests::dialogs().setLenient(true);
    w.sbNovo->click();
    QCOMPARE(cancelling.finish(), QString());
    const QString told = texts(tests::dialogs().take());
    QVERIFY2(told.contains(u"O carregamento 77 não está mais aberto"_s), qPrintable(told));
    QCOMPARE(tests::scalar(u"select count(*) from pedido"_s).toLongLong(), orders);
    QCOMPARE(CodLoteAtual, u"0"_s);
    QCOMPARE(w.windowTitle(), u"Vendas"_s);
}

TARVELO_TEST_MAIN(TestDuasEstacoes)

#include "tst_duasestacoes.moc"
