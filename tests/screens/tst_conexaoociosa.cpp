// A workstation left idle long enough for the server to drop its connection
// (a restart, a timeout, a cluster node that went away and came back): the
// clerk's next opening of any window, and a report's first search, read on a
// connection opened anew, with no refusal. A read sent on a dropped
// connection has written nothing, so it is simply sent again.

#include "tests/screens/demorows.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "db/schema.h"
#include "platform/connection.h"
#include "platform/dialogs.h"
#include "platform/wayout.h"
#include "platform/windowregistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QThread>

using namespace Qt::StringLiterals;

class TestConexaoOciosa : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void aberturaDepoisDaConexaoCaida_data();
    void aberturaDepoisDaConexaoCaida();

private:
    platform::Connection m_killer{u"Derrubador"_s};
    QStringList m_told;
};

namespace {

// The server drops the program's connection while nothing runs on it.
void droppedWhileIdle(platform::Connection &killer)
{
    platform::Connection &c = tests::TestDatabase::connection();
    platform::StatementResult id = c.execute(u"select connection_id()"_s, {});
    QVERIFY(id.next());
    const qint64 session = id.value(0).toLongLong();
    killer.execute(u"kill connection %1"_s.arg(session), {});
    // Gone from the server's list once its thread has closed it.
    for (;;) {
        platform::StatementResult r =
            killer.execute(u"select count(*) from information_schema.processlist where id = ?"_s, {session});
        if (r.next() && r.value(0).toInt() == 0)
            break;
        QThread::yieldCurrentThread();
    }
    // The program waits for the clerk when it is dropped.
    c.waitsForUser();
}

} // namespace

void TestConexaoOciosa::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
    seedRowsToEdit();
    tests::TestDatabase::pointAt(m_killer);
}

// The program's main window shows the connection's errors in a box: so here.
void TestConexaoOciosa::init()
{
    tests::TestCase::init();
    tests::dialogs().setLenient(true);
    CurrentProfileCode = u"1"_s;
    CurrentUserCode = u"1"_s;
    CurrentLogin = u"ADMIN"_s;
    CurrentCashAccount = u"1"_s;
    m_told.clear();
    tests::TestDatabase::connection().onError = [this](const QString &message) { m_told << message; };
}

void TestConexaoOciosa::cleanup()
{
    tests::TestDatabase::connection().onError = nullptr;
    tests::dialogs().setLenient(false);
    // A connection left dropped by a failed check does not hold the next.
    tests::TestDatabase::connection().close();
    tests::TestDatabase::connection().ensureOpen();
    tests::TestCase::cleanup();
}

void TestConexaoOciosa::aberturaDepoisDaConexaoCaida_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : platform::WindowRegistry::instance().names())
        QTest::newRow(qPrintable(name)) << name;
}

void TestConexaoOciosa::aberturaDepoisDaConexaoCaida()
{
    QFETCH(QString, name);
    droppedWhileIdle(m_killer);
    OpenedWindow window(name);
    QStringList told = m_told + tests::dialogs().takeTexts();
    QVERIFY2(told.filter(u"perdida"_s).isEmpty(), qPrintable(u"ao abrir: "_s + told.join(u" / "_s)));
    if (!window || !window->isVisible())
        return;
    // A report's first search after the drop.
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (platform::plainCaption(b->text()) != u"Pesquisar" || b->window() != window || !b->isVisible()
            || !b->isEnabled())
            continue;
        m_told.clear();
        droppedWhileIdle(m_killer);
        QTest::mouseClick(b, Qt::LeftButton);
        told = m_told + tests::dialogs().takeTexts();
        QVERIFY2(told.filter(u"perdida"_s).isEmpty(), qPrintable(u"ao pesquisar: "_s + told.join(u" / "_s)));
        break;
    }
}

TARVELO_TEST_MAIN(TestConexaoOciosa)
#include "tst_conexaoociosa.moc"
