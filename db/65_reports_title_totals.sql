-- The sales by city sum the titles billed in a period whose order is counted
-- in statistics: a year is 840,000 titles, each checked against its order.
-- They read these totals instead: per customer, the value and count of such
-- titles of each day, of each month and of each year by billing date
-- (dtfaturamento). A period is read as the fewest pieces, as for resumovendas
-- (whole years, whole months, days at either end, added or taken away); the
-- city is the customer's as it stands when the report runs.
--
-- A title counts while it has a billing date and a customer and its order
-- exists with Estatistica 'S'; titles typed by hand (no order) never count.
-- The totals are exact (decimal sums; nvl counts the titles with a value, so
-- that a sum of nothing but empty values stays empty as it is over the titles)
-- and kept so by the triggers below in the same statement as every write of a
-- title or of an order. Each decides from the other table as it stands at that
-- moment, so a statement that changes both keeps them exact whichever row
-- goes first. The triggers write only this table, which no statement of the
-- program writes or reads while it changes titles or orders.
create table if not exists resumotitulos (
    periodo char(1) not null,
    data date not null,
    codcli int not null,
    vlliq decimal(20, 6) not null default 0,
    nvl int not null default 0,
    titulos int not null default 0,
    primary key (periodo, data, codcli)
) engine = InnoDB;

-- A title: its three rows (day, month and year) when its order is counted.
-- Only a change of what the totals hold moves them.
create or replace trigger tg_contasreceber_resumo_ins after insert on contasreceber for each row
insert into resumotitulos (periodo, data, codcli, vlliq, nvl, titulos)
select c.periodo,
       case c.periodo when 'D' then NEW.dtfaturamento
           when 'M' then NEW.dtfaturamento - interval (dayofmonth(NEW.dtfaturamento) - 1) day
           else NEW.dtfaturamento - interval (dayofyear(NEW.dtfaturamento) - 1) day end,
       NEW.codcli, ifnull(cast(NEW.vlliq as decimal(20, 6)), 0), NEW.vlliq is not null, 1
from pedido p
join (select 'D' periodo union all select 'M' union all select 'A') c
where p.numped = NEW.numped and p.Estatistica = 'S'
  and NEW.dtfaturamento is not null and NEW.codcli is not null
on duplicate key update resumotitulos.vlliq = resumotitulos.vlliq + values(vlliq),
    resumotitulos.nvl = resumotitulos.nvl + values(nvl), resumotitulos.titulos = resumotitulos.titulos + values(titulos);

create or replace trigger tg_contasreceber_resumo_del after delete on contasreceber for each row
insert into resumotitulos (periodo, data, codcli, vlliq, nvl, titulos)
select c.periodo,
       case c.periodo when 'D' then OLD.dtfaturamento
           when 'M' then OLD.dtfaturamento - interval (dayofmonth(OLD.dtfaturamento) - 1) day
           else OLD.dtfaturamento - interval (dayofyear(OLD.dtfaturamento) - 1) day end,
       OLD.codcli, -ifnull(cast(OLD.vlliq as decimal(20, 6)), 0), -(OLD.vlliq is not null), -1
from pedido p
join (select 'D' periodo union all select 'M' union all select 'A') c
where p.numped = OLD.numped and p.Estatistica = 'S'
  and OLD.dtfaturamento is not null and OLD.codcli is not null
on duplicate key update resumotitulos.vlliq = resumotitulos.vlliq + values(vlliq),
    resumotitulos.nvl = resumotitulos.nvl + values(nvl), resumotitulos.titulos = resumotitulos.titulos + values(titulos);

create or replace trigger tg_contasreceber_resumo_upd after update on contasreceber for each row
insert into resumotitulos (periodo, data, codcli, vlliq, nvl, titulos)
select c.periodo,
       case c.periodo when 'D' then x.dtfaturamento
           when 'M' then x.dtfaturamento - interval (dayofmonth(x.dtfaturamento) - 1) day
           else x.dtfaturamento - interval (dayofyear(x.dtfaturamento) - 1) day end data,
       x.codcli, sum(x.vlliq), sum(x.nvl), sum(x.titulos)
from (select OLD.dtfaturamento dtfaturamento, OLD.codcli codcli,
             -ifnull(cast(OLD.vlliq as decimal(20, 6)), 0) vlliq, -(OLD.vlliq is not null) nvl, -1 titulos
      from pedido p
      where p.numped = OLD.numped and p.Estatistica = 'S'
        and OLD.dtfaturamento is not null and OLD.codcli is not null
        and not (OLD.numped <=> NEW.numped and OLD.codcli <=> NEW.codcli
                 and OLD.dtfaturamento <=> NEW.dtfaturamento and OLD.vlliq <=> NEW.vlliq)
      union all
      select NEW.dtfaturamento, NEW.codcli, ifnull(cast(NEW.vlliq as decimal(20, 6)), 0), NEW.vlliq is not null, 1
      from pedido p
      where p.numped = NEW.numped and p.Estatistica = 'S'
        and NEW.dtfaturamento is not null and NEW.codcli is not null
        and not (OLD.numped <=> NEW.numped and OLD.codcli <=> NEW.codcli
                 and OLD.dtfaturamento <=> NEW.dtfaturamento and OLD.vlliq <=> NEW.vlliq)) x
join (select 'D' periodo union all select 'M' union all select 'A') c
group by c.periodo, data, x.codcli
on duplicate key update resumotitulos.vlliq = resumotitulos.vlliq + values(vlliq),
    resumotitulos.nvl = resumotitulos.nvl + values(nvl), resumotitulos.titulos = resumotitulos.titulos + values(titulos);

-- An order brings its titles in or takes them out as it enters or leaves the
-- statistics, and as it is written after its titles or deleted before them.
-- Only the flag and the number move them: the order's other columns are
-- rewritten at every save.
create or replace trigger tg_pedido_resumotitulos_ins after insert on pedido for each row
insert into resumotitulos (periodo, data, codcli, vlliq, nvl, titulos)
select c.periodo,
       case c.periodo when 'D' then r.dtfaturamento
           when 'M' then r.dtfaturamento - interval (dayofmonth(r.dtfaturamento) - 1) day
           else r.dtfaturamento - interval (dayofyear(r.dtfaturamento) - 1) day end data,
       r.codcli, ifnull(sum(cast(r.vlliq as decimal(20, 6))), 0), count(r.vlliq), count(*)
from contasreceber r
join (select 'D' periodo union all select 'M' union all select 'A') c
where r.numped = NEW.numped and NEW.Estatistica = 'S'
  and r.dtfaturamento is not null and r.codcli is not null
group by c.periodo, data, r.codcli
on duplicate key update resumotitulos.vlliq = resumotitulos.vlliq + values(vlliq),
    resumotitulos.nvl = resumotitulos.nvl + values(nvl), resumotitulos.titulos = resumotitulos.titulos + values(titulos);

create or replace trigger tg_pedido_resumotitulos_del after delete on pedido for each row
insert into resumotitulos (periodo, data, codcli, vlliq, nvl, titulos)
select c.periodo,
       case c.periodo when 'D' then r.dtfaturamento
           when 'M' then r.dtfaturamento - interval (dayofmonth(r.dtfaturamento) - 1) day
           else r.dtfaturamento - interval (dayofyear(r.dtfaturamento) - 1) day end data,
       r.codcli, -ifnull(sum(cast(r.vlliq as decimal(20, 6))), 0), -count(r.vlliq), -count(*)
from contasreceber r
join (select 'D' periodo union all select 'M' union all select 'A') c
where r.numped = OLD.numped and OLD.Estatistica = 'S'
  and r.dtfaturamento is not null and r.codcli is not null
group by c.periodo, data, r.codcli
on duplicate key update resumotitulos.vlliq = resumotitulos.vlliq + values(vlliq),
    resumotitulos.nvl = resumotitulos.nvl + values(nvl), resumotitulos.titulos = resumotitulos.titulos + values(titulos);

create or replace trigger tg_pedido_resumotitulos_upd after update on pedido for each row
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

-- The totals of the titles already written, one kind of row at a time, each
-- in the order of the table's key. Emptied first, so that filling again after
-- the rows were written with the triggers away starts from nothing.
truncate table resumotitulos;

insert into resumotitulos (periodo, data, codcli, vlliq, nvl, titulos)
select 'D', r.dtfaturamento, r.codcli, ifnull(sum(cast(r.vlliq as decimal(20, 6))), 0), count(r.vlliq), count(*)
from contasreceber r
join pedido p on p.numped = r.numped
where p.Estatistica = 'S' and r.dtfaturamento is not null and r.codcli is not null
group by r.dtfaturamento, r.codcli
order by r.dtfaturamento, r.codcli;

insert into resumotitulos (periodo, data, codcli, vlliq, nvl, titulos)
select 'M', d.data - interval (dayofmonth(d.data) - 1) day mes, d.codcli,
       sum(d.vlliq), sum(d.nvl), sum(d.titulos)
from resumotitulos d
where d.periodo = 'D'
group by mes, d.codcli
order by mes, d.codcli;

insert into resumotitulos (periodo, data, codcli, vlliq, nvl, titulos)
select 'A', m.data - interval (dayofyear(m.data) - 1) day ano, m.codcli,
       sum(m.vlliq), sum(m.nvl), sum(m.titulos)
from resumotitulos m
where m.periodo = 'M'
group by ano, m.codcli
order by ano, m.codcli;
