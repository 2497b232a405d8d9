-- Production: the registers of raw materials and unfinished products, the
-- two-level bills of materials, production sheets, production orders per
-- loading lot and the raw-material movements.
--
-- Two models share these tables, chosen by cadparametos.UsaMontagemNova: in
-- the old one ('N') raw materials and unfinished products live in registers
-- of their own (cadmateriaprima, cadprodinacabado); in the new one ('S') all
-- three levels are product rows of cadprod, told apart by materiaprima ('N'
-- finished, 'I' unfinished, 'S' raw material). What the component columns of
-- the bills point to depends on the model.

-- Raw materials of the old model. codprod is the product that stands for the
-- raw material in stock: production moves that product's figures, never qt.
create table if not exists cadmateriaprima (
    codmateria int not null auto_increment,
    descricao varchar(50),
    unidade varchar(3) default 'UN',
    codusuario int,
    usuario varchar(30),
    dtcadastro date,
    qt double default 0,
    codendereco int default 0,
    codprod int,
    -- kept by the raw-material cost sheet
    prcompra double,
    percipi double,
    vlipi double,
    percfrete double,
    vlfrete double,
    perc_icms_antec double,
    vl_icms_antec double,
    percmargem double,
    vlmargem double,
    pcusto double,
    primary key (codmateria),
    key ix_cadmateriaprima_descricao (descricao),
    key ix_cadmateriaprima_codprod (codprod)
) engine=InnoDB;

-- Unfinished (intermediate) products of the old model.
create table if not exists cadprodinacabado (
    codprodi int not null auto_increment,
    descricao varchar(50),
    unidade varchar(3) default 'UN',
    codusuario int,
    usuario varchar(30),
    dtcadastro date,
    qt double default 0,
    setorprod int default 1,
    primary key (codprodi),
    key ix_cadprodinacabado_descricao (descricao)
) engine=InnoDB;

-- Bill of materials of a finished product: its unfinished products, each
-- with the quantity in one unit. A component occurs once per product; the
-- unique key keeps two workstations from both adding it.
create table if not exists cadmaterial (
    codmaterial int not null auto_increment,
    codprod int not null,
    codprodi int not null,
    qt double,
    primary key (codmaterial),
    unique key ux_cadmaterial_componente (codprod, codprodi),
    key ix_cadmaterial_codprodi (codprodi)
) engine=InnoDB;

-- Bill of materials of an unfinished product: its raw materials.
create table if not exists cadmaterialprodi (
    codmaterialprodi int not null auto_increment,
    codprodi int not null,
    codmateriaprima int not null,
    qt double,
    primary key (codmaterialprodi),
    unique key ux_cadmaterialprodi_componente (codprodi, codmateriaprima),
    key ix_cadmaterialprodi_codmateriaprima (codmateriaprima)
) engine=InnoDB;

-- Production sheets. EstoqueFisico records what the sheet's save moved: 'S'
-- both stock figures, 'N' the fiscal stock only, null while the sheet is open
-- (its lines have moved nothing yet). With it the physical stock of every
-- product can be accounted for from the documents that moved it.
create table if not exists producao (
    codproducao int not null auto_increment,
    dtproducao date,
    codusuario int,
    usuario varchar(20),
    codprodexterno int,
    EstoqueFisico char(1),
    primary key (codproducao),
    key ix_producao_dtproducao (dtproducao)
) engine=InnoDB;

-- A sheet's lines: a positive qt was made, a negative one is raw material
-- consumed, written by the save.
create table if not exists producaoitens (
    coditem int not null auto_increment,
    codproducao int not null,
    codprod int not null,
    qt double,
    primary key (coditem),
    key ix_producaoitens_producao (codproducao, coditem),
    key ix_producaoitens_codprod (codprod)
) engine=InnoDB;

-- Production orders, one per loading lot: 'A' generated, 'P' started (raw
-- materials taken out), 'F' finished (products put in).
create table if not exists cados (
    codos int not null auto_increment,
    lote int,
    data date,
    hora time,
    qtpedidos int,
    vlliquido double,
    codusur int,
    usuario varchar(30),
    status char(1) default 'A',
    codusurinicio int,
    usuarioinicio varchar(30),
    dtinicio date,
    horainicio time,
    codusuariofim int,
    usuariofim varchar(30),
    dtfim date,
    horafim time,
    primary key (codos),
    key ix_cados_lote (lote),
    key ix_cados_status (status)
) engine=InnoDB;

-- What a production order needs: its unfinished products and raw materials.
create table if not exists itensosinacabado (
    codos int not null,
    codprodi int,
    qt double,
    key ix_itensosinacabado_codos (codos)
) engine=InnoDB;

create table if not exists itensos (
    codos int not null,
    codmateriaprima int,
    qt double,
    key ix_itensos_codos (codos)
) engine=InnoDB;

-- Raw-material movements: 'PR' a production order started, 'RA' an ad hoc
-- withdrawal from the stores, 'MA' damaged goods taken out. qtde is negative
-- for what left the stock, by as much as the product's physical stock fell.
create table if not exists extratomp (
    numtransmp int not null auto_increment,
    codmateria int,
    qtde double,
    tipomov varchar(2),
    lote int,
    codusur int,
    usuario varchar(30),
    motivo varchar(50),
    dtmov date,
    hrmov time,
    primary key (numtransmp),
    key ix_extratomp_codmateria (codmateria),
    key ix_extratomp_tipomov (tipomov, dtmov)
) engine=InnoDB;

-- Products put into stock by finishing a production order, one row each.
create table if not exists movitens (
    codmovitem int not null auto_increment,
    dtmov date,
    hrmov time,
    codprod int,
    qt double,
    tipo varchar(2) default 'OS',
    codos int,
    codusur int,
    usuario varchar(30),
    primary key (codmovitem),
    key ix_movitens_codos (codos),
    key ix_movitens_codprod (codprod)
) engine=InnoDB;

-- Storage addresses; kept outside the system.
create table if not exists cadendereco (
    codendereco int not null,
    codprod int,
    predio int,
    rua int,
    nivel int,
    apto int,
    primary key (codendereco),
    key ix_cadendereco_codprod (codprod)
) engine=InnoDB;

-- A product's storage address, and the lists of products of one production
-- level by description.
alter table cadprod
    add column if not exists codendereco int default 0;
create index if not exists ix_cadprod_materiaprima on cadprod (materiaprima, descricao);
