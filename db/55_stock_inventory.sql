-- Inventory counts of the physical stock (cadinventario/itensinventario) and
-- stock-conference counts of the fiscal stock (inventario/inventarioitens):
-- one header per count, one line per product counted. A product has at most
-- one line in a count, which the unique keys hold against two workstations
-- typing the same product at once.
create table if not exists cadinventario (
    codinvent int not null auto_increment,
    dtinvent date,
    codusur int,
    usuario varchar(30),
    atualizado char(1) default 'N',
    dtatualiza date null,
    codusuratualiza int,
    usuarioatualiza varchar(30),
    primary key (codinvent),
    key ix_cadinventario_atualizado (atualizado, codinvent),
    key ix_cadinventario_dtatualiza (dtatualiza)
) engine=InnoDB;

create table if not exists itensinventario (
    coditem int not null auto_increment,
    codinvent int not null,
    codprod int not null,
    qt double,
    codfunccont int,
    dtcont date,
    codusurdig int,
    usuariodig varchar(30),
    qtantestoque double,
    pcusto double,
    primary key (coditem),
    unique key ux_itensinventario_produto (codinvent, codprod),
    key ix_itensinventario_codprod (codprod)
) engine=InnoDB;

-- dtinvent is the reference date typed when the count is opened.
create table if not exists inventario (
    codinvent int not null auto_increment,
    dtinvent date,
    codusur int,
    usuario varchar(30),
    atualizado char(1) default 'N',
    dtatualiza date null,
    codusuratualiza int,
    usuarioatualiza varchar(30),
    primary key (codinvent),
    key ix_inventario_atualizado (atualizado, dtinvent)
) engine=InnoDB;

create table if not exists inventarioitens (
    coditem int not null auto_increment,
    codinvent int not null,
    codprod int not null,
    qt double,
    codfunccont int,
    dtcont date,
    codusurdig int,
    usuariodig varchar(30),
    qtantestoque double,
    custocont double,
    primary key (coditem),
    unique key ux_inventarioitens_produto (codinvent, codprod),
    key ix_inventarioitens_codprod (codprod)
) engine=InnoDB;

-- The stock recalculations and the product extract add up documents by
-- product: the entry and order lines of a product, an order's statistics mark.
create index if not exists ix_nfentradasitens_produto on nfentradasitens (codprod, numtransent, qtent);
create index if not exists ix_nfsaidasitens_produto on nfsaidasitens (codprod, numtranssaida, qtsaida);
create index if not exists ix_pedidoitens_produto on pedidoitens (codprod, numped, qt);
