-- Cash desk and finance.
-- Tables of this subsystem are added here as its screens are built.

-- Receivable titles; for now the columns the start-up corrections and the
-- login's clean-ups touch.
create table contasreceber (
    codrec int not null auto_increment,
    codcli bigint,
    numped int,
    parcela int,
    acertado char(1),
    dtfaturamento date,
    dtvencimento date,
    dtquitacao date,
    vlliq double,
    moeda int,
    codbanco int,
    codcaixa int,
    codconta int,
    primary key (codrec),
    key ix_contasreceber_codcli (codcli),
    key ix_contasreceber_numped (numped)
) engine=InnoDB;
