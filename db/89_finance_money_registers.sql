-- Money names only what exists. A row of a table a clerk's action books
-- money in (titles, payables, vouchers, credits, points spent, receipts,
-- movements and deposits of the shop's own accounts, bank statement lines,
-- cash withdrawals and replenishments, the holder log, received cheques in
-- their batches and payment lines, own cheque leaves, an order's payment
-- parts) is refused by the server when an account, a cash box or bank, a
-- cheque's bank, a supplier, a customer or an employee it names has no row
-- in its register. Money on a code nobody has is counted in no cash box's
-- day and drops out of every report that joins its register; held here, no
-- window, parameter or dialog is outside the rule.
--
-- "None" stays allowed, as each column means it:
--   - a party (customer, employee, salesperson, supplier): null or 0, as an
--     order names no customer or salesperson yet and the administrator's
--     holder-log rows name employee 0;
--   - an account, a cash box or bank: null only; 0 is a code like any other,
--     but for a payable's account, which an employee's expense may leave 0;
--   - a cash deposit's origin and destination: null or 0, as the deposit is
--     written at "Novo" before they are typed (its movements, not it, move
--     the money);
--   - a bank number (the `bancos` list): null or 0, and as text (a cheque's
--     numbanco) also empty or zeros; '001' names bank 1;
--   - the holder log's bank: a bank of the list (custody, deposit) or one of
--     the shop's own (a transfer of holder).
--
-- Checks, not foreign keys: a company's rows written before this change may
-- already name nothing (a code typed before its register row was deleted),
-- and they stay as they are, read and worked as before. An update is judged
-- only on the columns it changes, so settling or closing such a row is
-- still possible, and a row rewritten with the values it had is not judged
-- at all. Nothing here reads or rewrites the rows already stored. The
-- triggers run where the statement runs, on every node of a cluster alike.
--
-- The refusal reads "Sem cadastro: <table>.<column> = <value> (<register>)";
-- the program puts it in the
-- clerk's words (platform/valuerefusal.cpp). Each trigger carries its checks
-- whole (no shared routine), as the copies of the schema take the tables and
-- their triggers.

-- Cash box 1, which every company starts with, pays employees' purchases
-- in the shop and delivery trips' expenses: a company whose register lost
-- it gets it back. A database still being created (its starting rows to
-- come) is left alone.
insert into cadbanco (codbanco, banco, caixa)
select 1, 'CAIXA', 'S'
from dual
where exists (select 1 from cadbanco)
  and not exists (select 1 from cadbanco where codbanco = 1);

-- A register's row is deleted only while no money row names it; that read,
-- under a lock, goes through an index on each column it looks at, never a
-- walk of the holder log or the movements.
create index if not exists ix_portador_codcli on portador (CodCli);
create index if not exists ix_portador_codfornec on portador (CodFornec);
create index if not exists ix_portador_codbanco on portador (CodBanco);
create index if not exists ix_movcaixa_codconta on movcaixa (CodConta);
create index if not exists ix_depositodinheiro_origem on depositodinheiro (CodBancoOrig);
create index if not exists ix_depositodinheiro_destino on depositodinheiro (CodBancoDest);
create index if not exists ix_vale_codconta on vale (codconta);
create index if not exists ix_contaspagar_codcaixa on contaspagar (codcaixa);

delimiter //

create or replace trigger tg_contasreceber_cadastros_ins before insert on contasreceber for each row
begin
    declare m varchar(200) default
        case
        when NEW.codcli <> 0 and not exists (select 1 from cadcliente r where r.codcli = NEW.codcli)
        then concat('Sem cadastro: contasreceber.codcli = ', NEW.codcli, ' (clientes)')
        when NEW.codfunc <> 0 and not exists (select 1 from cadfunc r where r.codfunc = NEW.codfunc)
        then concat('Sem cadastro: contasreceber.codfunc = ', NEW.codfunc, ' (funcionários)')
        when NEW.CodVendedor <> 0 and not exists (select 1 from cadfunc r where r.codfunc = NEW.CodVendedor)
        then concat('Sem cadastro: contasreceber.CodVendedor = ', NEW.CodVendedor, ' (funcionários)')
        when NEW.codconta is not null and not exists (select 1 from cadcontagerencial r where r.codconta = NEW.codconta)
        then concat('Sem cadastro: contasreceber.codconta = ', NEW.codconta, ' (contas gerenciais)')
        when NEW.codbanco is not null and not exists (select 1 from cadbanco r where r.codbanco = NEW.codbanco)
        then concat('Sem cadastro: contasreceber.codbanco = ', NEW.codbanco, ' (caixas e bancos)')
        when NEW.codcaixa is not null and not exists (select 1 from cadbanco r where r.codbanco = NEW.codcaixa)
        then concat('Sem cadastro: contasreceber.codcaixa = ', NEW.codcaixa, ' (caixas e bancos)')
        when trim(NEW.numbanco) not regexp '^0*$'
           and not exists (select 1 from bancos r
                           where cast(r.codbanco as char) = trim(leading '0' from trim(NEW.numbanco)))
        then concat('Sem cadastro: contasreceber.numbanco = ', NEW.numbanco, ' (bancos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_contasreceber_cadastros_upd before update on contasreceber for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.codcli <=> OLD.codcli)
           and NEW.codcli <> 0 and not exists (select 1 from cadcliente r where r.codcli = NEW.codcli)
        then concat('Sem cadastro: contasreceber.codcli = ', NEW.codcli, ' (clientes)')
        when not (NEW.codfunc <=> OLD.codfunc)
           and NEW.codfunc <> 0 and not exists (select 1 from cadfunc r where r.codfunc = NEW.codfunc)
        then concat('Sem cadastro: contasreceber.codfunc = ', NEW.codfunc, ' (funcionários)')
        when not (NEW.CodVendedor <=> OLD.CodVendedor)
           and NEW.CodVendedor <> 0 and not exists (select 1 from cadfunc r where r.codfunc = NEW.CodVendedor)
        then concat('Sem cadastro: contasreceber.CodVendedor = ', NEW.CodVendedor, ' (funcionários)')
        when not (NEW.codconta <=> OLD.codconta)
           and NEW.codconta is not null and not exists (select 1 from cadcontagerencial r where r.codconta = NEW.codconta)
        then concat('Sem cadastro: contasreceber.codconta = ', NEW.codconta, ' (contas gerenciais)')
        when not (NEW.codbanco <=> OLD.codbanco)
           and NEW.codbanco is not null and not exists (select 1 from cadbanco r where r.codbanco = NEW.codbanco)
        then concat('Sem cadastro: contasreceber.codbanco = ', NEW.codbanco, ' (caixas e bancos)')
        when not (NEW.codcaixa <=> OLD.codcaixa)
           and NEW.codcaixa is not null and not exists (select 1 from cadbanco r where r.codbanco = NEW.codcaixa)
        then concat('Sem cadastro: contasreceber.codcaixa = ', NEW.codcaixa, ' (caixas e bancos)')
        when not (NEW.numbanco <=> OLD.numbanco)
           and trim(NEW.numbanco) not regexp '^0*$'
           and not exists (select 1 from bancos r
                           where cast(r.codbanco as char) = trim(leading '0' from trim(NEW.numbanco)))
        then concat('Sem cadastro: contasreceber.numbanco = ', NEW.numbanco, ' (bancos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_contaspagar_cadastros_ins before insert on contaspagar for each row
begin
    declare m varchar(200) default
        case
        when NEW.codfornec <> 0 and not exists (select 1 from cadfornec r where r.codfornec = NEW.codfornec)
        then concat('Sem cadastro: contaspagar.codfornec = ', NEW.codfornec, ' (fornecedores)')
        when NEW.codfunc <> 0 and not exists (select 1 from cadfunc r where r.codfunc = NEW.codfunc)
        then concat('Sem cadastro: contaspagar.codfunc = ', NEW.codfunc, ' (funcionários)')
        when NEW.codcli <> 0 and not exists (select 1 from cadcliente r where r.codcli = NEW.codcli)
        then concat('Sem cadastro: contaspagar.codcli = ', NEW.codcli, ' (clientes)')
        when NEW.codconta <> 0 and not exists (select 1 from cadcontagerencial r where r.codconta = NEW.codconta)
        then concat('Sem cadastro: contaspagar.codconta = ', NEW.codconta, ' (contas gerenciais)')
        when NEW.codbanco is not null and not exists (select 1 from cadbanco r where r.codbanco = NEW.codbanco)
        then concat('Sem cadastro: contaspagar.codbanco = ', NEW.codbanco, ' (caixas e bancos)')
        when NEW.codcaixa is not null and not exists (select 1 from cadbanco r where r.codbanco = NEW.codcaixa)
        then concat('Sem cadastro: contaspagar.codcaixa = ', NEW.codcaixa, ' (caixas e bancos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_contaspagar_cadastros_upd before update on contaspagar for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.codfornec <=> OLD.codfornec)
           and NEW.codfornec <> 0 and not exists (select 1 from cadfornec r where r.codfornec = NEW.codfornec)
        then concat('Sem cadastro: contaspagar.codfornec = ', NEW.codfornec, ' (fornecedores)')
        when not (NEW.codfunc <=> OLD.codfunc)
           and NEW.codfunc <> 0 and not exists (select 1 from cadfunc r where r.codfunc = NEW.codfunc)
        then concat('Sem cadastro: contaspagar.codfunc = ', NEW.codfunc, ' (funcionários)')
        when not (NEW.codcli <=> OLD.codcli)
           and NEW.codcli <> 0 and not exists (select 1 from cadcliente r where r.codcli = NEW.codcli)
        then concat('Sem cadastro: contaspagar.codcli = ', NEW.codcli, ' (clientes)')
        when not (NEW.codconta <=> OLD.codconta)
           and NEW.codconta <> 0 and not exists (select 1 from cadcontagerencial r where r.codconta = NEW.codconta)
        then concat('Sem cadastro: contaspagar.codconta = ', NEW.codconta, ' (contas gerenciais)')
        when not (NEW.codbanco <=> OLD.codbanco)
           and NEW.codbanco is not null and not exists (select 1 from cadbanco r where r.codbanco = NEW.codbanco)
        then concat('Sem cadastro: contaspagar.codbanco = ', NEW.codbanco, ' (caixas e bancos)')
        when not (NEW.codcaixa <=> OLD.codcaixa)
           and NEW.codcaixa is not null and not exists (select 1 from cadbanco r where r.codbanco = NEW.codcaixa)
        then concat('Sem cadastro: contaspagar.codcaixa = ', NEW.codcaixa, ' (caixas e bancos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_vale_cadastros_ins before insert on vale for each row
begin
    declare m varchar(200) default
        case
        when NEW.codfunc <> 0 and not exists (select 1 from cadfunc r where r.codfunc = NEW.codfunc)
        then concat('Sem cadastro: vale.codfunc = ', NEW.codfunc, ' (funcionários)')
        when NEW.codconta is not null and not exists (select 1 from cadcontagerencial r where r.codconta = NEW.codconta)
        then concat('Sem cadastro: vale.codconta = ', NEW.codconta, ' (contas gerenciais)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_vale_cadastros_upd before update on vale for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.codfunc <=> OLD.codfunc)
           and NEW.codfunc <> 0 and not exists (select 1 from cadfunc r where r.codfunc = NEW.codfunc)
        then concat('Sem cadastro: vale.codfunc = ', NEW.codfunc, ' (funcionários)')
        when not (NEW.codconta <=> OLD.codconta)
           and NEW.codconta is not null and not exists (select 1 from cadcontagerencial r where r.codconta = NEW.codconta)
        then concat('Sem cadastro: vale.codconta = ', NEW.codconta, ' (contas gerenciais)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_credcli_cadastros_ins before insert on credcli for each row
begin
    declare m varchar(200) default
        case
        when NEW.codcli <> 0 and not exists (select 1 from cadcliente r where r.codcli = NEW.codcli)
        then concat('Sem cadastro: credcli.codcli = ', NEW.codcli, ' (clientes)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_credcli_cadastros_upd before update on credcli for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.codcli <=> OLD.codcli)
           and NEW.codcli <> 0 and not exists (select 1 from cadcliente r where r.codcli = NEW.codcli)
        then concat('Sem cadastro: credcli.codcli = ', NEW.codcli, ' (clientes)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_aprcred_cadastros_ins before insert on aprcred for each row
begin
    declare m varchar(200) default
        case
        when NEW.CodCli <> 0 and not exists (select 1 from cadcliente r where r.codcli = NEW.CodCli)
        then concat('Sem cadastro: aprcred.CodCli = ', NEW.CodCli, ' (clientes)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_aprcred_cadastros_upd before update on aprcred for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.CodCli <=> OLD.CodCli)
           and NEW.CodCli <> 0 and not exists (select 1 from cadcliente r where r.codcli = NEW.CodCli)
        then concat('Sem cadastro: aprcred.CodCli = ', NEW.CodCli, ' (clientes)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_recibo_cadastros_ins before insert on recibo for each row
begin
    declare m varchar(200) default
        case
        when NEW.codcliente <> 0 and not exists (select 1 from cadcliente r where r.codcli = NEW.codcliente)
        then concat('Sem cadastro: recibo.codcliente = ', NEW.codcliente, ' (clientes)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_recibo_cadastros_upd before update on recibo for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.codcliente <=> OLD.codcliente)
           and NEW.codcliente <> 0 and not exists (select 1 from cadcliente r where r.codcli = NEW.codcliente)
        then concat('Sem cadastro: recibo.codcliente = ', NEW.codcliente, ' (clientes)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_movcaixa_cadastros_ins before insert on movcaixa for each row
begin
    declare m varchar(200) default
        case
        when NEW.CodConta is not null and not exists (select 1 from cadcontagerencial r where r.codconta = NEW.CodConta)
        then concat('Sem cadastro: movcaixa.CodConta = ', NEW.CodConta, ' (contas gerenciais)')
        when NEW.CodBanco is not null and not exists (select 1 from cadbanco r where r.codbanco = NEW.CodBanco)
        then concat('Sem cadastro: movcaixa.CodBanco = ', NEW.CodBanco, ' (caixas e bancos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_movcaixa_cadastros_upd before update on movcaixa for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.CodConta <=> OLD.CodConta)
           and NEW.CodConta is not null and not exists (select 1 from cadcontagerencial r where r.codconta = NEW.CodConta)
        then concat('Sem cadastro: movcaixa.CodConta = ', NEW.CodConta, ' (contas gerenciais)')
        when not (NEW.CodBanco <=> OLD.CodBanco)
           and NEW.CodBanco is not null and not exists (select 1 from cadbanco r where r.codbanco = NEW.CodBanco)
        then concat('Sem cadastro: movcaixa.CodBanco = ', NEW.CodBanco, ' (caixas e bancos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_depositodinheiro_cadastros_ins before insert on depositodinheiro for each row
begin
    declare m varchar(200) default
        case
        when NEW.NumBanco <> 0 and not exists (select 1 from bancos r where r.codbanco = NEW.NumBanco)
        then concat('Sem cadastro: depositodinheiro.NumBanco = ', NEW.NumBanco, ' (bancos)')
        when NEW.CodBancoOrig <> 0 and not exists (select 1 from cadbanco r where r.codbanco = NEW.CodBancoOrig)
        then concat('Sem cadastro: depositodinheiro.CodBancoOrig = ', NEW.CodBancoOrig, ' (caixas e bancos)')
        when NEW.CodBancoDest <> 0 and not exists (select 1 from cadbanco r where r.codbanco = NEW.CodBancoDest)
        then concat('Sem cadastro: depositodinheiro.CodBancoDest = ', NEW.CodBancoDest, ' (caixas e bancos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_depositodinheiro_cadastros_upd before update on depositodinheiro for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.NumBanco <=> OLD.NumBanco)
           and NEW.NumBanco <> 0 and not exists (select 1 from bancos r where r.codbanco = NEW.NumBanco)
        then concat('Sem cadastro: depositodinheiro.NumBanco = ', NEW.NumBanco, ' (bancos)')
        when not (NEW.CodBancoOrig <=> OLD.CodBancoOrig)
           and NEW.CodBancoOrig <> 0 and not exists (select 1 from cadbanco r where r.codbanco = NEW.CodBancoOrig)
        then concat('Sem cadastro: depositodinheiro.CodBancoOrig = ', NEW.CodBancoOrig, ' (caixas e bancos)')
        when not (NEW.CodBancoDest <=> OLD.CodBancoDest)
           and NEW.CodBancoDest <> 0 and not exists (select 1 from cadbanco r where r.codbanco = NEW.CodBancoDest)
        then concat('Sem cadastro: depositodinheiro.CodBancoDest = ', NEW.CodBancoDest, ' (caixas e bancos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_extratobancario_cadastros_ins before insert on extratobancario for each row
begin
    declare m varchar(200) default
        case
        when NEW.CodBanco is not null and not exists (select 1 from cadbanco r where r.codbanco = NEW.CodBanco)
        then concat('Sem cadastro: extratobancario.CodBanco = ', NEW.CodBanco, ' (caixas e bancos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_extratobancario_cadastros_upd before update on extratobancario for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.CodBanco <=> OLD.CodBanco)
           and NEW.CodBanco is not null and not exists (select 1 from cadbanco r where r.codbanco = NEW.CodBanco)
        then concat('Sem cadastro: extratobancario.CodBanco = ', NEW.CodBanco, ' (caixas e bancos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_cadsangria_cadastros_ins before insert on cadsangria for each row
begin
    declare m varchar(200) default
        case
        when NEW.CodFuncDest <> 0 and not exists (select 1 from cadfunc r where r.codfunc = NEW.CodFuncDest)
        then concat('Sem cadastro: cadsangria.CodFuncDest = ', NEW.CodFuncDest, ' (funcionários)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_cadsangria_cadastros_upd before update on cadsangria for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.CodFuncDest <=> OLD.CodFuncDest)
           and NEW.CodFuncDest <> 0 and not exists (select 1 from cadfunc r where r.codfunc = NEW.CodFuncDest)
        then concat('Sem cadastro: cadsangria.CodFuncDest = ', NEW.CodFuncDest, ' (funcionários)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_cadabastecimento_cadastros_ins before insert on cadabastecimento for each row
begin
    declare m varchar(200) default
        case
        when NEW.CodFuncOrigem <> 0 and not exists (select 1 from cadfunc r where r.codfunc = NEW.CodFuncOrigem)
        then concat('Sem cadastro: cadabastecimento.CodFuncOrigem = ', NEW.CodFuncOrigem, ' (funcionários)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_cadabastecimento_cadastros_upd before update on cadabastecimento for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.CodFuncOrigem <=> OLD.CodFuncOrigem)
           and NEW.CodFuncOrigem <> 0 and not exists (select 1 from cadfunc r where r.codfunc = NEW.CodFuncOrigem)
        then concat('Sem cadastro: cadabastecimento.CodFuncOrigem = ', NEW.CodFuncOrigem, ' (funcionários)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_portador_cadastros_ins before insert on portador for each row
begin
    declare m varchar(200) default
        case
        when NEW.CodFunc <> 0 and not exists (select 1 from cadfunc r where r.codfunc = NEW.CodFunc)
        then concat('Sem cadastro: portador.CodFunc = ', NEW.CodFunc, ' (funcionários)')
        when NEW.CodCli <> 0 and not exists (select 1 from cadcliente r where r.codcli = NEW.CodCli)
        then concat('Sem cadastro: portador.CodCli = ', NEW.CodCli, ' (clientes)')
        when NEW.CodFornec <> 0 and not exists (select 1 from cadfornec r where r.codfornec = NEW.CodFornec)
        then concat('Sem cadastro: portador.CodFornec = ', NEW.CodFornec, ' (fornecedores)')
        when NEW.CodBanco <> 0 and not exists (select 1 from bancos r where r.codbanco = NEW.CodBanco)
           and not exists (select 1 from cadbanco r where r.codbanco = NEW.CodBanco)
        then concat('Sem cadastro: portador.CodBanco = ', NEW.CodBanco, ' (bancos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_portador_cadastros_upd before update on portador for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.CodFunc <=> OLD.CodFunc)
           and NEW.CodFunc <> 0 and not exists (select 1 from cadfunc r where r.codfunc = NEW.CodFunc)
        then concat('Sem cadastro: portador.CodFunc = ', NEW.CodFunc, ' (funcionários)')
        when not (NEW.CodCli <=> OLD.CodCli)
           and NEW.CodCli <> 0 and not exists (select 1 from cadcliente r where r.codcli = NEW.CodCli)
        then concat('Sem cadastro: portador.CodCli = ', NEW.CodCli, ' (clientes)')
        when not (NEW.CodFornec <=> OLD.CodFornec)
           and NEW.CodFornec <> 0 and not exists (select 1 from cadfornec r where r.codfornec = NEW.CodFornec)
        then concat('Sem cadastro: portador.CodFornec = ', NEW.CodFornec, ' (fornecedores)')
        when not (NEW.CodBanco <=> OLD.CodBanco)
           and NEW.CodBanco <> 0 and not exists (select 1 from bancos r where r.codbanco = NEW.CodBanco)
           and not exists (select 1 from cadbanco r where r.codbanco = NEW.CodBanco)
        then concat('Sem cadastro: portador.CodBanco = ', NEW.CodBanco, ' (bancos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_pagtitulo_cadastros_ins before insert on pagtitulo for each row
begin
    declare m varchar(200) default
        case
        when trim(NEW.numbanco) not regexp '^0*$'
           and not exists (select 1 from bancos r
                           where cast(r.codbanco as char) = trim(leading '0' from trim(NEW.numbanco)))
        then concat('Sem cadastro: pagtitulo.numbanco = ', NEW.numbanco, ' (bancos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_pagtitulo_cadastros_upd before update on pagtitulo for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.numbanco <=> OLD.numbanco)
           and trim(NEW.numbanco) not regexp '^0*$'
           and not exists (select 1 from bancos r
                           where cast(r.codbanco as char) = trim(leading '0' from trim(NEW.numbanco)))
        then concat('Sem cadastro: pagtitulo.numbanco = ', NEW.numbanco, ' (bancos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_custodia_cadastros_ins before insert on custodia for each row
begin
    declare m varchar(200) default
        case
        when NEW.NumBanco <> 0 and not exists (select 1 from bancos r where r.codbanco = NEW.NumBanco)
        then concat('Sem cadastro: custodia.NumBanco = ', NEW.NumBanco, ' (bancos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_custodia_cadastros_upd before update on custodia for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.NumBanco <=> OLD.NumBanco)
           and NEW.NumBanco <> 0 and not exists (select 1 from bancos r where r.codbanco = NEW.NumBanco)
        then concat('Sem cadastro: custodia.NumBanco = ', NEW.NumBanco, ' (bancos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_custodiaitens_cadastros_ins before insert on custodiaitens for each row
begin
    declare m varchar(200) default
        case
        when trim(NEW.NumBanco) not regexp '^0*$'
           and not exists (select 1 from bancos r
                           where cast(r.codbanco as char) = trim(leading '0' from trim(NEW.NumBanco)))
        then concat('Sem cadastro: custodiaitens.NumBanco = ', NEW.NumBanco, ' (bancos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_custodiaitens_cadastros_upd before update on custodiaitens for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.NumBanco <=> OLD.NumBanco)
           and trim(NEW.NumBanco) not regexp '^0*$'
           and not exists (select 1 from bancos r
                           where cast(r.codbanco as char) = trim(leading '0' from trim(NEW.NumBanco)))
        then concat('Sem cadastro: custodiaitens.NumBanco = ', NEW.NumBanco, ' (bancos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_deposito_cadastros_ins before insert on deposito for each row
begin
    declare m varchar(200) default
        case
        when NEW.NumBanco <> 0 and not exists (select 1 from bancos r where r.codbanco = NEW.NumBanco)
        then concat('Sem cadastro: deposito.NumBanco = ', NEW.NumBanco, ' (bancos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_deposito_cadastros_upd before update on deposito for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.NumBanco <=> OLD.NumBanco)
           and NEW.NumBanco <> 0 and not exists (select 1 from bancos r where r.codbanco = NEW.NumBanco)
        then concat('Sem cadastro: deposito.NumBanco = ', NEW.NumBanco, ' (bancos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_depositoitens_cadastros_ins before insert on depositoitens for each row
begin
    declare m varchar(200) default
        case
        when trim(NEW.NumBanco) not regexp '^0*$'
           and not exists (select 1 from bancos r
                           where cast(r.codbanco as char) = trim(leading '0' from trim(NEW.NumBanco)))
        then concat('Sem cadastro: depositoitens.NumBanco = ', NEW.NumBanco, ' (bancos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_depositoitens_cadastros_upd before update on depositoitens for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.NumBanco <=> OLD.NumBanco)
           and trim(NEW.NumBanco) not regexp '^0*$'
           and not exists (select 1 from bancos r
                           where cast(r.codbanco as char) = trim(leading '0' from trim(NEW.NumBanco)))
        then concat('Sem cadastro: depositoitens.NumBanco = ', NEW.NumBanco, ' (bancos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_cadchequeproprio_cadastros_ins before insert on cadchequeproprio for each row
begin
    declare m varchar(200) default
        case
        when NEW.CodBanco <> 0 and not exists (select 1 from bancos r where r.codbanco = NEW.CodBanco)
        then concat('Sem cadastro: cadchequeproprio.CodBanco = ', NEW.CodBanco, ' (bancos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_cadchequeproprio_cadastros_upd before update on cadchequeproprio for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.CodBanco <=> OLD.CodBanco)
           and NEW.CodBanco <> 0 and not exists (select 1 from bancos r where r.codbanco = NEW.CodBanco)
        then concat('Sem cadastro: cadchequeproprio.CodBanco = ', NEW.CodBanco, ' (bancos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_cadformapag_cadastros_ins before insert on cadformapag for each row
begin
    declare m varchar(200) default
        case
        when NEW.numbanco <> 0 and not exists (select 1 from bancos r where r.codbanco = NEW.numbanco)
        then concat('Sem cadastro: cadformapag.numbanco = ', NEW.numbanco, ' (bancos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_cadformapag_cadastros_upd before update on cadformapag for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.numbanco <=> OLD.numbanco)
           and NEW.numbanco <> 0 and not exists (select 1 from bancos r where r.codbanco = NEW.numbanco)
        then concat('Sem cadastro: cadformapag.numbanco = ', NEW.numbanco, ' (bancos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

delimiter ;
