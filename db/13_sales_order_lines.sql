-- The line entry of the sales order screen: the supervisor releases it looks
-- for, and the label work rows its large-label window stages.

-- Supervisor releases: a row for a customer and an order lets that order go on
-- despite overdue titles or a credit limit it passes.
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

-- The work list of product labels: one row a label, kept only while labels
-- are prepared and printed.
create table if not exists etiquetas (
    codetiqueta int not null auto_increment,
    referencia varchar(20),
    codprod int,
    codfabricante varchar(20),
    prunit double,
    vlKit double,
    primary key (codetiqueta),
    key ix_etiquetas_codprod (codprod)
) engine=InnoDB;

-- The order whose label window staged the row (null for rows staged by the
-- label screens themselves): that window lists and removes only its own rows,
-- never those other workstations are preparing.
alter table etiquetas add column if not exists numped bigint;
create index if not exists ix_etiquetas_numped on etiquetas (numped);

