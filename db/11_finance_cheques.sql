-- Custody batches and cheque deposits: a batch and one row per cheque on it.
-- A batch's number is its auto-increment key, taken when the batch is opened,
-- so two workstations opening batches at the same moment get two numbers.
-- A cheque stands at most once on a batch.

create table if not exists custodia (
    CodCustodia int not null auto_increment,
    DtCustodia date,
    HrCustodia time,
    NumBanco int,
    Agencia varchar(8),
    ContaCorrente varchar(10),
    CodUsuario int,
    Usuario varchar(20),
    DtReal date,
    primary key (CodCustodia),
    key ix_custodia_dtcustodia (DtCustodia)
) engine=InnoDB;

create table if not exists custodiaitens (
    CodItem bigint not null auto_increment,
    CodCustodia bigint not null,
    CodRec bigint not null,
    Valor double,
    NumCheque varchar(15),
    NumBanco varchar(5),
    primary key (CodItem),
    unique key ux_custodiaitens_cheque (CodCustodia, CodRec),
    key ix_custodiaitens_codrec (CodRec)
) engine=InnoDB;

create table if not exists deposito (
    CodDeposito int not null auto_increment,
    NumBanco int,
    Agencia varchar(8),
    ContaCorrente varchar(10),
    DtDeposito date,
    HrDeposito time,
    DtReal date,
    CodUsuario int,
    Usuario varchar(20),
    primary key (CodDeposito),
    key ix_deposito_dtdeposito (DtDeposito),
    key ix_deposito_dtreal (DtReal)
) engine=InnoDB;

create table if not exists depositoitens (
    CodItem bigint not null auto_increment,
    CodDeposito bigint not null,
    CodRec bigint not null,
    Valor double,
    NumCheque varchar(15),
    NumBanco varchar(5),
    primary key (CodItem),
    unique key ux_depositoitens_cheque (CodDeposito, CodRec),
    key ix_depositoitens_codrec (CodRec)
) engine=InnoDB;

-- The batch reports read the cheques by the batch they went in.
create index if not exists ix_contasreceber_codcustodia on contasreceber (CodCustodia);
create index if not exists ix_contasreceber_coddeposito on contasreceber (CodDeposito);
