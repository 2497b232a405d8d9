-- Purchase orders to suppliers and their lines. An order's number and a
-- line's key come from the table's own counter, so two workstations opening
-- orders at once never get one number. An order is pending while DtRecReal
-- is null; the receipt check stamps it once.
create table if not exists pedidocompra (
    NumPed bigint not null auto_increment,
    CodFornec int,
    DtPedido date,
    HrPedido time,
    CodUsuario int,
    Usuario varchar(20),
    Valor double default 0,
    dtPrevRec date,
    DtRecReal date null,
    obs text,
    primary key (NumPed),
    key ix_pedidocompra_codfornec (CodFornec),
    key ix_pedidocompra_dtpedido (DtPedido)
) engine = InnoDB;

create table if not exists pedidocompraitens (
    CodItem bigint not null auto_increment,
    NumPed bigint,
    codprod bigint,
    qtde double,
    und varchar(10),
    vlunit double,
    desconto double,
    vlliq double,
    vltotal double,
    primary key (CodItem),
    key ix_pedidocompraitens_numped (NumPed)
) engine = InnoDB;
