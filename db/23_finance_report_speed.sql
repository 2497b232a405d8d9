-- The indexes the cash reports read instead of the titles' rows. One
-- statement per table, so that each table is altered once.
--
-- ix_contasreceber_vencaberto: open receivables by due date (the cash flow,
-- the open titles and their states). The name ix_contasreceber_aberto was
-- already taken by the customer's open titles, so this one has a name of its
-- own. It holds the species, the customer, the amount and the order, so the
-- list and the totals of the open titles read the index alone.
--
-- ix_contasreceber_caixa: receipts by settlement date. The cash book and the
-- cash report list a period and sum everything before it from this index
-- alone (the keys they check, the bank, the species, the accounting account,
-- the amount and the history), so a month of receipts is no longer tens of
-- thousands of reads of scattered title rows. It takes the place of the
-- narrower one.
--
-- ix_contasreceber_especie: the cash report lists and sums only the receipts
-- in the cash species; led by the species, it reads those alone instead of
-- every receipt of the history, and holds every column the report shows of
-- them.
alter table contasreceber
    add index if not exists ix_contasreceber_vencaberto
        (dtquitacao, dtvencimento, moeda, codcli, vlliq, numped, parcela, dtfaturamento),
    add index if not exists ix_contasreceber_caixa
        (dtquitacao, codconta, codcli, codfunc, codbanco, moeda, CodContaN4, vlliq, historico),
    add index if not exists ix_contasreceber_especie
        (moeda, dtquitacao, codconta, codcli, CodContaN4, vlliq),
    drop index if exists ix_contasreceber_quitacao;

-- The same as ix_contasreceber_caixa for payments.
alter table contaspagar
    add index if not exists ix_contaspagar_caixa
        (dtpagamento, quitado, codfornec, codfunc, codcli, codbanco, CodContaN4, vlpago, historico),
    drop index if exists ix_contaspagar_pagamento;
