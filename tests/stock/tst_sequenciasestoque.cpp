// Sequences of documents that move the stock from more than one screen, each
// run through the code its screens run: after every step each product's
// physical stock is its opening figure plus what the documents kept for it
// account for, and both rebuilds from the documents, the physical and the
// fiscal, find every figure as it stands.
#include "tests/support/seed.h"
#include "tests/support/widgets.h"

#include "app/handoffs.h"
#include "app/logincontext.h"
#include "core/stock/stockwriter.h"
#include "fiscal/cancellation/invoicecancellation.h"
#include "fiscal/invoices/invoicefromorder.h"
#include "fiscal/invoices/negotiatedinvoice.h"
#include "fiscal/invoices/tfrmvisualizanotasaida.h"
#include "fiscal/typing/typedinvoice.h"
#include "fiscal/typing/typedorder.h"
#include "finance/cashdesk/billing.h"
#include "platform/radiogroup.h"
#include "sales/entry/ordersave.h"
#include "sales/orders/ordercancellation.h"
#include "sales/returns/goodsreturn.h"
#include "stock/inventory/inventorycounts.h"
#include "stock/production/productionorders.h"
#include "stock/recalculation/stockrecalculation.h"
#include "stock/receipt/receiptstock.h"
#include "stock/receipt/tfrmatualizanfentrada.h"
#include "stock/receipt/tfrmentmercadoria.h"

#include <QPushButton>

#include <memory>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

// The products whose stock the sequences move; 40 is a service.
const QList<int> kProducts{1, 2, 10, 20, 30};

// A shop that buys rings (1) and earrings (2) from supplier 12 and sells to
// customer 10, and makes tables (10) of a top (20) each, a top of 0,5 of wood
// (30); repairs (40) are a service, not for resale. The physical stock opens
// by an applied count (so that the rebuild finds it among the documents):
// rings 5, earrings 20, tops 5 already assembled, wood 100; the fiscal stock
// by last year's applied conference count: rings 10, earrings 20, tops 5,
// wood 100. Lot 1 and lot 2 each hold an order of 10 tables.
void seed()
{
    tests::truncate({u"cadprod"_s, u"cadfornec"_s, u"cadcliente"_s, u"cadempresa"_s, u"cadperfil"_s,
                     u"cadusuario"_s, u"cadcontagerencial"_s, u"cadcfop"_s, u"extratoitens"_s, u"nfentradas"_s,
                     u"nfentradasitens"_s, u"nfsaidas"_s, u"nfsaidasitens"_s, u"pedido"_s, u"pedidoitens"_s,
                     u"cadinventario"_s, u"itensinventario"_s, u"cadmaterial"_s, u"cadmaterialprodi"_s,
                     u"cadlote"_s, u"cados"_s, u"itensos"_s, u"itensosinacabado"_s, u"itensosaproveitados"_s,
                     u"extratomp"_s, u"movitens"_s, u"producao"_s, u"producaoitens"_s, u"cadfunc"_s,
                     u"troca"_s, u"trocaitens"_s, u"credcli"_s, u"pedidotroca"_s, u"pedidousadoitens"_s,
                     u"contasreceber"_s, u"contaspagar"_s, u"inventario"_s, u"inventarioitens"_s});
    tests::seedCompany(1, u"LOJA"_s);
    tests::exec(u"update cadempresa set uf = 'SP', regrecolhimento = '1', CRT = 3"_s);
    tests::seedProfile(1, u"ESTOQUE"_s, {u"AtualEstEntMerc"_s});
    tests::seedUser(1, u"JOAO"_s, {});
    tests::exec(u"delete from cadparametos where codempresa <> 1"_s);
    tests::exec(u"insert ignore into cadparametos (codempresa) values (1)"_s);
    tests::exec(u"update cadparametos set contcompramercadoria = 50, TipoPesqPedido = 'INTERNO', numnota = 500, "
                u"SeloFiscal = 7000, serienf = '1', pericms_interno = 17, pericms_externo = 12, "
                u"CFOPNotaNegociarDentro = 5917, CFOPNotaNegociarFora = 6917, codcli_empresa = 10, "
                u"codFornec_empresa = 99, CFOPRetornoNotaNegociarDentro = 1917, CFOPRetornoNotaNegociarFora = 2917, "
                u"VerEstoque = 'N', moedadinheiro = 1, codcontatroca = 60, cfop_venda_dentro_estado = '5102', "
                u"cfop_venda_fora_estado = '6102'"_s);
    tests::exec(u"insert into cadcontagerencial (codconta, descricao) values (50, 'COMPRA DE MERCADORIAS')"_s);
    tests::exec(u"insert into cadfornec (codfornec, fornecedor, fantasia, cgc) values "
                u"(12, 'DISTRIBUIDORA SUL LTDA', 'SUL', '11.222.333/0001-44'), "
                u"(99, 'NOSSA LOJA LTDA', 'LOJA', '00.000.000/0001-00')"_s);
    tests::exec(u"insert into cadcfop (cfop, Descricao, tipo) values (1917, 'RETORNO DE CONSIGNACAO', 'E')"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, uf, cnpj) values "
                u"(10, 'JOSE DAS COUVES LTDA', 'SP', '12.345.678/0001-90')"_s);
    tests::exec(u"insert into cadfunc (codfunc, nome) values (7, 'MARIA CONTADORA')"_s);
    tests::exec(u"insert into cadprod (codprod, descricao, und, revenda, materiaprima, qtestoque, quota, custocont) "
                u"values (1, 'ANEL', 'UN', 'S', 'N', 0, 10, 5), (2, 'BRINCO', 'UN', 'S', 'N', 0, 20, 5), "
                u"(10, 'MESA', 'UN', 'S', 'N', 0, 0, 0), (20, 'TAMPO', 'UN', 'S', 'I', 0, 5, 0), "
                u"(30, 'MADEIRA', 'M2', 'S', 'S', 0, 100, 2), (40, 'CONSERTO', 'UN', 'N', 'N', 0, 0, 0)"_s);
    tests::exec(u"insert into inventario (codinvent, dtinvent, atualizado) values (1, '2025-12-31', 'S')"_s);
    tests::exec(u"insert into inventarioitens (codinvent, codprod, qt) values (1, 1, 10), (1, 2, 20), (1, 20, 5), "
                u"(1, 30, 100)"_s);
    tests::exec(u"insert into cadmaterial (codprod, codprodi, qt) values (10, 20, 1)"_s);
    tests::exec(u"insert into cadmaterialprodi (codprodi, codmateriaprima, qt) values (20, 30, 0.5)"_s);
    tests::exec(u"insert into cadlote (codlote, lote, datalote) values (1, 'CARGA NORTE', '2026-03-16'), "
                u"(2, 'CARGA SUL', '2026-03-16')"_s);
    tests::exec(u"insert into pedido (numped, codcli, lote, vlliquido) values (100, 10, 1, 500), (101, 10, 2, 500)"_s);
    tests::exec(u"insert into pedidoitens (numped, codprod, qt, lote) values (100, 10, 10, 1), (101, 10, 10, 2)"_s);
    CurrentLogin = u"JOAO"_s;
    CurrentUserCode = u"1"_s;

    const auto &family = inventory::physicalCounts();
    const qint64 count = inventory::openCount(family, QDate(2026, 3, 1));
    for (const auto &[codprod, qt] : {std::pair{1, 5.0}, std::pair{2, 20.0}, std::pair{20, 5.0}, std::pair{30, 100.0}})
        QCOMPARE(inventory::addLine(family, count, codprod, qt, 7), inventory::Line::Inserted);
    QCOMPARE(inventory::applyPhysical(count, false), inventory::Applied::Applied);
}

double number(const QString &sql, const QVariantList &values = {})
{
    return tests::scalar(sql, values).toDouble();
}

// What the documents kept for a product account for: its movement rows, its
// raw-material history, what production orders finished put in, the lines of
// the production sheets that moved the physical stock, less the lines of the
// valid "nota a negociar" invoices, which took it, and the used goods a
// billing netted and put back (resale products).
double accounted(int codprod)
{
    return number(u"select (select ifnull(sum("_s + stock::signedQuantitySql()
                      + u"), 0) from extratoitens where codprod = :p) "
                        "+ (select ifnull(sum(qtde), 0) from extratomp where codmateria = :p) "
                        "+ (select ifnull(sum(qt), 0) from movitens where codprod = :p) "
                        "+ (select ifnull(sum(i.qt), 0) from producaoitens i join producao s "
                        "   on s.codproducao = i.codproducao where s.EstoqueFisico = 'S' and i.codprod = :p) "
                        "- (select ifnull(sum(i.qtsaida), 0) from nfsaidasitens i join nfsaidas n "
                        "   on n.numtranssaida = i.numtranssaida "
                        "   where n.EstoqueFisico = 'S' and n.dtcancel is null and i.codprod = :p) "
                        "+ (select ifnull(sum(u.Qt), 0) from pedidousadoitens u join pedidotroca t "
                        "   on t.NumPedUsado = u.NumPedUsado join cadprod p on p.codprod = u.CodProd "
                        "   where t.dtprocessamento is not null and p.revenda = 'S' and u.CodProd = :p)"_s
                          .replace(u":p"_s, QString::number(codprod)));
}

QString figures()
{
    return tests::scalar(u"select group_concat(concat(codprod, ':', qtestoque + 0, '/', quota + 0) "
                         u"order by codprod separator ' ') from cadprod"_s)
        .toString();
}

// The line's cell typed as the clerk types it in the grid.
void typeCell(platform::DBGrid *grid, const QString &column, const QString &text)
{
    const int c = gridFieldColumn(grid, column);
    QVERIFY2(c >= 0, qPrintable(column));
    QVERIFY(grid->model()->setData(grid->model()->index(0, c), text));
}

// What the steps of one sequence share: the entry open on the typing window,
// the last invoice issued.
struct Desk
{
    std::unique_ptr<TfrmEntMercadoria> typing;
    qint64 entry = 0;
    qint64 invoice = 0;
    QHash<int, qint64> orders; // production order of each lot

    void typeLine(const QString &codprod, const QString &qt, const QString &price)
    {
        typing->edtCodProd->setText(codprod);
        typing->edtCodProdExit();
        typing->edtQt->setText(qt);
        typing->edtPrUnit->setText(price);
        typing->btnAdicionaItem->click();
    }

    void editNote(const QList<std::pair<QString, QString>> &cells)
    {
        TfrmEdicaoNFSaida w;
        w.prepare(ChosenInvoice{tests::scalar(u"select numnota from nfsaidas where numtranssaida = ?"_s, {invoice})
                                    .toLongLong(),
                                10, invoice});
        for (const auto &[column, text] : cells)
            typeCell(w.grdItens, column, text);
        w.btnSairClick();
    }

    qint64 typedOrder(int codprod, double qt)
    {
        const qint64 numped = invoicing::typedorder::create(10);
        invoicing::typedorder::addLine(numped, 10,
                                       {codprod, qt, platform::Money(10), platform::Money(10) * qt});
        return numped;
    }

    void step(const QString &name)
    {
        if (name == u"digita_4") {
            // Purchase (AB) of supplier 12, number 900, typed on this workstation.
            typing = std::make_unique<TfrmEntMercadoria>();
            typing->btnNovo->click();
            type(typing->edtCodFornec, u"12"_s);
            typing->edtCodFornecExit();
            type(typing->edtNumNota, u"900"_s);
            typing->edtNumNotaExit();
            type(typing->edtSerie, u"1"_s);
            // The type chosen is written at once, with the header as typed so far.
            typing->rgTipo->setItemIndex(2);
            Q_EMIT typing->rgTipo->itemClicked(2);
            entry = typing->TransactionNumber();
            typeLine(u"1"_s, u"4"_s, u"7"_s);
        } else if (name == u"digita_6") {
            typeLine(u"1"_s, u"6"_s, u"9"_s);
        } else if (name == u"salva_sem_atualizar") {
            tests::dialogs().answer(Button::Yes);
            tests::dialogs().answer(Button::No);
            typing->btnSalvar->click();
        } else if (name == u"cancela_digitacao") {
            tests::dialogs().answer(Button::Yes);
            typing->btnCancelar->click();
        } else if (name == u"atualiza_outra_estacao") {
            // Another clerk updates the stock of the entry when it is offered.
            TfrmAtualizaNFEntrada other;
            if (other.qryNotas->Locate(u"numtransent"_s, entry)) {
                other.DBGrid1DblClick();
                tests::dialogs().answer(Button::Yes);
                tests::dialogs().answer(Button::Ok);
                other.btnAtualizaEstoque->click();
            }
        } else if (name == u"cancela_entrada") {
            QCOMPARE(receipt::cancel(entry), receipt::Cancelled::Cancelled);
        } else if (name == u"outras_5000") {
            invoice = invoicing::typed::build(typedOrder(2, 3), 10, invoicing::typed::Kind::Outras, u"5000"_s)
                          .numtranssaida;
        } else if (name == u"negociar_3") {
            invoice = invoicing::negotiated::build({typedOrder(1, 3), 10, true, false}).numtranssaida;
        } else if (name == u"retorno_da_negociada") {
            // The goods of the "nota a negociar" come back: the entry of its
            // return, saved with its stock update, which writes the company's
            // own entry invoice.
            typing = std::make_unique<TfrmEntMercadoria>();
            typing->btnNovo->click();
            type(typing->edtCFOP, u"1917"_s);
            typing->edtCFOPExit();
            tests::dialogs().answer(Button::Ok);
            typing->rgTipo->setItemIndex(3);
            Q_EMIT typing->rgTipo->itemClicked(3);
            type(typing->edtNumNotaNegociar,
                 tests::scalar(u"select numnota from nfsaidas where numtranssaida = ?"_s, {invoice}).toString());
            typing->edtNumNotaNegociarExit();
            QCOMPARE(typing->SaleToNegotiate().toLongLong(), invoice);
            typeLine(u"1"_s, u"3"_s, u"10"_s);
            tests::dialogs().answer(Button::Yes);
            tests::dialogs().answer(Button::Yes);
            tests::dialogs().answer(Button::Ok);
            typing->btnSalvar->click();
        } else if (name == u"edita_para_5") {
            editNote({{u"qtsaida"_s, u"5"_s}});
        } else if (name == u"troca_para_2") {
            editNote({{u"codprod"_s, u"2"_s}, {u"qtsaida"_s, u"4"_s}});
        } else if (name == u"cancela_nota") {
            QCOMPARE(invoicing::cancellation::cancel(invoice), invoicing::cancellation::Outcome::Cancelled);
        } else if (name == u"pedido_3") {
            // Three rings and a repair sold to customer 10, the order saved.
            tests::exec(u"insert into pedido (numped, codcli, dtpedido, vlliquido, Estatistica, status, tipopedido) "
                        u"values (200, 10, '2026-03-16', 35, 'S', 'V', 'V')"_s);
            tests::exec(u"insert into pedidoitens (numped, codcli, codprod, qt, punit, vlliq) "
                        u"values (200, 10, 1, 3, 10, 30), (200, 10, 40, 1, 5, 5)"_s);
            if (tests::scalar(u"select VerEstoque from cadparametos"_s).toString() == u"S"_s) {
                platform::Transaction transaction;
                stock::settleOrder(200, 10);
                transaction.commit();
            }
        } else if (name == u"troca_no_pedido") {
            // The order reloaded on the sales order screen, its rings' line
            // launched as an exchange (the goods come back) and the order
            // saved again.
            platform::Transaction transaction;
            tests::exec(u"update pedidoitens set qt = qt * (-1), punit = punit * (-1), vlliq = vlliq * (-1) "
                        u"where numped = 200 and codprod = 1"_s);
            ordersave::settleStock(200, 10, tests::scalar(u"select VerEstoque from cadparametos"_s) == u"S"_s);
            transaction.commit();
        } else if (name == u"venda_3") {
            // The order above, billed at the cash desk.
            step(u"pedido_3"_s);
            QCOMPARE(finance::cashdesk::billOrder(200), finance::cashdesk::BillingOutcome::Billed);
        } else if (name == u"estoque_na_venda") {
            // From now on the sales order's Save lowers the stock, not the billing.
            tests::exec(u"update cadparametos set VerEstoque = 'S'"_s);
        } else if (name == u"nota_da_venda") {
            invoice = invoicing::fromorder::generate(200, true).numtranssaida;
        } else if (name == u"retira_venda_com_nota") {
            QCOMPARE(ordercancellation::cancelOrder(200, true), ordercancellation::Outcome::Withdrawn);
        } else if (name == u"entrada_1102") {
            // An invoice of the company's own bringing three earrings in.
            invoice = invoicing::typed::build(typedOrder(2, 3), 10, invoicing::typed::Kind::Outras, u"1102"_s)
                          .numtranssaida;
        } else if (name == u"usado_na_venda") {
            // A used order of the customer (an earring), from outside, netted
            // by the billing of the next sale, which puts it on the shelf.
            tests::exec(u"insert into pedidotroca (codcli, NumPedUsado, valor) values (10, 900, 5)"_s);
            tests::exec(u"insert into pedidousadoitens (NumPedUsado, CodProd, Qt) values (900, 2, 1)"_s);
        } else if (name == u"fatura_de_novo") {
            QCOMPARE(finance::cashdesk::billOrder(200), finance::cashdesk::BillingOutcome::Billed);
        } else if (name == u"estorna_venda") {
            QCOMPARE(finance::cashdesk::reverseBilling(200), finance::cashdesk::ReversalOutcome::Reversed);
        } else if (name == u"troca_2") {
            // Two of the rings taken back by an exchange of the sale.
            const qint64 codtroca = goodsreturn::open();
            const qint64 coditem = tests::scalar(u"select coditem from pedidoitens where numped = 200 and codprod = 1"_s).toLongLong();
            QCOMPARE(goodsreturn::exchangeLine({codtroca, coditem, 2}), goodsreturn::Refusal::None);
            QCOMPARE(goodsreturn::saveExchange(codtroca, 200), goodsreturn::SaveResult::Saved);
        } else if (name == u"garantia_1") {
            // A warranty return records a ring and moves nothing.
            const qint64 codtroca = goodsreturn::open();
            const qint64 coditem = tests::scalar(u"select coditem from pedidoitens where numped = 200 and codprod = 1"_s).toLongLong();
            QCOMPARE(goodsreturn::warrantyLine({codtroca, coditem, 1}), goodsreturn::Refusal::None);
        } else if (name == u"cancela_venda") {
            QCOMPARE(ordercancellation::cancelOrder(200, false), ordercancellation::Outcome::Deleted);
        } else if (name.startsWith(u"lote_")) {
            const int lot = name.mid(5).toInt();
            const production::GenerationResult generated = production::generateOrder(lot, true);
            QCOMPARE(generated.outcome, production::Generation::Generated);
            orders.insert(lot, generated.codos);
        } else if (name.startsWith(u"inicia_")) {
            QCOMPARE(production::startOrder(orders.value(name.mid(7).toInt())), production::Step::Done);
        } else if (name.startsWith(u"finaliza_")) {
            QCOMPARE(production::finishOrder(orders.value(name.mid(9).toInt())), production::Step::Done);
        } else {
            QFAIL(qPrintable(u"passo desconhecido: "_s + name));
        }
        tests::dialogs().take();
    }
};

} // namespace

class TestSequenciasEstoque : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        CurrentLogin.clear();
        CurrentUserCode.clear();
        tests::TestCase::cleanup();
    }
    void invariant_data();
    void invariant();
};

void TestSequenciasEstoque::invariant_data()
{
    QTest::addColumn<QStringList>("steps");
    // Physical/fiscal stock of every product at the end.
    QTest::addColumn<QString>("stock");

    const auto steps = [](const char *text) { return QString::fromLatin1(text).split(u' '); };
    const QString opening = u"1:5/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0"_s;
    // An entry being typed is not the later update's: only once saved with all
    // its lines, which both figures then take, and its cancellation gives back.
    QTest::newRow("entrada_digitada_e_atualizada_depois")
        << steps("digita_4 atualiza_outra_estacao digita_6 salva_sem_atualizar atualiza_outra_estacao")
        << u"1:15/20 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0"_s;
    QTest::newRow("entrada_digitada_atualizada_e_cancelada")
        << steps("digita_4 atualiza_outra_estacao digita_6 salva_sem_atualizar atualiza_outra_estacao "
                 "cancela_entrada")
        << opening;
    QTest::newRow("entrada_cancelada_na_digitacao")
        << steps("digita_4 atualiza_outra_estacao cancela_digitacao") << opening;
    // "Outras" with CFOP 5000 goes out, and its cancellation brings it back once.
    QTest::newRow("outras_cfop_5000") << steps("outras_5000") << u"1:5/10 2:20/17 10:0/0 20:5/5 30:100/100 40:0/0"_s;
    QTest::newRow("outras_cfop_5000_cancelada") << steps("outras_5000 cancela_nota") << opening;
    // A "nota a negociar" edited takes both figures by the difference.
    QTest::newRow("nota_a_negociar_editada")
        << steps("negociar_3 edita_para_5") << u"1:0/5 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0"_s;
    QTest::newRow("nota_a_negociar_editada_e_cancelada") << steps("negociar_3 edita_para_5 cancela_nota") << opening;
    QTest::newRow("nota_a_negociar_trocada_de_produto")
        << steps("negociar_3 troca_para_2") << u"1:5/10 2:16/16 10:0/0 20:5/5 30:100/100 40:0/0"_s;
    // Its goods come back by the entry of their return, which puts them on
    // the shelf, and by the company's own entry invoice, which brings them
    // into the fiscal stock (the entry does not again).
    QTest::newRow("nota_a_negociar_retornada") << steps("negociar_3 retorno_da_negociada") << opening;
    QTest::newRow("nota_a_negociar_trocada_e_cancelada")
        << steps("negociar_3 troca_para_2 cancela_nota") << opening;
    // The five tops assembled serve the first lot only: 5 tops to make for it,
    // 10 for the second; the tops leave the stock when the first starts.
    QTest::newRow("lotes_gerados_antes_de_iniciar")
        << steps("lote_1 lote_2 inicia_1 inicia_2 finaliza_1 finaliza_2")
        << u"1:5/10 2:20/20 10:20/20 20:0/5 30:92.5/100 40:0/0"_s;
    QTest::newRow("lote_iniciado_antes_do_outro")
        << steps("lote_1 inicia_1 lote_2 inicia_2") << u"1:5/10 2:20/20 10:0/0 20:0/5 30:92.5/100 40:0/0"_s;
    // An exchange takes goods of a sale back onto the shelf; a warranty
    // return only records them; the cancellation of the sale gives back what
    // the order still held.
    QTest::newRow("venda_trocada")
        << steps("venda_3 troca_2 garantia_1") << u"1:4/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0"_s;
    QTest::newRow("venda_trocada_e_cancelada") << steps("venda_3 troca_2 cancela_venda") << opening;
    // The used goods of an exchange the billing nets go on the shelf, off it
    // again when the billing is reversed, and back when it is billed again.
    QTest::newRow("usado_abatido_no_faturamento")
        << steps("usado_na_venda venda_3") << u"1:2/10 2:21/20 10:0/0 20:5/5 30:100/100 40:0/0"_s;
    // An entry saved without its stock update has moved neither figure.
    QTest::newRow("entrada_salva_sem_atualizar") << steps("digita_4 digita_6 salva_sem_atualizar") << opening;
    // An invoice of the company's own with an entry CFOP brings its goods
    // into the fiscal stock, and its cancellation takes them out again.
    QTest::newRow("nota_propria_de_entrada")
        << steps("entrada_1102") << u"1:5/10 2:20/23 10:0/0 20:5/5 30:100/100 40:0/0"_s;
    QTest::newRow("nota_propria_de_entrada_cancelada") << steps("entrada_1102 cancela_nota") << opening;
    // While the billing lowers the stock, an order saved and not billed, or
    // billed and reversed, has taken nothing; the service's line never moves it.
    QTest::newRow("pedido_sem_faturar") << steps("pedido_3") << opening;
    QTest::newRow("venda_estornada") << steps("venda_3 estorna_venda") << opening;
    QTest::newRow("venda_estornada_e_cancelada") << steps("venda_3 estorna_venda cancela_venda") << opening;
    // While the Save lowers it, the order has taken its goods once saved, and
    // its billing and the billing's reversal move nothing.
    QTest::newRow("baixa_na_gravacao")
        << steps("estoque_na_venda pedido_3") << u"1:2/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0"_s;
    QTest::newRow("baixa_na_gravacao_faturada_e_estornada")
        << steps("estoque_na_venda pedido_3 fatura_de_novo estorna_venda")
        << u"1:2/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0"_s;
    // A line of the saved order launched as an exchange on its reload: the
    // three rings the Save took come back, with three more; the cancellation
    // gives back what the order's rows still hold.
    QTest::newRow("baixa_na_gravacao_troca_no_pedido_recarregado")
        << steps("estoque_na_venda pedido_3 troca_no_pedido")
        << u"1:8/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0"_s;
    QTest::newRow("baixa_na_gravacao_troca_no_pedido_cancelado")
        << steps("estoque_na_venda pedido_3 troca_no_pedido cancela_venda") << opening;
    // The same on an order the billing lowered: the Save takes the change
    // since the billing as the billing's own rows, which its reversal gives
    // back and billing again takes anew.
    QTest::newRow("faturada_troca_no_pedido_recarregado")
        << steps("venda_3 troca_no_pedido") << u"1:8/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0"_s;
    QTest::newRow("faturada_troca_no_pedido_estornada_e_faturada_de_novo")
        << steps("venda_3 troca_no_pedido estorna_venda fatura_de_novo")
        << u"1:8/10 2:20/20 10:0/0 20:5/5 30:100/100 40:0/0"_s;
    QTest::newRow("faturada_troca_no_pedido_estornada") << steps("venda_3 troca_no_pedido estorna_venda")
                                                         << opening;
    QTest::newRow("baixa_na_gravacao_cancelada") << steps("estoque_na_venda pedido_3 cancela_venda") << opening;
    // An invoiced order exchanged and then withdrawn: it stays, out of the
    // statistics, and gives back what its billing took and its exchange
    // brought back; its invoice keeps the fiscal stock it took.
    QTest::newRow("venda_com_nota_trocada_e_retirada")
        << steps("venda_3 nota_da_venda troca_2 retira_venda_com_nota")
        << u"1:5/7 2:20/20 10:0/0 20:5/5 30:100/100 40:0/-1"_s;
    QTest::newRow("usado_abatido_estornado_e_faturado_de_novo")
        << steps("usado_na_venda venda_3 estorna_venda fatura_de_novo")
        << u"1:2/10 2:21/20 10:0/0 20:5/5 30:100/100 40:0/0"_s;
}

void TestSequenciasEstoque::invariant()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, stock);
    seed();
    if (QTest::currentTestFailed())
        return;
    Desk desk;
    for (const QString &name : std::as_const(steps)) {
        desk.step(name);
        if (QTest::currentTestFailed())
            return;
        for (const int p : kProducts)
            QVERIFY2(qFuzzyCompare(1 + number(u"select qtestoque from cadprod where codprod = ?"_s, {p}),
                                   1 + accounted(p)),
                     qPrintable(u"produto %1 depois de %2: estoque %3, documentos %4"_s.arg(p).arg(
                         name, QString::number(number(u"select qtestoque from cadprod where codprod = ?"_s, {p})),
                         QString::number(accounted(p)))));
        // The rebuilds from the documents find every figure as it is.
        const QString before = figures();
        QVERIFY2(recalculation::rebuildPhysical() == 0 && recalculation::rebuildFiscal() == 0,
                 qPrintable(u"recálculo depois de %1: %2 -> %3"_s.arg(name, before, figures())));
    }
    QCOMPARE(figures(), stock);
}

TARVELO_TEST_MAIN(TestSequenciasEstoque)
#include "tst_sequenciasestoque.moc"
