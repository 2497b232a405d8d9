-- Columns the accounting exports write that the registers did not keep yet:
-- a product's code in the federal list of services (Líder), its ICMS origin,
-- PIS/COFINS situation and collection kind (Fortes), and a customer's
-- municipal registration, SUFRAMA and accounting accounts, as a supplier has.
alter table cadprod add column if not exists cod_lst varchar(10);
alter table cadprod add column if not exists CSTA varchar(1);
alter table cadprod add column if not exists CSTPisCofins varchar(2);
alter table cadprod add column if not exists TipoRecolhimento int;
alter table cadcliente add column if not exists insc_municipal varchar(20);
alter table cadcliente add column if not exists suframa varchar(20);
alter table cadcliente add column if not exists CodContaPrestador varchar(15);
alter table cadcliente add column if not exists CodContaTomador varchar(15);
