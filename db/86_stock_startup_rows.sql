-- The start-up sets a product not for resale back to 0 as a movement of its
-- own, an 'SI' or 'EI' row outside every count. The physical rebuild counts
-- those rows as it counts the documents, so that it never puts back what a
-- start-up took, while it leaves out the corrections it writes itself, which
-- are written alike: 'S' marks a row the start-up wrote, null every other.
alter table extratoitens add column if not exists AjusteInicio char(1) null;
create index if not exists ix_extratoitens_ajusteinicio on extratoitens (AjusteInicio, codprod);
