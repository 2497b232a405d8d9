-- A title's commission shared among the attendants who sold its order's
-- lines. A title names one salesperson, yet a counter sale may have lines of
-- several attendants; the customer's parts (cash, cheque, card) stay as he
-- pays them, and each part's commission is shared here in the proportion of
-- each attendant's lines. A title with shares is read by the commission lists
-- through them; one without keeps its own salesperson and commission. Each
-- share is paid on its own (`dtpagcomissao`).
create table if not exists comissaotitulo (
    codcomissao int not null auto_increment,
    codrec int not null,
    codfunc int,
    vlbase decimal(15, 2) not null default 0,
    vlcomissao decimal(15, 2) not null default 0,
    perccomiss decimal(9, 2) not null default 0,
    dtpagcomissao date null,
    primary key (codcomissao),
    unique key ix_comissaotitulo_titulo (codrec, codfunc),
    key ix_comissaotitulo_codfunc (codfunc, dtpagcomissao)
) engine=InnoDB;

delimiter //

-- A title deleted takes its shares with it.
create or replace trigger tg_contasreceber_comissao_del after delete on contasreceber for each row
begin
    delete from comissaotitulo where codrec = OLD.codrec;
end//

create or replace trigger tg_comissaotitulo_cadastros_ins before insert on comissaotitulo for each row
begin
    declare m varchar(200) default
        case
        when NEW.codfunc <> 0 and not exists (select 1 from cadfunc r where r.codfunc = NEW.codfunc)
        then concat('Sem cadastro: comissaotitulo.codfunc = ', NEW.codfunc, ' (funcionários)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_comissaotitulo_cadastros_upd before update on comissaotitulo for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.codfunc <=> OLD.codfunc)
           and NEW.codfunc <> 0 and not exists (select 1 from cadfunc r where r.codfunc = NEW.codfunc)
        then concat('Sem cadastro: comissaotitulo.codfunc = ', NEW.codfunc, ' (funcionários)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

-- An employee a share names is not deleted, as with every money row naming him.
create or replace trigger tg_cadfunc_comissao_em_uso_del before delete on cadfunc for each row
    follows tg_cadfunc_em_uso_del
begin
    declare m varchar(200) default
        case
        when OLD.codfunc <> 0 and exists (select 1 from comissaotitulo x where x.codfunc = OLD.codfunc)
        then concat('Em uso: cadfunc = ', OLD.codfunc, ' (funcionários; comissões de títulos)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

delimiter ;

-- The commission of every title as the commission lists count it: the shares
-- of a title that has them, else the title's own salesperson and figures.
create or replace sql security invoker view comissaodetitulo as
select r.codrec, r.CodVendedor codfunc, r.vlliq vlbase, r.VLCOMISSAO vlcomissao,
       r.PERCCOMISS perccomiss, r.dtpagcomissao, r.parcela, r.dtquitacao, r.codcli, r.moedaorig
from contasreceber r
where not exists (select 1 from comissaotitulo s where s.codrec = r.codrec)
union all
select r.codrec, s.codfunc, s.vlbase, s.vlcomissao, s.perccomiss, s.dtpagcomissao, r.parcela,
       r.dtquitacao, r.codcli, r.moedaorig
from comissaotitulo s
join contasreceber r on r.codrec = s.codrec;
