#pragma once

// The statements the service order screen's two halves share.
namespace serviceorders::sql {

inline constexpr auto kOrder = R"(
select *
from pedido
where numped = :numped)";

// The order's lines with their product; the line's own columns come whole,
// so that the lines are written through this dataset.
inline constexpr auto kLines = R"(
select row_number() over (order by pedidoitens.coditem) cont,
       cadprod.referencia,
       cadprod.descricao,
       cadprod.und,
       cadprod.indbanho banhoProduto,
       left(pedidoitens.obs, 50) obsLista,
       pedidoitens.*
from pedidoitens
left join cadprod on cadprod.codprod = pedidoitens.codprod
where pedidoitens.numped = :numped
order by pedidoitens.coditem)";

inline constexpr auto kTotals = R"(
select ifnull(sum(pedidoitens.vlliq), 0) TotalLiquido,
       ifnull(max(pedido.vldesconto), 0) Desconto,
       ifnull(sum(pedidoitens.qt), 0) qtpecas,
       ifnull(sum(pedidoitens.kgentrada), 0) kgentrada,
       ifnull(sum(pedidoitens.kgsaida), 0) kgsaida,
       ifnull(sum(pedidoitens.vlcusto), 0) vlcusto,
       ifnull(sum(pedidoitens.vlcomissao), 0) vlcomissao,
       ifnull(sum(pedidoitens.qt * (pedidoitens.punit - pedidoitens.vllucro)), 0) VLPCUSTOVENDA,
       ifnull(truncate((sum(cast(pedidoitens.vlliq as decimal(20, 6)))
                        - sum(cast(pedidoitens.qt as decimal(20, 6))
                              * (cast(pedidoitens.punit as decimal(20, 6))
                                 - cast(pedidoitens.vllucro as decimal(20, 6))))) * 100
                       / sum(cast(pedidoitens.vlliq as decimal(20, 6))), 3), 0) PERLUCRO,
       ifnull(sum(pedidoitens.qt * (pedidoitens.punit - pedidoitens.vllucroreal)), 0)
           VLPCUSTOVENDAREAL,
       ifnull(truncate((sum(cast(pedidoitens.vlliq as decimal(20, 6)))
                        - sum(cast(pedidoitens.qt as decimal(20, 6))
                              * (cast(pedidoitens.punit as decimal(20, 6))
                                 - cast(pedidoitens.vllucroreal as decimal(20, 6))))) * 100
                       / sum(cast(pedidoitens.vlliq as decimal(20, 6))), 3), 0) PERLUCROREAL
from pedidoitens
join pedido on pedido.numped = pedidoitens.numped
where pedidoitens.numped = :numped)";

// The gold the bath and the labour of each line take, by the weight the
// pieces have last: the exit weight once they were weighed on the way out.
// The labour index is read back from the line's price. :pesquisa chooses
// the figures shown after the order search (every line by its product's
// bath) over those shown after an insertion (lines sold by gold alone, by
// the bath they were priced with).
inline constexpr auto kGold = R"(
select ifnull(sum(if(:pesquisa, cadprod.indbanho * w,
                     if(linhas.vendaemouro = 'S', linhas.indbanho * w, null))), 0) SomIndBanho,
       ifnull(sum(if(:pesquisa, (indice_linha - cadprod.indbanho) * w,
                     if(linhas.vendaemouro = 'S', (indice_linha - linhas.indbanho) * w, null))),
              0) SomIndMObra,
       ifnull(sum(cadprod.indbanho * w), 0)
           + ifnull(sum((indice_linha - cadprod.indbanho) * w), 0) TotalAU
from (select pedidoitens.codprod, pedidoitens.vendaemouro, pedidoitens.indbanho,
             if(ifnull(pedidoitens.kgsaida, 0) <> 0, pedidoitens.kgsaida,
                pedidoitens.kgentrada) w,
             ifnull(pedidoitens.vlliq / nullif(pedidoitens.kgsaida, 0)
                        / nullif(pedidoitens.indice, 0),
                    pedidoitens.vlliq / nullif(pedidoitens.kgentrada, 0)
                        / nullif(pedidoitens.indice, 0)) indice_linha
      from pedidoitens
      where pedidoitens.numped = :numped) linhas
left join cadprod on cadprod.codprod = linhas.codprod)";

inline constexpr auto kCustomer = R"(
select *
from cadcliente
where codcli = :codcli)";

// The production stages of an order, or of one of its lines.
inline constexpr auto kOrderInProduction = R"(
select count(*)
from situacao
where numped = :numped)";

inline constexpr auto kLineInProduction = R"(
select count(*)
from situacao
where codItem = :coditem)";

// The row is held while the order's statements run; an order billed and
// split at the cash desk meanwhile is no longer this screen's to change.
inline constexpr auto kLockOrder = R"(
select dtfatura
from pedido
where numped = :numped
for update)";

inline constexpr auto kPendingTitles = R"(
select count(*)
from contasreceber
where numped = :numped
  and parcela = 0
  and (trim(moeda) is null or moeda = 0))";

// Orders of this day and before were taken before production was tracked.
inline constexpr auto kTrackedSince = "2018-04-10";

// The reception stage of every line of the order that has no stage yet.
inline constexpr auto kFirstStage = R"(
insert into situacao (codUsuario, numped, codcli, codItem, usuario, status, DataHoraInicio,
                      pesoEntrada, reparticao, codReparticao, codusurfinalizacao)
select :codusuario, pedidoitens.numped, :codcli, pedidoitens.coditem, :usuario, 'INICIADO',
       current_timestamp, ifnull(pedidoitens.kgentrada, 0) / 1000, 'RECEBIMENTO', 1, 0
from pedidoitens
join pedido on pedido.numped = pedidoitens.numped
where pedidoitens.numped = :numped
  and pedido.dtpedido > :desde
  and not exists (select 1 from situacao where situacao.codItem = pedidoitens.coditem))";

// Lines weighed on the way in and out leave through the expedition stage
// still open; the time spent there is the time it took, within what a TIME
// holds. Both ends of a stage come from the server's clock (the status
// window starts the stages with current_timestamp too), so the time is never
// negative; the floor at zero stays only as a guard against a server clock
// set back between the two.
inline constexpr auto kDeliver = R"(
update situacao
join pedidoitens on pedidoitens.coditem = situacao.codItem
set situacao.usuariofinalizacao = :usuario,
    situacao.codusurfinalizacao = :codusuario,
    situacao.status = 'ENTREGUE',
    situacao.DataHoraFim = current_timestamp,
    situacao.DiasDemora = datediff(current_timestamp, situacao.DataHoraInicio),
    situacao.permanencia = sec_to_time(least(greatest(
        timestampdiff(second, situacao.DataHoraInicio, current_timestamp), 0), 3020399)),
    situacao.pesoSaida = pedidoitens.kgsaida / 1000
where pedidoitens.numped = :numped
  and pedidoitens.kgentrada > 0
  and pedidoitens.kgsaida > 0
  and situacao.status in ('INICIADO', 'ENCAMINHADO')
  and situacao.reparticao = 'EXPEDIÇÃO'
  and situacao.codusurfinalizacao = 0
  and situacao.usuariofinalizacao is null)";

inline constexpr auto kFinishLines = R"(
update pedidoitens
set dtconclusao = current_date
where numped = :numped
  and dtconclusao is null
  and kgentrada > 0
  and kgsaida > 0)";

// Some line weighed on the way out while another is not yet.
inline constexpr auto kExitWeightsMissing = R"(
select count(*)
from pedidoitens
where numped = :numped
  and ifnull(kgsaida, 0) = 0
  and exists (select 1 from pedidoitens weighed
              where weighed.numped = :numped and weighed.kgsaida > 0))";

// The line's stages in the sector the counter checks before a change.
inline constexpr auto kSectorStages = R"(
select sum(status = 'ENTREGUE') entregue, sum(status = 'ENCAMINHADO') encaminhado
from situacao
where codItem = :coditem
  and codReparticao = 7)";

// The order keeps the gold value its first printed line was priced at.
inline constexpr auto kGoldFromFirstLine = R"(
update pedido
set indice = ifnull((select pedidoitens.indice
                     from pedidoitens
                     left join cadprod on cadprod.codprod = pedidoitens.codprod
                     where pedidoitens.numped = :numped
                     order by cadprod.Referencia, cadprod.descricao
                     limit 1), indice)
where numped = :numped)";

// The gold the bath and the labour of the lines sold by gold take, by the
// weight the pieces have last.
inline constexpr auto kPrintGold = R"(
select ifnull(sum(indbanho * w), 0) banho, ifnull(sum(indmaodeobra * w), 0) maodeobra
from (select indbanho, indmaodeobra,
             if(ifnull(kgsaida, 0) = 0, kgentrada, kgsaida) w
      from pedidoitens
      where numped = :numped
        and vendaemouro = 'S') linhas)";

} // namespace serviceorders::sql
