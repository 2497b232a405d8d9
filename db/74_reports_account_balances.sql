-- The statement of every management account sums what each kind of movement
-- moved before its period and in it. Read from the titles, the balance before
-- the period walked every receipt and payment the shop ever had (2 million
-- titles after three years). It reads these totals instead: per day, kind of
-- movement and account, what the receipts and payments of that day moved.
--
-- The kinds are those of the statement: a receipt (a settlement date and an
-- account) under its employee when the employee is registered ('RF'), else
-- under its customer when the customer is registered ('RC'); a payment (a
-- payment date) under its supplier ('PF'), else its employee ('PU'), else its
-- customer ('PC'), each when registered. A movement whose party is in no
-- register is in no kind. A receipt counts only while its account exists: the
-- reader joins the accounts, so the totals keep every account's receipts. A
-- payment with no account is kept under account 0; the statement of every
-- account does not look at a payment's account.
--
-- The totals are exact (decimal sums of the values, an empty value as 0) and
-- kept so in the same statement as every write of a title, and of a customer,
-- employee or supplier, which moves its titles from one kind to another when
-- it enters or leaves its register or changes its code. Each server adds to
-- rows of its own (servidor, as in change 73) and the reader sums them.
create table if not exists saldocontas (
    parte char(2) not null,
    data date not null,
    codconta int not null,
    servidor int unsigned not null default (@@server_id),
    valor decimal(20, 6) not null default 0,
    primary key (parte, data, codconta, servidor)
) engine = InnoDB;

delimiter //

-- A title's own write: what it was taken away, what it is added, each under
-- the kind its parties' registers give it at that moment. Only a change of a
-- column the totals read moves them.
create or replace trigger tg_contasreceber_saldo_ins after insert on contasreceber for each row
if NEW.dtquitacao is not null and NEW.codconta is not null then
insert into saldocontas (parte, data, codconta, valor)
select k.parte, NEW.dtquitacao, NEW.codconta, ifnull(cast(NEW.vlliq as decimal(20, 6)), 0)
from (select case when exists (select 1 from cadfunc fu where fu.codfunc = NEW.codfunc) then 'RF'
                  when exists (select 1 from cadcliente c where c.codcli = NEW.codcli) then 'RC' end parte) k
where k.parte is not null
on duplicate key update saldocontas.valor = saldocontas.valor + values(valor);
end if//

create or replace trigger tg_contasreceber_saldo_del after delete on contasreceber for each row
if OLD.dtquitacao is not null and OLD.codconta is not null then
insert into saldocontas (parte, data, codconta, valor)
select k.parte, OLD.dtquitacao, OLD.codconta, -ifnull(cast(OLD.vlliq as decimal(20, 6)), 0)
from (select case when exists (select 1 from cadfunc fu where fu.codfunc = OLD.codfunc) then 'RF'
                  when exists (select 1 from cadcliente c where c.codcli = OLD.codcli) then 'RC' end parte) k
where k.parte is not null
on duplicate key update saldocontas.valor = saldocontas.valor + values(valor);
end if//

create or replace trigger tg_contasreceber_saldo_upd after update on contasreceber for each row
if not (OLD.dtquitacao <=> NEW.dtquitacao and OLD.codconta <=> NEW.codconta and OLD.vlliq <=> NEW.vlliq
        and OLD.codfunc <=> NEW.codfunc and OLD.codcli <=> NEW.codcli)
   and (OLD.dtquitacao is not null and OLD.codconta is not null
        or NEW.dtquitacao is not null and NEW.codconta is not null) then
insert into saldocontas (parte, data, codconta, valor)
select k.parte, k.data, k.codconta, k.valor
from (select case when exists (select 1 from cadfunc fu where fu.codfunc = OLD.codfunc) then 'RF'
                  when exists (select 1 from cadcliente c where c.codcli = OLD.codcli) then 'RC' end parte,
             OLD.dtquitacao data, OLD.codconta codconta, -ifnull(cast(OLD.vlliq as decimal(20, 6)), 0) valor
      from dual
      where OLD.dtquitacao is not null and OLD.codconta is not null
      union all
      select case when exists (select 1 from cadfunc fu where fu.codfunc = NEW.codfunc) then 'RF'
                  when exists (select 1 from cadcliente c where c.codcli = NEW.codcli) then 'RC' end,
             NEW.dtquitacao, NEW.codconta, ifnull(cast(NEW.vlliq as decimal(20, 6)), 0)
      from dual
      where NEW.dtquitacao is not null and NEW.codconta is not null) k
where k.parte is not null
on duplicate key update saldocontas.valor = saldocontas.valor + values(valor);
end if//

create or replace trigger tg_contaspagar_saldo_ins after insert on contaspagar for each row
if NEW.dtpagamento is not null then
insert into saldocontas (parte, data, codconta, valor)
select k.parte, NEW.dtpagamento, ifnull(NEW.codconta, 0), ifnull(cast(NEW.vlpago as decimal(20, 6)), 0)
from (select case when exists (select 1 from cadfornec f where f.codfornec = NEW.codfornec) then 'PF'
                  when exists (select 1 from cadfunc fu where fu.codfunc = NEW.codfunc) then 'PU'
                  when exists (select 1 from cadcliente c where c.codcli = NEW.codcli) then 'PC' end parte) k
where k.parte is not null
on duplicate key update saldocontas.valor = saldocontas.valor + values(valor);
end if//

create or replace trigger tg_contaspagar_saldo_del after delete on contaspagar for each row
if OLD.dtpagamento is not null then
insert into saldocontas (parte, data, codconta, valor)
select k.parte, OLD.dtpagamento, ifnull(OLD.codconta, 0), -ifnull(cast(OLD.vlpago as decimal(20, 6)), 0)
from (select case when exists (select 1 from cadfornec f where f.codfornec = OLD.codfornec) then 'PF'
                  when exists (select 1 from cadfunc fu where fu.codfunc = OLD.codfunc) then 'PU'
                  when exists (select 1 from cadcliente c where c.codcli = OLD.codcli) then 'PC' end parte) k
where k.parte is not null
on duplicate key update saldocontas.valor = saldocontas.valor + values(valor);
end if//

create or replace trigger tg_contaspagar_saldo_upd after update on contaspagar for each row
if not (OLD.dtpagamento <=> NEW.dtpagamento and OLD.codconta <=> NEW.codconta and OLD.vlpago <=> NEW.vlpago
        and OLD.codfornec <=> NEW.codfornec and OLD.codfunc <=> NEW.codfunc and OLD.codcli <=> NEW.codcli)
   and (OLD.dtpagamento is not null or NEW.dtpagamento is not null) then
insert into saldocontas (parte, data, codconta, valor)
select k.parte, k.data, k.codconta, k.valor
from (select case when exists (select 1 from cadfornec f where f.codfornec = OLD.codfornec) then 'PF'
                  when exists (select 1 from cadfunc fu where fu.codfunc = OLD.codfunc) then 'PU'
                  when exists (select 1 from cadcliente c where c.codcli = OLD.codcli) then 'PC' end parte,
             OLD.dtpagamento data, ifnull(OLD.codconta, 0) codconta,
             -ifnull(cast(OLD.vlpago as decimal(20, 6)), 0) valor
      from dual
      where OLD.dtpagamento is not null
      union all
      select case when exists (select 1 from cadfornec f where f.codfornec = NEW.codfornec) then 'PF'
                  when exists (select 1 from cadfunc fu where fu.codfunc = NEW.codfunc) then 'PU'
                  when exists (select 1 from cadcliente c where c.codcli = NEW.codcli) then 'PC' end,
             NEW.dtpagamento, ifnull(NEW.codconta, 0), ifnull(cast(NEW.vlpago as decimal(20, 6)), 0)
      from dual
      where NEW.dtpagamento is not null) k
where k.parte is not null
on duplicate key update saldocontas.valor = saldocontas.valor + values(valor);
end if//

-- A party entering its register (sentido 1) or leaving it (-1) moves its
-- titles between kinds; a change of code is the old code leaving and the new
-- one entering. The register's own row is already written or already gone,
-- so each statement says what the titles leave and what they join:
-- an employee's receipts between 'RF' and their customer's 'RC', and their
-- payments no registered supplier has between 'PU' and their customer's 'PC';
-- a customer's receipts of no registered employee in or out of 'RC', and
-- payments of no registered supplier or employee in or out of 'PC'; a
-- supplier's payments between 'PF' and the 'PU' of their registered employee,
-- else the 'PC' of their registered customer.
-- Each trigger carries its statements whole rather than calling a shared
-- procedure: a copy of the schema that takes the tables and their triggers
-- (the test databases are made so) keeps the totals without the routines.

create or replace trigger tg_cadfunc_saldo_ins after insert on cadfunc for each row
begin
insert into saldocontas (parte, data, codconta, valor)
select x.parte, r.dtquitacao, r.codconta, sum(m.sentido * x.peso * ifnull(cast(r.vlliq as decimal(20, 6)), 0))
from (select NEW.codfunc codigo, 1 sentido) m
straight_join contasreceber r force index (ix_contasreceber_funcionario_conta) on r.codfunc = m.codigo
left join cadcliente c on c.codcli = r.codcli
join (select 'RF' parte, 1 peso union all select 'RC', -1) x on x.parte = 'RF' or c.codcli is not null
where r.dtquitacao is not null and r.codconta is not null
group by x.parte, r.dtquitacao, r.codconta
on duplicate key update saldocontas.valor = saldocontas.valor + values(valor);
insert into saldocontas (parte, data, codconta, valor)
select x.parte, p.dtpagamento, ifnull(p.codconta, 0), sum(m.sentido * x.peso * ifnull(cast(p.vlpago as decimal(20, 6)), 0))
from (select NEW.codfunc codigo, 1 sentido) m
straight_join contaspagar p force index (ix_contaspagar_codfunc) on p.codfunc = m.codigo
left join cadfornec f on f.codfornec = p.codfornec
left join cadcliente c on c.codcli = p.codcli
join (select 'PU' parte, 1 peso union all select 'PC', -1) x on x.parte = 'PU' or c.codcli is not null
where p.dtpagamento is not null and f.codfornec is null
group by x.parte, p.dtpagamento, ifnull(p.codconta, 0)
on duplicate key update saldocontas.valor = saldocontas.valor + values(valor);
end//
create or replace trigger tg_cadfunc_saldo_del after delete on cadfunc for each row
begin
insert into saldocontas (parte, data, codconta, valor)
select x.parte, r.dtquitacao, r.codconta, sum(m.sentido * x.peso * ifnull(cast(r.vlliq as decimal(20, 6)), 0))
from (select OLD.codfunc codigo, -1 sentido) m
straight_join contasreceber r force index (ix_contasreceber_funcionario_conta) on r.codfunc = m.codigo
left join cadcliente c on c.codcli = r.codcli
join (select 'RF' parte, 1 peso union all select 'RC', -1) x on x.parte = 'RF' or c.codcli is not null
where r.dtquitacao is not null and r.codconta is not null
group by x.parte, r.dtquitacao, r.codconta
on duplicate key update saldocontas.valor = saldocontas.valor + values(valor);
insert into saldocontas (parte, data, codconta, valor)
select x.parte, p.dtpagamento, ifnull(p.codconta, 0), sum(m.sentido * x.peso * ifnull(cast(p.vlpago as decimal(20, 6)), 0))
from (select OLD.codfunc codigo, -1 sentido) m
straight_join contaspagar p force index (ix_contaspagar_codfunc) on p.codfunc = m.codigo
left join cadfornec f on f.codfornec = p.codfornec
left join cadcliente c on c.codcli = p.codcli
join (select 'PU' parte, 1 peso union all select 'PC', -1) x on x.parte = 'PU' or c.codcli is not null
where p.dtpagamento is not null and f.codfornec is null
group by x.parte, p.dtpagamento, ifnull(p.codconta, 0)
on duplicate key update saldocontas.valor = saldocontas.valor + values(valor);
end//
create or replace trigger tg_cadfunc_saldo_upd after update on cadfunc for each row
if not (OLD.codfunc <=> NEW.codfunc) then
insert into saldocontas (parte, data, codconta, valor)
select x.parte, r.dtquitacao, r.codconta, sum(m.sentido * x.peso * ifnull(cast(r.vlliq as decimal(20, 6)), 0))
from (select OLD.codfunc codigo, -1 sentido union all select NEW.codfunc, 1) m
straight_join contasreceber r force index (ix_contasreceber_funcionario_conta) on r.codfunc = m.codigo
left join cadcliente c on c.codcli = r.codcli
join (select 'RF' parte, 1 peso union all select 'RC', -1) x on x.parte = 'RF' or c.codcli is not null
where r.dtquitacao is not null and r.codconta is not null
group by x.parte, r.dtquitacao, r.codconta
on duplicate key update saldocontas.valor = saldocontas.valor + values(valor);
insert into saldocontas (parte, data, codconta, valor)
select x.parte, p.dtpagamento, ifnull(p.codconta, 0), sum(m.sentido * x.peso * ifnull(cast(p.vlpago as decimal(20, 6)), 0))
from (select OLD.codfunc codigo, -1 sentido union all select NEW.codfunc, 1) m
straight_join contaspagar p force index (ix_contaspagar_codfunc) on p.codfunc = m.codigo
left join cadfornec f on f.codfornec = p.codfornec
left join cadcliente c on c.codcli = p.codcli
join (select 'PU' parte, 1 peso union all select 'PC', -1) x on x.parte = 'PU' or c.codcli is not null
where p.dtpagamento is not null and f.codfornec is null
group by x.parte, p.dtpagamento, ifnull(p.codconta, 0)
on duplicate key update saldocontas.valor = saldocontas.valor + values(valor);
end if//

create or replace trigger tg_cadcliente_saldo_ins after insert on cadcliente for each row
begin
insert into saldocontas (parte, data, codconta, valor)
select 'RC', r.dtquitacao, r.codconta, sum(m.sentido * ifnull(cast(r.vlliq as decimal(20, 6)), 0))
from (select NEW.codcli codigo, 1 sentido) m
straight_join contasreceber r force index (ix_contasreceber_saldo) on r.codcli = m.codigo
left join cadfunc fu on fu.codfunc = r.codfunc
where r.dtquitacao is not null and r.codconta is not null and fu.codfunc is null
group by r.dtquitacao, r.codconta
on duplicate key update saldocontas.valor = saldocontas.valor + values(valor);
insert into saldocontas (parte, data, codconta, valor)
select 'PC', p.dtpagamento, ifnull(p.codconta, 0), sum(m.sentido * ifnull(cast(p.vlpago as decimal(20, 6)), 0))
from (select NEW.codcli codigo, 1 sentido) m
straight_join contaspagar p force index (ix_contaspagar_codcli) on p.codcli = m.codigo
left join cadfornec f on f.codfornec = p.codfornec
left join cadfunc fu on fu.codfunc = p.codfunc
where p.dtpagamento is not null and f.codfornec is null and fu.codfunc is null
group by p.dtpagamento, ifnull(p.codconta, 0)
on duplicate key update saldocontas.valor = saldocontas.valor + values(valor);
end//
create or replace trigger tg_cadcliente_saldo_del after delete on cadcliente for each row
begin
insert into saldocontas (parte, data, codconta, valor)
select 'RC', r.dtquitacao, r.codconta, sum(m.sentido * ifnull(cast(r.vlliq as decimal(20, 6)), 0))
from (select OLD.codcli codigo, -1 sentido) m
straight_join contasreceber r force index (ix_contasreceber_saldo) on r.codcli = m.codigo
left join cadfunc fu on fu.codfunc = r.codfunc
where r.dtquitacao is not null and r.codconta is not null and fu.codfunc is null
group by r.dtquitacao, r.codconta
on duplicate key update saldocontas.valor = saldocontas.valor + values(valor);
insert into saldocontas (parte, data, codconta, valor)
select 'PC', p.dtpagamento, ifnull(p.codconta, 0), sum(m.sentido * ifnull(cast(p.vlpago as decimal(20, 6)), 0))
from (select OLD.codcli codigo, -1 sentido) m
straight_join contaspagar p force index (ix_contaspagar_codcli) on p.codcli = m.codigo
left join cadfornec f on f.codfornec = p.codfornec
left join cadfunc fu on fu.codfunc = p.codfunc
where p.dtpagamento is not null and f.codfornec is null and fu.codfunc is null
group by p.dtpagamento, ifnull(p.codconta, 0)
on duplicate key update saldocontas.valor = saldocontas.valor + values(valor);
end//
create or replace trigger tg_cadcliente_saldo_upd after update on cadcliente for each row
if not (OLD.codcli <=> NEW.codcli) then
insert into saldocontas (parte, data, codconta, valor)
select 'RC', r.dtquitacao, r.codconta, sum(m.sentido * ifnull(cast(r.vlliq as decimal(20, 6)), 0))
from (select OLD.codcli codigo, -1 sentido union all select NEW.codcli, 1) m
straight_join contasreceber r force index (ix_contasreceber_saldo) on r.codcli = m.codigo
left join cadfunc fu on fu.codfunc = r.codfunc
where r.dtquitacao is not null and r.codconta is not null and fu.codfunc is null
group by r.dtquitacao, r.codconta
on duplicate key update saldocontas.valor = saldocontas.valor + values(valor);
insert into saldocontas (parte, data, codconta, valor)
select 'PC', p.dtpagamento, ifnull(p.codconta, 0), sum(m.sentido * ifnull(cast(p.vlpago as decimal(20, 6)), 0))
from (select OLD.codcli codigo, -1 sentido union all select NEW.codcli, 1) m
straight_join contaspagar p force index (ix_contaspagar_codcli) on p.codcli = m.codigo
left join cadfornec f on f.codfornec = p.codfornec
left join cadfunc fu on fu.codfunc = p.codfunc
where p.dtpagamento is not null and f.codfornec is null and fu.codfunc is null
group by p.dtpagamento, ifnull(p.codconta, 0)
on duplicate key update saldocontas.valor = saldocontas.valor + values(valor);
end if//

create or replace trigger tg_cadfornec_saldo_ins after insert on cadfornec for each row
begin
insert into saldocontas (parte, data, codconta, valor)
select x.parte, p.dtpagamento, ifnull(p.codconta, 0), sum(m.sentido * x.peso * ifnull(cast(p.vlpago as decimal(20, 6)), 0))
from (select NEW.codfornec codigo, 1 sentido) m
straight_join contaspagar p force index (ix_contaspagar_codfornec) on p.codfornec = m.codigo
left join cadfunc fu on fu.codfunc = p.codfunc
left join cadcliente c on c.codcli = p.codcli
join (select 'PF' parte, 1 peso union all select 'PU', -1 union all select 'PC', -1) x
    on x.parte = 'PF' or (x.parte = 'PU' and fu.codfunc is not null)
    or (x.parte = 'PC' and fu.codfunc is null and c.codcli is not null)
where p.dtpagamento is not null
group by x.parte, p.dtpagamento, ifnull(p.codconta, 0)
on duplicate key update saldocontas.valor = saldocontas.valor + values(valor);
end//
create or replace trigger tg_cadfornec_saldo_del after delete on cadfornec for each row
begin
insert into saldocontas (parte, data, codconta, valor)
select x.parte, p.dtpagamento, ifnull(p.codconta, 0), sum(m.sentido * x.peso * ifnull(cast(p.vlpago as decimal(20, 6)), 0))
from (select OLD.codfornec codigo, -1 sentido) m
straight_join contaspagar p force index (ix_contaspagar_codfornec) on p.codfornec = m.codigo
left join cadfunc fu on fu.codfunc = p.codfunc
left join cadcliente c on c.codcli = p.codcli
join (select 'PF' parte, 1 peso union all select 'PU', -1 union all select 'PC', -1) x
    on x.parte = 'PF' or (x.parte = 'PU' and fu.codfunc is not null)
    or (x.parte = 'PC' and fu.codfunc is null and c.codcli is not null)
where p.dtpagamento is not null
group by x.parte, p.dtpagamento, ifnull(p.codconta, 0)
on duplicate key update saldocontas.valor = saldocontas.valor + values(valor);
end//
create or replace trigger tg_cadfornec_saldo_upd after update on cadfornec for each row
if not (OLD.codfornec <=> NEW.codfornec) then
insert into saldocontas (parte, data, codconta, valor)
select x.parte, p.dtpagamento, ifnull(p.codconta, 0), sum(m.sentido * x.peso * ifnull(cast(p.vlpago as decimal(20, 6)), 0))
from (select OLD.codfornec codigo, -1 sentido union all select NEW.codfornec, 1) m
straight_join contaspagar p force index (ix_contaspagar_codfornec) on p.codfornec = m.codigo
left join cadfunc fu on fu.codfunc = p.codfunc
left join cadcliente c on c.codcli = p.codcli
join (select 'PF' parte, 1 peso union all select 'PU', -1 union all select 'PC', -1) x
    on x.parte = 'PF' or (x.parte = 'PU' and fu.codfunc is not null)
    or (x.parte = 'PC' and fu.codfunc is null and c.codcli is not null)
where p.dtpagamento is not null
group by x.parte, p.dtpagamento, ifnull(p.codconta, 0)
on duplicate key update saldocontas.valor = saldocontas.valor + values(valor);
end if//

delimiter ;

-- The totals of the titles already written, emptied first so that building
-- again after rows were written with the triggers away starts from nothing.
truncate table saldocontas;

insert into saldocontas (parte, data, codconta, valor)
select case when fu.codfunc is not null then 'RF' else 'RC' end parte, r.dtquitacao, r.codconta,
       sum(ifnull(cast(r.vlliq as decimal(20, 6)), 0))
from contasreceber r force index (ix_contasreceber_caixa)
left join cadfunc fu on fu.codfunc = r.codfunc
left join cadcliente c on c.codcli = r.codcli
where r.dtquitacao is not null and r.codconta is not null and (fu.codfunc is not null or c.codcli is not null)
group by parte, r.dtquitacao, r.codconta;

insert into saldocontas (parte, data, codconta, valor)
select case when f.codfornec is not null then 'PF' when fu.codfunc is not null then 'PU' else 'PC' end parte,
       p.dtpagamento, ifnull(p.codconta, 0), sum(ifnull(cast(p.vlpago as decimal(20, 6)), 0))
from contaspagar p force index (ix_contaspagar_pagamento_conta)
left join cadfornec f on f.codfornec = p.codfornec
left join cadfunc fu on fu.codfunc = p.codfunc
left join cadcliente c on c.codcli = p.codcli
where p.dtpagamento is not null and (f.codfornec is not null or fu.codfunc is not null or c.codcli is not null)
group by parte, p.dtpagamento, ifnull(p.codconta, 0);
