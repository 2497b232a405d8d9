// Money names only what exists, and the schema itself holds it: whatever
// writes a row of a table a clerk books money in (a window, a parameter, the
// login, a statement typed at the server) is refused when a customer,
// employee, supplier, account, cash box or bank it names has no row in its
// register. The money tables are found in the schema by the names of their
// columns, so a table added later with such a column is caught here until it
// has its checks or says why it books no money.
#include "core/finance/moneyplaces.h"
#include "db/schema.h"
#include "platform/connection.h"
#include "platform/valuerefusal.h"
#include "tests/db/guardwrites.h"
#include "tests/support/testsupport.h"

#include <QScopeGuard>

#include <algorithm>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// Column names that name a register's row in this schema.
const QSet<QString> kNamingColumns{u"codcli"_s,      u"codcliente"_s,    u"codfunc"_s,      u"codvendedor"_s,
                                   u"codfuncdest"_s, u"codfuncorigem"_s, u"codfornec"_s,    u"codconta"_s,
                                   u"codbanco"_s,    u"codcaixa"_s,      u"codbancoorig"_s, u"codbancodest"_s,
                                   u"numbanco"_s};

// Tables with such columns that no clerk books money in, each with why.
const QHash<QString, QString> kNoMoney{
    {u"bancos"_s, u"a lista de bancos do país"_s},
    {u"cadagenda"_s, u"cadastro: agenda de serviços"_s},
    {u"cadbanco"_s, u"cadastro de caixas e bancos"_s},
    {u"cadcliente"_s, u"cadastro de clientes"_s},
    {u"cadcontacontabil"_s, u"plano de contas contábil"_s},
    {u"cadcontacontabilnv1"_s, u"plano de contas contábil"_s},
    {u"cadcontagerencial"_s, u"cadastro de contas gerenciais"_s},
    {u"cadcorrentista"_s, u"cadastro de correntistas"_s},
    {u"cadfornec"_s, u"cadastro de fornecedores"_s},
    {u"cadfunc"_s, u"cadastro de funcionários"_s},
    {u"cadlote"_s, u"cadastro de carregamentos"_s},
    {u"cadmoeda"_s, u"cadastro de moedas"_s},
    {u"cadprod"_s, u"cadastro de produtos"_s},
    {u"cadreparticao"_s, u"cadastro de repartições"_s},
    {u"cadusuario"_s, u"cadastro de usuários"_s},
    {u"extratoitens"_s, u"movimentos de estoque"_s},
    {u"liberacoes"_s, u"liberações de preço e de crédito"_s},
    {u"nfentradas"_s, u"notas fiscais de entrada"_s},
    {u"nfentradasitens"_s, u"itens das notas fiscais de entrada"_s},
    {u"nfsaidas"_s, u"notas fiscais de saída"_s},
    {u"nfsaidasitens"_s, u"itens das notas fiscais de saída"_s},
    {u"pedido"_s, u"pedidos"_s},
    {u"pedidoitens"_s, u"itens dos pedidos"_s},
    {u"pedidocompra"_s, u"pedidos de compra"_s},
    {u"pedidotroca"_s, u"trocas a compensar, escritas fora do programa"_s},
    {u"resumotitulos"_s, u"totais mantidos ao lado dos títulos"_s},
    {u"saldocontas"_s, u"totais mantidos ao lado dos títulos"_s},
    {u"situacao"_s, u"situação de crédito do cliente"_s},
};

// Columns a row must be given for the server to take it at all; %1 a
// number no other row of the test has, as they make the row's key.
const QHash<QString, QString> kRequired{{u"comissaotitulo"_s, u", codrec = %1"_s},
                                        {u"custodiaitens"_s, u", CodCustodia = 1, CodRec = %1"_s},
                                        {u"depositoitens"_s, u", CodDeposito = 1, CodRec = %1"_s}};

// The key and the name of each register, for a row made in the test.
const QHash<QString, std::pair<QString, QString>> kRegister{
    {u"cadcliente"_s, {u"codcli"_s, u"cliente"_s}},
    {u"cadfunc"_s, {u"codfunc"_s, u"nome"_s}},
    {u"cadfornec"_s, {u"codfornec"_s, u"fornecedor"_s}},
    {u"cadcontagerencial"_s, {u"codconta"_s, u"descricao"_s}},
    {u"cadbanco"_s, {u"codbanco"_s, u"banco"_s}},
    {u"bancos"_s, {u"codbanco"_s, u"banco"_s}},
    {u"cadmoeda"_s, {u"codmoeda"_s, u"moeda"_s}}};

// Fits the narrowest text column that names a bank (five characters).
constexpr int kNobody = 98765;

using guardwrites::exec;
using guardwrites::Outcome;
using guardwrites::textColumn;

} // namespace

class TestGuardasDoDinheiro : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void cadaTabelaDeDinheiroTemSuasGuardas();
    void codigoSemCadastroRecusado_data();
    void codigoSemCadastroRecusado();
    void lancamentoPlantadoRecusadoPeloBanco();
    void linhasAntigasQueNaoNomeiamNadaFicamComoEstao();
    void especieAntigaQueNaoNomeiaNadaFicaComoEsta();
};

// Every column of the schema named for a register's row is one the checks
// hold, or of a table that books no money; and every column they hold exists.
void TestGuardasDoDinheiro::cadaTabelaDeDinheiroTemSuasGuardas()
{
    QSet<QString> guarded;
    for (const finance::MoneyColumn &c : finance::moneyColumns())
        guarded << (QString::fromLatin1(c.table) + u'.' + QString::fromLatin1(c.column)).toLower();
    QSqlQuery columns(tests::TestDatabase::connection().database_());
    QVERIFY(columns.exec(u"select table_name, column_name from information_schema.columns "
                         "where table_schema = database() and table_name not like 'modelo%' "
                         // A view holds no rows of its own.
                         "and table_name in (select table_name from information_schema.tables "
                         "where table_schema = database() and table_type = 'BASE TABLE') "
                         "order by table_name, column_name"_s));
    QStringList unguarded;
    QSet<QString> present;
    while (columns.next()) {
        const QString table = columns.value(0).toString().toLower();
        const QString column = columns.value(1).toString().toLower();
        present << table + u'.' + column;
        if (!kNamingColumns.contains(column) || kNoMoney.contains(table))
            continue;
        if (!guarded.contains(table + u'.' + column))
            unguarded << table + u'.' + column;
    }
    QVERIFY2(unguarded.isEmpty(), qPrintable(u"colunas de dinheiro sem guarda no esquema: "_s + unguarded.join(u", ")));
    for (const QString &column : std::as_const(guarded))
        QVERIFY2(present.contains(column), qPrintable(column));

    // The checks are the schema's own: each guarded column is read by a
    // trigger of its table on insert and on update, against its register. A
    // trigger dropped or a check left out of one is caught here, whatever
    // the program's list says.
    QSqlQuery triggers(tests::TestDatabase::connection().database_());
    QVERIFY(triggers.exec(u"select lower(event_object_table), event_manipulation, lower(action_statement) "
                          "from information_schema.triggers where trigger_schema = database()"_s));
    QHash<QString, QStringList> bodies; // "table|INSERT" -> the statements
    while (triggers.next())
        bodies[triggers.value(0).toString() + u'|' + triggers.value(1).toString()] << triggers.value(2).toString();
    QStringList unchecked;
    for (const finance::MoneyColumn &c : finance::moneyColumns()) {
        const QString table = QString::fromLatin1(c.table).toLower();
        const QString column = QString::fromLatin1(c.column).toLower();
        const QString reg = QString::fromLatin1(c.registerTable).toLower();
        for (const QString &event : {u"INSERT"_s, u"UPDATE"_s}) {
            const QStringList &found = bodies.value(table + u'|' + event);
            const bool checked = std::any_of(found.cbegin(), found.cend(), [&](const QString &body) {
                return body.contains(u"new."_s + column) && body.contains(u"from "_s + reg + u' ');
            });
            if (!checked)
                unchecked << u"%1.%2 (%3, %4)"_s.arg(table, column, reg, event);
        }
    }
    QVERIFY2(unchecked.isEmpty(), qPrintable(u"colunas sem gatilho que as confira: "_s + unchecked.join(u", ")));
}

void TestGuardasDoDinheiro::codigoSemCadastroRecusado_data()
{
    QTest::addColumn<int>("index");
    const auto &columns = finance::moneyColumns();
    for (int i = 0; i < int(columns.size()); ++i)
        QTest::addRow("%s.%s (%s)", columns[i].table, columns[i].column, columns[i].registerTable) << i;
}

// Each check refuses, on insert and on a change of the column, a code its
// register lacks, in the clerk's words with the column and the code; takes
// a code the register has; and takes what the column means by none.
void TestGuardasDoDinheiro::codigoSemCadastroRecusado()
{
    QFETCH(int, index);
    const finance::MoneyColumn &c = finance::moneyColumns()[size_t(index)];
    const QString table = QString::fromLatin1(c.table);
    const QString column = QString::fromLatin1(c.column);
    const QString reg = QString::fromLatin1(c.registerTable);
    const QString extra = kRequired.value(table);
    const bool text = textColumn(table, column);
    int rows = 0;
    const auto insertOf = [&] {
        return u"insert into %1 set %2 = ?%3"_s.arg(table, column, extra.contains(u"%1"_s) ? extra.arg(++rows) : extra);
    };
    QVERIFY(exec(u"start transaction"_s).written);
    const auto rollback = qScopeGuard([] { exec(u"rollback"_s); });

    const Outcome refused = exec(insertOf(), {text ? QVariant(QString::number(kNobody)) : QVariant(kNobody)});
    QVERIFY2(!refused.written, "um código sem cadastro foi gravado");
    QCOMPARE(refused.code, u"1644"_s);
    const QString words = platform::valueRefusal(refused.code.toInt(), refused.text);
    QVERIFY2(words.contains(u"\"%1\""_s.arg(column)) && words.contains(QString::number(kNobody)) &&
                 words.contains(u"Nada foi gravado"_s),
             qPrintable(words));

    // None, and a code the register has.
    QVERIFY(exec(insertOf(), {QVariant()}).written);
    const Outcome zero = exec(insertOf(), {text ? QVariant(u"0"_s) : QVariant(0)});
    QCOMPARE(zero.written, c.zeroIsNone);
    if (text) {
        QVERIFY(exec(insertOf(), {u""_s}).written);
        QVERIFY(exec(insertOf(), {u"000"_s}).written);
    }
    QVERIFY(exec(u"insert into %1 (%2, %3) values (?, 'CADASTRADO')"_s.arg(reg, kRegister.value(reg).first,
                                                                          kRegister.value(reg).second),
                 {4242})
                .written);
    QVERIFY(exec(insertOf(), {text ? QVariant(u"04242"_s) : QVariant(4242)}).written);

    // A change of the column to a code nobody has, and of nothing else.
    const Outcome changed = exec(u"update %1 set %2 = ? where %2 <=> ?"_s.arg(table, column),
                                 {text ? QVariant(QString::number(kNobody)) : QVariant(kNobody), QVariant()});
    QVERIFY2(!changed.written, "uma alteração para um código sem cadastro foi gravada");
    QCOMPARE(changed.code, u"1644"_s);
    // A change to 0 where 0 is a code like any other is judged as any code.
    if (!c.zeroIsNone && !text) {
        const Outcome zeroChanged =
            exec(u"update %1 set %2 = 0 where %2 <=> ?"_s.arg(table, column), {QVariant()});
        QVERIFY2(!zeroChanged.written, "uma alteração para o código 0 sem cadastro foi gravada");
        QCOMPARE(zeroChanged.code, u"1644"_s);
    }
}

// A payable on account 999 and one on cash box 99, written at the server
// with no window: both refused, nothing stored.
void TestGuardasDoDinheiro::lancamentoPlantadoRecusadoPeloBanco()
{
    tests::truncate({u"contaspagar"_s});
    tests::registered(tests::Register::Supplier, {3});
    tests::registered(tests::Register::Account, {4});
    tests::registered(tests::Register::CashBox, {1});
    tests::exec(u"delete from cadcontagerencial where codconta = 999"_s);
    tests::exec(u"delete from cadbanco where codbanco = 99"_s);
    for (const QString &sql :
         {u"insert into contaspagar (codfornec, valor, vlpago, dtpagamento, quitado, codconta, codbanco) "
          "values (3, 150, 150, current_date, 'S', 999, 1)"_s,
          u"insert into contaspagar (codfornec, valor, vlpago, dtpagamento, quitado, codconta, codbanco) "
          "values (3, 150, 150, current_date, 'S', 4, 99)"_s}) {
        const Outcome planted = exec(sql);
        QVERIFY2(!planted.written, qPrintable(sql));
        QCOMPARE(planted.code, u"1644"_s);
    }
    QCOMPARE(tests::scalar(u"select count(*) from contaspagar"_s).toInt(), 0);
}

// A payable written before its supplier and its account were deleted: read
// and worked as before (an unrelated change, its settlement), and the
// change of the schema run again neither fails on it nor touches it.
void TestGuardasDoDinheiro::linhasAntigasQueNaoNomeiamNadaFicamComoEstao()
{
    tests::truncate({u"contaspagar"_s});
    tests::registered(tests::Register::Supplier, {555});
    tests::registered(tests::Register::Account, {556});
    tests::exec(u"insert into contaspagar (coddebito, codfornec, codconta, valor, historico) "
                "values (1, 555, 556, 80, 'ANTIGO')"_s);
    tests::deregistered(tests::Register::Supplier, {555});
    tests::deregistered(tests::Register::Account, {556});
    QVERIFY(exec(u"update contaspagar set historico = 'ANTIGO ALTERADO' where coddebito = 1"_s).written);
    QVERIFY(exec(u"update contaspagar set dtpagamento = current_date, vlpago = 80, quitado = 'S' "
                 "where coddebito = 1"_s)
                .written);
    const QString before = tests::scalar(u"select concat_ws('|', codfornec, codconta, valor, historico, quitado) "
                                         "from contaspagar"_s)
                               .toString();
    db::applyScript(tests::TestDatabase::connection(), u":/db/89_finance_money_registers.sql"_s);
    QCOMPARE(tests::scalar(u"select concat_ws('|', codfornec, codconta, valor, historico, quitado) "
                           "from contaspagar"_s)
                 .toString(),
             before);
    QCOMPARE(before, u"555|556|80|ANTIGO ALTERADO|S"_s);
}

// A payable written in a species deleted since: read and
// worked as before, and the species' change of the schema run again on a
// database holding them neither fails nor touches them.
void TestGuardasDoDinheiro::especieAntigaQueNaoNomeiaNadaFicaComoEsta()
{
    tests::truncate({u"contaspagar"_s});
    QVERIFY(exec(u"insert into cadmoeda (codmoeda, moeda) values (555, 'ANTIGA')"_s).written);
    QVERIFY(exec(u"insert into contaspagar (coddebito, moeda, valor, historico) values (1, '555', 80, 'ANTIGO')"_s)
                .written);
    tests::deregistered(tests::Register::Species, {555});
    QVERIFY(exec(u"update contaspagar set dtpagamento = current_date, vlpago = 80, quitado = 'S'"_s).written);
    const auto rows = [] {
        return tests::scalar(u"select concat_ws('|', moeda, quitado, valor) from contaspagar"_s).toString();
    };
    const QString before = rows();
    db::applyScript(tests::TestDatabase::connection(), u":/db/92_finance_payment_species.sql"_s);
    QCOMPARE(rows(), before);
    QCOMPARE(before, u"555|S|80"_s);
}

TARVELO_TEST_MAIN(TestGuardasDoDinheiro)

#include "tst_guardasdodinheiro.moc"
