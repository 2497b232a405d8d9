-- Holder log, cheque history, account holders and the company's own cheque
-- leaves, with the reference list of banks the cheques name.

-- The reference list of banks: a cheque's bank number must be one of these.
create table if not exists bancos (
    codbanco int not null,
    banco varchar(50),
    primary key (codbanco),
    key ix_bancos_banco (banco)
) engine=InnoDB;

-- Who holds each receivable title or cheque: one row per change, only ever
-- added. Exactly one of CodFunc, CodBanco, CodCli, CodFornec names the holder
-- (CodBanco is a bancos number for custody and deposits, a cadbanco code for
-- transfers). CodRec 0 is a cash line of a supplier payment. Historico holds
-- the longest fixed text with a typed history of 200 characters after it.
create table if not exists portador (
    CodPortador bigint not null auto_increment,
    DtPorte date,
    HrPorte time,
    CodFunc int,
    CodBanco int,
    CodCli int,
    CodFornec bigint,
    Historico varchar(400),
    CodUsuario int,
    Usuario varchar(20),
    CodRec bigint,
    primary key (CodPortador),
    key ix_portador_codrec (CodRec, CodPortador)
) engine=InnoDB;

-- Events of a received cheque. historico is wide enough for the texts that end
-- with a bank's, a customer's or a supplier's name.
create table if not exists extratocheque (
    codextr bigint not null auto_increment,
    valor double,
    codrec bigint,
    historico varchar(150),
    data date,
    hora time,
    codusuario int,
    usuario varchar(20),
    primary key (codextr),
    key ix_extratocheque_codrec (codrec, codextr)
) engine=InnoDB;

-- Who signed a cheque; a title with codcor 0 has none. Looked up by exact
-- CPF or CNPJ text (with punctuation) and by the beginning of the name.
create table if not exists cadcorrentista (
    codcor bigint not null auto_increment,
    correntista varchar(80),
    cpf varchar(15),
    cnpj varchar(20),
    rg varchar(20),
    ie varchar(25),
    fantasia varchar(50),
    endereco varchar(50),
    bairro varchar(30),
    cidade varchar(30),
    uf varchar(2),
    cep varchar(15),
    tel1 varchar(15),
    tel2 varchar(15),
    tel3 varchar(15),
    dtcadastro date,
    dtnascimento date,
    codusuario int,
    usuario varchar(20),
    codcli int,
    primary key (codcor),
    key ix_cadcorrentista_correntista (correntista),
    key ix_cadcorrentista_cpf (cpf),
    key ix_cadcorrentista_cnpj (cnpj)
) engine=InnoDB;

-- Leaves of the company's own cheque books: available while DtPagamento is
-- null. A number is used once per bank.
create table if not exists cadchequeproprio (
    CodCheque bigint not null auto_increment,
    CodBanco int,
    NumCheque int,
    DtEmissaoTalao date,
    CodUsuario int,
    Usuario varchar(20),
    Valor double,
    DtPagamento date,
    DtEmissaoCheque date,
    CodUsuarioPagamento int,
    UsuarioPagamento varchar(20),
    Favorecido varchar(80),
    Historico varchar(200),
    primary key (CodCheque),
    unique key ux_cadchequeproprio_numero (CodBanco, NumCheque),
    key ix_cadchequeproprio_dtpagamento (DtPagamento)
) engine=InnoDB;

-- The cheque pickers look received cheques up by their state.
create index if not exists ix_contasreceber_statusch on contasreceber (StatusCH);
