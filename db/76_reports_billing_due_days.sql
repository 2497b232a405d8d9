-- The receivables by salesperson over a period of billing walk the due
-- dates' index between the first and the last due date of the titles the
-- search lists. Those two dates were read by a statement of their own over
-- every title billed in the period (some 870,000 index entries for a year,
-- a third of the search's time). The index the search's count and sum read
-- those titles through now holds their due date as well, so that the same
-- reading gives both dates.
alter table contasreceber
    drop index if exists ix_contasreceber_vendedor_faturamento,
    add index ix_contasreceber_vendedor_faturamento
        (dtfaturamento, parcela, CodVendedor, moeda, codcli, dtquitacao, vlliq, dtvencimento);
