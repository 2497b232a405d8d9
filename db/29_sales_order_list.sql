-- The orders list reads from an order only the columns of these indexes
-- (its filters, its rows, its count and total), so it finds and lists its
-- orders from an index alone, without reading the orders themselves.

-- Over a period: a month of orders is one range (a month of 29,000 orders:
-- the list 0.25 s to 0.06 s, its count and total 0.2 s to 0.02 s).
create index if not exists ix_pedido_lista
    on pedido (dtpedido, Estatistica, tipopedido, VENDABRUTO, dtfatura, codfunc, codcli, vlliquido, faturado,
               status);

-- Without a period, by part of a customer's name: the orders of each
-- customer found (1,003 customers, 14,000 orders: the list 0.18 s to 0.09 s).
create index if not exists ix_pedido_cliente_lista
    on pedido (codcli, dtpedido, Estatistica, tipopedido, VENDABRUTO, dtfatura, codfunc, vlliquido, faturado,
               status);
