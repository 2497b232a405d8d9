#include "tests/stock/productionfixture.h"

#include "stock/production/lotprint.h"
#include "stock/production/productionorders.h"
#include "stock/production/tfrmfinalizaos.h"
#include "stock/production/tfrmgeradoros.h"
#include "stock/production/tfrmrelitensmateria.h"
#include "tests/support/paper.h"

#include "platform/numbers/format.h"

#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/print/printjob.h"

#include <QPushButton>

using namespace Qt::StringLiterals;
using platform::Button;
using productionfixture::stockOf;

namespace {

// Lot 1 of the new-model workshop: order 100 with 10 tables, 2 chairs (no
// bill), 1 gift (BRINDE, not for resale, with a bill) and 2 benches (BANCO,
// 3 legs each); order 101 with 5 more tables. Lot 2 holds only chairs.
void seedLot()
{
    productionfixture::seed(u"S"_s, u"S"_s);
    tests::truncate({u"cadlote"_s, u"pedido"_s, u"pedidoitens"_s, u"cados"_s, u"itensos"_s, u"itensosinacabado"_s,
                     u"itensosaproveitados"_s, u"extratomp"_s, u"movitens"_s});
    tests::exec(u"insert into cadprod (codprod, descricao, und, revenda, materiaprima, qtestoque, quota) "
                "values (12, 'BRINDE', 'UN', 'N', 'N', 0, 0), (13, 'BANCO', 'UN', 'S', 'N', 0, 0)"_s);
    tests::exec(u"insert into cadmaterial (codprod, codprodi, qt) values (13, 21, 3), (12, 20, 1)"_s);
    tests::exec(u"insert into cadlote (codlote, lote, datalote) values (1, 'CARGA NORTE', '2026-03-16'), "
                "(2, 'CARGA SUL', '2026-03-16')"_s);
    tests::registered(tests::Register::Customer, {1});
    tests::exec(u"insert into pedido (numped, codcli, lote, vlliquido, Estatistica) values (100, 1, 1, 50, 'S'), "
                "(101, 1, 1, 30, 'S'), (102, 1, 2, 20, 'S')"_s);
    tests::exec(u"insert into pedidoitens (numped, codprod, qt, lote) values (100, 10, 10, 1), (100, 11, 2, 1), "
                "(100, 12, 1, 1), (100, 13, 2, 1), (101, 10, 5, 1), (102, 11, 4, 2)"_s);
}

QString rowsOf(const QString &sql)
{
    return tests::scalar(sql).toString();
}

// Tops sold by an order of the shop's, through the stock writer.
void sellTops(double qt, platform::Connection *connection = nullptr)
{
    stock::move({.codprod = 20, .qt = stock::Quantity::fromDouble(qt), .tipo = stock::PutOnOrder, .numped = 300},
                {.products = stock::Products::Every}, connection);
}

QString rawOf(qint64 codos)
{
    return rowsOf(u"select group_concat(concat(codmateriaprima, ':', qt + 0) order by codmateriaprima) "
                  "from (select codmateriaprima, sum(qt) qt from itensos where codos = %1 "
                  "group by codmateriaprima) r"_s.arg(codos));
}

// Every product's physical stock is its opening figure, the orders' rows and
// what was sold.
int unaccountedProducts()
{
    return tests::scalar(u"select count(*) from cadprod p where p.qtestoque <> "
                         "(case p.codprod when 11 then 3 when 20 then 5 when 30 then 100 when 31 then 1000 "
                         "else 0 end) "
                         "+ (select ifnull(sum(qtde), 0) from extratomp where codmateria = p.codprod) "
                         "+ (select ifnull(sum(qt), 0) from movitens where codprod = p.codprod) "
                         "- (select ifnull(sum(qt), 0) from extratoitens where codprod = p.codprod)"_s)
        .toInt();
}

} // namespace

class TestOrdemProducao : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void generationExplodesTheLot_data();
    void generationExplodesTheLot();
    void lotWithoutNeedGetsNoOrder();
    void startAndFinishMoveTheStockOnce();
    void assembledPiecesUsedOnce_data();
    void assembledPiecesUsedOnce();
    void piecesGoneBeforeTheStartAreMade_data();
    void piecesGoneBeforeTheStartAreMade();
    void startReadsThePiecesUnderLock();
    void generatorStartsAndTheFinishingWindowEnds();
    void generatedFromTheLotAsListed_data();
    void generatedFromTheLotAsListed();
    void lotPrintBreaksAfterLine63();
};

void TestOrdemProducao::cleanup()
{
    productionfixture::clear();
    tests::TestCase::cleanup();
}

// 15 tables need 15 tops and 60 legs, 2 benches 6 more legs (a row of their
// own); wood 15 x 0,5 + 66 x 0,25 = 24, screws 66 x 2 = 132. With 6 legs
// already assembled, only 60 legs need their raw materials.
void TestOrdemProducao::generationExplodesTheLot_data()
{
    QTest::addColumn<bool>("useAssembled");
    QTest::addColumn<QString>("raw");
    QTest::newRow("sem aproveitar") << false << u"30:24,31:132"_s;
    QTest::newRow("aproveitando os pes montados") << true << u"30:22.5,31:120"_s;
}

void TestOrdemProducao::generationExplodesTheLot()
{
    QFETCH(bool, useAssembled);
    seedLot();
    productionfixture::openingStock(21, 6);
    QVERIFY(production::lotHasUnfinishedNeed(1));
    const production::GenerationResult result = production::generateOrder(1, useAssembled);
    QCOMPARE(result.outcome, production::Generation::Generated);
    QCOMPARE(rowsOf(u"select concat_ws('|', lote, data, qtpedidos, vlliquido, codusur, usuario, hora, status) "
                    "from cados"_s),
             u"1|2026-03-16|2|80|1|JOAO|10:30:00|A"_s);
    QCOMPARE(tests::scalar(u"select codos from cadlote where codlote = 1"_s).toLongLong(), result.codos);
    QCOMPARE(rowsOf(u"select group_concat(concat(codprodi, ':', qt + 0) order by qt desc) from itensosinacabado"_s),
             u"21:60,20:15,21:6"_s);
    QTEST(rowsOf(u"select group_concat(concat(codmateriaprima, ':', qt + 0) order by codmateriaprima) from itensos"_s),
          "raw");
    // The lot has its order: a second generation writes nothing.
    QCOMPARE(production::generateOrder(1, useAssembled).outcome, production::Generation::AlreadyGenerated);
    QCOMPARE(tests::scalar(u"select count(*) from cados"_s).toInt(), 1);
}

void TestOrdemProducao::lotWithoutNeedGetsNoOrder()
{
    seedLot();
    QVERIFY(!production::lotHasUnfinishedNeed(2));
    QCOMPARE(production::generateOrder(2, false).outcome, production::Generation::NoUnfinished);
    // Legs without raw materials: the tables' and benches' need ends there.
    tests::exec(u"delete from cadmaterialprodi"_s);
    QCOMPARE(production::generateOrder(1, false).outcome, production::Generation::NoRawMaterial);
    QCOMPARE(tests::scalar(u"select count(*) from cados"_s).toInt(), 0);
    QCOMPARE(tests::scalar(u"select count(*) from itensosinacabado"_s).toInt(), 0);
    QVERIFY(tests::scalar(u"select codos from cadlote where codlote = 1"_s).isNull());
}

// The start takes the raw materials out of the physical stock with their
// 'PR' rows; the finish puts every product of the lot's lines as they are
// then (a line added after the generation included, the gift not for resale
// too) into both figures with their 'OS' rows. Neither runs twice.
void TestOrdemProducao::startAndFinishMoveTheStockOnce()
{
    seedLot();
    const qint64 codos = production::generateOrder(1, false).codos;
    QCOMPARE(production::finishOrder(codos), production::Step::WrongState);
    QCOMPARE(production::startOrder(codos), production::Step::Done);
    QCOMPARE(production::startOrder(codos), production::Step::WrongState);
    QCOMPARE(stockOf(30), u"76|100|2"_s);
    QCOMPARE(stockOf(31), u"868|1000|0.1"_s);
    QCOMPARE(rowsOf(u"select group_concat(concat_ws('|', codmateria, qtde + 0, tipomov, lote, usuario, motivo, dtmov, "
                    "hrmov) order by numtransmp) from extratomp"_s),
             u"30|-24|PR|1|JOAO|PRODUÇÃO COMUM DE PRODUTO INACABADO|2026-03-16|10:30:00,"
             "31|-132|PR|1|JOAO|PRODUÇÃO COMUM DE PRODUTO INACABADO|2026-03-16|10:30:00"_s);
    QCOMPARE(rowsOf(u"select concat_ws('|', status, usuarioinicio, dtinicio, horainicio) from cados"_s),
             u"P|JOAO|2026-03-16|10:30:00"_s);

    tests::exec(u"insert into pedidoitens (numped, codprod, qt, lote) values (101, 11, 1, 1)"_s);
    QCOMPARE(production::finishOrder(codos), production::Step::Done);
    QCOMPARE(production::finishOrder(codos), production::Step::WrongState);
    QCOMPARE(stockOf(10), u"15|15|0"_s);
    QCOMPARE(stockOf(11), u"6|6|7"_s);
    QCOMPARE(stockOf(12), u"1|1|0"_s);
    QCOMPARE(stockOf(13), u"2|2|0"_s);
    QCOMPARE(rowsOf(u"select group_concat(concat_ws('|', codprod, qt + 0, tipo, codos) order by codprod) "
                    "from movitens"_s),
             u"10|15|OS|%1,11|3|OS|%1,12|1|OS|%1,13|2|OS|%1"_s.arg(codos));
    QCOMPARE(rowsOf(u"select concat_ws('|', status, usuariofim, dtfim, horafim) from cados"_s),
             u"F|JOAO|2026-03-16|10:30:00"_s);
    // Every product's physical stock is its opening figure and the orders' rows.
    QCOMPARE(tests::scalar(u"select count(*) from cadprod p where p.qtestoque <> "
                           "(case p.codprod when 11 then 3 when 30 then 100 when 31 then 1000 else 0 end) "
                           "+ (select ifnull(sum(qtde), 0) from extratomp where codmateria = p.codprod) "
                           "+ (select ifnull(sum(qt), 0) from movitens where codprod = p.codprod)"_s)
                 .toInt(),
             0);
}

// Five tops already assembled serve one lot: the first lot generated with
// them needs the wood of 10 tops instead of 15 and its start takes the five
// tops out of the stock, with their row; a second lot, generated before or
// after that start, finds none free and draws the wood for all its tops.
void TestOrdemProducao::assembledPiecesUsedOnce_data()
{
    QTest::addColumn<bool>("startFirst"); // the first lot starts before the second is generated
    QTest::newRow("segundo_lote_antes_do_inicio") << false;
    QTest::newRow("segundo_lote_depois_do_inicio") << true;
}

void TestOrdemProducao::assembledPiecesUsedOnce()
{
    QFETCH(bool, startFirst);
    seedLot();
    productionfixture::openingStock(20, 5);
    tests::exec(u"insert into cadlote (codlote, lote, datalote) values (3, 'CARGA LESTE', '2026-03-16')"_s);
    tests::exec(u"insert into pedido (numped, codcli, lote, vlliquido, Estatistica) values (103, 1, 3, 40, 'S')"_s);
    tests::exec(u"insert into pedidoitens (numped, codprod, qt, lote) values (103, 10, 10, 3)"_s);
    const auto raw = [](qint64 codos) {
        return rowsOf(u"select group_concat(concat(codmateriaprima, ':', qt + 0) order by codmateriaprima) "
                      "from itensos where codos = %1"_s.arg(codos));
    };

    const qint64 first = production::generateOrder(1, true).codos;
    // 10 tops x 0,5 + 66 legs x 0,25 of wood.
    QCOMPARE(raw(first), u"30:21.5,31:132"_s);
    if (startFirst)
        QCOMPARE(production::startOrder(first), production::Step::Done);
    const qint64 second = production::generateOrder(3, true).codos;
    QCOMPARE(raw(second), u"30:15,31:80"_s);
    if (!startFirst)
        QCOMPARE(production::startOrder(first), production::Step::Done);
    QCOMPARE(production::startOrder(second), production::Step::Done);

    QCOMPARE(stockOf(20).section(u'|', 0, 0), u"0"_s);
    QCOMPARE(stockOf(30).section(u'|', 0, 0), u"63.5"_s);
    QCOMPARE(rowsOf(u"select group_concat(concat_ws('|', qtde + 0, tipomov, lote, motivo)) from extratomp "
                    "where codmateria = 20"_s),
             u"-5|PR|1|PRODUTO INACABADO APROVEITADO DO ESTOQUE"_s);
    // Every product's physical stock is its opening figure and the orders' rows.
    QCOMPARE(tests::scalar(u"select count(*) from cadprod p where p.qtestoque <> "
                           "(case p.codprod when 11 then 3 when 20 then 5 when 30 then 100 when 31 then 1000 "
                           "else 0 end) "
                           "+ (select ifnull(sum(qtde), 0) from extratomp where codmateria = p.codprod) "
                           "+ (select ifnull(sum(qt), 0) from movitens where codprod = p.codprod)"_s)
                 .toInt(),
             0);
}

// Five tops held by the first lot at its generation, some sold before its
// start: the start takes what the stock still holds, plans the wood of the
// tops missing and tells the clerk, whose lists then show it.
void TestOrdemProducao::piecesGoneBeforeTheStartAreMade_data()
{
    QTest::addColumn<double>("sold");
    QTest::addColumn<QString>("tops");   // stock after the start
    QTest::addColumn<QString>("raw");    // the order's raw materials after the start
    QTest::addColumn<QString>("told");   // the line of the box, empty for none
    QTest::newRow("todos_vendidos") << 5.0 << u"0"_s << u"30:24,31:132"_s
                                    << u"20 - TAMPO: 5 reservados, 0 tirados do estoque"_s;
    QTest::newRow("tres_vendidos") << 3.0 << u"0"_s << u"30:23,31:132"_s
                                   << u"20 - TAMPO: 5 reservados, 2 tirados do estoque"_s;
    QTest::newRow("nenhum_vendido") << 0.0 << u"0"_s << u"30:21.5,31:132"_s << QString();
}

void TestOrdemProducao::piecesGoneBeforeTheStartAreMade()
{
    QFETCH(double, sold);
    QFETCH(QString, tops);
    QFETCH(QString, raw);
    QFETCH(QString, told);
    seedLot();
    productionfixture::openingStock(20, 5);
    const qint64 codos = production::generateOrder(1, true).codos;
    QCOMPARE(rawOf(codos), u"30:21.5,31:132"_s);
    if (sold > 0) {
        platform::Transaction transaction;
        sellTops(sold);
        transaction.commit();
    }

    TfrmRelItensMateria items;
    tests::dialogs().setLenient(true); // the raw materials' addresses, told as it opens
    items.prepare({codos, 1});
    tests::dialogs().take();
    tests::dialogs().setLenient(false);
    tests::dialogs().answer(Button::Yes);
    if (!told.isEmpty())
        tests::dialogs().answer(Button::Ok);
    for (int i = 0; i < 3; ++i)
        tests::dialogs().answer(Button::No);
    items.SpeedButton1Click();
    const QList<tests::RecordedDialog> shown = tests::dialogs().take();
    QCOMPARE(shown.size(), told.isEmpty() ? 4 : 5);
    if (!told.isEmpty()) {
        QCOMPARE(shown.at(1).text,
                 u"O estoque não tem mais todos os produtos inacabados já montados que esta OS aproveitaria:\n"_s
                     + told + u"\nA matéria-prima do que falta foi incluída na OS."_s);
        QCOMPARE(shown.at(1).icon, platform::Icon::Information);
    }
    QCOMPARE(rawOf(codos), raw);
    const double wood = raw.section(u',', 0, 0).section(u':', 1).toDouble();
    QCOMPARE(gridRows(items.grdMateriaPrima).first(),
             u"30|MADEIRA|M2|%1"_s.arg(platform::FormatFloat(u",0.000"_s, wood)));
    QCOMPARE(stockOf(20).section(u'|', 0, 0), tops);
    QCOMPARE(stockOf(30).section(u'|', 0, 0), QString::number(100 - wood));
    QCOMPARE(unaccountedProducts(), 0);
}

// A sale of the tops held open at another workstation while the order
// starts: the start waits for it and takes only what is left.
void TestOrdemProducao::startReadsThePiecesUnderLock()
{
    seedLot();
    productionfixture::openingStock(20, 5);
    const qint64 codos = production::generateOrder(1, true).codos;
    tests::OtherWorkstation other([](platform::Connection &connection, tests::OtherWorkstation &self) {
        platform::Transaction selling(&connection);
        sellTops(3, &connection);
        self.reached();
        tests::waitForLockWait(connection);
        selling.commit();
    });
    other.waitUntilReached();
    QList<production::ShortPiece> missing;
    QCOMPARE(production::startOrder(codos, &missing), production::Step::Done);
    QCOMPARE(other.finish(), QString());
    QCOMPARE(missing.size(), 1);
    QCOMPARE(missing.first().taken, 2.0);
    QCOMPARE(stockOf(20).section(u'|', 0, 0), u"0"_s);
    QCOMPARE(rawOf(codos), u"30:23,31:132"_s);
    QCOMPARE(unaccountedProducts(), 0);
}

// The generator's lists, the order generated from its pop-up, started from
// the items window (its prints declined) and finished in its window.
void TestOrdemProducao::generatorStartsAndTheFinishingWindowEnds()
{
    seedLot();
    TfrmGeradorOS w;
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"1|CARGA NORTE|16/03/2026|2"_s, u"2|CARGA SUL|16/03/2026|1"_s}));
    QVERIFY(w.qryLotes->Locate(u"codlote"_s, 2));
    tests::dialogs().answer(Button::Ok);
    w.GerarOS1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Para esse lote não há produtos inacabado cadastrada nos produtos."_s});
    QVERIFY(w.qryLotes->Locate(u"codlote"_s, 1));
    tests::dialogs().answer(Button::No);
    w.GerarOS1->trigger();
    QCOMPARE(tests::dialogs().take().last().buttons, Button::Yes | Button::No);
    QCOMPARE(gridRows(w.DBGrid1), QStringList{u"2|CARGA SUL|16/03/2026|1"_s});
    QCOMPARE(gridRows(w.DBGrid2).size(), 1);

    // No raw material has an address: told as the window opens.
    tests::dialogs().answer(Button::Ok);
    for (int i = 0; i < 4; ++i)
        tests::dialogs().answer(i == 0 ? Button::Yes : Button::No);
    QStringList raw;
    tests::dialogs().onModal(u"TfrmRelItensMateria"_s, [&](QDialog *window) {
        auto *items = static_cast<TfrmRelItensMateria *>(window);
        raw = gridRows(items->grdMateriaPrima);
        items->SpeedButton1Click();
        return int(QDialog::Accepted);
    });
    w.DBGrid2DblClick();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Existem itens que não tem endereçamento cadastrado."_s, u"Deseja iniciar essa OS?"_s,
                          u"Deseja imprimir os itens a serem fabricados?"_s,
                          u"Deseja imprimir a relação de Produtos Inacabados?"_s,
                          u"Deseja imprimir a relação de matéria-prima?"_s}));
    QCOMPARE(raw, (QStringList{u"30|MADEIRA|M2|24,000"_s, u"31|PARAFUSO|UN|132,000"_s}));
    QCOMPARE(stockOf(30), u"76|100|2"_s);
    QVERIFY(gridRows(w.DBGrid2).isEmpty());

    TfrmFinalizaOS f;
    QCOMPARE(gridRows(f.DBGrid1).size(), 1);
    tests::dialogs().answer(Button::No);
    f.FinalizarOS1->trigger();
    QCOMPARE(stockOf(10), u"0|0|0"_s);
    tests::dialogs().answer(Button::Yes);
    f.FinalizarOS1->trigger();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Deseja realmente encerrar essa OS?"_s);
    QCOMPARE(stockOf(10), u"15|15|0"_s);
    QVERIFY(gridRows(f.DBGrid1).isEmpty());
    tests::dialogs().answer(Button::Ok);
    f.FinalizarOS1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Não há \"OS\" selecionada."_s});
}

void TestOrdemProducao::generatedFromTheLotAsListed_data()
{
    QTest::addColumn<QString>("meanwhile"); // another desk's change to lot 1
    QTest::addColumn<QString>("told");
    QTest::newRow("linha_acrescentada")
        << u"insert into pedidoitens (numped, codprod, qt, lote) values (100, 10, 100, 1)"_s
        << u"A quantidade de itens dos pedidos do lote 1 mudou em outra estação (20 na tela, 120 agora); "
           u"nada foi gravado."_s;
    QTest::newRow("pedido_acrescentado")
        << u"insert into pedido (numped, codcli, lote, vlliquido, Estatistica) values (103, 1, 1, 0, 'S')"_s
        << u"A quantidade de pedidos do lote 1 mudou em outra estação (2 na tela, 3 agora); nada foi gravado."_s;
    QTest::newRow("valor_alterado") << u"update pedido set vlliquido = 55 where numped = 100"_s
                                    << u"O valor dos pedidos do lote 1 mudou em outra estação (80,00 na tela, "
                                       u"85,00 agora); nada foi gravado."_s;
}

// Lot 1 listed with its two orders and 20 pieces; another desk changes it
// before "Gerar "OS"": the order would be made of goods nobody listed and
// its start would take their raw materials. Nothing is generated, the clerk
// reads what changed and the list shows the lot as it now is.
void TestOrdemProducao::generatedFromTheLotAsListed()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, told);
    seedLot();
    TfrmGeradorOS w;
    QVERIFY(w.qryLotes->Locate(u"codlote"_s, 1));
    tests::SecondDesk desk;
    desk.act([&] { tests::exec(meanwhile); });
    tests::dialogs().answer(Button::No);
    tests::dialogs().answer(Button::Ok);
    w.GerarOS1->trigger();
    QCOMPARE(tests::dialogs().takeTexts().last(), told);
    QCOMPARE(tests::scalar(u"select count(*) from cados"_s).toInt(), 0);
    QCOMPARE(tests::scalar(u"select count(*) from cadlote where codos is not null"_s).toInt(), 0);
    QVERIFY(w.qryLotes->Locate(u"codlote"_s, 1));
    QCOMPARE(w.qryLotes->FieldByName(u"qtitens"_s).AsFloat(),
             tests::scalar(u"select sum(i.qt) from pedidoitens i join pedido p on p.numped = i.numped "
                           "where p.lote = 1"_s).toDouble());
}

// Rows run from line 12 to 63: 60 raw materials are 52 on the first page and
// 8 on the second, each page under the company's header.
void TestOrdemProducao::lotPrintBreaksAfterLine63()
{
    QList<production::LotRow> rows;
    for (int i = 1; i <= 60; ++i)
        rows.append({QString::number(i), u"MATÉRIA %1"_s.arg(i), double(i)});
    platform::PrintJob job(platform::PrintProfile{u"Teste"_s});
    production::printLotList(job, {u"MARCENARIA"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"BOAS COMPRAS"_s},
                             u"MATERIA-PRIMA A SER UTILIZADA NO CARREGAMENTO: 1 - CARGA"_s, 80, rows);
    const QString paper = tests::paperText(job);
    QCOMPARE(paper.count(u"MARCENARIA"_s), 2);
    QVERIFY(paper.contains(u"== página 2 de 2 =="_s));
    const QString second = paper.mid(paper.indexOf(u"== página 2 de 2 =="_s));
    QVERIFY(second.contains(u"12  1..2            32  53\n"_s));
    QVERIFY(second.contains(u"19  1..2            32  60\n"_s));
    QVERIFY(paper.contains(u"63  1..2            32  52\n"_s));
    QVERIFY(paper.contains(u"MATERIA 60"_s));
    QVERIFY(paper.contains(u"Pagina: 1 de 2"_s));
}

TARVELO_TEST_MAIN(TestOrdemProducao)
#include "tst_ordemproducao.moc"
