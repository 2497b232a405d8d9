/*
 * Follows a billed order through the form that turns it into an invoice, from the filtered list to
 * the stored rows. The form tests queue dialog answers first, then click or type, then compare
 * both the dialogs shown and the tables. The others call invoicing::fromorder directly: readOrder
 * for the footwear rule, generate for prices and taxes, icmsRate for the rate alone. They share
 * the seed in init, centred on order 900 with one taxed and one untaxed product, and most expected
 * figures derive from it.
 */
#include "tests/support/widgets.h"

#include "core/fiscal/outgoinginvoice.h"
#include "core/session/logincontext.h"
#include "fiscal/invoices/invoicefromorder.h"
#include "fiscal/invoices/tfrmgeranotafiscal.h"
#include "fiscal/invoices/tfrmnotafiscal.h"
#include "platform/dateedit.h"
#include "stock/extract/tfrmextratoprod.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

using platform::Button;
using namespace Qt::StringLiterals;

// The invoice of a billed order: the list of orders, the checks before
// anything is written, the lines priced and taxed, the fiscal stock lowered
// once, the order marked and the invoice screen opened on it.
class TestGeraNotaFiscal : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void listFollowsItsFilters();
    void generatesTheInvoiceOfAnOrder();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void footwearLooksAtTheChosenOrderOnly();
    void invoicedOrderShowsItsValidInvoice();
    void secondWorkstationIsRefused();
    void givingUpAnOrderInvoicedElsewhere();
    void saleInvoiceInTheStockExtract();
    void pricesAndTaxes_data();
    void pricesAndTaxes();
    void icmsRate_data();
    void icmsRate();
};

namespace {

// First value of a query as text; a NULL comes back as an empty text.
QString row(const QString &sql, const QVariantList &values = {})
{
    return tests::scalar(sql, values).toString();
}

// What a refused generation must leave untouched.
QString untouched()
{
    // Five parts joined by "|": invoices, lines, fiscal stock, counters and the order's mark,
    // "0|0|100,10,5|1500/700|-" after init. The ifnull keeps the last part present, since
    // concat_ws would skip a NULL. The parameters subquery needs the single row init leaves.
    return row(u"select concat_ws('|', (select count(*) from nfsaidas), (select count(*) from nfsaidasitens), "
               u"(select group_concat(quota order by codprod) from cadprod), "
               u"(select concat(numnota, '/', SeloFiscal) from cadparametos), "
               u"(select ifnull(emissaonf, '-') from pedido where numped = 900))"_s);
}

// Inserts an order with the values the list looks for on opening: recent, billed, counted as a
// sale and not given up. The extra statement runs afterwards, so a caller can change one of those
// values and see what a single filter does.
void billedOrder(qint64 numped, qint64 codcli, const QString &extra = {})
{
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, dtfatura, Estatistica, desistiu) "
                u"values (?, ?, '2026-03-10', '2026-03-10', 'S', 'N')"_s,
                {numped, codcli});
    if (!extra.isEmpty())
        tests::exec(extra);
}

} // namespace

void TestGeraNotaFiscal::init()
{
    TestCase::init();
    tests::truncate({u"nfsaidas"_s, u"nfsaidasitens"_s, u"pedido"_s, u"pedidoitens"_s, u"cadcliente"_s,
                     u"cadprod"_s, u"cadcfop"_s});
    tests::exec(u"delete from cadparametos where codempresa <> 1"_s);
    tests::exec(u"insert ignore into cadparametos (codempresa) values (1)"_s);
    // Tests rely on these values: 17 and 12 are the rates inside and outside the state, 5102 and
    // 6102 the matching cfop. ClienteEspecial 'S' opens the form with its box ticked, so lines
    // take the order's price, and VendaCeara 'S' lets footwear through until a test sets it to
    // 'N'.
    tests::exec(u"update cadparametos set numnota = 1500, SeloFiscal = 700, serienf = '1', CodCliConsumidor = 1, "
                u"cfop_venda_dentro_estado = '5102', cfop_venda_fora_estado = '6102', pericms_interno = 17, "
                u"pericms_externo = 12, ClienteEspecial = 'S', VendaCeara = 'S', EspecieNF = 'VOLUMES', "
                u"ObsFixaNF = 'MERCADORIA CONFERIDA'"_s);
    // cadempresa is not truncated above, so this also takes back the state or regime that an
    // earlier test set.
    tests::exec(u"update cadempresa set uf = 'SP', regrecolhimento = '1'"_s);
    // One customer per situation: 1 is the consumer named in the parameters, 10 is in the
    // company's state, 11 in another, and 12 is barred with a reason that the refusal must quote.
    tests::exec(u"insert into cadcliente (codcli, cliente, uf, cpf, HabilitadoNF, MotivoNHabilitado) values "
                u"(1, 'CONSUMIDOR', 'SP', '', 'S', null), (10, 'JOSE DAS COUVES LTDA', 'SP', '', 'S', null), "
                u"(11, 'MARIA RIO', 'RJ', '', 'S', null), (12, 'BLOQUEADO LTDA', 'SP', '', 'N', 'CNPJ SUSPENSO')"_s);
    // Product 1 taxed, 2 without ICMS debit; 3 is footwear.
    tests::exec(u"insert into cadprod (codprod, descricao, und, percdebicms, percdebpiscofins, percofins, cst, "
                u"custocont, prconcorrente, peso, quota, qtestoque, Calcados, revenda) values "
                u"(1, 'PARAFUSO', 'UN', 17, 1.65, 7.6, '00', 4.5, 9.5, 0.5, 100, 80, 'N', 'S'), "
                u"(2, 'CAIXA', 'CX', 0, 0, 0, '40', 20, 30, 2, 10, 10, 'N', 'N'), "
                u"(3, 'SANDALIA', 'PR', 17, 0, 0, '00', 15, 25, 0.3, 5, 5, 'S', 'S')"_s);
    billedOrder(900, 10);
    // The order adds up to 3 x 10 + 2 x 35.5 = 101. Both prices differ from the products'
    // promotional 9.5 and 30, so a stored price shows which source was used.
    tests::exec(u"insert into pedidoitens (numped, codcli, codprod, qt, punit) values "
                u"(900, 10, 1, 3, 10), (900, 10, 2, 2, 35.5)"_s);
    CurrentUserCode = u"7"_s;
    CurrentLogin = u"MARIA"_s;
}

void TestGeraNotaFiscal::listFollowsItsFilters()
{
    billedOrder(901, 1);                                                  // the consumer: never listed
    billedOrder(902, 10, u"update pedido set desistiu = null where numped = 902"_s); // never listed
    billedOrder(903, 10, u"update pedido set dtfatura = null where numped = 903"_s);
    billedOrder(904, 10, u"update pedido set Estatistica = 'N' where numped = 904"_s);
    billedOrder(905, 11, u"update pedido set emissaonf = '2026-03-11', numnota = 77 where numped = 905"_s);
    billedOrder(906, 12, u"update pedido set dtpedido = '2025-01-01' where numped = 906"_s); // out of the dates
    TfrmGeraNotaFiscal w;
    QVERIFY(w.chkClienteEspecial->isChecked());
    // The list opens three months back from the test's day, 16/03/2026, which leaves order 906
    // out.
    QCOMPARE(w.edtDataInicial->text(), u"16/12/2025"_s);
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"10/03/2026|905|77|11|MARIA RIO|RJ"_s,
                                               u"10/03/2026|900||10|JOSE DAS COUVES LTDA|SP"_s}));
    // These two clicks widen the list to orders not yet billed and to those not counted as sales:
    // 903 and 904 join 900 and 905.
    w.chkNaoFaturados->click();
    w.chkSomenteVendas->click();
    QCOMPARE(w.qryPedidos->RecordCount(), 4);
    // Narrows it to orders without an invoice: 905 leaves, and 900, 903 and 904 remain.
    w.chkPendentes->click();
    QCOMPARE(w.qryPedidos->RecordCount(), 3);
    // The three orders left all belong to customer 10, so the name typed in lower case keeps them.
    // MARIA RIO's single order, 905, is already filtered out, hence 0 for the next name.
    type(w.edtCliente, u"jose"_s);
    QCOMPARE(w.qryPedidos->RecordCount(), 3);
    type(w.edtCliente, u"maria"_s);
    QCOMPARE(w.qryPedidos->RecordCount(), 0);

    // The customer gave up: the order leaves the list, nothing asked.
    w.edtCliente->clear();
    // The field was cleared by code and not typed in, so the query is reopened explicitly; order
    // 903 must be back before Locate looks for it.
    w.AbreConsulta();
    QVERIFY(w.qryPedidos->Locate(u"numped"_s, 903));
    w.DesistiudaCompra1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QVERIFY(!w.qryPedidos->Locate(u"numped"_s, 903));
    QCOMPARE(row(u"select desistiu from pedido where numped = 903"_s), u"S"_s);
}

void TestGeraNotaFiscal::generatesTheInvoiceOfAnOrder()
{
    TfrmGeraNotaFiscal w;
    QVERIFY(w.qryPedidos->Locate(u"numped"_s, 900));
    ChosenInvoice shown;
    tests::dialogs().answer(Button::Yes);
    // The invoice form exists only while it is open, so its fields are copied out inside the
    // callback and compared later. The cast relies on the class name the callback is registered
    // under.
    tests::dialogs().onModal(u"TfrmNotaFiscal"_s, [&shown](QDialog *d) {
        auto *invoice = static_cast<TfrmNotaFiscal *>(d);
        shown.numnota = invoice->qryNota->FieldByName(u"numnota"_s).AsInteger();
        shown.numtranssaida = invoice->qryNota->FieldByName(u"numtranssaida"_s).AsInteger();
        shown.codcli = invoice->qryNota->FieldByName(u"codcli"_s).AsInteger();
        return 0;
    });
    // A key typed on the list builds the selected order's invoice; an arrow
    // only moves.
    QTest::keyClick(w.DBGrid1, Qt::Key_Down);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QTest::keyClick(w.DBGrid1, Qt::Key_G);
    const QList<tests::RecordedDialog> asked = tests::dialogs().take();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[0].text, TfrmGeraNotaFiscal::kEmitirAgora);
    QCOMPARE(asked[0].buttons, platform::Buttons(Button::Yes | Button::No));
    QCOMPARE(asked[1].text, u"TfrmNotaFiscal"_s);

    // No where clause: the table was emptied in init, so the one row there is the invoice just
    // built.
    const qint64 key = tests::scalar(u"select numtranssaida from nfsaidas"_s).toLongLong();
    QCOMPARE(shown.numnota, qint64(1500));
    QCOMPARE(shown.numtranssaida, key);
    QCOMPARE(shown.codcli.toLongLong(), qint64(10));
    // Only product 1 is taxed, so the base is 3 x 10 = 30 while the products total 101. From 30
    // come ICMS 5.1 at 17%, PIS 0.495 at 1.65% and Cofins 2.28 at 7.6%. Volumes are the
    // quantities, 3 + 2 = 5, and the weight is 3 x 0.5 + 2 x 2 = 5.5, net and gross alike.
    QCOMPARE(row(u"select concat_ws('|', numnota, serie, SeloFiscal, codcli, dtemissao, hremissao, tipo, codusur, "
                 u"usuario, cfop, numped, baseicms, pericms, vlicms, vlprod, vlnota, VlPIS, VlCofins, QtVolumes, "
                 u"PesoLiq, PesoBruto, Especie, OBS, vldespacessoria, vlsubstituicao, basesubstituicao) "
                 u"from nfsaidas"_s),
             u"1500|1|700|10|2026-03-16|10:30:00|A|7|MARIA|5102|900|30|17|5.1|101|101|0.495|2.28|5|5.5|5.5|"
             u"VOLUMES|MERCADORIA CONFERIDA|0|0|0"_s);
    // The leading 1 is the result of comparing the line's key with the header's. The second line
    // has zero rates, and its tax bases are 0 too rather than its 71 total. CustoContabil is the
    // product's custocont, 4.5 and 20.
    QCOMPARE(row(u"select group_concat(concat_ws('|', numtranssaida = ?, numnota, serie, codcli, codprod, qtsaida, "
                 u"qtsaiger, dtsaida, dtemissao, und, codusur, usuario, prvenda, cfop, vltotalnf, vltotalnfger, "
                 u"aliqicms, bsicms, vlicms, VlBasePIS, AliqPIS, VlPIS, VlBaseCofins, AliqCofins, VlCofins, CST, "
                 u"CustoContabil) order by numsaidas separator ' / ') from nfsaidasitens"_s,
                 {key}),
             u"1|1500|1|10|1|3|3|2026-03-16|2026-03-16|UN|7|MARIA|10|5102|30|30|17|30|5.1|30|1.65|0.495|30|7.6|"
             u"2.28|00|4.5 / 1|1500|1|10|2|2|2|2026-03-16|2026-03-16|CX|7|MARIA|35.5|5102|71|71|0|0|0|0|0|0|0|0|"
             u"0|40|20"_s);
    // The fiscal stock of every product, resale or not; the physical stock untouched.
    QCOMPARE(row(u"select group_concat(concat(quota, '/', qtestoque) order by codprod) from cadprod"_s),
             u"97/80,8/10,5/5"_s);
    QCOMPARE(row(u"select concat(emissaonf, '|', numnota) from pedido where numped = 900"_s), u"2026-03-16|1500"_s);
    QCOMPARE(row(u"select concat(numnota, '/', SeloFiscal) from cadparametos"_s), u"1501/701"_s);
    // The form has read its list again by itself: the row now carries number 1500 with nothing
    // reopened here.
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"10/03/2026|900|1500|10|JOSE DAS COUVES LTDA|SP"_s});

    // A second double click shows the invoice; the stock moves no more.
    tests::dialogs().answer(Button::No);
    // Answered with No, the question is the one dialog recorded and the invoice form does not
    // open.
    w.DBGrid1DblClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmGeraNotaFiscal::kJaFaturado});
    QCOMPARE(row(u"select group_concat(quota order by codprod) from cadprod"_s), u"97,8,5"_s);
    QCOMPARE(row(u"select count(*) from nfsaidas"_s), u"1"_s);
}

// The expected texts also fix the order of the checks: the consumer and the barred customer are
// refused before the question about issuing, while footwear, an unpriced line and an empty order
// are told after Yes. The 0.004 in linha_sairia_por_zero is above zero, yet at two decimals it is
// 0,00.
void TestGeraNotaFiscal::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("later"); // run with the list already read
    QTest::addColumn<QList<Button>>("answers");
    QTest::addColumn<QStringList>("told");
    const QString emit = TfrmGeraNotaFiscal::kEmitirAgora;
    // The order already has invoice 1400, and still the consumer's refusal is the text expected,
    // so that check comes first. The parameter changes after the list is read, because an order of
    // the consumer would not be listed at all.
    QTest::newRow("consumidor_mesmo_faturado")
        << u"insert into nfsaidas (numped, codcli, numnota) values (900, 10, 1400)"_s
        << u"update cadparametos set CodCliConsumidor = 10"_s << QList<Button>{Button::Ok}
        << QStringList{TfrmGeraNotaFiscal::kConsumidor};
    QTest::newRow("cliente_nao_habilitado")
        << u"update pedido set codcli = 12 where numped = 900; update pedidoitens set codcli = 12"_s << QString()
        << QList<Button>{Button::Ok} << QStringList{TfrmGeraNotaFiscal::kNaoHabilitado + u"CNPJ SUSPENSO"_s};
    QTest::newRow("nao_emitir") << QString() << QString() << QList<Button>{Button::No} << QStringList{emit};
    // Four conditions meet here: company in CE, customer in CE, VendaCeara 'N' and an item whose
    // product has Calcados 'S'. Order 900 gets product 3 for this.
    QTest::newRow("calcado_no_ceara")
        << u"update cadempresa set uf = 'CE'; update cadcliente set uf = 'CE'; "
           u"update cadparametos set VendaCeara = 'N'; "
           u"insert into pedidoitens (numped, codcli, codprod, qt, punit) values (900, 10, 3, 1, 50)"_s
        << QString() << QList<Button>{Button::Yes, Button::Ok} << QStringList{emit, TfrmGeraNotaFiscal::kCalcados};
    // Without "Cliente Especial" the line takes the product's promotional
    // price; a product without one would be invoiced at 0,00 though sold at
    // 35,50: told, naming it, before a statement writes.
    QTest::newRow("linha_sairia_por_zero")
        << u"update cadparametos set ClienteEspecial = 'N'; update cadprod set prconcorrente = 0.004 where codprod = 2"_s
        << QString() << QList<Button>{Button::Yes, Button::Ok}
        << QStringList{emit, invoicing::fromorder::UnpricedLine(2, u"CAIXA"_s, 35.5).message()};
    // The items vanish after the list was read, so the form still offers the order and finds it
    // empty only after Yes.
    QTest::newRow("pedido_sem_itens") << QString() << u"delete from pedidoitens"_s << QList<Button>{Button::Yes, Button::Ok}
                                      << QStringList{emit, TfrmGeraNotaFiscal::kSemItens};
}

void TestGeraNotaFiscal::refusalsWriteNothing()
{
    QFETCH(QString, setup);
    QFETCH(QString, later);
    QFETCH(QList<Button>, answers);
    QFETCH(QStringList, told);
    // "; " separates the statements, so it must not occur inside one. An empty setup runs nothing.
    for (const QString &statement : setup.split(u"; "_s, Qt::SkipEmptyParts))
        tests::exec(statement);
    TfrmGeraNotaFiscal w;
    QVERIFY(w.qryPedidos->Locate(u"numped"_s, 900));
    if (!later.isEmpty())
        tests::exec(later);
    // Taken after both setups, so rows a case plants itself, such as invoice 1400, count on both
    // sides of the comparison.
    const QString before = untouched();
    for (Button answer : answers)
        tests::dialogs().answer(answer);
    w.DBGrid1DblClick();
    QCOMPARE(tests::dialogs().takeTexts(), told);
    QCOMPARE(untouched(), before);
}

// Footwear on another order never stops this one; in or out of Ceará.
void TestGeraNotaFiscal::footwearLooksAtTheChosenOrderOnly()
{
    tests::exec(u"update cadempresa set uf = 'CE'"_s);
    // Customer 11 keeps RJ, so order 951 differs from 950 in the customer's state and not in its
    // product.
    tests::exec(u"update cadcliente set uf = 'CE' where codcli <> 11"_s);
    tests::exec(u"update cadparametos set VendaCeara = 'N'"_s);
    billedOrder(950, 12);
    billedOrder(951, 11);
    tests::exec(u"insert into pedidoitens (numped, codcli, codprod, qt, punit) values "
                u"(950, 12, 3, 1, 50), (951, 11, 3, 1, 50)"_s);
    using invoicing::fromorder::readOrder;
    QVERIFY(!readOrder(900).footwearForbidden);
    // Customer 12 is barred from invoices, yet readOrder still answers the footwear question by
    // itself.
    QVERIFY(readOrder(950).footwearForbidden);
    QVERIFY(!readOrder(951).footwearForbidden); // a customer of another state
    tests::exec(u"update cadparametos set VendaCeara = 'S'"_s);
    QVERIFY(!readOrder(950).footwearForbidden);
}

// With two invoices of one order, the cancelled one and the valid one, "Sim"
// shows the valid one, even for a customer no longer enabled.
void TestGeraNotaFiscal::invoicedOrderShowsItsValidInvoice()
{
    tests::exec(u"update cadcliente set HabilitadoNF = 'N' where codcli = 10"_s);
    // The order row has no mark of its own here: the form learns of the invoices from nfsaidas.
    // dtcancel is what separates 40 from 41.
    tests::exec(u"insert into nfsaidas (numtranssaida, numped, codcli, numnota, dtcancel) values "
                u"(40, 900, 10, 1400, '2026-03-12'), (41, 900, 10, 1401, null)"_s);
    TfrmGeraNotaFiscal w;
    QVERIFY(w.qryPedidos->Locate(u"numped"_s, 900));
    qint64 shown = 0;
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(u"TfrmNotaFiscal"_s, [&shown](QDialog *d) {
        shown = static_cast<TfrmNotaFiscal *>(d)->qryNota->FieldByName(u"numtranssaida"_s).AsInteger();
        return 0;
    });
    w.DBGrid1DblClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmGeraNotaFiscal::kJaFaturado});
    QCOMPARE(shown, qint64(41));
    QCOMPARE(row(u"select count(*) from nfsaidas"_s), u"2"_s);
}

// Another workstation invoiced the order after this one's list was read:
// the second build is refused and writes nothing, the stock moved once.
void TestGeraNotaFiscal::secondWorkstationIsRefused()
{
    // The form must be opened before generate() runs, so that its row for order 900 is already out
    // of date.
    TfrmGeraNotaFiscal w;
    QVERIFY(w.qryPedidos->Locate(u"numped"_s, 900));
    invoicing::fromorder::generate(900, true);
    const QString after = untouched();
    tests::exec(u"delete from nfsaidas"_s); // the list's own check would stop it earlier
    tests::registered(tests::Register::Customer, {99});
    tests::exec(u"insert into nfsaidas (numped, codcli, numnota, dtcancel) values (900, 99, 1500, null)"_s);
    // The order is compared with the list's row before anything is asked:
    // the clerk is told at once, and the list shows it with its invoice.
    tests::dialogs().answer(Button::Ok);
    w.DBGrid1DblClick();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Este pedido já foi faturado com a nota 1500 em outra estação. "
                          u"A lista já mostra o pedido como está agora."_s}));
    // One build takes 3 from 100 and 2 from 10; a second would have left 94,6,5.
    QCOMPARE(row(u"select group_concat(quota order by codprod) from cadprod"_s), u"97,8,5"_s);
    QCOMPARE(row(u"select count(*) from nfsaidasitens"_s), u"2"_s);
    // Section 3 of untouched() is the counters part. The whole text cannot be compared, because
    // the invoice row was replaced by hand after it was taken.
    QCOMPARE(row(u"select concat(numnota, '/', SeloFiscal) from cadparametos"_s), after.section(u'|', 3, 3));
}

// The list showed order 900 without an invoice; another desk invoiced it
// through its own list meanwhile. Marked as given up, the order would leave
// the list with its valid invoice out of reach: nothing is written, the clerk
// reads what changed and the list shows the order with its invoice.
void TestGeraNotaFiscal::givingUpAnOrderInvoicedElsewhere()
{
    // Opened before the other desk acts, so this list keeps showing the order without an invoice.
    TfrmGeraNotaFiscal w;
    QVERIFY(w.qryPedidos->Locate(u"numped"_s, 900));
    tests::SecondDesk desk;
    // A QVERIFY that fails inside this lambda leaves the lambda and not the test, so the check on
    // the invoice number further down also makes sure that the other desk did its part.
    desk.act([&] {
        TfrmGeraNotaFiscal other;
        QVERIFY(other.qryPedidos->Locate(u"numped"_s, 900));
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().onModal(u"TfrmNotaFiscal"_s, [](QDialog *) { return 0; });
        other.DBGrid1DblClick();
    });
    // Clears the other desk's dialogs, so the texts compared below are this desk's alone.
    tests::dialogs().take();
    const QString invoice = row(u"select numnota from pedido where numped = 900"_s);
    // An order without a number gives an empty text, which converts to 0 and stops the test here.
    QVERIFY(invoice.toLongLong() > 0);
    tests::dialogs().answer(Button::Ok);
    w.DesistiudaCompra1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Este pedido recebeu a nota fiscal %1 em outra estação; nada foi gravado. "
                         u"A lista já mostra o pedido como está agora."_s.arg(invoice)});
    // Still the 'N' that billedOrder wrote: the refusal came before the update.
    QCOMPARE(row(u"select desistiu from pedido where numped = 900"_s), u"N"_s);
    QVERIFY(w.qryPedidos->Locate(u"numped"_s, 900));
    QCOMPARE(w.qryPedidos->FieldByName(u"numnota"_s).AsString(), invoice);
}

// The invoice of a sale is an outgoing one for every reader: the fiscal
// stock extract lists its line as going out.
void TestGeraNotaFiscal::saleInvoiceInTheStockExtract()
{
    const invoicing::IssuedInvoice issued = invoicing::fromorder::generate(900, true);
    QCOMPARE(row(u"select EntSai from nfsaidas"_s), u"SAIDA"_s);
    TfrmExtratoProd w;
    // Setting a box or a text by code does not fire the click and exit handlers, so they are
    // called by hand in the order a user would cause them.
    w.chkProduto->setChecked(true);
    w.chkProdutoClick();
    w.Edit1->setText(u"1"_s);
    w.Edit1Exit();
    // Product 1's sale of 3 is listed as -3 at the order's price of 10,00; the invoice's other
    // line, for product 2, stays out of the filter.
    QCOMPARE(gridRows(w.DBGrid1),
             QStringList{u"16/03/2026|%1|1||PARAFUSO|-3|10,00|JOSE DAS COUVES LTDA|"_s.arg(issued.numnota)});
}

void TestGeraNotaFiscal::pricesAndTaxes_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("special");
    QTest::addColumn<QString>("lines"); // prvenda|aliqicms|bsicms|vlicms per line
    QTest::addColumn<QString>("header"); // baseicms|pericms|vlicms|vlprod|cfop
    QTest::newRow("especial_preco_do_pedido")
        << QString() << true << u"10|17|30|5.1 / 35.5|0|0|0"_s << u"30|17|5.1|101|5102"_s;
    // Promotional prices: 3 x 9.5 = 28.5 and 2 x 30 = 60 make 88.5, and 17% of 28.5 is 4.845.
    QTest::newRow("sem_especial_preco_promocional")
        << QString() << false << u"9.5|17|28.5|4.845 / 30|0|0|0"_s << u"28.5|17|4.845|88.5|5102"_s;
    // Outside the state product 2 is taxed as well, although its own rate is 0: 30 and 71 at 12%
    // give 3.6 + 8.52 = 12.12, and the cfop changes to 6102.
    QTest::newRow("outro_estado_tributa_tudo")
        << u"update cadcliente set uf = 'RJ' where codcli = 10"_s << true << u"10|12|30|3.6 / 35.5|12|71|8.52"_s
        << u"101|12|12.12|101|6102"_s;
    // A CPF brings back the inside rate, 5.1 + 12.07 = 17.17, but not the inside cfop.
    QTest::newRow("outro_estado_com_cpf_taxa_interna")
        << u"update cadcliente set uf = 'RJ', cpf = '123.456.789-09' where codcli = 10"_s << true
        << u"10|17|30|5.1 / 35.5|17|71|12.07"_s << u"101|17|17.17|101|6102"_s;
    // The stored CPF holds just the mask's points and dash, without a digit, and must count as
    // none.
    QTest::newRow("cpf_em_branco_nao_conta")
        << u"update cadcliente set uf = 'RJ', cpf = '   .   .   -  ' where codcli = 10"_s << true
        << u"10|12|30|3.6 / 35.5|12|71|8.52"_s << u"101|12|12.12|101|6102"_s;
    QTest::newRow("regime_7_sem_icms")
        << u"update cadempresa set regrecolhimento = '7'"_s << true << u"10|0|0|0 / 35.5|0|0|0"_s
        << u"0|0|0|101|5102"_s;
    // The regime is stored with a trailing blank and must still be recognised. The taxed product
    // keeps its base of 30 on the line with no rate, while the header's base stays 0.
    QTest::newRow("regime_8_especial_outro_estado_so_base")
        << u"update cadempresa set regrecolhimento = '8 '; update cadcliente set uf = 'RJ' where codcli = 10"_s
        << true << u"10|0|30|0 / 35.5|0|0|0"_s << u"0|0|0|101|6102"_s;
    // 10.01 at 12.5% is 1.25125, stored as 1.251. Rounding would give the same here, so it is the
    // next case that tells cutting from rounding.
    QTest::newRow("icms_truncado_a_tres_casas")
        << u"update cadparametos set pericms_interno = 12.5; "
           u"update pedidoitens set qt = 1, punit = 10.01 where codprod = 1; delete from pedidoitens where codprod = 2"_s
        << true << u"10.01|12.5|10.01|1.251"_s << u"10.01|12.5|1.251|10.01|5102"_s;
    // 1 x 1,01 at 17% is 0,1717: cut, never rounded up to 0,172.
    QTest::newRow("icms_truncado_quarta_casa_7")
        << u"update pedidoitens set qt = 1, punit = 1.01 where codprod = 1; delete from pedidoitens where codprod = 2"_s
        << true << u"1.01|17|1.01|0.171"_s << u"1.01|17|0.171|1.01|5102"_s;
}

void TestGeraNotaFiscal::pricesAndTaxes()
{
    QFETCH(QString, setup);
    QFETCH(bool, special);
    QFETCH(QString, lines);
    QFETCH(QString, header);
    for (const QString &statement : setup.split(u"; "_s, Qt::SkipEmptyParts))
        tests::exec(statement);
    // Called without the form; special stands for the state of the "Cliente Especial" box.
    const invoicing::IssuedInvoice issued = invoicing::fromorder::generate(900, special);
    QCOMPARE(row(u"select group_concat(concat_ws('|', prvenda, aliqicms, bsicms, vlicms) order by numsaidas "
                 u"separator ' / ') from nfsaidasitens where numtranssaida = ?"_s,
                 {issued.numtranssaida}),
             lines);
    QCOMPARE(row(u"select concat_ws('|', baseicms, pericms, vlicms, vlprod, cfop) from nfsaidas"_s), header);
}

// The cases show which condition wins: regime 7 or 8 gives 0 whatever the state or CPF, then
// another state without a CPF gives the outside rate, and the rest take the inside one. Blanks
// around the regime and the CPF must not change the result.
void TestGeraNotaFiscal::icmsRate_data()
{
    QTest::addColumn<QString>("customerUf");
    QTest::addColumn<QString>("cpf");
    QTest::addColumn<QString>("regime");
    QTest::addColumn<double>("rate");
    QTest::newRow("mesmo_estado") << u"SP"_s << QString() << u"1"_s << 17.0;
    QTest::newRow("outro_estado") << u"RJ"_s << QString() << u"1"_s << 12.0;
    QTest::newRow("outro_estado_cpf") << u"RJ"_s << u" 123.456.789-09"_s << u"1"_s << 17.0;
    QTest::newRow("cpf_so_mascara") << u"RJ"_s << u" .   .   -"_s << u"1"_s << 12.0;
    QTest::newRow("regime_7_com_cpf") << u"SP"_s << u"123.456.789-09"_s << u"7"_s << 0.0;
    QTest::newRow("regime_8") << u"RJ"_s << QString() << u" 8"_s << 0.0;
}

void TestGeraNotaFiscal::icmsRate()
{
    QFETCH(QString, customerUf);
    QFETCH(QString, cpf);
    QFETCH(QString, regime);
    QFETCH(double, rate);
    // The values are matched by position: customer's state, company's state, CPF, regime, inside
    // rate, outside rate. Swapping the two states or the two rates would still compile.
    QCOMPARE(invoicing::fromorder::icmsRate({customerUf, u"SP"_s, cpf, regime, 17, 12}), rate);
}

TARVELO_TEST_MAIN(TestGeraNotaFiscal)
#include "tst_geranotafiscal.moc"
