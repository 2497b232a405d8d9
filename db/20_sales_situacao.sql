-- The production history of service orders: one row each time an order line
-- passes through a production stage, open while nobody has closed it.
create table if not exists situacao (
    codSituacao bigint not null auto_increment,
    numped bigint,
    codcli bigint,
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
    key ix_situacao_coditem (codItem),
    key ix_situacao_numped (numped)
) engine=InnoDB;
