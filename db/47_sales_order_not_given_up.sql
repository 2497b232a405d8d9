-- An order is born "not given up" (desistiu 'N'): the invoice generation lists
-- only those, and only its "Desistiu da Compra" sets 'S'. Orders saved before
-- this change held no mark and are not given up either.
alter table pedido alter column desistiu set default 'N';
update pedido set desistiu = 'N' where desistiu is null;
