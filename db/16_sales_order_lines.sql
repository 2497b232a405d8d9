-- The label work rows the large-label window of the sales order screen stages.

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

