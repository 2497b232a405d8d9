-- The cash desk's billing and split, and the order deletion that clears an
-- order's production stages.

-- One row per passage of an order line through a production stage; open while
-- usuariofinalizacao is null.
create table if not exists situacao (
    codSituacao bigint not null auto_increment,
    numped bigint,
    codcli int,
    codItem bigint,
    codReparticao int,
    reparticao varchar(50),
    status varchar(20),
    DataHoraInicio datetime,
    DataHoraFim datetime,
    codUsuario int,
    usuario varchar(20),
    codusurfinalizacao int,
    usuariofinalizacao varchar(20),
    pesoEntrada double,
    pesoSaida double,
    DiasDemora int,
    permanencia time,
    primary key (codSituacao),
    key ix_situacao_numped (numped),
    key ix_situacao_coditem (codItem)
) engine=InnoDB;

-- The cash desk finds an order's pending title and the credits an order used.
create index if not exists ix_contasreceber_parcela on contasreceber (parcela, acertado);
create index if not exists ix_credcli_numpeddest on credcli (NumPedDest);
