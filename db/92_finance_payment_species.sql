-- A payment species is a register money names, as an account or a cash box
-- is: a payable or a payment part on a species nobody has is counted under
-- no species in the cash book and the cash desk. The server refuses such a
-- row whoever writes it, in the words of db/89 ("Sem cadastro:
-- <table>.<column> = <value> (<register>)"). A receivable's species is held
-- by the program's writers (core/finance/moneyplaces.h): its reports still
-- read titles of species long gone, and their origin as free text.
--
-- "None" is null or 0; a species kept as text is also none when empty or
-- zeros.
--
-- As in db/89: checks, not foreign keys; rows stored before stay readable
-- and workable; an update is judged only on the columns it changes. These
-- triggers stand beside db/89's on the same tables, under names of their
-- own.

delimiter //

create or replace trigger tg_contaspagar_especie_ins before insert on contaspagar for each row
begin
    declare m varchar(200) default
        case
        when trim(NEW.moeda) not regexp '^0*$'
           and not exists (select 1 from cadmoeda r
                           where cast(r.codmoeda as char) = trim(leading '0' from trim(NEW.moeda)))
        then concat('Sem cadastro: contaspagar.moeda = ', NEW.moeda, ' (moedas)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_contaspagar_especie_upd before update on contaspagar for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.moeda <=> OLD.moeda)
           and trim(NEW.moeda) not regexp '^0*$'
           and not exists (select 1 from cadmoeda r
                           where cast(r.codmoeda as char) = trim(leading '0' from trim(NEW.moeda)))
        then concat('Sem cadastro: contaspagar.moeda = ', NEW.moeda, ' (moedas)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_cadformapag_especie_ins before insert on cadformapag for each row
begin
    declare m varchar(200) default
        case
        when NEW.codmoeda <> 0 and not exists (select 1 from cadmoeda r where r.codmoeda = NEW.codmoeda)
        then concat('Sem cadastro: cadformapag.codmoeda = ', NEW.codmoeda, ' (moedas)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

create or replace trigger tg_cadformapag_especie_upd before update on cadformapag for each row
begin
    declare m varchar(200) default
        case
        when not (NEW.codmoeda <=> OLD.codmoeda)
           and NEW.codmoeda <> 0 and not exists (select 1 from cadmoeda r where r.codmoeda = NEW.codmoeda)
        then concat('Sem cadastro: cadformapag.codmoeda = ', NEW.codmoeda, ' (moedas)')
        end;
    if m is not null then
        signal sqlstate '45000' set message_text = m;
    end if;
end//

delimiter ;
