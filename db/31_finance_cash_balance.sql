-- The balance before a period that the cash book sums over every cash box and
-- bank, and the cash report over every account: every receipt and payment of
-- the company's history, each counted only when its account and its
-- customer, employee or supplier are still in the registers. Led by those keys and holding the date and the amount, these
-- indexes give the rows already grouped by the keys, so the balance is read
-- from the index alone and each combination of keys is looked up in the
-- registers once (tens of thousands) instead of once per title (hundreds of
-- thousands). On writes: one more entry per title, changed when a title is
-- settled or its keys change.
alter table contasreceber
    add index if not exists ix_contasreceber_saldo (codcli, codconta, codfunc, dtquitacao, vlliq);
alter table contaspagar
    add index if not exists ix_contaspagar_saldo (codfornec, codfunc, codcli, dtpagamento, quitado, vlpago);
