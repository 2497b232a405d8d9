/*
 * Checks the stock moves worked out from an order's lines and the quantities already recorded per
 * product. With nothing recorded each line gives its own move; otherwise only the difference per
 * product is moved, PN for more and EN for less.
 */
#include "sales/orderstock.h"
#include "tests/support/testsupport.h"

using orderstock::Line;
using orderstock::Move;

namespace orderstock {
// QtTest finds this overload through the namespace of Move and uses it to print differing moves;
// it frees the returned buffer itself.
char *toString(const Move &m)
{
    return QTest::toString(QStringLiteral("%1 %2 %3").arg(m.codprod).arg(m.qt).arg(m.tipo));
}
} // namespace orderstock

Q_DECLARE_METATYPE(QList<Line>)
Q_DECLARE_METATYPE(QList<Move>)

using Recorded = QHash<qint64, double>;
// The alias is needed because the comma in QHash<qint64, double> would split the macro's argument.
Q_DECLARE_METATYPE(Recorded)

class TestOrderStock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void movesToRecord_data();
    void movesToRecord();
};

void TestOrderStock::movesToRecord_data()
{
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<Recorded>("recorded");
    QTest::addColumn<QList<Move>>("moves");
    const QString pn = QStringLiteral("PN");
    const QString en = QStringLiteral("EN");

    // The lines come as products 1, 2, 1, but the moves are expected grouped by product.
    QTest::newRow("primeira_gravacao_uma_linha_por_item")
        << QList<Line>{{1, 2}, {2, 1.5}, {1, 3}} << Recorded{}
        << QList<Move>{{1, 2, pn}, {1, 3, pn}, {2, 1.5, pn}};
    QTest::newRow("gravada_de_novo_sem_mudanca")
        << QList<Line>{{1, 2}, {2, 1.5}, {1, 3}} << Recorded{{1, 5}, {2, 1.5}} << QList<Move>{};
    QTest::newRow("quantidade_aumentada_baixa_a_diferenca")
        << QList<Line>{{1, 2.5}} << Recorded{{1, 2}} << QList<Move>{{1, 0.5, pn}};
    QTest::newRow("quantidade_diminuida_devolve_a_diferenca")
        << QList<Line>{{1, 1}} << Recorded{{1, 3}} << QList<Move>{{1, -2, en}};
    QTest::newRow("item_tirado_do_pedido_devolve_tudo")
        << QList<Line>{{2, 1}} << Recorded{{2, 1}, {1, 4}} << QList<Move>{{1, -4, en}};
    QTest::newRow("item_novo_num_pedido_ja_gravado")
        << QList<Line>{{1, 2}, {3, 1}} << Recorded{{1, 2}} << QList<Move>{{3, 1, pn}};
    QTest::newRow("troca_com_quantidade_negativa")
        << QList<Line>{{1, 2}, {1, -2}} << Recorded{}
        << QList<Move>{{1, 2, pn}, {1, -2, pn}};
    // In doubles 0.1 + 0.2 is slightly more than 0.3; that remainder must not become a move.
    QTest::newRow("somas_de_fracoes_nao_deixam_resto")
        << QList<Line>{{1, 0.1}, {1, 0.2}} << Recorded{{1, 0.3}} << QList<Move>{};
    QTest::newRow("faturamento_ja_baixou") << QList<Line>{{1, 2}} << Recorded{{1, 2}}
                                            << QList<Move>{};
}

void TestOrderStock::movesToRecord()
{
    QFETCH(QList<Line>, lines);
    QFETCH(Recorded, recorded);
    QFETCH(QList<Move>, moves);
    QCOMPARE(orderstock::movesToRecord(lines, recorded), moves);
}

TARVELO_TEST_PLAIN(TestOrderStock)
#include "tst_orderstock.moc"
