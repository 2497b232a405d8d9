-- The products whose snapshot figures (stock, fiscal stock, cost price,
-- accounting cost) or resale mark changed since the day's snapshot last read
-- them, kept as they change: the snapshot compares only these with their rows
-- still holding, not every product. A product's row is marked again when it
-- changes while a snapshot reads it (tomado 'S' back to 'N'), so the next
-- snapshot reads it again; the snapshot deletes only the rows it marked.
create table if not exists estoquealterado (
    codprod int not null,
    tomado char(1) not null default 'N',
    primary key (codprod)
) engine=InnoDB;
-- Every product once, so that the first snapshot after this change compares
-- them all, as every snapshot did before.
insert ignore into estoquealterado (codprod) select codprod from cadprod;
delimiter //
create or replace trigger tg_cadprod_estoquealterado_ins after insert on cadprod for each row
insert into estoquealterado (codprod) values (NEW.codprod) on duplicate key update tomado = 'N'//
create or replace trigger tg_cadprod_estoquealterado_upd after update on cadprod for each row
if not (OLD.codprod <=> NEW.codprod and OLD.qtestoque <=> NEW.qtestoque and OLD.quota <=> NEW.quota
        and OLD.pcusto <=> NEW.pcusto and OLD.custocont <=> NEW.custocont and OLD.revenda <=> NEW.revenda) then
insert into estoquealterado (codprod) values (NEW.codprod) on duplicate key update tomado = 'N';
end if//
delimiter ;

-- The holder log's check of its registers: the same checks and messages as
-- change 89's, a code with no value (null) now settled before any register
-- is read. "null <> 0 and not exists (...)" still ran its look-up, so each
-- holder row paid a look-up in every register whose column it leaves empty
-- (four of five for an employee's row); the cash closing writes a row per
-- title of the day in one statement.
delimiter //
create or replace trigger tg_portador_cadastros_ins before insert on portador for each row
if ifnull(NEW.CodFunc, 0) <> 0 and not exists (select 1 from cadfunc r where r.codfunc = NEW.CodFunc) then
    begin
        declare m varchar(200) default concat('Sem cadastro: portador.CodFunc = ', NEW.CodFunc, ' (funcionários)');
        signal sqlstate '45000' set message_text = m;
    end;
elseif ifnull(NEW.CodCli, 0) <> 0 and not exists (select 1 from cadcliente r where r.codcli = NEW.CodCli) then
    begin
        declare m varchar(200) default concat('Sem cadastro: portador.CodCli = ', NEW.CodCli, ' (clientes)');
        signal sqlstate '45000' set message_text = m;
    end;
elseif ifnull(NEW.CodFornec, 0) <> 0 and not exists (select 1 from cadfornec r where r.codfornec = NEW.CodFornec) then
    begin
        declare m varchar(200) default concat('Sem cadastro: portador.CodFornec = ', NEW.CodFornec, ' (fornecedores)');
        signal sqlstate '45000' set message_text = m;
    end;
elseif ifnull(NEW.CodBanco, 0) <> 0 and not exists (select 1 from bancos r where r.codbanco = NEW.CodBanco)
       and not exists (select 1 from cadbanco r where r.codbanco = NEW.CodBanco) then
    begin
        declare m varchar(200) default concat('Sem cadastro: portador.CodBanco = ', NEW.CodBanco, ' (bancos)');
        signal sqlstate '45000' set message_text = m;
    end;
end if//
delimiter ;
