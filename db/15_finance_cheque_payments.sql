-- Supplier payments with received cheques: a cheque pays in one payment
-- line only, even when two workstations add it at the same moment. Cash
-- lines (codrec 0) are as many as the payments need, so the unique key is on
-- the cheque's title, left null for them.
alter table pagtitulo
    add column if not exists codrec_cheque bigint as (nullif(codrec, 0)) persistent;
create unique index if not exists ux_pagtitulo_cheque on pagtitulo (codrec_cheque);

-- The cheque maintenance lists the cheques still without an account holder.
create index if not exists ix_contasreceber_codcor on contasreceber (codcor);
