-- Delivery loads ("carregamentos"): the orders that leave together on one
-- trip of a vehicle, the goods loaded for it and, through contaspagar.codlote,
-- what the trip cost. An order belongs to a load through pedido.lote and
-- pedidoitens.lote (null: in no load).

-- A load is open while it has no conclusion date and no production order
-- (codos null or 0); only open loads take orders or can be cancelled.
create table if not exists cadlote (
    codlote int not null auto_increment,
    lote varchar(80),
    datalote date,
    codusuario int,
    usuario varchar(30),
    dtsaida date,
    dtchegada date,
    CodFunc int,
    obs text,
    codos int,
    dtconclusao date,
    viagem int,
    primary key (codlote),
    key ix_cadlote_lote (lote),
    key ix_cadlote_aberto (dtconclusao, codos)
) engine=InnoDB;

-- The goods put on the vehicle for a load, with the price they are accounted
-- at when they come back. Loading moves no stock. A product goes on a load
-- once: the key keeps two workstations from loading it twice.
create table if not exists loteitens (
    CodItem bigint not null auto_increment,
    CodLote int not null,
    CodProd bigint not null,
    Qtde decimal(15,3),
    Preco decimal(15,2),
    Data date,
    Hora time,
    CodUsuario int,
    Usuario varchar(30),
    primary key (CodItem),
    unique key ux_loteitens_produto (CodLote, CodProd),
    key ix_loteitens_codprod (CodProd)
) engine=InnoDB;

-- A load's cancellation releases its order lines by the load.
create index if not exists ix_pedidoitens_lote on pedidoitens (lote);
