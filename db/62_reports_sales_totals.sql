-- The sales analyses by product (the ABC ranking, the sales listing by
-- product, the shares by department, section and supplier) sum a month or a
-- year of order lines: a year is 1.4 million lines of a shop of a thousand
-- orders a day, each read through its order. They read these totals instead:
-- per product, the lines' quantity, value and count of each day, of each
-- month and of each year, by billing date (tipodata 'F', orders with a billing date) and by
-- order date ('P'), apart for the orders counted in statistics (Estatistica
-- 'S') and the others ('N'). A period reads its whole years from the yearly
-- rows, the whole months around them from the monthly ones and the days at
-- either end from the daily ones: a calendar year is a row per product sold.
--
-- The totals are exact (decimal sums, counts of the lines and of the lines
-- whose quantity and value are set, so that a sum of nothing stays empty as
-- it is over the lines) and kept so by the triggers below, in the same
-- statement, and so the same transaction, as every write of an order or of a
-- line, whichever screen makes it. A row whose lines are all gone stays with
-- a count of 0 and is not read.
create table if not exists resumovendas (
    tipodata char(1) not null,
    periodo char(1) not null,
    data date not null,
    Estatistica char(1) not null,
    codprod int not null,
    qt decimal(20, 6) not null default 0,
    vlliq decimal(20, 6) not null default 0,
    nqt int not null default 0,
    nvl int not null default 0,
    linhas int not null default 0,
    primary key (tipodata, periodo, data, Estatistica, codprod)
) engine = InnoDB;

-- Each trigger adds the rows its write brings and takes away those it removes:
-- a line with its order's dates, six rows (billing and order date; day, month
-- and year). Only a change of what the totals hold moves them.
create or replace trigger tg_pedidoitens_resumo_ins after insert on pedidoitens for each row
insert into resumovendas (tipodata, periodo, data, Estatistica, codprod, qt, vlliq, nqt, nvl, linhas)
select c.tipodata, c.periodo,
       case c.periodo when 'D' then if(c.tipodata = 'F', x.dtfatura, x.dtpedido)
           when 'M' then if(c.tipodata = 'F', x.dtfatura, x.dtpedido)
                         - interval (dayofmonth(if(c.tipodata = 'F', x.dtfatura, x.dtpedido)) - 1) day
           else if(c.tipodata = 'F', x.dtfatura, x.dtpedido)
                - interval (dayofyear(if(c.tipodata = 'F', x.dtfatura, x.dtpedido)) - 1) day end data,
       x.est, x.codprod, ifnull(sum(x.qt), 0), ifnull(sum(x.vlliq), 0), sum(x.nqt), sum(x.nvl), sum(x.sinal)
from (select p.dtfatura, p.dtpedido, if(p.Estatistica = 'S', 'S', 'N') est, NEW.codprod codprod,
             cast(NEW.qt as decimal(20, 6)) qt, cast(NEW.vlliq as decimal(20, 6)) vlliq,
             NEW.qt is not null nqt, NEW.vlliq is not null nvl, 1 sinal
      from pedido p
      where p.numped = NEW.numped and NEW.codprod is not null) x
join (select 'F' tipodata, 'D' periodo union all select 'F', 'M' union all select 'F', 'A'
      union all select 'P', 'D' union all select 'P', 'M' union all select 'P', 'A') c
where if(c.tipodata = 'F', x.dtfatura, x.dtpedido) is not null
group by c.tipodata, c.periodo, data, x.est, x.codprod
on duplicate key update resumovendas.qt = resumovendas.qt + values(qt),
    resumovendas.vlliq = resumovendas.vlliq + values(vlliq), resumovendas.nqt = resumovendas.nqt + values(nqt),
    resumovendas.nvl = resumovendas.nvl + values(nvl), resumovendas.linhas = resumovendas.linhas + values(linhas);

create or replace trigger tg_pedidoitens_resumo_del after delete on pedidoitens for each row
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
      where p.numped = OLD.numped and OLD.codprod is not null) x
join (select 'F' tipodata, 'D' periodo union all select 'F', 'M' union all select 'F', 'A'
      union all select 'P', 'D' union all select 'P', 'M' union all select 'P', 'A') c
where if(c.tipodata = 'F', x.dtfatura, x.dtpedido) is not null
group by c.tipodata, c.periodo, data, x.est, x.codprod
on duplicate key update resumovendas.qt = resumovendas.qt + values(qt),
    resumovendas.vlliq = resumovendas.vlliq + values(vlliq), resumovendas.nqt = resumovendas.nqt + values(nqt),
    resumovendas.nvl = resumovendas.nvl + values(nvl), resumovendas.linhas = resumovendas.linhas + values(linhas);

create or replace trigger tg_pedidoitens_resumo_upd after update on pedidoitens for each row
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

-- An order's lines follow its dates and its place in the statistics; an order
-- written after its lines brings them in, and one deleted before them takes
-- them out.
create or replace trigger tg_pedido_resumo_ins after insert on pedido for each row
insert into resumovendas (tipodata, periodo, data, Estatistica, codprod, qt, vlliq, nqt, nvl, linhas)
select c.tipodata, c.periodo,
       case c.periodo when 'D' then if(c.tipodata = 'F', x.dtfatura, x.dtpedido)
           when 'M' then if(c.tipodata = 'F', x.dtfatura, x.dtpedido)
                         - interval (dayofmonth(if(c.tipodata = 'F', x.dtfatura, x.dtpedido)) - 1) day
           else if(c.tipodata = 'F', x.dtfatura, x.dtpedido)
                - interval (dayofyear(if(c.tipodata = 'F', x.dtfatura, x.dtpedido)) - 1) day end data,
       x.est, x.codprod, ifnull(sum(x.qt), 0), ifnull(sum(x.vlliq), 0), sum(x.nqt), sum(x.nvl), sum(x.sinal)
from (select NEW.dtfatura dtfatura, NEW.dtpedido dtpedido, if(NEW.Estatistica = 'S', 'S', 'N') est, i.codprod,
             cast(i.qt as decimal(20, 6)) qt, cast(i.vlliq as decimal(20, 6)) vlliq,
             i.qt is not null nqt, i.vlliq is not null nvl, 1 sinal
      from pedidoitens i
      where i.numped = NEW.numped and i.codprod is not null) x
join (select 'F' tipodata, 'D' periodo union all select 'F', 'M' union all select 'F', 'A'
      union all select 'P', 'D' union all select 'P', 'M' union all select 'P', 'A') c
where if(c.tipodata = 'F', x.dtfatura, x.dtpedido) is not null
group by c.tipodata, c.periodo, data, x.est, x.codprod
on duplicate key update resumovendas.qt = resumovendas.qt + values(qt),
    resumovendas.vlliq = resumovendas.vlliq + values(vlliq), resumovendas.nqt = resumovendas.nqt + values(nqt),
    resumovendas.nvl = resumovendas.nvl + values(nvl), resumovendas.linhas = resumovendas.linhas + values(linhas);

create or replace trigger tg_pedido_resumo_del after delete on pedido for each row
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
      where i.numped = OLD.numped and i.codprod is not null) x
join (select 'F' tipodata, 'D' periodo union all select 'F', 'M' union all select 'F', 'A'
      union all select 'P', 'D' union all select 'P', 'M' union all select 'P', 'A') c
where if(c.tipodata = 'F', x.dtfatura, x.dtpedido) is not null
group by c.tipodata, c.periodo, data, x.est, x.codprod
on duplicate key update resumovendas.qt = resumovendas.qt + values(qt),
    resumovendas.vlliq = resumovendas.vlliq + values(vlliq), resumovendas.nqt = resumovendas.nqt + values(nqt),
    resumovendas.nvl = resumovendas.nvl + values(nvl), resumovendas.linhas = resumovendas.linhas + values(linhas);

create or replace trigger tg_pedido_resumo_upd after update on pedido for each row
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

-- The totals of the orders already written, one kind of row at a time, each
-- in the order of the table's key. Emptied first, so that filling again after
-- the rows were written with the triggers away starts from nothing.
truncate table resumovendas;

insert into resumovendas (tipodata, periodo, data, Estatistica, codprod, qt, vlliq, nqt, nvl, linhas)
select 'F', 'D', p.dtfatura, if(p.Estatistica = 'S', 'S', 'N') est, i.codprod,
       ifnull(sum(cast(i.qt as decimal(20, 6))), 0), ifnull(sum(cast(i.vlliq as decimal(20, 6))), 0), count(i.qt), count(i.vlliq), count(*)
from pedido p join pedidoitens i on i.numped = p.numped
where p.dtfatura is not null and i.codprod is not null
group by p.dtfatura, est, i.codprod
order by p.dtfatura, est, i.codprod;

insert into resumovendas (tipodata, periodo, data, Estatistica, codprod, qt, vlliq, nqt, nvl, linhas)
select 'P', 'D', p.dtpedido, if(p.Estatistica = 'S', 'S', 'N') est, i.codprod,
       ifnull(sum(cast(i.qt as decimal(20, 6))), 0), ifnull(sum(cast(i.vlliq as decimal(20, 6))), 0), count(i.qt), count(i.vlliq), count(*)
from pedido p join pedidoitens i on i.numped = p.numped
where p.dtpedido is not null and i.codprod is not null
group by p.dtpedido, est, i.codprod
order by p.dtpedido, est, i.codprod;

insert into resumovendas (tipodata, periodo, data, Estatistica, codprod, qt, vlliq, nqt, nvl, linhas)
select d.tipodata, 'M', d.data - interval (dayofmonth(d.data) - 1) day mes, d.Estatistica, d.codprod,
       sum(d.qt), sum(d.vlliq), sum(d.nqt), sum(d.nvl), sum(d.linhas)
from resumovendas d
where d.periodo = 'D'
group by d.tipodata, mes, d.Estatistica, d.codprod
order by d.tipodata, mes, d.Estatistica, d.codprod;

insert into resumovendas (tipodata, periodo, data, Estatistica, codprod, qt, vlliq, nqt, nvl, linhas)
select m.tipodata, 'A', m.data - interval (dayofyear(m.data) - 1) day ano, m.Estatistica, m.codprod,
       sum(m.qt), sum(m.vlliq), sum(m.nqt), sum(m.nvl), sum(m.linhas)
from resumovendas m
where m.periodo = 'M'
group by m.tipodata, ano, m.Estatistica, m.codprod
order by m.tipodata, ano, m.Estatistica, m.codprod;
