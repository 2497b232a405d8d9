-- A goods receipt's movement rows name the entry they came from, so that the
-- entry's cancellation takes back exactly its own rows: the invoice number,
-- the supplier and the day do not tell apart two entries of one supplier
-- with the same number, or an entry updated twice on one day.
alter table extratoitens
    add column if not exists numtransent int null;
create index if not exists ix_extratoitens_numtransent on extratoitens (numtransent);
