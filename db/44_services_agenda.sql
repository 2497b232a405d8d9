-- Service appointments: what is to be done for a customer, on which day and
-- hour, by whom, and whether it was done or dropped.
create table if not exists cadagenda (
    codagenda bigint not null auto_increment,
    codcli int,
    CodFunc int,
    dtagendamento date,
    dtservico date,
    hrservico time,
    servico varchar(1000),
    status varchar(1) default 'A',
    dtrealizacao date,
    hrrealizacao time,
    primary key (codagenda),
    key ix_cadagenda_dtservico (dtservico, hrservico),
    key ix_cadagenda_codcli (codcli),
    key ix_cadagenda_horario (CodFunc, dtservico, hrservico)
) engine=InnoDB;
