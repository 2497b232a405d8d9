-- The order deletion clears an order's production stages; the cash desk's
-- reversal finds the credits an order used.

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

-- The reversal of a billing finds the credits the order used.
create index if not exists ix_credcli_numpeddest on credcli (NumPedDest);
