-- A product's code in the federal list of services, which the Líder export
-- writes beside its fiscal genre.
alter table cadprod add column if not exists cod_lst varchar(10);
