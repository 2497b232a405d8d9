#include "tests/support/widgets.h"

#include "core/session/logincontext.h"
#include "fiscal/cancellation/invoicecancellation.h"
#include "fiscal/cancellation/tfrmcancelamentonfsaida.h"
#include "fiscal/invoices/negotiatedinvoice.h"
#include "fiscal/invoices/seried.h"
#include "fiscal/invoices/supplierreturn.h"
#include "fiscal/typing/typedinvoice.h"
#include "fiscal/typing/typedorder.h"
#include "platform/connection.h"
#include "platform/radiogroup.h"

#include <QAction>
#include <QLineEdit>

using platform::Button;
using namespace Qt::StringLiterals;
using invoicing::cancellation::Outcome;
using invoicing::typed::Kind;

// Cancelling an outgoing invoice: the fiscal stock its build moved comes back
// once, the header is stamped, the order may be invoiced again; a second
// cancellation and a transmitted invoice are refused.
class TestCancelamentoNFSaida : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cancelGivesBackWhatTheBuildTook();
    void issueThenCancelLeavesStockAndLog_data();
    void issueThenCancelLeavesStockAndLog();
    void returnedNegotiatedNoteStays();
    void twoWorkstationsGiveBackOnce();
    void listAndRefusals();
};

namespace {

QString row(const QString &sql, const QVariantList &values = {})
{
    return tests::scalar(sql, values).toString();
}

QString quotas()
{
    return row(u"select group_concat(concat(quota, '/', qtestoque) order by codprod) from cadprod"_s);
}

void typedOrder(qint64 numped)
{
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, dtfatura, faturado) "
                u"values (?, 10, '2026-03-16', '2026-03-16', 'S')"_s,
                {numped});
    tests::exec(u"insert into pedidoitens (numped, numitem, codcli, codprod, qt, punit, vlliq) values "
                u"(?, 1, 10, 1, 3, 10, 30), (?, 2, 10, 2, 1.5, 20, 30)"_s,
                {numped, numped});
}

} // namespace

void TestCancelamentoNFSaida::init()
{
    TestCase::init();
    tests::truncate({u"nfsaidas"_s, u"nfsaidasitens"_s, u"pedido"_s, u"pedidoitens"_s, u"cadcliente"_s,
                     u"cadprod"_s, u"extratoitens"_s});
    // The walk-in buyer every company starts with holds a supplier return
    // until its supplier is typed.
    tests::registered(tests::Register::Customer, {1});
    tests::exec(u"delete from cadparametos where codempresa <> 1"_s);
    tests::exec(u"insert ignore into cadparametos (codempresa) values (1)"_s);
    tests::exec(u"update cadparametos set numnota = 1500, SeloFiscal = 700, serienf = '1', "
                u"cfop_venda_dentro_estado = '5102', cfop_venda_fora_estado = '6102', pericms_interno = 17, "
                u"pericms_externo = 12"_s);
    tests::exec(u"update cadempresa set uf = 'SP', regrecolhimento = '1', CRT = 3"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, uf, cnpj) values (10, 'JOSE DAS COUVES LTDA', 'SP', "
                u"'12.345.678/0001-90'), (11, 'MARIA RIO', 'RJ', '98.765.432/0001-10')"_s);
    tests::exec(u"insert into cadprod (codprod, descricao, und, quota, qtestoque, revenda) values "
                u"(1, 'PARAFUSO', 'UN', 100, 80, 'S'), (2, 'CAIXA', 'CX', 10, 10, 'N')"_s);
    CurrentUserCode = u"7"_s;
    CurrentLogin = u"MARIA"_s;
}

void TestCancelamentoNFSaida::cancelGivesBackWhatTheBuildTook()
{
    const QString before = quotas();
    typedOrder(900);
    const auto sale = invoicing::typed::build(900, 10, Kind::Venda, {});
    QCOMPARE(quotas(), u"97/80,8.5/10"_s);
    QCOMPARE(invoicing::cancellation::cancel(sale.numtranssaida), Outcome::Cancelled);
    QCOMPARE(quotas(), before);
    QCOMPARE(row(u"select concat_ws('|', dtcancel, usurcancel, codusurcancel) from nfsaidas"_s),
             u"2026-03-16|MARIA|7"_s);
    QCOMPARE(row(u"select concat_ws('|', ifnull(emissaonf, '-'), ifnull(numnota, '-')) from pedido"_s), u"-|-"_s);
    // Twice is once.
    QCOMPARE(invoicing::cancellation::cancel(sale.numtranssaida), Outcome::AlreadyCancelled);
    QCOMPARE(quotas(), before);

    // An entry invoice raised the fiscal stock: its cancellation lowers it back.
    typedOrder(901);
    const auto entry = invoicing::typed::build(901, 10, Kind::Outras, u"1202"_s);
    QCOMPARE(quotas(), u"103/80,11.5/10"_s);
    QCOMPARE(invoicing::cancellation::cancel(entry.numtranssaida), Outcome::Cancelled);
    QCOMPARE(quotas(), before);

    // The order invoiced again keeps its new mark when the old invoice is cancelled late.
    const auto again = invoicing::typed::build(900, 10, Kind::Venda, {});
    tests::exec(u"update nfsaidas set dtcancel = null where numtranssaida = ?"_s, {sale.numtranssaida});
    QCOMPARE(invoicing::cancellation::cancel(sale.numtranssaida), Outcome::Cancelled);
    QCOMPARE(row(u"select numnota from pedido where numped = 900"_s), QString::number(again.numnota));

    // A transmitted invoice stays as it is.
    tests::exec(u"update nfsaidas set ProtocoloNFe = '123' where numtranssaida = ?"_s, {again.numtranssaida});
    const QString held = quotas();
    QCOMPARE(invoicing::cancellation::cancel(again.numtranssaida), Outcome::Transmitted);
    QCOMPARE(quotas(), held);
    QCOMPARE(row(u"select ifnull(dtcancel, '-') from nfsaidas where numtranssaida = ?"_s, {again.numtranssaida}),
             u"-"_s);
}

// Each document that moves stock, issued and then cancelled: both figures of
// every product and the movement log are as they were before it.
void TestCancelamentoNFSaida::issueThenCancelLeavesStockAndLog_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("issued"); // both figures once it is issued
    QTest::addColumn<int>("rows");       // movement rows it wrote
    QTest::addColumn<QString>("entSai"); // the direction its header records
    const QString out = u"SAIDA"_s;
    // A total return writes a row for each line, the product not for resale's
    // without a stock change.
    QTest::newRow("devolucao_total") << u"total"_s << u"97/77,8.5/10"_s << 2 << out;
    QTest::newRow("devolucao_parcial") << u"parcial"_s << u"97/80,8.5/10"_s << 0 << out;
    QTest::newRow("nota_a_negociar") << u"negociar"_s << u"97/77,8.5/10"_s << 0 << out;
    QTest::newRow("serie_d") << u"seried"_s << u"97/80,8.5/10"_s << 0 << out;
    QTest::newRow("nota_digitada") << u"digitada"_s << u"97/80,8.5/10"_s << 0 << out;
    // "Outras" with a typed CFOP: an entry code brings the goods in; 5000 is
    // already an exit code, and its issue and cancellation agree on it.
    QTest::newRow("outras_cfop_de_entrada") << u"1202"_s << u"103/80,11.5/10"_s << 0 << u"ENTRADA"_s;
    QTest::newRow("outras_cfop_5000") << u"5000"_s << u"97/80,8.5/10"_s << 0 << out;
    QTest::newRow("outras_cfop_4999") << u"4999"_s << u"103/80,11.5/10"_s << 0 << u"ENTRADA"_s;
}

void TestCancelamentoNFSaida::issueThenCancelLeavesStockAndLog()
{
    QFETCH(QString, document);
    QFETCH(QString, issued);
    QFETCH(int, rows);
    QFETCH(QString, entSai);
    tests::exec(u"update cadparametos set CFOPDevInterno = 5202, CFOPDevExterno = 6202, codcli_empresa = 10, "
                u"CFOPNotaNegociarDentro = 5917, CFOPNotaNegociarFora = 6917"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, uf, fornecedor, PercICMS) values "
                u"(20, 'FABRICA', 'SP', 'S', 12)"_s);
    // Product 2 is not for resale: its physical stock never moves.
    tests::exec(u"update cadprod set quota = 10, qtestoque = 10"_s);
    tests::exec(u"update cadprod set quota = 100, qtestoque = 80 where codprod = 1"_s);
    // A sale's row of another order stays whatever happens.
    tests::exec(u"insert into extratoitens (codprod, qt, tipo, numped) values (1, 4, 'PN', 500)"_s);
    const auto snapshot = []() -> QString {
        return quotas() + u" / "_s
            + row(u"select group_concat(concat_ws(':', codprod, qt, tipo, numped) order by codextrato) "
                  u"from extratoitens"_s);
    };
    const QString before = snapshot();
    const auto typeLines = [](qint64 numped, qint64 codcli) {
        for (const auto &[codprod, qt] : {std::pair{1, 3.0}, std::pair{2, 1.5}})
            invoicing::typedorder::addLine(numped, codcli,
                                           {codprod, qt, platform::Money(10), platform::Money(10) * qt});
    };
    qint64 key = 0;
    if (document == u"total"_s || document == u"parcial"_s) {
        const qint64 numped = invoicing::supplierreturn::create();
        typeLines(numped, 20);
        key = invoicing::supplierreturn::save({numped, 20, 4321, document == u"total"_s}).numtranssaida;
    } else if (document == u"negociar"_s) {
        tests::exec(u"update cadprod set quota = quota + 5"_s); // room above the physical stock
        const qint64 numped = invoicing::typedorder::create(10);
        typeLines(numped, 10);
        key = invoicing::negotiated::build({numped, 10, true, false}).numtranssaida;
        tests::exec(u"update cadprod set quota = quota - 5"_s);
    } else if (document == u"seried"_s) {
        key = invoicing::seried::create(invoicing::seried::kSerieCupom);
        for (const auto &[codprod, qt] : {std::pair{1, 3.0}, std::pair{2, 1.5}})
            invoicing::seried::addLine(key, {codprod, qt, platform::Money(10), 0, 0, 0, qt * 10,
                                             QDate(2026, 3, 16), 77, u"D"_s, u"5102"_s, 10});
    } else if (document == u"digitada"_s) {
        typedOrder(900);
        key = invoicing::typed::build(900, 10, Kind::Venda, {}).numtranssaida;
    } else {
        typedOrder(900);
        key = invoicing::typed::build(900, 10, Kind::Outras, document).numtranssaida;
    }
    QCOMPARE(quotas(), issued);
    QCOMPARE(row(u"select ifnull(EntSai, '-') from nfsaidas where numtranssaida = ?"_s, {key}), entSai);
    QCOMPARE(row(u"select count(*) from extratoitens"_s).toInt(), rows + 1);
    QCOMPARE(invoicing::cancellation::cancel(key), Outcome::Cancelled);
    QCOMPARE(snapshot(), before);
    QCOMPARE(invoicing::cancellation::cancel(key), Outcome::AlreadyCancelled);
    QCOMPARE(snapshot(), before);
}

// A "nota a negociar" whose goods came back through goods receipt has them in
// the stock again: cancelling it would count them twice, and is refused.
void TestCancelamentoNFSaida::returnedNegotiatedNoteStays()
{
    tests::exec(u"update cadparametos set codcli_empresa = 10, CFOPNotaNegociarDentro = 5917, "
                u"CFOPNotaNegociarFora = 6917"_s);
    const qint64 numped = invoicing::typedorder::create(10);
    invoicing::typedorder::addLine(numped, 10, {1, 2, platform::Money(10), platform::Money(20)});
    const qint64 key = invoicing::negotiated::build({numped, 10, true, false}).numtranssaida;
    tests::exec(u"insert into nfentradas (numnota, NumTransSaidaNfNegociar, QtItens) values (500, ?, 1)"_s, {key});
    const QString held = quotas();
    QCOMPARE(invoicing::cancellation::cancel(key), Outcome::GoodsReturned);
    QCOMPARE(quotas(), held);
    QCOMPARE(row(u"select ifnull(dtcancel, '-') from nfsaidas where numtranssaida = ?"_s, {key}), u"-"_s);
}

// Two workstations cancel one invoice at once: the second waits for the
// first one's commit, finds the invoice cancelled and gives nothing back.
void TestCancelamentoNFSaida::twoWorkstationsGiveBackOnce()
{
    const QString before = quotas();
    typedOrder(900);
    const qint64 key = invoicing::typed::build(900, 10, Kind::Venda, {}).numtranssaida;
    Outcome second = Outcome::Gone;
    {
        platform::Transaction first;
        QCOMPARE(invoicing::cancellation::cancel(key), Outcome::Cancelled);
        tests::OtherWorkstation other([&](platform::Connection &connection, tests::OtherWorkstation &) {
            second = invoicing::cancellation::cancel(key, &connection);
        });
        tests::waitForLockWait(tests::TestDatabase::connection());
        first.commit();
        QCOMPARE(other.finish(), QString());
    }
    QCOMPARE(second, Outcome::AlreadyCancelled);
    QCOMPARE(quotas(), before);
}

void TestCancelamentoNFSaida::listAndRefusals()
{
    tests::exec(u"insert into nfsaidas (numtranssaida, numnota, serie, dtemissao, codcli, vlnota, dtcancel) values "
                u"(1, 1500, '1', '2026-03-10', 10, 60, null), (2, 1501, '1', '2026-03-11', 11, 30.5, '2026-03-12'), "
                u"(3, 77, 'NF1', '2026-03-11', 10, 5, null), (4, 2501, '2', '2026-03-12', 11, 9, null)"_s);
    tests::exec(u"insert into nfsaidasitens (numtranssaida, codprod, qtsaida) values (1, 1, 2)"_s);
    TfrmCancelamentoNFSaida w;
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"10/03/2026|001500|1|12.345.678/0001-90|JOSE DAS COUVES LTDA|60,00"_s,
                                               u"11/03/2026|001501|1|98.765.432/0001-10|MARIA RIO|30,50"_s}));
    w.rgTipos->setItemIndex(3);
    w.AbreConsulta();
    QCOMPARE(w.qryNotas->RecordCount(), 4);
    type(w.edtPesquisa, u"150"_s);
    QCOMPARE(w.qryNotas->RecordCount(), 2);
    w.rgFiltro->setItemIndex(1);
    w.rgFiltroClick();
    QCOMPARE(w.qryNotas->RecordCount(), 0);
    type(w.edtPesquisa, u"maria"_s);
    QCOMPARE(w.qryNotas->RecordCount(), 2);

    // A cancelled invoice is refused before anything is asked.
    QVERIFY(w.qryNotas->Locate(u"numtranssaida"_s, 2));
    tests::dialogs().answer(Button::Ok);
    w.CancelarNotaFiscal1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmCancelamentoNFSaida::kJaCancelada});

    w.edtPesquisa->clear();
    QVERIFY(w.qryNotas->Locate(u"numtranssaida"_s, 1));
    tests::dialogs().answer(Button::No);
    w.CancelarNotaFiscal1->trigger();
    QCOMPARE(row(u"select ifnull(dtcancel, '-') from nfsaidas where numtranssaida = 1"_s), u"-"_s);
    tests::dialogs().answer(Button::Yes);
    w.CancelarNotaFiscal1->trigger();
    const auto asked = tests::dialogs().take();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[1].text, TfrmCancelamentoNFSaida::kCancelar);
    QCOMPARE(asked[1].buttons, platform::Buttons(Button::Yes | Button::No));
    QCOMPARE(row(u"select dtcancel from nfsaidas where numtranssaida = 1"_s), u"2026-03-16"_s);
    QCOMPARE(row(u"select quota from cadprod where codprod = 1"_s), u"102"_s);
}

TARVELO_TEST_MAIN(TestCancelamentoNFSaida)
#include "tst_cancelamentonfsaida.moc"
