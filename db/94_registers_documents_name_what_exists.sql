-- Documents name only what exists, as money does (db/89, db/92): the server
-- refuses an order, an order line, an invoice and its lines, a goods
-- receipt and its lines, a service order (an order of its own kind) and a
-- delivery load whose customer, salesperson, employee, supplier or product
-- has no row in its register; a receivable whose species, current or the
-- one it was created in, names no species; and the deletion of a register's
-- row that money or a document still names. A document on a code nobody has
-- drops out of every list, printout and total that joins its register; a
-- register row deleted under a title or an order leaves them naming nobody.
-- Held here, a statement typed at the server is refused as a window's is.
--
-- "None" stays allowed where its column means it, and only there:
--   - an order's customer and salesperson, a line's customer and
--     salesperson: null or 0 (a counter sale is typed with customer 0 until
--     it has one; an order or line with salesperson 0 has none; the sales
--     screen's way out fills it with the typing user's employee);
--   - a delivery load's employee: null or 0 (the loading commands refuse
--     such a load until it has one);
--   - an invoice's customer: null or 0, as a Serie D slip's header is
--     written at "Novo" with customer 0 until its first line names one;
--   - a receivable's species: null or 0, and as the text of the species it
--     was created in (a species code kept as text), also empty or zeros;
--   - a goods receipt's supplier, a product on any line: null only, as the
--     goods receipt's header written at "Novo" has none yet; 0 is a code
--     like any other.
--
-- As in db/89: checks, not foreign keys; rows stored before stay readable
-- and workable; an update is judged only on the columns it changes, so a
-- row rewritten with the values it had is not judged at all. Nothing here
-- reads or rewrites the rows already stored.
--
-- A register's row is refused deletion while any row of the money tables
-- (db/89, db/92) or of the documents above names it; 0 where 0 means none
-- is nobody's. The refusal reads "Em uso: <register> = <code> (<register's
-- name>; <the rows naming it>)", which the program puts in the clerk's
-- words (platform/valuerefusal.cpp); the windows that delete a register's
-- row say it first in their own words.

-- The deletion's reads go through an index on each column they look at.
create index if not exists ix_cadlote_codfunc on cadlote (CodFunc);
create index if not exists ix_cadsangria_codfuncdest on cadsangria (CodFuncDest);
create index if not exists ix_cadabastecimento_codfuncorigem on cadabastecimento (CodFuncOrigem);
create index if not exists ix_portador_codfunc on portador (CodFunc);
create index if not exists ix_cadformapag_codmoeda on cadformapag (codmoeda);

delimiter //

create or replace trigger tg_pedido_documento_ins before insert on pedido for each row
begin
    declare m varchar(200) default
        case
        when NEW.codcli <> 0 and not exists (select 1 from cadcliente r where r.codcli = NEW.codcli)
        then concat('Sem cadastro: pedido.codcli = ', NEW.codcli, ' (clientes)')
        when NEW.codfunc <> 0 and not exists (select 1 from cadfunc r where r.codfunc = NEW.codfunc)
        then concat('Sem cadastro: pedido.codfunc = ', NEW.codfunc, ' (funcionários)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_pedido_documento_upd before update on pedido for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.codcli <=> OLD.codcli)
           and NEW.codcli <> 0 and not exists (select 1 from cadcliente r where r.codcli = NEW.codcli)
        then concat('Sem cadastro: pedido.codcli = ', NEW.codcli, ' (clientes)')
        when not (NEW.codfunc <=> OLD.codfunc)
           and NEW.codfunc <> 0 and not exists (select 1 from cadfunc r where r.codfunc = NEW.codfunc)
        then concat('Sem cadastro: pedido.codfunc = ', NEW.codfunc, ' (funcionários)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_pedidoitens_documento_ins before insert on pedidoitens for each row
begin
    declare m varchar(200) default
        case
        when NEW.codcli <> 0 and not exists (select 1 from cadcliente r where r.codcli = NEW.codcli)
        then concat('Sem cadastro: pedidoitens.codcli = ', NEW.codcli, ' (clientes)')
        when NEW.codprod is not null and not exists (select 1 from cadprod r where r.codprod = NEW.codprod)
        then concat('Sem cadastro: pedidoitens.codprod = ', NEW.codprod, ' (produtos)')
        when NEW.codfunc <> 0 and not exists (select 1 from cadfunc r where r.codfunc = NEW.codfunc)
        then concat('Sem cadastro: pedidoitens.codfunc = ', NEW.codfunc, ' (funcionários)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_pedidoitens_documento_upd before update on pedidoitens for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.codcli <=> OLD.codcli)
           and NEW.codcli <> 0 and not exists (select 1 from cadcliente r where r.codcli = NEW.codcli)
        then concat('Sem cadastro: pedidoitens.codcli = ', NEW.codcli, ' (clientes)')
        when not (NEW.codprod <=> OLD.codprod)
           and NEW.codprod is not null and not exists (select 1 from cadprod r where r.codprod = NEW.codprod)
        then concat('Sem cadastro: pedidoitens.codprod = ', NEW.codprod, ' (produtos)')
        when not (NEW.codfunc <=> OLD.codfunc)
           and NEW.codfunc <> 0 and not exists (select 1 from cadfunc r where r.codfunc = NEW.codfunc)
        then concat('Sem cadastro: pedidoitens.codfunc = ', NEW.codfunc, ' (funcionários)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_nfsaidas_documento_ins before insert on nfsaidas for each row
begin
    declare m varchar(200) default
        case
        when NEW.codcli <> 0 and not exists (select 1 from cadcliente r where r.codcli = NEW.codcli)
        then concat('Sem cadastro: nfsaidas.codcli = ', NEW.codcli, ' (clientes)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_nfsaidas_documento_upd before update on nfsaidas for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.codcli <=> OLD.codcli)
           and NEW.codcli <> 0 and not exists (select 1 from cadcliente r where r.codcli = NEW.codcli)
        then concat('Sem cadastro: nfsaidas.codcli = ', NEW.codcli, ' (clientes)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_nfsaidasitens_documento_ins before insert on nfsaidasitens for each row
begin
    declare m varchar(200) default
        case
        when NEW.codprod is not null and not exists (select 1 from cadprod r where r.codprod = NEW.codprod)
        then concat('Sem cadastro: nfsaidasitens.codprod = ', NEW.codprod, ' (produtos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_nfsaidasitens_documento_upd before update on nfsaidasitens for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.codprod <=> OLD.codprod)
           and NEW.codprod is not null and not exists (select 1 from cadprod r where r.codprod = NEW.codprod)
        then concat('Sem cadastro: nfsaidasitens.codprod = ', NEW.codprod, ' (produtos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_nfentradas_documento_ins before insert on nfentradas for each row
begin
    declare m varchar(200) default
        case
        when NEW.codfornec is not null and not exists (select 1 from cadfornec r where r.codfornec = NEW.codfornec)
        then concat('Sem cadastro: nfentradas.codfornec = ', NEW.codfornec, ' (fornecedores)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_nfentradas_documento_upd before update on nfentradas for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.codfornec <=> OLD.codfornec)
           and NEW.codfornec is not null and not exists (select 1 from cadfornec r where r.codfornec = NEW.codfornec)
        then concat('Sem cadastro: nfentradas.codfornec = ', NEW.codfornec, ' (fornecedores)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_nfentradasitens_documento_ins before insert on nfentradasitens for each row
begin
    declare m varchar(200) default
        case
        when NEW.codprod is not null and not exists (select 1 from cadprod r where r.codprod = NEW.codprod)
        then concat('Sem cadastro: nfentradasitens.codprod = ', NEW.codprod, ' (produtos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_nfentradasitens_documento_upd before update on nfentradasitens for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.codprod <=> OLD.codprod)
           and NEW.codprod is not null and not exists (select 1 from cadprod r where r.codprod = NEW.codprod)
        then concat('Sem cadastro: nfentradasitens.codprod = ', NEW.codprod, ' (produtos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_cadlote_documento_ins before insert on cadlote for each row
begin
    declare m varchar(200) default
        case
        when NEW.CodFunc <> 0 and not exists (select 1 from cadfunc r where r.codfunc = NEW.CodFunc)
        then concat('Sem cadastro: cadlote.CodFunc = ', NEW.CodFunc, ' (funcionários)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_cadlote_documento_upd before update on cadlote for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.CodFunc <=> OLD.CodFunc)
           and NEW.CodFunc <> 0 and not exists (select 1 from cadfunc r where r.codfunc = NEW.CodFunc)
        then concat('Sem cadastro: cadlote.CodFunc = ', NEW.CodFunc, ' (funcionários)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_loteitens_documento_ins before insert on loteitens for each row
begin
    declare m varchar(200) default
        case
        when NEW.CodProd is not null and not exists (select 1 from cadprod r where r.codprod = NEW.CodProd)
        then concat('Sem cadastro: loteitens.CodProd = ', NEW.CodProd, ' (produtos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_loteitens_documento_upd before update on loteitens for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.CodProd <=> OLD.CodProd)
           and NEW.CodProd is not null and not exists (select 1 from cadprod r where r.codprod = NEW.CodProd)
        then concat('Sem cadastro: loteitens.CodProd = ', NEW.CodProd, ' (produtos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_contasreceber_especie_ins before insert on contasreceber for each row
begin
    declare m varchar(200) default
        case
        when NEW.moeda <> 0 and not exists (select 1 from cadmoeda r where r.codmoeda = NEW.moeda)
        then concat('Sem cadastro: contasreceber.moeda = ', NEW.moeda, ' (moedas)')
        when trim(NEW.moedaorig) not regexp '^0*$'
           and not exists (select 1 from cadmoeda r
                           where cast(r.codmoeda as char) = trim(leading '0' from trim(NEW.moedaorig)))
        then concat('Sem cadastro: contasreceber.moedaorig = ', NEW.moedaorig, ' (moedas)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_contasreceber_especie_upd before update on contasreceber for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.moeda <=> OLD.moeda)
           and NEW.moeda <> 0 and not exists (select 1 from cadmoeda r where r.codmoeda = NEW.moeda)
        then concat('Sem cadastro: contasreceber.moeda = ', NEW.moeda, ' (moedas)')
        when not (NEW.moedaorig <=> OLD.moedaorig)
           and trim(NEW.moedaorig) not regexp '^0*$'
           and not exists (select 1 from cadmoeda r
                           where cast(r.codmoeda as char) = trim(leading '0' from trim(NEW.moedaorig)))
        then concat('Sem cadastro: contasreceber.moedaorig = ', NEW.moedaorig, ' (moedas)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_cadcliente_em_uso_del before delete on cadcliente for each row
begin
    declare m varchar(200) default
        case
        when OLD.codcli <> 0 and exists (select 1 from contasreceber x where x.codcli = OLD.codcli)
        then concat('Em uso: cadcliente = ', OLD.codcli, ' (clientes; contas a receber)')
        when OLD.codcli <> 0 and exists (select 1 from contaspagar x where x.codcli = OLD.codcli)
        then concat('Em uso: cadcliente = ', OLD.codcli, ' (clientes; contas a pagar)')
        when OLD.codcli <> 0 and exists (select 1 from credcli x where x.codcli = OLD.codcli)
        then concat('Em uso: cadcliente = ', OLD.codcli, ' (clientes; créditos de cliente)')
        when OLD.codcli <> 0 and exists (select 1 from aprcred x where x.CodCli = OLD.codcli)
        then concat('Em uso: cadcliente = ', OLD.codcli, ' (clientes; pontos usados)')
        when OLD.codcli <> 0 and exists (select 1 from recibo x where x.codcliente = OLD.codcli)
        then concat('Em uso: cadcliente = ', OLD.codcli, ' (clientes; recibos)')
        when OLD.codcli <> 0 and exists (select 1 from portador x where x.CodCli = OLD.codcli)
        then concat('Em uso: cadcliente = ', OLD.codcli, ' (clientes; registros de portador)')
        when OLD.codcli <> 0 and exists (select 1 from pedido x where x.codcli = OLD.codcli)
        then concat('Em uso: cadcliente = ', OLD.codcli, ' (clientes; pedidos)')
        when OLD.codcli <> 0 and exists (select 1 from pedidoitens x where x.codcli = OLD.codcli)
        then concat('Em uso: cadcliente = ', OLD.codcli, ' (clientes; itens de pedidos)')
        when OLD.codcli <> 0 and exists (select 1 from nfsaidas x where x.codcli = OLD.codcli)
        then concat('Em uso: cadcliente = ', OLD.codcli, ' (clientes; notas fiscais de saída)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_cadfunc_em_uso_del before delete on cadfunc for each row
begin
    declare m varchar(200) default
        case
        when OLD.codfunc <> 0 and exists (select 1 from contasreceber x where x.codfunc = OLD.codfunc)
        then concat('Em uso: cadfunc = ', OLD.codfunc, ' (funcionários; contas a receber)')
        when OLD.codfunc <> 0 and exists (select 1 from contasreceber x where x.CodVendedor = OLD.codfunc)
        then concat('Em uso: cadfunc = ', OLD.codfunc, ' (funcionários; contas a receber)')
        when OLD.codfunc <> 0 and exists (select 1 from contaspagar x where x.codfunc = OLD.codfunc)
        then concat('Em uso: cadfunc = ', OLD.codfunc, ' (funcionários; contas a pagar)')
        when OLD.codfunc <> 0 and exists (select 1 from vale x where x.codfunc = OLD.codfunc)
        then concat('Em uso: cadfunc = ', OLD.codfunc, ' (funcionários; vales)')
        when OLD.codfunc <> 0 and exists (select 1 from cadsangria x where x.CodFuncDest = OLD.codfunc)
        then concat('Em uso: cadfunc = ', OLD.codfunc, ' (funcionários; sangrias de caixa)')
        when OLD.codfunc <> 0 and exists (select 1 from cadabastecimento x where x.CodFuncOrigem = OLD.codfunc)
        then concat('Em uso: cadfunc = ', OLD.codfunc, ' (funcionários; abastecimentos de caixa)')
        when OLD.codfunc <> 0 and exists (select 1 from portador x where x.CodFunc = OLD.codfunc)
        then concat('Em uso: cadfunc = ', OLD.codfunc, ' (funcionários; registros de portador)')
        when OLD.codfunc <> 0 and exists (select 1 from pedido x where x.codfunc = OLD.codfunc)
        then concat('Em uso: cadfunc = ', OLD.codfunc, ' (funcionários; pedidos)')
        when OLD.codfunc <> 0 and exists (select 1 from pedidoitens x where x.codfunc = OLD.codfunc)
        then concat('Em uso: cadfunc = ', OLD.codfunc, ' (funcionários; itens de pedidos)')
        when OLD.codfunc <> 0 and exists (select 1 from cadlote x where x.CodFunc = OLD.codfunc)
        then concat('Em uso: cadfunc = ', OLD.codfunc, ' (funcionários; carregamentos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_cadfornec_em_uso_del before delete on cadfornec for each row
begin
    declare m varchar(200) default
        case
        when OLD.codfornec <> 0 and exists (select 1 from contaspagar x where x.codfornec = OLD.codfornec)
        then concat('Em uso: cadfornec = ', OLD.codfornec, ' (fornecedores; contas a pagar)')
        when OLD.codfornec <> 0 and exists (select 1 from portador x where x.CodFornec = OLD.codfornec)
        then concat('Em uso: cadfornec = ', OLD.codfornec, ' (fornecedores; registros de portador)')
        when exists (select 1 from nfentradas x where x.codfornec = OLD.codfornec)
        then concat('Em uso: cadfornec = ', OLD.codfornec, ' (fornecedores; notas fiscais de entrada)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_cadprod_em_uso_del before delete on cadprod for each row
begin
    declare m varchar(200) default
        case
        when exists (select 1 from pedidoitens x where x.codprod = OLD.codprod)
        then concat('Em uso: cadprod = ', OLD.codprod, ' (produtos; itens de pedidos)')
        when exists (select 1 from nfsaidasitens x where x.codprod = OLD.codprod)
        then concat('Em uso: cadprod = ', OLD.codprod, ' (produtos; itens de notas fiscais de saída)')
        when exists (select 1 from nfentradasitens x where x.codprod = OLD.codprod)
        then concat('Em uso: cadprod = ', OLD.codprod, ' (produtos; itens de notas fiscais de entrada)')
        when exists (select 1 from loteitens x where x.CodProd = OLD.codprod)
        then concat('Em uso: cadprod = ', OLD.codprod, ' (produtos; produtos de carregamentos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_cadmoeda_em_uso_del before delete on cadmoeda for each row
begin
    declare m varchar(200) default
        case
        when OLD.codmoeda <> 0 and exists (select 1 from contaspagar x
                   where trim(leading '0' from trim(x.moeda)) = cast(OLD.codmoeda as char))
        then concat('Em uso: cadmoeda = ', OLD.codmoeda, ' (moedas; contas a pagar)')
        when OLD.codmoeda <> 0 and exists (select 1 from cadformapag x where x.codmoeda = OLD.codmoeda)
        then concat('Em uso: cadmoeda = ', OLD.codmoeda, ' (moedas; parcelas de pagamento)')
        when OLD.codmoeda <> 0 and exists (select 1 from contasreceber x where x.moeda = OLD.codmoeda)
        then concat('Em uso: cadmoeda = ', OLD.codmoeda, ' (moedas; contas a receber)')
        when OLD.codmoeda <> 0 and exists (select 1 from contasreceber x
                   where trim(leading '0' from trim(x.moedaorig)) = cast(OLD.codmoeda as char))
        then concat('Em uso: cadmoeda = ', OLD.codmoeda, ' (moedas; contas a receber)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_cadcontagerencial_em_uso_del before delete on cadcontagerencial for each row
begin
    declare m varchar(200) default
        case
        when exists (select 1 from contasreceber x where x.codconta = OLD.codconta)
        then concat('Em uso: cadcontagerencial = ', OLD.codconta, ' (contas gerenciais; contas a receber)')
        when OLD.codconta <> 0 and exists (select 1 from contaspagar x where x.codconta = OLD.codconta)
        then concat('Em uso: cadcontagerencial = ', OLD.codconta, ' (contas gerenciais; contas a pagar)')
        when exists (select 1 from vale x where x.codconta = OLD.codconta)
        then concat('Em uso: cadcontagerencial = ', OLD.codconta, ' (contas gerenciais; vales)')
        when exists (select 1 from movcaixa x where x.CodConta = OLD.codconta)
        then concat('Em uso: cadcontagerencial = ', OLD.codconta, ' (contas gerenciais; movimentos de caixa)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_cadbanco_em_uso_del before delete on cadbanco for each row
begin
    declare m varchar(200) default
        case
        when exists (select 1 from contasreceber x where x.codbanco = OLD.codbanco)
        then concat('Em uso: cadbanco = ', OLD.codbanco, ' (caixas e bancos; contas a receber)')
        when exists (select 1 from contasreceber x where x.codcaixa = OLD.codbanco)
        then concat('Em uso: cadbanco = ', OLD.codbanco, ' (caixas e bancos; contas a receber)')
        when exists (select 1 from contaspagar x where x.codbanco = OLD.codbanco)
        then concat('Em uso: cadbanco = ', OLD.codbanco, ' (caixas e bancos; contas a pagar)')
        when exists (select 1 from contaspagar x where x.codcaixa = OLD.codbanco)
        then concat('Em uso: cadbanco = ', OLD.codbanco, ' (caixas e bancos; contas a pagar)')
        when exists (select 1 from movcaixa x where x.CodBanco = OLD.codbanco)
        then concat('Em uso: cadbanco = ', OLD.codbanco, ' (caixas e bancos; movimentos de caixa)')
        when OLD.codbanco <> 0 and exists (select 1 from depositodinheiro x where x.CodBancoOrig = OLD.codbanco)
        then concat('Em uso: cadbanco = ', OLD.codbanco, ' (caixas e bancos; depósitos em dinheiro)')
        when OLD.codbanco <> 0 and exists (select 1 from depositodinheiro x where x.CodBancoDest = OLD.codbanco)
        then concat('Em uso: cadbanco = ', OLD.codbanco, ' (caixas e bancos; depósitos em dinheiro)')
        when exists (select 1 from extratobancario x where x.CodBanco = OLD.codbanco)
        then concat('Em uso: cadbanco = ', OLD.codbanco, ' (caixas e bancos; lançamentos de extrato bancário)')
        when OLD.codbanco <> 0 and exists (select 1 from portador x where x.CodBanco = OLD.codbanco)
        then concat('Em uso: cadbanco = ', OLD.codbanco, ' (caixas e bancos; registros de portador)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_bancos_em_uso_del before delete on bancos for each row
begin
    declare m varchar(200) default
        case
        when OLD.codbanco <> 0 and exists (select 1 from contasreceber x
                   where trim(leading '0' from trim(x.numbanco)) = cast(OLD.codbanco as char))
        then concat('Em uso: bancos = ', OLD.codbanco, ' (bancos; cheques recebidos)')
        when OLD.codbanco <> 0 and exists (select 1 from depositodinheiro x
                   where trim(leading '0' from trim(x.NumBanco)) = cast(OLD.codbanco as char))
        then concat('Em uso: bancos = ', OLD.codbanco, ' (bancos; depósitos em dinheiro)')
        when OLD.codbanco <> 0 and exists (select 1 from portador x where x.CodBanco = OLD.codbanco)
        then concat('Em uso: bancos = ', OLD.codbanco, ' (bancos; registros de portador)')
        when OLD.codbanco <> 0 and exists (select 1 from pagtitulo x
                   where trim(leading '0' from trim(x.numbanco)) = cast(OLD.codbanco as char))
        then concat('Em uso: bancos = ', OLD.codbanco, ' (bancos; pagamentos com cheques)')
        when OLD.codbanco <> 0 and exists (select 1 from custodia x
                   where trim(leading '0' from trim(x.NumBanco)) = cast(OLD.codbanco as char))
        then concat('Em uso: bancos = ', OLD.codbanco, ' (bancos; custódias de cheques)')
        when OLD.codbanco <> 0 and exists (select 1 from custodiaitens x
                   where trim(leading '0' from trim(x.NumBanco)) = cast(OLD.codbanco as char))
        then concat('Em uso: bancos = ', OLD.codbanco, ' (bancos; custódias de cheques)')
        when OLD.codbanco <> 0 and exists (select 1 from deposito x
                   where trim(leading '0' from trim(x.NumBanco)) = cast(OLD.codbanco as char))
        then concat('Em uso: bancos = ', OLD.codbanco, ' (bancos; depósitos de cheques)')
        when OLD.codbanco <> 0 and exists (select 1 from depositoitens x
                   where trim(leading '0' from trim(x.NumBanco)) = cast(OLD.codbanco as char))
        then concat('Em uso: bancos = ', OLD.codbanco, ' (bancos; depósitos de cheques)')
        when OLD.codbanco <> 0 and exists (select 1 from cadchequeproprio x
                   where trim(leading '0' from trim(x.CodBanco)) = cast(OLD.codbanco as char))
        then concat('Em uso: bancos = ', OLD.codbanco, ' (bancos; cheques próprios)')
        when OLD.codbanco <> 0 and exists (select 1 from cadformapag x
                   where trim(leading '0' from trim(x.numbanco)) = cast(OLD.codbanco as char))
        then concat('Em uso: bancos = ', OLD.codbanco, ' (bancos; parcelas de pagamento)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

delimiter ;
