-- Commissions: a new order enters the commission maintenance as pending, and
-- the settlement and the payable form find a salesperson's open commission
-- through indexes of their own.
alter table pedido alter column situacao set default 'P';
update pedido set situacao = 'P' where situacao is null;
create index if not exists ix_pedido_comissao
    on pedido (situacao, DtPagComissInicialVendedor, codfunc);
create index if not exists ix_pedidoitens_comissao
    on pedidoitens (codfunc, dtpagcomissao);
