-- A title's update moves its totals (resumotitulos) only when its order,
-- customer, billing date or value change. The trigger of change 65 found that
-- out inside its statement: for every row updated, whatever changed, the
-- server prepared the union of the two sides, its derived tables and its
-- grouping, some 50 microseconds a row, before the condition left them empty.
-- Statements that update many titles and none of those columns (the cash
-- closing stamps every title of the day, the cheque and settlement moves)
-- paid it on every row. The condition now comes first, and the same
-- statement runs only when it holds, so the totals stay as exact as before.
delimiter //
create or replace trigger tg_contasreceber_resumo_upd after update on contasreceber for each row
if not (OLD.numped <=> NEW.numped and OLD.codcli <=> NEW.codcli
        and OLD.dtfaturamento <=> NEW.dtfaturamento and OLD.vlliq <=> NEW.vlliq) then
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
      union all
      select NEW.dtfaturamento, NEW.codcli, ifnull(cast(NEW.vlliq as decimal(20, 6)), 0), NEW.vlliq is not null, 1
      from pedido p
      where p.numped = NEW.numped and p.Estatistica = 'S'
        and NEW.dtfaturamento is not null and NEW.codcli is not null) x
join (select 'D' periodo union all select 'M' union all select 'A') c
group by c.periodo, data, x.codcli
on duplicate key update resumotitulos.vlliq = resumotitulos.vlliq + values(vlliq),
    resumotitulos.nvl = resumotitulos.nvl + values(nvl), resumotitulos.titulos = resumotitulos.titulos + values(titulos);
end if//
delimiter ;
