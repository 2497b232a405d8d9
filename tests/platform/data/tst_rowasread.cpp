// The one home of the rule that an action writing from what a window showed
// is written only over the row as the window read it
// (platform/data/rowasread.h): under the action's lock every column read, but
// the figures the program keeps for itself, and every figure the clerk
// confirmed must still hold, or nothing is written and the clerk is told what
// changed; the lock holds the row while the action writes.

#include "tests/support/testsupport.h"

#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/data/statement.h"

using namespace Qt::StringLiterals;
using platform::Money;

namespace {

// The row as the window reads it: the table under an alias, beside a figure
// of its own.
constexpr auto kListed = R"(
select t.codigo, t.valor, t.nota, t.fixo, t.estoque, t.aberto, t.valor * 2 as dobro
from titulolido t
where t.codigo = 1)";

const QString kSettled = u"Este título já foi baixado em outro caixa."_s;

QString stored()
{
    return tests::scalar(u"select concat_ws('|', valor, nota, fixo, estoque, ifnull(aberto, '-')) "
                         "from titulolido where codigo = 1"_s)
        .toString();
}

// What the window read, its value confirmed and its settlement told in words
// of their own.
platform::sql::RowAsRead listed()
{
    platform::Query q(nullptr);
    q.setSql(QString::fromLatin1(kListed));
    q.Open();
    platform::sql::RowAsRead row =
        platform::sql::RowAsRead::of(q, u"titulolido"_s, u"codigo"_s, u"t"_s);
    row.tellAs(u"aberto"_s, kSettled).figure(u"valor"_s, u"O valor do título"_s);
    return row;
}

// The action: its own statement over the row, through the home.
void act(const platform::sql::RowAsRead &row, const QList<platform::sql::Figure> &figures = {})
{
    platform::sql::runOverRowAsRead({row}, figures, [] {
        platform::sql::run("update titulolido set nota = 'GRAVADO' where codigo = 1");
    });
}

} // namespace

class tst_RowAsRead : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void writtenOnlyOverTheRowAsRead_data();
    void writtenOnlyOverTheRowAsRead();
    void figureWorkedOutUnderTheLock();
    void lockHeldUntilAnotherWorkstationCommits();
};

void tst_RowAsRead::initTestCase()
{
    tests::exec(u"create table titulolido (codigo int primary key, valor double, nota varchar(20), "
                "fixo char(4), estoque double, aberto date null)"_s);
    // The figure this test's program keeps for itself beside the columns its
    // windows show.
    platform::declareKeptColumns(u"titulolido"_s, {u"estoque"_s});
}

void tst_RowAsRead::init()
{
    tests::TestCase::init();
    tests::exec(u"delete from titulolido"_s);
    tests::exec(u"insert into titulolido values (1, 100, 'A', 'XY', 5, null)"_s);
}

void tst_RowAsRead::writtenOnlyOverTheRowAsRead_data()
{
    QTest::addColumn<QString>("meanwhile"); // another workstation's change
    QTest::addColumn<QString>("told");      // empty: written
    QTest::newRow("nada_mudou") << QString() << QString();
    QTest::newRow("figura_guardada_pelo_programa") << u"update titulolido set estoque = 9"_s << QString();
    QTest::newRow("coluna_lida") << u"update titulolido set nota = 'B'"_s << platform::sql::kRowChanged;
    QTest::newRow("texto_de_largura_fixa") << u"update titulolido set fixo = 'XZ'"_s << platform::sql::kRowChanged;
    QTest::newRow("valor_confirmado")
        << u"update titulolido set valor = 150"_s
        << u"O valor do título mudou em outra estação (100,00 na tela, 150,00 agora); nada foi gravado."_s;
    // Its own words come first, whatever else changed with it.
    QTest::newRow("baixado_e_alterado")
        << u"update titulolido set aberto = '2026-03-16', valor = 30, nota = 'B'"_s << kSettled;
    QTest::newRow("excluido") << u"delete from titulolido"_s << platform::sql::kRowDeleted;
}

void tst_RowAsRead::writtenOnlyOverTheRowAsRead()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, told);
    const platform::sql::RowAsRead row = listed();
    QCOMPARE(row.columns.value(u"valor"_s).toDouble(), 100.0);
    QVERIFY(!row.columns.contains(u"dobro"_s));
    if (!meanwhile.isEmpty())
        tests::exec(meanwhile);
    const QString before = stored();
    QString refusal;
    try {
        act(row);
    } catch (const platform::sql::RowChanged &changed) {
        refusal = changed.message();
    }
    QCOMPARE(refusal, told);
    if (told.isEmpty())
        QCOMPARE(stored().section(u'|', 1, 1), u"GRAVADO"_s);
    else
        QCOMPARE(stored(), before);
}

// A figure no column holds (a total over lines, a commission over orders) is
// worked out again under the lock and told with both values.
void tst_RowAsRead::figureWorkedOutUnderTheLock()
{
    const platform::sql::RowAsRead row = listed();
    const auto twice = [] {
        return Money::fromDouble(tests::scalar(u"select valor * 2 from titulolido where codigo = 1"_s).toDouble());
    };
    act(row, {{u"O dobro"_s, Money(200), twice}});
    QCOMPARE(stored().section(u'|', 1, 1), u"GRAVADO"_s);
    tests::exec(u"update titulolido set nota = 'A'"_s);
    QVERIFY_THROWS_EXCEPTION(platform::sql::RowChanged, act(listed(), {{u"O dobro"_s, Money(190), twice}}));
    try {
        act(listed(), {{u"O dobro"_s, Money(190), twice}});
    } catch (const platform::sql::RowChanged &changed) {
        QCOMPARE(changed.message(), u"O dobro mudou em outra estação (190,00 na tela, 200,00 agora); nada foi gravado."_s);
    }
    QCOMPARE(stored().section(u'|', 1, 1), u"A"_s);
}

// Another workstation's change still open when the action begins: the action
// waits for its lock and then sees it, rather than writing over it from what
// it read before.
void tst_RowAsRead::lockHeldUntilAnotherWorkstationCommits()
{
    const platform::sql::RowAsRead row = listed();
    tests::OtherWorkstation other(tests::heldUntilWaitedFor([](platform::Connection &connection) {
        connection.execute(u"update titulolido set valor = 150 where codigo = 1"_s, {});
    }));
    other.waitUntilReached();
    QString refusal;
    try {
        act(row);
    } catch (const platform::sql::RowChanged &changed) {
        refusal = changed.message();
    }
    QCOMPARE(other.finish(), QString());
    QVERIFY2(refusal.startsWith(u"O valor do título mudou em outra estação"_s), qPrintable(refusal));
    QCOMPARE(stored(), u"150|A|XY|5|-"_s);
}

TARVELO_TEST_MAIN(tst_RowAsRead)

#include "tst_rowasread.moc"
