-- Stand-alone service receipts and their lines, and the look-up of hand-typed
-- titles.

-- A receipt: its number is its key. Settled once dtquitacao is set; cancelled
-- with cancelado 'S'. valor and nfadicional are kept for the stored receipts
-- of other programs; no screen writes them.
create table if not exists recibo (
    codrecibo int not null auto_increment,
    dtrecibo date,
    codusuario int,
    usuario varchar(20),
    codcliente int,
    nfservico int default 0,
    desconto double,
    valor double,
    nfadicional int,
    dtquitacao date,
    cancelado varchar(1) default 'N',
    DtCancel date,
    CodUsurCanc int,
    UsurCanc varchar(20),
    primary key (codrecibo),
    key ix_recibo_codcliente (codcliente),
    key ix_recibo_dtrecibo (dtrecibo)
) engine=InnoDB;

-- The lines of a receipt; total is quantity x unit price, as shown.
create table if not exists reciboitens (
    coditem int not null auto_increment,
    codrecibo int not null,
    descricao varchar(100),
    und varchar(20),
    qt int,
    punit double,
    total double,
    primary key (coditem),
    key ix_reciboitens_codrecibo (codrecibo, coditem)
) engine=InnoDB;

-- The hand-typed titles still open.
create index if not exists ix_contasreceber_avulso on contasreceber (avulso, dtquitacao);
