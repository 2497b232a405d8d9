// Documents name only what exists, and a register's row that money or a
// document names is neither deleted nor given another code: the schema's own
// triggers hold all three, so a statement typed at the server is refused as a
// window's is. The guards are
// read from the schema (information_schema.triggers) and each is tried with
// a plain statement; the columns that must be guarded are declared here, so
// a guard dropped, or one of its checks left out, fails.
#include "core/finance/moneyplaces.h"
#include "db/schema.h"
#include "platform/connection.h"
#include "platform/valuerefusal.h"
#include "tests/db/guardwrites.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <algorithm>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

struct Naming
{
    QString table;
    QString column;
    QString reg;
};

// The documents' own codes and a receivable's species, each with the
// register it names.
const QList<Naming> kDocumentColumns{
    {u"pedido"_s, u"codcli"_s, u"cadcliente"_s},           {u"pedido"_s, u"codfunc"_s, u"cadfunc"_s},
    {u"pedidoitens"_s, u"codcli"_s, u"cadcliente"_s},      {u"pedidoitens"_s, u"codprod"_s, u"cadprod"_s},
    {u"pedidoitens"_s, u"codfunc"_s, u"cadfunc"_s},        {u"nfsaidas"_s, u"codcli"_s, u"cadcliente"_s},
    {u"nfsaidasitens"_s, u"codprod"_s, u"cadprod"_s},      {u"nfentradas"_s, u"codfornec"_s, u"cadfornec"_s},
    {u"nfentradasitens"_s, u"codprod"_s, u"cadprod"_s},    {u"cadlote"_s, u"codfunc"_s, u"cadfunc"_s},
    {u"loteitens"_s, u"codprod"_s, u"cadprod"_s},          {u"contasreceber"_s, u"moeda"_s, u"cadmoeda"_s},
    {u"contasreceber"_s, u"moedaorig"_s, u"cadmoeda"_s},   {u"pedido"_s, u"codfuncdeb"_s, u"cadfunc"_s},
    {u"pedidoitens"_s, u"codfuncdeb"_s, u"cadfunc"_s},
};

// Columns of the documents' tables named like a register's key that no guard
// holds, each with why.
const QHash<QString, QString> kUnguarded{
    {u"nfentradas.codcli"_s, u"o cliente de uma devolução, gravado pela própria devolução"_s},
    {u"nfentradasitens.codfornec"_s, u"cópia do fornecedor do cabeçalho, que é guardado"_s},
    {u"nfsaidasitens.codcli"_s, u"cópia do cliente do cabeçalho, que é guardado"_s},
};
const QStringList kDocumentTables{u"pedido"_s,        u"pedidoitens"_s,     u"nfsaidas"_s, u"nfsaidasitens"_s,
                                  u"nfentradas"_s,    u"nfentradasitens"_s, u"cadlote"_s,  u"loteitens"_s};
// The employee an employee sale debits is named apart from the order's
// salesperson.
const QSet<QString> kKeyNames{u"codcli"_s,    u"codcliente"_s, u"codfunc"_s, u"codfuncdeb"_s,
                              u"codvendedor"_s, u"codfornec"_s,  u"codprod"_s};

// The key and a text column of each register, for a row made in the test.
const QHash<QString, std::pair<QString, QString>> kRegister{
    {u"cadcliente"_s, {u"codcli"_s, u"cliente"_s}},
    {u"cadfunc"_s, {u"codfunc"_s, u"nome"_s}},
    {u"cadfornec"_s, {u"codfornec"_s, u"fornecedor"_s}},
    {u"cadcontagerencial"_s, {u"codconta"_s, u"descricao"_s}},
    {u"cadbanco"_s, {u"codbanco"_s, u"banco"_s}},
    {u"bancos"_s, {u"codbanco"_s, u"banco"_s}},
    {u"cadmoeda"_s, {u"codmoeda"_s, u"moeda"_s}},
    {u"cadprod"_s, {u"codprod"_s, u"descricao"_s}}};

// Columns a row must be given for the server to take it at all.
const QHash<QString, QString> kRequired{{u"custodiaitens"_s, u", CodCustodia = 1, CodRec = 1"_s},
                                        {u"depositoitens"_s, u", CodDeposito = 1, CodRec = 1"_s},
                                        {u"loteitens"_s, u", CodLote = 1"_s},
                                        {u"cadlote"_s, u", codlote = 1"_s},
                                        {u"comissaotitulo"_s, u", codrec = 1"_s}};

// How the clerk's words name each register.
const QHash<QString, QString> kRegisterWords{
    {u"cadcliente"_s, u"clientes"_s},       {u"cadfunc"_s, u"funcionários"_s},
    {u"cadfornec"_s, u"fornecedores"_s},    {u"cadcontagerencial"_s, u"contas gerenciais"_s},
    {u"cadbanco"_s, u"caixas e bancos"_s},  {u"bancos"_s, u"bancos"_s},
    {u"cadmoeda"_s, u"moedas"_s},           {u"cadprod"_s, u"produtos"_s}};

constexpr int kNobody = 98765;
constexpr int kSomebody = 4242;

using guardwrites::exec;
using guardwrites::Outcome;
using guardwrites::textColumn;

// The triggers' bodies, lower case, by "table|EVENT".
QHash<QString, QStringList> triggerBodies()
{
    QSqlQuery triggers(tests::TestDatabase::connection().database_());
    triggers.exec(u"select lower(event_object_table), event_manipulation, lower(action_statement) "
                  "from information_schema.triggers where trigger_schema = database()"_s);
    QHash<QString, QStringList> bodies;
    while (triggers.next())
        bodies[triggers.value(0).toString() + u'|' + triggers.value(1).toString()] << triggers.value(2).toString();
    return bodies;
}

// Every column naming a register that the schema must guard: the money
// columns and the documents' own.
QList<Naming> everyNamingColumn()
{
    QList<Naming> all = kDocumentColumns;
    for (const finance::MoneyColumn &c : finance::moneyColumns())
        all.append({QString::fromLatin1(c.table).toLower(), QString::fromLatin1(c.column).toLower(),
                    QString::fromLatin1(c.registerTable)});
    return all;
}

// What the guards of a register that keep it while named read, found in
// their bodies: each "from <table> x where x.<column>" (or the column read as
// text), in the guards of deletion (DELETE) or of a change of code (UPDATE).
QList<Naming> inUseGuardsFound(const QString &event)
{
    static const QRegularExpression read(
        uR"re(from (\w+) x\s+where (?:x\.(\w+) =|trim\(leading '0' from trim\(x\.(\w+)\)\)))re"_s);
    QList<Naming> found;
    const QHash<QString, QStringList> bodies = triggerBodies();
    for (auto it = bodies.cbegin(); it != bodies.cend(); ++it) {
        if (!it.key().endsWith(u'|' + event))
            continue;
        const QString reg = it.key().section(u'|', 0, 0);
        for (const QString &body : it.value()) {
            if (!body.contains(u"'em uso: "_s))
                continue;
            auto m = read.globalMatch(body);
            while (m.hasNext()) {
                const auto one = m.next();
                found.append({one.captured(1), one.captured(2).isEmpty() ? one.captured(3) : one.captured(2), reg});
            }
        }
    }
    return found;
}

QList<Naming> deleteGuardsFound()
{
    return inUseGuardsFound(u"DELETE"_s);
}

// What a register's delete guard reads that the guard of its code does not:
// money or a document left naming a code that is no longer there.
QStringList unguardedCodeChanges()
{
    QSet<QString> read;
    for (const Naming &n : inUseGuardsFound(u"UPDATE"_s))
        read << n.reg + u':' + n.table + u'.' + n.column;
    QStringList unguarded;
    for (const Naming &n : deleteGuardsFound())
        if (!read.contains(n.reg + u':' + n.table + u'.' + n.column))
            unguarded << u"%1 (%2.%3)"_s.arg(n.reg, n.table, n.column);
    return unguarded;
}

// The schema change that makes a trigger, found by what it makes.
QString scriptMaking(const QString &trigger)
{
    for (const db::SchemaChange &change : db::schemaChanges()) {
        QFile file(u":/db/"_s + change.file);
        if (file.open(QIODevice::ReadOnly) &&
            QString::fromUtf8(file.readAll()).contains(u"trigger %1 "_s.arg(trigger)))
            return u":/db/"_s + change.file;
    }
    return {};
}

// What the write guards read, found in their bodies: each check ("when …
// from <register> r … 'Sem cadastro: <table>.<column> = '") with the first
// register it is read from.
QList<Naming> writeGuardsFound()
{
    static const QRegularExpression when(uR"re(\bwhen\b)re"_s);
    static const QRegularExpression from(uR"re(from (\w+) r\b)re"_s);
    static const QRegularExpression says(uR"re('sem cadastro: (\w+)\.(\w+) = ')re"_s);
    QList<Naming> found;
    const QHash<QString, QStringList> bodies = triggerBodies();
    for (auto it = bodies.cbegin(); it != bodies.cend(); ++it) {
        if (!it.key().endsWith(u"|INSERT"_s))
            continue;
        for (const QString &body : it.value()) {
            for (const QString &check : body.split(when)) {
                const auto reg = from.match(check);
                const auto column = says.match(check);
                if (reg.hasMatch() && column.hasMatch())
                    found.append({column.captured(1), column.captured(2), reg.captured(1)});
            }
        }
    }
    return found;
}

// The documents' columns no trigger of their table checks on insert or on
// update against their register.
QStringList uncheckedDocumentColumns()
{
    const QHash<QString, QStringList> bodies = triggerBodies();
    QStringList unchecked;
    for (const Naming &n : kDocumentColumns) {
        for (const QString &event : {u"INSERT"_s, u"UPDATE"_s}) {
            const QStringList &found = bodies.value(n.table + u'|' + event);
            // The column whole: a check of pedido.codfuncdeb is none of
            // pedido.codfunc.
            const QRegularExpression read(u"\\bnew\\.%1\\b"_s.arg(n.column));
            if (!std::any_of(found.cbegin(), found.cend(), [&](const QString &body) {
                    return body.contains(read) && body.contains(u"from "_s + n.reg + u' ');
                }))
                unchecked << u"%1.%2 (%3)"_s.arg(n.table, n.column, event);
        }
    }
    return unchecked;
}

// The columns naming a register's row that its delete guard does not read.
QStringList unguardedDeletes()
{
    QSet<QString> read;
    for (const Naming &n : deleteGuardsFound())
        read << n.reg + u':' + n.table + u'.' + n.column;
    QStringList unguarded;
    for (const Naming &n : everyNamingColumn())
        if (!read.contains(n.reg + u':' + n.table + u'.' + n.column))
            unguarded << u"%1 (%2.%3)"_s.arg(n.reg, n.table, n.column);
    return unguarded;
}

QVariant codeFor(const QString &table, const QString &column, int code)
{
    return textColumn(table, column) ? QVariant(QString::number(code)) : QVariant(code);
}

} // namespace

class TestGuardasDosCadastros : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void cadaCodigoDeDocumentoTemSuaGuarda();
    void cadaCadastroNomeadoTemGuardaDeExclusao();
    void umaGuardaRetiradaEVista();
    void escritaSemCadastroRecusada_data();
    void escritaSemCadastroRecusada();
    void exclusaoDeCadastroEmUsoRecusada_data();
    void exclusaoDeCadastroEmUsoRecusada();
    void cadaCadastroGuardadoTemGuardaDeCodigo();
    void alteracaoDeCodigoEmUsoRecusada_data();
    void alteracaoDeCodigoEmUsoRecusada();
    void nenhumSoOndeOCampoOAdmite();
    void linhasAntigasFicamComoEstao();
    void codigosSemCadastroNaoImpedemAGuardaDeCodigo();
    void vendaAFuncionarioAntigaFicaComoEsta();
};

// Every document column named like a register's key is guarded on insert and
// on update against its register, or declared with why not.
void TestGuardasDosCadastros::cadaCodigoDeDocumentoTemSuaGuarda()
{
    QSet<QString> declared;
    for (const Naming &n : kDocumentColumns)
        declared << n.table + u'.' + n.column;
    QSqlQuery columns(tests::TestDatabase::connection().database_());
    QVERIFY(columns.exec(u"select lower(table_name), lower(column_name) from information_schema.columns "
                         "where table_schema = database()"_s));
    QStringList undeclared;
    while (columns.next()) {
        const QString table = columns.value(0).toString();
        const QString name = table + u'.' + columns.value(1).toString();
        if (kDocumentTables.contains(table) && kKeyNames.contains(columns.value(1).toString()) &&
            !declared.contains(name) && !kUnguarded.contains(name))
            undeclared << name;
    }
    QVERIFY2(undeclared.isEmpty(), qPrintable(u"códigos de documento sem guarda: "_s + undeclared.join(u", ")));

    const QStringList unchecked = uncheckedDocumentColumns();
    QVERIFY2(unchecked.isEmpty(), qPrintable(u"colunas sem gatilho que as confira: "_s + unchecked.join(u", ")));
}

// Every column that names a register's row (money's and the documents') is
// read by the delete guard of that register.
void TestGuardasDosCadastros::cadaCadastroNomeadoTemGuardaDeExclusao()
{
    const QStringList unguarded = unguardedDeletes();
    QVERIFY2(unguarded.isEmpty(),
             qPrintable(u"cadastros que se excluem com dinheiro ou documento neles: "_s + unguarded.join(u", ")));
}

// The sweeps above see a guard dropped: the schema as a database missing one
// (a change half applied, a trigger dropped by hand) fails them.
void TestGuardasDosCadastros::umaGuardaRetiradaEVista()
{
    tests::beforeTheDeleteGuard(u"cadfunc"_s, [] {
        const QStringList unguarded = unguardedDeletes();
        QVERIFY2(unguarded.contains(u"cadfunc (pedido.codfunc)"_s), qPrintable(unguarded.join(u", ")));
    });
    QVERIFY(unguardedDeletes().isEmpty());
    QString script;
    for (const db::SchemaChange &change : db::schemaChanges()) {
        QFile file(u":/db/"_s + change.file);
        QVERIFY(file.open(QIODevice::ReadOnly));
        if (QString::fromUtf8(file.readAll()).contains(u"tg_pedido_documento_ins"_s))
            script = u":/db/"_s + change.file;
    }
    tests::exec(u"drop trigger tg_pedido_documento_ins"_s);
    const QStringList unchecked = uncheckedDocumentColumns();
    db::applyScript(tests::TestDatabase::connection(), script);
    QVERIFY2(unchecked.contains(u"pedido.codfunc (INSERT)"_s), qPrintable(unchecked.join(u", ")));
    QVERIFY(uncheckedDocumentColumns().isEmpty());
}

void TestGuardasDosCadastros::escritaSemCadastroRecusada_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("reg");
    for (const Naming &n : writeGuardsFound())
        QTest::addRow("%s.%s (%s)", qPrintable(n.table), qPrintable(n.column), qPrintable(n.reg))
            << n.table << n.column << n.reg;
}

// Each write guard the schema holds refuses a plain insert, and a plain
// update of the column, naming a code its register lacks, in the clerk's
// words naming the code and the field.
void TestGuardasDosCadastros::escritaSemCadastroRecusada()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, reg);
    QVERIFY(exec(u"start transaction"_s).written);
    const auto rollback = qScopeGuard([] { exec(u"rollback"_s); });
    const QString insert = u"insert into %1 set %2 = ?%3"_s.arg(table, column, kRequired.value(table));
    const Outcome refused = exec(insert, {codeFor(table, column, kNobody)});
    QVERIFY2(!refused.written, "um código sem cadastro foi gravado");
    QCOMPARE(refused.code, u"1644"_s);
    const QString words = platform::valueRefusal(refused.code.toInt(), refused.text);
    QVERIFY2(words.contains(QString::number(kNobody)) && words.contains(u"\"%1\""_s.arg(column), Qt::CaseInsensitive) &&
                 words.contains(u"cadastro de %1."_s.arg(kRegisterWords.value(reg))) &&
                 words.contains(u"Nada foi gravado"_s),
             qPrintable(words));

    // A row naming none, or where the column must hold a code one naming a
    // code its register has, then changed to a code nobody has.
    QVariant first;
    if (tests::scalar(u"select is_nullable = 'NO' from information_schema.columns "
                      "where table_schema = database() and table_name = ? and column_name = ?"_s,
                      {table, column})
            .toInt() == 1) {
        const auto [key, name] = kRegister.value(reg);
        QVERIFY(exec(u"insert into %1 (%2, %3) values (?, 'CADASTRADO')"_s.arg(reg, key, name), {kSomebody}).written);
        first = codeFor(table, column, kSomebody);
    }
    const Outcome none = exec(insert, {first});
    QVERIFY2(none.written, qPrintable(none.text));
    const Outcome changed = exec(u"update %1 set %2 = ? where %2 <=> ?"_s.arg(table, column),
                                 {codeFor(table, column, kNobody), first});
    QVERIFY2(!changed.written, "uma alteração para um código sem cadastro foi gravada");
    QCOMPARE(changed.code, u"1644"_s);
}

void TestGuardasDosCadastros::exclusaoDeCadastroEmUsoRecusada_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("reg");
    for (const Naming &n : deleteGuardsFound())
        QTest::addRow("%s <- %s.%s", qPrintable(n.reg), qPrintable(n.table), qPrintable(n.column))
            << n.table << n.column << n.reg;
}

// Each delete guard refuses a plain delete of a register's row while a row of
// a table it reads names it, in the clerk's words naming the code; the row
// goes once nothing names it.
void TestGuardasDosCadastros::exclusaoDeCadastroEmUsoRecusada()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, reg);
    QVERIFY(kRegister.contains(reg));
    const auto [key, name] = kRegister.value(reg);
    QVERIFY(exec(u"start transaction"_s).written);
    const auto rollback = qScopeGuard([] { exec(u"rollback"_s); });
    const Outcome made = exec(u"insert into %1 (%2, %3) values (?, 'EM USO')"_s.arg(reg, key, name), {kSomebody});
    QVERIFY2(made.written, qPrintable(made.text));
    const Outcome naming = exec(u"insert into %1 set %2 = ?%3"_s.arg(table, column, kRequired.value(table)),
                                {codeFor(table, column, kSomebody)});
    QVERIFY2(naming.written, qPrintable(naming.text));

    const QString remove = u"delete from %1 where %2 = ?"_s.arg(reg, key);
    const Outcome refused = exec(remove, {kSomebody});
    QVERIFY2(!refused.written, "um cadastro em uso foi excluído");
    QCOMPARE(refused.code, u"1644"_s);
    const QString words = platform::valueRefusal(refused.code.toInt(), refused.text);
    QVERIFY2(words.contains(QString::number(kSomebody)) &&
                 words.contains(u"cadastro de %1 não pode ser excluído"_s.arg(kRegisterWords.value(reg))) &&
                 words.contains(u"Nada foi gravado"_s),
             qPrintable(words));

    QVERIFY(exec(u"delete from %1 where %2 = ?"_s.arg(table, column), {codeFor(table, column, kSomebody)}).written);
    const Outcome freed = exec(remove, {kSomebody});
    QVERIFY2(freed.written, qPrintable(freed.text));
}

// Every register whose rows a delete guard keeps while money or a document
// names them keeps their code too, reading each of the same rows; a guard
// dropped (a change half applied, a trigger dropped by hand) is seen.
void TestGuardasDosCadastros::cadaCadastroGuardadoTemGuardaDeCodigo()
{
    QVERIFY(!deleteGuardsFound().isEmpty());
    const QStringList unguarded = unguardedCodeChanges();
    QVERIFY2(unguarded.isEmpty(),
             qPrintable(u"cadastros cujo código muda com dinheiro ou documento nele: "_s + unguarded.join(u", ")));

    const QString script = scriptMaking(u"tg_cadfunc_em_uso_upd"_s);
    QVERIFY(!script.isEmpty());
    tests::exec(u"drop trigger tg_cadfunc_em_uso_upd"_s);
    const QStringList dropped = unguardedCodeChanges();
    db::applyScript(tests::TestDatabase::connection(), script);
    QVERIFY2(dropped.contains(u"cadfunc (pedido.codfunc)"_s), qPrintable(dropped.join(u", ")));
    QVERIFY(unguardedCodeChanges().isEmpty());
}

void TestGuardasDosCadastros::alteracaoDeCodigoEmUsoRecusada_data()
{
    exclusaoDeCadastroEmUsoRecusada_data();
}

// Each row a delete guard reads keeps the register's code from a plain
// update while it names it, in the clerk's words naming the code and what
// names it; a row rewritten with the code it had is taken, and the code
// changes once nothing names it.
void TestGuardasDosCadastros::alteracaoDeCodigoEmUsoRecusada()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, reg);
    QVERIFY(kRegister.contains(reg));
    const auto [key, name] = kRegister.value(reg);
    QVERIFY(exec(u"start transaction"_s).written);
    const auto rollback = qScopeGuard([] { exec(u"rollback"_s); });
    const Outcome made = exec(u"insert into %1 (%2, %3) values (?, 'EM USO')"_s.arg(reg, key, name), {kSomebody});
    QVERIFY2(made.written, qPrintable(made.text));
    const Outcome naming = exec(u"insert into %1 set %2 = ?%3"_s.arg(table, column, kRequired.value(table)),
                                {codeFor(table, column, kSomebody)});
    QVERIFY2(naming.written, qPrintable(naming.text));

    const QString change = u"update %1 set %2 = ? where %2 = ?"_s.arg(reg, key);
    const Outcome refused = exec(change, {kSomebody + 1, kSomebody});
    QVERIFY2(!refused.written, "o código de um cadastro em uso foi alterado");
    QCOMPARE(refused.code, u"1644"_s);
    const QString words = platform::valueRefusal(refused.code.toInt(), refused.text);
    QVERIFY2(words.contains(QString::number(kSomebody)) &&
                 words.contains(u"cadastro de %1 não pode ser alterado"_s.arg(kRegisterWords.value(reg))) &&
                 words.contains(u"Nada foi gravado"_s),
             qPrintable(words));
    QCOMPARE(tests::scalar(u"select count(*) from %1 where %2 = ?"_s.arg(reg, key), {kSomebody}).toInt(), 1);

    const Outcome same = exec(u"update %1 set %2 = ?, %3 = 'AINDA EM USO' where %2 = ?"_s.arg(reg, key, name),
                              {kSomebody, kSomebody});
    QVERIFY2(same.written, qPrintable(same.text));

    QVERIFY(exec(u"delete from %1 where %2 = ?"_s.arg(table, column), {codeFor(table, column, kSomebody)}).written);
    const Outcome freed = exec(change, {kSomebody + 1, kSomebody});
    QVERIFY2(freed.written, qPrintable(freed.text));
    QCOMPARE(tests::scalar(u"select %1 from %2 where %3 = ?"_s.arg(name, reg, key), {kSomebody + 1}).toString(),
             u"AINDA EM USO"_s);
}

// "None" is taken only where the column means it: 0 on an order's customer
// and salesperson, a line's salesperson, an invoice's customer (a Serie D
// slip's header until its first line), a load's employee and a receivable's
// species; a product 0 on a line or a goods receipt from supplier 0 is a
// code nobody has. A register's row 0 where 0 is none is nobody's, so
// deleting it is not refused by the rows that mean none.
void TestGuardasDosCadastros::nenhumSoOndeOCampoOAdmite()
{
    QVERIFY(exec(u"start transaction"_s).written);
    const auto rollback = qScopeGuard([] { exec(u"rollback"_s); });
    const struct
    {
        const char *sql;
        bool taken;
    } cases[] = {
        {"insert into pedido (codcli, codfunc) values (0, 0)", true},
        {"insert into pedidoitens (codcli, codfunc, codprod) values (0, 0, null)", true},
        {"insert into cadlote (codlote, CodFunc) values (1, 0)", true},
        {"insert into contasreceber (moeda, moedaorig) values (0, '')", true},
        {"insert into contasreceber (moeda, moedaorig) values (null, '00')", true},
        {"insert into pedidoitens (codprod) values (0)", false},
        {"insert into nfsaidas (codcli) values (0)", true},
        {"insert into nfsaidasitens (codprod) values (0)", false},
        {"insert into nfentradas (codfornec) values (0)", false},
        {"insert into contasreceber (moedaorig) values ('CHEQUE')", false},
    };
    tests::exec(u"delete from cadprod where codprod = 0"_s);
    tests::exec(u"delete from cadcliente where codcli = 0"_s);
    tests::exec(u"delete from cadfornec where codfornec = 0"_s);
    for (const auto &c : cases) {
        const Outcome o = exec(QString::fromLatin1(c.sql));
        QVERIFY2(o.written == c.taken, qPrintable(QString::fromLatin1(c.sql) + u": "_s + o.text));
        if (!c.taken)
            QCOMPARE(o.code, u"1644"_s);
    }
    QVERIFY(exec(u"insert into cadfunc (codfunc, nome) values (0, 'NINGUEM')"_s).written);
    const Outcome zero = exec(u"delete from cadfunc where codfunc = 0"_s);
    QVERIFY2(zero.written, qPrintable(zero.text));
}

// A database holding documents and titles that name nothing (a customer,
// salesperson or product deleted before the guards, a species typed as free
// text): the change of the schema runs on it, nothing of them is rewritten,
// and they are read and worked as before.
void TestGuardasDosCadastros::linhasAntigasFicamComoEstao()
{
    tests::truncate({u"pedido"_s, u"pedidoitens"_s, u"contasreceber"_s, u"nfsaidas"_s, u"nfsaidasitens"_s});
    // The change that makes the guards, found by what it makes.
    QString script;
    for (const db::SchemaChange &change : db::schemaChanges()) {
        QFile file(u":/db/"_s + change.file);
        QVERIFY(file.open(QIODevice::ReadOnly));
        if (QString::fromUtf8(file.readAll()).contains(u"tg_pedido_documento_ins"_s))
            script = u":/db/"_s + change.file;
    }
    QVERIFY(!script.isEmpty());
    QFile file(script);
    QVERIFY(file.open(QIODevice::ReadOnly));
    static const QRegularExpression made(uR"re(create or replace trigger (\w+))re"_s);
    auto m = made.globalMatch(QString::fromUtf8(file.readAll()));
    while (m.hasNext())
        tests::exec(u"drop trigger if exists `%1`"_s.arg(m.next().captured(1)));
    // As an older database holds them.
    tests::exec(u"insert into pedido (numped, codcli, codfunc, obs2) values (1, 777, 778, 'ANTIGO')"_s);
    tests::exec(u"insert into pedidoitens (numped, codcli, codprod, codfunc) values (1, 777, 779, 778)"_s);
    tests::exec(u"insert into nfsaidas (numtranssaida, codcli) values (1, 777)"_s);
    tests::exec(u"insert into nfsaidasitens (numtranssaida, codprod) values (1, 779)"_s);
    tests::exec(u"insert into contasreceber (codrec, moeda, moedaorig, vlliq) values (1, 55, 'CHEQUE', 80)"_s);
    const auto rows = [] {
        return tests::scalar(u"select concat_ws('|', p.codcli, p.codfunc, p.obs2, i.codprod, n.codcli, s.codprod, "
                             "r.moeda, r.moedaorig, r.vlliq, r.dtquitacao is null) "
                             "from pedido p join pedidoitens i on i.numped = p.numped join nfsaidas n "
                             "join nfsaidasitens s join contasreceber r"_s)
            .toString();
    };
    const QString before = rows();
    QCOMPARE(before, u"777|778|ANTIGO|779|777|779|55|CHEQUE|80|1"_s);
    db::applyScript(tests::TestDatabase::connection(), script);
    QCOMPARE(rows(), before);
    // Worked as before: a change of other columns is not judged.
    QVERIFY(exec(u"update pedido set obs2 = 'ALTERADO' where numped = 1"_s).written);
    QVERIFY(exec(u"update pedidoitens set qt = 2 where numped = 1"_s).written);
    QVERIFY(exec(u"update contasreceber set dtquitacao = current_date where codrec = 1"_s).written);
    QVERIFY(exec(u"update nfsaidas set obs = 'ALTERADA' where numtranssaida = 1"_s).written);
    // A change to another code nobody has is.
    QCOMPARE(exec(u"update pedido set codfunc = 780 where numped = 1"_s).code, u"1644"_s);
}

// A database holding money and documents that name codes nobody has (their
// register rows deleted before the guards): the change that makes the guards
// of the codes runs on it and rewrites none of them; a register's code that
// only such rows would have named changes, one still named is kept.
void TestGuardasDosCadastros::codigosSemCadastroNaoImpedemAGuardaDeCodigo()
{
    tests::truncate({u"pedido"_s, u"contasreceber"_s});
    const QString script = scriptMaking(u"tg_cadcliente_em_uso_upd"_s);
    QVERIFY(!script.isEmpty());
    QFile file(script);
    QVERIFY(file.open(QIODevice::ReadOnly));
    static const QRegularExpression made(uR"re(create or replace trigger (\w+))re"_s);
    auto m = made.globalMatch(QString::fromUtf8(file.readAll()));
    while (m.hasNext())
        tests::exec(u"drop trigger if exists `%1`"_s.arg(m.next().captured(1)));
    tests::exec(u"delete from cadcliente where codcli in (20, 21, 22, 777)"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente) values (20, 'COM TITULO'), (21, 'SEM NADA')"_s);
    tests::exec(u"insert into contasreceber (codrec, codcli, vlliq) values (1, 20, 80)"_s);
    tests::writtenBeforeTheChecks(u"pedido"_s, [] {
        tests::exec(u"insert into pedido (numped, codcli, obs2) values (1, 777, 'ANTIGO')"_s);
    });
    const auto rows = [] {
        return tests::scalar(u"select concat_ws('|', p.codcli, p.obs2, r.codcli, r.vlliq) "
                             "from pedido p join contasreceber r"_s)
            .toString();
    };
    const QString before = rows();
    QCOMPARE(before, u"777|ANTIGO|20|80"_s);
    db::applyScript(tests::TestDatabase::connection(), script);
    QCOMPARE(rows(), before);

    QVERIFY(exec(u"update pedido set obs2 = 'ALTERADO' where numped = 1"_s).written);
    const Outcome freeCode = exec(u"update cadcliente set codcli = 22 where codcli = 21"_s);
    QVERIFY2(freeCode.written, qPrintable(freeCode.text));
    QCOMPARE(exec(u"update cadcliente set codcli = 23 where codcli = 20"_s).code, u"1644"_s);
    QCOMPARE(tests::scalar(u"select count(*) from contasreceber r join cadcliente c on c.codcli = r.codcli"_s).toInt(),
             1);
}

// A database holding employee sales whose employee was deleted before the
// checks of the employee they debit: the change that makes those checks runs
// on it and rewrites none of them; they are worked as before, a change to
// another employee nobody has is refused, and an employee no sale names is
// deleted as before.
void TestGuardasDosCadastros::vendaAFuncionarioAntigaFicaComoEsta()
{
    tests::truncate({u"pedido"_s, u"pedidoitens"_s});
    const QString script = scriptMaking(u"tg_pedido_funcdeb_ins"_s);
    QVERIFY(!script.isEmpty());
    tests::exec(u"delete from cadfunc where codfunc in (778, 779, 780)"_s);
    tests::writtenBeforeTheChecks(u"pedido"_s, [] {
        tests::exec(u"insert into pedido (numped, codfuncdeb, obs2) values (1, 778, 'ANTIGO')"_s);
    });
    tests::writtenBeforeTheChecks(u"pedidoitens"_s, [] {
        tests::exec(u"insert into pedidoitens (numped, codfuncdeb, qt) values (1, 778, 1)"_s);
    });
    const auto rows = [] {
        return tests::scalar(u"select concat_ws('|', p.codfuncdeb, p.obs2, i.codfuncdeb, i.qt) "
                             "from pedido p join pedidoitens i on i.numped = p.numped"_s)
            .toString();
    };
    const QString before = rows();
    QCOMPARE(before, u"778|ANTIGO|778|1"_s);
    db::applyScript(tests::TestDatabase::connection(), script);
    QCOMPARE(rows(), before);

    QVERIFY(exec(u"update pedido set obs2 = 'ALTERADO' where numped = 1"_s).written);
    QVERIFY(exec(u"update pedidoitens set qt = 2 where numped = 1"_s).written);
    QCOMPARE(exec(u"update pedido set codfuncdeb = 780 where numped = 1"_s).code, u"1644"_s);
    QCOMPARE(exec(u"update pedidoitens set codfuncdeb = 780 where numped = 1"_s).code, u"1644"_s);
    QVERIFY(exec(u"insert into cadfunc (codfunc, nome) values (779, 'SEM VENDA')"_s).written);
    const Outcome gone = exec(u"delete from cadfunc where codfunc = 779"_s);
    QVERIFY2(gone.written, qPrintable(gone.text));
}

TARVELO_TEST_MAIN(TestGuardasDosCadastros)

#include "tst_guardasdoscadastros.moc"
