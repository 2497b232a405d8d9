#include "tests/support/testsupport.h"
#include "tests/support/paper.h"
#include "tests/support/seed.h"

#include "db/schema.h"
#include "platform/application.h"
#include "platform/connection.h"
#include "platform/data/statement.h"
#include "platform/numbers/clock.h"
#include "platform/print/preview.h"

#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <QApplication>
#include <QTextStream>
#include <QThread>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <utility>
#include <unistd.h>

namespace tests {

namespace {

platform::Connection *g_connection = nullptr;
QString g_name;
// Where the server's clock stands for the test's sessions (ServerClock).
QDateTime g_serverMoment = kNow;

// The session's own clock: current_date, current_time and now() read it.
void setSessionTimestamp(platform::Connection &connection, const QDateTime &moment)
{
    QSqlQuery q(connection.database_());
    q.prepare(QStringLiteral("set timestamp = unix_timestamp(?)"));
    q.addBindValue(moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    if (!q.exec())
        throw platform::DatabaseError(q.lastError().text());
}

QString kindText(const RecordedDialog &d)
{
    switch (d.kind) {
    case RecordedDialog::Kind::Box: return QStringLiteral("caixa");
    case RecordedDialog::Kind::Input: return QStringLiteral("entrada");
    case RecordedDialog::Kind::Modal: return QStringLiteral("janela");
    }
    return {};
}

void failUnexpected(const RecordedDialog &d)
{
    const QString message = QStringLiteral("%1 inesperada: \"%2\" (%3)")
                                .arg(kindText(d), d.text, d.title);
    QTest::qFail(message.toUtf8().constData(), __FILE__, __LINE__);
}

void failBox(const RecordedDialog &d, const QString &why)
{
    const QString message = QStringLiteral("caixa \"%1\" (%2) %3").arg(d.text, d.title, why);
    QTest::qFail(message.toUtf8().constData(), __FILE__, __LINE__);
}

platform::Button firstButton(platform::Buttons buttons)
{
    using platform::Button;
    for (Button b : {Button::Yes, Button::No, Button::Ok, Button::Cancel, Button::Abort,
                     Button::Retry, Button::Ignore})
        if (buttons.testFlag(b))
            return b;
    return Button::None;
}

} // namespace

ScriptedDialogs &ScriptedDialogs::instance()
{
    return static_cast<ScriptedDialogs &>(platform::DialogService::current());
}

void ScriptedDialogs::answer(platform::Button button)
{
    m_answers.push_back(button);
}

void ScriptedDialogs::answerInput(const QString &text)
{
    m_inputs.push_back(text);
}

void ScriptedDialogs::onModal(const QString &className, std::function<int(QDialog *)> handler)
{
    m_modals.emplace_back(className, std::move(handler));
}

QList<RecordedDialog> ScriptedDialogs::take()
{
    QList<RecordedDialog> result;
    result.swap(m_recorded);
    return result;
}

QStringList ScriptedDialogs::takeTexts()
{
    QStringList texts;
    for (const RecordedDialog &d : take())
        if (d.kind == RecordedDialog::Kind::Box)
            texts << d.text;
    return texts;
}

void ScriptedDialogs::verifyAndReset()
{
    const bool leftovers = !m_answers.empty() || !m_inputs.empty() || !m_modals.empty();
    QString what;
    if (!m_modals.empty())
        what = QStringLiteral("janela ") + m_modals.front().first;
    else if (!m_answers.empty())
        what = QStringLiteral("resposta de caixa");
    else if (!m_inputs.empty())
        what = QStringLiteral("resposta de entrada");
    m_answers.clear();
    m_inputs.clear();
    m_modals.clear();
    m_recorded.clear();
    if (leftovers)
        QTest::qFail((QStringLiteral("não mostrada: ") + what).toUtf8().constData(), __FILE__,
                     __LINE__);
}

platform::Button ScriptedDialogs::messageBox(QWidget *, const platform::MessageBoxRequest &request)
{
    const platform::Button preset = request.defaultButton != platform::Button::None
                                        ? request.defaultButton
                                        : firstButton(request.buttons);
    const platform::Connection *connection = platform::Connection::defaultConnection();
    RecordedDialog d{RecordedDialog::Kind::Box, request.text, request.title.text(), request.icon,
                     request.buttons, preset, connection && connection->inTransaction()};
    m_recorded << d;
    if (!platform::offersRefusal(request.buttons))
        failBox(d, QStringLiteral("oferece Sim sem Não nem Cancelar"));
    if (!request.buttons.testFlag(preset))
        failBox(d, QStringLiteral("resposta padrão fora dos botões"));
    if (m_answers.empty()) {
        if (!m_lenient)
            failUnexpected(d);
        if (m_agrees && request.buttons.testFlag(platform::Button::Yes))
            return platform::Button::Yes;
        if (m_agrees && request.buttons.testFlag(platform::Button::Ok))
            return platform::Button::Ok;
        return platform::safeAnswer(request.buttons);
    }
    const platform::Button answer = m_answers.front();
    m_answers.pop_front();
    if (!request.buttons.testFlag(answer)) {
        failBox(d, QStringLiteral("respondida com um botão que não oferece"));
        return platform::safeAnswer(request.buttons);
    }
    return answer;
}

QString ScriptedDialogs::inputBox(QWidget *, const QString &title, const QString &prompt,
                                  const QString &, bool)
{
    RecordedDialog d{RecordedDialog::Kind::Input, prompt, title, platform::Icon::None, {}};
    m_recorded << d;
    if (m_inputs.empty()) {
        if (!m_lenient)
            failUnexpected(d);
        if (!m_agrees)
            return QString();
        // A box that asks for a date is given the day's, as the clerk types it.
        static const QRegularExpression date(QStringLiteral("\\bdata\\b"), QRegularExpression::CaseInsensitiveOption);
        if (date.match(title).hasMatch() || date.match(prompt).hasMatch())
            return platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy"));
        return QStringLiteral("1");
    }
    const QString text = m_inputs.front();
    m_inputs.pop_front();
    return text;
}

int ScriptedDialogs::execModal(QDialog *window)
{
    const QString className = QString::fromLatin1(window->metaObject()->className());
    RecordedDialog d{RecordedDialog::Kind::Modal, className, window->windowTitle(),
                     platform::Icon::None, {}};
    m_recorded << d;
    // Every printout a test reaches is looked at on its paper, read or not.
    if (const auto *preview = qobject_cast<platform::PrintPreview *>(window)) {
        if (preview->job())
            checkPaper(*preview->job());
        if (preview->document())
            checkPaper(*preview->document());
    }
    std::function<int(QDialog *)> handler;
    if (!m_modals.empty() && m_modals.front().first == className) {
        handler = std::move(m_modals.front().second);
        m_modals.pop_front();
    } else {
        if (!m_lenient)
            failUnexpected(d);
        if (!m_lenientModal || qobject_cast<platform::PrintPreview *>(window))
            return QDialog::Rejected;
        handler = m_lenientModal;
    }
    window->setResult(0);
    window->show();
    int result = handler(window);
    if (result == -1)
        result = window->result();
    window->hide();
    return result;
}

platform::Connection &TestDatabase::connection()
{
    return *g_connection;
}

QString TestDatabase::name()
{
    return g_name;
}

QString TestDatabase::host()
{
    const QString h = qEnvironmentVariable("TARVELO_TEST_DB_HOST");
    return h.isEmpty() ? QStringLiteral("127.0.0.1") : h;
}

int TestDatabase::port()
{
    return qEnvironmentVariableIntValue("TARVELO_TEST_DB_PORT");
}

QString TestDatabase::password()
{
    return qEnvironmentVariable("TARVELO_TEST_DB_PASSWORD");
}

void TestDatabase::pointAt(platform::Connection &connection)
{
    connection.setServer(host());
    connection.setPort(port());
    connection.setPassword(password());
    connection.setDatabase(name());
    // The same server, so the same clock as the test's connection has now:
    // what it stamps, and the old rows it clears as it connects, go by it.
    connection.afterConnect = [moment = g_serverMoment](platform::Connection &c) { setSessionTimestamp(c, moment); };
}

void exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(g_connection->database_());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        QTest::qFail((sql + QStringLiteral(": ") + q.lastError().text()).toUtf8().constData(),
                     __FILE__, __LINE__);
}

namespace {

struct RegisterTable { const char *table, *key, *name, *prefix; };

const RegisterTable &registerTable(Register kind)
{
    static const std::map<Register, RegisterTable> tables{
        {Register::Customer, {"cadcliente", "codcli", "cliente", "CLIENTE"}},
        {Register::Employee, {"cadfunc", "codfunc", "nome", "FUNCIONARIO"}},
        {Register::Supplier, {"cadfornec", "codfornec", "fornecedor", "FORNECEDOR"}},
        {Register::Account, {"cadcontagerencial", "codconta", "descricao", "CONTA"}},
        {Register::CashBox, {"cadbanco", "codbanco", "banco", "CAIXA"}},
        {Register::Bank, {"bancos", "codbanco", "banco", "BANCO"}},
        {Register::Product, {"cadprod", "codprod", "descricao", "PRODUTO"}},
        {Register::Species, {"cadmoeda", "codmoeda", "moeda", "MOEDA"}}};
    return tables.at(kind);
}

} // namespace

void deregistered(Register kind, std::initializer_list<qint64> codes)
{
    const RegisterTable &t = registerTable(kind);
    beforeTheDeleteGuard(QLatin1String(t.table), [&] {
        for (const qint64 code : codes)
            exec(QStringLiteral("delete from %1 where %2 = ?").arg(QLatin1String(t.table), QLatin1String(t.key)),
                 {code});
    });
}

DeleteGuardsDropped::DeleteGuardsDropped(const QStringList &registerTables)
{
    // Only the guards (of deletion and of a change of code): the registers'
    // other triggers (the kept totals) stay.
    for (const QString &table : registerTables) {
        QSqlQuery q(g_connection->database_());
        q.prepare(QStringLiteral("select trigger_name from information_schema.triggers "
                                 "where trigger_schema = database() and event_object_table = ? "
                                 "and event_manipulation in ('DELETE', 'UPDATE') and action_statement like '%Em uso:%'"));
        q.addBindValue(table);
        if (!q.exec())
            QTest::qFail(q.lastError().text().toUtf8().constData(), __FILE__, __LINE__);
        while (q.next())
            m_guards << q.value(0).toString();
    }
    for (const QString &guard : std::as_const(m_guards))
        exec(QStringLiteral("drop trigger if exists `%1`").arg(guard));
}

DeleteGuardsDropped::~DeleteGuardsDropped()
{
    if (m_guards.isEmpty())
        return;
    // The schema changes that make those guards, run again.
    for (const db::SchemaChange &change : db::schemaChanges()) {
        QFile file(QStringLiteral(":/db/") + change.file);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = file.readAll().toLower();
        if (std::any_of(m_guards.cbegin(), m_guards.cend(), [&](const QString &guard) {
                return text.contains(QStringLiteral("trigger %1 ").arg(guard).toLower().toUtf8());
            }))
            db::applyScript(*g_connection, QStringLiteral(":/db/") + change.file);
    }
}

void beforeTheDeleteGuard(const QString &registerTable, const std::function<void()> &work)
{
    const DeleteGuardsDropped dropped({registerTable});
    work();
}

void writtenBeforeTheChecks(const QString &table, const std::function<void()> &work)
{
    QStringList checks;
    QSqlQuery q(g_connection->database_());
    q.prepare(QStringLiteral("select trigger_name from information_schema.triggers where trigger_schema = database() "
                             "and event_object_table = ? and action_statement like '%Sem cadastro:%'"));
    q.addBindValue(table);
    if (!q.exec())
        QTest::qFail(q.lastError().text().toUtf8().constData(), __FILE__, __LINE__);
    while (q.next())
        checks << q.value(0).toString();
    for (const QString &check : std::as_const(checks))
        exec(QStringLiteral("drop trigger if exists `%1`").arg(check));
    const auto restore = qScopeGuard([&] {
        // The schema changes that make those checks, run again.
        for (const db::SchemaChange &change : db::schemaChanges()) {
            QFile file(QStringLiteral(":/db/") + change.file);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = file.readAll().toLower();
            if (std::any_of(checks.cbegin(), checks.cend(), [&](const QString &check) {
                    return text.contains(QStringLiteral("trigger %1 ").arg(check).toLower().toUtf8());
                }))
                db::applyScript(*g_connection, QStringLiteral(":/db/") + change.file);
        }
    });
    work();
}

void writtenBeforeGone(std::initializer_list<std::pair<Register, QVariant>> codes,
                       const std::function<void()> &write)
{
    QList<std::pair<Register, qint64>> gone;
    for (const auto &[kind, value] : codes) {
        const qint64 code = value.toLongLong();
        if (code == 0)
            continue;
        const RegisterTable &t = registerTable(kind);
        if (scalar(QStringLiteral("select count(*) from %1 where %2 = ?")
                       .arg(QLatin1String(t.table), QLatin1String(t.key)),
                   {code})
                .toInt() > 0)
            continue;
        registered(kind, {code});
        gone.append({kind, code});
    }
    write();
    for (const auto &[kind, code] : std::as_const(gone))
        deregistered(kind, {code});
}

void registered(Register kind, std::initializer_list<qint64> codes)
{
    const RegisterTable &t = registerTable(kind);
    for (const qint64 code : codes)
        exec(QStringLiteral("insert into %1 (%2, %3) select ?, ? from dual "
                            "where not exists (select 1 from %1 where %2 = ?)")
                 .arg(QLatin1String(t.table), QLatin1String(t.key), QLatin1String(t.name)),
             {code, QStringLiteral("%1 %2").arg(QLatin1String(t.prefix)).arg(code), code});
}

SecondDesk::SecondDesk() : m_connection(std::make_unique<platform::Connection>(QStringLiteral("segunda_mesa")))
{
    TestDatabase::pointAt(*m_connection);
}

SecondDesk::~SecondDesk() = default;

void SecondDesk::act(const std::function<void()> &steps)
{
    platform::Connection *first = platform::Connection::defaultConnection();
    const auto back = qScopeGuard([first] { platform::Connection::setDefaultConnection(first); });
    platform::Connection::setDefaultConnection(m_connection.get());
    steps();
}

OtherWorkstation::OtherWorkstation(std::function<void(platform::Connection &, OtherWorkstation &)> work)
    : m_thread([this, work = std::move(work), moment = g_serverMoment] { run(work, moment); })
{
}

OtherWorkstation::~OtherWorkstation()
{
    if (m_thread.joinable())
        m_thread.join();
}

void OtherWorkstation::run(const std::function<void(platform::Connection &, OtherWorkstation &)> &work,
                           const QDateTime &serverMoment)
{
    try {
        platform::Connection connection(QStringLiteral("outra_estacao"));
        TestDatabase::pointAt(connection);
        // The same server, so the same clock as the test's connection.
        connection.afterConnect = [serverMoment](platform::Connection &c) { setSessionTimestamp(c, serverMoment); };
        connection.open();
        work(connection, *this);
    } catch (const platform::DatabaseError &e) {
        m_error = QStringLiteral("erro do banco na outra estação: ") + e.message();
    } catch (const std::exception &e) {
        m_error = QStringLiteral("a outra estação parou: ") + QString::fromUtf8(e.what());
    } catch (...) {
        m_error = QStringLiteral("a outra estação parou com um erro desconhecido");
    }
    // A test still waiting for a point the work never reached goes on.
    reached();
}

void OtherWorkstation::reached()
{
    if (!m_signalled) {
        m_signalled = true;
        m_reached.release();
    }
}

void OtherWorkstation::waitUntilReached()
{
    m_reached.acquire();
    m_reached.release();
}

QString OtherWorkstation::finish()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_error;
}

void waitForLockWait(platform::Connection &connection)
{
    // The server refreshes what innodb_trx shows only when it was not read
    // for a tenth of a second: asking more often would see the same old rows
    // every time. The wait stays below the other connection's read limit.
    constexpr auto kWaiting = "select count(*) from information_schema.innodb_trx where trx_state = 'LOCK WAIT'";
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000 && platform::sql::value(kWaiting, {}, &connection).toInt() == 0)
        QThread::msleep(150);
}

std::function<void(platform::Connection &, OtherWorkstation &)>
heldUntilWaitedFor(std::function<void(platform::Connection &)> step)
{
    return [step = std::move(step)](platform::Connection &connection, OtherWorkstation &self) {
        platform::Transaction transaction(&connection);
        step(connection);
        self.reached();
        waitForLockWait(connection);
        transaction.commit();
    };
}

QVariant scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(g_connection->database_());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        QTest::qFail((sql + QStringLiteral(": ") + q.lastError().text()).toUtf8().constData(),
                     __FILE__, __LINE__);
        return {};
    }
    return q.next() ? q.value(0) : QVariant();
}

QString salesTotalsDifference()
{
    // Each line once per kind of date and per day, month and year; the totals'
    // rows subtracted; a key left with anything but zeros differs.
    const QVariant first = scalar(QStringLiteral(R"sql(
select concat_ws(' ', k, periodo, data, est, codprod, 'linhas-totais:', qt, vl, nqt, nvl, n)
from (select k, periodo, data, est, codprod, sum(qt) qt, sum(vl) vl, sum(nqt) nqt, sum(nvl) nvl, sum(n) n
      from (select l.k, c.periodo,
                   case c.periodo when 'D' then l.d when 'M' then l.d - interval (dayofmonth(l.d) - 1) day
                       else makedate(year(l.d), 1) end data, l.est,
                   l.codprod, l.qt, l.vl, l.nqt, l.nvl, 1 n
            from (select x.k, if(x.k = 'F', p.dtfatura, p.dtpedido) d, if(p.Estatistica = 'S', 'S', 'N') est,
                         i.codprod, cast(i.qt as decimal(20, 6)) qt, cast(i.vlliq as decimal(20, 6)) vl,
                         i.qt is not null nqt, i.vlliq is not null nvl
                  from pedido p
                  join pedidoitens i on i.numped = p.numped
                  join (select 'F' k union all select 'P') x
                  where i.codprod is not null) l
            join (select 'D' periodo union all select 'M' union all select 'A') c
            where l.d is not null
            union all
            select tipodata, periodo, data, Estatistica, codprod, -qt, -vlliq, -nqt, -nvl, -linhas
            from resumovendas) u
      group by k, periodo, data, est, codprod) z
where not (ifnull(qt, 0) = 0 and ifnull(vl, 0) = 0 and nqt = 0 and nvl = 0 and n = 0)
order by k, periodo, data, est, codprod
limit 1
)sql"));
    return first.isNull() ? QString() : first.toString();
}

QString titleTotalsDifference()
{
    // Each counted title once per day, month and year; the totals' rows
    // subtracted; a key left with anything but zeros differs.
    const QVariant first = scalar(QStringLiteral(R"sql(
select concat_ws(' ', periodo, data, codcli, 'titulos-totais:', vl, nvl, n)
from (select periodo, data, codcli, sum(vl) vl, sum(nvl) nvl, sum(n) n
      from (select c.periodo,
                   case c.periodo when 'D' then r.dtfaturamento
                       when 'M' then r.dtfaturamento - interval (dayofmonth(r.dtfaturamento) - 1) day
                       else makedate(year(r.dtfaturamento), 1) end data,
                   r.codcli, cast(r.vlliq as decimal(20, 6)) vl, r.vlliq is not null nvl, 1 n
            from contasreceber r
            join pedido p on p.numped = r.numped
            join (select 'D' periodo union all select 'M' union all select 'A') c
            where p.Estatistica = 'S' and r.dtfaturamento is not null and r.codcli is not null
            union all
            select periodo, data, codcli, -vlliq, -nvl, -titulos
            from resumotitulos) u
      group by periodo, data, codcli) z
where not (ifnull(vl, 0) = 0 and nvl = 0 and n = 0)
order by periodo, data, codcli
limit 1
)sql"));
    return first.isNull() ? QString() : first.toString();
}

QString accountBalancesDifference()
{
    // Each receipt and payment under the kind its registers give it, summed
    // per day, kind and account; the totals' rows subtracted; a key left with
    // anything but zero differs.
    const QVariant first = scalar(QStringLiteral(R"sql(
select concat_ws(' ', parte, data, codconta, 'titulos-contas:', valor)
from (select parte, data, codconta, sum(valor) valor
      from (select case when exists (select 1 from cadfunc fu where fu.codfunc = r.codfunc) then 'RF'
                        when exists (select 1 from cadcliente c where c.codcli = r.codcli) then 'RC' end parte,
                   r.dtquitacao data, r.codconta, ifnull(cast(r.vlliq as decimal(20, 6)), 0) valor
            from contasreceber r
            where r.dtquitacao is not null and r.codconta is not null
            union all
            select case when exists (select 1 from cadfornec f where f.codfornec = p.codfornec) then 'PF'
                        when exists (select 1 from cadfunc fu where fu.codfunc = p.codfunc) then 'PU'
                        when exists (select 1 from cadcliente c where c.codcli = p.codcli) then 'PC' end,
                   p.dtpagamento, ifnull(p.codconta, 0), ifnull(cast(p.vlpago as decimal(20, 6)), 0)
            from contaspagar p
            where p.dtpagamento is not null
            union all
            select parte, data, codconta, -valor
            from saldocontas) u
      where parte is not null
      group by parte, data, codconta) z
where valor <> 0
order by parte, data, codconta
limit 1
)sql"));
    return first.isNull() ? QString() : first.toString();
}

namespace {

// The tables of the test's database whose key counts up by itself.
const QSet<QString> &countingTables()
{
    static QSet<QString> tables;
    static QString readFor;
    if (readFor != g_name) {
        tables.clear();
        QSqlQuery q(TestDatabase::connection().database_());
        if (!q.exec(QStringLiteral("select lower(table_name) from information_schema.columns "
                                   "where table_schema = database() and extra like '%auto_increment%'")))
            throw platform::DatabaseError(q.lastError().text());
        while (q.next())
            tables.insert(q.value(0).toString());
        readFor = g_name;
    }
    return tables;
}

} // namespace

namespace {

// Emptying tables is the fixture's work, not a screen's: a table a test
// filled by the hundred rows, its triggers run for each one deleted, took
// longer than the program's read limit on a machine busy with other builds.
// So it runs on a connection of its own under the long limit, on the same
// server clock.
std::unique_ptr<platform::Connection> g_fixture;

void execOnFixture(const QString &sql)
{
    if (!g_fixture) {
        g_fixture = std::make_unique<platform::Connection>(QStringLiteral("preparo_dos_testes"));
        TestDatabase::pointAt(*g_fixture);
        g_fixture->setTimeouts(5, platform::Connection::kLongJobSeconds);
        g_fixture->afterConnect = [](platform::Connection &c) { setSessionTimestamp(c, g_serverMoment); };
    }
    try {
        g_fixture->ensureOpen();
        setSessionTimestamp(*g_fixture, g_serverMoment);
    } catch (const platform::DatabaseError &e) {
        QTest::qFail(e.message().toUtf8().constData(), __FILE__, __LINE__);
        return;
    }
    QSqlQuery q(g_fixture->database_());
    if (!q.exec(sql))
        QTest::qFail((sql + QStringLiteral(": ") + q.lastError().text()).toUtf8().constData(), __FILE__,
                     __LINE__);
}

} // namespace

// Emptied row by row rather than truncated: the server makes table definitions
// (a truncation remakes its table) one at a time across every database, so
// the tests running side by side waited on each other's truncations. A
// counting key starts again from 1, as after a truncation.
void putBack(const QString &table, const QString &copy, const QString &where)
{
    QSqlQuery q(g_connection->database_());
    q.prepare(QStringLiteral("select column_name from information_schema.columns where table_schema = database() "
                             "and table_name = ? order by ordinal_position"));
    q.addBindValue(table);
    if (!q.exec())
        QTest::qFail(q.lastError().text().toUtf8().constData(), __FILE__, __LINE__);
    QStringList sets;
    while (q.next())
        sets << QStringLiteral("`%1` = values(`%1`)").arg(q.value(0).toString());
    exec(QStringLiteral("insert into `%1` select * from `%2` %3 on duplicate key update %4")
             .arg(table, copy, where.isEmpty() ? QString() : QStringLiteral("where ") + where, sets.join(u", ")));
}

namespace {

// The deletes of the rows that name a row of the register `table`, as the schema's
// delete guard of that register reads them (each "from <table> x where
// x.<column> = …", or the column read as a code kept as text).
QStringList rowsNaming(const QString &table)
{
    static QHash<QString, QStringList> found;
    if (found.contains(table))
        return found.value(table);
    static const QRegularExpression read(
        QStringLiteral(R"re(from (\w+) x\s+where (?:x\.(\w+) =|trim\(leading '0' from trim\(x\.(\w+)\)\)))re"));
    QSqlQuery q(g_connection->database_());
    q.prepare(QStringLiteral("select lower(action_statement) from information_schema.triggers "
                             "where trigger_schema = database() and event_object_table = ? "
                             "and event_manipulation in ('DELETE', 'UPDATE') and action_statement like '%Em uso:%'"));
    q.addBindValue(table);
    q.exec();
    const RegisterTable *reg = nullptr;
    for (const Register kind : {Register::Customer, Register::Employee, Register::Supplier, Register::Account,
                                Register::CashBox, Register::Bank, Register::Product, Register::Species}) {
        if (QLatin1String(registerTable(kind).table) == table)
            reg = &registerTable(kind);
    }
    QStringList deletes;
    while (reg && q.next()) {
        for (const QRegularExpressionMatch &m : read.globalMatch(q.value(0).toString())) {
            const QString key = QLatin1String(reg->key);
            deletes << (m.captured(2).isEmpty()
                            ? QStringLiteral("delete from `%1` where trim(leading '0' from trim(`%2`)) in "
                                             "(select cast(%3 as char) from `%4`)")
                                  .arg(m.captured(1), m.captured(3), key, table)
                            : QStringLiteral("delete from `%1` where `%2` in (select %3 from `%4`)")
                                  .arg(m.captured(1), m.captured(2), key, table));
        }
    }
    found.insert(table, deletes);
    return deletes;
}

} // namespace

void truncate(const QStringList &tables)
{
    execOnFixture(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0"));
    QStringList emptied = tables;
    // The totals the orders' triggers keep go with the orders and their lines,
    // those of the titles with the titles and their orders.
    if (tables.contains(QStringLiteral("pedido"), Qt::CaseInsensitive)
        || tables.contains(QStringLiteral("pedidoitens"), Qt::CaseInsensitive))
        emptied.append(QStringLiteral("resumovendas"));
    // The dates a typing stamped go with its order.
    if (tables.contains(QStringLiteral("pedido"), Qt::CaseInsensitive))
        emptied.append(QStringLiteral("pedidocarimbo"));
    if (tables.contains(QStringLiteral("pedido"), Qt::CaseInsensitive)
        || tables.contains(QStringLiteral("contasreceber"), Qt::CaseInsensitive))
        emptied.append(QStringLiteral("resumotitulos"));
    // A title's commission shares go with the titles.
    if (tables.contains(QStringLiteral("contasreceber"), Qt::CaseInsensitive))
        emptied.append(QStringLiteral("comissaotitulo"));
    // The products the next stock snapshot reads go with the products.
    if (tables.contains(QStringLiteral("cadprod"), Qt::CaseInsensitive))
        emptied.append(QStringLiteral("estoquealterado"));
    // A register's rows go after the rows naming them: the schema refuses to
    // delete a register's row that money or a document names.
    static const QStringList guardedRegisters{QStringLiteral("cadcliente"), QStringLiteral("cadfunc"),
                                              QStringLiteral("cadfornec"), QStringLiteral("cadprod"),
                                              QStringLiteral("cadmoeda"), QStringLiteral("cadcontagerencial"),
                                              QStringLiteral("cadbanco"), QStringLiteral("bancos")};
    std::stable_partition(emptied.begin(), emptied.end(), [](const QString &t) {
        return !guardedRegisters.contains(t, Qt::CaseInsensitive);
    });
    for (const QString &t : std::as_const(emptied)) {
        // The rows that name a register's rows go with them, as a register
        // emptied leaves nothing naming what it held.
        if (guardedRegisters.contains(t, Qt::CaseInsensitive)) {
            for (const QString &naming : rowsNaming(t.toLower()))
                execOnFixture(naming);
        }
        execOnFixture(QStringLiteral("DELETE FROM `%1`").arg(t));
        if (countingTables().contains(t.toLower()))
            execOnFixture(QStringLiteral("ALTER TABLE `%1` AUTO_INCREMENT = 1").arg(t));
    }
    // With the snapshots' rows gone, every product is read by the next one,
    // as on a database that never had one.
    if (tables.contains(QStringLiteral("estoque"), Qt::CaseInsensitive))
        execOnFixture(QStringLiteral("INSERT IGNORE INTO estoquealterado (codprod) SELECT codprod FROM cadprod"));
    execOnFixture(QStringLiteral("SET FOREIGN_KEY_CHECKS = 1"));
}

namespace {

// The session's clock is set on the test connection now and again each time
// it opens.
void setServerClock(const QDateTime &moment)
{
    g_serverMoment = moment;
    if (!g_connection)
        return;
    platform::Connection &connection = TestDatabase::connection();
    connection.afterConnect = [moment](platform::Connection &c) { setSessionTimestamp(c, moment); };
    try {
        connection.ensureOpen();
        setSessionTimestamp(connection, moment);
    } catch (const platform::DatabaseError &e) {
        QFAIL(qPrintable(e.message()));
    }
}

} // namespace

ServerClock::ServerClock(const QDateTime &moment)
{
    setServerClock(moment);
}

ServerClock::~ServerClock()
{
    setServerClock(kNow);
}

void TestCase::init()
{
    platform::Clock::fix(kNow);
    // The server's clock stands at the same moment, unless a test sets it
    // apart (ServerClock): rows it stamps carry the test's day.
    setServerClock(kNow);
    dialogs().take();
}

void TestCase::cleanup()
{
    dialogs().verifyAndReset();
    platform::Clock::fix(kNow);
}

namespace {

// Every test starts from a database fresh from the schema changes and the
// starting rows. Walking the changes is table definitions by the hundred, and
// the server runs definitions one at a time, whichever connection sends them:
// with the tests side by side, that walk made up most of the test phase. So the
// walk is done once per test server, into a model database, and each test
// copies the model's final tables (one definition each) and rows.
// TARVELO_TEST_MODEL names another one: a test of the model itself works on
// one of its own, out of the way of the tests that copy the shared one.
QString modelName()
{
    const QString named = qEnvironmentVariable("TARVELO_TEST_MODEL");
    return named.isEmpty() ? QStringLiteral("tst_modelo") : named;
}
// Kept in the model beside its tables, never copied: what each table needs.
const QString kModelTables = QStringLiteral("modelo_copia");
// The triggers' definitions, then the views'.
const QString kModelTriggers = QStringLiteral("modelo_gatilhos");
// The fingerprint of the schema files the model was made from: a server
// kept from one run to the next holds the model an older build made, with
// its old tables and triggers, and a model whose fingerprint differs is
// made again.
const QString kModelFingerprint = QStringLiteral("modelo_impressao");
// How long a test waits for another to finish the model, and the read limit
// of the connection that waits: on a machine busy with other builds, making
// the model takes far longer than a screen's statement may.
constexpr int kModelWaitSeconds = 900;
constexpr int kModelReadSeconds = kModelWaitSeconds + 60;

// Every schema file the program carries, in order, hashed: any change to a
// change, to the starting rows or to the list of files changes it.
QString schemaFingerprint()
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QStringList files = QDir(QStringLiteral(":/db")).entryList(QDir::Files, QDir::Name);
    for (const QString &name : files) {
        QFile file(QStringLiteral(":/db/") + name);
        if (!file.open(QIODevice::ReadOnly))
            throw platform::DatabaseError(QStringLiteral("arquivo de esquema ilegível: ") + name);
        const QByteArray text = file.readAll();
        hash.addData(name.toUtf8());
        hash.addData(QByteArray::number(text.size()));
        hash.addData(text);
    }
    return QString::fromLatin1(hash.result().toHex());
}

QSqlQuery exec(platform::Connection &connection, const QString &sql)
{
    QSqlQuery q(connection.database_());
    if (!q.exec(sql))
        throw platform::DatabaseError(q.lastError().text() + QStringLiteral(": ") + sql);
    return q;
}

QString ident(const QString &name)
{
    return u'`' + QString(name).replace(u'`', QStringLiteral("``")) + u'`';
}

// A finished model made from these schema files.
bool modelIsReady(platform::Connection &connection, const QString &fingerprint)
{
    QSqlQuery q = exec(connection, QStringLiteral(
        "select count(*) from information_schema.tables where table_schema = '%1' "
        "and table_name in ('%2', '%3', '%4')").arg(modelName(), kModelTables, kModelTriggers, kModelFingerprint));
    if (!q.next() || q.value(0).toInt() != 3)
        return false;
    QSqlQuery made = exec(connection, QStringLiteral("select impressao from %1.%2")
                                          .arg(ident(modelName()), ident(kModelFingerprint)));
    return made.next() && made.value(0).toString() == fingerprint;
}

void makeModel(platform::Connection &connection, const QString &fingerprint)
{
    const QString model = modelName();
    db::createDatabase(connection, model, db::Contents::StartRows, true);
    // Tests log in as ADMIN again and again: its password "admin" is kept in
    // the form checked at the lowest cost (see quickHash).
    QSqlQuery admin(connection.database_());
    admin.prepare(QStringLiteral("update cadusuario set senha = ? where codusur = 1"));
    admin.addBindValue(quickHash(QStringLiteral("admin")));
    if (!admin.exec())
        throw platform::DatabaseError(admin.lastError().text());

    // A copy made with "create table ... like" starts its counter after the
    // rows it receives; only a table whose counter stood further on (rows
    // deleted by the starting script) needs it set.
    struct Table { QString name; qint64 rows = 0; qint64 next = 0; };
    QList<Table> tables;
    QSqlQuery list = exec(connection, QStringLiteral(
        "select t.table_name, coalesce(t.auto_increment, 0), "
        "  (select c.column_name from information_schema.columns c "
        "    where c.table_schema = t.table_schema and c.table_name = t.table_name "
        "      and c.extra like '%%auto_increment%%' limit 1) "
        "from information_schema.tables t where t.table_schema = '%1' "
        "and t.table_type = 'BASE TABLE' order by t.table_name").arg(model));
    QList<std::pair<Table, QString>> found;
    while (list.next())
        found.append({Table{list.value(0).toString(), 0, list.value(1).toLongLong()},
                      list.value(2).toString()});
    for (auto &[table, counterColumn] : found) {
        const QString full = ident(model) + u'.' + ident(table.name);
        QSqlQuery c = exec(connection, QStringLiteral("select count(*)%1 from %2")
                                           .arg(counterColumn.isEmpty()
                                                    ? QString()
                                                    : QStringLiteral(", coalesce(max(%1), 0)")
                                                          .arg(ident(counterColumn)),
                                                full));
        c.next();
        table.rows = c.value(0).toLongLong();
        if (counterColumn.isEmpty() || table.next <= c.value(1).toLongLong() + 1)
            table.next = 0;
        tables.append(table);
    }
    exec(connection, QStringLiteral("create table %1.%2 (impressao char(64) not null)")
                         .arg(ident(model), ident(kModelFingerprint)));
    QSqlQuery stamp(connection.database_());
    stamp.prepare(QStringLiteral("insert into %1.%2 values (?)").arg(ident(model), ident(kModelFingerprint)));
    stamp.addBindValue(fingerprint);
    if (!stamp.exec())
        throw platform::DatabaseError(stamp.lastError().text());
    // Filled under another name and renamed last: the name marks a finished model.
    const QString filling = kModelTables + QStringLiteral("_parcial");
    exec(connection, QStringLiteral("create table %1.%2 (tabela varchar(64) primary key, "
                                    "linhas bigint not null, proximo bigint not null)")
                         .arg(ident(model), ident(filling)));
    // The triggers' definitions are read once here: the server opens every
    // table of the schema to list them.
    exec(connection, QStringLiteral("create table %1.%2 (ordem int primary key, definicao longtext not null)")
                         .arg(ident(model), ident(kModelTriggers)));
    QSqlQuery triggers = exec(connection, QStringLiteral(
        "select trigger_name from information_schema.triggers where trigger_schema = '%1' "
        "order by event_object_table, action_order").arg(model));
    QStringList names;
    while (triggers.next())
        names.append(triggers.value(0).toString());
    const auto keep = [&](int ordem, const QString &definition) {
        QSqlQuery add(connection.database_());
        add.prepare(QStringLiteral("insert into %1.%2 values (?, ?)").arg(ident(model), ident(kModelTriggers)));
        add.addBindValue(ordem);
        add.addBindValue(definition);
        if (!add.exec())
            throw platform::DatabaseError(add.lastError().text());
    };
    for (int i = 0; i < names.size(); ++i) {
        QSqlQuery show = exec(connection, QStringLiteral("show create trigger %1.%2")
                                              .arg(ident(model), ident(names.at(i))));
        if (show.next())
            keep(i, show.value(2).toString());
    }
    // The views go the same way, after the triggers: shown from inside the
    // model, a view's definition names its tables without the model's name.
    QSqlQuery views = exec(connection, QStringLiteral("select table_name from information_schema.views "
                                                      "where table_schema = '%1' order by table_name").arg(model));
    QStringList viewNames;
    while (views.next())
        viewNames.append(views.value(0).toString());
    exec(connection, QStringLiteral("use %1").arg(ident(model)));
    for (int i = 0; i < viewNames.size(); ++i) {
        QSqlQuery show = exec(connection, QStringLiteral("show create view %1").arg(ident(viewNames.at(i))));
        if (show.next())
            keep(int(names.size()) + i, show.value(1).toString());
    }
    for (const Table &t : tables) {
        QSqlQuery add(connection.database_());
        add.prepare(QStringLiteral("insert into %1.%2 values (?, ?, ?)")
                        .arg(ident(model), ident(filling)));
        add.addBindValue(t.name);
        add.addBindValue(t.rows);
        add.addBindValue(t.next);
        if (!add.exec())
            throw platform::DatabaseError(add.lastError().text());
    }
    exec(connection, QStringLiteral("rename table %1.%2 to %1.%3")
                         .arg(ident(model), ident(filling), ident(kModelTables)));
}

void makeTestDatabase(platform::Connection &connection, const QString &name)
{
    const QString model = modelName();
    const QString fingerprint = schemaFingerprint();
    // Walking the schema and copying the model are no screen's statements:
    // they run under the long limit (a read of the schema's tables alone took
    // seconds on a busy machine), the test's own under the program's once
    // this is over.
    const platform::LongJob copying(&connection);
    connection.setDatabase(QString());
    connection.open();
    {
        // Tests start side by side: the first makes the model, the others
        // wait, the wait longer than any statement of the program may take.
        // The lock lives on a connection of its own, as making the model
        // opens the other one again.
        platform::Connection holder(QStringLiteral("modelo"));
        TestDatabase::pointAt(holder);
        holder.setTimeouts(5, kModelReadSeconds);
        holder.setDatabase(QString());
        holder.open();
        QSqlQuery lock = exec(holder, QStringLiteral("select get_lock('%1', %2)").arg(model).arg(kModelWaitSeconds));
        if (!lock.next() || lock.value(0).toInt() != 1)
            throw platform::DatabaseError(QStringLiteral("o banco modelo dos testes está ocupado"));
        if (!modelIsReady(connection, fingerprint))
            makeModel(connection, fingerprint);
        // The lock goes with the holder's connection.
    }
    connection.setDatabase(QString());
    connection.open();

    exec(connection, QStringLiteral("drop database if exists %1").arg(ident(name)));
    exec(connection, QStringLiteral("create database %1 character set utf8mb4 collate "
                                    "utf8mb4_general_ci").arg(ident(name)));
    QSqlQuery tables = exec(connection, QStringLiteral("select tabela, linhas, proximo from %1.%2")
                                            .arg(ident(model), ident(kModelTables)));
    while (tables.next()) {
        const QString from = ident(model) + u'.' + ident(tables.value(0).toString());
        const QString to = ident(name) + u'.' + ident(tables.value(0).toString());
        exec(connection, QStringLiteral("create table %1 like %2").arg(to, from));
        if (tables.value(1).toLongLong() > 0)
            exec(connection, QStringLiteral("insert into %1 select * from %2").arg(to, from));
        if (const qint64 next = tables.value(2).toLongLong())
            exec(connection, QStringLiteral("alter table %1 auto_increment = %2").arg(to).arg(next));
    }
    // Triggers (and views) last, so the copied rows do not fire them.
    QStringList definitions;
    QSqlQuery triggers = exec(connection, QStringLiteral("select definicao from %1.%2 order by ordem")
                                              .arg(ident(model), ident(kModelTriggers)));
    while (triggers.next())
        definitions.append(triggers.value(0).toString());
    connection.setDatabase(name);
    connection.open();
    for (const QString &definition : definitions)
        exec(connection, definition);
}

// In this QtTest an exception that leaves a test function ends the whole test
// program: the failure is told, but cleanup() and every function after it
// never run. So the test object reaches QtTest behind a stand-in whose
// meta-object is the test class's own, chain of base classes included, but
// whose calls go through catchingCall: an exception becomes a failure of the
// function that threw, with its message, and the next function runs.
using StaticCall = QMetaObject::Data::StaticMetacallFunction;
constexpr int kCaughtLevels = 6; // test class, its bases up to QObject
QObject *g_tested = nullptr;
std::array<StaticCall, kCaughtLevels> g_calls{};

void failWithException(const QString &what)
{
    const QString message = QStringLiteral("exceção não tratada: ") + what;
    QTest::qFail(message.toUtf8().constData(), __FILE__, __LINE__);
}

template <int Level>
void catchingCall(QObject *object, QMetaObject::Call call, int index, void **arguments)
{
    // A null object is a lookup by the class (an index of a method).
    QObject *target = object ? g_tested : nullptr;
    try {
        g_calls[Level](target, call, index, arguments);
    } catch (const platform::DatabaseError &e) {
        failWithException(e.statement().isEmpty() ? e.message() : e.message() + QStringLiteral(" | ") + e.statement());
    } catch (const std::exception &e) {
        failWithException(QString::fromUtf8(e.what()));
    } catch (...) {
        failWithException(QStringLiteral("de tipo desconhecido"));
    }
}

template <int... Levels>
constexpr std::array<StaticCall, kCaughtLevels> catchingCalls(std::integer_sequence<int, Levels...>)
{
    return {&catchingCall<Levels>...};
}

class CatchingStandIn : public QObject
{
public:
    explicit CatchingStandIn(QObject *tested)
    {
        for (const QMetaObject *m = tested->metaObject(); m && m != &QObject::staticMetaObject;
             m = m->superClass())
            m_levels.push_back(*m);
        if (m_levels.empty() || m_levels.size() > size_t(kCaughtLevels))
            qFatal("classe de teste sem Q_OBJECT ou com mais de %d níveis", kCaughtLevels);
        static constexpr auto calls = catchingCalls(std::make_integer_sequence<int, kCaughtLevels>());
        for (size_t i = 0; i < m_levels.size(); ++i) {
            QMetaObject &level = m_levels[i];
            g_calls[i] = level.d.static_metacall;
            if (level.d.static_metacall)
                level.d.static_metacall = calls[i];
            if (i + 1 < m_levels.size())
                level.d.superdata = &m_levels[i + 1];
        }
        g_tested = tested;
    }
    ~CatchingStandIn() override { g_tested = nullptr; }

    const QMetaObject *metaObject() const override { return &m_levels.front(); }

private:
    std::deque<QMetaObject> m_levels; // kept in place: each names the next
};

int execCatching(QObject *test, int argc, char **argv)
{
    CatchingStandIn standIn(test);
    return QTest::qExec(&standIn, argc, argv);
}

} // namespace

int runTests(int argc, char **argv, const std::function<std::unique_ptr<QObject>()> &makeTest)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::Application app(argc, argv);
    app.setApplicationName(QStringLiteral("Corvane - Tarvelo"));
    platform::DialogService::install(std::make_unique<ScriptedDialogs>());
    platform::Clock::fix(kNow);

    if (TestDatabase::port() == 0) {
        qCritical("TARVELO_TEST_DB_PORT não definido: rode os testes pelo comando do README");
        return 1;
    }
    QString base = qEnvironmentVariable("TARVELO_TEST_SCHEMA");
    if (base.isEmpty())
        base = QStringLiteral("tst");
    g_name = QStringLiteral("%1_%2").arg(base).arg(::getpid());

    auto connection = std::make_unique<platform::Connection>();
    TestDatabase::pointAt(*connection);
    g_connection = connection.get();
    platform::Connection::setDefaultConnection(g_connection);
    try {
        makeTestDatabase(*connection, g_name);
    } catch (const platform::DatabaseError &e) {
        qCritical("criando o banco de teste %s: %s", qPrintable(g_name), qPrintable(e.message()));
        return 1;
    }

    int result;
    {
        std::unique_ptr<QObject> test = makeTest();
        result = execCatching(test.get(), argc, argv);
    }
    try {
        QSqlQuery q(connection->database_());
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(g_name));
    } catch (...) {
    }
    platform::Connection::setDefaultConnection(nullptr);
    g_connection = nullptr;
    g_fixture.reset();
    connection.reset();
    return result;
}

namespace {

struct RegisteredTest
{
    TestFactory make;
    bool usesDatabase = true;
};

std::map<QString, RegisteredTest> &registry()
{
    static std::map<QString, RegisteredTest> tests;
    return tests;
}

} // namespace

bool registerTest(const char *sourceFile, TestFactory make, bool usesDatabase)
{
    const QString name = QFileInfo(QString::fromLocal8Bit(sourceFile)).completeBaseName();
    const bool fresh = registry().emplace(name, RegisteredTest{std::move(make), usesDatabase}).second;
    Q_ASSERT_X(fresh, "registerTest", "two test classes in one source file");
    return fresh;
}

int runRegisteredTest(int argc, char **argv)
{
    const QString name = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const auto found = registry().find(name);
    if (found == registry().end()) {
        QTextStream err(stderr);
        err << "uso: " << argv[0] << " TESTE [opções do QtTest]\ntestes:";
        for (const auto &entry : registry())
            err << " " << entry.first;
        err << "\n";
        return 2;
    }
    // QtTest reads its own options after the program name; the test's name is ours.
    std::vector<char *> args{argv[0]};
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    int count = int(args.size());
    args.push_back(nullptr);
    if (found->second.usesDatabase)
        return runTests(count, args.data(), found->second.make);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(count, args.data());
    std::unique_ptr<QObject> test = found->second.make();
    return execCatching(test.get(), count, args.data());
}

} // namespace tests
