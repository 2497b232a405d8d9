-- What a company of one's own starts its first day with, beside the starting
-- rows every company database has: the walk-in buyer the order screens start a
-- sale with, and a small plan of accounts with a management account for each
-- movement the program books by itself, named in the parameters. The company
-- changes them in their registers and in the parameters window, and adds its
-- products, suppliers and customers in theirs.

insert into cadcliente (codcli, cliente, dtcadastro, revenda, Ativo, limcred)
values (1, 'CONSUMIDOR', current_date, 'N', 'S', 0);

-- The accounting levels below the root accounts, down to the postable ones
-- the management accounts are booked to.
insert into cadcontacontabilnv1 (CodContaN1, CodConta, Descricao)
values ('1.01', 1, 'ATIVO CIRCULANTE'), ('3.01', 3, 'RECEITAS OPERACIONAIS'),
       ('4.01', 4, 'DESPESAS OPERACIONAIS');
insert into cadcontacontabilnv2 (CodContaN2, CodContaN1, Descricao)
values ('1.01.01', '1.01', 'DISPONÍVEL'), ('3.01.01', '3.01', 'RECEITA BRUTA'),
       ('4.01.01', '4.01', 'CUSTOS E DESPESAS');
insert into cadcontacontabilnv3 (CodContaN3, CodContaN2, Descricao)
values ('1.01.01.01', '1.01.01', 'CAIXA E BANCOS'), ('3.01.01.01', '3.01.01', 'VENDAS E RECEITAS'),
       ('4.01.01.01', '4.01.01', 'CUSTO DAS MERCADORIAS'),
       ('4.01.01.02', '4.01.01', 'DESPESAS COM PESSOAL E VENDAS'),
       ('4.01.01.03', '4.01.01', 'DESPESAS FINANCEIRAS');
insert into cadcontacontabilnv4 (codcontan4, CodContaN3, Descricao)
values ('1.01.01.01.001', '1.01.01.01', 'TRANSFERÊNCIAS ENTRE CAIXA E BANCOS'),
       ('3.01.01.01.001', '3.01.01.01', 'VENDA DE MERCADORIAS'),
       ('3.01.01.01.002', '3.01.01.01', 'JUROS RECEBIDOS'),
       ('4.01.01.01.001', '4.01.01.01', 'COMPRA DE MERCADORIAS'),
       ('4.01.01.01.002', '4.01.01.01', 'TROCAS, DEVOLUÇÕES E AVARIAS'),
       ('4.01.01.02.001', '4.01.01.02', 'SALÁRIOS E VALES'),
       ('4.01.01.02.002', '4.01.01.02', 'COMISSÕES'),
       ('4.01.01.02.003', '4.01.01.02', 'DESPESAS DE VIAGEM'),
       ('4.01.01.03.001', '4.01.01.03', 'TAXAS DE CARTÃO'),
       ('4.01.01.03.002', '4.01.01.03', 'JUROS PAGOS E DESCONTOS CONCEDIDOS');

insert into cadgrupoconta (codgrupoconta, descricao)
values (1, 'RECEITAS'), (2, 'DESPESAS FIXAS'), (3, 'DESPESAS VARIÁVEIS'), (4, 'MOVIMENTO');

-- Account 1, the sales, is also the one the start-up gives a receivable
-- title that names none.
insert into cadcontagerencial (codconta, codgrupoconta, descricao, despesa, Fixa, CodContaN4)
values (1, 1, 'VENDA DE MERCADORIAS', 'N', 'N', '3.01.01.01.001'),
       (2, 1, 'JUROS RECEBIDOS', 'N', 'N', '3.01.01.01.002'),
       (3, 3, 'COMPRA DE MERCADORIAS', 'S', 'N', '4.01.01.01.001'),
       (4, 2, 'SALÁRIOS E VALES', 'S', 'S', '4.01.01.02.001'),
       (5, 3, 'COMISSÕES', 'S', 'N', '4.01.01.02.002'),
       (6, 3, 'TAXAS DE CARTÃO', 'S', 'N', '4.01.01.03.001'),
       (7, 3, 'JUROS PAGOS', 'S', 'N', '4.01.01.03.002'),
       (8, 3, 'DESCONTOS CONCEDIDOS', 'S', 'N', '4.01.01.03.002'),
       (9, 3, 'TROCAS E DEVOLUÇÕES', 'S', 'N', '4.01.01.01.002'),
       (10, 4, 'TRANSFERÊNCIA ENTRE CAIXA E BANCOS', 'N', 'N', '1.01.01.01.001'),
       (11, 3, 'DESPESAS DE VIAGEM', 'S', 'N', '4.01.01.02.003'),
       (12, 3, 'VALES DE VIAGEM', 'S', 'N', '4.01.01.02.003'),
       (13, 3, 'AVARIAS', 'S', 'N', '4.01.01.01.002');

-- Cash is the cash species; the duplicatas are received into the cash box
-- until the company registers its bank account and chooses it in the
-- parameters window, where the first invoice's number is changed too when
-- the company goes on from numbers it has issued before.
update cadparametos
set numnota = 1, SeloFiscal = 1, CodCliConsumidor = 1, moedadinheiro = 1, BancoRecebimentoDuplicata = 1,
    contavendamerc = 1, contajurosrecebidos = 2, contcompramercadoria = 3, contavale = 4,
    contacomissao = 5, contaadmcartao = 6, contajurospagos = 7, contadescontosconcedidos = 8,
    codcontatroca = 9, ContaEstornoCredito = 9, ContaTransfNumerario = 10, ContaDespesaViagem = 11,
    ContaDespesaValeViagem = 12, ContaAvaria = 13
where codempresa = 1;

-- Invoices from the first day: series 1, the CFOPs of a sale inside and
-- outside the state, the kind of volumes, and invoices priced at the order's
-- own prices ("Cliente Especial" ticked when the generation list opens; a
-- product's promotional price is a second price the company may never give).
-- The ICMS rates start at 0 until the company types its state's.
update cadparametos
set serienf = '1', cfop_venda_dentro_estado = '5102', cfop_venda_fora_estado = '6102', ClienteEspecial = 'S',
    EspecieNF = 'VOLUMES'
where codempresa = 1;

-- The NF-e file for the issuer program: layout version, model 55, the
-- portrait DANFE, the tax authority's test environment until the company
-- switches to production, the taxpayer's own issuer program, and PIS and
-- COFINS of a taxed operation. The state's code is the company's to give
-- ("Código da UF da Empresa" in the parameters window).
update cadparametos
set versao_nfe = '1.10', ModelDocFiscal = '55', FormImpDANFE = '1', AmbienteProdNFe = '2', ProcesEmisNFe = '3',
    TipoPISCofins = '02', OperacaoPISCofins = '01'
where codempresa = 1;
