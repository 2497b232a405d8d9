#include "tests/support/widgets.h"

#include "app/handoffs.h"
#include "core/session/leftdocuments.h"
#include "core/session/logincontext.h"
#include "fiscal/typing/tfrmdigitacaonf.h"
#include "fiscal/typing/typedinvoice.h"
#include "fiscal/typing/typingsearches.h"
#include "platform/numbers/format.h"
#include "platform/radiogroup.h"
#include "tests/support/refusedcommits.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using platform::Button;
using namespace Qt::StringLiterals;
using invoicing::typed::Kind;

// Typing an invoice: the order it is made of, the checks on each typed line,
// the kinds of invoice with their CFOP and taxes, the invoice built from the
// order with the fiscal stock moved once, and Cancel dropping the order.
class TestDigitacaoNF : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void lineTaxes_data();
    void lineTaxes();
    void headerOfATypedInvoice();
    void invalidCfopWritesNothing();
    void typedInvoiceFromNewToSave();
    void lineRefusals_data();
    void lineRefusals();
    void quantityLeftAsTypedWhenRefused_data();
    void quantityLeftAsTypedWhenRefused();
    void stockRuleOfTheLookup();
    void saveWithoutLinesAndCancel();
    void saveRefusedByTheServer();
    void takenOverOrder();
    void typingOverATakenOrder_data();
    void typingOverATakenOrder();
    void savedOverAnOrderChangedElsewhere_data();
    void savedOverAnOrderChangedElsewhere();
    void headerDiscountGivenElsewhere_data();
    void headerDiscountGivenElsewhere();
    void customerQuery();
    void supplierFileImport();
    void supplierFileFiguresNoServerReads();
};

namespace {

QString row(const QString &sql, const QVariantList &values = {})
{
    return tests::scalar(sql, values).toString();
}

// Everything a refused step must leave as it was.
QString untouched()
{
    return row(u"select concat_ws('|', (select count(*) from nfsaidas), (select count(*) from nfsaidasitens), "
               u"(select count(*) from pedidoitens), (select count(*) from extratoitens), "
               u"(select group_concat(concat(quota, '/', qtestoque) order by codprod) from cadprod), "
               u"(select concat(numnota, '/', SeloFiscal) from cadparametos))"_s);
}

// An order of customer `codcli` with lines of (product, quantity, price),
// numbered in the order given (the last is the newest).
void order(qint64 numped, qint64 codcli, const QList<std::tuple<int, double, double>> &lines)
{
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, dtfatura, faturado) "
                u"values (?, ?, '2026-03-16', '2026-03-16', 'S')"_s,
                {numped, codcli});
    int numitem = 0;
    for (const auto &[codprod, qt, punit] : lines)
        tests::exec(u"insert into pedidoitens (numped, numitem, codcli, codprod, qt, punit, vlliq) "
                    u"values (?, ?, ?, ?, ?, ?, ?)"_s,
                    {numped, ++numitem, codcli, codprod, qt, punit, qt * punit});
}

const QString kLineColumns =
    u"concat_ws('|', cfop, CST, aliqicms, bsicms, vlicms, bs_st, vlst, AdicionalST, AliqICMSST, VlBasePIS, AliqPIS, "
    u"VlPIS, VlBaseCofins, AliqCofins, VlCofins)"_s;

} // namespace

void TestDigitacaoNF::init()
{
    TestCase::init();
    tests::truncate({u"nfsaidas"_s, u"nfsaidasitens"_s, u"pedido"_s, u"pedidoitens"_s, u"pedidotomado"_s, u"cadcliente"_s,
                     u"cadprod"_s, u"extratoitens"_s});
    tests::exec(u"delete from cadparametos where codempresa <> 1"_s);
    tests::exec(u"insert ignore into cadparametos (codempresa) values (1)"_s);
    tests::exec(u"update cadparametos set numnota = 1500, SeloFiscal = 700, serienf = '1', CodCliConsumidor = 1, "
                u"cfop_venda_dentro_estado = '5102', cfop_venda_fora_estado = '6102', pericms_interno = 17, "
                u"pericms_externo = 12, VendaCeara = 'S', EspecieNF = 'VOLUMES', ObsFixaNF = 'MERCADORIA CONFERIDA', "
                u"CFOPBonificacaoDentro = 5910, CFOPBonificacaoFora = 6910, CFOPDevInterno = 5202, "
                u"CFOPDevExterno = 6202, IncluiEstoque = 'N', ControlaEstoque = 'S', CriticaDadosNFe = 'N'"_s);
    tests::exec(u"update cadempresa set uf = 'SP', regrecolhimento = '1', CRT = 3"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, fantasia, uf, cpf, HabilitadoNF, MotivoNHabilitado, "
                u"endereco, numero, bairro, cep, cidade, codmunicipio) values "
                u"(1, 'CONSUMIDOR', '', 'SP', '', 'S', null, 'RUA A', '1', 'CENTRO', '01000-000', 'SAO PAULO', "
                u"'3550308'), "
                u"(10, 'JOSE DAS COUVES LTDA', 'COUVES', 'SP', '', 'S', null, 'RUA DAS FLORES', '10', 'CENTRO', "
                u"'01000-000', 'SAO PAULO', '3550308'), "
                u"(11, 'MARIA RIO', '', 'RJ', '', 'S', null, 'RUA B', '2', 'CENTRO', '20000-000', 'RIO', '3304557'), "
                u"(12, 'BLOQUEADO LTDA', '', 'SP', '', 'N', 'CNPJ SUSPENSO', 'RUA C', '3', 'CENTRO', '01000-000', "
                u"'SAO PAULO', '3550308'), "
                u"(13, 'ANA PESSOA', '', 'RJ', '123.456.789-09', 'S', null, 'RUA D', '4', 'CENTRO', '20000-000', "
                u"'RIO', '3304557'), "
                u"(14, 'SEM CPF', '', 'RJ', '.   .   -', 'S', null, 'RUA E', '5', 'CENTRO', '20000-000', 'RIO', "
                u"'3304557')"_s);
    // 1 bought for resale, 2 made here, 3 footwear; 4 has every fiscal datum missing.
    tests::exec(u"insert into cadprod (codprod, descricao, und, punit, prconcorrente, pcusto, custocont, percomis, "
                u"percdebpiscofins, percofins, cst, peso, quota, qtestoque, Calcados, ProducPropria, revenda, "
                u"materiaprima, TipoFracionamento, codgenero, NomenclaturaMercosul) values "
                u"(1, 'PARAFUSO', 'UN', 12, 10, 4, 4.5, 5, 1.65, 7.6, '00', 0.5, 100, 80, 'N', 'N', 'S', 'N', "
                u"'INTEIRO', '01', '73181500'), "
                u"(2, 'CAIXA', 'CX', 40, 35.5, 15, 20, 0, 0, 2, '20', 2, 10, 10, 'N', 'S', 'S', 'N', 'INTEIRO', "
                u"'01', '48191000'), "
                u"(3, 'SANDALIA', 'PR', 30, 25, 10, 15, 0, 0, 0, '00', 0.3, 5, 5, 'S', 'N', 'S', 'N', 'INTEIRO', "
                u"'64', '64022000'), "
                u"(4, 'SEM DADOS', '', 10, 10, 1, 1, 0, 0, 0, '', 1, 50, 0, 'N', 'N', 'S', 'N', 'MEIA', '', '')"_s);
    CurrentUserCode = u"7"_s;
    CurrentLogin = u"MARIA"_s;
}

// Each line's CFOP and taxes as the invoice writes them: a table of the
// invoice's circumstances, one order line each.
void TestDigitacaoNF::lineTaxes_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("codcli");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("cfop"); // typed, for "Outras"
    QTest::addColumn<int>("codprod");
    QTest::addColumn<double>("qt");
    QTest::addColumn<double>("punit");
    QTest::addColumn<QString>("line");
    // Sales: the line CFOP follows the product's own production; ICMS truncated to three places.
    QTest::newRow("venda_revenda") << QString() << 10 << int(Kind::Venda) << QString() << 1 << 3.0 << 3.33
                                   << u"5102|00|17|9.99|1.698|0|0|0|0|9.99|1.65|0.164835|9.99|7.6|0.75924"_s;
    // 1 x 1,01 at 17% is 0,1717: cut, never rounded up to 0,172.
    QTest::newRow("icms_truncado_quarta_casa_7") << QString() << 10 << int(Kind::Venda) << QString() << 1 << 1.0
                                                 << 1.01
                                                 << u"5102|00|17|1.01|0.171|0|0|0|0|1.01|1.65|0.016665|1.01|7.6|0.07676"_s;
    QTest::newRow("venda_producao_propria") << QString() << 10 << int(Kind::Venda) << QString() << 2 << 1.0 << 100.0
                                            << u"5102|20|17|100|17|0|0|0|0|0|0|0|100|2|2"_s;
    QTest::newRow("fora_do_estado") << QString() << 11 << int(Kind::Venda) << QString() << 1 << 1.0 << 0.07
                                    << u"6102|00|12|0.07|0.008|0|0|0|0|0.07|1.65|0.001155|0.07|7.6|0.00532"_s;
    QTest::newRow("cpf_fora_do_estado_paga_interna")
        << QString() << 13 << int(Kind::Venda) << QString() << 2 << 1.0 << 10.0
        << u"6102|20|17|10|1.7|0|0|0|0|0|0|0|10|2|0.2"_s;
    QTest::newRow("cpf_so_mascara") << QString() << 14 << int(Kind::Venda) << QString() << 2 << 1.0 << 10.0
                                    << u"6102|20|12|10|1.2|0|0|0|0|0|0|0|10|2|0.2"_s;
    QTest::newRow("regime_sem_icms") << u"update cadempresa set regrecolhimento = '7'"_s << 10 << int(Kind::Venda)
                                     << QString() << 2 << 1.0 << 10.0 << u"5102|20|0|0|0|0|0|0|0|0|0|0|10|2|0.2"_s;
    // "Outras": 5403 turns into 5102 for goods bought for resale only.
    QTest::newRow("5403_revenda") << QString() << 10 << int(Kind::Outras) << u"5403"_s << 1 << 1.0 << 10.0
                                  << u"5102|00|17|10|1.7|0|0|0|0|10|1.65|0.165|10|7.6|0.76"_s;
    QTest::newRow("5403_producao_propria") << QString() << 10 << int(Kind::Outras) << u"5403"_s << 2 << 1.0 << 10.0
                                           << u"5403|20|17|10|1.7|0|0|0|0|0|0|0|10|2|0.2"_s;
    QTest::newRow("cfop_fora_da_regra") << QString() << 10 << int(Kind::Outras) << u"5949"_s << 1 << 1.0 << 10.0
                                        << u"5949|00|17|10|1.7|0|0|0|0|10|1.65|0.165|10|7.6|0.76"_s;
    QTest::newRow("bonificacao") << QString() << 11 << int(Kind::Bonificacao) << QString() << 1 << 1.0 << 10.0
                                 << u"6910|00|12|10|1.2|0|0|0|0|10|1.65|0.165|10|7.6|0.76"_s;
    // Footwear inside Ceará: ST of its rule, CST 10, rate 17 (0 under the simple national regime).
    const QString ceara = u"update cadempresa set uf = 'CE'; update cadcliente set uf = 'CE' where codcli = 10"_s;
    QTest::newRow("calcado_ceara") << ceara << 10 << int(Kind::Venda) << QString() << 3 << 4.0 << 25.0
                                   << u"5102|10|17|100|17|155|9.35|55|17|0|0|0|0|0|0"_s;
    QTest::newRow("calcado_ceara_simples") << ceara + u"; update cadempresa set CRT = 1"_s << 10
                                           << int(Kind::Venda) << QString() << 3 << 4.0 << 25.0
                                           << u"5102|10|0|0|0|155|9.35|55|17|0|0|0|0|0|0"_s;
    QTest::newRow("calcado_regime_sem_icms") << ceara + u"; update cadempresa set regrecolhimento = '8'"_s << 10
                                             << int(Kind::Venda) << QString() << 3 << 4.0 << 25.0
                                             << u"5102|10|17|100|17|155|9.35|55|17|0|0|0|0|0|0"_s;
    // The ST is worked on the line's net value; ICMS stays on quantity x price.
    QTest::newRow("calcado_ceara_valor_liquido")
        << ceara + u"; update pedidoitens set vlliq = 90"_s << 10 << int(Kind::Venda) << QString() << 3 << 2.0
        << 50.0 << u"5102|10|17|100|17|139.5|8.415|55|17|0|0|0|0|0|0"_s;
    QTest::newRow("calcado_fora_do_ceara") << QString() << 10 << int(Kind::Venda) << QString() << 3 << 4.0 << 25.0
                                           << u"5102|00|17|100|17|0|0|0|0|0|0|0|0|0|0"_s;
}

void TestDigitacaoNF::lineTaxes()
{
    QFETCH(QString, setup);
    QFETCH(int, codcli);
    QFETCH(int, kind);
    QFETCH(QString, cfop);
    QFETCH(int, codprod);
    QFETCH(double, qt);
    QFETCH(double, punit);
    QFETCH(QString, line);
    order(900, codcli, {{codprod, qt, punit}});
    for (const QString &statement : setup.split(u';', Qt::SkipEmptyParts))
        tests::exec(statement);
    invoicing::typed::build(900, codcli, static_cast<Kind>(kind), cfop);
    QCOMPARE(row(u"select "_s + kLineColumns + u" from nfsaidasitens"_s), line);
}

// The header of a typed invoice: sums of its lines with the ST, the order's
// weight, the first (newest) line's rate, the kind's CFOP; the fiscal stock
// lowered once, the physical stock untouched, order and numbering advanced.
void TestDigitacaoNF::headerOfATypedInvoice()
{
    tests::exec(u"update cadempresa set uf = 'CE'"_s);
    tests::exec(u"update cadcliente set uf = 'CE' where codcli = 10"_s);
    order(900, 10, {{3, 4, 25}, {1, 2, 10}});
    const auto issued = invoicing::typed::build(900, 10, Kind::Venda, QString());
    QCOMPARE(issued.numnota, qint64(1500));
    QCOMPARE(row(u"select concat_ws('|', numnota, serie, SeloFiscal, codcli, dtemissao, hremissao, tipo, codusur, "
                 u"usuario, cfop, numped, baseicms, pericms, vlicms, vlprod, vlnota, vlsubstituicao, "
                 u"basesubstituicao, VlBaseST, ReducST, AdicionalST, AliqICMSST, VlPIS, VlCofins, QtVolumes, PesoLiq, "
                 u"PesoBruto, Especie, OBS, vldespacessoria, ifnull(EntSai, '-')) from nfsaidas"_s),
             u"1500|1|700|10|2026-03-16|10:30:00|A|7|MARIA|5102|900|120|17|20.4|120|129.35|9.35|155|155|0|55|17|"
             u"0.33|1.52|6|2.2|2.2|VOLUMES|MERCADORIA CONFERIDA|0|SAIDA"_s);
    // Newest line first; both tied to the header.
    QCOMPARE(row(u"select group_concat(concat_ws('|', codprod, numnota, serie, codcli, qtsaida, qtsaiger, prvenda, "
                 u"vltotalnf, vltotalnfger, und, CustoContabil, dtsaida, numtranssaida = ?) order by numsaidas "
                 u"separator ' / ') from nfsaidasitens"_s,
                 {issued.numtranssaida}),
             u"1|1500|1|10|2|2|10|20|20|UN|4.5|2026-03-16|1 / 3|1500|1|10|4|4|25|100|100|PR|15|2026-03-16|1"_s);
    QCOMPARE(row(u"select group_concat(concat(quota, '/', qtestoque) order by codprod) from cadprod"_s),
             u"98/80,10/10,1/5,50/0"_s);
    QCOMPARE(row(u"select count(*) from extratoitens"_s), u"0"_s);
    QCOMPARE(row(u"select concat(emissaonf, '|', numnota) from pedido where numped = 900"_s), u"2026-03-16|1500"_s);
    QCOMPARE(row(u"select concat(numnota, '/', SeloFiscal) from cadparametos"_s), u"1501/701"_s);

    // An entry CFOP on "Outras" puts the goods back and marks the note; the
    // fixed observation goes only on CFOPs above 5000.
    order(901, 10, {{1, 3, 10}});
    invoicing::typed::build(901, 10, Kind::Outras, u"1202"_s);
    QCOMPARE(row(u"select concat_ws('|', cfop, EntSai, ifnull(OBS, '-'), AdicionalST) from nfsaidas "
                 u"where numped = 901"_s),
             u"1202|ENTRADA|-|0"_s);
    QCOMPARE(row(u"select quota from cadprod where codprod = 1"_s), u"101"_s);
    // Negative ICMS shows as its absolute value on this invoice; the others stay as they are.
    tests::exec(u"update nfsaidas set vlicms = -1 where numped = 900"_s);
    order(902, 10, {{1, 1, -10}});
    invoicing::typed::build(902, 10, Kind::Outras, u"5949"_s);
    QCOMPARE(row(u"select group_concat(concat(numped, ':', vlicms, ':', ifnull(EntSai, '-')) order by numped) "
                 u"from nfsaidas"_s),
             u"900:-1:SAIDA,901:5.1:ENTRADA,902:1.7:SAIDA"_s);
    QCOMPARE(row(u"select quota from cadprod where codprod = 1"_s), u"100"_s);
}

void TestDigitacaoNF::invalidCfopWritesNothing()
{
    order(900, 10, {{1, 1, 10}});
    const QString before = untouched();
    for (const QString &typed : {QString(), u"0"_s, u"594"_s, u"59491"_s})
        QVERIFY_THROWS_EXCEPTION(invoicing::typed::InvalidCfop,
                                 invoicing::typed::build(900, 10, Kind::Outras, typed));
    // A kind whose parameters were never filled.
    QVERIFY_THROWS_EXCEPTION(invoicing::typed::InvalidCfop, invoicing::typed::build(900, 10, Kind::Garantia, {}));
    QCOMPARE(untouched(), before);
    QCOMPARE(row(u"select ifnull(emissaonf, '-') from pedido where numped = 900"_s), u"-"_s);
}

void TestDigitacaoNF::typedInvoiceFromNewToSave()
{
    TfrmDigitacaoNF w;
    w.prepare(InvoiceCustomer{10});
    QCOMPARE(w.lblCliente->text(), u"JOSE DAS COUVES LTDA"_s);
    QVERIFY(!w.edtCFOP->isVisibleTo(&w));
    QCOMPARE(enabledButtons(&w, {u"btnNovo"_s, u"btnSalvar"_s, u"btnCancelar"_s, u"btnSair"_s}),
             (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    w.btnNovo->click();
    const qint64 numped = w.numped();
    QVERIFY(numped > 0);
    // Billed ('S') from "Novo", dated billed only by the invoice's build, so that no report of billed
    // orders counts one still being typed.
    QCOMPARE(row(u"select concat_ws('|', codcli, dtpedido, ifnull(dtfatura, '-'), faturado, codusur) from pedido "
                 u"where numped = ?"_s,
                 {numped}),
             u"10|2026-03-16|-|S|7"_s);
    QCOMPARE(w.lblPedido->text(), u"Pedido: \r"_s + QString::number(numped));
    QCOMPARE(enabledButtons(&w, {u"btnNovo"_s, u"btnSalvar"_s, u"btnCancelar"_s, u"btnSair"_s}),
             (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));

    // The product's promotional price comes up; an empty price becomes 1.
    w.edtCodProd->setText(u"1"_s);
    w.edtCodProdExit();
    QCOMPARE(w.edtQtde->text(), u"1"_s);
    QCOMPARE(w.edtPreco->text(), u"10,00"_s);
    QCOMPARE(w.lblEstoque->text(), u"100,000"_s);
    QVERIFY(w.btnInserir->isEnabled());
    w.edtQtde->setText(u"3"_s);
    w.edtQtdeExit();
    QCOMPARE(w.lblTotalItem->text(), u"30,00"_s);
    w.btnInserir->click();
    w.edtCodProd->setText(u"2"_s);
    w.edtCodProdExit();
    w.edtPreco->setText(u"36,25"_s);
    w.edtPrecoExit();
    w.edtQtde->setText(u"2"_s);
    w.edtQtdeExit();
    w.btnInserir->click();
    QCOMPARE(gridRows(w.grdItens), (QStringList{u"2|CAIXA|2,000|40,00|36,25|72,50"_s,
                                                u"1|PARAFUSO|3,000|12,00|10,00|30,00"_s}));
    QCOMPARE(w.lblTotal->text(), u"102,50"_s);
    QCOMPARE(w.lblVolumes->text(), u"5,000"_s);
    QCOMPARE(w.lblPeso->text(), u"5,500"_s);
    QCOMPARE(row(u"select group_concat(concat_ws('|', numitem, codcli, codprod, punit, qt, vldesc, vlliq, dtpedido, "
                 u"pcusto, ptabela, vllucro, vlcomissao) order by numitem separator ' / ') from pedidoitens "
                 u"where numped = ?"_s,
                 {numped}),
             u"1|10|1|10|3|2|30|2026-03-16|4|12|0|1.5 / 2|10|2|36.25|2|3.75|72.5|2026-03-16|15|40|0|0"_s);
    QCOMPARE(row(u"select concat_ws('|', vltotal, vlliquido, vldesconto, vlpcustovenda, perlucro) from pedido "
                 u"where numped = ?"_s,
                 {numped}),
             u"102.5|102.5|5.75|102.5|0"_s);

    // A line deleted after its question.
    tests::dialogs().answer(Button::Yes);
    w.ExcluirItem1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmDigitacaoNF::kExcluirItem});
    QCOMPARE(gridRows(w.grdItens), QStringList{u"1|PARAFUSO|3,000|12,00|10,00|30,00"_s});
    QCOMPARE(row(u"select vlliquido from pedido where numped = ?"_s, {numped}), u"30"_s);

    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    const QList<tests::RecordedDialog> asked = tests::dialogs().take();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[0].text, TfrmDigitacaoNF::kSalvar);
    QCOMPARE(asked[0].title, u"Pegunta"_s);
    QCOMPARE(asked[0].buttons, platform::Buttons(Button::Yes | Button::No));
    QCOMPARE(asked[1].text, u"Nota fiscal: \r\r1500\r\rGerada com sucesso!!!"_s);
    QCOMPARE(asked[1].title, u"Informação"_s);
    QCOMPARE(row(u"select concat_ws('|', numnota, numped, cfop, vlnota, vlicms) from nfsaidas"_s),
             u"1500|"_s + QString::number(numped) + u"|5102|30|5.1"_s);
    QCOMPARE(row(u"select concat_ws('|', numnota, emissaonf, dtfatura) from pedido where numped = ?"_s, {numped}),
             u"1500|2026-03-16|2026-03-16"_s);
    QCOMPARE(row(u"select group_concat(quota order by codprod) from cadprod"_s), u"97,10,5,50"_s);
    QVERIFY(w.state() == TfrmDigitacaoNF::State::Saved);
    QVERIFY(w.btnGeraArqNFe->isVisibleTo(&w));
    QCOMPARE(enabledButtons(&w, {u"btnNovo"_s, u"btnSalvar"_s, u"btnCancelar"_s, u"btnSair"_s}),
             (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    // After the save the product code does nothing.
    w.edtCodProd->setText(u"1"_s);
    w.edtCodProdExit();
    QCOMPARE(w.lblDescricao->text(), u"CAIXA"_s);
}

// Each check of a typed line refuses it and writes nothing.
void TestDigitacaoNF::lineRefusals_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("cfop");
    QTest::addColumn<int>("codprod");
    QTest::addColumn<QString>("qt");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("told");
    QTest::newRow("abaixo_do_custo") << QString() << int(Kind::Venda) << QString() << 1 << u"1"_s << u"4,49"_s
                                     << TfrmDigitacaoNF::kAbaixoCusto;
    QTest::newRow("abaixo_do_custo_outras_5102") << QString() << int(Kind::Outras) << u"5102"_s << 1 << u"1"_s
                                                 << u"4,49"_s << TfrmDigitacaoNF::kAbaixoCusto;
    QTest::newRow("sem_estoque") << QString() << int(Kind::Venda) << QString() << 2 << u"11"_s << u"36,00"_s
                                 << TfrmDigitacaoNF::kSemEstoque;
    QTest::newRow("sem_estoque_outras_saida") << QString() << int(Kind::Outras) << u"5949"_s << 2 << u"11"_s
                                              << u"36,00"_s << TfrmDigitacaoNF::kSemEstoque;
    QTest::newRow("calcado_ceara")
        << u"update cadempresa set uf = 'CE'; update cadcliente set uf = 'CE' where codcli = 10; "
           u"update cadparametos set VendaCeara = 'N'"_s
        << int(Kind::Venda) << QString() << 3 << u"1"_s << u"25,00"_s << TfrmDigitacaoNF::kCalcados;
    QTest::newRow("dados_fiscais") << u"update cadparametos set CriticaDadosNFe = 'S'"_s << int(Kind::Venda)
                                   << QString() << 4 << u"1"_s << u"10,00"_s
                                   << u"Este produto está sem o Gênero informado no cadastro de produtos."_s;
    QTest::newRow("endereco_do_cliente")
        << u"update cadparametos set CriticaDadosNFe = 'S'; update cadcliente set cep = '01000' where codcli = 10"_s
        << int(Kind::Venda) << QString() << 1 << u"1"_s << u"10,00"_s
        << u"Cliente está sem o Número do CEP informado no Cadastro de Cliente"_s;
    QTest::newRow("cliente_sem_uf") << u"update cadcliente set uf = '' where codcli = 10"_s << int(Kind::Venda)
                                    << QString() << 1 << u"1"_s << u"10,00"_s << TfrmDigitacaoNF::kSemUf;
    // A quantity or price is read as on every screen, within what the line
    // keeps; one that is no such figure is refused as it stands, before any
    // stock is weighed against it.
    QTest::newRow("quantidade_nan") << QString() << int(Kind::Venda) << QString() << 1 << u"nan"_s << u"10,00"_s
                                    << u"'nan' não é um valor numérico válido"_s;
    QTest::newRow("quantidade_expoente") << QString() << int(Kind::Venda) << QString() << 1 << u"1e300"_s
                                         << u"10,00"_s << u"'1e300' não é um valor numérico válido"_s;
    QTest::newRow("quantidade_com_casas_demais")
        << QString() << int(Kind::Venda) << QString() << 4 << u"12,3456789"_s << u"10,00"_s
        << u"'12,3456789' não é um valor válido: informe o valor com até três casas decimais."_s;
    QTest::newRow("fracao_de_produto_inteiro")
        << QString() << int(Kind::Venda) << QString() << 1 << u"1,5"_s << u"10,00"_s
        << u"'1,5' não é um valor válido: informe um valor sem casas decimais."_s;
    QTest::newRow("quantidade_negativa") << QString() << int(Kind::Venda) << QString() << 1 << u"-5"_s
                                         << u"10,00"_s << u"'-5' não é um valor válido: o valor não pode ser negativo."_s;
    QTest::newRow("preco_com_fracao_de_centavo")
        << QString() << int(Kind::Venda) << QString() << 1 << u"1"_s << u"10,005"_s
        << u"'10,005' não é um valor válido: informe o valor com até duas casas decimais."_s;
}

void TestDigitacaoNF::lineRefusals()
{
    QFETCH(QString, setup);
    QFETCH(int, kind);
    QFETCH(QString, cfop);
    QFETCH(int, codprod);
    QFETCH(QString, qt);
    QFETCH(QString, price);
    QFETCH(QString, told);
    for (const QString &statement : setup.split(u';', Qt::SkipEmptyParts))
        tests::exec(statement);
    TfrmDigitacaoNF w;
    w.prepare(InvoiceCustomer{10});
    w.btnNovo->click();
    w.rgTipoNota->setItemIndex(kind);
    w.rgTipoNotaClick();
    w.edtCFOP->setText(cfop);
    w.edtCodProd->setText(QString::number(codprod));
    w.edtCodProdExit();
    w.edtQtde->setText(qt);
    w.edtPreco->setText(price);
    const QString before = untouched();
    tests::dialogs().setLenient(true);
    w.btnInserir->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{told});
    QCOMPARE(untouched(), before);
}

// Leaving the quantity: empty or zero becomes 1, a figure read as on every
// screen stays; one that reads no way is refused with its reason and left as
// typed (it once became 1 without a word).
void TestDigitacaoNF::quantityLeftAsTypedWhenRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("told");
    QTest::newRow("vazio_vira_um") << QString() << u"1"_s << QString();
    QTest::newRow("milhar") << u"1.234"_s << u"1.234"_s << TfrmDigitacaoNF::kSemEstoque;
    QTest::newRow("nan") << u"nan"_s << u"nan"_s << u"'nan' não é um valor numérico válido"_s;
    QTest::newRow("expoente") << u"1e300"_s << u"1e300"_s << u"'1e300' não é um valor numérico válido"_s;
}

void TestDigitacaoNF::quantityLeftAsTypedWhenRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, left);
    QFETCH(QString, told);
    TfrmDigitacaoNF w;
    w.prepare(InvoiceCustomer{10});
    w.btnNovo->click();
    w.edtCodProd->setText(u"1"_s);
    w.edtCodProdExit();
    paste(w.edtQtde, typed);
    tests::dialogs().setLenient(true);
    platform::guarded([&] { w.edtQtdeExit(); }); // as leaving the field runs it
    QCOMPARE(tests::dialogs().takeTexts(), told.isEmpty() ? QStringList() : QStringList{told});
    QCOMPARE(w.edtQtde->text(), left);
}

void TestDigitacaoNF::stockRuleOfTheLookup()
{
    tests::exec(u"update cadparametos set IncluiEstoque = 'S'"_s);
    TfrmDigitacaoNF w;
    w.prepare(InvoiceCustomer{10});
    w.btnNovo->click();
    // Product 2 holds no more fiscal than physical stock: not found, and the
    // search is not wanted.
    tests::dialogs().answer(Button::No);
    w.edtCodProd->setText(u"2"_s);
    w.edtCodProdExit();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmDigitacaoNF::kNaoEncontrado});
    QVERIFY(!w.btnInserir->isEnabled());
    // Product 1: what the fiscal stock holds above the physical, all of
    // which may be invoiced, and no more.
    w.edtCodProd->setText(u"1"_s);
    w.edtCodProdExit();
    QCOMPARE(w.lblEstoque->text(), u"20,000"_s);
    w.edtQtde->setText(u"20"_s);
    w.edtQtdeExit();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    w.btnInserir->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(row(u"select group_concat(concat_ws(':', codprod, qt)) from pedidoitens where numped = ?"_s,
                 {w.numped()}),
             u"1:20"_s);
    w.edtCodProd->setText(u"1"_s);
    w.edtCodProdExit();
    w.edtQtde->setText(u"21"_s);
    w.edtQtdeExit();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmDigitacaoNF::kSemEstoque});
    // An entry CFOP on "Outras" takes more than there is.
    w.rgTipoNota->setItemIndex(Kind::Outras);
    w.rgTipoNotaClick();
    w.edtCFOP->setText(u"1202"_s);
    w.edtQtde->setText(u"21"_s);
    w.edtQtdeExit();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    // Without stock control every product is found.
    tests::exec(u"update cadparametos set ControlaEstoque = 'N'"_s);
    w.edtCodProd->setText(u"2"_s);
    w.edtCodProdExit();
    QCOMPARE(w.lblDescricao->text(), u"CAIXA"_s);
    QCOMPARE(w.lblEstoque->text(), u"0,000"_s);

    // The search shows what may still be invoiced and refuses a product without it.
    tests::exec(u"update cadparametos set ControlaEstoque = 'S'"_s);
    TfrmProcProdNF search;
    QCOMPARE(gridRows(search.DBGrid1), (QStringList{u"1||PARAFUSO|20,000|"_s, u"4||SEM DADOS|50,000|"_s}));
    QCOMPARE(search.lblQtde->text(), u"02"_s);
    tests::exec(u"update cadprod set quota = 80 where codprod = 1"_s);
    search.chkProdutoFinal->setChecked(false);
    QCOMPARE(search.lblQtde->text(), u"01"_s);
}

void TestDigitacaoNF::saveWithoutLinesAndCancel()
{
    TfrmDigitacaoNF w;
    w.prepare(InvoiceCustomer{10});
    w.btnNovo->click();
    const qint64 numped = w.numped();
    // No keeps typing; Yes drops the empty order.
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::No);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{TfrmDigitacaoNF::kSalvar, TfrmDigitacaoNF::kSemItens}));
    QVERIFY(w.state() == TfrmDigitacaoNF::State::Typing);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    tests::dialogs().take();
    QVERIFY(w.state() == TfrmDigitacaoNF::State::Idle);
    QCOMPARE(row(u"select count(*) from pedido where numped = ?"_s, {numped}), u"0"_s);

    // Cancel drops the order, its lines and whatever its rows took from the stock.
    w.btnNovo->click();
    const qint64 second = w.numped();
    w.edtCodProd->setText(u"1"_s);
    w.edtCodProdExit();
    w.btnInserir->click();
    tests::exec(u"update cadprod set qtestoque = qtestoque - 1 where codprod = 1"_s);
    tests::exec(u"insert into extratoitens (codprod, qt, tipo, numped) values (1, 1, 'PN', ?)"_s, {second});
    tests::dialogs().answer(Button::No);
    w.btnCancelar->click();
    QCOMPARE(row(u"select count(*) from pedidoitens where numped = ?"_s, {second}), u"1"_s);
    tests::dialogs().answer(Button::Yes);
    w.btnCancelar->click();
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{TfrmDigitacaoNF::kCancelar, TfrmDigitacaoNF::kCancelar}));
    QCOMPARE(row(u"select concat_ws('|', (select count(*) from pedido where numped = ?), "
                 u"(select count(*) from pedidoitens where numped = ?), (select count(*) from extratoitens), "
                 u"(select qtestoque from cadprod where codprod = 1))"_s,
                 {second, second}),
             u"0|0|0|80"_s);
    QVERIFY(w.state() == TfrmDigitacaoNF::State::Idle);
}

// A commit the server refuses once, at "Novo" or at Save, is run again unseen.
// A "Novo" the server refuses at every run leaves the window idle; a Save
// refused so writes no invoice and leaves the order being typed, so that Save
// may be pressed again.
void TestDigitacaoNF::saveRefusedByTheServer()
{
    TfrmDigitacaoNF w;
    w.prepare(InvoiceCustomer{10});
    tests::dialogs().answer(Button::Ok);
    {
        const tests::RefusedCommits refused(platform::kConflictRuns);
        w.btnNovo->click();
    }
    QCOMPARE(tests::dialogs().takeTexts().size(), 1);
    QVERIFY(w.state() == TfrmDigitacaoNF::State::Idle);
    QCOMPARE(enabledButtons(&w, {u"btnNovo"_s, u"btnSalvar"_s, u"btnCancelar"_s, u"btnSair"_s}),
             (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    QCOMPARE(row(u"select count(*) from pedido"_s), u"0"_s);
    {
        const tests::RefusedCommits refused(1);
        w.btnNovo->click();
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(row(u"select count(*) from pedido"_s), u"1"_s);
    w.edtCodProd->setText(u"1"_s);
    w.edtCodProdExit();
    w.edtQtde->setText(u"3"_s);
    w.edtQtdeExit();
    w.btnInserir->click();

    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    {
        const tests::RefusedCommits refused(platform::kConflictRuns);
        w.btnSalvar->click();
    }
    const QStringList told = tests::dialogs().takeTexts();
    QCOMPARE(told.size(), 2);
    QCOMPARE(told[0], TfrmDigitacaoNF::kSalvar);
    QVERIFY2(told[1].startsWith(u"Os dados desta gravação"_s) || told[1].startsWith(u"Outra estação"_s),
             qPrintable(told[1]));
    QVERIFY(w.state() == TfrmDigitacaoNF::State::Typing);
    QCOMPARE(enabledButtons(&w, {u"btnNovo"_s, u"btnSalvar"_s, u"btnCancelar"_s, u"btnSair"_s}),
             (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
    QVERIFY(!w.btnGeraArqNFe->isVisibleTo(&w));
    QCOMPARE(row(u"select concat_ws('|', (select count(*) from nfsaidas), (select ifnull(numnota, 0) from pedido), "
                 u"(select quota from cadprod where codprod = 1), (select numnota from cadparametos))"_s),
             u"0|0|100|1500"_s);

    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    {
        const tests::RefusedCommits refused(1);
        w.btnSalvar->click();
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{TfrmDigitacaoNF::kSalvar, u"Nota fiscal: \r\r1500\r\rGerada com sucesso!!!"_s}));
    QVERIFY(w.state() == TfrmDigitacaoNF::State::Saved);
    QCOMPARE(row(u"select concat_ws('|', (select count(*) from nfsaidas), (select count(*) from nfsaidasitens), "
                 u"(select ifnull(numnota, 0) from pedido), (select quota from cadprod where codprod = 1), "
                 u"(select numnota from cadparametos))"_s),
             u"1|1|1500|97|1501"_s);
}

void TestDigitacaoNF::takenOverOrder()
{
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, Estatistica) values (800, 11, '2026-03-10', 'N'), "
                u"(801, 10, '2026-03-10', 'S'), (802, 10, '2026-03-10', 'N')"_s);
    tests::exec(u"update pedido set numnota = 5, emissaonf = '2026-03-11' where numped = 802"_s);
    tests::exec(u"insert into pedidoitens (numped, numitem, codcli, codprod, qt, punit, vlliq) "
                u"values (800, 1, 11, 1, 2, 10, 20)"_s);
    TfrmDigitacaoNF w;
    w.prepare(InvoiceCustomer{10});
    tests::dialogs().onModal(u"TfrmProcPedido"_s, [](QDialog *d) {
        auto *search = static_cast<TfrmProcPedido *>(d);
        // Only orders out of the statistics and without invoice.
        if (gridRows(search->DBGrid1) != QStringList{u"800|10/03/2026|11|MARIA RIO"_s})
            return -2;
        search->pick();
        return 1;
    });
    w.ImportarPedido1->trigger();
    QCOMPARE(tests::dialogs().take().value(0).text, u"TfrmProcPedido"_s);
    QCOMPARE(w.numped(), qint64(800));
    QCOMPARE(w.lblCliente->text(), u"MARIA RIO"_s);
    QCOMPARE(gridRows(w.grdItens).size(), 1);
    // Typing is on: no second takeover.
    w.ImportarPedido1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmDigitacaoNF::kEmDigitacao});
    // A line added, then the typing cancelled: the order keeps its own line,
    // and its header as it was saved (no totals here).
    w.edtCodProd->setText(u"2"_s);
    w.edtCodProdExit();
    w.btnInserir->click();
    QCOMPARE(gridRows(w.grdItens).size(), 2);
    QCOMPARE(row(u"select count(*) from pedidoitens where numped = 800"_s), u"1"_s);
    tests::dialogs().answer(Button::Yes);
    w.btnCancelar->click();
    tests::dialogs().take();
    QCOMPARE(row(u"select concat_ws('|', (select count(*) from pedido where numped = 800), "
                 u"(select group_concat(codprod) from pedidoitens where numped = 800), "
                 u"(select vlliquido from pedido where numped = 800))"_s),
             u"1|1"_s);
}

void TestDigitacaoNF::typingOverATakenOrder_data()
{
    QTest::addColumn<QString>("end"); // how the typing ends
    QTest::addColumn<QString>("order"); // order 800 after it: kind, total, lines (product x quantity)
    QTest::newRow("cancelada") << u"cancelar"_s << u"N|20|1x2"_s;
    QTest::newRow("estacao_parada") << u"parada"_s << u"N|20|1x2"_s;
    QTest::newRow("salva") << u"salvar"_s << u"N|35.5|2x1"_s;
}

// Order 800 (saved, one line 2 x 10,00) taken over by a typed invoice; a line
// of product 2 added and the order's own line taken off. Until the invoice's
// Save that is the clerk's typing: the order, and every reader of saved
// orders, keep it as it was saved; "Cancelar", or the next login at the
// workstation that stopped, give it back; the Save keeps it.
void TestDigitacaoNF::typingOverATakenOrder()
{
    QFETCH(QString, end);
    QFETCH(QString, order);
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, Estatistica, vlliquido) "
                u"values (800, 11, '2026-03-10', 'N', 20)"_s);
    tests::exec(u"insert into pedidoitens (coditem, numped, numitem, codcli, codprod, qt, punit, vlliq) "
                u"values (40, 800, 1, 11, 1, 2, 10, 20)"_s);
    const QString saved = u"N|20|1x2"_s;
    const auto orderNow = [] {
        return row(u"select concat_ws('|', p.Estatistica, 0 + p.vlliquido, "
                   u"(select group_concat(concat(i.codprod, 'x', 0 + i.qt) order by i.codprod) "
                   u" from pedidoitens i where i.numped = p.numped)) "
                   u"from pedidosalvo p where p.numped = 800"_s);
    };
    auto w = std::make_unique<TfrmDigitacaoNF>();
    w->prepare(InvoiceCustomer{10});
    tests::dialogs().onModal(u"TfrmProcPedido"_s, [](QDialog *d) {
        static_cast<TfrmProcPedido *>(d)->pick();
        return 1;
    });
    w->ImportarPedido1->trigger();
    tests::dialogs().take();
    w->edtCodProd->setText(u"2"_s);
    w->edtCodProdExit();
    w->btnInserir->click();
    // The order's own line, the last of the grid (newest first).
    w->grdItens->setCurrentIndex(w->grdItens->model()->index(1, 0));
    tests::dialogs().answer(Button::Yes);
    w->ExcluirItem1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmDigitacaoNF::kExcluirItem});
    QCOMPARE(gridRows(w->grdItens), QStringList{u"2|CAIXA|1,000|40,00|35,50|35,50"_s});
    QCOMPARE(w->lblTotal->text(), u"35,50"_s);
    QCOMPARE(w->lblPedido->text(), u"Pedido: \r800"_s);
    // Typed, not saved: the order as saved, to every reader of saved orders.
    QCOMPARE(orderNow(), saved);

    if (end == u"cancelar") {
        tests::dialogs().answer(Button::Yes);
        w->btnCancelar->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmDigitacaoNF::kCancelar});
    } else if (end == u"parada") {
        w.reset();
        platform::Transaction transaction;
        leftdocuments::removeUnsavedOfUser();
        transaction.commit();
    } else {
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w->btnSalvar->click();
        QCOMPARE(tests::dialogs().takeTexts().value(1), u"Nota fiscal: \r\r1500\r\rGerada com sucesso!!!"_s);
        QCOMPARE(row(u"select concat_ws('|', h.numped, l.codprod, 0 + l.qtsaida) from nfsaidasitens l join nfsaidas h on h.numtranssaida = l.numtranssaida"_s),
                 u"800|2|1"_s);
    }
    QCOMPARE(orderNow(), order);
    // Nothing of the typing is left: no order of its own, no mark.
    QCOMPARE(row(u"select concat_ws('|', (select count(*) from pedido), (select count(*) from pedidotomado))"_s),
             u"1|0"_s);
    if (end == u"salvar")
        return;
    // Taken over again, the order shows its own line alone.
    TfrmDigitacaoNF again;
    again.prepare(InvoiceCustomer{10});
    tests::dialogs().onModal(u"TfrmProcPedido"_s, [](QDialog *d) {
        static_cast<TfrmProcPedido *>(d)->pick();
        return 1;
    });
    again.ImportarPedido1->trigger();
    tests::dialogs().take();
    QCOMPARE(gridRows(again.grdItens), QStringList{u"1|PARAFUSO|2,000||10,00|20,00"_s});
    tests::dialogs().answer(Button::Yes);
    again.btnCancelar->click();
    tests::dialogs().take();
}

void TestDigitacaoNF::savedOverAnOrderChangedElsewhere_data()
{
    QTest::addColumn<QString>("meanwhile"); // another desk's change of order 800
    QTest::addColumn<QString>("refusal");
    QTest::newRow("linha_adicionada")
        << u"insert into pedidoitens (coditem, numped, numitem, codcli, codprod, qt, punit, vlliq) "
           u"values (50, 800, 2, 11, 2, 5, 35.5, 177.5)"_s
        << u"O pedido 800 ganhou o item 50 (CAIXA) em outra estação; nada foi gravado."_s;
    QTest::newRow("quantidade_alterada")
        << u"update pedidoitens set qt = 50, vlliq = 500 where coditem = 40"_s
        << u"A quantidade do item 40 do pedido 800 mudou em outra estação (2,00 na tela, 50,00 agora); "
           u"nada foi gravado."_s;
    QTest::newRow("preco_alterado")
        << u"update pedidoitens set punit = 10.01, vlliq = 20.02 where coditem = 40"_s
        << u"O preço do item 40 do pedido 800 mudou em outra estação (10,00 na tela, 10,01 agora); "
           u"nada foi gravado."_s;
    QTest::newRow("linha_excluida") << u"delete from pedidoitens where coditem = 40"_s
                                    << u"O item 40 do pedido 800 foi excluído em outra estação; nada foi gravado."_s;
    QTest::newRow("produto_trocado")
        << u"update pedidoitens set codprod = 2 where coditem = 40"_s
        << u"O produto do item 40 do pedido 800 mudou em outra estação (1 PARAFUSO na tela, 2 CAIXA agora); "
           u"nada foi gravado."_s;
    // The header too: the invoice goes to the customer the window showed.
    QTest::newRow("cliente_trocado")
        << u"update pedido set codcli = 10 where numped = 800"_s
        << u"O cliente do pedido 800 mudou em outra estação (11 MARIA RIO na tela, 10 JOSE DAS COUVES LTDA "
           u"agora); nada foi gravado."_s;
    // A discount given to the order as a whole (the order edit window's
    // "Desconto Global"): the order's net would fall below the invoice
    // built from its lines.
    QTest::newRow("desconto_dado")
        << u"update pedido set vltotal = 20, vlliquido = 10, vldesconto = 10 where numped = 800"_s
        << u"O desconto do pedido 800 mudou em outra estação (nada na tela, 10,00 agora); nada foi gravado."_s;
}

// Order 800 taken over with "Importar pedido", its grid showing one line of
// 2 x 10,00; another desk changes the order before "Salvar": the invoice
// would be issued for lines and a total nobody saw. Nothing is written, the
// clerk reads what changed and the grid shows the order as it now is, still
// being typed.
void TestDigitacaoNF::savedOverAnOrderChangedElsewhere()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, refusal);
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, Estatistica) values (800, 11, '2026-03-10', 'N')"_s);
    tests::exec(u"insert into pedidoitens (coditem, numped, numitem, codcli, codprod, qt, punit, vlliq) "
                u"values (40, 800, 1, 11, 1, 2, 10, 20)"_s);
    TfrmDigitacaoNF w;
    w.prepare(InvoiceCustomer{10});
    tests::dialogs().onModal(u"TfrmProcPedido"_s, [](QDialog *d) {
        static_cast<TfrmProcPedido *>(d)->pick();
        return 1;
    });
    w.ImportarPedido1->trigger();
    tests::dialogs().take();
    QCOMPARE(gridRows(w.grdItens), QStringList{u"1|PARAFUSO|2,000||10,00|20,00"_s});
    QCOMPARE(w.lblTotal->text(), u"20,00"_s);
    tests::SecondDesk desk;
    desk.act([&] { tests::exec(meanwhile); });
    const QString changed = untouched();

    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    const QStringList shown = tests::dialogs().takeTexts();
    QCOMPARE(shown.value(1), refusal);
    QCOMPARE(shown.size(), 2);
    QCOMPARE(tests::scalar(u"select count(*) from nfsaidas"_s).toInt(), 0);
    QCOMPARE(untouched(), changed);
    QVERIFY(w.btnSalvar->isEnabled());
    QCOMPARE(w.lblCodCli->text(), tests::scalar(u"select codcli from pedido where numped = 800"_s).toString());
    QCOMPARE(w.lblTotal->text(),
             platform::FormatFloat(u"##,##0.00"_s,
                                   tests::scalar(u"select ifnull(sum(vlliq), 0) from pedidoitens where numped = 800"_s)
                                       .toDouble()));
}

void TestDigitacaoNF::headerDiscountGivenElsewhere_data()
{
    QTest::addColumn<bool>("takenOver"); // an order taken over, else the window's own after "Novo"
    QTest::addColumn<QString>("refusal"); // %1: the order's number
    QTest::newRow("pedido_importado")
        << true << u"O desconto do pedido %1 mudou em outra estação (nada na tela, 12,00 agora); nada foi gravado."_s;
    QTest::newRow("pedido_novo")
        << false << u"O desconto do pedido %1 mudou em outra estação (2,00 na tela, 12,00 agora); nada foi gravado."_s;
}

// Another desk gives the order being invoiced a discount of its own (the
// order edit window's "Desconto Global": the header's discount and net, not
// its lines) while the clerk types: the invoice, built from the lines, would
// disagree with the order's net. "Salvar" is refused naming the discount
// with both figures, nothing is written and the clerk's typing stays (the
// lines typed, the order, the takeover's marks); the window has read the
// order again, and the next "Salvar" invoices the lines it shows, the
// order's totals then those of its lines.
void TestDigitacaoNF::headerDiscountGivenElsewhere()
{
    QFETCH(bool, takenOver);
    QFETCH(QString, refusal);
    TfrmDigitacaoNF w;
    w.prepare(InvoiceCustomer{10});
    if (takenOver) {
        tests::exec(u"insert into pedido (numped, codcli, dtpedido, Estatistica, vltotal, vlliquido) "
                    u"values (800, 11, '2026-03-10', 'N', 20, 20)"_s);
        tests::exec(u"insert into pedidoitens (coditem, numped, numitem, codcli, codprod, qt, punit, vlliq) "
                    u"values (40, 800, 1, 11, 1, 2, 10, 20)"_s);
        tests::dialogs().onModal(u"TfrmProcPedido"_s, [](QDialog *d) {
            static_cast<TfrmProcPedido *>(d)->pick();
            return 1;
        });
        w.ImportarPedido1->trigger();
        tests::dialogs().take();
    } else {
        w.btnNovo->click();
    }
    const qint64 numped = w.numped();
    // A line typed: product 1, 3 x 10,00 (its table price 12,00).
    w.edtCodProd->setFocus();
    w.edtCodProd->setText(u"1"_s);
    w.edtCodProdExit();
    w.edtQtde->setText(u"3"_s);
    w.edtQtdeExit();
    w.btnInserir->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{});
    const QStringList typed = gridRows(w.grdItens);
    const QString total = w.lblTotal->text();
    tests::SecondDesk desk;
    desk.act([numped] {
        tests::exec(u"update pedido set vltotal = (select ifnull(sum(vlliq), 0) from pedidoitens where numped = ?), "
                    u"vlliquido = (select ifnull(sum(vlliq), 0) from pedidoitens where numped = ?) - 12, "
                    u"vldesconto = 12 where numped = ?"_s,
                    {numped, numped, numped});
    });
    const QString typing = row(u"select concat_ws('|', (select count(*) from pedido), (select count(*) from "
                               u"pedidoitens), (select count(*) from pedidotomado))"_s);

    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{TfrmDigitacaoNF::kSalvar, refusal.arg(numped)}));
    QVERIFY(w.state() == TfrmDigitacaoNF::State::Typing);
    QCOMPARE(row(u"select concat_ws('|', (select count(*) from nfsaidas), (select ifnull(numnota, 0) from pedido "
                 u"where numped = ?), (select quota from cadprod where codprod = 1))"_s,
                 {numped}),
             u"0|0|100"_s);
    // The clerk's typing is kept whole, and shown as it was.
    QCOMPARE(row(u"select concat_ws('|', (select count(*) from pedido), (select count(*) from pedidoitens), "
                 u"(select count(*) from pedidotomado))"_s),
             typing);
    QCOMPARE(gridRows(w.grdItens), typed);
    QCOMPARE(w.lblTotal->text(), total);

    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts().value(1), u"Nota fiscal: \r\r1500\r\rGerada com sucesso!!!"_s);
    QVERIFY(w.state() == TfrmDigitacaoNF::State::Saved);
    // The order's net is the invoice's: the lines the window showed.
    QCOMPARE(row(u"select concat_ws('|', 0 + h.vlnota, 0 + p.vlliquido, 0 + p.vltotal, 0 + p.vldesconto) "
                 u"from nfsaidas h join pedido p on p.numped = h.numped"_s),
             takenOver ? u"50|50|50|2"_s : u"30|30|30|2"_s);
}

void TestDigitacaoNF::customerQuery()
{
    TfrmEmissaoNF w;
    // The consumer is never listed.
    QCOMPARE(w.query()->RecordCount(), 5);
    w.rgFiltros->setItemIndex(4);
    w.rgFiltrosClick();
    QCOMPARE(w.promptLabel->text(), u"Digite o Nome Fantasia do Cliente desejado:"_s);
    type(w.searchEdit, u"couv"_s);
    QCOMPARE(w.query()->RecordCount(), 1);
    // A customer not allowed to receive invoices is refused.
    w.rgFiltros->setItemIndex(0);
    w.searchEdit->setText(u"BLOQ"_s);
    w.rgFiltrosClick();
    tests::dialogs().answer(Button::Ok);
    w.pick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmEmissaoNF::kNaoHabilitado + u"CNPJ SUSPENSO"_s});
    // Another opens the typing window for them.
    w.searchEdit->setText(u"JOSE"_s);
    QString shown;
    tests::dialogs().onModal(u"TfrmDigitacaoNF"_s, [&shown](QDialog *d) {
        shown = static_cast<TfrmDigitacaoNF *>(d)->lblCliente->text();
        return 0;
    });
    w.pick();
    QCOMPARE(tests::dialogs().take().value(0).text, u"TfrmDigitacaoNF"_s);
    QCOMPARE(shown, u"JOSE DAS COUVES LTDA"_s);
}

// The supplier's file: good lines become order lines at the file's figures
// (a line ending before position 43 with the figures it holds), a line with
// a blank or unreadable figure and an unknown product are refused by number,
// and the file is kept for checking while any line was refused. A line with
// the figures of one the order already held goes in at a first import.
void TestDigitacaoNF::supplierFileImport()
{
    tests::exec(u"update cadprod set codfabricante = 'ABC123' where codprod = 1"_s);
    tests::exec(u"update cadprod set codfabricante = '77' where codprod = 2"_s);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"pedido.txt"_s);
    const auto write = [&path](const QByteArray &text) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    //     code (11)|  qty (10)| price (10)| total (10)
    write("        123     2.000x     10.50x     20.00\r\n"
          "         77       1.5x      3.00x      4.50\r\n"
          "        999         1x      1.00x      1.00\r\n"
          "        123     1.000x\r\n"
          "        123       abcx      1.00x      1.00\r\n"
          "         77         3x      2.00x  6\r\n");
    TfrmDigitacaoNF w;
    w.prepare(InvoiceCustomer{10});
    w.btnNovo->click();
    // A line typed on the order with the figures of the file's first.
    tests::exec(u"insert into pedidoitens (numped, numitem, codcli, codprod, punit, qt, vldesc, vlliq) "
                u"values (?, 1, 10, 1, 10.5, 2, 0, 20)"_s,
                {w.numped()});
    w.ImportarArquivo1->trigger();
    QVERIFY(w.btnVarduna->isVisibleTo(&w));
    QVERIFY(!w.ProgressBar1->isVisibleTo(&w));
    QList<int> progress;
    connect(w.ProgressBar1, &QProgressBar::valueChanged, [&](int value) {
        progress << value;
        QVERIFY(w.ProgressBar1->isVisibleTo(&w));
    });
    tests::dialogs().answerInput(path);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnVarduna->click();
    // The bar runs from 0 over every line of the file, then goes.
    QCOMPARE(w.ProgressBar1->maximum(), 6);
    QCOMPARE(progress, (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    QVERIFY(!w.ProgressBar1->isVisibleTo(&w));
    const auto told = tests::dialogs().take();
    QCOMPARE(told.size(), 3);
    QCOMPARE(told[1].text, TfrmDigitacaoNF::kProsseguirImportacao);
    QCOMPARE(told[2].text, u"Importados 3 itens. Por favor confira os itens...\rLinhas lidas: 6\r"
                           u"Linhas recusadas: 3\r  linha 3: produto 999 não encontrado\r"
                           u"  linha 4: preço unitário em branco\r  linha 5: quantidade 'abc' não é um valor numérico válido\r"
                           u"O arquivo foi mantido para conferência."_s);
    QVERIFY(QFile::exists(path));
    QCOMPARE(gridRows(w.grdItens).size(), 4);
    QCOMPARE(tests::scalar(u"select group_concat(codprod, ':', qt, ':', punit, ':', vlliq order by coditem) "
                           u"from pedidoitens where numped = ?"_s,
                           {w.numped()}).toString(),
             u"1:2:10.5:20,1:2:10.5:20,2:1.5:3:4.5,2:3:2:6"_s);
    QCOMPARE(row(u"select concat_ws('|', vlliquido, (select dtultvisita from cadcliente where codcli = 10), "
                 u"(select group_concat(ifnull(dtultvenda, '-') order by codprod) from cadprod)) from pedido "
                 u"where numped = ?"_s,
                 {w.numped()}),
             u"50.5|2026-03-16|2026-03-16,2026-03-16,-,-"_s);
    QVERIFY(!w.btnVarduna->isVisibleTo(&w));

    // The kept file imported again once its product is registered: the lines
    // that went in before are told and left, only the new one goes in.
    tests::exec(u"update cadprod set codfabricante = '999' where codprod = 3"_s);
    w.ImportarArquivo1->trigger();
    tests::dialogs().answerInput(path);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnVarduna->click();
    QCOMPARE(tests::dialogs().takeTexts().last(),
             u"Importados 1 itens. Por favor confira os itens...\rLinhas lidas: 6\r"
             u"Já estavam no pedido, não importadas de novo: linha(s) 1, 2, 6\r"
             u"Linhas recusadas: 2\r  linha 4: preço unitário em branco\r"
             u"  linha 5: quantidade 'abc' não é um valor numérico válido\rO arquivo foi mantido para conferência."_s);
    QCOMPARE(tests::scalar(u"select group_concat(codprod, ':', qt order by coditem) from pedidoitens where numped = ?"_s,
                           {w.numped()}).toString(),
             u"1:2,1:2,2:1.5,2:3,3:1"_s);

    // A file whose every line went in is deleted.
    write("        123         1x      1.00x      1.00\r\n");
    w.ImportarArquivo1->trigger();
    tests::dialogs().answerInput(path);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnVarduna->click();
    QCOMPARE(tests::dialogs().takeTexts().last(),
             u"Importados 1 itens. Por favor confira os itens...\rLinhas lidas: 1"_s);
    QVERIFY(!QFile::exists(path));
}

// Figures of the file that are no plain decimal ("nan", "inf", "1e300")
// refuse their line in the clerk's words; none
// reaches the server, whose own message would be all the clerk saw.
void TestDigitacaoNF::supplierFileFiguresNoServerReads()
{
    tests::exec(u"update cadprod set codfabricante = 'ABC123' where codprod = 1"_s);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"pedido.txt"_s);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        //      code (11)|  qty (10)| price (10)| total (10)
        file.write("        123       nanx     10.50x     20.00\r\n"
                   "        123         2x       infx     20.00\r\n"
                   "        123         2x     10.50x     1e300\r\n"
                   "        123         2x      -infx     20.00\r\n"
                   "        123     2.500x     10.50x     26.25\r\n");
    }
    TfrmDigitacaoNF w;
    w.prepare(InvoiceCustomer{10});
    w.btnNovo->click();
    w.ImportarArquivo1->trigger();
    tests::dialogs().answerInput(path);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnVarduna->click();
    QCOMPARE(tests::dialogs().takeTexts().last(),
             u"Importados 1 itens. Por favor confira os itens...\rLinhas lidas: 5\rLinhas recusadas: 4\r"
             u"  linha 1: quantidade 'nan' não é um valor numérico válido\r"
             u"  linha 2: preço unitário 'inf' não é um valor numérico válido\r"
             u"  linha 3: total '1e300' não é um valor numérico válido\r"
             u"  linha 4: preço unitário '-inf' não é um valor numérico válido\r"
             u"O arquivo foi mantido para conferência."_s);
    QCOMPARE(tests::scalar(u"select group_concat(codprod, ':', qt, ':', vlliq) from pedidoitens where numped = ?"_s,
                           {w.numped()}).toString(),
             u"1:2.5:26.25"_s);
}

TARVELO_TEST_MAIN(TestDigitacaoNF)
#include "tst_digitacaonf.moc"
