-- The sales analyses sum a month or a year of orders, their lines and their
-- titles. Each index below holds every column its reports read, in the order
-- they look them up, so a report reads the period's index entries and never
-- the rows behind them.
-- Orders counted in statistics by billing date and by order date, with the
-- salesperson, the customer and the net total (and, by order date, whether
-- the order was billed).
alter table pedido
    add index if not exists ix_pedido_vendas_fatura (Estatistica, dtfatura, codfunc, codcli, vlliquido),
    add index if not exists ix_pedido_vendas_pedido (Estatistica, dtpedido, codfunc, codcli, vlliquido, dtfatura);
-- The lines of an order with their product, quantity and value.
alter table pedidoitens
    add index if not exists ix_pedidoitens_vendas (numped, codprod, qt, vlliq);
-- Titles by billing date with what the species, term, city and projection
-- reports read of them.
alter table contasreceber
    add index if not exists ix_contasreceber_faturamento
        (dtfaturamento, moedaorig, codconta, dtvencimento, vlliq, codcli, numped);
