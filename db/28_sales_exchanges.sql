-- Goods given back: the merchandise exchange (a credit for the customer and
-- the stock back) and the warranty return share one header and its lines.
create table if not exists troca (
    CodTroca bigint not null auto_increment,
    NumPed bigint default 0,
    DtTroca date,
    HrTroca time,
    CodUsur int,
    Usuario varchar(20),
    Valor double default 0,
    CodItem bigint,
    primary key (CodTroca),
    -- the returns list reads them by date
    key ix_troca_dttroca (DtTroca)
) engine=InnoDB;

create table if not exists trocaitens (
    CodItemTr bigint not null auto_increment,
    CodTroca bigint,
    NumPed bigint,
    CodItem bigint,
    Qtde double,
    PrVenda double,
    CodProd int,
    UND varchar(5),
    primary key (CodItemTr),
    key ix_trocaitens_codtroca (CodTroca),
    -- what a sale line has given back already
    key ix_trocaitens_coditem (CodItem),
    key ix_trocaitens_numped (NumPed)
) engine=InnoDB;
