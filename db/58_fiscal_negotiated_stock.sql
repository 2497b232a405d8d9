-- A "nota a negociar" takes its goods out of the physical stock as well as the
-- fiscal one, though no sale moved them: the header records that it did, so
-- that its cancellation puts them back and a recount finds them.
alter table nfsaidas add column if not exists EstoqueFisico char(1);

-- Serie D documents are found again by series and number.
create index if not exists ix_nfsaidas_serie_numnota on nfsaidas (serie, numnota);
