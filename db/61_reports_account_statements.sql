-- The management-account statements, the expense analysis, the company
-- result and the payables lists read a period's titles by date or one
-- account's titles over its whole history. Each index holds every column
-- those statements read, so they read the index alone, never the titles'
-- rows: by account (a statement of one account and its balance before the
-- period, narrowed to a bank or not), by payment date (the accounts that
-- moved, the paid lists and the result's expenses), by due date (the expense
-- analysis) and by settlement date with the original species (the result's
-- revenue).
alter table contasreceber
    add index if not exists ix_contasreceber_conta_quitacao
        (codconta, dtquitacao, codbanco, codcli, codfunc, vlliq),
    add index if not exists ix_contasreceber_resultado
        (dtquitacao, codconta, moedaorig, vlliq);
alter table contaspagar
    add index if not exists ix_contaspagar_conta_pagamento
        (codconta, dtpagamento, codbanco, codfornec, codfunc, codcli, vlpago),
    add index if not exists ix_contaspagar_pagamento_conta
        (dtpagamento, codconta, CodFilial, codfornec, codfunc, codcli, vlpago),
    add index if not exists ix_contaspagar_vencimento_conta
        (dtvencimento, codconta, dtpagamento, valor, vlpago);
