-- Every outgoing document records which way it took the goods (EntSai), as
-- the invoice builders now write it, so that every reader of the invoices
-- (the stock extract, the fiscal stock's rebuild, the fiscal files) sees the
-- sales' invoices. The documents written before without it are outgoing ones,
-- as the NF-e listing already took them.
update nfsaidas set EntSai = 'SAIDA' where EntSai is null;
