-- The booklet ("carnê") lists only installments of a booklet species (tipo
-- 'CN'), which the species register does not offer: a company that has its
-- species and none of that kind gets one on the next free code, as a new
-- company starts with it, paid into the account its promissory notes go to.
-- A database still without species (being created, its starting rows to
-- come) is left alone.
insert into cadmoeda (codmoeda, moeda, txadministrativa, txfixa, prazo, parcela, tipo, codbanco, CartDebito)
select n.codigo, 'CARNÊ', 0, 0, 30, 'S', 'CN',
       (select p.codbanco from cadmoeda p where p.tipo = 'PR' order by p.codmoeda limit 1), 'N'
from (select max(codmoeda) + 1 codigo, count(*) especies from cadmoeda) n
where n.especies > 0
  and not exists (select 1 from cadmoeda c where c.tipo = 'CN');
