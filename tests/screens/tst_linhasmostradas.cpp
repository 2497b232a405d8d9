// Every dataset of every registered window says what its rows are: the table
// and key of each row it shows (a dataset that writes a table shows its
// rows), or that its rows are no table's, and why. What acts on a window's
// rows below it (the comparison of what the window showed with what is
// stored, under the action's lock) finds them by this; a dataset that says
// nothing would leave its rows out of it unseen. The datasets are found by
// what the windows hold, so a window or dataset added later is checked too.
// A dataset that says its rows are no table's is held to the columns its
// statement reads; and every table the windows show is held, under a
// locking read, to what they show of it.

#include "tests/screens/demorows.h"
#include "tests/screens/registerbeside.h"
#include "tests/support/testsupport.h"

#include "db/schema.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/queryvalues.h"
#include "platform/data/rowasread.h"
#include "platform/lockingreads.h"
#include "platform/windowregistry.h"

#include <QHash>
#include <QMap>
#include <QWidget>
#include <QRegularExpression>
#include <QSet>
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
    void everyShownTableHeldUnderALockingRead();
    void aRegisterBesideARowIsComparedByTheRowsOwnColumn();

private:
    // A dataset that shows a table's rows: where it is, its statement as
    // sent, the table and the name the statement gives it.
    struct Shown
    {
        QString where, sql, table, alias;
    };
    void keep(const QString &where, platform::Query *q, const QWidget *window);
    void openEveryWindow();
    QList<Shown> m_shown;
    QStringList m_named;
    QStringList m_none;
    QMap<QString, QString> m_shownKeys; // a table the windows show -> the key they show it by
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

// A dataset that says its rows are no table's (a total, a figure the server
// works out, a listing without keys) is held to what its statement reads:
// one that reads a table's key and a figure of that table (a money or
// quantity column) straight from it shows that table's rows and their
// figures as stored, and an action over them would go uncompared. A key
// read with the register's words beside totals (a customer's name over his
// sums) names a group, not a row shown. Empty when it reads no such rows.
static QString rowsOfATable(platform::Query *q)
{
    const QString sent = q->sentSql();
    if (sent.trimmed().isEmpty())
        return {};
    platform::Connection &c = tests::TestDatabase::connection();
    QHash<QString, QStringList> read; // alias -> columns read straight, lower case
    QHash<QString, QString> tableOf;
    for (const platform::ColumnOrigin &origin : platform::columnOrigins(c, sent)) {
        // A column read under another name is no row's column to the
        // comparison: what acts on it passes it itself.
        if (origin.table.isEmpty() || origin.column.isEmpty() ||
            origin.name.compare(origin.column, Qt::CaseInsensitive) != 0)
            continue;
        read[origin.alias].append(origin.column.toLower());
        tableOf.insert(origin.alias, origin.table);
    }
    for (auto it = read.cbegin(); it != read.cend(); ++it) {
        const QString table = tableOf.value(it.key());
        QString key;
        QStringList figures;
        int keys = 0;
        for (const platform::ColumnInfo &column : c.columns(table)) {
            if (column.primaryKey) {
                key = column.name.toLower();
                ++keys;
            } else if ((column.dataType == u"double" || column.dataType == u"float" ||
                        column.dataType == u"decimal") &&
                       it.value().contains(column.name.toLower())) {
                figures.append(column.name);
            }
        }
        if (keys == 1 && it.value().contains(key) && !figures.isEmpty())
            return u"diz que não mostra linhas de tabela (%1), mas lê a chave %2 e %3 de %4: mostra linhas de %4"_s
                .arg(q->showsNoRowsReason(), key, figures.join(u", "_s), table);
    }
    return {};
}

// What is wrong with the dataset's naming of its rows; empty when nothing.
static QString namingFault(platform::Query *q)
{
    if (!q->declaresShownRows())
        return u"não diz de que tabela são suas linhas nem que não são de tabela alguma: "_s +
               q->sql().simplified().left(160);
    const QString table = q->shownTable();
    if (table.isEmpty())
        return rowsOfATable(q);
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
        if (q->shownTable().isEmpty()) {
            m_none << where + u": " + q->showsNoRowsReason();
        } else {
            m_named << where + u": " + q->shownTable() + u'.' + q->shownKey();
            m_shownKeys.insert(q->shownTable().toLower(), q->shownKey());
            keep(where, q, window);
        }
    }
    tests::dialogs().take();
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.join(u"\n    "_s)));
}

// Every table a window shows is held to what it shows when an action locks
// its rows: desk B changes a figure of a row a window shows, and the clerk's
// action that locks the row, by a read of its key alone or of the figure
// too, is refused before it writes. The tables are those the windows name
// (above), so none is left out of the comparison unseen.
void TestLinhasMostradas::everyShownTableHeldUnderALockingRead()
{
    if (m_shownKeys.isEmpty())
        openEveryWindow();
    platform::Connection &c = tests::TestDatabase::connection();
    platform::Connection deskB(u"OutraEstacao"_s);
    tests::TestDatabase::pointAt(deskB);
    deskB.open();
    QStringList faults;
    int held = 0;
    for (auto it = m_shownKeys.cbegin(); it != m_shownKeys.cend(); ++it) {
        const QString table = it.key();
        const QList<platform::ColumnInfo> &columns = c.columns(table);
        const auto keyOf = std::find_if(columns.cbegin(), columns.cend(), [&](const platform::ColumnInfo &column) {
            return column.name.compare(it.value(), Qt::CaseInsensitive) == 0;
        });
        // A figure desk B can move: a money or quantity column the windows
        // act on, not one the program keeps for itself.
        const auto figure = std::find_if(columns.cbegin(), columns.cend(), [&](const platform::ColumnInfo &column) {
            return (column.dataType == u"double" || column.dataType == u"float" || column.dataType == u"decimal") &&
                   !column.generated && !column.updatedByServer && !column.primaryKey &&
                   !platform::isKeptColumn(table, column.name);
        });
        if (keyOf == columns.cend() || figure == columns.cend())
            continue;
        const QString key = platform::datasetvalues::quoteIdentifier(keyOf->name);
        const QString column = platform::datasetvalues::quoteIdentifier(figure->name);
        const QVariant row = tests::scalar(u"select %1 from %2 where %1 is not null order by %1 limit 1"_s
                                               .arg(key, platform::datasetvalues::quoteIdentifier(table)));
        if (!row.isValid())
            continue;
        for (const auto &[read, how] : {std::pair{u"select %1 from %2 where %1 = ? for update"_s, u"só a chave"_s},
                                        std::pair{u"select %1, %3 from %2 where %1 = ? lock in share mode"_s,
                                                  u"a chave e a figura"_s}}) {
            QWidget window;
            auto *shown = new platform::Query(&window);
            shown->setSql(u"select %1, %3 from %2 where %1 = :chave"_s.arg(key, platform::datasetvalues::quoteIdentifier(table),
                                                                            column));
            shown->setShownRows(table, keyOf->name);
            shown->bind(u"chave"_s, row);
            shown->Open();
            window.show();
            deskB.execute(u"update %2 set %3 = coalesce(%3, 0) + 1 where %1 = ?"_s.arg(
                              key, platform::datasetvalues::quoteIdentifier(table), column),
                          {row});
            QString refusal;
            try {
                const platform::ClerkAction action;
                platform::Transaction transaction;
                c.execute(read.arg(key, platform::datasetvalues::quoteIdentifier(table), column), {row});
                c.execute(u"update %2 set %3 = %3 where %1 = ?"_s.arg(key, platform::datasetvalues::quoteIdentifier(table), column),
                          {row});
            } catch (const platform::sql::RowChanged &changed) {
                refusal = changed.message();
            }
            if (refusal.isEmpty())
                faults << u"%1.%2: a leitura que trava (%3) agiu sobre %4 mudado em outra estação"_s.arg(
                    table, keyOf->name, how, figure->name);
            ++held;
        }
    }
    QVERIFY(held > 0);
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.join(u"\n    "_s)));
}

// Run alone, a check of what the windows show opens them here to find it.
void TestLinhasMostradas::openEveryWindow()
{
    tests::dialogs().setLenient(true);
    for (const QString &name : platform::WindowRegistry::instance().names()) {
        const OpenedWindow window(name);
        if (!window)
            continue;
        for (platform::Query *q : window->findChildren<platform::Query *>()) {
            if (!q->shownTable().isEmpty()) {
                m_shownKeys.insert(q->shownTable().toLower(), q->shownKey());
                keep(name + u'/' + q->objectName(), q, window);
            }
        }
    }
    tests::dialogs().take();
    tests::dialogs().setLenient(false);
}

// A report prints what it read and books nothing from its rows.
void TestLinhasMostradas::keep(const QString &where, platform::Query *q, const QWidget *window)
{
    if (!q->sentSql().trimmed().isEmpty() && !window->inherits("ReportWindow"))
        m_shown.append({where, q->sentSql(), q->shownTable(), q->shownAlias()});
}

// Every join to a person's register beside a row shown reads the row's own
// column (tests/screens/registerbeside.h). The datasets are those the windows
// opened above show; the two-desk walk checks the lists its clerk asks for.
void TestLinhasMostradas::aRegisterBesideARowIsComparedByTheRowsOwnColumn()
{
    if (m_shown.isEmpty())
        openEveryWindow();
    QStringList faults;
    int joins = 0;
    for (const Shown &shown : std::as_const(m_shown))
        faults << tests::registerBesideFaults(shown.where, shown.sql, shown.table, shown.alias, &joins);
    qInfo("junções de cadastro ao lado de linhas mostradas: %d", joins);
    QVERIFY(joins > 0);
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.join(u"\n    "_s)));
}

TARVELO_TEST_MAIN(TestLinhasMostradas)

#include "tst_linhasmostradas.moc"
