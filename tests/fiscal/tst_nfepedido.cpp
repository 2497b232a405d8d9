/*
 * Checks the NF-e made from an order, and the clearing of its number, against a database, through
 * the search windows and by direct calls to invoicing::nfe. Before each test init() writes the
 * same customers, products, counter and two orders; the test alters them, acts, and compares rows
 * joined into one text. Dialogs are modal, so their answers or handlers are queued before the
 * action that opens them and the recorded texts are taken afterwards. Tests of a refusal compare
 * written() before and after. Changes by another workstation are made between the reading of a
 * list and the action on it.
 */
#include "tests/support/widgets.h"

#include "app/handoffs.h"
#include "app/searchdialog.h"
#include "core/fiscal/outgoinginvoice.h"
#include "core/session/logincontext.h"
#include "fiscal/cancellation/invoicecancellation.h"
#include "fiscal/invoices/nfefromorder.h"
#include "fiscal/invoices/tfrmprocura.h"
#include "fiscal/invoices/tfrmprocurapedido.h"
#include "platform/connection.h"
#include "platform/data/statement.h"
#include "platform/dateedit.h"
#include "platform/numbers/format.h"
#include "registers/customers/tfrmprocmunicipios.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>

using platform::Button;
using namespace Qt::StringLiterals;

// The NF-e made from a counted order: the customer's address checked and
// completed first, the invoice with its NF-e columns, its payment row, the
// fiscal stock and the numbering; two workstations never share a number and
// clearing an order's number never gives a valid invoice's number again.
class TestNfePedido : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init() before each test function and again before each data row, so a row can
    // change tables freely without the next one seeing it.
    void init();
    void generatesTheNfeOfAnOrder();
    // Qt Test pairs a slot with the one named like it plus _data: that one fills the table, then
    // the test runs once per row.
    void cfopByCustomer_data();
    void cfopByCustomer();
    void paymentAndApproximateTaxes_data();
    void paymentAndApproximateTaxes();
    void lineFigures_data();
    void lineFigures();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void failureHalfWayLeavesNothing();
    void twoWorkstationsTakeDistinctNumbers();
    void clearedNumberNeverRepeatsAValidOne();
    void clearingRefusedWhileItsInvoiceStands();
    void customerListFollowsItsFilter();
    void addressCheck_data();
    void addressCheck();
    void addressCompletedInThePanel();
    void longTownNameFitsTheCustomersCity();
    void confirmedOrderChangedElsewhere_data();
    void confirmedOrderChangedElsewhere();
    void confirmedOrderOfAnotherCustomer();
    void clearingANumberGivenElsewhere();
    void clearingTheNumberOfAnOrderChangedElsewhere();
    void panelRefusedGetsOutByCancelar();
};

namespace {

// Reading the first value as text lets a whole row, joined in SQL, be compared with one string, so
// a failure shows every column of it together.
QString row(const QString &sql, const QVariantList &values = {})
{
    return tests::scalar(sql, values).toString();
}

// A snapshot of what making an invoice changes: the rows of its three tables, the quotas, the
// counter with its seal, and the number and issue date of order 900. Equal before and after means
// nothing was kept. concat_ws leaves NULLs out, so the order's two columns are replaced by '-' to
// hold their place.
QString written()
{
    return row(u"select concat_ws('|', (select count(*) from nfsaidas), (select count(*) from nfsaidasitens), "
               u"(select count(*) from nfparcelamento), (select group_concat(quota order by codprod) from cadprod), "
               u"(select concat(numnota, '/', SeloFiscal) from cadparametos), "
               u"(select concat(ifnull(numnota, '-'), '/', ifnull(emissaonf, '-')) from pedido where numped = 900))"_s);
}

// The order list of the customer, its NF-e made from its order with the
// answers given.
void generateFromWindow(qint64 codcli, const QList<Button> &answers, qint64 numped = 900)
{
    // A new window for each call, so that the list is read from the database as it is now and not
    // as an earlier step left it.
    TfrmProcura w;
    w.prepare(InvoiceCustomer{codcli});
    QVERIFY(w.qryPedidos->Locate(u"numped"_s, numped));
    // Answers are used up in the order given, one per dialog, and must be waiting before the
    // double click, which returns only after its dialogs are closed. The recorded texts stay for
    // the caller to take; otherwise they would turn up in its next check.
    for (Button b : answers)
        tests::dialogs().answer(b);
    w.DBGrid1DblClick();
}

} // namespace

void TestNfePedido::init()
{
    TestCase::init();
    // Customers, products and orders are rewritten below with fixed codes, so their tables have to
    // be empty first.
    tests::truncate({u"nfsaidas"_s, u"nfsaidasitens"_s, u"nfparcelamento"_s, u"pedido"_s, u"pedidoitens"_s,
                     u"cadcliente"_s, u"cadprod"_s, u"cadcfop"_s, u"u_cadmercosul"_s});
    // The parameters must end as one row with known values, since the tests read the table without
    // a where. The ignored insert puts the row back after a test that deleted it.
    tests::exec(u"delete from cadparametos where codempresa <> 1"_s);
    tests::exec(u"insert ignore into cadparametos (codempresa) values (1)"_s);
    // The next note is number 120 of series 1. Customer 1 is the consumer, left out of the
    // customer list. AliqSimples 6 is the percentage behind the approximate taxes of 6 and 1.8.
    // The accent in ObsFixaNF is there because the note must store it as NAO.
    tests::exec(u"update cadparametos set numnota = 120, SeloFiscal = 700, serienf = '1', CodCliConsumidor = 1, "
                u"AliqSimples = 6, ObsFixaNF = 'MERCADORIA NÃO CONFERIDA'"_s);
    // Set again each time because one data row changes CRT to 3. The state CE decides which
    // customers count as being in the same state.
    tests::exec(u"update cadempresa set uf = 'CE', CRT = 1"_s);
    // One CFOP for each mix of state and kind of customer. The descriptions matter: with "Remessa"
    // in place of "Venda" the approximate taxes come to zero.
    tests::exec(u"insert into cadcfop (cfop, Descricao) values (5101, 'Venda de produção'), "
                u"(5107, 'Venda a não contribuinte'), (6101, 'Venda de produção'), (6107, 'Venda a não contribuinte')"_s);
    // Customer 10 is a person of the company's state, 11 a company of another state and 12 is
    // barred from invoices with a reason. The first three have complete addresses, so each address
    // test breaks just the part it is about.
    tests::exec(u"insert into cadcliente (codcli, cliente, fantasia, cpf, cnpj, ie, endereco, numero, bairro, "
                u"codmunicipio, cidade, uf, cep, tel1, HabilitadoNF, MotivoNHabilitado) values "
                u"(1, 'CONSUMIDOR', null, '', '', '', 'RUA A', '1', 'CENTRO', 2304400, 'FORTALEZA', 'CE', "
                u"'60.000-000', '(85)3333-4444', 'S', null), "
                u"(10, 'ANA DE SOUSA', 'ANA', '123.456.789-09', '', '', 'RUA DAS FLORES', '10', 'CENTRO', 2304400, "
                u"'FORTALEZA', 'CE', '60.000-000', '(85)3333-4444', 'S', null), "
                u"(11, 'LOJA PAULISTA LTDA', 'LOJA', '', '11.222.333/0001-81', '123456', 'AV PAULISTA', '900', "
                u"'BELA VISTA', 3550308, 'SAO PAULO', 'SP', '01.310-100', '(11)3333-4444', 'S', null), "
                u"(12, 'BLOQUEADO LTDA', null, '', '', '', 'RUA B', '2', 'CENTRO', 2304400, 'FORTALEZA', 'CE', "
                u"'60.000-000', '(85)3333-4444', 'N', 'CNPJ SUSPENSO')"_s);
    // 1 is footwear (its ST inside Ceará), 2 has no weight.
    tests::exec(u"insert into cadprod (codprod, descricao, und, peso, NomenclaturaMercosul, cst, CSTPisSai, "
                u"CSTCofinsSai, CSTIPISai, Calcados, quota, qtestoque, revenda) values "
                u"(1, 'SANDALIA', 'PR', 0.4, '64029990', '00', '01', '02', '53', 'S', 10, 10, 'S'), "
                u"(2, 'CINTO', 'UN', null, '42033000', '40', '07', '07', '99', 'N', 5, 5, 'N')"_s);
    // Product 1 has a CEST and product 2 has none, so that both a filled and an empty one reach
    // the invoice's lines.
    tests::exec(u"insert into u_cadmercosul (CodNCM, NomeNCM, cest) values ('64029990', 'CALCADOS', '2801600'), "
                u"('42033000', 'CINTOS', null)"_s);
    // Both orders are worth 127, the sum of their lines' net values, 100 + 27. Estatistica 'S' is
    // needed: an order with 'N' is reported as not found. The dates fall inside the period the
    // order list opens with.
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, Estatistica, tipopedido, vlliquido) values "
                u"(900, 10, '2026-03-14', 'S', 'V', 127), (901, 11, '2026-03-15', 'S', 'V', 127)"_s);
    // The lines total 2 x 50 = 100 and 3 x 10 = 30, the second with 30 - 27 = 3 of discount. The
    // footwear's ST is 17% of 155 less 17% of 100: 26.35 - 17.00 = 9.35. The note is then 130 - 3
    // + 9.35 = 136.35, more than the order's 127. Order 901 has the same lines for customer 11.
    tests::exec(u"insert into pedidoitens (numped, codcli, codprod, qt, punit, vlliq, vldesc) values "
                u"(900, 10, 1, 2, 50, 100, 0), (900, 10, 2, 3, 10, 27, 1), "
                u"(901, 11, 1, 2, 50, 100, 0), (901, 11, 2, 3, 10, 27, 1)"_s);
    // The session whose user, login and company the invoice's header must carry: 7, MARIA and 1.
    CurrentUserCode = u"7"_s;
    CurrentLogin = u"MARIA"_s;
    CurrentCompanyCode = u"1"_s;
}

void TestNfePedido::generatesTheNfeOfAnOrder()
{
    // Follows one order through the window from list to stored invoice, checking the header, the
    // lines, the payment, the stock, the counter and the order in turn, then asks for the same
    // order again.
    TfrmProcura w;
    w.prepare(InvoiceCustomer{10});
    // The list opens with a start date seven days before today, which is 16/03/2026 in these
    // tests.
    QCOMPARE(w.edtDataInicial->text(), u"09/03/2026"_s);
    // Every column of the order, then every column of its customer, by
    // name; amounts with the decimal comma.
    const QStringList titles = gridTitles(w.DBGrid1);
    // The expected titles come from the database's own catalogue, so a column added to either
    // table is expected in the grid too. The comparison with 'cadcliente' gives 0 for the order's
    // table and 1 for the customer's, which puts the order's columns first.
    const QStringList columns = tests::scalar(uR"(
        select group_concat(column_name order by table_name = 'cadcliente', ordinal_position separator '|')
        from information_schema.columns
        where table_schema = database() and table_name in ('pedido', 'cadcliente'))"_s).toString().split(u'|');
    QCOMPARE(titles, columns);
    const QStringList cells = gridRows(w.DBGrid1).value(0).split(u'|');
    QCOMPARE(cells.size(), titles.size());
    QCOMPARE(cells.value(titles.indexOf(u"numped"_s)), u"900"_s);
    QCOMPARE(cells.value(titles.indexOf(u"vlliquido"_s)), u"127,00"_s);
    // The customer's columns come after the order's, so the last title of this name is the one
    // from the customer's record.
    QCOMPARE(cells.value(titles.lastIndexOf(u"cliente"_s)), u"ANA DE SOUSA"_s);
    // Yes is for the question whether to generate, Ok for the message with the new number.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.DBGrid1DblClick();
    const QList<tests::RecordedDialog> told = tests::dialogs().take();
    QCOMPARE(told.size(), 2);
    QCOMPARE(told[0].text, TfrmProcura::kGerar);
    QCOMPARE(told[0].buttons, platform::Buttons(Button::Yes | Button::No));
    QCOMPARE(told[1].text, u"Nota Fiscal 120 Gerada com sucesso"_s);
    QCOMPARE(told[1].icon, platform::Icon::Information);

    // The table was emptied by init(), so the one row in it is the invoice just made. Its key ties
    // the lines and the payment to it below.
    const qint64 key = tests::scalar(u"select numtranssaida from nfsaidas"_s).toLongLong();
    // Customer 10 has a CPF and lives in the company's state, hence 5107, DestOperacao 0 and
    // OperacaoConsumidorF 1. QtVolumes is the sum of the quantities, 2 + 3 = 5. The seal is
    // expected to stay NULL, shown as '-'.
    QCOMPARE(row(u"select concat_ws('|', numnota, serie, ifnull(SeloFiscal, '-'), modelo, tipo, codcli, dtemissao, "
                 u"hremissao, codusur, usuario, CodFilial, cfop, numped, ModFrete, IndPresenca, QtVolumes, Especie, "
                 u"marca, DestOperacao, OperacaoConsumidorF) from nfsaidas"_s),
             u"120|1|-|55|A|10|2026-03-16|10:30:00|7|MARIA|1|5107|900|SEM FRETE|6|5|VOLUMES|MARCA|0|1"_s);
    // The footwear line carries its ST; the other its discount, taken off
    // the note's value.
    QCOMPARE(row(u"select concat_ws('|', vlprod, vlnota, VlDesconto, VlBaseST, vlsubstituicao, baseicms, vlicms, "
                 u"VlIPI, VlOutras, PesoLiq, PesoBruto, VlTribAproximado, ObsComplementar) from nfsaidas"_s),
             u"130|136.35|3|155|9.35|0|0|0|0|0.8|0.8|7.8| O valor aproximado de tributos federais, estaduais e "
             u"municipais é de R$ 7,80 MERCADORIA NAO CONFERIDA"_s);
    // The first column is 1 when the line belongs to the header's key. The second line keeps its
    // full total of 30, with the discount of 3 in a column of its own. The missing CEST is written
    // as '-' because concat_ws would drop it and shift the columns after it.
    QCOMPARE(row(u"select group_concat(concat_ws('|', numtranssaida = ?, numnota, serie, codcli, numitem, codprod, "
                 u"und, prvenda, qtsaida, vltotalnf, vltotalnfger, cfop, xNCM, ifnull(CEST, '-'), CST, aliqicms, "
                 u"bs_st, vlst, CSTIPI, CSTPis, CSTCofins, VlDesconto, VlTribAproximadoItem, dtemissao) "
                 u"order by numsaidas separator ' / ') from nfsaidasitens"_s,
                 {key}),
             u"1|120|1|10|1|1|PR|50|2|100|100|5107|64029990|2801600|00|17|155|9.35|53|01|02|0|6|2026-03-16 / "
             u"1|120|1|10|2|2|UN|10|3|30|30|5107|42033000|-|40|0|0|0|99|07|07|3|1.8|2026-03-16"_s);
    // One payment of what the customer pays: the note's value.
    QCOMPARE(row(u"select concat_ws('|', NumNota, NumPed, NumTransSaida = ?, DtVencimento, Parcela, VlParcela, "
                 u"indPag, indPagDescricao, tPag, tPagDescricao) from nfparcelamento"_s,
                 {key}),
             u"120|900|1|2026-03-16|1|136.35|0|AVISTA|0|DINHEIRO"_s);
    // Only the fiscal stock moves, of every product; the seal stays.
    QCOMPARE(row(u"select group_concat(concat(quota, '/', qtestoque) order by codprod) from cadprod"_s), u"8/10,2/5"_s);
    // The fiscal stock goes down without an entry in extratoitens.
    QCOMPARE(row(u"select count(*) from extratoitens"_s), u"0"_s);
    // The counter holds the next number to give, not the last one given: 120 was used, so it
    // stands at 121.
    QCOMPARE(row(u"select concat(numnota, '/', SeloFiscal) from cadparametos"_s), u"121/700"_s);
    // The order is marked with the number and the issue date; the number is what later stops a
    // second invoice.
    QCOMPARE(row(u"select concat(numnota, '|', emissaonf) from pedido where numped = 900"_s), u"120|2026-03-16"_s);
    // The open list must show the number without being opened again.
    QCOMPARE(w.qryPedidos->FieldByName(u"numnota"_s).AsInteger(), qint64(120));

    // The order has its number now: nothing more is made of it.
    tests::dialogs().answer(Button::Ok);
    // A single Ok is queued because the generate question is not asked for an order whose number
    // is already on the list.
    w.DBGrid1DblClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmProcura::kJaGerada});
    QCOMPARE(row(u"select count(*) from nfsaidas"_s), u"1"_s);
}

// The first digit follows the states, 5 when the customer's is the company's and 6 when not. The
// ending follows the CPF, 107 with one and 101 without. DestOperacao and OperacaoConsumidorF say
// the same two things as 0 or 1.
void TestNfePedido::cfopByCustomer_data()
{
    QTest::addColumn<QString>("customerUf");
    QTest::addColumn<QString>("cpf");
    QTest::addColumn<QString>("header"); // cfop|DestOperacao|OperacaoConsumidorF
    QTest::newRow("pessoa_no_estado") << u"CE"_s << u"123.456.789-09"_s << u"5107|0|1"_s;
    QTest::newRow("pessoa_fora_do_estado") << u"PI"_s << u"123.456.789-09"_s << u"6107|1|1"_s;
    QTest::newRow("empresa_no_estado") << u"CE"_s << QString() << u"5101|0|0"_s;
    // The points and hyphen of an empty input mask are not a CPF, so the customer is treated as a
    // company.
    QTest::newRow("empresa_fora_do_estado_cpf_so_mascara") << u"SP"_s << u"   .   .   -  "_s << u"6101|1|0"_s;
    // A CPF of zeros counts as none as well.
    QTest::newRow("cpf_de_zeros") << u"CE"_s << u"000.000.000-00"_s << u"5101|0|0"_s;
}

void TestNfePedido::cfopByCustomer()
{
    QFETCH(QString, customerUf);
    QFETCH(QString, cpf);
    QFETCH(QString, header);
    // Customer 10 has no CNPJ, so in the rows without a real CPF the missing CPF alone leads to
    // 5101 or 6101.
    tests::exec(u"update cadcliente set uf = ?, cpf = ? where codcli = 10"_s, {customerUf, cpf});
    // Called without the window, so no dialog has to be answered.
    const invoicing::IssuedInvoice issued = invoicing::nfe::generate(900);
    QCOMPARE(row(u"select concat_ws('|', cfop, DestOperacao, OperacaoConsumidorF) from nfsaidas"_s), header);
    // With distinct, the result is a single code only if the lines agree with each other; two
    // codes would come joined by a comma and fail against the header's one.
    QCOMPARE(row(u"select group_concat(distinct cfop) from nfsaidasitens where numtranssaida = ?"_s,
                 {issued.numtranssaida}),
             header.section(u'|', 0, 0));
}

// Each setup is one statement run on top of init()'s data, and an empty one leaves that data as it
// is. The payment and the taxes are checked together to show that a change in one does not move
// the other.
void TestNfePedido::paymentAndApproximateTaxes_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("payment"); // indPag|indPagDescricao|tPag|tPagDescricao|VlParcela
    QTest::addColumn<QString>("taxes");   // per line, then VlTribAproximado
    // With CRT 1 the rate is AliqSimples: 6% of 100 is 6, 6% of 30 is 1.8, and the header holds
    // their sum, 7.8.
    QTest::newRow("venda_simples_a_vista") << QString() << u"0|AVISTA|0|DINHEIRO|136.35"_s << u"6,1.8|7.8"_s;
    // An order of type B still gets its payment row with the note's value; only the codes and
    // descriptions say that nothing is paid.
    QTest::newRow("bonificacao_sem_pagamento") << u"update pedido set tipopedido = 'B' where numped = 900"_s
                                               << u"3|NENHUM|11|SEM PAGAMENTO|136.35"_s << u"6,1.8|7.8"_s;
    // 30 x 29.93% = 8.979: to the cent.
    QTest::newRow("regime_normal_taxa_fixa") << u"update cadempresa set CRT = 3"_s
                                             << u"0|AVISTA|0|DINHEIRO|136.35"_s << u"29.93,8.98|38.91"_s;
    // The taxes depend on the CFOP's description: without "Venda" they are zero on each line and
    // in the header, while the payment stays as it was.
    QTest::newRow("cfop_sem_venda") << u"update cadcfop set Descricao = 'Remessa' where cfop = 5107"_s
                                    << u"0|AVISTA|0|DINHEIRO|136.35"_s << u"0,0|0"_s;
    // With vldesc at zero the line's net value of 27 is ignored, so the note rises by the lost
    // discount: 100 + 30 + 9.35 = 139.35.
    QTest::newRow("sem_desconto_parcela_igual_ao_total")
        << u"update pedidoitens set vldesc = 0 where numped = 900"_s << u"0|AVISTA|0|DINHEIRO|139.35"_s
        << u"6,1.8|7.8"_s;
}

void TestNfePedido::paymentAndApproximateTaxes()
{
    QFETCH(QString, setup);
    QFETCH(QString, payment);
    QFETCH(QString, taxes);
    if (!setup.isEmpty())
        tests::exec(setup);
    invoicing::nfe::generate(900);
    QCOMPARE(row(u"select concat_ws('|', indPag, indPagDescricao, tPag, tPagDescricao, VlParcela) "
                 u"from nfparcelamento"_s),
             payment);
    QCOMPARE(row(u"select concat((select group_concat(VlTribAproximadoItem order by numitem) from nfsaidasitens), "
                 u"'|', VlTribAproximado) from nfsaidas"_s),
             taxes);
    // The comparison is made in the database on the stored amounts, so the equality holds apart
    // from the figures expected above.
    QCOMPARE(row(u"select VlParcela = vlnota from nfparcelamento p "
                 u"join nfsaidas n on n.numtranssaida = p.NumTransSaida"_s),
             u"1"_s);
}

// Each row is one order line and the figures worked out from it, given as texts so that the cents
// are compared exactly.
void TestNfePedido::lineFigures_data()
{
    QTest::addColumn<double>("qt");
    QTest::addColumn<QString>("punit");
    QTest::addColumn<QString>("vlliq");
    QTest::addColumn<double>("vldesc");
    QTest::addColumn<QString>("cst");
    QTest::addColumn<bool>("footwear");
    QTest::addColumn<QString>("figures"); // price|total|discount|stBase|stValue|icmsRate
    QTest::newRow("calcado_no_ceara") << 2.0 << u"50"_s << u"100"_s << 0.0 << u"00"_s << true
                                      << u"50|100|0|155|9.35|17"_s;
    // CST 60 only brings the ICMS rate to zero; the ST base and value are the same as in the row
    // above.
    QTest::newRow("calcado_cst_60_sem_aliquota") << 2.0 << u"50"_s << u"100"_s << 0.0 << u"60"_s << true
                                                 << u"50|100|0|155|9.35|0"_s;
    // vldesc only tells that there is a discount. Its amount is the gross less the net, 3 x 10 -
    // 27 = 3.
    QTest::newRow("com_desconto") << 3.0 << u"10"_s << u"27"_s << 1.0 << u"00"_s << false << u"10|30|3|0|0|0"_s;
    // The same line with vldesc at zero has no discount, even though its net value is below the
    // gross.
    QTest::newRow("sem_desconto_ignora_vlliq") << 3.0 << u"10"_s << u"27"_s << 0.0 << u"00"_s << false
                                               << u"10|30|0|0|0|0"_s;
    // The total uses the rounded price, 3 x 10.01 = 30.03, but the discount uses the stored one: 3
    // x 10.005 = 30.015, less 30 is 0.015, which gives 0.02. Taken from the rounded total it would
    // be 0.03.
    QTest::newRow("preco_com_quatro_casas") << 3.0 << u"10.005"_s << u"30"_s << 1.0 << u"00"_s << false
                                            << u"10.01|30.03|0.02|0|0|0"_s;
    // Rounded once on the stored figure: through four places first it gave 128,05.
    QTest::newRow("preco_de_cinco_casas") << 1.0 << u"128.04495"_s << u"128.04"_s << 0.0 << u"00"_s << false
                                          << u"128.04|128.04|0|0|0|0"_s;
    // Here too the discount comes from the stored price: 2 x 7.124999 = 14.249998, less 14.24 is
    // 0.009998, which gives 0.01. From the rounded total of 14.24 it would be zero.
    QTest::newRow("preco_de_seis_casas") << 2.0 << u"7.124999"_s << u"14.24"_s << 1.0 << u"00"_s << false
                                         << u"7.12|14.24|0.01|0|0|0"_s;
}

void TestNfePedido::lineFigures()
{
    QFETCH(double, qt);
    QFETCH(QString, punit);
    QFETCH(QString, vlliq);
    QFETCH(double, vldesc);
    QFETCH(QString, cst);
    QFETCH(bool, footwear);
    QFETCH(QString, figures);
    using platform::Money;
    // The price goes in as a double with its full decimals, because its rounding is part of what
    // is tested. The net value is parsed with a point, as the rows are written.
    const auto f = invoicing::nfe::lineFigures(
        {qt, punit.toDouble(), Money::parse(vlliq, u'.'), vldesc, cst}, footwear);
    // The point is asked for explicitly, as the expected texts use it and not the decimal comma of
    // the screens.
    const auto text = [](Money m) { return platform::FloatToStr(m, u'.'); };
    QCOMPARE(QStringList({text(f.price), text(f.total), text(f.discount), text(f.stBase), text(f.stValue),
                          QString::number(f.icmsRate)})
                 .join(u'|'),
             figures);
}

// Each row makes the window give up at a different point. The told list is the exact series of
// dialogs, so an extra message fails the row as much as a missing one.
void TestNfePedido::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("first"); // run before the list is read
    QTest::addColumn<QString>("later"); // run with the list already read
    QTest::addColumn<QList<Button>>("answers");
    QTest::addColumn<QStringList>("told");
    const QString ask = TfrmProcura::kGerar;
    // After No there must be no second dialog, so just one answer is queued.
    QTest::newRow("nao_gerar") << QString() << QString() << QList<Button>{Button::No}
                               << QStringList{ask};
    // The missing lines are noticed only after the clerk says Yes, so the question still comes
    // first.
    QTest::newRow("pedido_sem_itens")
        << u"delete from pedidoitens where numped = 900"_s << QString()
        << QList<Button>{Button::Yes, Button::Ok} << QStringList{ask, TfrmProcura::kSemItens};
    // The list still shows the order; the generation reads it again and no longer finds it among
    // those it accepts.
    QTest::newRow("pedido_fora_da_estatistica")
        << QString() << u"update pedido set Estatistica = 'N' where numped = 900"_s
        << QList<Button>{Button::Yes, Button::Ok} << QStringList{ask, TfrmProcura::kNaoEncontrado};
    // Another workstation gave it a number after this list was read.
    QTest::newRow("numerado_em_outra_estacao")
        << QString() << u"update pedido set numnota = 77 where numped = 900"_s
        << QList<Button>{Button::Yes, Button::Ok} << QStringList{ask, TfrmProcura::kJaGerada};
    // Without a parameters row there is no counter to take a number from, and the message says so.
    // init() puts the row back for the next test.
    QTest::newRow("parametros_sem_linha")
        << QString() << u"delete from cadparametos"_s << QList<Button>{Button::Yes, Button::Ok}
        << QStringList{ask, u"Não há parâmetros cadastrados para numerar a nota fiscal."_s};
}

void TestNfePedido::refusalsWriteNothing()
{
    QFETCH(QString, first);
    QFETCH(QString, later);
    QFETCH(QList<Button>, answers);
    QFETCH(QStringList, told);
    if (!first.isEmpty())
        tests::exec(first);
    TfrmProcura w;
    w.prepare(InvoiceCustomer{10});
    QVERIFY(w.qryPedidos->Locate(u"numped"_s, 900));
    if (!later.isEmpty())
        tests::exec(later);
    // Taken after the later statement, so that its change is not mistaken for something the window
    // wrote.
    const QString before = written();
    for (Button b : answers)
        tests::dialogs().answer(b);
    w.DBGrid1DblClick();
    QCOMPARE(tests::dialogs().takeTexts(), told);
    QCOMPARE(written(), before);
}

// The payment row cannot be written: the header, the lines, the fiscal
// stock and the number taken go back with it.
void TestNfePedido::failureHalfWayLeavesNothing()
{
    // Taken while the payment table still has its name, because the snapshot counts its rows.
    const QString before = written();
    tests::exec(u"rename table nfparcelamento to nfparcelamento_fora"_s);
    // Puts the table back if the test leaves early, as a failed check returns at once and the
    // tests that follow need the table.
    auto back = qScopeGuard([] { tests::exec(u"rename table nfparcelamento_fora to nfparcelamento"_s); });
    // The payment insert fails on the missing table, and the error must reach the caller rather
    // than be swallowed.
    QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, invoicing::nfe::generate(900));
    // The guard is released before the rename is done by hand: written() needs the table now, and
    // a second rename at the end of the scope would fail.
    back.dismiss();
    tests::exec(u"rename table nfparcelamento_fora to nfparcelamento"_s);
    QCOMPARE(written(), before);
    // The number taken by the failed attempt went back, so the next invoice is 120 again and the
    // series has no gap.
    QCOMPARE(invoicing::nfe::generate(900).numnota, qint64(120));
}

// Each workstation holds the order and the number it took until its build
// commits. The same order on the other: it waits, finds the first one's
// number and writes nothing; another order then takes the next number.
void TestNfePedido::twoWorkstationsTakeDistinctNumbers()
{
    // Both are filled by the other workstation's code and read only after finish(), when that code
    // has ended.
    qint64 second = 0;
    qint64 refusedWith = 0;
    {
        // This outer transaction keeps the first invoice uncommitted after generate() returns, so
        // the order and the counter stay locked.
        platform::Transaction first;
        QCOMPARE(invoicing::nfe::generate(900).numnota, qint64(120));
        tests::OtherWorkstation other([&](platform::Connection &connection, tests::OtherWorkstation &) {
            try {
                // Uses its own connection, without which it would be part of the first transaction
                // and would not have to wait. The refusal carries the number found on the order,
                // kept to be checked at the end.
                invoicing::nfe::generate(900, &connection);
            } catch (const invoicing::OrderAlreadyInvoiced &e) {
                refusedWith = e.numnota;
            }
            // Runs after the refusal on the same connection, which also shows that the refused
            // attempt left the connection usable.
            second = invoicing::nfe::generate(901, &connection).numnota;
        });
        // The commit must come only once the other side is really waiting for a lock. Committed
        // earlier, the two would run one after the other and the test would pass without showing
        // anything about the waiting.
        tests::waitForLockWait(tests::TestDatabase::connection());
        first.commit();
        // finish() gives the other side's error text, empty when it ended well.
        QCOMPARE(other.finish(), QString());
    }
    QCOMPARE(refusedWith, qint64(120));
    QCOMPARE(second, qint64(121));
    // Two invoices and one refusal move the counter from 120 to 122: the refused attempt used up
    // no number. The quotas checked below fall to 10 - 2 - 2 = 6 and 5 - 3 - 3 = -1, so a quota
    // below zero does not stop an invoice.
    QCOMPARE(row(u"select numnota from cadparametos"_s), u"122"_s);
    QCOMPARE(row(u"select group_concat(concat(numnota, ':', numped) order by numnota) from nfsaidas"_s),
             u"120:900,121:901"_s);
    QCOMPARE(row(u"select group_concat(concat(NumNota, ':', NumPed) order by NumNota) from nfparcelamento"_s),
             u"120:900,121:901"_s);
    // Each product lowered once per invoice.
    QCOMPARE(row(u"select group_concat(quota order by codprod) from cadprod"_s), u"6,-1"_s);
}

// The order's invoice cancelled, the order is invoiced again under the next
// number; a counter set back onto a valid invoice's number is refused before
// anything is written, and the database refuses such a row anyway. A
// cancelled invoice gives its number up.
void TestNfePedido::clearedNumberNeverRepeatsAValidOne()
{
    // One Yes for the question and one Ok for the result; the last text told is the result.
    generateFromWindow(10, {Button::Yes, Button::Ok});
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Nota Fiscal 120 Gerada com sucesso"_s);
    QCOMPARE(invoicing::cancellation::cancel(tests::scalar(u"select numtranssaida from nfsaidas"_s).toLongLong()),
             invoicing::cancellation::Outcome::Cancelled);
    // The cancellation freed the order, so the window asks and generates again instead of saying
    // that the order already has its invoice.
    generateFromWindow(10, {Button::Yes, Button::Ok});
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Nota Fiscal 121 Gerada com sucesso"_s);

    // Puts the counter back onto 121, the number of the invoice that is still valid.
    tests::exec(u"update cadparametos set numnota = 121"_s);
    const QString before = written();
    // Another customer's order is used because order 900 already has a number and would be refused
    // for that reason, before the counter mattered.
    generateFromWindow(11, {Button::Yes, Button::Ok}, 901);
    QCOMPARE(tests::dialogs().takeTexts().last(),
             u"O número de nota 121 da série 1 já pertence a outra nota fiscal válida. Confira nos parâmetros o "
             u"número da próxima nota."_s);
    QCOMPARE(written(), before);

    // Goes round the program and inserts the row directly, to show that the database has a unique
    // key of its own for valid invoices. The error's wording is checked so that a failure of
    // another kind does not pass for it.
    QString refused;
    try {
        platform::sql::run("insert into nfsaidas (numnota, serie, modelo) values (121, '1', '55')");
    } catch (const platform::DatabaseError &e) {
        refused = e.message();
    }
    QVERIFY2(refused.contains(u"Duplicate entry"_s), qPrintable(refused));

    // Number 120 belongs only to a cancelled invoice, so it can be given again.
    tests::exec(u"update cadparametos set numnota = 120"_s);
    generateFromWindow(11, {Button::Yes, Button::Ok}, 901);
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Nota Fiscal 120 Gerada com sucesso"_s);
    // Ordered by key, which is the order of creation, because two invoices now share the number
    // 120.
    QCOMPARE(row(u"select group_concat(concat(numnota, if(dtcancel is null, '', ' cancelada')) "
                 u"order by numtranssaida) from nfsaidas"_s),
             u"120 cancelada,121,120"_s);
    QCOMPARE(row(u"select numnota from cadparametos"_s), u"121"_s);
}

// "Limpar Número de Nota" on an order whose invoice stands would let it be
// invoiced twice, its goods taken from the fiscal stock twice: it is refused,
// naming the invoice and the way to set the order free, its cancellation,
// which gives the quota back. An order whose number names no valid invoice
// is cleared.
void TestNfePedido::clearingRefusedWhileItsInvoiceStands()
{
    // Its dialogs are dropped at once, so that the checks below see only those of the clearing.
    generateFromWindow(10, {Button::Yes, Button::Ok});
    tests::dialogs().take();
    const QString invoiced = written();
    {
        TfrmProcura w;
        w.prepare(InvoiceCustomer{10});
        QVERIFY(w.qryPedidos->Locate(u"numped"_s, 900));
        // Yes is for the question whether to clear, Ok for the refusal that follows it.
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w.LimparNumerodeNota1->trigger();
        QCOMPARE(tests::dialogs().takeTexts(),
                 (QStringList{TfrmProcura::kLimpar,
                              u"A nota fiscal 120 deste pedido continua válida; o número não foi limpo. Para gerar "
                              u"outra, cancele-a em \"Cancelamento de Notas de Saída\" (menu Operações, Fiscal): o "
                              u"cancelamento devolve a cota e libera o pedido."_s}));
        // The order's number and date are part of the snapshot, so equality also shows that the
        // order was not cleared.
        QCOMPARE(written(), invoiced);
        QCOMPARE(w.qryPedidos->FieldByName(u"numnota"_s).AsInteger(), qint64(120));
        // Asked again, the order still has its number: nothing is made.
        tests::dialogs().answer(Button::Ok);
        w.DBGrid1DblClick();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmProcura::kJaGerada});
        QCOMPARE(written(), invoiced);
    }
    // The quotas are down by one invoice, 10 - 2 = 8 and 5 - 3 = 2. A second invoice for the same
    // order would have made them 6 and -1.
    QCOMPARE(row(u"select group_concat(quota order by codprod) from cadprod"_s), u"8,2"_s);

    // Cancelled, the invoice gives the quota back and the order is free.
    QCOMPARE(invoicing::cancellation::cancel(tests::scalar(u"select numtranssaida from nfsaidas"_s).toLongLong()),
             invoicing::cancellation::Outcome::Cancelled);
    QCOMPARE(row(u"select group_concat(quota order by codprod) from cadprod"_s), u"10,5"_s);
    // No clearing was done through the menu: the cancellation itself took the number off the
    // order.
    generateFromWindow(10, {Button::Yes, Button::Ok});
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Nota Fiscal 121 Gerada com sucesso"_s);
    QCOMPARE(row(u"select group_concat(quota order by codprod) from cadprod"_s), u"8,2"_s);
    QCOMPARE(row(u"select group_concat(numnota) from nfsaidas where dtcancel is null"_s), u"121"_s);

    // A number that names no valid invoice (cancelled while the order kept
    // it) is cleared.
    tests::exec(u"update nfsaidas set dtcancel = '2026-03-16' where numnota = 121"_s);
    // The date was written straight to the invoice, not through cancel(), so the order still holds
    // number 121 with no valid invoice behind it.
    TfrmProcura w;
    w.prepare(InvoiceCustomer{10});
    QVERIFY(w.qryPedidos->Locate(u"numped"_s, 900));
    // Only one answer is queued: a clearing that succeeds ends without a message.
    tests::dialogs().answer(Button::Yes);
    w.LimparNumerodeNota1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmProcura::kLimpar});
    // The list is read again after the clearing, and an order without a number reads as 0.
    QCOMPARE(w.qryPedidos->FieldByName(u"numnota"_s).AsInteger(), qint64(0));
}

void TestNfePedido::customerListFollowsItsFilter()
{
    TfrmProcuraPedido w;
    QCOMPARE(w.promptLabel->text(), u"DIGITE O NOME DO CLIENTE"_s);
    // The consumer of the parameters is never listed.
    QCOMPARE(w.query()->RecordCount(), 3);
    // Part of the name is enough, in either case: "paulista" finds LOJA PAULISTA LTDA.
    type(w.searchEdit, u"paulista"_s);
    QCOMPARE(gridRows(w.DBGrid1),
             QStringList{u"11|LOJA PAULISTA LTDA|LOJA||11.222.333/0001-81|123456|SAO PAULO|SP"_s});
    // Changing the filter changes the prompt and searches again, now by CPF, where nothing matches
    // "paulista".
    w.cbFiltros->setCurrentIndex(w.cbFiltros->findText(u"CPF"_s));
    QCOMPARE(w.promptLabel->text(), u"DIGITE O CPF"_s);
    QCOMPARE(w.query()->RecordCount(), 0);
    // A piece from the middle of the CPF, typed with its point, finds 123.456.789-09.
    type(w.searchEdit, u"456.789"_s);
    QCOMPARE(w.query()->FieldByName(u"codcli"_s).AsInteger(), qint64(10));
    w.cbFiltros->setCurrentIndex(w.cbFiltros->findText(u"IE"_s));
    QCOMPARE(w.promptLabel->text(), u"DIGITE O INSCRIÇÃO ESTADUAL"_s);
}

// The setup is the set part of an update on the customer. The field is the input the panel must
// mark; it is empty when the panel should stay closed.
void TestNfePedido::addressCheck_data()
{
    QTest::addColumn<qint64>("codcli");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message"); // empty: the orders window opens
    QTest::addColumn<QString>("field");
    QTest::newRow("completo") << qint64(10) << QString() << QString() << QString();
    // A customer barred from invoices is turned away with the reason from his record. There is
    // nothing to fill in, so the panel does not open.
    QTest::newRow("nao_habilitado") << qint64(12) << QString()
                                    << TfrmProcuraPedido::kNaoHabilitado + u"CNPJ SUSPENSO"_s << QString();
    // Filled is not enough: 'RUA ' is too short to pass as an address, and the single letter given
    // as a city below is refused too.
    QTest::newRow("endereco_curto") << qint64(10) << u"endereco = 'RUA '"_s
                                    << u"Cliente está sem Endereço informado no Cadastro de Cliente"_s
                                    << u"edtEndereco"_s;
    // A town code of zero counts as missing.
    QTest::newRow("sem_municipio")
        << qint64(10) << u"codmunicipio = 0"_s
        << u"Cliente está sem o Número do Código do Município informado no Cadastro de Cliente"_s
        << u"edtCodMunicipio"_s;
    // The eight digits alone are refused: the CEP must be stored with its punctuation, as in the
    // 60.000-000 that passes.
    QTest::newRow("cep_sem_traco") << qint64(10) << u"cep = '60000000'"_s
                                   << u"Cliente está sem o Número do CEP informado no Cadastro de Cliente"_s
                                   << u"edtCEP"_s;
    // A lone space counts as empty.
    QTest::newRow("sem_bairro") << qint64(10) << u"bairro = ' '"_s
                                << u"Cliente está sem Bairro informado no Cadastro de Cliente"_s << u"edtBairro"_s;
    QTest::newRow("sem_numero") << qint64(10) << u"numero = null"_s
                                << u"Cliente está sem o Número do Endereço informado no Cadastro de Cliente"_s
                                << u"edtNumero"_s;
    // A missing city marks the town code's field, not the city's, because the city is filled by
    // the town search opened from there. The state works the same way.
    QTest::newRow("sem_cidade") << qint64(10) << u"cidade = 'F'"_s
                                << u"Cliente está sem a Cidade informada no Cadastro de Cliente"_s
                                << u"edtCodMunicipio"_s;
    QTest::newRow("sem_telefone") << qint64(10) << u"tel1 = ''"_s
                                  << u"Cliente está sem o Telefone informado no Cadastro de Cliente"_s << u"edtFone"_s;
    QTest::newRow("sem_uf") << qint64(10) << u"uf = null"_s
                            << u"Cliente está sem a UF informada no Cadastro de Cliente"_s << u"edtCodMunicipio"_s;
    // The first missing part is told first.
    QTest::newRow("varios_faltando") << qint64(10) << u"bairro = '', cep = ''"_s
                                     << u"Cliente está sem o Número do CEP informado no Cadastro de Cliente"_s
                                     << u"edtCEP"_s;
}

void TestNfePedido::addressCheck()
{
    QFETCH(qint64, codcli);
    QFETCH(QString, setup);
    QFETCH(QString, message);
    QFETCH(QString, field);
    if (!setup.isEmpty())
        tests::exec(u"update cadcliente set "_s + setup + u" where codcli = ?"_s, {codcli});
    TfrmProcuraPedido w;
    QVERIFY(w.query()->Locate(u"codcli"_s, codcli));
    // Starts at -1 so that a window that never opened is not taken for one that listed no orders.
    int ordersShown = -1;
    if (message.isEmpty()) {
        // The orders window is modal too. The handler runs in its place, counts the orders and
        // closes it with 0, and the window's class name is what gets recorded.
        tests::dialogs().onModal(u"TfrmProcura"_s, [&ordersShown](QDialog *d) {
            ordersShown = static_cast<TfrmProcura *>(d)->qryPedidos->RecordCount();
            return 0;
        });
    } else {
        tests::dialogs().answer(Button::Ok);
    }
    w.pick();
    const QList<tests::RecordedDialog> told = tests::dialogs().take();
    // Exactly one dialog in either case: a message, or the orders window, but not both.
    QCOMPARE(told.size(), 1);
    if (message.isEmpty()) {
        QCOMPARE(told[0].text, u"TfrmProcura"_s);
        // Only order 900 belongs to customer 10; order 901, of customer 11, must not be listed.
        QCOMPARE(ordersShown, 1);
        return;
    }
    QCOMPARE(told[0].text, message);
    QCOMPARE(told[0].icon, platform::Icon::Warning);
    // The panel opens only when there is a field to complete, and the list is disabled while it is
    // open, so the customer cannot be changed under it.
    QCOMPARE(w.pnlCadastro->isHidden(), field.isEmpty());
    QCOMPARE(w.DBGrid1->isEnabled(), field.isEmpty());
    if (field.isEmpty())
        return;
    auto *edit = child<QLineEdit>(&w, field.toLatin1().constData());
    QCOMPARE(edit->palette().color(QPalette::Base), QColor(Qt::yellow));
    // Only the field at fault may be yellow, including when several parts are missing.
    for (QLineEdit *other : w.pnlCadastro->findChildren<QLineEdit *>()) {
        if (other != edit)
            QVERIFY(other->palette().color(QPalette::Base) != QColor(Qt::yellow));
    }
}

// The clerk types the missing CEP, finds the city by its code's search and
// closes the panel: the customer's row is written, and picked again the
// customer passes.
void TestNfePedido::addressCompletedInThePanel()
{
    // The country is emptied along with the city and state, to show that choosing a town fills it
    // as well.
    tests::exec(u"update cadcliente set cep = null, cidade = null, uf = null, codpais = null, pais = null "
                u"where codcli = 10"_s);
    TfrmProcuraPedido w;
    w.show();
    // Qt reports a focused widget only for the active window, so the window has to be shown and
    // activated before the focus is checked.
    QApplication::setActiveWindow(&w);
    QVERIFY(w.query()->Locate(u"codcli"_s, 10));
    tests::dialogs().answer(Button::Ok);
    w.pick();
    QCOMPARE(QApplication::focusWidget(), w.edtCEP);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Cliente está sem o Número do CEP informado no Cadastro de Cliente"_s});
    // Only digits are typed; the punctuation the check requires must come from the field.
    type(w.edtCEP, u"60025100"_s);
    // Queued before the key press, because the town search is modal and the key press does not
    // return until it is closed.
    tests::dialogs().onModal(u"TfrmProcMunicipios"_s, [](QDialog *d) {
        auto *search = qobject_cast<TfrmProcMunicipios *>(d);
        if (!search)
            return 0;
        search->searchEdit->setText(u"FORTALEZA"_s);
        search->pick();
        return 0;
    });
    // Return in the town code's field opens the search for towns.
    QTest::keyClick(w.edtCodMunicipio, Qt::Key_Return);
    QCOMPARE(tests::dialogs().take().value(0).text, u"TfrmProcMunicipios"_s);
    QCOMPARE(w.edtCidade->text(), u"FORTALEZA"_s);
    // Closing the panel by this button saves the customer.
    w.btnFechar->click();
    QVERIFY(w.pnlCadastro->isHidden());
    QVERIFY(w.DBGrid1->isEnabled());
    // The CEP is stored as 60.025-100, and the city, state and country came from the town chosen,
    // not from typing.
    QCOMPARE(row(u"select concat_ws('|', cep, codmunicipio, cidade, uf, codpais, pais) from cadcliente "
                 u"where codcli = 10"_s),
             u"60.025-100|2304400|FORTALEZA|CE|1058|BRASIL"_s);

    // Picked again, the same customer now goes on to the orders window without a message.
    tests::dialogs().onModal(u"TfrmProcura"_s, [](QDialog *) { return 0; });
    w.pick();
    QCOMPARE(tests::dialogs().take().value(0).text, u"TfrmProcura"_s);
}

// A town whose name is longer than the customer's city (55 against 30)
// gives the customer its first 30 characters: the panel's "X" saves the row,
// and the customer, picked again, passes.
void TestNfePedido::longTownNameFitsTheCustomersCity()
{
    // The old town code stays in the record, so the test also shows that the new town replaces it.
    tests::exec(u"update cadcliente set cidade = null, uf = null where codcli = 10"_s);
    TfrmProcuraPedido w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(w.query()->Locate(u"codcli"_s, 10));
    tests::dialogs().answer(Button::Ok);
    w.pick();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Cliente está sem a Cidade informada no Cadastro de Cliente"_s});
    tests::dialogs().onModal(u"TfrmProcMunicipios"_s, [](QDialog *d) {
        auto *search = qobject_cast<TfrmProcMunicipios *>(d);
        if (!search)
            return 0;
        // The beginning of the name is enough for the search to bring the town up.
        search->searchEdit->setText(u"VILA BELA DA SANT"_s);
        search->pick();
        return 0;
    });
    QTest::keyClick(w.edtCodMunicipio, Qt::Key_Return);
    QCOMPARE(tests::dialogs().take().value(0).text, u"TfrmProcMunicipios"_s);
    // The name is cut in the panel's field itself, to exactly 30 characters, so the clerk sees
    // what will be stored.
    QCOMPARE(w.edtCidade->text(), u"VILA BELA DA SANTISSIMA TRINDA"_s);
    w.btnFechar->click();
    // No message means the save was not refused for a value too long for its column.
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QVERIFY(w.pnlCadastro->isHidden());
    QVERIFY(w.DBGrid1->isEnabled());
    QCOMPARE(row(u"select concat_ws('|', codmunicipio, cidade, uf) from cadcliente where codcli = 10"_s),
             u"5105507|VILA BELA DA SANTISSIMA TRINDA|MT"_s);

    tests::dialogs().onModal(u"TfrmProcura"_s, [](QDialog *) { return 0; });
    w.pick();
    QCOMPARE(tests::dialogs().take().value(0).text, u"TfrmProcura"_s);
}

// Each row is what another desk runs and the exact words the clerk must read. The words give the
// value on the screen first and the current one after it.
void TestNfePedido::confirmedOrderChangedElsewhere_data()
{
    QTest::addColumn<QStringList>("meanwhile"); // another desk's statements
    QTest::addColumn<QString>("refusal");
    // A line was added and the value changed as well, 127 + 50 = 177; the clerk is told of the
    // value.
    QTest::newRow("valor_e_nova_linha")
        << QStringList{u"insert into pedidoitens (numped, codcli, codprod, qt, punit, vlliq, vldesc) "
                       u"values (900, 10, 2, 5, 10, 50, 0)"_s,
                       u"update pedido set vlliquido = 177 where numped = 900"_s}
        << u"O valor do pedido 900 mudou em outra estação (127,00 na tela, 177,00 agora); nada foi gravado."_s;
    // One cent is already a difference: the amounts are not compared with a tolerance.
    QTest::newRow("um_centavo") << QStringList{u"update pedido set vlliquido = 127.01 where numped = 900"_s}
                                << u"O valor do pedido 900 mudou em outra estação (127,00 na tela, 127,01 agora); "
                                   u"nada foi gravado."_s;
    // A column without wording of its own is told by its name in the table, with both values.
    QTest::newRow("outra_coluna") << QStringList{u"update pedido set tipopedido = 'E' where numped = 900"_s}
                                  << u"O pedido 900 foi alterado em outra estação; nada foi gravado. Outra "
                                     "estação mudou: O campo tipopedido (V na tela, E agora)."_s;
    // Its lines changed with the order's row untouched: the invoice would
    // bill what the list's total did not show.
    QTest::newRow("quantidade_de_um_item")
        << QStringList{u"update pedidoitens set qt = 4, vlliq = 36 where numped = 900 and codprod = 2"_s}
        << u"A quantidade do item 2 do pedido 900 mudou em outra estação (3 na tela, 4 agora); nada foi gravado."_s;
    QTest::newRow("preco_de_um_item")
        << QStringList{u"update pedidoitens set punit = 12 where numped = 900 and codprod = 2"_s}
        << u"O preço do item 2 do pedido 900 mudou em outra estação (10,00 na tela, 12,00 agora); nada foi gravado."_s;
    // The order's value stays at 127, so only the number of lines, 2 against 3, gives the change
    // away.
    QTest::newRow("item_incluido")
        << QStringList{u"insert into pedidoitens (numped, codcli, codprod, qt, punit, vlliq, "
                       u"vldesc) "
                       u"values (900, 10, 2, 5, 10, 50, 0)"_s}
        << u"Um item foi incluído no pedido 900 em outra estação (2 itens na tela, 3 agora); nada foi gravado."_s;
    // Product 2's line remains and the message names the one that is gone.
    QTest::newRow("item_excluido")
        << QStringList{u"delete from pedidoitens where numped = 900 and codprod = 1"_s}
        << u"O item 1 do pedido 900 foi excluído em outra estação; nada foi gravado."_s;
}

// The list showed order 900 at 127,00; another desk changes it, or one of
// its lines, before the clerk's double click and "Sim": an NF-e of what the
// clerk never saw would be issued. Nothing is written, the clerk reads what changed and the list
// shows the order as it now is.
void TestNfePedido::confirmedOrderChangedElsewhere()
{
    QFETCH(QStringList, meanwhile);
    QFETCH(QString, refusal);
    TfrmProcura w;
    w.prepare(InvoiceCustomer{10});
    QVERIFY(w.qryPedidos->Locate(u"numped"_s, 900));
    tests::SecondDesk desk;
    // Runs after the list was read and before the double click, the gap in which the clerk's
    // screen grows old.
    desk.act([&] {
        for (const QString &statement : std::as_const(meanwhile))
            tests::exec(statement);
    });
    // Holds the other desk's change already, so equality means that the window added nothing to
    // it.
    const QString before = written();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.DBGrid1DblClick();
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{TfrmProcura::kGerar, refusal}));
    QCOMPARE(written(), before);
    // After the refusal the list is read again and stays on the same order, now with its current
    // value.
    QCOMPARE(w.qryPedidos->FieldByName(u"numped"_s).AsInteger(), qint64(900));
    QCOMPARE(w.qryPedidos->FieldByName(u"vlliquido"_s).AsFloat(),
             tests::scalar(u"select vlliquido from pedido where numped = 900"_s).toDouble());
}

// The list showed order 900 for customer 10; another desk gives it to
// customer 11 before the clerk's double click and "Sim": the words name the
// customer as listed and now, and nothing is written.
void TestNfePedido::confirmedOrderOfAnotherCustomer()
{
    TfrmProcura w;
    w.prepare(InvoiceCustomer{10});
    QVERIFY(w.qryPedidos->Locate(u"numped"_s, 900));
    tests::SecondDesk desk;
    // The value and the lines stay the same: the change of customer alone must stop the invoice.
    desk.act([] { tests::exec(u"update pedido set codcli = 11 where numped = 900"_s); });
    const QString before = written();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.DBGrid1DblClick();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{TfrmProcura::kGerar, u"O cliente do pedido 900 mudou em outra estação (10 ANA DE SOUSA na "
                                               u"tela, 11 LOJA PAULISTA LTDA agora); nada foi gravado."_s}));
    QCOMPARE(written(), before);
}

// The list showed invoice 120 on order 900, since cancelled with the order
// keeping its number; meanwhile another desk cleared it and gave the order
// invoice 121: clearing from the stale list would take away a number just
// given, so the order keeps it.
void TestNfePedido::clearingANumberGivenElsewhere()
{
    generateFromWindow(10, {Button::Yes, Button::Ok});
    tests::dialogs().take();
    // Cancelled straight in the table, so the order keeps number 120 and may be cleared.
    tests::exec(u"update nfsaidas set dtcancel = '2026-03-16' where numnota = 120"_s);
    TfrmProcura w;
    w.prepare(InvoiceCustomer{10});
    QVERIFY(w.qryPedidos->Locate(u"numped"_s, 900));
    QCOMPARE(w.qryPedidos->FieldByName(u"numnota"_s).AsInteger(), qint64(120));
    tests::SecondDesk desk;
    desk.act([&] {
        // The other desk works through a window of its own: Yes clears number 120, then Yes and Ok
        // generate invoice 121. Its answers are used up and its texts taken in here, so the first
        // window's answers are queued only after this.
        TfrmProcura other;
        other.prepare(InvoiceCustomer{10});
        QVERIFY(other.qryPedidos->Locate(u"numped"_s, 900));
        tests::dialogs().answer(Button::Yes);
        other.LimparNumerodeNota1->trigger();
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        other.DBGrid1DblClick();
        QCOMPARE(tests::dialogs().takeTexts().last(), u"Nota Fiscal 121 Gerada com sucesso"_s);
    });
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.LimparNumerodeNota1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{TfrmProcura::kLimpar,
                          u"O número de nota do pedido 900 mudou em outra estação (120 na tela, 121 agora); "
                          u"nada foi gravado."_s}));
    // The order keeps 121, the number whose invoice is valid, and the first window's list now
    // shows it instead of 120.
    QCOMPARE(row(u"select numnota from pedido where numped = 900"_s), u"121"_s);
    QCOMPARE(w.qryPedidos->FieldByName(u"numnota"_s).AsInteger(), qint64(121));
}

// The list showed order 900 at 127,00 with invoice 120; another desk changes
// the order's value meanwhile: its number is cleared only over the order as
// the clerk saw it, so it stays, and the clerk reads what changed.
void TestNfePedido::clearingTheNumberOfAnOrderChangedElsewhere()
{
    generateFromWindow(10, {Button::Yes, Button::Ok});
    tests::dialogs().take();
    // Its invoice cancelled while the order kept the number.
    tests::exec(u"update nfsaidas set dtcancel = '2026-03-16' where numnota = 120"_s);
    TfrmProcura w;
    w.prepare(InvoiceCustomer{10});
    QVERIFY(w.qryPedidos->Locate(u"numped"_s, 900));
    tests::SecondDesk desk;
    // The number on the order is still 120, so it is the changed value alone that stops the
    // clearing.
    desk.act([] { tests::exec(u"update pedido set vlliquido = 177 where numped = 900"_s); });
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.LimparNumerodeNota1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{TfrmProcura::kLimpar,
                          u"O valor do pedido mudou em outra estação (127,00 na tela, 177,00 agora); "
                          u"nada foi gravado."_s}));
    QCOMPARE(row(u"select numnota from pedido where numped = 900"_s), u"120"_s);
    // The refusal also reads the list again, so the clerk can decide on the value as it is now.
    QCOMPARE(w.qryPedidos->FieldByName(u"vlliquido"_s).AsFloat(), 177.0);
}

// The panel opened for a missing CEP; another desk changes the customer's
// phone, so the panel's "X" is refused: "Cancelar" gets out, writes nothing
// typed, and the next pick checks the customer as he now is.
void TestNfePedido::panelRefusedGetsOutByCancelar()
{
    tests::exec(u"update cadcliente set cep = null where codcli = 10"_s);
    TfrmProcuraPedido w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(w.query()->Locate(u"codcli"_s, 10));
    tests::dialogs().answer(Button::Ok);
    w.pick();
    tests::dialogs().take();
    type(w.edtCEP, u"60025100"_s);
    tests::SecondDesk desk;
    // The phone belongs to the same record the panel is about to save, so saving would put the old
    // phone back over the new one.
    desk.act([] { tests::exec(u"update cadcliente set tel1 = '(85)9999-0000' where codcli = 10"_s); });
    tests::dialogs().answer(Button::Ok);
    w.btnFechar->click();
    // The save is refused with a message and the panel stays open, with the button to cancel
    // within reach.
    QVERIFY(!tests::dialogs().takeTexts().isEmpty());
    QVERIFY(w.pnlCadastro->isVisible());
    QVERIFY(w.btnCancelarCadastro->isVisible() && w.btnCancelarCadastro->isEnabled());

    w.btnCancelarCadastro->click();
    // Cancelling asks nothing and gives no message.
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QVERIFY(w.pnlCadastro->isHidden());
    QVERIFY(w.DBGrid1->isEnabled());
    // The CEP is still NULL, so what was typed was dropped, and the other desk's phone was not
    // overwritten.
    QCOMPARE(row(u"select concat_ws('|', ifnull(cep, '-'), tel1) from cadcliente where codcli = 10"_s),
             u"-|(85)9999-0000"_s);
    // The list stays on the same customer, so he can be picked again at once.
    QCOMPARE(w.query()->FieldByName(u"codcli"_s).AsInteger(), qint64(10));
    tests::dialogs().answer(Button::Ok);
    w.pick();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Cliente está sem o Número do CEP informado no Cadastro de Cliente"_s});
    QVERIFY(w.pnlCadastro->isVisible());
    // The panel opens with the phone the other desk wrote, which shows that the customer was read
    // again and not kept from the first pick.
    QCOMPARE(w.edtFone->text(), u"(85)9999-0000"_s);
}

// The class with Q_OBJECT is declared in a .cpp, so the code moc generates for it has to be
// included here, after the class.
TARVELO_TEST_MAIN(TestNfePedido)
#include "tst_nfepedido.moc"
