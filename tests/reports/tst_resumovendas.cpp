#include "platform/data/query.h"
#include "reports/sales/saleskit.h"
#include "reports/sales/tfrmabcprodutos.h"
#include "reports/sales/tfrmanalisevendaporcidade.h"
#include "reports/sales/tfrmrelacaovendas.h"
#include "reports/sales/tfrmvendassecao.h"
#include "tests/reports/salesfixture.h"
#include "tests/support/widgets.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace platform;
using namespace salesfixture;
using namespace Qt::StringLiterals;

// The analyses by product read the totals the orders keep per day, month and
// year; over any period they must show what the lines themselves add up to.

namespace {

QDate day(const QString &text)
{
    return QDate::fromString(text, u"yyyy-MM-dd"_s);
}

// Orders around the turns of month and year (registers of the shared fixture).
void ordersAcrossYears()
{
    registers();
    order(2001, 10, 2, day(u"2024-12-31"_s), day(u"2024-12-31"_s), {{100, 1, 10}});
    // Taken in one year, billed in the next.
    order(2002, 11, 3, day(u"2024-12-20"_s), day(u"2025-01-01"_s), {{101, 2, 20}, {100, 1, 5}});
    order(2003, 10, 2, day(u"2025-06-15"_s), day(u"2025-06-15"_s), {{102, 1, 300}, {100, 3, 30.5}});
    order(2004, 12, 4, day(u"2025-12-31"_s), day(u"2025-12-31"_s), {{103, 1, 7}});
    order(2005, 10, 2, day(u"2026-01-01"_s), day(u"2026-01-01"_s), {{100, 1, 1}});
    // A line without a value: its product's value stays empty.
    tests::exec(u"insert into pedidoitens (numped, codprod, qt, vlliq) values (2005, 104, 2, null)"_s);
    order(2006, 11, 3, day(u"2026-02-28"_s), day(u"2026-02-28"_s), {{102, 1, 50}}, "N");
    order(2007, 10, 2, day(u"2026-03-01"_s), QDate(), {{100, 1, 99}});
    order(2008, 11, 3, day(u"2026-03-16"_s), day(u"2026-03-16"_s), {{101, 1, 15.25}});
    // A line changed and one deleted after the order was written.
    tests::exec(u"update pedidoitens set qt = 4, vlliq = 40 where numped = 2003 and codprod = 100"_s);
    tests::exec(u"delete from pedidoitens where numped = 2002 and codprod = 100"_s);
    // One statement that changes one line of an order and leaves the other
    // as it was; an order that moves to another billing day, and orders
    // rewritten with nothing the totals hold changed.
    tests::exec(u"update pedidoitens set vlliq = 40 where numped = 2003"_s);
    // A line given away (no value) whose quantity alone changes.
    tests::exec(u"insert into pedidoitens (numped, codprod, qt, vlliq) values (2008, 103, 1, 0)"_s);
    tests::exec(u"update pedidoitens set qt = 3 where numped = 2008 and codprod = 103"_s);
    tests::exec(u"update pedido set dtfatura = '2025-07-01' where numped = 2003"_s);
    tests::exec(u"update pedido set vlliquido = ifnull(vlliquido, 0) + 1 where numped between 2001 and 2008"_s);
}

// Titles of those orders, written and then changed in every way the totals
// follow: a title of an order out of the statistics, one typed by hand, one of
// a missing order and one without billing date count nowhere; later an order
// enters the statistics, another leaves it, one is deleted, one is written
// after its title; titles change value (one from none), date, customer and
// order; one goes.
void titlesAcrossYears()
{
    const auto title = [](const QVariant &numped, int codcli, const QVariant &vlliq, const QVariant &billed) {
        tests::exec(u"insert into contasreceber (numped, parcela, codcli, vlliq, dtfaturamento) "
                    "values (?, '1', ?, ?, ?)"_s,
                    {numped, codcli, vlliq, billed});
    };
    title(2001, 10, 10, day(u"2024-12-31"_s));
    title(2002, 11, 20, day(u"2025-01-01"_s));
    title(2002, 11, 5.5, day(u"2025-01-31"_s));
    title(2003, 10, 300, day(u"2025-06-15"_s));
    title(2003, 99, 30.5, day(u"2025-06-16"_s));
    title(2003, 10, 99, QVariant(QMetaType::fromType<QDate>()));
    title(2004, 12, 7, day(u"2025-12-31"_s));
    title(2004, 12, QVariant(QMetaType::fromType<double>()), day(u"2025-12-31"_s));
    title(2005, 10, 1, day(u"2026-01-01"_s));
    title(2005, 10, 2.25, day(u"2026-01-02"_s));
    title(2006, 11, 50, day(u"2026-02-28"_s));
    title(2008, 11, 15.25, day(u"2026-03-16"_s));
    title(QVariant(), 10, 70, day(u"2025-06-15"_s));
    title(2999, 11, 900, day(u"2025-06-15"_s));
    title(2010, 12, 8, day(u"2026-03-01"_s));
    order(2010, 12, 4, day(u"2026-03-01"_s), day(u"2026-03-01"_s), {{100, 1, 8}});

    tests::exec(u"update pedido set Estatistica = 'S' where numped = 2006"_s);
    tests::exec(u"update pedido set Estatistica = null where numped = 2001"_s);
    tests::exec(u"update contasreceber set vlliq = 40 where numped = 2003 and codcli = 99"_s);
    tests::exec(u"update contasreceber set dtfaturamento = '2025-02-01' where numped = 2002 and vlliq = 5.5"_s);
    tests::exec(u"update contasreceber set codcli = 99 where numped = 2005 and vlliq = 1"_s);
    tests::exec(u"update contasreceber set numped = 2003 where numped = 2999"_s);
    tests::exec(u"delete from contasreceber where numped = 2004 and vlliq = 7"_s);
    // A value where there was none, and one statement that changes the value
    // of one title and leaves the other's as it was.
    tests::exec(u"update contasreceber set vlliq = 3 where numped = 2004 and vlliq is null"_s);
    tests::exec(u"update contasreceber set vlliq = 2.25 where numped = 2005"_s);
    tests::exec(u"delete from pedido where numped = 2002"_s);
    // Nothing the totals hold: they stay as they are.
    tests::exec(u"update contasreceber set historico = 'X', dtquitacao = '2026-03-16'"_s);
    tests::exec(u"update pedido set vlliquido = vlliquido + 1, Estatistica = 's' where numped = 2003"_s);
}

QString number(const QVariant &v)
{
    return v.isNull() ? u"-"_s : QString::number(v.toDouble(), 'f', 2);
}

// The rows of an open dataset as "key|a|b", sorted.
QStringList rowsOf(const Query &query, const QStringList &fields)
{
    QStringList rows;
    const QueryRows data(query);
    for (int r = 0; r < data.count(); ++r) {
        QStringList row{data.value(r, fields.first()).toString()};
        for (qsizetype f = 1; f < fields.size(); ++f)
            row << number(data.value(r, fields.at(f)));
        rows << row.join(u'|');
    }
    rows.sort();
    return rows;
}

// The same sums straight from the lines joined to their orders.
QStringList linesOf(const QString &sql, const QDate &d1, const QDate &d2)
{
    QStringList rows;
    QSqlQuery q(tests::TestDatabase::connection().database_());
    q.prepare(sql);
    q.addBindValue(d1);
    q.addBindValue(d2);
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
    while (q.next()) {
        QStringList row{q.value(0).toString()};
        for (int f = 1; f < q.record().count(); ++f)
            row << number(q.value(f));
        rows << row.join(u'|');
    }
    rows.sort();
    return rows;
}

// How often each day is counted, net, by a period's pieces.
QMap<QDate, int> daysCounted(const QList<PeriodPiece> &pieces)
{
    QMap<QDate, int> days;
    for (const PeriodPiece &p : pieces) {
        const QDate end = p.level == 'A'   ? p.last.addYears(1)
                          : p.level == 'M' ? p.last.addMonths(1)
                                           : p.last.addDays(1);
        for (QDate d = p.first; d < end; d = d.addDays(1))
            days[d] += p.sign;
    }
    return days;
}

// The pieces as "A+1 M-2 D-16": level, sign and how many years, months or days.
QString shape(const QList<PeriodPiece> &pieces)
{
    QStringList shown;
    for (const PeriodPiece &p : pieces) {
        const qint64 n = p.level == 'A'   ? p.last.year() - p.first.year() + 1
                         : p.level == 'M' ? (p.last.year() - p.first.year()) * 12 + p.last.month() - p.first.month() + 1
                                          : p.first.daysTo(p.last) + 1;
        shown << QChar::fromLatin1(p.level) + (p.sign > 0 ? u'+' : u'-') + QString::number(n);
    }
    return shown.join(u' ');
}

} // namespace

class tst_ResumoVendas : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void periodRanges_data();
    void periodRanges();
    void windowsShowWhatTheLinesAddUpTo_data();
    void windowsShowWhatTheLinesAddUpTo();
    void cityShowsWhatTheTitlesAddUpTo_data();
    void cityShowsWhatTheTitlesAddUpTo();
};

void tst_ResumoVendas::init()
{
    TestCase::init();
    ordersAcrossYears();
}

void tst_ResumoVendas::periodRanges_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("pieces");
    QTest::newRow("dias de um mês") << u"2026-03-02"_s << u"2026-03-16"_s << u"D+15"_s;
    QTest::newRow("um dia") << u"2026-03-16"_s << u"2026-03-16"_s << u"D+1"_s;
    QTest::newRow("um mês inteiro") << u"2026-02-01"_s << u"2026-02-28"_s << u"M+1"_s;
    QTest::newRow("dias entre dois meses") << u"2026-01-15"_s << u"2026-02-10"_s << u"D+17 D+10"_s;
    QTest::newRow("meses com dias dos lados") << u"2025-11-15"_s << u"2026-03-10"_s << u"D+16 M+1 M+2 D+10"_s;
    QTest::newRow("ano civil") << u"2025-01-01"_s << u"2025-12-31"_s << u"A+1"_s;
    QTest::newRow("um ano menos o começo") << u"2025-03-17"_s << u"2025-12-31"_s << u"A+1 M-2 D-16"_s;
    QTest::newRow("doze meses até o dia 14") << u"2025-12-15"_s << u"2026-12-14"_s << u"D+17 A+1 D-17"_s;
    QTest::newRow("doze meses até o dia 16") << u"2025-03-17"_s << u"2026-03-16"_s << u"A+1 M-2 D-16 M+2 D+16"_s;
    QTest::newRow("um ano e as pontas") << u"2024-12-31"_s << u"2026-01-01"_s << u"D+1 A+1 D+1"_s;
    QTest::newRow("meses, anos e meses") << u"2022-11-01"_s << u"2026-02-28"_s << u"M+2 A+3 M+2"_s;
    QTest::newRow("dias, meses, ano, meses, dias") << u"2024-10-20"_s << u"2026-03-05"_s
                                                   << u"D+12 M+2 A+1 M+2 D+5"_s;
    QTest::newRow("invertido") << u"2026-03-16"_s << u"2026-03-01"_s << QString();
}

void tst_ResumoVendas::periodRanges()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, pieces);
    const QList<PeriodPiece> read = periodPieces(day(first), day(last));
    // Every day of the period counted once, net, and none outside it.
    QMap<QDate, int> expected;
    for (QDate d = day(first); d <= day(last); d = d.addDays(1))
        expected[d] = 1;
    QMap<QDate, int> counted = daysCounted(read);
    counted.removeIf([](const auto &day) { return day.value() == 0; });
    QCOMPARE(counted, expected);
    // The pieces that read fewest rows.
    QCOMPARE(shape(read), pieces);
}

void tst_ResumoVendas::windowsShowWhatTheLinesAddUpTo_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("ano civil") << u"2025-01-01"_s << u"2025-12-31"_s;
    QTest::newRow("um ano e as pontas") << u"2024-12-31"_s << u"2026-01-01"_s;
    QTest::newRow("meses, ano, meses") << u"2024-12-01"_s << u"2026-02-28"_s;
    QTest::newRow("meses e dias") << u"2026-01-01"_s << u"2026-03-16"_s;
    QTest::newRow("ano menos os dias do fim") << u"2025-06-16"_s << u"2026-06-14"_s;
    QTest::newRow("ano menos os meses do começo") << u"2025-03-17"_s << u"2026-03-16"_s;
    // 101 billed only on 01/01/2025, in the part taken away: not listed.
    QTest::newRow("um ano menos o começo") << u"2025-03-17"_s << u"2025-12-31"_s;
    QTest::newRow("um dia") << u"2025-06-15"_s << u"2025-06-15"_s;
    QTest::newRow("tudo") << u"2020-01-01"_s << u"2026-12-31"_s;
    QTest::newRow("nada") << u"2023-01-01"_s << u"2023-12-31"_s;
}

void tst_ResumoVendas::windowsShowWhatTheLinesAddUpTo()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    const QDate d1 = day(first), d2 = day(last);

    // Billing date, counted orders only.
    TfrmABCProdutos abc;
    abc.dt1->setDate(d1);
    abc.dt2->setDate(d2);
    abc.btnPesquisa->click();
    QCOMPARE(rowsOf(*abc.qryABC, {u"codprod"_s, u"SUM(pedidoitens.qt)"_s, u"SUM(pedidoitens.vlliq)"_s}),
             linesOf(u"select i.codprod, sum(i.qt), sum(i.vlliq) from pedido p "
                     "join pedidoitens i on i.numped = p.numped join cadprod pr on pr.codprod = i.codprod "
                     "where p.Estatistica = 'S' and p.dtfatura between ? and ? group by i.codprod"_s,
                     d1, d2));

    // Order date.
    TfrmRelacaoVendas listing;
    listing.dt1->setDate(d1);
    listing.dt2->setDate(d2);
    listing.btnPesquisar->click();
    QCOMPARE(rowsOf(*listing.qryProd, {u"codprod"_s, u"SUM(pedidoitens.qt)"_s, u"SUM(pedidoitens.vlliq)"_s}),
             linesOf(u"select i.codprod, sum(i.qt), sum(i.vlliq) from pedido p "
                     "join pedidoitens i on i.numped = p.numped join cadprod pr on pr.codprod = i.codprod "
                     "where p.Estatistica = 'S' and p.dtpedido between ? and ? group by i.codprod"_s,
                     d1, d2));

    // Billing date, every order, with the count of lines.
    TfrmVendasSecao sections;
    sections.dt1->setDate(d1);
    sections.dt2->setDate(d2);
    sections.btnPesquisar->click();
    QCOMPARE(rowsOf(*sections.qryLista, {u"codsecao"_s, u"VALOR"_s, u"linhas"_s}),
             linesOf(u"select se.codsecao, sum(i.vlliq), count(*) from pedido p "
                     "join pedidoitens i on i.numped = p.numped join cadprod pr on pr.codprod = i.codprod "
                     "join cadfornec fo on fo.codfornec = pr.codfornec join cadsecao se on se.codsecao = pr.codsecao "
                     "join caddepartamento d on d.coddepto = se.coddepto "
                     "where p.dtfatura between ? and ? group by se.codsecao"_s,
                     d1, d2));
    QCOMPARE(tests::salesTotalsDifference(), QString());
}

void tst_ResumoVendas::cityShowsWhatTheTitlesAddUpTo_data()
{
    windowsShowWhatTheLinesAddUpTo_data();
}

void tst_ResumoVendas::cityShowsWhatTheTitlesAddUpTo()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    const QDate d1 = day(first), d2 = day(last);
    titlesAcrossYears();
    QCOMPARE(tests::titleTotalsDifference(), QString());

    TfrmAnaliseVendaPorCidade city;
    city.dt1->setDate(d1);
    city.dt2->setDate(d2);
    city.btnPesquisar->click();
    QCOMPARE(rowsOf(*city.qryLista, {u"cidade"_s, u"sum(vlliq)"_s, u"count(*)"_s}),
             linesOf(u"select c.cidade, sum(r.vlliq), count(*) from contasreceber r "
                     "join cadcliente c on c.codcli = r.codcli join pedido p on p.numped = r.numped "
                     "where r.dtfaturamento between ? and ? and p.Estatistica = 'S' group by c.cidade"_s,
                     d1, d2));
}

TARVELO_TEST_MAIN(tst_ResumoVendas)

#include "tst_resumovendas.moc"
