-- The physical rebuild takes what the valid "nota a negociar" invoices took
-- (EstoqueFisico 'S'): a handful among every outgoing invoice. Found by this
-- index they are read first and their lines joined to them, instead of every
-- product's invoice lines being looked up to find the few.
create index if not exists ix_nfsaidas_estoquefisico on nfsaidas (EstoqueFisico, dtcancel);
