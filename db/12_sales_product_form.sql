-- The product sales form: the log of the prices supervisors released below a
-- product's cost or minimum price, and the product's rates its price check
-- reads.

-- One row per released line. codusuario and usuario name the supervisor who
-- typed the password (the seller is the order's own codusur).
create table if not exists liberacaopreco (
    codliberacao int not null auto_increment,
    codusuario int,
    usuario varchar(20),
    hora time,
    data date,
    codprod int,
    pvenda double,
    pliberado double,
    menorpreco double,
    numped bigint,
    qtde double,
    primary key (codliberacao),
    -- the releases of a period, in the order they were made
    key ix_liberacaopreco_data (data, hora),
    key ix_liberacaopreco_numped (numped)
) engine=InnoDB;

-- The competitor's price, on which the tax rates of the price check are
-- taken, the commission of an external salesperson, and the INSS, CSLL and
-- IRPJ rates (percent).
alter table cadprod add column if not exists prconcorrente double;
alter table cadprod add column if not exists PerComissExt double;
alter table cadprod add column if not exists perinss double;
alter table cadprod add column if not exists percsll double;
alter table cadprod add column if not exists perirpj double;
