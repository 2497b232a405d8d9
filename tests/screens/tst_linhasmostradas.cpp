// Every dataset of every registered window says what its rows are: the table
// and key of each row it shows (a dataset that writes a table shows its
// rows), or that its rows are no table's, and why. What acts on a window's
// rows below it (the comparison of what the window showed with what is
// stored, under the action's lock) finds them by this; a dataset that says
// nothing would leave its rows out of it unseen. The datasets are found by
// what the windows hold, so a window or dataset added later is checked too.

#include "tests/screens/demorows.h"
#include "tests/support/testsupport.h"

#include "db/schema.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/windowregistry.h"

#include <QSqlRecord>

using namespace Qt::StringLiterals;

class TestLinhasMostradas : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void everyDatasetNamesItsRows_data();
    void everyDatasetNamesItsRows();

private:
    QStringList m_named;
    QStringList m_none;
};

void TestLinhasMostradas::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
    seedRowsToEdit();
}

void TestLinhasMostradas::cleanup()
{
    tests::dialogs().setLenient(false);
    tests::TestCase::cleanup();
}

void TestLinhasMostradas::cleanupTestCase()
{
    qInfo("conjuntos que mostram linhas de uma tabela: %lld", qsizetype(m_named.size()));
    for (const QString &line : std::as_const(m_named))
        qInfo("  %s", qPrintable(line));
    qInfo("conjuntos sem linhas de tabela: %lld", qsizetype(m_none.size()));
    for (const QString &line : std::as_const(m_none))
        qInfo("  %s", qPrintable(line));
}

void TestLinhasMostradas::everyDatasetNamesItsRows_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : platform::WindowRegistry::instance().names())
        QTest::newRow(qPrintable(name)) << name;
}

// What is wrong with the dataset's naming of its rows; empty when nothing.
static QString namingFault(platform::Query *q)
{
    if (!q->declaresShownRows())
        return u"não diz de que tabela são suas linhas nem que não são de tabela alguma: "_s +
               q->sql().simplified().left(160);
    const QString table = q->shownTable();
    if (table.isEmpty())
        return {};
    const QList<platform::ColumnInfo> columns = tests::TestDatabase::connection().columns(table);
    if (columns.isEmpty())
        return u"a tabela %1 não existe"_s.arg(table);
    const QString key = q->shownKey();
    const bool keyIsColumn =
        std::any_of(columns.cbegin(), columns.cend(), [&](const platform::ColumnInfo &c) {
            return c.name.compare(key, Qt::CaseInsensitive) == 0;
        });
    if (key.isEmpty() || !keyIsColumn)
        return u"a chave '%1' não é coluna de %2"_s.arg(key, table);
    // Open, its rows must carry their key, read from that table (a column of
    // a union is told of no table). A dataset that writes its table has its
    // key read by its edits, which are held elsewhere.
    if (q->updateTable().isEmpty() && q->Active() && q->FieldCount() > 0) {
        const QString alias = q->shownAlias();
        const QList<platform::Field *> fields = q->fields();
        const bool keyRead =
            std::any_of(fields.cbegin(), fields.cend(), [&](const platform::Field *f) {
                return f->fieldName().compare(key, Qt::CaseInsensitive) == 0 &&
                       (f->tableName().isEmpty() ||
                        f->tableName().compare(alias, Qt::CaseInsensitive) == 0);
            });
        if (!keyRead)
            return u"a chave %1.%2 não está entre as colunas lidas"_s.arg(alias, key);
    }
    return {};
}

void TestLinhasMostradas::everyDatasetNamesItsRows()
{
    QFETCH(QString, name);
    tests::dialogs().setLenient(true);
    const OpenedWindow window(name);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QStringList faults;
    for (platform::Query *q : window->findChildren<platform::Query *>()) {
        const QString where = name + u'/' + q->objectName();
        if (const QString fault = namingFault(q); !fault.isEmpty()) {
            faults << where + u": " + fault;
            continue;
        }
        if (q->shownTable().isEmpty())
            m_none << where + u": " + q->showsNoRowsReason();
        else
            m_named << where + u": " + q->shownTable() + u'.' + q->shownKey();
    }
    tests::dialogs().take();
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.join(u"\n    "_s)));
}

TARVELO_TEST_MAIN(TestLinhasMostradas)

#include "tst_linhasmostradas.moc"
