#include "tests/stock/stockfixture.h"
#include "tests/support/paper.h"
#include "tests/support/refusedcommits.h"
#include "tests/support/stockfigures.h"
#include "tests/support/widgets.h"

#include "app/housekeeping.h"
#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/print/graphicreport.h"
#include "platform/print/printdata.h"
#include "platform/print/printjob.h"
#include "platform/radiogroup.h"
#include "stock/extract/tfrmextratoprod.h"
#include "stock/extract/tfrmreguladorestoque.h"
#include "stock/extract/tfrmrelacaoconferenciaestoque.h"
#include "stock/inventory/inventorycounts.h"
#include "stock/receipt/receiptstock.h"
#include "stock/recalculation/stockrecalculation.h"
#include "stock/recalculation/tfrmrecalculaprod.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

using platform::Button;
using namespace Qt::StringLiterals;
using namespace stockfixture;

namespace {

const QDate kToday(2026, 3, 16);

QString figures()
{
    return tests::scalar(u"select group_concat(concat_ws(':', codprod, qtestoque, quota) order by codprod "
                         "separator ' ') from cadprod"_s)
        .toString();
}

int rowCount()
{
    return tests::scalar(u"select count(*) from extratoitens"_s).toInt();
}

// A billed order counted for statistics: its lines leave the stock as the
// cash desk's billing takes them.
void billedOrder(qint64 numped, const QList<std::pair<int, double>> &lines, const QString &estatistica = u"S"_s)
{
    tests::exec(u"insert into pedido (numped, tipopedido, status, Estatistica, codcli) values (?, 'V', 'V', ?, 20)"_s,
                {numped, estatistica});
    for (const auto &[codprod, qt] : lines)
        tests::exec(u"insert into pedidoitens (numped, codcli, codprod, qt) values (?, 20, ?, ?)"_s,
                    {numped, codprod, qt});
    if (estatistica != u"S")
        return;
    platform::Transaction transaction;
    stock::moveOrderLines(numped, stock::BilledAtCashDesk);
    transaction.commit();
}

// The printed texts of each line of the paper, left to right.
QMap<int, QStringList> paperLines(const QString &paper)
{
    QMap<int, QStringList> lines;
    static const QRegularExpression row(u"^(\\d+)\\s+\\S+\\s+\\d+\\s+(.*)$"_s);
    for (const QString &text : paper.split(u'\n')) {
        const auto match = row.match(text);
        if (match.hasMatch())
            lines[match.captured(1).toInt()] << match.captured(2);
    }
    return lines;
}

QStringList printedAfter(const QMap<int, QStringList> &lines, const QString &caption)
{
    for (const QStringList &texts : lines) {
        if (!texts.isEmpty() && texts.first() == caption)
            return texts.mid(1);
    }
    return {};
}

} // namespace

class TestRecalculoEstoque : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        tests::TestCase::init();
        seed();
    }
    void cleanup()
    {
        clear();
        tests::TestCase::cleanup();
    }

    void recalculoDeixaComoEstava();
    void recalculoFisicoPelosDocumentos();
    void recalculoFisicoLeSemTravar();
    void recalculoFisicoComDevolucaoENotaANegociar();
    void revendaMudadaDepoisDoDocumento_data();
    void revendaMudadaDepoisDoDocumento();
    void recalculoFiscal_data();
    void recalculoFiscal();
    void backupAntesNaoRecalcula();
    void recalculoComCommitRecusado_data();
    void recalculoComCommitRecusado();
    void extratoDoPeriodo();
    void extratoComTextosCheios();
    void conferenciaEReguladorDeEstoque();
    void conferenciaImpressaComValoresCheios();
    void reguladorDigitadoENovaTentativa();
    void reguladorMudadoEmOutraEstacao_data();
    void reguladorMudadoEmOutraEstacao();
    void reguladorComOutraColunaMudada();
    void inicioERecalculoConcordam();
};

// Receipts, a cancelled receipt, a billing, an applied count and a withdrawal
// from the stores, each through its own rule: the rebuild from the documents
// finds every figure as it is, writes no row, and a second run does the same.
void TestRecalculoEstoque::recalculoDeixaComoEstava()
{
    const qint64 purchase = entry(u"AB"_s, kToday, {{1, 10}, {2, 4}}, false);
    const qint64 regulating = entry(u"B"_s, kToday, {{1, 3}, {3, 6}}, false);
    const qint64 cancelled = entry(u"AB"_s, kToday, {{2, 50}}, false);
    for (qint64 key : {purchase, regulating, cancelled})
        QCOMPARE(receipt::updateStock(key, false), receipt::Outcome::Updated);
    QCOMPARE(receipt::cancel(cancelled), receipt::Cancelled::Cancelled);
    billedOrder(1001, {{1, 2}, {3, 1}, {1, 1}});
    const auto &family = inventory::physicalCounts();
    const qint64 count = inventory::openCount(family, kToday);
    inventory::addLine(family, count, 3, 2, 7);
    inventory::addLine(family, count, 2, 4, 7);
    QCOMPARE(inventory::applyPhysical(count, false), inventory::Applied::Applied);
    {
        platform::Transaction transaction;
        QVERIFY(stock::takeRawMaterial({3, stock::Quantity(1), stock::WithdrawnFromStores, 0, u"BANCADA"_s}));
        transaction.commit();
    }

    const QString before = figures();
    QCOMPARE(before, u"1:10:10 2:4:4 3:1:0 4:0:0 5:0:0"_s);
    const int rows = rowCount();
    TfrmRecalculaProd w;
    for (int run = 0; run < 2; ++run) {
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w.btnRecalculo->click();
        QCOMPARE(tests::dialogs().takeTexts(), (QStringList{u"Deseja Recalcular Estoque?"_s,
                                                            u"Estoque Recalculados com sucesso"_s}));
        QCOMPARE(figures(), before);
        QCOMPARE(rowCount(), rows);
    }
    // The stock is its movement rows plus the raw material taken out of the stores.
    for (int codprod : {1, 2, 3, 4})
        QCOMPARE(physical(codprod),
                 logged(codprod) + tests::scalar(u"select ifnull(sum(qtde), 0) from extratomp where codmateria = ?"_s,
                                                 {codprod})
                                       .toDouble());
}

// What the physical rebuild counts: stock-updated entries of the types that
// move it, orders counted for statistics, applied counts. A figure that
// drifted from its documents is set back with a row that says so.
void TestRecalculoEstoque::recalculoFisicoPelosDocumentos()
{
    entry(u"B"_s, kToday, {{1, 5}});
    entry(u"AB"_s, QDate(2024, 1, 5), {{1, 2}});
    entry(u"A"_s, kToday, {{1, 100}});
    entry(u"EC"_s, kToday, {{1, 100}});
    entry(u"CT"_s, kToday, {{1, 100}});
    entry(u"B"_s, kToday, {{1, 100}}, false); // saved, never stock-updated
    billedOrder(1002, {{1, 100}}, u"N"_s);
    // Counted for statistics but saved only, while the billing lowers the
    // stock: it took nothing. The billed one took its lines.
    tests::exec(u"insert into pedido (numped, Estatistica) values (1003, 'S')"_s);
    tests::exec(u"insert into pedidoitens (numped, codprod, qt) values (1003, 1, 40)"_s);
    billedOrder(1005, {{1, 1.5}});
    productionSheet(kToday, {{3, 10}, {4, -4}});
    productionSheet(kToday, {{3, 100}}, u"N"_s); // moved the fiscal stock only
    tests::exec(u"insert into extratomp (codmateria, qtde, tipomov) values (4, -1, 'RA')"_s);
    tests::exec(u"insert into movitens (codprod, qt, codos) values (3, 2, 1)"_s);
    setStock(2, 7);
    setStock(5, 3); // not for resale: rebuilt from its documents as every product

    QCOMPARE(recalculation::rebuildPhysical(), 5);
    QCOMPARE(physical(1), 5.5);
    QCOMPARE(physical(2), 0.0);
    QCOMPARE(physical(5), 0.0);
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws(':', codprod, tipo, qt, ifnull(numinvent, '-')) "
                           "order by codprod) from extratoitens where tipo in ('EI', 'SI')"_s)
                 .toString(),
             u"1:EI:7:-,2:SI:-7:-,3:EI:12:-,4:SI:-5:-,5:SI:-3:-"_s);
    QCOMPARE(physical(3), 12.0);
    QCOMPARE(physical(4), -5.0);
    QCOMPARE(recalculation::rebuildPhysical(), 0);
}

// The rebuild reads the documents as committed, the products locked first:
// the connection's own level comes back after it, and inside a transaction
// already open it runs at that transaction's level, with the same figures. A
// line whose order is gone counts for nothing.
void TestRecalculoEstoque::recalculoFisicoLeSemTravar()
{
    billedOrder(1002, {{1, 4}, {2, 1}});
    tests::exec(u"insert into pedidoitens (numped, codprod, qt) values (1004, 1, 40)"_s);
    QCOMPARE(recalculation::rebuildPhysical(), 0);
    QCOMPARE(physical(1), -4.0);
    QCOMPARE(physical(2), -1.0);
    QCOMPARE(tests::scalar(u"select @@session.tx_isolation"_s).toString(), u"REPEATABLE-READ"_s);
    setStock(1, 9);
    {
        platform::Transaction outer;
        QCOMPARE(recalculation::rebuildPhysical(), 1);
        outer.commit();
    }
    QCOMPARE(physical(1), -4.0);
    QCOMPARE(tests::scalar(u"select @@session.tx_isolation"_s).toString(), u"REPEATABLE-READ"_s);
}

// Goods that left through a total return to the supplier ('SD' rows of the
// return order) or a valid "nota a negociar" (its lines, marked on the
// header) stay out after the rebuild; a cancelled "nota a negociar" took
// nothing. A product not for resale on such a note kept its stock, as the
// note moves resale products only, and the rebuild leaves it so (planted
// fault: the note's lines taken off every product in the rebuild).
void TestRecalculoEstoque::recalculoFisicoComDevolucaoENotaANegociar()
{
    QCOMPARE(receipt::updateStock(entry(u"AB"_s, kToday, {{1, 10}, {2, 8}}, false), false),
             receipt::Outcome::Updated);
    tests::exec(u"insert into pedido (numped, devolucao, codcli) values (2001, 'S', 20)"_s);
    tests::exec(u"insert into pedidoitens (numped, codcli, codprod, qt) values (2001, 20, 1, 3)"_s);
    tests::exec(u"insert into nfsaidas (numtranssaida, numnota, serie, dtemissao, codcli, EstoqueFisico, dtcancel) "
                "values (501, 77, '1', ?, 20, 'S', null), (502, 78, '1', ?, 20, 'S', ?)"_s,
                {kToday, kToday, kToday});
    tests::exec(u"insert into nfsaidasitens (numtranssaida, numnota, codprod, qtsaida) values "
                "(501, 77, 2, 2), (501, 77, 5, 1), (502, 78, 2, 5)"_s);
    {
        platform::Transaction transaction;
        stock::moveOrderLines(2001, stock::ReturnedToSupplier);
        const stock::Options invoiceLines{stock::Products::ResaleOnly, stock::Log::NoRow};
        stock::movePhysicalByInvoice(501, -1, invoiceLines);
        stock::movePhysicalByInvoice(502, -1, invoiceLines);
        stock::movePhysicalByInvoice(502, 1, invoiceLines);
        transaction.commit();
    }
    QCOMPARE(physical(1), 7.0);
    QCOMPARE(physical(2), 6.0);
    QCOMPARE(physical(5), 0.0);

    QCOMPARE(recalculation::rebuildPhysical(), 0);
    QCOMPARE(physical(1), 7.0);
    QCOMPARE(physical(2), 6.0);
    QCOMPARE(physical(5), 0.0);
}

// A product's flag changed after a document moved it, or left it alone (a
// product not for resale keeps its stock): neither rebuild moves what the
// document did not, nor takes back what it did, and the document's own
// undoing gives back exactly what it took, whatever the flag says now (going
// by the flag as it stands at the undoing would give back what was never
// taken, and stock would no longer equal its movements).
void TestRecalculoEstoque::revendaMudadaDepoisDoDocumento_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("codprod");
    QTest::addColumn<QString>("moved"); // physical:fiscal after the document
    QTest::newRow("venda_de_servico_que_passa_a_revenda") << "venda" << 5 << "0:0";
    QTest::newRow("venda_de_revenda_que_deixa_de_ser") << "venda" << 1 << "-2:0";
    QTest::newRow("entrada_de_servico_que_passa_a_revenda") << "entrada" << 5 << "0:0";
    QTest::newRow("entrada_de_revenda_que_deixa_de_ser") << "entrada" << 1 << "2:2";
    QTest::newRow("nota_a_negociar_de_revenda_que_deixa_de_ser") << "negociar" << 1 << "-2:-2";
    QTest::newRow("nota_a_negociar_de_servico_que_passa_a_revenda") << "negociar" << 5 << "0:-2";
    QTest::newRow("devolucao_de_revenda_que_deixa_de_ser") << "devolucao" << 1 << "-2:0";
}

void TestRecalculoEstoque::revendaMudadaDepoisDoDocumento()
{
    QFETCH(QString, document);
    QFETCH(int, codprod);
    QFETCH(QString, moved);
    const auto figure = [codprod] { return u"%1:%2"_s.arg(physical(codprod)).arg(fiscal(codprod)); };
    qint64 key = 0;
    {
        platform::Transaction transaction;
        if (document == u"venda") {
            stock::move({.codprod = codprod, .qt = stock::Quantity(2), .tipo = stock::PutOnOrder, .numped = 40});
        } else if (document == u"devolucao") {
            tests::exec(u"insert into pedido (numped, devolucao, codcli) values (40, 'S', 20)"_s);
            tests::exec(u"insert into pedidoitens (numped, codcli, codprod, qt) values (40, 20, ?, 2)"_s, {codprod});
            stock::moveOrderLines(40, stock::ReturnedToSupplier);
        } else if (document == u"negociar") {
            key = invoice(kToday, {{codprod, 2}});
            tests::exec(u"update nfsaidas set EstoqueFisico = 'S' where numtranssaida = ?"_s, {key});
            stock::moveFiscalByInvoice(key, -1, {stock::Products::Every, stock::Log::NoRow});
            stock::movePhysicalByInvoice(key, -1, {stock::Products::ResaleOnly, stock::Log::NoRow});
        }
        transaction.commit();
    }
    if (document == u"entrada") {
        key = entry(u"AB"_s, kToday, {{codprod, 2}}, false);
        QCOMPARE(receipt::updateStock(key, false), receipt::Outcome::Updated);
    }
    QCOMPARE(figure(), moved);

    tests::exec(u"update cadprod set revenda = if(revenda = 'S', 'N', 'S') where codprod = ?"_s, {codprod});
    QCOMPARE(recalculation::rebuildPhysical(), 0);
    QCOMPARE(recalculation::rebuildFiscal(), 0);
    QCOMPARE(figure(), moved);

    // Undone: the sale cancelled, the entry cancelled, the invoice cancelled.
    if (document == u"entrada") {
        QCOMPARE(receipt::cancel(key), receipt::Cancelled::Cancelled);
    } else {
        platform::Transaction transaction;
        if (document == u"negociar") {
            stock::moveFiscalByInvoice(key, 1, {stock::Products::Every, stock::Log::NoRow});
            stock::movePhysicalByInvoice(key, 1, {stock::Products::ResaleOnly, stock::Log::NoRow});
            tests::exec(u"update nfsaidas set dtcancel = ? where numtranssaida = ?"_s, {kToday, key});
        } else {
            stock::giveBackOrder(40, {stock::PutOnOrder, stock::ReturnedToSupplier});
        }
        transaction.commit();
    }
    QCOMPARE(figure(), u"0:0"_s);
    QCOMPARE(recalculation::rebuildPhysical(), 0);
    QCOMPARE(recalculation::rebuildFiscal(), 0);
}

void TestRecalculoEstoque::recalculoFiscal_data()
{
    QTest::addColumn<bool>("fromCount");
    QTest::addColumn<double>("quota1");
    QTest::addColumn<double>("quota2");
    QTest::addColumn<double>("quota3");
    // Without a count of 2025 every year counts: rings 5 + 3 + 4 (2025) - 2 - 1
    // + 1 (the own entry invoice); earrings 10 + 1 (sheets) + 2 + 3 (2025,
    // production orders finished).
    QTest::newRow("sem_contagem") << false << 10.0 << 16.0 << -4.0;
    // From the two applied counts of 2025 (10 + 1), this year's documents
    // only: rings 11 + 5 + 3 - 2 - 1 + 1; earrings 6 + 10 + 2.
    QTest::newRow("da_contagem") << true << 17.0 << 18.0 << -4.0;
}

void TestRecalculoEstoque::recalculoFiscal()
{
    QFETCH(bool, fromCount);
    QFETCH(double, quota1);
    QFETCH(double, quota2);
    QFETCH(double, quota3);
    setStock(1, 0, 99);
    setStock(2, 0, 99);
    entry(u"A"_s, kToday, {{1, 5}});
    entry(u"AB"_s, QDate(2026, 1, 2), {{1, 3}});
    entry(u"AB"_s, QDate(2025, 5, 2), {{1, 4}});
    entry(u"B"_s, kToday, {{1, 100}});
    entry(u"EC"_s, kToday, {{1, 100}});
    entry(u"AB"_s, kToday, {{1, 100}}, false); // saved, never stock-updated
    invoice(kToday, {{1, 2}});
    invoice(kToday, {{1, 1}}, u"A"_s, u"SAIDA"_s, kToday);          // cancelled
    invoice(kToday, {{1, 1}}, u"A"_s, u"ENTRADA"_s);                // own entry
    invoice(kToday, {{1, 1}}, u"A"_s, u"SAIDA"_s, {}, u"2"_s);      // another purpose
    // As the invoice builders leave it: no purpose set on the NF-e screen, a
    // normal invoice, which lowered the fiscal stock when it was issued.
    invoice(kToday, {{1, 1}}, u"A"_s, u"SAIDA"_s, {}, QVariant());
    invoice(kToday, {{1, 1}}, u"S"_s);                              // services
    productionSheet(kToday, {{2, 10}, {3, -4}});
    productionSheet(QDate(2025, 2, 1), {{2, 1}}, u"N"_s);
    productionSheet(kToday, {{2, 50}, {3, -20}}, QVariant()); // still open: it moved nothing
    tests::exec(u"insert into movitens (codprod, qt, codos, dtmov) values (2, 2, 1, ?), (2, 3, 2, '2025-05-02')"_s,
                {kToday});
    if (fromCount) {
        const auto &family = inventory::fiscalCounts();
        for (const QDate &day : {QDate(2025, 12, 31), QDate(2025, 6, 30)}) {
            const qint64 count = inventory::openCount(family, day);
            inventory::addLine(family, count, 1, day.month() == 12 ? 10 : 1, 7);
            if (day.month() == 12)
                inventory::addLine(family, count, 2, 6, 7);
            QCOMPARE(inventory::applyFiscal(count), inventory::Applied::Applied);
        }
        const qint64 open = inventory::openCount(family, QDate(2025, 12, 30));
        inventory::addLine(family, open, 1, 50, 7);
    }
    QCOMPARE(recalculation::startsFromCount(kToday), fromCount);
    recalculation::rebuildFiscal();
    QCOMPARE(fiscal(1), quota1);
    QCOMPARE(fiscal(2), quota2);
    QCOMPARE(fiscal(3), quota3);
    QCOMPARE(rowCount(), 0);
    const QString once = figures();
    recalculation::rebuildFiscal();
    QCOMPARE(figures(), once);
}

void TestRecalculoEstoque::backupAntesNaoRecalcula()
{
    setStock(1, 0, 42);
    entry(u"A"_s, kToday, {{1, 5}});
    TfrmExtratoProd w;
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().onModal(u"TfrmBackup"_s, [](QDialog *) { return 0; });
    w.btnRecalcular->click();
    const auto shown = tests::dialogs().take();
    QCOMPARE(shown.at(1).text, u"É aconselhável se fazer um BACKUP antes de prosseguir. Deseja fazer um BACKUP antes? "_s);
    QCOMPARE(shown.at(2).text, u"TfrmBackup"_s);
    QCOMPARE(fiscal(1), 42.0);

    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::No);
    tests::dialogs().answer(Button::Ok);
    w.btnRecalcular->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"Estoque recalculado com sucesso!!!"_s);
    QCOMPARE(fiscal(1), 5.0);
}

// A commit the server refuses once, as when another workstation's
// transaction took its place, runs the rebuild again whole: each figure is
// set once, with its one row, and the clerk hears only of the success.
void TestRecalculoEstoque::recalculoComCommitRecusado_data()
{
    QTest::addColumn<bool>("physicalRebuild");
    QTest::newRow("fisico") << true;
    QTest::newRow("fiscal") << false;
}

void TestRecalculoEstoque::recalculoComCommitRecusado()
{
    QFETCH(bool, physicalRebuild);
    entry(u"AB"_s, kToday, {{1, 5}});
    setStock(1, 9, 42);
    const int rowsBefore = rowCount();
    if (physicalRebuild) {
        TfrmRecalculaProd w;
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        const tests::RefusedCommits refused(1);
        w.btnRecalculo->click();
        QCOMPARE(refused.refused(), 1);
    } else {
        TfrmExtratoProd w;
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::No);
        tests::dialogs().answer(Button::Ok);
        const tests::RefusedCommits refused(1);
        w.btnRecalcular->click();
        QCOMPARE(refused.refused(), 1);
    }
    const QStringList shown = tests::dialogs().takeTexts();
    QCOMPARE(shown.last(), physicalRebuild ? u"Estoque Recalculados com sucesso"_s
                                           : u"Estoque recalculado com sucesso!!!"_s);
    QCOMPARE(shown.size(), physicalRebuild ? 2 : 3);
    QCOMPARE(physical(1), physicalRebuild ? 5.0 : 9.0);
    QCOMPARE(fiscal(1), physicalRebuild ? 42.0 : 5.0);
    QCOMPARE(rowCount() - rowsBefore, physicalRebuild ? 1 : 0);
}

// One entry of 5 and one invoice of 2 of the product in the period; what is
// cancelled, has no series or falls outside is not listed.
void TestRecalculoEstoque::extratoDoPeriodo()
{
    setStock(1, 0, 8);
    entry(u"AB"_s, QDate(2026, 3, 10), {{1, 5}});
    entry(u"A"_s, QDate(2026, 3, 11), {{2, 7}});
    entry(u"AB"_s, QDate(2026, 1, 10), {{1, 40}});
    invoice(QDate(2026, 3, 12), {{1, 2}});
    invoice(QDate(2026, 3, 12), {{1, 1}}, u"A"_s, u"SAIDA"_s, kToday);
    invoice(QDate(2026, 3, 12), {{1, 1}}, u"A"_s, u"SAIDA"_s, {}, u"N"_s, QVariant());
    const auto &family = inventory::fiscalCounts();
    const qint64 count = inventory::openCount(family, QDate(2025, 12, 31));
    inventory::addLine(family, count, 1, 3, 7);
    inventory::applyFiscal(count);
    setStock(1, 0, 8);

    TfrmExtratoProd w;
    QCOMPARE(w.dtInicial->date(), QDate(2026, 2, 14));
    QCOMPARE(gridRows(w.DBGrid1).size(), 3);
    w.chkProduto->setChecked(true);
    w.chkProdutoClick();
    w.Edit1->setText(u"1"_s);
    w.Edit1Exit();
    QCOMPARE(w.lblProduto->text(), u"ANEL PRATA"_s);
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{u"10/03/2026|900|1|FAB-1|ANEL PRATA|5|3,00|DISTRIBUIDORA SUL LTDA|11.222.333/0001-44"_s,
                          u"12/03/2026|%1|1|FAB-1|ANEL PRATA|-2|9,00|ANA CLIENTE|111.222.333-44"_s.arg(
                              tests::scalar(u"select min(numnota) from nfsaidas"_s).toString())}));

    platform::PrintJob job(MatrixPrintProfile(u"Extrato de Produtos"_s));
    w.print(job);
    const auto lines = paperLines(tests::paperText(job));
    QCOMPARE(lines.value(4), QStringList{u"Produto: ANEL PRATA"_s});
    QCOMPARE(printedAfter(lines, u"Qt. Saidas..:"_s), QStringList{u"-2"_s});
    QCOMPARE(printedAfter(lines, u"Qt. Entradas:"_s), QStringList{u"5"_s});
    QCOMPARE(printedAfter(lines, u"Est. Inicial:"_s), QStringList{u"3"_s});
    QCOMPARE(printedAfter(lines, u"Est. Atual  :"_s), QStringList{u"8"_s});

    // Only simple deliveries among the entries; the invoices stay.
    w.chkSimplesRemessa->setChecked(true);
    w.btnPesquisarClick();
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
}

// A product's texts of their columns' full width keep to their rooms on the
// printed extract: the manufacturer's code off the description, the
// product's name within the page.
void TestRecalculoEstoque::extratoComTextosCheios()
{
    tests::exec(u"update cadprod set descricao = rpad('ANEL SOLITARIO OURO 18K COM ZIRCONIA CRAVACAO ', 100, 'X'), "
                "codfabricante = rpad('FAB-', 25, '7') where codprod = 1"_s);
    entry(u"AB"_s, QDate(2026, 3, 10), {{1, 5}});
    TfrmExtratoProd w;
    w.chkProduto->setChecked(true);
    w.chkProdutoClick();
    w.Edit1->setText(u"1"_s);
    w.Edit1Exit();
    platform::PrintJob job(MatrixPrintProfile(u"Extrato de Produtos"_s));
    w.print(job);
    const auto lines = paperLines(tests::paperText(job)); // the reader fails on a text over another or cut
    QCOMPARE(lines.value(4), QStringList{QString(u"Produto: ANEL SOLITARIO OURO 18K COM ZIRCONIA CRAVACAO "_s
                                                 + QString(100, u'X')).left(89)});
    QCOMPARE(lines.value(7).mid(3, 2), (QStringList{u"FAB-7777777777777777"_s,
                                                    u"ANEL SOLITARIO OURO 18K COM ZIRCONIA CRA"_s}));
}

void TestRecalculoEstoque::conferenciaEReguladorDeEstoque()
{
    setStock(3, 7, 10);
    setStock(1, 4, 4);
    {
        TfrmRelacaoConferenciaEstoque w;
        QVERIFY(gridRows(w.DBGrid1).contains(u"3|CORRENTE|10|7|3|2,50|7,50"_s));
        w.rgFiltro->setItemIndex(2);
        Q_EMIT w.rgFiltro->itemClicked(2);
        QVERIFY(!gridRows(w.DBGrid1).join(u' ').contains(u"CORRENTE"_s));
        w.rgFiltro->setItemIndex(1);
        Q_EMIT w.rgFiltro->itemClicked(1);
        QCOMPARE(gridRows(w.DBGrid1), QStringList{u"3|CORRENTE|10|7|3|2,50|7,50"_s});
        QCOMPARE(w.lblTotal->text(), u"7,50"_s);
        QCOMPARE(w.report().param(u"tipo"_s), u"Todos com diferença"_s);
    }
    TfrmReguladorEstoque w;
    // Finished resale products only: not the raw material (3), not the unfinished (4), not the service (5).
    QCOMPARE(w.lblQuantidade->text(), u"02"_s);
    w.chkProdutoFinal->setChecked(false);
    QCOMPARE(w.lblQuantidade->text(), u"02"_s);
    w.edtDescricao->setText(u"C"_s);
    QCOMPARE(gridRows(w.DBGrid1).size(), 1);
    w.edtDescricao->setText(QString());
    QVERIFY(w.qryProdutos->Locate(u"codprod"_s, 1));
    w.AlterarEstoque1->trigger();
    QVERIFY(w.pnlRegulador->isVisibleTo(&w));
    w.edtRegulador->setText(u"15,5"_s);
    w.btnFecharClick();
    QVERIFY(!w.pnlRegulador->isVisibleTo(&w));
    QCOMPARE(fiscal(1), 15.5);
    QCOMPARE(physical(1), 4.0);
    QCOMPARE(rowCount(), 0);
    QCOMPARE(w.qryProdutos->FieldByName(u"codprod"_s).AsInteger(), 1);
}

// The figure is typed as on every screen (a typed point is the decimal
// comma), refused in words when it holds more than the stock keeps, shown as
// the product now stands, and written again whole when another
// workstation's transaction took its place.
// The conference's drawn page with the figures a shop's stock can reach: a
// regulator of six digits and its decimals below zero, and its value in the
// tens of millions, each in a narrow share of the line, print whole.
void TestRecalculoEstoque::conferenciaImpressaComValoresCheios()
{
    setStock(3, 222222.125, 1);
    tests::exec(u"update cadprod set custocont = 98765.43 where codprod = 3"_s);
    TfrmRelacaoConferenciaEstoque w;
    platform::GraphicReport rv = w.report();
    platform::QueryRows rows(*w.qryLista);
    rv.rows = &rows;
    const platform::ReportDocument document = rv.layout();
    const QStringList faults = tests::paperFaults(document);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    const QStringList texts = document.texts(0);
    for (const QString &whole : {u"-222221,125"_s, u"98.765,43"_s})
        QVERIFY2(texts.contains(whole), qPrintable(whole + u" em "_s + texts.join(u'|')));
}

void TestRecalculoEstoque::reguladorDigitadoENovaTentativa()
{
    setStock(1, 4, 4);
    TfrmReguladorEstoque w;
    QVERIFY(w.qryProdutos->Locate(u"codprod"_s, 1));
    // Changed elsewhere after the list was read.
    setStock(1, 4, 6);
    w.AlterarEstoque1->trigger();
    QCOMPARE(w.edtRegulador->text(), u"6"_s);

    w.edtRegulador->selectAll();
    QTest::keyClicks(w.edtRegulador, u"2.3456"_s);
    QCOMPARE(w.edtRegulador->text(), u"2,3456"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnFecharClick();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"'2,3456' não é um valor válido: informe o valor com até três casas decimais."_s});
    QVERIFY(w.pnlRegulador->isVisibleTo(&w));
    QCOMPARE(fiscal(1), 6.0);

    tests::exec(u"create trigger tst_conflito before update on cadprod for each row "
                "if @tst_conflito is null then set @tst_conflito = 1; "
                "signal sqlstate '40001' set mysql_errno = 1213, message_text = 'deadlock forçado'; end if"_s);
    auto drop = qScopeGuard([] { tests::exec(u"drop trigger if exists tst_conflito"_s); });
    w.edtRegulador->selectAll();
    QTest::keyClicks(w.edtRegulador, u"1.5"_s);
    w.btnFecharClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{});
    QVERIFY(!w.pnlRegulador->isVisibleTo(&w));
    QCOMPARE(fiscal(1), 1.5);
    QCOMPARE(physical(1), 4.0);
}

// What another workstation does to the fiscal stock between the panel's
// reading and "Fechar": an invoice that took 3 units (committed, or still
// holding the product when the clerk clicks), or another regulator. The
// typed figure written over it would lose those units without a word, so
// nothing is written, the clerk is told both figures, and the panel shows
// the stored one to decide again over it.
void TestRecalculoEstoque::reguladorMudadoEmOutraEstacao_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("nota de outra estação") << u"nota"_s << u"11"_s << u"7"_s;
    QTest::newRow("nota ainda travando o produto") << u"nota travando"_s << u"11"_s << u"7"_s;
    QTest::newRow("outro regulador") << u"regulador"_s << u"12"_s << u"8"_s;
}

void TestRecalculoEstoque::reguladorMudadoEmOutraEstacao()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    setStock(1, 4, 10);
    TfrmReguladorEstoque w;
    w.show();
    QVERIFY(w.qryProdutos->Locate(u"codprod"_s, 1));
    w.AlterarEstoque1->trigger();
    QCOMPARE(w.edtRegulador->text(), u"10"_s);

    const auto invoice = [](platform::Connection &connection) {
        stock::moveFiscal(1, stock::Quantity(-3), {stock::Products::Every}, &connection);
    };
    std::unique_ptr<tests::OtherWorkstation> holding;
    if (meanwhile == u"nota") {
        tests::SecondDesk desk;
        desk.act([&] {
            platform::Transaction transaction(&desk.connection());
            invoice(desk.connection());
            transaction.commit();
        });
    } else if (meanwhile == u"nota travando") {
        holding = std::make_unique<tests::OtherWorkstation>(tests::heldUntilWaitedFor(invoice));
        holding->waitUntilReached();
    } else {
        tests::SecondDesk desk;
        desk.act([] {
            TfrmReguladorEstoque other;
            other.show();
            QVERIFY(other.qryProdutos->Locate(u"codprod"_s, 1));
            other.AlterarEstoque1->trigger();
            type(other.edtRegulador, u"8"_s);
            QTest::mouseClick(other.btnFechar, Qt::LeftButton);
        });
    }
    type(w.edtRegulador, typed);
    tests::dialogs().answer(Button::Ok);
    QTest::mouseClick(w.btnFechar, Qt::LeftButton);
    if (holding)
        QCOMPARE(holding->finish(), QString());
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"O estoque fiscal de ANEL PRATA mudou em outra estação (10 na tela, %1 agora); nada "
                         "foi gravado."_s.arg(stored)});
    QCOMPARE(fiscal(1), stored.toDouble());
    QVERIFY(w.pnlRegulador->isVisibleTo(&w));
    QCOMPARE(w.edtRegulador->text(), stored);
    QVERIFY(gridRows(w.DBGrid1).contains(u"1|AN1|ANEL PRATA|%1|4|"_s.arg(stored)));

    // Typed again over the figure it now shows, it is written.
    type(w.edtRegulador, typed);
    QTest::mouseClick(w.btnFechar, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{});
    QCOMPARE(fiscal(1), typed.toDouble());
    QVERIFY(!w.pnlRegulador->isVisibleTo(&w));
    QCOMPARE(physical(1), 4.0);

    // Deleted by another workstation while the panel showed it: told, and
    // nothing written anywhere.
    w.AlterarEstoque1->trigger();
    tests::exec(u"delete from cadprod where codprod = 1"_s);
    type(w.edtRegulador, u"15"_s);
    tests::dialogs().answer(Button::Ok);
    QTest::mouseClick(w.btnFechar, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"O registro foi excluído por outro usuário; nada foi gravado."_s});
    QVERIFY(!w.pnlRegulador->isVisibleTo(&w));
    QCOMPARE(tests::scalar(u"select count(*) from cadprod where quota = 15"_s).toInt(), 0);
}

// Another workstation's change of the product's other columns (its cost)
// while the panel shows it: "Fechar" writes the product's row, so it is held
// to what the panel read; the clerk is told what changed, and the figure
// typed again over the row read again is written.
void TestRecalculoEstoque::reguladorComOutraColunaMudada()
{
    tests::physicalStockTo({1}, stock::Quantity(4), 12);
    tests::fiscalStockTo(1, stock::Quantity(10));
    tests::exec(u"update cadprod set pcusto = 2.5 where codprod = 1"_s);
    TfrmReguladorEstoque w;
    w.show();
    QVERIFY(w.qryProdutos->Locate(u"codprod"_s, 1));
    w.AlterarEstoque1->trigger();
    tests::exec(u"update cadprod set pcusto = 3.5 where codprod = 1"_s);
    type(w.edtRegulador, u"11"_s);
    tests::dialogs().answer(Button::Ok);
    QTest::mouseClick(w.btnFechar, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"O custo do produto mudou em outra estação (2,50 na tela, 3,50 agora); nada foi gravado."_s});
    QCOMPARE(fiscal(1), 10.0);
    QVERIFY(w.pnlRegulador->isVisibleTo(&w));

    type(w.edtRegulador, u"11"_s);
    QTest::mouseClick(w.btnFechar, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{});
    QCOMPARE(fiscal(1), 11.0);
    QVERIFY(!w.pnlRegulador->isVisibleTo(&w));
}

// A product not for resale holding a physical stock: one a production sheet
// made 2 of (5), and one sold 2 while for resale and taken out of resale
// since (1). Each start-up sets it back to 0 as a movement of its own, which
// "Recálculo de Produtos" counts as it counts the documents: after two rounds
// of both, neither has undone the other, each product's log (its movement
// rows and the sheet's lines) adds up to its stock, and the second round
// writes nothing.
void TestRecalculoEstoque::inicioERecalculoConcordam()
{
    tests::exec(u"insert into producao (codproducao, dtproducao) values (1, ?)"_s, {kToday});
    tests::exec(u"insert into producaoitens (codproducao, codprod, qt) values (1, 5, 2)"_s);
    {
        platform::Transaction transaction;
        stock::saveProductionSheet({.codproducao = 1, .physical = true});
        stock::move({.codprod = 1, .qt = stock::Quantity(2), .tipo = stock::PutOnOrder, .numped = 40});
        transaction.commit();
    }
    tests::exec(u"update cadprod set revenda = 'N' where codprod = 1"_s);
    QCOMPARE(physical(5), 2.0);
    QCOMPARE(physical(1), -2.0);
    const auto ledger = [](int codprod) -> double {
        return logged(codprod)
               + tests::scalar(u"select ifnull(sum(producaoitens.qt), 0) from producaoitens "
                               "join producao on producao.codproducao = producaoitens.codproducao "
                               "where producao.EstoqueFisico = 'S' and producaoitens.codprod = ?"_s,
                               {codprod})
                     .toDouble();
    };
    const auto rows = [] {
        return tests::scalar(u"select group_concat(concat_ws(':', codprod, tipo, qt) order by codextrato "
                             "separator ' ') from extratoitens"_s)
            .toString();
    };
    TfrmRecalculaProd w;
    w.show();
    for (int round = 1; round <= 2; ++round) {
        shell::runStartupCorrections(tests::TestDatabase::connection());
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        QTest::mouseClick(w.btnRecalculo, Qt::LeftButton);
        QCOMPARE(tests::dialogs().takeTexts(),
                 QStringList({u"Deseja Recalcular Estoque?"_s, u"Estoque Recalculados com sucesso"_s}));
        for (int codprod : {1, 5}) {
            QCOMPARE(physical(codprod), 0.0);
            QCOMPARE(physical(codprod), ledger(codprod));
        }
        // The sale's row, then the first start-up's two.
        QCOMPARE(rows(), u"1:PN:2 1:EI:2 5:SI:-2"_s);
    }
}

TARVELO_TEST_MAIN(TestRecalculoEstoque)
#include "tst_recalculoestoque.moc"
