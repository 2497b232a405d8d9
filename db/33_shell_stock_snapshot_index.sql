-- The daily stock snapshot writes a row per resale product each day, and its
-- readers look rows up by day (a day's rows, a product's row of a day). One
-- index led by the day serves both and takes the day's rows at its end, in
-- product order, as they are written; the index led by the product took each
-- of them at a different place among every earlier day's rows (a year of
-- 100,000 products: 36 million entries), and the day's own index is the
-- first half of the new one.
create index if not exists ix_estoque_dia_produto on estoque (dtestoque, codprod);
drop index if exists ix_estoque_codprod on estoque;
drop index if exists ix_estoque_dtestoque on estoque;
