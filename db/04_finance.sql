-- Cash desk and finance.
-- Tables of this subsystem are added here as its screens are built.

-- Receivable titles. parcela is text but compared as a number ('0' is the
-- pending title of a billed order, with acertado 'N'); a title is open while
-- dtquitacao is null and belongs to the open cash day while cxencerrado is
-- null. The cheque columns from numcheque to TransfFornec keep a received
-- cheque's data and state (StatusCH).
create table contasreceber (
    codrec bigint not null auto_increment,
    numped bigint,
    parcela varchar(50),
    codcli int,
    codfunc int,
    vlliq double,
    vltotal double,
    vlsubtotal double,
    vldesc double,
    txjuros double,
    txadministrativa double,
    dtfaturamento date,
    dtvencimento date,
    dtquitacao date,
    moeda int,
    moedaorig varchar(50),
    acertado varchar(1),
    cxencerrado date,
    avulso varchar(1) default 'N',
    FormaPag varchar(1),
    lote varchar(30),
    numerodocumento varchar(30),
    autorizacao varchar(30),
    numcheque varchar(15),
    numbanco varchar(5),
    codcor int default 0,
    StatusCH varchar(3),
    QtDevolucao int,
    DtDevolucao date,
    UsuarioDevolucao varchar(20),
    CodUsuarioDevolucao int,
    CodCustodia int,
    CodDeposito int,
    Custodiado varchar(1) default 'N',
    TransfFornec varchar(1) default 'N',
    historico varchar(100),
    codusur int,
    nomeusur varchar(50),
    codusurbaixa int,
    codconta int,
    CodContaN4 varchar(30),
    codbanco int,
    codcaixa int,
    VLCOMISSAO double,
    PERCCOMISS double,
    CodVendedor int,
    dtpagcomissao date,
    NumPedOrig bigint,
    CodRecOrig int,
    NossoNumero varchar(20),
    comanda int,
    cpf varchar(15),
    CodFilial int,
    primary key (codrec),
    -- a customer's titles, open ones first to hand (credit analysis, receipts)
    key ix_contasreceber_codcli (codcli, dtquitacao),
    key ix_contasreceber_numped (numped),
    key ix_contasreceber_dtvencimento (dtvencimento),
    key ix_contasreceber_dtquitacao (dtquitacao),
    key ix_contasreceber_cxencerrado (cxencerrado),
    key ix_contasreceber_moeda (moeda),
    key ix_contasreceber_codbanco (codbanco),
    key ix_contasreceber_codcaixa (codcaixa),
    key ix_contasreceber_codfunc (codfunc),
    key ix_contasreceber_codvendedor (CodVendedor)
) engine=InnoDB;

-- The payment plan of an order while it is typed, one row per part (tipo 1);
-- deleted when the split writes the titles or is abandoned.
create table cadformapag (
    codforma int not null auto_increment,
    numped int,
    parcela int,
    forma varchar(50),
    codmoeda int,
    dtvencimento date,
    dtpartida date,
    valor double,
    txadministrativa double,
    documento varchar(20),
    autorizacao varchar(20),
    numcheque varchar(20),
    numbanco int,
    tipo int,
    primary key (codforma),
    key ix_cadformapag_numped (numped, tipo)
) engine=InnoDB;

-- Customer credits; available while DtBaixaCredito is null.
create table credcli (
    CodCred bigint not null auto_increment,
    NumPedOrig bigint,
    codcli int,
    valor double,
    codusuario int,
    usuario varchar(20),
    dtlancamento date,
    hrlancamento time,
    Historico varchar(100),
    CodTroca int,
    Avulso varchar(1),
    DtBaixaCredito date,
    UsuarioBaixaCredito varchar(20),
    CodUsuarioBaixaCredito int,
    NumPedDest int,
    CodRecBaixaCredito bigint,
    CodDebitoBaixaCredito bigint,
    CodRecOrig int,
    primary key (CodCred),
    key ix_credcli_codcli (codcli, DtBaixaCredito),
    key ix_credcli_numpedorig (NumPedOrig)
) engine=InnoDB;

-- Loyalty points spent, in reais of purchases.
create table aprcred (
    Data date,
    Hora time,
    Usuario varchar(20),
    CodUsur int,
    CodCli int,
    Pontos double,
    key ix_aprcred_codcli (CodCli)
) engine=InnoDB;

-- Goods exchanges waiting to be netted at billing (open while
-- dtprocessamento is null), the products of each used order taken back, and
-- the payment lines of an order; their rows come from outside the program.
create table pedidotroca (
    codcli int,
    NumPedUsado int,
    valor double,
    dtprocessamento date,
    codusurproc varchar(10),
    usuarioproc varchar(20),
    numped int,
    key ix_pedidotroca_codcli (codcli, dtprocessamento),
    key ix_pedidotroca_numpedusado (NumPedUsado),
    key ix_pedidotroca_numped (numped)
) engine=InnoDB;

create table pedidousadoitens (
    NumPedUsado int,
    CodProd int,
    Qt double,
    key ix_pedidousadoitens_numpedusado (NumPedUsado)
) engine=InnoDB;

create table pedidoaux (
    numped int,
    FormaPag varchar(50),
    valor double,
    key ix_pedidoaux_numped (numped)
) engine=InnoDB;

-- Every payment out: supplier bills and installments (codfornec), employee
-- rows (codfunc: commissions, vouchers, expenses, payslips with Olerite 'S'),
-- customer rows (codcli: credit reversals, damaged goods). A row is open while
-- dtpagamento is null.
create table contaspagar (
    coddebito bigint not null auto_increment,
    codfornec bigint,
    codfunc int,
    codcli int,
    codlote int,
    numped bigint,
    dtlancamento date,
    dtvencimento date,
    dtpagamento date,
    valor double,
    vljuros double,
    vldesconto double,
    vlpago double,
    historico varchar(500),
    codconta int,
    CodContaN4 varchar(30),
    tipo varchar(1),
    moeda varchar(15),
    codbanco int,
    codcaixa int,
    quitado varchar(1),
    coddebitobaixa bigint,
    numnota int,
    dtemissaonf date,
    Duplicata varchar(20),
    CodFilial int,
    Usuario varchar(20),
    CodUsuario int,
    codusur int,
    nomeusur varchar(50),
    codusurbaixa int,
    -- payslips
    Olerite varchar(1),
    SalBase double,
    SalFamilia double,
    Premio double,
    VlHrExtra double,
    VlComissao double,
    QtHrExtra int,
    Faltas int,
    VlFaltas double,
    INSS double,
    Confederativa double,
    Vales double,
    Sindicato double,
    adiantsalario double,
    gas double,
    odontosystem double,
    valesandalia double,
    FGTS double,
    primary key (coddebito),
    -- a supplier's payables by due date (supplier register, settlement)
    key ix_contaspagar_codfornec (codfornec, dtvencimento),
    key ix_contaspagar_dtvencimento (dtvencimento),
    key ix_contaspagar_dtpagamento (dtpagamento),
    key ix_contaspagar_codfunc (codfunc),
    key ix_contaspagar_codcli (codcli),
    key ix_contaspagar_codconta (codconta),
    key ix_contaspagar_codbanco (codbanco),
    key ix_contaspagar_numped (numped),
    key ix_contaspagar_codlote (codlote),
    key ix_contaspagar_coddebitobaixa (coddebitobaixa)
) engine=InnoDB;

-- The lines that paid payables: a received cheque (its title codrec) or a
-- cash amount (codrec 0). They stay as the record of the payment.
create table pagtitulo (
    CodPag bigint not null auto_increment,
    codrec int,
    valor double,
    numcheque varchar(20),
    numbanco varchar(20),
    codusuario int,
    usuario varchar(20),
    dtlancamento date,
    hrlancamento time,
    coddebito bigint,
    primary key (CodPag),
    key ix_pagtitulo_codrec (codrec),
    key ix_pagtitulo_coddebito (coddebito)
) engine=InnoDB;

-- Supplier credit: cheques applied beyond the debt, as a positive amount.
create table pagtitulocred (
    valor double,
    codusuario int,
    usuario varchar(20),
    dtlancamento date,
    hrlancamento time,
    coddebito bigint,
    key ix_pagtitulocred_coddebito (coddebito)
) engine=InnoDB;

-- Employee vouchers; open while quitado is not 'S'.
create table vale (
    codvale bigint not null auto_increment,
    codfunc int,
    dtvale date,
    dtvenc date,
    valor double,
    historico varchar(1000),
    codconta int,
    quitado varchar(1),
    dtpagamento date,
    codusur int,
    nomeusur varchar(50),
    codusurbaixa int,
    nomeusurbaixa varchar(50),
    numped int,
    primary key (codvale),
    key ix_vale_codfunc (codfunc, quitado),
    key ix_vale_numped (numped)
) engine=InnoDB;
