-- A register's code is not changed while money or a document names it, as
-- its row is not deleted then (db/94, db/96): a plain
-- "update cadcliente set codcli = 99 where codcli = 20" would leave every
-- title, order and invoice of customer 20 naming nobody, out of every list,
-- printout and total that joins the register. The same holds for employees,
-- suppliers, products, species, accounts, cash boxes and banks, and a
-- statement typed at the server is refused as a window's would be (the
-- register windows show their codes, numbered by the database, and never
-- take a typed one).
--
-- Each register's guard reads exactly what its delete guard reads, check
-- for check, in the same order, and 0 where 0 means none is still nobody's:
-- a code no row names changes as before. A row rewritten with the code it
-- had is not judged at all. The tests find the delete guards in the schema
-- and fail for any read this guard lacks, so the two lists stay one.
--
-- The refusal names the key's column beside its register,
-- "Em uso: <register>.<key> = <code> (<register's name>; <the rows naming
-- it>)", which the program puts in the clerk's words as a change refused
-- (platform/valuerefusal.cpp); a deletion's refusal names the register alone.
--
-- Each trigger carries its checks whole (no shared routine), as the copies of
-- the schema take the tables and their triggers. Nothing here reads or
-- rewrites the rows already stored: rows naming a code nobody has stay as
-- they are.

delimiter //

create or replace trigger tg_cadcliente_em_uso_upd before update on cadcliente for each row
begin
    declare m varchar(200) default
        case
        when NEW.codcli <=> OLD.codcli then null
        when OLD.codcli <> 0 and exists (select 1 from contasreceber x where x.codcli = OLD.codcli)
        then concat('Em uso: cadcliente.codcli = ', OLD.codcli, ' (clientes; contas a receber)')
        when OLD.codcli <> 0 and exists (select 1 from contaspagar x where x.codcli = OLD.codcli)
        then concat('Em uso: cadcliente.codcli = ', OLD.codcli, ' (clientes; contas a pagar)')
        when OLD.codcli <> 0 and exists (select 1 from credcli x where x.codcli = OLD.codcli)
        then concat('Em uso: cadcliente.codcli = ', OLD.codcli, ' (clientes; créditos de cliente)')
        when OLD.codcli <> 0 and exists (select 1 from aprcred x where x.CodCli = OLD.codcli)
        then concat('Em uso: cadcliente.codcli = ', OLD.codcli, ' (clientes; pontos usados)')
        when OLD.codcli <> 0 and exists (select 1 from recibo x where x.codcliente = OLD.codcli)
        then concat('Em uso: cadcliente.codcli = ', OLD.codcli, ' (clientes; recibos)')
        when OLD.codcli <> 0 and exists (select 1 from portador x where x.CodCli = OLD.codcli)
        then concat('Em uso: cadcliente.codcli = ', OLD.codcli, ' (clientes; registros de portador)')
        when OLD.codcli <> 0 and exists (select 1 from pedido x where x.codcli = OLD.codcli)
        then concat('Em uso: cadcliente.codcli = ', OLD.codcli, ' (clientes; pedidos)')
        when OLD.codcli <> 0 and exists (select 1 from pedidoitens x where x.codcli = OLD.codcli)
        then concat('Em uso: cadcliente.codcli = ', OLD.codcli, ' (clientes; itens de pedidos)')
        when OLD.codcli <> 0 and exists (select 1 from nfsaidas x where x.codcli = OLD.codcli)
        then concat('Em uso: cadcliente.codcli = ', OLD.codcli, ' (clientes; notas fiscais de saída)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_cadfunc_em_uso_upd before update on cadfunc for each row
begin
    declare m varchar(200) default
        case
        when NEW.codfunc <=> OLD.codfunc then null
        when OLD.codfunc <> 0 and exists (select 1 from contasreceber x where x.codfunc = OLD.codfunc)
        then concat('Em uso: cadfunc.codfunc = ', OLD.codfunc, ' (funcionários; contas a receber)')
        when OLD.codfunc <> 0 and exists (select 1 from contasreceber x where x.CodVendedor = OLD.codfunc)
        then concat('Em uso: cadfunc.codfunc = ', OLD.codfunc, ' (funcionários; contas a receber)')
        when OLD.codfunc <> 0 and exists (select 1 from contaspagar x where x.codfunc = OLD.codfunc)
        then concat('Em uso: cadfunc.codfunc = ', OLD.codfunc, ' (funcionários; contas a pagar)')
        when OLD.codfunc <> 0 and exists (select 1 from vale x where x.codfunc = OLD.codfunc)
        then concat('Em uso: cadfunc.codfunc = ', OLD.codfunc, ' (funcionários; vales)')
        when OLD.codfunc <> 0 and exists (select 1 from cadsangria x where x.CodFuncDest = OLD.codfunc)
        then concat('Em uso: cadfunc.codfunc = ', OLD.codfunc, ' (funcionários; sangrias de caixa)')
        when OLD.codfunc <> 0 and exists (select 1 from cadabastecimento x where x.CodFuncOrigem = OLD.codfunc)
        then concat('Em uso: cadfunc.codfunc = ', OLD.codfunc, ' (funcionários; abastecimentos de caixa)')
        when OLD.codfunc <> 0 and exists (select 1 from portador x where x.CodFunc = OLD.codfunc)
        then concat('Em uso: cadfunc.codfunc = ', OLD.codfunc, ' (funcionários; registros de portador)')
        when OLD.codfunc <> 0 and exists (select 1 from pedido x where x.codfunc = OLD.codfunc)
        then concat('Em uso: cadfunc.codfunc = ', OLD.codfunc, ' (funcionários; pedidos)')
        when OLD.codfunc <> 0 and exists (select 1 from pedidoitens x where x.codfunc = OLD.codfunc)
        then concat('Em uso: cadfunc.codfunc = ', OLD.codfunc, ' (funcionários; itens de pedidos)')
        when OLD.codfunc <> 0 and exists (select 1 from cadlote x where x.CodFunc = OLD.codfunc)
        then concat('Em uso: cadfunc.codfunc = ', OLD.codfunc, ' (funcionários; carregamentos)')
        when OLD.codfunc <> 0 and exists (select 1 from comissaotitulo x where x.codfunc = OLD.codfunc)
        then concat('Em uso: cadfunc.codfunc = ', OLD.codfunc, ' (funcionários; comissões de títulos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_cadfornec_em_uso_upd before update on cadfornec for each row
begin
    declare m varchar(200) default
        case
        when NEW.codfornec <=> OLD.codfornec then null
        when OLD.codfornec <> 0 and exists (select 1 from contaspagar x where x.codfornec = OLD.codfornec)
        then concat('Em uso: cadfornec.codfornec = ', OLD.codfornec, ' (fornecedores; contas a pagar)')
        when OLD.codfornec <> 0 and exists (select 1 from portador x where x.CodFornec = OLD.codfornec)
        then concat('Em uso: cadfornec.codfornec = ', OLD.codfornec, ' (fornecedores; registros de portador)')
        when exists (select 1 from nfentradas x where x.codfornec = OLD.codfornec)
        then concat('Em uso: cadfornec.codfornec = ', OLD.codfornec, ' (fornecedores; notas fiscais de entrada)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_cadprod_em_uso_upd before update on cadprod for each row
begin
    declare m varchar(200) default
        case
        when NEW.codprod <=> OLD.codprod then null
        when exists (select 1 from pedidoitens x where x.codprod = OLD.codprod)
        then concat('Em uso: cadprod.codprod = ', OLD.codprod, ' (produtos; itens de pedidos)')
        when exists (select 1 from nfsaidasitens x where x.codprod = OLD.codprod)
        then concat('Em uso: cadprod.codprod = ', OLD.codprod, ' (produtos; itens de notas fiscais de saída)')
        when exists (select 1 from nfentradasitens x where x.codprod = OLD.codprod)
        then concat('Em uso: cadprod.codprod = ', OLD.codprod, ' (produtos; itens de notas fiscais de entrada)')
        when exists (select 1 from loteitens x where x.CodProd = OLD.codprod)
        then concat('Em uso: cadprod.codprod = ', OLD.codprod, ' (produtos; produtos de carregamentos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_cadmoeda_em_uso_upd before update on cadmoeda for each row
begin
    declare m varchar(200) default
        case
        when NEW.codmoeda <=> OLD.codmoeda then null
        when OLD.codmoeda <> 0 and exists (select 1 from contaspagar x
                   where trim(leading '0' from trim(x.moeda)) = cast(OLD.codmoeda as char))
        then concat('Em uso: cadmoeda.codmoeda = ', OLD.codmoeda, ' (moedas; contas a pagar)')
        when OLD.codmoeda <> 0 and exists (select 1 from cadformapag x where x.codmoeda = OLD.codmoeda)
        then concat('Em uso: cadmoeda.codmoeda = ', OLD.codmoeda, ' (moedas; parcelas de pagamento)')
        when OLD.codmoeda <> 0 and exists (select 1 from contasreceber x where x.moeda = OLD.codmoeda)
        then concat('Em uso: cadmoeda.codmoeda = ', OLD.codmoeda, ' (moedas; contas a receber)')
        when OLD.codmoeda <> 0 and exists (select 1 from contasreceber x
                   where trim(leading '0' from trim(x.moedaorig)) = cast(OLD.codmoeda as char))
        then concat('Em uso: cadmoeda.codmoeda = ', OLD.codmoeda, ' (moedas; contas a receber)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_cadcontagerencial_em_uso_upd before update on cadcontagerencial for each row
begin
    declare m varchar(200) default
        case
        when NEW.codconta <=> OLD.codconta then null
        when exists (select 1 from contasreceber x where x.codconta = OLD.codconta)
        then concat('Em uso: cadcontagerencial.codconta = ', OLD.codconta, ' (contas gerenciais; contas a receber)')
        when OLD.codconta <> 0 and exists (select 1 from contaspagar x where x.codconta = OLD.codconta)
        then concat('Em uso: cadcontagerencial.codconta = ', OLD.codconta, ' (contas gerenciais; contas a pagar)')
        when exists (select 1 from vale x where x.codconta = OLD.codconta)
        then concat('Em uso: cadcontagerencial.codconta = ', OLD.codconta, ' (contas gerenciais; vales)')
        when exists (select 1 from movcaixa x where x.CodConta = OLD.codconta)
        then concat('Em uso: cadcontagerencial.codconta = ', OLD.codconta, ' (contas gerenciais; movimentos de caixa)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_cadbanco_em_uso_upd before update on cadbanco for each row
begin
    declare m varchar(200) default
        case
        when NEW.codbanco <=> OLD.codbanco then null
        when exists (select 1 from contasreceber x where x.codbanco = OLD.codbanco)
        then concat('Em uso: cadbanco.codbanco = ', OLD.codbanco, ' (caixas e bancos; contas a receber)')
        when exists (select 1 from contasreceber x where x.codcaixa = OLD.codbanco)
        then concat('Em uso: cadbanco.codbanco = ', OLD.codbanco, ' (caixas e bancos; contas a receber)')
        when exists (select 1 from contaspagar x where x.codbanco = OLD.codbanco)
        then concat('Em uso: cadbanco.codbanco = ', OLD.codbanco, ' (caixas e bancos; contas a pagar)')
        when exists (select 1 from contaspagar x where x.codcaixa = OLD.codbanco)
        then concat('Em uso: cadbanco.codbanco = ', OLD.codbanco, ' (caixas e bancos; contas a pagar)')
        when exists (select 1 from movcaixa x where x.CodBanco = OLD.codbanco)
        then concat('Em uso: cadbanco.codbanco = ', OLD.codbanco, ' (caixas e bancos; movimentos de caixa)')
        when OLD.codbanco <> 0 and exists (select 1 from depositodinheiro x where x.CodBancoOrig = OLD.codbanco)
        then concat('Em uso: cadbanco.codbanco = ', OLD.codbanco, ' (caixas e bancos; depósitos em dinheiro)')
        when OLD.codbanco <> 0 and exists (select 1 from depositodinheiro x where x.CodBancoDest = OLD.codbanco)
        then concat('Em uso: cadbanco.codbanco = ', OLD.codbanco, ' (caixas e bancos; depósitos em dinheiro)')
        when exists (select 1 from extratobancario x where x.CodBanco = OLD.codbanco)
        then concat('Em uso: cadbanco.codbanco = ', OLD.codbanco, ' (caixas e bancos; lançamentos de extrato bancário)')
        when OLD.codbanco <> 0 and exists (select 1 from portador x where x.CodBanco = OLD.codbanco)
        then concat('Em uso: cadbanco.codbanco = ', OLD.codbanco, ' (caixas e bancos; registros de portador)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_bancos_em_uso_upd before update on bancos for each row
begin
    declare m varchar(200) default
        case
        when NEW.codbanco <=> OLD.codbanco then null
        when OLD.codbanco <> 0 and exists (select 1 from contasreceber x
                   where trim(leading '0' from trim(x.numbanco)) = cast(OLD.codbanco as char))
        then concat('Em uso: bancos.codbanco = ', OLD.codbanco, ' (bancos; cheques recebidos)')
        when OLD.codbanco <> 0 and exists (select 1 from depositodinheiro x
                   where trim(leading '0' from trim(x.NumBanco)) = cast(OLD.codbanco as char))
        then concat('Em uso: bancos.codbanco = ', OLD.codbanco, ' (bancos; depósitos em dinheiro)')
        when OLD.codbanco <> 0 and exists (select 1 from portador x where x.CodBanco = OLD.codbanco)
        then concat('Em uso: bancos.codbanco = ', OLD.codbanco, ' (bancos; registros de portador)')
        when OLD.codbanco <> 0 and exists (select 1 from pagtitulo x
                   where trim(leading '0' from trim(x.numbanco)) = cast(OLD.codbanco as char))
        then concat('Em uso: bancos.codbanco = ', OLD.codbanco, ' (bancos; pagamentos com cheques)')
        when OLD.codbanco <> 0 and exists (select 1 from custodia x
                   where trim(leading '0' from trim(x.NumBanco)) = cast(OLD.codbanco as char))
        then concat('Em uso: bancos.codbanco = ', OLD.codbanco, ' (bancos; custódias de cheques)')
        when OLD.codbanco <> 0 and exists (select 1 from custodiaitens x
                   where trim(leading '0' from trim(x.NumBanco)) = cast(OLD.codbanco as char))
        then concat('Em uso: bancos.codbanco = ', OLD.codbanco, ' (bancos; custódias de cheques)')
        when OLD.codbanco <> 0 and exists (select 1 from deposito x
                   where trim(leading '0' from trim(x.NumBanco)) = cast(OLD.codbanco as char))
        then concat('Em uso: bancos.codbanco = ', OLD.codbanco, ' (bancos; depósitos de cheques)')
        when OLD.codbanco <> 0 and exists (select 1 from depositoitens x
                   where trim(leading '0' from trim(x.NumBanco)) = cast(OLD.codbanco as char))
        then concat('Em uso: bancos.codbanco = ', OLD.codbanco, ' (bancos; depósitos de cheques)')
        when OLD.codbanco <> 0 and exists (select 1 from cadchequeproprio x
                   where trim(leading '0' from trim(x.CodBanco)) = cast(OLD.codbanco as char))
        then concat('Em uso: bancos.codbanco = ', OLD.codbanco, ' (bancos; cheques próprios)')
        when OLD.codbanco <> 0 and exists (select 1 from cadformapag x
                   where trim(leading '0' from trim(x.numbanco)) = cast(OLD.codbanco as char))
        then concat('Em uso: bancos.codbanco = ', OLD.codbanco, ' (bancos; parcelas de pagamento)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

delimiter ;
