#include "core/session/logincontext.h"
#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "tests/support/testsupport.h"

#include <functional>

using namespace Qt::StringLiterals;
using stock::Line;
using stock::Log;
using stock::Move;
using stock::Products;
using stock::Quantity;

namespace stock {
char *toString(const Move &m)
{
    return QTest::toString(QStringLiteral("%1 %2 %3").arg(m.codprod).arg(m.qt.toDouble()).arg(m.tipo));
}
} // namespace stock

Q_DECLARE_METATYPE(Line)
Q_DECLARE_METATYPE(QList<Line>)
Q_DECLARE_METATYPE(QList<Move>)

Q_DECLARE_METATYPE(stock::Options)
using TakenBy = QHash<qint64, stock::Taken>;
Q_DECLARE_METATYPE(TakenBy)

namespace {

Quantity q(double value)
{
    return Quantity::fromDouble(value);
}

// Product 1 is for resale, 2 is not; both start with 5.
void seedProducts()
{
    tests::truncate({u"cadprod"_s, u"extratoitens"_s, u"pedidoitens"_s});
    tests::exec(u"insert into cadprod (codprod, descricao, revenda, qtestoque) values "
                u"(1, 'ANEL', 'S', 5), (2, 'CONSERTO', 'N', 5)"_s);
    // The customer the lines are typed for.
    tests::registered(tests::Register::Customer, {3});
}

double stockOf(int codprod)
{
    return tests::scalar(u"select qtestoque from cadprod where codprod = ?"_s, {codprod}).toDouble();
}

qint64 rowsOf(int codprod)
{
    return tests::scalar(u"select count(*) from extratoitens where codprod = ?"_s, {codprod}).toLongLong();
}

// What the rows say the stock moved by.
double loggedOf(int codprod)
{
    return tests::scalar(u"select ifnull(sum("_s + stock::signedQuantitySql() +
                             u"), 0) from extratoitens where codprod = ?"_s,
                         {codprod})
        .toDouble();
}

} // namespace

class TestStockWriter : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void movesToRecord_data();
    void movesToRecord();
    void movesToBill_data();
    void movesToBill();
    void movesToTakeOff_data();
    void movesToTakeOff();
    void options_data();
    void options();
    void orderLines_data();
    void orderLines();
    void giveBackReturnsWhatTheRowsTook();
    void saveAfterAnExchange_data();
    void saveAfterAnExchange();
    void startupCorrections();
    void receiptMovesBothFigures();
    void aReceiptAtOnceAsItsTwoSides_data();
    void aReceiptAtOnceAsItsTwoSides();
    void twoReceiptsAtOnce();
    void fiscalMove();
};

void TestStockWriter::movesToRecord_data()
{
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<TakenBy>("taken");
    QTest::addColumn<QList<Move>>("moves");
    const QString pn = stock::PutOnOrder;
    const QString en = stock::TakenOffOrder;
    const QString sp = stock::BilledAtCashDesk;
    const auto saved = [](double qt) { return stock::Taken{q(qt), Quantity()}; };
    const auto billed = [](double qt) { return stock::Taken{Quantity(), q(qt)}; };

    QTest::newRow("primeira_gravacao_uma_linha_por_item")
        << QList<Line>{{1, q(2)}, {2, q(1.5)}, {1, q(3)}} << TakenBy{}
        << QList<Move>{{1, q(2), pn}, {1, q(3), pn}, {2, q(1.5), pn}};
    QTest::newRow("gravada_de_novo_sem_mudanca")
        << QList<Line>{{1, q(2)}, {2, q(1.5)}, {1, q(3)}} << TakenBy{{1, saved(5)}, {2, saved(1.5)}} << QList<Move>{};
    QTest::newRow("quantidade_aumentada_baixa_a_diferenca")
        << QList<Line>{{1, q(2.5)}} << TakenBy{{1, saved(2)}} << QList<Move>{{1, q(0.5), pn}};
    QTest::newRow("quantidade_diminuida_devolve_a_diferenca")
        << QList<Line>{{1, q(1)}} << TakenBy{{1, saved(3)}} << QList<Move>{{1, q(-2), en}};
    QTest::newRow("item_tirado_do_pedido_devolve_tudo")
        << QList<Line>{{2, q(1)}} << TakenBy{{2, saved(1)}, {1, saved(4)}} << QList<Move>{{1, q(-4), en}};
    QTest::newRow("item_novo_num_pedido_ja_gravado")
        << QList<Line>{{1, q(2)}, {3, q(1)}} << TakenBy{{1, saved(2)}} << QList<Move>{{3, q(1), pn}};
    QTest::newRow("troca_com_quantidade_negativa")
        << QList<Line>{{1, q(2)}, {1, q(-2)}} << TakenBy{}
        << QList<Move>{{1, q(2), pn}, {1, q(-2), pn}};
    QTest::newRow("somas_de_fracoes_nao_deixam_resto")
        << QList<Line>{{1, q(0.1)}, {1, q(0.2)}} << TakenBy{{1, saved(0.3)}} << QList<Move>{};
    QTest::newRow("faturamento_ja_baixou") << QList<Line>{{1, q(2)}} << TakenBy{{1, billed(2)}} << QList<Move>{};
    // What goes back of goods the billing took goes back as the billing's,
    // after what the Saves hold beyond the lines: the reversal of the
    // billing then gives back only what its rows still hold.
    QTest::newRow("faturada_e_esvaziada_devolve_como_faturamento")
        << QList<Line>{} << TakenBy{{1, billed(3)}} << QList<Move>{{1, q(-3), sp}};
    QTest::newRow("gravacao_alem_das_linhas_e_faturamento")
        << QList<Line>{{1, q(1)}} << TakenBy{{1, {q(2), q(2)}}} << QList<Move>{{1, q(-1), en}, {1, q(-2), sp}};
    QTest::newRow("faturada_aumentada_toma_na_gravacao")
        << QList<Line>{{1, q(3)}} << TakenBy{{1, billed(2)}} << QList<Move>{{1, q(1), pn}};
    // A line launched with a negative quantity: taken back the same way.
    QTest::newRow("negativa_faturada_e_tirada_toma_como_faturamento")
        << QList<Line>{} << TakenBy{{1, billed(-3)}} << QList<Move>{{1, q(3), sp}};
    QTest::newRow("gravacao_devolveu_alem_da_linha_negativa")
        << QList<Line>{{1, q(-1)}} << TakenBy{{1, saved(-3)}} << QList<Move>{{1, q(2), pn}};
}

void TestStockWriter::movesToRecord()
{
    QFETCH(QList<Line>, lines);
    QFETCH(TakenBy, taken);
    QFETCH(QList<Move>, moves);
    QCOMPARE(stock::movesToRecord(lines, taken), moves);
}

void TestStockWriter::movesToBill_data()
{
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<TakenBy>("taken");
    QTest::addColumn<QList<Move>>("moves");
    const QString sp = stock::BilledAtCashDesk;
    const QString en = stock::TakenOffOrder;
    const QString pn = stock::PutOnOrder;
    const auto saved = [](double qt) { return stock::Taken{q(qt), Quantity()}; };
    const auto billed = [](double qt) { return stock::Taken{Quantity(), q(qt)}; };

    QTest::newRow("nada_tomado_uma_linha_por_item")
        << QList<Line>{{1, q(2)}, {2, q(1.5)}, {1, q(3)}} << TakenBy{}
        << QList<Move>{{1, q(2), sp}, {1, q(3), sp}, {2, q(1.5), sp}};
    // An external sale, or one saved while the Save lowered the stock: its
    // billing takes nothing again.
    QTest::newRow("tomado_na_gravacao") << QList<Line>{{1, q(3)}} << TakenBy{{1, saved(3)}} << QList<Move>{};
    QTest::newRow("gravacao_tomou_parte") << QList<Line>{{1, q(3)}, {2, q(1)}} << TakenBy{{1, saved(1)}}
                                          << QList<Move>{{1, q(2), sp}, {2, q(1), sp}};
    // What the Saves took beyond the lines goes back as theirs, not the
    // billing's, which a reversal would take again.
    QTest::newRow("gravacao_tomou_a_mais") << QList<Line>{{1, q(2)}} << TakenBy{{1, saved(3)}}
                                           << QList<Move>{{1, q(-1), en}};
    QTest::newRow("gravado_e_faturado_diminuido")
        << QList<Line>{{1, q(1)}} << TakenBy{{1, {q(2), q(1)}}} << QList<Move>{{1, q(-1), en}, {1, q(-1), sp}};
    QTest::newRow("faturado_aumentado") << QList<Line>{{1, q(3)}} << TakenBy{{1, billed(2)}}
                                        << QList<Move>{{1, q(1), sp}};
    QTest::newRow("faturado_diminuido") << QList<Line>{{1, q(1)}} << TakenBy{{1, billed(3)}}
                                        << QList<Move>{{1, q(-2), sp}};
    // A line taken back as a negative quantity comes back by the billing.
    QTest::newRow("linha_negativa") << QList<Line>{{1, q(-3)}} << TakenBy{{1, billed(3)}}
                                    << QList<Move>{{1, q(-6), sp}};
    QTest::newRow("item_tirado_do_pedido")
        << QList<Line>{{2, q(1)}} << TakenBy{{2, billed(1)}, {1, {q(2), q(1)}}}
        << QList<Move>{{1, q(-2), en}, {1, q(-1), sp}};
    // What the Saves gave back beyond a negative line, or beyond nothing,
    // is taken again as theirs, not the billing's, which a reversal would
    // give back again.
    QTest::newRow("gravacao_devolveu_a_mais")
        << QList<Line>{} << TakenBy{{1, saved(-3)}} << QList<Move>{{1, q(3), pn}};
    QTest::newRow("negativa_diminuida_depois_da_gravacao")
        << QList<Line>{{1, q(-1)}} << TakenBy{{1, saved(-3)}} << QList<Move>{{1, q(2), pn}};
}

void TestStockWriter::movesToBill()
{
    QFETCH(QList<Line>, lines);
    QFETCH(TakenBy, taken);
    QFETCH(QList<Move>, moves);
    QCOMPARE(stock::movesToBill(lines, taken), moves);
}

// A line taken off the order by the order edit window while its steps move
// the stock; `taken` is what the order's rows and saved exchanges hold once
// the line is gone.
void TestStockWriter::movesToTakeOff_data()
{
    QTest::addColumn<Line>("deleted");
    QTest::addColumn<QList<Line>>("remaining");
    QTest::addColumn<TakenBy>("taken");
    QTest::addColumn<QList<Move>>("moves");
    const QString en = stock::TakenOffOrder;
    const QString sp = stock::BilledAtCashDesk;
    const auto saved = [](double qt) { return stock::Taken{q(qt), Quantity()}; };
    const auto billed = [](double qt) { return stock::Taken{Quantity(), q(qt)}; };

    QTest::newRow("tomada_devolve_a_linha")
        << Line{1, q(3)} << QList<Line>{{1, q(2)}} << TakenBy{{1, saved(5)}} << QList<Move>{{1, q(-3), en}};
    // Saved while the billing lowered the stock: nothing to give back.
    QTest::newRow("nada_tomado_nada_devolve") << Line{1, q(3)} << QList<Line>{} << TakenBy{} << QList<Move>{};
    QTest::newRow("fica_tomada_a_linha_que_a_edicao_inseriu")
        << Line{1, q(3)} << QList<Line>{{1, q(1)}} << TakenBy{{1, saved(1)}} << QList<Move>{};
    QTest::newRow("nunca_toma") << Line{1, q(3)} << QList<Line>{{1, q(2)}} << TakenBy{{1, saved(1)}}
                                << QList<Move>{};
    // Taken by the billing: back as the billing's, which its reversal then
    // does not give back again.
    QTest::newRow("faturada_devolve_como_faturamento")
        << Line{1, q(2)} << QList<Line>{} << TakenBy{{1, billed(2)}} << QList<Move>{{1, q(-2), sp}};
    QTest::newRow("gravacao_alem_das_linhas_antes_do_faturamento")
        << Line{1, q(3)} << QList<Line>{{1, q(1)}} << TakenBy{{1, {q(2), q(2)}}}
        << QList<Move>{{1, q(-1), en}, {1, q(-2), sp}};
    // An exchange of the line gave one of its three back already.
    QTest::newRow("trocada_devolve_o_resto")
        << Line{1, q(3)} << QList<Line>{} << TakenBy{{1, saved(2)}} << QList<Move>{{1, q(-2), en}};
    QTest::newRow("faturada_e_trocada_devolve_o_resto")
        << Line{1, q(3)} << QList<Line>{} << TakenBy{{1, {q(-1), q(3)}}} << QList<Move>{{1, q(-2), sp}};
    // A line launched with a negative quantity: its goods go off the shelf
    // again only if they came onto it, by whichever rows brought them.
    QTest::newRow("negativa_devolvida_e_tomada_de_volta")
        << Line{1, q(-3)} << QList<Line>{} << TakenBy{{1, saved(-3)}} << QList<Move>{{1, q(3), en}};
    QTest::newRow("negativa_devolvida_no_faturamento")
        << Line{1, q(-3)} << QList<Line>{} << TakenBy{{1, billed(-3)}} << QList<Move>{{1, q(3), sp}};
    QTest::newRow("negativa_nunca_devolvida") << Line{1, q(-3)} << QList<Line>{} << TakenBy{} << QList<Move>{};
}

void TestStockWriter::movesToTakeOff()
{
    QFETCH(Line, deleted);
    QFETCH(QList<Line>, remaining);
    QFETCH(TakenBy, taken);
    QFETCH(QList<Move>, moves);
    QCOMPARE(stock::movesToTakeOff(deleted, remaining, taken), moves);
}

void TestStockWriter::options_data()
{
    QTest::addColumn<int>("codprod");
    QTest::addColumn<stock::Options>("options");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<double>("qt");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<double>("stock");
    QTest::addColumn<int>("rows");

    const stock::Options resale{};
    const stock::Options every{.products = Products::Every};
    const stock::Options noRow{.products = Products::Every, .log = Log::NoRow};
    QTest::newRow("revenda_baixada_com_linha") << 1 << resale << stock::PutOnOrder << 2.0 << true << 3.0 << 1;
    // A line of a product the options leave out keeps its stock and still has
    // its row, which the readers of the log count as a sale.
    QTest::newRow("nao_revenda_linha_sem_baixa") << 2 << resale << stock::PutOnOrder << 2.0 << false << 5.0 << 1;
    QTest::newRow("todo_produto_baixa_nao_revenda") << 2 << every << stock::PutOnOrder << 2.0 << true << 3.0 << 1;
    QTest::newRow("devolucao_en_com_quantidade_negativa")
        << 1 << resale << stock::TakenOffOrder << -1.5 << true << 6.5 << 1;
    QTest::newRow("faturamento_sp") << 1 << resale << stock::BilledAtCashDesk << 1.0 << true << 4.0 << 1;
    QTest::newRow("entrada_em_soma") << 1 << resale << stock::Received << 4.0 << true << 9.0 << 1;
    QTest::newRow("inventario_si_negativo") << 1 << resale << stock::InventoryOut << -2.0 << true << 3.0 << 1;
    QTest::newRow("sem_linha") << 2 << noRow << stock::PutOnOrder << 2.0 << true << 3.0 << 0;
    QTest::newRow("quantidade_zero_nada") << 1 << resale << stock::PutOnOrder << 0.0 << false << 5.0 << 0;
    QTest::newRow("tres_casas") << 1 << resale << stock::PutOnOrder << 0.125 << true << 4.875 << 1;
    QTest::newRow("produto_inexistente") << 9 << every << stock::PutOnOrder << 1.0 << false << 0.0 << 0;
}

void TestStockWriter::options()
{
    QFETCH(int, codprod);
    QFETCH(stock::Options, options);
    QFETCH(QString, tipo);
    QFETCH(double, qt);
    QFETCH(bool, moved);
    QFETCH(double, stock);
    QFETCH(int, rows);
    seedProducts();
    CurrentUserCode = u"7"_s;
    CurrentLogin = u"MARIA"_s;
    QCOMPARE(stock::move({.codprod = codprod, .qt = q(qt), .tipo = tipo, .numped = 40, .codcli = 3}, options),
             moved);
    QCOMPARE(stockOf(codprod), stock);
    QCOMPARE(rowsOf(codprod), rows);
    if (rows > 0) {
        QCOMPARE(tests::scalar(u"select concat_ws(' ', qt, tipo, numped, codcli, codusur, usuario, dtmov) "
                               u"from extratoitens"_s)
                     .toString(),
                 QStringLiteral("%1 %2 40 3 7 MARIA 2026-03-16").arg(qt).arg(tipo));
    }
    // The row says what the stock did, where it moved.
    if (moved && options.log == Log::Row)
        QCOMPARE(stockOf(codprod), 5.0 + loggedOf(codprod));
    CurrentUserCode.clear();
    CurrentLogin.clear();
}

void TestStockWriter::orderLines_data()
{
    QTest::addColumn<stock::Options>("options");
    QTest::addColumn<double>("resale");
    QTest::addColumn<double>("other");
    QTest::addColumn<int>("rows");
    // Every line has its row; only the resale product's stock moves.
    QTest::newRow("revenda_com_linhas") << stock::Options{} << 1.5 << 5.0 << 3;
    QTest::newRow("todo_produto_com_linhas") << stock::Options{.products = Products::Every} << 1.5 << 4.0 << 3;
    QTest::newRow("todo_produto_sem_linhas")
        << stock::Options{.products = Products::Every, .log = Log::NoRow} << 1.5 << 4.0 << 0;
}

void TestStockWriter::orderLines()
{
    QFETCH(stock::Options, options);
    QFETCH(double, resale);
    QFETCH(double, other);
    QFETCH(int, rows);
    seedProducts();
    tests::exec(u"insert into pedidoitens (numped, codcli, codprod, qt) values "
                u"(40, 3, 1, 1.5), (40, 3, 2, 1), (40, 3, 1, 2), (41, 3, 1, 1)"_s);
    QCOMPARE(stock::moveOrderLines(40, stock::BilledAtCashDesk, options), rows);
    QCOMPARE(stockOf(1), resale);
    QCOMPARE(stockOf(2), other);
    if (options.log == Log::Row) {
        QCOMPARE(stockOf(1), 5.0 + loggedOf(1));
        QCOMPARE(tests::scalar(u"select group_concat(concat_ws(':', codprod, qt + 0, tipo) order by codextrato) "
                               u"from extratoitens where numped = 40"_s)
                     .toString(),
                 u"1:1.5:SP,2:1:SP,1:2:SP"_s);
    }
    if (options.products == Products::Every && options.log == Log::Row)
        QCOMPARE(stockOf(2), 5.0 + loggedOf(2));
}

void TestStockWriter::giveBackReturnsWhatTheRowsTook()
{
    seedProducts();
    const stock::Options every{.products = Products::Every};
    stock::move({.codprod = 1, .qt = q(3), .tipo = stock::PutOnOrder, .numped = 40});
    stock::move({.codprod = 1, .qt = q(-1), .tipo = stock::TakenOffOrder, .numped = 40});
    // The service's line: its row, no stock change.
    QVERIFY(!stock::move({.codprod = 2, .qt = q(2), .tipo = stock::PutOnOrder, .numped = 40}));
    stock::move({.codprod = 1, .qt = q(0.5), .tipo = stock::BilledAtCashDesk, .numped = 40});
    stock::move({.codprod = 2, .qt = q(1), .tipo = stock::BilledAtCashDesk, .numped = 40});
    stock::move({.codprod = 1, .qt = q(1), .tipo = stock::PutOnOrder, .numped = 41});
    // A step that moves any product lowered the service of order 42.
    stock::move({.codprod = 2, .qt = q(1.5), .tipo = stock::PutOnOrder, .numped = 42}, every);
    QCOMPARE(stockOf(1), 1.5);
    QCOMPARE(stockOf(2), 3.5);

    // The billing's reversal: only its own rows, and only the resale
    // product's stock comes back.
    QCOMPARE(stock::giveBackOrder(40, {stock::BilledAtCashDesk}), 2);
    QCOMPARE(stockOf(1), 2.0);
    QCOMPARE(stockOf(2), 3.5);
    // The cancellation: everything the order's rows took from resale
    // products; the service keeps its stock, which its row never moved; the
    // other order keeps its row and its stock.
    QCOMPARE(stock::giveBackOrder(40, {stock::PutOnOrder, stock::TakenOffOrder, stock::BilledAtCashDesk}), 3);
    QCOMPARE(stockOf(1), 4.0);
    QCOMPARE(stockOf(2), 3.5);
    QCOMPARE(stockOf(1), 5.0 + loggedOf(1));
    // The give-back goes by what each row records it moved, not by the
    // product's flag: a product not for resale lowered by a step that moves
    // any product gets it back.
    QCOMPARE(stock::giveBackOrder(42, {stock::PutOnOrder}), 1);
    QCOMPARE(stockOf(2), 5.0);
    QCOMPARE(tests::scalar(u"select count(*) from extratoitens"_s).toInt(), 1);
}

// Order 40 of three rings saved (5 -> 2), then one of them given back by a
// return (its own rows, as the exchange, the warranty return and an
// exchange still being typed write them), then the order saved again with
// its line as it stands now.
void TestStockWriter::saveAfterAnExchange_data()
{
    QTest::addColumn<QString>("troca");  // the return's order: the sale's, 0 while typed or under warranty
    QTest::addColumn<double>("moved");   // what the return put back
    QTest::addColumn<double>("line");    // the line at the second Save
    QTest::addColumn<double>("stock");   // after it
    // The ring exchanged stays on the shelf: the order holds two.
    QTest::newRow("troca_salva_sem_mudanca") << u"40"_s << 1.0 << 3.0 << 3.0;
    QTest::newRow("troca_e_linha_aumentada") << u"40"_s << 1.0 << 4.0 << 2.0;
    QTest::newRow("troca_e_linha_diminuida") << u"40"_s << 1.0 << 2.0 << 4.0;
    // A warranty return moves nothing, and neither does an exchange not yet
    // saved: the order still holds its three.
    QTest::newRow("garantia") << u"0"_s << 0.0 << 3.0 << 2.0;
}

void TestStockWriter::saveAfterAnExchange()
{
    QFETCH(QString, troca);
    QFETCH(double, moved);
    QFETCH(double, line);
    QFETCH(double, stock);
    seedProducts();
    tests::truncate({u"troca"_s, u"trocaitens"_s});
    tests::exec(u"insert into pedidoitens (coditem, numped, codcli, codprod, qt) values (9, 40, 3, 1, 3)"_s);
    platform::Transaction first;
    stock::settleOrder(40, 3);
    QCOMPARE(stockOf(1), 2.0);
    tests::exec(u"insert into troca (CodTroca, NumPed) values (7, ?)"_s, {troca});
    tests::exec(u"insert into trocaitens (CodTroca, NumPed, CodItem, Qtde, CodProd) values (7, 40, 9, 1, 1)"_s);
    stock::move({.codprod = 1, .qt = q(-moved), .tipo = stock::TakenOffOrder, .numped = 40, .codcli = 3});
    tests::exec(u"update pedidoitens set qt = ? where coditem = 9"_s, {line});
    stock::settleOrder(40, 3);
    first.commit();
    QCOMPARE(stockOf(1), stock);
    QCOMPARE(stockOf(1), 5.0 + loggedOf(1));
}

void TestStockWriter::startupCorrections()
{
    // Each correction is one statement over several figures: a figure that
    // is not null stays as it is beside one that is.
    const auto figures = [] {
        return tests::scalar(u"select group_concat(concat_ws('/', codprod, ifnull(qtestoque, '-'), "
                             u"ifnull(quota, '-'), ifnull(pcusto, '-'), ifnull(custocont, '-')) "
                             u"order by codprod separator ' ') from cadprod"_s)
            .toString();
    };
    seedProducts();
    tests::exec(u"update cadprod set quota = 4, pcusto = 3, custocont = 2"_s);
    tests::exec(u"insert into cadprod (codprod, descricao, revenda, qtestoque, quota, pcusto, custocont) values "
                u"(3, 'X', 'S', null, 7, null, 1), (4, 'Y', 'S', 6, null, 2, null), "
                u"(5, 'Z', 'N', null, null, null, null)"_s);
    stock::correctAtStartup(false);
    QCOMPARE(figures(), u"1/5/4/3/2 2/5/4/3/2 3/0/7/-/1 4/6/0/2/- 5/0/0/-/-"_s);
    stock::correctAtSnapshot();
    QCOMPARE(figures(), u"1/5/4/3/2 2/5/4/3/2 3/0/7/0/1 4/6/0/2/0 5/0/0/0/0"_s);
    tests::exec(u"update cadprod set quota = null where codprod = 1"_s);
    stock::correctAtStartup(true);
    QCOMPARE(figures(), u"1/5/0/3/2 2/0/4/3/2 3/0/7/0/1 4/6/0/2/0 5/0/0/0/0"_s);
    // The null figures were unknown: no movement. The stock of the product
    // not for resale set back to 0 is one, logged so its log adds up.
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws(':', codprod, tipo, qt, MovEstoque, ifnull(numinvent, '-'), "
                           u"AjusteInicio)) from extratoitens"_s)
                 .toString(),
             u"2:SI:-5:S:-:S"_s);
    QCOMPARE(stockOf(2), 5.0 + loggedOf(2));
    // Nothing left to set back: a second start-up writes nothing.
    stock::correctAtStartup(true);
    QCOMPARE(tests::scalar(u"select count(*) from extratoitens"_s).toInt(), 1);
}

// Two lines of one resale product and two of a product the receipt lookup
// also takes ('I'), which moves neither figure but gets its rows and its
// cost: each of its lines weighs the fiscal stock the product holds, which
// its earlier line left as it was.
void TestStockWriter::receiptMovesBothFigures()
{
    tests::truncate({u"cadprod"_s, u"extratoitens"_s});
    tests::exec(u"insert into cadprod (codprod, descricao, revenda, qtestoque, quota, custocont) values "
                u"(1, 'ANEL', 'S', 5, 10, 5), (3, 'CAIXA', 'I', 5, 0, 2)"_s);
    CurrentUserCode = u"7"_s;
    CurrentLogin = u"MARIA"_s;
    const stock::Receipt receipt{.numnota = 900,
                                 .codfornec = 12,
                                 .lines = {{1, q(4), 7.0}, {1, q(6), 9.0}, {3, q(2), 3.0}, {3, q(1), 6.0}},
                                 .numtransent = 31};
    stock::receivePhysical(receipt);
    QCOMPARE(stockOf(1), 15.0);
    QCOMPARE(stockOf(3), 5.0);
    QCOMPARE(tests::scalar(u"select group_concat(concat_ws(' ', codprod, qt, tipo, numnota, codfornec, numtransent, "
                           u"usuario, dtmov) order by codextrato separator ' | ') from extratoitens"_s)
                 .toString(),
             u"1 4 EM 900 12 31 MARIA 2026-03-16 | 1 6 EM 900 12 31 MARIA 2026-03-16 | "
             u"3 2 EM 900 12 31 MARIA 2026-03-16 | 3 1 EM 900 12 31 MARIA 2026-03-16"_s);
    QCOMPARE(tests::scalar(u"select count(*) from cadprod where dtultcompra = '2026-03-16'"_s).toInt(), 2);
    QCOMPARE(stockOf(1), 5.0 + loggedOf(1));

    stock::receiveFiscal(receipt);
    // (10 x 5 + 4 x 7) / 14, then (14 x that + 6 x 9) / 20: the second line
    // weighs the first.
    QCOMPARE(tests::scalar(u"select quota from cadprod where codprod = 1"_s).toDouble(), 20.0);
    QCOMPARE(tests::scalar(u"select custocont from cadprod where codprod = 1"_s).toDouble(), 6.6);
    // No fiscal stock before either line: each costs what it paid, the last 6
    // (weighing the first line's 2 units would give (2 x 3 + 6) / 3 = 4).
    QCOMPARE(tests::scalar(u"select quota from cadprod where codprod = 3"_s).toDouble(), 0.0);
    QCOMPARE(tests::scalar(u"select custocont from cadprod where codprod = 3"_s).toDouble(), 6.0);
    // The fiscal side writes no row and leaves the physical stock alone.
    QCOMPARE(tests::scalar(u"select count(*) from extratoitens"_s).toInt(), 4);
    QCOMPARE(stockOf(1), 15.0);
    CurrentUserCode.clear();
    CurrentLogin.clear();
}

// The receipt's Save moves both figures in one update of its products; what
// it leaves must be exactly what the physical side then the fiscal side
// leave, for a purchase and for goods coming back at their cost: every
// figure of every product (a product the entry names and the register lacks
// included), the rows and the lines' marks.
void TestStockWriter::aReceiptAtOnceAsItsTwoSides_data()
{
    QTest::addColumn<bool>("weighed");
    QTest::newRow("compra") << true;
    QTest::newRow("retorno") << false;
}

void TestStockWriter::aReceiptAtOnceAsItsTwoSides()
{
    QFETCH(bool, weighed);
    const stock::Cost cost = weighed ? stock::Cost::Weighed : stock::Cost::Kept;
    const auto run = [&](const std::function<void(const stock::Receipt &)> &receive) -> QString {
        tests::truncate({u"cadprod"_s, u"extratoitens"_s, u"nfentradasitens"_s});
        tests::exec(u"insert into cadprod (codprod, descricao, revenda, qtestoque, quota, custocont) values "
                    u"(1, 'ANEL', 'S', 5, 10, 5), (3, 'CAIXA', 'I', 5, 0, 2), (4, 'BRINCO', 'S', null, null, null)"_s);
        // Product 9 deleted since its line was written.
        tests::writtenBeforeGone({{tests::Register::Product, 9}}, [] {
            tests::exec(u"insert into nfentradasitens (numtransent, codprod, qtent) values "
                        u"(31, 1, 4), (31, 1, 6), (31, 3, 2), (31, 4, 1), (31, 9, 1)"_s);
        });
        const stock::Receipt receipt{.numnota = 900,
                                     .codfornec = 12,
                                     .lines = {{1, q(4), 7.0}, {1, q(6), 9.0}, {3, q(2), 3.0}, {4, q(1), 8.0},
                                               {9, q(1), 1.0}},
                                     .numtransent = 31};
        receive(receipt);
        return tests::scalar(u"select group_concat(concat_ws('/', codprod, ifnull(qtestoque, '-'), ifnull(quota, '-'), "
                             u"ifnull(round(custocont, 6), '-'), ifnull(dtultcompra, '-')) order by codprod) "
                             u"from cadprod"_s)
                   .toString()
               + u" | "_s
               + tests::scalar(u"select group_concat(concat_ws('/', codprod, qt, tipo, MovEstoque) "
                               u"order by codextrato) from extratoitens"_s)
                     .toString()
               + u" | "_s
               + tests::scalar(u"select group_concat(concat_ws('/', codprod, ifnull(MovEstoque, '-')) "
                               u"order by codent) from nfentradasitens"_s)
                     .toString();
    };
    CurrentUserCode = u"7"_s;
    CurrentLogin = u"MARIA"_s;
    const QString apart = run([&](const stock::Receipt &receipt) {
        stock::receivePhysical(receipt);
        stock::receiveFiscal(receipt, nullptr, cost);
    });
    const QString atOnce = run([&](const stock::Receipt &receipt) {
        stock::receive(receipt, {.physical = true, .fiscal = true}, cost);
    });
    CurrentUserCode.clear();
    CurrentLogin.clear();
    QCOMPARE(atOnce, apart);
    QVERIFY2(apart.contains(u"1/15/20/"_s), qPrintable(apart));
}

// Two receipts of one product at once, fiscal stock 10 at a cost of 10: the
// other workstation brings 10 at 20 and holds its transaction open until this
// one's receipt of 10 at 40 waits for the product; this one then weighs its
// cost against what the other left, (20 x 15 + 10 x 40) / 30. Fails with
// receiveFiscal's read of the figures (core/stock/stockwriter.cpp) without
// "for update": the figures as they were give (10 x 10 + 10 x 40) / 20 = 25.
void TestStockWriter::twoReceiptsAtOnce()
{
    tests::truncate({u"cadprod"_s, u"extratoitens"_s});
    tests::exec(u"insert into cadprod (codprod, descricao, revenda, qtestoque, quota, custocont) values "
                u"(1, 'ANEL', 'S', 10, 10, 10)"_s);
    tests::OtherWorkstation other(tests::heldUntilWaitedFor([](platform::Connection &connection) {
        stock::receiveFiscal({.numnota = 901, .codfornec = 12, .lines = {{1, q(10), 20.0}}}, &connection);
    }));
    other.waitUntilReached();
    {
        platform::Transaction transaction;
        stock::receiveFiscal({.numnota = 902, .codfornec = 12, .lines = {{1, q(10), 40.0}}});
        transaction.commit();
    }
    QCOMPARE(other.finish(), QString());
    QCOMPARE(tests::scalar(u"select concat_ws('/', quota + 0, round(custocont, 4)) from cadprod"_s).toString(),
             u"30/23.3333"_s);
}

void TestStockWriter::fiscalMove()
{
    seedProducts();
    QVERIFY(stock::moveFiscal(1, q(-2.5)));
    QVERIFY(!stock::moveFiscal(2, q(1)));
    QVERIFY(stock::moveFiscal(2, q(1), {.products = Products::Every}));
    QCOMPARE(tests::scalar(u"select group_concat(quota order by codprod) from cadprod"_s).toString(), u"-2.5,1"_s);
    QCOMPARE(stockOf(1), 5.0);
    QCOMPARE(tests::scalar(u"select count(*) from extratoitens"_s).toInt(), 0);
}

TARVELO_TEST_MAIN(TestStockWriter)
#include "tst_escritorestoque.moc"
