#include "app/housekeeping.h"

#include "core/stock/daysnapshot.h"
#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/data/statement.h"

namespace shell {

namespace {

// Each correction is one statement over the ranges of the indexes
// (db/24_shell_indexes.sql) holding just the rows it repairs, merged: with
// nothing to correct they read nothing, however many products and titles
// there are, and a row missing several values is written once. The three
// accounts of a title go together. Each is filled with 1 only while its
// register has a row 1 (the schema refuses a title on a code nobody has):
// a company without account 1 keeps its titles' empty account as it is.
constexpr auto kCorrectTitleAccounts = R"(
update contasreceber
join (select exists (select 1 from cadbanco where codbanco = 1) caixa,
             exists (select 1 from cadcontagerencial where codconta = 1) conta) um
set codbanco = if(codbanco is null and um.caixa, 1, codbanco),
    codcaixa = if(codcaixa is null and um.caixa, 1, codcaixa),
    codconta = if(codconta is null and um.conta, 1, codconta)
where codbanco is null or codcaixa is null or codconta is null)";

constexpr auto kAnyResaleProduct = R"(
select codprod
from cadprod
where revenda = 'S'
limit 1)";

constexpr auto kDeleteTitlesWithoutValue = R"(
delete from contasreceber
where vlliq is null or vlliq = 0)";

// A nameless customer that an order, money (finance::moneyColumns) or an
// invoice still names is kept: deleting it would leave those rows pointing
// nowhere.
constexpr auto kDeleteNamelessCustomers = R"(
delete from cadcliente
where cliente is null
  and not exists (select 1 from pedido where pedido.codcli = cadcliente.codcli)
  and not exists (select 1 from contasreceber where contasreceber.codcli = cadcliente.codcli)
  and not exists (select 1 from contaspagar where contaspagar.codcli = cadcliente.codcli)
  and not exists (select 1 from credcli where credcli.codcli = cadcliente.codcli)
  and not exists (select 1 from aprcred where aprcred.CodCli = cadcliente.codcli)
  and not exists (select 1 from recibo where recibo.codcliente = cadcliente.codcli)
  and not exists (select 1 from portador where portador.CodCli = cadcliente.codcli)
  and not exists (select 1 from nfsaidas where nfsaidas.codcli = cadcliente.codcli))";

} // namespace

void runStartupCorrections(platform::Connection &connection)
{
    stock::correctAtStartup(true, &connection);
    platform::sql::run(kCorrectTitleAccounts, {}, &connection);
}

SnapshotOutcome takeStockSnapshot(platform::Connection &connection, const QString &userCode,
                                  const QString &login)
{
    // The stock figures' null corrections, with the cost figures' in the
    // same pass, through the stock writer.
    stock::correctAtSnapshot(&connection);
    if (stock::snapshot::takenToday(&connection))
        return SnapshotOutcome::AlreadyTaken;
    if (!platform::sql::any(kAnyResaleProduct, {}, &connection))
        return SnapshotOutcome::NoProducts;

    // Two workstations starting at once may each take the day's snapshot:
    // the second waits for the first's day and writes nothing; one whose
    // transaction the server undoes for the other's takes it again.
    return platform::retryOnConflict(&connection, [&] {
        platform::Transaction transaction(&connection);
        const bool taken = stock::snapshot::takeToday(userCode, login, &connection);
        transaction.commit();
        return taken ? SnapshotOutcome::Taken : SnapshotOutcome::AlreadyTaken;
    });
}

void deleteTitlesWithoutValue(platform::Connection &connection)
{
    platform::sql::run(kDeleteTitlesWithoutValue, {}, &connection);
}

void deleteNamelessCustomers(platform::Connection &connection)
{
    platform::sql::run(kDeleteNamelessCustomers, {}, &connection);
}

} // namespace shell
