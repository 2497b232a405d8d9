-- A small demo company for trying the program out: its address, a salesperson, customers
-- in a few towns, suppliers, products priced by the product screen's own rules
-- from the company's price parameters, and the daily stock snapshot switched on.

update cadempresa
set razaosocial = 'JOIAS DEMONSTRAÇÃO LTDA', fantasia = 'JOIAS DEMONSTRAÇÃO',
    cnpj = '11.222.333/0001-81', endereco = 'AVENIDA SANTOS DUMONT', numero = '2000',
    bairro = 'ALDEOTA', cidade = 'FORTALEZA', uf = 'CE', cep = '60.150-160',
    telefone = '(85)3244-5000', codpais = 1058, ie = '06.987.654-3', CNAE = '4783102',
    codmuni_ibge_cont = 2304400
where codempresa = 1;

-- Gold at R$ 350,75 a gram and the dollar at R$ 5,20; margins of 100 % on gross
-- pieces and accessories and 150 % on plated ones, a kit markup of 17,3 % and a
-- for-you markup of 50 %; barcodes drawn on from the next free number of the
-- Brazilian prefix 789.
update cadparametos
set GeraEstoque = 'S', vlourocompra = 350.75, vldolar = 5.20, mglucro = 150, mglucroBruto = 100,
    mglucroAcessorio = 100, MarkupKit = 17.3, MarkupForYou = 50, MinLucroFolheado = 50,
    MinLucroBruto = 50, MinLucroAcessorio = 50, MinLucroKIT = 10, MinLucroForYou = 20,
    PercPis = 0.65, PercCofins = 3, BarrasAtual = 789000000004
where codempresa = 1;

insert into cadfornec (codfornec, fornecedor, fantasia, cgc, ie, endereco, numero, bairro, cidade,
                       uf, cep, codmunicipio, tel1, contato, ativo)
values (1, 'FOLHEADOS LIMEIRA INDÚSTRIA LTDA', 'FOLHEADOS LIMEIRA', '45.987.654/0001-10', '417.123.456.119',
        'RUA DOS OURIVES', '250', 'CENTRO', 'LIMEIRA', 'SP', '13.480-000', 3526902, '(19)3451-2200',
        'RENATA', 'S'),
       (2, 'IMPORTADORA DE FECHOS BRASIL LTDA', 'FECHOS BRASIL', '12.345.678/0001-95', '06.123.456-7',
        'AVENIDA DO PORTO', '1200', 'MUCURIPE', 'FORTALEZA', 'CE', '60.180-000', 2304400,
        '(85)3261-4400', 'CARLOS', 'S');

-- A salesperson, and the driver who takes the delivery loads out.
insert into cadfunc (codfunc, nome, Apelido, dtnascimento, recebecomissao, ativo, Motorista, cpf,
                     endereco, bairro, cidade, Uf)
values (2, 'MARIA APARECIDA DOS SANTOS', 'MARIA', '1985-07-14', 'S', 'S', 'N', null, null, null, null,
        null),
       (3, 'FRANCISCO DAS CHAGAS LIMA', 'CHICO', '1979-03-02', 'N', 'S', 'S', '111.444.777-35',
        'RUA PADRE CÍCERO, 80', 'MONTESE', 'FORTALEZA', 'CE');

-- A delivery load the driver takes out tomorrow, open for the orders the
-- load assembly puts on it.
insert into cadlote (codlote, lote, datalote, codusuario, usuario, dtsaida, dtchegada, CodFunc, obs,
                     codos)
values (1, 'ROTA DO LITORAL OESTE', current_date, 1, 'ADMIN', current_date + interval 1 day,
        current_date + interval 3 day, 3, 'CAUCAIA, PARACURU E PARAIPABA', 0);

replace into cadreparticao (codreparticao, reparticao)
values (1, 'MONTAGEM'), (2, 'BANHO'), (3, 'EXPEDIÇÃO');

-- Each customer who buys on credit has the limit the shop gives it; the
-- consumer customer buys in cash only.
insert into cadcliente (codcli, cliente, cpf, cnpj, fantasia, endereco, numero, bairro, cep,
                        codmunicipio, cidade, uf, pais, codpais, tel1, dtcadastro, periodicidade,
                        revenda, Ativo, limcred)
values (1, 'CONSUMIDOR', null, null, null, null, null, null, null, 2304400, 'FORTALEZA', 'CE',
        'BRASIL', 1058, '(00)0000-0000', '2026-01-05', 30, 'N', 'S', 0),
       (2, 'ANA PAULA FERREIRA', '123.456.789-09', null, null, 'RUA BARBOSA DE FREITAS', '1500',
        'ALDEOTA', '60.170-020', 2304400, 'FORTALEZA', 'CE', 'BRASIL', 1058, '(85)3224-1010',
        '2026-01-05', 30, 'N', 'S', 3000),
       (3, 'JOSÉ CARLOS OLIVEIRA', '987.654.321-00', null, null, 'RUA CORONEL CORREIA', '45',
        'CENTRO', '61.600-010', 2303709, 'CAUCAIA', 'CE', 'BRASIL', 1058, '(85)3342-2020',
        '2026-01-12', 30, 'N', 'S', 2000),
       (4, 'BIJUTERIAS SOBRALENSES LTDA', null, '11.444.777/0001-61', 'BIJU SOBRAL',
        'AVENIDA DOM JOSÉ', '300', 'CENTRO', '62.010-290', 2312908, 'SOBRAL', 'CE', 'BRASIL', 1058,
        '(88)3611-3030', '2026-02-02', 15, 'S', 'S', 15000),
       (5, 'MARIA DAS GRAÇAS SILVA', '529.982.247-25', null, null, 'RUA SÃO PEDRO', '77',
        'CENTRO', '63.010-010', 2307304, 'JUAZEIRO DO NORTE', 'CE', 'BRASIL', 1058,
        '(88)3511-4040', '2026-02-20', 30, 'N', 'S', 1500);

-- The departments the sections belong to: the stock analyses and the
-- counting sheets of an inventory go by them.
insert into caddepartamento (coddepto, departamento)
values (1, 'JOIAS E SEMIJOIAS'), (2, 'ACESSÓRIOS'), (3, 'SERVIÇOS');

insert into cadsecao (codsecao, secao, abreviacao, camada, vendaemouro, cormiudeza, coddepto)
values (901, 'ANEIS FOLHEADOS', 'AN', 2, 'S', 'M', 1),
       (902, 'ACESSORIOS', 'AC', 0, 'N', 'M', 2),
       (903, 'BRINCOS', 'BC', 1, 'N', 'M', 1),
       (904, 'CORRENTES', 'CO', 1, 'N', 'C', 1),
       (905, 'PULSEIRAS', 'PU', 1, 'N', 'M', 1),
       (906, 'SERVIÇOS', 'SE', 0, 'S', 'M', 3);

-- Products kept by price alone (not sold by the gold index), outside the priced
-- families; their references (the section's abbreviation and a number) are
-- what the sales order types. The plating service is priced by the gold it
-- lays on a gram of the pieces handed in: its bath and labour indices times
-- the gold value (0,005 g of gold at R$ 350,75: R$ 1,7538 a gram).
insert into cadprod (codprod, Referencia, descricao, codsecao, codfornec, und, revenda, materiaprima,
                     vendaemouro, TabPreco, qtestoque, quota, pcusto, custocont, punit,
                     NomenclaturaMercosul, codgenero, indbanho, indmaodeobra)
values (1, 'AN0003', 'ANEL SOLITÁRIO FOLHEADO', 901, 1, 'UND', 'S', 'N', 'N', 'S', 25, 25, 18.5, 18.5, 45,
        '71171900', '71', null, null),
       (2, 'BC0001', 'BRINCO ARGOLA PRATA', 903, 1, 'PAR', 'S', 'N', 'N', 'S', 40, 38, 12.9, 12.75, 29.9,
        '71131100', '71', null, null),
       (3, 'CO0001', 'CORRENTE VENEZIANA 60CM', 904, 1, 'UND', 'S', 'N', 'N', 'S', 12, 12, 45, 44.2, 98,
        '71171900', '71', null, null),
       (4, 'PU0001', 'PULSEIRA ELO PORTUGUÊS', 905, 1, 'UND', 'S', 'N', 'N', 'S', 8, 6, 32.4, 32.4, 75,
        '71171900', '71', null, null),
       (5, 'SE0001', 'BANHO DE OURO (SERVIÇO)', 906, 1, 'UND', 'N', 'N', 'S', 'S', 0, 0, 0.9, 0, 0,
        null, '00', 0.002, 0.003);

-- Jewellery whose prices the product screen formed from the parameters above:
-- each figure is what the screen writes when the product is saved again.

insert into cadprod (codprod, Referencia, descricao, codsecao, codfornec, und, peso, dtcadastro,
                     revenda, materiaprima, vendaemouro, PrecoDolar, TabPreco, ean13,
                     NomenclaturaMercosul, cst, TributECF, camada, PecasKG, folheacao, pcompra,
                     maodeobra, pedra, outros, PRCUSTOBRUTO, MARGELUCROBRUTO, VlSugeridoBR,
                     PRBRUTO, pcusto, VlPrecoFinalNQ, punit, sugindice, indouro, MarkupKit,
                     VlSugVendaKit, VlKit, vlVendaFY, qtestoque, quota)
values (101, 'AN0001', 'ANEL APARADOR FOLHEADO', 901, 1, 'UND', 2.5, '2026-01-05', 'S', 'N',
        'S', 'N', 'S', '7890000000017', '71171900', '60', 'F1', 2, 400, 1.75, 10, 2, 1, 0, 13,
        100, 26, 26, 14.75, 36.88, 36.88, 0.105, 0.105, 17.3, 43.2602, 45, 55, 30, 30),
       (102, 'AN0002', 'ANEL MEIA ALIANÇA FOLHEADO', 901, 1, 'UND', 4, '2026-01-05', 'S', 'N',
        'S', 'N', 'S', '7890000000024', '71171900', '60', 'F1', 2, 250, 2.81, 18, 3, 4, 0, 25,
        100, 50, 50, 27.81, 69.53, 69.53, 0.198, 0.198, 17.3, 81.5587, 85, 104, 12, 12);

insert into cadprod (codprod, Referencia, descricao, codsecao, codfornec, und, peso, dtcadastro,
                     revenda, materiaprima, vendaemouro, PrecoDolar, TabPreco, ean13,
                     NomenclaturaMercosul, cst, TributECF, VlDollar, pcompra, maodeobra, pedra,
                     outros, pcusto, VlSugeridoPR, punit, perlucro, OfertaAcessorio, qtestoque,
                     quota)
values (103, 'AC0001', 'FECHO BOIA IMPORTADO', 902, 2, 'UND', 1, '2026-01-05', 'S', 'N', 'N',
        'S', 'S', '7890000000031', '71171900', '60', 'F1', 10, 52, 3, 0, 2, 57, 114, 114, 100,
        'N', 100, 100);

-- The company's bank account, where duplicatas and card sales are received.
insert into cadbanco (codbanco, banco, agencia, contacorrente, numbanco, caixa)
values (2, 'BANCO DO BRASIL', '1234-5', '98765-4', '001', 'N');

-- A small plan of accounts a shop uses: the accounting levels under the root
-- accounts, and the management accounts titles name, each booked to one of them.
insert into cadcontacontabilnv1 (CodContaN1, CodConta, Descricao)
values ('1.01', 1, 'ATIVO CIRCULANTE'), ('3.01', 3, 'RECEITAS OPERACIONAIS'),
       ('4.01', 4, 'DESPESAS OPERACIONAIS');
insert into cadcontacontabilnv2 (CodContaN2, CodContaN1, Descricao)
values ('1.01.01', '1.01', 'DISPONÍVEL'), ('3.01.01', '3.01', 'RECEITA BRUTA'),
       ('4.01.01', '4.01', 'CUSTOS E DESPESAS DA LOJA');
insert into cadcontacontabilnv3 (CodContaN3, CodContaN2, Descricao)
values ('1.01.01.01', '1.01.01', 'CAIXA E BANCOS'), ('3.01.01.01', '3.01.01', 'VENDAS E RECEITAS'),
       ('4.01.01.01', '4.01.01', 'CUSTO DAS MERCADORIAS'),
       ('4.01.01.02', '4.01.01', 'DESPESAS ADMINISTRATIVAS'),
       ('4.01.01.03', '4.01.01', 'DESPESAS FINANCEIRAS');
insert into cadcontacontabilnv4 (codcontan4, CodContaN3, Descricao)
values ('1.01.01.01.001', '1.01.01.01', 'TRANSFERÊNCIAS ENTRE CAIXA E BANCOS'),
       ('3.01.01.01.001', '3.01.01.01', 'VENDA DE MERCADORIAS'),
       ('3.01.01.01.002', '3.01.01.01', 'JUROS RECEBIDOS'),
       ('4.01.01.01.001', '4.01.01.01', 'COMPRA DE MERCADORIAS'),
       ('4.01.01.01.002', '4.01.01.01', 'TROCAS E DEVOLUÇÕES'),
       ('4.01.01.02.001', '4.01.01.02', 'ALUGUEL'),
       ('4.01.01.02.002', '4.01.01.02', 'ENERGIA, ÁGUA E TELEFONE'),
       ('4.01.01.02.003', '4.01.01.02', 'SALÁRIOS E VALES'),
       ('4.01.01.02.004', '4.01.01.02', 'COMISSÕES'),
       ('4.01.01.02.005', '4.01.01.02', 'DESPESAS DE VIAGEM'),
       ('4.01.01.02.006', '4.01.01.02', 'VALES DE VIAGEM'),
       ('4.01.01.03.001', '4.01.01.03', 'TAXAS DE CARTÃO'),
       ('4.01.01.03.002', '4.01.01.03', 'JUROS PAGOS E DESCONTOS CONCEDIDOS');

insert into cadgrupoconta (codgrupoconta, descricao)
values (1, 'RECEITAS'), (2, 'DESPESAS FIXAS'), (3, 'DESPESAS VARIÁVEIS'), (4, 'MOVIMENTO');

insert into cadcontagerencial (codconta, codgrupoconta, descricao, despesa, Fixa, CodContaN4)
values (1, 1, 'VENDA DE MERCADORIAS', 'N', 'N', '3.01.01.01.001'),
       (2, 1, 'JUROS RECEBIDOS', 'N', 'N', '3.01.01.01.002'),
       (3, 3, 'COMPRA DE MERCADORIAS', 'S', 'N', '4.01.01.01.001'),
       (4, 2, 'ALUGUEL', 'S', 'S', '4.01.01.02.001'),
       (5, 2, 'ENERGIA, ÁGUA E TELEFONE', 'S', 'S', '4.01.01.02.002'),
       (6, 2, 'SALÁRIOS E VALES', 'S', 'S', '4.01.01.02.003'),
       (7, 3, 'COMISSÕES', 'S', 'N', '4.01.01.02.004'),
       (8, 3, 'TAXAS DE CARTÃO', 'S', 'N', '4.01.01.03.001'),
       (9, 3, 'JUROS PAGOS', 'S', 'N', '4.01.01.03.002'),
       (10, 3, 'DESCONTOS CONCEDIDOS', 'S', 'N', '4.01.01.03.002'),
       (11, 3, 'TROCAS E DEVOLUÇÕES', 'S', 'N', '4.01.01.01.002'),
       (12, 4, 'TRANSFERÊNCIA ENTRE CAIXA E BANCOS', 'N', 'N', '1.01.01.01.001'),
       (13, 3, 'DESPESAS DE VIAGEM', 'S', 'N', '4.01.01.02.005'),
       (14, 3, 'VALES DE VIAGEM', 'S', 'N', '4.01.01.02.006');

-- The consumer customer new sales orders start with, the cash species, the
-- bank that receives duplicatas and card sales, and the accounts each
-- movement books to, the driver's trip expenses and vouchers among them; the
-- shop takes installments on its orders.
update cadparametos
set CodCliConsumidor = 1, moedadinheiro = 1, BancoRecebimentoDuplicata = 2,
    bancorecebimentocartao = 2, LancContReceberPedido = 'S', contavendamerc = 1,
    contajurosrecebidos = 2, contcompramercadoria = 3, contavale = 6, contacomissao = 7,
    contaadmcartao = 8, contajurospagos = 9, contadescontosconcedidos = 10, codcontatroca = 11,
    ContaEstornoCredito = 11, ContaTransfNumerario = 12, ContaDespesaViagem = 13,
    ContaDespesaValeViagem = 14
where codempresa = 1;

-- Goods invoices: the numbers the next invoice takes, the series, the CFOPs of a
-- sale inside and outside Ceará with their ICMS rates, and the pre-printed
-- form the invoices are printed on.
insert into cadlayoutnf (CodLayout, Descricao, QtLinhasDoc, QtColunasDoc,
                         LinIndicSaida, ColIndicSaida, LinNumNotaCab, ColNumNotaCab,
                         LinDescNatOper, ColDescNatOper, TamDescNatOper, LinCFOP, ColCFOP,
                         LinNome, ColNome, TamNome, LinCNPJ, ColCNPJ, LinDtEmissao, ColDtEmissao,
                         LinEndereco, ColEndereco, TamEndereco, LinBairro, ColBairro, TamBairro,
                         LinCEP, ColCEP, LinMunicipio, ColMunicipio, TamMunicipio, LinUF, ColUF,
                         LinIECliente, ColIECliente,
                         LinCodItens, ColCodItens, ColDescricao, TamDescricao, ColUnd, ColQtde,
                         ColVlUnit, ColVlTotal, ColAliqICMS, QtdeItens, PulaLinhas,
                         LinColBaseICMS, ColBaseICMS, LinVlTotalICMS, ColVlTotalICMS,
                         LinVlTotalProdutos, ColVlTotalProdutos, LinVlTotalNF, ColVlTotalNF,
                         LinQtdeVolumes, ColQtdeVolumes, LinEspecie, ColEspecie,
                         LinPesoBruto, ColPesoBruto, LinPesoLiquido, ColPesoLiquido,
                         LinNumNotaRod, ColNumNotaRod)
select 1, 'NOTA DE VENDA', 66, 96,
       3, 70, 3, 85,
       8, 2, 30, 8, 35,
       11, 2, 45, 11, 55, 11, 85,
       13, 2, 40, 13, 50, 15, 13, 72,
       15, 2, 30, 15, 40, 15, 55,
       20, 2, 10, 30, 45, 50, 60, 72, 87, 15, 1,
       40, 2, 40, 20, 40, 78, 42, 78,
       48, 2, 48, 15, 48, 60, 48, 75,
       62, 85
where not exists (select 1 from cadlayoutnf where CodLayout = 1);

-- The NF-e of those invoices: version, the company's state, model 55, the
-- portrait DANFE, the test environment of the tax authority, the issuer program
-- of the taxpayer.
update cadparametos
set versao_nfe = '1.10', CodUFEmpresa = 23, ModelDocFiscal = '55', FormImpDANFE = '1',
    AmbienteProdNFe = '2', ProcesEmisNFe = '3', TipoPISCofins = '02', OperacaoPISCofins = '01'
where codempresa = 1;

update cadparametos
set numnota = 1, SeloFiscal = 1, serienf = '1', cfop_venda_dentro_estado = '5102',
    cfop_venda_fora_estado = '6102', pericms_interno = 18, pericms_externo = 12, ClienteEspecial = 'S',
    EspecieNF = 'VOLUMES', codLayoutVenda = 1, ImprimeNumNota = 'S'
where codempresa = 1;
