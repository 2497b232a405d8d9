-- The physical rebuild sums each product's movement rows of the orders by
-- whether each moved its stock: the movements' product index carries the
-- kind, that record and the quantity too, so the sums read that index alone,
-- once and in product order, whether the server groups the whole table or
-- looks each product up (it had read every row again by its key: 19 s on a
-- shop of a million orders). It takes the place of the index of product and
-- day, which the product's extract reads as before.
create index if not exists ix_extratoitens_produto on extratoitens (codprod, dtmov, tipo, MovEstoque, qt);
drop index if exists ix_extratoitens_codprod on extratoitens;
