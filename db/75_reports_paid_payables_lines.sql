-- The payments of a period on their lines (the paid payables list, one line
-- per payment and by supplier, and the statement of every management account)
-- read each payment's due date and history from the table, one look-up per
-- payment, and again after sorting. This index holds every column those lines
-- read, in payment-date and payment order, so they are read from the index
-- alone and the list by supplier, in that order, is not sorted at all.
alter table contaspagar
    add index if not exists ix_contaspagar_pagamento_lista
        (dtpagamento, coddebito, codconta, CodFilial, codfornec, codfunc, codcli, dtvencimento, vlpago, historico);
