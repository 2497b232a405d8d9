-- A small demo company for trying the program out: a salesperson, a few
-- customers and products, and the daily stock snapshot switched on.

update cadempresa
set razaosocial = 'JOIAS DEMONSTRAÇÃO LTDA', fantasia = 'JOIAS DEMONSTRAÇÃO',
    cnpj = '11.222.333/0001-81'
where codempresa = 1;

update cadparametos set GeraEstoque = 'S' where codempresa = 1;

insert into cadfunc (codfunc, nome, Apelido, dtnascimento, recebecomissao, ativo)
values (2, 'MARIA APARECIDA DOS SANTOS', 'MARIA', '1985-07-14', 'S', 'S');

replace into cadreparticao (codreparticao, reparticao)
values (1, 'MONTAGEM'), (2, 'BANHO'), (3, 'EXPEDIÇÃO');

insert into cadcliente (codcli, cliente, cpf)
values (1, 'CONSUMIDOR', null),
       (2, 'ANA PAULA FERREIRA', '123.456.789-09'),
       (3, 'JOSÉ CARLOS OLIVEIRA', '987.654.321-00');

insert into cadprod (codprod, descricao, revenda, qtestoque, quota, pcusto, custocont)
values (1, 'ANEL SOLITÁRIO FOLHEADO', 'S', 25, 25, 18.5, 18.5),
       (2, 'BRINCO ARGOLA PRATA', 'S', 40, 38, 12.9, 12.75),
       (3, 'CORRENTE VENEZIANA 60CM', 'S', 12, 12, 45, 44.2),
       (4, 'PULSEIRA ELO PORTUGUÊS', 'S', 8, 6, 32.4, 32.4),
       (5, 'BANHO DE OURO (SERVIÇO)', 'N', 0, 0, 10, 0);

-- Jewellery products whose prices were formed on the product screen with gold
-- at R$ 200,00 a gram, the dollar at R$ 5,00, margins of 100 % (gross and
-- accessory) and 150 % (plated), a kit markup of 17,3 % and a for-you markup
-- of 50 %: a 2,5 g ring with a layer of 2 gets a plating of R$ 1,00 and
-- the kit rounds 41,055 up to 45; the clasp bought for U$ 10,00 costs 55,00.
insert into cadsecao (codsecao, secao, abreviacao, camada, vendaemouro, cormiudeza)
values (901, 'ANEIS FOLHEADOS', 'AN', 2, 'S', 'M'),
       (902, 'ACESSORIOS', 'AC', 0, 'N', 'M');

insert into cadprod (codprod, Referencia, descricao, codsecao, codfornec, und, peso, dtcadastro,
                     revenda, materiaprima, vendaemouro, PrecoDolar, TabPreco, ean13,
                     NomenclaturaMercosul, cst, TributECF, camada, PecasKG, folheacao, pcompra,
                     maodeobra, pedra, outros, PRCUSTOBRUTO, MARGELUCROBRUTO, VlSugeridoBR,
                     PRBRUTO, pcusto, VlPrecoFinalNQ, punit, sugindice, indouro, MarkupKit,
                     VlSugVendaKit, VlKit, vlVendaFY, qtestoque, quota)
values (101, 'AN0001', 'ANEL APARADOR FOLHEADO', 901, 0, 'UND', 2.5, '2026-01-05', 'S', 'N',
        'S', 'N', 'S', '7890000000017', '71171900', '60', 'F1', 2, 400, 1, 10, 2, 1, 0, 13,
        100, 26, 26, 14, 35, 35, 0.175, 0.175, 17.3, 41.055, 45, 52, 30, 30),
       (102, 'AN0002', 'ANEL MEIA ALIANÇA FOLHEADO', 901, 0, 'UND', 4, '2026-01-05', 'S', 'N',
        'S', 'N', 'S', '7890000000024', '71171900', '60', 'F1', 2, 250, 1.6, 18, 3, 4, 0, 25,
        100, 50, 50, 26.6, 66.5, 66.5, 0.332, 0.332, 17.3, 78.0045, 80, 100, 12, 12);

insert into cadprod (codprod, Referencia, descricao, codsecao, codfornec, und, peso, dtcadastro,
                     revenda, materiaprima, vendaemouro, PrecoDolar, TabPreco, ean13,
                     NomenclaturaMercosul, cst, TributECF, VlDollar, pcompra, maodeobra, pedra,
                     outros, pcusto, VlSugeridoPR, punit, perlucro, OfertaAcessorio, qtestoque,
                     quota)
values (103, 'AC0001', 'FECHO BOIA IMPORTADO', 902, 0, 'UND', 1, '2026-01-05', 'S', 'N', 'N',
        'S', 'S', '7890000000031', '71171900', '60', 'F1', 10, 50, 3, 0, 2, 55, 110, 110, 100,
        'N', 100, 100);
