-- Some official descriptions are longer than their columns were: CFOP 5405's
-- has 167 characters, the item genre '71' has 108. The columns take them
-- whole; a database whose starting rows were cut to the old width gets the
-- whole text back (only a row still holding exactly the cut text).
alter table cadcfop modify Descricao varchar(200);
alter table cadgeneroitem modify genero varchar(120);

update cadcfop
set Descricao = 'VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS EM OPERAÇÃO COM MERCADORIA SUJEITA AO REGIME DE SUBSTITUIÇÃO TRIBUTÁRIA, NA CONDIÇÃO DE CONTRIBUINTE SUBSTITUÍDO'
where cfop = 5405
  and Descricao = left('VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS EM OPERAÇÃO COM MERCADORIA SUJEITA AO REGIME DE SUBSTITUIÇÃO TRIBUTÁRIA, NA CONDIÇÃO DE CONTRIBUINTE SUBSTITUÍDO', 150);

update cadgeneroitem
set genero = 'PÉROLAS NATURAIS OU CULTIVADAS, PEDRAS PRECIOSAS OU SEMIPRECIOSAS, METAIS PRECIOSOS E SUAS OBRAS; BIJUTERIAS'
where codgenero = '71'
  and genero = left('PÉROLAS NATURAIS OU CULTIVADAS, PEDRAS PRECIOSAS OU SEMIPRECIOSAS, METAIS PRECIOSOS E SUAS OBRAS; BIJUTERIAS', 100);
