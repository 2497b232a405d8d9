-- Money taken out of the cash desk (sangria) and put into it (abastecimento)
-- during a cash day; a row is open until the closing stamps
-- DtEncerramentoCaixa.
create table if not exists CadSangria (
    CodSangria int auto_increment primary key,
    CodUsuario int,
    Usuario varchar(20),
    DtSangria date,
    HrSangria time,
    CodFuncDest int,
    Historico varchar(70),
    Valor decimal(15,2),
    DtEncerramentoCaixa date,
    key ix_cadsangria_encerramento (DtEncerramentoCaixa)
);

create table if not exists CadAbastecimento (
    CodAbastecimento int auto_increment primary key,
    Usuario varchar(20),
    DtAbastecimento date,
    HrAbastecimento time,
    CodFuncOrigem int,
    Historico varchar(70),
    Valor decimal(15,2),
    DtEncerramentoCaixa date,
    key ix_cadabastecimento_encerramento (DtEncerramentoCaixa)
);
