#pragma once

#include "platform/data/statement.h"

#include <QString>

// Statements the sales screens run (platform/data/statement.h: values bound
// by name, a statement run once, a dataset opened again with new values), and
// the customer's figures every sales screen shows.
namespace salesql {

using platform::sql::Binds;
using platform::sql::bindAll;
using platform::sql::reopen;
using platform::sql::run;
using platform::sql::value;

// An order's totals over its lines (pedidoitens of :numped), one row: the
// columns `own` selects, then the figures the order's header keeps:
// TotalLiquido, vlcusto, vlcomissao, VLPCUSTOVENDA, PERLUCRO,
// VLPCUSTOVENDAREAL and PERLUCROREAL. `joins` follows "from pedidoitens".
QString orderTotals(const char *own, const char *joins = "");

inline QString text(const char *sql)
{
    return QString::fromLatin1(sql);
}

inline constexpr auto Customer = R"(
select *
from cadcliente
where codcli = :codcli)";

// The customer's titles: open and past due, open, and all of them; each
// gives quantidade and total.
inline constexpr auto OverdueTitles = R"(
select count(*) quantidade, ifnull(sum(contasreceber.vlliq), 0) total
from contasreceber
join cadmoeda on cadmoeda.codmoeda = contasreceber.moeda
join cadcliente on cadcliente.codcli = contasreceber.codcli
where contasreceber.dtquitacao is null
  and contasreceber.dtvencimento < current_date
  and contasreceber.codcli = :codcli)";

inline constexpr auto OpenTitles = R"(
select count(*) quantidade, ifnull(sum(contasreceber.vlliq), 0) total
from contasreceber
join cadmoeda on cadmoeda.codmoeda = contasreceber.moeda
join cadcliente on cadcliente.codcli = contasreceber.codcli
where contasreceber.dtquitacao is null
  and contasreceber.codcli = :codcli)";

inline constexpr auto AllTitles = R"(
select count(*) quantidade, ifnull(sum(contasreceber.vlliq), 0) total
from contasreceber
join cadmoeda on cadmoeda.codmoeda = contasreceber.moeda
join cadcliente on cadcliente.codcli = contasreceber.codcli
where contasreceber.codcli = :codcli)";

// The lines of one class of goods: 'M' small pieces, 'C' chains.
inline constexpr auto ClassTotal = R"(
select ifnull(sum(pedidoitens.vlliq), 0) total
from pedidoitens
join cadprod on cadprod.codprod = pedidoitens.codprod
where pedidoitens.numped = :numped
  and cadprod.cormiudeza = :cormiudeza)";

inline constexpr auto Salesperson = R"(
select *
from cadfunc
where codfunc = :codfunc)";

inline constexpr auto Company = R"(
select *
from cadempresa
order by codempresa)";

} // namespace salesql
