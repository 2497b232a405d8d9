-- The credit releases, and the section order of the wholesale printouts.

-- Credit releases: one row per order of a customer with overdue titles or
-- without enough credit that a supervisor let go ahead. The sales, quote and
-- service screens and the checkout look a row up by customer and order.
create table if not exists liberacoes (
    CodLib bigint not null auto_increment,
    CodUsur int,
    Usuario varchar(20),
    Data date,
    Hora time,
    Justificativa varchar(150),
    Pedido bigint,
    CodCli int,
    primary key (CodLib),
    key ix_liberacoes_codcli (CodCli, Pedido)
) engine=InnoDB;

-- Where a section stands in the wholesale printouts and the export.
alter table cadsecao add column if not exists OrdemTabela int;
