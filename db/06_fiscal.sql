-- Invoices, fiscal files and integrations.
-- Tables of this subsystem are added here as its screens are built.

-- Every document issued as an invoice, one row per document. tipo 'A' is a
-- goods document, 'S' a service invoice; EntSai 'ENTRADA' marks an own entry
-- invoice. A document is valid while dtcancel is null: a cancelled one keeps
-- its rows and every total skips it. A filled ProtocoloNFe means the NF-e was
-- sent, and the document may no longer be changed. The goods builders take
-- numnota and SeloFiscal from the parameters and find the header again by
-- issue date and number (and customer).
create table nfsaidas (
    numtranssaida int not null auto_increment,
    codcli bigint,
    dtemissao date,
    hremissao time,
    tipo varchar(2),
    codusur int,
    usuario varchar(20),
    baseicms double,
    pericms double,
    vlicms double,
    vlprod double,
    vlnota double,
    vldespacessoria double,
    vlsubstituicao double,
    basesubstituicao double,
    numnota int,
    serie varchar(5),
    cfop varchar(5),
    numped bigint,
    dtcancel date,
    codusurcancel int,
    usurcancel varchar(20),
    ChaveNFe varchar(44),
    DvNFe int,
    CodNumericoNFe varchar(9),
    VlBaseST double,
    VlFrete double,
    VlSeguro double,
    VlDesconto double,
    VlII double,
    VlIPI double,
    VlPIS double,
    VlCofins double,
    ModFrete varchar(20),
    Transportador varchar(50),
    IETransportador varchar(20),
    EnderecoTrasportador varchar(50),
    UFTransportador varchar(2),
    CidadeTransportador varchar(40),
    CNPJTransportador varchar(20),
    CPFTransportador varchar(20),
    PlacaVeiculo varchar(8),
    UFVeiculo varchar(2),
    OBS varchar(150),
    SeloFiscal int,
    numnotacompra int,
    PerIpi double,
    consolidada varchar(1),
    EntSai varchar(20),
    numformulario int,
    TipoFrete int,
    VlOutras double,
    Tipo_Pgto int,
    VlAntecipadoREcolher double,
    VlContStRecolher double,
    DiferencialAliq varchar(10),
    VlStRecolher double,
    SubstRecolher varchar(10),
    AntcipadoRecolher varchar(10),
    bsipi double,
    VlIsentasICMS double,
    VlOutrasICMS double,
    VlIsentasIPI double,
    VlOutrasIPI double,
    QtItens int,
    aidf varchar(20),
    CodFilial int,
    ProtocoloNFe varchar(30),
    QtVolumes int,
    PesoLiq double,
    PesoBruto double,
    Especie varchar(20),
    ObsComplementar text,
    Finalidade varchar(1),
    ReducST double,
    AdicionalST double,
    AliqICMSST double,
    -- model-55 fields of an NF-e made from an order
    modelo varchar(20),
    IndPresenca int,
    marca varchar(20),
    DestOperacao int,
    OperacaoConsumidorF varchar(20),
    VlTribAproximado double,
    primary key (numtranssaida),
    key ix_nfsaidas_codcli (codcli, dtemissao),
    key ix_nfsaidas_numnota (numnota, dtemissao),
    key ix_nfsaidas_dtemissao (dtemissao),
    key ix_nfsaidas_numped (numped)
) engine=InnoDB;

-- Lines of an issued document. The goods builders write the lines first with
-- no numtranssaida and tie them to the header afterwards by number and issue
-- date (and customer); they repeat the header's numnota, serie, codcli and
-- dates on every line, while service lines carry only numnota. qtsaiger and
-- vltotalnfger are written equal to qtsaida and vltotalnf.
create table nfsaidasitens (
    numsaidas int not null auto_increment,
    numtranssaida int,
    dtsaida date,
    dtemissao date,
    codprod int,
    und varchar(5),
    prvenda double,
    aliqicms double,
    bsicms double,
    vlicms double,
    qtsaida double,
    qtsaiger double,
    aliqipi double,
    bsipi double,
    vlipi double,
    vltotalnf double,
    vltotalnfger double,
    numnota int,
    serie varchar(5),
    cfop varchar(5),
    codconta int,
    aliqdesc double,
    codusur int,
    usuario varchar(15),
    codcli bigint,
    AliqPIS double,
    VlBasePIS double,
    VlPIS double,
    AliqCofins double,
    VlBaseCofins double,
    VlCofins double,
    CST varchar(2),
    CustoContabil double,
    bs_st double,
    vlst double,
    ReducST double,
    AdicionalST double,
    AliqICMSST double,
    aliqst double,
    -- model-55 fields of a line of an NF-e made from an order
    numitem int,
    xNCM varchar(20),
    CEST varchar(20),
    VlOutras double,
    VlDesconto double,
    CSTIPI varchar(20),
    CSTPis varchar(20),
    CSTCofins varchar(20),
    VlTribAproximadoItem double,
    primary key (numsaidas),
    key ix_nfsaidasitens_numtranssaida (numtranssaida),
    -- tying freshly written lines to their header
    key ix_nfsaidasitens_numnota (numnota, dtemissao, codcli),
    key ix_nfsaidasitens_codprod (codprod, dtsaida),
    key ix_nfsaidasitens_codcli (codcli, dtemissao),
    key ix_nfsaidasitens_dtsaida (dtsaida)
) engine=InnoDB;

-- Free text printed after the description of a service invoice's line; one
-- row per line, made empty with it and deleted with it.
create table CadComplementoItens (
    NumSaidas int not null,
    Complemento varchar(20),
    primary key (NumSaidas)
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
