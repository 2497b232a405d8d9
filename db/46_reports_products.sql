-- What the product reports look orders up by.
--
-- Whether a product was ever sold in a billed order counted in statistics:
-- its lines by product with their order (ix_pedidoitens_produto_pedido), and
-- each order's billing and statistics by its number in an index small enough
-- to stay in memory (ix_pedido_faturado), so that neither table's rows are
-- read.
alter table pedidoitens
    add index if not exists ix_pedidoitens_produto_pedido (codprod, numped);
alter table pedido
    add index if not exists ix_pedido_faturado (numped, Estatistica, dtfatura);
