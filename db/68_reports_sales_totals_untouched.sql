-- An order's or a line's update moves the sales totals (resumovendas) and the
-- titles' totals (resumotitulos) only when something they hold changes: a
-- line's order, product, quantity or value; an order's number, dates or place
-- in the statistics. The triggers of changes 62 and 65 found that out inside
-- their statements, which the server prepared for every row updated, whatever
-- changed (some 50 microseconds a row): the order's header is rewritten at
-- every save, and the commissions, the pre-sales turned into sales and the
-- billing update orders and lines by the dozen without touching those columns.
-- The condition now comes first and the same statement runs only when it
-- holds, so the totals stay as exact as before.
delimiter //
create or replace trigger tg_pedidoitens_resumo_upd after update on pedidoitens for each row
if not (OLD.numped <=> NEW.numped and OLD.codprod <=> NEW.codprod and OLD.qt <=> NEW.qt
        and OLD.vlliq <=> NEW.vlliq) then
insert into resumovendas (tipodata, periodo, data, Estatistica, codprod, qt, vlliq, nqt, nvl, linhas)
select c.tipodata, c.periodo,
       case c.periodo when 'D' then if(c.tipodata = 'F', x.dtfatura, x.dtpedido)
           when 'M' then if(c.tipodata = 'F', x.dtfatura, x.dtpedido)
                         - interval (dayofmonth(if(c.tipodata = 'F', x.dtfatura, x.dtpedido)) - 1) day
           else if(c.tipodata = 'F', x.dtfatura, x.dtpedido)
                - interval (dayofyear(if(c.tipodata = 'F', x.dtfatura, x.dtpedido)) - 1) day end data,
       x.est, x.codprod, ifnull(sum(x.qt), 0), ifnull(sum(x.vlliq), 0), sum(x.nqt), sum(x.nvl), sum(x.sinal)
from (select p.dtfatura, p.dtpedido, if(p.Estatistica = 'S', 'S', 'N') est, OLD.codprod codprod,
             -cast(OLD.qt as decimal(20, 6)) qt, -cast(OLD.vlliq as decimal(20, 6)) vlliq,
             -(OLD.qt is not null) nqt, -(OLD.vlliq is not null) nvl, -1 sinal
      from pedido p
      where p.numped = OLD.numped and OLD.codprod is not null
        and not (OLD.numped <=> NEW.numped and OLD.codprod <=> NEW.codprod and OLD.qt <=> NEW.qt
                 and OLD.vlliq <=> NEW.vlliq)
      union all
      select p.dtfatura, p.dtpedido, if(p.Estatistica = 'S', 'S', 'N'), NEW.codprod,
             cast(NEW.qt as decimal(20, 6)), cast(NEW.vlliq as decimal(20, 6)),
             NEW.qt is not null, NEW.vlliq is not null, 1
      from pedido p
      where p.numped = NEW.numped and NEW.codprod is not null
        and not (OLD.numped <=> NEW.numped and OLD.codprod <=> NEW.codprod and OLD.qt <=> NEW.qt
                 and OLD.vlliq <=> NEW.vlliq)) x
join (select 'F' tipodata, 'D' periodo union all select 'F', 'M' union all select 'F', 'A'
      union all select 'P', 'D' union all select 'P', 'M' union all select 'P', 'A') c
where if(c.tipodata = 'F', x.dtfatura, x.dtpedido) is not null
group by c.tipodata, c.periodo, data, x.est, x.codprod
on duplicate key update resumovendas.qt = resumovendas.qt + values(qt),
    resumovendas.vlliq = resumovendas.vlliq + values(vlliq), resumovendas.nqt = resumovendas.nqt + values(nqt),
    resumovendas.nvl = resumovendas.nvl + values(nvl), resumovendas.linhas = resumovendas.linhas + values(linhas);
end if//

create or replace trigger tg_pedido_resumo_upd after update on pedido for each row
if not (OLD.numped <=> NEW.numped and OLD.dtfatura <=> NEW.dtfatura and OLD.dtpedido <=> NEW.dtpedido
        and if(OLD.Estatistica = 'S', 'S', 'N') = if(NEW.Estatistica = 'S', 'S', 'N')) then
insert into resumovendas (tipodata, periodo, data, Estatistica, codprod, qt, vlliq, nqt, nvl, linhas)
select c.tipodata, c.periodo,
       case c.periodo when 'D' then if(c.tipodata = 'F', x.dtfatura, x.dtpedido)
           when 'M' then if(c.tipodata = 'F', x.dtfatura, x.dtpedido)
                         - interval (dayofmonth(if(c.tipodata = 'F', x.dtfatura, x.dtpedido)) - 1) day
           else if(c.tipodata = 'F', x.dtfatura, x.dtpedido)
                - interval (dayofyear(if(c.tipodata = 'F', x.dtfatura, x.dtpedido)) - 1) day end data,
       x.est, x.codprod, ifnull(sum(x.qt), 0), ifnull(sum(x.vlliq), 0), sum(x.nqt), sum(x.nvl), sum(x.sinal)
from (select OLD.dtfatura dtfatura, OLD.dtpedido dtpedido, if(OLD.Estatistica = 'S', 'S', 'N') est, i.codprod,
             -cast(i.qt as decimal(20, 6)) qt, -cast(i.vlliq as decimal(20, 6)) vlliq,
             -(i.qt is not null) nqt, -(i.vlliq is not null) nvl, -1 sinal
      from pedidoitens i
      where i.numped = OLD.numped and i.codprod is not null
        and not (OLD.numped <=> NEW.numped and OLD.dtfatura <=> NEW.dtfatura and OLD.dtpedido <=> NEW.dtpedido
                 and if(OLD.Estatistica = 'S', 'S', 'N') = if(NEW.Estatistica = 'S', 'S', 'N'))
      union all
      select NEW.dtfatura, NEW.dtpedido, if(NEW.Estatistica = 'S', 'S', 'N'), i.codprod,
             cast(i.qt as decimal(20, 6)), cast(i.vlliq as decimal(20, 6)),
             i.qt is not null, i.vlliq is not null, 1
      from pedidoitens i
      where i.numped = NEW.numped and i.codprod is not null
        and not (OLD.numped <=> NEW.numped and OLD.dtfatura <=> NEW.dtfatura and OLD.dtpedido <=> NEW.dtpedido
                 and if(OLD.Estatistica = 'S', 'S', 'N') = if(NEW.Estatistica = 'S', 'S', 'N'))) x
join (select 'F' tipodata, 'D' periodo union all select 'F', 'M' union all select 'F', 'A'
      union all select 'P', 'D' union all select 'P', 'M' union all select 'P', 'A') c
where if(c.tipodata = 'F', x.dtfatura, x.dtpedido) is not null
group by c.tipodata, c.periodo, data, x.est, x.codprod
on duplicate key update resumovendas.qt = resumovendas.qt + values(qt),
    resumovendas.vlliq = resumovendas.vlliq + values(vlliq), resumovendas.nqt = resumovendas.nqt + values(nqt),
    resumovendas.nvl = resumovendas.nvl + values(nvl), resumovendas.linhas = resumovendas.linhas + values(linhas);
end if//

create or replace trigger tg_pedido_resumotitulos_upd after update on pedido for each row
if not (OLD.numped <=> NEW.numped and (OLD.Estatistica <=> 'S') = (NEW.Estatistica <=> 'S')) then
insert into resumotitulos (periodo, data, codcli, vlliq, nvl, titulos)
select c.periodo,
       case c.periodo when 'D' then x.dtfaturamento
           when 'M' then x.dtfaturamento - interval (dayofmonth(x.dtfaturamento) - 1) day
           else x.dtfaturamento - interval (dayofyear(x.dtfaturamento) - 1) day end data,
       x.codcli, sum(x.vlliq), sum(x.nvl), sum(x.titulos)
from (select r.dtfaturamento, r.codcli, -ifnull(cast(r.vlliq as decimal(20, 6)), 0) vlliq,
             -(r.vlliq is not null) nvl, -1 titulos
      from contasreceber r
      where r.numped = OLD.numped and OLD.Estatistica = 'S'
        and r.dtfaturamento is not null and r.codcli is not null
        and not (OLD.numped <=> NEW.numped and (OLD.Estatistica <=> 'S') = (NEW.Estatistica <=> 'S'))
      union all
      select r.dtfaturamento, r.codcli, ifnull(cast(r.vlliq as decimal(20, 6)), 0), r.vlliq is not null, 1
      from contasreceber r
      where r.numped = NEW.numped and NEW.Estatistica = 'S'
        and r.dtfaturamento is not null and r.codcli is not null
        and not (OLD.numped <=> NEW.numped and (OLD.Estatistica <=> 'S') = (NEW.Estatistica <=> 'S'))) x
join (select 'D' periodo union all select 'M' union all select 'A') c
group by c.periodo, data, x.codcli
on duplicate key update resumotitulos.vlliq = resumotitulos.vlliq + values(vlliq),
    resumotitulos.nvl = resumotitulos.nvl + values(nvl), resumotitulos.titulos = resumotitulos.titulos + values(titulos);
end if//
delimiter ;
