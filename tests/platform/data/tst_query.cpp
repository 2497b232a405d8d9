#include "tests/support/testsupport.h"
#include "platform/connection.h"
#include "tests/support/testsupport.h"
#include "platform/data/binders.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QThread>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QtTest>

#include <atomic>
#include <functional>

#include <unistd.h>

using platform::DatasetState;
using platform::LocateOption;
using platform::Query;

namespace {

// Records every box and answers Ok, so a test can assert what the user saw.
constexpr auto kSections = R"(
    create table cadsecao (
        codsecao int auto_increment primary key,
        secao varchar(50) not null,
        coddepto int,
        abreviacao varchar(2),
        camada double,
        vendaemouro varchar(5) not null default 'N',
        cormiudeza char(1),
        vlpreco decimal(15,2),
        dtcad date,
        obs text,
        codbarras bigint,
        unique key (abreviacao))
)";

constexpr auto kDepartments = R"(
    create table caddepartamento (
        coddepto int auto_increment primary key,
        departamento varchar(50))
)";

constexpr auto kLog = R"(
    create table logsecao (
        codlog int auto_increment primary key,
        texto varchar(50))
)";

// A column of each kind a row is read back in, for the check that a row is
// still as read: it must find no change where there is none, whichever way
// the row was read (as text, or bound), and find every change there is.
constexpr auto kKinds = R"(
    create table tiposlinha (
        codigo int auto_increment primary key,
        texto varchar(20),
        fixo char(5),
        real4 float,
        real8 double,
        exato decimal(15,4),
        dia date,
        momento datetime,
        hora time,
        inteiro bigint,
        nota text,
        marca tinyint(1),
        dobro bigint as (inteiro * 2) persistent)
)";

constexpr auto kSeedKinds = R"(
    insert into tiposlinha
        (codigo, texto, fixo, real4, real8, exato, dia, momento, hora, inteiro, nota, marca)
    values
        (1, 'A', 'ab', 0.1, 0.1, 1234.5678, '2024-02-29', '2024-02-29 23:59:58', '10:30:00',
         9007199254740993, 'longo ', 1),
        (2, 'B', null, null, null, null, null, null, null, null, null, null),
        (3, 'C', '', 0, -0.0, 0, '1000-01-01', '1000-01-01 00:00:00', '00:00:00', 0, '', 0)
)";

constexpr auto kSeedSections = R"(
    insert into cadsecao
        (codsecao, secao, coddepto, abreviacao, camada, vendaemouro, cormiudeza, vlpreco, dtcad)
    values
        (1, 'ANEL', 1, 'AN', 1.5, 'S', 'C', 10.50, '2024-01-02'),
        (2, 'BRINCO', 2, 'BR', null, 'N', 'M', null, null),
        (3, 'ACESSORIO', 1, 'AC', 2.25, 'N', 'M', -1234.5, '2023-12-31')
)";

constexpr auto kAllSections = "select * from cadsecao order by codsecao";

QStringList column(Query &q, const QString &field)
{
    QStringList values;
    for (q.First(); !q.Eof(); q.Next())
        values << q.FieldByName(field).AsString();
    return values;
}

} // namespace

class tst_Query : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void bindsParametersLiterally_data();
    void bindsParametersLiterally();
    void readsValues_data();
    void readsValues();
    void navigates();
    void statementErrorGoesThroughHook_data();
    void statementErrorGoesThroughHook();
    void opensClosedConnection();
    void execSqlCountsRows();
    void statementsArePreparedOnce();

    void insertReadsBackKey_data();
    void insertReadsBackKey();
    void editWritesOnlyChangedTableColumns();
    void postShowsWhatTheServerStored_data();
    void postShowsWhatTheServerStored();
    void beforePostSeesTheLockedRow();
    void cancelLeavesNothing_data();
    void cancelLeavesNothing();
    void deletes();
    void failedPostKeepsEditing_data();
    void failedPostKeepsEditing();
    void beforePostRefuses();
    void updateMeetsAnotherWorkstation_data();
    void updateMeetsAnotherWorkstation();
    void rowAsReadPostsAgain_data();
    void rowAsReadPostsAgain();
    void anyColumnChangedMeanwhileRefuses_data();
    void anyColumnChangedMeanwhileRefuses();
    void refusedEditLeavesAWayOn_data();
    void refusedEditLeavesAWayOn();
    void readAgainTellingChanges();
    void ownWritesAreTheRows_data();
    void ownWritesAreTheRows();
    void ownStatementUndoneGivesTheRowBack();
    void serverWritesIntoTheRowAsItIsUpdated_data();
    void serverWritesIntoTheRowAsItIsUpdated();
    void hooksReadTheRowAgainOnlyWhenTheyMayHaveWrittenIt_data();
    void hooksReadTheRowAgainOnlyWhenTheyMayHaveWrittenIt();
    void gridEditOfAChangedRowRefused();
    void typedTextAgainstTheColumn_data();
    void typedTextAgainstTheColumn();
    void refusedTypingLeavesTheRow();
    void lostConnectionFailsOnceThenReconnects();
    void navigationPostsPendingChange();
    void locate_data();
    void locate();
    void filter();
    void refreshKeepsPosition();
    void reopenShowsNewRowsOnce();
    void rowsReadFeedARowsDataset();
    void rowsReadFillAColumn();
    void pagesReadAsWanted();
    void liveListsTheCallingThreadsDatasets();

    void modelShowsFormatsAndSorts();
    void modelColoursRows();
    void gridFollowsDataset();
    void gridTitlesMeasuredAsTheyAre();
    void bindersWriteBack();
    void lookupComboWritesKey();

private:
    void exec(const QString &sql, const QVariantList &values = {});
    void editAfterAnotherWorkstation(Query &q, const QString &other, const QString &column,
                                     const QVariant &value);
    QVariant scalar(const QString &sql, const QVariantList &values = {});

    std::unique_ptr<platform::Connection> m_connection;
    QStringList m_errors;
    int m_connects = 0;
    QString m_schema;
};

void tst_Query::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(m_connection->database_());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        QFAIL(qPrintable(sql + QStringLiteral(": ") + q.lastError().text()));
}

QVariant tst_Query::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(m_connection->database_());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        return {};
    return q.value(0);
}

void tst_Query::initTestCase()
{
    const int port = qEnvironmentVariableIntValue("TARVELO_TEST_DB_PORT");
    if (port == 0)
        QFAIL("TARVELO_TEST_DB_PORT e TARVELO_TEST_DB_PASSWORD indicam o servidor de teste");
    platform::DialogService::install(std::make_unique<tests::ScriptedDialogs>());

    m_schema = QStringLiteral("tst_query_%1").arg(::getpid());
    m_connection = std::make_unique<platform::Connection>(QStringLiteral("tst_query"));
    m_connection->setServer(QStringLiteral("127.0.0.1"));
    m_connection->setPort(port);
    m_connection->setPassword(qEnvironmentVariable("TARVELO_TEST_DB_PASSWORD"));
    m_connection->setDatabase(QString());
    m_connection->open();
    exec(QStringLiteral("create database `%1`").arg(m_schema));
    m_connection->setDatabase(m_schema);
    m_connection->beforeConnect = [this](platform::Connection &) { ++m_connects; };
    m_connection->onError = [this](const QString &message) { m_errors << message; };
    m_connection->open();
    platform::Connection::setDefaultConnection(m_connection.get());
    for (const auto sql : {kSections, kDepartments, kLog, kKinds})
        exec(QString::fromUtf8(sql));
    // The figure this test's program keeps for itself beside the columns
    // its screens edit.
    platform::declareKeptColumns(QStringLiteral("cadsecao"), {QStringLiteral("codbarras")});
}

void tst_Query::cleanupTestCase()
{
    if (m_connection && !m_schema.isEmpty())
        exec(QStringLiteral("drop database if exists `%1`").arg(m_schema));
}

void tst_Query::init()
{
    for (const auto table : {"cadsecao", "caddepartamento", "logsecao", "tiposlinha"})
        exec(QStringLiteral("truncate table %1").arg(QLatin1String(table)));
    exec(QString::fromUtf8(kSeedSections));
    exec(QString::fromUtf8(kSeedKinds));
    exec(QStringLiteral("insert into caddepartamento values (1, 'OURO'), (2, 'PRATA')"));
    m_errors.clear();
    tests::dialogs().take();
}

// ---------------------------------------------------------------- reading

void tst_Query::bindsParametersLiterally_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("expected");

    const QStringList none;
    QTest::newRow("aspas_no_valor") << "D'AGUA"
                                    << "secao = :v"
                                    << "D'AGUA" << QStringList{"D'AGUA"};
    QTest::newRow("injecao_fica_literal") << "X"
                                          << "secao = :v"
                                          << "X' or '1'='1" << none;
    QTest::newRow("prefixo_com_porcento")
        << "50% OFF"
        << "secao like :v" << platform::likePrefix("50%") << QStringList{"50% OFF"};
    QTest::newRow("porcento_nao_e_curinga")
        << "500 X"
        << "secao like :v" << platform::likePrefix("50%") << none;
    QTest::newRow("sublinhado_nao_e_curinga")
        << "AXB"
        << "secao like :v" << platform::likeContains("A_B") << none;
    QTest::newRow("sublinhado_literal")
        << "ZA_BZ"
        << "secao like :v" << platform::likeContains("A_B") << QStringList{"ZA_BZ"};
    QTest::newRow("barra_invertida")
        << "C:\\BKP"
        << "secao like :v" << platform::likePrefix("C:\\B") << QStringList{"C:\\BKP"};
    QTest::newRow("contem") << "XANELX"
                            << "secao like :v" << platform::likeContains("ANEL")
                            << QStringList{"ANEL", "XANELX"};
}

void tst_Query::bindsParametersLiterally()
{
    QFETCH(QString, stored);
    QFETCH(QString, condition);
    QFETCH(QString, value);
    QFETCH(QStringList, expected);
    exec(QStringLiteral("insert into cadsecao (secao) values (?)"), {stored});

    Query q(nullptr);
    // A ':' inside a literal or a comment is not a parameter.
    q.setSql(QStringLiteral("select secao, '10:30' as hora from cadsecao -- :nada\n where ") +
             condition + QStringLiteral(" order by secao"));
    QCOMPARE(q.paramNames(), QStringList{"v"});
    q.ParamByName(QStringLiteral("V")).setValue(value);
    q.Open();
    QCOMPARE(column(q, QStringLiteral("secao")), expected);
    QCOMPARE(scalar(QStringLiteral("select count(*) from cadsecao")).toInt(), 4);
}

void tst_Query::readsValues_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("asString");
    QTest::addColumn<QString>("displayText");
    QTest::addColumn<double>("asFloat");
    QTest::addColumn<qint64>("asInteger");

    QTest::newRow("float_com_mascara") << 1 << "camada"
                                       << ",0.00;-,0.00"
                                       << "1,5"
                                       << "1,50" << 1.5 << qint64(2);
    QTest::newRow("decimal_negativo") << 3 << "vlpreco"
                                      << ",0.00;-,0.00"
                                      << "-1234,5"
                                      << "-1.234,50" << -1234.5 << qint64(-1234);
    QTest::newRow("float_padrao_da_janela") << 3 << "camada"
                                            << ""
                                            << "2,25"
                                            << "2,25" << 2.25 << qint64(2);
    QTest::newRow("inteiro_com_zeros") << 3 << "codsecao"
                                       << "00000"
                                       << "3"
                                       << "00003" << 3.0 << qint64(3);
    QTest::newRow("data") << 1 << "dtcad"
                          << ""
                          << "02/01/2024"
                          << "02/01/2024" << 0.0 << qint64(0);
    QTest::newRow("texto") << 2 << "secao"
                           << ""
                           << "BRINCO"
                           << "BRINCO" << 0.0 << qint64(0);
    QTest::newRow("texto_numerico") << 1 << "abreviacao"
                                    << ""
                                    << "AN"
                                    << "AN" << 0.0 << qint64(0);
    QTest::newRow("float_nulo") << 2 << "camada"
                                << ",0.00"
                                << ""
                                << "" << 0.0 << qint64(0);
    QTest::newRow("data_nula") << 2 << "dtcad"
                               << ""
                               << ""
                               << "" << 0.0 << qint64(0);
    QTest::newRow("texto_nulo") << 2 << "obs"
                                << ""
                                << ""
                                << "" << 0.0 << qint64(0);
}

void tst_Query::readsValues()
{
    QFETCH(int, code);
    QFETCH(QString, field);
    QFETCH(QString, format);
    QFETCH(QString, asString);
    QFETCH(QString, displayText);
    QFETCH(double, asFloat);
    QFETCH(qint64, asInteger);

    Query q(nullptr);
    q.setFloatDisplayFormat(QStringLiteral("0.000")); // fields with a format of their own ignore it
    q.setSql(QStringLiteral("select * from cadsecao where codsecao = :c"));
    q.bind(QStringLiteral("c"), code).Open();
    platform::Field &f = q.FieldByName(field.toUpper()); // names ignore case
    if (!format.isEmpty())
        f.setDisplayFormat(format);
    else if (f.isFloat())
        q.setFloatDisplayFormat(QString());
    QCOMPARE(f.AsString(), asString);
    QCOMPARE(f.DisplayText(), displayText);
    QCOMPARE(f.AsFloat(), asFloat);
    QCOMPARE(f.AsInteger(), asInteger);
    QCOMPARE(f.IsNull(), asString.isEmpty());
    QCOMPARE(f.isFloat(), field == QLatin1String("camada") || field == QLatin1String("vlpreco"));
}

void tst_Query::navigates()
{
    Query q(nullptr);
    int scrolls = 0;
    q.AfterScroll = [&](Query &) { ++scrolls; };
    q.setSql(QString::fromUtf8(kAllSections));
    q.Open();
    QVERIFY(q.Bof());
    QVERIFY(!q.Eof());
    QCOMPARE(q.RecNo(), 1);
    QCOMPARE(q.RecordCount(), 3);
    QCOMPARE(column(q, QStringLiteral("secao")), (QStringList{"ANEL", "BRINCO", "ACESSORIO"}));
    QVERIFY(q.Eof());
    QCOMPARE(q.RecNo(), 3);
    q.Prior();
    QCOMPARE(q.FieldByName(QStringLiteral("secao")).AsString(), QStringLiteral("BRINCO"));
    q.First();
    q.Prior();
    QVERIFY(q.Bof());
    QCOMPARE(q.RecNo(), 1);
    q.Last();
    QVERIFY(q.Eof());
    QCOMPARE(q.RecNo(), 3);
    QVERIFY(scrolls >= 5);

    q.Close();
    QVERIFY(!q.Active());
    QCOMPARE(q.RecordCount(), 0);
    QCOMPARE(q.FieldByName(QStringLiteral("secao")).AsString(), QString());

    q.setSql(QStringLiteral("select * from cadsecao where codsecao < 0"));
    q.Open();
    QVERIFY(q.IsEmpty());
    QVERIFY(q.Bof() && q.Eof());
    QCOMPARE(q.RecNo(), 0);
    QVERIFY_THROWS_EXCEPTION(platform::DatasetError, q.FieldByName(QStringLiteral("nada")));

    // Opened again with other columns, names asked for before (found or not)
    // are looked for among the new ones.
    q.Close();
    q.setSql(QStringLiteral("select 7 as nada"));
    q.Open();
    QCOMPARE(q.FieldByName(QStringLiteral("NADA")).AsInteger(), 7);
    QCOMPARE(q.FindField(QStringLiteral("secao")), nullptr);
}

void tst_Query::statementErrorGoesThroughHook_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("message");

    QTest::newRow("tabela_inexistente_open") << "select * from naoexiste" << true << "naoexiste";
    QTest::newRow("sintaxe_open_com_parametro")
        << "select * from cadsecao wher codsecao = :c" << true << "syntax";
    QTest::newRow("coluna_inexistente_execsql")
        << "update cadsecao set naoexiste = 1" << false << "naoexiste";
}

void tst_Query::statementErrorGoesThroughHook()
{
    QFETCH(QString, sql);
    QFETCH(bool, open);
    QFETCH(QString, message);

    Query q(nullptr);
    q.setSql(sql);
    try {
        open ? q.Open() : void(q.ExecSQL());
        QFAIL("the statement should have failed");
    } catch (const platform::DatabaseError &e) {
        QVERIFY2(e.message().contains(message, Qt::CaseInsensitive), qPrintable(e.message()));
    }
    QCOMPARE(m_errors.size(), 1);
    QVERIFY(m_errors.first().contains(message, Qt::CaseInsensitive));
    QVERIFY(!q.Active());
}

void tst_Query::opensClosedConnection()
{
    m_connection->close();
    const int before = m_connects;
    Query q(nullptr);
    q.setSql(QString::fromUtf8(kAllSections));
    q.Open();
    QCOMPARE(q.RecordCount(), 3);
    QCOMPARE(m_connects, before + 1);
}

void tst_Query::execSqlCountsRows()
{
    Query q(nullptr);
    q.setSql(QStringLiteral("update cadsecao set cormiudeza = :c where coddepto = :d"));
    q.bind(QStringLiteral("c"), QStringLiteral("X")).bind(QStringLiteral("d"), 1);
    QCOMPARE(q.ExecSQL(), 2);
    QVERIFY(!q.Active());
    QCOMPARE(scalar(QStringLiteral("select count(*) from cadsecao where cormiudeza = 'X'")).toInt(),
             2);
}

// A statement run again with other values, by the same dataset or another,
// goes to the server prepared once; the edits' statements as well. A new
// connection prepares them again.
void tst_Query::statementsArePreparedOnce()
{
    const auto prepares = [this] {
        QSqlQuery status(m_connection->database_());
        status.exec(QStringLiteral("show session status like 'Com_stmt_prepare'"));
        return status.next() ? status.value(1).toInt() : -1;
    };
    const QString byDepartment =
        QStringLiteral("select * from cadsecao where coddepto = :d order by codsecao");
    Query first(nullptr), second(nullptr);
    first.setSql(byDepartment);
    second.setSql(byDepartment);
    first.setUpdateTable(QStringLiteral("cadsecao"));
    const int before = prepares();
    const struct { Query *q; int department; QStringList sections; } runs[] = {
        {&first, 1, {"ANEL", "ACESSORIO"}},
        {&first, 2, {"BRINCO"}},
        {&second, 3, {}},
        {&second, 1, {"ANEL", "ACESSORIO"}},
    };
    for (const auto &run : runs) {
        run.q->Close();
        run.q->bind(QStringLiteral("d"), run.department);
        run.q->Open();
        QCOMPARE(column(*run.q, QStringLiteral("secao")), run.sections);
    }
    QCOMPARE(prepares() - before, 1);

    first.Close();
    first.bind(QStringLiteral("d"), 1);
    first.Open();
    const int beforeEdits = prepares();
    for (const char *text : {"PRIMEIRA", "SEGUNDA"}) {
        first.Edit();
        first.FieldByName(QStringLiteral("obs")).setValue(QString::fromLatin1(text));
        QVERIFY(first.Post());
    }
    const int firstPost = prepares() - beforeEdits;
    first.Next();
    first.Edit();
    first.FieldByName(QStringLiteral("obs")).setValue(QStringLiteral("TERCEIRA"));
    QVERIFY(first.Post());
    QCOMPARE(prepares() - beforeEdits, firstPost);
    QCOMPARE(scalar(QStringLiteral("select group_concat(obs order by codsecao) from cadsecao")).toString(),
             QStringLiteral("SEGUNDA,TERCEIRA"));

    m_connection->close();
    first.Close();
    first.bind(QStringLiteral("d"), 2);
    first.Open();
    QCOMPARE(column(first, QStringLiteral("secao")), QStringList{"BRINCO"});
    const int onNewConnection = prepares();
    second.Close();
    second.bind(QStringLiteral("d"), 3);
    second.Open();
    QVERIFY(second.IsEmpty());
    QCOMPARE(prepares(), onNewConnection);
    QVERIFY(m_errors.isEmpty());
}

// ---------------------------------------------------------------- editing

void tst_Query::insertReadsBackKey_data()
{
    QTest::addColumn<bool>("append");
    QTest::addColumn<QVariant>("explicitKey");
    QTest::addColumn<int>("expectedKey");
    QTest::addColumn<int>("expectedRecNo");

    QTest::newRow("append_autoincremento") << true << QVariant() << 4 << 4;
    QTest::newRow("insert_antes_da_linha_atual") << false << QVariant() << 4 << 2;
    QTest::newRow("chave_explicita") << true << QVariant(100) << 100 << 4;
}

void tst_Query::insertReadsBackKey()
{
    QFETCH(bool, append);
    QFETCH(QVariant, explicitKey);
    QFETCH(int, expectedKey);
    QFETCH(int, expectedRecNo);

    Query q(nullptr);
    q.setSql(QStringLiteral("select s.*, d.departamento from cadsecao s"
                            " left join caddepartamento d on d.coddepto = s.coddepto"
                            " order by s.codsecao"));
    q.setUpdateTable(QStringLiteral("cadsecao"));
    q.Open();
    QCOMPARE(q.keyField(), QStringLiteral("codsecao"));
    QList<DatasetState> states;
    connect(&q, &Query::stateChanged, this, [&](DatasetState s) { states << s; });
    q.Next();
    append ? q.Append() : q.Insert();
    QCOMPARE(q.State(), DatasetState::Insert);
    QCOMPARE(q.RecordCount(), 4);
    QCOMPARE(q.RecNo(), expectedRecNo);
    if (explicitKey.isValid())
        q.FieldByName(QStringLiteral("codsecao")).setValue(explicitKey);
    q.FieldByName(QStringLiteral("secao")).setValue(QStringLiteral("PINGENTE"));
    q.FieldByName(QStringLiteral("coddepto")).setValue(2);
    q.FieldByName(QStringLiteral("departamento")).setValue(QStringLiteral("joined, not written"));
    QVERIFY(q.Post());

    QCOMPARE(q.State(), DatasetState::Browse);
    QCOMPARE(states, (QList<DatasetState>{DatasetState::Insert, DatasetState::Browse}));
    QCOMPARE(q.RecNo(), expectedRecNo);
    QCOMPARE(q.FieldByName(QStringLiteral("codsecao")).AsInteger(), expectedKey);
    QCOMPARE(q.FieldByName(QStringLiteral("vendaemouro")).AsString(),
             QStringLiteral("N")); // default read back
    QCOMPARE(scalar(QStringLiteral("select secao from cadsecao where codsecao = ?"), {expectedKey})
                 .toString(),
             QStringLiteral("PINGENTE"));
    QCOMPARE(scalar(QStringLiteral("select count(*) from caddepartamento")).toInt(), 2);
}

void tst_Query::editWritesOnlyChangedTableColumns()
{
    Query q(nullptr);
    q.setSql(QStringLiteral("select s.*, d.departamento from cadsecao s"
                            " left join caddepartamento d on d.coddepto = s.coddepto"
                            " where s.codsecao = :c"));
    q.setUpdateTable(QStringLiteral("cadsecao"), QStringLiteral("codsecao"));
    q.bind(QStringLiteral("c"), 1).Open();
    // The program moves a figure it keeps for itself meanwhile.
    exec(QStringLiteral("update cadsecao set codbarras = 9 where codsecao = 1"));

    q.Edit();
    QCOMPARE(q.State(), DatasetState::Edit);
    q.FieldByName(QStringLiteral("secao")).setValue(QStringLiteral("ANEL DE OURO"));
    q.FieldByName(QStringLiteral("departamento")).setValue(QStringLiteral("X"));
    QVERIFY(q.Modified());
    QVERIFY(q.Post());

    QCOMPARE(scalar(QStringLiteral("select secao from cadsecao where codsecao = 1")).toString(),
             QStringLiteral("ANEL DE OURO"));
    QCOMPARE(scalar(QStringLiteral("select codbarras from cadsecao where codsecao = 1")).toInt(),
             9);
    QCOMPARE(q.FieldByName(QStringLiteral("codbarras")).AsInteger(), 9); // read back after the post
    QCOMPARE(scalar(QStringLiteral("select departamento from caddepartamento where coddepto = 1"))
                 .toString(),
             QStringLiteral("OURO"));
    QVERIFY_THROWS_EXCEPTION(
        platform::DatasetError,
        q.FieldByName(QStringLiteral("secao")).setValue(QStringLiteral("fora de edição")));
}

// Opens row 1 for editing after another workstation changed it (`other`,
// the SET part of its update) and gives the column the value here.
void tst_Query::editAfterAnotherWorkstation(Query &q, const QString &other, const QString &column,
                                            const QVariant &value)
{
    q.setSql(QStringLiteral("select * from cadsecao where codsecao = 1"));
    q.setUpdateTable(QStringLiteral("cadsecao"), QStringLiteral("codsecao"));
    q.Open();
    exec(QStringLiteral("update cadsecao set %1 where codsecao = 1").arg(other));
    q.Edit();
    q.FieldByName(column).setValue(value);
}

void tst_Query::postShowsWhatTheServerStored_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");  // the field after the post
    QTest::addColumn<bool>("readAgain"); // the row read after the update

    QTest::newRow("texto") << "secao" << QVariant(QStringLiteral("AÇÃO  ")) << "AÇÃO  " << false;
    QTest::newRow("inteiro") << "coddepto" << QVariant(7) << "7" << false;
    QTest::newRow("real") << "camada" << QVariant(0.125) << "0,125" << false;
    QTest::newRow("data") << "dtcad" << QVariant(QDate(2025, 2, 28)) << "28/02/2025" << false;
    // The server rounds, trims or decides these: they are read back.
    QTest::newRow("decimal_arredonda") << "vlpreco" << QVariant(10.555) << "10,56" << true;
    QTest::newRow("char") << "cormiudeza" << QVariant(QStringLiteral("Z")) << "Z" << true;
    QTest::newRow("nulo") << "camada" << QVariant() << "" << true;
    QTest::newRow("texto_em_inteiro")
        << "coddepto" << QVariant(QStringLiteral("12")) << "12" << true;
}

void tst_Query::postShowsWhatTheServerStored()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    QFETCH(bool, readAgain);

    Query q(nullptr);
    editAfterAnotherWorkstation(q, QStringLiteral("codbarras = 77"), column, value);
    QStringList sent;
    m_connection->onStatement = [&](const QString &sql, const QVariantList &) { sent << sql; };
    const auto stop = qScopeGuard([&] { m_connection->onStatement = nullptr; });
    QVERIFY(q.Post());

    QCOMPARE(q.FieldByName(column).AsString(), shown);
    QCOMPARE(q.FieldByName(QStringLiteral("codbarras")).AsString(), QStringLiteral("77"));
    const auto update = std::find_if(sent.begin(), sent.end(),
                                     [](const QString &sql) { return sql.startsWith(u"update"); });
    QVERIFY(update != sent.end());
    const bool readAfter = std::any_of(
        update, sent.end(), [](const QString &sql) { return sql.startsWith(u"select"); });
    QCOMPARE(readAfter, readAgain);
    // The next edit starts from what is stored.
    q.Edit();
    q.FieldByName(QStringLiteral("obs")).setValue(QStringLiteral("de novo"));
    QVERIFY(q.Post());
}

void tst_Query::beforePostSeesTheLockedRow()
{
    Query q(nullptr);
    editAfterAnotherWorkstation(q, QStringLiteral("codbarras = 9"), QStringLiteral("secao"),
                                QStringLiteral("NOVA"));
    QStringList seen;
    int selects = 0;
    m_connection->onStatement = [&](const QString &sql, const QVariantList &) {
        selects += sql.startsWith(u"select") ? 1 : 0;
    };
    const auto stop = qScopeGuard([&] { m_connection->onStatement = nullptr; });
    q.BeforePost = [&](Query &row) {
        seen << row.StoredText(QStringLiteral("codbarras")) << row.StoredText(QStringLiteral("secao"))
             << row.FieldByName(QStringLiteral("secao")).AsString();
        return true;
    };
    QVERIFY(!q.StoredValue(QStringLiteral("codbarras")).isValid());
    QVERIFY(q.Post());
    QCOMPARE(seen,
             (QStringList{QStringLiteral("9"), QStringLiteral("ANEL"), QStringLiteral("NOVA")}));
    QCOMPARE(selects, 1); // the row read once, locked, for the whole post
    QVERIFY(!q.StoredValue(QStringLiteral("codbarras")).isValid());
    QCOMPARE(q.FieldByName(QStringLiteral("codbarras")).AsInteger(), 9);
}

void tst_Query::cancelLeavesNothing_data()
{
    QTest::addColumn<bool>("insert");
    QTest::newRow("cancela_edicao") << false;
    QTest::newRow("cancela_insercao") << true;
}

void tst_Query::cancelLeavesNothing()
{
    QFETCH(bool, insert);
    Query q(nullptr);
    q.setSql(QString::fromUtf8(kAllSections));
    q.setUpdateTable(QStringLiteral("cadsecao"));
    q.Open();
    q.Next();
    insert ? q.Insert() : q.Edit();
    q.FieldByName(QStringLiteral("secao")).setValue(QStringLiteral("DESISTIU"));
    q.Cancel();
    QCOMPARE(q.State(), DatasetState::Browse);
    QVERIFY(!q.Modified());
    QCOMPARE(q.RecordCount(), 3);
    QCOMPARE(q.RecNo(), 2);
    QCOMPARE(q.FieldByName(QStringLiteral("secao")).AsString(), QStringLiteral("BRINCO"));
    QCOMPARE(
        scalar(QStringLiteral("select count(*) from cadsecao where secao = 'DESISTIU'")).toInt(),
        0);
}

void tst_Query::deletes()
{
    Query q(nullptr);
    q.setSql(QString::fromUtf8(kAllSections));
    q.setUpdateTable(QStringLiteral("cadsecao"));
    q.Open();
    q.Next();
    q.Delete();
    QCOMPARE(q.RecordCount(), 2);
    QCOMPARE(q.FieldByName(QStringLiteral("secao")).AsString(), QStringLiteral("ACESSORIO"));
    QCOMPARE(scalar(QStringLiteral("select count(*) from cadsecao where codsecao = 2")).toInt(), 0);
    q.Delete(); // the last row: the cursor goes back
    QCOMPARE(q.FieldByName(QStringLiteral("secao")).AsString(), QStringLiteral("ANEL"));

    q.Append();
    q.Delete(); // a pending insert is only dropped
    QCOMPARE(q.State(), DatasetState::Browse);
    QCOMPARE(q.RecordCount(), 1);
    QCOMPARE(scalar(QStringLiteral("select count(*) from cadsecao")).toInt(), 1);

    Query readOnly(nullptr);
    readOnly.setSql(QString::fromUtf8(kAllSections));
    readOnly.Open();
    QVERIFY_THROWS_EXCEPTION(platform::DatasetError, readOnly.Edit());
}

void tst_Query::failedPostKeepsEditing_data()
{
    QTest::addColumn<bool>("insert");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("badValue");
    QTest::addColumn<QString>("message");

    QTest::newRow("insercao_chave_duplicada")
        << true << "abreviacao" << QVariant("AN") << "Duplicate entry";
    QTest::newRow("insercao_nulo_proibido") << true << "secao" << QVariant() << "O campo \"secao\" não pode ficar vazio.";
    QTest::newRow("edicao_chave_duplicada")
        << false << "abreviacao" << QVariant("BR") << "Duplicate entry";
    // Values the server would cut or clamp never reach it.
    QTest::newRow("edicao_texto_longo")
        << false << "abreviacao" << QVariant("ABC") << "cabem até 2 caracteres e o texto tem 3";
    QTest::newRow("insercao_inteiro_fora_da_faixa")
        << true << "coddepto" << QVariant(qint64(99999999999)) << "fora da faixa";
}

void tst_Query::failedPostKeepsEditing()
{
    QFETCH(bool, insert);
    QFETCH(QString, column);
    QFETCH(QVariant, badValue);
    QFETCH(QString, message);

    Query q(nullptr);
    q.setSql(QString::fromUtf8(kAllSections));
    q.setUpdateTable(QStringLiteral("cadsecao"));
    // The history row written before the post must go with a failed post.
    q.BeforePost = [](Query &self) {
        Query log(&self);
        log.setSql(QStringLiteral("insert into logsecao (texto) values (:t)"));
        log.bind(QStringLiteral("t"), self.FieldByName(QStringLiteral("secao")).AsString())
            .ExecSQL();
        return true;
    };
    q.Open();
    insert ? q.Append() : q.Edit();
    q.FieldByName(QStringLiteral("secao")).setValue(QStringLiteral("NOVA"));
    q.FieldByName(column).setValue(badValue);

    QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, q.Post());
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors.first().contains(message), qPrintable(m_errors.first()));
    QCOMPARE(q.State(), insert ? DatasetState::Insert : DatasetState::Edit);
    QCOMPARE(q.FieldByName(column).value(), badValue);
    QCOMPARE(scalar(QStringLiteral("select count(*) from logsecao")).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("select count(*) from cadsecao where secao = 'NOVA'")).toInt(),
             0);
    QCOMPARE(scalar(QStringLiteral("select count(*) from cadsecao")).toInt(), 3);

    // Corrected, the same row posts.
    q.FieldByName(column).setValue(column == QLatin1String("secao")      ? QVariant("NOVA")
                                   : column == QLatin1String("coddepto") ? QVariant(1)
                                                                         : QVariant("NV"));
    QVERIFY(q.Post());
    QCOMPARE(q.State(), DatasetState::Browse);
    QCOMPARE(scalar(QStringLiteral("select count(*) from cadsecao where secao = 'NOVA'")).toInt(),
             1);
    QCOMPARE(scalar(QStringLiteral("select count(*) from logsecao")).toInt(), 1);
}

void tst_Query::beforePostRefuses()
{
    Query q(nullptr);
    q.setSql(QString::fromUtf8(kAllSections));
    q.setUpdateTable(QStringLiteral("cadsecao"));
    bool afterPost = false;
    q.BeforePost = [](Query &self) {
        return !self.FieldByName(QStringLiteral("secao")).AsString().isEmpty();
    };
    q.AfterPost = [&](Query &) { afterPost = true; };
    q.Open();
    q.Edit();
    q.FieldByName(QStringLiteral("secao")).setValue(QString());
    QVERIFY(!q.Post());
    QCOMPARE(q.State(), DatasetState::Edit);
    q.Next(); // the refused post keeps the row where it is
    QCOMPARE(q.RecNo(), 1);
    QVERIFY(!afterPost);
    QCOMPARE(scalar(QStringLiteral("select secao from cadsecao where codsecao = 1")).toString(),
             QStringLiteral("ANEL"));
    QVERIFY(m_errors.isEmpty());
}

void tst_Query::updateMeetsAnotherWorkstation_data()
{
    QTest::addColumn<QString>("other");  // what the other workstation did meanwhile
    QTest::addColumn<QString>("column"); // what this one changes
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("message");     // empty: the update goes through
    QTest::addColumn<QString>("afterCancel"); // secao of the row, or "-" when it is gone
    QTest::addColumn<QString>("stored");      // secao|abreviacao|camada of row 3, or "-"

    const QString gone = QStringLiteral("-");
    QTest::newRow("excluida") << "delete from cadsecao where codsecao = 3"
                              << "secao" << QVariant("NOVA") << "excluído por outro usuário" << gone
                              << gone;
    QTest::newRow("excluida_sem_mudanca")
        << "delete from cadsecao where codsecao = 3"
        << "" << QVariant() << "excluído por outro usuário" << gone << gone;
    QTest::newRow("mesma_coluna") << "update cadsecao set secao = 'OUTRA' where codsecao = 3"
                                  << "secao" << QVariant("NOVA") << "alterado por outro usuário"
                                  << "OUTRA"
                                  << "OUTRA|AC|2.25";
    // What this edit would post was worked out from a row that is no longer
    // so: refused, whichever column the other changed.
    QTest::newRow("outra_coluna") << "update cadsecao set abreviacao = 'XX' where codsecao = 3"
                                  << "secao" << QVariant("NOVA") << "alterado por outro usuário"
                                  << "ACESSORIO"
                                  << "ACESSORIO|XX|2.25";
    QTest::newRow("outra_coluna_sem_mudanca_aqui")
        << "update cadsecao set camada = 3 where codsecao = 3"
        << "secao" << QVariant("ACESSORIO") << "" << "" << "ACESSORIO|AC|3";
    // The figure the program keeps for itself merges with an edit of the
    // rest of the row; changed here too, it is checked as any column.
    QTest::newRow("figura_mantida") << "update cadsecao set codbarras = 5 where codsecao = 3"
                                    << "secao" << QVariant("NOVA") << ""
                                    << ""
                                    << "NOVA|AC|2.25";
    QTest::newRow("figura_mantida_mudada_aqui")
        << "update cadsecao set codbarras = 5 where codsecao = 3"
        << "codbarras" << QVariant(6) << "alterado por outro usuário"
        << "ACESSORIO"
        << "ACESSORIO|AC|2.25";
    // A number read as text when the dataset opened and as binary now is the same number.
    QTest::newRow("numero_lido_de_dois_modos") << ""
                                               << "camada" << QVariant(7.5) << ""
                                               << ""
                                               << "ACESSORIO|AC|7.5";
}

void tst_Query::updateMeetsAnotherWorkstation()
{
    QFETCH(QString, other);
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, message);
    QFETCH(QString, afterCancel);
    QFETCH(QString, stored);

    Query q(nullptr);
    q.setSql(QString::fromUtf8(kAllSections));
    q.setUpdateTable(QStringLiteral("cadsecao"));
    q.Open();
    q.Last();
    q.Edit();
    if (!column.isEmpty())
        q.FieldByName(column).setValue(value);
    if (!other.isEmpty())
        exec(other);
    const QString row = QStringLiteral(
        "select concat_ws('|', secao, abreviacao, camada) from cadsecao where codsecao = 3");
    if (message.isEmpty()) {
        QVERIFY(q.Post());
        QVERIFY(m_errors.isEmpty());
        QCOMPARE(scalar(row).toString(), stored);
        return;
    }
    const QString before = scalar(row).toString();
    QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, q.Post());
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors.first().contains(message), qPrintable(m_errors.first()));
    QCOMPARE(q.State(), DatasetState::Edit);
    QCOMPARE(scalar(row).toString(), before); // nothing written over the other's change
    QCOMPARE(before.isEmpty() ? QStringLiteral("-") : before, stored);

    // Given up, the row shows what the other workstation left.
    q.Cancel();
    if (afterCancel == u"-") {
        QCOMPARE(q.RecordCount(), 2);
        QVERIFY(!q.Locate(QStringLiteral("codsecao"), 3));
    } else {
        QCOMPARE(q.FieldByName(QStringLiteral("secao")).AsString(), afterCancel);
        // Now knowing the other's change, the same edit goes through.
        q.Edit();
        q.FieldByName(column).setValue(value);
        QVERIFY(q.Post());
        QCOMPARE(scalar(QStringLiteral("select %1 from cadsecao where codsecao = 3").arg(column))
                     .toString(),
                 value.toString());
    }
}

// ---------------------------------------------------------------- the row as read

namespace {

const QString kKindsRow = QStringLiteral("select * from tiposlinha where codigo = :c");

// The row of tiposlinha with the key, each column as text (null: "-").
QString kindsRow(QSqlDatabase db, int codigo)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "select concat_ws('|', ifnull(texto, '-'), ifnull(concat('[', fixo, ']'), '-'), ifnull(real4, '-'), "
        "ifnull(real8, '-'), ifnull(exato, '-'), ifnull(dia, '-'), ifnull(momento, '-'), ifnull(hora, '-'), "
        "ifnull(inteiro, '-'), ifnull(concat('[', nota, ']'), '-'), ifnull(marca, '-')) "
        "from tiposlinha where codigo = ?"));
    q.addBindValue(codigo);
    q.exec();
    return q.next() ? q.value(0).toString() : QString();
}

} // namespace

// A row nobody changed posts, and posts again from what the first post
// stored, whatever its columns hold (nulls, empty texts, a float, a 64-bit
// number, a column the server works out) and whichever way it was read: as
// text (a statement without values) or bound.
void tst_Query::rowAsReadPostsAgain_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<bool>("bound");
    for (const int codigo : {1, 2, 3}) {
        QTest::addRow("linha_%d_texto", codigo) << codigo << false;
        QTest::addRow("linha_%d_ligada", codigo) << codigo << true;
    }
}

void tst_Query::rowAsReadPostsAgain()
{
    QFETCH(int, codigo);
    QFETCH(bool, bound);
    Query q(nullptr);
    if (bound)
        q.setSql(kKindsRow), q.bind(QStringLiteral("c"), codigo);
    else
        q.setSql(QStringLiteral("select * from tiposlinha where codigo = %1").arg(codigo));
    q.setUpdateTable(QStringLiteral("tiposlinha"));
    q.Open();
    QStringList expected = kindsRow(m_connection->database_(), codigo).split(u'|');
    for (const char *typed : {"X", "Y"}) {
        q.Edit();
        q.FieldByName(QStringLiteral("texto")).setValue(QString::fromLatin1(typed));
        // What the server works out from a column posted follows it.
        if (*typed == 'X')
            q.FieldByName(QStringLiteral("inteiro")).setValue(7);
        QVERIFY(q.Post());
    }
    // A text never given (a null one, as an empty login) is stored as no
    // text (an empty text stays: it is no change), and the row in hand says so.
    q.Edit();
    q.FieldByName(QStringLiteral("nota")).setValue(QString());
    QVERIFY(q.Post());
    q.Edit();
    q.FieldByName(QStringLiteral("texto")).setValue(QStringLiteral("Z"));
    QVERIFY(q.Post());
    QVERIFY(m_errors.isEmpty());
    expected[0] = QStringLiteral("Z");
    expected[8] = QStringLiteral("7");
    expected[9] = codigo == 3 ? QStringLiteral("[]") : QStringLiteral("-");
    QCOMPARE(kindsRow(m_connection->database_(), codigo), expected.join(u'|'));
}

// Whatever column of the row another workstation changed after it was read
// (to another value, to null, from null), the edit of another column is
// refused with nothing written, and given up the row shows the change.
void tst_Query::anyColumnChangedMeanwhileRefuses_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("change"); // the SET part of the other's update
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("shown"); // the column after Cancel

    QTest::newRow("fixo") << 1 << "fixo = 'abc'" << "fixo" << "abc";
    QTest::newRow("fixo_de_nulo") << 2 << "fixo = 'x'" << "fixo" << "x";
    QTest::newRow("fixo_vazio_a_nulo") << 3 << "fixo = null" << "fixo" << "";
    QTest::newRow("real4") << 1 << "real4 = 0.2" << "real4" << "0,2";
    QTest::newRow("real4_a_nulo") << 3 << "real4 = null" << "real4" << "";
    QTest::newRow("real8_por_pouco") << 1 << "real8 = 0.1000001" << "real8" << "0,1000001";
    QTest::newRow("exato") << 1 << "exato = 1234.5679" << "exato" << "1234,5679";
    QTest::newRow("dia") << 1 << "dia = '2024-03-01'" << "dia" << "01/03/2024";
    QTest::newRow("momento") << 1 << "momento = '2024-02-29 23:59:59'" << "momento"
                             << "29/02/2024 23:59:59";
    QTest::newRow("hora") << 1 << "hora = '10:30:01'" << "hora" << "10:30:01";
    QTest::newRow("inteiro_alem_do_double") << 1 << "inteiro = 9007199254740992" << "inteiro"
                                            << "9007199254740992";
    QTest::newRow("inteiro_de_nulo") << 2 << "inteiro = 0" << "inteiro" << "0";
    QTest::newRow("nota_sem_o_branco_final") << 1 << "nota = 'longo'" << "nota" << "longo";
    QTest::newRow("marca") << 3 << "marca = 1" << "marca" << "1";
}

void tst_Query::anyColumnChangedMeanwhileRefuses()
{
    QFETCH(int, codigo);
    QFETCH(QString, change);
    QFETCH(QString, column);
    QFETCH(QString, shown);
    Query q(nullptr);
    q.setSql(kKindsRow);
    q.setUpdateTable(QStringLiteral("tiposlinha"));
    q.bind(QStringLiteral("c"), codigo).Open();
    q.Edit();
    q.FieldByName(QStringLiteral("texto")).setValue(QStringLiteral("NOVO"));
    exec(QStringLiteral("update tiposlinha set %1 where codigo = ?").arg(change), {codigo});
    const QString stored = kindsRow(m_connection->database_(), codigo);
    QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, q.Post());
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors.first().contains(QStringLiteral("alterado por outro usuário")),
             qPrintable(m_errors.first()));
    QCOMPARE(kindsRow(m_connection->database_(), codigo), stored);
    q.Cancel();
    QCOMPARE(q.FieldByName(column).AsString(), shown);
    QCOMPARE(q.FieldByName(QStringLiteral("dobro")).value(),
             scalar(QStringLiteral("select dobro from tiposlinha where codigo = ?"), {codigo}));
}

// An edit refused over another workstation's change keeps what was typed
// and names only the way on its window offers: the window's "Cancelar" where
// it gives the typing up; else none, the window going on by itself; or, for
// a window with no way to give an edit up while it is made, the row read
// again under the typing, which the same press then writes. It is read
// again also after a Post inside the caller's transaction (an order's
// Save), once that is undone. A dataset whose window chooses no way on is
// read again under the typing.
void tst_Query::refusedEditLeavesAWayOn_data()
{
    // The window's "Cancelar": none, "ligado", "desligado"; "padrao": on, and
    // the dataset left to the way on it has unless its window chooses.
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<bool>("readAgain");
    QTest::addColumn<bool>("inTransaction");
    QTest::addColumn<QString>("told");
    // Every refusal names each column the other workstation changed, with
    // both figures: one only shown as it was shown, one typed over with what
    // was read, what it holds now and what was typed.
    const QString changed = QStringLiteral("O registro foi alterado por outro usuário; nada foi gravado. Outra estação "
                                           "mudou: fixo (vazio na tela, zz agora); inteiro (0 lido, 8 agora, 9 "
                                           "digitado).");
    const QString readAgain = QStringLiteral("O registro foi alterado por outro usuário; nada foi gravado. Outra "
                                             "estação mudou: fixo (vazio na tela, zz agora). Onde foi digitado, outra "
                                             "estação também mudou: inteiro de 0 para 8. A tela já mostra o registro "
                                             "como está agora, com o que foi digitado.");
    QTest::newRow("sem_cancelar") << QString() << false << false << changed;
    QTest::newRow("cancelar") << QStringLiteral("ligado") << false << false
                              << changed + QStringLiteral(" Cancele para ver como ele está agora.");
    QTest::newRow("cancelar_desligado") << QStringLiteral("desligado") << false << false << changed;
    QTest::newRow("lida_de_novo") << QStringLiteral("ligado") << true << false << readAgain;
    QTest::newRow("lida_de_novo_na_transacao") << QString() << true << true << readAgain;
    QTest::newRow("lida_de_novo_sem_escolha") << QStringLiteral("padrao") << true << false << readAgain;
}

void tst_Query::refusedEditLeavesAWayOn()
{
    QFETCH(QString, cancel);
    QFETCH(bool, readAgain);
    QFETCH(bool, inTransaction);
    QFETCH(QString, told);
    QWidget window;
    if (!cancel.isEmpty())
        (new QPushButton(QStringLiteral("&Cancelar"), &window))->setEnabled(cancel != u"desligado");
    Query q(&window);
    q.setSql(kKindsRow);
    q.setUpdateTable(QStringLiteral("tiposlinha"));
    if (cancel != u"padrao")
        q.setAfterChange(readAgain ? Query::AfterChange::ReadAgainUnderTyping : Query::AfterChange::KeptAsTyped);
    // What a window works out from the row is worked out once it is read
    // again, from the row as it now is: the hook sees the other
    // workstation's figure, never the one first read.
    QStringList seen;
    q.AfterReadAgain = [&seen](Query &row) { seen << row.FieldByName(QStringLiteral("fixo")).AsString(); };
    q.bind(QStringLiteral("c"), 3).Open();
    q.Edit();
    q.FieldByName(QStringLiteral("texto")).setValue(QStringLiteral("NOVO"));
    q.FieldByName(QStringLiteral("inteiro")).setValue(9);
    exec(QStringLiteral("update tiposlinha set fixo = 'zz', inteiro = 8 where codigo = 3"));
    const auto post = [&] {
        if (!inTransaction)
            return q.Post();
        platform::Transaction transaction(m_connection.get());
        const bool posted = q.Post();
        transaction.commit();
        return posted;
    };
    QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, post());
    QCOMPARE(m_errors, QStringList{told});
    QCOMPARE(kindsRow(m_connection->database_(), 3).section(u'|', 0, 1), QStringLiteral("C|[zz]"));
    QVERIFY(q.Editing());
    QCOMPARE(q.FieldByName(QStringLiteral("texto")).AsString(), QStringLiteral("NOVO"));
    QCOMPARE(q.FieldByName(QStringLiteral("inteiro")).AsInteger(), 9);
    QCOMPARE(q.FieldByName(QStringLiteral("fixo")).AsString(), readAgain ? QStringLiteral("zz") : QString());
    QCOMPARE(seen, readAgain ? QStringList{QStringLiteral("zz")} : QStringList());
    m_errors.clear();
    if (!readAgain) {
        // Until the typing is given up, the row as read stands in the way.
        QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, post());
        return;
    }
    QVERIFY(post());
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(kindsRow(m_connection->database_(), 3).section(u'|', 0, 1), QStringLiteral("NOVO|[zz]"));
    QCOMPARE(scalar(QStringLiteral("select inteiro from tiposlinha where codigo = 3")).toInt(), 9);
}

// A window refused over another row of the document this row heads reads
// the row again under the typing, told what changed as its own refusal
// would tell it: the same Post then writes the typing over the row as it
// now is. A row that holds is told nothing; one not being edited shows the
// change at once.
void tst_Query::readAgainTellingChanges()
{
    Query q(nullptr);
    q.setSql(kKindsRow);
    q.setUpdateTable(QStringLiteral("tiposlinha"));
    q.bind(QStringLiteral("c"), 3).Open();
    QCOMPARE(q.readAgainTellingChanges(), QString());
    exec(QStringLiteral("update tiposlinha set fixo = 'yy' where codigo = 3"));
    QCOMPARE(q.readAgainTellingChanges(), QStringLiteral("Outra estação mudou: fixo (vazio na tela, yy agora)."));
    QCOMPARE(q.FieldByName(QStringLiteral("fixo")).AsString(), QStringLiteral("yy"));
    q.Edit();
    q.FieldByName(QStringLiteral("texto")).setValue(QStringLiteral("NOVO"));
    q.FieldByName(QStringLiteral("inteiro")).setValue(9);
    exec(QStringLiteral("update tiposlinha set fixo = 'zz', inteiro = 8 where codigo = 3"));
    QCOMPARE(q.readAgainTellingChanges(),
             QStringLiteral("Outra estação mudou: fixo (yy na tela, zz agora). Onde foi digitado, outra estação "
                            "também mudou: inteiro de 0 para 8."));
    QVERIFY(m_errors.isEmpty());
    QVERIFY(q.Editing());
    QCOMPARE(q.FieldByName(QStringLiteral("fixo")).AsString(), QStringLiteral("zz"));
    QCOMPARE(q.FieldByName(QStringLiteral("inteiro")).AsInteger(), 9);
    QVERIFY(q.Post());
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(kindsRow(m_connection->database_(), 3).section(u'|', 0, 1), QStringLiteral("NOVO|[zz]"));
    QCOMPARE(scalar(QStringLiteral("select inteiro from tiposlinha where codigo = 3")).toInt(), 9);
}

// What the dataset's own hooks write into the row, and what the window's
// own statements write into it through changeOwnRow or with its Post
// (PostWith), is the row's: the Post and the next one go through, the row
// shows it; a change of another workstation is still found beside it. A
// column whose writes the window follows itself is taken as read
// (takeAsRead).
void tst_Query::ownWritesAreTheRows_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("other"); // another workstation changed `fixo` first
    for (const char *way : {"antes_de_gravar", "antes_do_commit", "instrucao_propria",
                            "instrucao_propria_sem_edicao", "com_a_gravacao", "tomada_como_lida",
                            "tomada_ao_gravar"}) {
        QTest::addRow("%s", way) << QString::fromLatin1(way) << false;
        QTest::addRow("%s_e_outra_estacao", way) << QString::fromLatin1(way) << true;
    }
}

void tst_Query::ownWritesAreTheRows()
{
    QFETCH(QString, way);
    QFETCH(bool, other);
    Query q(nullptr);
    q.setSql(kKindsRow);
    q.setUpdateTable(QStringLiteral("tiposlinha"));
    q.bind(QStringLiteral("c"), 1).Open();
    const auto own = [this] {
        m_connection->execute(QStringLiteral("update tiposlinha set nota = 'PROPRIA', inteiro = 5 where codigo = 1"), {});
    };
    const auto hook = [&](Query &) {
        own();
        return true;
    };
    if (way == u"antes_de_gravar")
        q.BeforePost = hook;
    else if (way == u"antes_do_commit")
        q.BeforeCommit = hook;
    else if (way == u"tomada_ao_gravar")
        q.BeforePost = [](Query &row) {
            row.takeAsRead({QStringLiteral("nota"), QStringLiteral("inteiro")});
            return true;
        };
    if (way != u"instrucao_propria_sem_edicao")
        q.Edit();
    if (other)
        exec(QStringLiteral("update tiposlinha set fixo = 'zz' where codigo = 1"));
    if (way.startsWith(u"instrucao_propria") && other) {
        // The window's own statements run only over the row as it read it.
        QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, q.changeOwnRow(own));
        QVERIFY(m_errors.value(0).contains(QStringLiteral("alterado por outro usuário")));
        QVERIFY(scalar(QStringLiteral("select nota from tiposlinha where codigo = 1")).toString()
                != QStringLiteral("PROPRIA"));
        // Not being edited, the row shows at once what the other made of it.
        if (way == u"instrucao_propria_sem_edicao")
            QCOMPARE(q.FieldByName(QStringLiteral("fixo")).AsString(), QStringLiteral("zz"));
        return;
    }
    if (way.startsWith(u"instrucao_propria"))
        q.changeOwnRow(own);
    else if (way.startsWith(u"tomada")) {
        own(); // another workstation's write, which the window follows itself
        if (way == u"tomada_como_lida")
            q.takeAsRead({QStringLiteral("nota"), QStringLiteral("inteiro")});
    }
    if (way.startsWith(u"instrucao_propria") || way == u"tomada_como_lida")
        QCOMPARE(q.FieldByName(QStringLiteral("nota")).AsString(), QStringLiteral("PROPRIA"));
    if (way.startsWith(u"instrucao_propria"))
        QCOMPARE(q.FieldByName(QStringLiteral("dobro")).AsInteger(), 10);
    q.Edit();
    q.FieldByName(QStringLiteral("texto")).setValue(QStringLiteral("NOVO"));
    const auto post = [&] { return way == u"com_a_gravacao" ? q.PostWith(own) : q.Post(); };
    if (other) {
        QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, post());
        QVERIFY(m_errors.value(0).contains(QStringLiteral("alterado por outro usuário")));
        QCOMPARE(scalar(QStringLiteral("select texto from tiposlinha where codigo = 1")).toString(),
                 QStringLiteral("A"));
        return;
    }
    QVERIFY(post());
    QCOMPARE(q.FieldByName(QStringLiteral("nota")).AsString(), QStringLiteral("PROPRIA"));
    QCOMPARE(q.FieldByName(QStringLiteral("inteiro")).AsInteger(), 5);
    QCOMPARE(q.FieldByName(QStringLiteral("dobro")).AsInteger(), 10);
    q.BeforePost = nullptr;
    q.BeforeCommit = nullptr;
    q.Edit();
    q.FieldByName(QStringLiteral("texto")).setValue(QStringLiteral("OUTRO"));
    QVERIFY(q.Post());
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(kindsRow(m_connection->database_(), 1).section(u'|', 9, 9), QStringLiteral("[PROPRIA]"));
    QCOMPARE(kindsRow(m_connection->database_(), 1).section(u'|', 0, 0), QStringLiteral("OUTRO"));
}

// The window's own statement undone with the transaction it ran in wrote
// nothing: the row in hand goes back to what it was read as, and its Post
// is checked against that.
void tst_Query::ownStatementUndoneGivesTheRowBack()
{
    Query q(nullptr);
    q.setSql(kKindsRow);
    q.setUpdateTable(QStringLiteral("tiposlinha"));
    q.bind(QStringLiteral("c"), 1).Open();
    q.Edit();
    q.FieldByName(QStringLiteral("texto")).setValue(QStringLiteral("NOVO"));
    {
        platform::Transaction undone(m_connection.get());
        q.changeOwnRow([this] {
            m_connection->execute(QStringLiteral("update tiposlinha set nota = 'DESFEITA' where codigo = 1"), {});
        });
        QCOMPARE(q.FieldByName(QStringLiteral("nota")).AsString(), QStringLiteral("DESFEITA"));
    }
    QCOMPARE(q.FieldByName(QStringLiteral("nota")).AsString(), QStringLiteral("longo "));
    QCOMPARE(q.FieldByName(QStringLiteral("texto")).AsString(), QStringLiteral("NOVO"));
    QVERIFY(q.Post());
    QCOMPARE(kindsRow(m_connection->database_(), 1).section(u'|', 9, 9), QStringLiteral("[longo ]"));
}

// What the server writes into a row as it is updated (a trigger before the
// update, a column stamped ON UPDATE) is read back with the post: the row
// shows it, and the next post of the row is not refused for it.
void tst_Query::serverWritesIntoTheRowAsItIsUpdated_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("schema");
    QTest::addColumn<QString>("column"); // the server's
    QTest::newRow("gatilho")
        << "comgatilho"
        << QStringList{QStringLiteral("create table comgatilho (codigo int primary key, texto varchar(20), "
                                      "nota varchar(30))"),
                       QStringLiteral("create trigger comgatilho_nota before update on comgatilho for each row "
                                      "set new.nota = concat(ifnull(new.texto, ''), '!')")}
        << "nota";
    QTest::newRow("carimbo_ao_alterar")
        << "comcarimbo"
        << QStringList{QStringLiteral("create table comcarimbo (codigo int primary key, texto varchar(20), "
                                      "nota timestamp null default null on update current_timestamp)")}
        << "nota";
}

void tst_Query::serverWritesIntoTheRowAsItIsUpdated()
{
    QFETCH(QString, table);
    QFETCH(QStringList, schema);
    QFETCH(QString, column);
    for (const QString &sql : std::as_const(schema))
        exec(sql);
    const auto dropped = qScopeGuard([&] { exec(QStringLiteral("drop table %1").arg(table)); });
    exec(QStringLiteral("insert into %1 (codigo, texto) values (1, 'A')").arg(table));
    Query q(nullptr);
    q.setSql(QStringLiteral("select * from %1").arg(table));
    q.setUpdateTable(table);
    q.Open();
    for (const char *typed : {"X", "Y"}) {
        q.Edit();
        q.FieldByName(QStringLiteral("texto")).setValue(QString::fromLatin1(typed));
        QVERIFY(q.Post());
        QVERIFY(!q.FieldByName(column).IsNull());
        if (table == u"comgatilho")
            QCOMPARE(q.FieldByName(column).AsString(), QString::fromLatin1(typed) + u'!');
    }
    QVERIFY(m_errors.isEmpty());
}

// A Post reads its row again after its hooks only when they may have
// written into its table: a history row beside it costs no read.
void tst_Query::hooksReadTheRowAgainOnlyWhenTheyMayHaveWrittenIt_data()
{
    QTest::addColumn<QString>("hook");
    QTest::addColumn<int>("selects"); // after the lock
    QTest::newRow("outra_tabela") << "insert into logsecao (texto) values ('X')" << 0;
    QTest::newRow("a_propria_tabela") << "update cadsecao set obs = 'X' where codsecao = 1" << 1;
    QTest::newRow("a_propria_com_aspas") << "UPDATE `CadSecao` SET obs = 'X' WHERE codsecao = 1" << 1;
    QTest::newRow("tabelas_juntas")
        << "update caddepartamento d join cadsecao s on s.coddepto = d.coddepto set s.obs = 'X'" << 1;
}

void tst_Query::hooksReadTheRowAgainOnlyWhenTheyMayHaveWrittenIt()
{
    QFETCH(QString, hook);
    QFETCH(int, selects);
    Query q(nullptr);
    q.setSql(QString::fromUtf8(kAllSections));
    q.setUpdateTable(QStringLiteral("cadsecao"));
    q.Open();
    q.BeforeCommit = [&](Query &) {
        m_connection->execute(hook, {});
        return true;
    };
    q.Edit();
    q.FieldByName(QStringLiteral("secao")).setValue(QStringLiteral("NOVA"));
    int read = -1;
    m_connection->onStatement = [&](const QString &sql, const QVariantList &) {
        read += sql.startsWith(u"select") ? 1 : 0;
    };
    const auto stop = qScopeGuard([&] { m_connection->onStatement = nullptr; });
    QVERIFY(q.Post());
    QCOMPARE(read, selects);
    QCOMPARE(q.FieldByName(QStringLiteral("obs")).AsString(), selects ? QStringLiteral("X") : QString());
}

// A cell typed into a grid is posted only over the row as it was read: the
// row left for another, the post is refused and the row stays in hand.
void tst_Query::gridEditOfAChangedRowRefused()
{
    Query q(nullptr);
    q.setSql(QString::fromUtf8(kAllSections));
    q.setUpdateTable(QStringLiteral("cadsecao"));
    q.Open();
    platform::DBGrid grid;
    grid.setEditable(true);
    grid.setDataset(&q, {{QStringLiteral("secao"), QStringLiteral("SEÇÃO"), 150, {}, {}}});
    QVERIFY(grid.model()->setData(grid.model()->index(0, 0), QStringLiteral("ANEIS"), Qt::EditRole));
    QCOMPARE(q.State(), DatasetState::Edit);
    exec(QStringLiteral("update cadsecao set vlpreco = 11 where codsecao = 1"));
    tests::dialogs().answer(platform::Button::Ok);
    grid.setCurrentIndex(grid.model()->index(1, 0));
    QCOMPARE(tests::dialogs().takeTexts(), m_errors);
    QCOMPARE(m_errors.size(), 1);
    QVERIFY(m_errors.first().contains(QStringLiteral("alterado por outro usuário")));
    QCOMPARE(q.RecNo(), 1);
    QCOMPARE(q.State(), DatasetState::Edit);
    QCOMPARE(scalar(QStringLiteral("select secao from cadsecao where codsecao = 1")).toString(),
             QStringLiteral("ANEL"));
}

void tst_Query::typedTextAgainstTheColumn_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored"); // invalid: refused
    QTest::addColumn<QString>("message");

    const QVariant refused;
    QTest::newRow("inteiro") << "coddepto"
                             << "1.234" << QVariant(qint64(1234)) << "";
    QTest::newRow("inteiro_no_limite") << "coddepto"
                                       << "2147483647" << QVariant(qint64(2147483647)) << "";
    QTest::newRow("inteiro_acima_da_coluna")
        << "coddepto"
        << "99999999999" << refused << "'99999999999' está fora da faixa";
    QTest::newRow("inteiro_abaixo_da_coluna") << "coddepto"
                                              << "-2147483649" << refused << "fora da faixa";
    QTest::newRow("inteiro_com_letras")
        << "coddepto"
        << "12abc" << refused << "'12abc' não é um valor válido para este campo.";
    QTest::newRow("inteiro_fracionario") << "coddepto"
                                         << "1,5" << refused << "não é um valor";
    QTest::newRow("codigo_de_19_digitos")
        << "codbarras"
        << "1234567890123456789" << QVariant(qint64(1234567890123456789)) << "";
    QTest::newRow("codigo_acima_de_bigint") << "codbarras"
                                            << "99999999999999999999" << refused << "fora da faixa";
    QTest::newRow("real") << "camada"
                          << "2,5" << QVariant(2.5) << "";
    QTest::newRow("real_com_letras") << "camada"
                                     << "abc" << refused << "não é um valor";
    QTest::newRow("real_alem_do_dinheiro") << "camada"
                                           << "99999999999999999999" << refused << "fora da faixa";
    QTest::newRow("vazio_e_nulo") << "camada"
                                  << "" << QVariant() << "";
    QTest::newRow("data_inexistente") << "dtcad"
                                      << "31/02/2025" << refused << "não é um valor";
    QTest::newRow("texto_que_cabe") << "abreviacao"
                                    << "ÉÇ" << QVariant("ÉÇ") << "";
    QTest::newRow("texto_longo") << "abreviacao"
                                 << "ABC" << refused << "cabem até 2 caracteres e o texto tem 3.";
    QTest::newRow("texto_grande_que_cabe")
        << "obs" << QString(65535, u'a') << QVariant(QString(65535, u'a')) << "";
    QTest::newRow("texto_grande_demais")
        << "obs" << QString(70000, u'a') << refused << "cabem até 65535 bytes e o texto tem 70000";
    QTest::newRow("acentos_contam_em_bytes")
        << "obs" << QString(40000, u'é') << refused << "o texto tem 80000";
}

void tst_Query::typedTextAgainstTheColumn()
{
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QFETCH(QString, message);

    Query q(nullptr);
    q.setSql(QString::fromUtf8(kAllSections));
    q.setUpdateTable(QStringLiteral("cadsecao"));
    q.Open();
    q.Edit();
    platform::Field &f = q.FieldByName(column);
    const QVariant before = f.value();
    const QString error = f.textError(typed);
    if (message.isEmpty()) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(f.setText(typed));
        QCOMPARE(f.value(), stored);
        QVERIFY(q.Post());
        const QVariant written =
            scalar(QStringLiteral("select %1 from cadsecao where codsecao = 1").arg(column));
        QCOMPARE(written.isNull(), stored.isNull());
        if (!stored.isNull())
            QCOMPARE(written.toString(), stored.toString());
    } else {
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY(!f.setText(typed));
        QCOMPARE(f.value(), before);
    }
}

// The row never holds a part of what the user types, nor text its column
// refuses; the post that meets such a field says so and gives it the focus.
void tst_Query::refusedTypingLeavesTheRow()
{
    Query q(nullptr);
    q.setSql(QString::fromUtf8(kAllSections));
    q.setUpdateTable(QStringLiteral("cadsecao"));
    q.Open();
    QWidget form;
    auto *layer = new QLineEdit(&form);
    auto *name = new QLineEdit(&form);
    auto *notes = new QPlainTextEdit(&form);
    new platform::EditBinder(layer, &q, QStringLiteral("camada"));
    new platform::EditBinder(name, &q, QStringLiteral("abreviacao"));
    new platform::MemoBinder(notes, &q, QStringLiteral("obs"));
    form.show();
    QApplication::setActiveWindow(&form);

    layer->setFocus();
    layer->selectAll();
    QTest::keyClicks(layer, QStringLiteral("12"));
    QCOMPARE(q.FieldByName(QStringLiteral("camada")).value(), QVariant(12.0));
    QTest::keyClicks(layer, QStringLiteral("abc"));
    QCOMPARE(q.FieldByName(QStringLiteral("camada")).value(), QVariant(1.5));
    tests::dialogs().answer(platform::Button::Ok);
    name->setFocus(); // leaving it: the box; the row keeps what it held, the field what was typed
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("'12abc' não é um valor válido para este campo.")});
    QCOMPARE(layer->text(), QStringLiteral("12abc"));
    QCOMPARE(QApplication::focusWidget(), layer);
    QCOMPARE(q.FieldByName(QStringLiteral("camada")).value(), QVariant(1.5));

    // Text still in the field when the post comes, with no exit in between.
    name->setFocus();
    layer->setText(QStringLiteral("7x"));
    tests::dialogs().answer(platform::Button::Ok);
    QVERIFY(!q.Post());
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("'7x' não é um valor válido para este campo.")});
    QCOMPARE(QApplication::focusWidget(), layer);
    QCOMPARE(layer->text(), QStringLiteral("7x"));
    QCOMPARE(q.State(), DatasetState::Edit);
    layer->setText(QStringLiteral("1,5"));

    // A text longer than its column: typed, it stops at the column's width
    // (2); pasted whole into a memo over a column that counts bytes, the
    // post refuses it.
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("XYZ"));
    QCOMPARE(name->text(), QStringLiteral("XY"));
    QCOMPARE(q.FieldByName(QStringLiteral("abreviacao")).AsString(), QStringLiteral("XY"));
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("AN"));
    notes->setPlainText(QString(70000, u'n'));
    QVERIFY(q.FieldByName(QStringLiteral("obs")).IsNull());
    tests::dialogs().answer(platform::Button::Ok);
    QVERIFY(!q.Post());
    const QStringList texts = tests::dialogs().takeTexts();
    QCOMPARE(texts.size(), 1);
    QVERIFY(texts.first().contains(QStringLiteral("65535 bytes")));
    QCOMPARE(QApplication::focusWidget(), notes);
    q.Cancel();
    QCOMPARE(scalar(QStringLiteral("select concat_ws('|', camada, abreviacao, "
                                   "coalesce(length(obs), 0)) from cadsecao where codsecao = 1"))
                 .toString(),
             QStringLiteral("1.5|AN|0"));
}

// Killed from another connection, as a server restart or a timeout would: the
// statement that meets it fails with a message saying so, the next one
// connects again; inside a transaction nothing more runs until it is left.
void tst_Query::lostConnectionFailsOnceThenReconnects()
{
    // As a program just started: no action of it has saved anything (a read
    // lost after a save is read again instead).
    m_connection->close();
    m_connection->ensureOpen();
    const QString killer = QStringLiteral("tst_query_outro");
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), killer);
        other.setHostName(QStringLiteral("127.0.0.1"));
        other.setPort(qEnvironmentVariableIntValue("TARVELO_TEST_DB_PORT"));
        other.setUserName(QStringLiteral("root"));
        other.setPassword(qEnvironmentVariable("TARVELO_TEST_DB_PASSWORD"));
        QVERIFY(other.open());
    }
    auto drop = qScopeGuard([&] { QSqlDatabase::removeDatabase(killer); });
    const auto kill = [&] {
        const QVariant id = scalar(QStringLiteral("select connection_id()"));
        QSqlQuery k(QSqlDatabase::database(killer));
        QVERIFY(k.exec(QStringLiteral("kill connection %1").arg(id.toLongLong())));
    };
    const auto sections = [] {
        Query q(nullptr);
        q.setSql(QString::fromUtf8(kAllSections));
        q.Open();
        return q.RecordCount();
    };

    const QVariant killed = scalar(QStringLiteral("select connection_id()"));
    kill();
    // The server has let go of the connection once its thread is gone.
    const auto gone = [&] {
        QSqlQuery left(QSqlDatabase::database(killer));
        left.prepare(QStringLiteral("select 1 from information_schema.processlist where id = ?"));
        left.addBindValue(killed);
        left.exec();
        return !left.next();
    };
    QTRY_VERIFY(gone());
    const int connects = m_connects;
    // Dropped while nothing was under way, the connection is opened anew
    // before the read, which runs there: nothing of the clerk's was on it.
    QCOMPARE(sections(), 3);
    QCOMPARE(m_errors.size(), 0);
    QCOMPARE(m_connects, connects + 1);

    m_errors.clear();
    {
        platform::Transaction transaction(m_connection.get());
        Query write(nullptr);
        write.setSql(QStringLiteral("insert into logsecao (texto) values ('primeira')"));
        write.ExecSQL();
        kill();
        QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, write.ExecSQL());
        // The rest of the transaction would run alone on a new connection.
        write.setSql(QStringLiteral("insert into logsecao (texto) values ('segunda')"));
        QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, write.ExecSQL());
        QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, transaction.commit());
    }
    QCOMPARE(m_errors.size(), 3);
    QCOMPARE(sections(), 3);
    QCOMPARE(scalar(QStringLiteral("select count(*) from logsecao")).toInt(), 0);
}

void tst_Query::navigationPostsPendingChange()
{
    Query q(nullptr);
    q.setSql(QString::fromUtf8(kAllSections));
    q.setUpdateTable(QStringLiteral("cadsecao"));
    q.Open();
    q.Edit();
    q.FieldByName(QStringLiteral("cormiudeza")).setValue(QStringLiteral("Z"));
    q.Next();
    QCOMPARE(q.State(), DatasetState::Browse);
    QCOMPARE(q.RecNo(), 2);
    QCOMPARE(
        scalar(QStringLiteral("select cormiudeza from cadsecao where codsecao = 1")).toString(),
        QStringLiteral("Z"));

    q.Append(); // untouched: dropped, not written
    q.First();
    QCOMPARE(q.RecordCount(), 3);
    QCOMPARE(scalar(QStringLiteral("select count(*) from cadsecao")).toInt(), 3);
}

void tst_Query::locate_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("expectedRecNo"); // 0: not found, the row stays

    const int ci = int(LocateOption::CaseInsensitive);
    const int partial = int(LocateOption::PartialKey);
    QTest::newRow("inteiro") << "codsecao" << QVariant(3) << 0 << 3;
    QTest::newRow("inteiro_como_texto") << "CODSECAO" << QVariant("2") << 0 << 2;
    QTest::newRow("texto_exato") << "secao" << QVariant("BRINCO") << 0 << 2;
    QTest::newRow("texto_caixa_diferente") << "secao" << QVariant("brinco") << 0 << 0;
    QTest::newRow("texto_ignorando_caixa") << "secao" << QVariant("brinco") << ci << 2;
    QTest::newRow("parcial") << "secao" << QVariant("AC") << partial << 3;
    QTest::newRow("parcial_ignorando_caixa") << "secao" << QVariant("br") << (ci | partial) << 2;
    QTest::newRow("float") << "camada" << QVariant(2.25) << 0 << 3;
    QTest::newRow("float_como_texto_com_virgula") << "camada" << QVariant("2,25") << 0 << 3;
    QTest::newRow("data") << "dtcad" << QVariant(QDate(2023, 12, 31)) << 0 << 3;
    QTest::newRow("nulo") << "camada" << QVariant() << 0 << 2;
    QTest::newRow("nao_encontrado") << "secao" << QVariant("NADA") << ci << 0;
}

void tst_Query::locate()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(int, options);
    QFETCH(int, expectedRecNo);

    Query q(nullptr);
    q.setSql(QString::fromUtf8(kAllSections));
    q.Open();
    const bool found = q.Locate(field, value, platform::LocateOptions(options));
    QCOMPARE(found, expectedRecNo != 0);
    QCOMPARE(q.RecNo(), found ? expectedRecNo : 1);
}

void tst_Query::filter()
{
    Query q(nullptr);
    q.setSql(QString::fromUtf8(kAllSections));
    q.setUpdateTable(QStringLiteral("cadsecao"));
    q.setFilter([](const Query &row) {
        return row.FieldByName(QStringLiteral("coddepto")).AsInteger() == 1;
    });
    q.Open();
    q.Last();
    q.setFiltered(true);
    QVERIFY(q.Filtered());
    QCOMPARE(q.RecordCount(), 2);
    QCOMPARE(column(q, QStringLiteral("secao")), (QStringList{"ANEL", "ACESSORIO"}));

    // A posted row that no longer passes leaves the visible rows.
    q.First();
    q.Edit();
    q.FieldByName(QStringLiteral("coddepto")).setValue(2);
    QVERIFY(q.Post());
    QCOMPARE(q.RecordCount(), 1);
    QCOMPARE(q.FieldByName(QStringLiteral("secao")).AsString(), QStringLiteral("ACESSORIO"));

    q.Refresh();
    QCOMPARE(q.RecordCount(), 1);
    q.setFiltered(false);
    QCOMPARE(q.RecordCount(), 3);
    QCOMPARE(q.FieldByName(QStringLiteral("secao")).AsString(), QStringLiteral("ACESSORIO"));
}

void tst_Query::refreshKeepsPosition()
{
    Query q(nullptr);
    q.setSql(QStringLiteral("select * from cadsecao order by secao"));
    q.setUpdateTable(QStringLiteral("cadsecao"));
    q.Open();
    QVERIFY(q.Locate(QStringLiteral("codsecao"), 2));
    const int recNo = q.RecNo();
    exec(QStringLiteral("insert into cadsecao (secao) values ('AAA')"));
    q.Refresh();
    QCOMPARE(q.RecordCount(), 4);
    QCOMPARE(q.FieldByName(QStringLiteral("codsecao")).AsInteger(), 2);
    QCOMPARE(q.RecNo(), recNo + 1);
}

void tst_Query::reopenShowsNewRowsOnce()
{
    Query q(nullptr);
    q.setSql(QStringLiteral("select * from cadsecao where codsecao = :c"));
    q.bind(QStringLiteral("c"), 1).Open();
    QLineEdit edit;
    new platform::EditBinder(&edit, &q, QStringLiteral("secao"));
    QStringList shown;
    connect(&edit, &QLineEdit::textChanged, &edit, [&](const QString &text) { shown << text; });
    QList<DatasetState> states;
    connect(&q, &Query::stateChanged, &edit, [&](DatasetState state) { states << state; });

    q.bind(QStringLiteral("c"), 2).Reopen();
    QCOMPARE(q.State(), DatasetState::Browse);
    QCOMPARE(q.FieldByName(QStringLiteral("secao")).AsString(), QStringLiteral("BRINCO"));
    QCOMPARE(shown, QStringList{QStringLiteral("BRINCO")}); // never blank between the two
    QVERIFY(states.isEmpty());

    // Another statement for the next Reopen: the rows shown stay until then,
    // and the new statement's take their place with nothing blank between.
    shown.clear();
    q.setSqlForReopen(QStringLiteral("select * from cadsecao where codsecao = :c + 1"));
    QCOMPARE(q.FieldByName(QStringLiteral("secao")).AsString(), QStringLiteral("BRINCO"));
    q.bind(QStringLiteral("c"), 2).Reopen();
    QCOMPARE(q.FieldByName(QStringLiteral("secao")).AsString(), QStringLiteral("ACESSORIO"));
    QCOMPARE(shown, QStringList{QStringLiteral("ACESSORIO")});
    QVERIFY(states.isEmpty());
    q.setSqlForReopen(QStringLiteral("select * from cadsecao where codsecao = :c"));

    q.bind(QStringLiteral("c"), 99).Reopen();
    QVERIFY(q.IsEmpty());
    QCOMPARE(edit.text(), QString());

    // A closed dataset opens; a failed statement leaves it closed, as Close and Open would.
    q.Close();
    q.bind(QStringLiteral("c"), 3).Reopen();
    QCOMPARE(q.FieldByName(QStringLiteral("secao")).AsString(), QStringLiteral("ACESSORIO"));
    exec(QStringLiteral("rename table cadsecao to cadsecao_fora"));
    const auto restore =
        qScopeGuard([&] { exec(QStringLiteral("rename table cadsecao_fora to cadsecao")); });
    QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, q.bind(QStringLiteral("c"), 1).Reopen());
    QVERIFY(!q.Active());
    QCOMPARE(edit.text(), QString());
}

// A dataset's rows, as read and before its in-memory sort, open a second
// dataset with rows worked out from them, which sorts and shows like any other.
void tst_Query::rowsReadFeedARowsDataset()
{
    Query q(nullptr);
    Query counts(nullptr);
    QStringList told;
    q.OnRowsRead = [&](const QSqlRecord &columns, const std::vector<QVariantList> &rows) {
        told.clear();
        std::vector<QVariantList> perDepartment;
        const int depto = columns.indexOf(QStringLiteral("coddepto"));
        for (const QVariantList &row : rows) {
            told << row[columns.indexOf(QStringLiteral("secao"))].toString();
            if (perDepartment.empty() || perDepartment.back()[0] != row[depto])
                perDepartment.push_back({row[depto], 0});
            perDepartment.back()[1] = perDepartment.back()[1].toInt() + 1;
        }
        QSqlRecord record;
        record.append(columns.field(depto));
        record.append(QSqlField(QStringLiteral("secoes"), QMetaType(QMetaType::Int)));
        counts.OpenRows(record, std::move(perDepartment));
    };
    q.sortBy(QStringLiteral("secao"));
    q.setSql(QStringLiteral("select * from cadsecao order by coddepto, codsecao"));
    q.Open();
    QCOMPARE(column(q, QStringLiteral("secao")), (QStringList{QStringLiteral("ACESSORIO"), QStringLiteral("ANEL"),
                                                              QStringLiteral("BRINCO")}));
    QCOMPARE(told, (QStringList{QStringLiteral("ANEL"), QStringLiteral("ACESSORIO"), QStringLiteral("BRINCO")}));
    QCOMPARE(counts.State(), DatasetState::Browse);
    QCOMPARE(column(counts, QStringLiteral("coddepto")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    QCOMPARE(column(counts, QStringLiteral("secoes")), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    QVERIFY(counts.FieldByName(QStringLiteral("coddepto")).isNumeric());
    counts.sortBy(QStringLiteral("secoes"));
    QCOMPARE(column(counts, QStringLiteral("coddepto")), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));

    // Read again with other rows, the second dataset follows.
    exec(QStringLiteral("delete from cadsecao where codsecao = 3"));
    q.Refresh();
    QCOMPARE(column(counts, QStringLiteral("coddepto")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    QCOMPARE(column(counts, QStringLiteral("secoes")), (QStringList{QStringLiteral("1"), QStringLiteral("1")}));

    // A failed hook fails the read as a failed statement does.
    q.OnRowsRead = [](const QSqlRecord &, const std::vector<QVariantList> &) {
        throw platform::DatasetError(QStringLiteral("falhou"));
    };
    exec(QStringLiteral("delete from cadsecao where codsecao = 2"));
    QVERIFY_THROWS_EXCEPTION(platform::DatasetError, q.Reopen());
    QVERIFY(!q.Active());

    // Only a dataset that browses on its own takes given rows.
    Query editable(nullptr);
    editable.setUpdateTable(QStringLiteral("cadsecao"));
    QVERIFY_THROWS_EXCEPTION(platform::DatasetError, editable.OpenRows(QSqlRecord(), {}));
}

// A column worked out from the rows as a whole (a share of their sum) is held
// as if read: shown, sorted on, and filled again when the rows are read again
// in place.
void tst_Query::rowsReadFillAColumn()
{
    Query q(nullptr);
    q.OnRowsRead = [](const QSqlRecord &columns, std::vector<QVariantList> &rows) {
        const int share = columns.indexOf(QStringLiteral("parte"));
        int whole = 0;
        for (const QVariantList &row : rows)
            whole += row[share].toInt();
        for (QVariantList &row : rows)
            row[share] = row[share].toInt() * 100 / whole;
    };
    q.setSql(QStringLiteral("select codsecao, secao, codsecao parte from cadsecao order by codsecao"));
    q.Open();
    QCOMPARE(column(q, QStringLiteral("parte")), (QStringList{QStringLiteral("16"), QStringLiteral("33"),
                                                              QStringLiteral("50")}));
    q.sortBy(QStringLiteral("parte"), Qt::DescendingOrder);
    QCOMPARE(column(q, QStringLiteral("secao")), (QStringList{QStringLiteral("ACESSORIO"), QStringLiteral("BRINCO"),
                                                              QStringLiteral("ANEL")}));
    q.sortBy(QString());
    exec(QStringLiteral("update cadsecao set codsecao = 7 where codsecao = 3"));
    q.Refresh();
    QCOMPARE(column(q, QStringLiteral("parte")), (QStringList{QStringLiteral("10"), QStringLiteral("20"),
                                                              QStringLiteral("70")}));
}

// ---------------------------------------------------------------- grid

namespace {

// Dates with nulls and ties across the pages of three: nulls first (1, 3, 4 |
// 7), then 9, 5 | 2, 6, 8 | 10 by date and key.
constexpr auto kDatedSections = R"(
    insert into cadsecao (codsecao, secao, dtcad) values
        (1, 'S1', null), (2, 'S2', '2024-01-02'), (3, 'S3', null), (4, 'S4', null),
        (5, 'S5', '2024-01-01'), (6, 'S6', '2024-01-02'), (7, 'S7', null),
        (8, 'S8', '2024-01-02'), (9, 'S9', '2023-05-05'), (10, 'S10', '2024-01-02')
)";

constexpr auto kSectionsByDate = R"(select codsecao, secao, dtcad from cadsecao
where (:pagina = 0
       or dtcad > :apos_dtcad
       or (dtcad = :apos_dtcad and codsecao > :apos_codsecao)
       or (:apos_dtcad is null and (dtcad is not null or codsecao > :apos_codsecao)))
order by dtcad, codsecao
limit :linhas)";

QList<qint64> keys(Query &q)
{
    QList<qint64> list;
    for (q.First(); !q.Eof(); q.Next())
        list << q.FieldByName(QStringLiteral("codsecao")).AsInteger();
    return list;
}

} // namespace

void tst_Query::pagesReadAsWanted()
{
    exec(QStringLiteral("delete from cadsecao"));
    exec(QString::fromUtf8(kDatedSections));
    const QList<qint64> all{1, 3, 4, 7, 9, 5, 2, 6, 8, 10};
    const auto paged = [](Query &q) {
        q.setSql(QString::fromUtf8(kSectionsByDate));
        q.setPaging(3, {QStringLiteral("dtcad"), QStringLiteral("codsecao")});
        q.Open();
    };

    // Walking the rows reads page after page, in the statement's order.
    {
        Query q(nullptr);
        paged(q);
        QCOMPARE(q.readRowCount(), 3);
        QVERIFY(q.canFetchMore());
        QVERIFY(!q.IsEmpty());
        QCOMPARE(keys(q), all);
        QVERIFY(!q.canFetchMore());
        QCOMPARE(q.RecordCount(), 10);
    }

    // A row taken away by another workstation after its page was read leaves
    // none of the later ones out.
    {
        Query q(nullptr);
        paged(q);
        exec(QStringLiteral("delete from cadsecao where codsecao in (4, 9)"));
        QList<qint64> expected = all;
        expected.removeOne(9);
        QCOMPARE(keys(q), expected);
        exec(QString::fromUtf8(kDatedSections).replace(QStringLiteral("into"), QStringLiteral("ignore into")));
    }

    // Locate reads on only as far as the row; the count, the last row, a sort
    // and a filter need every row.
    {
        Query q(nullptr);
        paged(q);
        QVERIFY(q.Locate(QStringLiteral("codsecao"), 5));
        QCOMPARE(q.readRowCount(), 6);
        QCOMPARE(q.RecNo(), 6);
        QVERIFY(!q.Locate(QStringLiteral("codsecao"), 99));
        QCOMPARE(q.readRowCount(), 10);

        q.Reopen();
        QCOMPARE(q.readRowCount(), 3);
        QCOMPARE(q.RecordCount(), 10);

        q.Reopen();
        q.Last();
        QCOMPARE(q.FieldByName(QStringLiteral("codsecao")).AsInteger(), 10);

        q.Reopen();
        q.sortBy(QStringLiteral("codsecao"), Qt::DescendingOrder);
        QCOMPARE(keys(q), (QList<qint64>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
        q.Reopen(); // sorted, so read whole
        QCOMPARE(q.readRowCount(), 10);
        q.sortBy(QString());

        q.Reopen();
        q.setFilter([](const Query &row) { return row.FieldByName(QStringLiteral("dtcad")).IsNull(); });
        q.setFiltered(true);
        QCOMPARE(keys(q), (QList<qint64>{1, 3, 4, 7}));
        q.setFiltered(false);
    }

    // Refresh reads again as many rows as were read and stays on its row.
    {
        Query q(nullptr);
        paged(q);
        q.setRecNo(0); // every row read
        q.Reopen();
        QVERIFY(q.Locate(QStringLiteral("codsecao"), 9));
        exec(QStringLiteral("insert into cadsecao (codsecao, secao, dtcad) values (11, 'S11', null)"));
        q.Refresh();
        QCOMPARE(q.readRowCount(), 6);
        QCOMPARE(q.FieldByName(QStringLiteral("codsecao")).AsInteger(), 9);
        exec(QStringLiteral("delete from cadsecao where codsecao = 11"));
    }

    // A grid shows the rows read and asks for the next page as it reaches
    // them: rows added, not the model reset (selection and position stay).
    {
        Query q(nullptr);
        paged(q);
        platform::DatasetModel model(&q);
        QCOMPARE(model.rowCount(), 3);
        QVERIFY(model.canFetchMore({}));
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.fetchMore({});
        QCOMPARE(model.rowCount(), 6);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.first().at(1).toInt(), 3);
        QCOMPARE(inserted.first().at(2).toInt(), 5);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(model.data(model.index(5, 0)).toString(), QStringLiteral("5"));
        while (model.canFetchMore({}))
            model.fetchMore({});
        QCOMPARE(model.rowCount(), 10);
    }

    // Only a dataset browsing on its own reads by pages.
    Query editable(nullptr);
    editable.setUpdateTable(QStringLiteral("cadsecao"));
    QVERIFY_THROWS_EXCEPTION(platform::DatasetError,
                             editable.setPaging(3, {QStringLiteral("codsecao")}));
}

void tst_Query::modelShowsFormatsAndSorts()
{
    Query q(nullptr);
    q.setSql(QString::fromUtf8(kAllSections));
    q.setDisplayFormat(QStringLiteral("vlpreco"), QStringLiteral(",0.00;-,0.00"));
    q.setUpdateTable(QStringLiteral("cadsecao"));
    q.Open();
    platform::DatasetModel model(&q);
    model.setColumns(
        {{QStringLiteral("secao"), QStringLiteral("SEÇÃO"), 200, {}, {}},
         {QStringLiteral("vlpreco"), {}, -1, {}, {}},
         {QStringLiteral("camada"), QStringLiteral("CAMADA"), -1, {}, QStringLiteral("0.000")}});
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("SEÇÃO"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("vlpreco"));
    QCOMPARE(model.index(2, 1).data().toString(), QStringLiteral("-1.234,50"));
    QCOMPARE(model.index(2, 1).data(Qt::UserRole).toDouble(), -1234.5);
    QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("1,500"));
    QCOMPARE(model.index(1, 2).data().toString(), QString());
    QVERIFY(Qt::Alignment(model.index(0, 1).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);

    q.Locate(QStringLiteral("secao"), QStringLiteral("BRINCO"));
    const auto order = [&] {
        QStringList names;
        for (int r = 0; r < model.rowCount(); ++r)
            names << model.index(r, 0).data().toString();
        return names;
    };
    model.titleClicked(0);
    QCOMPARE(order(), (QStringList{"ACESSORIO", "ANEL", "BRINCO"}));
    QCOMPARE(q.FieldByName(QStringLiteral("secao")).AsString(), QStringLiteral("BRINCO"));
    QCOMPARE(q.RecNo(), 3);
    model.titleClicked(0);
    QCOMPARE(order(), (QStringList{"BRINCO", "ANEL", "ACESSORIO"}));
    QCOMPARE(q.RecNo(), 1);
    // A posted row goes to its place in the order, and the cursor with it.
    q.Edit();
    q.FieldByName(QStringLiteral("secao")).setValue(QStringLiteral("AAA"));
    QVERIFY(q.Post());
    QCOMPARE(order(), (QStringList{"ANEL", "ACESSORIO", "AAA"}));
    QCOMPARE(q.RecNo(), 3);
    model.titleClicked(1); // nulls first when ascending
    QCOMPARE(order(), (QStringList{"AAA", "ACESSORIO", "ANEL"}));

    // The sort stays across a refresh; every field titled when no columns are given.
    q.Refresh();
    QCOMPARE(order(), (QStringList{"AAA", "ACESSORIO", "ANEL"}));
    model.setColumns({});
    QCOMPARE(model.columnCount(), q.FieldCount());
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("secao"));

    // What the grid shows follows the fields as they change after it was
    // first drawn: a label or a format set later, a statement whose columns
    // come in another order or are fewer.
    model.setColumns({{QStringLiteral("secao"), {}, -1, {}, {}}, {QStringLiteral("vlpreco"), {}, -1, {}, {}}});
    const auto cell = [&](int column) {
        QStringList cells;
        for (int r = 0; r < model.rowCount(); ++r)
            cells << model.index(r, column).data().toString();
        return cells;
    };
    q.sortBy({});
    q.Refresh();
    QCOMPARE(cell(1), (QStringList{"10,50", "", "-1.234,50"}));
    q.FieldByName(QStringLiteral("secao")).setDisplayLabel(QStringLiteral("NOME"));
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("NOME"));
    q.setDisplayFormat(QStringLiteral("vlpreco"), QStringLiteral("0.0"));
    QCOMPARE(cell(1), (QStringList{"10,5", "", "-1234,5"}));
    q.setSql(QStringLiteral("select vlpreco, codsecao, secao from cadsecao order by codsecao desc"));
    q.Open();
    QCOMPARE(cell(0), (QStringList{"ACESSORIO", "AAA", "ANEL"}));
    QCOMPARE(cell(1), (QStringList{"-1234,5", "", "10,5"}));
    QVERIFY(Qt::Alignment(model.index(0, 1).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);
    q.setSql(QStringLiteral("select secao from cadsecao order by codsecao"));
    q.Open();
    QCOMPARE(cell(0), (QStringList{"ANEL", "AAA", "ACESSORIO"}));
    QCOMPARE(cell(1), (QStringList{"", "", ""}));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("vlpreco"));
}

void tst_Query::modelColoursRows()
{
    Query q(nullptr);
    q.setSql(QString::fromUtf8(kAllSections));
    q.Open();
    platform::DatasetModel model(&q);
    model.rowStyle = [](const Query &row, int r) {
        platform::RowStyle style;
        if (row.FieldByName(QStringLiteral("vendaemouro")).AsString() == QLatin1String("S"))
            style.foreground = QColor(Qt::blue);
        if (r % 2 == 1)
            style.background = QColor(Qt::gray);
        return style;
    };
    QCOMPARE(model.index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::blue));
    QVERIFY(!model.index(1, 0).data(Qt::ForegroundRole).isValid());
    QCOMPARE(model.index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::gray));
    QVERIFY(!model.index(2, 0).data(Qt::BackgroundRole).isValid());
    QCOMPARE(q.RecNo(), 1); // reading rows for colours does not move the cursor
}

void tst_Query::gridFollowsDataset()
{
    Query q(nullptr);
    q.setSql(QString::fromUtf8(kAllSections));
    q.setUpdateTable(QStringLiteral("cadsecao"));
    q.Open();
    platform::DBGrid grid;
    grid.setDataset(&q, {{QStringLiteral("codsecao"), QStringLiteral("CÓDIGO"), 60, {}, {}},
                         {QStringLiteral("secao"), QStringLiteral("SEÇÃO"), 150, {}, {}}});
    QCOMPARE(grid.columnWidth(1), 150);
    QCOMPARE(grid.currentIndex().row(), 0);

    grid.setCurrentIndex(grid.model()->index(2, 1));
    QCOMPARE(q.RecNo(), 3);
    q.Prior();
    QCOMPARE(grid.currentIndex().row(), 1);

    // Clicking another row posts the pending change first.
    q.Edit();
    q.FieldByName(QStringLiteral("secao")).setValue(QStringLiteral("BRINCOS"));
    grid.setCurrentIndex(grid.model()->index(0, 1));
    QCOMPARE(q.State(), DatasetState::Browse);
    QCOMPARE(q.RecNo(), 1);
    QCOMPARE(grid.model()->index(1, 1).data().toString(), QStringLiteral("BRINCOS"));

    QSignalSpy enter(&grid, &platform::DBGrid::enterPressed);
    QTest::keyClick(&grid, Qt::Key_Return);
    QCOMPARE(enter.count(), 1);

    grid.setSelectionMode(QAbstractItemView::MultiSelection);
    grid.selectionModel()->select(grid.model()->index(2, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(grid.selectedValues(QStringLiteral("codsecao")), (QVariantList{1, 3}));

    q.Close();
    QCOMPARE(grid.model()->rowCount(), 0);

    // A column the user widened stays so while the rows are read again; a
    // new set of columns takes the widths given.
    grid.setColumnWidth(1, 222);
    q.Open();
    q.Refresh();
    QCOMPARE(grid.columnWidth(1), 222);
    grid.setDataset(&q, {{QStringLiteral("secao"), QStringLiteral("SEÇÃO"), 90, {}, {}}});
    QCOMPARE(grid.columnWidth(0), 90);
    grid.setDataset(&q);
    q.Close();
    q.Open();
    QCOMPARE(grid.model()->columnCount(), q.FieldCount());
}

// The titles' height the grid lays itself out with is what the header
// measures afresh, after each change that may alter it and after those
// that do not.
void tst_Query::gridTitlesMeasuredAsTheyAre()
{
    Query q(nullptr);
    q.setSql(QString::fromUtf8(kAllSections));
    q.Open();
    platform::DBGrid grid;
    grid.setDataset(&q, {{QStringLiteral("codsecao"), QStringLiteral("CÓDIGO"), 60, {}, {}},
                         {QStringLiteral("secao"), QString(), 150, {}, {}}});
    QHeaderView *header = grid.horizontalHeader();
    const auto afresh = [&] {
        QHeaderView fresh(Qt::Horizontal);
        fresh.setFont(header->font());
        fresh.setModel(grid.model());
        fresh.setSortIndicatorShown(header->isSortIndicatorShown());
        fresh.setSortIndicator(header->sortIndicatorSection(), header->sortIndicatorOrder());
        for (int i = 0; i < header->count(); ++i)
            fresh.setSectionHidden(i, header->isSectionHidden(i));
        return fresh.sizeHint();
    };
    QFont large = grid.font();
    large.setPointSize(large.pointSize() * 3);
    const struct
    {
        const char *change;
        std::function<void()> apply;
        bool taller; // than the first measure
    } cases[] = {
        {"linhas lidas de novo", [&] { q.Refresh(); }, false},
        {"fechado e aberto", [&] { q.Close(); q.Open(); }, false},
        {"título em duas linhas",
         [&] {
             q.FieldByName(QStringLiteral("secao")).setDisplayLabel(QStringLiteral("SEÇÃO\nDA PEÇA"));
             q.Refresh();
         },
         true},
        {"ordem pelo título", [&] { header->sectionClicked(0); }, true},
        {"coluna escondida", [&] { grid.setColumnHidden(1, true); }, false},
        {"letra maior", [&] { grid.setFont(large); }, true},
    };
    const int first = header->sizeHint().height();
    QCOMPARE(header->sizeHint(), afresh());
    for (const auto &c : cases) {
        c.apply();
        QVERIFY2(header->sizeHint() == afresh(), c.change);
        QVERIFY2((header->sizeHint().height() > first) == c.taller, c.change);
    }
}

// ---------------------------------------------------------------- binders

void tst_Query::bindersWriteBack()
{
    Query q(nullptr);
    q.setSql(QString::fromUtf8(kAllSections));
    q.setUpdateTable(QStringLiteral("cadsecao"));
    q.setFloatDisplayFormat(QStringLiteral(",0.00;-,0.00"));
    q.Open();

    QLineEdit name, layer;
    QCheckBox gold;
    QLabel code;
    QPlainTextEdit notes;
    QButtonGroup kind;
    QRadioButton chain, small;
    kind.addButton(&chain, 0);
    kind.addButton(&small, 1);
    new platform::EditBinder(&name, &q, QStringLiteral("secao"));
    new platform::EditBinder(&layer, &q, QStringLiteral("camada"));
    new platform::CheckBoxBinder(&gold, &q, QStringLiteral("vendaemouro"));
    new platform::LabelBinder(&code, &q, QStringLiteral("codsecao"));
    new platform::MemoBinder(&notes, &q, QStringLiteral("obs"));
    new platform::RadioGroupBinder(&kind, &q, QStringLiteral("cormiudeza"),
                                   {QStringLiteral("C"), QStringLiteral("M")});

    QCOMPARE(name.text(), QStringLiteral("ANEL"));
    QCOMPARE(layer.text(), QStringLiteral("1,50"));
    QVERIFY(gold.isChecked());
    QVERIFY(chain.isChecked());
    q.Next();
    QCOMPARE(name.text(), QStringLiteral("BRINCO"));
    QCOMPARE(code.text(), QStringLiteral("2"));
    QVERIFY(!gold.isChecked());
    QVERIFY(small.isChecked());

    // Typing in Browse starts Edit; each control writes its column.
    name.selectAll();
    QTest::keyClicks(&name, QStringLiteral("BRINCO GRANDE"));
    QCOMPARE(q.State(), DatasetState::Edit);
    layer.clear();
    QTest::keyClicks(&layer, QStringLiteral("1234,5"));
    gold.click();
    chain.click();
    notes.setPlainText(QStringLiteral("linha 1\nlinha 2"));
    QVERIFY(q.Post());
    QCOMPARE(layer.text(), QStringLiteral("1.234,50"));

    QCOMPARE(
        scalar(QStringLiteral("select concat_ws('|', secao, camada, vendaemouro, cormiudeza, obs)"
                              " from cadsecao where codsecao = 2"))
            .toString(),
        QStringLiteral("BRINCO GRANDE|1234.5|S|C|linha 1\nlinha 2"));

    // Text that is not a number is refused when the edit is left.
    q.Edit();
    layer.setText(QStringLiteral("abc"));
    tests::dialogs().answer(platform::Button::Ok);
    Q_EMIT layer.editingFinished();
    QList<tests::RecordedDialog> shown = tests::dialogs().take();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().text.startsWith(QStringLiteral("'abc'")));
    QCOMPARE(shown.first().title, QStringLiteral("Atenção"));
    // What was typed stays to be mended; the row keeps what it held.
    QCOMPARE(layer.text(), QStringLiteral("abc"));
    QCOMPARE(q.FieldByName(QStringLiteral("camada")).value().toDouble(), 1234.5);

    // The same when the user simply moves on to another field.
    QWidget form;
    auto *first = new QLineEdit(&form);
    auto *next = new QLineEdit(&form);
    new platform::EditBinder(first, &q, QStringLiteral("camada"));
    form.show();
    QApplication::setActiveWindow(&form);
    first->setFocus();
    first->selectAll();
    // The keys take no letter: a figure typed that reads no way is one of
    // too many decimals.
    QTest::keyClicks(first, QStringLiteral("1,305"));
    tests::dialogs().answer(platform::Button::Ok);
    next->setFocus();
    shown = tests::dialogs().take();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().text.startsWith(QStringLiteral("'1,305'")));
    // The row kept what it held; the focus is back in the field with what
    // was typed, selected: typed over, or mended from its end.
    QCOMPARE(QApplication::focusWidget(), first);
    QCOMPARE(first->text(), QStringLiteral("1,305"));
    QCOMPARE(first->selectedText(), first->text());
    QCOMPARE(q.FieldByName(QStringLiteral("camada")).value().toDouble(), 1234.5);
    QTest::keyClick(first, Qt::Key_End);
    QTest::keyClick(first, Qt::Key_Backspace);
    QCOMPARE(first->text(), QStringLiteral("1,30"));
    next->setFocus();
    QVERIFY(tests::dialogs().take().isEmpty());
    QCOMPARE(q.FieldByName(QStringLiteral("camada")).value().toDouble(), 1.3);
    QCOMPARE(first->text(), QStringLiteral("1,30"));
    q.Cancel();

    // A masked date field left blank reads only its slashes: the row gets no
    // date, not a refusal of "//".
    q.First();
    platform::DateEdit registered;
    new platform::EditBinder(&registered, &q, QStringLiteral("dtcad"));
    QCOMPARE(registered.text(), QStringLiteral("02/01/2024"));
    q.Edit();
    registered.clear();
    Q_EMIT registered.editingFinished();
    QVERIFY(tests::dialogs().take().isEmpty());
    QVERIFY(q.Post());
    QVERIFY(scalar(QStringLiteral("select dtcad from cadsecao where codsecao = 1")).isNull());

    // A dataset without an update table cannot be changed from a control.
    Query readOnly(nullptr);
    readOnly.setSql(QString::fromUtf8(kAllSections));
    readOnly.Open();
    QLineEdit locked;
    new platform::EditBinder(&locked, &readOnly, QStringLiteral("secao"));
    QTest::keyClicks(&locked, QStringLiteral("X"));
    QCOMPARE(locked.text(), QStringLiteral("ANEL"));
    QCOMPARE(readOnly.State(), DatasetState::Browse);
}

void tst_Query::lookupComboWritesKey()
{
    Query departments(nullptr);
    departments.setSql(QStringLiteral("select * from caddepartamento order by departamento"));
    departments.Open();
    Query q(nullptr);
    q.setSql(QString::fromUtf8(kAllSections));
    q.setUpdateTable(QStringLiteral("cadsecao"));
    q.Open();

    QComboBox combo;
    new platform::LookupComboBinder(&combo, &q, QStringLiteral("coddepto"), &departments,
                                    QStringLiteral("coddepto"), QStringLiteral("departamento"));
    QCOMPARE(combo.count(), 2);
    QCOMPARE(combo.currentText(), QStringLiteral("OURO"));
    q.Next();
    QCOMPARE(combo.currentText(), QStringLiteral("PRATA"));

    Q_EMIT combo.activated(0);
    QCOMPARE(q.State(), DatasetState::Edit);
    QCOMPARE(q.FieldByName(QStringLiteral("coddepto")).AsInteger(), 1);
    QCOMPARE(departments.RecNo(), 1);
    QVERIFY(q.Post());
    QCOMPARE(scalar(QStringLiteral("select coddepto from cadsecao where codsecao = 2")).toInt(), 1);

    // The list follows a new open of its dataset.
    exec(QStringLiteral("insert into caddepartamento values (3, 'ACO')"));
    departments.Refresh();
    QCOMPARE(combo.count(), 3);
    QCOMPARE(combo.itemText(0), QStringLiteral("ACO"));
    QCOMPARE(combo.currentText(), QStringLiteral("OURO"));
}

// A second workstation in a test, or a helper thread of the program, makes
// and drops its own datasets while the windows' thread walks the datasets
// alive to find what its windows show: the walk sees only its own thread's,
// none of which another thread can free under it, and the two threads
// touching the list at once never tear it.
void tst_Query::liveListsTheCallingThreadsDatasets()
{
    Query here(nullptr, m_connection.get());
    QSemaphore made;
    QSemaphore done;
    std::atomic<bool> stop = false;
    const Query *theirs = nullptr;
    std::unique_ptr<QThread> other(QThread::create([&] {
        Query kept(nullptr, nullptr);
        theirs = &kept;
        made.release();
        while (!stop) {
            Query passing(nullptr, nullptr);
        }
        done.acquire();
    }));
    other->start();
    made.acquire();
    for (int i = 0; i < 2000; ++i) {
        const QList<const Query *> live = Query::live();
        QVERIFY(live.contains(&here));
        QVERIFY(!live.contains(theirs));
        for (const Query *dataset : live)
            QCOMPARE(dataset->thread(), QThread::currentThread());
    }
    stop = true;
    done.release();
    QVERIFY(other->wait(60000));
    QVERIFY(!Query::live().contains(theirs));
}

TARVELO_TEST_PLAIN(tst_Query)
#include "tst_query.moc"
