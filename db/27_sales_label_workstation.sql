-- The workstation that collects a label row: each label window lists, prints
-- and empties only its own workstation's rows, so two workstations preparing
-- labels at once never see or remove each other's.
alter table etiquetas add column if not exists estacao varchar(64);
create index if not exists ix_etiquetas_estacao on etiquetas (estacao, codprod);
