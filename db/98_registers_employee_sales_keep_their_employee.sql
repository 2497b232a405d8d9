-- An employee sale names the employee it debits (pedido.codfuncdeb and
-- pedidoitens.codfuncdeb), and the list of employees' orders and their
-- printout join the employees' register by it: an order naming an employee
-- nobody has drops out of both, and the debt with it. So, as an order's own
-- salesperson (db/94): the server refuses an order or a line that names, on
-- insert or on a change of the column, an employee the register lacks (null
-- or 0 is none, as for the salesperson), and refuses deleting an employee,
-- or changing his code (db/97), while such an order or line names him.
--
-- As in db/94: checks, not foreign keys; rows stored before stay readable
-- and workable; an update is judged only when the column changes. Nothing
-- here reads or rewrites the rows already stored. The checks are triggers of
-- their own beside the ones db/94 and db/97 made, run after them, so those
-- stay as their changes made them.

-- The deletion's and the code's reads go through an index on each column.
create index if not exists ix_pedido_codfuncdeb on pedido (codfuncdeb);
create index if not exists ix_pedidoitens_codfuncdeb on pedidoitens (codfuncdeb);

delimiter //

create or replace trigger tg_pedido_funcdeb_ins before insert on pedido for each row
begin
    declare m varchar(200) default
        case
        when NEW.codfuncdeb <> 0 and not exists (select 1 from cadfunc r where r.codfunc = NEW.codfuncdeb)
        then concat('Sem cadastro: pedido.codfuncdeb = ', NEW.codfuncdeb, ' (funcionários)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_pedido_funcdeb_upd before update on pedido for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.codfuncdeb <=> OLD.codfuncdeb)
           and NEW.codfuncdeb <> 0 and not exists (select 1 from cadfunc r where r.codfunc = NEW.codfuncdeb)
        then concat('Sem cadastro: pedido.codfuncdeb = ', NEW.codfuncdeb, ' (funcionários)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_pedidoitens_funcdeb_ins before insert on pedidoitens for each row
begin
    declare m varchar(200) default
        case
        when NEW.codfuncdeb <> 0 and not exists (select 1 from cadfunc r where r.codfunc = NEW.codfuncdeb)
        then concat('Sem cadastro: pedidoitens.codfuncdeb = ', NEW.codfuncdeb, ' (funcionários)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_pedidoitens_funcdeb_upd before update on pedidoitens for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.codfuncdeb <=> OLD.codfuncdeb)
           and NEW.codfuncdeb <> 0 and not exists (select 1 from cadfunc r where r.codfunc = NEW.codfuncdeb)
        then concat('Sem cadastro: pedidoitens.codfuncdeb = ', NEW.codfuncdeb, ' (funcionários)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

-- An employee an employee sale debits is not deleted, as with every order
-- naming him as its salesperson.
create or replace trigger tg_cadfunc_funcdeb_em_uso_del before delete on cadfunc for each row
begin
    declare m varchar(200) default
        case
        when OLD.codfunc <> 0 and exists (select 1 from pedido x where x.codfuncdeb = OLD.codfunc)
        then concat('Em uso: cadfunc = ', OLD.codfunc, ' (funcionários; pedidos de funcionário)')
        when OLD.codfunc <> 0 and exists (select 1 from pedidoitens x where x.codfuncdeb = OLD.codfunc)
        then concat('Em uso: cadfunc = ', OLD.codfunc, ' (funcionários; itens de pedidos de funcionário)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

-- Nor is his code changed then: the same reads as his deletion's guard above.
create or replace trigger tg_cadfunc_funcdeb_em_uso_upd before update on cadfunc for each row
begin
    declare m varchar(200) default
        case
        when NEW.codfunc <=> OLD.codfunc then null
        when OLD.codfunc <> 0 and exists (select 1 from pedido x where x.codfuncdeb = OLD.codfunc)
        then concat('Em uso: cadfunc.codfunc = ', OLD.codfunc, ' (funcionários; pedidos de funcionário)')
        when OLD.codfunc <> 0 and exists (select 1 from pedidoitens x where x.codfuncdeb = OLD.codfunc)
        then concat('Em uso: cadfunc.codfunc = ', OLD.codfunc, ' (funcionários; itens de pedidos de funcionário)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

delimiter ;
