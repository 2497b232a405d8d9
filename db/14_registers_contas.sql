-- Groups of the management accounts (cadcontagerencial.codgrupoconta).
create table if not exists cadgrupoconta (
    codgrupoconta int not null auto_increment,
    descricao varchar(50),
    primary key (codgrupoconta),
    key ix_cadgrupoconta_descricao (descricao)
) engine=InnoDB;

-- The accounting plan: root accounts, then four levels below them. A child's
-- code is its parent's code, a point and a sequence number (1.01, 1.01.01,
-- 1.01.01.01, 1.01.01.01.001); the codes hold the whole dotted path, so they
-- are wider than the screens' lists show. The postable accounts are those of
-- level 4, which management accounts and titles name (CodContaN4).
create table if not exists CadContaContabil (
    CodConta int not null auto_increment,
    Descricao varchar(30),
    primary key (CodConta)
) engine=InnoDB;

create table if not exists cadcontacontabilnv1 (
    CodContaN1 varchar(30) not null,
    CodConta int,
    Descricao varchar(60),
    primary key (CodContaN1),
    key ix_cadcontacontabilnv1_codconta (CodConta)
) engine=InnoDB;

create table if not exists cadcontacontabilnv2 (
    CodContaN2 varchar(30) not null,
    CodContaN1 varchar(30),
    Descricao varchar(60),
    primary key (CodContaN2),
    key ix_cadcontacontabilnv2_codcontan1 (CodContaN1)
) engine=InnoDB;

create table if not exists cadcontacontabilnv3 (
    CodContaN3 varchar(30) not null,
    CodContaN2 varchar(30),
    Descricao varchar(60),
    primary key (CodContaN3),
    key ix_cadcontacontabilnv3_codcontan2 (CodContaN2)
) engine=InnoDB;

create table if not exists cadcontacontabilnv4 (
    codcontan4 varchar(30) not null,
    CodContaN3 varchar(30),
    Descricao varchar(60),
    primary key (codcontan4),
    key ix_cadcontacontabilnv4_codcontan3 (CodContaN3),
    key ix_cadcontacontabilnv4_descricao (Descricao)
) engine=InnoDB;
