-- An order taken over by the typing of an invoice stays as it was saved until
-- the invoice is built: the lines typed meanwhile go into an order of the
-- typing's own (billed, never dated billed, so no reader counts it), and a
-- line of the order taken off is only marked here. One row names the typing
-- (CodItem null) and the workstation and login typing it; one row more for
-- each line of the order taken off. The invoice's build moves the typed
-- lines into the order and deletes the lines taken off; "Cancelar", and the
-- next login at the workstation that stopped, drop the typing's order and
-- these rows, and the order is as it was.
create table if not exists pedidotomado (
    codtomada bigint not null auto_increment,
    numpeddigitacao bigint not null,
    numped bigint not null,
    coditem bigint null,
    codusur int null,
    estacao varchar(64) null,
    dttomada datetime not null,
    primary key (codtomada),
    key ix_pedidotomado_digitacao (numpeddigitacao),
    key ix_pedidotomado_pedido (numped),
    key ix_pedidotomado_usuario (codusur, estacao)
) engine=InnoDB;

-- A goods entry is stored at "Novo" and saved when its Save counts its lines
-- (QtItens): until then the workstation and the moment that stored it say
-- whose typing it is, to be given back at the next login there.
alter table nfentradas
    add column if not exists EstacaoDigitacao varchar(64) null,
    add column if not exists DtDigitacao datetime null;
