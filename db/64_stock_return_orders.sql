-- The stock rebuild counts the goods a total return sent back to the supplier
-- by the 'SD' rows of the return orders: this index hands over those orders
-- (pedido.devolucao 'S') without walking every order.
create index if not exists ix_pedido_devolucao on pedido (devolucao, numped);
