-- Invoices, fiscal files and integrations.
-- Tables of this subsystem are added here as its screens are built.

-- Issued invoices; for now only what the login's customer clean-up checks.
create table nfsaidas (
    numtranssaida int not null auto_increment,
    numnota int,
    codcli bigint,
    primary key (numtranssaida),
    key ix_nfsaidas_codcli (codcli)
) engine=InnoDB;

-- CFOP codes. tipo 'E' entry, 'S' sale; only active codes (ativo 'S') are
-- offered to choose from.
create table cadcfop (
    codcfop int not null auto_increment,
    cfop int,
    Descricao varchar(150),
    ativo char(1) default 'S',
    tipo char(1),
    primary key (codcfop),
    key ix_cadcfop_cfop (cfop),
    key ix_cadcfop_tipo (tipo, ativo)
) engine=InnoDB;

-- One row of default tax codes that a new product starts with.
create table paramgerais (
    codparamgerais int not null auto_increment,
    cstEnt varchar(3),
    CST varchar(2),
    CSTIPIEnt varchar(2),
    CSTPisCofinsEnt varchar(2),
    CSTIPISai varchar(2),
    CSTPisCofinsSai varchar(2),
    TributECF varchar(10),
    CFOPVendaProd varchar(5),
    CFOPVendaPDV varchar(5),
    CFOPCompraProd int,
    primary key (codparamgerais)
) engine=InnoDB;

-- Item genres of the fiscal files (the first two digits of the NCM chapter).
create table cadgeneroitem (
    codgenero varchar(2) not null,
    genero varchar(100),
    primary key (codgenero),
    key ix_cadgeneroitem_genero (genero)
) engine=InnoDB;
