-- The day's stock snapshot writes a row only for a product whose figures
-- changed since the last snapshot (or that had none): an unchanged product's
-- row stands for every snapshot day after its own, up to dtfinal. A row
-- written before (and one the fiscal inventory adds by hand) has no dtfinal
-- and stands for its own day alone; '9999-12-31' marks the row that still
-- holds the product's figures. Since a quiet day may write no row, the days a
-- snapshot was taken are kept apart: a row standing past its own day counts
-- only on those days.
alter table estoque add column if not exists dtfinal date null;
create table if not exists estoquedias (
    dia date not null,
    codusur int,
    usuario varchar(15),
    hora time,
    primary key (dia)
) engine=InnoDB;
-- The rows standing on a day past their own, in product order; a product's
-- rows by their last day (one product's figure on a day) with the figures
-- the snapshot compares, so that its comparison of every product with its
-- row still holding reads the index alone, never the table's rows, which
-- lie among the rows of single days written before.
create index if not exists ix_estoque_final_produto on estoque (dtfinal, codprod);
create index if not exists ix_estoque_produto_final on estoque (codprod, dtfinal, qt, quota, vlcusto, custocont);
