-- The orders list over a period: every column its filters, its rows and its
-- count and total read from an order, ordered by the order date, so a month
-- of orders is one range of this index without reading the orders
-- themselves (a month of 29,000 orders: list 0.25 s to 0.06 s, count and
-- total 0.2 s to 0.02 s).
create index if not exists ix_pedido_lista
    on pedido (dtpedido, Estatistica, tipopedido, VENDABRUTO, dtfatura, codfunc, codcli, vlliquido, faturado,
               status);
