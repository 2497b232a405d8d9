-- Cash deposited into a bank: the deposit's own row; the money's way out of
-- the origin and into the destination are two MovCaixa rows written with it.
create table if not exists depositodinheiro (
    CodDeposito int not null auto_increment,
    NumBanco int,
    Agencia varchar(8),
    ContaCorrente varchar(10),
    DtDeposito date,
    HrDeposito time,
    DtReal date,
    Valor double,
    CodBancoOrig int,
    CodBancoDest int,
    Historico varchar(150),
    CodUsuario int,
    Usuario varchar(20),
    primary key (CodDeposito),
    -- the management-accounts statement reads them by the day they were made
    key ix_depositodinheiro_dtreal (DtReal)
) engine=InnoDB;
