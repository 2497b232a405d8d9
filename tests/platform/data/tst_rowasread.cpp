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
#include "tests/support/refusedcommits.h"

#include <QScopeGuard>
#include <QWidget>

#include <memory>

using namespace Qt::StringLiterals;
using platform::Money;

namespace {

// The row as the window reads it: the table under an alias, beside a figure
// of its own.
constexpr auto kListed = R"(
select t.codigo, t.valor, t.nota, t.fixo, t.estoque, t.aberto, t.juros, t.valor * 2 as dobro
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

// A window listing the title, as the clerk sees it.
struct ListedWindow
{
    QWidget window;
    platform::Query *list = new platform::Query(&window);
    ListedWindow()
    {
        list->setSql(QString::fromLatin1(kListed));
        list->setShownRows(u"titulolido"_s, u"codigo"_s, u"t"_s);
        list->Open();
        window.show();
    }
};

// Desk B changes the title while the clerk looks at the window: committed
// before the clerk's action ("antes", and "desligada", with the comparison
// of the rows shown turned off), or held open until the action waits on its
// lock ("aberta"). Empty: the clerk alone.
class OtherDesk
{
public:
    OtherDesk(const QString &when, const QString &change)
    {
        if (when.isEmpty() || change.isEmpty())
            return;
        if (when == u"aberta") {
            m_held = std::make_unique<tests::OtherWorkstation>(
                tests::heldUntilWaitedFor([change](platform::Connection &c) { c.execute(change, {}); }));
            m_held->waitUntilReached();
            return;
        }
        platform::Connection deskB(u"OutraEstacao"_s);
        tests::TestDatabase::pointAt(deskB);
        deskB.open();
        deskB.execute(change, {});
        if (when == u"desligada") {
            m_switchedOff = true;
            platform::sql::setShownRowsCompared(false);
        }
    }
    ~OtherDesk()
    {
        if (m_switchedOff)
            platform::sql::setShownRowsCompared(true);
    }
    // Desk B's work ended as it should.
    void finish()
    {
        if (m_held)
            QCOMPARE(m_held->finish(), QString());
    }

private:
    std::unique_ptr<tests::OtherWorkstation> m_held;
    bool m_switchedOff = false;
};

const QString kValueChanged =
    u"O valor do título mudou em outra estação (100,00 na tela, 150,00 agora); nada foi gravado."_s;

// The cases every comparison with the rows shown meets: the clerk alone;
// desk B's change to the value the window shows, committed before the
// action or held open until it waits; and the same with the comparison
// turned off, which writes over it.
struct OtherDeskCase
{
    const char *name;
    QString otherDesk;
    QString meanwhile;
    QString told; // empty: written
};

QList<OtherDeskCase> otherDeskCases()
{
    const QString value = u"update titulolido set valor = 150 where codigo = 1"_s;
    return {{"sozinha", {}, {}, {}},
            {"gravada_antes", u"antes"_s, value, kValueChanged},
            {"aberta_ate_a_espera", u"aberta"_s, value, kValueChanged},
            {"comparacao_desligada", u"desligada"_s, value, {}}};
}

void addOtherDeskColumns()
{
    QTest::addColumn<QString>("otherDesk");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("told");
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
    void aCentIsAChange();
    void runAgainAfterAConflictComparesAgain_data();
    void runAgainAfterAConflictComparesAgain();
    void deleteRunAgainComparesAgain();
    void lockHeldUntilAnotherWorkstationCommits();
    void rowByKeyComparedAsTheWindowShowsIt_data();
    void rowByKeyComparedAsTheWindowShowsIt();
    void rowByKeyTheActionWroteItselfGoesThrough();
    void rowWithColumnsComparedOnWhatTheWindowShows_data();
    void rowWithColumnsComparedOnWhatTheWindowShows();
    void oneRowComparedOnWhatTheWindowShows_data();
    void oneRowComparedOnWhatTheWindowShows();
    void lockingReadComparedWithTheRowShown_data();
    void lockingReadComparedWithTheRowShown();
    void lockingReadOfSeveralRows_data();
    void lockingReadOfSeveralRows();
    void followedColumnIsNotTakenAsShown_data();
    void followedColumnIsNotTakenAsShown();
};

void tst_RowAsRead::initTestCase()
{
    tests::exec(u"create table titulolido (codigo int primary key, valor double, nota varchar(20), "
                "fixo char(4), estoque double, aberto date null, juros double)"_s);
    // The figure this test's program keeps for itself beside the columns its
    // windows show.
    platform::declareKeptColumns(u"titulolido"_s, {u"estoque"_s});
}

void tst_RowAsRead::init()
{
    tests::TestCase::init();
    tests::exec(u"delete from titulolido"_s);
    tests::exec(u"insert into titulolido values (1, 100, 'A', 'XY', 5, null, 0)"_s);
}

void tst_RowAsRead::writtenOnlyOverTheRowAsRead_data()
{
    QTest::addColumn<QString>("meanwhile"); // another workstation's change
    QTest::addColumn<QString>("told");      // empty: written
    QTest::newRow("nada_mudou") << QString() << QString();
    QTest::newRow("figura_guardada_pelo_programa") << u"update titulolido set estoque = 9"_s << QString();
    // Any other column read is named with both values: by its caption where
    // a window shows the row, here by its name.
    const auto other = [](const QString &column) -> QString {
        return platform::sql::kRowChanged + u" Outra estação mudou: O campo "_s + column + u"."_s;
    };
    QTest::newRow("coluna_lida") << u"update titulolido set nota = 'B'"_s << other(u"nota (A na tela, B agora)"_s);
    QTest::newRow("texto_de_largura_fixa")
        << u"update titulolido set fixo = 'XZ'"_s << other(u"fixo (XY na tela, XZ agora)"_s);
    QTest::newRow("valor_confirmado")
        << u"update titulolido set valor = 150"_s
        << u"O valor do título mudou em outra estação (100,00 na tela, 150,00 agora); nada foi gravado."_s;
    // Its own words come first, whatever else changed with it.
    QTest::newRow("baixado_e_alterado")
        << u"update titulolido set aberto = '2026-03-16', valor = 30, nota = 'B'"_s << kSettled;
    QTest::newRow("excluido") << u"delete from titulolido"_s << platform::sql::kRowDeleted;
    // A cent is money: neither a figure confirmed nor any other figure read
    // is taken for the same within one.
    QTest::newRow("valor_confirmado_um_centavo")
        << u"update titulolido set valor = 100.01"_s
        << u"O valor do título mudou em outra estação (100,00 na tela, 100,01 agora); nada foi gravado."_s;
    QTest::newRow("valor_confirmado_um_centavo_a_menos")
        << u"update titulolido set valor = 99.99"_s
        << u"O valor do título mudou em outra estação (100,00 na tela, 99,99 agora); nada foi gravado."_s;
    QTest::newRow("coluna_lida_um_centavo")
        << u"update titulolido set juros = 0.01"_s << other(u"juros (0 na tela, 0,01 agora)"_s);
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

// A cent more or less on a large figure, read or worked out, is as much a
// change as on a small one: the figures are compared exactly, whatever their
// size, and never within a cent.
void tst_RowAsRead::aCentIsAChange()
{
    for (const double figure : {0.0, 100.0, 5000.0, 1234567.89, 98765432.1}) {
        tests::exec(u"update titulolido set valor = ?, juros = ?, nota = 'A'"_s, {figure, figure});
        const platform::sql::RowAsRead row = listed();
        const auto twice = [] {
            return Money::fromDouble(
                tests::scalar(u"select cast(valor * 2 as decimal(20, 2)) from titulolido where codigo = 1"_s).toDouble());
        };
        const Money shownTwice = Money::fromDouble(figure * 2);
        for (const auto &[meanwhile, told] : QList<std::pair<QString, QString>>{
                 {u"update titulolido set valor = valor + 0.01"_s, u"O valor do título mudou"_s},
                 {u"update titulolido set juros = juros - 0.01"_s, platform::sql::kRowChanged}}) {
            tests::exec(u"update titulolido set valor = ?, juros = ?"_s, {figure, figure});
            tests::exec(meanwhile);
            QString refusal;
            try {
                act(row);
            } catch (const platform::sql::RowChanged &changed) {
                refusal = changed.message();
            }
            QVERIFY2(refusal.startsWith(told), qPrintable(QString::number(figure, 'f', 2) + u": "_s + refusal));
            QCOMPARE(stored().section(u'|', 1, 1), u"A"_s);
        }
        tests::exec(u"update titulolido set valor = ?, juros = ?"_s, {figure, figure});
        // The figure worked out again is a cent off what was shown.
        QString refusal;
        try {
            act(listed(), {{u"O dobro"_s, shownTwice + Money::fromDouble(0.01), twice}});
        } catch (const platform::sql::RowChanged &changed) {
            refusal = changed.message();
        }
        QVERIFY2(refusal.startsWith(u"O dobro mudou em outra estação"_s),
                 qPrintable(QString::number(figure, 'f', 2) + u": "_s + refusal));
        QCOMPARE(stored().section(u'|', 1, 1), u"A"_s);
    }
}

void tst_RowAsRead::runAgainAfterAConflictComparesAgain_data()
{
    QTest::addColumn<int>("code"); // the server's error, or 0 for a commit the cluster refused
    QTest::newRow("impasse") << 1213;
    QTest::newRow("espera_de_trava") << 1205;
    QTest::newRow("commit_recusado_pelo_cluster") << 0;
}

// The server undoes the action's first run for a conflict (a deadlock, a
// lock waited for too long, another cluster node's commit), and in the
// moment between the runs another workstation changes the confirmed figure
// by a cent: the run again finds the row changed and writes nothing. Every
// run compares the row again, as it is when that run locks it: what the first
// run saw is gone with the first run.
void tst_RowAsRead::runAgainAfterAConflictComparesAgain()
{
    QFETCH(int, code);
    const platform::sql::RowAsRead row = listed();
    platform::Connection &own = tests::TestDatabase::connection();
    platform::Connection other(u"OutraEstacao"_s);
    tests::TestDatabase::pointAt(other);
    other.open();
    // Desk B's change goes in just before the first statement of the run
    // after the one undone (whose lock went with it).
    int runs = 0;
    bool undone = false;
    bool begunAgain = false;
    bool changed = false;
    const auto hook = own.onStatement;
    own.onStatement = [&](const QString &sql, const QVariantList &values) {
        if (undone && sql.startsWith(u"begin"_s)) {
            begunAgain = true;
        } else if (begunAgain && !changed) {
            changed = true;
            other.execute(u"update titulolido set valor = 100.01 where codigo = 1"_s, {});
        }
        if (hook)
            hook(sql, values);
    };
    const auto unhooked = qScopeGuard([&] { own.onStatement = hook; });
    std::unique_ptr<tests::RefusedCommits> refused;
    if (code == 0)
        refused = std::make_unique<tests::RefusedCommits>(1);
    QString refusal;
    try {
        platform::sql::runOverRowAsRead({row}, {}, [&] {
            ++runs;
            platform::sql::run("update titulolido set nota = 'GRAVADO' where codigo = 1");
            if (runs > 1)
                return;
            undone = true;
            if (code != 0)
                throw platform::TransactionConflict(u"O servidor desfez a transação."_s, {}, false, code);
        });
    } catch (const platform::sql::RowChanged &changedMeanwhile) {
        refusal = changedMeanwhile.message();
    }
    if (refused)
        QCOMPARE(refused->refused(), 1);
    QVERIFY(changed);
    QCOMPARE(runs, 1);
    QCOMPARE(refusal, u"O valor do título mudou em outra estação (100,00 na tela, 100,01 agora); nada foi gravado."_s);
    QCOMPARE(stored(), u"100.01|A|XY|5|-"_s);
}

// A dataset's delete is judged as an action over the row as read: its first
// run refused at the commit by the cluster, another desk changes a figure by
// a cent before the run again, which compares again and deletes nothing; the
// clerk is told the figure by its name and the dataset shows the row as it
// now is.
void tst_RowAsRead::deleteRunAgainComparesAgain()
{
    platform::sql::declareFigureName(u"titulolido"_s, u"valor"_s, u"O valor do título"_s);
    platform::Query q(nullptr);
    q.setSql(u"select * from titulolido where codigo = 1"_s);
    q.setUpdateTable(u"titulolido"_s);
    q.Open();
    platform::Connection &own = tests::TestDatabase::connection();
    platform::Connection other(u"OutraEstacao"_s);
    tests::TestDatabase::pointAt(other);
    other.open();
    bool committed = false;
    bool begunAgain = false;
    bool changed = false;
    const auto hook = own.onStatement;
    own.onStatement = [&](const QString &sql, const QVariantList &values) {
        if (sql.startsWith(u"commit"_s)) {
            committed = true;
        } else if (committed && sql.startsWith(u"begin"_s)) {
            begunAgain = true;
        } else if (begunAgain && !changed) {
            changed = true;
            other.execute(u"update titulolido set valor = 100.01 where codigo = 1"_s, {});
        }
        if (hook)
            hook(sql, values);
    };
    const auto unhooked = qScopeGuard([&] { own.onStatement = hook; });
    QString refusal;
    {
        const tests::RefusedCommits refused(1);
        try {
            q.Delete();
        } catch (const platform::sql::RowChanged &changedMeanwhile) {
            refusal = changedMeanwhile.message();
        }
        QCOMPARE(refused.refused(), 1);
    }
    QVERIFY(changed);
    QCOMPARE(refusal, u"O valor do título mudou em outra estação (100,00 na tela, 100,01 agora); nada foi gravado."_s);
    QCOMPARE(stored(), u"100.01|A|XY|5|-"_s);
    QCOMPARE(q.RecordCount(), 1);
    QCOMPARE(q.FieldByName(u"valor"_s).AsFloat(), 100.01);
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

void tst_RowAsRead::rowByKeyComparedAsTheWindowShowsIt_data()
{
    QTest::addColumn<QString>("otherDesk"); // when desk B changes the title's value
    QTest::newRow("sozinha") << QString();
    QTest::newRow("gravada_antes") << u"antes"_s;
    QTest::newRow("aberta_ate_a_espera") << u"aberta"_s;
}

// A clerk's action passes the title by its key alone, from a window that
// lists it: desk B's change to the value the window shows, committed before
// the action or held until the action waits on its lock, refuses it by the
// figure's name, and nothing is written; alone it goes through.
void tst_RowAsRead::rowByKeyComparedAsTheWindowShowsIt()
{
    QFETCH(QString, otherDesk);
    platform::sql::declareFigureName(u"titulolido"_s, u"valor"_s, u"O valor do título"_s);
    const ListedWindow window;
    OtherDesk deskB(otherDesk, u"update titulolido set valor = 150 where codigo = 1"_s);
    QString refusal;
    {
        const platform::ClerkAction action;
        try {
            act(platform::sql::RowAsRead::byKey(u"titulolido"_s, u"codigo"_s, 1));
        } catch (const platform::sql::RowChanged &changed) {
            refusal = changed.message();
        }
    }
    deskB.finish();
    if (otherDesk.isEmpty()) {
        QCOMPARE(refusal, QString());
        QCOMPARE(stored(), u"100|GRAVADO|XY|5|-"_s);
    } else {
        QCOMPARE(refusal, kValueChanged);
        QCOMPARE(stored(), u"150|A|XY|5|-"_s);
    }
}

// What the window shows is what the clerk acted on only until this
// workstation writes the row: an action that changed the value itself, or
// a list not read again since the clerk's previous action did, goes through.
void tst_RowAsRead::rowByKeyTheActionWroteItselfGoesThrough()
{
    const ListedWindow window;
    const auto byKey = platform::sql::RowAsRead::byKey(u"titulolido"_s, u"codigo"_s, 1);
    {
        const platform::ClerkAction action;
        platform::sql::runOverRowAsRead(QList{byKey}, {}, [&] {
            platform::sql::run("update titulolido set valor = 120 where codigo = 1");
            act(byKey);
        });
    }
    QCOMPARE(stored(), u"120|GRAVADO|XY|5|-"_s);
    tests::exec(u"update titulolido set nota = 'A'"_s);
    {
        const platform::ClerkAction action;
        act(byKey);
    }
    QCOMPARE(stored(), u"120|GRAVADO|XY|5|-"_s);
}

void tst_RowAsRead::rowWithColumnsComparedOnWhatTheWindowShows_data()
{
    addOtherDeskColumns();
    QTest::addColumn<bool>("confirmsTwice"); // the action confirms a figure of its own over the value
    QTest::addColumn<bool>("namesValue");    // and names the value as a figure, without passing it
    for (const OtherDeskCase &c : otherDeskCases())
        QTest::newRow(c.name) << c.otherDesk << c.meanwhile << c.told << false << false;
    // The action's own words come first, whatever the window shows changed
    // with them: a column it tells, and a figure it confirmed.
    QTest::newRow("palavras_da_acao_primeiro")
        << u"antes"_s << u"update titulolido set aberto = '2026-03-16', valor = 150"_s << kSettled << false
        << false;
    QTest::newRow("figura_da_acao_primeiro")
        << u"antes"_s << u"update titulolido set valor = 150"_s
        << u"O dobro mudou em outra estação (200,00 na tela, 300,00 agora); nada foi gravado."_s << true << false;
    // A figure the action names without passing what it read is the figure
    // the window shows, told in the action's words.
    QTest::newRow("figura_nomeada_sozinha") << QString() << QString() << QString() << false << true;
    QTest::newRow("figura_nomeada")
        << u"antes"_s << u"update titulolido set valor = 150"_s
        << u"O valor a receber mudou em outra estação (100,00 na tela, 150,00 agora); nada foi gravado."_s << false
        << true;
    // The stock the program keeps moves while others work: the window's
    // figure of it is no reason to refuse.
    QTest::newRow("figura_guardada_pelo_programa")
        << u"antes"_s << u"update titulolido set estoque = 9"_s << QString() << false << false;
}

// The action passes the title with columns of its own (its note, its
// settlement told in words), not the value: the value the window shows is
// compared all the same.
void tst_RowAsRead::rowWithColumnsComparedOnWhatTheWindowShows()
{
    QFETCH(QString, otherDesk);
    QFETCH(QString, meanwhile);
    QFETCH(QString, told);
    QFETCH(bool, confirmsTwice);
    QFETCH(bool, namesValue);
    platform::sql::declareFigureName(u"titulolido"_s, u"valor"_s, u"O valor do título"_s);
    const ListedWindow window;
    OtherDesk deskB(otherDesk, meanwhile);
    const QString before = stored();
    QString refusal;
    {
        const platform::ClerkAction action;
        QList<platform::sql::Figure> figures;
        if (confirmsTwice)
            figures.append({u"O dobro"_s, Money(200), [] {
                                return Money::fromDouble(
                                    tests::scalar(u"select valor * 2 from titulolido where codigo = 1"_s).toDouble());
                            }});
        auto row = platform::sql::RowAsRead::byKey(u"titulolido"_s, u"codigo"_s, 1)
                       .with(u"nota"_s, u"A"_s)
                       .with(u"aberto"_s, QVariant())
                       .tellAs(u"aberto"_s, kSettled);
        if (namesValue)
            row.figure(u"valor"_s, u"O valor a receber"_s);
        try {
            act(row, figures);
        } catch (const platform::sql::RowChanged &changed) {
            refusal = changed.message();
        }
    }
    deskB.finish();
    QCOMPARE(refusal, told);
    if (told.isEmpty())
        QCOMPARE(stored().section(u'|', 1, 1), u"GRAVADO"_s);
    else if (otherDesk != u"aberta")
        QCOMPARE(stored(), before);
    else
        QCOMPARE(stored(), u"150|A|XY|5|-"_s);
}

void tst_RowAsRead::oneRowComparedOnWhatTheWindowShows_data()
{
    addOtherDeskColumns();
    for (const OtherDeskCase &c : otherDeskCases())
        QTest::newRow(c.name) << c.otherDesk << c.meanwhile << c.told;
}

// The one-row comparison a dataset's Delete and Post go through, given the
// row with a column of its own: the value the window shows is compared too,
// and the row as it is now holds it.
void tst_RowAsRead::oneRowComparedOnWhatTheWindowShows()
{
    QFETCH(QString, otherDesk);
    QFETCH(QString, meanwhile);
    QFETCH(QString, told);
    platform::sql::declareFigureName(u"titulolido"_s, u"valor"_s, u"O valor do título"_s);
    const ListedWindow window;
    OtherDesk deskB(otherDesk, meanwhile);
    QString changed;
    QVariantMap now;
    {
        const platform::ClerkAction action;
        const platform::Transaction transaction;
        changed = platform::sql::whatChanged(
            platform::sql::RowAsRead::byKey(u"titulolido"_s, u"codigo"_s, 1).with(u"nota"_s, u"A"_s), now);
    }
    deskB.finish();
    QCOMPARE(changed, told);
    QCOMPARE(now.value(u"nota"_s).toString(), u"A"_s);
    if (otherDesk == u"desligada")
        QVERIFY(!now.contains(u"valor"_s));
    else
        QCOMPARE(now.value(u"valor"_s).toDouble(), otherDesk.isEmpty() ? 100.0 : 150.0);
}

void tst_RowAsRead::lockingReadComparedWithTheRowShown_data()
{
    addOtherDeskColumns();
    QTest::addColumn<QString>("lockingRead");
    QTest::addColumn<bool>("writesFirst"); // the action changes the value itself before it locks
    QTest::addColumn<bool>("comparesItself"); // and holds the title as read, in words of its own
    const QString read = u"select codigo, valor, nota from titulolido where codigo = :codigo for update"_s;
    for (const OtherDeskCase &c : otherDeskCases())
        QTest::newRow(c.name) << c.otherDesk << c.meanwhile << c.told << read << false << false;
    // Under another name, beside a figure of the statement's own, in share mode.
    QTest::newRow("apelido_em_modo_compartilhado")
        << u"antes"_s << u"update titulolido set valor = 150 where codigo = 1"_s << kValueChanged
        << u"select x.valor * 2 as dobro, x.valor, x.codigo from titulolido x where x.codigo = :codigo lock in share mode"_s
        << false << false;
    // Only what the read carries: a column it does not read, and a figure the
    // program keeps, changed elsewhere, are no reason to refuse.
    QTest::newRow("coluna_nao_lida") << u"antes"_s << u"update titulolido set nota = 'B'"_s << QString()
                                     << u"select codigo, valor from titulolido where codigo = :codigo for update"_s << false
                                     << false;
    // A read of the key alone locks the whole row: all the window shows of
    // it is compared.
    QTest::newRow("so_a_chave") << u"antes"_s << u"update titulolido set valor = 150 where codigo = 1"_s
                                << kValueChanged
                                << u"select codigo from titulolido where codigo = :codigo for update"_s << false
                                << false;
    QTest::newRow("figura_guardada_pelo_programa")
        << u"antes"_s << u"update titulolido set estoque = 9"_s << QString()
        << u"select codigo, valor, estoque from titulolido where codigo = :codigo for update"_s << false << false;
    // The clerk's own write is never taken for another desk's change.
    QTest::newRow("escrita_da_propria_acao") << QString() << QString() << QString() << read << true << false;
    // An action that compares the row itself tells what changed in its own
    // words: the difference its lock found waits for its first write.
    QTest::newRow("palavras_da_acao_primeiro")
        << u"antes"_s << u"update titulolido set aberto = '2026-03-16', valor = 150"_s << kSettled << read << false
        << true;
}

// An action that locks the title before it writes, passing no row as read:
// the rows its locking read returns are compared with the window's.
void tst_RowAsRead::lockingReadComparedWithTheRowShown()
{
    QFETCH(QString, otherDesk);
    QFETCH(QString, meanwhile);
    QFETCH(QString, told);
    QFETCH(QString, lockingRead);
    QFETCH(bool, writesFirst);
    QFETCH(bool, comparesItself);
    platform::sql::declareFigureName(u"titulolido"_s, u"valor"_s, u"O valor do título"_s);
    const ListedWindow window;
    OtherDesk deskB(otherDesk, meanwhile);
    const QString before = stored();
    QString refusal;
    {
        const platform::ClerkAction action;
        try {
            platform::Transaction transaction;
            if (writesFirst)
                platform::sql::run("update titulolido set valor = 120 where codigo = 1");
            platform::sql::rows(lockingRead, {{"codigo", 1}});
            if (comparesItself)
                platform::sql::holdAsRead({platform::sql::RowAsRead::byKey(u"titulolido"_s, u"codigo"_s, 1)
                                               .with(u"aberto"_s, QVariant())
                                               .tellAs(u"aberto"_s, kSettled)});
            platform::sql::run("update titulolido set nota = 'GRAVADO' where codigo = 1");
            transaction.commit();
        } catch (const platform::sql::RowChanged &changed) {
            refusal = changed.message();
        }
    }
    deskB.finish();
    QCOMPARE(refusal, told);
    if (told.isEmpty())
        QCOMPARE(stored().section(u'|', 1, 1), u"GRAVADO"_s);
    else if (otherDesk != u"aberta")
        QCOMPARE(stored(), before);
    else
        QCOMPARE(stored(), u"150|A|XY|5|-"_s);
    if (writesFirst)
        QCOMPARE(stored(), u"120|GRAVADO|XY|5|-"_s);
}

void tst_RowAsRead::lockingReadOfSeveralRows_data()
{
    QTest::addColumn<QString>("lockingRead");
    QTest::newRow("com_o_valor")
        << u"select codigo, valor from titulolido where codigo in (1, 2, 3) order by codigo for update"_s;
    QTest::newRow("so_a_chave") << u"select codigo from titulolido where codigo in (1, 2, 3) order by codigo "
                                   u"lock in share mode"_s;
}

// A read that locks the titles of a payment at once (their keys in one
// list): every row it returns is compared with the list, the last as much
// as the first.
void tst_RowAsRead::lockingReadOfSeveralRows()
{
    QFETCH(QString, lockingRead);
    platform::sql::declareFigureName(u"titulolido"_s, u"valor"_s, u"O valor do título"_s);
    tests::exec(u"insert into titulolido values (2, 200, 'B', 'XY', 5, null, 0), (3, 300, 'C', 'XY', 5, null, 0)"_s);
    QWidget window;
    auto *list = new platform::Query(&window);
    list->setSql(u"select t.codigo, t.valor, t.nota from titulolido t order by t.codigo"_s);
    list->setShownRows(u"titulolido"_s, u"codigo"_s, u"t"_s);
    list->Open();
    window.show();
    OtherDesk deskB(u"antes"_s, u"update titulolido set valor = 350 where codigo = 3"_s);
    QString refusal;
    {
        const platform::ClerkAction action;
        try {
            platform::Transaction transaction;
            platform::sql::rows(lockingRead);
            platform::sql::run("update titulolido set nota = 'GRAVADO' where codigo in (1, 2, 3)");
            transaction.commit();
        } catch (const platform::sql::RowChanged &changed) {
            refusal = changed.message();
        }
    }
    QCOMPARE(refusal,
             u"O valor do título mudou em outra estação (300,00 na tela, 350,00 agora); nada foi gravado."_s);
    QCOMPARE(tests::scalar(u"select group_concat(nota order by codigo) from titulolido"_s).toString(), u"A,B,C"_s);
}

void tst_RowAsRead::followedColumnIsNotTakenAsShown_data()
{
    QTest::addColumn<bool>("followed");
    QTest::addColumn<QString>("told");
    QTest::newRow("seguida_pela_janela") << true << QString();
    QTest::newRow("so_mostrada") << false << kValueChanged;
}

// A window that edits the title and reads its value again under its own
// lock at every write (a followed column) acts on the value as it then is,
// not as it showed it: another desk's change of it refuses no action of the
// clerk's; shown only, it does.
void tst_RowAsRead::followedColumnIsNotTakenAsShown()
{
    QFETCH(bool, followed);
    QFETCH(QString, told);
    platform::sql::declareFigureName(u"titulolido"_s, u"valor"_s, u"O valor do título"_s);
    QWidget window;
    auto *edited = new platform::Query(&window);
    edited->setSql(u"select * from titulolido where codigo = 1"_s);
    edited->setUpdateTable(u"titulolido"_s);
    if (followed)
        edited->setFollowedColumns({u"valor"_s});
    edited->Open();
    window.show();
    OtherDesk deskB(u"antes"_s, u"update titulolido set valor = 150 where codigo = 1"_s);
    QString refusal;
    {
        const platform::ClerkAction action;
        try {
            act(platform::sql::RowAsRead::byKey(u"titulolido"_s, u"codigo"_s, 1));
        } catch (const platform::sql::RowChanged &changed) {
            refusal = changed.message();
        }
    }
    QCOMPARE(refusal, told);
    QCOMPARE(stored(), told.isEmpty() ? u"150|GRAVADO|XY|5|-"_s : u"150|A|XY|5|-"_s);
}

TARVELO_TEST_MAIN(tst_RowAsRead)

#include "tst_rowasread.moc"
