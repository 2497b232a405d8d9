-- A product marked deleted stays in the table for the orders and invoices
-- that name it; the product lists leave it out on request.
alter table cadprod add column if not exists excluido char(1) default 'N';
