-- The receivables by salesperson count and sum a period's installments, by
-- due date or by billing date, each checked against its salesperson, species
-- and customer. A year is some 870,000 titles in a shop of a million orders:
-- read through the date's own index, each title's row was then fetched
-- (29 s by due date and 58 s by billing date for the footer alone, on a
-- loaded machine). Each index below holds every column the footer reads, in
-- the order of its conditions, so it reads the period's index entries only.
-- The lists keep reading a page at a time through the dates' own indexes.
alter table contasreceber
    add index if not exists ix_contasreceber_vendedor_vencimento
        (dtvencimento, parcela, CodVendedor, moeda, codcli, dtquitacao, vlliq),
    add index if not exists ix_contasreceber_vendedor_faturamento
        (dtfaturamento, parcela, CodVendedor, moeda, codcli, dtquitacao, vlliq);
