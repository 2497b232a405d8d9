#include "app/housekeeping.h"

#include "platform/connection.h"
#include "platform/data/query.h"

namespace shell {

namespace {

// Each correction is one pass over its table, however many of the old
// one-column statements it stands for; the rows end up the same.
constexpr auto kCorrectProductStock = R"(
update cadprod
set qtestoque = 0
where qtestoque is null or revenda = 'N')";

constexpr auto kCorrectTitleAccounts = R"(
update contasreceber
set codbanco = ifnull(codbanco, 1),
    codcaixa = ifnull(codcaixa, 1),
    codconta = ifnull(codconta, 1)
where codbanco is null or codcaixa is null or codconta is null)";

constexpr auto kCorrectProductFigures = R"(
update cadprod
set qtestoque = ifnull(qtestoque, 0),
    pcusto = ifnull(pcusto, 0),
    quota = ifnull(quota, 0),
    custocont = ifnull(custocont, 0)
where qtestoque is null or pcusto is null or quota is null or custocont is null)";

constexpr auto kTodaysSnapshot = R"(
select codinventario
from estoque
where dtestoque = current_date
limit 1)";

constexpr auto kAnyResaleProduct = R"(
select codprod
from cadprod
where revenda = 'S'
limit 1)";

constexpr auto kDeleteTodaysSnapshot = R"(
delete from estoque
where dtestoque = current_date)";

// One row per resale product, in product order, as the old per-product
// inserts wrote them (nulls as 0).
constexpr auto kInsertSnapshot = R"(
insert into estoque (codprod, qt, dtestoque, codusur, usuario, hora, quota, vlcusto, custocont)
select codprod, ifnull(qtestoque, 0), current_date, :codusur, :usuario, :hora,
       ifnull(quota, 0), ifnull(pcusto, 0), ifnull(custocont, 0)
from cadprod
where revenda = 'S'
order by codprod)";

constexpr auto kDeleteTitlesWithoutValue = R"(
delete from contasreceber
where contasreceber.vlliq is null or vlliq = 0)";

// A nameless customer that an order, a title or an invoice still names is
// kept: deleting it would leave those rows pointing nowhere.
constexpr auto kDeleteNamelessCustomers = R"(
delete from cadcliente
where cliente is null
  and not exists (select 1 from pedido where pedido.codcli = cadcliente.codcli)
  and not exists (select 1 from contasreceber where contasreceber.codcli = cadcliente.codcli)
  and not exists (select 1 from nfsaidas where nfsaidas.codcli = cadcliente.codcli))";

void run(platform::Connection &connection, const QString &sql)
{
    platform::Query query(nullptr, &connection);
    query.setSql(sql);
    query.ExecSQL();
}

bool anyRow(platform::Connection &connection, const QString &sql)
{
    platform::Query query(nullptr, &connection);
    query.setSql(sql);
    query.Open();
    return !query.IsEmpty();
}

} // namespace

void runStartupCorrections(platform::Connection &connection)
{
    run(connection, QString::fromLatin1(kCorrectProductStock));
    run(connection, QString::fromLatin1(kCorrectTitleAccounts));
}

SnapshotOutcome takeStockSnapshot(platform::Connection &connection, const QString &userCode,
                                  const QString &login, QTime time)
{
    run(connection, QString::fromLatin1(kCorrectProductFigures));
    if (anyRow(connection, QString::fromLatin1(kTodaysSnapshot)))
        return SnapshotOutcome::AlreadyTaken;
    if (!anyRow(connection, QString::fromLatin1(kAnyResaleProduct)))
        return SnapshotOutcome::NoProducts;

    platform::Transaction transaction(&connection);
    run(connection, QString::fromLatin1(kDeleteTodaysSnapshot));
    platform::Query insert(nullptr, &connection);
    insert.setSql(QString::fromLatin1(kInsertSnapshot));
    insert.bind(QStringLiteral("codusur"), userCode)
        .bind(QStringLiteral("usuario"), login)
        .bind(QStringLiteral("hora"), time.toString(QStringLiteral("hh:mm:ss")));
    insert.ExecSQL();
    transaction.commit();
    return SnapshotOutcome::Taken;
}

void deleteTitlesWithoutValue(platform::Connection &connection)
{
    run(connection, QString::fromLatin1(kDeleteTitlesWithoutValue));
}

void deleteNamelessCustomers(platform::Connection &connection)
{
    run(connection, QString::fromLatin1(kDeleteNamelessCustomers));
}

} // namespace shell
