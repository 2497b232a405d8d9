-- How an issued invoice went out: 'NF' an invoice, 'CF' a fiscal coupon
-- (with the coupon's COO). The invoice analysis lists them apart.
alter table nfsaidas add column if not exists TipoSaida varchar(2);
alter table nfsaidas add column if not exists COO int;
