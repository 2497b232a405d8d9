#pragma once

// The shop the stock sequences run in and the steps they take, each run
// through the code its screens run, with what the documents kept account
// for: the fixed sequences of tst_sequenciasestoque and the random walk of
// tst_passeioestoque share them.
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
#include "sales/entry/tfrmedicaopedidovenda.h"
#include "sales/entry/tfrmvendadeprodutos.h"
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

namespace stocksequence {

using platform::Button;
using namespace Qt::StringLiterals;

// The products of the shop: 40 is a service, 50 a fixed asset; neither is
// for resale, so no sale or receipt moves its stock.
const QList<int> kProducts{1, 2, 10, 20, 30, 40, 50};

// A shop that buys rings (1) and earrings (2) from supplier 12 and sells to
// customer 10, and makes tables (10) of a top (20) each, a top of 0,5 of wood
// (30); repairs (40) are a service and counters (50) a fixed asset ('I'),
// neither for resale, though the receipt takes a fixed asset. The physical stock opens
// by an applied count (so that the rebuild finds it among the documents):
// rings 5, earrings 20, tops 5 already assembled, wood 100; the fiscal stock
// by last year's applied conference count: rings 10, earrings 20, tops 5,
// wood 100. Lot 1 and lot 2 each hold an order of 10 tables.
inline void seed()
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
                u"cfop_venda_fora_estado = '6102', contavale = 51"_s);
    tests::exec(u"insert into cadcontagerencial (codconta, descricao) values (50, 'COMPRA DE MERCADORIAS'), "
                u"(51, 'VALES'), (60, 'TROCAS')"_s);
    tests::exec(u"insert into cadfornec (codfornec, fornecedor, fantasia, cgc) values "
                u"(12, 'DISTRIBUIDORA SUL LTDA', 'SUL', '11.222.333/0001-44'), "
                u"(99, 'NOSSA LOJA LTDA', 'LOJA', '00.000.000/0001-00')"_s);
    tests::exec(u"insert into cadcfop (cfop, Descricao, tipo) values (1917, 'RETORNO DE CONSIGNACAO', 'E')"_s);
    // Customer 1, the walk-in buyer every company starts with, holds a
    // supplier return until its supplier is typed.
    tests::exec(u"insert into cadcliente (codcli, cliente, uf, cnpj) values (1, 'CONSUMIDOR', null, null), "
                u"(10, 'JOSE DAS COUVES LTDA', 'SP', '12.345.678/0001-90')"_s);
    tests::exec(u"insert into cadfunc (codfunc, nome) values (7, 'MARIA CONTADORA')"_s);
    tests::exec(u"insert into cadprod (codprod, descricao, und, revenda, materiaprima, qtestoque, quota, custocont) "
                u"values (1, 'ANEL', 'UN', 'S', 'N', 0, 10, 5), (2, 'BRINCO', 'UN', 'S', 'N', 0, 20, 5), "
                u"(10, 'MESA', 'UN', 'S', 'N', 0, 0, 0), (20, 'TAMPO', 'UN', 'S', 'I', 0, 5, 0), "
                u"(30, 'MADEIRA', 'M2', 'S', 'S', 0, 100, 2), (40, 'CONSERTO', 'UN', 'N', 'N', 0, 0, 0), "
                u"(50, 'BALCAO', 'UN', 'I', 'N', 0, 0, 0)"_s);
    tests::exec(u"insert into inventario (codinvent, dtinvent, atualizado) values (1, '2025-12-31', 'S')"_s);
    tests::exec(u"insert into inventarioitens (codinvent, codprod, qt) values (1, 1, 10), (1, 2, 20), (1, 20, 5), "
                u"(1, 30, 100)"_s);
    tests::exec(u"insert into cadmaterial (codprod, codprodi, qt) values (10, 20, 1)"_s);
    tests::exec(u"insert into cadmaterialprodi (codprodi, codmateriaprima, qt) values (20, 30, 0.5)"_s);
    tests::exec(u"insert into cadlote (codlote, lote, datalote) values (1, 'CARGA NORTE', '2026-03-16'), "
                u"(2, 'CARGA SUL', '2026-03-16')"_s);
    tests::exec(u"insert into pedido (numped, codcli, lote, vlliquido, Estatistica) values (100, 10, 1, 500, 'S'), "
                u"(101, 10, 2, 500, 'S')"_s);
    tests::exec(u"insert into pedidoitens (numped, codprod, qt, lote) values (100, 10, 10, 1), (101, 10, 10, 2)"_s);
    CurrentLogin = u"JOAO"_s;
    CurrentUserCode = u"1"_s;
    CurrentCashAccount = u"1"_s;
    tests::registered(tests::Register::CashBox, {1});

    const auto &family = inventory::physicalCounts();
    const qint64 count = inventory::openCount(family, QDate(2026, 3, 1));
    for (const auto &[codprod, qt] : {std::pair{1, 5.0}, std::pair{2, 20.0}, std::pair{20, 5.0}, std::pair{30, 100.0}})
        QCOMPARE(inventory::addLine(family, count, codprod, qt, 7), inventory::Line::Inserted);
    QCOMPARE(inventory::applyPhysical(count, false), inventory::Applied::Applied);
}

inline double number(const QString &sql, const QVariantList &values = {})
{
    return tests::scalar(sql, values).toDouble();
}

// What the documents kept for a product account for: its movement rows, its
// raw-material history, what production orders finished put in, the lines of
// the production sheets that moved the physical stock, less the lines of the
// valid "nota a negociar" invoices, which took it, and the used goods a
// billing netted and put back. Sales, receipts, returns, "nota a negociar"
// invoices and used goods move resale products only: a product not for
// resale keeps their rows beside a stock they left alone, each row and line
// saying whether it moved the stock; the counts' rows always did.
inline double accounted(int codprod)
{
    return number(u"select (select ifnull(sum("_s + stock::signedQuantitySql()
                      + u"), 0) from extratoitens where codprod = :p "
                        "   and (tipo in ('EI', 'SI') or MovEstoque = 'S')) "
                        "+ (select ifnull(sum(qtde), 0) from extratomp where codmateria = :p) "
                        "+ (select ifnull(sum(qt), 0) from movitens where codprod = :p) "
                        "+ (select ifnull(sum(i.qt), 0) from producaoitens i join producao s "
                        "   on s.codproducao = i.codproducao where s.EstoqueFisico = 'S' and i.codprod = :p) "
                        "- (select ifnull(sum(i.qtsaida), 0) from nfsaidasitens i join nfsaidas n "
                        "   on n.numtranssaida = i.numtranssaida "
                        "   join cadprod p on p.codprod = i.codprod "
                        "   where n.EstoqueFisico = 'S' and n.dtcancel is null and i.MovEstoque = 'S' "
                        "   and i.codprod = :p) "
                        "+ (select ifnull(sum(u.Qt), 0) from pedidousadoitens u join pedidotroca t "
                        "   on t.NumPedUsado = u.NumPedUsado join cadprod p on p.codprod = u.CodProd "
                        "   where t.dtprocessamento is not null and u.MovEstoque = 'S' and u.CodProd = :p)"_s
                          .replace(u":p"_s, QString::number(codprod)));
}

// Orders whose own rows (their Saves', billings', the order edit's, their
// exchanges') hold a resale product outside what their lines allow. Above:
// taken more than the lines hold less what saved exchanges of those lines
// gave back, so the stock went down more than once for goods the customer got
// once. Below: given back more than they took, beyond what a line launched
// with a negative quantity and the order's saved exchanges (of any line,
// also one taken off since) gave back, so goods the order never took came
// onto the shelf. Each as "pedido N produto P: rows > most" or "< least";
// empty when every order is within both.
inline QString ordersOutOfBounds()
{
    return tests::scalar(uR"(
select group_concat(concat('pedido ', b.numped, ' produto ', b.codprod, ': ', b.taken + 0,
                           if(b.taken > b.most, ' > ', ' < '), if(b.taken > b.most, b.most, b.least) + 0)
                    order by b.numped, b.codprod separator ', ')
from (select r.numped, r.codprod, r.taken,
             ifnull(l.qt, 0) - ifnull(x.qt, 0) most,
             least(ifnull(l.qt, 0), 0) - ifnull(a.qt, 0) least
      from (select numped, codprod, sum(qt) taken from extratoitens
            where tipo in ('PN', 'EN', 'SP') group by numped, codprod) r
      join cadprod p on p.codprod = r.codprod and p.revenda = 'S'
      left join (select numped, codprod, sum(qt) qt from pedidoitens group by numped, codprod) l
             on l.numped = r.numped and l.codprod = r.codprod
      left join (select t.NumPed numped, i.CodProd codprod, sum(i.Qtde) qt from trocaitens i
                 join troca t on t.CodTroca = i.CodTroca and t.NumPed = i.NumPed
                 join pedidoitens o on o.coditem = i.CodItem and o.numped = i.NumPed
                 group by t.NumPed, i.CodProd) x on x.numped = r.numped and x.codprod = r.codprod
      left join (select t.NumPed numped, i.CodProd codprod, sum(i.Qtde) qt from trocaitens i
                 join troca t on t.CodTroca = i.CodTroca
                 group by t.NumPed, i.CodProd) a on a.numped = r.numped and a.codprod = r.codprod) b
where b.taken > b.most + 0.00005 or b.taken < b.least - 0.00005)"_s)
        .toString();
}

// The resale products whose rows on the order (its Saves', billing's, the
// order edit's, its exchanges') do not stand at its lines less what its
// saved exchanges of those lines gave back, each as "P: rows/lines"; empty
// when the order holds exactly what its lines say.
inline QString linesNotHeld(qint64 numped)
{
    return tests::scalar(uR"(
select group_concat(concat(b.codprod, ': ', b.taken + 0, '/', b.held + 0) order by b.codprod separator ', ')
from (select p.codprod, ifnull(r.qt, 0) taken, ifnull(l.qt, 0) - ifnull(x.qt, 0) held
      from cadprod p
      left join (select codprod, sum(qt) qt from extratoitens
                 where numped = :n and tipo in ('PN', 'EN', 'SP') group by codprod) r on r.codprod = p.codprod
      left join (select codprod, sum(qt) qt from pedidoitens where numped = :n group by codprod) l
             on l.codprod = p.codprod
      left join (select i.CodProd codprod, sum(i.Qtde) qt from trocaitens i
                 join troca t on t.CodTroca = i.CodTroca and t.NumPed = i.NumPed
                 join pedidoitens o on o.coditem = i.CodItem and o.numped = i.NumPed
                 where i.NumPed = :n
                 group by i.CodProd) x on x.codprod = p.codprod
      where p.revenda = 'S' and (r.codprod is not null or l.codprod is not null)) b
where abs(b.taken - b.held) > 0.00005)"_s.replace(u":n"_s, QString::number(numped)))
        .toString();
}

inline QString figures()
{
    return tests::scalar(u"select group_concat(concat(codprod, ':', qtestoque + 0, '/', quota + 0) "
                         u"order by codprod separator ' ') from cadprod"_s)
        .toString();
}

// The line's cell typed as the clerk types it in the grid.
inline void typeCell(platform::DBGrid *grid, const QString &column, const QString &text)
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
    qint64 sale = 200; // the sales order the order steps work on
    QHash<int, qint64> orders; // production order of each lot

    // A new entry of supplier 12 on the typing window, of the type at `tipo`
    // of "Tipo:" (2, a purchase: both figures).
    void openEntry(const QString &numnota, int tipo = 2)
    {
        typing = std::make_unique<TfrmEntMercadoria>();
        typing->btnNovo->click();
        type(typing->edtCodFornec, u"12"_s);
        typing->edtCodFornecExit();
        type(typing->edtNumNota, numnota);
        typing->edtNumNotaExit();
        type(typing->edtSerie, u"1"_s);
        // The type chosen is written at once, with the header as typed so far.
        typing->rgTipo->setItemIndex(tipo);
        Q_EMIT typing->rgTipo->itemClicked(tipo);
        entry = typing->TransactionNumber();
    }

    // "Salvar" on the entry typed, with its stock update or without.
    void saveEntry(bool update)
    {
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(update ? Button::Yes : Button::No);
        if (update)
            tests::dialogs().answer(Button::Ok);
        typing->btnSalvar->click();
    }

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

    // The entry of the return of the last "nota a negociar": `qt` of the
    // product come back, its stock updated at its Save or left for later.
    void returnNegotiated(const QString &codprod, const QString &qt, bool update)
    {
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
        entry = typing->TransactionNumber();
        typeLine(codprod, qt, u"10"_s);
        saveEntry(update);
    }

    // An order of customer 10 with its lines, saved as the sales order
    // screen saves it: the Save lowers the stock while the stock option says so.
    static void saveOrder(qint64 numped, const QList<std::pair<int, double>> &lines)
    {
        tests::exec(u"insert into pedido (numped, codcli, dtpedido, vlliquido, Estatistica, status, tipopedido) "
                    u"values (?, 10, '2026-03-16', 0, 'S', 'V', 'V')"_s,
                    {numped});
        for (const auto &[codprod, qt] : lines)
            tests::exec(u"insert into pedidoitens (numped, codcli, codprod, qt, punit, vlliq) "
                        u"values (?, 10, ?, ?, 10, ?)"_s,
                        {numped, codprod, qt, qt * 10});
        tests::exec(u"update pedido set vlliquido = (select sum(vlliq) from pedidoitens where numped = ?) "
                    u"where numped = ?"_s,
                    {numped, numped});
        saveAgain(numped);
    }

    // The order reloaded and saved again: the Save's stock step.
    static void saveAgain(qint64 numped)
    {
        platform::Transaction transaction;
        ordersave::settleStock(numped, 10, tests::scalar(u"select VerEstoque from cadparametos"_s) == u"S"_s);
        transaction.commit();
    }

    // `qt` of the order's line of a product taken back by an exchange.
    static void exchange(qint64 numped, int codprod, double qt)
    {
        const qint64 codtroca = goodsreturn::open();
        const qint64 coditem =
            tests::scalar(u"select coditem from pedidoitens where numped = ? and codprod = ?"_s, {numped, codprod})
                .toLongLong();
        QCOMPARE(goodsreturn::exchangeLine({codtroca, coditem, qt}), goodsreturn::Refusal::None);
        QCOMPARE(goodsreturn::saveExchange(codtroca, {platform::sql::RowAsRead::byKey(u"pedido"_s, u"numped"_s, numped), {}}), goodsreturn::SaveResult::Saved);
    }

    // The order edit window puts a line of `qt` of the product into the
    // order, at a price above its cost, and is left by "Sair" without a Save.
    static void editInsert(qint64 numped, qint64 codcli, int codprod, int qt)
    {
        TfrmEdicaoPedidoVenda w;
        w.prepare(ChosenOrder{numped, codcli});
        w.btnAlterar->click();
        type(w.edtCodProd, QString::number(codprod));
        w.edtCodProdExit();
        type(w.edtQt, QString::number(qt));
        w.edtQtExit();
        type(w.edtVlUnit, u"100"_s);
        w.edtVlUnitExit();
        if (tests::scalar(u"select VerEstoque from cadparametos"_s).toString() == u"S"_s
            && number(u"select qtestoque from cadprod where codprod = ?"_s, {codprod}) - qt < 0)
            tests::dialogs().answer(Button::Yes);
        w.btnInserir->click();
        tests::dialogs().take();
        w.btnSairClick();
    }

    // The order edit window takes the line out of the order, and is left by
    // "Sair" without a Save.
    static void editDelete(qint64 numped, qint64 codcli, qint64 coditem)
    {
        TfrmEdicaoPedidoVenda w;
        w.prepare(ChosenOrder{numped, codcli});
        w.btnAlterar->click();
        QVERIFY2(w.qryItensPedido->Locate(u"coditem"_s, coditem), "linha do pedido");
        tests::dialogs().answer(Button::Yes);
        w.ExcluirItem1->trigger();
        tests::dialogs().take();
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
            openEntry(u"900"_s);
            typeLine(u"1"_s, u"4"_s, u"7"_s);
        } else if (name == u"digita_6") {
            typeLine(u"1"_s, u"6"_s, u"9"_s);
        } else if (name == u"salva_sem_atualizar") {
            saveEntry(false);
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
            returnNegotiated(u"1"_s, u"3"_s, true);
        } else if (name == u"retorno_parcial") {
            // One of its three rings comes back, the stock updated at the Save.
            returnNegotiated(u"1"_s, u"1"_s, true);
        } else if (name == u"retorno_parcial_sem_atualizar") {
            returnNegotiated(u"1"_s, u"1"_s, false);
        } else if (name == u"balcao_recebido") {
            // Two counters, a fixed asset, bought from supplier 12 and
            // received with the stock update.
            openEntry(u"901"_s);
            typeLine(u"50"_s, u"2"_s, u"300"_s);
            saveEntry(true);
        } else if (name == u"balcao_vendido") {
            // One of them sold with a ring, and billed.
            saveOrder(201, {{50, 1}, {1, 1}});
            QCOMPARE(finance::cashdesk::billOrder(201), finance::cashdesk::BillingOutcome::Billed);
        } else if (name == u"edita_para_5") {
            editNote({{u"qtsaida"_s, u"5"_s}});
        } else if (name == u"troca_para_2") {
            editNote({{u"codprod"_s, u"2"_s}, {u"qtsaida"_s, u"4"_s}});
        } else if (name == u"cancela_nota") {
            QCOMPARE(invoicing::cancellation::cancel(invoice), invoicing::cancellation::Outcome::Cancelled);
        } else if (name == u"pedido_3") {
            // Three rings and a repair sold to customer 10, the order saved.
            saveOrder(sale, {{1, 3}, {40, 1}});
        } else if (name == u"externa_3" || name == u"aberta_3") {
            // Three rings sold to customer 10 as an external sale on the
            // product sales form: its Save takes them whatever the stock
            // option and bills the order at once. The shop has no borderô
            // species, so the order's pending title has none and the cash
            // desk may reverse its billing. Or the same rings on an internal
            // order of the form kept open: "Deseja encerrar esse pedido?"
            // answered No, so no Save took them, and the order waits at the
            // cash desk with its lines.
            const bool external = name == u"externa_3";
            tests::exec(u"update cadparametos set CodCliConsumidor = 10, ImpLaser = 'N', ImpCupom = 'N', "
                        u"ImpMatricial = 'N'"_s);
            tests::exec(u"delete from cadmoeda where tipo = 'BD'"_s);
            TfrmVendaDeProdutos w;
            tests::dialogs().answer(Button::No); // no commission
            w.btnNovo->click();
            type(w.edtCodCliente, u"10"_s);
            w.edtCodCliExit();
            if (external)
                w.rgTipoPedidoItems->button(1)->click();
            type(w.edtCodProd, u"1"_s);
            w.edtCodProdExit();
            type(w.edtQt, u"3"_s);
            w.edtQtExit();
            type(w.edtVlUnit, u"10"_s);
            type(w.edtdesconto, u"0"_s);
            w.edtdescontoExit();
            w.btnInserir->click();
            tests::dialogs().answer(external ? Button::Yes : Button::No);
            w.btnSalvarClick();
            sale = w.currentOrder();
        } else if (name == u"externo") {
            // The order is an external sale: the edit window moves its lines'
            // stock whatever the stock option.
            tests::exec(u"update pedido set tipopedido = 'E' where numped = ?"_s, {sale});
        } else if (name == u"edicao_insere_anel") {
            editInsert(sale, 10, 1, 1);
        } else if (name == u"edicao_exclui_anel") {
            editDelete(sale, 10,
                       tests::scalar(u"select coditem from pedidoitens where numped = ? and codprod = 1 "
                                     u"order by coditem limit 1"_s,
                                     {sale})
                           .toLongLong());
        } else if (name == u"salva_de_novo") {
            saveAgain(sale);
        } else if (name == u"troca_no_pedido") {
            // The order reloaded on the sales order screen, its rings' line
            // launched as an exchange (the goods come back) and the order
            // saved again.
            platform::Transaction transaction;
            tests::exec(u"update pedidoitens set qt = qt * (-1), punit = punit * (-1), vlliq = vlliq * (-1) "
                        u"where numped = ? and codprod = 1"_s,
                        {sale});
            ordersave::settleStock(sale, 10, tests::scalar(u"select VerEstoque from cadparametos"_s) == u"S"_s);
            transaction.commit();
        } else if (name == u"tira_aneis_e_salva") {
            // The order reloaded on the sales order screen, its rings' line
            // taken out and the order saved again.
            platform::Transaction transaction;
            tests::exec(u"delete from pedidoitens where numped = ? and codprod = 1"_s, {sale});
            ordersave::settleStock(sale, 10, tests::scalar(u"select VerEstoque from cadparametos"_s) == u"S"_s);
            transaction.commit();
        } else if (name == u"venda_3") {
            // The order above, billed at the cash desk.
            step(u"pedido_3"_s);
            QCOMPARE(finance::cashdesk::billOrder(sale), finance::cashdesk::BillingOutcome::Billed);
        } else if (name == u"estoque_na_venda") {
            // From now on the sales order's Save lowers the stock, not the billing.
            tests::exec(u"update cadparametos set VerEstoque = 'S'"_s);
        } else if (name == u"baixa_no_caixa") {
            // From now on the billing lowers it again.
            tests::exec(u"update cadparametos set VerEstoque = 'N'"_s);
        } else if (name == u"nota_da_venda") {
            invoice = invoicing::fromorder::generate(sale, true).numtranssaida;
        } else if (name == u"retira_venda_com_nota") {
            QCOMPARE(ordercancellation::cancelOrder(sale, true), ordercancellation::Outcome::Withdrawn);
        } else if (name == u"retira_venda_com_nota_recusada") {
            QCOMPARE(ordercancellation::cancelOrder(sale, true), ordercancellation::Outcome::Kept);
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
            QCOMPARE(finance::cashdesk::billOrder(sale), finance::cashdesk::BillingOutcome::Billed);
        } else if (name == u"estorna_venda") {
            QCOMPARE(finance::cashdesk::reverseBilling(sale), finance::cashdesk::ReversalOutcome::Reversed);
        } else if (name == u"troca_2") {
            // Two of the rings taken back by an exchange of the sale.
            exchange(sale, 1, 2);
        } else if (name == u"troca_conserto") {
            // The repair taken back by an exchange: a service, it has no stock.
            exchange(sale, 40, 1);
        } else if (name == u"troca_em_digitacao") {
            // Two of the rings typed on an exchange that is never saved: its
            // header stays on order 0 and it moves nothing.
            const qint64 codtroca = goodsreturn::open();
            const qint64 coditem = tests::scalar(u"select coditem from pedidoitens where numped = ? and codprod = 1"_s, {sale})
                                         .toLongLong();
            QCOMPARE(goodsreturn::exchangeLine({codtroca, coditem, 2}), goodsreturn::Refusal::None);
        } else if (name == u"garantia_1") {
            // A warranty return records a ring and moves nothing.
            const qint64 codtroca = goodsreturn::open();
            const qint64 coditem = tests::scalar(u"select coditem from pedidoitens where numped = ? and codprod = 1"_s, {sale})
                                         .toLongLong();
            QCOMPARE(goodsreturn::warrantyLine({codtroca, coditem, 1}), goodsreturn::Refusal::None);
        } else if (name == u"cancela_venda") {
            QCOMPARE(ordercancellation::cancelOrder(sale, false), ordercancellation::Outcome::Deleted);
        } else if (name == u"cancela_venda_recusada") {
            QCOMPARE(ordercancellation::cancelOrder(sale, false), ordercancellation::Outcome::Kept);
        } else if (name.startsWith(u"revenda_")) {
            // The product register turns the product into one for resale, or
            // out of it.
            tests::exec(u"update cadprod set revenda = if(revenda = 'S', 'N', 'S') where codprod = ?"_s,
                        {name.mid(8).toInt()});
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

} // namespace stocksequence
